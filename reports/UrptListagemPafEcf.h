// "Listagem de PAF-ECF": the clients whose average monthly billing in a year
// reaches a threshold, each with its ECF devices and its PAF-ECF reports;
// filtered by city, status, having an ECF in use, primary activity, sector
// and responsible employee. The threshold is remembered between uses.
#pragma once

#include "Currency.h"
#include "UrptFiltrado.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class QComboBox;
class TEditEx;
class QPushButton;
namespace data
{
class Connection;
class Query;
} // namespace data

// The filters as the statement takes them.
struct TFiltroPafEcf {
    int Ano = 0;
    Currency Faturamento;
    QString CodCidade; // empty for all
    qint64 Cnae = 0;
    qint64 Setor = 0, Responsavel = 0;
    QString Status; // empty for all
    int Ecf = 0;    // 0 all, 1 with an ECF in use, 2 without
};
QStringList SQLListagemPafEcf(const TFiltroPafEcf &f, data::Connection &c);

class TrptListagemPafEcf : public TrptFiltrado
{
    Q_OBJECT
public:
    explicit TrptListagemPafEcf(QWidget *parent = nullptr);

    TEditEx *edtCidade, *edtUF, *edtCnae, *edtAtividade, *edtAno, *edtFaturamento;
    QPushButton *BitBtn2, *BitBtn5;
    QComboBox *cbStatus, *cbECF, *cbSetor, *cbResponsavel;
    data::Query *zqEcfs, *zqLaudos;
    QString sCodCidade;

    void BitBtn2Click();
    void BitBtn5Click();
    void cbSetorChange();
    void BtnPrintClick() override;

    // The look-up list, replaceable by tests: the chosen row's columns, or nothing.
    std::function<std::optional<QVariantMap>(const QString &Legenda, const QStringList &SQL)> ListaAuxiliar;

private:
    void Montar();
};
