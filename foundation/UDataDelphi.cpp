/*
 * Converts Qt dates and times to day numbers counted from a fixed base date, and back.
 */
#include "UDataDelphi.h"

#include <cmath>

namespace
{
const QDate kBase(1899, 12, 30);
}

QDate DiasDelphiParaData(qint64 dias)
{
    return kBase.addDays(dias);
}

qint64 DataParaDiasDelphi(const QDate &data)
{
    // An invalid date gives 0, the same number as the base date.
    return data.isValid() ? kBase.daysTo(data) : 0;
}

QDateTime DelphiParaDataHora(double valor)
{
    const double dias = std::trunc(valor);
    const qint64 ms = qint64(std::llround(std::fabs(valor - dias) * 86400000.0));
    return QDateTime(kBase.addDays(qint64(dias)), QTime(0, 0)).addMSecs(ms);
}

double DataHoraParaDelphi(const QDateTime &dataHora)
{
    if (!dataHora.isValid())
        return 0;
    const qint64 dias = kBase.daysTo(dataHora.date());
    const double fracao = dataHora.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the base date the time is subtracted: day -1 at 06:00 gives -1.25.
    return dias >= 0 ? dias + fracao : dias - fracao;
}
