// The generation form of one client: what it proposes, what "Gerar" writes
// with the protocol, and that it meets the monthly batch on the same rows.
#include "UfrmGeracaoImposto.h"

#include "Currency.h"
#include "DBMemoEx.h"
#include "DatasetModel.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UImpostos.h"
#include "UMDI.h"
#include "ValoresDigitados.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

constexpr int Cliente = 80000;

struct GeracaoForm : ::testing::Test {
    void SetUp() override
    {
        formteste::Preparar();
        Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (91, 'FISCAL'), (92, 'PESSOAL')"),
               QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES "
                              "(9001, 'ANA', 'Ana'), (9002, 'BETO', 'Beto')"),
               QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (9001, 91)"),
               QStringLiteral("DELETE h FROM protocolos_historico h JOIN protocolos p USING (idProtocolo) WHERE "
                              "p.idPessoa = %1")
                   .arg(Cliente),
               QStringLiteral("DELETE FROM protocolos WHERE idPessoa = %1").arg(Cliente),
               QStringLiteral("DELETE FROM setores_por_pessoa WHERE idPessoa = %1").arg(Cliente),
               QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(Cliente),
               QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, codCidade) VALUES (%1, "
                              "'PADARIA SOL', 'J', 'A', '2304400')")
                   .arg(Cliente),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, "
                              "diaBase, idSetor) VALUES (801, 'ICMS', 1, 1, 10, 91), (802, 'IRPJ', 3, 2, 0, 91), "
                              "(803, 'FGTS', 1, 1, 7, 92)"),
               QStringLiteral("INSERT INTO impostos_por_pessoa (idImposto, idPessoa) VALUES (801, %1), (802, %1), "
                              "(803, %1)")
                   .arg(Cliente),
               QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (%1, 9001, 91)")
                   .arg(Cliente)});
        IdOperadorLogado = QStringLiteral("9001");
        IdSetorLogado = QStringLiteral("91");
        TipoSetorLogado = 1;
        data::Query *p = DM1->zqPessoas;
        if (!p->Active())
            p->Open();
        p->Refresh();
        ASSERT_TRUE(p->Locate(QStringLiteral("idPessoa"), Cliente, data::CaseInsensitive));
    }
    // The form shown as the active window, as the operator types into it.
    static std::unique_ptr<TfrmGeracaoImpostos> Ativo()
    {
        auto f = std::make_unique<TfrmGeracaoImpostos>();
        f->show();
        QApplication::setActiveWindow(f.get());
        (void)QTest::qWaitForWindowActive(f.get());
        formteste::Processar();
        return f;
    }
};

TEST_F(GeracaoForm, GeraOsMarcadosComProtocoloEOLoteNaoRepete)
{
    auto f = std::make_unique<TfrmGeracaoImpostos>();
    f->show();
    formteste::Processar();
    data::MemTable *t = f->cdsImpostos;
    ASSERT_EQ(t->RecordCount(), 2) << "only the taxes of the operator's sector";
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - PADARIA SOL")));
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Imposto"))->AsString(), QStringLiteral("ICMS"));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Ocorrencia"))->AsBoolean()) << "a fiscal sector ticks the occurrence";
    EXPECT_FALSE(t->FieldByName(QStringLiteral("Gerar"))->AsBoolean());
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(t->FieldByName(QStringLiteral("CompetenciaInicio"))->AsDate(), InicioDoMes(hoje.addMonths(-1)));
    f->Alternar(QStringLiteral("Gerar"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        // The check pass may ask about a due date far from today; this client's are near.
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QStringLiteral("13/2026"));
        prompts.ExpectMessage(QStringLiteral("Mês/ano inválido: \"13/2026\"."));
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QStringLiteral("05/2026"));
        prompts.ExpectMessage(QStringLiteral("1 impostos protocolados."));
        f->BtnOkClick();
        // Proposed: the month of the marked row (the previous month), not today's;
        // asked again with what was typed.
        const QList<ui::PromptRequest> &vistos = prompts.Shown();
        ASSERT_GE(vistos.size(), 4);
        EXPECT_EQ(vistos[1].Value, InicioDoMes(hoje.addMonths(-1)).toString(QStringLiteral("MM/yyyy")));
        EXPECT_EQ(vistos[3].Value, QStringLiteral("13/2026"));
    }
    EXPECT_FALSE(DM1->FDConnection->InTransaction()) << "the generation ends committed";
    const QString meus = QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente);
    EXPECT_EQ(Valor(meus).toInt(), 2);
    EXPECT_EQ(Valor(meus + " AND dtGeracao = CURDATE() AND idFuncionario = 9001 AND idImposto = 801").toInt(), 1);
    EXPECT_EQ(Valor(meus + " AND dtGeracao IS NULL AND idImposto = 802").toInt(), 1) << "unmarked: a pending row";
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(competencia, tipo) FROM protocolos WHERE idPessoa = %1").arg(Cliente))
                  .toString(),
              QStringLiteral("2026-05-01F"));

    // The batch sees the form's rows as its own: nothing new for this client.
    TImpostos lote;
    lote.DtHrOperacao = QDateTime::currentDateTime();
    lote.GerarImposto(Cliente);
    DM1->FDConnection->Commit();
    EXPECT_EQ(Valor(meus + " AND idImposto IN (801, 802)").toInt(), 2);

    // Generating the same row again is reported, and a cancelled month makes no protocol.
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), {}, false);
        prompts.ExpectMessage(QStringLiteral("O imposto ICMS já existe para a competência ") +
                              InicioDoMes(hoje.addMonths(-1)).toString(QStringLiteral("MM/yyyy")));
        f->BtnOkClick();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = %1").arg(Cliente)).toInt(), 1);
    f.reset();
    formteste::Processar();
}

TEST_F(GeracaoForm, QuemNaoEResponsavelGeraSemProtocolo)
{
    // In the sector, but not responsible for the client.
    Rodar({QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (9002, 91)")});
    IdOperadorLogado = QStringLiteral("9002");
    auto f = std::make_unique<TfrmGeracaoImpostos>();
    f->show();
    formteste::Processar();
    f->cdsImpostos->First();
    f->Alternar(QStringLiteral("Gerar"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        prompts.ExpectMessage(QStringLiteral("Apenas o Responsável pode Gerar os Protocolos."));
        f->BtnOkClick();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1 AND dtGeracao IS NOT "
                                   "NULL AND idFuncionario = 9002")
                        .arg(Cliente))
                  .toInt(),
              1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = %1").arg(Cliente)).toInt(), 0);
    Rodar({QStringLiteral("DELETE FROM setores_por_operador WHERE idOperador = 9002")});
}

// The office sets the operator's sectors after the first log-in: the window
// takes the sector as it is when it opens, and again on "Alterar
// Competência"; an empty list says why.
TEST_F(GeracaoForm, SetorDadoDepoisDoLoginValeSemNovoLogin)
{
    const auto setores = [](const QString &valores) {
        Rodar(
            {QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (93, 'ARQUIVO')"),
             QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES "
                            "(9077, 'ELSA77', 'Elsa')"),
             QStringLiteral("DELETE FROM setores_por_operador WHERE idOperador = 9077"),
             QStringLiteral("DELETE FROM setores_por_pessoa WHERE idPessoa = %1 AND idFuncionario = 9077").arg(Cliente),
             QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (%1, 9077, 91)")
                 .arg(Cliente)});
        if (!valores.isEmpty())
            Rodar({QStringLiteral("INSERT INTO setores_por_operador (idOperador, idSetor) VALUES ") + valores});
    };
    // As the log-in left it: no sector yet.
    IdOperadorLogado = QStringLiteral("9077");
    IdSetorLogado = QStringLiteral("0");
    TipoSetorLogado = 0;
    const struct {
        const char *setores;
        QStringList impostos;
        const char *aviso;
    } casos[] = {
        {"", {}, "O operador não pertence a nenhum setor"},
        {"(9077, 93)", {}, "Este cliente não tem impostos do setor ARQUIVO"},
        {"(9077, 91), (9077, 93)", {QStringLiteral("ICMS"), QStringLiteral("IRPJ")}, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.setores);
        setores(QString::fromLatin1(c.setores));
        auto f = Ativo();
        QStringList nomes;
        for (int r = 0; r < f->cdsImpostos->DisplayRowCount(); ++r)
            nomes << f->cdsImpostos->DisplayTextAt(r, f->cdsImpostos->FieldByName(QStringLiteral("Imposto"))->Index());
        EXPECT_EQ(nomes, c.impostos);
        EXPECT_EQ(f->lblSemImpostos->isVisible(), c.aviso != nullptr);
        if (c.aviso) {
            EXPECT_TRUE(f->lblSemImpostos->text().startsWith(QString::fromUtf8(c.aviso)))
                << f->lblSemImpostos->text().toStdString();
        }
    }
    EXPECT_EQ(IdSetorLogado, QStringLiteral("91")) << "the sector of lowest id";
    EXPECT_EQ(TipoSetorLogado, 1);

    // The office's order: the window already open and empty, the sector given
    // meanwhile, then "Alterar Competência" (its question cancelled).
    setores({});
    auto f = Ativo();
    ASSERT_TRUE(f->cdsImpostos->IsEmpty());
    setores(QStringLiteral("(9077, 91)"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectInput(QStringLiteral("Informe a nova data base."), {}, false);
        f->btnAlterarCompetencia->click();
    }
    EXPECT_EQ(f->cdsImpostos->RecordCount(), 2);
    EXPECT_FALSE(f->lblSemImpostos->isVisible());
    f->cdsImpostos->First();
    EXPECT_TRUE(f->cdsImpostos->FieldByName(QStringLiteral("Ocorrencia"))->AsBoolean()) << "a fiscal sector's kind";
    f.reset();
    Rodar({QStringLiteral("DELETE FROM setores_por_operador WHERE idOperador = 9077"),
           QStringLiteral("DELETE FROM setores_por_pessoa WHERE idFuncionario = 9077"),
           QStringLiteral("DELETE FROM acesso_operadores WHERE idOperador = 9077")});
    formteste::Processar();
}

QLineEdit *Digitar(TfrmGeracaoImpostos &f, int linha, const QString &campo, const QString &texto)
{
    return formteste::DigitarNaCelula(f.DBGridEx1, linha, f.DBGridEx1->DatasetModel()->ColumnOfField(campo), texto);
}

// The operator corrects a value, a due date and a period in the cells; the
// period becomes whole months when the row is posted; an impossible date is
// refused in its cell; the observation is stored as typed, "%" and all.
TEST_F(GeracaoForm, CorrigeNaGradeComTeclas)
{
    auto f = Ativo();
    data::MemTable *t = f->cdsImpostos;
    ASSERT_EQ(t->RecordCount(), 2);
    const QDate hoje = QDate::currentDate(), mes = hoje.addMonths(-2), vencimento = hoje.addDays(10);
    const auto dia = [](int d, const QDate &m) { return QDate(m.year(), m.month(), d).toString("dd/MM/yyyy"); };

    EXPECT_EQ(Digitar(*f, 0, QStringLiteral("valor"), QStringLiteral("1.234,56")), nullptr);
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Dt. Vencimento: '31/02/") + QString::number(hoje.year()) +
                              QStringLiteral("' não é uma data válida."));
        prompts.ExpectMessage(valoresdigitados::Recusa(QStringLiteral("Valor")));
        QLineEdit *aberto =
            Digitar(*f, 0, QStringLiteral("Vencimento"), QStringLiteral("31/02/") + QString::number(hoje.year()));
        ASSERT_NE(aberto, nullptr) << "refused in the cell: its editor stays open";
        QTest::keyClick(aberto, Qt::Key_Escape);
        formteste::Processar();
        EXPECT_NE(Digitar(*f, 0, QStringLiteral("valor"), QStringLiteral("1,2,3")), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        formteste::Processar();
    }
    EXPECT_TRUE(f->isVisible()) << "Esc in a cell gives the cell's edit up, not the form";
    EXPECT_EQ(Digitar(*f, 0, QStringLiteral("Vencimento"), vencimento.toString("dd/MM/yyyy")), nullptr);
    EXPECT_EQ(Digitar(*f, 0, QStringLiteral("CompetenciaInicio"), dia(15, mes)), nullptr);
    EXPECT_EQ(Digitar(*f, 0, QStringLiteral("CompetenciaFim"), dia(10, mes)), nullptr);
    EXPECT_EQ(Digitar(*f, 0, QStringLiteral("Imposto"), QStringLiteral("OUTRO")), nullptr);
    // The observation of the row, and "Gerar" ticked with the space bar on its column.
    f->DBGridEx1->setCurrentIndex(f->DBGridEx1->model()->index(0, 0));
    const QString obs = QStringLiteral("guia %1 %L1 %6 %99 %% 100% pago: :id \\ 'ok'");
    f->mmObs->setFocus();
    QTest::keyClicks(f->mmObs, obs);
    TGradeDados *g = f->DBGridEx1;
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, g->DatasetModel()->ColumnOfField(QStringLiteral("Gerar"))));
    QTest::keyClick(g, Qt::Key_Space);
    // Leaving the row posts it: the period is whole months from then on.
    QTest::keyClick(g, Qt::Key_Down);
    formteste::Processar();
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("CompetenciaInicio"))->AsDate(), InicioDoMes(mes));
    EXPECT_EQ(t->FieldByName(QStringLiteral("CompetenciaFim"))->AsDate(), FimDoMes(mes));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Imposto"))->AsString(), QStringLiteral("ICMS")) << "read-only";
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Gerar"))->AsBoolean());
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), {}, false);
        f->BtnOkClick();
    }
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // Read on another session.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT_WS('|', competenciaInicio, competenciaFim, dtVencimento, valor) FROM "
                                   "impostos_gerados WHERE idPessoa = %1 AND idImposto = 801 AND dtGeracao IS NOT NULL")
                        .arg(Cliente))
                  .toString(),
              QStringList({InicioDoMes(mes).toString(Qt::ISODate), FimDoMes(mes).toString(Qt::ISODate),
                           vencimento.toString(Qt::ISODate), QStringLiteral("1234.56")})
                  .join('|'));
    EXPECT_EQ(Valor(QStringLiteral("SELECT HEX(obs) FROM impostos_gerados WHERE idPessoa = %1 AND idImposto = 801")
                        .arg(Cliente))
                  .toString(),
              QString::fromLatin1(obs.toUtf8().toHex().toUpper()));
    f.reset();
    formteste::Processar();
}

// An observation typed first, before any cell: the window's own grid posts
// it as the operator moves, by a click on another row and by the arrow key,
// and "Alterar Competência" goes over the rows with it; no box is shown, and
// every row keeps the observation typed on it.
TEST_F(GeracaoForm, ObservacaoDigitadaAntesDaGradeSegueComAJanela)
{
    auto f = Ativo();
    data::MemTable *t = f->cdsImpostos;
    ASSERT_EQ(t->RecordCount(), 2);
    TGradeDados *g = f->DBGridEx1;
    const auto obs = [t](int linha) {
        t->SetRecNo(linha + 1);
        return t->FieldByName(QStringLiteral("Obs"))->AsString();
    };
    const auto digitar = [&](const QString &texto) {
        f->mmObs->setFocus();
        f->mmObs->moveCursor(QTextCursor::End);
        QTest::keyClicks(f->mmObs, texto);
        ASSERT_EQ(t->State(), data::DataSetState::Edit) << "the memo began the edit";
    };
    const auto linhaDaGrade = [g](int linha) { return g->visualRect(g->model()->index(linha, 0)).center(); };

    g->setCurrentIndex(g->model()->index(0, 0));
    const struct {
        const char *como, *texto;
        std::function<void()> mover;
        int linha;
    } movimentos[] = {
        {"a click on the second row", "PAGAR NO BANCO",
         [&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, linhaDaGrade(1)); }, 1},
        {"the up arrow", "GUIA POR E-MAIL",
         [g] {
             g->setFocus();
             QTest::keyClick(g, Qt::Key_Up);
         },
         0},
        {"the down arrow", " HOJE",
         [g] {
             g->setFocus();
             QTest::keyClick(g, Qt::Key_Down);
         },
         1},
    };
    for (const auto &m : movimentos) {
        SCOPED_TRACE(m.como);
        digitar(QString::fromUtf8(m.texto));
        {
            ScriptedPrompts nenhum;
            m.mover();
            formteste::Processar();
        }
        EXPECT_EQ(g->currentIndex().row(), m.linha);
        EXPECT_EQ(t->State(), data::DataSetState::Browse);
        EXPECT_EQ(t->RecNo(), m.linha + 1);
    }

    digitar(QStringLiteral(" ATE SEXTA"));
    const QDate base = QDate::currentDate().addMonths(-3);
    {
        ScriptedPrompts prompts;
        prompts.ExpectInput(QStringLiteral("Informe a nova data base."), base.toString(QStringLiteral("dd/MM/yyyy")));
        QTest::mouseClick(f->btnAlterarCompetencia, Qt::LeftButton);
        formteste::Processar();
        EXPECT_EQ(prompts.Shown().size(), 1);
    }
    EXPECT_EQ(t->State(), data::DataSetState::Browse);
    EXPECT_EQ(obs(0), QStringLiteral("PAGAR NO BANCO HOJE"));
    EXPECT_EQ(obs(1), QStringLiteral("GUIA POR E-MAIL ATE SEXTA"));
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("CompetenciaInicio"))->AsDate(), InicioDoMes(base.addMonths(-1)))
        << "ICMS, monthly of the previous period, from the new base";
    f.reset();
    formteste::Processar();
}

// The value cell typed key by key from the office's table of amounts, a
// point as the decimal mark included: generated as meant, or refused in its
// cell with the reader's message; read on another session.
TEST_F(GeracaoForm, ValorDigitadoNaGradeComoNoBrasil)
{
    for (const valoresdigitados::Caso &caso : valoresdigitados::Casos()) {
        SCOPED_TRACE(caso.Teclas.toStdString());
        Rodar({QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente)});
        auto f = Ativo();
        data::MemTable *t = f->cdsImpostos;
        ASSERT_EQ(t->RecordCount(), 2);
        if (caso.Gravado.isEmpty()) {
            // The box takes the focus from the cell as on a desktop: one box,
            // and the cell keeps what was typed for correction.
            ScriptedPrompts prompts;
            prompts.ComoJanelaModal().ExpectMessage(valoresdigitados::Recusa(QStringLiteral("Valor")));
            QLineEdit *aberto = Digitar(*f, 0, QStringLiteral("valor"), caso.Teclas);
            ASSERT_NE(aberto, nullptr) << "refused in the cell: its editor stays open";
            EXPECT_EQ(aberto->text().toStdString(), caso.Teclas.toStdString());
            EXPECT_EQ(prompts.Shown().size(), 1);
            QTest::keyClick(aberto, Qt::Key_Escape);
            formteste::Processar();
            t->First();
            EXPECT_EQ(t->FieldByName(QStringLiteral("valor"))->AsCurrency(), Currency());
        } else {
            EXPECT_EQ(Digitar(*f, 0, QStringLiteral("valor"), caso.Teclas), nullptr);
            t->First();
            f->Alternar(QStringLiteral("Gerar"));
            ScriptedPrompts prompts;
            prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
            prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), {}, false);
            f->BtnOkClick();
            EXPECT_EQ(Valor(QStringLiteral("SELECT valor FROM impostos_gerados WHERE idPessoa = %1 AND idImposto = 801 "
                                           "AND dtGeracao IS NOT NULL")
                                .arg(Cliente))
                          .toString()
                          .toStdString(),
                      caso.Gravado.toStdString());
        }
        f.reset();
        formteste::Processar();
    }
}

// A value the field refuses, left by a click on another cell or by an arrow
// key, is kept as Tab and Enter keep it: one message, and the cell stays
// open with the typed text and the focus; the stored value is untouched.
TEST_F(GeracaoForm, ValorRecusadoFicaNaCelulaAoClicarOuComSeta)
{
    const QString texto = QStringLiteral("2345.678");
    // 0: a click on another cell; -1: a click on "Gerar", which then asks nothing.
    for (const int saida : {int(Qt::Key_Down), int(Qt::Key_Up), int(Qt::Key_PageDown), 0, -1}) {
        SCOPED_TRACE(saida);
        auto f = Ativo();
        TGradeDados *g = f->DBGridEx1;
        const int coluna = g->DatasetModel()->ColumnOfField(QStringLiteral("valor"));
        const int linha = saida == Qt::Key_Up ? 1 : 0;
        QApplication::setActiveWindow(g->window());
        g->setFocus();
        g->setCurrentIndex(g->model()->index(linha, coluna));
        QTest::keyClick(g, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor && g->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        {
            ScriptedPrompts prompts;
            prompts.ComoJanelaModal().ExpectMessage(valoresdigitados::Recusa(QStringLiteral("Valor")));
            if (saida == 0)
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                  g->visualRect(g->model()->index(1 - linha, coluna)).center());
            else if (saida == -1)
                QTest::mouseClick(f->BtnOk, Qt::LeftButton);
            else
                QTest::keyClick(editor, Qt::Key(saida));
            formteste::Processar();
            EXPECT_EQ(prompts.Shown().size(), 1);
        }
        ASSERT_EQ(QApplication::focusWidget(), editor) << "the cell stays open with the focus";
        EXPECT_EQ(editor->text(), texto);
        EXPECT_EQ(g->currentIndex().row(), linha);
        QTest::keyClick(editor, Qt::Key_Escape);
        formteste::Processar();
        f->cdsImpostos->SetRecNo(linha + 1);
        EXPECT_EQ(f->cdsImpostos->FieldByName(QStringLiteral("valor"))->AsCurrency(), Currency());
        f.reset();
        formteste::Processar();
    }
}

// "Alterar Competência" says why it refuses a date and asks again with it;
// it proposes the base the rows are on, so that typing today brings them
// back; the protocol's month proposed is the rows'. "Gerar" with nothing
// marked says it will generate nothing, and "Não" writes nothing.
TEST_F(GeracaoForm, PerguntasDizemPorQueEPropoemOMesDasLinhas)
{
    auto f = Ativo();
    data::MemTable *t = f->cdsImpostos;
    const QDate hoje = QDate::currentDate(), base = hoje.addMonths(-1);
    const auto inicioIcms = [t] {
        t->First();
        return t->FieldByName(QStringLiteral("CompetenciaInicio"))->AsDate();
    };
    const auto alterar = [&](const QStringList &respostas) {
        ScriptedPrompts prompts;
        for (const QString &r : respostas) {
            prompts.ExpectInput(QStringLiteral("Informe a nova data base."), r);
            if (!QDate::fromString(r, QStringLiteral("dd/MM/yyyy")).isValid())
                prompts.ExpectMessage(QStringLiteral("Data inválida: \"%1\".").arg(r));
        }
        QTest::mouseClick(f->btnAlterarCompetencia, Qt::LeftButton);
        return prompts.Shown();
    };
    QList<ui::PromptRequest> vistos =
        alterar({QStringLiteral("31/11/2026"), base.toString(QStringLiteral("dd/MM/yyyy"))});
    ASSERT_EQ(vistos.size(), 3);
    EXPECT_EQ(vistos[0].Value, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(vistos[2].Value, QStringLiteral("31/11/2026")) << "asked again with what was typed";
    EXPECT_EQ(inicioIcms(), InicioDoMes(base.addMonths(-1)));

    const QString meus = QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente);
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Nenhum imposto está marcado em \"Gerar\": nenhum será gerado"), ui::IdNo);
        f->BtnOkClick();
    }
    EXPECT_EQ(Valor(meus).toInt(), 0);

    // The protocol is proposed the month the marked row is of.
    f->Alternar(QStringLiteral("Gerar"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), {}, false);
        f->BtnOkClick();
        EXPECT_EQ(prompts.Shown().value(1).Value, base.addMonths(-1).toString(QStringLiteral("MM/yyyy")));
    }
    EXPECT_EQ(Valor(meus + " AND dtGeracao IS NOT NULL").toInt(), 1);

    // Proposed now: the base the rows are on; today brings them back.
    vistos = alterar({hoje.toString(QStringLiteral("dd/MM/yyyy"))});
    EXPECT_EQ(vistos.value(0).Value, base.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(inicioIcms(), InicioDoMes(hoje.addMonths(-1)));
    f.reset();
    formteste::Processar();
}

// A competence emptied in its cell is refused at "Gerar", naming the tax,
// before anything is asked or written; what was typed stays in the grid.
TEST_F(GeracaoForm, CompetenciaApagadaNaCelulaERecusadaAoGerar)
{
    auto f = Ativo();
    data::MemTable *t = f->cdsImpostos;
    ASSERT_EQ(t->RecordCount(), 2);
    const QString meus = QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente);
    const auto campo = [t](int linha, const char *nome) {
        t->SetRecNo(linha + 1);
        return t->FieldByName(QString::fromLatin1(nome));
    };
    EXPECT_EQ(Digitar(*f, 0, QStringLiteral("valor"), QStringLiteral("321,09")), nullptr);
    f->Alternar(QStringLiteral("Gerar"));
    for (const char *celula : {"CompetenciaFim", "CompetenciaInicio"}) {
        SCOPED_TRACE(celula);
        const QDate antes = campo(1, celula)->AsDate();
        EXPECT_EQ(Digitar(*f, 1, QString::fromLatin1(celula), QString()), nullptr);
        EXPECT_TRUE(campo(1, celula)->IsNull());
        {
            ScriptedPrompts prompts;
            prompts.ExpectMessage(QStringLiteral("Informe a competência %1 do imposto IRPJ.")
                                      .arg(QLatin1String(celula) == "CompetenciaFim" ? "final" : "inicial"));
            f->BtnOkClick();
            EXPECT_EQ(prompts.Shown().value(0).Flags, ui::MbIconError);
        }
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
        EXPECT_EQ(Valor(meus).toInt(), 0) << "nothing written";
        const QModelIndex atual = f->DBGridEx1->currentIndex();
        EXPECT_EQ(atual.row(), 1);
        EXPECT_EQ(f->DBGridEx1->CampoDaColuna(atual.column()), QLatin1String(celula)) << "the cell to correct";
        EXPECT_EQ(campo(0, "valor")->AsCurrency(), Currency::FromString("321.09")) << "what was typed stays";
        EXPECT_TRUE(campo(0, "Gerar")->AsBoolean());
        EXPECT_EQ(Digitar(*f, 1, QString::fromLatin1(celula), antes.toString("dd/MM/yyyy")), nullptr);
    }
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), {}, false);
        f->BtnOkClick();
    }
    EXPECT_EQ(Valor(meus).toInt(), 2);
    EXPECT_EQ(Valor(meus + " AND idImposto = 801 AND valor = 321.09 AND dtGeracao IS NOT NULL").toInt(), 1);
    f.reset();
    formteste::Processar();
}

// What the operator changed in the grid goes only on "Sim", whatever closes
// the window (its close button, Ctrl+F4, the log-off): a value typed, a mark
// flipped, a cell still being typed into. The proposal left as it came, or
// "Sair", closes without a word. Nothing is generated.
TEST_F(GeracaoForm, AlteracaoNaoGeradaSoSaiComSimQuandoAJanelaFecha)
{
    const auto abrir = [] {
        auto *f = qobject_cast<TfrmGeracaoImpostos *>(
            MDI->CriaForm(TFormClass::Of<TfrmGeracaoImpostos>(QStringLiteral("TfrmGeracaoImpostos"))));
        formteste::Processar();
        return QPointer<TfrmGeracaoImpostos>(f);
    };
    const auto janela = [](QWidget *f) { return qobject_cast<QMdiSubWindow *>(f->parentWidget()); };
    // What the grid shows, the text of a cell being typed into included.
    const auto grade = [](TfrmGeracaoImpostos &f) {
        QStringList textos;
        for (int r = 0; r < f.cdsImpostos->DisplayRowCount(); ++r)
            for (const auto &campo : f.cdsImpostos->Fields())
                textos << f.cdsImpostos->DisplayTextAt(r, campo->Index());
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()); e && f.isAncestorOf(e))
            textos << e->text();
        return textos;
    };
    const QString pergunta = QStringLiteral("Deseja sair sem salvar as alterações?");
    const QString meus = QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente);
    const int gerados = Valor(meus).toInt();
    {
        ScriptedPrompts prompts;
        QPointer<TfrmGeracaoImpostos> f = abrir();
        ASSERT_TRUE(f);
        EXPECT_TRUE(janela(f)->close()) << "the proposal untouched";
        formteste::Processar();
        EXPECT_FALSE(f);
    }
    const struct {
        const char *Caso;
        std::function<void(TfrmGeracaoImpostos &)> Alterar;
        bool Sair; // left at the end by its own "Sair"
    } casos[] = {
        {"valor", [](TfrmGeracaoImpostos &g) { EXPECT_EQ(Digitar(g, 0, QStringLiteral("valor"), "9,99"), nullptr); },
         false},
        {"Gerar", [](TfrmGeracaoImpostos &g) { g.Alternar(QStringLiteral("Gerar")); }, false},
        {"celula aberta",
         [](TfrmGeracaoImpostos &g) {
             TGradeDados *d = g.DBGridEx1;
             QApplication::setActiveWindow(d->window());
             d->setFocus();
             d->setCurrentIndex(d->model()->index(1, d->DatasetModel()->ColumnOfField(QStringLiteral("valor"))));
             QTest::keyClick(d, Qt::Key_F2);
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
         },
         false},
        {"Sair", [](TfrmGeracaoImpostos &g) { g.Alternar(QStringLiteral("Gerar")); }, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Caso);
        ScriptedPrompts prompts;
        QPointer<TfrmGeracaoImpostos> f = abrir();
        ASSERT_TRUE(f);
        c.Alterar(*f);
        const QStringList alterada = grade(*f);
        prompts.ExpectMessage(pergunta, ui::IdNo);
        EXPECT_FALSE(janela(f)->close());
        formteste::Processar();
        ASSERT_TRUE(f) << "\"Não\" keeps the window";
        EXPECT_EQ(prompts.Pending(), 0);
        EXPECT_EQ(grade(*f), alterada) << "what was typed stays";
        if (c.Sair) {
            f->Clicar(f->BtnSair);
        } else {
            prompts.ExpectMessage(pergunta, ui::IdYes);
            EXPECT_TRUE(janela(f)->close());
        }
        formteste::Processar();
        EXPECT_FALSE(f);
        EXPECT_EQ(prompts.Pending(), 0);
    }
    EXPECT_EQ(Valor(meus).toInt(), gerados) << "nothing generated";
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

} // namespace
