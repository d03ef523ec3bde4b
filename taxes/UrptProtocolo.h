// The printed delivery receipts of protocols: the fiscal one (the client's
// year of purchases and sales, the taxes, the regime's notices) and the
// personnel one (labour notices, the holidays of the client's place, the
// taxes, the partners' pro-labore). Two copies a sheet, each with the
// protocol's bar code ("003" and its number) for the stations.
#pragma once

#include "Report.h"

#include <QDialog>
#include <memory>

class QRadioButton;
namespace data
{
class Connection;
class MemTable;
} // namespace data

class TRecibosProtocolo
{
public:
    TRecibosProtocolo(data::Connection &Conexao, bool Pessoal);
    ~TRecibosProtocolo();

    // Reads the protocols (the ones given, or every one of the receipt's kind
    // not printed yet) and lays the report out; false when there is none.
    bool Montar(const QList<qint64> &Ids, bool NaoImpressos);
    rpt::Report &Relatorio() { return *FRelatorio; }
    // Marks every protocol of the report printed, committed.
    void MarcarImpressos();
    const QList<qint64> &Protocolos() const { return FProtocolos; }

private:
    void LerFiscal(const QString &Condicao);
    void LerPessoal(const QString &Condicao);
    void LerImpostos();
    void MontarFiscal();
    void MontarPessoal();
    // The client's copy's dispatch box: "SAÍDA:", dispatcher, signature, date and the bar code.
    void Rodape(rpt::Band *b, double y);
    // The bar code with its text under it.
    void Barras(rpt::Band *b, double x, double y);
    // One protocol a page, the client's copy above the office's: its heading band.
    rpt::Band *Folha(const QString &Titulo, double AlturaCabecalho);
    // The taxes of each protocol, under a title and the four column headings,
    // which start Antes millimetres down the header (room for what comes first).
    rpt::Band *BandaImpostos(const QString &Titulo, const QStringList &Colunas, double Antes = 0);
    // The office's copy starts below a cut line across the page.
    void LinhaDeCorte(rpt::Band *b);

    data::Connection &FConexao;
    bool FPessoal;
    std::unique_ptr<data::MemTable> FMestre, FImpostos, FSocios;
    std::unique_ptr<rpt::Report> FRelatorio;
    QList<qint64> FProtocolos;
};

// The receipt's window: which protocols ("Selecionado" or "Não Impressos"),
// "Imprimir" to the preview and "Cancelar".
class TrptProtocolo : public QDialog
{
    Q_OBJECT
public:
    explicit TrptProtocolo(bool Pessoal = false, QWidget *parent = nullptr);
    QString Ids;
    QRadioButton *rbSelecionado, *rbNaoImpressos;
    void btnImprimirClick();

private:
    bool FPessoal;
};

// The personnel receipt is the same window on the personnel layout.
class TrptProtocoloPessoal : public TrptProtocolo
{
    Q_OBJECT
public:
    explicit TrptProtocoloPessoal(QWidget *parent = nullptr) : TrptProtocolo(true, parent) {}
};
