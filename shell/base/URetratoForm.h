// What a form's inputs held when it was last as stored, to tell at close
// whether the operator changed anything its "Salvar" would write: every
// input control under it (texts, choices, check boxes, check lists, numbers,
// dates, memos, grids of rows kept in memory) and the fields of the rows its
// data-aware controls edit.
//
// A data-aware control or grid counts through its row: the row in edit with
// a field the operator set to another value than the stored one and the one
// shown when the picture was taken, or a control or open cell holding what it
// has not handed to its field yet. So what the form itself sets while it
// loads is not the operator's, and a row posted meanwhile (for a sub-record)
// has nothing to lose.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

namespace data
{
class DataSet;
}

class TRetratoForm
{
public:
    // Takes the picture of what aRaiz's inputs hold now.
    void Tirar(const QWidget *aRaiz);
    bool Tirado() const { return FTirado; }
    // Whether anything under aRaiz differs from the picture; a control made
    // after it counts as unchanged.
    bool Alterado(const QWidget *aRaiz) const;

private:
    struct TControle {
        QPointer<const QWidget> Controle;
        QString Valor;
    };
    struct TLinha {
        QPointer<data::DataSet> Dados;
        QVariantList Valores;
    };
    QList<TControle> FControles;
    QList<TLinha> FLinhas;
    bool FTirado = false;
};
