// The choice of the configuration file (the office company) for this run.
// The files beside the program named after the module code (".cfg" and
// ".cfgx") are offered; the choice among several is remembered per module in
// "empresa.ini". With one file or none there is nothing to choose: the
// start-up does not show the dialog, and shown anyway it closes by itself.
#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class TComboBoxEx2;
class TIniFile;

class TfrmSelecaoEmpresa : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelecaoEmpresa(QWidget *parent = nullptr);
    ~TfrmSelecaoEmpresa() override;

    QLabel *lblConfiguracoes = nullptr;
    TComboBoxEx2 *cbEmpresas = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnGerar = nullptr;
    QTimer *TimerFechaForm = nullptr;

    void btnGerarClick();
    // Lists the files (once) and picks the remembered one or the only one;
    // returns how many there are.
    int CarregarArquivos();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();

    QString FModulo;
    bool FCarregado = false;
    std::unique_ptr<TIniFile> FEmpresaIni;
};
