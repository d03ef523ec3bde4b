// One operator action, one transaction: whatever the action wrote on the
// connection is rolled back unless Confirmar() commits it, so a failure
// midway never leaves half an action pending for the next commit to keep.
#pragma once

#include "Connection.h"

class TTransacao
{
public:
    explicit TTransacao(data::Connection &aConexao) : FConexao(aConexao) {}
    TTransacao(const TTransacao &) = delete;
    TTransacao &operator=(const TTransacao &) = delete;
    ~TTransacao()
    {
        if (FAberta) {
            try {
                FConexao.Rollback();
            } catch (...) {
                // the session is gone: its transaction went with it
            }
        }
    }

    // A commit whose answer is lost with no session to ask on is kept for
    // aAcao, which asks about it before it stores again (Connection::Commit).
    void Confirmar(QObject *aAcao = nullptr)
    {
        FConexao.Commit(aAcao);
        FAberta = false;
    }

private:
    data::Connection &FConexao;
    bool FAberta = true;
};
