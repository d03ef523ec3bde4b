// Restoring a dump whole or not at all: the dump is loaded into a scratch
// database, and only when it loaded completely do its tables take the place
// of the target's in one atomic RENAME TABLE; its routines and triggers are
// then created in the target. Statements of the dump that name a database of
// their own (CREATE/ALTER/DROP DATABASE, USE) are left out, so a restore
// writes only into the database it was asked to.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace data
{
class Connection;
}

// Reads a dump line by line: leaves out the statements that choose or change
// a database and tells whether a dump made by mysqldump reached its end.
class TFiltroDump
{
public:
    // True when the line goes to the server.
    bool Aceitar(const QByteArray &linha);
    // A dump that says it came from mysqldump must end with its closing line.
    bool Completo() const { return !m_doMysqldump || m_concluido; }
    int Ignoradas() const { return m_ignoradas; }

private:
    bool m_primeira = true;
    bool m_doMysqldump = false;
    bool m_concluido = false;
    int m_ignoradas = 0;
};

struct TRestauracaoBanco {
    // Server and account (from the program's connection).
    QString Servidor, Usuario, Senha;
    int Porta = 0;
    QString Destino; // the database restored into
    // Loads the filtered dump into the named scratch database; false with a
    // message on failure.
    std::function<bool(const QString &banco, TFiltroDump &filtro, QString &erro)> Carregar;

    // False (with Mensagem) when the target was left as it was.
    bool Executar();
    QString Mensagem;
    // What was done besides the tables (for the log).
    QString Resumo;
};
