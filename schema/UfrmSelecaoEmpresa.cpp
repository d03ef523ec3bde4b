/*
 * Lets the operator pick one configuration file and remembers the pick. Showing the dialog centres
 * it and fills the list; with at most one file the list is disabled and a timer presses OK,
 * otherwise the dialog waits for a button. The enabled state of cbEmpresas thus doubles as the
 * sign that there is a real choice, and btnGerarClick relies on it. CarregarArquivos also sets
 * FModulo and opens FEmpresaIni, so it has to run before a choice can be saved.
 */
#include "UfrmSelecaoEmpresa.h"

#include "ComboBoxEx2.h"
#include "ProgramFolder.h"
#include "UGetSerial.h"
#include "UIniFile.h"
#include "UMensagem.h"
#include "uHelpers.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TfrmSelecaoEmpresa::TfrmSelecaoEmpresa(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelecaoEmpresa"));
    setWindowTitle(QStringLiteral("Seleção de Empresa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    resize(549, 109);

    lblConfiguracoes = new QLabel(QStringLiteral("Configurações"), this);
    lblConfiguracoes->setObjectName(QStringLiteral("lblConfiguracoes"));
    cbEmpresas = new TComboBoxEx2(this);
    cbEmpresas->setObjectName(QStringLiteral("cbEmpresas"));
    cbEmpresas->setEditable(false);
    cbEmpresas->SetAutoDrop(false);
    cbEmpresas->setFocusPolicy(Qt::ClickFocus);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnGerar = new QPushButton(QStringLiteral("OK"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnGerar->setToolTip(QStringLiteral("OK e Sair"));
    btnGerar->setDefault(true);
    TimerFechaForm = new QTimer(this);
    TimerFechaForm->setObjectName(QStringLiteral("TimerFechaForm"));
    // Only the interval is set here; FormShow starts the timer when there is nothing to choose.
    TimerFechaForm->setInterval(1000);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblConfiguracoes);
    layout->addWidget(cbEmpresas);
    auto *botoes = new QHBoxLayout;
    botoes->setObjectName(QStringLiteral("lfBotoes"));
    botoes->setContentsMargins(3, 3, 3, 3);
    botoes->addWidget(btnSair);
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    layout->addLayout(botoes);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmSelecaoEmpresa::btnGerarClick);
    connect(TimerFechaForm, &QTimer::timeout, this, [this] {
        // The timer repeats, and accept only hides the dialog, so without the stop it would press
        // OK again every second.
        TimerFechaForm->stop();
        btnGerar->click();
    });
}

// Defined here, where TIniFile is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
TfrmSelecaoEmpresa::~TfrmSelecaoEmpresa() = default;

void TfrmSelecaoEmpresa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // For example, a free area of 1920 by 1040 at the origin has its centre at 959, 519; a dialog
    // of 549 by 109 has its own at 274, 54, so it moves to 685, 465.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void TfrmSelecaoEmpresa::FormShow()
{
    if (CarregarArquivos() <= 1) {
        cbEmpresas->setEnabled(false);
        TimerFechaForm->start();
    }
    btnGerar->setFocus();
}

int TfrmSelecaoEmpresa::CarregarArquivos()
{
    // Qt also sends a show event when a minimised window is restored. This guard keeps the list
    // and the operator's current selection then.
    if (FCarregado)
        return cbEmpresas->Items().size();
    FCarregado = true;
    const QString pasta = os::ProgramFolder();
    FModulo = GetCodigoModulo(os::ProgramFile());
    FEmpresaIni = std::make_unique<TIniFile>(pasta + QStringLiteral("empresa.ini"));

    QStringList itens;
    // The module code is a prefix of the file name, so code 12 also matches a file 123.cfg, and an
    // empty code would match every configuration file in the folder.
    const QDir dir(pasta);
    // Listed as the file system gives them; a ".cfgx" whose path is already there is not repeated.
    for (const QString &nome : dir.entryList({FModulo + QStringLiteral("*.cfg")}, QDir::Files, QDir::Unsorted))
        itens << dir.filePath(nome);
    for (const QString &nome : dir.entryList({FModulo + QStringLiteral("*.cfgx")}, QDir::Files, QDir::Unsorted))
        if (!itens.contains(dir.filePath(nome)))
            itens << dir.filePath(nome);
    cbEmpresas->Clear();
    cbEmpresas->SetItems(itens);

    const QString lembrado = FEmpresaIni->ReadString(FModulo, QStringLiteral("arquivo"), QString());
    const int i = itens.indexOf(lembrado);
    // With three files and the second remembered the index is 1; with three and none remembered it
    // is -1, which forces a choice; a single file gets 0. The remembered value is a full path, so
    // it no longer matches once the folder has moved.
    cbEmpresas->SetItemIndex(i >= 0 ? i : (itens.size() > 1 ? -1 : 0));
    return int(itens.size());
}

void TfrmSelecaoEmpresa::btnGerarClick()
{
    // A disabled list means one file or none: nothing is checked or saved, and the dialog is
    // simply accepted.
    if (cbEmpresas->isEnabled()) {
        if (cbEmpresas->ItemIndex() < 0) {
            ExibirMensagem(QStringLiteral("Selecione um arquivo."), windowTitle(), ui::MbIconInformation);
            TControleHelper::SetFocusSeguro(cbEmpresas);
            return;
        }
        FEmpresaIni->WriteString(FModulo, QStringLiteral("arquivo"), cbEmpresas->currentText());
    }
    accept();
}
