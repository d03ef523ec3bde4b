// "Situação do Requerimento": the request station. A scanned receipt code
// "005" loads the request with its documents and history; "Ok" records the
// next event through the status dialog, committed as the station's step, and
// clears for the next scan.
#pragma once

#include "ActionCommit.h"
#include "UFormFilho.h"

#include <optional>

class QLineEdit;
class TDBEditEx;
class TGradeDados;
namespace data
{
class Query;
}

class TfrmRequerimento : public TFormFilho
{
    Q_OBJECT
public:
    explicit TfrmRequerimento(QWidget *parent = nullptr);

    QLineEdit *edtRequerimento;
    TDBEditEx *dbeCliente;
    TDBEditEx *dbeNomeCliente;
    TGradeDados *DBGridDocumentos, *DBCtrlGridHistorico;
    QPushButton *BtnOk, *btnSair;
    // The station's own datasets (copies of the shared ones): a scan here never
    // moves, closes or re-filters the rows the request list and the request
    // record are working on.
    data::Query *zqRequerimentos, *zqRequerimentosItens, *zqRequerimentosHistorico;

    void FormCreate() override;
    bool FormKeyDown(QKeyEvent *Key) override;
    void FormClose() override;

    void CarregarRequerimento();
    void Limpar();
    void BtnOkClick(QObject *Sender);

    // The loaded request; 0 when none.
    qint64 Carregado() const { return FCarregado; }
    // How the status dialog is shown (tests answer it); true when it wrote.
    std::function<bool(class TfrmRequerimentoStatus &)> ExibirStatus;

    // The step: the event written and committed as this station's action.
    QString RegistrarEvento(int Tipo, const QString &Descricao);

private:
    QString FCodigoAtual;
    qint64 FCarregado = 0;
    // What the step before, whose commit answer was lost, turned out to do:
    // asked at the next scan, before its read, and used by the next step.
    std::optional<data::EarlierCommit> FAnterior;
};
