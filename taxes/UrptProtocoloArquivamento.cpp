/*
 * Gathers the documents handled in a period into an in-memory table and prints them as one
 * numbered list with room for a signature. The constructor builds the window, then the two tables,
 * then the report over them. After that each print goes through BtnPrintClick, which has Reunir
 * refill the tables from four queries, loads the logo and hands the prepared report to the
 * preview. The report has a single master row with key 1 and each line carries the same key, so
 * all lines hang under that one row. Reunir also writes the count label that Montar creates, so
 * the layout has to exist first.
 */
#include "UrptProtocoloArquivamento.h"

#include "Connection.h"
#include "Currency.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "MemTable.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "UDM1.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UString.h"
#include "Visualizar.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace
{

// Both the starting text of the operator box and the exact text Reunir compares with to leave the
// operator filter out.
const QString Todos = QStringLiteral("[0] TODOS");

// A null or unreadable date becomes an empty string, so an unpaid item prints its "Dt. Pag:" label
// with nothing after it.
QString Data(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString DataHora(const QVariant &v)
{
    return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// When Parse yields no amount, a default Currency is printed in its place, so the line keeps its
// shape.
QString Valor(const QVariant &v)
{
    return Currency::Parse(v.toString()).value_or(Currency()).ToString(2, QLatin1Char(','));
}

} // namespace

TrptProtocoloArquivamento::TrptProtocoloArquivamento(QWidget *parent) : TFormFilho(parent)
{
    setWindowTitle(QStringLiteral("Protocolos"));
    auto *corpo = new QVBoxLayout(this);
    auto *periodo = new QHBoxLayout;
    dpInicio = new TDateEditEx(this);
    dpInicio->setObjectName(QStringLiteral("dpInicio"));
    dpFim = new TDateEditEx(this);
    dpFim->setObjectName(QStringLiteral("dpFim"));
    periodo->addWidget(new QLabel(QStringLiteral("Período de"), this));
    periodo->addWidget(dpInicio);
    periodo->addWidget(new QLabel(QStringLiteral(" a "), this));
    periodo->addWidget(dpFim);
    corpo->addLayout(periodo);
    auto *responsavel = new QHBoxLayout;
    edtResponsavel = new TEditEx(this);
    edtResponsavel->setObjectName(QStringLiteral("edtResponsavel"));
    edtResponsavel->setReadOnly(true);
    edtResponsavel->setText(Todos);
    BitBtn3 = new QPushButton(QStringLiteral(". . ."), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    responsavel->addWidget(new QLabel(QStringLiteral("Responsável"), this));
    responsavel->addWidget(edtResponsavel, 1);
    responsavel->addWidget(BitBtn3);
    corpo->addLayout(responsavel);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnPrint = new QPushButton(QStringLiteral("Imprimir"), this);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Cancelar e Sair"));
    botoes->addWidget(BtnPrint);
    botoes->addWidget(BtnCancelar);
    corpo->addLayout(botoes);
    SetClique(BtnPrint, [this](QObject *) { BtnPrintClick(); });
    SetClique(BitBtn3, [this](QObject *) { BitBtn3Click(); });
    SetClique(BtnCancelar, [this](QObject *) { close(); });
    // BitBtn3Click reaches the picker through this public member, so whoever holds the form can
    // put another source of choices here. It is called without a test, and an empty std::function
    // would throw.
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };

    // The master table needs only a key; its one row is added by Reunir.
    fdmtProtocolo = std::make_unique<data::MemTable>();
    fdmtProtocolo->AddField(data::FieldDef(QStringLiteral("IdProtocolo"), data::FieldType::Integer));
    fdmtProtocolo->CreateDataSet();
    // Linha writes these fields by position and cuts its texts to 15, 45 and 200, so the order and
    // sizes here must change together with it.
    fdmtArquivos = std::make_unique<data::MemTable>();
    fdmtArquivos->AddField(data::FieldDef(QStringLiteral("IdProtocolo"), data::FieldType::Integer));
    fdmtArquivos->AddField(data::FieldDef(QStringLiteral("Documento"), data::FieldType::String, 15));
    fdmtArquivos->AddField(data::FieldDef(QStringLiteral("Cliente"), data::FieldType::String, 45));
    fdmtArquivos->AddField(data::FieldDef(QStringLiteral("Detalhe"), data::FieldType::String, 200));
    fdmtArquivos->CreateDataSet();
    // Has to follow the creation of both tables, because the report is given plain pointers to
    // them.
    Montar();
    // The size hint is read once all rows of widgets are in the layout; the window is then fixed
    // at that size plus a margin.
    const QSize tamanho = sizeHint() + QSize(15, 40);
    setFixedSize(tamanho);
}

// Defined here, where MemTable.h is included, since unique_ptr needs the complete type to delete
// the tables. QuickRep is declared after them and so is destroyed before the tables it points to.
TrptProtocoloArquivamento::~TrptProtocoloArquivamento() = default;

// Each showing puts both ends of the period back to today; the operator box is not touched here.
void TrptProtocoloArquivamento::FormShow()
{
    TFormFilho::FormShow();
    dpInicio->SetDate(QDate::currentDate());
    dpFim->SetDate(QDate::currentDate());
}

// Lays out the bands once, from the constructor. The three columns start at 0, 27 and 89 with
// widths 25, 60 and 101, which leaves gaps of 2 and ends at 190, the same right edge as the date
// in the title.
void TrptProtocoloArquivamento::Montar()
{
    rpt::Report &r = QuickRep;
    r.Title = QStringLiteral("PROTOCOLO DE ARQUIVAMENTO");
    r.Font = QFont(QStringLiteral("Arial"), 8);
    r.SetDataSet(fdmtProtocolo.get());
    rpt::Band *titulo = r.AddBand(rpt::BandType::Title, 24);
    auto *logo = titulo->Add<rpt::Image>(0, 0, 40, 20);
    // BtnPrintClick finds the image by this name to load the picture, so the two strings must stay
    // equal.
    logo->Name = QStringLiteral("qriLogo");
    rpt::Label *t = titulo->AddLabel(45, 4, 110, 8, QStringLiteral("PROTOCOLO DE ARQUIVAMENTO"));
    t->Font = QFont(QStringLiteral("Arial"), 14, QFont::Bold);
    t->Alignment = Qt::AlignCenter;
    auto *quando = titulo->Add<rpt::SystemData>(155, 4, 35, 5);
    quando->Data = rpt::SystemData::DateTime;
    quando->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The band of the master row has no height and prints nothing itself; it is there for the
    // lines to follow as its sub-detail.
    r.AddBand(rpt::BandType::Detail, 0);
    rpt::Band *linhas = r.AddSubDetail(fdmtArquivos.get(), 5);
    linhas->MasterLink = {{QStringLiteral("IdProtocolo"), QStringLiteral("IdProtocolo")}};
    rpt::Band *cabecalho = r.AddSubDetailHeader(linhas, 6);
    cabecalho->AddLabel(0, 0, 25, 5, QStringLiteral("Documento"));
    cabecalho->AddLabel(27, 0, 60, 5, QStringLiteral("Cliente"));
    cabecalho->AddLabel(89, 0, 101, 5, QStringLiteral("Detalhe"));
    linhas->AddField(0, 0, 25, 5, fdmtArquivos.get(), QStringLiteral("Documento"));
    linhas->AddField(27, 0, 60, 5, fdmtArquivos.get(), QStringLiteral("Cliente"))->BackColor = QColor(0xEE, 0xEE, 0xEE);
    auto *detalhe = linhas->Add<rpt::Memo>(89, 0, 101, 5);
    detalhe->DataSet = fdmtArquivos.get();
    detalhe->FieldName = QStringLiteral("Detalhe");
    // A detail can hold 200 characters, more than one row of this width takes, so the memo may
    // grow downwards.
    detalhe->Stretch = true;
    rpt::Band *rodape = r.AddSubDetailFooter(linhas, 30);
    rodape->AddLabel(0, 2, 25, 5, QStringLiteral("Quantidade"));
    // The "0" is a placeholder; the pointer is kept so that Reunir can write the real count before
    // the report is prepared.
    FQuantidade = rodape->AddLabel(27, 2, 20, 5, QStringLiteral("0"));
    FQuantidade->Name = QStringLiteral("qrlQuantidade");
    rodape->AddLabel(0, 14, 25, 5, QStringLiteral("RECEBIDO:"));
    rodape->AddLabel(27, 14, 40, 5, QStringLiteral("___/___/_____"));
    rodape->AddLabel(75, 14, 115, 5, QStringLiteral("ASSINATURA:________________________________________"));
}

// Puts the chosen operator in the box as code and name, for example "[7] ANA" for ID 7 and name
// Ana; Reunir later takes the code back out of that text. The aliases ID and Funcionário in the
// SELECT are the keys read from the result, so they must match. The LEFT JOINs keep operators
// without a sector, and one with two sectors is listed twice.
void TrptProtocoloArquivamento::BitBtn3Click()
{
    const std::optional<QVariantMap> l = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Responsáveis"),
        {QStringLiteral("SELECT o.idOperador AS ID, o.nomeExibicao AS \"Funcionário\", o.login AS \"Usuário\", "
                        "s.idSetor AS \"Cód. Setor\", se.nome AS Setor"),
         QStringLiteral("FROM acesso_operadores o LEFT JOIN setores_por_operador s ON s.idOperador = o.idOperador "
                        "LEFT JOIN setores se ON se.idSetor = s.idSetor"),
         QStringLiteral("WHERE o.tipo = 'U' AND o.status = 0 AND (o.idOperador LIKE \"%%\" OR o.nomeExibicao LIKE "
                        "\"%%\" OR o.login LIKE \"%%\" OR se.nome LIKE \"%%\")"),
         QStringLiteral("ORDER BY o.idOperador")});
    // Nothing chosen: the previous operator stays in the box.
    if (!l)
        return;
    edtResponsavel->setText(
        QStringLiteral("[%1] %2")
            .arg(l->value(QStringLiteral("ID")).toString(), l->value(QStringLiteral("Funcionário")).toString())
            .toUpper());
}

// Adds one printed line under master key 1, the link that makes it appear. Longer texts lose their
// end to fit the field sizes.
void TrptProtocoloArquivamento::Linha(const QString &Documento, const QString &Cliente, const QString &Detalhe)
{
    fdmtArquivos->Append();
    fdmtArquivos->FieldAt(0)->SetAsInteger(1);
    fdmtArquivos->FieldAt(1)->SetAsString(Documento.left(15));
    fdmtArquivos->FieldAt(2)->SetAsString(Cliente.left(45));
    fdmtArquivos->FieldAt(3)->SetAsString(Detalhe.left(200));
    fdmtArquivos->Post();
}

// Rebuilds both tables from scratch, so a second print does not repeat the first one's lines. The
// lines stand in the order of the four queries: taxes, installment guides, tax protocols,
// installment protocols. A result of zero tells BtnPrintClick there is nothing to show.
int TrptProtocoloArquivamento::Reunir(data::Connection &Conexao)
{
    fdmtArquivos->EmptyDataSet();
    fdmtProtocolo->EmptyDataSet();
    fdmtProtocolo->Append();
    fdmtProtocolo->FieldAt(0)->SetAsInteger(1);
    fdmtProtocolo->Post();
    // Whole days, whatever the time of the event.
    const auto periodo = [&](const QString &coluna) {
        // The end is exclusive and one day later: 01/03/2024 to 05/03/2024 gives >= '2024-03-01'
        // AND < '2024-03-06', so an event at 23:59 on the 5th still counts. A start after the end
        // matches nothing.
        return QStringLiteral("%1 >= '%2' AND %1 < '%3'")
            .arg(coluna, dpInicio->Date().toString(QStringLiteral("yyyy-MM-dd")),
                 dpFim->Date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    };
    const QString texto = edtResponsavel->text().trimmed();
    // Zero means no operator filter. A code that is not a number also converts to zero and so
    // selects all operators.
    const qint64 operador = texto == Todos ? 0 : ExtrairCodigo(texto).toLongLong();
    const auto doOperador = [&](const QString &coluna) {
        return operador > 0 ? QStringLiteral(" AND %1 = %2").arg(coluna).arg(operador) : QString();
    };
    // The period is tested against dtBaixa and the operator against idOperadorBaixa; the payment
    // date is only printed.
    const data::Rows impostos = Conexao.Query(
        QStringLiteral("SELECT p.razaoSocial, i.nome, ig.competenciaInicio, ig.competenciaFim, ig.valor, ig.vMulta, "
                       "ig.vJuros, ig.vEncargos, ig.dtPagamento, ig.vPago FROM impostos_gerados ig JOIN impostos i ON "
                       "i.idImposto = ig.idImposto JOIN pessoas p ON p.idPessoa = ig.idPessoa WHERE %1%2")
            .arg(periodo(QStringLiteral("ig.dtBaixa")), doOperador(QStringLiteral("ig.idOperadorBaixa"))));
    // The indexes follow the column order of the SELECT above, so a column added in the middle
    // shifts them all. The texts go to arg in one call, so a "%1" inside a name is not replaced
    // again.
    for (const QVariantList &l : impostos.Data)
        Linha(QStringLiteral("Imposto"), l[0].toString(),
              QStringLiteral("%1 Comp: %2 a %3 Val: %4 M: %5 J: %6 E: %7 Dt. Pag: %8 P: %9")
                  .arg(l[1].toString(), Data(l[2]), Data(l[3]), Valor(l[4]), Valor(l[5]), Valor(l[6]), Valor(l[7]),
                       Data(l[8]), Valor(l[9])));
    // A parcel reaches its client through the plan's tax and then the plan; the inner joins leave
    // out a parcel that lacks any of these links.
    const data::Rows parcelas = Conexao.Query(
        QStringLiteral("SELECT pe.razaoSocial, i.nome, pp.dtVencimento, pp.valor, pp.vMulta, pp.vJuros, "
                       "pp.dtPagamento, pp.vPago FROM parcelamentos_parcela pp JOIN parcelamentos_impostos pi ON "
                       "pi.idParcelamentoImposto = pp.idParcelamentoImposto JOIN impostos i ON i.idImposto = "
                       "pi.idImposto JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento JOIN pessoas pe "
                       "ON pe.idPessoa = pa.idPessoa WHERE %1%2")
            .arg(periodo(QStringLiteral("pp.dtBaixa")), doOperador(QStringLiteral("pp.idOperadorBaixa"))));
    for (const QVariantList &l : parcelas.Data)
        Linha(QStringLiteral("Guia"), l[0].toString(),
              QStringLiteral("%1 Dt. Venc: %2 Val: %3 M: %4 J: %5 Dt. Pag:%6 P: %7")
                  .arg(l[1].toString(), Data(l[2]), Valor(l[3]), Valor(l[4]), Valor(l[5]), Data(l[6]), Valor(l[7])));
    // Rows come from the history, not from the protocols, so a protocol with two entries of tipo 6
    // in the period gives two lines.
    const data::Rows protocolos = Conexao.Query(
        QStringLiteral("SELECT pe.razaoSocial, pr.tipo, pr.idProtocolo, pr.competencia FROM protocolos_historico ph "
                       "JOIN protocolos pr ON pr.idProtocolo = ph.idProtocolo JOIN pessoas pe ON pe.idPessoa = "
                       "pr.idPessoa WHERE ph.tipo = 6 AND %1%2")
            .arg(periodo(QStringLiteral("ph.dtHrRegistro")), doOperador(QStringLiteral("ph.idOperador"))));
    for (const QVariantList &l : protocolos.Data) {
        const QString tipo = l[1].toString();
        // A tipo other than F or P still gets its line, with the document column blank.
        Linha(tipo == QLatin1String("F")   ? QStringLiteral("Prot. Fiscal")
              : tipo == QLatin1String("P") ? QStringLiteral("Prot. Pessoal")
                                           : QString(),
              l[0].toString(), QStringLiteral("%1 Competência: %2").arg(l[2].toString(), Data(l[3])));
    }
    // Installment protocols have a history table of their own, where the entry wanted is tipo 4;
    // its date and time are printed as the delivery.
    const data::Rows guias = Conexao.Query(
        QStringLiteral("SELECT pe.razaoSocial, pp.idProtocoloParcelamento, pph.dtHrRegistro FROM "
                       "protocolos_parcelamentos_historico pph JOIN protocolos_parcelamentos pp ON "
                       "pp.idProtocoloParcelamento = pph.idProtocoloParcelamento JOIN pessoas pe ON pe.idPessoa = "
                       "pp.idPessoa WHERE pph.tipo = 4 AND %1%2")
            .arg(periodo(QStringLiteral("pph.dtHrRegistro")), doOperador(QStringLiteral("pph.idOperador"))));
    for (const QVariantList &l : guias.Data)
        Linha(QStringLiteral("Prot. Parcelam."), l[0].toString(),
              QStringLiteral("%1 Dt. Entrega: %2").arg(l[1].toString(), DataHora(l[2])));
    FQuantidade->Caption = QString::number(fdmtArquivos->RecordCount());
    return fdmtArquivos->RecordCount();
}

// Gathers, loads the logo, prepares and previews, in that order, since Prepare needs the lines,
// the count and the picture in place.
void TrptProtocoloArquivamento::BtnPrintClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Covers an exception on the way. Where the cursor is restored by hand the guard is dismissed
    // first, because override cursors are stacked and a second restore could remove someone
    // else's. The restore comes before the message or preview so that neither opens under the wait
    // cursor.
    auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (Reunir(*DM1->FDConnection) == 0) {
        cursor.dismiss();
        QApplication::restoreOverrideCursor();
        ExibirMensagem(QStringLiteral("Não existe dados para exibir."), windowTitle(), ui::MbIconInformation);
        return;
    }
    const QString logo = os::ProgramFolder() + QStringLiteral("Imagens/logo.bmp");
    // Without the file an empty image replaces the picture, and the report still prints. Loading
    // at each print picks up a changed logo.
    if (auto *imagem = dynamic_cast<rpt::Image *>(QuickRep.FindElement(QStringLiteral("qriLogo"))))
        imagem->Picture = QFileInfo::exists(logo) ? QImage(logo) : QImage();
    QuickRep.Prepare();
    cursor.dismiss();
    QApplication::restoreOverrideCursor();
    rpt::Visualizar(QuickRep, this);
}
