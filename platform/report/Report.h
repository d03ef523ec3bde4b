// The banded report: a page in millimetres, bands (title, page header with
// child bands, column header, group headers and footers, detail, sub-details
// over a master link, summary, page footer) holding elements, and a dataset
// whose records drive the detail. Prepare counts the pages (first pass);
// Render lays the pages out again, now knowing the page count, and hands each
// page to a sink as soon as it is full, so memory does not grow with pages.
#pragma once

#include "Elementos.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

namespace rpt
{

class PageSink;

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    double Width = 210, Height = 297; // the paper in portrait (A4), mm
    Orientation Orient = Orientation::Portrait;
    double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10;
    // Two copies of a half-height page on one sheet, with a cut line between.
    bool TwoCopies = false;

    double PaperWidth() const { return Orient == Orientation::Portrait ? Width : Height; }
    double PaperHeight() const { return Orient == Orientation::Portrait ? Height : Width; }
    // The height one copy lays out on.
    double LayoutHeight() const { return TwoCopies ? PaperHeight() / 2 : PaperHeight(); }
    double PrintableWidth() const { return PaperWidth() - LeftMargin - RightMargin; }
};

enum class BandType {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetail,
    GroupFooter,
    Summary,
    PageFooter,
    Child
};

class Band
{
public:
    // `fonte`: the font new elements start with (the report's), when given.
    Band(BandType type, double height, const QFont *fonte = nullptr) : Type(type), Height(height), m_fonte(fonte) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandType Type;
    QString Name;
    double Height; // mm; grows with stretching memos
    bool Enabled = true;
    QColor Color; // the band's background; invalid: none
    // Starts a new page before printing (per record on a detail, per group on a header).
    bool ForceNewPage = false;
    // Runs before each print: may change texts, colours or visibility, or
    // clear `imprimir` to skip the band this time.
    std::function<void(Band &, bool &imprimir)> BeforePrint;

    // The band printed right after this one (child bands), created on demand.
    Band *AddChild(double height);
    Band *Child() const { return m_child.get(); }

    // Group header: the fields (names separated by ';') whose change starts a group.
    QString Expression;
    Band *Footer = nullptr; // group footer, sub-detail footer
    Band *Header = nullptr; // sub-detail header

    // Sub-detail: its dataset, the pairs (master field, detail field) that must
    // hold equal values (none when the dataset follows the master by itself),
    // and whether its header and footer print for a master without details.
    data::DataSet *DataSet = nullptr;
    std::vector<std::pair<QString, QString>> MasterLink;
    bool PrintIfEmpty = false;

    const std::vector<std::unique_ptr<Element>> &Elements() const { return m_elements; }
    template <class T> T *Add(double x, double y, double w, double h)
    {
        auto e = std::make_unique<T>();
        e->Rect = QRectF(x, y, w, h);
        if (m_fonte)
            e->Font = *m_fonte;
        T *p = e.get();
        m_elements.push_back(std::move(e));
        return p;
    }
    Label *AddLabel(double x, double y, double w, double h, const QString &caption);
    FieldElement *AddField(double x, double y, double w, double h, data::DataSet *ds, const QString &field,
                           const QString &mask = QString());
    Element *FindElement(const QString &name) const;

private:
    std::vector<std::unique_ptr<Element>> m_elements;
    std::unique_ptr<Band> m_child;
    const QFont *m_fonte;
};

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    PageSetup Page;
    QString Title; // the document's name (preview caption, PDF title)
    // The font of the elements added from then on (one set before stays as it was).
    QFont Font = QFont(QStringLiteral("Arial"), 10);

    data::DataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(data::DataSet *ds) { m_dataSet = ds; }

    // One band of a kind that appears once (title, page header, column header,
    // detail, summary, page footer); asking again answers the same band.
    Band *AddBand(BandType type, double height);
    Band *FindBand(BandType type) const;
    // A group on fields of the report's dataset, outermost first; its footer
    // is created with it (height 0 prints nothing unless something is added).
    Band *AddGroup(const QString &fields, double headerHeight, double footerHeight = 0);
    const std::vector<Band *> &Groups() const { return m_groups; }
    // A sub-detail printed after each master record, in order of creation.
    Band *AddSubDetail(data::DataSet *ds, double height);
    // The header printed before a sub-detail's first row, and its footer.
    Band *AddSubDetailHeader(Band *subDetail, double height);
    Band *AddSubDetailFooter(Band *subDetail, double height);
    const std::vector<Band *> &SubDetails() const { return m_subDetails; }
    // Every band that prints, children included, for searches.
    std::vector<Band *> AllBands() const;
    Element *FindElement(const QString &name) const;

    // Variables that labels name in square brackets.
    void SetVariable(const QString &name, const QString &value) { m_variables.insert(name, value); }
    QString Variable(const QString &name) const { return m_variables.value(name); }
    bool HasVariable(const QString &name) const { return m_variables.contains(name); }

    // Counts the pages (opening the dataset when closed); answers the count.
    int Prepare();
    int PageCount() const { return m_pageCount; }
    bool Prepared() const { return m_pageCount > 0; }
    // Lays the pages out and gives them to the sink (preparing first when needed).
    void Render(PageSink &sink);
    // The dataset has no record to print.
    bool IsEmpty();

private:
    data::DataSet *m_dataSet = nullptr;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<Band *> m_groups, m_subDetails;
    QHash<QString, QString> m_variables;
    int m_pageCount = 0;
};

} // namespace rpt
