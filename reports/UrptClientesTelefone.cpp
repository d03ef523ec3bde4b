/*
 * Prints a telephone list of the clients, one line each, from a single query without detail rows.
 * The constructor builds the filter panel, the query and the columns, and Linhas later supplies
 * the conditions that complete the query.
 */
#include "UrptClientesTelefone.h"

#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "Query.h"

#include <QPushButton>

TrptClienteTelefone::TrptClienteTelefone(QWidget *parent) : TrptFiltroClientes(parent)
{
    setWindowTitle(QStringLiteral("Agenda Telefônica"));
    NovosFiltrosPorCliente();
    NovoTipo();
    NovoLimpar();
    Terminar();

    zqMestre->SetSQL({QStringLiteral("SELECT p.idPessoa, LPAD(p.idPessoa, '8', '0') AS Codigo, p.razaoSocial, p.tel, "
                                     "p.tel2, p.cel"),
                      QStringLiteral("FROM pessoas p"),
                      QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade"),
                      QStringLiteral("LEFT JOIN setores_por_pessoa s ON s.idPessoa = p.idPessoa")});
    // The base text ends at the joins, without a WHERE; Linhas brings it.
    SQLBase = zqMestre->SQLText();

    using namespace rpt;
    QRLTitulo->Caption = windowTitle();
    Band *colunas = QuickRep.AddBand(BandType::ColumnHeader, 6);
    // Each number is the left edge of a title and is repeated as the position of the matching
    // field below, so a column has to be moved in both places.
    const QList<std::pair<double, QString>> titulos = {{0, QStringLiteral("Cód. Cliente")},
                                                       {22, QStringLiteral("Razão Social")},
                                                       {115, QStringLiteral("Fone 1")},
                                                       {140, QStringLiteral("Fone 2")},
                                                       {165, QStringLiteral("Celular")}};
    Titulos(colunas, titulos, 25);
    DetailBand1->Height = 4.5;
    Campo(DetailBand1, 0, 0, 17, zqMestre, QStringLiteral("Codigo"));
    Texto(DetailBand1, 17, 0, 3, QStringLiteral("-"));
    Campo(DetailBand1, 22, 0, 92, zqMestre, QStringLiteral("razaoSocial"));
    Campo(DetailBand1, 115, 0, 24, zqMestre, QStringLiteral("tel"));
    Campo(DetailBand1, 140, 0, 24, zqMestre, QStringLiteral("tel2"));
    Campo(DetailBand1, 165, 0, 25, zqMestre, QStringLiteral("cel"));
}

void TrptClienteTelefone::Linhas(QStringList &l, QVariantMap &v)
{
    // The WHERE goes in ahead of the common client lines, which continue it. It does not restrict
    // p.tipo, so persons of any kind can appear.
    l << QStringLiteral("WHERE p.tpCliente = 'S'");
    LinhasPorCliente(l, v, QStringLiteral("s"));
}
