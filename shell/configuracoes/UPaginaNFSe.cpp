/*
 * Edits the service-tax settings kept in columns of the office row. The two edits are bound to
 * their columns through DM1->dsEmpresa, while the tax combo is filled by Carregar and written back
 * by GravarBanco. The secondary CNAEs live in one comma-separated column, which is the source of
 * truth; the grid is just a query built from it. Adding and removing both read that column, change
 * the list and go through GuardarCnaes, which stores it and rebuilds the grid.
 */
#include "UPaginaNFSe.h"

#include "ComboBoxEx2.h"
#include "Connection.h"
#include "DBEditEx.h"
#include "DBGridEx.h"
#include "DataSet.h"
#include "DataSource.h"
#include "Field.h"
#include "Prompt.h"
#include "Query.h"
#include "UConfiguracoesLayout.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "UString.h"

#include <QHBoxLayout>

using namespace cfglayout;

TPaginaNFSe::TPaginaNFSe(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsNFSe")
{
    auto *f = new QFormLayout(this);
    cbTributacaoISS = Linha<TComboBoxEx2>(f, QStringLiteral("Tributação ISS"), "cbTributacaoISS");
    DBEditEx26 = Linha<TDBEditEx>(f, QStringLiteral("Percentual"), "DBEditEx26");
    DBEditEx25 = ComBotao<TDBEditEx>(f, QStringLiteral("Pasta Arquivos"), "DBEditEx25", btnPastaISS, "btnPastaISS");
    QGroupBox *cnaes = nullptr;
    QFormLayout *g = Grupo(f, cnaes, QStringLiteral("CNAEs Secundários"), "gbCnaes");
    zrqCnaes = new data::Query(this);
    zrqCnaes->setObjectName(QStringLiteral("zrqCnaes"));
    dsCnaes = new data::DataSource(zrqCnaes, this);
    dbgCnaes = Novo<TDBGridEx>(cnaes, "dbgCnaes");
    dbgCnaes->SetDataSource(dsCnaes);
    g->addRow(dbgCnaes);
    auto *botoes = new QHBoxLayout;
    btnCnaesAdd = Botao(cnaes, QStringLiteral("Adicionar"), "btnCnaesAdd");
    btnCnaesDelete = Botao(cnaes, QStringLiteral("Remover"), "btnCnaesDelete");
    botoes->addWidget(btnCnaesAdd);
    botoes->addWidget(btnCnaesDelete);
    g->addRow(botoes);
    connect(btnPastaISS, &QPushButton::clicked, this, [this] {
        Tentar([this] { EscolherPasta(QStringLiteral("Selecionar pasta."), QStringLiteral("pastaISS"), false); });
    });
    connect(btnCnaesAdd, &QPushButton::clicked, this, [this] { Tentar([this] { btnCnaesAddClick(); }); });
    connect(btnCnaesDelete, &QPushButton::clicked, this, [this] { Tentar([this] { btnCnaesDeleteClick(); }); });
    // Both edits read and write their columns through the data source, so Carregar and GravarBanco
    // have nothing to do for them.
    for (const auto &[edit, campo] : {QPair<TDBEditEx *, const char *>{DBEditEx26, "pNfse"},
                                      QPair<TDBEditEx *, const char *>{DBEditEx25, "pastaISS"}}) {
        edit->SetDataSource(DM1->dsEmpresa);
        edit->SetDataField(QString::fromLatin1(campo));
    }
}

void TPaginaNFSe::Carregar()
{
    MontarTributacaoISS();
    CarregarCnaesSecundarios();
}

// Puts the value into the office row and sends no SQL of its own, so the save's argument is not
// needed.
void TPaginaNFSe::GravarBanco(TGravacaoConfiguracao &)
{
    bool ok = false;
    // The code in brackets is stored, not the list position, because the lists have gaps. Text
    // that yields no number is stored as 0.
    const int iss = ExtrairCodigo(cbTributacaoISS->currentText()).toInt(&ok);
    Mestre().FieldByName("tributacaoIss")->SetAsInteger(ok ? iss : 0);
}

QStringList TPaginaNFSe::CnaesGuardados() const
{
    QStringList lista;
    SepararTexto(u',', Mestre().FieldByName("cnaeSecundarios")->AsString(), lista);
    return lista;
}

// Reloads from the column just written, so the grid reflects what is stored and not a separate
// copy.
void TPaginaNFSe::GuardarCnaes(const QStringList &cnaes)
{
    Editar().FieldByName("cnaeSecundarios")->SetAsString(JuntarTexto(u',', cnaes));
    CarregarCnaesSecundarios();
}

void TPaginaNFSe::btnCnaesAddClick()
{
    const QString valor = EscolherCnae(QStringLiteral("CNAE"));
    if (valor.isEmpty())
        return;
    QStringList cnaes = CnaesGuardados();
    // A code already in the list is left alone: with "A,B" stored, choosing B changes nothing and
    // choosing C gives "A,B,C".
    if (cnaes.contains(valor))
        return;
    cnaes << valor;
    GuardarCnaes(cnaes);
}

void TPaginaNFSe::btnCnaesDeleteClick()
{
    if (ExibirMensagem(QStringLiteral("Deseja remover o CNAE selecionado?"), QStringLiteral("CNAEs secundários"),
                       ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    QStringList cnaes = CnaesGuardados();
    // The code comes from the grid's current record, so the query must be open and hold rows;
    // otherwise the list is written back unchanged. removeAll also drops repeated entries of the
    // same code.
    if (zrqCnaes->Active() && !zrqCnaes->IsEmpty())
        cnaes.removeAll(zrqCnaes->FieldByName("idCnae")->AsString());
    GuardarCnaes(cnaes);
}

// Turns the stored codes into a quoted IN list and reopens the query. A stored code with no row in
// cnaes stays in the column but does not appear in the grid.
void TPaginaNFSe::CarregarCnaesSecundarios()
{
    QStringList valores;
    for (const QString &cnae : CnaesGuardados())
        valores << Conexao().Quote(cnae);
    zrqCnaes->Close();
    zrqCnaes->SetConnection(&Conexao());
    // With no codes the condition becomes IN (NULL), which is valid SQL and matches no row. The
    // query can then still open with its two fields, which the label calls below need.
    zrqCnaes->SetSQL(
        {QStringLiteral("SELECT idCnae, descricao FROM cnaes"),
         QStringLiteral("WHERE idCnae IN (%1)").arg(valores.isEmpty() ? QStringLiteral("NULL") : valores.join(u',')),
         QStringLiteral("ORDER BY idCnae")});
    zrqCnaes->Open();
    zrqCnaes->FieldByName("idCnae")->SetDisplayLabel(QStringLiteral("CNAE"));
    zrqCnaes->FieldByName("descricao")->SetDisplayLabel(QStringLiteral("Descrição"));
}

// Builds the tax list for the office's city code and then selects the stored code. The list must
// be set first, since the index is looked up in it.
void TPaginaNFSe::MontarTributacaoISS()
{
    bool ok = false;
    const QString texto = Mestre().FieldByName("codCidade")->AsString();
    const int cidade = texto.trimmed().toInt(&ok);
    const QStringList cabeca = {QStringLiteral("[1] Normal"), QStringLiteral("[2] Estimativa"),
                                QStringLiteral("[3] Isenta"), QStringLiteral("[4] Não-Incidência"),
                                QStringLiteral("[5] Imune")};
    QStringList itens = cabeca;
    // Text that is not a number is switched on as 0 and, as ok is false, gets just the five common
    // entries.
    switch (ok ? cidade : 0) {
    case 1302603:
    case 1400605:
    case 2211001:
    case 2312908:
    case 2910800:
    case 2927408:
    case 3106200:
        itens << QStringLiteral("[6] MEI") << QStringLiteral("[7] Tributada Simples Nacional");
        break;
    case 2303709:
        itens << QStringLiteral("[6] ISS Devido a Outro Município")
              << QStringLiteral("[7] Optantes do Simples Nacional");
        break;
    case 2304400:
        // This case and the next one replace the list instead of extending it, because the wording
        // of some of the first five entries differs too.
        itens = {QStringLiteral("[1] Normal"),
                 QStringLiteral("[2] Estimativa (DDS - Fortaleza(CE))"),
                 QStringLiteral("[3] Isenta"),
                 QStringLiteral("[4] Não-Incidência"),
                 QStringLiteral("[5] Imune"),
                 QStringLiteral("[6] ISS Devido a Outro Município (DDS - Fortaleza(CE))"),
                 QStringLiteral("[7] Optantes do Simples Nacional"),
                 QStringLiteral("[8] Exigibilidade Suspensa por Decisão Judicial"),
                 QStringLiteral("[9] Exigibilidade Suspensa por Procedimento Administrativo")};
        break;
    case 2305506:
        itens = {QStringLiteral("[1] Normal"),          QStringLiteral("[2] Estimativa"),
                 QStringLiteral("[3] Isento de ISSQN"), QStringLiteral("[4] Não-Incidência"),
                 QStringLiteral("[5] Imune"),           QStringLiteral("[6] Não Tributável")};
        break;
    default:
        // Tested on the text, so it covers every remaining numeric code that begins with 24. The
        // result has six entries with [7] at position 5, which is why codes and positions must not
        // be mixed up.
        if (ok && texto.trimmed().startsWith(QLatin1String("24")))
            itens << QStringLiteral("[7] Tributada Simples Nacional");
    }
    cbTributacaoISS->SetItems(itens);
    cbTributacaoISS->SetItemIndex(IndiceDoCodigo(itens, Mestre().FieldByName("tributacaoIss")->AsString(), 0));
}
