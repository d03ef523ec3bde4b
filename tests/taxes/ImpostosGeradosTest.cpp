// The generated-tax list's filters against the database, its responsible-only
// actions, and what its record form stores.
#include "UfchImpostosGerados.h"
#include "UlstImpostosGerados.h"

#include "ComboBoxEx2.h"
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
#include <gtest/gtest.h>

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

} // namespace
