// "Ficha de Processos Base" (and of pending items and obligations): one
// template; competence, recurrence, month, sector and responsible operator
// are shown for obligations only, but kept and saved for every kind.
#pragma once

#include "UListasProcessos.h"
#include "UfchBase.h"

class QLabel;
class TComboBoxEx2;
class TDBMemoEx;
class TEditEx;
class TSpinEditEx;

class TfchProcessosBase : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchProcessosBase(QWidget *parent = nullptr);

    TDBMemoEx *DBMemo1;
    TSpinEditEx *sePraso;
    TComboBoxEx2 *cbCompetencia, *cbIntCompetencia, *cbMesCompetencia, *cbSetor;
    TEditEx *edtResponsavel;
    QPushButton *btnResponsavel, *btnRemoveResponsavel;
    QWidget *pnlObrigacoes;

    processos::TListaAuxiliar ListaAuxiliar;

    void FormCreate() override;
    void BtnOkClick(QObject *Sender);
    void btnResponsavelClick();
    void btnRemoveResponsavelClick();
    void cbIntCompetenciaChange();

    // The kind it writes and checks: the stored template's own; for a new one,
    // the kind current when the form opened.
    int Tipo() const { return FTipo; }

private:
    int FTipo;
};
