// Ground of the work-item tests: operators, sectors and clients of each
// test's own (the tests share one office database and stay apart by their
// rows), and work items built with exactly the history and items a case needs.
#pragma once

#include "FormTeste.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace processosteste
{

// A sector of its own with `n` operators that take automatic work items.
struct Equipe {
    int Setor = 0;
    QList<int> Operadores;
};
Equipe NovaEquipe(int n, bool recebem = true);
int NovoOperador(const QString &nome, int setor, bool recebe = true);
int NovoCliente(const QString &nome = QStringLiteral("CLIENTE TESTE"));
int NovoModelo(int tipo, const QString &descricao, int praso = 2);

// One item of a work item: its deadline and whether it is concluded.
struct Item {
    QDateTime Prazo;
    bool Concluido = false;
};
// A work item of the kind, owned and created by `operador`, with one history
// row of each status listed (repeats allowed) and the items given.
qint64 NovoProcesso(int operador, const QList<int> &status, const QList<Item> &itens, int tipo = 0, int cliente = 0);

// Rows of a table matching a condition.
int Contar(const QString &tabela, const QString &condicao);
// Logs the operator in (the globals the forms read).
void Entrar(int operador);

} // namespace processosteste
