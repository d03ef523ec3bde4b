// What the month's batch generations (taxes, obligations) share: the clients
// they write for, read in id order, the lists of ids their statements take,
// and the progress shown while they run.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TfrmGauge;
namespace data
{
class Connection;
}

// The condition on the clients a generation writes for (the active statuses
// of legal persons and condominiums), over the table alias aAlias ("p.").
QString CondicaoClientesGeracao(const QString &aAlias = QString());
// Their ids, in order.
QList<int> ClientesDaGeracao(data::Connection &aConexao);

// The run's progress: the caller's report when it gives one, else a gauge
// window while on the GUI thread of a widget program.
class TProgressoGeracao
{
public:
    TProgressoGeracao(const QString &aTitulo, int aTotal, std::function<void(int Feitos, int Total)> aAviso);
    ~TProgressoGeracao();
    void Avancar(int aFeitos);

private:
    std::function<void(int, int)> FAviso;
    std::unique_ptr<TfrmGauge> FJanela;
    int FTotal;
};
