// The obligation generation: for every active client, a work item of one item
// for each assigned obligation template that is due in the generation period
// and was not generated for it yet, owned by the template's responsible
// operator or else by the client's responsible employee of the template's
// sector. The periods and descriptions are a pure rule, below; the writing is
// done by the server, a group of clients and one template per statement.
#pragma once

#include "UModeloProcessos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace data
{
class Connection;
}

// The competence period an obligation refers to and the description its work
// item carries ("Obrigações mm/YY" or "Obrigações mm/YY - mm/YY").
struct TCompetenciaObrigacao {
    QDate Inicio, Fim;
    QString Descricao;
};
// For generation date D, `competencia` periods back, recurrence `intervalo`
// in months. A recurrence of 0 (irregular) counts as monthly.
TCompetenciaObrigacao CompetenciaObrigacao(const QDate &D, int competencia, int intervalo);

// The dates an earlier generation of the same obligation is looked for in:
// the recurrence's months up to the end of D's month.
struct TJanelaObrigacao {
    QDate Inicio, Fim;
};
TJanelaObrigacao JanelaObrigacao(const QDate &D, int intervalo);

class TProcessos
{
public:
    // Works on the data module's connection unless another is given; never
    // commits: the caller commits the whole run or rolls it back.
    TProcessos();
    explicit TProcessos(data::Connection &Conexao);

    int Operador = 0; // creator of the rows written (0: the logged-in operator)
    TTipoProcesso Tipo = tpObrigacoes;
    qint64 Processo = 0; // the last work item generated
    QString Observacao;
    QDateTime DtHrOperacao; // the generation date D (null: now)
    int ProcessosGerados = 0;
    int ProcessoBase = 0; // the one template to generate; 0 for all
    // Called after each group of clients with (done, total); without it the
    // progress form is shown when a window system is there.
    std::function<void(int Feitos, int Total)> Progresso;

    void GerarProcessos();
    void GerarProcesso(int Cliente, int Criador);

private:
    struct Modelo;
    QList<Modelo> Modelos();
    void Gerar(const QList<int> &Clientes, const QList<Modelo> &Modelos, int Criador);
    int GerarModelo(const QString &Clientes, const Modelo &m, int Criador);
    int Criador() const;

    data::Connection &FConexao;
};
