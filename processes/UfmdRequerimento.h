// "Ficha de Requerimento": one document request with its client, remarks,
// requested documents and history. A request is stored together with its
// creation entry, so no request exists without one; progress notes go into
// the history at once; the receipt prints on the receipt printer.
#pragma once

#include "UListasProcessos.h"
#include "UfchMestreDetalhe.h"

class TDBEditEx;
class TDBMemoEx;

class TfmdRequerimento : public TfmdMestreDetalhe
{
    Q_OBJECT
public:
    explicit TfmdRequerimento(QWidget *parent = nullptr);

    TDBEditEx *dbeUltimoRegistro, *dbeStatusAtual, *dbeCliente;
    TDBMemoEx *dbmDescricao;
    QPushButton *btnCliente, *btnInserirHistorico;
    TGradeDados *DBCtrlGridHistorico;

    processos::TListaAuxiliar ListaAuxiliar;

    void FormCreate() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *Key) override;

    void btnClienteClick();
    void btnInserirHistoricoClick();
    void BtnPrintClick();
    // The creation entry, unless the request has one.
    void HistoricoCriacao();
    // The form's request: the one it was opened on, or the new one once stored.
    qint64 IdRequerimento() const;

protected:
    void MestreGravado() override;

private:
    // Whether the request datasets still show the form's request; says so when not.
    bool NoProprioRequerimento();
    // A new request takes its key when posted: the row just posted is the form's own.
    void GuardarNovoRequerimento();
    void Editar();

    qint64 FIdRequerimento = 0;
    bool FNovo = false;
};
