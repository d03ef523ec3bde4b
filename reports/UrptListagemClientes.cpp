/*
 * Builds a printed list of persons, with a count at the end, from a fixed SELECT plus the
 * conditions the filter boxes add. The constructor makes the boxes, stores the statement without a
 * WHERE in SQLBase, then places the bands. At print time the base class calls Linhas, which writes
 * the WHERE, the conditions and the ORDER BY to follow that stored text, so the two halves depend
 * on each other's aliases. Values travel as parameters in the map passed to Linhas.
 */
#include "UrptListagemClientes.h"

#include "ComboBoxEx2.h"
#include "Query.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UString.h"

#include <QPushButton>

TrptListagemClientes::TrptListagemClientes(QWidget *parent) : TrptFiltroClientes(parent)
{
    setWindowTitle(QStringLiteral("Listagem Simples de Clientes"));
    NovaCidade();
    NovoStatus(0);
    NovoTipo();
    cbGrupos = NovoCombo(QStringLiteral("cbGrupos"),
                         {QStringLiteral("Todos"), QStringLiteral("Clientes"), QStringLiteral("Fornecedores"),
                          QStringLiteral("Funcionarios"), QStringLiteral("Credenciadas")},
                         0);
    Linha(QStringLiteral("Grupo"), {cbGrupos});
    const QStringList responsaveis = MontaListaCombo(
        *DM1->FDConnection,
        QStringLiteral("SELECT spp.idFuncionario, o.nomeExibicao FROM setores_por_pessoa spp JOIN acesso_operadores o "
                       "ON o.idOperador = spp.idFuncionario WHERE o.tipo = 'U' AND o.status = 0 GROUP BY "
                       "spp.idFuncionario ORDER BY o.nomeExibicao"),
        QStringLiteral("idFuncionario"), QStringLiteral("nomeExibicao"), QStringLiteral("Todos"), true);
    cbResponsavel = NovoCombo(QStringLiteral("cbResponsavel"), responsaveis,
                              std::max(0, IndiceDoCodigo(responsaveis, IdOperadorLogado, 0, true, true)));
    Linha(QStringLiteral("Responsável"), {cbResponsavel});
    NovoLimpar();
    Terminar();

    // The punctuation goes in from right to left, so each insertion leaves the positions still to
    // come unchanged: 12345678901 becomes 123456789-01, then 123456.789-01, then 123.456.789-01. A
    // number whose length is not 11 takes the CNPJ branch.
    zqMestre->SetSQL(
        {QStringLiteral("SELECT p.idPessoa, LPAD(p.idPessoa, '8', '0') AS Codigo, p.razaoSocial,"),
         // CPF 000.000.000-00, CNPJ 00.000.000/0000-00
         QStringLiteral("  IF(LENGTH(p.cpfCnpj) = 11, INSERT(INSERT(INSERT(p.cpfCnpj, 10, 0, '-'), 7, 0, '.'), 4, 0, "
                        "'.'),"),
         QStringLiteral("     INSERT(INSERT(INSERT(INSERT(p.cpfCnpj, 13, 0, '-'), 9, 0, '/'), 6, 0, '.'), 3, 0, '.')) "
                        "AS cpfCnpj,"),
         QStringLiteral("  p.rgIe, p.im"), QStringLiteral("FROM pessoas p"),
         QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade")});
    SQLBase = zqMestre->SQLText();

    QRLTitulo->Caption = windowTitle();
    using namespace rpt;
    Band *colunas = QuickRep.AddBand(BandType::ColumnHeader, 6);
    const QList<std::pair<double, QString>> titulos = {{0, QStringLiteral("Código")},
                                                       {20, QStringLiteral("Razão Social")},
                                                       {105, QStringLiteral("CPF/CNPJ")},
                                                       {140, QStringLiteral("RG/IE")},
                                                       {165, QStringLiteral("IM")}};
    // The titles share their x positions with the fields below; each field but the last ends 1 mm
    // before the next column (20 + 84 = 104, next at 105).
    Titulos(colunas, titulos, 30);
    DetailBand1->Height = 4.5;
    Campo(DetailBand1, 0, 0, 19, zqMestre, QStringLiteral("Codigo"));
    Campo(DetailBand1, 20, 0, 84, zqMestre, QStringLiteral("razaoSocial"));
    Campo(DetailBand1, 105, 0, 34, zqMestre, QStringLiteral("cpfCnpj"));
    Campo(DetailBand1, 140, 0, 24, zqMestre, QStringLiteral("rgIe"));
    Campo(DetailBand1, 165, 0, 25, zqMestre, QStringLiteral("im"));
    Band *resumo = QuickRep.AddBand(BandType::Summary, 8);
    resumo->Add<Shape>(0, 0, Largura(), 1)->Kind = Shape::HorizontalLine;
    Texto(resumo, 0, 2, 12, QStringLiteral("Qtde:"), true);
    auto *qtde = resumo->Add<Total>(12, 2, 25, 4.5);
    qtde->Name = QStringLiteral("QRExprQtde");
    qtde->Font = QFont(QStringLiteral("Arial"), 8, QFont::Bold);
    qtde->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    qtde->DataSet = zqMestre;
    qtde->FieldName = QStringLiteral("idPessoa");
    qtde->Function = Total::Count;
}

void TrptListagemClientes::btnLimparClick()
{
    // "Grupo" and "Responsável" stay as they are
    const int grupo = cbGrupos->ItemIndex(), responsavel = cbResponsavel->ItemIndex();
    // Both indexes are read before this call and put back after it, so whatever the base does to
    // these two combos is undone.
    TrptFiltroClientes::btnLimparClick();
    cbGrupos->SetItemIndex(grupo);
    cbResponsavel->SetItemIndex(responsavel);
}

void TrptListagemClientes::Linhas(QStringList &l, QVariantMap &v)
{
    // Indexed in step with the items of cbGrupos: item 2, "Fornecedores", gives tpFornecedor.
    // Reordering one list means reordering the other.
    static const QStringList grupos = {QString(), QStringLiteral("tpCliente"), QStringLiteral("tpFornecedor"),
                                       QStringLiteral("tpFuncionario"), QStringLiteral("tpCredenciada")};
    // The always-true condition lets the lines after it start with AND, whichever boxes are in
    // use.
    l << QStringLiteral("WHERE (1=1)") << CondicaoCidade(v) << CondicaoStatus(v);
    if (cbGrupos->ItemIndex() > 0)
        l << QStringLiteral("AND p.%1 = 'S'").arg(grupos.value(cbGrupos->ItemIndex()));
    l << CondicaoTipo(v);
    if (cbResponsavel->ItemIndex() > 0) {
        v.insert(QStringLiteral("idFuncionario"), cbResponsavel->GetCode().toLongLong());
        // A subquery rather than a join, so a person tied to this employee in several sectors is
        // still listed and counted once.
        l << QStringLiteral("AND p.idPessoa IN (SELECT spp.idPessoa FROM setores_por_pessoa spp WHERE "
                            "spp.idFuncionario = :idFuncionario GROUP BY spp.idPessoa)");
    }
    l << QStringLiteral("ORDER BY p.razaoSocial");
}
