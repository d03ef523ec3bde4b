/*
 * Prints the clients with their federal, state, municipal and personal tax regimes, one line each
 * on a landscape page. The constructor sets up the filters, the query and the columns; Linhas then
 * turns the filters into the lines that follow the joins. The aliases used by those lines must
 * exist in the query built here.
 */
#include "UrptClientesTributacao.h"

#include "ComboBoxEx2.h"
#include "Query.h"
#include "UDM1.h"
#include "UString.h"

#include <QPushButton>
#include <stdexcept>

TrptClienteTributacao::TrptClienteTributacao(QWidget *parent) : TrptFiltroClientes(parent)
{
    setWindowTitle(QStringLiteral("Clientes por Tributação"));
    try {
        NovaCidade();
        NovoStatus(2);
        NovosRegimes();
        NovoSetor();
        NovoResponsavel();
    } catch (const std::exception &e) {
        // The prefix tells at which step the form failed. As the exception leaves the constructor,
        // no form comes into being and the parts already built are destroyed.
        throw std::runtime_error("rptClientesTributacao.Create " + std::string(e.what()));
    }
    NovoLimpar();
    Terminar();

    // The table regimes_fiscais is joined four times, once for each regime column of the client,
    // and each alias supplies one name. The left joins keep a client that lacks a regime, with a
    // null name in that column.
    zqMestre->SetSQL(
        {QStringLiteral("SELECT p.idPessoa, LPAD(p.idPessoa, '8', '0') AS Codigo, p.razaoSocial, rf.nome AS "
                        "RegimeFederal, re.nome AS RegimeEstadual,"),
         QStringLiteral("  rm.nome AS RegimeMunicipal, rp.nome AS RegimePessoal"), QStringLiteral("FROM pessoas p"),
         QStringLiteral("LEFT JOIN cidades cid ON cid.codCidade = p.codCidade"),
         QStringLiteral("LEFT JOIN regimes_fiscais rf ON rf.idRegimeFiscal = p.idRegimeFiscalFederal"),
         QStringLiteral("LEFT JOIN regimes_fiscais re ON re.idRegimeFiscal = p.idRegimeFiscalEstadual"),
         QStringLiteral("LEFT JOIN regimes_fiscais rm ON rm.idRegimeFiscal = p.idRegimeFiscalMunicipal"),
         QStringLiteral("LEFT JOIN regimes_fiscais rp ON rp.idRegimeFiscal = p.idRegimeFiscalPessoal"),
         QStringLiteral("LEFT JOIN setores_por_pessoa se ON se.idPessoa = p.idPessoa")});
    SQLBase = zqMestre->SQLText();

    using namespace rpt;
    // The columns run to 237 + 40 = 277, which is more than the width of an upright page.
    Paisagem();
    QRLTitulo->Caption = windowTitle();
    Band *colunas = QuickRep.AddBand(BandType::ColumnHeader, 6);
    const QList<std::pair<double, QString>> titulos = {{0, QStringLiteral("Código")},
                                                       {20, QStringLiteral("Razão Social")},
                                                       {117, QStringLiteral("Regime Federal")},
                                                       {157, QStringLiteral("Regime Estadual")},
                                                       {197, QStringLiteral("Regime Municipal")},
                                                       {237, QStringLiteral("Regime Pessoal")}};
    Titulos(colunas, titulos, 40);
    DetailBand1->Height = 4.5;
    Campo(DetailBand1, 0, 0, 19, zqMestre, QStringLiteral("Codigo"));
    Campo(DetailBand1, 20, 0, 96, zqMestre, QStringLiteral("razaoSocial"));
    Campo(DetailBand1, 117, 0, 39, zqMestre, QStringLiteral("RegimeFederal"));
    Campo(DetailBand1, 157, 0, 39, zqMestre, QStringLiteral("RegimeEstadual"));
    Campo(DetailBand1, 197, 0, 39, zqMestre, QStringLiteral("RegimeMunicipal"));
    Campo(DetailBand1, 237, 0, 40, zqMestre, QStringLiteral("RegimePessoal"));
}

void TrptClienteTributacao::Linhas(QStringList &l, QVariantMap &v)
{
    // The WHERE line has to come first, since the conditions of the filters follow it. The map v
    // is passed along to each of them together with the text.
    l << QStringLiteral("WHERE p.tipo IN ('J', 'C') AND p.tpCliente = 'S'") << CondicaoCidade(v) << CondicaoStatus(v);
    l << CondicoesRegimes(v);
    // The join with setores_por_pessoa gives one row per assignment, so a client with three
    // sectors would print three times; grouping by idPessoa brings it back to one line. GROUP BY
    // and ORDER BY must stay behind the last condition.
    l << CondicaoResponsavelOuSetor(QStringLiteral("se"), v) << QStringLiteral("GROUP BY p.idPessoa")
      << QStringLiteral("ORDER BY p.razaoSocial");
}
