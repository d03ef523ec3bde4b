// The printed installment protocol: one page per protocol with two copies of
// the client, each plan's guides with their totals, the overall total, the
// notice on late parcels, the signature box and the protocol's bar code
// ("007" and its number) for the stations.
#pragma once

#include "Report.h"

#include <QList>
#include <memory>

namespace data
{
class Connection;
class MemTable;
} // namespace data

class TrptProtocoloParcelamento
{
public:
    explicit TrptProtocoloParcelamento(data::Connection &Conexao);
    ~TrptProtocoloParcelamento();

    // Reads the protocols and lays the report out; false when none has a guide.
    bool Montar(const QList<qint64> &Protocolos);
    rpt::Report &Relatorio() { return *FRelatorio; }
    // One row per protocol: idPessoa, razaoSocial, cpfCnpj, idProtocoloParcelamento.
    data::MemTable *tdmtMestre() const { return FMestre.get(); }
    // The preview (hourglass meanwhile), or "Não existe dados para exibir.".
    void BtnImprimirClick();

private:
    void Layout();

    data::Connection &FConexao;
    std::unique_ptr<data::MemTable> FMestre, FLinhas;
    std::unique_ptr<rpt::Report> FRelatorio;
};
