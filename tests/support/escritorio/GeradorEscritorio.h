// The office fixture: one generator that seeds a realistic accounting office
// into a database made by the system's own schema engine. Small sizes serve
// the tests, 10,000 clients the benchmarks. Every area has a step of its own
// (one source file each) and Tudo() runs the steps in dependency order; each
// step commits what it wrote. The same size and seed give the same office.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <random>

namespace data
{
class Connection;
}

namespace fixture
{

// The password of every operator the fixture makes.
extern const QString SenhaOperadores;

struct Tamanho {
    int Clientes = 40;
    int Operadores = 8;
    int Setores = 4;
    // Months of generated taxes, protocols and processes back from the reference month.
    int Meses = 12;
    // Processes per client and month, on average.
    int ProcessosPorClienteMes = 1;
    // Taxes in the catalogue: the usual fourteen, then, for an office that
    // keeps a longer one, more taxes of each sphere in turn.
    int Impostos = 14;
    // Of the people past the first four, the share in per cent that are
    // clients; the rest are suppliers, employees or accredited firms.
    int PorCentoClientes = 88;
};

// Creates (or upgrades) the office schema in the database the connection's
// parameters name, through the schema engine, as the start-up does.
void CriarEsquema(data::Connection &c);

class GeradorEscritorio
{
public:
    // The connection must point at an office database (CriarEsquema).
    GeradorEscritorio(data::Connection &c, const Tamanho &t, unsigned semente = 1);

    // Every step below, in order.
    void Tudo();

    // Operators (active users, password SenhaOperadores) with two profiles,
    // and sectors: IdsSetores[0] "Fiscal", [1] "Pessoal", [2] "Auditoria",
    // [3] "Contabil" (no protocol kind), the cycle repeating with a number.
    // Operator i works in sector SetorDoOperador(i), taking work items.
    void Operadores();
    // Clients of each kind (CPF and CNPJ with valid check digits, state
    // registrations valid for their state), classifications and the clients'
    // responsible employees: client i has operator i % Operadores and, when
    // another, operator (7i + 3) % Operadores, each in that operator's sector;
    // every tenth client (i % 10 == 9) has none. The first four clients are
    // active clients of kinds J, F, C and D.
    void Clientes();
    // Operator i responsible, in its sector, for every client of IdsClientes
    // it was not drawn for: an employee who looks after the whole office.
    // Not part of Tudo().
    void ResponsavelPorTodos(int i);
    // Contract price bands (a third, half and all of the minimum wage) and
    // every client of IdsClientes in one of them, in turn, with the contract
    // value of an older wage of 1.000,00; the last SemFaixa clients stay
    // without band, with a contract value of 800,00 of their own. Not part
    // of Tudo().
    void FaixasDePreco(int SemFaixa = 0);
    // Taxes, obligations and fiscal regimes, attached to the clients, and the
    // clients' sub-records (partners, activity codes, passwords, amendments).
    void Regimes();
    // The clients' sub-records (activity codes, passwords, partners,
    // amendments); part of Regimes().
    void SubRegistros();
    // Holidays, a year of generated taxes and protocols with their histories.
    void Impostos();
    // Process templates and processes with items and histories.
    void Processos();
    // `Modelos` obligation templates that every client has: monthly,
    // quarterly, half-yearly and annual in turn (the annual ones in the
    // reference month), each of a sector, every other one with its own
    // operator; added to IdsObrigacoes.
    void ObrigacoesDeTodos(int Modelos);
    // Installment types and plans for about one client in six, each with its
    // taxes, debts and parcels (paid up to the reference month, mostly), and
    // the installment protocols of the last months with their histories.
    // Not part of Tudo(): run it after the steps it builds on.
    void Parcelamentos();
    // The clients' six permits, pending-item templates and pending items.
    void Alvaras();
    // Only the pending-item templates (Alvaras() makes them when not made yet).
    void ModelosPendencia();

    // What the steps made, for tests to refer to.
    QList<int> IdsOperadores, IdsSetores, IdsClientes;
    QList<int> IdsClassificacoes;     // with colours, with colours, without
    QList<int> IdsFaixasPreco;        // the bands FaixasDePreco() made
    int SetorDoOperador(int i) const; // the sector of IdsOperadores[i]
    // Taxes, obligation templates and regimes that Regimes() made.
    QList<int> IdsImpostos, IdsObrigacoes, IdsRegimes;
    QDate MesReferencia;            // the month the office is "in" (first day)
    QList<int> IdsParcelamentos;    // the plans Parcelamentos() made
    QList<int> IdsModelosPendencia; // the templates ModelosPendencia() made, in order

    // Multi-row INSERT of the rows (values quoted by the connection), in
    // batches; NULL for a null QVariant. Does not commit.
    void Inserir(const QString &tabela, const QStringList &colunas, const QList<QVariantList> &linhas);
    std::mt19937 &Aleatorio() { return m_aleatorio; }
    data::Connection &Conexao() { return m_c; }
    const Tamanho &Tam() const { return m_t; }

private:
    QString Valor(const QVariant &v) const;

    data::Connection &m_c;
    Tamanho m_t;
    std::mt19937 m_aleatorio;
};

} // namespace fixture
