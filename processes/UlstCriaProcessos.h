// "Lista de Criação de Processos" (and of pending items): the work items one
// operator created, with any history row in a period. It keeps the kind it
// was opened with; a work item added from it is of that kind.
#pragma once

#include "UFiltroLido.h"
#include "UListasProcessos.h"
#include "UlstBase.h"

class TComboBoxEx2;
class TDateEditEx;

class TlstCriaProcessos : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstCriaProcessos(QWidget *parent = nullptr);

    TComboBoxEx2 *cbCriador, *cbProprietario;
    TDateEditEx *dtpInicio, *dtpFim;

    processos::TListaAuxiliar ListaAuxiliar;

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void cbCriadorChange();
    void BtnLocalizarClick(QObject *Sender);

    // The conditions the listed work items were read with.
    QString Condicoes() const { return FCondicoes; }
    int Tipo() const { return FTipo; }

private:
    QString FCondicoes;
    // The same as the panel shows them.
    TFiltroLido FFiltro;
    const int FTipo;
};
