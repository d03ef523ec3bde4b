// "Lista de Documentos": the clients' archived documents (only the current
// client's while the client dataset is open), filtered by kind, by one of
// the three dates over a span and by client; "Buscar" finds one among them
// and "Etiquetas" opens the label printing over what the list shows. Record
// form TfchDocumentos.
#pragma once

#include "UFiltroLido.h"
#include "ULocalizarNaLista.h"
#include "UlstBase.h"

class TComboBoxEx2;
class TDateEditEx;
class TEditEx;

class TlstDocumentos : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstDocumentos(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

    // The filters into the dataset's filter slot, which reopens it.
    void Filtrar();
    // The conditions of the filters, each beginning with " AND ".
    QStringList Condicoes() const;
    void cbTipoChange();
    void btnClienteClick();
    void BtnLocalizarClick();
    void btnEtiquetaClick();

    TComboBoxEx2 *cbTipo, *cbCampoData;
    TDateEditEx *dtpInicio, *dtpFim;
    TEditEx *edtNomeCliente;
    QPushButton *btnCliente, *btnEtiqueta;
    // The client of the filter; empty for none.
    QString sIdCliente;

    // The look-up list (replaceable: tests pick the row).
    TListaAuxiliar ListaAuxiliar;

private:
    // The documents follow the client dataset only while it is open; closed,
    // the list shows every client's documents.
    void SeguirCliente();
    // The client dataset opened, closed or moved while a document was being
    // typed: the list follows it once the record form is done.
    bool FSeguirDepois = false;
    // The filter the listed documents were read with, as the panel shows it.
    TFiltroLido FFiltro;
};
