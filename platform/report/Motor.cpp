/*
 * Lays out a report's bands from top to bottom, in hundredths of a millimetre. Run drives records
 * and groups; each band goes through Imprimir, which decides on page breaks and calls itself for
 * child bands. A break runs FecharPagina and AbrirPagina, and these print the page's own bands
 * through Imprimir again, so m_y, m_tipo and m_linha can change under a caller. The flags
 * m_conteudo and m_cabecalho keep that recursion finite. Emitir and Texto turn elements into
 * Desenho items, which collect in m_page until the page closes; without a sink both return at
 * once.
 */
#include "Motor.h"

#include "CodigoBarras.h"
#include "DataSet.h"
#include "Fontes.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>
#include <utility>

namespace rpt
{

// The wrapped text of one memo. Proxima is the first line not yet placed; it outlives a page
// break, so Distribuir resumes from it.
struct Motor::Linhas {
    const Memo *Elemento = nullptr;
    QStringList Texto;
    double Altura = 0; // of one line, units
    size_t Proxima = 0;
};

namespace
{

constexpr double U = kUnidadesPorMm;

QRectF EmUnidades(const QRectF &mm)
{
    return QRectF(mm.x() * U, mm.y() * U, mm.width() * U, mm.height() * U);
}

// Width and font are both in layout units, so the wrapping does not depend on a device. A word
// wider than the box breaks inside the word. An empty text still gives one empty line, and a blank
// paragraph keeps its height.
QStringList Quebrar(const QString &texto, const QFont &fonte, double largura)
{
    QStringList out;
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragrafo : texto.split(u'\n')) {
        QString p = paragrafo;
        if (p.endsWith(u'\r'))
            p.chop(1);
        if (p.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(p, fonte);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(largura);
            out << p.mid(l.textStart(), l.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

} // namespace

QFont FonteEmUnidades(const QFont &pontos)
{
    QFont f(ui::FonteInstalada(pontos));
    double pt = pontos.pointSizeF();
    if (pt <= 0)
        pt = pontos.pixelSize() * 72.0 / 96.0;
    // Points to millimetres to units: 10 pt is 10 * 25.4 / 72 * 100 = 352.8, so 353 pixels. A font
    // set in pixels has no point size and is first converted at 96 per inch: 16 pixels count as 12
    // pt.
    f.setPixelSize(std::max(1, int(std::lround(pt * 25.4 / 72.0 * U))));
    return f;
}

Motor::Motor(Report &report, PageSink *sink, int totalPaginas) : m_r(report), m_sink(sink), m_total(totalPaginas)
{
    for (Band *b : m_r.AllBands())
        for (const auto &e : b->Elements())
            if (e->Kind() == ElementKind::Total)
                m_totais.push_back(static_cast<Total *>(e.get()));
}

int Motor::Run()
{
    // Totals belong to the report, not to this object: without the reset the drawing pass would
    // start from the sums of the counting pass.
    for (Total *t : m_totais)
        t->Reset();
    data::DataSet *ds = m_r.DataSet();
    if (ds && !ds->Active())
        ds->Open();
    AbrirPagina();
    if (ds && !ds->IsEmpty()) {
        const data::Bookmark marca = ds->GetBookmark();
        const auto &grupos = m_r.Groups();
        const int n = int(grupos.size());
        ds->First();
        // Holds the keys of the record being printed; the loop compares them with those of the
        // next one. Starting at level 0 opens every group for the first record.
        QStringList atuais = Chaves();
        int nivel = 0;
        Band *detalhe = m_r.FindBand(BandType::Detail);
        const bool porRegistro = detalhe && detalhe->Enabled && detalhe->ForceNewPage;
        while (!ds->Eof()) {
            // a record on a page of its own takes its group headers along
            if (porRegistro && m_conteudo)
                NovaPagina();
            // The page was already broken before the group headers, so the detail's own
            // ForceNewPage must be skipped once. Otherwise the headers would stay alone on their
            // page.
            m_detalheJunto = porRegistro;
            for (int l = nivel; l < n; ++l) {
                Zerar(grupos[size_t(l)]->Footer);
                Imprimir(*grupos[size_t(l)]);
            }
            Detalhe();
            ds->Next();
            if (ds->Eof())
                break;
            const QStringList proximas = Chaves();
            // Level n means no group changed. The outermost changed key decides: with two groups,
            // a new inner key gives level 1 and reopens that group alone, while a new outer key
            // gives level 0 and reopens both, even if the inner key repeats.
            nivel = n;
            for (int l = 0; l < n; ++l)
                if (atuais[l] != proximas[l]) {
                    nivel = l;
                    break;
                }
            if (nivel < n) {
                // the footers show the group's last record
                ds->Prior();
                // Closes from the innermost group outwards, the reverse of the order in which the
                // headers open. The Next below returns to the record that starts the new group.
                for (int l = n - 1; l >= nivel; --l)
                    Imprimir(*grupos[size_t(l)]->Footer);
                ds->Next();
            }
            atuais = proximas;
        }
        for (int l = n - 1; l >= 0; --l)
            Imprimir(*grupos[size_t(l)]->Footer);
        if (ds->BookmarkValid(marca))
            ds->GotoBookmark(marca);
    }
    if (Band *s = m_r.FindBand(BandType::Summary))
        Imprimir(*s);
    FecharPagina();
    return m_pagina;
}

// One key per group, outermost first. The separator after each field keeps the pairs "ab", "c" and
// "a", "bc" from giving the same key.
QStringList Motor::Chaves() const
{
    QStringList out;
    for (const Band *g : m_r.Groups()) {
        QString chave;
        for (const QString &campo : g->Expression.split(u';', Qt::SkipEmptyParts))
            chave += m_r.DataSet()->FieldByName(campo.trimmed())->AsString() + QChar(0x1f);
        out << chave;
    }
    return out;
}

// Restarts the totals of a band and its chain of children; null is accepted. Totals in other
// bands, such as the summary, go on adding across groups.
void Motor::Zerar(Band *b)
{
    for (; b; b = b->Child())
        for (const auto &e : b->Elements())
            if (e->Kind() == ElementKind::Total)
                static_cast<Total *>(e.get())->Reset();
}

void Motor::Acumular(data::DataSet *ds)
{
    for (Total *t : m_totais)
        if (t->DataSet == ds)
            t->Accumulate();
}

// The record is added before its band prints, so a running total in the band includes it. Totals
// also advance when the report has no detail band.
void Motor::Detalhe()
{
    Acumular(m_r.DataSet());
    if (Band *d = m_r.FindBand(BandType::Detail))
        Imprimir(*d);
    for (Band *s : m_r.SubDetails())
        SubDetalhe(*s);
}

// Linked when all field pairs match as text. A band with no pairs accepts every record.
bool Motor::Ligado(const Band &b) const
{
    for (const auto &[mestre, detalhe] : b.MasterLink)
        if (m_r.DataSet()->FieldByName(mestre)->AsString() != b.DataSet->FieldByName(detalhe)->AsString())
            return false;
    return true;
}

// Reads the whole detail dataset once per master record, keeping the linked rows: 100 masters and
// 500 details mean 50,000 checks in each pass. The header waits for the first linked row, so a
// master without any prints nothing unless PrintIfEmpty is set.
void Motor::SubDetalhe(Band &b)
{
    data::DataSet *d = b.DataSet;
    if (!d)
        return;
    if (!d->Active())
        d->Open();
    Zerar(b.Footer);
    bool algum = false;
    for (d->First(); !d->Eof(); d->Next()) {
        if (!Ligado(b))
            continue;
        if (!algum && b.Header)
            Imprimir(*b.Header);
        algum = true;
        Acumular(d);
        Imprimir(b);
    }
    if (!algum && b.PrintIfEmpty && b.Header)
        Imprimir(*b.Header);
    if ((algum || b.PrintIfEmpty) && b.Footer)
        Imprimir(*b.Footer);
}

void Motor::AbrirPagina()
{
    ++m_pagina;
    m_page.Number = m_pagina;
    m_page.Items.clear();
    const PageSetup &p = m_r.Page;
    m_y = p.TopMargin * U;
    const Band *rodape = m_r.FindBand(BandType::PageFooter);
    // The lowest point the body may reach, and where the footer starts. With a layout height of
    // 297 mm, a margin of 10 and a footer of 15, it is 27200 units. A disabled footer takes no
    // room.
    m_fundo = (p.LayoutHeight() - p.BottomMargin - (rodape && rodape->Enabled ? rodape->Height : 0)) * U;
    m_conteudo = false;
    m_cabecalho = true;
    if (Band *h = m_r.FindBand(BandType::PageHeader))
        Imprimir(*h);
    m_cabecalho = false;
    // the title is body: a long one runs on to the next pages
    Band *titulo = m_pagina == 1 ? m_r.FindBand(BandType::Title) : nullptr;
    if (titulo)
        Imprimir(*titulo);
    // If the title ran on to another page, the nested AbrirPagina has already printed the column
    // headers there, and m_pagina is past 1; printing them here would repeat them.
    if (!titulo || m_pagina == 1)
        ColunasCabecalho();
}

void Motor::ColunasCabecalho()
{
    if (Band *c = m_r.FindBand(BandType::ColumnHeader)) {
        // After the title the page has content, so without this flag a column header that does not
        // fit would break the page from inside AbrirPagina.
        m_cabecalho = true;
        Imprimir(*c);
        m_cabecalho = false;
    }
}

void Motor::FecharPagina()
{
    if (Band *f = m_r.FindBand(BandType::PageFooter)) {
        m_cabecalho = true;
        m_y = m_fundo;
        Imprimir(*f);
        m_cabecalho = false;
    }
    if (m_sink)
        m_sink->Page(m_r, m_page);
}

void Motor::NovaPagina()
{
    FecharPagina();
    AbrirPagina();
}

// The handler runs before anything is measured, and once per pass, so it must decide the same way
// both times or the page count will differ. A band that is disabled or refused takes its children
// with it.
bool Motor::Imprimir(Band &b)
{
    if (!b.Enabled)
        return false;
    bool imprimir = true;
    if (b.BeforePrint)
        b.BeforePrint(b, imprimir);
    if (!imprimir)
        return false;
    // a child band exports as part of its parent
    const BandType tipo = b.Type == BandType::Child ? m_tipo : b.Type;
    const bool junto = b.Type == BandType::Detail && std::exchange(m_detalheJunto, false);
    if (b.ForceNewPage && m_conteudo && !m_cabecalho && !junto)
        NovaPagina();

    std::vector<Linhas> memos;
    double altura = b.Height * U;
    for (const auto &e : b.Elements()) {
        if (e->Kind() != ElementKind::Memo || !e->Visible || !static_cast<const Memo &>(*e).Stretch)
            continue;
        Linhas l;
        l.Elemento = static_cast<const Memo *>(e.get());
        const QFont fonte = FonteEmUnidades(e->Font);
        l.Texto = Quebrar(e->Text(Ctx()), fonte, e->Rect.width() * U);
        l.Altura = QFontMetricsF(fonte).lineSpacing();
        // The band grows to its lowest memo line: a memo at 2 mm with three lines of 423 units
        // ends at 200 + 1269 = 1469, which replaces a band height of 1000.
        altura = std::max(altura, e->Rect.y() * U + l.Altura * double(l.Texto.size()));
        memos.push_back(std::move(l));
    }
    // Moves the whole band to a new page. On a page still without body content a break would gain
    // no room, and would repeat forever.
    if (altura > m_fundo - m_y && m_conteudo && !m_cabecalho)
        NovaPagina();
    // Set after the possible breaks, because the footer and header they print leave their own type
    // here.
    m_tipo = tipo;
    // A band without stretching memos cannot be split, so it prints whole even when taller than
    // the page.
    if (memos.empty() || altura <= m_fundo - m_y || m_cabecalho) {
        Emitir(b, m_y);
        for (Linhas &l : memos)
            for (; l.Proxima < size_t(l.Texto.size()); ++l.Proxima)
                Texto(*l.Elemento,
                      QRectF(l.Elemento->Rect.x() * U, m_y + l.Elemento->Rect.y() * U + l.Altura * double(l.Proxima),
                             l.Elemento->Rect.width() * U, l.Altura),
                      l.Texto[qsizetype(l.Proxima)],
                      int(l.Elemento->Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        m_y += altura;
    } else {
        Distribuir(b, memos);
    }
    m_tipo = tipo;
    if (!m_cabecalho)
        m_conteudo = true;
    ++m_linha;
    if (Band *c = b.Child())
        Imprimir(*c);
    return true;
}

// A band whose memos run past the page: the lines that fit stay, the rest
// continue at the top of the next pages, never cutting a line in two.
void Motor::Distribuir(Band &b, std::vector<Linhas> &memos)
{
    bool primeiro = true;
    const BandType tipo = m_tipo;
    for (;;) {
        m_tipo = tipo;
        if (primeiro)
            Emitir(b, m_y);
        const double disponivel = m_fundo - m_y;
        // The first piece takes the band's height, up to the space left; later pieces take just
        // what their lines need.
        double usado = primeiro ? std::min(b.Height * U, disponivel) : 0;
        bool faltam = false, algum = false;
        for (Linhas &l : memos) {
            const double base = primeiro ? l.Elemento->Rect.y() * U : 0;
            const size_t restantes = size_t(l.Texto.size()) - l.Proxima;
            // Whole lines that fit: with 1000 units left, a memo starting at 200 and lines of 423,
            // floor(800 / 423) gives 1. The test avoids converting a negative number to size_t.
            size_t cabem = disponivel > base ? size_t(std::floor((disponivel - base) / l.Altura)) : 0;
            cabem = std::min(cabem, restantes);
            for (size_t i = 0; i < cabem; ++i)
                Texto(*l.Elemento,
                      QRectF(l.Elemento->Rect.x() * U, m_y + base + l.Altura * double(i), l.Elemento->Rect.width() * U,
                             l.Altura),
                      l.Texto[qsizetype(l.Proxima + i)],
                      int(l.Elemento->Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
            l.Proxima += cabem;
            algum = algum || cabem > 0;
            usado = std::max(usado, base + l.Altura * double(cabem));
            faltam = faltam || l.Proxima < size_t(l.Texto.size());
        }
        m_y += usado;
        if (!faltam)
            return;
        if (!algum && !primeiro) {
            // a line taller than a whole page: print it anyway rather than loop
            for (Linhas &l : memos)
                if (l.Proxima < size_t(l.Texto.size()))
                    ++l.Proxima;
        }
        m_conteudo = true;
        NovaPagina();
        primeiro = false;
    }
}

void Motor::Emitir(const Band &b, double topo)
{
    if (!m_sink)
        return;
    // Recorded before the elements, since items are painted in order and the fill must lie under
    // them.
    if (b.Color.isValid()) {
        // a filled box with no outline: not a text, so no cell of the row exports
        Desenho fundo;
        fundo.Kind = Desenho::Retangulo;
        fundo.Style = Qt::NoPen;
        fundo.Rect = QRectF(m_r.Page.LeftMargin * U, topo, m_r.Page.PrintableWidth() * U, b.Height * U);
        fundo.BackColor = b.Color;
        Registrar(std::move(fundo));
    }
    for (const auto &e : b.Elements()) {
        if (!e->Visible)
            continue;
        if (e->Kind() == ElementKind::Memo && static_cast<const Memo &>(*e).Stretch)
            continue;
        QRectF r = EmUnidades(e->Rect);
        r.translate(m_r.Page.LeftMargin * U, topo);
        EmitirElemento(*e, r);
    }
}

void Motor::Registrar(Desenho &&d)
{
    d.Row = m_linha;
    d.Band = m_tipo;
    m_page.Items.push_back(std::move(d));
}

void Motor::Texto(const Element &e, const QRectF &r, const QString &texto, int flags)
{
    if (!m_sink)
        return;
    Desenho d;
    d.Kind = Desenho::Texto;
    d.Rect = r;
    d.Text = texto;
    d.Font = FonteEmUnidades(e.Font);
    d.Color = e.Color;
    d.BackColor = e.BackColor;
    d.Flags = flags;
    d.Frame = e.Frame;
    d.Value = e.Value();
    // Lines of stretching memos arrive measured from the band's left edge; for other elements
    // Emitir has already added the margin.
    if (e.Kind() == ElementKind::Memo && static_cast<const Memo &>(e).Stretch)
        d.Rect.translate(m_r.Page.LeftMargin * U, 0);
    Registrar(std::move(d));
}

void Motor::EmitirElemento(const Element &e, const QRectF &r)
{
    Desenho d;
    d.Rect = r;
    d.Color = e.Color;
    d.BackColor = e.BackColor;
    d.Frame = e.Frame;
    switch (e.Kind()) {
    case ElementKind::Image: {
        const auto &img = static_cast<const Image &>(e);
        if (img.Picture.isNull())
            return;
        d.Kind = Desenho::Figura;
        d.Picture = img.Picture;
        // Unstretched pictures count 96 pixels per inch, so 96 pixels become 2540 units.
        QSizeF tamanho = img.Stretch ? r.size() : QSizeF(img.Picture.size()) * (U * 25.4 / 96.0);
        // Stretch alone fills the box and may distort; with Center it keeps the proportions, so a
        // 200 x 100 picture in a 4000 x 4000 box becomes 4000 x 2000. Without Stretch the natural
        // size is kept, centred or at the top left.
        if (img.Center || !img.Stretch) {
            if (img.Stretch)
                tamanho = QSizeF(img.Picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
            d.Rect = QRectF(QPointF(0, 0), tamanho);
            d.Rect.moveCenter(r.center());
            if (!img.Center)
                d.Rect.moveTopLeft(r.topLeft());
        }
        break;
    }
    case ElementKind::Shape: {
        const auto &s = static_cast<const Shape &>(e);
        d.Pen = s.PenWidth * U;
        d.Style = s.Style;
        if (s.Kind == Shape::Rectangle) {
            d.Kind = Desenho::Retangulo;
        } else {
            d.Kind = Desenho::Linha;
            d.Rect = s.Kind == Shape::HorizontalLine ? QRectF(r.left(), r.center().y(), r.width(), 0)
                                                     : QRectF(r.center().x(), r.top(), 0, r.height());
        }
        break;
    }
    case ElementKind::BarCode: {
        const QString texto = e.Text(Ctx());
        if (texto.isEmpty())
            return;
        d.Kind = Desenho::Barras;
        d.Bars = CodificarBarras(static_cast<const BarCode &>(e).Symbology, texto);
        d.Text = texto;
        break;
    }
    default:
        Texto(e, r, e.Text(Ctx()), int(e.Alignment) | (e.WordWrap ? Qt::TextWordWrap : 0));
        // Texto has already recorded its item; falling through to Registrar would add a second
        // one.
        return;
    }
    Registrar(std::move(d));
}

} // namespace rpt
