// The tax status cell: its decoding, its colours, its display text and the
// statement that builds every cell of the grid at once.
#include "Connection.h"
#include "ListaSql.h"
#include "SqlTexto.h"
#include "UDatasImpostos.h"
#include "UFuncoesBD.h"
#include "USituacaoGrade.h"
#include "UString.h"
#include "ufrmSituacaoImpostos.h"

#include <QHash>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

const std::array<TCorSituacao, QtdSituacoes> CoresSituacao = {{
    {"Sem imposto", "pSemImposto", "Sem imposto(s)", 0x2A2A2A, 0x2A2A2A, 0},
    {"Pendente", "pPendente", "Pendente(s)", 0xFFFFFF, 0xFFFFFF, 0},
    {"Gerado", "pGerado", "Gerado(s)", 0xFFFFFF, 0x000000, 0x000000},
    {"A entregar", "pAEntregar", "A entregar", 0xFF4A4A, 0x000000, 0x000000},
    {"Entregue", "pEntregue", "Entregue(s)", 0xF2F200, 0x000000, 0x000000},
    {"Pago no prazo", "pPagoPraso", "Pago(s) no prazo", 0x00D500, 0x000000, 0x000000},
    {"Pago Atrasado", "pPagoAtrasado", "Pago(s) atrasado", 0x0080FF, 0x000000, 0x000000},
    {"Parcelado", "pParcelado", "Parcelado(s)", 0x00FFFF, 0x000000, 0x000000},
    {"Arquivado", "pArquivado", "Arquivado(s)", 0x800080, 0xFFFFFF, 0xFFFFFF},
}};

namespace
{

// An amount as the server writes it into the cell ("1234.50", "-5.00") is
// read digit by digit; anything else goes through the general reading, and
// what that cannot read counts as 0.
Currency Moeda(QStringView campo)
{
    qsizetype i = 0;
    const bool negativo = !campo.isEmpty() && campo[0] == QLatin1Char('-');
    if (negativo)
        ++i;
    qint64 bruto = 0;
    int digitos = 0, decimais = -1;
    for (; i < campo.size(); ++i) {
        const char16_t c = campo[i].unicode();
        if (c == u'.' && decimais < 0) {
            decimais = 0;
        } else if (c >= u'0' && c <= u'9' && digitos < 14 && decimais < 4) {
            bruto = bruto * 10 + (c - u'0');
            ++digitos;
            if (decimais >= 0)
                ++decimais;
        } else {
            return Currency::Parse(campo.toString()).value_or(Currency());
        }
    }
    if (digitos == 0)
        return Currency::Parse(campo.toString()).value_or(Currency());
    for (int d = std::max(decimais, 0); d < 4; ++d)
        bruto *= 10;
    return Currency::FromRaw(negativo ? -bruto : bruto);
}

// A date field: the blank one, which most cells carry, is shared.
QString Data(QStringView campo)
{
    static const QString branco = QStringLiteral("        ");
    return campo == branco ? branco : campo.toString();
}

bool Devido(int intervalo, int mes)
{
    return intervalo > 0 && mes % intervalo == 0;
}

} // namespace

int InteiroDaCelula(QStringView campo)
{
    bool ok = false;
    const int n = campo.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(campo.toString()).toStdString());
    return n;
}

void GetSituacao(const QString &Value, TImposto &Imposto, const QDate &Comp)
{
    if (Value.size() < 14)
        return;
    try {
        // The fields between the bars, read in place.
        std::array<QStringView, 8> f{};
        const QStringView texto(Value);
        qsizetype inicio = 0;
        for (qsizetype n = 0; n < qsizetype(f.size()) && inicio <= texto.size(); ++n) {
            qsizetype fim = texto.indexOf(QLatin1Char('|'), inicio);
            if (fim < 0)
                fim = texto.size();
            f[size_t(n)] = texto.mid(inicio, fim - inicio);
            inicio = fim + 1;
        }
        const int intervalo = InteiroDaCelula(f[0]);
        Imposto.Valor = Moeda(f[1]);
        Imposto.Pago = Moeda(f[2]);
        Imposto.Tipo = InteiroDaCelula(f[3]);
        Imposto.DtGeracao = Data(f[4]);
        Imposto.DtEntrega = Data(f[5]);
        Imposto.DtPagamento = Data(f[6]);
        Imposto.Parcelado = f[7] == QLatin1String("P");
        const Currency zero;
        if (!Devido(intervalo, Comp.month()))
            Imposto.Situacao = siSemImposto;
        else if (Imposto.Pago > zero && Imposto.Tipo == EstadoArquivado)
            Imposto.Situacao = siArquivado;
        else if (Imposto.Pago > zero && Imposto.Pago > Imposto.Valor)
            // Nothing paid is never paid late, whatever the value.
            Imposto.Situacao = siPagoAtrasado;
        else if (Imposto.Pago > zero)
            Imposto.Situacao = siPagoPraso;
        else if (Imposto.Parcelado)
            Imposto.Situacao = siParcelado;
        else if (Imposto.Tipo == 6)
            Imposto.Situacao = siEntregue;
        else if (Imposto.Tipo == 4 || Imposto.Tipo == 5)
            Imposto.Situacao = siAEntregar;
        else if (Imposto.Valor > zero)
            Imposto.Situacao = siGerado;
        else
            // A negative amount is no tax to collect: shown as pending, like 0.
            Imposto.Situacao = siPendente;
    } catch (const std::exception &e) {
        throw std::runtime_error("TfrmSituacaoImpostos.GetSituacao:\r" + std::string(e.what()));
    }
}

QString TextoCelula(const TImposto &Imposto, int Exibir)
{
    switch (Exibir) {
    case 1:
        return Imposto.DtGeracao;
    case 2:
        return Imposto.DtEntrega;
    case 3:
        return Imposto.DtPagamento;
    default: {
        const Currency v = Imposto.Pago > Currency() ? Imposto.Pago : Imposto.Valor;
        return v.ToDisplay(2) + QLatin1Char(' ') + Imposto.DtPagamento;
    }
    }
}

QString NomeCampoImposto(const QString &Nome)
{
    return RemoveAcentos(RemoveCaracteresEspeciais(Nome).trimmed().replace(QLatin1Char(' '), QLatin1Char('_')));
}

namespace
{

// Values as the server writes them, read in place.
quint64 Numero(const char *c, unsigned long n)
{
    quint64 v = 0;
    if (c)
        std::from_chars(c, c + n, v);
    return v;
}

// A date as a day number (0 for NULL or no date): orders as the dates do.
qint64 Dia(const char *c, unsigned long n)
{
    const QDate d = c ? data::SqlDate(c, qsizetype(n)) : QDate();
    return d.isValid() ? d.toJulianDay() : 0;
}

// A short field of a cell, kept as the bytes it is written with.
struct Campo {
    std::array<char, 15> c{};
    quint8 n = 0;
    void Texto(const char *t, unsigned long tamanho)
    {
        n = quint8(std::min<unsigned long>(tamanho, c.size()));
        std::memcpy(c.data(), t, n);
    }
    // "2026-11-05…" as "05/11/26"; eight blanks for NULL.
    void Data(const char *t, unsigned long tamanho)
    {
        if (!t || tamanho < 10)
            Texto("        ", 8);
        else
            Texto(std::array<char, 8>{t[8], t[9], '/', t[5], t[6], '/', t[2], t[3]}.data(), 8);
    }
    // An amount: two decimals as the server writes them, 0.00 for NULL.
    void Valor(const char *t, unsigned long tamanho)
    {
        if (t)
            Texto(t, tamanho);
        else
            Texto("0.00", 4);
    }
};

// A text column's value is blank: NULL, empty or only spaces (the server
// compares texts with trailing spaces ignored).
bool Branco(const char *c, unsigned long n)
{
    for (unsigned long k = 0; c && k < n; ++k)
        if (c[k] != ' ')
            return false;
    return true;
}

// Of the month's generated rows, the latest of a client and tax.
struct Escolhido {
    quint32 Id = 0;
    quint32 Pessoa = 0;
    quint32 Imposto = 0;
    qint64 Geracao = 0;
    quint32 Protocolo = 0; // the greatest of the row's protocols; 0 for none
    bool Lido = false;     // its whole row was read
    int Intervalo = 0;
    Campo Valor, Pago, DtGeracao, DtPagamento;
    bool Arquivado = false, Parcelado = false;
};

// A protocol's state (of its latest history row) and delivery date (of its
// latest delivery).
struct Historico {
    quint64 Ultimo = 0, UltimaEntrega = 0;
    int Tipo = 0;
    Campo DtEntrega;
    Historico() { DtEntrega.Data(nullptr, 0); }
};

// The pair of a key in a vector sorted by key; end() when absent.
template <class Pares> auto Achar(Pares &v, quint32 chave)
{
    const auto i = std::lower_bound(v.begin(), v.end(), chave, [](const auto &a, quint32 b) { return a.first < b; });
    return i != v.end() && i->first == chave ? i : v.end();
}

// The grid's clients, in the grid's order: id, name and, with one tax
// chosen, the employee of its sector.
QString SQLClientes(const TFiltroSituacao &f, const QDate &Inicio, const QDate &Fim, data::Connection &Conexao)
{
    QStringList colunas{QStringLiteral("p.idPessoa AS c_id"), QStringLiteral("p.razaoSocial AS c_nome")};
    if (f.ImpostoEscolhido > 0)
        colunas << QStringLiteral("(SELECT o.nomeExibicao FROM setores_por_pessoa sp JOIN acesso_operadores o ON "
                                  "o.idOperador = sp.idFuncionario WHERE sp.idPessoa = p.idPessoa AND sp.idSetor = %1 "
                                  "ORDER BY sp.idFuncionario LIMIT 1) AS c_resp")
                       .arg(f.SetorImposto);
    QStringList onde{QStringLiteral("p.tpCliente = 'S'")};
    if (!f.SemContrato)
        onde << QStringLiteral("p.contratoData <= %1").arg(DataSQL(Fim));
    if (!f.Status.isEmpty())
        onde << QStringLiteral("p.status = %1").arg(Conexao.Quote(f.Status));
    if (!f.Tipo.isEmpty())
        onde << QStringLiteral("p.tipo = %1").arg(Conexao.Quote(f.Tipo));
    if (!f.IdPessoa.isEmpty())
        onde << QStringLiteral("p.idPessoa = %1").arg(f.IdPessoa.toLongLong());
    if (!f.CodCidade.isEmpty())
        onde << QStringLiteral("p.codCidade = %1").arg(Conexao.Quote(f.CodCidade));
    if (!f.Cnae.isEmpty())
        onde << QStringLiteral("EXISTS (SELECT 1 FROM cnaes_por_pessoa ca WHERE ca.idPessoa = p.idPessoa AND "
                               "ca.idCnae = %1)")
                    .arg(Conexao.Quote(f.Cnae));
    if (f.Responsavel > 0)
        onde << QStringLiteral(
                    "p.idPessoa IN (SELECT sp.idPessoa FROM setores_por_pessoa sp WHERE sp.idFuncionario = %1)")
                    .arg(f.Responsavel);
    if (f.ImpostoEscolhido > 0)
        onde << QStringLiteral(
                    "EXISTS (SELECT 1 FROM impostos_gerados g WHERE g.idPessoa = p.idPessoa AND g.idImposto = "
                    "%1 AND g.competenciaFim BETWEEN %2 AND %3)")
                    .arg(f.ImpostoEscolhido)
                    .arg(DataSQL(Inicio), DataSQL(Fim));
    return QStringLiteral("SELECT %1 FROM pessoas p WHERE %2 ORDER BY p.razaoSocial, p.idPessoa")
        .arg(colunas.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND ")));
}

// Each row of a statement, its cells as the server wrote them, for each of the
// conditions. A read sent again after a lost session hands its rows again:
// what a row does must hold when done twice.
using Linha = std::function<void(const char *const *c, const unsigned long *n)>;
void LerLinhas(data::Connection &Conexao, const QString &Sql, const QStringList &Condicoes, const Linha &linha)
{
    for (const QString &condicao : Condicoes)
        Conexao.Read(Sql + condicao, true, [&](data::Result &res) {
            while (res.Next())
                linha(res.Row(), res.Lengths());
        });
}

// Rows between the keys wanted are read too; past this gap a new run starts.
constexpr quint32 Folga = 16;
// Up to this many clients are named in the month's read; more read the month whole.
constexpr qsizetype ClientesNomeados = 1000;

// A named client costs the server its whole year read by the client key,
// some four times what a client costs in the month's index: naming pays only
// for a small part of the office. More than that reads the month whole,
// whichever index the server's statistics would pick (a table just filled
// has none yet, and then every client's year is read).
bool NomearClientes(qsizetype Clientes, data::Connection &Conexao)
{
    if (Clientes > ClientesNomeados)
        return false;
    if (SituacaoParteNomeada <= 0)
        return true;
    return Clientes * SituacaoParteNomeada <=
           Conexao.Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas")).toLongLong();
}

// The month's rows from the competence index alone: of each client (of the
// sorted list) and tax, the latest by generation date, then id.
std::vector<Escolhido> MaisRecentes(const TFiltroSituacao &f, const QDate &Inicio, const QDate &Fim,
                                    const std::vector<quint32> &Clientes, data::Connection &Conexao)
{
    std::vector<Escolhido> escolhidos;
    if (f.Impostos.isEmpty() || Clientes.empty())
        return escolhidos;
    QString sql = QStringLiteral("SELECT idPessoa, idImposto, dtGeracao, idImpostoGerado FROM impostos_gerados "
                                 "WHERE competenciaFim BETWEEN %1 AND %2 AND idImposto IN (%3)")
                      .arg(DataSQL(Inicio), DataSQL(Fim), data::ListaNumeros(f.Impostos));
    if (NomearClientes(qsizetype(Clientes.size()), Conexao))
        sql += QStringLiteral(" AND idPessoa IN (%1)").arg(data::ListaNumeros(Clientes));
    std::unordered_map<quint64, size_t> porChave;
    porChave.reserve(Clientes.size() * size_t(f.Impostos.size()) / 2);
    LerLinhas(Conexao, sql, {QString()}, [&](const char *const *c, const unsigned long *n) {
        Escolhido e;
        e.Pessoa = quint32(Numero(c[0], n[0]));
        e.Imposto = quint32(Numero(c[1], n[1]));
        e.Geracao = Dia(c[2], n[2]);
        e.Id = quint32(Numero(c[3], n[3]));
        if (!std::binary_search(Clientes.begin(), Clientes.end(), e.Pessoa))
            return;
        const auto [i, novo] = porChave.try_emplace((quint64(e.Pessoa) << 32) | e.Imposto, escolhidos.size());
        if (novo) {
            escolhidos.push_back(std::move(e));
        } else {
            Escolhido &atual = escolhidos[i->second];
            if (std::tie(e.Geracao, e.Id) > std::tie(atual.Geracao, atual.Id))
                atual = std::move(e);
        }
    });
    return escolhidos;
}

// The chosen rows' keys in order, each with its place, and the runs that
// read them.
struct Chaves {
    std::vector<std::pair<quint32, size_t>> PorId;
    QStringList Faixas;
};

Chaves ChavesDe(const std::vector<Escolhido> &Escolhidos)
{
    Chaves c;
    c.PorId.reserve(Escolhidos.size());
    for (size_t k = 0; k < Escolhidos.size(); ++k)
        c.PorId.emplace_back(Escolhidos[k].Id, k);
    std::sort(c.PorId.begin(), c.PorId.end());
    std::vector<quint32> ids;
    ids.reserve(c.PorId.size());
    for (const auto &[id, k] : c.PorId)
        ids.push_back(id);
    c.Faixas = data::FaixasNumeros(QStringLiteral("idImpostoGerado"), ids, Folga);
    return c;
}

// The chosen rows whole. A row gone meanwhile stays unread.
void LerGerados(std::vector<Escolhido> &Escolhidos, const Chaves &Chaves, const TFiltroSituacao &f,
                data::Connection &Conexao)
{
    QHash<int, int> intervalos;
    for (qsizetype n = 0; n < f.Impostos.size(); ++n)
        intervalos.insert(f.Impostos[n], f.Intervalos[n]);
    LerLinhas(Conexao,
              QStringLiteral("SELECT idImpostoGerado, ocorrencia, valor, vPago, codAcervo, dtGeracao, dtPagamento, "
                             "idParcelamentoDebito FROM impostos_gerados WHERE "),
              Chaves.Faixas, [&](const char *const *c, const unsigned long *n) {
                  const auto i = Achar(Chaves.PorId, quint32(Numero(c[0], n[0])));
                  if (i == Chaves.PorId.end())
                      return;
                  Escolhido &e = Escolhidos[i->second];
                  const bool ocorre = Branco(c[1], n[1]) || (n[1] == 1 && (c[1][0] | 0x20) == 's');
                  e.Intervalo = ocorre ? intervalos.value(int(e.Imposto)) : 0;
                  e.Valor.Valor(c[2], n[2]);
                  e.Pago.Valor(c[3], n[3]);
                  e.Arquivado = !Branco(c[4], n[4]);
                  e.DtGeracao.Data(c[5], n[5]);
                  e.DtPagamento.Data(c[6], n[6]);
                  e.Parcelado = c[7] != nullptr;
                  e.Lido = true;
              });
}

// The greatest protocol of each chosen row.
void LerProtocolos(std::vector<Escolhido> &Escolhidos, const Chaves &Chaves, data::Connection &Conexao)
{
    LerLinhas(Conexao, QStringLiteral("SELECT idImpostoGerado, idProtocolo FROM impostosgerados_por_protocolo WHERE "),
              Chaves.Faixas, [&](const char *const *c, const unsigned long *n) {
                  const auto i = Achar(Chaves.PorId, quint32(Numero(c[0], n[0])));
                  if (i != Chaves.PorId.end())
                      Escolhidos[i->second].Protocolo =
                          std::max(Escolhidos[i->second].Protocolo, quint32(Numero(c[1], n[1])));
              });
}

// The histories of the chosen rows' protocols, by protocol id.
std::vector<std::pair<quint32, Historico>> LerHistoricos(const std::vector<Escolhido> &Escolhidos,
                                                         data::Connection &Conexao)
{
    std::vector<std::pair<quint32, Historico>> historicos;
    for (const Escolhido &e : Escolhidos)
        if (e.Protocolo)
            historicos.emplace_back(e.Protocolo, Historico());
    std::sort(historicos.begin(), historicos.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    historicos.erase(std::unique(historicos.begin(), historicos.end(),
                                 [](const auto &a, const auto &b) { return a.first == b.first; }),
                     historicos.end());
    std::vector<quint32> protocolos;
    protocolos.reserve(historicos.size());
    for (const auto &[id, h] : historicos)
        protocolos.push_back(id);
    LerLinhas(Conexao,
              QStringLiteral("SELECT idProtocolo, idProtocolosHistorico, tipo, dtHrRegistro FROM protocolos_historico "
                             "WHERE "),
              data::FaixasNumeros(QStringLiteral("idProtocolo"), protocolos, Folga),
              [&](const char *const *c, const unsigned long *n) {
                  const auto i = Achar(historicos, quint32(Numero(c[0], n[0])));
                  if (i == historicos.end())
                      return;
                  Historico &h = i->second;
                  const quint64 id = Numero(c[1], n[1]);
                  const int tipo = int(Numero(c[2], n[2]));
                  if (id > h.Ultimo) {
                      h.Ultimo = id;
                      h.Tipo = tipo;
                  }
                  if (c[2] && tipo == 6 && c[3] && id > h.UltimaEntrega) {
                      h.UltimaEntrega = id;
                      h.DtEntrega.Data(c[3], n[3]);
                  }
              });
    return historicos;
}

// The cell of a chosen row: "interval|value|paid|state|generated|delivered|
// payment|", then "P|" for a tax in an installment plan. An archived tax
// carries its own state; a row without protocol, state 0 and no delivery.
QString Celula(const Escolhido &e, const Historico &h)
{
    std::array<char, 112> b;
    char *p = b.data();
    const auto numero = [&](int v) {
        p = std::to_chars(p, b.data() + b.size(), v).ptr;
        *p++ = '|';
    };
    const auto campo = [&](const Campo &c) {
        p = std::copy_n(c.c.data(), c.n, p);
        *p++ = '|';
    };
    numero(e.Intervalo);
    campo(e.Valor);
    campo(e.Pago);
    numero(e.Arquivado ? EstadoArquivado : h.Tipo);
    campo(e.DtGeracao);
    campo(h.DtEntrega);
    campo(e.DtPagamento);
    if (e.Parcelado)
        p = std::copy_n("P|", 2, p);
    return QString::fromLatin1(b.data(), p - b.data());
}

} // namespace

qsizetype SituacaoEmParalelo = 20000;
qsizetype SituacaoParteNomeada = 4;

int ClientesSemContrato(const TFiltroSituacao &f, data::Connection &Conexao)
{
    if (f.SemContrato)
        return 0;
    const QDate inicio = InicioDoMes(f.Competencia), fim = FimDoMes(f.Competencia);
    TFiltroSituacao todos = f;
    todos.SemContrato = true;
    return Conexao
        .Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas s WHERE (s.contratoData IS NULL OR s.contratoData > %1) "
                               "AND s.idPessoa IN (SELECT c_id FROM (%2) x)")
                    .arg(DataSQL(fim), SQLClientes(todos, inicio, fim, Conexao)))
        .toInt();
}

data::Rows LerSituacao(const TFiltroSituacao &f, data::Connection &Conexao)
{
    if (f.Intervalos.size() != f.Impostos.size())
        throw std::invalid_argument("LerSituacao: an interval for every tax");
    const QDate inicio = InicioDoMes(f.Competencia), fim = FimDoMes(f.Competencia);
    data::Rows r = Conexao.Query(SQLClientes(f, inicio, fim, Conexao));
    const int nomes = int(r.Columns.size());
    r.Columns << QStringLiteral("c_imposto") << QStringLiteral("c_celula");
    std::vector<quint32> clientes;
    clientes.reserve(size_t(r.Data.size()));
    for (const QVariantList &l : r.Data)
        clientes.push_back(l[0].toUInt());
    std::sort(clientes.begin(), clientes.end());

    std::vector<Escolhido> escolhidos = MaisRecentes(f, inicio, fim, clientes, Conexao);
    const Chaves chaves = ChavesDe(escolhidos);
    std::vector<std::pair<quint32, Historico>> historicos;
    // A session holding writes of its own reads alone: another would not see them.
    if (qsizetype(chaves.PorId.size()) < SituacaoEmParalelo || Conexao.InTransaction()) {
        LerGerados(escolhidos, chaves, f, Conexao);
        LerProtocolos(escolhidos, chaves, Conexao);
        historicos = LerHistoricos(escolhidos, Conexao);
    } else {
        // A large month: the protocols and their histories on a session of
        // their own while this one reads the rows (each side writes fields
        // of its own).
        std::exception_ptr falha;
        const QMap<QString, QString> parametros = Conexao.Params();
        std::thread protocolos([&] {
            try {
                data::Connection outra;
                outra.Params() = parametros;
                outra.Connect();
                LerProtocolos(escolhidos, chaves, outra);
                historicos = LerHistoricos(escolhidos, outra);
            } catch (...) {
                falha = std::current_exception();
            }
        });
        {
            const auto esperar = qScopeGuard([&] { protocolos.join(); });
            LerGerados(escolhidos, chaves, f, Conexao);
        }
        if (falha)
            std::rethrow_exception(falha);
    }

    // One row per client and chosen tax, a client's rows together; a client
    // without any has one row with no tax. With one tax chosen, the
    // situation filter keeps the rows the grid shows in that colour.
    std::vector<std::pair<quint32, size_t>> porPessoa;
    porPessoa.reserve(escolhidos.size());
    for (size_t k = 0; k < escolhidos.size(); ++k)
        if (escolhidos[k].Lido)
            porPessoa.emplace_back(escolhidos[k].Pessoa, k);
    std::sort(porPessoa.begin(), porPessoa.end());
    const bool filtrar = f.ImpostoEscolhido > 0 && f.Situacao >= 0 && !f.Impostos.isEmpty();
    const auto mantem = [&](const QString &celula) {
        if (!filtrar)
            return true;
        TImposto i;
        GetSituacao(celula, i, inicio);
        return int(i.Situacao) == f.Situacao;
    };
    const Historico semProtocolo;
    QList<QVariantList> linhas;
    linhas.reserve(qsizetype(porPessoa.size()) + r.Data.size());
    for (QVariantList &cliente : r.Data) {
        const quint32 pessoa = cliente[0].toUInt();
        auto i = std::lower_bound(porPessoa.begin(), porPessoa.end(), std::pair<quint32, size_t>(pessoa, 0));
        if (i == porPessoa.end() || i->first != pessoa) {
            if (!mantem(QString::fromLatin1(CelulaVazia)))
                continue;
            QVariantList l = std::move(cliente);
            l << QVariant() << QVariant();
            linhas.append(std::move(l));
            continue;
        }
        for (; i != porPessoa.end() && i->first == pessoa; ++i) {
            const Escolhido &e = escolhidos[i->second];
            const auto h = e.Protocolo ? Achar(historicos, e.Protocolo) : historicos.end();
            const QString celula = Celula(e, h != historicos.end() ? h->second : semProtocolo);
            if (!mantem(celula))
                continue;
            QVariantList l;
            l.reserve(nomes + 2);
            for (int k = 0; k < nomes; ++k)
                l << cliente[k];
            l << QVariant(int(e.Imposto)) << QVariant(celula);
            linhas.append(std::move(l));
        }
    }
    r.Data = std::move(linhas);
    return r;
}
