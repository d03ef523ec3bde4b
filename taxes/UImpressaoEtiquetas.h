// Printing guide labels: rows of labels side by side on the roll, each label
// with two lines of the client's name, the tax, the competence and the bar
// code, laid out from the settings of the label family's group.
#pragma once

#include "UConfigEtiqueta.h"

#include <QList>
#include <QString>

namespace dev
{
class ImpressoraEtiqueta;
}

struct TLinhaEtiqueta {
    QString razaoSocial, imposto, competencia, codBarras;
};

// Bar widths on PPLA (the other languages always print 2 and 2).
struct TBarrasPpla {
    int Larga = 2, Fina = 2;
};

// Lays one label out at column n (1-based) on the active printer.
void ImprimirEtiqueta(dev::ImpressoraEtiqueta &Etq, const TConfigEtiqueta &Cfg, const TLinhaEtiqueta &Linha, int n,
                      TBarrasPpla Barras);
// `copias` labels per row, rows of qtdeColunas sent one at a time, an
// incomplete last row sent as well. The printer must be active.
void ImprimirEtiquetas(dev::ImpressoraEtiqueta &Etq, const TConfigEtiqueta &Cfg, const QList<TLinhaEtiqueta> &Linhas,
                       int copias, TBarrasPpla Barras);
