// The row exports: each printed band becomes a row of its texts, left to
// right, handed to a writer of one file format as the pages are laid out.
#pragma once

#include "Exportar.h"
#include "Pagina.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace rpt
{

struct Celula {
    double X = 0; // mm from the paper's left edge
    QString Text;
    QVariant Value;
    bool Bold = false;
};

class Escritor
{
public:
    virtual ~Escritor() = default;
    virtual void Linha(const QList<Celula> &celulas) = 0;
    // Closes the file; throws when it could not be written.
    virtual void Fim() = 0;
    // What the format could not hold whole (each value cut is marked in the file).
    QStringList Avisos;
};

std::unique_ptr<Escritor> CriarEscritor(Formato formato, const QString &arquivo, const QString &titulo);

// Turns pages into rows, one cell per text of the band, empty ones included.
// The page header and footer (the office's block, the page numbers) are left
// out and the column headings kept from the first page only, so the rows hold
// the data once under one heading row. Under headings, each cell goes to the
// column of the heading it starts under, so that a row missing a text still
// has the next one in its own column.
class ColetorLinhas : public PageSink
{
public:
    explicit ColetorLinhas(Escritor &e) : m_escritor(e) {}
    void Page(const Report &report, const PageContent &page) override;
    void Finish(const Report &) override { m_escritor.Fim(); }

private:
    void Enviar(QList<Celula> &linha, bool colunas);
    QList<Celula> NasColunas(const QList<Celula> &linha) const;
    Escritor &m_escritor;
    QList<double> m_colunas; // where the column headings start, mm
};

} // namespace rpt
