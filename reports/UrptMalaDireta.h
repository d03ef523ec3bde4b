// "Impressão de mala direta": the persons the filters select in a grid where
// the operator marks who receives the letter, the template chosen, and one
// letter per marked person: the template with its placeholders replaced by
// that person's data, in lines of 88 characters.
#pragma once

#include "UrptFiltroClientes.h"

#include <memory>

class TDateEditEx;
class TGradeDados;
namespace data
{
class DataSource;
class MemTable;
class Query;
} // namespace data

class TrptMalaDireta : public TrptFiltroClientes
{
    Q_OBJECT
public:
    explicit TrptMalaDireta(QWidget *parent = nullptr);
    ~TrptMalaDireta() override;

    QCheckBox *cbData, *cbUmPorPagina;
    TDateEditEx *dtpInicio, *dtpFim;
    TEditEx *edtMalaDireta;
    QPushButton *btnMalaDireta, *btnMarcar;
    TGradeDados *DBGridEx1;
    data::MemTable *cdsClientes;
    data::DataSource *dsClientes;
    rpt::Memo *QRMemo;
    // The chosen template's text; empty until one is chosen.
    QString TextoMalaDireta;
    // The template look-up (its text shown below the list).
    TListaAuxiliar ListaModelos;

    // Reloads the grid from the filters; every mark starts off.
    void Filtrar();
    void btnLimparClick() override;
    void btnMalaDiretaClick();
    void btnMarcarClick();
    void cbDataClick();
    // Toggles the current row's mark.
    void Marcar();
    void BtnPrintClick() override;
    // The letter of the report query's current row.
    QStringList Carta() const;

protected:
    void Linhas(QStringList &aLinhas, QVariantMap &aValores) override;
    QList<QWidget *> SemCliente() const override;
    QStringList SQLBuscaClientes() const override;
    void DepoisDaBusca() override { Filtrar(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MontarGrade();
    void MontarRelatorio();
    std::unique_ptr<data::Query> FSelecao;
};
