// The lines a client report prints under each client (activities, partners,
// amendments, responsible employees). They are read in one statement for
// every client the report prints, not one statement per client, and each
// client's rows are handed to the report's sub-detail as it prints that
// client.
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <utility>

namespace data
{
class DataSet;
class MemTable;
class Query;
} // namespace data

class TDetalheRelatorio : public QObject
{
    Q_OBJECT
public:
    // aNome: the query's component name ("zqSocios"); aChave: its column that
    // holds the client's id.
    TDetalheRelatorio(QObject *aDono, const QString &aNome, const QString &aChave);
    ~TDetalheRelatorio() override;

    // The statement's lines; "%1" stands for the set of clients (a SELECT of
    // their ids) and the rows must come ordered by aChave first.
    QStringList SQL;
    // Every client's rows, on the report's connection.
    data::Query *Consulta;
    // The current client's rows: what the sub-detail band prints.
    data::MemTable *Linhas;

    // Forgets the rows read: the next Posicionar reads them again for the
    // clients the master query selects now.
    void Invalidar();
    // Fills Linhas with the rows of the master's current client (read, when
    // needed, for every client of the master's statement); answers their count.
    int Posicionar(data::Query &aMestre, const QString &aCampoMestre);
    // Empties Linhas (a block switched off prints nothing).
    void Esvaziar();

private:
    void Carregar(data::Query &aMestre);

    QString FChave;
    bool FCarregado = false;
    QHash<QString, std::pair<int, int>> FIndice; // client -> first row, row count
};
