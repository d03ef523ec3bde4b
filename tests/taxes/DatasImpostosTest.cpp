// The date rules of tax generation, as pure functions.
#include "UDatasImpostos.h"

#include <gtest/gtest.h>

namespace
{

QDate D(int d, int m, int a)
{
    return QDate(a, m, d);
}

TEST(DatasImpostos, CompetenciaPorIntervalo)
{
    struct Caso {
        int intervalo, tipo;
        QDate base, inicio, fim;
    };
    const Caso casos[] = {
        {icMensal, 1, D(15, 5, 2026), D(1, 4, 2026), D(30, 4, 2026)},
        {icMensal, 2, D(15, 5, 2026), D(1, 5, 2026), D(31, 5, 2026)},
        {icMensal, 1, D(10, 1, 2026), D(1, 12, 2025), D(31, 12, 2025)},
        {icTrimestral, 1, D(15, 5, 2026), D(1, 1, 2026), D(31, 3, 2026)},
        // 31 May less three months is the last day of February: still the first quarter.
        {icTrimestral, 1, D(31, 5, 2026), D(1, 1, 2026), D(31, 3, 2026)},
        {icTrimestral, 2, D(31, 5, 2026), D(1, 4, 2026), D(30, 6, 2026)},
        {icSemestral, 2, D(31, 7, 2026), D(1, 7, 2026), D(31, 12, 2026)},
        {icSemestral, 1, D(31, 7, 2026), D(1, 1, 2026), D(30, 6, 2026)},
        {icAnual, 1, D(3, 3, 2026), D(1, 1, 2025), D(31, 12, 2025)},
        {icAnual, 2, D(3, 3, 2026), D(1, 1, 2026), D(31, 12, 2026)},
        // Irregular: the base itself, without the previous-period shift.
        {icIrregular, 1, D(17, 12, 2026), D(17, 12, 2026), D(17, 12, 2026)},
        {7, 2, D(17, 12, 2026), D(17, 12, 2026), D(17, 12, 2026)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(c.intervalo).arg(c.tipo).arg(c.base.toString()).toStdString());
        EXPECT_EQ(CompetenciaInicial(c.intervalo, c.tipo, c.base), c.inicio);
        EXPECT_EQ(CompetenciaFinal(c.intervalo, c.tipo, c.base), c.fim);
    }
}

TEST(DatasImpostos, PeriodoGuardadoEmMesesInteiros)
{
    // An irregular tax generated on any day covers that whole month, on both roads.
    const TCompetencia c = CompetenciaDoImposto(icIrregular, 1, D(17, 2, 2028));
    EXPECT_EQ(c.Inicio, D(1, 2, 2028));
    EXPECT_EQ(c.Fim, D(29, 2, 2028));
    EXPECT_EQ(InicioTrimestre(D(30, 9, 2026)), D(1, 7, 2026));
    EXPECT_EQ(FimTrimestre(D(1, 10, 2026)), D(31, 12, 2026));
    EXPECT_EQ(InicioSemestre(D(30, 6, 2026)), D(1, 1, 2026));
    EXPECT_EQ(FimSemestre(D(1, 7, 2026)), D(31, 12, 2026));
}

TEST(DatasImpostos, DiasUteisEVencimento)
{
    // 2026-04-20 is a Monday; Fortaleza 2304400 (state 23), Recife 2611606 (state 26).
    const QString fortaleza = QStringLiteral("2304400"), recife = QStringLiteral("2611606");
    const TCalendario cal({
        {D(20, 4, 2026), 'M', fortaleza},
        {D(15, 6, 2026), 'E', QStringLiteral("26")},
        {D(10, 9, 2026), 'N', QStringLiteral("0")},
        // Two holidays on one date: a municipal one of another city first, then this city's.
        {D(13, 10, 2026), 'M', recife},
        {D(13, 10, 2026), 'M', fortaleza},
    });
    struct Caso {
        QDate data;
        QString cidade;
        QDate util;
    };
    const Caso casos[] = {
        {D(18, 4, 2026), fortaleza, D(17, 4, 2026)}, // Saturday
        {D(19, 4, 2026), fortaleza, D(17, 4, 2026)}, // Sunday
        {D(20, 4, 2026), fortaleza, D(17, 4, 2026)}, // Monday, holiday of the city
        {D(20, 4, 2026), recife, D(20, 4, 2026)},    // not a holiday elsewhere
        {D(15, 6, 2026), fortaleza, D(15, 6, 2026)}, // another state's holiday
        {D(15, 6, 2026), recife, D(12, 6, 2026)},    // its own state's
        {D(10, 9, 2026), recife, D(9, 9, 2026)},     // national
        {D(13, 10, 2026), fortaleza, D(12, 10, 2026)},
        {D(13, 10, 2026), recife, D(12, 10, 2026)},
        {D(13, 10, 2026), QStringLiteral("3550308"), D(13, 10, 2026)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString() + " " + c.cidade.toStdString());
        EXPECT_EQ(cal.UltimoDiaUtil(c.data, c.cidade), c.util);
    }
    // Due dates: the base day of this month, of the next once it has passed; never forward.
    EXPECT_EQ(cal.Vencimento(D(20, 3, 2026), 15, recife), D(15, 4, 2026));
    EXPECT_EQ(cal.Vencimento(D(10, 3, 2026), 10, recife), D(10, 3, 2026));
    EXPECT_EQ(cal.Vencimento(D(28, 12, 2026), 28, recife), D(28, 12, 2026));
    EXPECT_EQ(cal.Vencimento(D(29, 12, 2026), 5, recife), D(5, 1, 2027));
    EXPECT_EQ(cal.Vencimento(D(17, 4, 2026), 0, recife), D(17, 4, 2026));
    EXPECT_EQ(cal.Vencimento(D(10, 4, 2026), 20, fortaleza), D(17, 4, 2026));
}

} // namespace
