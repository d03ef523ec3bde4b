// Opening the client record as the client list does, for a logged-in
// operator of the seeded office.
#pragma once

#include "EscritorioTeste.h"
#include "UfchPessoas.h"

namespace fichateste
{

// Logs the operator in (the globals the forms read) for the scope.
struct Sessao {
    explicit Sessao(int aIdOperador);
    ~Sessao();
};

// The record on a new person (aIdPessoa 0) or on that person, shown; the
// list's query holds aVizinho too when given, as a list of several does, and
// takes only the persons aFiltro takes, when given (a list's own filters,
// as "p.`status` = \"A\"").
TfchPessoas *Abrir(qint64 aIdPessoa, qint64 aVizinho = 0, const QString &aFiltro = QString());
// The form is gone (closed and released).
bool Fechada();
// A column of a person, read on a connection of the test.
QVariant Coluna(qint64 aIdPessoa, const QString &aColuna);

// Removes a person the test stored, with its permits and their pending items.
void RemoverPessoa(qint64 aIdPessoa);

// A seeded client as it is now (its row, responsible employees, permits and
// their pending items) put back however the test ends, and the notices about
// it sent meanwhile removed: the test may run again, in any order.
class ClienteGuardado
{
public:
    explicit ClienteGuardado(qint64 aIdPessoa);
    ~ClienteGuardado();
    ClienteGuardado(const ClienteGuardado &) = delete;
    ClienteGuardado &operator=(const ClienteGuardado &) = delete;

private:
    qint64 m_id;
    qint64 m_ultimoComunicado;
    data::Rows m_pessoa, m_setores, m_alvaras, m_pendencias;
};

} // namespace fichateste
