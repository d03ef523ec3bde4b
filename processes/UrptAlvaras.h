// The printout of the permits view with every kind: A4 landscape, one line
// per client with each kind's situation and expiry date, in the grid's order,
// and the counters per kind at the end.
#pragma once

#include "ufrmAlvaras.h"

class QWidget;

// Previews the printout; an empty view only says "Não existe dados para exibir.".
void ImprimirAlvaras(const TModeloAlvaras &Modelo, const TContadoresAlvaras &Contagem, const QDate &Hoje,
                     QWidget *parent);
