// Text, list, choice-item and date routines used everywhere. Positions are
// 1-based. Choice items hold a row's key in square brackets plus its text:
// "[12]  Fiscal" (key first), "Maria [3] " (text first), "- Todos" (heading).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace data
{
class Connection;
}

// Choice lists ---------------------------------------------------------------

// Runs the SELECT on the connection and makes one choice item per row, after
// the heading item "- " + aTextoBranco when that is not empty. Query errors
// propagate (data::DbError); a missing column throws std::runtime_error.
QStringList MontaListaCombo(data::Connection &aConexao, const QString &aSQL, const QString &aCampoCodigo,
                            const QString &aCampoTexto = QString(), const QString &aTextoBranco = QString(),
                            bool aTextoPrimeiro = false);
// 0-based index of the first item whose bracketed key is exactly aCodigo;
// -1 for an empty list; aIndicePadrao when no item matches, or 0 then when
// aBrancoPrimeiro is set and the first item is the heading "- " item.
int IndiceDoCodigo(const QStringList &aLista, const QString &aCodigo, int aIndicePadrao = -1, bool aCodigoNoFim = false,
                   bool aBrancoPrimeiro = false);
QString ExtrairCodigo(const QString &aItem);
// Mode 0: the text after the key; mode 1: the text before it.
QString ExtrairDescricao(const QString &aItem, int aModo = 0);

// Padding and cutting ---------------------------------------------------------

QString CompletarEsquerda(const QString &aTexto, const QString &aCaractere, int aTamanho);
QString CompletarDireita(const QString &aTexto, const QString &aCaractere, int aTamanho);
QString Centralizar(const QString &aTexto, const QString &aCaractere, int aTamanho, bool aAmbosLados = true);
QString Esquerda(const QString &aTexto, int aQuantidade);
QString Direita(const QString &aTexto, int aQuantidade);
// A quoted MySQL identifier.
QString EntreCrases(const QString &aNome);

// Filters and counts ------------------------------------------------------------

QString SomenteNumeros(const QString &aTexto, const QStringList &aExtras = {});
QString RemoveCaracteresEspeciais(const QString &aTexto, bool aRemoverEspacos = false);
QString RemoveAcentos(const QString &aTexto);
int ContarCaractere(const QString &aTexto, const QString &aCaractere);
int PosicaoOcorrencia(const QString &aTexto, const QString &aParte, int aOcorrencia);

// Lists -------------------------------------------------------------------------

// Appends the pieces between separators; returns the list's count, or 0 for an empty text.
int SepararTexto(QChar aSeparador, const QString &aTexto, QStringList &aLista);
QString JuntarTexto(QChar aSeparador, const QStringList &aLista);
void ListaParaArray(const QStringList &aLista, QVector<QString> &aArray);

// Dates -------------------------------------------------------------------------

// Adds days one at a time; with aPularFimDeSemana a day on Saturday or Sunday
// moves on to Monday (with 0 days only the start moves). A negative count
// gives the start unchanged. The time of day is kept.
QDateTime SomarDias(const QDateTime &aData, int aDias, bool aPularFimDeSemana);
// Pattern-driven parsers ("dd/mm/yyyy", "hh:nn:ss"): throw std::runtime_error
// with the operator's message. A blank text gives a null date / midnight.
QDate TextoParaData(const QString &aFormato, const QString &aTexto);
QTime TextoParaHora(const QString &aFormato, const QString &aTexto);
QDateTime TextoParaDataHora(const QString &aFormato, const QString &aTexto);

// Controls ----------------------------------------------------------------------

enum TTipoControle {
    tcListaEditor = 1, // multi-line and list editors
    tcGrade = 2,       // grids
    tcTexto = 4,       // single-line text editors
    tcMemoDados = 8    // data-aware memos
};
// True when the control belongs to none of the kinds in aTipos (compared by
// exact class name; Qt's stock widgets answer to the names of the roles they play).
bool ControleNaoEhDoTipo(const QWidget *aControle, int aTipos);
// The class name under which a control is compared.
QString NomeDaClasse(const QWidget *aControle);

// Update protocol scrambler -------------------------------------------------------

QString EmbaralharTexto(const QString &aTexto);
// The inverse, for the other side of the exchange.
QString DesembaralharTexto(const QString &aTexto);
