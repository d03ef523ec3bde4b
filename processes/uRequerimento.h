// The receipt of a document request on the receipt printer: who asked, for
// which client, the documents asked for (48 columns of the normal font) and
// the request's bar code "005", which the request station reads back.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class AMiniImpressora;
namespace data
{
class Connection;
}

class TRequerimento
{
public:
    explicit TRequerimento(data::Connection &Conexao);

    qint64 ID = 0;
    // Prints the receipt of request ID; nothing when the workstation has no
    // receipt printer. The driver's errors reach the caller.
    void Imprimir();

    // The driver; by default the workstation's configured one (none for "Nenhuma").
    std::function<std::unique_ptr<AMiniImpressora>()> Driver;

private:
    data::Connection &FConexao;
};

// One item's text: its number filled to 4 digits, a blank and the first 43
// characters of D; each further 43 follow five blanks, so every 48-character
// stretch fills one printed line.
QString TextoItemRequerimento(int Item, const QString &D);

// Free text made safe for the printer: line breaks and tabs become blanks,
// other control characters go, and a "<word>" that the driver would take for
// a command is broken with a blank.
QString TextoParaImpressora(const QString &Texto);
