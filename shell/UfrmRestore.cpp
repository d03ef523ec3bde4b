/*
 * Turns a picked dump into a restore in two steps that share only the restore object: BitBtn1Click
 * has the file chosen and shows the database and date it claims to hold, btnRestoreClick checks,
 * asks and runs it. LerNome reads the claim from the file name; when the name says nothing, the
 * dump's own header is read instead. What the labels show is information for the operator only:
 * the restore itself goes by restore.Arquivo and the connection set in FormCreate.
 */
#include "UfrmRestore.h"

#include "Connection.h"
#include "UDM1.h"
#include "UMDI.h"
#include "UMensagem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

TfrmRestore::TfrmRestore(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(QStringLiteral("Restore"));
    resize(352, 107);
    // A plain child widget does not fill its own background, so without this the reddish window
    // colour set below would not show once the form sits inside another widget.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 120, 119));
    setPalette(p);
    auto *grade = new QGridLayout(this);
    labelArquivo = new QLabel(QStringLiteral("Arquivo"), this);
    labelArquivo->setObjectName(QStringLiteral("labelArquivo"));
    grade->addWidget(labelArquivo, 0, 0, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Base de Dados:"), this), 1, 0);
    Lbd = new QLabel(this);
    Lbd->setObjectName(QStringLiteral("Lbd"));
    grade->addWidget(Lbd, 1, 1, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Último Backup:"), this), 2, 0);
    LdtBkp = new QLabel(this);
    LdtBkp->setObjectName(QStringLiteral("LdtBkp"));
    grade->addWidget(LdtBkp, 2, 1, 1, 2);
    BitBtn1 = new QPushButton(QStringLiteral("Arquivo"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    btnRestore = new QPushButton(QStringLiteral("Restaurar"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setToolTip(QStringLiteral("Sair"));
    grade->addWidget(BitBtn1, 3, 0);
    grade->addWidget(btnRestore, 3, 1);
    grade->addWidget(btnSair, 3, 2, Qt::AlignRight | Qt::AlignBottom);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmRestore::BitBtn1Click);
    connect(btnRestore, &QPushButton::clicked, this, [this] { btnRestoreClick(); });
    connect(btnSair, &QPushButton::clicked, this, &TfrmRestore::btnSairClick);
    FormCreate();
}

void TfrmRestore::FormCreate()
{
    // With no data module the connector stays null; btnRestoreClick allows for that and then asks
    // its question with an empty database name.
    restore.Conector = DM1 ? DM1->FDConnection : nullptr;
}

namespace
{

struct TNomeBackup {
    QString Banco, Data;
};

// The database and the date (and time) the name gives, both empty when the
// name is not one the program gives its dumps or its date is no date.
TNomeBackup LerNome(const QString &nome)
{
    // The name part takes no blanks, so the first blank ends it: "BASE 20240315 142530.sql" gives
    // BASE and 15/03/2024 14:25:30. No name can match both patterns, since this one needs a second
    // blank and six more digits.
    static const QRegularExpression manual(
        QStringLiteral("^(\\S+) (\\d{4})(\\d{2})(\\d{2}) (\\d{2})(\\d{2})(\\d{2})\\.sql$"),
        QRegularExpression::CaseInsensitiveOption);
    // The blank after "_autoBkp_" is part of the name: "base_autoBkp_ 20240315.sql" gives base and
    // 15/03/2024.
    static const QRegularExpression automatico(QStringLiteral("^(\\S+)_autoBkp_ (\\d{4})(\\d{2})(\\d{2})\\.sql$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto n = [](const QRegularExpressionMatch &m, int i) { return m.captured(i).toInt(); };
    if (const QRegularExpressionMatch m = manual.match(nome); m.hasMatch()) {
        // The pattern proves only that there are digits. "BASE 20240230 101010.sql" matches, but
        // 30 February is no date, so it falls through to the empty result and the database name is
        // dropped with it.
        const QDateTime quando(QDate(n(m, 2), n(m, 3), n(m, 4)), QTime(n(m, 5), n(m, 6), n(m, 7)));
        if (quando.isValid())
            return {m.captured(1), quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))};
    }
    if (const QRegularExpressionMatch m = automatico.match(nome); m.hasMatch()) {
        const QDate dia(n(m, 2), n(m, 3), n(m, 4));
        if (dia.isValid())
            return {m.captured(1), dia.toString(QStringLiteral("dd/MM/yyyy"))};
    }
    // Both fields are filled or both are empty, never one alone; BitBtn1Click relies on this when
    // it tests Banco only.
    return {};
}

} // namespace

QString TfrmRestore::BancoDoNome(const QString &nomeArquivo)
{
    return LerNome(nomeArquivo).Banco;
}

QString TfrmRestore::DataDoNome(const QString &nomeArquivo)
{
    return LerNome(nomeArquivo).Data;
}

void TfrmRestore::BitBtn1Click()
{
    const QString arquivo = restore.SelecionaArquivo();
    // a cancelled choice leaves nothing chosen: restoring needs a file picked now
    if (arquivo.isEmpty())
        restore.Arquivo.clear();
    labelArquivo->setText(arquivo);
    // Only the file name is matched: with the folder in front, a path without blanks would be
    // taken as part of the database name.
    TNomeBackup lido = LerNome(QFileInfo(arquivo).fileName());
    // A backup the operator named otherwise (or the one before an upgrade)
    // still says in its own header what it holds; a file that says nothing is
    // shown as unknown rather than guessed at.
    if (!arquivo.isEmpty() && lido.Banco.isEmpty()) {
        const TCabecalhoDump cabecalho = TRestore::LerCabecalho(arquivo);
        // Both values are replaced together, so a label never mixes the file name with the header.
        lido = {cabecalho.Banco, cabecalho.Data};
    }
    // Blank means that nothing is chosen, "desconhecida" that a file is chosen but names no
    // database. The date below falls back separately, so a header with a database but no date
    // still shows the database.
    Lbd->setText(arquivo.isEmpty() ? QString() : lido.Banco.isEmpty() ? QStringLiteral("desconhecida") : lido.Banco);
    LdtBkp->setText(arquivo.isEmpty() ? QString() : lido.Data.isEmpty() ? QStringLiteral("desconhecido") : lido.Data);
}

bool TfrmRestore::btnRestoreClick()
{
    // The file is looked for again because it may have been moved or deleted since it was picked.
    if (restore.Arquivo.isEmpty() || !QFileInfo(restore.Arquivo).isFile()) {
        ExibirMensagem(QStringLiteral("Selecione um backup para restaurar."), windowTitle(), ui::MbIconError);
        return false;
    }
    // Done before the question, so that the operator is not asked to confirm a restore that cannot
    // start.
    const TReturnString ferramentas = TMySQL::Find();
    if (ferramentas.HasError) {
        ExibirMensagem(ferramentas.Mensage, windowTitle(), ui::MbIconError);
        return false;
    }
    // The name comes from the connection, not from the dump: a backup of one database may be
    // picked while another is connected, and the question has to name the one whose data is lost.
    const QString banco = restore.Conector ? restore.Conector->Param(QStringLiteral("Database")) : QString();
    if (ExibirMensagem(QStringLiteral("Os dados atuais do banco de dados \"%1\" serão substituídos pelo backup\r%2.\r\r"
                                      "Deseja continuar?")
                           .arg(banco, QDir::toNativeSeparators(restore.Arquivo)),
                       windowTitle(), ui::MbYesNo | ui::MbIconQuestion, false) != ui::IdYes)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = restore.Execute();
    // Override cursors are stacked, so this takes off exactly the one set above, and does so
    // before the message boxes, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    // Mensage can hold text after a success too; it is then added to the good news as a remark,
    // while after a failure it is the reason.
    if (ok)
        ExibirMensagem(QStringLiteral("Restore concluído") +
                           (restore.Mensage.isEmpty() ? QString() : QStringLiteral(".\r") + restore.Mensage),
                       windowTitle(), ui::MbIconInformation);
    else
        ExibirMensagem(QStringLiteral("O restore não foi concluído.\r") + restore.Mensage, windowTitle(),
                       ui::MbIconError);
    return ok;
}

void TfrmRestore::btnSairClick()
{
    close();
}

void TfrmRestore::closeEvent(QCloseEvent *e)
{
    e->accept();
    // The main window is told to let go of the form; without one, the form simply closes.
    if (MDI)
        MDI->ApagaForm(this);
}
