// The date rules of tax generation, shared by the generation form and the
// monthly batch: competence periods by interval, the months they are stored
// as, working days of a client's city and the proposed due date.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace data
{
class Connection;
}

// Intervals of the tax catalogue (intervaloCompetencia).
enum TIntervaloCompetencia { icIrregular = 0, icMensal = 1, icTrimestral = 3, icSemestral = 6, icAnual = 12 };
// tipoCompetencia: 1 the period before the base date's, 2 the base date's own.
constexpr int CompetenciaAnterior = 1;

QDate InicioTrimestre(const QDate &Data);
QDate FimTrimestre(const QDate &Data);
QDate InicioSemestre(const QDate &Data);
QDate FimSemestre(const QDate &Data);

// First and last day of the competence period of a tax with that interval and
// kind, seen from the base date (null: today). An irregular tax's period is
// the base date itself.
QDate CompetenciaInicial(int Intervalo, int Tipo, const QDate &Base);
QDate CompetenciaFinal(int Intervalo, int Tipo, const QDate &Base);
// The period as it is stored: whole months, so an irregular tax generated on
// any day of a month covers that month.
QDate InicioDoMes(const QDate &Data);
QDate FimDoMes(const QDate &Data);

// The stored period of a tax generated on that date (both roads use it).
struct TCompetencia {
    QDate Inicio, Fim;
};
TCompetencia CompetenciaDoImposto(int Intervalo, int Tipo, const QDate &Base);

// The holidays that move due dates, read once for a run.
struct TFeriado {
    QDate Data;
    QChar Tipo;       // 'N' national, 'E' state, 'M' municipal
    QString CodUfCid; // "0", the state's two digits or the city's seven
};

class TCalendario
{
public:
    TCalendario() = default;
    explicit TCalendario(QList<TFeriado> Feriados) : FFeriados(std::move(Feriados)) {}
    // Every holiday of the table.
    static TCalendario Ler(data::Connection &Conexao);

    // Saturday, Sunday and any holiday that reaches the city (codCidade,
    // whose first two digits are its state) are not working days; every
    // holiday row of the date counts, not only the first.
    bool EhDiaUtil(const QDate &Data, const QString &CodCidade) const;
    // The date itself when it is a working day, else the nearest one before.
    QDate UltimoDiaUtil(const QDate &Data, const QString &CodCidade) const;
    // The due date proposed on `Hoje` for a tax due on its base day (1 to 28;
    // 0 none): this month's base day, or next month's once it has passed,
    // moved back to a working day.
    QDate Vencimento(const QDate &Hoje, int DiaBase, const QString &CodCidade) const;

private:
    QList<TFeriado> FFeriados;
};
