// The record form of a fiscal regime: its name, kind (sphere) and limits,
// the taxes of its sphere and the obligations it carries. Saving rewrites the
// regime's sets and carries every change to all clients of the regime, the
// whole save one committed action.
#pragma once

#include "URegimesFiscais.h"
#include "UfchBase.h"

#include <array>

class TCheckListBoxEx;
class TComboBoxEx2;
class TDBEditEx;

class TfchRegimesFiscais : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchRegimesFiscais(QWidget *parent = nullptr);

    void FormCreate() override;
    void cbTipoChange();
    void BtnOkClick(QObject *Sender);

    TDBEditEx *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;
    TComboBoxEx2 *cbTipo;
    TCheckListBoxEx *clbFederal, *clbEstadual, *clbMunicipal, *clbPessoal, *clbObrigacoes;
    // The four tax lists in sphere order.
    std::array<TCheckListBoxEx *, 4> ListasImpostos() const
    {
        return {clbFederal, clbEstadual, clbMunicipal, clbPessoal};
    }

private:
    void CarregarListas();
    // The regime as its last save posted it, while that save's commit is of
    // unknown outcome: its key, its fields and the lists' ticks.
    qint64 FRegimeIncerto = 0;
    QHash<QString, QVariant> FPostadoIncerto;
    TConjuntosRegime FConjuntosIncertos;
};
