// The dialog "Inserir no Histórico": a free text and an optional file added
// to a work item's history as an update row of the logged-in operator. The
// row is written only once the operator saves it, and committed at once.
// When another workstation removed the work item, the dialog says so,
// writes nothing and closes. A "Salvar" whose commit answer was lost with no
// server to ask leaves the dialog open, and the next one asks first: the
// note is never stored twice.
#pragma once

#include <QDialog>
#include <functional>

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
    TfrmInserirNoHistorico(QWidget *parent, data::Connection &c, qint64 idProcesso);

    // When set, writes what the note needs (a work item being created) in the
    // note's own transaction and answers the work item's id; 0 when it
    // refused (its message shown): nothing is written and the dialog stays.
    std::function<qint64()> AntesDaNota;
    // When set, told that the note's transaction was undone after
    // AntesDaNota ran (what it stored is gone with the note).
    std::function<void()> NotaDesfeita;
    // When set, told that the last "Salvar", whose commit answer was lost,
    // stored the note after all, with what AntesDaNota wrote for the work
    // item of that id.
    std::function<void(qint64)> NotaGravada;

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
};
