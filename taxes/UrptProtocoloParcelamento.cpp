/*
 * Prints the delivery receipt of installment protocols, one section per protocol with its guides
 * grouped by plan. Montar walks a sorted query once, adding a master row per protocol to FMestre
 * and ready-made text rows to FLinhas: plan titles, column headings, guides and totals alike.
 * Layout then binds both tables to the report, where a single sub-detail band prints every kind of
 * row, and BtnImprimirClick shows it. The tables are filled by appending and are not emptied, so
 * one object serves one call of Montar.
 */
#include "UrptProtocoloParcelamento.h"

#include "Connection.h"
#include "Currency.h"
#include "ListaSql.h"
#include "MemTable.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "UCodigoBarras.h"
#include "UMensagem.h"
#include "Visualizar.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

namespace
{

// These names are also the field names of FLinhas, and the three arrays are read with the same
// index. Each column starts where the one before ends, such as 62 + 12 = 74, and the last ends at
// 170 + 26 = 196.
const char *const kColunas[] = {"Guia", "Parc", "Vencimento", "Valor", "Multa", "Juros", "Total"};
const double kX[] = {0, 62, 74, 100, 126, 148, 170};
const double kLargura[] = {62, 12, 26, 26, 22, 22, 26};

// The name decides the type: a field starting with "id" is a 64-bit number, any other is text of
// up to 200 characters. A text field must therefore not start with "id".
std::unique_ptr<data::MemTable> Tabela(const QStringList &Campos)
{
    auto t = std::make_unique<data::MemTable>();
    for (const QString &c : Campos)
        t->AddField(
            data::FieldDef(c, c.startsWith(QLatin1String("id")) ? data::FieldType::LargeInt : data::FieldType::String,
                           c.startsWith(QLatin1String("id")) ? 0 : 200));
    t->CreateDataSet();
    return t;
}

// Brazilian format whatever the system's locale: 1234.5 gives "1.234,50". The conversion to double
// is for printing only; sums are kept in Currency.
QString Dinheiro(Currency v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ToDouble(), 'f', 2);
}

QString Total(Currency v)
{
    return QStringLiteral("R$ ") + Dinheiro(v);
}

// Running sums of a plan or a protocol, also used for a single guide. Pagar is derived, not
// stored: 100 with a fine of 2 and interest of 1.50 gives 103.50.
struct TSomas {
    Currency Valor, Multa, Juros;
    Currency Pagar() const { return Valor + Multa + Juros; }
    void operator+=(const TSomas &o)
    {
        Valor += o.Valor;
        Multa += o.Multa;
        Juros += o.Juros;
    }
};

} // namespace

TrptProtocoloParcelamento::TrptProtocoloParcelamento(data::Connection &Conexao)
    : FConexao(Conexao), FRelatorio(std::make_unique<rpt::Report>())
{
    FMestre = Tabela({QStringLiteral("idPessoa"), QStringLiteral("razaoSocial"), QStringLiteral("cpfCnpj"),
                      QStringLiteral("idProtocoloParcelamento"), QStringLiteral("Codigo")});
    // The amounts are text here too, so the same columns can hold a heading, a formatted value or
    // a total's label.
    QStringList linhas{QStringLiteral("idProtocoloParcelamento"), QStringLiteral("Titulo")};
    for (const char *c : kColunas)
        linhas << QString::fromLatin1(c);
    FLinhas = Tabela(linhas);
}

TrptProtocoloParcelamento::~TrptProtocoloParcelamento() = default;

bool TrptProtocoloParcelamento::Montar(const QList<qint64> &Protocolos)
{
    // An empty list would leave IN () in the SQL, which is not valid.
    if (Protocolos.isEmpty())
        return false;
    // One section per plan: its guides come together whatever their ids.
    const data::Rows r = FConexao.Query(
        QStringLiteral("SELECT g.idProtocoloParcelamento, pr.idPessoa, pe.razaoSocial, pe.cpfCnpj, pa.idParcelamento, "
                       "t.descricao, pa.codParcelamento, i.nome, pp.parcela, pp.valor, IFNULL(pp.vMulta, 0), "
                       "IFNULL(pp.vJuros, 0), pp.dtVencimento FROM protocolos_parcelamentos_guia g "
                       "JOIN protocolos_parcelamentos pr ON pr.idProtocoloParcelamento = g.idProtocoloParcelamento "
                       "JOIN pessoas pe ON pe.idPessoa = pr.idPessoa "
                       "JOIN parcelamentos_parcela pp ON pp.idParcelamentoParcela = g.idParcelamentoParcela "
                       "JOIN parcelamentos_impostos pi ON pi.idParcelamentoImposto = pp.idParcelamentoImposto "
                       "JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento "
                       "LEFT JOIN tipo_parcelamento t ON t.idTipoParcelamento = pa.idTipoParcelamento "
                       "LEFT JOIN impostos i ON i.idImposto = pi.idImposto WHERE g.idProtocoloParcelamento IN (%1) "
                       "ORDER BY g.idProtocoloParcelamento, pa.idParcelamento, pp.idParcelamentoParcela")
            .arg(data::ListaNumeros(Protocolos)));
    // -1 means that no protocol or plan is open yet, so the first row closes nothing and prints no
    // totals. The sums depend on the query's order: rows of a plan must come together within their
    // protocol.
    qint64 protocolo = -1, plano = -1;
    TSomas doPlano, geral;
    // Takes up to seven texts, in the order of kColunas; a longer list would read past that array.
    // With fewer, the remaining columns stay unset, as in a title row.
    const auto linha = [this](qint64 prot, const QString &titulo, const QStringList &colunas) {
        FLinhas->Append();
        FLinhas->FieldByName(QStringLiteral("idProtocoloParcelamento"))->SetAsLargeInt(prot);
        FLinhas->FieldByName(QStringLiteral("Titulo"))->SetAsString(titulo);
        for (int i = 0; i < colunas.size(); ++i)
            FLinhas->FieldByName(QString::fromLatin1(kColunas[i]))->SetAsString(colunas[i]);
        FLinhas->Post();
    };
    // The label goes in the due date column, just left of the amounts. The row is filed under the
    // current protocolo, so totals must be written before that variable moves on.
    const auto totais = [&](const QString &rotulo, const TSomas &s) {
        linha(protocolo, QString(),
              {QString(), QString(), rotulo, Total(s.Valor), Total(s.Multa), Total(s.Juros), Total(s.Pagar())});
    };
    const auto fecharPlano = [&] {
        if (plano >= 0)
            totais(QStringLiteral("Total:"), doPlano);
        doPlano = {};
    };
    // The plan is closed first, so its total stands above the "Total Geral:". Resetting plano
    // makes the next protocol print a title even when it begins with the same plan.
    const auto fecharProtocolo = [&] {
        fecharPlano();
        if (protocolo >= 0)
            totais(QStringLiteral("Total Geral:"), geral);
        geral = {};
        plano = -1;
    };
    // For rows of protocol 10 with plans 3, 3, 5 and protocol 11 with plan 5, this writes plan 3's
    // title, headings, two guides and total, then plan 5 with one guide, its total and the general
    // total; protocol 11 then opens plan 5 anew.
    for (const QVariantList &l : r.Data) {
        if (l[0].toLongLong() != protocolo) {
            fecharProtocolo();
            protocolo = l[0].toLongLong();
            FMestre->Append();
            FMestre->FieldByName(QStringLiteral("idPessoa"))->SetAsLargeInt(l[1].toLongLong());
            FMestre->FieldByName(QStringLiteral("razaoSocial"))->SetAsString(l[2].toString());
            FMestre->FieldByName(QStringLiteral("cpfCnpj"))->SetAsString(l[3].toString());
            FMestre->FieldByName(QStringLiteral("idProtocoloParcelamento"))->SetAsLargeInt(protocolo);
            // The text encoded in the bars, which Layout also prints in readable form below them.
            FMestre->FieldByName(QStringLiteral("Codigo"))
                ->SetAsString(CodigoBarras(codigo::ProtocoloParcelamento, protocolo));
            FMestre->Post();
        }
        if (l[4].toLongLong() != plano) {
            fecharPlano();
            plano = l[4].toLongLong();
            linha(protocolo, QStringLiteral("PARCELAMENTOS: %1     COD: %2").arg(l[5].toString(), l[6].toString()), {});
            linha(protocolo, QString(),
                  {QStringLiteral("Guia"), QStringLiteral("Parc."), QStringLiteral("Dt. Vencimento"),
                   QStringLiteral("Valor Principal"), QStringLiteral("Multa"), QStringLiteral("Juros"),
                   QStringLiteral("Valor Total")});
        }
        // Order matters: value, fine, interest, as in TSomas. The query turns a null fine or
        // interest into 0.
        const TSomas s{Currency::FromString(l[9].toString()), Currency::FromString(l[10].toString()),
                       Currency::FromString(l[11].toString())};
        doPlano += s;
        geral += s;
        linha(protocolo, QString(),
              {l[7].toString(), l[8].toString(), l[12].toDate().toString(QStringLiteral("dd/MM/yyyy")),
               Dinheiro(s.Valor), Dinheiro(s.Multa), Dinheiro(s.Juros), Dinheiro(s.Pagar())});
    }
    // No later row comes to close the last protocol, so it is done here; with no rows at all it
    // writes nothing.
    fecharProtocolo();
    if (FMestre->IsEmpty())
        return false;
    Layout();
    return true;
}

// Runs only after Montar has found rows. It binds the report to the tables and reads no data
// itself.
void TrptProtocoloParcelamento::Layout()
{
    rpt::Report &r = *FRelatorio;
    r.Title = QStringLiteral("Protocolos");
    r.Page.TwoCopies = true;
    r.Page.LeftMargin = r.Page.RightMargin = r.Page.TopMargin = r.Page.BottomMargin = 7;
    r.Font = QFont(QStringLiteral("Arial"), 7);
    data::MemTable *m = FMestre.get();
    r.SetDataSet(m);
    rpt::Band *d = r.AddBand(rpt::BandType::Detail, 22);
    // Starts each protocol on a page of its own.
    d->ForceNewPage = true;
    const QString logo = os::ProgramFolder() + QStringLiteral("Imagens/logo.bmp");
    // Without the file the space stays blank; the other elements have fixed positions and do not
    // move.
    if (QFile::exists(logo)) {
        auto *img = d->Add<rpt::Image>(0, 0, 35, 12);
        img->Picture.load(logo);
    }
    rpt::Label *titulo = d->AddLabel(40, 0, 120, 6, QStringLiteral("PROTOCOLO DE PARCELAMENTOS"));
    titulo->Font = QFont(QStringLiteral("Arial"), 11, QFont::Bold);
    d->AddLabel(40, 8, 18, 4, QStringLiteral("EMPRESA:"));
    d->AddField(58, 8, 130, 4, m, QStringLiteral("razaoSocial"));
    d->AddLabel(40, 13, 18, 4, QStringLiteral("CNPJ:"));
    d->AddField(58, 13, 60, 4, m, QStringLiteral("cpfCnpj"));

    data::MemTable *g = FLinhas.get();
    rpt::Band *linhas = r.AddSubDetail(g, 4);
    linhas->MasterLink = {{QStringLiteral("idProtocoloParcelamento"), QStringLiteral("idProtocoloParcelamento")}};
    // Spans the whole width over the columns below. They do not collide, because a row fills
    // either the title or the columns.
    linhas->AddField(0, 0, 196, 4, g, QStringLiteral("Titulo"));
    for (int i = 0; i < 7; ++i) {
        rpt::FieldElement *f = linhas->AddField(kX[i], 0, kLargura[i], 4, g, QString::fromLatin1(kColunas[i]));
        // From index 3 on the columns are amounts, aligned right so that their decimals line up.
        if (i >= 3)
            f->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // Comes after the last line of a protocol, hence below its general total.
    rpt::Band *rodape = r.AddSubDetailFooter(linhas, 34);
    auto *aviso = rodape->Add<rpt::Memo>(0, 2, 196, 8);
    aviso->Lines = {QStringLiteral("Informamos que o atraso de 03 (três) parcelas consecutivas ou alternadas incidirá "
                                   "na rescisão de ofício do parcelamento, ou seja, o parcelamento será cancelado "
                                   "automaticamente pelo agente fiscal.")};
    rodape->AddLabel(0, 14, 25, 4, QStringLiteral("RECEBIDO:"));
    rodape->AddLabel(0, 19, 40, 4, QStringLiteral("___/___/_____"));
    rodape->AddLabel(0, 25, 100, 4, QStringLiteral("ASSINATURA:________________________________________"));
    auto *barras = rodape->Add<rpt::BarCode>(120, 12, 70, 14);
    barras->Name = QStringLiteral("Barras");
    // The footer belongs to the lines, but the code is read from the master row, which holds it
    // once per protocol.
    barras->DataSet = m;
    barras->FieldName = QStringLiteral("Codigo");
    rodape->AddField(120, 26, 70, 4, m, QStringLiteral("Codigo"));
}

void TrptProtocoloParcelamento::BtnImprimirClick()
{
    // The master table is empty when Montar was not called or found nothing; Layout has not run
    // then, so there is no report to show.
    if (FMestre->IsEmpty()) {
        ExibirMensagem(QStringLiteral("Não existe dados para exibir."), QStringLiteral("Protocolos"),
                       ui::MbIconInformation);
        return;
    }
    rpt::Visualizar(*FRelatorio);
}
