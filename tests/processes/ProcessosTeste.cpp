/*
 * Builds the database rows the work-item tests start from, and commits them so that the other
 * connections the tests open can see them. Single-row helpers go through one insert routine that
 * returns the new id; a work item with its items and history is written in one transaction
 * instead. Operators and sectors take their numbers from one shared counter, which keeps their
 * names apart within a run. Nothing here removes the rows again.
 */
#include "ProcessosTeste.h"

#include "UGlobais.h"

namespace processosteste
{

namespace
{

qint64 Inserir(const QString &sql)
{
    auto c = formteste::Conectar();
    c->Exec(sql);
    // The last insert id belongs to the connection, so it is read on the one that did the insert.
    const qint64 id = qint64(c->LastInsertId());
    c->Commit();
    return id;
}

// Counts from 1 for the life of the process. In a fresh one, a team of two takes 1 for the sector,
// then 2 and 3 for its operators, whose logins become op2 and op3.
int Sequencia()
{
    static int n = 0;
    return ++n;
}

} // namespace

int NovoOperador(const QString &nome, int setor, bool recebe)
{
    const int n = Sequencia();
    const int id = int(Inserir(QStringLiteral("INSERT INTO acesso_operadores (nomeExibicao, login, tipo, status) "
                                              "VALUES ('%1 %2', 'op%2', 'U', 0)")
                                   .arg(nome)
                                   .arg(n)));
    // With a sector of 0 the operator is created without belonging to any.
    if (setor > 0)
        formteste::Rodar({QStringLiteral("INSERT INTO setores_por_operador (idOperador, idSetor, processos) VALUES "
                                         "(%1, %2, %3)")
                              .arg(id)
                              .arg(setor)
                              .arg(recebe ? 1 : 0)});
    return id;
}

Equipe NovaEquipe(int n, bool recebem)
{
    Equipe e;
    e.Setor = int(Inserir(QStringLiteral("INSERT INTO setores (nome) VALUES ('SETOR %1')").arg(Sequencia())));
    // Ids are appended in order of creation, so callers can pick an operator by index.
    for (int i = 0; i < n; ++i)
        e.Operadores << NovoOperador(QStringLiteral("OPERADOR"), e.Setor, recebem);
    return e;
}

int NovoCliente(const QString &nome)
{
    // Every client gets the same cpfCnpj and kind 'J'; a test that needs another kind updates the
    // row afterwards.
    return int(Inserir(QStringLiteral("INSERT INTO pessoas (razaoSocial, nomeFantasia, cpfCnpj, tipo, tpCliente) "
                                      "VALUES ('%1', '%1', '00000000000191', 'J', 'S')")
                           .arg(nome)));
}

int NovoModelo(int tipo, const QString &descricao, int praso)
{
    return int(Inserir(QStringLiteral("INSERT INTO processos_base (tipoProcesso, descricao, praso) VALUES (%1, '%2', "
                                      "%3)")
                           .arg(tipo)
                           .arg(descricao)
                           .arg(praso)));
}

qint64 NovoProcesso(int operador, const QList<int> &status, const QList<Item> &itens, int tipo, int cliente)
{
    auto c = formteste::Conectar();
    // %2 appears twice, making the operator both creator and owner. A client of 0 is stored as
    // NULL.
    c->Exec(QStringLiteral("INSERT INTO processos (tipoProcesso, idCriador, idCliente, idProprietario, descricao) "
                           "VALUES (%1, %2, %3, %2, 'PROCESSO DE TESTE')")
                .arg(tipo)
                .arg(operador)
                .arg(cliente > 0 ? QString::number(cliente) : QStringLiteral("NULL")));
    // Taken before the item inserts, which could replace the connection's last id.
    const qint64 id = qint64(c->LastInsertId());
    int n = 0;
    // Items are numbered from 1 in list order. An invalid date gives a NULL deadline, and an open
    // item a NULL conclusion.
    for (const Item &i : itens)
        c->Exec(QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, descricao, praso, dtPrazo, "
                               "conclusao) VALUES (%1, %2, 'ITEM', 1, %3, %4)")
                    .arg(id)
                    .arg(++n)
                    .arg(i.Prazo.isValid() ? c->Quote(i.Prazo.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                           : QStringLiteral("NULL"))
                    .arg(i.Concluido ? QStringLiteral("NOW()") : QStringLiteral("NULL")));
    // Inserted in list order, so the last status listed is the last row written.
    for (int s : status)
        c->Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES (%1, %2, %3)")
                    .arg(id)
                    .arg(operador)
                    .arg(s));
    c->Commit();
    return id;
}

int Contar(const QString &tabela, const QString &condicao)
{
    // The table text may also be a join with aliases, since it is placed straight after FROM.
    return formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, condicao)).toInt();
}

void Entrar(int operador)
{
    IdOperadorLogado = QString::number(operador);
    NomeOperadorLogado = formteste::Valor(QStringLiteral("SELECT nomeExibicao FROM acesso_operadores WHERE "
                                                         "idOperador = %1")
                                              .arg(operador))
                             .toString();
}

} // namespace processosteste
