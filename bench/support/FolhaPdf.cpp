/*
 * Draws paged PDF reports, scaling millimetres to device pixels inside FolhaPdf. RelatorioPlano
 * runs the subclass's Corpo twice through Passo, first with no sheet and then with one, so Corpo
 * must ask for the same bands both times or the page total is wrong. Banda starts a new page when
 * needed and leaves the drawing to Fixa, which moves m_y down in both passes.
 */
#include "FolhaPdf.h"

#include "Fontes.h"

#include "RowSet.h"

#include <QDateTime>
#include <QLocale>
#include <QTextLayout>
#include <stdexcept>

namespace bench
{

FolhaPdf::FolhaPdf(const QString &arquivo, bool paisagem) : m_pdf(arquivo)
{
    m_pdf.setPageSize(QPageSize(QPageSize::A4));
    m_pdf.setPageOrientation(paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // At 1200 dpi a millimetre is about 47.2 pixels.
    m_mm = m_pdf.logicalDpiX() / 25.4;
}

void FolhaPdf::Pagina()
{
    // Beginning the painter already opens the first page, so newPage serves only the later ones.
    if (m_paginas++ == 0) {
        if (!m_p.begin(&m_pdf))
            throw std::runtime_error("QPainter::begin");
    } else {
        m_pdf.newPage();
    }
}

void FolhaPdf::Texto(double x, double y, double largura, double altura, const QString &texto, const QFont &fonte,
                     int alinhamento)
{
    // m_fonte keeps the font as asked for, not the installed one, so a run of texts in one font
    // looks it up once.
    if (!m_temFonte || !(fonte == m_fonte)) {
        m_fonte = fonte;
        m_temFonte = true;
        // The face the reports draw this family with, as the engine takes it.
        m_p.setFont(ui::FonteInstalada(fonte));
    }
    m_p.setPen(Qt::black);
    m_p.drawText(QRectF(x * m_mm, y * m_mm, largura * m_mm, altura * m_mm), alinhamento, texto);
}

void FolhaPdf::Linha(double x, double y, double largura)
{
    m_p.setPen(QPen(Qt::black, 0.2 * m_mm));
    m_p.drawLine(QPointF(x * m_mm, y * m_mm), QPointF((x + largura) * m_mm, y * m_mm));
}

void FolhaPdf::Fechar()
{
    if (m_p.isActive())
        m_p.end();
}

double LarguraUtil(bool paisagem)
{
    return (paisagem ? 297 : 210) - 20;
}

void Cabecalho(FolhaPdf &f, double y, double largura, const QStringList &empresa, const QString &titulo,
               const QString &filtro, const QString &agora, int pagina, int total)
{
    // Laid out for the portrait page and stretched across a landscape one.
    const double k = largura / LarguraUtil(false);
    const QFont normal(QStringLiteral("Arial"), 10);
    const double x0 = 10;
    // In portrait k is 1 and the box runs from 60 to 200 mm, the right margin; in landscape k is
    // 277 / 190, about 1.46.
    f.Texto(x0 + 50 * k, y, 140 * k, 26.5, empresa.join(u'\n'), normal, Qt::AlignHCenter | Qt::AlignTop);
    y += 26.5;
    f.Texto(x0, y, largura * 0.6, 8, titulo, QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    f.Texto(x0 + largura * 0.6, y, largura * 0.2, 4, agora, normal, Qt::AlignRight | Qt::AlignVCenter);
    f.Texto(x0 + largura * 0.6, y + 4, largura * 0.28, 4, QStringLiteral("Página ") + QString::number(pagina), normal,
            Qt::AlignRight | Qt::AlignVCenter);
    // Starts k mm after the right-aligned page number and ends at the right margin.
    f.Texto(x0 + largura * 0.88 + k, y + 4, largura * 0.12 - k, 4, QStringLiteral("de ") + QString::number(total),
            normal);
    f.Texto(x0, y + 10, largura, 6, filtro, normal);
    f.Linha(x0, y + 16.5, largura);
}

QStringList Quebrar(const QString &texto, const QFont &fonte, double larguraMm)
{
    // Measured at a hundredth of a millimetre, as the engine lays out.
    QFont f(ui::FonteInstalada(fonte));
    // A 10 pt font becomes 353 pixels; the font must carry a point size, as pointSizeF is -1 for
    // one set in pixels.
    f.setPixelSize(qRound(fonte.pointSizeF() * 25.4 / 72 * 100));
    QStringList out;
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QString p : texto.split(u'\n')) {
        if (p.endsWith(u'\r'))
            p.chop(1);
        if (p.isEmpty()) {
            // A blank line keeps its place, and an empty text gives one empty line.
            out << QString();
            continue;
        }
        QTextLayout layout(p, f);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(larguraMm * 100);
            // Trimming drops the space left at a break, but also any indentation.
            out << p.mid(l.textStart(), l.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

RelatorioPlano::RelatorioPlano(bool paisagem, const QStringList &empresa, const QString &titulo, const QString &filtro)
    : Paisagem(paisagem), L(LarguraUtil(paisagem)), m_titulo(titulo), m_filtro(filtro), m_empresa(empresa),
      m_agora(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))),
      m_fundo((paisagem ? 210 : 297) - 10)
{
}

int RelatorioPlano::Escrever(const QString &arquivo)
{
    FolhaPdf folha(arquivo, Paisagem);
    m_total = Passo(nullptr);
    const int paginas = Passo(&folha);
    folha.Fechar();
    return paginas;
}

int RelatorioPlano::Passo(FolhaPdf *f)
{
    m_f = f;
    m_pagina = 0;
    AbrirPagina();
    Corpo();
    return m_pagina;
}

void RelatorioPlano::AbrirPagina()
{
    ++m_pagina;
    if (m_f) {
        m_f->Pagina();
        Cabecalho(*m_f, Topo, L, m_empresa, m_titulo, m_filtro, m_agora, m_pagina, m_total);
    }
    m_y = Topo + AlturaCabecalho;
    // Cleared before Colunas, so titles printed with Fixa do not count as content.
    m_conteudo = false;
    Colunas();
}

void RelatorioPlano::Banda(double altura, const std::function<void()> &textos)
{
    // A band too tall for even a fresh page is printed there past the bottom margin, instead of
    // leaving a page without bands.
    if (altura > m_fundo - m_y && m_conteudo)
        AbrirPagina();
    Fixa(altura, textos);
    m_conteudo = true;
}

void RelatorioPlano::Fixa(double altura, const std::function<void()> &textos)
{
    // textos is skipped while counting, so it must not change anything the layout depends on.
    if (m_f)
        textos();
    m_y += altura;
}

QString RelatorioPlano::Texto(const data::RowSet &r, int linha, int coluna)
{
    const data::Cell c = r.At(linha, coluna);
    return c.IsNull() ? QString() : QString::fromUtf8(c.Data, c.Length);
}

QString RelatorioPlano::Data(const data::RowSet &r, int linha, int coluna)
{
    const QString s = Texto(r, linha, coluna);
    // 2026-06-15 becomes 15/06/2026, and a time after it is ignored.
    return s.size() < 10 ? QString() : s.mid(8, 2) + u'/' + s.mid(5, 2) + u'/' + s.left(4);
}

QString RelatorioPlano::Dinheiro(const data::RowSet &r, int linha, int coluna)
{
    const QString s = Texto(r, linha, coluna);
    // 1234.5 becomes 1.234,50; a NULL stays blank, while text that is not a number prints as 0,00.
    return s.isEmpty() ? s : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(s.toDouble(), 'f', 2);
}

} // namespace bench
