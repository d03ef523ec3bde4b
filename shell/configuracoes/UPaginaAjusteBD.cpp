/*
 * Offers three database adjustments as buttons on a settings page, each click running inside
 * Tentar. The version reset questions the operator, looks for other connected machines, zeroes the
 * version keys and restarts the program through Janela. Both stock buttons end in
 * RecalcularEstoque, which runs the single UPDATE built by SqlRecalculo in a transaction. Both
 * jobs set a MySQL session variable first, so their statements must stay on one connection and in
 * that order.
 */
#include "UPaginaAjusteBD.h"

#include "Connection.h"
#include "Prompt.h"
#include "Transaction.h"
#include "UConfiguracoesLayout.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"
#include "UfrmConfiguracoes.h"

using namespace cfglayout;

namespace
{

// The stock of each row recomputed from its items; `multiplo` limits both
// sums to the row's stock place.
QString SqlRecalculo(bool multiplo)
{
    const QString tabela = multiplo ? QStringLiteral("estoque_multiplo") : QStringLiteral("produtos_estoque");
    // The leading AND lets each condition be appended to a complete WHERE clause; without multiplo
    // both are empty and the sums cover the product in every place.
    const QString porLocal = multiplo ? QStringLiteral(" AND i.idEstoque = pe.idEstoque") : QString();
    const QString porLocalComp = multiplo ? QStringLiteral(" AND ic.idEstoque = pe.idEstoque") : QString();
    // Stock is the items with modoMov 'E', minus the other items, minus the quantities in
    // itens_composicao: 10 in, 3 out and 2 in compositions give 5. Only uncancelled items of
    // movements with stMov 'E' count, and an item with no matching cfops row still counts because
    // of the LEFT JOIN. COALESCE turns a sum over no rows from NULL into 0. A product with
    // tpManufatura 'P' gets 0, unless @CalcProducao is 'S' and its producaoMista is 'N'.
    return QStringLiteral(
               "UPDATE %1 pe JOIN produtos p ON p.idProduto = pe.idProduto SET pe.estoque = "
               "IF(p.tpManufatura <> 'P' OR (@CalcProducao = 'S' AND p.producaoMista = 'N'), "
               "COALESCE((SELECT SUM(IF(m.modoMov = 'E', i.qtde, -i.qtde)) FROM itens i "
               "JOIN movimentacao m ON m.idMovimentacao = i.idMovimentacao AND m.stMov = 'E' "
               "LEFT JOIN cfops cf ON cf.codCfop = i.codCfop "
               "WHERE i.idProduto = p.idProduto AND i.cancelado = 'N' "
               "AND (cf.codCfop IS NULL OR cf.codCfop = '' OR cf.estoque = 0)%2), 0) - "
               "COALESCE((SELECT SUM(ic.qtde) FROM itens_composicao ic WHERE ic.idProduto = p.idProduto%3), 0), 0)")
        .arg(tabela, porLocal, porLocalComp);
}

} // namespace

TPaginaAjusteBD::TPaginaAjusteBD(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsAjusteBD")
{
    auto *f = new QFormLayout(this);
    btnLimpeza = Botao(this, QStringLiteral("Limpeza de Versão"), "btnLimpeza");
    cxButton1 = Botao(this, QStringLiteral("Recalc. de Estoque"), "cxButton1");
    cxButton2 = Botao(this, QStringLiteral("Rec. de M Estoque"), "cxButton2");
    for (QPushButton *b : {btnLimpeza, cxButton1, cxButton2})
        f->addRow(b);
    connect(btnLimpeza, &QPushButton::clicked, this, [this] { Tentar([this] { btnLimpezaClick(); }); });
    connect(cxButton1, &QPushButton::clicked, this, [this] { Tentar([this] { cxButton1Click(); }); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { Tentar([this] { cxButton2Click(); }); });
}

void TPaginaAjusteBD::btnLimpezaClick()
{
    if (ExibirMensagem(QStringLiteral("Para fazer esse procedimento é necessario fechar todos os terminais (outras "
                                      "máquinas que utilizam o sistema).\rDeseja continuar?"),
                       Legenda(), ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    data::Connection &c = Conexao();
    // The other machines on this database: restarting would upgrade the
    // schema under their feet, so the operator confirms once more. This
    // program's own further sessions (access control, layouts, reminders)
    // come from this machine and do not count.
    const int outras =
        c.Scalar(QStringLiteral("SELECT COUNT(DISTINCT SUBSTRING_INDEX(p.HOST, ':', 1)) "
                                "FROM information_schema.PROCESSLIST AS p WHERE p.DB = DATABASE() "
                                "AND SUBSTRING_INDEX(p.HOST, ':', 1) <> (SELECT SUBSTRING_INDEX(e.HOST, ':', 1) "
                                "FROM information_schema.PROCESSLIST AS e WHERE e.ID = CONNECTION_ID())"))
            .toInt();
    // Hosts are compared without their port, so pc1:50123 and pc1:50124 count as one machine. With
    // a count of 0 this second question is skipped.
    if (outras > 0 &&
        ExibirMensagem(QStringLiteral("Há %1 outra(s) máquina(s) conectada(s) a este banco de dados.\rFeche o sistema "
                                      "nas outras máquinas antes de continuar.\rDeseja continuar mesmo assim?")
                           .arg(outras),
                       Legenda(), ui::MbYesNo | ui::MbIconQuestion, false) != ui::IdYes)
        return;
    // A session variable holds only for its own connection, so this must run on c, ahead of the
    // UPDATE.
    ExecutarSQL(c, QStringLiteral("SET @exec_trigger = 0"));
    ExecutarSQL(c,
                QStringLiteral("UPDATE configuracoes SET valor = \"0\" WHERE  chave LIKE \"%VERSAO_BD%\"     OR chave "
                               "LIKE \"%VERSAOATUAL%\"     OR chave LIKE \"%VERSAO_GETID%\"     OR chave LIKE "
                               "\"%VERSAO_GETNUMEROBOLETO%\""),
                true);
    // The restart comes last, so that the program starts again with the version keys already at 0.
    Janela.Reiniciar();
}

void TPaginaAjusteBD::RecalcularEstoque(bool multiplo)
{
    data::Connection &c = Conexao();
    try {
        data::Transaction transacao(c);
        // The variable is read by the IF in SqlRecalculo, so it has to be set on this connection
        // before the UPDATE. A missing or NULL setting becomes 'N', which leaves products with
        // tpManufatura 'P' at 0.
        c.Exec(QStringLiteral("SET @CalcProducao = COALESCE((SELECT valor FROM configuracoes WHERE grupo = 'ESTOQUE' "
                              "AND chave = 'CALCULAR_PRODUCAO_PROPRIA'), 'N')"));
        c.Exec(SqlRecalculo(multiplo));
        // Reached only when both statements succeeded; an exception from either goes straight to
        // the handler below.
        transacao.Commit();
    } catch (const std::exception &e) {
        // The stock tables belong to the stock module, which this system does not
        // declare: say so in words, and that nothing changed.
        const auto *db = dynamic_cast<const data::DbError *>(&e);
        // Only a database error with the missing-table code gets the long explanation; any other
        // exception keeps its own message.
        const QString motivo =
            db && db->Code() == data::errors::NoSuchTable
                ? QStringLiteral("As tabelas de estoque (produtos, produtos_estoque, estoque_multiplo, itens) não "
                                 "existem neste banco de dados: o recálculo é do módulo de estoque. Nada foi alterado "
                                 "e as demais configurações continuam valendo.")
                : MensagemErro(e);
        // Thrown on to the Tentar around the button's click, which also keeps the success message
        // below from appearing after a failure.
        throw std::runtime_error(("Erro ao executar Recalculo\r" + motivo).toStdString());
    }
    ExibirMensagem(QStringLiteral("Estoque Recalculado."), Legenda(), ui::MbIconInformation);
}

void TPaginaAjusteBD::cxButton1Click()
{
    RecalcularEstoque(false);
}

void TPaginaAjusteBD::cxButton2Click()
{
    RecalcularEstoque(true);
}
