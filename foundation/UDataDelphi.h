// Dates stored as Delphi day numbers: whole days since 30 December 1899
// (the fraction, when there is one, is the time of day).
#pragma once

#include <QDate>
#include <QDateTime>

QDate DiasDelphiParaData(qint64 dias);
qint64 DataParaDiasDelphi(const QDate &data);

// Negative values keep the fraction as a positive time of day, as Delphi does
// (-1.25 is 29 December 1899 at 06:00).
QDateTime DelphiParaDataHora(double valor);
double DataHoraParaDelphi(const QDateTime &dataHora);
