// "Ficha de Impostos": one tax of the catalogue with its sphere, base day,
// competence type and interval, sector, attachment and automatic protocol,
// each chosen in a combo of choice items.
#pragma once

#include "UfchBase.h"

class TComboBoxEx2;

class TfchImpostos : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchImpostos(QWidget *parent = nullptr);

    void FormCreate() override;
    void BtnOkClick(QObject *Sender);

    TDBEditEx *DBEdit1;
    TComboBoxEx2 *cbTipo, *cbDiaBase, *cbTipoCompetencia, *cbIntervaloCompetencia, *cbSetor, *cbAnexo,
        *cbProtocoloAutomatico;
};
