// "Lista de Pendências Base": the templates of the pending items that the
// client record attaches to permits. Record form TfchPendenciaBase.
#pragma once

#include "ULstCatalogo.h"

class TlstPendenciasBase : public TlstCatalogo
{
    Q_OBJECT
public:
    explicit TlstPendenciasBase(QWidget *parent = nullptr);
};
