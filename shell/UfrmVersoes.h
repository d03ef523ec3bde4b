// The release notes: one node per released version, oldest first, with the
// changes of that version beneath it; only the newest is open.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

class QPushButton;
class TTreeViewEx;

struct TVersaoLancada {
    QString Numero;
    QString Data; // dd/mm/yyyy
    QStringList Mudancas;
};

// The versions compiled into the program, oldest first.
const std::vector<TVersaoLancada> &VersoesLancadas();

class TfrmVersoes : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVersoes(QWidget *parent = nullptr);

    TTreeViewEx *tvVersoes = nullptr;
    QPushButton *BtnOk = nullptr;

    void FormShow();
    void CarregarVersoes();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent *e) override;
};
