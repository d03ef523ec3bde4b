// Fiscal regimes and the copies of their taxes and obligations held by each
// client. A regime belongs to one sphere (federal, state, municipal,
// personnel); a client points at one regime per sphere. Saving a regime
// rewrites its own sets and carries every addition and removal to all its
// clients; the per-client form rewrites one client's sets. Codes reach SQL
// only as integers.
#pragma once

#include <QList>
#include <QString>
#include <array>

namespace data
{
class Connection;
}

// The four spheres, in this order everywhere.
enum TEsferaRegime { erFederal = 0, erEstadual = 1, erMunicipal = 2, erPessoal = 3 };
inline constexpr int QtdeEsferas = 4;

struct TDadosEsfera {
    const char *Tipo;   // "F", "E", "M", "P": regimes_fiscais.tipo and impostos.tipo
    const char *Item;   // "[F] Federal"
    const char *Coluna; // the client column, "idRegimeFiscalFederal"
    const char *Lista;  // the tax list's caption, "Imp. Federal"
};
const TDadosEsfera &DadosEsfera(int aEsfera);
// The sphere of a kind letter ("F" ...); -1 for any other text.
int EsferaDoTipo(const QString &aTipo);

// A check-list item: the text "[07] NOME" and whether it is ticked.
struct TItemMarcado {
    QString Texto;
    bool Marcado = false;
    bool operator==(const TItemMarcado &) const = default;
};
using TItensMarcados = QList<TItemMarcado>;

// "[" + id with "0" on the left to two digits + "] " + name.
QString ItemDeCatalogo(qint64 aId, const QString &aNome);
// The item's code as a number: false for an item without a code (skipped);
// a code that is not a number counts as 0.
bool CodigoDoItem(const QString &aItem, qint64 &aCodigo);

// The propagation one item at a time. The regime form's save does the same for
// all its items at once, in a few statements (GravarConjuntosDoRegime).
// Every client of regime R in the sphere that lacks tax X receives it.
void GeraImpostosPorRegime(data::Connection &c, const QString &aItem, int aEsfera, qint64 aRegime);
// Every client of regime R in the sphere loses tax Y.
void ApagaImpostosPorRegime(data::Connection &c, const QString &aItem, int aEsfera, qint64 aRegime);
// Every client of regime R in the sphere that lacks obligation X receives it.
void GeraObrigacoesPorRegime(data::Connection &c, const QString &aItem, int aEsfera, qint64 aRegime);
// A client of regime R loses obligation Y unless one of its other three
// regimes still carries it (the regime's own set already rewritten).
void ApagaObrigacoesPorRegime(data::Connection &c, const QString &aItem, int aEsfera, qint64 aRegime);

// What the regime form holds when saved: the four tax lists and the
// obligations, with the regime's own sphere.
struct TConjuntosRegime {
    std::array<TItensMarcados, QtdeEsferas> Impostos;
    TItensMarcados Obrigacoes;
    int Esfera = -1;
    bool operator==(const TConjuntosRegime &) const = default;
};
// Rewrites the regime's own sets and propagates them to its clients, without
// committing: the rows the four routines above leave when run item by item in
// the lists' order, written over all the codes at once. Only a duplicate
// insert into the regime's sets is passed over; any other error reaches the
// caller, who rolls the whole save back.
void GravarConjuntosDoRegime(data::Connection &c, qint64 aRegime, const TConjuntosRegime &aConjuntos);

// The per-client form's lists: every tax list and the obligations.
struct TConjuntosCliente {
    std::array<TItensMarcados, QtdeEsferas> Impostos;
    TItensMarcados Obrigacoes;
    bool operator==(const TConjuntosCliente &) const = default;
};
// Ticked items are given to the client (a duplicate passed over), unticked
// ones taken away, without committing.
void GravarConjuntosDoCliente(data::Connection &c, qint64 aCliente, const TConjuntosCliente &aConjuntos);
