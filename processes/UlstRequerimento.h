// "Lista de Requerimentos": the document requests whose latest history entry
// matches the filters (who recorded it, its kind, its day within the period);
// add and edit open the request record; print shows the grid and then prints
// the current request's receipt.
#pragma once

#include "UFiltroLido.h"
#include "UlstBase.h"

class TComboBoxEx2;
class TDateEditEx;

class TlstRequerimento : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstRequerimento(QWidget *parent = nullptr);

    TComboBoxEx2 *cbSolicitante, *cbStatus;
    TDateEditEx *dtpInicio, *dtpFim;

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void Filtrar();
    void BtnPrintClick(QObject *Sender);

private:
    // The filter the listed requests were read with, as the panel shows it.
    TFiltroLido FFiltro;
};
