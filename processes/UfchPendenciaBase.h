// "Ficha de Pendências Base": one pending-item template, saved by the base record form alone.
#pragma once

#include "UfchBase.h"

class TDBMemoEx;

class TfchPendenciaBase : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchPendenciaBase(QWidget *parent = nullptr);

    TDBMemoEx *DBMemo1;
};
