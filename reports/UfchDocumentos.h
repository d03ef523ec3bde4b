// "Ficha do Documento": one archived document of a client: its kind and its
// place in the archive picked from look-ups, what it refers to, and the purge
// dates kept by hand. Opened from the client record, the document belongs to
// that client and the client field is hidden.
#pragma once

#include "ULocalizarNaLista.h"
#include "UfchBase.h"

class TDBDateEditEx;
class TDBMemoEx;

class TfchDocumentos : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchDocumentos(QWidget *parent = nullptr);

    void FormCreate() override;
    void BtnOkClick(QObject *Sender);
    void BitBtn1Click();
    void BitBtn2Click();
    void btnClienteClick();

    TDBDateEditEx *edtDtCadastro, *edtDtExpurgo, *edtExpurgadoEm;
    TDBEditEx *edtTipo, *edtCodAcervo, *edtReferente, *edtCliente;
    TDBMemoEx *memDescricao;
    QPushButton *BitBtn1, *BitBtn2, *btnCliente;
    // The client field's row (hidden when the document belongs to the open client).
    QWidget *liCliente;
    // Whether the client dataset was open when the form was created.
    bool bTabPessoasAberta = false;
    // The client it stood on then: a new document is stored on it, wherever
    // the client list moves meanwhile (0: none).
    qint64 IdCliente = 0;

    TListaAuxiliar ListaAuxiliar;
};
