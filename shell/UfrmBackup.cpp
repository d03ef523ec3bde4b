/*
 * Shows the size of the connected database and its last recorded backup, and dumps it to a chosen
 * file. Each showing of the dialog takes the connection from DM1 and refills the labels; the
 * Backup button asks for a path, runs TBackup while the interface waits, and records the date in
 * the configuration once the dump has succeeded. FConect is shared by the counting queries, the
 * dump and the configuration calls, so it has to be set before them.
 */
#include "UfrmBackup.h"

#include "Connection.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "UBackupRestore.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmBackup::TfrmBackup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup"));
    // These hints leave a title bar without a close button, so the dialog is left through Sair or
    // Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(342, 161);
    auto *grade = new QGridLayout(this);
    // Adds one row, a bold title and its value label, and returns the value label so that the
    // caller can keep it and change its text later.
    const auto linha = [&](int i, const QString &titulo, const QString &nome, const QString &texto) {
        auto *t = new QLabel(titulo, this);
        QFont negrito = t->font();
        negrito.setBold(true);
        t->setFont(negrito);
        auto *v = new QLabel(texto, this);
        v->setObjectName(nome);
        grade->addWidget(t, i, 0);
        grade->addWidget(v, i, 1);
        return v;
    };
    Lbd = linha(0, QStringLiteral("Base de Dados:"), QStringLiteral("Lbd"), QString());
    LqtdeTabs = linha(1, QStringLiteral("Qtde. Tabelas"), QStringLiteral("LqtdeTabs"), QString());
    LqtdeRegs = linha(2, QStringLiteral("Qtde. registros:"), QStringLiteral("LqtdeRegs"), QString());
    LdtBkp = linha(3, QStringLiteral("Último Backup:"), QStringLiteral("LdtBkp"), QString());
    lStatus = linha(4, QStringLiteral("Status:"), QStringLiteral("lStatus"), QStringLiteral("Aguardando"));
    auto *botoes = new QHBoxLayout;
    btnBackup = new QPushButton(QStringLiteral("Backup"), this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setToolTip(QStringLiteral("Sair"));
    btnSair->setLayoutDirection(Qt::RightToLeft); // the picture on the right
    botoes->addStretch();
    botoes->addWidget(btnBackup);
    botoes->addWidget(btnSair);
    grade->addLayout(botoes, 5, 0, 1, 2);
    connect(btnBackup, &QPushButton::clicked, this, [this] { btnBackupClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject); // Escape closes through reject too
}

void TfrmBackup::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfrmBackup::FormShow()
{
    // Without a connection the labels keep what they had, and the counting queries, which use
    // FConect directly, are not reached.
    FConect = DM1 ? DM1->FDConnection : nullptr;
    if (!FConect)
        return;
    Lbd->setText(FConect->Param(QStringLiteral("Database")));
    LqtdeTabs->setText(QString::number(ContarTabelas()));
    LqtdeRegs->setText(QString::number(ContarRegistros()));
    LdtBkp->setText(GetConfig(QStringLiteral("Backup"), QStringLiteral("data"), QString(), *FConect).toString());
}

// The expression goes into the SQL as it stands, so it must be a fixed aggregate from this class;
// only the schema name is quoted. SUM over a schema without tables yields NULL, which becomes 0.
qint32 TfrmBackup::Contar(const QString &expressao)
{
    const QVariant v =
        FConect->Scalar(QStringLiteral("SELECT\n  %1\nFROM information_schema.`TABLES`\nWHERE table_schema = %2")
                            .arg(expressao, FConect->Quote(FConect->Param(QStringLiteral("Database")))));
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

qint32 TfrmBackup::ContarTabelas()
{
    return Contar(QStringLiteral("COUNT(*) AS qtdeTabs"));
}

// MySQL keeps table_rows as an estimate for InnoDB tables, so this figure can differ from a real
// COUNT.
qint32 TfrmBackup::ContarRegistros()
{
    return Contar(QStringLiteral("SUM(table_rows) AS qtdeRegs"));
}

void TfrmBackup::Status(const QString &texto)
{
    // The immediate repaint is needed because the dump runs inside the click handler, and a normal
    // update would wait for the event loop until the dump had ended.
    lStatus->setText(texto);
    lStatus->repaint();
}

bool TfrmBackup::btnBackupClick()
{
    FConect = DM1 ? DM1->FDConnection : FConect;
    Status(QStringLiteral("Localizando mysqldump.exe"));
    Status(QStringLiteral("Selecionando local do arquivo."));
    const QString banco = FConect->Param(QStringLiteral("Database"));
    ui::PromptRequest req;
    req.Kind = ui::PromptKind::SaveFile;
    req.Caption = QStringLiteral("Backup do Banco de dados");
    req.Filter = QStringLiteral("Backup|*.sql");
    // In the program's backup folder, beside the automatic dumps.
    const QString pasta = os::ProgramFolder() + QStringLiteral("Backup/");
    QDir().mkpath(pasta);
    // A database named loja is proposed as LOJA, followed by the day and the time down to seconds,
    // so backups made at different seconds get different names.
    req.Value = pasta + banco.toUpper() + QDateTime::currentDateTime().toString(QStringLiteral(" yyyyMMdd hhmmss")) +
                QStringLiteral(".sql");
    const ui::PromptAnswer a = ui::Prompts().Ask(req);
    if (a.Button != ui::IdOk || a.Value.isEmpty()) {
        Status(QStringLiteral("Aguardando."));
        return false;
    }
    QString local = a.Value;
    // Only a name without a suffix is completed: copia becomes copia.sql, while copia.txt stays as
    // typed.
    if (QFileInfo(local).suffix().isEmpty())
        local += QStringLiteral(".sql");
    QDir().mkdir(QFileInfo(local).absolutePath());
    Status(QStringLiteral("Executando..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TBackup backup;
    backup.Conector = FConect;
    backup.Local = local;
    const bool ok = backup.Execute(false);
    // Override cursors are stacked in Qt, so each set needs its restore; this one comes before the
    // message box, which then shows a normal cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        // the date of the last backup keeps meaning a backup that exists
        Status(QStringLiteral("Falhou!"));
        ExibirMensagem(QStringLiteral("O backup não foi feito.\r") + backup.Mensage, QStringLiteral("Backup"),
                       ui::MbIconError);
        return false;
    }
    // The date is stored as text in the format the label shows, since FormShow displays the stored
    // value unchanged.
    SetConfig(QStringLiteral("Backup"), QStringLiteral("data"),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), *FConect, true);
    LdtBkp->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    Status(QStringLiteral("Concluido!"));
    return true;
}
