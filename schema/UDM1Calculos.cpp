// The calculated fields of the shared datasets: stored codes turned into
// texts, competence dates as "mm/yyyy", and money sums in Currency.
#include "UDM1Calculos.h"

#include "DataSet.h"
#include "UCripto.h"
#include "UGetSerial.h"

#include <QHash>

namespace dm1
{

namespace
{

using Tabela = QHash<int, QString>;

// Each lookup function keeps its table in a function-local static, built once on the first call
// and returned by reference. Texto can therefore run for record after record without rebuilding
// the hash. These codes belong to the process history. Codes 1 and 3 also appear as literals in
// the SQL of Processos, so renumbering here means changing that query too.
const Tabela &StatusProcesso()
{
    static const Tabela t = {{1, "Criação"},     {2, "Visualização"}, {3, "Encerramento"},
                             {4, "Atualização"}, {5, "Conferência"},  {6, "Auditoria"}};
    return t;
}

const Tabela &StatusProtocolo()
{
    static const Tabela t = {{1, "Criação"},    {2, "Conferência 1"},     {3, "Conferência 2"},
                             {4, "Na Central"}, {5, "Saiu Para Entrega"}, {6, "Entregue"},
                             {7, "Recusado"},   {8, "Fechado"},           {9, "Não Encontrado"}};
    return t;
}

// Installment protocols have their own numbering with no checking steps: code 3 is "Saiu Para
// Entrega" here but "Conferência 2" in StatusProtocolo. The two tables cannot stand in for each
// other.
const Tabela &StatusProtocoloParcelamento()
{
    static const Tabela t = {{1, "Emitido"},  {2, "Na Central"}, {3, "Saiu Para Entrega"}, {4, "Entregue"},
                             {5, "Recusado"}, {6, "Fechado"},    {7, "Não Encontrado"}};
    return t;
}

const Tabela &TipoRequerimento()
{
    static const Tabela t = {{1, "Criado"},    {2, "Enrege"},    {3, "Transferido"},
                             {4, "Devolvido"}, {5, "Andamento"}, {6, "Cancelado"}};
    return t;
}

// The two tables differ only in code 0. With comAleatorio it reads "ALEATORIO"; without it, 0 is
// an unknown code and Texto clears the field. The other codes are the interval in months.
const Tabela &Intervalos(bool comAleatorio)
{
    static const Tabela com = {{0, "ALEATORIO"}, {1, "MENSAL"}, {3, "TRIMESTRAL"}, {6, "SEMESTRAL"}, {12, "ANUAL"}};
    static const Tabela sem = {{1, "MENSAL"}, {3, "TRIMESTRAL"}, {6, "SEMESTRAL"}, {12, "ANUAL"}};
    return comAleatorio ? com : sem;
}

// The text of a code; a code outside the table (or none) leaves the field empty.
void Texto(data::DataSet &ds, const char *destino, const char *origem, const Tabela &t)
{
    data::Field *o = ds.FieldByName(QLatin1String(origem));
    data::Field *d = ds.FieldByName(QLatin1String(destino));
    bool ok = false;
    // A null field skips the conversion, so ok stays false and the null is not mistaken for a real
    // code 0, which the interval table contains. Blank or non-numeric text also leaves ok false.
    const int codigo = o->IsNull() ? 0 : o->AsString().trimmed().toInt(&ok);
    if (ok && t.contains(codigo))
        d->SetAsString(t.value(codigo));
    else
        d->Clear();
}

// "mm/yyyy"; an empty date is day zero of the calendar the values came from (12/1899).
QString MesAno(const data::Field *f)
{
    if (f->IsNull())
        return QStringLiteral("12/1899");
    return f->AsDate().toString(QStringLiteral("MM/yyyy"));
}

// Adds the named fields in Currency so that cents are not lost to binary rounding. With valor
// 100.00, vMulta 10.00 and vJuros 5.00 the result is 115.00.
Currency Soma(data::DataSet &ds, std::initializer_list<const char *> campos)
{
    Currency total;
    for (const char *c : campos)
        total = total + ds.FieldByName(QLatin1String(c))->AsCurrency();
    return total;
}

void Primeiros100(data::DataSet &ds, const char *destino, const char *origem)
{
    // A shorter text passes whole. The limit of 100 matches the Texto(100) size that the field
    // definitions give these calculated fields, so both must change together.
    ds.FieldByName(QLatin1String(destino))->SetAsString(ds.FieldByName(QLatin1String(origem))->AsString().left(100));
}

} // namespace

// The name must carry the "zq" prefix, which DefConsulta::Nome leaves out, and the comparison is
// case sensitive. A name with no branch leaves the record as it is.
void Calcular(const QString &nome, data::DataSet &ds)
{
    if (nome == QLatin1String("zqProcessosHistorico")) {
        Texto(ds, "StatusDesc", "status", StatusProcesso());
    } else if (nome == QLatin1String("zqProtocolos")) {
        // statusAtual is taken from the latest history row by the query, so a protocol without
        // history gets an empty TipoDesc.
        Texto(ds, "TipoDesc", "statusAtual", StatusProtocolo());
    } else if (nome == QLatin1String("zqProtocolosHistorico")) {
        Texto(ds, "TipoDesc", "tipo", StatusProtocolo());
    } else if (nome == QLatin1String("zqProtocolosParcelamentos")) {
        Texto(ds, "Situacao", "statusAtual", StatusProtocoloParcelamento());
    } else if (nome == QLatin1String("zqProtocolosParcelamentosHistorico")) {
        Texto(ds, "TipoDesc", "tipo", StatusProtocoloParcelamento());
    } else if (nome == QLatin1String("zqRequerimentos") || nome == QLatin1String("zqRequerimentosHistorico")) {
        Texto(ds, "TipoDesc", "tipo", TipoRequerimento());
    } else if (nome == QLatin1String("zqParcelamentos")) {
        static const QHash<QString, QString> situacoes = {
            {"A", "Ativo"}, {"L", "Liquidado"}, {"R", "Rescindido"}, {"C", "Cancelado"}};
        // Upper case lets a stored "a" find "Ativo". Unlike Texto, nothing is trimmed, so "A "
        // finds no entry and clears the field.
        const QString s = ds.FieldByName(QStringLiteral("situacao"))->AsString().toUpper();
        data::Field *d = ds.FieldByName(QStringLiteral("SituacaoParc"));
        if (situacoes.contains(s))
            d->SetAsString(situacoes.value(s));
        else
            d->Clear();
    } else if (nome == QLatin1String("zqImpostos")) {
        Texto(ds, "Competencia", "intervaloCompetencia", Intervalos(true));
    } else if (nome == QLatin1String("zqObrigacoesPorPessoa")) {
        Primeiros100(ds, "descObrigacao", "Obrigacao");
        Texto(ds, "Intervalo", "intervaloCompetencia", Intervalos(false));
    } else if (nome == QLatin1String("zqImpostosGerados")) {
        ds.FieldByName(QStringLiteral("CompInicioTexto"))
            ->SetAsString(MesAno(ds.FieldByName(QStringLiteral("competenciaInicio"))));
        ds.FieldByName(QStringLiteral("CompFimTexto"))
            ->SetAsString(MesAno(ds.FieldByName(QStringLiteral("competenciaFim"))));
    } else if (nome == QLatin1String("zqFaturamentoMensal")) {
        // Sales plus services minus purchases: 1000.00 + 500.00 - 700.00 gives 800.00. Larger
        // purchases give a negative result, which is stored as it is.
        ds.FieldByName(QStringLiteral("Lucro"))
            ->SetAsCurrency(Soma(ds, {"vVendas", "vServicos"}) -
                            ds.FieldByName(QStringLiteral("vCompras"))->AsCurrency());
        ds.FieldByName(QStringLiteral("Competencia"))
            ->SetAsString(MesAno(ds.FieldByName(QStringLiteral("mesCompetencia"))));
        // The comparison is strict: 900.00 against 1000.00 gives "VERIFICAR", while equal amounts
        // or a higher vContabilidade give "OK".
        const bool verificar = ds.FieldByName(QStringLiteral("vContabilidade"))->AsCurrency() <
                               ds.FieldByName(QStringLiteral("vSefaz"))->AsCurrency();
        ds.FieldByName(QStringLiteral("Situacao"))
            ->SetAsString(verificar ? QStringLiteral("VERIFICAR") : QStringLiteral("OK"));
    } else if (nome == QLatin1String("zqParcelamentosDebitos")) {
        ds.FieldByName(QStringLiteral("Total"))->SetAsCurrency(Soma(ds, {"valor", "vMulta", "vJuros", "vEncargos"}));
    } else if (nome == QLatin1String("zqProtocolosParcelamentosGuia")) {
        // The guide query brings no vEncargos, so the amount to pay has three parts where the
        // debit total has four.
        ds.FieldByName(QStringLiteral("Pagar"))->SetAsCurrency(Soma(ds, {"valor", "vMulta", "vJuros"}));
    } else if (nome == QLatin1String("zqParcelamentosParcela")) {
        ds.FieldByName(QStringLiteral("Total"))->SetAsCurrency(Soma(ds, {"valor", "vMulta", "vJuros"}));
    } else if (nome == QLatin1String("zqPendenciasBase")) {
        Primeiros100(ds, "descPendencia", "descricao");
    } else if (nome == QLatin1String("zqProcessosBase")) {
        Primeiros100(ds, "descProcesso", "descricao");
    } else if (nome == QLatin1String("zqSenhas")) {
        // The stored value stays enciphered; only the calculated field shows it.
        const QString senha = ds.FieldByName(QStringLiteral("senha"))->AsString();
        QString texto;
        try {
            texto = Descriptografar(senha, ChaveCripto, 2);
        } catch (const std::exception &) {
            texto.clear(); // a value that does not decipher shows nothing rather than stopping the grid
        }
        // Runs after success and failure alike, so a failed decipher writes an empty text into the
        // field.
        ds.FieldByName(QStringLiteral("senhaUsuario"))->SetAsString(texto);
    }
}

} // namespace dm1
