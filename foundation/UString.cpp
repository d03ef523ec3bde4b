/*
 * Text helpers that keep no state between calls: choice lists, padding, filtering, date and time
 * parsing, control class names and a reversible scrambler. MontaListaCombo writes items with the
 * code in square brackets, and IndiceDoCodigo, ExtrairCodigo and ExtrairDescricao find their way
 * by those brackets, so the layout has to change in all four together. The scrambler's two
 * directions likewise share one table. MontaListaCombo and the date and time parsers throw
 * std::runtime_error on input they reject, while the other helpers answer with an empty text, 0,
 * -1 or the input itself.
 */
#include "UString.h"

#include "Connection.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <stdexcept>

// Choice lists ---------------------------------------------------------------

static QString CellText(const QVariant &v)
{
    // A null of a numeric type would convert to "0", so null is tested first and gives an empty
    // text.
    return v.isNull() ? QString() : v.toString();
}

// For code 7 and text Ana the item is "[7]  Ana" (two blanks), or "Ana [7] " with aTextoPrimeiro,
// or "[7] " when no text column is named. The functions that take items apart trim these blanks.
QStringList MontaListaCombo(data::Connection &aConexao, const QString &aSQL, const QString &aCampoCodigo,
                            const QString &aCampoTexto, const QString &aTextoBranco, bool aTextoPrimeiro)
{
    const data::Rows rows = aConexao.Query(aSQL);
    const int key = rows.ColumnIndex(aCampoCodigo);
    // Here -1 stands for "no text column wanted"; a column that was named but is not in the result
    // throws below.
    const int text = aCampoTexto.isEmpty() ? -1 : rows.ColumnIndex(aCampoTexto);
    if (key < 0)
        throw std::runtime_error(QStringLiteral("Campo \"%1\" não encontrado.").arg(aCampoCodigo).toStdString());
    if (!aCampoTexto.isEmpty() && text < 0)
        throw std::runtime_error(QStringLiteral("Campo \"%1\" não encontrado.").arg(aCampoTexto).toStdString());

    QStringList list;
    // IndiceDoCodigo recognises the blank entry by this "- " prefix.
    if (!aTextoBranco.isEmpty())
        list << QStringLiteral("- ") + aTextoBranco;
    for (const QVariantList &row : rows.Data) {
        const QString code = QStringLiteral("[") + CellText(row.at(key)) + QStringLiteral("] ");
        if (text < 0)
            list << code;
        else if (aTextoPrimeiro)
            list << CellText(row.at(text)) + QLatin1Char(' ') + code;
        else
            list << code + QLatin1Char(' ') + CellText(row.at(text));
    }
    return list;
}

// Compares the bracketed code as a whole, so "7" finds "[7]" but not "[17]". Without a match the
// answer is the blank entry at 0, if asked for and present, and otherwise aIndicePadrao. An empty
// list gives -1 whatever the default, which also keeps first() from being called on it.
int IndiceDoCodigo(const QStringList &aLista, const QString &aCodigo, int aIndicePadrao, bool aCodigoNoFim,
                   bool aBrancoPrimeiro)
{
    if (aLista.isEmpty())
        return -1;
    const QString wanted = QStringLiteral("[") + aCodigo + QStringLiteral("]");
    for (int i = 0; i < aLista.size(); ++i) {
        const QString &item = aLista.at(i);
        QString part;
        if (aCodigoNoFim) {
            // Takes the text from the first "[" to the end, or the whole item when it has none.
            part = item.mid(std::max<qsizetype>(item.indexOf(QLatin1Char('[')), 0)).trimmed();
        } else {
            // An item without "]" leaves the part empty, which cannot equal the bracketed code.
            const qsizetype close = item.indexOf(QLatin1Char(']'));
            if (close >= 0)
                part = item.left(close + 1).trimmed();
        }
        if (part == wanted)
            return i;
    }
    if (aBrancoPrimeiro && aLista.first().startsWith(QStringLiteral("- ")))
        return 0;
    return aIndicePadrao;
}

// In "[7]  Ana" the "]" is at 2 and the code starts at 1, giving "7". A missing "[" makes the
// start 0, so "7] Ana" gives "7" too; "[]" gives an empty text.
QString ExtrairCodigo(const QString &aItem)
{
    const qsizetype close = aItem.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    const qsizetype start = aItem.indexOf(QLatin1Char('[')) + 1; // 0 without "["
    return close > start ? aItem.mid(start, close - start) : QString();
}

// Mode 0 takes what follows the first "]", mode 1 what precedes the first "[", to suit the two
// layouts of MontaListaCombo; another mode gives an empty text. So does an item without "]", such
// as a plain blank entry.
QString ExtrairDescricao(const QString &aItem, int aModo)
{
    const qsizetype close = aItem.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    if (aModo == 0)
        return aItem.mid(close + 1).trimmed();
    if (aModo == 1)
        return aItem.left(std::max<qsizetype>(aItem.indexOf(QLatin1Char('[')), 0)).trimmed();
    return {};
}

// Padding and cutting ---------------------------------------------------------

QString CompletarEsquerda(const QString &aTexto, const QString &aCaractere, int aTamanho)
{
    // "5" filled with "0" to 3 needs 2 copies and gives "005". A text already long enough is not
    // cut. The count is of copies, so a fill of several characters makes the result longer than
    // aTamanho.
    const qsizetype copies = aTamanho - aTexto.size();
    return copies > 0 ? aCaractere.repeated(copies) + aTexto : aTexto;
}

QString CompletarDireita(const QString &aTexto, const QString &aCaractere, int aTamanho)
{
    const qsizetype copies = aTamanho - aTexto.size();
    return copies > 0 ? aTexto + aCaractere.repeated(copies) : aTexto;
}

QString Centralizar(const QString &aTexto, const QString &aCaractere, int aTamanho, bool aAmbosLados)
{
    // An odd gap is rounded down: "abc" in 10 gets 3 fills a side, 9 characters in all. A gap
    // under 2, or a text longer than the size, returns the text unchanged.
    const qsizetype half = (aTamanho - aTexto.size()) / 2;
    if (half < 1)
        return aTexto;
    const QString fill = aCaractere.repeated(half);
    // Without aAmbosLados only the left half is filled, which places the text without trailing
    // padding.
    return fill + aTexto + (aAmbosLados ? fill : QString());
}

QString Esquerda(const QString &aTexto, int aQuantidade)
{
    // QString::left returns the whole text for a negative count; the test makes it empty instead.
    // Direita needs the same test for right().
    return aQuantidade < 1 ? QString() : aTexto.left(aQuantidade);
}

QString Direita(const QString &aTexto, int aQuantidade)
{
    return aQuantidade < 1 ? QString() : aTexto.right(aQuantidade);
}

QString EntreCrases(const QString &aNome)
{
    return QLatin1Char('`') + aNome + QLatin1Char('`');
}

// Filters and counts ------------------------------------------------------------

QString SomenteNumeros(const QString &aTexto, const QStringList &aExtras)
{
    QString out;
    for (QChar c : aTexto) {
        // Compared with the ASCII range, as QChar::isDigit would also let through digits of other
        // scripts.
        bool keep = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Each character of each extra counts on its own: an extra ".-" keeps both dots and
        // dashes, in whatever order they occur.
        for (qsizetype i = 0; !keep && i < aExtras.size(); ++i)
            keep = aExtras.at(i).contains(c);
        if (keep)
            out += c;
    }
    // Matters when a blank is among the extras: inner blanks stay, those at the ends go.
    return out.trimmed();
}

QString RemoveCaracteresEspeciais(const QString &aTexto, bool aRemoverEspacos)
{
    static const QString special = QStringLiteral("¹²³£¢¬§ªº.,-/\\(){}[]");
    // Trimmed before the removal, so a blank uncovered by it stays: "- ab" becomes " ab" unless
    // aRemoverEspacos is set.
    QString out = aTexto.trimmed();
    for (QChar c : special)
        out.remove(c);
    if (aRemoverEspacos)
        out.remove(QLatin1Char(' '));
    return out;
}

QString RemoveAcentos(const QString &aTexto)
{
    // The two strings are paired by position and must keep the same length. The last ten
    // characters, from "&" on, turn into blanks rather than vanish, so the text keeps its length:
    // "São & Cia" becomes "Sao   Cia".
    static const QString from = QStringLiteral("ÁÉÍÓÚáéíóúÀÈÌÒÙàèìòùÂÊÎÔÛâêîôûÃÕãõÜüÇç&ºª§¹²³£¢¬");
    static const QString to = QStringLiteral("AEIOUaeiouAEIOUaeiouAEIOUaeiouAOaoUuCc          ");
    QString out = aTexto;
    for (qsizetype i = 0; i < from.size(); ++i)
        out.replace(from.at(i), to.at(i));
    return out;
}

int ContarCaractere(const QString &aTexto, const QString &aCaractere)
{
    // Only the first character of aCaractere is counted.
    return aCaractere.isEmpty() ? 0 : int(aTexto.count(aCaractere.at(0)));
}

// Positions count from 1, which leaves 0 free to mean "not found". The scan advances one character
// at a time, so occurrences may overlap: the second "aa" in "aaa" is at 2.
int PosicaoOcorrencia(const QString &aTexto, const QString &aParte, int aOcorrencia)
{
    if (aOcorrencia < 1)
        return 0;
    int found = 0;
    for (qsizetype i = 0; i < aTexto.size(); ++i)
        if (QStringView(aTexto).mid(i, aParte.size()) == aParte && ++found == aOcorrencia)
            return int(i + 1);
    return 0;
}

// Lists -------------------------------------------------------------------------

int SepararTexto(QChar aSeparador, const QString &aTexto, QStringList &aLista)
{
    // Splitting an empty text would add one empty entry; here nothing is added and the answer is
    // 0, even if the list already has entries.
    if (aTexto.isEmpty())
        return 0;
    // Appends to what the list holds, and the count returned includes those earlier entries. Empty
    // pieces are kept, so "a;;b" adds three.
    aLista << aTexto.split(aSeparador, Qt::KeepEmptyParts);
    return int(aLista.size());
}

QString JuntarTexto(QChar aSeparador, const QStringList &aLista)
{
    return aLista.join(aSeparador);
}

void ListaParaArray(const QStringList &aLista, QVector<QString> &aArray)
{
    aArray = QVector<QString>(aLista.begin(), aLista.end());
}

// Dates -------------------------------------------------------------------------

static bool IsWeekend(const QDateTime &d)
{
    // Qt numbers the days from Monday 1 to Sunday 7; an invalid date gives 0 and is no weekend.
    return d.date().dayOfWeek() >= 6;
}

// Saturday and Sunday both move to the following Monday, at the same time of day.
static QDateTime SkipWeekend(QDateTime d)
{
    if (d.date().dayOfWeek() == 6)
        return d.addDays(2);
    if (d.date().dayOfWeek() == 7)
        return d.addDays(1);
    return d;
}

QDateTime SomarDias(const QDateTime &aData, int aDias, bool aPularFimDeSemana)
{
    // Negative counts have no caller: the start comes back as it is.
    if (aDias < 0)
        return aData;
    QDateTime d = aData;
    // Even with nothing to add, a start on a weekend moves to Monday when weekends are skipped.
    if (aDias == 0)
        return aPularFimDeSemana ? SkipWeekend(d) : d;
    // Stepping day by day makes aDias count working days: Friday plus 2 goes to Saturday, moved to
    // Monday, then to Tuesday. A single addDays(2) would land on Sunday.
    for (int i = 0; i < aDias; ++i) {
        d = d.addDays(1);
        if (aPularFimDeSemana && IsWeekend(d))
            d = SkipWeekend(d);
    }
    return d;
}

[[noreturn]] static void Fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Collects the text's characters under each pattern letter.
static QHash<QChar, QString> Collect(const QString &aFormato, const QString &aTexto)
{
    // "dd/mm/yyyy" over "05/03/2024" gives d "05", m "03" and y "2024", with the separators
    // gathered under "/". The text is indexed by the pattern's positions, so the caller must have
    // checked that both have the same length.
    QHash<QChar, QString> parts;
    const QString pattern = aFormato.toLower();
    for (qsizetype i = 0; i < pattern.size(); ++i)
        parts[pattern.at(i)] += aTexto.at(i);
    return parts;
}

// A part's value when it converts to a non-zero integer, else 0.
static int PartValue(const QString &part)
{
    // A missing, blank or non-numeric part gives 0, which the callers treat as "not given".
    bool ok = false;
    const int v = part.toInt(&ok);
    return ok ? v : 0;
}

QDate TextoParaData(const QString &aFormato, const QString &aTexto)
{
    // Checked before the blank test, so a blank text must also have the pattern's length.
    if (aFormato.size() != aTexto.size())
        Fail(QStringLiteral("O formato não confere com a string."));
    if (aTexto.trimmed().isEmpty())
        return {};
    const QHash<QChar, QString> parts = Collect(aFormato, aTexto);
    const QString dd = parts.value(QLatin1Char('d')), mm = parts.value(QLatin1Char('m')),
                  yy = parts.value(QLatin1Char('y'));

    // A day or month that is not given becomes 1: "mm/yyyy" over "03/2024" is 1 March 2024. The
    // length limit applies only to a part that gave a number.
    int day = PartValue(dd);
    if (day != 0 && dd.size() > 2)
        Fail(QStringLiteral("O dia deve conter ate 2 dígitos."));
    if (day == 0)
        day = 1;
    int month = PartValue(mm);
    if (month != 0 && mm.size() > 2)
        Fail(QStringLiteral("O mês deve conter ate 2 dígitos."));
    if (month == 0)
        month = 1;
    const QString thisYear = QString::number(QDate::currentDate().year());
    int year = PartValue(yy);
    if (year != 0) {
        // A two-digit year takes the current century, with no window into the previous one: during
        // the 2000s, "98" means 2098.
        if (yy.size() == 2)
            year = (thisYear.left(2) + yy).toInt();
        else if (yy.size() != 4)
            Fail(QStringLiteral("O ano deve conter 2 ou 4 dígitos."));
    } else {
        year = thisYear.toInt();
    }
    const QDate date(year, month, day);
    // Catches combinations that pass the checks on each part, such as 31 April.
    if (!date.isValid())
        Fail(QStringLiteral("Não é uma data válida."));
    return date;
}

QTime TextoParaHora(const QString &aFormato, const QString &aTexto)
{
    if (aFormato.size() != aTexto.size())
        Fail(QStringLiteral("O formato não confere com a string."));
    // A blank text is midnight, a valid time, whereas TextoParaData answers a blank text with a
    // null date.
    if (aTexto.trimmed().isEmpty())
        return QTime(0, 0);
    const QHash<QChar, QString> parts = Collect(aFormato, aTexto);
    // Minutes use "n", as "m" is the month; this lets one pattern serve both parsers. Parts not
    // given count as 0.
    const QString hh = parts.value(QLatin1Char('h')), nn = parts.value(QLatin1Char('n')),
                  ss = parts.value(QLatin1Char('s'));
    const int hour = PartValue(hh), minute = PartValue(nn), second = PartValue(ss);
    if (hour != 0 && hh.size() > 2)
        Fail(QStringLiteral("A hora deve conter ate 2 dígitos."));
    if (minute != 0 && nn.size() > 2)
        Fail(QStringLiteral("Os minutos devem conter ate 2 dígitos."));
    if (second != 0 && ss.size() > 2)
        Fail(QStringLiteral("Os segundos devem conter ate 2 dígitos."));
    const QTime time(hour, minute, second);
    if (!time.isValid())
        Fail(QStringLiteral("Não é uma hora válida."));
    return time;
}

// Both parsers get the full pattern and text, and each picks out its own letters, as in
// "dd/mm/yyyy hh:nn". For a blank text the null date decides, and the result is a null QDateTime
// despite the midnight.
QDateTime TextoParaDataHora(const QString &aFormato, const QString &aTexto)
{
    const QDate date = TextoParaData(aFormato, aTexto);
    const QTime time = TextoParaHora(aFormato, aTexto);
    return date.isValid() ? QDateTime(date, time) : QDateTime();
}

// Controls ----------------------------------------------------------------------

QString NomeDaClasse(const QWidget *aControle)
{
    if (!aControle)
        return {};
    // The exact meta-object name is compared, so a subclass with its own Q_OBJECT keeps its own
    // name and falls through to the end.
    const QString name = QString::fromLatin1(aControle->metaObject()->className());
    if (name == QLatin1String("QComboBox"))
        return QStringLiteral("TComboBox");
    // The edit field of an editable combo is a child of the QComboBox; the parent tells it from a
    // standalone field.
    if (name == QLatin1String("QLineEdit"))
        return qobject_cast<const QComboBox *>(aControle->parentWidget()) ? QStringLiteral("TcxCustomComboBoxInnerEdit")
                                                                          : QStringLiteral("TcxTextEdit");
    if (name == QLatin1String("QPlainTextEdit") || name == QLatin1String("QTextEdit"))
        return QStringLiteral("TcxMemo");
    if (name == QLatin1String("QTableView") || name == QLatin1String("QTableWidget") ||
        name == QLatin1String("QTreeView") || name == QLatin1String("QTreeWidget"))
        return QStringLiteral("TcxGrid");
    return name;
}

// The answer is negative: false as soon as the control belongs to one of the kinds asked for, true
// when it belongs to none. A plain QLineEdit is named "TcxTextEdit", listed under tcTexto, so
// asking for tcTexto gives false.
bool ControleNaoEhDoTipo(const QWidget *aControle, int aTipos)
{
    static const QList<QPair<int, QStringList>> kinds = {
        {tcListaEditor,
         {"TDBMemo", "TDBMemoEx", "TcxMemo", "TComboBox", "TComboBoxEx2", "TcxComboBox", "TcxCustomComboBoxInnerEdit",
          "TcxCustomInnerMemo", "TButtonEditEx", "TcxCustomInnerTextEdit", "TcxButtonEdit"}},
        {tcGrade, {"TcxGrid", "TcxCustomGrid"}},
        {tcTexto, {"TEditEx", "TcxTextEdit", "TcxCustomInnerTextEdit"}},
        {tcMemoDados, {"TDBMemo", "TDBMemoEx"}}};
    // Only the low four bits select kinds. With none set the answer is true even for a null
    // control; with some set, a null control gives false.
    if ((aTipos & 15) == 0)
        return true;
    if (!aControle)
        return false;
    const QString name = NomeDaClasse(aControle);
    for (const auto &kind : kinds)
        if ((aTipos & kind.first) && kind.second.contains(name))
            return false;
    return true;
}

// Update protocol scrambler -------------------------------------------------------

// The one substitution table of the update exchange; both sides use it. Every
// replacement is "~" plus a character that no later entry replaces, so the
// scrambled text reads back unambiguously.
static const QList<QPair<QChar, QString>> &ScramblerTable()
{
    static const QList<QPair<QChar, QString>> table = {
        {QLatin1Char('~'), QStringLiteral("~0")},  {QLatin1Char(' '), QStringLiteral("~1")},
        {QLatin1Char('!'), QStringLiteral("~2")},  {QLatin1Char('"'), QStringLiteral("~3")},
        {QLatin1Char('#'), QStringLiteral("~4")},  {QLatin1Char('$'), QStringLiteral("~5")},
        {QLatin1Char('%'), QStringLiteral("~6")},  {QLatin1Char('&'), QStringLiteral("~7")},
        {QLatin1Char('\''), QStringLiteral("~8")}, {QLatin1Char('('), QStringLiteral("~9")},
        {QLatin1Char(')'), QStringLiteral("~A")},  {QLatin1Char('*'), QStringLiteral("~B")},
        {QLatin1Char('+'), QStringLiteral("~C")},  {QLatin1Char(','), QStringLiteral("~D")},
        {QLatin1Char('/'), QStringLiteral("~E")},  {QLatin1Char(':'), QStringLiteral("~F")},
        {QLatin1Char(';'), QStringLiteral("~G")},  {QLatin1Char('<'), QStringLiteral("~H")},
        {QLatin1Char('='), QStringLiteral("~I")},  {QLatin1Char('>'), QStringLiteral("~J")},
        {QLatin1Char('?'), QStringLiteral("~K")}};
    return table;
}

QString EmbaralharTexto(const QString &aTexto)
{
    QString out = aTexto;
    // The table's order matters: "~" goes first, so the tildes that later entries insert are not
    // escaped again. "a b~" becomes "a b~0" and then "a~1b~0".
    for (const auto &entry : ScramblerTable())
        out.replace(entry.first, entry.second);
    return out;
}

QString DesembaralharTexto(const QString &aTexto)
{
    QString out;
    // A single pass from left to right, since replacing entry by entry could join decoded and
    // literal characters: "~01" must give "~1", not go on to become a blank.
    for (qsizetype i = 0; i < aTexto.size(); ++i) {
        if (aTexto.at(i) == QLatin1Char('~') && i + 1 < aTexto.size()) {
            const QString code = aTexto.mid(i, 2);
            bool known = false;
            for (const auto &entry : ScramblerTable())
                if (entry.second == code) {
                    out += entry.first;
                    known = true;
                    break;
                }
            if (known) {
                // Steps over the code's second character; the loop itself steps over the "~".
                ++i;
                continue;
            }
        }
        // Ordinary characters, a "~" at the very end and a "~" before an unknown code are copied
        // as they are. Codes are matched by case, so "~a" is unknown although "~A" is not.
        out += aTexto.at(i);
    }
    return out;
}
