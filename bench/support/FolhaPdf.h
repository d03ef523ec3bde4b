// A report written the plain way, for the report benchmarks to set beside the
// report engine: QPdfWriter and QPainter at the writer's own resolution,
// positions in millimetres from the paper's corner, A4 with no margins.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <functional>

namespace data
{
class RowSet;
}

namespace bench
{

class FolhaPdf
{
public:
    FolhaPdf(const QString &arquivo, bool paisagem);
    // Begins the next page, the first one included.
    void Pagina();
    void Texto(double x, double y, double largura, double altura, const QString &texto, const QFont &fonte,
               int alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    // A rule of 0.2 mm across, centred on y.
    void Linha(double x, double y, double largura);
    void Fechar();
    int Paginas() const { return m_paginas; }

private:
    QPdfWriter m_pdf;
    QPainter m_p;
    double m_mm = 1; // device pixels per millimetre
    int m_paginas = 0;
    QFont m_fonte;
    bool m_temFonte = false;
};

// The printable width of A4 with the reports' 10 mm margins.
double LarguraUtil(bool paisagem);

// The header the office's reports print atop every page at y (the office's
// lines beside the logo's place, the title, date and time, "Página n", "de N",
// the filter and a rule), across a printable width; its height.
constexpr double AlturaCabecalho = 26.5 + 18;
void Cabecalho(FolhaPdf &f, double y, double largura, const QStringList &empresa, const QString &titulo,
               const QString &filtro, const QString &agora, int pagina, int total);

// The lines of a text wrapped to a width, as a stretching field breaks them.
QStringList Quebrar(const QString &texto, const QFont &fonte, double larguraMm);

// A report the plain way: the header above atop every page, then bands one
// under another, a band that does not fit going to a new page; written in two
// passes, the pages counted first for "de N".
class RelatorioPlano
{
public:
    RelatorioPlano(bool paisagem, const QStringList &empresa, const QString &titulo, const QString &filtro);
    virtual ~RelatorioPlano() = default;
    // Answers the pages.
    int Escrever(const QString &arquivo);

protected:
    static constexpr double X = 10, Topo = 10; // the left and top margins
    const bool Paisagem;
    const double L; // the printable width

    // Lays out every band of the report.
    virtual void Corpo() = 0;
    // Titles atop each page under the header (none by default).
    virtual void Colunas() {}
    // A band of that height; its texts are drawn only in the second pass.
    void Banda(double altura, const std::function<void()> &textos);
    // A band atop the page, printed whatever room is left.
    void Fixa(double altura, const std::function<void()> &textos);
    // Where the band being drawn begins, mm from the paper's top.
    double Y() const { return m_y; }
    FolhaPdf &Folha() const { return *m_f; }

    // A cell of the rows as text, a date as dd/MM/yyyy, an amount as Brazilians write it.
    static QString Texto(const data::RowSet &r, int linha, int coluna);
    static QString Data(const data::RowSet &r, int linha, int coluna);
    static QString Dinheiro(const data::RowSet &r, int linha, int coluna);

private:
    void AbrirPagina();
    int Passo(FolhaPdf *f);

    const QString m_titulo, m_filtro;
    const QStringList m_empresa;
    const QString m_agora;
    const double m_fundo;
    FolhaPdf *m_f = nullptr; // none while the pages are counted
    int m_pagina = 0, m_total = 0;
    double m_y = 0;
    bool m_conteudo = false;
};

} // namespace bench
