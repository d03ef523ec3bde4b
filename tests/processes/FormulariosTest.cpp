// The work-item forms on the offscreen platform, driven as an operator does.
#include "ComboBoxEx2.h"
#include "CorteNoCommit.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "DatasetModel.h"
#include "DateEditEx.h"
#include "MemTable.h"
#include "PonteCortada.h"
#include "ProcessosTeste.h"
#include "Query.h"
#include "RadioGroupEX.h"
#include "ScriptedPrompts.h"
#include "SpinEditEx.h"
#include "TestDatabase.h"
#include "UAcoesProcesso.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UString.h"
#include "UfchCriaProcessos.h"
#include "UfchOperadores.h"
#include "UfchProcessosBase.h"
#include "UfmdCriaProcessos.h"
#include "UfrmInserirNoHistorico.h"
#include "UfrmManutencaoProcessos.h"
#include "UfrmTrocaProcessos.h"
#include "UlstCriaProcessos.h"
#include "UlstOperadores.h"
#include "UlstProcessosBase.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace processosteste;
using testsupport::ScriptedPrompts;

namespace
{

class Formularios : public ::testing::Test
{
protected:
    void SetUp() override { formteste::Preparar(); }
    void TearDown() override
    {
        for (QMdiSubWindow *s : formteste::Area()->subWindowList())
            s->close();
        formteste::Processar();
        DM1->zqProcessos->Close();
        SQLRemoveWhere(*DM1->zqProcessos, false);
        DM1->FDConnection->Rollback();
    }
    template <typename T> T *Abrir(const char *classe)
    {
        auto *f = dynamic_cast<T *>(MDI->CriaForm(TFormClass::Of<T>(QString::fromLatin1(classe))));
        formteste::Processar();
        return f;
    }
    // A new work item's creation form of the kind, as quick creation opens it.
    QPointer<TfmdCriaProcessos> NovaCriacao(int tipo)
    {
        TipoProcessoAtual = uint8_t(tipo);
        SQLAddWhere(*DM1->zqProcessos, QStringLiteral("(1<>1)"));
        DM1->zqProcessos->Append();
        return Abrir<TfmdCriaProcessos>("TfmdCriaProcessos");
    }
    static int Hist(qint64 id, int status)
    {
        return Contar(QStringLiteral("processos_historico"),
                      QStringLiteral("idProcesso = %1 AND status = %2").arg(id).arg(status));
    }
};

QVariantMap Linha(std::initializer_list<std::pair<const char *, QVariant>> v)
{
    QVariantMap m;
    for (const auto &[k, x] : v)
        m.insert(QString::fromUtf8(k), x);
    return m;
}

// The first item of a creation form, of the template, saved through its item
// form (which stores the work item first).
void PrimeiroItem(TfmdCriaProcessos *f, int modelo)
{
    ScriptedPrompts p;
    p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
    f->BtnAdd->click();
    auto *item = dynamic_cast<TfchCriaProcessos *>(MDI->FormCriado());
    ASSERT_NE(item, nullptr);
    formteste::Processar();
    item->ListaAuxiliar = [&](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return Linha({{"ID", modelo}, {"Descrição", "CONFERIR"}, {"Prazo", 3}});
    };
    item->btnSelecionarDescricao->click();
    item->BtnOk->click();
    formteste::Processar();
}

// The note dialog of a creation form as the operator answers it: each text
// typed and saved in turn, then "Cancelar" for what is still open.
void Anotar(TfmdCriaProcessos *f, const QStringList &tentativas)
{
    for (const QString &texto : tentativas)
        QTimer::singleShot(0, [texto] {
            if (auto *d = qobject_cast<TfrmInserirNoHistorico *>(QApplication::activeModalWidget())) {
                d->Memo->setPlainText(texto);
                d->BtnOk->click();
            }
        });
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<TfrmInserirNoHistorico *>(QApplication::activeModalWidget()))
            d->BtnCancel->click();
    });
    f->btnInserirHistorico->click();
    formteste::Processar();
}

} // namespace

// A note from maintenance, a note on a new work item before any item (the
// work item stored with it) and an item's reopening, each with the link cut
// at its own COMMIT and pressed again as an operator does after the error:
// stored once, never twice, and the operator told what happened.
TEST_F(Formularios, AcoesComOCommitCortadoGravamUmaVez)
{
    const Equipe eq = NovaEquipe(3);
    const int operador = eq.Operadores[0], outro = eq.Operadores[1], dono = eq.Operadores[2];
    Entrar(operador);
    TipoProcessoAtual = 0;
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    data::Connection &c = *DM1->FDConnection;
    QPointer<TfrmTrocaProcessos> troca = Abrir<TfrmTrocaProcessos>("TfrmTrocaProcessos");
    ASSERT_TRUE(troca);
    const testsupport::PelaPonte pelaPonte(ponte, c, [&] {
        if (troca)
            troca->zqProcessos->Close();
        DM1->zqProcessosHistorico->Close();
        DM1->zqProcessosItens->Close();
        DM1->zqProcessos->Close();
    });
    // One press: what the operator read in a box or an error, the lost-server question answered.
    const auto apertar = [](const std::function<void()> &botao) {
        testsupport::OperadorSemServidor operador;
        const QString erro = testsupport::TextoDoErro(botao);
        operador.Outras.removeIf([](const QString &t) { return t.startsWith(QStringLiteral("Deseja")); });
        return (QStringList{erro} + operador.Outras).join(QString()).trimmed();
    };
    int n = 0;
    qint64 id = 0;
    QString texto;
    QPointer<TfmdCriaProcessos> criacao;
    struct Caminho {
        const char *Nome;
        std::function<void()> Preparar;
        std::function<QStringList(const testsupport::CorteNoCommit &)> Apertar;
        std::function<void()> Conferir;
    };
    const auto nota = [&](qint64 processo) {
        return Contar(QStringLiteral("processos_historico"),
                      QStringLiteral("idProcesso = %1 AND status = 4 AND descricao = '%2'").arg(processo).arg(texto));
    };
    const Caminho caminhos[] = {
        {"nota na manutenção",
         [&] {
             id = NovoProcesso(operador, {1, 2}, {{QDateTime::currentDateTime().addDays(3)}});
         },
         [&](const testsupport::CorteNoCommit &corte) {
             TfrmInserirNoHistorico dlg(nullptr, c, id);
             dlg.show();
             dlg.Memo->setPlainText(texto);
             return testsupport::ApertarAteGravar(ponte, corte, [&] { return apertar([&] { dlg.BtnOk->click(); }); });
         },
         [&] { EXPECT_EQ(nota(id), 1); }},
        {"nota de processo novo",
         [&] {
             criacao = NovaCriacao(0);
             ASSERT_TRUE(criacao);
             DM1->zqProcessos->FieldByName("descricao")->SetAsString(texto);
         },
         [&](const testsupport::CorteNoCommit &corte) {
             QStringList textos;
             QTimer::singleShot(0, [&] {
                 auto *d = qobject_cast<TfrmInserirNoHistorico *>(QApplication::activeModalWidget());
                 ASSERT_NE(d, nullptr);
                 d->Memo->setPlainText(texto);
                 textos =
                     testsupport::ApertarAteGravar(ponte, corte, [&] { return apertar([&] { d->BtnOk->click(); }); });
                 if (d->isVisible())
                     d->BtnCancel->click();
             });
             criacao->btnInserirHistorico->click();
             formteste::Processar();
             return textos;
         },
         [&] {
             const QString doCaso = QStringLiteral("descricao = '%1'").arg(texto);
             ASSERT_EQ(Contar(QStringLiteral("processos"), doCaso), 1) << "the work item once";
             id = formteste::Valor(QStringLiteral("SELECT idProcesso FROM processos WHERE ") + doCaso).toLongLong();
             EXPECT_EQ(Hist(id, 1), 1) << "its creation row once";
             EXPECT_EQ(nota(id), 1);
             ASSERT_TRUE(criacao);
             EXPECT_EQ(DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt(), id) << "the form is on it";
             testsupport::OperadorSemServidor sair;
             sair.Resposta = ui::IdYes;
             criacao->BtnCancel->click();
             formteste::Processar();
             EXPECT_EQ(Contar(QStringLiteral("processos"), doCaso), 1) << "kept when the form closes";
         }},
        {"reabrir item",
         [&] {
             id = NovoProcesso(operador, {1, 2, 3}, {{QDateTime::currentDateTime().addDays(3), true}});
         },
         [&](const testsupport::CorteNoCommit &corte) {
             QObject botao;
             return testsupport::ApertarAteGravar(ponte, corte, [&] {
                 return apertar([&] {
                     processos::TAcoesProcesso acoes(c, operador);
                     acoes.Dono = &botao;
                     EXPECT_TRUE(acoes.ReabrirItem(id, 1));
                 });
             });
         },
         [&] {
             EXPECT_EQ(Contar(QStringLiteral("processos_historico"),
                              QStringLiteral("idProcesso = %1 AND descricao = 'Reaberto item 001'").arg(id)),
                       1);
             EXPECT_EQ(Hist(id, 3), 0) << "the closing row removed once";
             EXPECT_EQ(Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1 AND conclusao IS "
                                                                                "NULL")
                                                                     .arg(id)),
                       1);
         }},
        {"transferência",
         [&] {
             id = NovoProcesso(dono, {1}, {});
             troca->cbFuncionario->SetIndexByCode(QString::number(dono), 0);
             troca->Filtrar();
             troca->cbOperador->SetIndexByCode(QString::number(outro), -1);
             troca->Clicar(troca->btnAdicionarTodos);
             ASSERT_EQ(troca->cdsLista->RecordCount(), 1);
         },
         [&](const testsupport::CorteNoCommit &corte) {
             int concluidas = 0;
             const QString concluida = QStringLiteral("Transferência concluida com sucesso.");
             const QStringList textos = testsupport::ApertarAteGravar(ponte, corte, [&] {
                 testsupport::OperadorSemServidor operador;
                 operador.Resposta = ui::IdYes; // "Deseja Transferir ...?"
                 troca->btnSalvar->click();
                 operador.Outras.removeIf([](const QString &t) { return t.startsWith(QStringLiteral("Deseja")); });
                 QString dito = operador.Outras.join(QString()).trimmed();
                 if (dito.endsWith(concluida)) {
                     ++concluidas;
                     dito.chop(concluida.size());
                 }
                 return dito.trimmed();
             });
             EXPECT_EQ(concluidas, 1) << "said done once, at the end";
             return textos;
         },
         [&] {
             EXPECT_EQ(Contar(QStringLiteral("processos"),
                              QStringLiteral("idProcesso = %1 AND idProprietario = %2").arg(id).arg(outro)),
                       1);
             EXPECT_EQ(Contar(QStringLiteral("processos_historico"),
                              QStringLiteral("idProcesso = %1 AND descricao LIKE 'Transferido de %'").arg(id)),
                       1);
             EXPECT_TRUE(troca->cdsLista->IsEmpty());
         }},
    };
    for (const Caminho &caminho : caminhos)
        for (const testsupport::CorteNoCommit &corte : testsupport::CortesNoCommit) {
            SCOPED_TRACE(std::string(caminho.Nome) + ", " + corte.Nome);
            texto = QStringLiteral("CORTE NO COMMIT %1").arg(++n);
            caminho.Preparar();
            testsupport::ConferirAvisos(corte, caminho.Apertar(corte));
            caminho.Conferir();
            EXPECT_FALSE(c.InTransaction());
        }
}

TEST_F(Formularios, ManutencaoListaOQueOOperadorTemEAgeNele)
{
    const Equipe eq = NovaEquipe(2);
    const int dono = eq.Operadores[0];
    const QDateTime amanha(QDate::currentDate().addDays(1), QTime(9, 0));
    const qint64 novo = NovoProcesso(dono, {1}, {{amanha}});
    NovoProcesso(dono, {1, 2}, {{amanha}});          // open, not pending
    NovoProcesso(eq.Operadores[1], {1}, {{amanha}}); // someone else's
    Entrar(dono);
    TipoProcessoAtual = 0;
    QPointer<TfrmManutencaoProcessos> f = Abrir<TfrmManutencaoProcessos>("TfrmManutencaoProcessos");
    ASSERT_TRUE(f);
    f->setProperty("TipoManutencaoProcesso", int(tmpManutencao));
    f->Execute();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Manutenção de Processos"));
    EXPECT_EQ(f->lQuantidade->text(), QStringLiteral("0001"));
    EXPECT_EQ(DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt(), novo);
    EXPECT_FALSE(f->btnEncerrar->isVisibleTo(f));
    EXPECT_FALSE(f->btnConferir->isVisibleTo(f));
    formteste::Tecla(f, Qt::Key_F4); // hidden: inert, no box
    formteste::Tecla(f, Qt::Key_F8);

    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("O processo não foi lido."));
        f->Clicar(f->btnConcluir);
    }
    f->Clicar(f->btnMarcarComoLido);
    EXPECT_EQ(Hist(novo, 2), 1);
    f->Clicar(f->btnConcluir);
    EXPECT_EQ(Contar(QStringLiteral("processos_itens"),
                     QStringLiteral("idProcesso = %1 AND conclusao IS NOT NULL").arg(novo)),
              1);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());

    // Another state resets the period and frees the date choice.
    f->cbStatus->SetItemIndex(6);
    f->cbFuncionarioChange();
    EXPECT_EQ(f->LabelQuantidade->text(), QStringLiteral("Qtde. Encerrado:"));
    EXPECT_EQ(f->rgData->ItemIndex(), 1);
    EXPECT_TRUE(f->rgData->isEnabled());
    EXPECT_EQ(f->dtpInicio->Date(), QDate::currentDate().addMonths(-72));
    // The window keeps the kind it was opened with: the template list of
    // obligations opened meanwhile changes nothing in its next filter.
    TipoProcessoAtual = 2;
    f->cbFuncionarioChange();
    EXPECT_TRUE(f->Condicoes().last().endsWith(QStringLiteral("tipoProcesso = 0")));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Manutenção de Processos"));
    TipoProcessoAtual = 0;
}

// Opening "Conferência de Processos" purges, once the operator agrees, the
// work items of every kind closed more than five years ago, in one commit.
TEST_F(Formularios, ConferenciaDeProcessosExpurgaTodosOsTiposAposAPergunta)
{
    const Equipe eq = NovaEquipe(1);
    const int op = eq.Operadores[0];
    const qint64 obrigacaoAntiga = NovoProcesso(op, {1, 3}, {}, 2);
    const qint64 pendenciaAntiga = NovoProcesso(op, {1, 3}, {}, 1);
    const qint64 obrigacaoRecente = NovoProcesso(op, {1, 3}, {}, 2);
    const auto encerradoHa = [](qint64 id, int anos) {
        return QStringLiteral("UPDATE processos_historico SET dtHrRegistro = NOW() - INTERVAL %1 YEAR WHERE "
                              "idProcesso = %2")
            .arg(anos)
            .arg(id);
    };
    formteste::Rodar(
        {encerradoHa(obrigacaoAntiga, 6), encerradoHa(pendenciaAntiga, 6), encerradoHa(obrigacaoRecente, 4)});
    const auto existem = [&] {
        return Contar(QStringLiteral("processos"), QStringLiteral("idProcesso IN (%1, %2, %3)")
                                                       .arg(obrigacaoAntiga)
                                                       .arg(pendenciaAntiga)
                                                       .arg(obrigacaoRecente));
    };
    Entrar(op);
    TipoProcessoAtual = 0;
    for (const ui::PromptButton resposta : {ui::IdNo, ui::IdYes}) {
        SCOPED_TRACE(int(resposta));
        QPointer<TfrmManutencaoProcessos> f = Abrir<TfrmManutencaoProcessos>("TfrmManutencaoProcessos");
        ASSERT_TRUE(f);
        f->setProperty("TipoManutencaoProcesso", int(tmpConferencia));
        {
            ScriptedPrompts p;
            p.ExpectMessage(QStringLiteral("encerrados há mais de cinco anos"), resposta);
            f->Execute();
        }
        EXPECT_FALSE(DM1->FDConnection->InTransaction()) << "nothing left pending";
        EXPECT_EQ(existem(), resposta == ui::IdNo ? 3 : 1);
        f->close();
        formteste::Processar();
    }
    EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1").arg(obrigacaoRecente)), 1)
        << "closed four years ago: kept";
    EXPECT_EQ(Contar(QStringLiteral("processos_historico"),
                     QStringLiteral("idProcesso IN (%1, %2)").arg(obrigacaoAntiga).arg(pendenciaAntiga)),
              0)
        << "with their history";
}

TEST_F(Formularios, ConferenciaDeObrigacoesConfereEExigeAuditoriaParaEncerrar)
{
    const Equipe eq = NovaEquipe(2);
    const int criador = eq.Operadores[0];
    // Created by the checker, owned by another.
    const qint64 id = NovoProcesso(criador, {1, 2, 4}, {{QDateTime::currentDateTime(), true}}, 2);
    formteste::Rodar({QStringLiteral("UPDATE processos SET idProprietario = %1 WHERE idProcesso = %2")
                          .arg(eq.Operadores[1])
                          .arg(id)});
    Entrar(criador);
    TipoProcessoAtual = 2;
    QPointer<TfrmManutencaoProcessos> f = Abrir<TfrmManutencaoProcessos>("TfrmManutencaoProcessos");
    f->setProperty("TipoManutencaoProcesso", int(tmpConferencia));
    f->Execute();
    f->cbStatus->SetItemIndex(3); // "Concluído"
    f->cbFuncionarioChange();
    ASSERT_TRUE(DM1->zqProcessos->Locate("idProcesso", id));
    EXPECT_TRUE(f->btnConferir->isVisibleTo(f));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja conferir o processo?"), ui::IdYes);
        formteste::Tecla(f, Qt::Key_F8);
    }
    EXPECT_EQ(Hist(id, 5), 1);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("O processo não foi auditado."));
        f->Clicar(f->btnEncerrar);
    }
    EXPECT_EQ(Hist(id, 3), 0);
}

TEST_F(Formularios, CriacaoGravaProcessoItensECriacaoJuntosComDonoAutomatico)
{
    const Equipe eq = NovaEquipe(3);
    NovoProcesso(eq.Operadores[0], {1}, {});
    NovoProcesso(eq.Operadores[1], {1}, {});
    const int modelo = NovoModelo(0, QStringLiteral("CONFERIR GUIAS"), 3);
    Entrar(eq.Operadores[0]);
    QPointer<TfmdCriaProcessos> f = NovaCriacao(0);
    ASSERT_TRUE(f);
    f->setProperty("CriacaoRapida", true);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Ficha de Criação de Processos"));
    EXPECT_EQ(f->cbProprietario->ItemIndex(), 0) << "- Automático";
    f->cbSetor->SetIndexByCode(QString::number(eq.Setor), 0);
    f->cbSetorChange();
    DM1->zqProcessos->FieldByName("descricao")->SetAsString("NOVO PROCESSO");

    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        f->BtnAdd->click();
        auto *item = dynamic_cast<TfchCriaProcessos *>(MDI->FormCriado());
        ASSERT_NE(item, nullptr);
        formteste::Processar();
        item->ListaAuxiliar = [&](const QString &, const QStringList &) -> std::optional<QVariantMap> {
            return Linha({{"ID", modelo}, {"Descrição", "CONFERIR GUIAS"}, {"Prazo", 3}});
        };
        item->btnSelecionarDescricao->click();
        EXPECT_EQ(DM1->zqProcessosItens->FieldByName("dtPrazo")->AsDateTime().date(),
                  SomarDias(QDateTime::currentDateTime(), 3, true).date());
        item->BtnOk->click();
        formteste::Processar();
    }
    const qint64 id = DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt();
    ASSERT_GT(id, 0);
    // The master-detail form commits the work item when Add needs its key and
    // the item when its form says OK; Salvar then completes the work item.
    EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1").arg(id)), 1);
    {
        ScriptedPrompts p;
        f->BtnOk->click();
    }
    formteste::Processar();
    EXPECT_TRUE(f.isNull());
    // The only operator of the sector without work items receives it.
    EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1 AND idProprietario = %2 AND "
                                                                 "tipoProcesso = 0 AND idCriador = %3")
                                                      .arg(id)
                                                      .arg(eq.Operadores[2])
                                                      .arg(eq.Operadores[0])),
              1);
    EXPECT_EQ(Hist(id, 1), 1);
    EXPECT_EQ(Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1 AND idItem = 1 AND "
                                                                       "idProcessoBase = %2")
                                                            .arg(id)
                                                            .arg(modelo)),
              1);
}

TEST_F(Formularios, CriacaoSemCandidatoRecusaESairNaoGuardaNada)
{
    const Equipe eq = NovaEquipe(1, false);
    const int modelo = NovoModelo(0, QStringLiteral("PROTOCOLAR"));
    Entrar(eq.Operadores[0]);
    QPointer<TfmdCriaProcessos> f = NovaCriacao(0);
    f->cbSetor->SetIndexByCode(QString::number(eq.Setor), 0);
    f->cbSetorChange();
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Adicione um Processo!"));
        f->BtnOk->click();
    }
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        f->BtnAdd->click();
        auto *item = dynamic_cast<TfchCriaProcessos *>(MDI->FormCriado());
        ASSERT_NE(item, nullptr);
        DM1->zqProcessosItens->FieldByName("idProcessoBase")->SetAsInteger(modelo);
        item->BtnOk->click();
        formteste::Processar();
    }
    const qint64 id = DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt();
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Nenhum operador disponível"));
        f->BtnOk->click();
    }
    ASSERT_FALSE(f.isNull()) << "the form stays open";
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
        f->BtnCancel->click();
        formteste::Processar();
    }
    EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1").arg(id)), 0);
    EXPECT_EQ(Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1").arg(id)), 0);
}

// A history note is saved at once, with the work item and its creation row
// it needs, in one commit; Cancel then keeps what was saved, whichever of
// item or note came first, and nothing else is left for another window's
// rollback or commit to decide. A note not saved leaves nothing.
TEST_F(Formularios, NotaDaCriacaoGravaComOProcessoECancelarMantemSoOQueFoiSalvo)
{
    const Equipe eq = NovaEquipe(1);
    const int modelo = NovoModelo(0, QStringLiteral("ANOTAR"));
    Entrar(eq.Operadores[0]);
    TipoProcessoAtual = 0;
    // Answers the note dialog once it is on screen.
    auto nota = [](const QString &texto) {
        QTimer::singleShot(0, [texto] {
            auto *d = qobject_cast<TfrmInserirNoHistorico *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (texto.isEmpty()) {
                d->BtnCancel->click();
                return;
            }
            d->Memo->setPlainText(texto);
            d->BtnOk->click();
        });
    };
    struct Caso {
        const char *Nome;
        bool ItemPrimeiro;
        const char *Nota; // empty: the note dialog is cancelled
        bool Mantido;
    };
    for (const Caso &caso :
         {Caso{"NOTA ANTES DO ITEM", false, "LIGAR PARA O CLIENTE", true},
          Caso{"ITEM ANTES DA NOTA", true, "CLIENTE AVISADO", true}, Caso{"NOTA DESISTIDA", false, "", false}}) {
        SCOPED_TRACE(caso.Nome);
        const QString descricao = QString::fromUtf8(caso.Nome);
        SQLAddWhere(*DM1->zqProcessos, QStringLiteral("(1<>1)"));
        DM1->zqProcessos->Append();
        QPointer<TfmdCriaProcessos> f = Abrir<TfmdCriaProcessos>("TfmdCriaProcessos");
        ASSERT_TRUE(f);
        DM1->zqProcessos->FieldByName("descricao")->SetAsString(descricao);
        auto item = [&] {
            ScriptedPrompts p;
            p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
            f->BtnAdd->click();
            auto *ficha = dynamic_cast<TfchCriaProcessos *>(MDI->FormCriado());
            ASSERT_NE(ficha, nullptr);
            DM1->zqProcessosItens->FieldByName("idProcessoBase")->SetAsInteger(modelo);
            ficha->BtnOk->click();
            formteste::Processar();
        };
        if (caso.ItemPrimeiro)
            item();
        {
            ScriptedPrompts p;
            nota(QString::fromUtf8(caso.Nota));
            f->btnInserirHistorico->click();
            formteste::Processar();
        }
        EXPECT_FALSE(DM1->FDConnection->InTransaction()) << "the note's action ends committed";
        if (caso.Mantido && !caso.ItemPrimeiro)
            item();
        const qint64 id = DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt();
        {
            ScriptedPrompts p;
            if (DM1->zqProcessos->State() != data::DataSetState::Insert)
                p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
            f->BtnCancel->click();
            formteste::Processar();
        }
        EXPECT_TRUE(f.isNull());
        // Another window's refresh rolls back, another's save commits: neither changes anything.
        DM1->FDConnection->Rollback();
        DM1->FDConnection->Commit();
        const QString doCaso = QStringLiteral("descricao = '%1'").arg(descricao);
        EXPECT_EQ(Contar(QStringLiteral("processos"), doCaso), caso.Mantido ? 1 : 0);
        if (!caso.Mantido)
            continue;
        EXPECT_EQ(Contar(QStringLiteral("processos"), doCaso + QStringLiteral(" AND idProcesso = %1").arg(id)), 1);
        EXPECT_EQ(Hist(id, 1), 1) << "the creation row, once";
        EXPECT_EQ(Contar(QStringLiteral("processos_historico"),
                         QStringLiteral("idProcesso = %1 AND status = 4 AND descricao = '%2'").arg(id).arg(caso.Nota)),
                  1);
        EXPECT_EQ(Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1").arg(id)), 1);
    }
}

// A note whose work item another workstation removed meanwhile, whether the
// item itself was edited here or not: the save says so, nothing is written
// (the note included), the dialog and the form close, and a second "Salvar"
// has nothing left to put the note on, least of all the neighbour the shared
// query reads again.
TEST_F(Formularios, NotaDeUmProcessoQueOutraEstacaoRemoveuNaoPassaAOutro)
{
    const Equipe eq = NovaEquipe(1);
    Entrar(eq.Operadores[0]);
    TipoProcessoAtual = 0;
    for (const bool digitado : {false, true}) {
        SCOPED_TRACE(digitado ? "item edited" : "nothing typed in the item");
        const qint64 vizinho = NovoProcesso(eq.Operadores[0], {1}, {});
        const qint64 id = NovoProcesso(eq.Operadores[0], {1}, {});
        SQLAddWhere(*DM1->zqProcessos, QStringLiteral("pr.idProcesso IN (%1, %2)").arg(vizinho).arg(id));
        ASSERT_TRUE(DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), id));
        DM1->zqProcessos->Edit();
        QPointer<TfmdCriaProcessos> f = Abrir<TfmdCriaProcessos>("TfmdCriaProcessos");
        ASSERT_TRUE(f);
        if (digitado)
            DM1->zqProcessos->FieldByName("descricao")->SetAsString(QStringLiteral("DIGITADO NESTA ESTACAO"));
        formteste::Rodar({QStringLiteral("DELETE FROM processos WHERE idProcesso = %1").arg(id)});
        {
            ScriptedPrompts p;
            p.ExpectMessage(QStringLiteral("Outra estação removeu este registro."));
            // Saved, and once more as the operator tries again.
            Anotar(f, {QStringLiteral("NOTA SEM PROCESSO"), QStringLiteral("NOTA SEM PROCESSO")});
            EXPECT_EQ(p.Pending(), 0);
        }
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
        ASSERT_TRUE(f.isNull()) << "the form closes, as its message says";
        EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("descricao = 'DIGITADO NESTA ESTACAO'")), 0);
        EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1").arg(id)), 0);
        EXPECT_EQ(Contar(QStringLiteral("processos_historico"), QStringLiteral("descricao = 'NOTA SEM PROCESSO'")), 0);
        EXPECT_EQ(Contar(QStringLiteral("processos_historico"), QStringLiteral("idProcesso = %1").arg(vizinho)), 1)
            << "the neighbour as it was";
    }
}

TEST_F(Formularios, TransferenciaPareiaUmaVezETransfereComHistorico)
{
    const Equipe eq = NovaEquipe(3);
    const int de = eq.Operadores[0], y = eq.Operadores[1], z = eq.Operadores[2];
    const qint64 a = NovoProcesso(de, {1}, {});
    const qint64 b = NovoProcesso(de, {1}, {});
    Entrar(z);
    TipoProcessoAtual = 0;
    QPointer<TfrmTrocaProcessos> f = Abrir<TfrmTrocaProcessos>("TfrmTrocaProcessos");
    ASSERT_TRUE(f);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Selecione um Processo."));
        f->Clicar(f->btnSalvar);
    }
    f->cbFuncionario->SetIndexByCode(QString::number(de), 0);
    f->Filtrar();
    EXPECT_EQ(f->lQuantidade->text(), QStringLiteral("0002"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Selecione um operador."));
        f->Clicar(f->btnAdicionar);
    }
    f->cbOperador->SetIndexByCode(QString::number(y), -1);
    f->Clicar(f->btnAdicionar);
    f->cbOperador->SetIndexByCode(QString::number(z), -1);
    f->Clicar(f->btnAdicionar);
    EXPECT_EQ(f->cdsLista->RecordCount(), 1);
    EXPECT_EQ(f->cdsLista->FieldByName("idOperador")->AsInteger(), y) << "the first target stays";
    f->Clicar(f->btnAdicionarTodos);
    EXPECT_EQ(f->cdsLista->RecordCount(), 2);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja Transferir todos os processos"), ui::IdYes)
            .ExpectMessage(QStringLiteral("Transferência concluida com sucesso."));
        f->Clicar(f->btnSalvar);
    }
    EXPECT_EQ(Contar(QStringLiteral("processos"),
                     QStringLiteral("idProcesso IN (%1, %2) AND idProprietario = %3").arg(a).arg(b).arg(z)),
              2);
    EXPECT_EQ(Hist(a, 4) + Hist(b, 4), 2);
    EXPECT_EQ(f->lQuantidade->text(), QStringLiteral("0000")) << "filtered again on the old owner";
}

TEST_F(Formularios, ModeloDeProcessoGuardaOsValoresOcultosEPedeDescricao)
{
    TipoProcessoAtual = 0;
    QPointer<TlstProcessosBase> l = Abrir<TlstProcessosBase>("TlstProcessosBase");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Lista de processos Base"));
    l->BtnAdd->click();
    auto *f = dynamic_cast<TfchProcessosBase *>(MDI->FormCriado());
    ASSERT_NE(f, nullptr);
    formteste::Processar();
    EXPECT_FALSE(f->pnlObrigacoes->isVisibleTo(f));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Preencha a descrição."));
        f->BtnOk->click();
    }
    f->DBMemo1->setPlainText(QStringLiteral("REVISAR CONTRATO"));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        f->BtnOk->click();
        formteste::Processar();
    }
    EXPECT_EQ(
        Contar(QStringLiteral("processos_base"),
               QStringLiteral("descricao = 'REVISAR CONTRATO' AND tipoProcesso = 0 AND competencia = 0 AND "
                              "intervaloCompetencia = 0 AND mesCompetencia = 1 AND idSetor IS NULL AND praso = 1")),
        1);
}

// "Prazo (Dias)" typed key by key: a count of days is stored as the number
// the operator meant, or refused at "Salvar" with a word and stored once
// corrected; a decimal part never turns into another number (125, 12, 15).
// Read on another session.
TEST_F(Formularios, PrazoDoModeloDigitadoTeclaATecla)
{
    struct Caso {
        const char *teclas;
        int gravado; // stored at the first "Salvar"; 0: refused, then corrected to 12
    };
    const Caso casos[] = {{"45", 45}, {"12.5", 0}, {"12,5", 0}, {"7,", 0}, {"1.5", 0}};
    TipoProcessoAtual = 0;
    QPointer<TlstProcessosBase> l = Abrir<TlstProcessosBase>("TlstProcessosBase");
    ASSERT_TRUE(l);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.teclas);
        const QString descricao = QStringLiteral("PRAZO DIGITADO ") + QString::fromLatin1(c.teclas);
        const QString minha = QStringLiteral("descricao = '%1'").arg(descricao);
        l->BtnAdd->click();
        auto *f = dynamic_cast<TfchProcessosBase *>(MDI->FormCriado());
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        f->DBMemo1->setPlainText(descricao);
        f->sePraso->setFocus();
        f->sePraso->selectAll();
        QTest::keyClicks(f->sePraso, QString::fromLatin1(c.teclas));
        EXPECT_EQ(f->sePraso->text(), QLatin1String(c.teclas)) << "shown as typed";
        int gravado = c.gravado;
        if (c.gravado == 0) {
            {
                ScriptedPrompts p;
                p.ExpectMessage(QStringLiteral("O valor de \"Prazo (Dias)\" não pôde ser lido. Digite um número "
                                               "inteiro, sem casas decimais."));
                f->BtnOk->click();
                formteste::Processar();
            }
            EXPECT_TRUE(f->isVisible()) << "the form stays with what was typed";
            EXPECT_EQ(f->sePraso->text(), QLatin1String(c.teclas));
            EXPECT_TRUE(f->sePraso->hasFocus());
            EXPECT_EQ(Contar(QStringLiteral("processos_base"), minha), 0) << "nothing stored";
            QTest::keyClicks(f->sePraso, QStringLiteral("12")); // the whole text was selected
            gravado = 12;
        }
        {
            ScriptedPrompts p;
            p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
            f->BtnOk->click();
            formteste::Processar();
        }
        EXPECT_EQ(Contar(QStringLiteral("processos_base"), minha + QStringLiteral(" AND praso = %1").arg(gravado)), 1);
        formteste::Rodar({QStringLiteral("DELETE FROM processos_base WHERE ") + minha});
    }
}

TEST_F(Formularios, ReabrirUmProcessoGuardadoNaoMudaDonoNemTipoENumeraAposOMaior)
{
    const Equipe eq = NovaEquipe(2);
    const int modelo = NovoModelo(1, QStringLiteral("VERIFICAR PENDENCIA"));
    // A pending item owned by the second operator, whose item 2 was deleted.
    const qint64 id = NovoProcesso(eq.Operadores[1], {1}, {{}, {}, {}}, 1);
    formteste::Rodar({QStringLiteral("DELETE FROM processos_itens WHERE idProcesso = %1 AND idItem = 2").arg(id)});
    Entrar(eq.Operadores[0]);
    TipoProcessoAtual = 0; // the menu's kind is not the work item's
    SQLAddWhere(*DM1->zqProcessos, QStringLiteral("pr.idProcesso = %1").arg(id));
    ASSERT_FALSE(DM1->zqProcessos->IsEmpty());
    DM1->zqProcessos->Edit();
    QPointer<TfmdCriaProcessos> f = Abrir<TfmdCriaProcessos>("TfmdCriaProcessos");
    ASSERT_TRUE(f);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        f->BtnAdd->click();
        auto *item = dynamic_cast<TfchCriaProcessos *>(MDI->FormCriado());
        ASSERT_NE(item, nullptr);
        DM1->zqProcessosItens->FieldByName("idProcessoBase")->SetAsInteger(modelo);
        item->BtnOk->click();
        formteste::Processar();
    }
    {
        ScriptedPrompts p;
        f->BtnOk->click();
        formteste::Processar();
    }
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1 AND idProprietario = %2 AND "
                                                                 "tipoProcesso = 1")
                                                      .arg(id)
                                                      .arg(eq.Operadores[1])),
              1);
    EXPECT_EQ(Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1 AND idItem = 4").arg(id)), 1);
    EXPECT_EQ(Hist(id, 1), 1) << "no second creation row";
}

TEST_F(Formularios, ListaDeCriacaoMostraOQueOOperadorCriouComAsCoresDoPrazo)
{
    const Equipe eq = NovaEquipe(2);
    const QDateTime ontem(QDate::currentDate().addDays(-1), QTime(8, 0));
    const qint64 vencido = NovoProcesso(eq.Operadores[0], {1, 2}, {{ontem}});
    const qint64 encerrado = NovoProcesso(eq.Operadores[0], {1, 2, 3}, {{ontem, true}});
    const qint64 antigo = NovoProcesso(eq.Operadores[0], {1}, {});
    formteste::Rodar({QStringLiteral("UPDATE processos_historico SET dtHrRegistro = NOW() - INTERVAL 3 MONTH WHERE "
                                     "idProcesso = %1")
                          .arg(antigo)});
    NovoProcesso(eq.Operadores[1], {1}, {}); // another creator's
    Entrar(eq.Operadores[0]);
    TipoProcessoAtual = 0;
    QPointer<TlstCriaProcessos> l = Abrir<TlstCriaProcessos>("TlstCriaProcessos");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Lista de Criação de Processos"));
    data::Query *q = DM1->zqProcessos;
    EXPECT_EQ(q->RecordCount(), 2);
    data::DatasetModel *m = l->cxGrid1DBTableView1->DatasetModel();
    auto cor = [&](qint64 id) {
        EXPECT_TRUE(q->Locate("idProcesso", id));
        return m->data(m->index(m->CurrentRow(), 0), Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(cor(vencido), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(cor(encerrado), QColor(0x00, 0x80, 0x00));
}

namespace
{

// The maintenance form of `dono` on every state, on work item `id`, with the memo ready to type in.
QPointer<TfrmManutencaoProcessos> AbrirManutencao(qint64 id);

QPointer<TfrmManutencaoProcessos> ManutencaoEm(int dono, qint64 id)
{
    Entrar(dono);
    return AbrirManutencao(id);
}

// The same for the operator already logged in.
QPointer<TfrmManutencaoProcessos> AbrirManutencao(qint64 id)
{
    TipoProcessoAtual = 0;
    auto *f = dynamic_cast<TfrmManutencaoProcessos *>(
        MDI->CriaForm(TFormClass::Of<TfrmManutencaoProcessos>(QStringLiteral("TfrmManutencaoProcessos"))));
    formteste::Processar();
    if (!f)
        return nullptr;
    f->setProperty("TipoManutencaoProcesso", int(tmpManutencao));
    f->Execute();
    f->cbStatus->SetItemIndex(0); // "Todos"
    f->cbFuncionarioChange();
    DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), id);
    QApplication::setActiveWindow(f->window());
    return f;
}

void Digitar(TfrmManutencaoProcessos *f, const QString &texto)
{
    f->dbmDescricao->setFocus();
    QTest::keyClick(f->dbmDescricao, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->dbmDescricao, texto);
}

void ClicarLinha(TGradeDados *g, int linha)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, 0)).center());
    formteste::Processar();
}

QString Descricao(qint64 id, int item)
{
    return formteste::Valor(
               QStringLiteral("SELECT descricao FROM processos_itens WHERE idProcesso = %1 AND idItem = %2")
                   .arg(id)
                   .arg(item))
        .toString();
}

} // namespace

// The description typed for an item is stored when the operator picks another
// item or another work item, before the selection moves: nothing is left for
// the next read's rollback, and the items shown (and concluded by F6) are
// always those of the work item selected.
TEST_F(Formularios, DescricaoDoItemGravaAntesDeOutraLinhaEOsItensAcompanham)
{
    const Equipe eq = NovaEquipe(1);
    const int dono = eq.Operadores[0];
    const QDateTime amanha(QDate::currentDate().addDays(1), QTime(9, 0));
    const qint64 x = NovoProcesso(dono, {1, 2}, {{amanha}, {amanha}});
    const qint64 y = NovoProcesso(dono, {1, 2}, {{amanha}});
    QPointer<TfrmManutencaoProcessos> f = ManutencaoEm(dono, x);
    ASSERT_TRUE(f);
    ASSERT_EQ(DM1->zqProcessosItens->FieldByName("idProcesso")->AsLargeInt(), x);

    // Another item of the same work item.
    Digitar(f, QStringLiteral("PRIMEIRO ITEM REVISTO"));
    ClicarLinha(f->dbgItens, 1);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(DM1->zqProcessosItens->FieldByName("idItem")->AsInteger(), 2);
    f->cbFuncionarioChange(); // a read that ends in a rollback
    EXPECT_EQ(Descricao(x, 1), QStringLiteral("PRIMEIRO ITEM REVISTO"));

    // Another work item, with the description still in edit.
    ASSERT_TRUE(DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), x));
    ClicarLinha(f->dbgItens, 1);
    Digitar(f, QStringLiteral("SEGUNDO ITEM REVISTO"));
    const int linhaY = [&] {
        for (int r = 0; r < DM1->zqProcessos->DisplayRowCount(); ++r)
            if (DM1->zqProcessos->ValueAt(r, DM1->zqProcessos->FieldByName("idProcesso")->Index()).toLongLong() == y)
                return r;
        return -1;
    }();
    ASSERT_GE(linhaY, 0);
    ClicarLinha(f->dbgProcessos, linhaY);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt(), y);
    EXPECT_EQ(DM1->zqProcessosItens->FieldByName("idProcesso")->AsLargeInt(), y) << "the items follow";
    EXPECT_EQ(Descricao(x, 2), QStringLiteral("SEGUNDO ITEM REVISTO"));
    formteste::Tecla(f, Qt::Key_F6);
    EXPECT_EQ(
        Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1 AND conclusao IS NOT NULL").arg(y)),
        1);
    EXPECT_EQ(
        Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1 AND conclusao IS NOT NULL").arg(x)),
        0);
    EXPECT_EQ(Hist(x, 4), 0) << "no history row on the work item left";
    EXPECT_EQ(Hist(y, 4), 1);
}

// The session lost before the description is written: the save is refused
// and says so, the typed text stays in the memo, and the next save stores it
// once.
TEST_F(Formularios, DescricaoRecusadaPelaSessaoPerdidaFicaParaASeguinte)
{
    const Equipe eq = NovaEquipe(1);
    const int dono = eq.Operadores[0];
    const qint64 x = NovoProcesso(dono, {1, 2}, {{QDateTime::currentDateTime().addDays(1)}});
    QPointer<TfrmManutencaoProcessos> f = ManutencaoEm(dono, x);
    ASSERT_TRUE(f);
    Digitar(f, QStringLiteral("TEXTO QUE NAO SE PERDE"));
    testsupport::KillSession(DM1->FDConnection->ThreadId());
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Não foi possivel conectar com o servidor"), ui::IdRetry);
        p.ExpectMessage(QString()); // the refused write, as the operator reads it
        ClicarLinha(f->dbgItens, 0);
    }
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(f->dbmDescricao->toPlainText(), QStringLiteral("TEXTO QUE NAO SE PERDE"));
    f->cbFuncionarioChange(); // the next save point (if the memo letting go of the focus was not one already)
    EXPECT_EQ(Descricao(x, 1), QStringLiteral("TEXTO QUE NAO SE PERDE"));
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

namespace
{

// The queries of the data module left in edit or insert, by name.
QStringList EmEdicao()
{
    QStringList r;
    for (const data::Query *q : DM1->Consultas())
        if (q->Active() && q->Editing())
            r << q->Name();
    return r;
}

} // namespace

// The server out of reach (as an office's network loses it) while an item's
// description is typed: the save point refuses and keeps the text; "Sair"
// tries again, says why it cannot, and asks: "Não" keeps the window with the
// text, "Sim" leaves without it. The window gone, no query is left in edit
// or filtered, and the window opened later on the server back stores nothing
// of what was typed in the closed one.
TEST_F(Formularios, SairSemServidorPerguntaEANaoDeixaADescricaoParaOutraJanela)
{
    formteste::EscritorioProprio escritorio;
    ASSERT_TRUE(escritorio.Erro().isEmpty()) << escritorio.Erro().toStdString();
    int dono = 0;
    qint64 x = 0;
    {
        auto c = escritorio.Conectar();
        c->Exec("INSERT INTO acesso_operadores (nomeExibicao, login, tipo, status) VALUES ('DONA', 'dona', 'U', 0)");
        dono = int(c->LastInsertId());
        c->Exec(QStringLiteral("INSERT INTO processos (tipoProcesso, idCriador, idProprietario, descricao) VALUES "
                               "(0, %1, %1, 'SEM SERVIDOR')")
                    .arg(dono));
        x = qint64(c->LastInsertId());
        c->Exec(QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, descricao, praso, dtPrazo) VALUES "
                               "(%1, 1, 'ITEM', 1, ADDDATE(NOW(), 1))")
                    .arg(x));
        c->Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES (%1, %2, 1), "
                               "(%1, %2, 2)")
                    .arg(x)
                    .arg(dono));
        c->Commit();
    }
    const auto guardada = [&] {
        return escritorio.Conectar()
            ->Scalar(QStringLiteral("SELECT descricao FROM processos_itens WHERE idProcesso = %1").arg(x))
            .toString();
    };
    // Logged in without reading the shared office (its connection would take the data module back there).
    IdOperadorLogado = QString::number(dono);
    NomeOperadorLogado = QStringLiteral("DONA");
    QPointer<TfrmManutencaoProcessos> f = AbrirManutencao(x);
    ASSERT_TRUE(f);
    ASSERT_EQ(DM1->zqProcessosItens->FieldByName("idProcesso")->AsLargeInt(), x);
    Digitar(f, QStringLiteral("DIGITADO SEM SERVIDOR"));
    ASSERT_TRUE(escritorio.Servidor().Parar());
    {
        // "Repetir" to every lost-server question, as long as the server stays down.
        testsupport::OperadorSemServidor operador;
        ClicarLinha(f->dbgItens, 0);
        EXPECT_GE(operador.Perguntas, 1);
        ASSERT_FALSE(operador.Outras.isEmpty());
        for (const QString &t : operador.Outras) // the refused save, as the operator reads it
            EXPECT_TRUE(t.contains(QStringLiteral("servidor"))) << t.toStdString();
    }
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->dbmDescricao->toPlainText(), QStringLiteral("DIGITADO SEM SERVIDOR"));

    for (const ui::PromptButton resposta : {ui::IdNo, ui::IdYes}) {
        SCOPED_TRACE(resposta == ui::IdNo ? "Não: stays" : "Sim: leaves");
        testsupport::OperadorSemServidor operador;
        operador.Resposta = resposta;
        f->Clicar(f->btnSair);
        formteste::Processar();
        // Why the save failed, then the question; never another window's edit.
        ASSERT_GE(operador.Outras.size(), 2) << operador.Outras.join(" | ").toStdString();
        EXPECT_EQ(operador.Outras.last(), QStringLiteral("Deseja sair sem salvar as alterações?"));
        for (const QString &t : operador.Outras.mid(0, operador.Outras.size() - 1))
            EXPECT_TRUE(t.contains(QStringLiteral("servidor")) && !t.contains(QStringLiteral("Outra janela")))
                << t.toStdString();
        if (resposta == ui::IdNo) {
            ASSERT_FALSE(f.isNull());
            EXPECT_EQ(f->dbmDescricao->toPlainText(), QStringLiteral("DIGITADO SEM SERVIDOR"));
            EXPECT_EQ(EmEdicao(), QStringList{QStringLiteral("zqProcessosItens")});
        }
    }
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(EmEdicao(), QStringList());
    EXPECT_FALSE(DM1->zqProcessos->Active());
    EXPECT_TRUE(DM1->zqProcessos->SQL().value(5).isEmpty()) << "the filter slot blanked";

    ASSERT_TRUE(escritorio.Servidor().Iniciar()) << escritorio.Servidor().Erro().toStdString();
    {
        testsupport::OperadorSemServidor operador; // the lost-server question once the window reads again
        f = AbrirManutencao(x);
        ASSERT_TRUE(f);
        ClicarLinha(f->dbgItens, 0); // a save point
        f->cbFuncionarioChange();
        EXPECT_EQ(operador.Outras, QStringList());
    }
    EXPECT_EQ(guardada(), QStringLiteral("ITEM")) << "nothing typed in the closed window stored";
    EXPECT_EQ(f->dbmDescricao->toPlainText(), QStringLiteral("ITEM"));
    f->Clicar(f->btnSair);
    formteste::Processar();
    EXPECT_TRUE(f.isNull());
}

// The session lost between the post of a new work item and the commit of its
// save (the creation row being written): nothing of the save is stored, the
// form keeps the description and client typed after its first item and says
// so, and the next "Salvar" stores the work item with them and one creation
// row.
TEST_F(Formularios, CriacaoCujaGravacaoPerdeuOServidorGuardaODigitadoParaASeguinte)
{
    const Equipe eq = NovaEquipe(1);
    const int dono = eq.Operadores[0];
    const int cliente = NovoCliente(QStringLiteral("CLIENTE DA QUEDA"));
    const int modelo = NovoModelo(0, QStringLiteral("MODELO DA QUEDA"));
    Entrar(dono);
    QPointer<TfmdCriaProcessos> f = NovaCriacao(0);
    ASSERT_TRUE(f);
    f->cbProprietario->SetIndexByCode(QString::number(dono), 0);
    PrimeiroItem(f, modelo);
    const qint64 id = f->IdProcesso();
    ASSERT_GT(id, 0) << "the first item stored the work item";
    f->ListaAuxiliar = [&](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return Linha({{"ID", cliente}, {"Razão Social", "CLIENTE DA QUEDA"}});
    };
    f->btnClienteClick();
    f->cbProprietario->SetIndexByCode(QString::number(dono), 0);
    f->dbeDescricao->setFocus();
    QTest::keyClicks(f->dbeDescricao, QStringLiteral("DESCRICAO DA QUEDA"));
    const auto digitado = [&] {
        ASSERT_TRUE(f);
        EXPECT_TRUE(DM1->zqProcessos->Editing());
        EXPECT_EQ(f->dbeDescricao->text(), QStringLiteral("DESCRICAO DA QUEDA"));
        EXPECT_EQ(f->dbeCliente->text(), QStringLiteral("CLIENTE DA QUEDA"));
        EXPECT_EQ(DM1->zqProcessos->FieldByName("idCliente")->AsInteger(), cliente);
    };
    {
        const data::DataSet::Handler antes = DM1->zqProcessos->AfterPost;
        DM1->zqProcessos->AfterPost = [antes](data::DataSet &d) {
            if (antes)
                antes(d);
            testsupport::KillSession(DM1->FDConnection->ThreadId());
        };
        const auto repor = qScopeGuard([antes] { DM1->zqProcessos->AfterPost = antes; });
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Não foi possivel conectar com o servidor"), ui::IdRetry);
        p.ExpectMessage(QStringLiteral("o que foi digitado continua na ficha"));
        f->BtnOk->click();
        formteste::Processar();
    }
    digitado();
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(Contar(QStringLiteral("processos"),
                     QStringLiteral("idProcesso = %1 AND descricao = 'DESCRICAO DA QUEDA'").arg(id)),
              0)
        << "nothing of the save stored";
    EXPECT_EQ(Hist(id, 1), 0);
    {
        ScriptedPrompts p;
        f->BtnOk->click();
        formteste::Processar();
    }
    EXPECT_TRUE(f.isNull()) << "saved and closed";
    EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1 AND descricao = 'DESCRICAO DA "
                                                                 "QUEDA' AND idCliente = %2 AND tipoProcesso = 0")
                                                      .arg(id)
                                                      .arg(cliente)),
              1);
    EXPECT_EQ(Hist(id, 1), 1);
    EXPECT_EQ(Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1").arg(id)), 1);
}

// "Transferência de Processos" opened while a new work item is being created
// (its first item added, the item form still open): the transfer lists in its
// own query, so the item, the work item's kind, owner and creation row all go
// to the work item being created, and closing the transfer window leaves the
// creation form's work item in place; the work item the transfer listed stays
// as it was.
TEST_F(Formularios, TransferenciaAbertaDuranteACriacaoNaoLevaOsItensNemODono)
{
    const Equipe eq = NovaEquipe(2);
    const int criador = eq.Operadores[0], outro = eq.Operadores[1];
    const qint64 listado = NovoProcesso(outro, {1}, {});
    const int modelo = NovoModelo(0, QStringLiteral("SOB TRANSFERENCIA"));
    Entrar(criador);
    QPointer<TfmdCriaProcessos> f = NovaCriacao(0);
    ASSERT_TRUE(f);
    f->setProperty("CriacaoRapida", true);
    DM1->zqProcessos->FieldByName("descricao")->SetAsString(QStringLiteral("CRIADO SOB A TRANSFERENCIA"));
    f->cbProprietario->SetIndexByCode(QString::number(criador), 0);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        f->BtnAdd->click();
        QPointer<TfchCriaProcessos> item = dynamic_cast<TfchCriaProcessos *>(MDI->FormCriado());
        ASSERT_TRUE(item);
        formteste::Processar();
        QPointer<TfrmTrocaProcessos> t = Abrir<TfrmTrocaProcessos>("TfrmTrocaProcessos");
        ASSERT_TRUE(t);
        t->cbFuncionario->SetIndexByCode(QString::number(outro), 0);
        t->Filtrar();
        ASSERT_EQ(t->lQuantidade->text(), QStringLiteral("0001"));
        DM1->zqProcessosItens->FieldByName("idProcessoBase")->SetAsInteger(modelo);
        item->BtnOk->click();
        formteste::Processar();
        t->close();
        formteste::Processar();
    }
    const qint64 id = formteste::Valor(QStringLiteral("SELECT idProcesso FROM processos WHERE descricao = "
                                                      "'CRIADO SOB A TRANSFERENCIA'"))
                          .toLongLong();
    ASSERT_GT(id, 0);
    {
        ScriptedPrompts p;
        f->BtnOk->click();
        formteste::Processar();
    }
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1").arg(id)), 1);
    EXPECT_EQ(Hist(id, 1), 1);
    EXPECT_EQ(Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1 AND idProprietario = %2 AND "
                                                                 "tipoProcesso = 0")
                                                      .arg(id)
                                                      .arg(criador)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("processos_itens"), QStringLiteral("idProcesso = %1").arg(listado)), 0);
    EXPECT_EQ(Contar(QStringLiteral("processos_historico"), QStringLiteral("idProcesso = %1").arg(listado)), 1);
    EXPECT_EQ(Contar(QStringLiteral("processos"),
                     QStringLiteral("idProcesso = %1 AND idProprietario = %2").arg(listado).arg(outro)),
              1);
}

// A record keeps its kind when another kind's menu entry is chosen while it
// is open: an obligation template edited from the list of obligation
// templates is still checked and stored as an obligation; and a pending
// item's creation form, with its item form opened after another kind's entry,
// stays on its kind.
TEST_F(Formularios, JanelaAbertaMantemOTipoComOutroTipoNoMenu)
{
    const Equipe eq = NovaEquipe(1);
    Entrar(eq.Operadores[0]);
    const int obrigacao = NovoModelo(2, QStringLiteral("OBRIGACAO QUE FICA"));
    formteste::Rodar({QStringLiteral("UPDATE processos_base SET idSetor = %1, intervaloCompetencia = 1 WHERE "
                                     "idProcessoBase = %2")
                          .arg(eq.Setor)
                          .arg(obrigacao)});
    TipoProcessoAtual = 2; // "Obrigações Base"
    QPointer<TlstProcessosBase> l = Abrir<TlstProcessosBase>("TlstProcessosBase");
    ASSERT_TRUE(l);
    ASSERT_TRUE(DM1->zqProcessosBase->Locate(QStringLiteral("idProcessoBase"), obrigacao));
    l->BtnEdit->click();
    QPointer<TfchProcessosBase> ficha = dynamic_cast<TfchProcessosBase *>(MDI->FormCriado());
    ASSERT_TRUE(ficha);
    formteste::Processar();
    TipoProcessoAtual = 0; // a menu entry of processes
    EXPECT_TRUE(ficha->pnlObrigacoes->isVisibleTo(ficha));
    EXPECT_EQ(ficha->windowTitle(), QStringLiteral("Ficha de Obrigações Base"));
    ficha->cbSetor->SetItemIndex(-1);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Selecione o Setor.")); // an obligation's check still applies
        ficha->BtnOk->click();
    }
    ficha->cbSetor->SetIndexByCode(QString::number(eq.Setor), -1);
    ficha->BtnOk->click();
    formteste::Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(Contar(QStringLiteral("processos_base"),
                     QStringLiteral("idProcessoBase = %1 AND tipoProcesso = 2").arg(obrigacao)),
              1);
    l->close();
    formteste::Processar();

    // A pending item being created, and its item form opened after another kind's entry.
    const int pendencia = NovoModelo(1, QStringLiteral("PENDENCIA DO TIPO"));
    QPointer<TfmdCriaProcessos> f = NovaCriacao(1);
    ASSERT_TRUE(f);
    DM1->zqProcessos->FieldByName("descricao")->SetAsString(QStringLiteral("PENDENCIA QUE FICA"));
    f->cbProprietario->SetIndexByCode(QString::number(eq.Operadores[0]), 0);
    TipoProcessoAtual = 0;
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        f->BtnAdd->click();
        auto *item = dynamic_cast<TfchCriaProcessos *>(MDI->FormCriado());
        ASSERT_NE(item, nullptr);
        formteste::Processar();
        EXPECT_EQ(item->windowTitle(), QStringLiteral("Ficha de Itens de Pendências"));
        QStringList sql;
        item->ListaAuxiliar = [&](const QString &, const QStringList &s) -> std::optional<QVariantMap> {
            sql = s;
            return Linha({{"ID", pendencia}, {"Descrição", "PENDENCIA DO TIPO"}, {"Prazo", 1}});
        };
        item->btnSelecionarDescricao->click();
        EXPECT_TRUE(sql.join(QLatin1Char(' ')).contains(QStringLiteral("tipoProcesso = 1")));
        item->BtnOk->click();
        formteste::Processar();
    }
    {
        ScriptedPrompts p;
        f->BtnOk->click();
        formteste::Processar();
    }
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(
        Contar(QStringLiteral("processos"), QStringLiteral("descricao = 'PENDENCIA QUE FICA' AND tipoProcesso = 1")),
        1);
}

// A work item open in its creation form leaves the list's filter meanwhile
// (another workstation changed the column the list filters on), and a note's
// save fails after the work item was posted: the form reads it again by its
// key, keeps what was typed, and "OK" stores it there. Only a work item
// another workstation really removed is said to be gone, and then nothing is
// written, least of all to the work item the query stands on.
TEST_F(Formularios, CriacaoSalvaOProcessoQueSaiuDoFiltroDaConsulta)
{
    const Equipe eq = NovaEquipe(2);
    Entrar(eq.Operadores[0]);
    TipoProcessoAtual = 0;
    for (const bool removido : {false, true}) {
        SCOPED_TRACE(removido ? "removed by another workstation" : "out of the filter");
        const qint64 vizinho = NovoProcesso(eq.Operadores[0], {1}, {{}});
        const qint64 id = NovoProcesso(eq.Operadores[0], {1}, {{}});
        SQLAddWhere(*DM1->zqProcessos,
                    QStringLiteral("pr.idProcesso IN (%1, %2) AND pr.descricao <> 'SAIU'").arg(vizinho).arg(id));
        ASSERT_TRUE(DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), id));
        DM1->zqProcessos->Edit();
        QPointer<TfmdCriaProcessos> f = Abrir<TfmdCriaProcessos>("TfmdCriaProcessos");
        ASSERT_TRUE(f);
        f->dbeDescricao->clear();
        QTest::keyClicks(f->dbeDescricao, QStringLiteral("FORA DO FILTRO"));
        formteste::Rodar(
            {removido ? QStringLiteral("DELETE FROM processos WHERE idProcesso = %1").arg(id)
                      : QStringLiteral("UPDATE processos SET descricao = 'SAIU' WHERE idProcesso = %1").arg(id)});
        {
            // A note longer than its column: refused by the server after the work item's post.
            ScriptedPrompts p;
            p.ExpectMessage(removido ? QStringLiteral("Outra estação removeu este registro.") : QString());
            Anotar(f, {QString(70000, QLatin1Char('x'))});
            EXPECT_EQ(p.Pending(), 0);
        }
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
        if (!removido) {
            ASSERT_FALSE(f.isNull());
            EXPECT_EQ(DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt(), id);
            EXPECT_EQ(f->dbeDescricao->text(), QStringLiteral("FORA DO FILTRO"));
            ScriptedPrompts p;
            f->BtnOk->click();
            formteste::Processar();
            EXPECT_EQ(p.Pending(), 0);
        }
        EXPECT_TRUE(f.isNull());
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
        EXPECT_EQ(Contar(QStringLiteral("processos"),
                         QStringLiteral("idProcesso = %1 AND descricao = 'FORA DO FILTRO'").arg(id)),
                  removido ? 0 : 1);
        EXPECT_EQ(Contar(QStringLiteral("processos"),
                         QStringLiteral("idProcesso = %1 AND descricao = 'PROCESSO DE TESTE'").arg(vizinho)),
                  1)
            << "the neighbour as it was";
        EXPECT_EQ(Hist(vizinho, 1), 1);
    }
}

// Choice lists and list rows of the work-item windows as another window left
// the catalogue.
namespace
{

// "Operadores por Setor", as the operator links one: Adicionar, the operator
// and the sector picked in their look-ups, "Salvar", and the list closed.
void Ligar(int operador, int setor)
{
    ScriptedPrompts p;
    p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
    QPointer<TlstOperadores> l =
        dynamic_cast<TlstOperadores *>(MDI->CriaForm(TFormClass::Of<TlstOperadores>(QStringLiteral("TlstOperadores"))));
    formteste::Processar();
    ASSERT_TRUE(l);
    l->BtnAdd->click();
    auto *f = dynamic_cast<TfchOperadores *>(MDI->FormCriado());
    ASSERT_NE(f, nullptr);
    f->ListaAuxiliar = [&](const QString &legenda, const QStringList &) -> std::optional<QVariantMap> {
        if (legenda == QStringLiteral("Lista Auxiliar de Operadores"))
            return Linha({{"ID", operador}, {"Operador", "OPERADOR"}});
        return Linha({{"ID", setor}, {"Nome", "SETOR"}});
    };
    f->DBButtonEditEx1PropertiesButtonClick();
    f->DBButtonEditEx2PropertiesButtonClick();
    f->BtnOk->click();
    formteste::Processar();
    l->BtnOk->click();
    formteste::Processar();
    DM1->zqSetoresPorOperador->Close();
    EXPECT_EQ(Contar(QStringLiteral("setores_por_operador"),
                     QStringLiteral("idOperador = %1 AND idSetor = %2").arg(operador).arg(setor)),
              1);
}

// A new work item of the creator, its sector chosen, opened from the creation list.
QPointer<TfmdCriaProcessos> NovoProcessoPelaLista(QPointer<TlstCriaProcessos> &l, int setor)
{
    l = dynamic_cast<TlstCriaProcessos *>(
        MDI->CriaForm(TFormClass::Of<TlstCriaProcessos>(QStringLiteral("TlstCriaProcessos"))));
    formteste::Processar();
    if (!l)
        return nullptr;
    l->BtnAdd->click();
    formteste::Processar();
    QPointer<TfmdCriaProcessos> f = dynamic_cast<TfmdCriaProcessos *>(MDI->FormCriado());
    if (!f)
        return nullptr;
    f->cbSetor->SetIndexByCode(QString::number(setor), 0);
    f->cbSetorChange();
    return f;
}

// "Salvar" with no box expected ("Nenhum operador disponível" among them).
void Salvar(TfmdCriaProcessos *f)
{
    ScriptedPrompts p;
    f->BtnOk->click();
    formteste::Processar();
}

} // namespace

// The office's first week: the work item is open, its sector has nobody yet;
// Suporte is linked to the sector in another window; the owner look-up picks
// him and "Salvar" gives him the work item. A second operator linked then is
// offered as soon as the owner list is opened.
TEST_F(Formularios, DonoLigadoAoSetorEmOutraJanelaEOferecidoEGravado)
{
    const Equipe fiscal = NovaEquipe(0);
    const Equipe criadores = NovaEquipe(1);
    const int suporte = NovoOperador(QStringLiteral("SUPORTE"), 0);
    const int segundo = NovoOperador(QStringLiteral("SEGUNDO"), 0);
    const int modelo = NovoModelo(0, QStringLiteral("CONFERIR"));
    Entrar(criadores.Operadores[0]);
    TipoProcessoAtual = 0;
    QPointer<TlstCriaProcessos> l;
    QPointer<TfmdCriaProcessos> f = NovoProcessoPelaLista(l, fiscal.Setor);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cbProprietario->Items(), QStringList{QStringLiteral("- Automático")});

    Ligar(suporte, fiscal.Setor);
    MDI->TrazerParaFrente(f);
    f->ListaAuxiliar = [&](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return Linha({{"ID", suporte}, {"Funcionário", "SUPORTE"}, {"Cód. Setor", fiscal.Setor}});
    };
    f->btnProprietario->click();
    EXPECT_EQ(f->cbProprietario->GetCode().toString(), QString::number(suporte));

    Ligar(segundo, fiscal.Setor);
    MDI->TrazerParaFrente(f);
    f->cbProprietario->showPopup();
    const QStringList oferecidos = f->cbProprietario->Items();
    f->cbProprietario->hidePopup();
    EXPECT_EQ(oferecidos.size(), 3) << oferecidos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(oferecidos.filter(QStringLiteral("[%1]").arg(segundo)).size() == 1);
    EXPECT_EQ(f->cbProprietario->GetCode().toString(), QString::number(suporte)) << "closed without a choice";

    PrimeiroItem(f, modelo);
    const qint64 id = DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt();
    Salvar(f);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Contar(QStringLiteral("processos"),
                     QStringLiteral("idProcesso = %1 AND idProprietario = %2").arg(id).arg(suporte)),
              1);
}

// A pick the owner list cannot show (an operator made inactive meanwhile)
// is refused with its reason, and saving does not ignore it silently.
TEST_F(Formularios, DonoQueNaoPodeReceberEhRecusadoComMotivo)
{
    const Equipe fiscal = NovaEquipe(1);
    const int inativo = NovoOperador(QStringLiteral("INATIVO"), fiscal.Setor);
    formteste::Rodar({QStringLiteral("UPDATE acesso_operadores SET status = 1 WHERE idOperador = %1").arg(inativo)});
    Entrar(fiscal.Operadores[0]);
    TipoProcessoAtual = 0;
    QPointer<TlstCriaProcessos> l;
    QPointer<TfmdCriaProcessos> f = NovoProcessoPelaLista(l, fiscal.Setor);
    ASSERT_TRUE(f);
    const QString antes = f->cbProprietario->currentText();
    f->ListaAuxiliar = [&](const QString &, const QStringList &) -> std::optional<QVariantMap> {
        return Linha({{"ID", inativo}, {"Funcionário", "INATIVO"}, {"Cód. Setor", fiscal.Setor}});
    };
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("INATIVO não pode receber o processo: não é um operador ativo do setor"));
        f->btnProprietario->click();
    }
    EXPECT_EQ(f->cbProprietario->currentText(), antes);
    EXPECT_NE(DM1->zqProcessos->FieldByName("idProprietario")->AsInteger(), inativo);
    f->BtnCancel->click();
    formteste::Processar();
    EXPECT_TRUE(f.isNull());
}

// A stored work item opens on the owner it has, not on "- Automático" nor on
// the client's responsible employee the sector would suggest; saving it
// keeps that owner. The owner has no sector, or another than the client's
// responsible employee.
TEST_F(Formularios, DonoGuardadoApareceComoGuardado)
{
    const Equipe fiscal = NovaEquipe(1);
    const int cliente = NovoCliente();
    formteste::Rodar({QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (%1, "
                                     "%2, %3)")
                          .arg(cliente)
                          .arg(fiscal.Setor)
                          .arg(fiscal.Operadores[0])});
    const int semSetor = NovoOperador(QStringLiteral("SUPORTE"), 0);
    const int doSetor = NovoOperador(QStringLiteral("COLEGA"), fiscal.Setor);
    for (const int dono : {semSetor, doSetor}) {
        SCOPED_TRACE(dono);
        const qint64 id = NovoProcesso(dono, {1}, {{}}, 0, cliente);
        Entrar(fiscal.Operadores[0]);
        TipoProcessoAtual = 0;
        SQLAddWhere(*DM1->zqProcessos, QStringLiteral("pr.idProcesso = %1").arg(id));
        ASSERT_FALSE(DM1->zqProcessos->IsEmpty());
        DM1->zqProcessos->Edit();
        QPointer<TfmdCriaProcessos> f = Abrir<TfmdCriaProcessos>("TfmdCriaProcessos");
        ASSERT_TRUE(f);
        EXPECT_EQ(f->cbProprietario->GetCode().toString(), QString::number(dono));
        Salvar(f);
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(Contar(QStringLiteral("processos"),
                         QStringLiteral("idProcesso = %1 AND idProprietario = %2").arg(id).arg(dono)),
                  1);
        DM1->zqProcessos->Close();
    }
}

// Right after "Salvar" the creation list shows the new work item as a
// reopening shows it: opening, deadline, sector and owner included.
TEST_F(Formularios, ListaMostraOProcessoSalvoComoAoReabrir)
{
    const Equipe fiscal = NovaEquipe(2);
    const int modelo = NovoModelo(0, QStringLiteral("CONFERIR"));
    Entrar(fiscal.Operadores[0]);
    TipoProcessoAtual = 0;
    QPointer<TlstCriaProcessos> l;
    QPointer<TfmdCriaProcessos> f = NovoProcessoPelaLista(l, fiscal.Setor);
    ASSERT_TRUE(f);
    f->cbProprietario->SetIndexByCode(QString::number(fiscal.Operadores[1]), 0);
    PrimeiroItem(f, modelo);
    Salvar(f);
    ASSERT_TRUE(f.isNull());
    data::Query *q = DM1->zqProcessos;
    const qint64 id = q->FieldByName("idProcesso")->AsLargeInt();
    ASSERT_GT(id, 0);
    for (const char *coluna : {"dtHrAbertura", "FimDoPrazo", "Setor", "Proprietario"})
        EXPECT_FALSE(q->FieldByName(QString::fromLatin1(coluna))->IsNull()) << coluna;
    EXPECT_EQ(formteste::DiferencasAoReabrir(*q, QStringLiteral("idProcesso")), QStringList());
}

namespace
{

// The data module's link, dropped on demand.
struct LigacaoQueCai : testsupport::LigacaoQueCai {
    LigacaoQueCai()
        : testsupport::LigacaoQueCai(*DM1->FDConnection, [] {
              DM1->zqProcessos->Close();
              DM1->zqProcessosItens->Close();
              DM1->zqProcessosHistorico->Close();
          })
    {
    }
};

} // namespace

// An existing work item whose description was changed, the link dropping as
// "Salvar" reads it again under the filter that holds it: the form keeps the
// typed description and says that nothing was stored; with the link back the
// next "Salvar" stores it.
TEST_F(Formularios, CriacaoCujaReleituraFalhaGuardaODigitadoParaOSalvarSeguinte)
{
    const Equipe eq = NovaEquipe(1);
    Entrar(eq.Operadores[0]);
    TipoProcessoAtual = 0;
    const qint64 id = NovoProcesso(eq.Operadores[0], {1}, {{}});
    LigacaoQueCai ligacao;
    ASSERT_GT(ligacao.Porta(), 0);
    SQLAddWhere(*DM1->zqProcessos, QStringLiteral("pr.idProcesso = %1 AND pr.descricao <> ''").arg(id));
    ASSERT_TRUE(DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), id));
    DM1->zqProcessos->Edit();
    QPointer<TfmdCriaProcessos> f = Abrir<TfmdCriaProcessos>("TfmdCriaProcessos");
    ASSERT_TRUE(f);
    f->dbeDescricao->clear();
    QTest::keyClicks(f->dbeDescricao, QStringLiteral("DIGITADA SEM LEITURA"));
    ligacao.Cair();
    const QStringList caixas = testsupport::CaixasDe([&] {
        f->BtnOk->click();
        formteste::Processar();
    });
    testsupport::UmaCaixaCom(caixas, {QStringLiteral("Nada foi gravado"), QStringLiteral("continua na ficha")});
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->dbeDescricao->text(), QStringLiteral("DIGITADA SEM LEITURA"));
    EXPECT_EQ(DM1->zqProcessos->State(), data::DataSetState::Edit);
    EXPECT_EQ(f->IdProcesso(), id);

    ligacao.Voltar();
    const QStringList depois = testsupport::CaixasDe([&] {
        f->BtnOk->click();
        formteste::Processar();
    });
    EXPECT_EQ(depois, QStringList());
    EXPECT_TRUE(f.isNull()) << "saved and closed";
    EXPECT_EQ(Contar(QStringLiteral("processos"),
                     QStringLiteral("idProcesso = %1 AND descricao = 'DIGITADA SEM LEITURA'").arg(id)),
              1);
    EXPECT_EQ(Hist(id, 1), 1);
}

// The link drops while the transfer window reads another filter (an owner,
// a state): the window keeps the work items it listed and shows again the
// filter they were read with, counter caption included, so that "Adicionar
// todos" and "Ok" move what the panel says; with the link back the same
// choice reads.
TEST_F(Formularios, TransferenciaCujoFiltroNaoLeMostraOFiltroDasLinhas)
{
    const Equipe eq = NovaEquipe(3);
    const int x = eq.Operadores[0], y = eq.Operadores[1], z = eq.Operadores[2];
    const qint64 deX = NovoProcesso(x, {1}, {});
    const qint64 deY = NovoProcesso(y, {1}, {});
    Entrar(z);
    TipoProcessoAtual = 0;
    LigacaoQueCai ligacao;
    ASSERT_GT(ligacao.Porta(), 0);
    QPointer<TfrmTrocaProcessos> f = Abrir<TfrmTrocaProcessos>("TfrmTrocaProcessos");
    ASSERT_TRUE(f);
    f->cbFuncionario->SetIndexByCode(QString::number(x), 0);
    f->Filtrar();
    ASSERT_EQ(f->lQuantidade->text(), QStringLiteral("0001"));
    const auto lidoDeX = [&] {
        EXPECT_EQ(f->cbFuncionario->GetCode().toString(), QString::number(x));
        EXPECT_EQ(f->cbStatus->ItemIndex(), 0);
        EXPECT_EQ(f->LabelQuantidade->text(), QStringLiteral("Qtde. Geral:"));
        EXPECT_EQ(f->lQuantidade->text(), QStringLiteral("0001"));
        ASSERT_EQ(f->zqProcessos->RecordCount(), 1);
        EXPECT_EQ(f->zqProcessos->FieldByName("idProcesso")->AsLargeInt(), deX);
    };
    const struct {
        const char *Nome;
        TComboBoxEx2 *Combo;
        int Indice;
    } escolhas[] = {
        {"another owner", f->cbFuncionario,
         f->cbFuncionario->findText(QStringLiteral("[%1]").arg(y), Qt::MatchContains)},
        {"another state", f->cbStatus, 2},
    };
    for (const auto &e : escolhas) {
        SCOPED_TRACE(e.Nome);
        ASSERT_GT(e.Indice, 0);
        ligacao.Cair();
        const QStringList caixas = testsupport::CaixasDe([&] {
            e.Combo->SetItemIndex(e.Indice);
            Q_EMIT e.Combo->Change();
            formteste::Processar();
        });
        ligacao.Voltar();
        testsupport::UmaCaixaCom(caixas, {QStringLiteral("TfrmTrocaProcessos.Filtrar")});
        lidoDeX();
    }

    f->cbOperador->SetIndexByCode(QString::number(z), -1);
    f->Clicar(f->btnAdicionarTodos);
    EXPECT_EQ(f->cdsLista->RecordCount(), 1);
    {
        testsupport::OperadorSemServidor operador; // the link back: asked to reconnect
        operador.Resposta = ui::IdYes;
        f->Clicar(f->btnSalvar);
        EXPECT_TRUE(operador.Outras.value(operador.Outras.size() - 1).contains(QStringLiteral("concluida com sucesso")))
            << operador.Outras.join(" | ").toStdString();
    }
    EXPECT_EQ(
        Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1 AND idProprietario = %2").arg(deX).arg(z)),
        1);
    EXPECT_EQ(
        Contar(QStringLiteral("processos"), QStringLiteral("idProcesso = %1 AND idProprietario = %2").arg(deY).arg(y)),
        1)
        << "the other owner's work item, never listed, stays";

    f->cbFuncionario->SetIndexByCode(QString::number(y), 0);
    Q_EMIT f->cbFuncionario->Change();
    EXPECT_EQ(f->cbFuncionario->GetCode().toString(), QString::number(y));
    EXPECT_EQ(f->lQuantidade->text(), QStringLiteral("0001"));
    EXPECT_EQ(f->zqProcessos->FieldByName("idProcesso")->AsLargeInt(), deY);
}

// The creation list with the link dropping as another creator is picked:
// the list keeps its work items and shows the creator they were read with,
// and its search looks among them.
TEST_F(Formularios, ListaDeCriacaoCujoFiltroNaoLeMostraOCriadorDasLinhas)
{
    const Equipe eq = NovaEquipe(2);
    const qint64 doPrimeiro = NovoProcesso(eq.Operadores[0], {1}, {});
    NovoProcesso(eq.Operadores[1], {1}, {});
    Entrar(eq.Operadores[0]);
    TipoProcessoAtual = 0;
    LigacaoQueCai ligacao;
    ASSERT_GT(ligacao.Porta(), 0);
    QPointer<TlstCriaProcessos> l = Abrir<TlstCriaProcessos>("TlstCriaProcessos");
    ASSERT_TRUE(l);
    const QString condicoes = l->Condicoes();
    ASSERT_EQ(DM1->zqProcessos->RecordCount(), 1);
    const int outro = l->cbCriador->findText(QStringLiteral("[%1]").arg(eq.Operadores[1]), Qt::MatchContains);
    ASSERT_GE(outro, 0);
    ligacao.Cair();
    const QStringList caixas = testsupport::CaixasDe([&] {
        l->cbCriador->SetItemIndex(outro);
        Q_EMIT l->cbCriador->Change();
    });
    ligacao.Voltar();
    testsupport::UmaCaixaCom(caixas, {});
    EXPECT_EQ(l->cbCriador->GetCode().toString(), QString::number(eq.Operadores[0]));
    EXPECT_EQ(l->Condicoes(), condicoes) << "what the search looks among";
    ASSERT_EQ(DM1->zqProcessos->RecordCount(), 1);
    EXPECT_EQ(DM1->zqProcessos->FieldByName("idProcesso")->AsLargeInt(), doPrimeiro);
}
