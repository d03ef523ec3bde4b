// "Ficha de Tipos de Documentos": the description of one kind of archived
// document; the base record form saves it.
#pragma once

#include "UfchBase.h"

class TfchDocumentosTipo : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchDocumentosTipo(QWidget *parent = nullptr);

    TDBEditEx *edtDescricao;
};
