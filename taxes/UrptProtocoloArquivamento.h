// The "PROTOCOLO DE ARQUIVAMENTO": the documents handled in a period (taxes
// and installment parcels written off, tax and installment protocols
// delivered), optionally of one operator, with lines for the receiver's date
// and signature.
#pragma once

#include "Report.h"
#include "UFormFilho.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

class TDateEditEx;
class TEditEx;
namespace data
{
class Connection;
class MemTable;
} // namespace data

class TrptProtocoloArquivamento : public TFormFilho
{
    Q_OBJECT
public:
    explicit TrptProtocoloArquivamento(QWidget *parent = nullptr);
    ~TrptProtocoloArquivamento() override;

    TDateEditEx *dpInicio, *dpFim;
    TEditEx *edtResponsavel;
    QPushButton *BitBtn3, *BtnPrint, *BtnCancelar;
    std::unique_ptr<data::MemTable> fdmtProtocolo, fdmtArquivos;
    rpt::Report QuickRep;

    void FormShow() override;
    void FormActivate() override {}
    void BtnPrintClick();
    void BitBtn3Click();
    // Fills the report's lines for the period and operator on the screen; the number of lines.
    int Reunir(data::Connection &Conexao);

    std::function<std::optional<QVariantMap>(const QString &Legenda, const QStringList &SQL)> ListaAuxiliar;

private:
    void Linha(const QString &Documento, const QString &Cliente, const QString &Detalhe);
    void Montar();
    rpt::Label *FQuantidade = nullptr;
};
