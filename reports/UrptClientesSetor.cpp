/*
 * Prints the client companies, each with its sectors and the employee responsible in each. A
 * master query brings the companies and a detail query the assignments; the BeforePrint of the
 * company's band positions the second on the company of the first. The sub-detail band reads the
 * positioned rows, so that step has to come before it.
 */
#include "UrptClientesSetor.h"

#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "MemTable.h"
#include "Query.h"
#include "UDetalheRelatorio.h"

#include <QPushButton>

TrptClienteSetor::TrptClienteSetor(QWidget *parent) : TrptFiltroClientes(parent)
{
    setWindowTitle(QStringLiteral("Clientes por Setor"));
    NovosFiltrosPorCliente();
    NovoLimpar();
    Terminar();

    // LPAD fills the id with zeros to eight places, so 42 prints as 00000042; the plain idPessoa
    // stays in the query as the key for the detail rows.
    zqMestre->SetSQL({QStringLiteral("SELECT p.idPessoa, LPAD(p.idPessoa, '8', '0') AS Codigo, p.razaoSocial, "
                                     "p.cpfCnpj, p.rgIe"),
                      QStringLiteral("FROM pessoas p"),
                      QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade"),
                      QStringLiteral("LEFT JOIN setores_por_pessoa se ON se.idPessoa = p.idPessoa"),
                      QStringLiteral("WHERE p.tipo = 'J' AND p.tpCliente = 'S'")});
    SQLBase = zqMestre->SQLText();
    // The left joins keep an assignment whose employee or sector has no row of its own; the name
    // concerned is then null. Sorting by idPessoa first keeps the rows of one company together.
    zqResponsaveis = NovoDetalhe(
        QStringLiteral("zqResponsaveis"), QStringLiteral("idPessoa"),
        {QStringLiteral("SELECT s.idPessoa, s.idSetor, se.nome, s.idFuncionario, LPAD(s.idFuncionario, '8', '0') AS "
                        "Codigo, o.nomeExibicao"),
         QStringLiteral("FROM setores_por_pessoa s"),
         QStringLiteral("LEFT JOIN acesso_operadores o ON o.idOperador = s.idFuncionario"),
         QStringLiteral("LEFT JOIN setores se ON se.idSetor = s.idSetor"), QStringLiteral("WHERE s.idPessoa IN (%1)"),
         QStringLiteral("ORDER BY s.idPessoa, se.nome, o.nomeExibicao")});

    using namespace rpt;
    QRLTitulo->Caption = windowTitle();
    Band *d = DetailBand1;
    d->Height = 6;
    LinhaEmpresa(82);
    Texto(d, 121, 1, 11, QStringLiteral("CNPJ:"), true);
    Campo(d, 132, 1, 28, zqMestre, QStringLiteral("cpfCnpj"));
    Texto(d, 161, 1, 6, QStringLiteral("IE:"), true);
    Campo(d, 167, 1, 23, zqMestre, QStringLiteral("rgIe"));
    d->BeforePrint = [this](Band &, bool &) { DetailBand1BeforePrint(); };

    data::DataSet *r = zqResponsaveis->Linhas;
    Band *linhas = QuickRep.AddSubDetail(r, 4.5);
    linhas->Name = QStringLiteral("SubDetailResponsaveis");
    Band *cab = QuickRep.AddSubDetailHeader(linhas, 5);
    Texto(cab, 5, 0.5, 60, QStringLiteral("SETORES"), true);
    Texto(cab, 70, 0.5, 25, QStringLiteral("Cód. Resp."), true);
    Texto(cab, 95, 0.5, 60, QStringLiteral("Responsável"), true);
    Campo(linhas, 5, 0, 63, r, QStringLiteral("nome"));
    Campo(linhas, 70, 0, 23, r, QStringLiteral("Codigo"));
    Campo(linhas, 95, 0, 95, r, QStringLiteral("nomeExibicao"));
    QuickRep.AddSubDetailFooter(linhas, 3);
}

void TrptClienteSetor::DetailBand1BeforePrint()
{
    zqResponsaveis->Posicionar(*zqMestre, QStringLiteral("idPessoa"));
}

void TrptClienteSetor::Linhas(QStringList &l, QVariantMap &v)
{
    // The alias is the one of the master query, where "se" is setores_por_pessoa. In the detail
    // query "se" is the table setores, so the two must not be confused.
    LinhasPorCliente(l, v, QStringLiteral("se"));
}
