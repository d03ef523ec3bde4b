/*
 * Drives the client record from tests and leaves the database as it found it. Sessao sets the
 * operator globals for a scope, and Abrir then points the data module's shared zqPessoas query at
 * the wanted person and puts it in edit or insert before creating the form. ClienteGuardado and
 * RemoverPessoa work on connections of their own and commit there, both relying on DoCliente to
 * select a client's rows.
 */
#include "FichaTeste.h"

#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UMDI.h"

namespace fichateste
{

Sessao::Sessao(int aIdOperador)
{
    escritorioteste::Escritorio();
    IdOperadorLogado = QString::number(aIdOperador);
    NomeOperadorLogado = QStringLiteral("OPERADOR %1").arg(aIdOperador);
}

Sessao::~Sessao()
{
    IdOperadorLogado.clear();
    NomeOperadorLogado.clear();
}

TfchPessoas *Abrir(qint64 aIdPessoa, qint64 aVizinho, const QString &aFiltro)
{
    escritorioteste::Escritorio();
    data::Query &p = *DM1->zqPessoas;
    // An edit left pending by an earlier record is dropped before the query is given a new
    // condition.
    if (p.Editing())
        p.Cancel();
    // Without a neighbour the id is simply repeated: person 7 gives IN (7, 7), and a new person
    // gives IN (0, 0).
    QString condicao = QStringLiteral("p.idPessoa IN (%1, %2)").arg(aIdPessoa).arg(aVizinho ? aVizinho : aIdPessoa);
    if (!aFiltro.isEmpty())
        condicao += QStringLiteral(" AND ") + aFiltro;
    SQLAddWhere(p, condicao, true);
    // With two persons in the list the cursor may stand on the neighbour, so the wanted one is
    // located first; null means aFiltro left it out.
    if (aIdPessoa && aVizinho && !p.Locate(QStringLiteral("idPessoa"), aIdPessoa))
        return nullptr;
    if (aIdPessoa)
        p.Edit();
    else
        p.Append();
    auto *f = qobject_cast<TfchPessoas *>(MDI->CriaForm(TFormClass::Of<TfchPessoas>(QStringLiteral("TfchPessoas"))));
    formteste::Processar();
    return f;
}

bool Fechada()
{
    formteste::Processar();
    return !MDI->FindForm(QStringLiteral("TfchPessoas"));
}

namespace
{

// Pending items are reached through their permit, so this condition matches them only while the
// permit rows still exist.
QString DoCliente(const char *aTabela, qint64 aId)
{
    const QString t = QString::fromLatin1(aTabela);
    if (t == QLatin1String("alvaras_pendencias"))
        return QStringLiteral("idAlvara IN (SELECT idAlvara FROM alvaras WHERE idPessoa = %1)").arg(aId);
    return QStringLiteral("idPessoa = %1").arg(aId);
}

// Columns a and b become "(a,b) VALUES (:a,:b)", bound by name for each row; with no rows nothing
// is executed.
void Inserir(data::Connection &c, const char *aTabela, const data::Rows &aLinhas)
{
    QStringList marcas;
    for (const QString &coluna : aLinhas.Columns)
        marcas << QLatin1Char(':') + coluna;
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QString::fromLatin1(aTabela), aLinhas.Columns.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    for (const QVariantList &linha : aLinhas.Data) {
        QVariantMap valores;
        for (int i = 0; i < aLinhas.Columns.size(); ++i)
            valores.insert(aLinhas.Columns[i], linha.value(i));
        c.Exec(sql, valores);
    }
}

} // namespace

void RemoverPessoa(qint64 aIdPessoa)
{
    auto c = formteste::Conectar();
    // Pending items go before permits, since their condition reads alvaras, and the person goes
    // last.
    for (const char *t : {"alvaras_pendencias", "alvaras", "setores_por_pessoa", "pessoas"})
        c->Exec(QStringLiteral("DELETE FROM %1 WHERE ").arg(QString::fromLatin1(t)) + DoCliente(t, aIdPessoa));
    c->Commit();
}

ClienteGuardado::ClienteGuardado(qint64 aIdPessoa) : m_id(aIdPessoa)
{
    auto c = formteste::Conectar();
    // Notices with a higher id count as sent during the test; an empty table gives 0.
    m_ultimoComunicado =
        c->Scalar(QStringLiteral("SELECT COALESCE(MAX(idComunicado), 0) FROM comunicados")).toLongLong();
    m_pessoa = c->Query(QStringLiteral("SELECT * FROM pessoas WHERE ") + DoCliente("pessoas", m_id));
    m_setores = c->Query(QStringLiteral("SELECT * FROM setores_por_pessoa WHERE ") + DoCliente("setores", m_id));
    m_alvaras = c->Query(QStringLiteral("SELECT * FROM alvaras WHERE ") + DoCliente("alvaras", m_id));
    m_pendencias =
        c->Query(QStringLiteral("SELECT * FROM alvaras_pendencias WHERE ") + DoCliente("alvaras_pendencias", m_id));
    c->Commit();
}

ClienteGuardado::~ClienteGuardado()
{
    auto c = formteste::Conectar();
    for (const char *t : {"alvaras_pendencias", "alvaras", "setores_por_pessoa"})
        c->Exec(QStringLiteral("DELETE FROM %1 WHERE ").arg(QString::fromLatin1(t)) + DoCliente(t, m_id));
    // The " -" after the id keeps client 28 from also matching the notices of client 280.
    c->Exec(QStringLiteral("DELETE FROM comunicados WHERE idComunicado > %1 AND mensagem LIKE 'CLIENTE %2 -%%'")
                .arg(m_ultimoComunicado)
                .arg(m_id));
    Inserir(*c, "setores_por_pessoa", m_setores);
    Inserir(*c, "alvaras", m_alvaras);
    Inserir(*c, "alvaras_pendencias", m_pendencias);
    QStringList atribuicoes;
    QVariantMap valores;
    // The person's row is updated in place, not deleted and reinserted, so it must still exist
    // here. An empty snapshot leaves no assignments and skips the UPDATE.
    for (int i = 0; i < m_pessoa.Columns.size() && !m_pessoa.IsEmpty(); ++i) {
        atribuicoes << m_pessoa.Columns[i] + QStringLiteral(" = :") + m_pessoa.Columns[i];
        valores.insert(m_pessoa.Columns[i], m_pessoa.Data[0].value(i));
    }
    if (!atribuicoes.isEmpty())
        c->Exec(QStringLiteral("UPDATE pessoas SET %1 WHERE idPessoa = %2")
                    .arg(atribuicoes.join(QLatin1Char(',')))
                    .arg(m_id),
                valores);
    c->Commit();
}

QVariant Coluna(qint64 aIdPessoa, const QString &aColuna)
{
    return formteste::Valor(QStringLiteral("SELECT %1 FROM pessoas WHERE idPessoa = %2").arg(aColuna).arg(aIdPessoa));
}

} // namespace fichateste
