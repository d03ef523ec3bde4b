/*
 * Puts questions to the operator through one object, Prompts(), which checks the wait, counts the
 * prompt as open and passes the request to the installed service or, without one, to the Qt
 * dialogs. The Qt side turns a PromptRequest into a modal dialog and its result into a
 * PromptAnswer, with cancelling told by the button. The filter functions translate file filters on
 * the way into a dialog and back out. The installed service and the count are plain globals
 * without a lock, in keeping with Qt dialogs, which belong to the GUI thread.
 */
#include "Prompt.h"

#include "EsperaOperador.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <utility>

namespace ui
{

static PromptService *g_service = nullptr;
// A count and not a flag, since a second prompt can open while the first still runs its event
// loop.
static int g_abertas = 0; // prompts being answered

static QString DescreverEspera(const PromptRequest &r)
{
    switch (r.Kind) {
    case PromptKind::Message:
    case PromptKind::TimedMessage:
        return QStringLiteral("caixa de mensagem \"") + r.Text + QLatin1Char('"');
    case PromptKind::Input:
        return QStringLiteral("caixa de entrada \"") + r.Text + QLatin1Char('"');
    // File, folder and colour dialogs are built without Text, so their caption describes them.
    default:
        return QStringLiteral("diálogo \"") + r.Caption + QLatin1Char('"');
    }
}

// Every prompt is a wait for the operator: it is looked at before the service in force answers.
class VigiaPerguntas : public PromptService
{
public:
    PromptAnswer Ask(const PromptRequest &request) override
    {
        static QtPromptService qtService;
        // Comes before the count goes up: the prompt about to be shown is not yet reported by
        // PerguntaAberta(), and an exception here leaves the count as it was.
        VerificarEspera(DescreverEspera(request));
        ++g_abertas;
        // The guard lowers the count even when the service throws; otherwise PerguntaAberta()
        // would stay true from then on.
        const auto fechada = qScopeGuard([] { --g_abertas; });
        // g_service is read at each call, so a service installed later also answers callers that
        // kept the reference from Prompts().
        return (g_service ? *g_service : qtService).Ask(request);
    }
};

bool PerguntaAberta()
{
    return g_abertas > 0;
}

PromptService &Prompts()
{
    static VigiaPerguntas vigia;
    return vigia;
}

// Only the pointer is kept, so the service must live until another is installed. Passing the
// returned pointer back restores the former one.
PromptService *SetPrompts(PromptService *service)
{
    return std::exchange(g_service, service);
}

bool AskUntilTaken(PromptRequest request, const std::function<QString(const QString &)> &refusal, QString &answer)
{
    // The request is a copy, so setting its kind here and its value below leaves the caller's own
    // unchanged.
    request.Kind = PromptKind::Input;
    for (;;) {
        const PromptAnswer a = Prompts().Ask(request);
        // On cancel the caller's answer variable keeps what it held before.
        if (a.Button != IdOk)
            return false;
        const QString why = refusal(a.Value);
        if (why.isEmpty()) {
            answer = a.Value;
            return true;
        }
        PromptRequest aviso;
        aviso.Text = why;
        aviso.Caption = request.Caption;
        aviso.Flags = MbIconWarning;
        Prompts().Ask(aviso);
        request.Value = a.Value;
    }
}

QString QtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString FilterPatterns(const QString &filter, const QString &escolhido)
{
    if (!filter.contains(QLatin1Char('|')))
        return escolhido;
    const QStringList parts = filter.split(QLatin1Char('|'));
    const QStringList qt = QtFilter(filter).split(QStringLiteral(";;"));
    const qsizetype i = qt.indexOf(escolhido);
    return i >= 0 && 2 * i + 1 < parts.size() ? parts[2 * i + 1] : QString();
}

// A warning has no caption of its own: it shares "Informação" with boxes that carry no icon.
QString KindCaption(PromptFlags flags)
{
    switch (flags.Icon()) {
    case MbIconError:
        return QStringLiteral("Erro");
    case MbIconQuestion:
        return QStringLiteral("Confirme");
    default:
        return QStringLiteral("Informação");
    }
}

static PromptAnswer AskMessage(const PromptRequest &r)
{
    QWidget *owner = QApplication::activeWindow();
    QMessageBox box(owner);
    box.setWindowTitle(r.Caption.isEmpty() ? KindCaption(r.Flags) : r.Caption);
    // Messages may break lines with a lone "\r", which becomes "\n" for Qt; a "\r\n" would give
    // two breaks.
    box.setText(QString(r.Text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (r.Flags.Icon()) {
    case MbIconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case MbIconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MbIconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MbIconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // Windows button sets, in the order the buttons stand.
    QList<QPair<QString, PromptButton>> buttons;
    switch (r.Flags.Buttons()) {
    case MbOkCancel:
        buttons = {{QStringLiteral("OK"), IdOk}, {QStringLiteral("Cancelar"), IdCancel}};
        break;
    case MbAbortRetryIgnore:
        buttons = {{QStringLiteral("Anular"), IdAbort},
                   {QStringLiteral("Repetir"), IdRetry},
                   {QStringLiteral("Ignorar"), IdIgnore}};
        break;
    case MbYesNoCancel:
        buttons = {
            {QStringLiteral("Sim"), IdYes}, {QStringLiteral("Não"), IdNo}, {QStringLiteral("Cancelar"), IdCancel}};
        break;
    case MbYesNo:
        buttons = {{QStringLiteral("Sim"), IdYes}, {QStringLiteral("Não"), IdNo}};
        break;
    case MbRetryCancel:
        buttons = {{QStringLiteral("Repetir"), IdRetry}, {QStringLiteral("Cancelar"), IdCancel}};
        break;
    default:
        buttons = {{QStringLiteral("OK"), IdOk}};
        break;
    }
    // MbYesNo | MbIconQuestion | MbDefButton2 is 4 + 32 + 256 = 292; its bits under 0x300, shifted
    // right by 8, give 1, the "Não" button.
    const int defaultIndex = r.Flags.DefaultButton();
    // Escape and the close box answer Cancel where there is one, OK on a box
    // with OK alone; a box without either (Yes/No, Abort/Retry/Ignore) waits
    // for a button: Qt ignores Escape and the close box when it finds no
    // escape button, and it finds none among buttons of the accept role.
    QList<QPushButton *> made;
    for (const auto &b : buttons) {
        made << box.addButton(b.first, b.second == IdCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        if (b.second == IdCancel || buttons.size() == 1)
            box.setEscapeButton(made.last());
    }
    // An index past the last button, such as MbDefButton2 on a box with OK alone, sets no default
    // and leaves the choice to Qt.
    if (defaultIndex < made.size())
        box.setDefaultButton(made[defaultIndex]);
    box.exec();
    PromptAnswer a;
    // The answer when no button below matches the clicked one: the only button of a one-button
    // box, else IdCancel.
    a.Button = buttons.size() == 1 ? buttons.first().second : IdCancel;
    // made and buttons were filled in the same order, so one index serves both.
    for (int i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            a.Button = buttons[i].second;
    return a;
}

PromptAnswer QtPromptService::Ask(const PromptRequest &r)
{
    QWidget *owner = QApplication::activeWindow();
    PromptAnswer a;
    switch (r.Kind) {
    case PromptKind::Message:
        return AskMessage(r);
    case PromptKind::TimedMessage:
        // Button keeps its initial IdCancel here, so the caller must look at Handled before it
        // reads the button.
        a.Handled = false;
        return a;
    case PromptKind::Input: {
        QInputDialog dialog(owner);
        dialog.setWindowTitle(r.Caption);
        dialog.setLabelText(r.Text);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Cancelar"));
        dialog.setTextEchoMode(r.Password ? QLineEdit::Password : QLineEdit::Normal);
        dialog.setTextValue(r.Value);
        // QInputDialog has no call for a length limit or a text colour, so both are set on the
        // line edit inside it.
        if (QLineEdit *edit = dialog.findChild<QLineEdit *>()) {
            // The value is already in the field, so a longer proposal is cut: with a limit of 5,
            // "ABCDEFG" becomes "ABCDE".
            if (r.MaxLength > 0)
                edit->setMaxLength(r.MaxLength);
            if (r.Password) {
                QPalette p = edit->palette();
                p.setColor(QPalette::Text, Qt::blue);
                edit->setPalette(p);
            }
            edit->selectAll();
        }
        const bool ok = dialog.exec() == QDialog::Accepted;
        a.Button = ok ? IdOk : IdCancel;
        // A cancelled box gives the proposal back, so Button alone tells whether the text was
        // confirmed.
        a.Value = ok ? dialog.textValue() : r.Value;
        return a;
    }
    case PromptKind::OpenFile:
    case PromptKind::SaveFile: {
        QString escolhido;
        a.Value = r.Kind == PromptKind::OpenFile
                      ? QFileDialog::getOpenFileName(owner, r.Caption, r.Value, QtFilter(r.Filter), &escolhido)
                      : QFileDialog::getSaveFileName(owner, r.Caption, r.Value, QtFilter(r.Filter), &escolhido);
        a.Filter = FilterPatterns(r.Filter, escolhido);
        break;
    }
    case PromptKind::Directory:
        a.Value = QFileDialog::getExistingDirectory(owner, r.Caption, r.Value);
        break;
    case PromptKind::Color: {
        const QColor c = QColorDialog::getColor(r.Color, owner, r.Caption);
        // Qt answers a cancelled colour dialog with an invalid colour; the initial colour is then
        // handed back.
        a.Button = c.isValid() ? IdOk : IdCancel;
        a.Color = c.isValid() ? c : r.Color;
        return a;
    }
    }
    // File and folder dialogs answer an empty path when cancelled, so the path decides the button.
    a.Button = a.Value.isEmpty() ? IdCancel : IdOk;
    return a;
}

} // namespace ui
