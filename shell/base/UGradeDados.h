// The read-only grid of the list, look-up and master-detail forms: one column
// per visible field of its data source, whole-row selection, rows striped in
// the tooltip colour, columns the operator may move, resize and hide (through
// the header's menu). Its layout survives the model being rebuilt (a search
// that changes the row count), and the operator's own changes are announced
// so that the form can store them.
#pragma once

#include "DBGridEx.h"

namespace data
{
class DataSet;
}

class TGradeDados : public TDBGridEx
{
    Q_OBJECT
public:
    explicit TGradeDados(QWidget *parent = nullptr);

    // Shows the source's dataset (see TDBGridEx) and keeps the layout across
    // the model's resets.
    void SetDataSource(data::DataSource *source);
    data::DataSource *DataSource() const { return m_source; }
    // The dataset shown; null when none.
    data::DataSet *DataSet() const;

    // The field shown in a column (by logical index); empty when none.
    QString CampoDaColuna(int coluna) const;
    // Shows the dataset's sort ("campo" or "campo:D") as the header's indicator.
    void MostrarOrdem(const QString &indexFieldNames);
    // The dataset sort the header's indicator stands for; empty when none.
    QString OrdemDoIndicador() const;
    // Column widths from the fields' display widths (in characters, at most 70),
    // and never narrower than the title or the rows on screen.
    void AjustarLarguras();
    // Column widths from each column's title and the rows on screen.
    void AjustarAoConteudo();
    // A grid shown before it has rows (a list's first record yet to come):
    // fits the columns again when rows first arrive, unless the operator has
    // set the layout by then.
    void AjustarQuandoChegaremLinhas();

    // Layout changes made by code, not announced; the layout is taken once at the end.
    class Silencio
    {
    public:
        explicit Silencio(TGradeDados *g) : m_g(g) { ++m_g->m_silencio; }
        ~Silencio()
        {
            if (--m_g->m_silencio == 0)
                m_g->Fotografar();
        }
        Silencio(const Silencio &) = delete;
        Silencio &operator=(const Silencio &) = delete;

    private:
        TGradeDados *m_g;
    };

Q_SIGNALS:
    // The operator clicked a column's header.
    void ColunaClicada(const QString &campo);
    // The operator moved, resized, hid or showed a column.
    void LayoutAlterado();

private:
    void MenuCabecalho(const QPoint &pos);
    void Anunciar();
    // Keeps the current layout to give back after the model is rebuilt.
    void Fotografar();

    int m_silencio = 0;
    int m_resetando = 0;
    bool m_operadorMexeu = false;
    QMetaObject::Connection m_aoChegarem[3];
    QString m_layout;
    data::DataSource *m_source = nullptr;
};
