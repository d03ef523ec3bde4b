// A conditional maintenance step: its scripts run only when the check query
// answers the expected value.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class TOrdemExecucao { oeAntesDasTabelas, oeDepoisDasTabelas, oeAntesDasFK, oeDepoisDasFK, oePorUltimo };

class TExtras
{
public:
    explicit TExtras(bool aSincronizar) : Sincronizar(aSincronizar) {}
    ~TExtras();
    TExtras(const TExtras &) = delete;
    TExtras &operator=(const TExtras &) = delete;

    QString Nome;
    TOrdemExecucao OrdemExecucao = TOrdemExecucao::oeAntesDasTabelas;
    QStringList SQLConsulta;
    QString CampoRetConsulta;
    QString Igualdade;
    QList<QStringList *> SQLsExecucao;
    QStringList *SQLExecucao = nullptr;
    bool Sincronizar = false;

    // Makes the given script (or a new empty one) current and appends it.
    void AddSQLExecucao(QStringList *sqlExecucao = nullptr);
};
