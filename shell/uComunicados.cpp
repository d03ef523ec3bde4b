/*
 * Gathers text lines about changes to a client, turns them into rows of the comunicados table and
 * later reads one operator's unread rows back for the viewer. The AddMensagem methods fill
 * FMensagem, CriarPorCliente writes it out and empties it, and NaoLidos splits the stored text
 * into lines again. The connection and the current operator are static and shared by every user of
 * the single instance, so they must be set before a call that touches the database.
 */
#include "uComunicados.h"

#include "Connection.h"
#include "Transaction.h"
#include "UFuncoesBD.h"
#include "uFrmExibirComunicados.h"

// Borrowed, never deleted here; the connection must outlive the calls that use it. While it is
// null, Conexao() throws.
data::Connection *TComunicadoBLL::Conector = nullptr;
int TComunicadoBLL::IdOperadorAtual = 0;
QString TComunicadoBLL::NomeOperadorAtual;

namespace
{

std::unique_ptr<TComunicadoBLL> &Instancia()
{
    static std::unique_ptr<TComunicadoBLL> instancia;
    return instancia;
}

// A value as the notice shows it: in single quotes, inner ones doubled.
QString Citado(const QString &valor)
{
    // For display inside the notice: "d'Água" becomes "'d''Água'". Quoting for the SQL statement
    // is done separately by Quote in CriarPorCliente. The copy is needed because replace changes
    // the string in place.
    return QLatin1Char('\'') + QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

// The returned pointer stays valid while the list grows, since the vector moves the owning
// pointers and not the notices; it ends with the list.
TComunicado *TListaComunicados::Add(std::unique_ptr<TComunicado> aComunicado)
{
    FItens.push_back(std::move(aComunicado));
    return FItens.back().get();
}

TComunicadoBLL::TComunicadoBLL()
{
    throw std::runtime_error("Para obter um objeto invoque o método GetIntance");
}

TComunicadoBLL::TComunicadoBLL(Interno)
{
}

// Creates the instance on the first call, and again after DeleteInstance, then with no pending
// lines.
TComunicadoBLL *TComunicadoBLL::GetInstance()
{
    if (!Instancia())
        Instancia().reset(new TComunicadoBLL(Interno{}));
    return Instancia().get();
}

// Pending lines are lost and pointers from GetInstance become invalid; the static connection and
// operator keep their values.
void TComunicadoBLL::DeleteInstance()
{
    Instancia().reset();
}

data::Connection &TComunicadoBLL::Conexao() const
{
    if (!Conector)
        throw std::runtime_error("Conexão dos comunicados não definida");
    return *Conector;
}

void TComunicadoBLL::AddMensagem(const QString &Linha)
{
    FMensagem << Linha;
}

QString TComunicadoBLL::LinhaAlteracao(const QString &Tabela, const QString &Campo, const QString &De,
                                       const QString &Para)
{
    return QStringLiteral("CAMPO ALTERADO: ") + Tabela + QLatin1Char('.') + Campo + QStringLiteral(" DE ") +
           Citado(De) + QStringLiteral(" PARA ") + Citado(Para);
}

void TComunicadoBLL::AddMensagemAlteracao(const QString &Tabela, const QString &Campo, const QString &De,
                                          const QString &Para)
{
    AddMensagem(LinhaAlteracao(Tabela, Campo, De, Para));
}

void TComunicadoBLL::AddMensagemInsersao(const QString &Tabela, const QString &Codigo, const QString &Descricao)
{
    AddMensagem(Tabela + QStringLiteral(" ADICIONADO(A): ") + Codigo + QStringLiteral(" - ") + Descricao);
}

void TComunicadoBLL::AddMensagemDelecao(const QString &Tabela, const QString &Codigo, const QString &Descricao)
{
    AddMensagem(Tabela + QStringLiteral(" REMOVIDO(A): ") + Codigo + QStringLiteral(" - ") + Descricao);
}

void TComunicadoBLL::ClearMensagem()
{
    FMensagem.clear();
}

void TComunicadoBLL::CriarPorCliente(int IdCliente, const QString &NomeCliente)
{
    if (FMensagem.isEmpty())
        return;
    // The headings go into a copy, so FMensagem is unchanged if a statement below throws, and
    // another attempt does not repeat them.
    QStringList linhas = FMensagem;
    linhas.prepend(QStringLiteral("ALTERADO POR: %1 - %2").arg(IdOperadorAtual).arg(NomeOperadorAtual));
    // Prepended last, so the client line ends up first, then "ALTERADO POR", then the changes.
    linhas.prepend(QStringLiteral("CLIENTE %1 - %2").arg(IdCliente).arg(NomeCliente));
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");

    data::Connection &c = Conexao();
    // An employee responsible in several sectors is told once.
    const data::Rows destinatarios =
        c.Query(QStringLiteral("SELECT DISTINCT idFuncionario FROM setores_por_pessoa WHERE idPessoa = %1 "
                               "AND idFuncionario <> %2 ORDER BY idFuncionario")
                    .arg(IdCliente)
                    .arg(IdOperadorAtual));
    // The quoted text is the last argument put in, so a "%1" typed into a field is not taken for a
    // placeholder.
    for (const QVariantList &linha : destinatarios.Data)
        ExecutarSQL(c,
                    QStringLiteral("INSERT INTO comunicados (idOperador, dtCriacao, mensagem) VALUES (%1, NOW(), %2)")
                        .arg(linha.at(0).toLongLong())
                        .arg(c.Quote(texto)),
                    false);
    // Reached after all the inserts, also when nobody else is responsible for the client. A later
    // rollback by the caller does not bring the lines back.
    FMensagem.clear();
}

void TComunicadoBLL::MarcarComoLido(qint64 idComunicado)
{
    ExecutarSQL(Conexao(),
                QStringLiteral("UPDATE comunicados set dtLeitura = NOW() WHERE idComunicado = ") +
                    QString::number(idComunicado),
                false);
}

void TComunicadoBLL::MarcarComoLidoEConfirmar(qint64 idComunicado)
{
    data::Transaction transacao(Conexao());
    MarcarComoLido(idComunicado);
    transacao.Commit();
}

TListaComunicados TComunicadoBLL::NaoLidos()
{
    // The id breaks ties between notices created at the same moment, which keeps their order
    // stable.
    TListaComunicados lista;
    const data::Rows rows =
        Conexao().Query(QStringLiteral("SELECT * FROM comunicados WHERE dtLeitura IS NULL AND idOperador = %1 "
                                       "ORDER BY dtCriacao, idComunicado")
                            .arg(IdOperadorAtual));
    for (int r = 0; r < rows.Data.size(); ++r) {
        auto c = std::make_unique<TComunicado>();
        c->ID = rows.Value(r, QStringLiteral("idComunicado")).toLongLong();
        c->IdOperador = rows.Value(r, QStringLiteral("idOperador")).toInt();
        c->DataCriacao = rows.Value(r, QStringLiteral("dtCriacao")).toDateTime();
        c->DataLeitura = rows.Value(r, QStringLiteral("dtLeitura")).toDateTime();
        QString texto = rows.Value(r, QStringLiteral("mensagem")).toString();
        // Undoes the format of CriarPorCliente, which ends each line with CR LF: "A\r\nB\r\n"
        // becomes "A\nB\n", loses the final break and splits into "A" and "B". Without the chop an
        // empty last line would appear.
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (texto.endsWith(QLatin1Char('\n')))
            texto.chop(1);
        c->Mensagem = texto.split(QLatin1Char('\n'));
        lista.Add(std::move(c));
    }
    return lista;
}

void TComunicadoBLL::ShowComunicados()
{
    // The viewer borrows this local list and changes its notices in place; the list is declared
    // first, so it outlives the viewer.
    TListaComunicados lista = NaoLidos();
    if (lista.Count() == 0)
        return;
    TfrmExibirComunicados viewer;
    viewer.ComunicadoBLL = this;
    viewer.ListaComunicados = &lista;
    viewer.exec();
}
