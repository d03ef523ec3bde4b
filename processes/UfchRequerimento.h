// "Item do Requerimento": one requested document of the client's archive,
// with a free description.
#pragma once

#include "UListasProcessos.h"
#include "UfchBase.h"

class TDBEditEx;
class TDBMemoEx;

class TfchRequerimento : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchRequerimento(QWidget *parent = nullptr);

    TDBEditEx *dbeDocumento;
    TDBMemoEx *dbmDescricao;
    QPushButton *btnProprietario;

    processos::TListaAuxiliar ListaAuxiliar;

    void FormCreate() override;
    void btnProprietarioClick();
    void BtnOkClick(QObject *Sender);

private:
    // The request the item belongs to, taken when the form opens: the item is
    // written to it whatever row the request datasets show at "Salvar".
    qint64 FIdRequerimento = 0;
};
