// What the status views share of their filter panels: the combo and look-up
// boxes, and the look-ups of clients and cities with their columns and search.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;
class TButtonEditEx;

QComboBox *NovoComboFiltro(QWidget *aDono, const QString &aNome, const QStringList &aItens = {});
// A read-only box filled by its look-up button.
TButtonEditEx *NovaBuscaFiltro(QWidget *aDono, const QString &aNome, const QString &aBotao);

// "Busca de Clientes": the clients matching aCondicao (joined by AND to the
// search), by id; columns "ID", "Razão Social" and the client's registration data.
QStringList SQLBuscaClientes(const QString &aCondicao = QString());
// "Lista auxiliar de Cidades": columns "UF", "Cidade", "Cod. Cidade".
QStringList SQLBuscaCidades();
// "Lista auxiliar de Cnaes": columns "Cód. Cnae", "Descrição".
QStringList SQLBuscaCnaes();

// The views' replaceable look-up list: the chosen row's columns, or nothing.
using TListaAuxiliarFiltro = std::function<std::optional<QVariantMap>(const QString &, const QStringList &)>;
// The client look-up: on a chosen row aIdPessoa takes its id and the box its name.
void EscolherClienteFiltro(const TListaAuxiliarFiltro &aLista, const QString &aCondicao, QString &aIdPessoa,
                           QLineEdit *aEdit);
// The city look-up: on a chosen row aCodCidade takes its code and the box "city - UF".
void EscolherCidadeFiltro(const TListaAuxiliarFiltro &aLista, QString &aCodCidade, QLineEdit *aEdit);
