/*
 * Works out the competence period of a tax and its proposed due date. The period goes from Base,
 * which picks the reference date, through the month, quarter or half-year bounds, to whole months
 * in CompetenciaDoImposto. The due date starts from a base day and is walked back over weekends
 * and the holidays held by TCalendario; an empty calendar knows only weekends.
 */
#include "UDatasImpostos.h"

#include "Connection.h"

// Integer division finds the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7, so 1 July.
// FimTrimestre adds 3 instead and ends on 30 September.
QDate InicioTrimestre(const QDate &Data)
{
    return QDate(Data.year(), (Data.month() - 1) / 3 * 3 + 1, 1);
}

QDate FimTrimestre(const QDate &Data)
{
    return FimDoMes(QDate(Data.year(), (Data.month() - 1) / 3 * 3 + 3, 1));
}

QDate InicioSemestre(const QDate &Data)
{
    return QDate(Data.year(), Data.month() <= 6 ? 1 : 7, 1);
}

QDate FimSemestre(const QDate &Data)
{
    return Data.month() <= 6 ? QDate(Data.year(), 6, 30) : QDate(Data.year(), 12, 31);
}

QDate InicioDoMes(const QDate &Data)
{
    return Data.isValid() ? QDate(Data.year(), Data.month(), 1) : QDate();
}

QDate FimDoMes(const QDate &Data)
{
    return Data.isValid() ? QDate(Data.year(), Data.month(), Data.daysInMonth()) : QDate();
}

namespace
{

bool Regular(int Intervalo)
{
    return Intervalo == icMensal || Intervalo == icTrimestral || Intervalo == icSemestral || Intervalo == icAnual;
}

// A null date becomes today. For the previous period the date goes back one whole interval, its
// day cut to the shorter month: 31 May 2023, quarterly, becomes 28 February, inside January to
// March. An irregular interval is not shifted.
QDate Base(int Intervalo, int Tipo, const QDate &Data)
{
    const QDate base = Data.isValid() ? Data : QDate::currentDate();
    return Regular(Intervalo) && Tipo == CompetenciaAnterior ? base.addMonths(-Intervalo) : base;
}

} // namespace

QDate CompetenciaInicial(int Intervalo, int Tipo, const QDate &Data)
{
    const QDate b = Base(Intervalo, Tipo, Data);
    switch (Intervalo) {
    case icMensal:
        return InicioDoMes(b);
    case icTrimestral:
        return InicioTrimestre(b);
    case icSemestral:
        return InicioSemestre(b);
    case icAnual:
        return QDate(b.year(), 1, 1);
    default:
        return b;
    }
}

QDate CompetenciaFinal(int Intervalo, int Tipo, const QDate &Data)
{
    const QDate b = Base(Intervalo, Tipo, Data);
    switch (Intervalo) {
    case icMensal:
        return FimDoMes(b);
    case icTrimestral:
        return FimTrimestre(b);
    case icSemestral:
        return FimSemestre(b);
    case icAnual:
        return QDate(b.year(), 12, 31);
    default:
        return b;
    }
}

// The rounding changes only irregular periods: 17 May becomes 1 to 31 May.
TCompetencia CompetenciaDoImposto(int Intervalo, int Tipo, const QDate &Base)
{
    return {InicioDoMes(CompetenciaInicial(Intervalo, Tipo, Base)), FimDoMes(CompetenciaFinal(Intervalo, Tipo, Base))};
}

TCalendario TCalendario::Ler(data::Connection &Conexao)
{
    QList<TFeriado> feriados;
    const data::Rows linhas =
        Conexao.Query(QStringLiteral("SELECT dtFeriado, tipo, codUfCid FROM feriados WHERE dtFeriado IS NOT NULL"));
    for (const QVariantList &l : linhas.Data) {
        // Only the first letter is kept, and an empty type counts as national.
        const QString tipo = l.value(1).toString().trimmed().toUpper();
        feriados.append(
            {l.value(0).toDate(), tipo.isEmpty() ? QChar('N') : tipo.at(0), l.value(2).toString().trimmed()});
    }
    return TCalendario(std::move(feriados));
}

// With an empty city code, only weekends and national holidays count.
bool TCalendario::EhDiaUtil(const QDate &Data, const QString &CodCidade) const
{
    if (Data.dayOfWeek() >= 6)
        return false;
    for (const TFeriado &f : FFeriados) {
        if (f.Data != Data)
            continue;
        if (f.Tipo == QLatin1Char('N'))
            return false;
        if (f.Tipo == QLatin1Char('E') && !CodCidade.isEmpty() && f.CodUfCid == CodCidade.left(2))
            return false;
        if (f.Tipo == QLatin1Char('M') && !CodCidade.isEmpty() && f.CodUfCid == CodCidade)
            return false;
    }
    return true;
}

QDate TCalendario::UltimoDiaUtil(const QDate &Data, const QString &CodCidade) const
{
    QDate d = Data;
    // A year of consecutive holidays does not occur; the bound keeps a bad table from looping.
    for (int i = 0; i < 366 && !EhDiaUtil(d, CodCidade); ++i)
        d = d.addDays(-1);
    return d;
}

// On 15 March a base day of 10 gives 10 April, while 15 stays in March, since only a day already
// passed moves on. A base day beyond the month's end is cut to its last day; zero or less starts
// from today.
QDate TCalendario::Vencimento(const QDate &Hoje, int DiaBase, const QString &CodCidade) const
{
    QDate d = Hoje;
    if (DiaBase > 0) {
        QDate mes = InicioDoMes(Hoje);
        if (DiaBase < Hoje.day())
            mes = mes.addMonths(1);
        d = QDate(mes.year(), mes.month(), std::min(DiaBase, mes.daysInMonth()));
    }
    return UltimoDiaUtil(d, CodCidade);
}
