// One index of a declared table.
#pragma once

#include <QString>
#include <QStringList>

enum class TIndexKind { ikIndex, ikUnique };

class TIndice
{
public:
    QString Nome;
    QString Tabela;
    TIndexKind IndexKind = TIndexKind::ikIndex;
    QStringList Campos;
    // The column added last; Campos keeps every added column in call order, which is the index's
    // column order.
    QString Campo;

    void AddCampo(const QString &campo)
    {
        Campo = campo;
        Campos.append(campo);
    }
};
