/*
 * Edits one archive place, the current record of DM1->zqAcervo. The constructor binds the code box
 * and the description to the dataset, but the two combos are unbound: FormCreate loads them from
 * the record and BtnOkClick writes them back. The dataset must therefore stand on the right record
 * before FormCreate runs. Typing in the code box goes through eventFilter, which asks
 * DBENumRegKeyPress about the key.
 */
#include "UfchAcervo.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "Query.h"
#include "UDM1.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

TfchAcervo::TfchAcervo(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha do acervo"));
    lblRegistro->setText(QStringLiteral("Código Acervo"));
    DBENumReg->SetDataSource(DM1->dsAcervo);
    DBENumReg->SetDataField(QStringLiteral("codAcervo"));
    DBENumReg->SetReadOnlyEx(false);
    // The key box of the other records takes no focus; this one is typed in.
    DBENumReg->setFocusPolicy(Qt::StrongFocus);
    DBENumReg->installEventFilter(this);
    // Pasted text passes no key filter: the same characters are kept out here.
    DBENumReg->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z.]*")), DBENumReg));
    auto *f = new QFormLayout(Conteudo);
    cbAtivo = new TComboBoxEx2(Conteudo);
    cbAtivo->setObjectName(QStringLiteral("cbAtivo"));
    f->addRow(QStringLiteral("Ativo"), cbAtivo);
    cbTipo = new TComboBoxEx2(Conteudo);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    f->addRow(QStringLiteral("Tipo"), cbTipo);
    edtDescricao = new TDBEditEx(Conteudo);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->SetDataSource(DM1->dsAcervo);
    edtDescricao->SetDataField(QStringLiteral("descricao"));
    edtDescricao->setMaxLength(45);
    f->addRow(QStringLiteral("Descrição"), edtDescricao);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
}

void TfchAcervo::FormCreate()
{
    TfchBase::FormCreate();
    data::Query *q = DM1->zqAcervo;
    cbAtivo->SetItems({QStringLiteral("[S] SIM"), QStringLiteral("[N] NÃO")});
    cbAtivo->SetIndexByCode(q->FieldByName(QStringLiteral("ativo"))->AsString(), 0);
    cbTipo->SetItems({QStringLiteral("[1] Predio"), QStringLiteral("[2] Sala"), QStringLiteral("[3] Estante"),
                      QStringLiteral("[4] Prateleira"), QStringLiteral("[5] Caixa")});
    const data::Field *tipo = q->FieldByName(QStringLiteral("tipo"));
    // A null tipo is handed over as an invalid QVariant, so it stays distinct from a real code.
    // BtnOkClick reads a negative index as "no level".
    cbTipo->SetIndexByCode(tipo->IsNull() ? QVariant() : QVariant(tipo->AsString()), -1);
}

// Keys without text, such as the arrows, pass, and so do control characters below 0x20, which Ctrl
// shortcuts such as paste may carry. "7" and "." pass; "-" (0x2D) is refused.
bool TfchAcervo::DBENumRegKeyPress(const QKeyEvent &Key)
{
    if (Key.key() == Qt::Key_Backspace)
        return true;
    const QString t = Key.text();
    if (t.size() != 1)
        // Navigation and editing keys carry no character.
        return t.isEmpty();
    const QChar c = t.front();
    return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c.unicode() < 0x20;
}

bool TfchAcervo::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the refused key before the box sees it.
    if (watched == DBENumReg && event->type() == QEvent::KeyPress &&
        !DBENumRegKeyPress(*static_cast<QKeyEvent *>(event)))
        return true;
    return TfchBase::eventFilter(watched, event);
}

void TfchAcervo::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqAcervo;
    // The bound edits are written first and the combos next, because the base handler that ends
    // the method must find the record complete.
    GravarControles(q);
    if (q->Editing()) {
        q->FieldByName(QStringLiteral("ativo"))->SetAsString(cbAtivo->GetCode().toString());
        data::Field *tipo = q->FieldByName(QStringLiteral("tipo"));
        // No selection stores null rather than 0; "[3] Estante" stores the integer 3.
        if (cbTipo->ItemIndex() < 0)
            tipo->Clear();
        else
            tipo->SetAsInteger(cbTipo->GetCode().toInt());
    }
    TfchBase::BtnOkClick(Sender);
}
