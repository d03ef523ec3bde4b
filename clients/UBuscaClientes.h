// The client look-up of the work-item reports and the archive search: the
// client's eighteen columns with its classification, municipal and Suframa
// registrations and phones, searchable in every one, ordered by id.
#pragma once

#include <QString>
#include <QStringList>

// aLegendaCpfCnpj: the caption of the CPF/CNPJ column ("CPF\CNPJ" in the
// reports, "CPF CNPJ" in the archive search); aCondicoes: further conditions,
// each beginning with " AND ".
QStringList SqlBuscaClientesCompleta(const QString &aLegendaCpfCnpj, const QString &aCondicoes = QString());
