#include "URetratoForm.h"

#include "ComboBoxEx2.h"
#include "DBGridEx.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "Field.h"
#include "FieldLink.h"
#include "Query.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <functional>
#include <optional>

namespace
{

// The links under aRaiz bound to a data source.
QList<const data::FieldLink *> Ligacoes(const QWidget *aRaiz)
{
    QList<const data::FieldLink *> ligacoes;
    for (const data::FieldLink *l : aRaiz->findChildren<data::FieldLink *>())
        if (l->GetDataSource())
            ligacoes << l;
    return ligacoes;
}

// The controls those links belong to: the nearest widget above each.
QSet<const QWidget *> Ligados(const QList<const data::FieldLink *> &aLigacoes)
{
    QSet<const QWidget *> ligados;
    for (const data::FieldLink *l : aLigacoes) {
        QObject *o = l->parent();
        while (o && !o->isWidgetType())
            o = o->parent();
        if (o)
            ligados.insert(static_cast<const QWidget *>(o));
    }
    return ligados;
}

// Every cell's text and check mark of a list or grid.
QString ConteudoDaGrade(const QAbstractItemView *aGrade)
{
    const QAbstractItemModel *m = aGrade->model();
    if (!m)
        return {};
    QStringList celulas;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            celulas << m->data(i, Qt::DisplayRole).toString() + QLatin1Char('\x1e') +
                           QString::number(m->data(i, Qt::CheckStateRole).toInt());
        }
    return QString::number(m->rowCount()) + QLatin1Char('\x1f') + celulas.join(QLatin1Char('\x1f'));
}

enum class TTipo { Entrada, Fora, Conteiner };

// What an input control holds, as one text; Fora for a control whose value is
// no work of the form's (a button, a grid over stored rows), Conteiner for
// one whose children may hold inputs.
TTipo Valor(const QWidget *w, QString &aValor)
{
    if (const auto *c = qobject_cast<const QComboBox *>(w)) {
        // A choice item is its code: a list read again with an entry put
        // before it, or renamed, still holds the same choice.
        const QString texto = c->currentText();
        aValor = texto.contains(QLatin1Char(']')) ? QLatin1Char('[') + TComboBoxEx2::CodeOf(texto)
                                                  : QString::number(c->currentIndex()) + QLatin1Char('\x1f') + texto;
        return TTipo::Entrada;
    }
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        if (!b->isCheckable())
            return TTipo::Fora;
        aValor = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return TTipo::Entrada;
    }
    if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
        aValor = e->text();
        return TTipo::Entrada;
    }
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w)) {
        aValor = s->text();
        return TTipo::Entrada;
    }
    if (const auto *t = qobject_cast<const QPlainTextEdit *>(w)) {
        aValor = t->toPlainText();
        return TTipo::Entrada;
    }
    if (const auto *t = qobject_cast<const QTextEdit *>(w)) {
        aValor = t->toPlainText();
        return TTipo::Entrada;
    }
    if (const auto *v = qobject_cast<const QAbstractItemView *>(w)) {
        // Rows of the database are stored by the grid's own actions.
        if (const auto *g = qobject_cast<const TDBGridEx *>(v))
            if (const data::DataSource *fonte = g->DatasetModel() ? g->DatasetModel()->Source() : nullptr;
                fonte && qobject_cast<const data::Query *>(fonte->GetDataSet()))
                return TTipo::Fora;
        aValor = ConteudoDaGrade(v);
        return TTipo::Entrada;
    }
    return TTipo::Conteiner;
}

// Each input control under aRaiz with its value; the data-aware ones, and
// whatever is inside an input (a combo's list, a grid's open cell), left out.
void Percorrer(const QWidget *aRaiz, const QSet<const QWidget *> &aLigados,
               const std::function<void(const QWidget *, const QString &)> &aVisitar)
{
    for (const QObject *o : aRaiz->children()) {
        if (!o->isWidgetType())
            continue;
        const auto *w = static_cast<const QWidget *>(o);
        if (w->isWindow() || aLigados.contains(w))
            continue;
        QString v;
        switch (Valor(w, v)) {
        case TTipo::Entrada:
            aVisitar(w, v);
            break;
        case TTipo::Fora:
            break;
        case TTipo::Conteiner:
            Percorrer(w, aLigados, aVisitar);
            break;
        }
    }
}

// The rows the form's data-aware controls and grids edit.
QList<data::DataSet *> Linhas(const QWidget *aRaiz, const QList<const data::FieldLink *> &aLigacoes)
{
    QList<data::DataSet *> linhas;
    const auto juntar = [&linhas](data::DataSet *ds) {
        if (ds && !linhas.contains(ds))
            linhas << ds;
    };
    for (const data::FieldLink *l : aLigacoes)
        juntar(l->GetDataSet());
    for (const TDBGridEx *g : aRaiz->findChildren<TDBGridEx *>())
        if (const data::DataSource *fonte = g->DatasetModel() ? g->DatasetModel()->Source() : nullptr)
            juntar(fonte->GetDataSet());
    return linhas;
}

// A grid's open cell holding what the operator typed.
bool DigitadoNaGrade(const QWidget *aRaiz)
{
    for (const QAbstractItemView *v : aRaiz->findChildren<QAbstractItemView *>())
        for (const QLineEdit *e : v->findChildren<QLineEdit *>())
            if (e->isVisible() && e->isModified())
                return true;
    return false;
}

QVariantList ValoresDaLinha(const data::DataSet &ds)
{
    QVariantList v;
    if (ds.Active())
        for (const auto &f : ds.Fields())
            v << f->Value();
    return v;
}

} // namespace

void TRetratoForm::Tirar(const QWidget *aRaiz)
{
    FControles.clear();
    FLinhas.clear();
    const QList<const data::FieldLink *> ligacoes = Ligacoes(aRaiz);
    Percorrer(aRaiz, Ligados(ligacoes), [this](const QWidget *w, const QString &v) { FControles.append({w, v}); });
    for (data::DataSet *ds : Linhas(aRaiz, ligacoes))
        FLinhas.append({ds, ValoresDaLinha(*ds)});
    FTirado = true;
}

bool TRetratoForm::Alterado(const QWidget *aRaiz) const
{
    for (const TControle &c : FControles) {
        QString agora;
        if (c.Controle && Valor(c.Controle, agora) == TTipo::Entrada && agora != c.Valor)
            return true;
    }
    const QList<const data::FieldLink *> ligacoes = Ligacoes(aRaiz);
    for (const data::FieldLink *l : ligacoes)
        if (l->Modified() && l->GetDataSet() && l->GetDataSet()->Editing())
            return true;
    if (DigitadoNaGrade(aRaiz))
        return true;
    for (data::DataSet *ds : Linhas(aRaiz, ligacoes)) {
        if (!ds->Active() || !ds->Editing())
            continue;
        QVariantList antes;
        for (const TLinha &l : FLinhas)
            if (l.Dados == ds)
                antes = l.Valores;
        const bool mesmaLinha = antes.size() == ds->FieldCount();
        for (const auto &f : ds->Fields()) {
            if (!f->Modified())
                continue;
            const QVariant v = f->Value();
            // Set back to what is stored, or to what the form showed at first.
            if (ds->State() != data::DataSetState::Insert && v == f->OldValue())
                continue;
            if (mesmaLinha && v == antes.at(f->Index()))
                continue;
            return true;
        }
    }
    return false;
}
