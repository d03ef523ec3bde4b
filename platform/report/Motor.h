// One pass over a report: walks the dataset, prints the bands in order,
// breaks pages, and hands each finished page to the sink (none in the
// counting pass, which only measures).
#pragma once

#include "Pagina.h"

namespace rpt
{

class Motor
{
public:
    Motor(Report &report, PageSink *sink, int totalPaginas);
    // Answers the number of pages.
    int Run();

private:
    struct Linhas; // a stretching memo's lines

    void AbrirPagina();
    void ColunasCabecalho();
    void FecharPagina();
    void NovaPagina();
    bool Imprimir(Band &b);
    void Distribuir(Band &b, std::vector<Linhas> &memos);
    void Emitir(const Band &b, double topo);
    void EmitirElemento(const Element &e, const QRectF &r);
    void Texto(const Element &e, const QRectF &r, const QString &texto, int flags);
    void Registrar(Desenho &&d);
    void Detalhe();
    void SubDetalhe(Band &b);
    bool Ligado(const Band &b) const;
    QStringList Chaves() const;
    void Zerar(Band *b);
    void Acumular(data::DataSet *ds);
    Contexto Ctx() const { return {&m_r, m_pagina, m_total}; }

    Report &m_r;
    PageSink *m_sink;
    int m_total;
    PageContent m_page;
    int m_pagina = 0;
    int m_linha = 0;
    double m_y = 0, m_fundo = 0; // units
    bool m_conteudo = false;     // something of the body is on this page
    bool m_cabecalho = false;    // printing the page's own header or footer
    bool m_detalheJunto = false; // the detail follows its headers on the page just begun
    BandType m_tipo = BandType::Detail;
    std::vector<Total *> m_totais;
};

} // namespace rpt
