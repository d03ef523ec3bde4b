// Notices to operators: when a client is saved, the other employees
// responsible for it are told what changed. The client forms collect the
// lines while the operator edits and write one notice per addressee inside
// the client's transaction; each operator reads the unread ones in the viewer.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <memory>
#include <vector>

namespace data
{
class Connection;
}

// One notice; DataLeitura is invalid while unread.
class TComunicado
{
public:
    qint64 ID = 0;
    int IdOperador = 0;
    QDateTime DataCriacao;
    QDateTime DataLeitura;
    QStringList Mensagem;
    bool Lido() const { return DataLeitura.isValid(); }
};

// The notices, owned.
class TListaComunicados
{
public:
    TComunicado *Add(std::unique_ptr<TComunicado> aComunicado);
    TComunicado *Objects(int aIndex) const { return FItens.at(size_t(aIndex)).get(); }
    int Count() const { return int(FItens.size()); }

private:
    std::vector<std::unique_ptr<TComunicado>> FItens;
};

// The notice manager, one for the whole program (GetInstance).
class TComunicadoBLL
{
public:
    // Direct construction is refused; use GetInstance.
    TComunicadoBLL();
    static TComunicadoBLL *GetInstance();
    static void DeleteInstance();

    // Set by whoever uses the manager next (the client form, the reminder).
    static data::Connection *Conector;
    static int IdOperadorAtual;
    static QString NomeOperadorAtual;

    void AddMensagem(const QString &Linha);
    void AddMensagemAlteracao(const QString &Tabela, const QString &Campo, const QString &De, const QString &Para);
    // The line of a changed field, as the notices say it.
    static QString LinhaAlteracao(const QString &Tabela, const QString &Campo, const QString &De, const QString &Para);
    void AddMensagemInsersao(const QString &Tabela, const QString &Codigo, const QString &Descricao);
    void AddMensagemDelecao(const QString &Tabela, const QString &Codigo, const QString &Descricao);
    void ClearMensagem();
    const QStringList &Mensagem() const { return FMensagem; }

    // Writes the pending lines as one notice to each other employee
    // responsible for the client (once each, whatever the number of sectors),
    // without committing. The lines are cleared once written.
    void CriarPorCliente(int IdCliente, const QString &NomeCliente);
    // Marks a notice read, without committing.
    void MarcarComoLido(qint64 idComunicado);
    // Marks it read and commits the mark at once, on the notices' connection:
    // the viewer waits for the operator between two notices, and a mark left
    // pending meanwhile would hold the notice's row (and be lost with the link).
    void MarcarComoLidoEConfirmar(qint64 idComunicado);
    // The current operator's unread notices, oldest first.
    TListaComunicados NaoLidos();
    // Shows the unread notices in the viewer; nothing when there are none.
    void ShowComunicados();

private:
    struct Interno {
    };
    explicit TComunicadoBLL(Interno);
    data::Connection &Conexao() const;

    QStringList FMensagem;
};
