// The base of the filtered reports: a small fixed-size dialog with the
// report's filter controls and "Imprimir"/"Cancelar". A descendant rebuilds
// zqMestre's SQL from SQLBase and its filters, sets the title and filter
// labels, adds its fields to the detail band, and calls the base print.
// Reports without a dataset on QuickRep print through frxReport instead.
#pragma once

#include "UrptCabecalho.h"

#include <QWidget>

class QFrame;
class QHBoxLayout;

class TrptFiltrado : public QWidget, public TQuickRepEmpresa
{
    Q_OBJECT
public:
    explicit TrptFiltrado(QWidget *parent = nullptr);
    ~TrptFiltrado() override;

    QFrame *PanelForm = nullptr;
    QFrame *PanelBottom = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnCancel = nullptr;
    QWidget *lcRelatorio = nullptr;   // hidden until a descendant adds filters
    QHBoxLayout *lgFiltros = nullptr; // where the filters go, side by side

    // The second report: its title band carries the office's data as
    // variables, the page header the title and "Página n de N", and the
    // detail band MasterData1 paints odd lines grey.
    rpt::Report frxReport;
    data::DataSet *frxDataSet = nullptr; // "frxDSMestre"
    rpt::Band *MasterData1 = nullptr;
    rpt::Label *frxTitulo = nullptr;

    // Shows a filter control in the filter area.
    void AdicionarFiltro(QWidget *controle);

    // Prints; throws "Erro ao Imprimir Relatório <caption>.\r<reason>".
    virtual void BtnPrintClick();
    void BtnCancelClick();
    void frxReportBeforePrint();

protected:
    void FormCreate();
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void MontarFastReport();
};
