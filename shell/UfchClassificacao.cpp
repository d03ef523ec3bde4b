/*
 * Edits a classification's name and its two colours. The name is bound to the dataset, while the
 * colours live in FCorLetra and FCorRealce: LerCores loads them from the current row, the two
 * colour buttons change them, and PintarAmostra shows them on the sample edit. They reach the row
 * only in BtnOkClick, just before the base form saves, so choosing a colour alone changes no
 * record.
 */
#include "UfchClassificacao.h"

#include "Cores.h"
#include "DBEditEx.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UMensagem.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace
{

// The stored colour, or `padrao` when the column is empty or holds no number.
int CorDoCampo(const data::Field *f, int padrao)
{
    bool ok = false;
    // Read as text because toInt then tells an empty or non-numeric column from a stored 0, which
    // is a valid black.
    const int cor = f->AsString().trimmed().toInt(&ok);
    return ok ? cor : padrao;
}

} // namespace

TfchClassificacao::TfchClassificacao(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Classificações"));
    DBENumReg->SetDataSource(DM1->dsClassificacao);
    DBENumReg->SetDataField(QStringLiteral("idClassificacao"));
    auto *f = new QFormLayout(Conteudo);
    DBEdit1 = new TDBEditEx(Conteudo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->SetDataSource(DM1->dsClassificacao);
    DBEdit1->SetDataField(QStringLiteral("descricao"));
    f->addRow(QStringLiteral("Nome"), DBEdit1);
    auto *cores = new QHBoxLayout;
    edtCor = new TEditEx(Conteudo);
    edtCor->setObjectName(QStringLiteral("edtCor"));
    // The sample is a plain read-only edit with a fixed text, not bound to a field; only its
    // palette changes.
    edtCor->setText(QStringLiteral("TESTE DE COR"));
    edtCor->setReadOnly(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cor da Fonte"), Conteudo);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Cor do Realce"), Conteudo);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    cores->addWidget(edtCor);
    cores->addWidget(BitBtn2);
    cores->addWidget(BitBtn3);
    f->addRow(cores);
    // Routes the click to this class's handler, which writes the colours and then calls the base
    // one.
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TfchClassificacao::FormCreate()
{
    TfchBase::FormCreate();
    // Follows the base set-up because it reads the colours from the query's current row.
    LerCores();
}

void TfchClassificacao::NovoRegistro()
{
    // Another new classification starts black on white, not in the last one's colours.
    LerCores();
}

void TfchClassificacao::LerCores()
{
    data::Query *q = DM1->zqClassificacao;
    FCorLetra = CorDoCampo(q->FieldByName(QStringLiteral("corLetra")), 0);
    FCorRealce = CorDoCampo(q->FieldByName(QStringLiteral("corRealce")), 0xFFFFFF);
    PintarAmostra();
}

void TfchClassificacao::PintarAmostra()
{
    // Starts from the edit's own palette, so the roles not set here keep their look.
    QPalette p = edtCor->palette();
    p.setColor(QPalette::Text, CorParaQColor(FCorLetra));
    p.setColor(QPalette::Base, CorParaQColor(FCorRealce));
    edtCor->setPalette(p);
}

int TfchClassificacao::EscolherCor(int atual)
{
    ui::PromptRequest q;
    q.Kind = ui::PromptKind::Color;
    // The dialog opens on the colour last accepted through either button, black at first, and not
    // on `atual`, which serves only as the answer when it is cancelled.
    q.Color = CorParaQColor(FCorDialogo);
    const ui::PromptAnswer a = ui::Prompts().Ask(q);
    // A cancelled dialog keeps the colour the sample had.
    if (a.Button != ui::IdOk || !a.Color.isValid())
        return atual;
    FCorDialogo = QColorParaCor(a.Color);
    return FCorDialogo;
}

void TfchClassificacao::BitBtn2Click()
{
    FCorLetra = EscolherCor(FCorLetra);
    PintarAmostra();
}

void TfchClassificacao::BitBtn3Click()
{
    FCorRealce = EscolherCor(FCorRealce);
    PintarAmostra();
}

void TfchClassificacao::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqClassificacao;
    // Brings the typed text into the query first; otherwise the test below would see the old name.
    GravarControles(q);
    if (q->FieldByName(QStringLiteral("descricao"))->AsString().isEmpty()) {
        ExibirMensagem(QStringLiteral("Informe a descrição da classificação."), windowTitle(), ui::MbIconError);
        // Returns before the base handler, so the form stays open with the typed data and the
        // colours chosen.
        return;
    }
    // Both colours are written even when no button was used, so a new row without a choice stores
    // 0 and 16777215, black on white.
    q->FieldByName(QStringLiteral("corLetra"))->SetAsInteger(FCorLetra);
    q->FieldByName(QStringLiteral("corRealce"))->SetAsInteger(FCorRealce);
    TfchBase::BtnOkClick(Sender);
}
