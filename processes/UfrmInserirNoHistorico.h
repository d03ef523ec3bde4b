// The dialog "Inserir no Histórico": a free text and an optional file added
// to a work item's history as an update row of the logged-in operator.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TEditEx;
namespace data
{
class Connection;
}

class TfrmInserirNoHistorico : public QDialog
{
    Q_OBJECT
public:
    // `commit` off when the caller's own save commits the row with its work.
    TfrmInserirNoHistorico(QWidget *parent, data::Connection &c, qint64 idProcesso, bool commit = true);

    QPlainTextEdit *Memo;
    TEditEx *edtArquivo;
    QPushButton *BitBtn1, *BtnOk, *BtnCancel;

    void FormShow();
    void BitBtn1Click();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    data::Connection &m_c;
    qint64 m_idProcesso;
    bool m_commit;
};
