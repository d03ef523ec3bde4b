// What a band prints: labels, fields, memos, pictures, frames and lines,
// system data (date, time, page numbers), bar codes and totals. Positions and
// sizes are in millimetres from the band's top-left corner; fonts in points.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace data
{
class DataSet;
class Field;
} // namespace data

namespace rpt
{

class Report;

// What an element knows while it is printed.
struct Contexto {
    const Report *Relatorio = nullptr;
    int Pagina = 0;       // from 1
    int TotalPaginas = 0; // 0 in the counting pass
};

enum class ElementKind { Label, Field, Memo, Image, Shape, SystemData, BarCode, Total };

class Element
{
public:
    explicit Element(ElementKind kind) : m_kind(kind) {}
    virtual ~Element() = default;
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    ElementKind Kind() const { return m_kind; }
    // The text printed (and exported); empty for pictures and shapes.
    virtual QString Text(const Contexto &) const { return QString(); }
    // The value a spreadsheet export writes (a number stays a number).
    virtual QVariant Value() const { return QVariant(); }

    QString Name;
    QRectF Rect; // mm, from the band's corner
    QFont Font = QFont(QStringLiteral("Arial"), 10);
    QColor Color = Qt::black;
    QColor BackColor; // invalid: transparent
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool Visible = true;
    bool WordWrap = false;
    bool Frame = false; // a thin frame around the element

private:
    ElementKind m_kind;
};

// Fixed text; "[nome]" is replaced by the report's variable of that name, and
// "[Page#]", "[TotalPages#]", "[Date]" and "[Time]" by the page data.
class Label : public Element
{
public:
    Label() : Element(ElementKind::Label) {}
    QString Text(const Contexto &c) const override;
    QString Caption;
};

// A field of a dataset at its current record, through an optional mask.
class FieldElement : public Element
{
public:
    FieldElement() : Element(ElementKind::Field) {}
    QString Text(const Contexto &c) const override;
    QVariant Value() const override;
    data::Field *CampoAtual() const;
    data::DataSet *DataSet = nullptr;
    QString FieldName;
    QString Mask;
};

// Several lines of text (or a field's text); with Stretch the band grows to
// hold every line, and lines that do not fit continue on the next page.
class Memo : public Element
{
public:
    Memo() : Element(ElementKind::Memo)
    {
        WordWrap = true;
        Alignment = Qt::AlignLeft | Qt::AlignTop;
    }
    QString Text(const Contexto &c) const override;
    QStringList Lines;
    data::DataSet *DataSet = nullptr; // with FieldName: the field's text instead of Lines
    QString FieldName;
    bool Stretch = false;
};

class Image : public Element
{
public:
    Image() : Element(ElementKind::Image) {}
    QImage Picture;
    bool Stretch = true; // fill the element's box (keeping the proportions when Center is set)
    bool Center = true;
};

class Shape : public Element
{
public:
    enum Forma { Rectangle, HorizontalLine, VerticalLine };
    Shape() : Element(ElementKind::Shape) {}
    Forma Kind = Rectangle;
    double PenWidth = 0.2; // mm
    Qt::PenStyle Style = Qt::SolidLine;
};

class SystemData : public Element
{
public:
    enum Dado { Date, Time, DateTime, PageNumber, PageCount };
    SystemData() : Element(ElementKind::SystemData) {}
    QString Text(const Contexto &c) const override;
    Dado Data = Date;
    QString Prefix; // printed before the value ("Página ", "de ")
};

// A linear bar code (Code 128 unless told otherwise, a zint symbology number),
// the text fixed or from a field.
class BarCode : public Element
{
public:
    BarCode() : Element(ElementKind::BarCode) {}
    QString Text(const Contexto &c) const override;
    int Symbology = 20; // zint's BARCODE_CODE128
    QString Data;
    data::DataSet *DataSet = nullptr;
    QString FieldName;
};

// A running total of a field: summed, counted, averaged or the least or
// greatest value over the records of its dataset printed since the total was
// last reset (the start of its group, or of the report).
class Total : public Element
{
public:
    enum Funcao { Sum, Count, Average, Min, Max };
    Total() : Element(ElementKind::Total) { Alignment = Qt::AlignRight | Qt::AlignVCenter; }
    QString Text(const Contexto &c) const override;
    QVariant Value() const override;
    void Reset();
    void Accumulate();
    data::DataSet *DataSet = nullptr;
    QString FieldName;
    Funcao Function = Sum;
    QString Mask;

private:
    QVariant m_soma; // Currency, qint64 or double, as the field holds
    QVariant m_min, m_max;
    qint64 m_contagem = 0;
};

} // namespace rpt
