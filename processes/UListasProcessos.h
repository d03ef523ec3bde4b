// What the work-item forms share: the look-up lists they open, the operator
// and sector choice lists, the deadline colouring of their grids and the
// download of a history row's file.
#pragma once

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;
namespace data
{
class Connection;
class DatasetModel;
} // namespace data

namespace processos
{

// The look-up list: caption and query lines in, the chosen row out
// (replaceable, so that tests pick the row).
using TListaAuxiliar = std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)>;
TListaAuxiliar ListaAuxiliarPadrao(QWidget *dono);

// The clients, with a first row of ID 0 named `todos` when it is given, by id.
QStringList SqlBuscaClientes(const QString &todos);
// The clients of the creation form: the kind beside the id, by company name.
QStringList SqlClientesCriacao();
// The templates of a kind (ID, "Descrição", Prazo), with a row 0 "Todos" when asked.
QStringList SqlDescricoes(int tipo, bool comTodos);
// The active user operators, with a row of ID 0 "TODOS" when asked.
QStringList SqlOperadores(bool comTodos);

// The active user operators as "name [code] " items, by name, headed by
// "- " + `branco` when it is given.
QStringList ListaOperadores(data::Connection &c, const QString &branco);
// The sectors as "name [code] " items, by name, headed by "- Todos".
QStringList ListaSetores(data::Connection &c);

// "[code] text" of a look-up's row: the filter boxes' text.
QString TextoFiltro(const QVariantMap &linha, const QString &campoTexto);
// The bracketed code of a filter box's text, 0 when none.
qint64 CodigoFiltro(const QString &texto);

// The client and template look-ups of the filter panels (the templates of
// the window's kind): the chosen row's "[ID] text" goes into the box; false
// when the operator cancelled.
bool EscolherCliente(const TListaAuxiliar &lista, QLineEdit *caixa);
bool EscolherModelo(const TListaAuxiliar &lista, QLineEdit *caixa, int tipo);
// The conditions of the client and template boxes ("AND ..."), none for code 0.
QStringList CondicoesClienteEModelo(const QString &cliente, const QString &modelo);

// Rows in bold green when closed, else bold red when the earliest open
// deadline is not later than today's midnight.
void PintarPorPrazo(data::DatasetModel *modelo);

// Offers the file of a history row for download; nothing when the row has none.
void BaixarArquivo(data::Connection &c, qint64 idProcessoHistorico, const QString &legenda);

} // namespace processos
