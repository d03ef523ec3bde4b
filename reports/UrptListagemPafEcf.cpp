/*
 * Lists clients by their average billing in a chosen year, each followed by its ECF devices and
 * its reports. The click on print validates the boxes, packs them into a TFiltroPafEcf, and
 * SQLListagemPafEcf turns that structure into the master statement. The two detail queries have
 * fixed SQL covering the clients as a whole; the report narrows them to the current client through
 * the idPessoa link, so the filters touch zqMestre alone. They must be open before the base print
 * starts. Look-ups write their result into read-only boxes, whose text later decides whether that
 * filter applies.
 */
#include "UrptListagemPafEcf.h"

#include "Connection.h"
#include "EditEx.h"
#include "Query.h"
#include "UBuscasSituacao.h"
#include "UConexaoAuxiliar.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UString.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace
{

// Group and key under which the billing threshold is stored; the constructor reads with this pair
// and BtnPrintClick writes with it, so a change here drops the remembered value.
const QString Grupo = QStringLiteral("LRVT");
const QString Chave = QStringLiteral("RptPafEcf_faturamento");

// The widget belongs to dono, which deletes it through Qt's parent ownership.
QComboBox *Combo(QWidget *dono, const QString &nome, const QStringList &itens)
{
    auto *c = new QComboBox(dono);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

// Read-only by default because most of these boxes are filled by a look-up; the year and the
// billing pass false, as they are typed.
TEditEx *Caixa(QWidget *dono, const QString &nome, const QString &texto, bool leitura = true)
{
    auto *e = new TEditEx(dono);
    e->setObjectName(nome);
    e->setText(texto);
    e->setReadOnly(leitura);
    return e;
}

} // namespace

// Builds the statement from text instead of parameters: the numeric filters arrive as integers or
// Currency, and the two text filters go through Quote of the connection. A filter at 0 or empty
// adds no condition.
QStringList SQLListagemPafEcf(const TFiltroPafEcf &f, data::Connection &c)
{
    // The average covers just the rows the client has in that year: two months of 1000 and 3000
    // give 2000, not 4000 / 12. A client without rows gets NULL. The LEFT JOINs keep clients
    // lacking a city or a current primary activity, as long as neither filter is set.
    QStringList s{
        QStringLiteral("SELECT"),
        QStringLiteral("  pes.idPessoa,"),
        QStringLiteral("  CASE pes.status"),
        QStringLiteral("    WHEN \"A\" THEN \"Ativo\""),
        QStringLiteral("    WHEN \"I\" THEN \"Inativo\""),
        QStringLiteral("    WHEN \"B\" THEN \"Baixada\""),
        QStringLiteral("    WHEN \"D\" THEN \"Desvinculada\""),
        QStringLiteral("  END AS `Status`,"),
        QStringLiteral("  CONCAT(pes.idPessoa, \" - \", pes.razaoSocial) AS razaoSocial,"),
        QStringLiteral("  pes.nomeFantasia,"),
        QStringLiteral("  pes.cpfCnpj,"),
        QStringLiteral("  cid.cidade,"),
        QStringLiteral("  CONCAT(cna.idCnae, \" - \", cna.descricao) AS cnae,"),
        QStringLiteral(
            "  (SELECT AVG (fat.vVendas + fat.vServicos) FROM faturamento_mensal AS fat WHERE fat.idEmpresa = "
            "pes.idPessoa AND YEAR(fat.mesCompetencia) = %1) AS Faturamento")
            .arg(f.Ano),
        QStringLiteral("FROM pessoas AS pes"),
        QStringLiteral("  LEFT JOIN cidades AS cid ON (cid.codCidade = pes.codCidade)"),
        QStringLiteral("  LEFT JOIN cnaes_por_pessoa AS cpp ON (cpp.idPessoa = pes.idPessoa AND cpp.tipo = \"S\" AND "
                       "cpp.dtRemocao IS NULL)"),
        QStringLiteral("  LEFT JOIN cnaes AS cna ON (cna.idCnae = cpp.idCnae)")};
    // Joined only for a chosen sector; otherwise a client with rows in three sectors would come
    // out three times.
    if (f.Setor > 0)
        s << QStringLiteral("  LEFT JOIN setores_por_pessoa AS spp ON (spp.idPessoa = pes.idPessoa)")
          << QStringLiteral("  LEFT JOIN setores AS `set` ON (`set`.idSetor = spp.idSetor)");
    s << QStringLiteral("WHERE") << QStringLiteral("  pes.tpCliente = \"S\"");
    if (!f.CodCidade.isEmpty())
        s << QStringLiteral("AND pes.codCidade = ") + c.Quote(f.CodCidade);
    // Comparing a column of the left-joined cnaes also removes clients without an activity, since
    // NULL equals nothing.
    if (f.Cnae > 0)
        s << QStringLiteral("AND cna.idCnae = %1").arg(f.Cnae);
    if (f.Setor > 0) {
        s << QStringLiteral("AND `set`.idSetor = %1").arg(f.Setor);
        // Nested in the sector test because the alias spp exists only when that join was added; a
        // Responsavel without a Setor is ignored.
        if (f.Responsavel > 0)
            s << QStringLiteral("AND spp.idFuncionario = %1").arg(f.Responsavel);
    }
    if (!f.Status.isEmpty())
        s << QStringLiteral(" AND pes.`status` = ") + c.Quote(f.Status);
    // Devices with a dtBaixa are not counted, so a client whose devices are all retired has "N"
    // and is listed under Ecf = 2, together with clients that never had one.
    if (f.Ecf > 0)
        s << QStringLiteral("AND (IF((SELECT COUNT(*) FROM ecfs AS ecf WHERE ecf.dtBaixa IS NULL AND ecf.idPessoa = "
                            "pes.idPessoa) > 0, \"S\", \"N\") = %1)")
                 .arg(c.Quote(f.Ecf == 1 ? QStringLiteral("S") : QStringLiteral("N")));
    // HAVING is needed because Faturamento is an alias of the select list, which WHERE cannot see.
    // A client exactly on the threshold is kept, while a NULL average fails the comparison, so
    // clients without billing in the year drop out even at a threshold of 0.
    s << QStringLiteral("HAVING Faturamento >= ") + f.Faturamento.ToSql() << QStringLiteral("ORDER BY razaoSocial");
    return s;
}

// The order matters: the boxes come first, then the queries and the lists that fill them, and
// Montar last, since it binds the bands to zqEcfs and zqLaudos.
TrptListagemPafEcf::TrptListagemPafEcf(QWidget *parent) : TrptFiltrado(parent)
{
    setObjectName(QStringLiteral("rptListagemPafEcf"));
    setWindowTitle(QStringLiteral("Listagem de PAF-ECF"));
    auto *painel = new QWidget(this);
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    // Puts the label in the given column and the control in the next one, over largura columns.
    // "Cidade" at column 0 with width 2 takes 0 for the label and 1 to 2 for the box, which leaves
    // 3 and 4 for "UF" and 5 for the button.
    const auto rotulo = [&](const QString &texto, QWidget *w, int linha, int coluna, int largura = 1) {
        g->addWidget(new QLabel(texto, painel), linha, coluna);
        g->addWidget(w, linha, coluna + 1, 1, largura);
    };
    edtCidade = Caixa(painel, QStringLiteral("edtCidade"), QStringLiteral("TODOS"));
    edtUF = Caixa(painel, QStringLiteral("edtUF"), QStringLiteral("****"));
    BitBtn2 = new QPushButton(QStringLiteral(". . ."), painel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    edtCnae = Caixa(painel, QStringLiteral("edtCnae"), QStringLiteral("**********"));
    edtAtividade = Caixa(painel, QStringLiteral("edtAtividade"), QStringLiteral("TODAS"));
    BitBtn5 = new QPushButton(QStringLiteral(". . ."), painel);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    // The letter in brackets is what ExtrairCodigo takes out at print time, so these texts carry
    // data and not just wording. Item 0 has no code and is skipped there by its index.
    cbStatus =
        Combo(painel, QStringLiteral("cbStatus"),
              {QStringLiteral("-Todos"), QStringLiteral("[E] Em Proc. Abertura"), QStringLiteral("[A] Ativo"),
               QStringLiteral("[I] Inativo"), QStringLiteral("[S] Suspensa"), QStringLiteral("[P] Em Proc. Baixa"),
               QStringLiteral("[B] Baixada"), QStringLiteral("[D] Desvinculada")});
    // Opens on "[A] Ativo"; the position must follow any change to the list above.
    cbStatus->setCurrentIndex(2);
    // The order of the items is the encoding of TFiltroPafEcf::Ecf: 0 all, 1 with, 2 without.
    cbECF =
        Combo(painel, QStringLiteral("cbECF"), {QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")});
    cbSetor = Combo(painel, QStringLiteral("cbSetor"), {});
    cbResponsavel = Combo(painel, QStringLiteral("cbResponsavel"), {QStringLiteral("Todos")});
    edtAno = Caixa(painel, QStringLiteral("edtAno"), QDate::currentDate().toString(QStringLiteral("yyyy")), false);
    edtAno->SetInteiro(true);
    edtAno->setMaxLength(4);
    edtFaturamento = Caixa(painel, QStringLiteral("edtFaturamento"), QString(), false);
    rotulo(QStringLiteral("Cidade"), edtCidade, 0, 0, 2);
    rotulo(QStringLiteral("UF"), edtUF, 0, 3);
    g->addWidget(BitBtn2, 0, 5);
    rotulo(QStringLiteral("Cód. Cnae"), edtCnae, 1, 0);
    rotulo(QStringLiteral("Atividade principal"), edtAtividade, 1, 2, 2);
    g->addWidget(BitBtn5, 1, 5);
    rotulo(QStringLiteral("Status"), cbStatus, 2, 0);
    rotulo(QStringLiteral("Tem ECF"), cbECF, 2, 2);
    rotulo(QStringLiteral("Setor"), cbSetor, 3, 0);
    rotulo(QStringLiteral("Responsável"), cbResponsavel, 3, 2, 2);
    rotulo(QStringLiteral("Ano"), edtAno, 4, 0);
    rotulo(QStringLiteral("Faturamento a cima de"), edtFaturamento, 4, 2, 2);
    AdicionarFiltro(painel);

    zqEcfs = new data::Query(this);
    zqEcfs->setObjectName(QStringLiteral("zqEcfs"));
    zqLaudos = new data::Query(this);
    zqLaudos->setObjectName(QStringLiteral("zqLaudos"));
    // Without the data module the form can still be built; the sector list and the threshold box
    // then stay empty.
    if (DM1) {
        zqEcfs->SetConnection(DM1->FDConnection);
        zqLaudos->SetConnection(DM1->FDConnection);
        cbSetor->addItems(MontaListaCombo(*DM1->FDConnection, QStringLiteral("SELECT * FROM setores ORDER BY Nome"),
                                          QStringLiteral("idSetor"), QStringLiteral("nome"), QStringLiteral("Todos")));
        // The text saved by the last accepted print, or "0,00" when there is none.
        edtFaturamento->setText(GetConfig(Grupo, Chave, QStringLiteral("0,00"), *DM1->FDConnection).toString());
    }
    // The details of every client, each printed under its client.
    zqEcfs->SetSQL({QStringLiteral("SELECT e.idPessoa, LPAD(e.codCaixa, 3, '0') AS ECF, e.numSerie, e.marca, e.modelo, "
                                   "e.dtLacracao, e.dtBaixa"),
                    QStringLiteral("FROM ecfs e JOIN pessoas p ON p.idPessoa = e.idPessoa WHERE p.tpCliente = 'S'"),
                    QStringLiteral("ORDER BY e.idPessoa, e.codCaixa")});
    // Like the ECF query, it brings the rows of the clients in general and carries idPessoa, which
    // the sub-detail link needs.
    zqLaudos->SetSQL({QStringLiteral("SELECT l.idPessoa, l.dtValidade, l.numLaudo, l.desenvolvedora"),
                      QStringLiteral("FROM laudo_paf_ecfs l JOIN pessoas p ON p.idPessoa = l.idPessoa WHERE "
                                     "p.tpCliente = 'S'"),
                      QStringLiteral("ORDER BY l.idPessoa, l.dtValidade")});
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex; code that
    // moves cbSetor must call cbSetorChange itself to refresh the employees.
    connect(cbSetor, &QComboBox::activated, this, [this] { cbSetorChange(); });
    // A replaceable function, so the look-ups can be driven without opening a dialog.
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
    Montar();
}

// Lays out the bands once; later prints change just the SQL and the captions. Positions and sizes
// are in millimetres.
void TrptListagemPafEcf::Montar()
{
    using namespace rpt;
    QuickRep.Title = windowTitle();
    QuickRep.Font = QFont(QStringLiteral("Arial"), 8);
    const double largura = QuickRep.Page.PrintableWidth();
    // Room for the last row of fields, which starts at 20 and is 5 high, plus 1 mm.
    DetailBand1->Height = 26;
    DetailBand1->AddLabel(0, 0, 40, 5, QStringLiteral("Empresa"))->Font.setBold(true);
    // Two columns of label and value: the client's names on the left, the rest on the right.
    const struct {
        const char *Titulo, *Campo;
        double X, Y;
    } campos[] = {{"Razão Social", "razaoSocial", 0, 5},
                  {"Nome Fantasia", "nomeFantasia", 0, 10},
                  {"CNAE", "cnae", 0, 15},
                  {"CNPJ", "cpfCnpj", 115, 5},
                  {"Cidade", "cidade", 115, 10},
                  {"Status", "Status", 115, 15},
                  {"Faturamento", "Faturamento", 115, 20}};
    for (const auto &c : campos) {
        const QString titulo = QString::fromUtf8(c.Titulo);
        // A left field runs from 30 to 113, 83 wide, and stops 2 mm before the right column at
        // 115. A right field starts at 145 and runs to the printable width.
        const double rotulo = 30, fim = c.X == 0 ? 113 : largura;
        DetailBand1->AddLabel(c.X, c.Y, rotulo, 5, titulo + QLatin1Char(':'))->Font.setBold(true);
        DetailBand1->AddField(c.X + rotulo, c.Y, fim - c.X - rotulo, 5, zqMestre, QString::fromLatin1(c.Campo),
                              titulo == QLatin1String("Faturamento") ? QStringLiteral("#,##0.00") : QString());
    }
    // Adds one sub-detail with its heading band; both lists go through here so that titles and
    // fields share the same x positions.
    const auto lista = [&](data::Query *ds, const QString &titulo,
                           const std::vector<std::tuple<const char *, const char *, double>> &colunas) {
        Band *linhas = QuickRep.AddSubDetail(ds, 5);
        // Pairs the idPessoa of the master with that of the detail, which is what puts each row
        // under its own client.
        linhas->MasterLink = {{QStringLiteral("idPessoa"), QStringLiteral("idPessoa")}};
        Band *cabecalho = QuickRep.AddSubDetailHeader(linhas, 10);
        cabecalho->AddLabel(0, 0, 40, 5, titulo)->Font.setBold(true);
        double x = 5;
        for (const auto &[t, campo, l] : colunas) {
            cabecalho->AddLabel(x, 5, l, 5, QString::fromUtf8(t))->Font.setBold(true);
            // The date mask is chosen by the "dt" prefix of the field name, case included; a date
            // column named otherwise would print without it.
            linhas->AddField(x, 0, l, 5, ds, QString::fromLatin1(campo),
                             QString::fromLatin1(campo).startsWith(QLatin1String("dt")) ? QStringLiteral("dd/mm/yyyy")
                                                                                        : QString());
            // One millimetre between columns: the ECF list starts at 5, 18, 59, 95, 131 and 160
            // and ends at 185. A wider column pushes the ones after it to the right.
            x += l + 1;
        }
    };
    lista(zqEcfs, QStringLiteral("ECF's"),
          {{"ECF", "ECF", 12},
           {"N. Série", "numSerie", 40},
           {"Marca", "marca", 35},
           {"Modelo", "modelo", 35},
           {"Dt. Lacração", "dtLacracao", 28},
           {"Dt. Baixa", "dtBaixa", 25}});
    lista(
        zqLaudos, QStringLiteral("Laudos"),
        {{"Dt. Validade", "dtValidade", 25}, {"Num. Laudo", "numLaudo", 50}, {"Desenvolvedora", "desenvolvedora", 90}});
}

// A look-up closed without a row leaves the previous choice in place.
void TrptListagemPafEcf::BitBtn2Click()
{
    const std::optional<QVariantMap> l = ListaAuxiliar(QStringLiteral("Lista auxiliar de Cidades"), SQLBuscaCidades());
    if (!l)
        return;
    // The keys must match the column titles of SQLBuscaCidades. The code is kept apart because the
    // boxes show just the name and the state.
    sCodCidade = l->value(QStringLiteral("Cod. Cidade")).toString();
    edtUF->setText(l->value(QStringLiteral("UF")).toString());
    edtCidade->setText(l->value(QStringLiteral("Cidade")).toString());
}

void TrptListagemPafEcf::BitBtn5Click()
{
    const std::optional<QVariantMap> l = ListaAuxiliar(QStringLiteral("Lista auxiliar de Cnaes"), SQLBuscaCnaes());
    if (!l)
        return;
    // Here the box itself holds the code, and BtnPrintClick reads it back as a number.
    edtCnae->setText(l->value(QStringLiteral("Cód. Cnae")).toString());
    edtAtividade->setText(l->value(QStringLiteral("Descrição")).toString());
}

// Rebuilds the employee list for the sector, so an employee picked under another sector cannot
// stay selected.
void TrptListagemPafEcf::cbSetorChange()
{
    cbResponsavel->clear();
    if (cbSetor->currentIndex() <= 0) {
        cbResponsavel->addItem(QStringLiteral("Todos"));
        return;
    }
    // The employees responsible for clients in the chosen sector.
    const qint64 setor = ExtrairCodigo(cbSetor->currentText()).toLongLong();
    // The LEFT JOIN keeps an employee without an operator record, whose name is then NULL. MIN
    // reduces the name to one value per employee, as the grouping is by id.
    cbResponsavel->addItems(MontaListaCombo(
        *zqMestre->GetConnection(),
        QStringLiteral("SELECT spp.idFuncionario, MIN(ao.nomeExibicao) AS nomeExibicao FROM setores_por_pessoa AS spp "
                       "LEFT JOIN acesso_operadores AS ao ON ao.idOperador = spp.idFuncionario WHERE spp.idSetor = %1 "
                       "GROUP BY spp.idFuncionario ORDER BY nomeExibicao")
            .arg(setor),
        QStringLiteral("idFuncionario"), QStringLiteral("nomeExibicao"), QStringLiteral("Todos")));
    cbResponsavel->setCurrentIndex(0);
}

// The checks come before the threshold is saved or a query is touched, so a refused print leaves
// both as they were.
void TrptListagemPafEcf::BtnPrintClick()
{
    TFiltroPafEcf f;
    // "20.2" is refused, never taken as 202.
    const std::optional<qint64> ano = edtAno->ValorInteiro();
    // Zero stands for both an unreadable year and one outside 1900 to 9999: "25" gives 0 and the
    // warning below.
    f.Ano = ano && *ano >= 1900 && *ano <= 9999 ? int(*ano) : 0;
    if (f.Ano == 0) {
        ExibirMensagem(QStringLiteral("Informe o ano com quatro dígitos."), windowTitle(), ui::MbIconWarning);
        return;
    }
    const std::optional<Currency> faturamento = Currency::Parse(edtFaturamento->text(), 2);
    if (!faturamento) {
        ExibirMensagem(QStringLiteral("Informe o faturamento como um valor, por exemplo 1.500,00."), windowTitle(),
                       ui::MbIconWarning);
        return;
    }
    f.Faturamento = *faturamento;
    // Stored as typed, and after parsing succeeded, so the box does not reopen with a text this
    // method would refuse.
    SetConfig(Grupo, Chave, edtFaturamento->text(), ConexaoAuxiliar(), true);
    if (edtCidade->text() != QLatin1String("TODOS"))
        f.CodCidade = sCodCidade;
    if (edtAtividade->text() != QLatin1String("TODAS"))
        f.Cnae = edtCnae->text().toLongLong();
    // The employee is read inside the sector test, matching the statement, which can filter by
    // employee only through the sector join.
    if (cbSetor->currentIndex() > 0) {
        f.Setor = ExtrairCodigo(cbSetor->currentText()).toLongLong();
        if (cbResponsavel->currentIndex() > 0)
            f.Responsavel = ExtrairCodigo(cbResponsavel->currentText()).toLongLong();
    }
    if (cbStatus->currentIndex() > 0)
        f.Status = ExtrairCodigo(cbStatus->currentText());
    // The index goes straight into the structure; std::max maps -1, no selection, to "all".
    f.Ecf = std::max(0, cbECF->currentIndex());
    zqMestre->SetSQL(SQLListagemPafEcf(f, *zqMestre->GetConnection()));
    QRLTitulo->Caption = windowTitle();
    QRLabelFiltro->Caption =
        QStringLiteral("Ano: %1   Faturamento a cima de: %2").arg(f.Ano).arg(f.Faturamento.ToDisplay());
    // Closed and reopened on each print so that devices and reports changed since the last one
    // appear.
    zqEcfs->Close();
    zqLaudos->Close();
    zqEcfs->Open();
    zqLaudos->Open();
    // Last, because the base prints with the SQL, the captions and the open detail queries
    // prepared above.
    TrptFiltrado::BtnPrintClick();
}
