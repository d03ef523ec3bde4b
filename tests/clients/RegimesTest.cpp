/*
 * Drives the regime form and the client's "Gerar" dialog against a test database, and checks which
 * taxes and obligations end up in the regime's sets and in those of its clients. The forms work on
 * queries and a connection shared through DM1, while the fixture seeds and reads rows through a
 * session of its own, so its changes must be committed before a form can see them. Triggers,
 * killed sessions and a cut link stop saves at chosen points. The tests then check that nothing
 * was half stored, that typed work survived and that a later press stores it once.
 */
#include "URegimesFiscais.h"
#include "UfchRegimesFiscais.h"
#include "UfrmImpostosPessoas.h"

#include "CheckListBoxEx.h"
#include "ComboBoxEx2.h"
#include "CorteNoCommit.h"
#include "DBEditEx.h"
#include "EsperaOperador.h"
#include "FormTeste.h"
#include "PonteCortada.h"
#include "Query.h"
#include "RegimesTeste.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UlstRegimesFiscais.h"
#include "ValoresDigitados.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

// Taxes 801, 802 (federal) and 803 (state); obligations 811 and 812 (814 is
// irregular and never offered); regimes 821 and 822 (federal), 823 (state).
// Clients 831 (821 + 823), 832 (821), 833 (822 + 823), 834 (none).
struct Regimes : ::testing::Test {
    // The test's own session, apart from DM1->FDConnection through which the forms save. What it
    // reads back is what a save really left in the database.
    std::unique_ptr<data::Connection> c;

    void SetUp() override
    {
        c = formteste::Conectar();
        // Clears rows that an interrupted run may have left under the same keys, which would make
        // the inserts fail.
        Apagar();
        c->Exec("INSERT INTO impostos (idImposto, nome, tipo, diaBase) VALUES (801, 'PIS', 'F', 25), "
                "(802, 'COFINS', 'F', 25), (803, 'ICMS', 'E', 10)");
        // An intervaloCompetencia of 0 is what sets 814 apart from the two obligations the form
        // offers.
        c->Exec("INSERT INTO processos_base (idProcessoBase, tipoProcesso, descricao, intervaloCompetencia) VALUES "
                "(811, 2, 'DCTF', 1), (812, 2, 'GIA', 1), (814, 2, 'AVULSA', 0)");
        c->Exec("INSERT INTO regimes_fiscais (idRegimeFiscal, nome, tipo) VALUES (821, 'SIMPLES', 'F'), "
                "(822, 'PRESUMIDO', 'F'), (823, 'NORMAL', 'E')");
        c->Exec("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, idRegimeFiscalFederal, idRegimeFiscalEstadual) "
                "VALUES (831, 'A', 'J', 821, 823), (832, 'B', 'J', 821, NULL), (833, 'C', 'J', 822, 823), "
                "(834, 'D', 'J', NULL, NULL)");
        // Regime 821 carries only 801. The 802 given to client 832 below is therefore that
        // client's own tick, which lets the tests tell a regime's tax from one chosen for the
        // client.
        c->Exec("INSERT INTO impostos_por_regime VALUES (801, 821)");
        // Obligation 811 belongs to a federal and a state regime. Client 831 has both regimes, so
        // it keeps 811 when only the federal one drops it.
        c->Exec("INSERT INTO obrigacoes_por_regime VALUES (811, 821), (811, 823)");
        c->Exec("INSERT INTO impostos_por_pessoa VALUES (801, 831), (801, 832), (802, 832)");
        c->Exec("INSERT INTO obrigacoes_por_pessoa VALUES (811, 831), (811, 832), (811, 833)");
        c->Commit();
        // The shared query may still hold rows from the test before. It is opened again after the
        // commit, so that it reads the new ones.
        DM1->zqRegimesFiscais->Close();
        DM1->zqRegimesFiscais->Open();
    }

    void TearDown() override
    {
        // A test may end with a regime still in edit. That edit is dropped before the row under it
        // is deleted.
        if (DM1->zqRegimesFiscais->Editing())
            DM1->zqRegimesFiscais->Cancel();
        // GoogleTest runs TearDown even when SetUp failed, so the connection may never have been
        // made.
        if (!c)
            return;
        // Drops whatever the test left unfinished on this session, so that the commit below stores
        // the deletions and nothing else.
        c->Rollback();
        Apagar();
        c->Commit();
        DM1->zqRegimesFiscais->Close();
    }

    // This suite's rows, and only them.
    void Apagar()
    {
        // The people go first because they point at the regimes. The ranges are wider than the
        // seeded keys, so that a row such as regime 824, added by one test, goes too.
        regimesteste::ApagarPessoas(*c, 831, 839);
        c->Exec("DELETE FROM regimes_fiscais WHERE idRegimeFiscal BETWEEN 821 AND 829");
        c->Exec("DELETE FROM impostos WHERE idImposto BETWEEN 801 AND 809");
        c->Exec("DELETE FROM processos_base WHERE idProcessoBase BETWEEN 811 AND 819");
    }

    // The client's taxes (or obligations) as "801,802".
    QString De(const char *tabela, int cliente)
    {
        const bool imp = QByteArray(tabela) == "impostos_por_pessoa";
        // GROUP_CONCAT gives NULL for no rows, which COALESCE turns into an empty text. The order
        // makes the text comparable, and a row stored twice would show up as "802,802".
        return c
            ->Scalar(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(%1 ORDER BY %1), '') FROM %2 WHERE idPessoa = %3")
                         .arg(imp ? "idImposto" : "idProcessoBase", tabela)
                         .arg(cliente))
            .toString();
    }
    QString Impostos(int cliente) { return De("impostos_por_pessoa", cliente); }
    QString Obrigacoes(int cliente) { return De("obrigacoes_por_pessoa", cliente); }

    // The regime form on regime `id`, shown.
    std::unique_ptr<TfchRegimesFiscais> Abrir(int id)
    {
        // The shared query is put on the regime and into edit before the form is built, since the
        // form works on the query's current row. The caller owns the form returned.
        data::Query *q = DM1->zqRegimesFiscais;
        EXPECT_TRUE(q->Locate("idRegimeFiscal", id));
        q->Edit();
        auto f = std::make_unique<TfchRegimesFiscais>();
        f->show();
        return f;
    }

    // Finds the item by its code between brackets, so "80" would not match "[801] PIS". A missing
    // item is reported as a failure, or a test could go on without the tick it depends on. This
    // changes the list alone; the rows wait for the save.
    static void Marcar(TCheckListBoxEx *l, const QString &codigo, bool on)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith("[" + codigo + "]")) {
                l->SetChecked(i, on);
                return;
            }
        ADD_FAILURE() << "no item " << codigo.toStdString();
    }
    // Returns the full texts in the order of the list, so expected values must be written in that
    // order.
    static QStringList Marcados(TCheckListBoxEx *l)
    {
        QStringList r;
        for (int k = 0; k < l->count(); ++k)
            if (l->Checked(k))
                r << l->item(k)->text();
        return r;
    }
};

TEST_F(Regimes, FormOpensWithTheRegimeSetsTickedInItsOwnSphereOnly)
{
    ScriptedPrompts prompts;
    auto f = Abrir(821);
    EXPECT_EQ(f->cbTipo->currentText(), "[F] Federal");
    EXPECT_TRUE(f->clbFederal->isEnabled());
    EXPECT_FALSE(f->clbEstadual->isEnabled());
    EXPECT_EQ(Marcados(f->clbFederal), QStringList{"[801] PIS"});
    // The state list is disabled but still filled: its taxes are shown without being open to
    // ticking.
    EXPECT_TRUE(f->clbEstadual->GetItems().contains("[803] ICMS"));
    EXPECT_EQ(Marcados(f->clbObrigacoes), QStringList{"[811] DCTF"});
    EXPECT_FALSE(f->clbObrigacoes->GetItems().join(',').contains("AVULSA")) << "irregular templates are not offered";
    f->close();
}

TEST_F(Regimes, SavingPropagatesAdditionsAndRemovalsToEveryClientOfTheRegime)
{
    ScriptedPrompts prompts;
    auto f = Abrir(821);
    // One addition and one removal in each set, so that a single save has to carry both directions
    // to the clients.
    Marcar(f->clbFederal, "801", false);
    Marcar(f->clbFederal, "802", true);
    Marcar(f->clbObrigacoes, "812", true);
    Marcar(f->clbObrigacoes, "811", false);
    f->BtnOkClick(f->BtnOk);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(c->Scalar("SELECT GROUP_CONCAT(idImposto) FROM impostos_por_regime WHERE idRegimeFiscal = 821"), "802");
    // 832 had 802 already: it keeps a single row; 801 goes from both, 832 had ticked it itself.
    EXPECT_EQ(Impostos(831), "802");
    EXPECT_EQ(Impostos(832), "802");
    EXPECT_EQ(Impostos(833), "") << "another regime's client is untouched";
    // 831 keeps 811 through its state regime; 832 has no other regime carrying it.
    EXPECT_EQ(Obrigacoes(831), "811,812");
    // 812 is added and 811 leaves, because 832 has no state regime to hold it. For 831 the same
    // save starts from "811" and ends in "811,812".
    EXPECT_EQ(Obrigacoes(832), "812");
    EXPECT_EQ(Obrigacoes(833), "811") << "not a client of the regime";
}

TEST_F(Regimes, AnUnchangedSaveGivesTheRegimeSetsBackToClientsThatDroppedThem)
{
    // Takes the clients out of step with their regime behind the form's back: 831 loses tax 801
    // and 832 loses obligation 811.
    c->Exec("DELETE FROM impostos_por_pessoa WHERE idPessoa = 831");
    c->Exec("DELETE FROM obrigacoes_por_pessoa WHERE idPessoa = 832");
    c->Commit();
    ScriptedPrompts prompts;
    auto f = Abrir(821);
    f->BtnOkClick(f->BtnOk);
    EXPECT_EQ(Impostos(831), "801");
    EXPECT_EQ(Obrigacoes(832), "811");
    // Writing the set again must not add a second row for 801.
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM impostos_por_regime WHERE idRegimeFiscal = 821").toInt(), 1);
}

TEST_F(Regimes, ChangingTheKindUnticksEveryTaxAndSavingEmptiesTheSet)
{
    ScriptedPrompts prompts;
    auto f = Abrir(821);
    f->cbTipo->setCurrentIndex(1);
    // The handler is called by hand after the index is set. It unticks the taxes and enables the
    // list of the new kind, here the state one.
    f->cbTipoChange();
    EXPECT_TRUE(Marcados(f->clbFederal).isEmpty());
    EXPECT_TRUE(f->clbEstadual->isEnabled());
    EXPECT_FALSE(f->clbFederal->isEnabled());
    f->BtnOkClick(f->BtnOk);
    EXPECT_EQ(c->Scalar("SELECT tipo FROM regimes_fiscais WHERE idRegimeFiscal = 821"), "E");
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM impostos_por_regime WHERE idRegimeFiscal = 821").toInt(), 0);
    EXPECT_EQ(Impostos(831), "") << "the federal column still points at the regime";
    // 802 was never in the set of regime 821, yet 832 loses it: the save takes from the clients
    // the codes that the regime leaves unticked, whoever had ticked them.
    EXPECT_EQ(Impostos(832), "") << "unticked, 802 leaves every client of the regime";
}

TEST_F(Regimes, ANewRegimeWithoutKindIsRefusedAndANewOneWithKindIsSaved)
{
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Selecione um tipo de Regime.");
    // The query enters insert before the form is built, just as Abrir puts it into edit for a
    // stored regime.
    DM1->zqRegimesFiscais->Append();
    TfchRegimesFiscais f;
    f.show();
    EXPECT_EQ(f.cbTipo->ItemIndex(), -1);
    regimesteste::Digitar(f.DBEdit1, "NOVO");
    f.BtnOkClick(f.BtnOk);
    // The refusal leaves the new row pending, so the same form can be completed and saved below.
    EXPECT_TRUE(DM1->zqRegimesFiscais->Editing());
    f.cbTipo->setCurrentIndex(0);
    f.cbTipoChange();
    // Ticked after the kind is chosen, because a change of kind clears the ticks.
    Marcar(f.clbFederal, "802", true);
    f.BtnOkClick(f.BtnOk);
    const QVariant id = c->Scalar("SELECT idRegimeFiscal FROM regimes_fiscais WHERE nome = 'NOVO'");
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(
        c->Scalar("SELECT GROUP_CONCAT(idImposto) FROM impostos_por_regime WHERE idRegimeFiscal = " + id.toString()),
        "802");
    // The key is given during the save and not picked by the test, so the regime is removed by
    // name instead of relying on the key range in Apagar.
    c->Exec("DELETE FROM regimes_fiscais WHERE nome = 'NOVO'");
    c->Commit();
}

// A failure after the taxes reached the clients (the obligations step refused
// for one client) leaves the regime and every client as they were, and the
// form open with what was ticked and typed.
TEST_F(Regimes, AFailureMidwayLeavesEveryClientAsItWas)
{
    // The trigger refuses a single pair, client 832 with obligation 812. The regime's own rows and
    // the other client's are acceptable, so the failure comes in the middle of the save.
    c->Exec("CREATE TRIGGER recusa_obrigacao BEFORE INSERT ON obrigacoes_por_pessoa FOR EACH ROW "
            "IF NEW.idPessoa = 832 AND NEW.idProcessoBase = 812 THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF");
    // A trigger stays in the database after the session ends and would refuse inserts in other
    // tests. IF EXISTS lets the guard run after the test has dropped it itself.
    const auto semGatilho = qScopeGuard([this] { c->Exec("DROP TRIGGER IF EXISTS recusa_obrigacao"); });
    ScriptedPrompts prompts;
    auto f = Abrir(821);
    regimesteste::Digitar(f->DBEdit1, "RENOMEADO");
    Marcar(f->clbFederal, "802", true);
    Marcar(f->clbObrigacoes, "812", true);
    // The handler is called directly instead of through a click, so that its exception reaches
    // this catch. Reaching the line after the call is itself a failure.
    try {
        f->BtnOkClick(f->BtnOk);
        ADD_FAILURE() << "the save should fail";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("TfchRegimesFiscais.BtnOkClick\r"));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("recusado"));
    }
    EXPECT_EQ(c->Scalar("SELECT nome FROM regimes_fiscais WHERE idRegimeFiscal = 821"), "SIMPLES");
    EXPECT_EQ(c->Scalar("SELECT GROUP_CONCAT(idImposto) FROM impostos_por_regime WHERE idRegimeFiscal = 821"), "801");
    EXPECT_EQ(Impostos(831), "801");
    // 802 was there before the save, so it must survive the undoing: taking back the save is not
    // the same as removing what was ticked.
    EXPECT_EQ(Impostos(832), "801,802");
    EXPECT_EQ(Obrigacoes(831), "811");
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // The record must be back in edit with the typed name in its field, or the second press would
    // have nothing to store.
    ASSERT_EQ(DM1->zqRegimesFiscais->State(), data::DataSetState::Edit);
    EXPECT_EQ(DM1->zqRegimesFiscais->FieldByName("nome")->AsString(), "RENOMEADO");
    EXPECT_EQ(Marcados(f->clbFederal), (QStringList{"[801] PIS", "[802] COFINS"}));
    c->Exec("DROP TRIGGER IF EXISTS recusa_obrigacao");
    // Once the cause is gone the same form saves.
    f->BtnOkClick(f->BtnOk);
    EXPECT_EQ(Obrigacoes(832), "811,812");
    EXPECT_EQ(c->Scalar("SELECT nome FROM regimes_fiscais WHERE idRegimeFiscal = 821"), "RENOMEADO");
}

// Another operator changed the regime while this form had it open, and this
// save then failed midway (or, for a field both changed, at its post): the
// form keeps what this operator typed over the regime as stored now, so the
// second save writes back none of the other's older values; a field both
// changed keeps this operator's value and is named with the error.
TEST_F(Regimes, AFailedSaveKeepsWhatAnotherWorkstationStoredMeanwhile)
{
    struct Caso {
        const char *Outra; // the other operator's save
        const char *Edit;  // what this operator types into: the name or the limit
        const char *Nome;  // stored at the end
        double Limite;     // stored at the end
        const char *Ambos; // the line after the error, or null
    } casos[] = {
        {"UPDATE regimes_fiscais SET limite = 4800000 WHERE idRegimeFiscal = 821", "RENOMEADO", "RENOMEADO", 4800000,
         nullptr},
        {"UPDATE regimes_fiscais SET nome = 'OUTRO NOME' WHERE idRegimeFiscal = 821", "RENOMEADO", "RENOMEADO", 800,
         "\rOutra estação também alterou estes campos; ao salvar de novo, ficam os valores desta "
         "ficha:\rCAMPO ALTERADO: regimes_fiscais.Nome DE 'OUTRO NOME' PARA 'RENOMEADO'"},
        {"UPDATE regimes_fiscais SET nome = 'OUTRO NOME' WHERE idRegimeFiscal = 821", "937,45", "OUTRO NOME", 937.45,
         nullptr},
        {"UPDATE regimes_fiscais SET limite = 4800000 WHERE idRegimeFiscal = 821", "937,45", "SIMPLES", 937.45,
         "\rOutra estação também alterou estes campos; ao salvar de novo, ficam os valores desta "
         "ficha:\rCAMPO ALTERADO: regimes_fiscais.Limite DE '4800000' PARA '937,45'"},
    };
    const auto semGatilho = qScopeGuard([this] { c->Exec("DROP TRIGGER IF EXISTS recusa_obrigacao"); });
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.Outra);
        // Every case starts from the same stored name and limit, since the case before ended with
        // a successful save.
        c->Exec("UPDATE regimes_fiscais SET nome = 'SIMPLES', limite = 800 WHERE idRegimeFiscal = 821");
        // The previous case gave 812 to the clients. It is taken away so that the save has to
        // insert it for 832 again and meets the trigger.
        c->Exec("DELETE FROM obrigacoes_por_pessoa WHERE idProcessoBase = 812");
        c->Exec("CREATE TRIGGER recusa_obrigacao BEFORE INSERT ON obrigacoes_por_pessoa FOR EACH ROW "
                "IF NEW.idPessoa = 832 AND NEW.idProcessoBase = 812 THEN "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF");
        c->Commit();
        // The values read here are the ones the form will take as the stored regime. The other
        // operator's update comes after Abrir, so the form does not know of it.
        DM1->zqRegimesFiscais->Refresh();
        ScriptedPrompts prompts;
        auto f = Abrir(821);
        const QString digitado = QString::fromUtf8(k.Edit);
        // The comma tells the two kinds of text apart: "937,45" goes into the limit and
        // "RENOMEADO" into the name.
        regimesteste::Digitar(digitado.contains(QLatin1Char(',')) ? f->DBEdit2 : f->DBEdit1, digitado);
        Marcar(f->clbObrigacoes, "812", true);
        c->Exec(k.Outra);
        c->Commit();
        try {
            f->BtnOkClick(f->BtnOk);
            ADD_FAILURE() << "the save should fail";
        } catch (const std::exception &e) {
            // Where Ambos is null the two operators changed different fields, so the post goes
            // through and the trigger causes the error. Otherwise the post itself is refused, and
            // the message ends by naming the field with both values.
            const QString texto = QString::fromUtf8(e.what());
            // A field both changed is refused at the post, as a conflict.
            EXPECT_TRUE(k.Ambos ? texto.startsWith(data::Connection::ConflictMessage(data::errors::Deadlock))
                                : texto.startsWith("TfchRegimesFiscais.BtnOkClick\r"))
                << e.what();
            EXPECT_TRUE(k.Ambos ? texto.endsWith(QString::fromUtf8(k.Ambos)) : texto.endsWith("recusado")) << e.what();
        }
        c->Exec("DROP TRIGGER recusa_obrigacao");
        c->Commit();
        // The trigger is gone, so the same press now succeeds. In the first case it stores the
        // name typed here and keeps the other operator's limit of 4800000, although the form had
        // read 800.
        f->BtnOkClick(f->BtnOk);
        EXPECT_EQ(c->Scalar("SELECT nome FROM regimes_fiscais WHERE idRegimeFiscal = 821").toString(), k.Nome);
        EXPECT_EQ(c->Scalar("SELECT COALESCE(limite, 0) FROM regimes_fiscais WHERE idRegimeFiscal = 821").toDouble(),
                  k.Limite);
        EXPECT_EQ(Obrigacoes(832), "811,812");
    }
}

// Another workstation removes the regime after this save was refused and
// before the form reads the regimes again: the operator reads that another
// workstation removed it, the form closes, and nothing typed reaches the
// regime next in the list.
TEST_F(Regimes, ARegimeRemovedBeforeTheRetryPassesNothingToAnother)
{
    c->Exec("INSERT INTO regimes_fiscais (idRegimeFiscal, nome, tipo) VALUES (824, 'REMOVIDO', 'F')");
    // This trigger sits on the regime's own set. Regime 824 has no clients, so one on
    // obrigacoes_por_pessoa would never be reached.
    c->Exec("CREATE TRIGGER recusa_obrigacao BEFORE INSERT ON obrigacoes_por_regime FOR EACH ROW "
            "IF NEW.idRegimeFiscal = 824 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF");
    c->Commit();
    const auto semGatilho = qScopeGuard([this] { c->Exec("DROP TRIGGER IF EXISTS recusa_obrigacao"); });
    DM1->zqRegimesFiscais->Refresh();
    ScriptedPrompts prompts;
    auto f = Abrir(824);
    regimesteste::Digitar(f->DBEdit1, "RENOMEADO");
    regimesteste::Digitar(f->DBEdit2, "937,45");
    Marcar(f->clbObrigacoes, "812", true);
    // The handler already on the shared query is kept, so that the hook can still call it and the
    // test can put it back.
    const auto antesDeLer = DM1->zqRegimesFiscais->BeforeOpen;
    bool removido = false;
    DM1->zqRegimesFiscais->BeforeOpen = [&](data::DataSet &d) {
        // Waits for the first opening outside a transaction, when the refused save has been undone
        // and the regimes are read again. Inside the transaction the delete could wait for a row
        // that the save holds on this same thread. The flag makes it happen once.
        if (!removido && !DM1->FDConnection->InTransaction()) {
            removido = true;
            c->Exec("DELETE FROM regimes_fiscais WHERE idRegimeFiscal = 824");
            c->Commit();
        }
        if (antesDeLer)
            antesDeLer(d);
    };
    try {
        f->BtnOkClick(f->BtnOk);
        ADD_FAILURE() << "the save should fail";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Outra estação removeu este registro.\rNada foi gravado; a ficha será fechada.");
    }
    // The hook refers to locals of this test, so it must leave the shared query before the test
    // returns.
    DM1->zqRegimesFiscais->BeforeOpen = antesDeLer;
    // Shows that the removal really took place during the retry; without it the checks below would
    // prove little.
    EXPECT_TRUE(removido);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(DM1->zqRegimesFiscais->Editing());
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // The neighbours keep their names. A form that moved on to the next row would have renamed one
    // of them.
    EXPECT_EQ(c->Scalar("SELECT GROUP_CONCAT(nome ORDER BY idRegimeFiscal) FROM regimes_fiscais WHERE "
                        "idRegimeFiscal BETWEEN 821 AND 829")
                  .toString(),
              "SIMPLES,PRESUMIDO,NORMAL");
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM regimes_fiscais WHERE limite = 937.45 OR nome = 'RENOMEADO'").toInt(), 0);
}

// A tax deleted at another workstation while the form was open: the insert
// into the regime's set is refused by its key to the catalogue, which is no
// duplicate, so nothing is written.
TEST_F(Regimes, OnlyDuplicatesArePassedOver)
{
    ScriptedPrompts prompts;
    auto f = Abrir(821);
    Marcar(f->clbFederal, "802", true);
    // The form has already loaded its list, so the tick on 802 now refers to a tax that the
    // catalogue no longer has.
    c->Exec("DELETE FROM impostos WHERE idImposto = 802");
    c->Commit();
    EXPECT_THROW(f->BtnOkClick(f->BtnOk), std::exception);
    EXPECT_EQ(Impostos(831), "801");
    EXPECT_EQ(Obrigacoes(832), "811");
    // The ticks not stored are still the operator's work.
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    f->close();
}

// The session dies while the obligations reach the clients: the operator
// reconnects, the lost transaction is not written again bit by bit, and the
// regime and its clients stay as they were.
TEST_F(Regimes, ASessionKilledMidSaveLeavesEveryClientAsItWas)
{
    // The sleep holds the insert for client 832 open for two seconds, so that the kill falls while
    // the save is in the middle of the clients.
    c->Exec("CREATE TRIGGER demora_obrigacao BEFORE INSERT ON obrigacoes_por_pessoa FOR EACH ROW "
            "IF NEW.idPessoa = 832 AND NEW.idProcessoBase = 812 THEN SET @espera = SLEEP(2); END IF");
    const auto semGatilho = qScopeGuard([this] { c->Exec("DROP TRIGGER IF EXISTS demora_obrigacao"); });
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Não foi possivel conectar com o servidor", ui::IdRetry);
    auto f = Abrir(821);
    Marcar(f->clbFederal, "802", true);
    Marcar(f->clbObrigacoes, "812", true);
    // Started before the save, because the save blocks this thread until the session dies.
    std::thread matar = testsupport::KillSessionAfter(DM1->FDConnection->ThreadId(), 400);
    EXPECT_THROW(f->BtnOkClick(f->BtnOk), std::exception);
    // EXPECT_THROW takes in the exception, so this join is reached. Destroying a thread that was
    // not joined would end the program.
    matar.join();
    EXPECT_EQ(c->Scalar("SELECT GROUP_CONCAT(idImposto) FROM impostos_por_regime WHERE idRegimeFiscal = 821"), "801");
    EXPECT_EQ(Impostos(831), "801");
    EXPECT_EQ(Impostos(832), "801,802");
    EXPECT_EQ(Obrigacoes(832), "811");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(DM1->zqRegimesFiscais->State(), data::DataSetState::Edit);
    prompts.ExpectMessage("Deseja sair sem salvar as alterações?", ui::IdYes);
    f->close();
}

// The server lost after the regime's post, and still away when "Repetir" is
// answered: nothing is stored, the form keeps the typed name and ticks with
// the regime in edit and the list's rows open; once the server answers
// again "Salvar" stores them.
TEST_F(Regimes, AServerLostMidSaveKeepsTheTypedRegimeForWhenItIsBack)
{
    auto f = Abrir(821);
    data::Query *q = DM1->zqRegimesFiscais;
    const int linhas = q->RecordCount();
    q->FieldByName("nome")->SetAsString("SIMPLES NOVO");
    Marcar(f->clbFederal, "802", true);
    data::Connection &conexao = *DM1->FDConnection;
    const QString porta = conexao.Param(QStringLiteral("Port"));
    // The port belongs to the shared connection. It is put back however the test ends, or later
    // tests could not reconnect.
    const auto devolver = qScopeGuard([&conexao, porta] { conexao.SetParam(QStringLiteral("Port"), porta); });
    const data::DataSet::Handler depois = q->AfterPost;
    const auto semGancho = qScopeGuard([q, depois] { q->AfterPost = depois; });
    // Runs right after the regime's post, before the save is committed. The port is changed before
    // the session is killed, so that a reconnection finds no server. The earlier handler still
    // runs first.
    q->AfterPost = [&conexao, depois](data::DataSet &d) {
        if (depois)
            depois(d);
        conexao.SetParam(QStringLiteral("Port"), QStringLiteral("1"));
        testsupport::KillSession(conexao.ThreadId());
    };
    {
        testsupport::OperadorSemServidor operador;
        EXPECT_THROW(f->BtnOkClick(f->BtnOk), std::exception);
        EXPECT_GE(operador.Perguntas, 1);
    }
    // Taken off before the second save, which would otherwise lose its session in the same way.
    q->AfterPost = depois;
    EXPECT_EQ(c->Scalar("SELECT nome FROM regimes_fiscais WHERE idRegimeFiscal = 821").toString(), "SIMPLES");
    EXPECT_EQ(Impostos(832), "801,802") << "the clients as they were";
    EXPECT_EQ(Impostos(831), "801");
    // The list's rows must survive the lost link: the query stays open with the same number of
    // rows and the typed values on the current one.
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->RecordCount(), linhas);
    EXPECT_EQ(q->State(), data::DataSetState::Edit);
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "SIMPLES NOVO");
    EXPECT_TRUE(Marcados(f->clbFederal).join(',').contains("[802]"));

    conexao.SetParam(QStringLiteral("Port"), porta);
    ui::VoltouAoOperador(); // the operator's next press
    {
        testsupport::OperadorSemServidor operador;
        f->BtnOkClick(f->BtnOk);
        EXPECT_TRUE(operador.Outras.isEmpty()) << operador.Outras.join('|').toStdString();
    }
    EXPECT_EQ(c->Scalar("SELECT nome FROM regimes_fiscais WHERE idRegimeFiscal = 821").toString(), "SIMPLES NOVO");
    EXPECT_EQ(Impostos(831), "801,802");
}

// The office's own account, with only the rights the start-up asks for on
// its database, saves a regime and reaches the clients.
TEST_F(Regimes, TheOfficesAccountSavesARegime)
{
    const testsupport::ContaDoEscritorio conta(*DM1->FDConnection, "escritorio_op");
    // Closed and opened again once the account is in place, so that the regimes are read under it
    // as well.
    DM1->zqRegimesFiscais->Close();
    DM1->zqRegimesFiscais->Open();
    ScriptedPrompts prompts;
    auto f = Abrir(821);
    Marcar(f->clbFederal, "802", true);
    f->BtnOkClick(f->BtnOk);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Impostos(831), "801,802");
    // The second half stores a new regime with the same account, since a new key needs more than
    // an update of existing rows.
    DM1->zqRegimesFiscais->Append();
    TfchRegimesFiscais g;
    g.show();
    regimesteste::Digitar(g.DBEdit1, "OUTRO");
    // Index 2 is stored as 'M', next to 'F' for index 0 and 'E' for index 1.
    g.cbTipo->setCurrentIndex(2);
    g.cbTipoChange();
    g.ContinuarFicha = false;
    g.BtnOkClick(g.BtnOk);
    EXPECT_EQ(c->Scalar("SELECT tipo FROM regimes_fiscais WHERE nome = 'OUTRO'"), "M") << "a new key from getId";
    c->Exec("DELETE FROM regimes_fiscais WHERE nome = 'OUTRO'");
    c->Commit();
}

TEST_F(Regimes, TheListsSearchMovesToTheChosenRegime)
{
    ScriptedPrompts prompts;
    TlstRegimesFiscais l;
    l.setObjectName("TlstRegimesFiscais");
    l.show();
    QStringList sql;
    // Takes the place of the search window: it keeps the SQL it was offered and answers with
    // regime 823, as if the operator had picked that row.
    l.ListaAuxiliar = [&sql](const QString &legenda, const QStringList &s) -> std::optional<QVariantMap> {
        EXPECT_EQ(legenda, "Busca");
        sql = s;
        return QVariantMap{{"ID", 823}};
    };
    l.BtnLocalizarClick(l.BtnLocalizar);
    EXPECT_EQ(DM1->zqRegimesFiscais->FieldByName("idRegimeFiscal")->AsInteger(), 823);
    // Nothing was typed in the search, so its text between the percent signs is empty in all three
    // conditions.
    EXPECT_EQ(sql.join(' ').count("LIKE \"%%\""), 3);
    l.close();
}

// A code listed twice counts in the list's order: 812 given and taken back
// stays with 831, whose state regime carries it too, and 802 given and taken
// back leaves even 832, which had it. The save over all the codes at once and
// the routines run item by item leave the same rows (the regime's own sets
// already hold what the save leaves them).
TEST_F(Regimes, ACodeListedTwiceCountsInTheListsOrder)
{
    // Regime 823 now carries 812 too. Client 831, which has that state regime, must therefore keep
    // 812 after the federal regime takes it back.
    c->Exec("INSERT INTO obrigacoes_por_regime VALUES (812, 823)");
    c->Commit();
    TConjuntosRegime conjuntos;
    conjuntos.Esfera = erFederal;
    // The last mention of a code decides: 802 ends unticked and 801 ends ticked. Merging repeated
    // codes by their first mention would give the opposite result.
    conjuntos.Impostos[erFederal] = {
        {"[802] COFINS", true}, {"[802] COFINS", false}, {"[801] PIS", false}, {"[801] PIS", true}};
    conjuntos.Obrigacoes = {{"[812] GIA", true}, {"[812] GIA", false}, {"[811] DCTF", false}, {"[811] DCTF", true}};
    // Both ways run on the same starting rows, because the rollback at the end of the loop undoes
    // the first before the second begins. Nothing may commit in between.
    for (const bool porItem : {false, true}) {
        SCOPED_TRACE(porItem ? "item by item" : "all at once");
        if (porItem) {
            for (const TItemMarcado &i : conjuntos.Impostos[erFederal])
                (i.Marcado ? GeraImpostosPorRegime : ApagaImpostosPorRegime)(*c, i.Texto, erFederal, 821);
            for (const TItemMarcado &i : conjuntos.Obrigacoes)
                (i.Marcado ? GeraObrigacoesPorRegime : ApagaObrigacoesPorRegime)(*c, i.Texto, erFederal, 821);
        } else
            GravarConjuntosDoRegime(*c, 821, conjuntos);
        EXPECT_EQ(c->Scalar("SELECT GROUP_CONCAT(idImposto) FROM impostos_por_regime WHERE idRegimeFiscal = 821"),
                  "801");
        EXPECT_EQ(
            c->Scalar("SELECT GROUP_CONCAT(idProcessoBase) FROM obrigacoes_por_regime WHERE idRegimeFiscal = 821"),
            "811");
        EXPECT_EQ(Impostos(831), "801");
        // Giving 802 to 832 changes nothing, since it has it already, but taking it back removes
        // the row. The client's own earlier tick is not remembered.
        EXPECT_EQ(Impostos(832), "801");
        EXPECT_EQ(Obrigacoes(831), "811,812");
        EXPECT_EQ(Obrigacoes(832), "811");
        // Client 833 shares the state regime 823 but not regime 821, so it gets no 812 from this
        // save.
        EXPECT_EQ(Obrigacoes(833), "811");
        c->Rollback();
    }
}

// Runs the client's dialog over the same seeded rows. Its Abrir takes three arguments and hides
// the one inherited from Regimes, so tests here that need the regime form call Regimes::Abrir by
// its full name.
struct ImpostosPessoas : Regimes {
    std::unique_ptr<TfrmImpostosPessoas> Abrir(int cliente, int federal, int estadual)
    {
        data::Query *p = DM1->zqPessoas;
        // From the whole client list, whatever filter a list left on it.
        SQLRemoveWhere(*p);
        p->Open();
        // On another row the dialog would write over a client not this test's.
        if (!p->Locate("idPessoa", cliente)) {
            ADD_FAILURE() << "no client " << cliente;
            return nullptr;
        }
        p->Edit();
        auto f = std::make_unique<TfrmImpostosPessoas>();
        // The combos are filled before anything is looked up by code. Code 0 is used by the tests
        // for a sphere without a regime.
        f->MontaComboBox();
        f->cbRegimeFederal->SetIndexByCode(federal, 0);
        f->cbRegimeEstadual->SetIndexByCode(estadual, 0);
        f->cbRegimeMunicipal->SetItemIndex(0);
        f->cbRegimePessoal->SetItemIndex(0);
        f->show();
        return f;
    }
    void TearDown() override
    {
        // The client is taken out of edit before the base class deletes its row.
        if (DM1->zqPessoas->Editing())
            DM1->zqPessoas->Cancel();
        Regimes::TearDown();
    }
    // Client 834 back without regimes, taxes or obligations.
    void Devolver834()
    {
        c->Exec("DELETE FROM impostos_por_pessoa WHERE idPessoa = 834");
        c->Exec("DELETE FROM obrigacoes_por_pessoa WHERE idPessoa = 834");
        c->Exec("UPDATE pessoas SET idRegimeFiscalFederal = NULL, idRegimeFiscalEstadual = NULL WHERE "
                "idPessoa = 834");
        c->Commit();
        if (DM1->zqPessoas->Editing())
            DM1->zqPessoas->Cancel();
    }
};

TEST_F(ImpostosPessoas, ChoosingNoneForASphereRemovesItsTaxesOnGerar)
{
    ScriptedPrompts prompts;
    auto f = Abrir(832, 821, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbRegimeFederal->GetCode(), "821");
    // The lists open with the client's own taxes. Regime 821 would give only 801, while 802 was
    // ticked for this client.
    EXPECT_EQ(Marcados(f->clbFederal), (QStringList{"[801] PIS", "[802] COFINS"}));
    EXPECT_FALSE(f->clbEstadual->isEnabled());
    f->cbRegimeFederal->setCurrentIndex(0);
    f->cbRegimeFederalChange();
    EXPECT_TRUE(Marcados(f->clbFederal).isEmpty());
    EXPECT_FALSE(f->clbObrigacoes->isEnabled()) << "no sphere has a regime any more";
    f->BtnOkClick();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(Impostos(832), "");
    EXPECT_EQ(Obrigacoes(832), "") << "the obligations were rebuilt from no regime";
    // A NULL column comes back as an invalid value, so this checks that the regime was cleared.
    EXPECT_FALSE(c->Scalar("SELECT idRegimeFiscalFederal FROM pessoas WHERE idPessoa = 832").isValid());
    // Accepting the dialog stores the sets but leaves the client's record in edit, as it was when
    // the dialog opened.
    EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Edit);
}

// The client list moved to another client under the open dialog (the rows
// are shared): "Gerar" writes nothing, to neither client, and says why.
TEST_F(ImpostosPessoas, GerarWritesNothingOnceTheSharedRowsStandOnAnotherClient)
{
    ScriptedPrompts prompts;
    auto f = Abrir(834, 0, 0);
    ASSERT_NE(f, nullptr);
    f->cbRegimeFederal->SetIndexByCode(821, 0);
    f->cbRegimeFederalChange();
    // Does what another screen would do to the shared query: it ends the edit of 834 and moves to
    // 832 while the dialog still shows the choices made for 834.
    DM1->zqPessoas->Cancel();
    ASSERT_TRUE(DM1->zqPessoas->Locate("idPessoa", 832));
    const QString antes = Impostos(832);
    prompts.ExpectMessage(QStringLiteral("Outra tela mudou a lista de clientes"));
    f->BtnOkClick();
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(Impostos(834), "");
    EXPECT_FALSE(c->Scalar("SELECT idRegimeFiscalFederal FROM pessoas WHERE idPessoa = 834").isValid());
    EXPECT_EQ(Impostos(832), antes);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    Devolver834();
}

TEST_F(ImpostosPessoas, AClientWithoutRegimeGetsTheChosenRegimesSetsThoughTheListStaysDisabled)
{
    ScriptedPrompts prompts;
    auto f = Abrir(834, 0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->clbObrigacoes->isEnabled());
    f->cbRegimeEstadual->SetIndexByCode(823, 0);
    f->cbRegimeEstadualChange();
    EXPECT_FALSE(f->clbObrigacoes->isEnabled());
    EXPECT_EQ(Marcados(f->clbObrigacoes), QStringList{"[811] DCTF"});
    // A regime's taxes are only proposed: the operator may untick them.
    f->cbRegimeFederal->SetIndexByCode(821, 0);
    f->cbRegimeFederalChange();
    // The untick comes after the regime is chosen, because choosing one ticks its taxes again.
    Marcar(f->clbFederal, "801", false);
    f->BtnOkClick();
    EXPECT_EQ(Impostos(834), "");
    // Both regimes carry 811, and the client still receives it once.
    EXPECT_EQ(Obrigacoes(834), "811");
    // CONCAT gives NULL when either part is NULL, so this one text shows that both regimes were
    // stored.
    EXPECT_EQ(c->Scalar("SELECT CONCAT(idRegimeFiscalFederal, '/', idRegimeFiscalEstadual) FROM pessoas "
                        "WHERE idPessoa = 834"),
              "821/823");
}

TEST_F(ImpostosPessoas, AFailedGerarWritesNothingAndKeepsTheDialogOpen)
{
    c->Exec("CREATE TRIGGER recusa_imposto BEFORE INSERT ON obrigacoes_por_pessoa FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'");
    const auto semGatilho = qScopeGuard([this] { c->Exec("DROP TRIGGER IF EXISTS recusa_imposto"); });
    ScriptedPrompts prompts;
    prompts.ExpectMessage("recusado");
    auto f = Abrir(834, 821, 823);
    ASSERT_NE(f, nullptr);
    // Loads the sets of the chosen regimes. Client 834 has none of its own, so without this call
    // there would be no obligation for the trigger to refuse.
    f->cbRegimeFederalChange();
    // Unlike the regime form, this dialog shows the error in a box, so the test scripts a message
    // instead of catching an exception.
    f->BtnOkClick();
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(Impostos(834), "");
    EXPECT_FALSE(c->Scalar("SELECT idRegimeFiscalFederal FROM pessoas WHERE idPessoa = 834").isValid());
    EXPECT_TRUE(DM1->zqPessoas->Editing());
}

// The regime's limit typed key by key as Brazilians type amounts, a point as
// the decimal mark included: saved as meant, or refused with the reader's
// message and the stored limit kept; read on the test's own session.
TEST_F(Regimes, LimiteDigitadoComoNoBrasil)
{
    for (const valoresdigitados::Caso &caso : valoresdigitados::Casos()) {
        SCOPED_TRACE(caso.Teclas.toStdString());
        // A known limit before each text, so that a refusal, which must leave 99.00, can be told
        // from a save.
        c->Exec("UPDATE regimes_fiscais SET limite = 99.00 WHERE idRegimeFiscal = 821");
        c->Commit();
        DM1->zqRegimesFiscais->Close();
        DM1->zqRegimesFiscais->Open();
        ScriptedPrompts prompts;
        auto f = Abrir(821);
        f->DBEdit2->setFocus();
        regimesteste::Digitar(f->DBEdit2, caso.Teclas);
        // An empty Gravado marks a text that must be refused: the message is expected, the form
        // stays open and the limit stays as it was.
        if (caso.Gravado.isEmpty())
            prompts.ExpectMessage(valoresdigitados::Recusa(QStringLiteral("Limite do Regime")));
        f->BtnOk->click();
        EXPECT_EQ(f->isVisible(), caso.Gravado.isEmpty()) << "a refused text keeps the form open";
        // Compared as text, so the decimals count as well: the stored limit must read "99.00" and
        // not just equal 99.
        EXPECT_EQ(c->Scalar("SELECT limite FROM regimes_fiscais WHERE idRegimeFiscal = 821").toString().toStdString(),
                  (caso.Gravado.isEmpty() ? QStringLiteral("99.00") : caso.Gravado).toStdString());
        // A refused text leaves the regime in edit, which has to end before the next case closes
        // and opens the query.
        if (DM1->zqRegimesFiscais->Editing())
            DM1->zqRegimesFiscais->Cancel();
    }
}

// What the client record's "Gerar" runs: the record's positions in, the
// chosen ones out, the client's sets written on "Gerar".
TEST_F(ImpostosPessoas, TheRecordsChooserOpensAtItsPositionsAndGivesTheChoiceBack)
{
    ScriptedPrompts prompts;
    data::Query *p = DM1->zqPessoas;
    SQLRemoveWhere(*p);
    p->Open();
    ASSERT_TRUE(p->Locate("idPessoa", 834));
    p->Edit();
    TfrmImpostosPessoas combos;
    combos.MontaComboBox();
    // The chooser works with positions in the combos and not with codes, so a second dialog is
    // filled only to learn where 821 stands. Position 0 means no regime, hence the check for more
    // than 0.
    int simples = -1;
    for (int i = 0; i < combos.cbRegimeFederal->count(); ++i)
        if (TComboBoxEx2::CodeOf(combos.cbRegimeFederal->itemText(i)) == "821")
            simples = i;
    ASSERT_GT(simples, 0);
    std::array<int, 4> posicoes{simples, 0, 0, 0};
    // The chooser blocks in its own event loop. The timer is set before the call and fires inside
    // that loop, where the dialog is the active modal window.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TfrmImpostosPessoas *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->cbRegimeFederal->GetCode(), "821");
        f->cbRegimeEstadual->SetIndexByCode(823, 0);
        f->cbRegimeEstadualChange();
        f->BtnOkClick();
    });
    ASSERT_TRUE(EscolherRegimesNoDialogo(nullptr, posicoes));
    EXPECT_EQ(posicoes[0], simples);
    EXPECT_GT(posicoes[1], 0);
    EXPECT_EQ(Impostos(834), "") << "the lists show the client's own taxes until a regime is chosen again";
    EXPECT_EQ(Obrigacoes(834), "811") << "choosing the state regime rebuilt the obligations";
}

// The regime's save and the client's "Gerar" with the link cut at their own
// commit, the server having done it or not. Each is stored once after the
// same button is pressed again, or the operator reads that nothing was
// stored; with no session to ask on, that nobody knows yet, and the next
// press asks first. Every save's transaction counts its commits.
TEST_F(ImpostosPessoas, ACommitWithoutAnswerIsStoredOnceWhenTheSameButtonIsPressedAgain)
{
    using Corte = testsupport::PonteCortada::Corte;
    enum class Acao { RegimeNovo, RegimeExistente, Gerar };
    using Caso = testsupport::CasoDeCorte<Acao>;
    // Each row names the action, the side of the commit on which the link is cut, and whether
    // reconnecting is refused afterwards.
    const Caso casos[] = {
        {"new regime, stored", Acao::RegimeNovo, Corte::DepoisDaResposta, false},
        {"new regime, never got", Acao::RegimeNovo, Corte::AntesDoServidor, false},
        {"new regime, stored, no session", Acao::RegimeNovo, Corte::DepoisDaResposta, true},
        {"new regime, never got, no session", Acao::RegimeNovo, Corte::AntesDoServidor, true},
        {"regime, stored, no session", Acao::RegimeExistente, Corte::DepoisDaResposta, true},
        {"regime, never got, no session", Acao::RegimeExistente, Corte::AntesDoServidor, true},
        {"Gerar, stored", Acao::Gerar, Corte::DepoisDaResposta, false},
        {"Gerar, never got", Acao::Gerar, Corte::AntesDoServidor, false},
        {"Gerar, stored, no session", Acao::Gerar, Corte::DepoisDaResposta, true},
        {"Gerar, never got, no session", Acao::Gerar, Corte::AntesDoServidor, true},
    };
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    data::Connection &conexao = *DM1->FDConnection;
    const testsupport::PelaPonte pelaPonte(ponte, conexao, [] {
        DM1->zqRegimesFiscais->Close();
        DM1->zqPessoas->Close();
    });
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // The process id and the counter keep the key unique, so that neither another case nor
        // another run can add to this one's count.
        const QString chave =
            QStringLiteral("regime-sem-resposta-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
        const QString nome = QStringLiteral("CORTADO %1").arg(n);
        const auto semChave = qScopeGuard([&] {
            c->Exec(QStringLiteral("DELETE FROM serializacao WHERE chave = '%1'").arg(chave));
            c->Exec(QStringLiteral("DELETE FROM regimes_fiscais WHERE nome = '%1'").arg(nome));
            c->Commit();
        });
        // Every save writes its serialisation row in its own transaction.
        data::Query *q = caso.Como == Acao::Gerar ? DM1->zqPessoas : DM1->zqRegimesFiscais;
        const data::DataSet::Handler depois = q->AfterPost;
        const auto semGancho = qScopeGuard([q, depois] { q->AfterPost = depois; });
        // The row is written after the post and inside the save's transaction, so it is stored or
        // lost together with it. A save that was committed twice would leave vezes at 2.
        q->AfterPost = [&conexao, &chave, depois](data::DataSet &d) {
            if (depois)
                depois(d);
            data::Serializar(conexao, chave);
        };
        std::unique_ptr<TfchRegimesFiscais> regime;
        std::unique_ptr<TfrmImpostosPessoas> gerar;
        if (caso.Como == Acao::Gerar) {
            gerar = Abrir(834, 821, 823);
            ASSERT_NE(gerar, nullptr);
            gerar->cbRegimeFederalChange();
        } else {
            if (caso.Como == Acao::RegimeNovo) {
                DM1->zqRegimesFiscais->Append();
                regime = std::make_unique<TfchRegimesFiscais>();
                regime->show();
                regime->cbTipo->setCurrentIndex(0);
                regime->cbTipoChange();
            } else {
                regime = Regimes::Abrir(821);
            }
            regimesteste::Digitar(regime->DBEdit1, nome);
            Marcar(regime->clbFederal, "802", true);
        }
        // Presses the button of whichever window the case opened and returns the texts of the
        // boxes shown, so an empty list means a quiet save.
        const auto pressionar = [&] {
            return testsupport::CaixasDe([&] {
                if (gerar)
                    gerar->BtnOkClick();
                else
                    regime->BtnOk->click();
            });
        };
        const auto aberto = [&] { return gerar ? gerar->result() != QDialog::Accepted : regime->isVisible(); };
        // Reconnection is refused before the cut is armed, so the save has no chance to get a
        // session back in between.
        ponte.RecusarLigacoes(caso.SemReconexao);
        ponte.CortarNoCommitQueGrava(caso.Onde);
        const QStringList primeira = pressionar();
        EXPECT_EQ(ponte.Cortes(), n);
        // With a session to ask on, a stored save closes the window by itself and one that never
        // arrived says that nothing was stored. Without a session neither can be known, so both
        // keep the window open, and one more press while still cut off says so again.
        if (caso.SemReconexao || caso.Onde == Corte::AntesDoServidor) {
            ASSERT_TRUE(aberto()) << "kept open with what was chosen";
            if (caso.SemReconexao) {
                testsupport::UmaCaixaCom(primeira, {QStringLiteral("confere antes se o registro já foi gravado")});
                testsupport::UmaCaixaCom(pressionar(), {QStringLiteral("não se sabe ainda")});
                ponte.RecusarLigacoes(false);
            } else {
                testsupport::UmaCaixaCom(primeira, {QStringLiteral("Nada foi gravado")});
            }
            // The link is back. This press finds the earlier save stored and finishes, or stores
            // it now; either way it shows no box.
            const QStringList segunda = pressionar();
            EXPECT_TRUE(segunda.isEmpty()) << segunda.join('|').toStdString();
        } else {
            EXPECT_TRUE(primeira.isEmpty()) << primeira.join('|').toStdString();
        }
        ponte.RecusarLigacoes(false);
        EXPECT_FALSE(aberto()) << "done";
        EXPECT_EQ(c->Scalar(QStringLiteral("SELECT vezes FROM serializacao WHERE chave = '%1'").arg(chave)).toInt(), 1)
            << "committed once";
        if (caso.Como == Acao::Gerar) {
            EXPECT_EQ(Impostos(834), "801");
            EXPECT_EQ(Obrigacoes(834), "811");
            EXPECT_EQ(c->Scalar("SELECT idRegimeFiscalFederal FROM pessoas WHERE idPessoa = 834").toInt(), 821);
            Devolver834();
            continue;
        }
        // A regime inserted twice would give two keys here, joined by a comma.
        const QString id = c->Scalar(QStringLiteral("SELECT GROUP_CONCAT(idRegimeFiscal) FROM regimes_fiscais "
                                                    "WHERE nome = '%1'")
                                         .arg(nome))
                               .toString();
        ASSERT_FALSE(id.contains(',')) << "one regime";
        // The new regime had only 802 ticked, while 821 already held 801 and gains 802.
        EXPECT_EQ(c->Scalar("SELECT GROUP_CONCAT(idImposto ORDER BY idImposto) FROM impostos_por_regime WHERE "
                            "idRegimeFiscal = " +
                            id)
                      .toString(),
                  caso.Como == Acao::RegimeNovo ? "802" : "801,802");
        if (caso.Como == Acao::RegimeExistente) {
            EXPECT_EQ(Impostos(831), "801,802") << "given to its clients";
            // Regime 821 is used by the next case as well, so its name and sets are put back by
            // hand. Client 832 needs nothing, since it had 802 from the start.
            c->Exec("UPDATE regimes_fiscais SET nome = 'SIMPLES' WHERE idRegimeFiscal = 821");
            c->Exec("DELETE FROM impostos_por_regime WHERE idImposto = 802 AND idRegimeFiscal = 821");
            c->Exec("DELETE FROM impostos_por_pessoa WHERE idImposto = 802 AND idPessoa = 831");
            c->Commit();
        } else {
            c->Exec("DELETE FROM impostos_por_regime WHERE idRegimeFiscal = " + id);
            c->Commit();
        }
        // The rows changed on the other session, so the shared query reads them again before the
        // next case looks for a regime.
        DM1->zqRegimesFiscais->Refresh();
    }
}

// The same saves with the link cut at their commit, the operator changing
// the window again before pressing once more: a save found stored is not
// sent again, and what was typed, ticked or chosen since is stored by that
// press, in the regime and in its clients, over the rows stored then. The
// window stays open after the first press except when it was stored with the
// link back at once (nothing to type later then).
TEST_F(ImpostosPessoas, WhatIsTickedAfterACommitWithoutAnswerIsStoredByTheNextPress)
{
    enum class Acao { RegimeNovo, RegimeExistente, Gerar };
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const testsupport::PelaPonte pelaPonte(ponte, *DM1->FDConnection, [] {
        DM1->zqRegimesFiscais->Close();
        DM1->zqPessoas->Close();
    });
    int n = 0;
    for (const Acao acao : {Acao::RegimeNovo, Acao::RegimeExistente, Acao::Gerar})
        for (const testsupport::CorteNoCommit &corte : testsupport::CortesNoCommit) {
            // Leaves out the save that was stored with the link back at once: its window closes on
            // the first press, so nothing could be changed in it afterwards.
            if (!corte.SemSessao && corte.Gravou())
                continue;
            SCOPED_TRACE(std::string(acao == Acao::Gerar        ? "Gerar"
                                     : acao == Acao::RegimeNovo ? "new regime"
                                                                : "regime") +
                         ", " + corte.Nome);
            // The first name is typed before the cut and the second after it, so the stored name
            // tells which version of the form arrived.
            const QString nome = QStringLiteral("CORTADO %1").arg(++n), depois = QStringLiteral("DEPOIS %1").arg(n);
            // An assertion may leave a case at any stage, so everything is put back here and not
            // at the end of the loop. Connections are allowed first, because the refresh at the
            // end needs the shared one.
            const auto limpar = qScopeGuard([&] {
                ponte.RecusarLigacoes(false);
                const testsupport::OperadorSemServidor reconexao;
                c->Exec(QStringLiteral("DELETE FROM impostos_por_regime WHERE idRegimeFiscal IN (SELECT idRegimeFiscal "
                                       "FROM regimes_fiscais WHERE nome IN ('%1', '%2'))")
                            .arg(nome, depois));
                // Regime 821 may bear either name by now. It is kept out of the deletion and gets
                // its old name and set back below.
                c->Exec(
                    QStringLiteral("DELETE FROM regimes_fiscais WHERE nome IN ('%1', '%2') AND idRegimeFiscal <> 821")
                        .arg(nome, depois));
                c->Exec("UPDATE regimes_fiscais SET nome = 'SIMPLES' WHERE idRegimeFiscal = 821");
                c->Exec("DELETE FROM impostos_por_regime WHERE idRegimeFiscal = 821");
                c->Exec("INSERT INTO impostos_por_regime VALUES (801, 821)");
                c->Exec("DELETE FROM impostos_por_pessoa WHERE idPessoa IN (831, 832)");
                c->Exec("INSERT INTO impostos_por_pessoa VALUES (801, 831), (801, 832), (802, 832)");
                // Also commits the statements above, as they run on the same session.
                Devolver834();
                if (DM1->zqRegimesFiscais->Editing())
                    DM1->zqRegimesFiscais->Cancel();
                DM1->zqRegimesFiscais->Refresh();
            });
            std::unique_ptr<TfchRegimesFiscais> regime;
            std::unique_ptr<TfrmImpostosPessoas> gerar;
            if (acao == Acao::Gerar) {
                gerar = Abrir(834, 821, 823);
                ASSERT_NE(gerar, nullptr);
                gerar->cbRegimeFederalChange();
            } else {
                if (acao == Acao::RegimeNovo) {
                    DM1->zqRegimesFiscais->Append();
                    regime = std::make_unique<TfchRegimesFiscais>();
                    regime->show();
                    regime->cbTipo->setCurrentIndex(0);
                    regime->cbTipoChange();
                    Marcar(regime->clbFederal, "801", true);
                } else {
                    regime = Regimes::Abrir(821);
                }
                regimesteste::Digitar(regime->DBEdit1, nome);
                Marcar(regime->clbFederal, "802", true);
            }
            const auto pressionar = [&] {
                const QStringList caixas = testsupport::CaixasDe([&] {
                    if (gerar)
                        gerar->BtnOkClick();
                    else
                        regime->BtnOk->click();
                });
                return caixas.join(QLatin1Char('|'));
            };
            const auto aberto = [&] { return gerar ? gerar->result() != QDialog::Accepted : regime->isVisible(); };
            // The cuts are counted from here because the bridge serves every case in the loop.
            const int cortes = ponte.Cortes();
            ponte.RecusarLigacoes(corte.SemSessao);
            ponte.CortarNoCommitQueGrava(corte.Como);
            const QString primeira = pressionar();
            // Disarmed right after the first press, so that the later ones meet a whole link or a
            // refused one, but no second cut.
            ponte.CortarNoCommitQueGrava(testsupport::PonteCortada::Corte::Nenhum);
            EXPECT_EQ(ponte.Cortes(), cortes + 1);
            EXPECT_FALSE(primeira.isEmpty());
            ASSERT_TRUE(aberto()) << "kept open with what was chosen";
            // Changed after the box: a tax ticked or unticked, the name (a
            // control entered without a session may say once that its list
            // could not be read again).
            testsupport::CaixasDe([&] {
                if (gerar) {
                    Marcar(gerar->clbFederal, "802", true);
                } else {
                    regimesteste::Digitar(regime->DBEdit1, depois);
                    // For a new regime 801 was ticked already and stays so, giving "801,802" in
                    // the end. For regime 821 it is unticked here, leaving "802".
                    Marcar(regime->clbFederal, "801", acao == Acao::RegimeNovo);
                }
            });
            if (corte.SemSessao) {
                EXPECT_TRUE(pressionar().contains(QStringLiteral("não se sabe ainda")));
            }
            ponte.RecusarLigacoes(false);
            if (gerar) {
                // A sphere's regime chosen again, which reads that regime's
                // sets (the operator asked first to reconnect).
                testsupport::CaixasDe([&] {
                    // Removes the state regime and rebuilds the obligations. 811 stays because
                    // federal regime 821 carries it too, and the 802 ticked a moment ago must not
                    // be lost.
                    gerar->cbRegimeEstadual->SetItemIndex(0);
                    gerar->cbRegimeEstadualChange();
                });
            }
            const QString ultima = pressionar();
            EXPECT_TRUE(ultima.isEmpty()) << ultima.toStdString();
            EXPECT_FALSE(aberto()) << "done";
            if (gerar) {
                // 801 came with the regime and 802 was ticked after the cut, so both steps are in
                // what was stored.
                EXPECT_EQ(Impostos(834), "801,802");
                EXPECT_EQ(Obrigacoes(834), "811");
                // The dash stands for the state regime taken off after the cut; without COALESCE
                // the NULL would make the whole text NULL.
                EXPECT_EQ(c->Scalar("SELECT CONCAT(idRegimeFiscalFederal, '/', COALESCE(idRegimeFiscalEstadual, '-')) "
                                    "FROM pessoas WHERE idPessoa = 834")
                              .toString(),
                          "821/-");
                continue;
            }
            // Looks for both names. Had the first save been stored and the second press inserted
            // another regime, one row would bear each name and the count would be 2.
            EXPECT_EQ(c->Scalar(QStringLiteral("SELECT COUNT(*) FROM regimes_fiscais WHERE nome IN ('%1', '%2')")
                                    .arg(nome, depois))
                          .toInt(),
                      1)
                << "one regime";
            const QString id =
                c->Scalar(QStringLiteral("SELECT idRegimeFiscal FROM regimes_fiscais WHERE nome = '%1'").arg(depois))
                    .toString();
            ASSERT_FALSE(id.isEmpty()) << "the name typed later stored";
            EXPECT_EQ(c->Scalar("SELECT GROUP_CONCAT(idImposto ORDER BY idImposto) FROM impostos_por_regime WHERE "
                                "idRegimeFiscal = " +
                                id)
                          .toString(),
                      acao == Acao::RegimeNovo ? "801,802" : "802");
            if (acao == Acao::RegimeExistente) {
                // 831 had 801 alone. It loses 801 through the later untick and gains the 802 that
                // was ticked before the cut.
                EXPECT_EQ(Impostos(831), "802") << "its clients get what was ticked later";
                EXPECT_EQ(Impostos(832), "802");
            }
        }
}

} // namespace
