/*
 * Builds a filter form and a banded report that pairs a master query of companies with a detail
 * query of their partners. The constructor creates the filter rows, keeps the master SQL as
 * SQLBase, registers the detail query and lays out the bands. When printing is requested, the
 * inherited MontarConsulta calls Linhas and appends its conditions to SQLBase. While the report
 * runs, the detail band's BeforePrint moves the partner rows to the current company. The partner
 * filter lives in two read-only boxes, which the look-up fills and btnLimparClick resets.
 */
#include "UrptContraSocialNIRC.h"

#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "MemTable.h"
#include "Query.h"
#include "UDetalheRelatorio.h"

#include <QLabel>
#include <QPushButton>

namespace
{

// Placeholder for "no partner chosen". Linhas compares the box text with it, so setting and
// testing must use the same constant.
const QString SemCodigo = QStringLiteral("*******");

} // namespace

TrptContratoSocialNIRC::TrptContratoSocialNIRC(QWidget *parent) : TrptFiltroClientes(parent)
{
    setWindowTitle(QStringLiteral("Contrato Social Nirc"));
    // Must be set before NovaCidade, which copies it into the city box as it creates it.
    FSemCidade = QStringLiteral("Todos");
    NovoCliente(QStringLiteral("Empresa"));
    NovoStatus(2);
    NovaCidade();
    edtCodSocio = NovaCaixa(QStringLiteral("edtCodSocio"), SemCodigo, 80);
    edtSocio = NovaCaixa(QStringLiteral("edtSocio"), QStringLiteral("Todos"));
    // This class declares its own BitBtn5, which hides the inherited member of that name. The
    // base's NovaAtividade would fill the other one.
    BitBtn5 = NovoBotaoLista(QStringLiteral("BitBtn5"));
    connect(BitBtn5, &QPushButton::clicked, this, &TrptContratoSocialNIRC::BitBtn5Click);
    Linha(QStringLiteral("Cód."), {edtCodSocio, new QLabel(QStringLiteral("Sócio"), this), edtSocio, BitBtn5});
    NovoLimpar();
    Terminar();

    // The text ends in a WHERE so that Linhas can add lines starting with AND. The LEFT JOIN to
    // socios keeps companies without partners, but repeats a company once per partner, which the
    // later GROUP BY p.idPessoa folds back into one row.
    zqMestre->SetSQL({QStringLiteral("SELECT p.idPessoa, LPAD(p.idPessoa, '8', '0') AS Codigo, p.razaoSocial, "
                                     "p.cpfCnpj, p.nirc, p.nircData, p.capital"),
                      QStringLiteral("FROM pessoas p"),
                      QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade"),
                      QStringLiteral("LEFT JOIN socios s ON s.idEmpresa = p.idPessoa"),
                      QStringLiteral("WHERE p.tipo = 'J' AND p.tpCliente = 'S'")});
    SQLBase = zqMestre->SQLText();
    // Sorting uses the computed texts: 'Sim' sorts after 'Não', so DESC puts administrators first,
    // and 'Ativo' sorts before 'Inativo'.
    zqSocios = NovoDetalhe(
        QStringLiteral("zqSocios"), QStringLiteral("idEmpresa"),
        {QStringLiteral("SELECT s.idEmpresa, s.idSocio, LPAD(s.idSocio, '8', '0') AS Codigo, p.razaoSocial, p.cpfCnpj, "
                        "p.dtNascimento, s.vCapital, s.pCapital, s.dtRemocao,"),
         QStringLiteral("  IF(s.administrador = '0', 'Sim', 'Não') AS Administrador, IF(s.dtRemocao IS NULL, 'Ativo', "
                        "'Inativo') AS Status"),
         QStringLiteral("FROM socios s JOIN pessoas p ON p.idPessoa = s.idSocio"),
         QStringLiteral("WHERE s.idEmpresa IN (%1)"),
         QStringLiteral("ORDER BY s.idEmpresa, Administrador DESC, Status, s.idSocio")});

    using namespace rpt;
    // Comes before the columns are placed: they reach 258 + 19 = 277, a width meant for the
    // landscape page.
    Paisagem();
    QRLTitulo->Caption = QStringLiteral("Contrato Social NIRC");
    Band *d = DetailBand1;
    d->Height = 6;
    // The name starts at 38, so a width of 90 ends it at 128, just short of the CNPJ label at 130.
    LinhaEmpresa(90);
    Texto(d, 130, 1, 11, QStringLiteral("CNPJ:"), true);
    Campo(d, 141, 1, 30, zqMestre, QStringLiteral("cpfCnpj"));
    Texto(d, 173, 1, 10, QStringLiteral("NIRC:"), true);
    Campo(d, 183, 1, 28, zqMestre, QStringLiteral("nirc"));
    Texto(d, 212, 1, 14, QStringLiteral("Dt Nirc:"), true);
    Campo(d, 226, 1, 18, zqMestre, QStringLiteral("nircData"));
    Texto(d, 245, 1, 13, QStringLiteral("Capital:"), true);
    Campo(d, 258, 1, 19, zqMestre, QStringLiteral("capital"), QStringLiteral("#,###,###0.00"));
    // Runs for each company before its partner lines, because the sub-detail band reads whatever
    // rows zqSocios is positioned on.
    d->BeforePrint = [this](Band &, bool &) { zqSocios->Posicionar(*zqMestre, QStringLiteral("idPessoa")); };

    data::DataSet *s = zqSocios->Linhas;
    Band *socios = QuickRep.AddSubDetail(s, 4.5);
    socios->Name = QStringLiteral("SubDetailSocios");
    // A company without partners still gets its partner section.
    socios->PrintIfEmpty = true;
    Band *cab = QuickRep.AddSubDetailHeader(socios, 5);
    const QList<std::pair<double, QString>> titulos = {
        {5, QStringLiteral("Sócios")},         {110, QStringLiteral("Status")},
        {130, QStringLiteral("CPF/CNPJ")},     {165, QStringLiteral("Dt. Nascimento")},
        {195, QStringLiteral("Val. Capital")}, {225, QStringLiteral("% Capital")},
        {245, QStringLiteral("Administrador")}};
    Titulos(cab, titulos, 32);
    Campo(socios, 5, 0, 17, s, QStringLiteral("Codigo"));
    Texto(socios, 22, 0, 3, QStringLiteral("-"));
    Campo(socios, 25, 0, 84, s, QStringLiteral("razaoSocial"));
    Campo(socios, 110, 0, 19, s, QStringLiteral("Status"));
    Campo(socios, 130, 0, 34, s, QStringLiteral("cpfCnpj"));
    Campo(socios, 165, 0, 28, s, QStringLiteral("dtNascimento"));
    Campo(socios, 195, 0, 28, s, QStringLiteral("vCapital"), QStringLiteral("#,###,###0.00"));
    Campo(socios, 225, 0, 18, s, QStringLiteral("pCapital"));
    Campo(socios, 245, 0, 25, s, QStringLiteral("Administrador"));
    // an empty band closes each company's partner lines
    QuickRep.AddSubDetailFooter(socios, 4);
}

// Also runs when a client search starts, since the base's BitBtn1Click calls it first, so choosing
// a company drops the partner filter too.
void TrptContratoSocialNIRC::btnLimparClick()
{
    TrptFiltroClientes::btnLimparClick();
    edtCodSocio->setText(SemCodigo);
    edtSocio->setText(QStringLiteral("Todos"));
}

// Lists what a client search disables. No null test is needed because the constructor creates all
// of these controls.
QList<QWidget *> TrptContratoSocialNIRC::SemCliente() const
{
    return {edtCidade, edtUF, edtCodSocio, edtSocio, cbStatus, BitBtn2, BitBtn5};
}

void TrptContratoSocialNIRC::BitBtn5Click()
{
    // Searches the whole pessoas table, not just partners, so a person who is no one's partner can
    // be picked and the report then finds no company. The other filters stay as they are.
    const auto linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Sócios"),
        {QStringLiteral("SELECT idPessoa AS ID, razaoSocial AS Nome, cpfCnpj AS `CPF/CNPJ`, rgIe AS `RG/IE`, "
                        "dtNascimento AS `Dt. Nascimento`"),
         QStringLiteral("FROM pessoas"),
         QStringLiteral("WHERE (idPessoa LIKE \"%%\" OR razaoSocial LIKE \"%%\" OR cpfCnpj LIKE \"%%\" OR rgIe LIKE "
                        "\"%%\" OR dtNascimento LIKE \"%%\")"),
         QStringLiteral("ORDER BY idPessoa")});
    if (!linha)
        return;
    edtCodSocio->setText(QString::number(linha->value(QStringLiteral("ID")).toLongLong()));
    edtSocio->setText(linha->value(QStringLiteral("Nome")).toString());
}

void TrptContratoSocialNIRC::Linhas(QStringList &l, QVariantMap &v)
{
    // A chosen company overrides city, status and partner, so it prints even when its status
    // differs from the combo's.
    if (const qint64 empresa = ClienteEscolhido(); empresa > 0) {
        v.insert(QStringLiteral("idPessoa"), empresa);
        l << QStringLiteral("AND p.idPessoa = :idPessoa") << QStringLiteral("GROUP BY p.idPessoa")
          << QStringLiteral("ORDER BY p.idPessoa");
        return;
    }
    // Testing s.idSocio in the WHERE drops companies without partners. It narrows the companies
    // only: the detail query filters by idEmpresa, so the other partners of a matching company are
    // still printed.
    if (edtCodSocio->text() != SemCodigo) {
        v.insert(QStringLiteral("idSocio"), edtCodSocio->text().toLongLong());
        l << QStringLiteral("AND s.idSocio = :idSocio");
    }
    // Conditions must precede GROUP BY and ORDER BY. An unused filter yields an empty string,
    // which MontarConsulta removes.
    l << CondicaoCidade(v) << CondicaoStatus(v) << QStringLiteral("GROUP BY p.idPessoa")
      << QStringLiteral("ORDER BY p.razaoSocial");
}
