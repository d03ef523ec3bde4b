// Labels for installment parcels (bar code kind "008"); the installment
// protocol form fills the candidates.
#pragma once

#include "UrptEtiqueta.h"

#include <memory>

namespace data
{
class DataSource;
class MemTable;
} // namespace data

class TrptEtiquetaParcelamento : public TrptEtiqueta
{
    Q_OBJECT
public:
    explicit TrptEtiquetaParcelamento(QWidget *parent = nullptr);
    ~TrptEtiquetaParcelamento() override;

    // razaoSocial, idParcelamentoParcela, Imposto, parcela, dtVencimento.
    std::unique_ptr<data::MemTable> tdmtParcelas;

    // The parcels an "Etiquetas" of the installment protocol desk sends (rows
    // with the five fields above, read where they stand): the candidates from
    // now on, in place of the earlier ones, with the print list emptied, so
    // that one client's labels never go out with another's.
    void Receber(const data::DataSet &Parcelas);

    QList<TLinhaEtiqueta> Linhas(const QList<qint64> &Ids, data::Connection &Conexao) const override;

protected:
    QString PrefixoGrupo() const override { return QStringLiteral("LRVT_EtqParcelamento_setor"); }
    data::DataSet *Candidatos() const override;
    QString ItemAtual() const override;
    TBarrasPpla BarrasPpla() const override { return {1, 1}; }

private:
    data::DataSource *FFonte;
};
