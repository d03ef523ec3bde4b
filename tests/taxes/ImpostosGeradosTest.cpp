// The generated-tax list's filters against the database, its responsible-only
// actions, and what its record form stores.
#include "UfchImpostosGerados.h"
#include "UlstImpostosGerados.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

constexpr int Cliente = 81000;

struct ImpostosGerados : ::testing::Test {
    void SetUp() override
    {
        formteste::Preparar();
        Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (91, 'FISCAL')"),
               QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES "
                              "(9001, 'ANA', 'Ana'), (9002, 'BETO', 'Beto')"),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, "
                              "idSetor) VALUES (811, 'PIS', 1, 1, 91), (812, 'CSLL', 3, 1, 91)"),
               QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (%1, "
                              "'OFICINA LUA', 'J', 'A')")
                   .arg(Cliente),
               QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES "
                              "(%1, 9001, 91)")
                   .arg(Cliente),
               QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente),
               // id, tax, period, due date (days from today), paid, occurrence
               QStringLiteral(
                   "INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                   "competenciaFim, dtGeracao, dtVencimento, dtPagamento, ocorrencia) VALUES "
                   "(810001, %1, 811, '2026-03-01', '2026-03-31', '2026-04-01', CURDATE() - INTERVAL 1 DAY, NULL, 'N'),"
                   "(810002, %1, 811, '2026-02-01', '2026-02-28', '2026-03-01', CURDATE(), NULL, 'N'),"
                   "(810003, %1, 812, '2026-01-01', '2026-03-31', '2026-04-01', CURDATE() + INTERVAL 5 DAY, "
                   "CURDATE(), 'S'),"
                   "(810004, %1, 811, '2026-04-01', '2026-04-30', NULL, NULL, NULL, 'N')")
                   .arg(Cliente)});
        IdOperadorLogado = QStringLiteral("9001");
        IdSetorLogado = QStringLiteral("91");
        data::Query *p = DM1->zqPessoas;
        if (!p->Active())
            p->Open();
        p->Refresh();
        ASSERT_TRUE(p->Locate(QStringLiteral("idPessoa"), Cliente, data::CaseInsensitive));
    }
};

TlstImpostosGerados *Abrir()
{
    auto *l = dynamic_cast<TlstImpostosGerados *>(
        MDI->CriaForm(TFormClass::Of<TlstImpostosGerados>(QStringLiteral("TlstImpostosGerados"))));
    formteste::Processar();
    return l;
}

// "Adicionar" of the list: its record form for a new generated tax, saving once.
TfchImpostosGerados *NovaFicha(TlstImpostosGerados *l)
{
    l->Clicar(l->BtnAdd);
    auto *f = qobject_cast<TfchImpostosGerados *>(MDI->FormCriado());
    formteste::Processar();
    if (f)
        f->ContinuarFicha = false;
    return f;
}

QString Ids()
{
    QStringList ids;
    data::Query *q = DM1->zqImpostosGerados;
    for (q->First(); !q->Eof(); q->Next())
        ids << q->FieldByName(QStringLiteral("idImpostoGerado"))->AsString();
    ids.sort();
    return ids.join(QLatin1Char(','));
}

TEST_F(ImpostosGerados, FiltrosDaLista)
{
    ScriptedPrompts nenhum;
    auto *l = Abrir();
    // By default: open, in no protocol, occurrence "N"; pending rows never.
    EXPECT_EQ(Ids(), QStringLiteral("810001,810002"));
    struct Caso {
        int status, ocorrencia;
        bool competencia;
        QString ids;
    };
    const Caso casos[] = {
        {2, 2, false, QStringLiteral("810001")},               // overdue: before today, not today
        {3, 0, false, QStringLiteral("810003")},               // paid
        {0, 0, true, QStringLiteral("810001,810003")},         // March: the month and the quarter covering it
        {0, 1, false, QStringLiteral("810003")},               // occurrence "S"
        {0, 0, false, QStringLiteral("810001,810002,810003")}, // all
    };
    l->dtpCompetencia->setDate(QDate(2026, 3, 1));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ids.toStdString());
        l->cbStatus->SetItemIndex(c.status);
        l->cbOcorrencia->SetItemIndex(c.ocorrencia);
        l->cbProtocolado->SetItemIndex(0);
        l->cbCompetencia->setChecked(c.competencia);
        l->Filtrar();
        EXPECT_EQ(Ids(), c.ids);
    }
    l->close();
    formteste::Processar();
}

// The window names its client inside itself; a list its filters leave empty
// says which filters did it and how many taxes the client has.
TEST_F(ImpostosGerados, JanelaNomeiaOClienteEDizOQueOsFiltrosDeixamDeFora)
{
    ScriptedPrompts nenhum;
    auto *l = Abrir();
    EXPECT_TRUE(l->lblCliente->isVisibleTo(l));
    EXPECT_EQ(l->lblCliente->text(), QStringLiteral("Cliente: [%1] OFICINA LUA").arg(Cliente));
    EXPECT_FALSE(l->lblFiltros->isVisibleTo(l)) << "the defaults list two rows";
    l->cbStatus->SetItemIndex(3); // "Pago", with occurrence "Não": none
    l->Filtrar();
    ASSERT_TRUE(DM1->zqImpostosGerados->IsEmpty());
    EXPECT_TRUE(l->lblFiltros->isVisibleTo(l));
    for (const char *parte :
         {"OFICINA LUA", "Status \"Pago\"", "Protocolado \"Não\"", "Ocorrência \"Não\"", "3 imposto(s)", "\"Todos\""})
        EXPECT_TRUE(l->lblFiltros->text().contains(QString::fromUtf8(parte)))
            << parte << " in: " << l->lblFiltros->text().toStdString();
    l->cbOcorrencia->SetItemIndex(0);
    l->Filtrar();
    EXPECT_EQ(Ids(), QStringLiteral("810003"));
    EXPECT_FALSE(l->lblFiltros->isVisibleTo(l));
    l->close();
    formteste::Processar();
}

TEST_F(ImpostosGerados, SoOResponsavelMexe)
{
    IdOperadorLogado = QStringLiteral("9002");
    auto *l = Abrir();
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Apenas o Responsável pode Adicionar Impostos."));
        prompts.ExpectMessage(QStringLiteral("Apenas o Responsável pode Apagar o Imposto."));
        prompts.ExpectMessage(QStringLiteral("Apenas o Responsável pode Gerar os Protocolos."));
        l->Clicar(l->BtnAdd);
        l->Clicar(l->BtnDelete);
        l->btnGerarProtocoloClick();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente)).toInt(),
              4);
    l->close();
    formteste::Processar();
}

// "Gerar Protocolo" proposes the month of the taxes the protocol takes (not
// those with occurrence "N"), the most common one-month competence among
// them once there is one, and nothing is held while the operator is asked.
TEST_F(ImpostosGerados, ProtocoloPropoeOMesDosImpostosQueLeva)
{
    Rodar({QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (9001, 91)")});
    auto *l = Abrir();
    const auto proposta = [&] {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar um protocolo"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QString(), false);
        l->btnGerarProtocoloClick();
        EXPECT_FALSE(DM1->FDConnection->HoldsTransaction());
        return prompts.Shown().size() == 2 ? prompts.Shown()[1].Value : QString();
    };
    EXPECT_EQ(proposta(), QStringLiteral("01/2026")) << "the quarter's first month";
    Rodar({QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, competenciaInicio, competenciaFim, "
                          "dtGeracao, ocorrencia) VALUES (%1, 811, '2026-05-01', '2026-05-31', '2026-06-01', 'S')")
               .arg(Cliente)});
    EXPECT_EQ(proposta(), QStringLiteral("05/2026")) << "a one-month competence first";
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar um protocolo"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QStringLiteral("05/2026"));
        l->btnGerarProtocoloClick();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = %1 AND competencia = "
                                   "'2026-05-01'")
                        .arg(Cliente))
                  .toInt(),
              1);
    EXPECT_EQ(proposta(), QDate::currentDate().toString(QStringLiteral("MM/yyyy"))) << "none left";
    l->close();
    formteste::Processar();
}

// The list's dataset on the generated tax, in edit as the list leaves it for its record form.
data::Query *EmEdicao(int id)
{
    data::Query *q = DM1->zqImpostosGerados;
    q->Open();
    q->Refresh();
    EXPECT_TRUE(q->Locate(QStringLiteral("idImpostoGerado"), id, data::CaseInsensitive));
    q->Edit();
    return q;
}

TEST_F(ImpostosGerados, FichaGuardaMesesInteirosEQuemBaixou)
{
    ScriptedPrompts nenhum;
    data::Query *q = EmEdicao(810002);
    {
        TfchImpostosGerados f;
        f.show();
        f.dtpCompetenciaInicio->setDate(QDate(2026, 5, 17));
        f.dtpCompetenciaFim->setDate(QDate(2026, 5, 17));
        q->FieldByName(QStringLiteral("dtPagamento"))->SetValue(QDate(2026, 6, 2));
        f.BtnOkClick(f.BtnOk);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(competenciaInicio, ' ', competenciaFim, ' ', idOperadorBaixa, ' ', "
                                   "dtBaixa IS NOT NULL) FROM impostos_gerados WHERE idImpostoGerado = 810002"))
                  .toString(),
              QStringLiteral("2026-05-01 2026-05-31 9001 1"));
}

// Moving a generated tax onto the month another row of the client's tax
// already holds is refused in words; the row stays in edit, nothing written.
TEST_F(ImpostosGerados, FichaRecusaOMesQueJaExiste)
{
    data::Query *q = EmEdicao(810002);
    {
        TfchImpostosGerados f;
        f.show();
        f.dtpCompetenciaInicio->setDate(QDate(2026, 3, 1));
        f.dtpCompetenciaFim->setDate(QDate(2026, 3, 31));
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("O imposto PIS já existe para a competência 03/2026 - 03/2026."));
        f.BtnOkClick(f.BtnOk);
        EXPECT_TRUE(q->Editing());
        q->Cancel();
    }
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT competenciaInicio FROM impostos_gerados WHERE idImpostoGerado = 810002")).toDate(),
        QDate(2026, 2, 1));
}

// The client list moves to another client under an open list of generated
// taxes: a tax added by hand is stored on the list's client, and the
// duplicate check asks about that client (the other one holds the same tax
// and month). The list's own filter, changed while the record holds typed
// work, is refused in words and loses nothing.
TEST_F(ImpostosGerados, FichaGuardaNoClienteDaLista)
{
    constexpr int Outro = 81001;
    Rodar({QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (%1, 'OFICINA "
                          "SOL', 'J', 'A')")
               .arg(Outro),
           QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = %1").arg(Outro),
           QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                          "competenciaFim, dtGeracao, ocorrencia) VALUES (810009, %1, 812, '2026-05-01', "
                          "'2026-05-31', '2026-06-01', 'N')")
               .arg(Outro)});
    auto *l = Abrir();
    data::Query *pessoas = DM1->zqPessoas;
    pessoas->Refresh();
    ASSERT_TRUE(pessoas->Locate(QStringLiteral("idPessoa"), Outro, data::CaseInsensitive));
    ScriptedPrompts prompts;
    auto *f = NovaFicha(l);
    ASSERT_NE(f, nullptr);
    f->cbImposto->SetIndexByCode(QStringLiteral("812"), -1);
    f->dtpCompetenciaInicio->setDate(QDate(2026, 5, 1));
    f->dtpCompetenciaFim->setDate(QDate(2026, 5, 31));
    data::Query *q = DM1->zqImpostosGerados;
    q->FieldByName(QStringLiteral("obs"))->SetAsString(QStringLiteral("LANCADO A MAO"));

    prompts.ExpectMessage(QStringLiteral("Outra janela está editando este registro. Salve ou cancele a edição nela "
                                         "antes."));
    l->cbStatus->setCurrentIndex(0);
    Q_EMIT l->cbStatus->activated(0);
    EXPECT_EQ(q->State(), data::DataSetState::Insert);
    EXPECT_EQ(q->FieldByName(QStringLiteral("obs"))->AsString(), QStringLiteral("LANCADO A MAO"));

    f->BtnOkClick(f->BtnOk);
    formteste::Processar();
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(idPessoa, ' ', idImposto, ' ', competenciaInicio) FROM "
                                   "impostos_gerados WHERE obs = 'LANCADO A MAO'"))
                  .toString(),
              QStringLiteral("%1 812 2026-05-01").arg(Cliente));
    l->close();
    formteste::Processar();
    Rodar({QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = %1").arg(Outro)});
}

// A tax registered after the record opened is offered once its list opens;
// right after "Salvar" the list shows the saved row as a reopening does, the
// tax's name included, also for a row its filter leaves out (occurrence "S"
// in a list of "N"), which stays shown until the list is filtered again.
TEST_F(ImpostosGerados, ImpostoNovoOferecidoEListaMostraOSalvoComoAoReabrir)
{
    Rodar({QStringLiteral("DELETE FROM impostos WHERE idImposto = 813")});
    auto *l = Abrir();
    const struct {
        const char *Ocorrencia;
        int Mes;
        bool NoFiltro;
    } casos[] = {{"N", 7, true}, {"S", 8, false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.Ocorrencia);
        ScriptedPrompts prompts;
        auto *f = NovaFicha(l);
        ASSERT_NE(f, nullptr);
        // The read-only "Dt. Geração" does not take the first keys typed.
        EXPECT_EQ(QApplication::focusWidget(), f->cbImposto);
        if (caso.NoFiltro) {
            Rodar({QStringLiteral("INSERT INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, "
                                  "idSetor) VALUES (813, 'COFINS', 1, 1, 91)")});
            f->cbImposto->showPopup();
            const QStringList oferecidos = f->cbImposto->Items();
            f->cbImposto->hidePopup();
            EXPECT_TRUE(oferecidos.contains(QStringLiteral("[813]  COFINS"))) << oferecidos.join('|').toStdString();
            EXPECT_EQ(f->cbImposto->ItemIndex(), -1) << "closed without a choice";
        }
        f->cbImposto->SetIndexByCode(QStringLiteral("813"), -1);
        f->dtpCompetenciaInicio->setDate(QDate(2026, caso.Mes, 1));
        f->dtpCompetenciaFim->setDate(QDate(2026, caso.Mes, 28));
        f->cbOcorrencia->SetIndexByCode(QString::fromLatin1(caso.Ocorrencia), 0);
        f->BtnOkClick(f->BtnOk);
        formteste::Processar();
        EXPECT_EQ(QApplication::focusWidget(), l->cxGrid1DBTableView1) << "back on the list's grid, not on a button";
        data::Query *q = DM1->zqImpostosGerados;
        const qint64 id = q->FieldByName(QStringLiteral("idImpostoGerado"))->AsLargeInt();
        ASSERT_EQ(
            Valor(QStringLiteral("SELECT idImposto FROM impostos_gerados WHERE idImpostoGerado = %1").arg(id)).toInt(),
            813);
        EXPECT_EQ(q->FieldByName(QStringLiteral("imposto"))->AsString(), QStringLiteral("COFINS"));
        if (caso.NoFiltro) {
            EXPECT_EQ(formteste::DiferencasAoReabrir(*q, QStringLiteral("idImpostoGerado")), QStringList());
        }
    }
    l->close();
    formteste::Processar();
    Rodar({QStringLiteral("DELETE FROM impostos_gerados WHERE idImposto = 813"),
           QStringLiteral("DELETE FROM impostos WHERE idImposto = 813")});
}

// Two operators on one generated tax, the other on its own workstation (the
// cluster's second node when the tests run on one): the record opened from a
// list read before shows what is stored; the amount both changed is refused
// with its label, the typing kept, and the second "Salvar" stores it; a field
// the other changed beside it, or the same amount, is no conflict.
struct DoisPostosImpostosGerados : ImpostosGerados {
};

// The tax's amount, due date and occurrence, as this workstation's server has them.
QString Linha(int aImposto)
{
    return Valor(QStringLiteral("SELECT CONCAT(valor, ' ', dtVencimento, ' ', ocorrencia) FROM impostos_gerados WHERE "
                                "idImpostoGerado = %1")
                     .arg(aImposto))
        .toString();
}

// What the other workstation committed, once this one's server shows it.
// It reads the row first, as its record does: on another node of a cluster
// that read waits for what this workstation committed (wsrep_sync_wait), so
// the change goes over it rather than meeting it at its commit.
void DaOutraEstacao(data::Connection &aOutra, int aImposto, const QString &aSet)
{
    aOutra.Scalar(QStringLiteral("SELECT valor FROM impostos_gerados WHERE idImpostoGerado = %1").arg(aImposto));
    aOutra.Exec(QStringLiteral("UPDATE impostos_gerados SET %1 WHERE idImpostoGerado = %2").arg(aSet).arg(aImposto));
    const QString depois =
        aOutra
            .Scalar(
                QStringLiteral("SELECT CONCAT(valor, ' ', dtVencimento, ' ', ocorrencia) FROM impostos_gerados WHERE "
                               "idImpostoGerado = %1")
                    .arg(aImposto))
            .toString();
    aOutra.Commit();
    for (int i = 0; Linha(aImposto) != depois; ++i) {
        ASSERT_LT(i, 500) << "never arrived: " << aSet.toStdString();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_F(DoisPostosImpostosGerados, OValorMudadoNaOutraEstacaoRecusaESegundoSalvarGrava)
{
    struct Rodada {
        const char *Como;
        const char *Outra; // what the other saves while this record is open
        bool Recusa;
        const char *Fica; // stored at the end
    } rodadas[] = {
        {"o valor aqui e lá", "valor = 1300.00", true, "1200.00 2026-12-10 N"},
        {"o valor aqui, o vencimento lá", "dtVencimento = '2026-12-20'", false, "1200.00 2026-12-20 N"},
        {"o mesmo valor aqui e lá", "valor = 1200.00", false, "1200.00 2026-12-10 N"},
        // The occurrence takes the tax out of the list's filter; the combo
        // shows the other's, and the retry keeps it.
        {"o valor aqui, o valor e a ocorrência lá", "valor = 1300.00, ocorrencia = 'S'", true, "1200.00 2026-12-10 S"},
    };
    auto outra = formteste::ConectarOutroPosto();
    auto *l = Abrir();
    ASSERT_NE(l, nullptr);
    data::Query *q = DM1->zqImpostosGerados;
    constexpr int Imposto = 810002;
    for (const Rodada &r : rodadas) {
        SCOPED_TRACE(r.Como);
        testsupport::ScriptedPrompts prompts;
        Rodar({QStringLiteral("UPDATE impostos_gerados SET valor = 150, dtVencimento = '2026-12-10', ocorrencia = "
                              "'N' WHERE idImpostoGerado = %1")
                   .arg(Imposto)});
        q->Refresh();
        ASSERT_TRUE(q->Locate(QStringLiteral("idImpostoGerado"), Imposto));
        // The list is not read again after the other's save: the record is.
        DaOutraEstacao(*outra, Imposto, QStringLiteral("valor = 1243.56"));
        l->Clicar(l->BtnEdit);
        QPointer<TfchImpostosGerados> f = qobject_cast<TfchImpostosGerados *>(MDI->FormCriado());
        formteste::Processar();
        ASSERT_FALSE(f.isNull());
        EXPECT_EQ(q->FieldByName(QStringLiteral("valor"))->AsCurrency(), Currency::FromDouble(1243.56));
        EXPECT_EQ(f->edtValor->text(), QStringLiteral("1243,56"));

        DaOutraEstacao(*outra, Imposto, QString::fromUtf8(r.Outra));
        f->edtValor->setFocus();
        f->edtValor->selectAll();
        QTest::keyClicks(f->edtValor, QStringLiteral("1.200,00"));
        if (r.Recusa)
            prompts.ExpectMessage(QStringLiteral("Outra estação alterou os mesmos dados ao mesmo tempo."));
        f->BtnOk->click();
        formteste::Processar();
        if (r.Recusa) {
            ASSERT_EQ(prompts.Shown().size(), 1);
            EXPECT_EQ(prompts.Shown().first().Text,
                      data::Connection::ConflictMessage(data::errors::Deadlock) +
                          QStringLiteral("\rOutra estação também alterou estes campos; ao salvar de novo, ficam os "
                                         "valores desta ficha:\rValor"));
            ASSERT_FALSE(f.isNull()) << "the record stays open";
            EXPECT_EQ(q->State(), data::DataSetState::Edit);
            EXPECT_EQ(q->FieldByName(QStringLiteral("valor"))->AsCurrency(), Currency::FromDouble(1200.0));
            EXPECT_EQ(f->edtValor->text(), QStringLiteral("1200"));
            EXPECT_TRUE(Linha(Imposto).startsWith(QStringLiteral("1300.00 2026-12-10")))
                << "nothing written over the other's";
            EXPECT_EQ(f->cbOcorrencia->GetCode().toString(), q->FieldByName(QStringLiteral("ocorrencia"))->AsString());
            EXPECT_FALSE(DM1->FDConnection->InTransaction());
            // "Salvar" again, deliberately: over what the refusal showed.
            f->BtnOk->click();
            formteste::Processar();
        }
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(prompts.Shown().size(), r.Recusa ? 1 : 0);
        EXPECT_EQ(Linha(Imposto), QString::fromUtf8(r.Fica));
    }
    l->close();
    formteste::Processar();
}

} // namespace
