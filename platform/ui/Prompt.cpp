#include "Prompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace ui
{

static PromptService *g_service = nullptr;

PromptService &Prompts()
{
    static QtPromptService qtService;
    return g_service ? *g_service : qtService;
}

void SetPrompts(PromptService *service)
{
    g_service = service;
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

QString KindCaption(int flags)
{
    switch (flags & 0xF0) {
    case 16:
        return QStringLiteral("Erro");
    case 32:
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
    box.setText(QString(r.Text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (r.Flags & 0xF0) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // Windows button sets, in the order the buttons stand.
    QList<QPair<QString, int>> buttons;
    switch (r.Flags & 0x0F) {
    case 1:
        buttons = {{QStringLiteral("OK"), IdOk}, {QStringLiteral("Cancelar"), IdCancel}};
        break;
    case 2:
        buttons = {{QStringLiteral("Anular"), IdAbort},
                   {QStringLiteral("Repetir"), IdRetry},
                   {QStringLiteral("Ignorar"), IdIgnore}};
        break;
    case 3:
        buttons = {
            {QStringLiteral("Sim"), IdYes}, {QStringLiteral("Não"), IdNo}, {QStringLiteral("Cancelar"), IdCancel}};
        break;
    case 4:
        buttons = {{QStringLiteral("Sim"), IdYes}, {QStringLiteral("Não"), IdNo}};
        break;
    case 5:
        buttons = {{QStringLiteral("Repetir"), IdRetry}, {QStringLiteral("Cancelar"), IdCancel}};
        break;
    default:
        buttons = {{QStringLiteral("OK"), IdOk}};
        break;
    }
    const int defaultIndex = (r.Flags & 0x300) >> 8;
    QList<QPushButton *> made;
    for (const auto &b : buttons)
        made << box.addButton(b.first, QMessageBox::AcceptRole);
    if (defaultIndex < made.size())
        box.setDefaultButton(made[defaultIndex]);
    box.exec();
    PromptAnswer a;
    a.Button = buttons.size() == 1 ? buttons.first().second : IdCancel;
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
        if (QLineEdit *edit = dialog.findChild<QLineEdit *>()) {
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
        a.Value = ok ? dialog.textValue() : r.Value;
        return a;
    }
    case PromptKind::OpenFile:
        a.Value = QFileDialog::getOpenFileName(owner, r.Caption, r.Value, QtFilter(r.Filter));
        break;
    case PromptKind::SaveFile:
        a.Value = QFileDialog::getSaveFileName(owner, r.Caption, r.Value, QtFilter(r.Filter));
        break;
    case PromptKind::Directory:
        a.Value = QFileDialog::getExistingDirectory(owner, r.Caption, r.Value);
        break;
    case PromptKind::Color: {
        const QColor c = QColorDialog::getColor(r.Color, owner, r.Caption);
        a.Button = c.isValid() ? IdOk : IdCancel;
        a.Color = c.isValid() ? c : r.Color;
        return a;
    }
    }
    a.Button = a.Value.isEmpty() ? IdCancel : IdOk;
    return a;
}

} // namespace ui
