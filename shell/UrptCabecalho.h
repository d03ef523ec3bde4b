// The printed page the report base forms share: A4 portrait with 10 mm
// margins, the office's logo and five lines of its data in the page header,
// and a child band with the report's title, the date and time, the page
// number with its page count and the filter description.
#pragma once

#include "Report.h"
#include "UGlobais.h"

#include <QStringList>
#include <functional>

class QObject;
class QPushButton;
class QWidget;

namespace data
{
class DataSource;
class Query;
} // namespace data

// The five header lines of the office record.
QStringList LinhasEmpresa(const TEmpresa &e);

class TQuickRepEmpresa
{
public:
    // The title label's component name differs between the two forms.
    explicit TQuickRepEmpresa(const QString &nomeTitulo);

    rpt::Report QuickRep;
    rpt::Band *PageHeaderBand1 = nullptr;
    rpt::Band *ChildBand2 = nullptr;
    rpt::Band *DetailBand1 = nullptr;
    rpt::Image *qriLogo = nullptr;
    rpt::Memo *qrmEmpresa = nullptr;
    rpt::Label *QRLTitulo = nullptr;
    rpt::Label *QRLNoPaginas = nullptr;
    rpt::Label *QRLabelFiltro = nullptr;
    data::Query *zqMestre = nullptr; // on the data module's connection
    data::DataSource *dsMestre = nullptr;
    // zqMestre's design-time SQL, kept so each print starts from it.
    QString SQLBase;

    // Fills the page header from the office record and the logo beside the program.
    void QuickRepBeforePrint();
    // Prepares, writes "de N" and shows the modal preview.
    void Visualizar(QWidget *parent);

protected:
    // Creates zqMestre and dsMestre owned by the form.
    void CriarMestre(QObject *form);
    // Runs a print, turning its failure into "Erro ao Imprimir Relatório <caption>.\r<reason>".
    static void Imprimindo(const QString &legenda, const std::function<void()> &imprimir);
    // The button prints; a failure reaches the operator as an error box.
    static void LigarImpressao(QPushButton *botao, QWidget *form, const std::function<void()> &imprimir);
    // Opens the dataset; false (after telling the operator) when it has no record.
    static bool TemDados(data::DataSet *ds, const QString &legenda);
};
