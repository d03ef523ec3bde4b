#include "UPinturaSubRegistros.h"
#include "UfchAditivo.h"
#include "UfchCnaesPorPessoa.h"
#include "UfchEcfs.h"
#include "UfchSenha.h"
#include "UfchSetoresPorPessoa.h"
#include "UfchSocios.h"

#include "ComboBoxEx2.h"
#include "CustomEditEx.h"
#include "DBButtonEditEx.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "DatasetModel.h"
#include "EscritorioTeste.h"
#include "FormTeste.h"
#include "Query.h"
#include "RadioGroupEX.h"
#include "RegimesTeste.h"
#include "ScriptedPrompts.h"
#include "UAlteracoesCliente.h"
#include "UCripto.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "uComunicados.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

// Company 841 (capital 1,000.00) and people 842 to 845; another company 846.
// Sectors 941 and 942; operator 941 works in both and already serves 841 in 941.
struct SubRegistros : ::testing::Test {
    std::unique_ptr<data::Connection> c;
    QStringList linhas; // the notice lines the forms reported

    void SetUp() override
    {
        // The office takes its keys after the highest in use: seeded while
        // these rows stood, its rows would fall in this test's range.
        escritorioteste::Escritorio();
        c = formteste::Conectar();
        Apagar();
        c->Exec("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, capital) VALUES (841, 'EMPRESA', 'J', 1000), "
                "(842, 'ANA', 'F', NULL), (843, 'BRUNO', 'F', NULL), (844, 'CARLA', 'F', NULL), "
                "(845, 'DANIEL', 'F', NULL), (846, 'OUTRA', 'J', 0)");
        c->Exec("INSERT INTO setores (idSetor, nome) VALUES (941, 'FISCAL T'), (942, 'PESSOAL T')");
        c->Exec("INSERT INTO acesso_operadores (idOperador, nomeExibicao, login, tipo, status) VALUES "
                "(941, 'ANA T', 'anat', 'U', 0)");
        c->Exec("INSERT INTO setores_por_operador (idOperador, idSetor) VALUES (941, 941), (941, 942)");
        c->Exec("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (841, 941, 941)");
        c->Commit();
        Cliente(841);
    }

    void TearDown() override
    {
        for (data::Query *q : DM1->Consultas())
            if (q->Editing())
                q->Cancel();
        // Whatever the test left half done, its rows go, so no later test
        // (nor the office seeded after it) meets them.
        c->Rollback();
        Apagar();
    }

    void Apagar()
    {
        regimesteste::ApagarPessoas(*c, 841, 849);
        c->Exec("DELETE FROM setores_por_pessoa WHERE idSetor IN (941, 942) OR idFuncionario = 941");
        c->Exec("DELETE FROM setores_por_operador WHERE idOperador = 941 OR idSetor IN (941, 942)");
        c->Exec("DELETE FROM acesso_operadores WHERE idOperador = 941");
        c->Exec("DELETE FROM setores WHERE idSetor IN (941, 942)");
        c->Commit();
    }

    static void Cliente(int id)
    {
        data::Query *p = DM1->zqPessoas;
        // From the whole client list, whatever filter a list left on it.
        SQLRemoveWhere(*p);
        p->Open();
        ASSERT_TRUE(p->Locate("idPessoa", id));
        DM1->zqEcfs->Close();
        DM1->zqEcfs->ParamByName("idPessoa")->SetValue(id);
        for (data::Query *q : {DM1->zqSocios, DM1->zqCnaesPorPessoa, DM1->zqSenhas, DM1->zqSetoresPorPessoa,
                               DM1->zqAditivos, DM1->zqEcfs})
            if (!q->Active())
                q->Open();
    }

    // Opens a member form on a new row (or the current one) of its dataset; the
    // notice lines go to `linhas`.
    template <class F> std::unique_ptr<F> Abrir(data::Query *q, bool novo = true)
    {
        if (novo)
            q->Append();
        else
            q->Edit();
        auto f = std::make_unique<F>();
        // The real change lines, taken from the notice service as they come.
        f->Cliente.Alteracoes = [this](const data::Query &dados) {
            TComunicadoBLL *n = TComunicadoBLL::GetInstance();
            n->ClearMensagem();
            RegistrarAlteracoes(dados);
            linhas << n->Mensagem();
            n->ClearMensagem();
        };
        f->Cliente.Insercao = [this](const QString &r, const QString &cod, const QString &d) {
            linhas << QStringLiteral("+%1 %2 %3").arg(r, cod, d);
        };
        f->show();
        f->ContinuarFicha = false;
        return f;
    }

    QString Um(const QString &sql) { return c->Scalar(sql).toString(); }
};

// The remaining capital, the share and the status radio, as a partner is added.
TEST_F(SubRegistros, PartnersShareTheCompanysCapital)
{
    ScriptedPrompts prompts;
    c->Exec("INSERT INTO socios (idEmpresa, idSocio, vCapital, pCapital) VALUES (841, 842, 600, 60)");
    c->Commit();
    DM1->zqSocios->Refresh();
    auto f = Abrir<TfchSocios>(DM1->zqSocios);
    f->ListaAuxiliar = [](const QString &legenda, const QStringList &sql) -> std::optional<QVariantMap> {
        EXPECT_EQ(legenda, "Lista auxiliar de Sócios");
        EXPECT_TRUE(sql.join('\n').contains("idPessoa not in (841, 842)")) << "the company and its partners";
        return QVariantMap{{"ID", 843}, {"Nome", "BRUNO"}};
    };
    f->DBButtonEditEx1PropertiesButtonClick();
    regimesteste::Digitar(f->DBEditEx6, "500");
    f->BtnOkClick(f->BtnOk);
    EXPECT_EQ(Um("SELECT CONCAT(vCapital, '/', pCapital) FROM socios WHERE idEmpresa = 841 AND idSocio = 843"),
              "400.00/40.00")
        << "cut to what was left";
    EXPECT_EQ(linhas, QStringList{"+SOCIOS 843 BRUNO"});

    // Nothing left: a partner without capital is refused unless removed.
    prompts.ExpectMessage("Sócio não tem capital");
    auto g = Abrir<TfchSocios>(DM1->zqSocios);
    g->ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return QVariantMap{{"ID", 844}, {"Nome", "CARLA"}};
    };
    g->DBButtonEditEx1PropertiesButtonClick();
    regimesteste::Digitar(g->DBEditEx6, "10");
    g->BtnOkClick(g->BtnOk);
    EXPECT_TRUE(g->isVisible());
    g->rgStatus->SetItemIndex(1);
    EXPECT_EQ(DM1->zqSocios->FieldByName("dtRemocao")->AsDate(), QDate::currentDate());
    EXPECT_EQ(DM1->zqSocios->FieldByName("vCapital")->AsCurrency(), Currency());
    g->BtnOkClick(g->BtnOk);
    EXPECT_EQ(Um("SELECT CONCAT(vCapital, '/', pCapital, '/', dtRemocao IS NOT NULL) FROM socios "
                 "WHERE idSocio = 844"),
              "0.00/0.00/1");
}

// A company whose capital was lowered below what its partners hold: the
// remainder would be negative, so the partner is refused with a message.
TEST_F(SubRegistros, CapitalBelowThePartnersTotalIsRefused)
{
    c->Exec("INSERT INTO socios (idEmpresa, idSocio, vCapital, pCapital) VALUES (841, 842, 1500, 100)");
    c->Commit();
    DM1->zqSocios->Refresh();
    ScriptedPrompts prompts;
    prompts.ExpectMessage("menor que o capital já distribuído");
    auto f = Abrir<TfchSocios>(DM1->zqSocios);
    f->ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return QVariantMap{{"ID", 843}, {"Nome", "BRUNO"}};
    };
    f->DBButtonEditEx1PropertiesButtonClick();
    regimesteste::Digitar(f->DBEditEx6, "100");
    f->BtnOkClick(f->BtnOk);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Um("SELECT COUNT(*) FROM socios WHERE idSocio = 843"), "0");
}

// A company whose capital is zero or was never typed: the share cannot be
// computed, the routine's message says so in Portuguese and nothing is saved.
TEST_F(SubRegistros, APartnerOfACompanyWithoutCapitalIsRefusedInPortuguese)
{
    c->Exec("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, capital) VALUES (847, 'SEM CAPITAL', 'J', NULL)");
    c->Commit();
    for (const int empresa : {846, 847}) {
        SCOPED_TRACE(empresa);
        Cliente(empresa);
        ScriptedPrompts prompts;
        prompts.ExpectMessage("UfchSocios.vCapitalExit\rO capital da empresa não foi informado: informe o capital na "
                              "ficha da empresa antes de adicionar sócios.");
        auto f = Abrir<TfchSocios>(DM1->zqSocios);
        f->ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
            return QVariantMap{{"ID", 843}, {"Nome", "BRUNO"}};
        };
        f->DBButtonEditEx1PropertiesButtonClick();
        regimesteste::Digitar(f->DBEditEx6, "100");
        f->BtnOk->click(); // as the operator does: the form shows what went wrong
        ASSERT_EQ(prompts.Shown().size(), 1);
        EXPECT_FALSE(prompts.Shown().at(0).Text.contains("Division")) << prompts.Shown().at(0).Text.toStdString();
        EXPECT_TRUE(f->isVisible()) << "the form stays with what was typed";
        EXPECT_EQ(DM1->zqSocios->FieldByName("idSocio")->AsInteger(), 843);
        EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM socios WHERE idEmpresa = %1").arg(empresa)), "0");
        DM1->zqSocios->Cancel();
    }
}

// The same company without capital, as the operator goes from "Capital $":
// Enter there, or a click on "Salvar". The box takes the focus from the edit
// as on a desktop; the error is shown once, never a second box over it.
TEST_F(SubRegistros, TheMissingCapitalIsShownOnce)
{
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Salvar");
        Cliente(846);
        ScriptedPrompts prompts;
        prompts.ComoJanelaModal().ExpectMessage("UfchSocios.vCapitalExit\rO capital da empresa não foi informado");
        auto f = Abrir<TfchSocios>(DM1->zqSocios);
        f->ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
            return QVariantMap{{"ID", 843}, {"Nome", "BRUNO"}};
        };
        f->DBButtonEditEx1PropertiesButtonClick();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->DBEditEx6->setFocus(Qt::TabFocusReason);
        regimesteste::Digitar(f->DBEditEx6, "100");
        if (enter)
            QTest::keyClick(f->DBEditEx6, Qt::Key_Return);
        else
            QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        formteste::Processar();
        EXPECT_EQ(prompts.Shown().size(), 1);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Um("SELECT COUNT(*) FROM socios WHERE idEmpresa = 846"), "0");
        DM1->zqSocios->Cancel();
    }
}

// A form destroyed with the partner's capital focused and its row in edit:
// the controls go after the form's own parts, so the capital's check must not
// run on what is already gone (no box, no crash).
TEST_F(SubRegistros, AFormDestroyedWithTheCapitalFocusedRunsNoHandlerOfIt)
{
    Cliente(846);
    ScriptedPrompts prompts;
    auto f = Abrir<TfchSocios>(DM1->zqSocios);
    f->ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return QVariantMap{{"ID", 843}, {"Nome", "BRUNO"}};
    };
    f->DBButtonEditEx1PropertiesButtonClick();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->DBEditEx6->setFocus(Qt::TabFocusReason);
    regimesteste::Digitar(f->DBEditEx6, "100");
    ASSERT_TRUE(DM1->zqSocios->Editing());
    f.reset();
    formteste::Processar();
    EXPECT_TRUE(prompts.Shown().isEmpty());
    DM1->zqSocios->Cancel();
}

TEST_F(SubRegistros, ASecondPrimaryActivityCodeIsRefusedEvenWhenTheFirstWasRemoved)
{
    c->Exec("INSERT IGNORE INTO cnaes (idCnae, descricao) VALUES (6920601, 'CONTABILIDADE'), (4711302, 'MERCADO')");
    c->Commit();
    ScriptedPrompts prompts;
    auto f = Abrir<TfchCnaesPorPessoa>(DM1->zqCnaesPorPessoa);
    EXPECT_EQ(DM1->zqCnaesPorPessoa->FieldByName("tipo")->AsString(), "S") << "the first code is the primary one";
    f->ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return QVariantMap{{"Cód. Cnae", 6920601}, {"Descrição", "CONTABILIDADE"}};
    };
    f->DBButtonEditEx2PropertiesButtonClick();
    f->rgStatus->SetItemIndex(1);
    f->BtnOkClick(f->BtnOk);
    EXPECT_EQ(Um("SELECT CONCAT(tipo, '/', dtRemocao IS NOT NULL, '/', dtAdicao = CURDATE()) FROM cnaes_por_pessoa "
                 "WHERE idPessoa = 841"),
              "S/1/1");

    prompts.ExpectMessage("Já existe um Cnae Primário");
    auto g = Abrir<TfchCnaesPorPessoa>(DM1->zqCnaesPorPessoa);
    EXPECT_EQ(DM1->zqCnaesPorPessoa->FieldByName("tipo")->AsString(), "N");
    g->ListaAuxiliar = [](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return QVariantMap{{"Cód. Cnae", 4711302}, {"Descrição", "MERCADO"}};
    };
    g->DBButtonEditEx2PropertiesButtonClick();
    g->rgTipo->SetItemIndex(0);
    g->BtnOkClick(g->BtnOk);
    EXPECT_TRUE(g->isVisible());
    g->rgTipo->SetItemIndex(1);
    g->BtnOkClick(g->BtnOk);
    EXPECT_EQ(Um("SELECT COUNT(*) FROM cnaes_por_pessoa WHERE idPessoa = 841"), "2");
}

// A code typed into the activity code picker: "12.5" is refused when the
// picker is left and again at the save, with the picker's label, and nothing
// is stored, never code 125; the corrected code is the one another session
// reads back.
TEST_F(SubRegistros, ATypedCodeWithADecimalPartIsRefusedNotStoredAsAnotherCode)
{
    c->Exec("DELETE FROM cnaes WHERE idCnae IN (12, 125)");
    c->Exec("INSERT INTO cnaes (idCnae, descricao) VALUES (12, 'DOZE'), (125, 'OUTRO')");
    c->Commit();
    const auto limpar = qScopeGuard([this] {
        c->Rollback();
        c->Exec("DELETE FROM cnaes WHERE idCnae IN (12, 125)");
        c->Commit();
    });
    ScriptedPrompts prompts;
    auto f = Abrir<TfchCnaesPorPessoa>(DM1->zqCnaesPorPessoa);
    // A picker the operator may type the code into.
    f->DBButtonEditEx2->SetReadOnlyEx(false);
    f->DBButtonEditEx2->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    regimesteste::Digitar(f->DBButtonEditEx2, "12.5");
    EXPECT_EQ(f->DBButtonEditEx2->text(), "12.5") << "the mark stays as typed";
    f->DBDateEdit1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(f->DBButtonEditEx2->hasFocus()) << "refused on leaving: the focus comes back";
    EXPECT_TRUE(DM1->zqCnaesPorPessoa->FieldByName("idCnae")->IsNull()) << "nothing written meanwhile";

    const QString aviso =
        QStringLiteral("O valor de \"Cód. Cnae\" não pôde ser lido. Digite um número inteiro, sem casas decimais.");
    prompts.ExpectMessage(aviso);
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->DBButtonEditEx2->text(), "12.5") << "the typed work is kept for the correction";
    EXPECT_EQ(Um("SELECT COUNT(*) FROM cnaes_por_pessoa WHERE idPessoa = 841"), "0");

    regimesteste::Digitar(f->DBButtonEditEx2, "12");
    f->BtnOk->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Um("SELECT GROUP_CONCAT(idCnae) FROM cnaes_por_pessoa WHERE idPessoa = 841"), "12");
}

TEST_F(SubRegistros, FiscalPrinterCodesAreUniquePerClient)
{
    c->Exec("INSERT INTO ecfs (idPessoa, codCaixa, numSerie) VALUES (841, 1, 'A1'), (846, 2, 'B2')");
    c->Commit();
    Cliente(841);
    ScriptedPrompts prompts;
    // Editing without changing the code saves.
    auto f = Abrir<TfchEcfs>(DM1->zqEcfs, false);
    regimesteste::Digitar(f->DBEdit3, "BEMATECH");
    f->BtnOkClick(f->BtnOk);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Um("SELECT marca FROM ecfs WHERE idPessoa = 841 AND codCaixa = 1"), "BEMATECH");
    // A second printer with the same code is refused; every missing field is named.
    prompts.ExpectMessage("Digite o Número de Série da Ecf");
    prompts.ExpectMessage("Não pode cadastrar duas ECFs com o Mesmo Cód. Caixa.");
    auto g = Abrir<TfchEcfs>(DM1->zqEcfs);
    regimesteste::Digitar(g->DBEdit1, "1");
    g->BtnOkClick(g->BtnOk);
    EXPECT_TRUE(g->isVisible());
    // The code another client uses is free here.
    regimesteste::Digitar(g->DBEdit1, "2");
    regimesteste::Digitar(g->DBEdit2, "C3");
    g->BtnOkClick(g->BtnOk);
    EXPECT_EQ(Um("SELECT numSerie FROM ecfs WHERE idPessoa = 841 AND codCaixa = 2"), "C3");
}

TEST_F(SubRegistros, PasswordsKeepTheirCaseAndTheirNumberAndAreStoredEnciphered)
{
    ScriptedPrompts prompts;
    auto f = Abrir<TfchSenha>(DM1->zqSenhas);
    regimesteste::Digitar(f->DBEdit1, "prefeitura");
    regimesteste::Digitar(f->edtSenha, "s3nha-Forte");
    f->BtnOkClick(f->BtnOk);
    EXPECT_TRUE(f->edtSenha->text().isEmpty());
    const QString guardada = Um("SELECT senha FROM senhas WHERE idPessoa = 841 AND idSenha = 1");
    EXPECT_TRUE(EstaCriptografado(guardada));
    EXPECT_EQ(Descriptografar(guardada, ChaveCripto, 2), "s3nha-Forte");
    EXPECT_EQ(Um("SELECT descricao FROM senhas WHERE idPessoa = 841"), "PREFEITURA");
    EXPECT_EQ(linhas, QStringList{"+SENHAS 1 PREFEITURA"});

    c->Exec("INSERT INTO senhas (idPessoa, idSenha, descricao, senha) VALUES (841, 5, 'SEFAZ', 'x')");
    c->Commit();
    DM1->zqSenhas->Refresh();
    ASSERT_TRUE(DM1->zqSenhas->Locate("idSenha", 1));
    EXPECT_EQ(DM1->zqSenhas->FieldByName("senhaUsuario")->AsString(), "s3nha-Forte");
    linhas.clear();
    auto g = Abrir<TfchSenha>(DM1->zqSenhas, false);
    EXPECT_EQ(g->edtSenha->text(), "s3nha-Forte");
    regimesteste::Digitar(g->edtSenha, "Nova");
    g->BtnOkClick(g->BtnOk);
    EXPECT_EQ(Descriptografar(Um("SELECT senha FROM senhas WHERE idPessoa = 841 AND idSenha = 1"), ChaveCripto, 2),
              "Nova")
        << "an edited password keeps its number";
    EXPECT_TRUE(linhas.isEmpty()) << "passwords never reach the notices: " << linhas.join('|').toStdString();
    auto h = Abrir<TfchSenha>(DM1->zqSenhas);
    regimesteste::Digitar(h->DBEdit1, "INSS");
    regimesteste::Digitar(h->edtSenha, "abc");
    h->BtnOkClick(h->BtnOk);
    EXPECT_EQ(Um("SELECT idSenha FROM senhas WHERE idPessoa = 841 AND descricao = 'INSS'"), "6");
}

TEST_F(SubRegistros, ASectorTheClientHasIsNotOfferedAndAnEmployeeServesInOneSectorOnly)
{
    ScriptedPrompts prompts;
    auto f = Abrir<TfchSetoresPorPessoa>(DM1->zqSetoresPorPessoa);
    EXPECT_FALSE(f->cbSetor->Items().join('|').contains("FISCAL T"));
    ASSERT_TRUE(f->cbSetor->Items().join('|').contains("PESSOAL T"));
    prompts.ExpectMessage("Selecione um Setor");
    f->BitBtn1Click();
    f->cbSetor->SetIndexByCode(942, -1);
    f->ListaAuxiliar = [this](const QString &, const QStringList &sql) -> std::optional<QVariantMap> {
        const data::Rows r = c->Query(sql.join('\n').replace("%%", "%"));
        EXPECT_EQ(r.Data.size(), 1);
        QVariantMap m;
        for (int i = 0; i < r.Columns.size(); ++i)
            m.insert(r.Columns[i], r.Data.value(0).value(i));
        return m;
    };
    f->BitBtn1Click();
    EXPECT_EQ(DM1->zqSetoresPorPessoa->FieldByName("idSetor")->AsInteger(), 942);
    prompts.ExpectMessage("já é responsável por este cliente no setor FISCAL T");
    f->BtnOkClick(f->BtnOk);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Um("SELECT COUNT(*) FROM setores_por_pessoa WHERE idPessoa = 841"), "1");
}

TEST_F(SubRegistros, AnEditReportsItsChangedFields)
{
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Digite o Número do Aditivo");
    auto f = Abrir<TfchAditivo>(DM1->zqAditivos);
    regimesteste::Digitar(f->DBEdit2, "123");
    f->BtnOkClick(f->BtnOk);
    regimesteste::Digitar(f->DBEdit1, "7");
    f->BtnOkClick(f->BtnOk);
    EXPECT_EQ(linhas, QStringList{"+ADITIVO 123 "});
    linhas.clear();
    auto g = Abrir<TfchAditivo>(DM1->zqAditivos, false);
    regimesteste::Digitar(g->DBEdit2, "456");
    g->BtnOkClick(g->BtnOk);
    EXPECT_EQ(linhas, QStringList{"CAMPO ALTERADO: aditivos.Núm. Registro DE '123' PARA '456'"})
        << linhas.join('|').toStdString();
}

} // namespace

namespace
{

TEST_F(SubRegistros, RemovedPartnersAndCodesAreStruckOutAndThePrimaryCodeIsBold)
{
    c->Exec("INSERT IGNORE INTO cnaes (idCnae, descricao) VALUES (6920601, 'CONTABILIDADE'), (4711302, 'MERCADO'), "
            "(5611201, 'RESTAURANTE')");
    c->Exec("INSERT INTO cnaes_por_pessoa (idCnae, idPessoa, tipo, dtRemocao) VALUES (4711302, 841, 'S', NULL), "
            "(5611201, 841, 'N', NULL), (6920601, 841, 'S', '2020-01-01')");
    c->Exec("INSERT INTO socios (idEmpresa, idSocio, vCapital, dtRemocao) VALUES (841, 842, 0, '2020-01-01'), "
            "(841, 843, 100, NULL)");
    c->Commit();
    Cliente(841);
    data::DatasetModel cnaes(DM1->dsCnaesPorPessoa), socios(DM1->dsSocios);
    PintarCnaes(&cnaes);
    PintarSocios(&socios);
    const auto fonte = [](data::DatasetModel &m, int linha) { return m.data(m.index(linha, 0), Qt::FontRole); };
    // In code order: 4711302 primary, 5611201 secondary, 6920601 a removed primary.
    EXPECT_TRUE(fonte(cnaes, 0).value<QFont>().bold());
    EXPECT_FALSE(fonte(cnaes, 1).isValid());
    EXPECT_TRUE(fonte(cnaes, 2).value<QFont>().strikeOut());
    EXPECT_FALSE(fonte(cnaes, 2).value<QFont>().bold());
    // Partners in order of removal: the active one first.
    EXPECT_FALSE(fonte(socios, 0).isValid());
    EXPECT_TRUE(fonte(socios, 1).value<QFont>().strikeOut());
}

} // namespace
