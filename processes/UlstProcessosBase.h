// "Lista de processos Base" (and of pending items and obligations): the
// templates of the kind it was opened with, which it keeps; a template added
// from it is of that kind.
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
    int Tipo() const { return FTipo; }

private:
    const int FTipo;
};
