// The free settings window: the folder of the payment slips and the outgoing
// mail account of the operator mails, all office-wide keys of configuracoes.
// Loaded when shown; written only by "Salvar", in one transaction. It has no
// border nor border icons: "Salvar" and "Cancelar" are the ways out, and
// closed otherwise (the log-off) with something typed it asks first.
#pragma once

#include "UFormFilho.h"

#include <QWidget>

class QPushButton;
class QTabWidget;
class TButtonEditEx;
class TEditEx;

class TfrmConfiguracoesLivres : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmConfiguracoesLivres(QWidget *parent = nullptr);

    void FormShow();
    void edtLocalGuiasPgtoPropertiesButtonClick();
    void BtnOkClick();
    void BtnCancelClick();
    void FormClose();
    // True when at least one check failed (each failure shows its box).
    bool ValidarCampos();

    // The account that fills the mail fields when the keys are absent: an
    // installation setting (ESCRITORIO_EMAIL_PADRAO, _SENHA, _SMTP).
    struct TContaPadrao {
        QString Email, Senha, Smtp;
        static TContaPadrao Ler();
    };

    // "SenhaEmail" as this window stores it and as every reader of it takes
    // it back (a value stored in clear by an earlier version is read as it is).
    static QString CifrarSenhaEmail(const QString &senha);
    static QString LerSenhaEmail(const QString &armazenada);

    QTabWidget *PageControl1;
    TButtonEditEx *edtLocalGuias;
    TEditEx *edtNomeRemetente, *edtEmailRemetente, *edtUsuario, *edtSenha, *edtServidorSmtp, *edtPorta;
    QPushButton *BtnOk, *BtnCancel;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool FCarregado = false;
    TSaidaPerguntada FSaida;
};
