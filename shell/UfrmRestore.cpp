#include "UfrmRestore.h"

#include "Connection.h"
#include "UDM1.h"
#include "UMDI.h"
#include "UMensagem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmRestore::TfrmRestore(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(QStringLiteral("Restore"));
    resize(352, 107);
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
    restore.Conector = DM1 ? DM1->FDConnection : nullptr;
}

QString TfrmRestore::BancoDoNome(const QString &nomeArquivo)
{
    const qsizetype branco = nomeArquivo.indexOf(u' ');
    return branco < 0 ? QString() : nomeArquivo.left(branco);
}

QString TfrmRestore::DataDoNome(const QString &nomeArquivo)
{
    const QString d = nomeArquivo.mid(nomeArquivo.indexOf(u' ') + 1);
    // one-based positions of "YYYYMMDD hhmmss"
    const auto c = [&d](int de, int n) { return d.mid(de - 1, n); };
    return c(7, 2) + u'/' + c(5, 2) + u'/' + c(1, 4) + u' ' + c(10, 2) + u':' + c(12, 2) + u':' + c(14, 2);
}

void TfrmRestore::BitBtn1Click()
{
    const QString arquivo = restore.SelecionaArquivo();
    // a cancelled choice leaves nothing chosen: restoring needs a file picked now
    if (arquivo.isEmpty())
        restore.Arquivo.clear();
    labelArquivo->setText(arquivo);
    const QString nome = QFileInfo(arquivo).fileName();
    Lbd->setText(arquivo.isEmpty() ? QString() : BancoDoNome(nome));
    LdtBkp->setText(arquivo.isEmpty() ? QString() : DataDoNome(nome));
}

bool TfrmRestore::btnRestoreClick()
{
    if (restore.Arquivo.isEmpty() || !QFileInfo(restore.Arquivo).isFile()) {
        ExibirMensagem(QStringLiteral("Selecione um backup para restaurar."), windowTitle(), ui::MbIconError);
        return false;
    }
    const TReturnString ferramentas = TMySQL::Find();
    if (ferramentas.HasError) {
        ExibirMensagem(ferramentas.Mensage, windowTitle(), ui::MbIconError);
        return false;
    }
    const QString banco = restore.Conector ? restore.Conector->Param(QStringLiteral("Database")) : QString();
    if (ExibirMensagem(QStringLiteral("Os dados atuais do banco de dados \"%1\" serão substituídos pelo backup\r%2.\r\r"
                                      "Deseja continuar?")
                           .arg(banco, QDir::toNativeSeparators(restore.Arquivo)),
                       windowTitle(), ui::MbYesNo | ui::MbIconQuestion, false) != ui::IdYes)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = restore.Execute();
    QApplication::restoreOverrideCursor();
    if (ok)
        ExibirMensagem(QStringLiteral("Restore concluído"), windowTitle(), ui::MbIconInformation);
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
    if (MDI)
        MDI->ApagaForm(this);
}
