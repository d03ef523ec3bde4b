// "Lista de Tipos de Documentos": the kinds of archived documents. Record form
// TfchDocumentosTipo.
#pragma once

#include "UlstBase.h"

class TlstDocumentosTipo : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstDocumentosTipo(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
};
