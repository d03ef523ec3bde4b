// The client record's typing filters and the keys of its sub-record grids.
#include "UfchPessoas.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "UListaMembros.h"

bool TfchPessoas::DBEditEx3KeyPress(QChar aCaracter)
{
    return (aCaracter >= QLatin1Char('0') && aCaracter <= QLatin1Char('9')) || aCaracter == QLatin1Char('-') ||
           aCaracter == QLatin1Char('.') || aCaracter == QLatin1Char('/');
}

void TfchPessoas::CriarFiltrosDeTeclas()
{
    // Status, classification and licence change only through their list: an
    // arrow key on a focused combo must not change a client's status.
    for (TComboBoxEx2 *c : {cbStatus, cbClassificacao, cbLicencaAMA})
        if (c)
            c->SetSomentePelaLista(true);
    // Backspace and the other control keys are never filtered.
    for (TDBEditEx *e : {DBEditEx3, edtRgIe})
        e->SetFiltroCaracter(&TfchPessoas::DBEditEx3KeyPress);
    // Partners and installment plans are edited through their buttons and a
    // double click only.
    for (TListaMembros *m : {lmSocios, lmParcelamentos})
        m->SemTeclas();
}

bool TfchPessoas::ConferirAntesDeGravar()
{
    // A new person passes every check before it is first stored; an existing
    // one is stored by the post's own rules, so older data that a check would
    // refuse does not block its sub-records or its regimes.
    if (FNovo)
        return Validar();
    GravarControles();
    return true;
}
