// A conditional maintenance step: its scripts run only when the check query
// answers the expected value.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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
    mutable QList<QStringList *> SQLsExecucao;
    QStringList *SQLExecucao = nullptr;
    bool Sincronizar = false;
    // Scripts too large to build at every start (the city seed): made by the
    // first call of Scripts, which the engine makes only once the check passed.
    std::function<QList<QStringList>()> GerarScripts;

    // Makes the given script (or a new empty one) current and appends it.
    void AddSQLExecucao(QStringList *sqlExecucao = nullptr);
    // Every script, the generated ones included.
    const QList<QStringList *> &Scripts() const;

private:
    mutable bool m_gerados = false;
};
