/*
 * Prints the delivery receipts of protocols, in a tax and a personnel form, and marks them as
 * printed. The dialog turns the user's choice into ids or a "not yet printed" condition and hands
 * it to TRecibosProtocolo. Its Montar reads the protocols into memory tables, then their taxes,
 * and only then lays out the bands over those tables. The ids gathered while reading drive both
 * the tax query and the final update. Each protocol gives a client's copy and an office copy,
 * drawn from the same rows.
 */
#include "UrptProtocolo.h"

#include "Connection.h"
#include "ListaSql.h"
#include "MemTable.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "UTextosRecibo.h"
#include "Visualizar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// Returns an empty table, ready for Append. Text fields hold 200 characters; longer texts, such as
// the notices or the billing table, therefore go in Memo fields.
std::unique_ptr<data::MemTable> Tabela(std::initializer_list<std::pair<const char *, data::FieldType>> campos)
{
    auto t = std::make_unique<data::MemTable>();
    for (const auto &[nome, tipo] : campos)
        t->AddField(data::FieldDef(QString::fromLatin1(nome), tipo, tipo == data::FieldType::String ? 200 : 0));
    t->CreateDataSet();
    return t;
}

// An invalid date gives an empty text, so a tax without a period prints only the separator.
QString Mes(const QDate &d)
{
    return d.toString(QStringLiteral("MM/yyyy"));
}

// An amount as the server sent it; a column left empty (a client with no
// federal regime, a month with no billing figures) reads as zero.
Currency ValorLido(const QVariant &aValor)
{
    return aValor.isNull() || aValor.toString().isEmpty() ? Currency() : Currency::FromString(aValor.toString());
}

// Fixed width, because the billing table and the holidays are columns lined up with spaces.
const QFont Fixa(QStringLiteral("Courier New"), 6);

// Fixed texts of a box, one line of 4 mm each.
struct Rotulo {
    double x, y, largura;
    const char *texto;
};
// The literals hold accented capitals, so they are read as UTF-8.
void Rotulos(rpt::Band *b, std::initializer_list<Rotulo> rotulos)
{
    for (const Rotulo &r : rotulos)
        b->AddLabel(r.x, r.y, r.largura, 4, QString::fromUtf8(r.texto));
}

} // namespace

TRecibosProtocolo::TRecibosProtocolo(data::Connection &Conexao, bool Pessoal)
    : FConexao(Conexao), FPessoal(Pessoal), FRelatorio(std::make_unique<rpt::Report>())
{
    // One row per protocol, shared by both kinds of receipt. LerFiscal leaves Emissao,
    // Competencia, Feriados and Mensagens unset, and LerPessoal leaves Tabela, Avisos, Compras and
    // Vendas unset.
    FMestre = Tabela({{"idProtocolo", data::FieldType::LargeInt},
                      {"Empresa", data::FieldType::String},
                      {"Responsavel", data::FieldType::String},
                      {"Regime", data::FieldType::String},
                      {"Emissao", data::FieldType::String},
                      {"Competencia", data::FieldType::String},
                      {"Tabela", data::FieldType::Memo},
                      {"Avisos", data::FieldType::Memo},
                      {"Feriados", data::FieldType::Memo},
                      {"Mensagens", data::FieldType::Memo},
                      {"Codigo", data::FieldType::String},
                      {"Compras", data::FieldType::String},
                      {"Vendas", data::FieldType::String}});
    // Values and dates are kept as finished text, so the bands print them as they stand.
    // idProtocolo ties the rows to their master.
    FImpostos = Tabela({{"idProtocolo", data::FieldType::LargeInt},
                        {"Imposto", data::FieldType::String},
                        {"Periodo", data::FieldType::String},
                        {"Valor", data::FieldType::String},
                        {"Vencimento", data::FieldType::String},
                        {"Obs", data::FieldType::Memo}});
    // Filled by LerPessoal alone; a tax receipt has no band over it.
    FSocios = Tabela({{"idProtocolo", data::FieldType::LargeInt},
                      {"Nome", data::FieldType::String},
                      {"Valor", data::FieldType::String}});
}

TRecibosProtocolo::~TRecibosProtocolo() = default;

// Returns false, with no band laid out, when there is nothing to print. The tables, the id list
// and the report are added to and not cleared, so an object serves one successful call.
bool TRecibosProtocolo::Montar(const QList<qint64> &Ids, bool NaoImpressos)
{
    QString condicao;
    if (NaoImpressos) {
        // Here the ids are ignored and the kind of receipt decides: 'P' for personnel, 'F' for
        // tax. The branch for chosen ids does not test the kind.
        condicao = QStringLiteral("pr.impresso = 'N' AND pr.tipo = '%1'").arg(FPessoal ? 'P' : 'F');
    } else {
        if (Ids.isEmpty())
            return false;
        // The alias pr must exist in both protocol queries, since this text is placed in their
        // WHERE.
        condicao = QStringLiteral("pr.idProtocolo IN (%1)").arg(data::ListaNumeros(Ids));
    }
    if (FPessoal)
        LerPessoal(condicao);
    else
        LerFiscal(condicao);
    if (FProtocolos.isEmpty())
        return false;
    // Needs FProtocolos, which the reading above has just filled, and relies on it not being empty
    // for its IN list.
    LerImpostos();
    if (FPessoal)
        MontarPessoal();
    else
        MontarFiscal();
    return true;
}

// Fills one master row per protocol that meets the condition and has a history entry of type 1.
// The billing figures are queried for each protocol, as the year depends on its own due date.
void TRecibosProtocolo::LerFiscal(const QString &Condicao)
{
    const data::Rows empresa = FConexao.Query(QStringLiteral("SELECT razaoSocial, uf FROM empresa LIMIT 1"));
    const QString escritorio = empresa.Value(0, QStringLiteral("razaoSocial")).toString();
    const QString estado = NomeDoEstado(empresa.Value(0, QStringLiteral("uf")).toString());
    // The left joins keep a protocol whose client has no federal regime or which has no
    // responsible operator; those columns come back null. The last column, venc, is the earliest
    // due date among the protocol's taxes, null when it has none.
    const data::Rows r = FConexao.Query(
        QStringLiteral(
            "SELECT pr.idProtocolo, pr.idPessoa, p.razaoSocial, o.login, rf.nome, rf.limite, rf.pMininoVenda, "
            "rf.vArquivoMagnetico, pr.comprasImportadas, pr.vendasImportadas, "
            "(SELECT MIN(ig.dtVencimento) FROM impostosgerados_por_protocolo ipp JOIN impostos_gerados ig "
            "ON ig.idImpostoGerado = ipp.idImpostoGerado WHERE ipp.idProtocolo = pr.idProtocolo) AS venc "
            "FROM protocolos pr JOIN pessoas p ON p.idPessoa = pr.idPessoa "
            "LEFT JOIN acesso_operadores o ON o.idOperador = pr.idResponsavel "
            "LEFT JOIN regimes_fiscais rf ON rf.idRegimeFiscal = p.idRegimeFiscalFederal "
            "WHERE EXISTS (SELECT 1 FROM protocolos_historico h WHERE h.idProtocolo = pr.idProtocolo AND "
            "h.tipo = 1) AND %1 ORDER BY pr.idProtocolo")
            .arg(Condicao));
    // Read once, so that a run crossing midnight does not mix two dates.
    const QDate hoje = QDate::currentDate();
    for (const QVariantList &l : r.Data) {
        // Invalid when the protocol has no taxes. It goes in that state to DataReferencia and
        // AvisosFiscais, which also get today's date.
        const QDate vencimento = l[10].toDate();
        const QDate referencia = DataReferencia({vencimento}, hoje);
        TFaturamentoAno ano{};
        const data::Rows f = FConexao.Query(
            QStringLiteral("SELECT MONTH(mesCompetencia), vCompras, vVendas, vServicos, vSefaz, vContabilidade FROM "
                           "faturamento_mensal WHERE idEmpresa = %1 AND YEAR(mesCompetencia) = %2")
                .arg(l[1].toLongLong())
                .arg(referencia.year()));
        for (const QVariantList &m : f.Data) {
            // Months 1 to 12 go to positions 0 to 11, so March is at 2. The clamp keeps an odd
            // month number inside the array: 0 would land in January, 13 in December. Months
            // without a row keep Existe unset.
            TFaturamentoMes &x = ano[size_t(std::clamp(m[0].toInt(), 1, 12) - 1)];
            x.Existe = true;
            x.Compras = ValorLido(m[1]);
            x.Vendas = ValorLido(m[2]);
            x.Servicos = ValorLido(m[3]);
            x.Sefaz = ValorLido(m[4]);
            x.Contabilidade = ValorLido(m[5]);
        }
        // Filled by position: name, limit, pMininoVenda and vArquivoMagnetico must follow the
        // order of the struct's fields. Without a regime the name is empty and the amounts are
        // zero.
        const TRegimeRecibo regime{l[4].toString(), ValorLido(l[5]), ValorLido(l[6]), ValorLido(l[7])};
        FMestre->Append();
        FMestre->FieldByName(QStringLiteral("idProtocolo"))->SetAsLargeInt(l[0].toLongLong());
        FMestre->FieldByName(QStringLiteral("Empresa"))->SetAsString(l[2].toString());
        FMestre->FieldByName(QStringLiteral("Responsavel"))->SetAsString(l[3].toString());
        FMestre->FieldByName(QStringLiteral("Regime"))->SetAsString(regime.Nome);
        FMestre->FieldByName(QStringLiteral("Tabela"))
            ->SetAsString(TabelaFaturamento(ano, referencia.year()).join('\n'));
        // Takes the same year of figures and reference date as the table above, so the notices and
        // the printed table agree.
        FMestre->FieldByName(QStringLiteral("Avisos"))
            ->SetAsString(AvisosFiscais(ano, referencia, regime, escritorio, l[2].toString(), estado, vencimento, hoje)
                              .join('\n'));
        FMestre->FieldByName(QStringLiteral("Codigo"))->SetAsString(CodigoBarras(codigo::Protocolo, l[0].toLongLong()));
        FMestre->FieldByName(QStringLiteral("Compras"))->SetAsString(ValorMoeda(ValorLido(l[8])));
        FMestre->FieldByName(QStringLiteral("Vendas"))->SetAsString(ValorMoeda(ValorLido(l[9])));
        FMestre->Post();
        // Only protocols really read are kept here. An id asked for but not found, or without its
        // history entry, is neither given taxes nor marked as printed.
        FProtocolos << l[0].toLongLong();
    }
}

// The personnel counterpart of LerFiscal, with holidays and partners' pay in place of billing. Two
// further queries run per protocol, one by city and one by client.
void TRecibosProtocolo::LerPessoal(const QString &Condicao)
{
    // Column 6 is the protocol's own competencia or, when that is null, the day of its first
    // history entry of type 1. Both the issue date and the month in words come from it.
    const data::Rows r = FConexao.Query(
        QStringLiteral("SELECT pr.idProtocolo, pr.idPessoa, p.razaoSocial, pr.idResponsavel, o.nomeExibicao, rf.nome, "
                       "IFNULL(pr.competencia, (SELECT DATE(MIN(h.dtHrRegistro)) FROM protocolos_historico h WHERE "
                       "h.idProtocolo = pr.idProtocolo AND h.tipo = 1)), p.codCidade, pr.obs "
                       "FROM protocolos pr JOIN pessoas p ON p.idPessoa = pr.idPessoa "
                       "LEFT JOIN acesso_operadores o ON o.idOperador = pr.idResponsavel "
                       "LEFT JOIN regimes_fiscais rf ON rf.idRegimeFiscal = p.idRegimeFiscalPessoal "
                       "WHERE EXISTS (SELECT 1 FROM protocolos_historico h WHERE h.idProtocolo = pr.idProtocolo AND "
                       "h.tipo = 1) AND %1 ORDER BY pr.idProtocolo")
            .arg(Condicao));
    for (const QVariantList &l : r.Data) {
        // A blank city becomes an empty text, which switches off the second half of the holiday
        // condition and leaves only the rows coded '0'.
        const QString cidade = l[7].toString().trimmed();
        // National holidays and those of the client's state or city, by kind and date.
        QStringList colunas[3];
        // A holiday applies when its code is the beginning of the city code. For city 1234567, the
        // codes 12 and 1234567 both match, and 13 does not.
        const data::Rows f = FConexao.Query(
            QStringLiteral("SELECT tipo, dtFeriado, descricao FROM feriados WHERE codUfCid = '0' OR (%1 <> '' AND "
                           "codUfCid = LEFT(%1, CHAR_LENGTH(codUfCid))) ORDER BY tipo, dtFeriado")
                .arg(FConexao.Quote(cidade)));
        for (const QVariantList &h : f.Data) {
            const QString tipo = h[0].toString();
            // Kinds other than N and E fall in the third column, under "Municipais".
            const int coluna = tipo == QLatin1String("N") ? 0 : tipo == QLatin1String("E") ? 1 : 2;
            // Day and month take 5 characters, the space 1 and the description at most 27: 33 in
            // all, which leaves at least 7 blanks in a column of 40.
            colunas[coluna] << h[1].toDate().toString(QStringLiteral("dd/MM")) + QLatin1Char(' ') +
                                   h[2].toString().left(27);
        }
        // The negative width pads on the right, so headings and entries start at characters 0, 40
        // and 80. The last column needs no padding.
        QStringList feriados{QStringLiteral("%1%2%3")
                                 .arg(QStringLiteral("Nacionais"), -40)
                                 .arg(QStringLiteral("Estaduais"), -40)
                                 .arg(QStringLiteral("Municipais"))};
        // The longest column sets the number of lines. With 9, 1 and 2 holidays there are 9 lines
        // below the heading, and value(i) gives an empty text where a column has run out.
        const qsizetype linhas = std::max({colunas[0].size(), colunas[1].size(), colunas[2].size()});
        for (qsizetype i = 0; i < linhas; ++i)
            feriados << QStringLiteral("%1%2%3")
                            .arg(colunas[0].value(i), -40)
                            .arg(colunas[1].value(i), -40)
                            .arg(colunas[2].value(i));
        const QDate emissao = l[6].toDate();
        FMestre->Append();
        FMestre->FieldByName(QStringLiteral("idProtocolo"))->SetAsLargeInt(l[0].toLongLong());
        FMestre->FieldByName(QStringLiteral("Empresa"))
            ->SetAsString(QStringLiteral("[%1] %2").arg(l[1].toString(), l[2].toString()));
        FMestre->FieldByName(QStringLiteral("Responsavel"))
            ->SetAsString(QStringLiteral("[%1] %2").arg(l[3].toString(), l[4].toString()));
        FMestre->FieldByName(QStringLiteral("Regime"))->SetAsString(l[5].toString());
        FMestre->FieldByName(QStringLiteral("Emissao"))->SetAsString(emissao.toString(QStringLiteral("dd/MM/yyyy")));
        // The validity test comes first because an invalid date has month 0, which would read
        // MesesExtenso at -1. For a date in March the index is 2.
        FMestre->FieldByName(QStringLiteral("Competencia"))
            ->SetAsString(emissao.isValid() ? QString::fromUtf8(MesesExtenso[emissao.month() - 1]) +
                                                  QStringLiteral(" de ") + QString::number(emissao.year())
                                            : QString());
        FMestre->FieldByName(QStringLiteral("Feriados"))->SetAsString(feriados.join('\n'));
        FMestre->FieldByName(QStringLiteral("Mensagens"))->SetAsString(l[8].toString());
        FMestre->FieldByName(QStringLiteral("Codigo"))->SetAsString(CodigoBarras(codigo::Protocolo, l[0].toLongLong()));
        FMestre->Post();
        FProtocolos << l[0].toLongLong();
        // Partners still in the company who draw pay, by name. The rows carry the protocol's id
        // rather than the client's, so two protocols of one client each get their own set and
        // their own total.
        const data::Rows s = FConexao.Query(
            QStringLiteral(
                "SELECT p.razaoSocial, so.prolabore FROM socios so JOIN pessoas p ON p.idPessoa = so.idSocio "
                "WHERE so.idEmpresa = %1 AND so.prolabore > 0 AND so.dtRemocao IS NULL ORDER BY p.razaoSocial")
                .arg(l[1].toLongLong()));
        Currency total;
        for (const QVariantList &x : s.Data) {
            const Currency v = ValorLido(x[1]);
            total += v;
            FSocios->Append();
            FSocios->FieldByName(QStringLiteral("idProtocolo"))->SetAsLargeInt(l[0].toLongLong());
            FSocios->FieldByName(QStringLiteral("Nome"))->SetAsString(x[0].toString());
            FSocios->FieldByName(QStringLiteral("Valor"))->SetAsString(ValorMoeda(v));
            FSocios->Post();
        }
        // The total is an ordinary last row of the same band. With partners at 1500 and 2000 it
        // shows 3500; with none it is left out, so that no lone zero is printed.
        if (!s.Data.isEmpty()) {
            FSocios->Append();
            FSocios->FieldByName(QStringLiteral("idProtocolo"))->SetAsLargeInt(l[0].toLongLong());
            FSocios->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("TOTAL:"));
            FSocios->FieldByName(QStringLiteral("Valor"))->SetAsString(ValorMoeda(total));
            FSocios->Post();
        }
    }
}

// Reads the taxes of all gathered protocols in one query, in the same protocol order as the master
// rows. LEFT JOIN keeps a generated tax whose kind is not found, with an empty name.
void TRecibosProtocolo::LerImpostos()
{
    const data::Rows r = FConexao.Query(
        QStringLiteral("SELECT ipp.idProtocolo, i.nome, ig.competenciaInicio, ig.competenciaFim, ig.valor, "
                       "ig.dtVencimento, ig.obs FROM impostosgerados_por_protocolo ipp "
                       "JOIN impostos_gerados ig ON ig.idImpostoGerado = ipp.idImpostoGerado "
                       "LEFT JOIN impostos i ON i.idImposto = ig.idImposto WHERE ipp.idProtocolo IN (%1) "
                       "ORDER BY ipp.idProtocolo, i.nome, ig.idImpostoGerado")
            .arg(data::ListaNumeros(FProtocolos)));
    // Brazilian separators whatever the workstation's settings: 1234.5 prints as 1.234,50.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (const QVariantList &l : r.Data) {
        FImpostos->Append();
        FImpostos->FieldByName(QStringLiteral("idProtocolo"))->SetAsLargeInt(l[0].toLongLong());
        FImpostos->FieldByName(QStringLiteral("Imposto"))->SetAsString(l[1].toString());
        // The two receipts differ only in the separator: "01/2024 - 03/2024" for personnel,
        // "01/2024 à 03/2024" for tax.
        FImpostos->FieldByName(QStringLiteral("Periodo"))
            ->SetAsString(Mes(l[2].toDate()) + (FPessoal ? QStringLiteral(" - ") : QStringLiteral(" à ")) +
                          Mes(l[3].toDate()));
        FImpostos->FieldByName(QStringLiteral("Valor"))->SetAsString(br.toString(ValorLido(l[4]).ToDouble(), 'f', 2));
        FImpostos->FieldByName(QStringLiteral("Vencimento"))
            ->SetAsString(l[5].toDate().toString(QStringLiteral("dd/MM/yyyy")));
        const QString obs = l[6].toString().trimmed();
        // The prefix is added only to a note with text, so a blank one stays empty and does not
        // print a bare "OBS:".
        FImpostos->FieldByName(QStringLiteral("Obs"))
            ->SetAsString(obs.isEmpty() ? QString() : QStringLiteral("OBS: ") + obs);
        FImpostos->Post();
    }
}

// Takes 60 by 15 mm from the given corner: 11 for the bars and 4 for the same code in readable
// form below them.
void TRecibosProtocolo::Barras(rpt::Band *b, double x, double y)
{
    auto *barras = b->Add<rpt::BarCode>(x, y, 60, 11);
    barras->Name = QStringLiteral("Barras");
    barras->DataSet = FMestre.get();
    barras->FieldName = QStringLiteral("Codigo");
    b->AddField(x, y + 11, 60, 4, FMestre.get(), QStringLiteral("Codigo"));
}

// The dispatch box of the client's copy in both receipts. It takes 16 mm from y, and the bar code
// stands to the right of the 90 mm labels.
void TRecibosProtocolo::Rodape(rpt::Band *b, double y)
{
    b->AddLabel(0, y, 60, 4, QStringLiteral("SAÍDA:"));
    b->AddLabel(0, y + 4, 90, 4, QStringLiteral("DESPACHANTE:____________________________"));
    b->AddLabel(0, y + 8, 90, 4, QStringLiteral("ASS:_______________________________"));
    b->AddLabel(0, y + 12, 40, 4, QStringLiteral("___/___/_____"));
    Barras(b, 110, y);
}

// Drawn 2 mm below the top of the band, so a header that calls this must keep its own contents
// lower than that.
void TRecibosProtocolo::LinhaDeCorte(rpt::Band *b)
{
    auto *corte = b->Add<rpt::Shape>(0, 2, 190, 0);
    corte->Kind = rpt::Shape::HorizontalLine;
    corte->Style = Qt::DashLine;
}

// Sets up the page and returns the detail band, which runs once per master row. Both layouts call
// it before adding the bands that hang on it.
rpt::Band *TRecibosProtocolo::Folha(const QString &Titulo, double AlturaCabecalho)
{
    rpt::Report &r = *FRelatorio;
    r.Title = Titulo;
    r.Page.TopMargin = r.Page.BottomMargin = 6;
    r.Font = QFont(QStringLiteral("Arial"), 7);
    r.SetDataSet(FMestre.get());
    rpt::Band *d = r.AddBand(rpt::BandType::Detail, AlturaCabecalho);
    // Starts each protocol on a page of its own, so that receipts of different clients do not
    // share a sheet.
    d->ForceNewPage = true;
    return d;
}

// Adds a list of the protocol's taxes with its header and returns it, so the caller can hang a
// footer on it or draw in the header. Both layouts call it twice, for the client's copy and the
// office's, over the same table.
rpt::Band *TRecibosProtocolo::BandaImpostos(const QString &Titulo, const QStringList &Colunas, double Antes)
{
    rpt::Report &r = *FRelatorio;
    rpt::Band *impostos = r.AddSubDetail(FImpostos.get(), 4);
    // Limits the rows to those of the current protocol; without it every receipt would list the
    // taxes of the whole run.
    impostos->MasterLink = {{QStringLiteral("idProtocolo"), QStringLiteral("idProtocolo")}};
    // Asked for because the header and footer hung on this band carry the boxes to be signed,
    // which a protocol without taxes needs too.
    impostos->PrintIfEmpty = true;
    // Antes is the room kept free above the title. With 50 the header is 58 mm high, the title at
    // 50 and the column captions at 54.
    rpt::Band *cabecalho = r.AddSubDetailHeader(impostos, Antes + 8);
    cabecalho->AddLabel(0, Antes, 190, 4, Titulo);
    // The first three columns touch (0+70, 70+45), but the amount ends at 145 and the due date
    // starts at 150. Being right-aligned, the amount needs that gap.
    const double x[] = {0, 70, 115, 150}, largura[] = {70, 45, 30, 30};
    const char *const campos[] = {"Imposto", "Periodo", "Valor", "Vencimento"};
    for (int i = 0; i < 4; ++i) {
        cabecalho->AddLabel(x[i], Antes + 4, largura[i], 4, Colunas.value(i));
        rpt::FieldElement *f = impostos->AddField(x[i], 0, largura[i], 4, FImpostos.get(), QLatin1String(campos[i]));
        if (i == 2)
            f->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // Sits just below the 4 mm line of fields with no height of its own, and grows only with the
    // text of a note.
    auto *obs = impostos->Add<rpt::Memo>(0, 4, 190, 0);
    obs->DataSet = FImpostos.get();
    obs->FieldName = QStringLiteral("Obs");
    obs->Stretch = true;
    return impostos;
}

// Lays out the tax receipt: company and billing table, taxes, notices and dispatch box for the
// client, then the same below a cut line for the office, ending in the receipt box.
void TRecibosProtocolo::MontarFiscal()
{
    rpt::Report &r = *FRelatorio;
    data::MemTable *m = FMestre.get();
    // 52 mm hold the company lines and the billing table, which runs from 9 to 51.
    rpt::Band *d = Folha(QStringLiteral("Protocolos"), 52);
    d->AddLabel(0, 0, 20, 4, QStringLiteral("EMPRESA:"));
    d->AddField(20, 0, 110, 4, m, QStringLiteral("Empresa"));
    d->AddLabel(0, 4, 25, 4, QStringLiteral("RESPONSÁVEL:"));
    d->AddField(25, 4, 60, 4, m, QStringLiteral("Responsavel"));
    d->AddField(90, 4, 60, 4, m, QStringLiteral("Regime"));
    const QString logo = os::ProgramFolder() + QStringLiteral("Imagens/logo.bmp");
    // The logo is optional: without the file its corner stays blank and the receipt prints all the
    // same.
    if (QFile::exists(logo)) {
        auto *img = d->Add<rpt::Image>(155, 0, 35, 9);
        img->Picture.load(logo);
    }
    const auto tabela = [m](rpt::Band *b, double y) {
        auto *t = b->Add<rpt::Memo>(0, y, 190, 42);
        t->DataSet = m;
        t->FieldName = QStringLiteral("Tabela");
        t->Font = Fixa;
        // A wrapped line would break the alignment of the columns.
        t->WordWrap = false;
    };
    // The notices below the taxes, however many lines they take, then the box of the copy.
    const auto avisos = [&r, m](rpt::Band *impostos, double alturaCaixa) {
        rpt::Band *rodape = r.AddSubDetailFooter(impostos, 4);
        auto *texto = rodape->Add<rpt::Memo>(0, 1, 190, 3);
        texto->DataSet = m;
        texto->FieldName = QStringLiteral("Avisos");
        texto->Stretch = true;
        // The box goes in a child band because its elements have fixed positions; in the footer
        // itself, growing notices could run into them.
        return rodape->AddChild(alturaCaixa);
    };
    const QString titulo = QStringLiteral("VOCÊ ESTÁ RECEBENDO OS SEGUINTES IMPOSTOS RELACIONADOS ABAIXO");
    const QStringList colunas = {QStringLiteral("IMPOSTOS"), QStringLiteral("PERÍODO"), QStringLiteral("VALOR"),
                                 QStringLiteral("VENCIMENTO")};
    tabela(d, 9);

    // The client's copy ends with the dispatch box.
    rpt::Band *saida = avisos(BandaImpostos(titulo, colunas), 22);
    saida->Name = QStringLiteral("Rodape");
    // From 1 the dispatch box ends at 17, exactly where the line of imported purchases and sales
    // begins.
    Rodape(saida, 1);
    saida->AddLabel(0, 17, 30, 4, QStringLiteral("COMPRAS IMP."));
    saida->AddField(30, 17, 40, 4, m, QStringLiteral("Compras"));
    saida->AddLabel(75, 17, 30, 4, QStringLiteral("VENDAS IMP."));
    saida->AddField(105, 17, 40, 4, m, QStringLiteral("Vendas"));

    // The office's copy: the taxes again, and the receipt box the client signs.
    rpt::Band *impostos = BandaImpostos(titulo, colunas, 50);
    LinhaDeCorte(impostos->Header);
    tabela(impostos->Header, 6);
    rpt::Band *recibo = avisos(impostos, 36);
    recibo->Name = QStringLiteral("Recibo");
    Rotulos(recibo, {{0, 1, 20, "SAÍDA:"},
                     {20, 1, 40, "___/___/_____"},
                     {0, 5, 20, "EMPRESA:"},
                     {0, 9, 90, "DESPACHANTE:____________________________"},
                     {0, 13, 90, "ASS:_____________________________"},
                     {0, 17, 110, "EMPRESA:___________________________________________"},
                     {130, 17, 40, "___/___/_____"},
                     {0, 21, 60, "RECEBIDO:"},
                     {0, 25, 40, "COMPRAS IMPORTADAS:"},
                     {85, 25, 40, "VENDAS IMPORTADAS:"},
                     {0, 29, 25, "RESPONSÁVEL:"}});
    // Ends at 190 across and 16 down, just above the second date at 17.
    Barras(recibo, 130, 1);
    recibo->AddField(20, 5, 105, 4, m, QStringLiteral("Empresa"));
    recibo->AddField(40, 25, 40, 4, m, QStringLiteral("Compras"));
    recibo->AddField(125, 25, 40, 4, m, QStringLiteral("Vendas"));
    recibo->AddField(25, 29, 60, 4, m, QStringLiteral("Responsavel"));
}

// Lays out the personnel receipt. The client's copy has notices, holidays, messages, documents and
// partners' pay; the office's copy repeats only the documents and adds the receipt box.
void TRecibosProtocolo::MontarPessoal()
{
    rpt::Report &r = *FRelatorio;
    data::MemTable *m = FMestre.get();
    rpt::Band *d = Folha(QStringLiteral("Protocolo Setor de Pessoal"), 58);
    const std::pair<const char *, const char *> linhas[] = {{"EMPRESA:", "Empresa"},
                                                            {"RESPONSÁVEL:", "Responsavel"},
                                                            {"EMISSÃO:", "Emissao"},
                                                            {"COMPETÊNCIA:", "Competencia"},
                                                            {"TRIBUTAÇÃO:", "Regime"}};
    // Runs down the page as blocks are added: five lines of 3.5 mm bring it to 17.5, and the
    // notice of 14 mm to 31.5, where the holidays begin.
    double y = 0;
    for (const auto &[rotulo, campo] : linhas) {
        d->AddLabel(0, y, 25, 3.5, QString::fromUtf8(rotulo));
        d->AddField(25, y, 120, 3.5, m, QString::fromLatin1(campo));
        y += 3.5;
    }
    // Fixed text, the same on each receipt, so it has lines of its own and no dataset.
    auto *atencao = d->Add<rpt::Memo>(0, y, 190, 14);
    atencao->Lines = {QStringLiteral("ATENÇÃO !!!"),
                      QStringLiteral("A FOLHA DE PAGAMENTO DEVE SER PAGA ATÉ O 5º DIA ÚTIL DO MÊS SEGUINTE, BEM COMO "
                                     "ASSINADA E DATADA PELO PRÓPRIO EMPREGADO"),
                      QStringLiteral("DEVEM PERMANECER NA EMPRESA A DISPOSIÇÃO DA FISCALIZAÇÃO DO TRABALHO: *FICHA DE "
                                     "REGISTRO DE EMPREGADOS; *LIVRO DE INSPEÇÃO DO TRABALHO; *ATESTADOS MÉDICOS "
                                     "ATUALIZADOS (ASO); *QUADRO DE HORÁRIO *PPRA E PCMSO ATUALIZADOS"),
                      QStringLiteral("VERIFIQUE !!! EVITE MULTAS. EM CASO DE DÚVIDAS FAVOR NOS COMUNICAR.")};
    y += 14;
    d->AddLabel(0, y, 40, 3.5, QStringLiteral("FERIADOS"));
    auto *feriados = d->Add<rpt::Memo>(0, y + 3.5, 190, 0);
    feriados->DataSet = m;
    feriados->FieldName = QStringLiteral("Feriados");
    feriados->Font = Fixa;
    // Each line already holds three padded columns and must not be broken.
    feriados->WordWrap = false;
    feriados->Stretch = true;
    d->AddLabel(0, y + 10, 30, 3.5, QStringLiteral("Mensagens"));
    auto *mensagens = d->Add<rpt::Memo>(30, y + 10, 160, 0);
    mensagens->DataSet = m;
    mensagens->FieldName = QStringLiteral("Mensagens");
    mensagens->Stretch = true;
    const QStringList colunas = {QStringLiteral("Descrição"), QStringLiteral("Competência"), QStringLiteral("Valor"),
                                 QStringLiteral("Vencimento")};
    BandaImpostos(QStringLiteral("DOCUMENTOS"), colunas);
    rpt::Band *socios = r.AddSubDetail(FSocios.get(), 4);
    socios->MasterLink = {{QStringLiteral("idProtocolo"), QStringLiteral("idProtocolo")}};
    // Requested because the dispatch box hangs on the footer of this band, also for a client
    // without partners' pay.
    socios->PrintIfEmpty = true;
    rpt::Band *cabSocios = r.AddSubDetailHeader(socios, 4);
    cabSocios->AddLabel(0, 0, 60, 4, QStringLiteral("PRO-LABORE"));
    socios->AddField(0, 0, 100, 4, FSocios.get(), QStringLiteral("Nome"));
    socios->AddField(115, 0, 30, 4, FSocios.get(), QStringLiteral("Valor"))->Alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    // Hung on the partners and not on the documents, so the dispatch box closes the client's copy.
    rpt::Band *saida = r.AddSubDetailFooter(socios, 18);
    saida->Name = QStringLiteral("Rodape");
    Rodape(saida, 0);

    // The office's copy: the documents again and the receipt box.
    rpt::Band *impostos = BandaImpostos(QStringLiteral("DOCUMENTOS"), colunas, 6);
    LinhaDeCorte(impostos->Header);
    rpt::Band *recibo = r.AddSubDetailFooter(impostos, 32);
    recibo->Name = QStringLiteral("Recibo");
    Rotulos(recibo, {{0, 1, 20, "SAÍDA:"},
                     {0, 5, 90, "DESPACHANTE:____________________________"},
                     {0, 9, 90, "ASS:_____________________________"},
                     {0, 13, 40, "___/___/_____"},
                     {0, 17, 110, "EMPRESA:___________________________________________"},
                     {130, 17, 40, "___/___/_____"},
                     {0, 21, 20, "EMPRESA:"},
                     {130, 21, 40, "RECEBIDO:"},
                     {0, 25, 25, "RESPONSÁVEL:"}});
    Barras(recibo, 130, 1);
    recibo->AddField(20, 21, 105, 4, m, QStringLiteral("Empresa"));
    recibo->AddField(25, 25, 100, 4, m, QStringLiteral("Responsavel"));
}

// Marks exactly the protocols that Montar read, in one statement. A failure undoes it and is
// thrown on, so the caller does not go on as if they were marked.
void TRecibosProtocolo::MarcarImpressos()
{
    if (FProtocolos.isEmpty())
        return;
    try {
        FConexao.Exec(QStringLiteral("UPDATE protocolos SET impresso = 'S' WHERE idProtocolo IN (%1)")
                          .arg(data::ListaNumeros(FProtocolos)));
        FConexao.Commit();
    } catch (...) {
        FConexao.Rollback();
        throw;
    }
}

TrptProtocolo::TrptProtocolo(bool Pessoal, QWidget *parent) : QDialog(parent), FPessoal(Pessoal)
{
    setWindowTitle(Pessoal ? QStringLiteral("Protocolo Setor de Pessoal") : QStringLiteral("Protocolos"));
    auto *l = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Tipo de Impressão"), this);
    auto *g = new QVBoxLayout(grupo);
    rbSelecionado = new QRadioButton(QStringLiteral("Selecionado"), grupo);
    rbSelecionado->setObjectName(QStringLiteral("rbSelecionado"));
    rbNaoImpressos = new QRadioButton(QStringLiteral("Não Impressos"), grupo);
    rbNaoImpressos->setObjectName(QStringLiteral("rbNaoImpressos"));
    rbSelecionado->setChecked(true);
    g->addWidget(rbSelecionado);
    g->addWidget(rbNaoImpressos);
    l->addWidget(grupo);
    auto *botoes = new QDialogButtonBox(this);
    // ActionRole keeps the click from closing the dialog by itself; btnImprimirClick accepts it
    // only once everything has gone through.
    QPushButton *imprimir = botoes->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::ActionRole);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    imprimir->setDefault(true);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancelar"));
    connect(imprimir, &QPushButton::clicked, this, [this] {
        // An exception must not leave a Qt slot, so errors from reading, showing or marking end
        // here as a message and the dialog stays open.
        try {
            btnImprimirClick();
        } catch (const std::exception &e) {
            ExibirMensagem(QString::fromUtf8(e.what()), windowTitle(), ui::MbIconError);
        }
    });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botoes);
}

// Runs the whole job in order: parse the ids, build the report, show it, mark the protocols and
// close. A step that fails prevents the later ones.
void TrptProtocolo::btnImprimirClick()
{
    QList<qint64> ids;
    // Ids is a comma-separated text. Parts that are not numbers are skipped, so "12, x,15" gives
    // 12 and 15; an empty text gives no ids, which Montar answers with false.
    for (const QString &s : Ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = s.trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    // Owns the report and the tables its bands read from, so it has to live until the report has
    // been shown and the protocols marked.
    TRecibosProtocolo recibos(*DM1->FDConnection, FPessoal);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool montado = false;
    try {
        montado = recibos.Montar(ids, rbNaoImpressos->isChecked());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Restored before the message or the report appears, or they would open under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!montado) {
        ExibirMensagem(QStringLiteral("Não existe dados para exibir."), windowTitle(), ui::MbIconInformation);
        // The dialog stays open, so the user can choose the other option.
        return;
    }
    rpt::Visualizar(recibos.Relatorio(), this);
    // Shown without error: every protocol of it counts as printed.
    recibos.MarcarImpressos();
    accept(); // done with: the choice of what to print goes too
}
