// The monthly batch of tax generation: a pending row of impostos_gerados
// (client, tax and competence only) for every tax of every active client
// that has none for the period seen from DtHrOperacao.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace data
{
class Connection;
}

class TImpostos
{
public:
    // Works on the data module's connection unless another is given; never
    // commits: the caller commits the whole run or rolls it back.
    TImpostos();
    explicit TImpostos(data::Connection &Conexao);

    // The run's date and time; the competence periods are seen from it (null: now).
    QDateTime DtHrOperacao;
    // Rows inserted by the run.
    int ImpostosGerados = 0;
    // Called after each group of clients with (done, total); the batch shows
    // the progress form through it when a window system is there.
    std::function<void(int Feitos, int Total)> Progresso;

    void GerarImpostos();
    void GerarImposto(int Cliente);

private:
    // Inserts the missing rows of the clients for the periods; answers how many.
    int Gerar(const QList<int> &Clientes, const QString &Periodos);
    // The client of the list whose rows fail, for the message.
    QString ClienteComFalha(const QList<int> &Clientes, const QString &Periodos, QString &Erro);
    // The columns ini and fim of each tax i for the run's date; empty when no kind has a period.
    QString PeriodosSql() const;

    data::Connection &FConexao;
};
