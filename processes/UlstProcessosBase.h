// "Lista de processos Base" (and of pending items and obligations): the
// templates of the current kind.
#pragma once

#include "UListasProcessos.h"
#include "UlstBase.h"

class TlstProcessosBase : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstProcessosBase(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void BtnLocalizarClick(QObject *Sender);

    processos::TListaAuxiliar ListaAuxiliar;
};
