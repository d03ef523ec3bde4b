/*
 * Prints a receipt for documents from an in-memory table that starts empty and is filled from
 * outside. The constructor declares and sorts the table, connects it to the report and lays out
 * the bands once. The callbacks on the bands read fNome, fCNPJ, fEndereco, the current row and the
 * office's data only while printing, so all of these must be set before BtnPrintClick runs. The
 * keyboard reaches the same handlers as the two buttons.
 */
#include "UrptSaidaDocumentos.h"

#include "MemTable.h"
#include "Prompt.h"
#include "UMensagem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>

// Takes a table with no fields declared yet. CreateDataSet comes last because it builds the table
// from the definitions added in the loop.
void CriarCamposListaAcervo(data::MemTable &aTabela)
{
    const struct {
        const char *nome, *rotulo;
        int largura;
    } campos[] = {{"Tipo", "Tipo", 10},
                  {"Nome", "Nome\\Descrição", 50},
                  {"Referente", "Referente", 25},
                  {"CodAcervo", "Cod. Acervo", 15},
                  {"Localizacao", "Localização", 200}};
    for (const auto &c : campos) {
        data::FieldDef d(QLatin1String(c.nome), data::FieldType::String, c.largura);
        d.DisplayLabel = QString::fromUtf8(c.rotulo);
        aTabela.AddField(d);
    }
    aTabela.CreateDataSet();
}

// cdsMestre is created in the initializer list because the body configures it, hands its raw
// pointer to the report and then calls Montar, which binds a field to it. Ownership stays with the
// unique_ptr.
TrptSaidaDocumentos::TrptSaidaDocumentos(QWidget *parent)
    : QDialog(parent), TQuickRepEmpresa(QStringLiteral("QRLTitulo")), cdsMestre(std::make_unique<data::MemTable>())
{
    setObjectName(QStringLiteral("TrptSaidaDocumentos"));
    setWindowTitle(QStringLiteral("Protocolo de entrega"));
    auto *l = new QHBoxLayout(this);
    l->addStretch();
    BtnPrint = new QPushButton(QStringLiteral("Imprimir"), this);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    l->addWidget(BtnPrint);
    l->addWidget(BtnCancel);
    LigarImpressao(BtnPrint, this, [this] { BtnPrintClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    // Taken after both buttons are in the layout, since sizeHint() depends on them.
    setFixedSize(sizeHint() + QSize(15, 40));

    cdsMestre->setObjectName(QStringLiteral("cdsMestre"));
    CriarCamposListaAcervo(*cdsMestre);
    // Montar groups on Referente, so rows with equal values must be adjacent; unsorted, the same
    // heading could print more than once. Nome orders the rows inside a group.
    cdsMestre->SetIndexFieldNames(QStringLiteral("Referente;Nome"));
    QuickRep.SetDataSet(cdsMestre.get());
    Montar();
}

// Defined here, where MemTable is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
TrptSaidaDocumentos::~TrptSaidaDocumentos() = default;

// Runs once, from the constructor, when the client's fields are still empty and the table has no
// rows. Fixed texts are therefore set directly, and whatever depends on the data is left to
// BeforePrint callbacks.
void TrptSaidaDocumentos::Montar()
{
    using namespace rpt;
    QuickRep.Title = windowTitle();
    const double largura = QuickRep.Page.PrintableWidth();
    QRLTitulo->Caption = QStringLiteral("Protocolo de entrega");

    // Hangs on the page header like the title band, so both repeat on every page.
    ChildBand1 = ChildBand2->AddChild(30);
    ChildBand1->Name = QStringLiteral("ChildBand1");
    ChildBand1->AddLabel(0, 1, 25, 5, QStringLiteral("EMPRESA:"))->Font.setBold(true);
    qrlEmpresa = ChildBand1->AddLabel(25, 1, largura - 25, 5, QString());
    qrlEmpresa->Name = QStringLiteral("qrlEmpresa");
    ChildBand1->AddLabel(0, 7, 25, 5, QStringLiteral("ENDEREÇO:"))->Font.setBold(true);
    qrlEndereco = ChildBand1->AddLabel(25, 7, largura - 25, 5, QString());
    qrlEndereco->Name = QStringLiteral("qrlEndereco");
    auto *texto = ChildBand1->Add<Memo>(0, 15, largura, 12);
    texto->Lines = {QStringLiteral("     Estamos através desta encaminhando a V.S. os seguintes documentos solicitados "
                                   "da empresa acima citada para a fiscalização, conforme relação abaixo:")};
    // The labels were created blank; filling them here picks up the values the fields hold at
    // print time.
    ChildBand1->BeforePrint = [this](Band &, bool &) {
        qrlEmpresa->Caption = fCNPJ + QStringLiteral(" - ") + fNome;
        qrlEndereco->Caption = fEndereco;
    };

    Band *grupo = QuickRep.AddGroup(QStringLiteral("Referente"), 8, 3);
    grupo->AddLabel(0, 2, 30, 5, QStringLiteral("REFERENTE A:"))->Font.setBold(true);
    grupo->AddField(30, 2, largura - 30, 5, cdsMestre.get(), QStringLiteral("Referente"))->Font.setBold(true);

    // A long description or path wraps instead of being cut.
    DetailBand1->Height = 5;
    // Starts 5 units in, which indents the documents under their group heading; the width is
    // reduced by the same 5 to stay within the page.
    qrmLinha = DetailBand1->Add<Memo>(5, 0, largura - 5, 5);
    qrmLinha->Name = QStringLiteral("qrmLinha");
    qrmLinha->Stretch = true;
    DetailBand1->BeforePrint = [this](Band &, bool &) {
        // Joins two fields into one text so they wrap together: Nome "Livro" with Localizacao
        // "Sala 2" prints "Livro LOCAL: Sala 2". Tipo and CodAcervo stay in the table but are not
        // printed.
        qrmLinha->Lines = {cdsMestre->FieldByName(QStringLiteral("Nome"))->AsString() + QStringLiteral(" LOCAL: ") +
                           cdsMestre->FieldByName(QStringLiteral("Localizacao"))->AsString()};
    };

    Band *resumo = QuickRep.AddBand(BandType::Summary, 45);
    resumo->Add<Memo>(0, 5, largura, 10)->Lines = {
        QStringLiteral("     Declaro que recebi a documentação acima citada, e que estou ciente e de acordo com o teor "
                       "desta.")};
    resumo->AddLabel(0, 22, largura, 5, QStringLiteral("Recebido em: ____/____/______"));
    resumo->AddLabel(0, 35, largura, 5, QStringLiteral("Assinatura:______________________________"));

    Band *rodape = QuickRep.AddBand(BandType::PageFooter, 12);
    rodape->Add<Shape>(0, 0, largura, 1)->Kind = Shape::HorizontalLine;
    qrmRodape = rodape->Add<Memo>(0, 1, largura, 10);
    qrmRodape->Name = QStringLiteral("qrmRodape");
    qrmRodape->Alignment = Qt::AlignHCenter | Qt::AlignTop;
    qrmRodape->Font = QFont(QStringLiteral("Arial"), 8);
    // Two centred lines: name and CNPJ, then the address and telephone, read afresh whenever the
    // footer prints.
    rodape->BeforePrint = [this](Band &, bool &) {
        const TEmpresa &e = Empresa;
        qrmRodape->Lines = {e.RazaoSocial + QStringLiteral("  ") + e.CNPJ,
                            e.Logradouro + QStringLiteral(", ") + e.Numero + QStringLiteral(", ") + e.Bairro +
                                QStringLiteral(", ") + e.Cidade + QStringLiteral(" - ") + e.UF + QStringLiteral("  ") +
                                e.Tel};
    };
}

void TrptSaidaDocumentos::BtnPrintClick()
{
    Imprimindo(windowTitle(), [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor if something throws. Both normal paths dismiss the guard and restore
        // by hand, because the arrow must be back before a message or the preview opens. Without
        // the dismiss, the cursor would be restored twice, and Qt keeps override cursors on a
        // stack.
        auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        if (cdsMestre->IsEmpty()) {
            cursor.dismiss();
            QApplication::restoreOverrideCursor();
            ExibirMensagem(QStringLiteral("Não existe dados para exibir."), windowTitle(), ui::MbIconInformation);
            return;
        }
        // Comes after the empty check and before Visualizar, so the preparation is done only when
        // there is something to preview.
        QuickRepBeforePrint();
        cursor.dismiss();
        QApplication::restoreOverrideCursor();
        Visualizar(this);
    });
}

void TrptSaidaDocumentos::BtnCancelClick()
{
    close();
}

// Key_Return is the main key and Key_Enter the keypad one. Going through click() means a disabled
// button also ignores its key. Escape is handled here and so does not reach QDialog's own
// handling.
void TrptSaidaDocumentos::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        BtnPrint->click();
    else if (e->key() == Qt::Key_Escape)
        BtnCancel->click();
    else
        QDialog::keyPressEvent(e);
}
