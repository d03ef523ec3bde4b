// One foreign-key constraint; it owns its pairs.
#pragma once

#include "UPar.h"

#include <QList>
#include <QString>

enum class TOption { NoAction, Cascade, SetNull, Restrict, SetDefault };

class TChaveEstrangeira
{
public:
    TChaveEstrangeira() = default;
    ~TChaveEstrangeira();
    TChaveEstrangeira(const TChaveEstrangeira &) = delete;
    TChaveEstrangeira &operator=(const TChaveEstrangeira &) = delete;

    QString Nome;
    QString TabelaMestre;
    QString TabelaDetalhe;
    QList<TPar *> Pares;
    TPar *Par = nullptr;
    TOption OnDelete = TOption::NoAction;
    TOption OnUpdate = TOption::NoAction;

    // Makes the given pair (or a new empty one) current and appends it.
    void AddPar(TPar *par = nullptr);
};
