/*
 * Builds a report as a list of bands with their elements, and runs it through Motor. m_bands owns
 * every top-level band, while m_groups, m_subDetails and the Header and Footer links point into
 * it. Rendering takes two passes, because the page total must be known before the first page is
 * drawn.
 */
#include "Report.h"

#include "DataSet.h"
#include "Motor.h"
#include "Pagina.h"

namespace rpt
{

// A band has one child: a second call returns the existing one and ignores the height. Longer
// chains are built by calling this on the child.
Band *Band::AddChild(double height)
{
    if (!m_child)
        m_child = std::make_unique<Band>(BandType::Child, height, m_fonte);
    return m_child.get();
}

Label *Band::AddLabel(double x, double y, double w, double h, const QString &caption)
{
    Label *l = Add<Label>(x, y, w, h);
    l->Caption = caption;
    return l;
}

FieldElement *Band::AddField(double x, double y, double w, double h, data::DataSet *ds, const QString &field,
                             const QString &mask)
{
    FieldElement *f = Add<FieldElement>(x, y, w, h);
    f->DataSet = ds;
    f->FieldName = field;
    f->Mask = mask;
    return f;
}

Element *Band::FindElement(const QString &name) const
{
    for (const auto &e : m_elements)
        if (e->Name == name)
            return e.get();
    return m_child ? m_child->FindElement(name) : nullptr;
}

Report::Report() = default;
Report::~Report() = default;

// One band per type: a repeated call returns the first, with its original height. Groups and
// subdetails bypass this, as there may be several.
Band *Report::AddBand(BandType type, double height)
{
    if (Band *b = FindBand(type))
        return b;
    m_bands.push_back(std::make_unique<Band>(type, height, &Font));
    return m_bands.back().get();
}

Band *Report::FindBand(BandType type) const
{
    for (const auto &b : m_bands)
        if (b->Type == type)
            return b.get();
    return nullptr;
}

// Call order is nesting order, outermost first. Fields are separated by semicolons. The footer is
// created even if unused, since Motor dereferences it unchecked.
Band *Report::AddGroup(const QString &fields, double headerHeight, double footerHeight)
{
    m_bands.push_back(std::make_unique<Band>(BandType::GroupHeader, headerHeight, &Font));
    Band *h = m_bands.back().get();
    h->Expression = fields;
    m_bands.push_back(std::make_unique<Band>(BandType::GroupFooter, footerHeight, &Font));
    h->Footer = m_bands.back().get();
    m_groups.push_back(h);
    return h;
}

Band *Report::AddSubDetail(data::DataSet *ds, double height)
{
    m_bands.push_back(std::make_unique<Band>(BandType::SubDetail, height, &Font));
    Band *b = m_bands.back().get();
    b->DataSet = ds;
    m_subDetails.push_back(b);
    return b;
}

// Kept out of m_groups, so Motor prints it with its subdetail and not on a key change.
Band *Report::AddSubDetailHeader(Band *subDetail, double height)
{
    m_bands.push_back(std::make_unique<Band>(BandType::GroupHeader, height, &Font));
    subDetail->Header = m_bands.back().get();
    return subDetail->Header;
}

Band *Report::AddSubDetailFooter(Band *subDetail, double height)
{
    m_bands.push_back(std::make_unique<Band>(BandType::GroupFooter, height, &Font));
    subDetail->Footer = m_bands.back().get();
    return subDetail->Footer;
}

std::vector<Band *> Report::AllBands() const
{
    std::vector<Band *> out;
    for (const auto &b : m_bands)
        for (Band *x = b.get(); x; x = x->Child())
            out.push_back(x);
    return out;
}

Element *Report::FindElement(const QString &name) const
{
    for (const auto &b : m_bands)
        if (Element *e = b->FindElement(name))
            return e;
    return nullptr;
}

// Without a dataset the answer is false: such a report still prints its page bands and summary.
bool Report::IsEmpty()
{
    if (!m_dataSet)
        return false;
    if (!m_dataSet->Active())
        m_dataSet->Open();
    return m_dataSet->IsEmpty();
}

int Report::Prepare()
{
    m_pageCount = Motor(*this, nullptr, 0).Run();
    return m_pageCount;
}

// An earlier count is reused. If the sink throws, Finish is not reached.
void Report::Render(PageSink &sink)
{
    if (!Prepared())
        Prepare();
    Motor(*this, &sink, m_pageCount).Run();
    sink.Finish(*this);
}

} // namespace rpt
