// Work-item windows opened from the program's menu keep the kind they were
// opened with: whatever entries of another kind are chosen meanwhile, each
// window's caption, rows, print and the records added from it are of that
// one kind, and an entry of another kind for a window already open says so.
#include "FormTeste.h"
#include "JanelaPrograma.h"
#include "PrincipalTeste.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "MainMenuEx.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UFiltrosRelatorioProcessos.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UPrincipal.h"
#include "UfchCriaProcessos.h"
#include "UfchProcessosBase.h"
#include "UfmdCriaProcessos.h"
#include "UfrmManutencaoProcessos.h"
#include "UfrmProcessosAnalitico.h"
#include "UfrmTrocaProcessos.h"
#include "UlstCriaProcessos.h"
#include "UlstProcessosBase.h"
#include "UrptProcessos.h"
#include "UrptProcessosAnalitico.h"
#include "UrptProcessosPorProprietario.h"
#include "Visualizar.h"

#include <QAction>
#include <QBarSet>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

QWidget *NaFrente()
{
    formteste::Processar();
    QMdiSubWindow *s = JanelaDoPrograma()->Area->activeSubWindow();
    return s ? s->widget() : nullptr;
}

template <class T> T *Janela(const char *classe)
{
    return dynamic_cast<T *>(JanelaDoPrograma()->Aberto(QString::fromLatin1(classe)));
}

QSet<QString> Valores(const QStringList &l)
{
    return QSet<QString>(l.begin(), l.end());
}

// The values of a column over every row of a dataset.
QStringList Coluna(data::DataSet &d, const QString &campo)
{
    QStringList v;
    const int c = d.FieldByName(campo)->Index();
    for (int r = 0; r < d.DisplayRowCount(); ++r)
        v << d.ValueAt(r, c).toString();
    return v;
}

// The refusal of an entry for the sake of the open window of that caption.
QString ATelaNaoAbre(const QString &aberta)
{
    return QStringLiteral("A tela não pode ser aberta porque a tela \"") + aberta + QStringLiteral("\" está aberta.");
}

// One work item of each kind, by the logged-in master, owned by an operator of
// their own (in a sector that takes work items), each with an item of a
// template of its kind and a creation row this month.
struct Semeados {
    int Dono = 0;
    int ModeloProcesso = 0, ModeloObrigacao = 0;
};

Semeados Semear()
{
    JanelaDoPrograma();
    RodarComoOutroPosto({QStringLiteral("DELETE FROM processos WHERE descricao LIKE 'TIPO %'"),
                         QStringLiteral("DELETE FROM processos_base WHERE descricao LIKE 'TIPO %'")});
    Semeados s;
    s.Dono = ValorComoOutroPosto(QStringLiteral("SELECT idOperador FROM acesso_operadores WHERE login = 'dono.tipos'"))
                 .toInt();
    if (s.Dono == 0)
        s.Dono = principalteste::Operador(QStringLiteral("dono.tipos"), QStringLiteral("d1"));
    const int criador = ValorComoOutroPosto(QStringLiteral("SELECT idOperador FROM acesso_operadores WHERE login = "
                                                           "'chefe'"))
                            .toInt();
    data::Connection *c = &principalteste::Banco();
    const auto modelo = [&](int tipo, const QString &descricao) {
        c->Exec(QStringLiteral("INSERT INTO processos_base (tipoProcesso, descricao, praso) VALUES (%1, '%2', 1)")
                    .arg(tipo)
                    .arg(descricao));
        return int(c->LastInsertId());
    };
    if (ValorComoOutroPosto(
            QStringLiteral("SELECT COUNT(*) FROM setores_por_operador WHERE idOperador = %1").arg(s.Dono))
            .toInt() == 0) {
        c->Exec(QStringLiteral("INSERT INTO setores (nome) VALUES ('TIPO SETOR')"));
        c->Exec(QStringLiteral("INSERT INTO setores_por_operador (idOperador, idSetor, processos) VALUES (%1, %2, 1)")
                    .arg(s.Dono)
                    .arg(c->LastInsertId()));
    }
    s.ModeloProcesso = modelo(0, QStringLiteral("TIPO MODELO DE PROCESSO"));
    s.ModeloObrigacao = modelo(2, QStringLiteral("TIPO MODELO DE OBRIGACAO"));
    for (const auto &[tipo, base, nome] : {std::tuple{0, s.ModeloProcesso, QStringLiteral("TIPO PROCESSO")},
                                           std::tuple{2, s.ModeloObrigacao, QStringLiteral("TIPO OBRIGACAO")}}) {
        c->Exec(QStringLiteral("INSERT INTO processos (tipoProcesso, idCriador, idProprietario, descricao) VALUES "
                               "(%1, %2, %3, '%4')")
                    .arg(tipo)
                    .arg(criador)
                    .arg(s.Dono)
                    .arg(nome));
        const qint64 id = qint64(c->LastInsertId());
        c->Exec(QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, idProcessoBase, descricao, praso, "
                               "dtPrazo) VALUES (%1, 1, %2, 'ITEM %3', 1, NOW() + INTERVAL 1 DAY)")
                    .arg(id)
                    .arg(base)
                    .arg(nome));
        c->Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES (%1, %2, 1)")
                    .arg(id)
                    .arg(criador));
    }
    c->Commit();
    return s;
}

} // namespace

// Processos > Processos, Processos > Processos Base, then Obrigações >
// Transferência de Obrigações: the two lists keep listing processes, also
// when filtered again, and what "Adicionar" stores from them is a process and
// a process template. The obligation entries of the lists' own classes are
// refused with a word and show the open window. The transfer window lists
// obligations, and keeps them when Transferência de Processos is chosen. The
// maintenance form of processes lists processes after an obligations entry.
TEST(TiposDeProcesso, ListasFichasETransferenciaFicamNoTipoComQueAbriram)
{
    const Semeados s = Semear();
    ScriptedPrompts p;
    EscolherNoMenu({QStringLiteral("Processos"), QStringLiteral("Processos")});
    QPointer<TlstCriaProcessos> lista = Janela<TlstCriaProcessos>("TlstCriaProcessos");
    ASSERT_TRUE(lista);
    EscolherNoMenu({QStringLiteral("Processos"), QStringLiteral("Processos Base")});
    QPointer<TlstProcessosBase> modelos = Janela<TlstProcessosBase>("TlstProcessosBase");
    ASSERT_TRUE(modelos);
    EscolherNoMenu({QStringLiteral("Obrigações"), QStringLiteral("Transferência de Obrigações")});
    QPointer<TfrmTrocaProcessos> troca = Janela<TfrmTrocaProcessos>("TfrmTrocaProcessos");
    ASSERT_TRUE(troca);
    EXPECT_EQ(troca->windowTitle(), QStringLiteral("Transferência de Obrigações"));

    p.ExpectMessage(ATelaNaoAbre(QStringLiteral("Lista de processos Base")));
    EscolherNoMenu({QStringLiteral("Obrigações"), QStringLiteral("Obrigações Base")});
    EXPECT_EQ(NaFrente(), modelos.data()) << "the open window is shown";
    p.ExpectMessage(ATelaNaoAbre(QStringLiteral("Transferência de Obrigações")));
    EscolherNoMenu({QStringLiteral("Processos"), QStringLiteral("Transferência de Processos")});
    EXPECT_EQ(NaFrente(), troca.data());
    EXPECT_EQ(p.Pending(), 0);

    // The transfer, filtered again, lists the obligation alone.
    troca->cbFuncionario->SetIndexByCode(QString::number(s.Dono), 0);
    troca->Filtrar();
    EXPECT_EQ(troca->windowTitle(), QStringLiteral("Transferência de Obrigações"));
    EXPECT_EQ(Coluna(*troca->zqProcessos, QStringLiteral("descricao")), QStringList{QStringLiteral("TIPO OBRIGACAO")});
    FecharDoPrograma(troca);

    // The template list: its caption and rows, and a template added from it.
    EXPECT_EQ(modelos->windowTitle(), QStringLiteral("Lista de processos Base"));
    EXPECT_TRUE(
        Coluna(*DM1->zqProcessosBase, QStringLiteral("descricao")).contains(QStringLiteral("TIPO MODELO DE PROCESSO")));
    EXPECT_FALSE(Coluna(*DM1->zqProcessosBase, QStringLiteral("descricao"))
                     .contains(QStringLiteral("TIPO MODELO DE OBRIGACAO")));
    EXPECT_EQ(Valores(Coluna(*DM1->zqProcessosBase, QStringLiteral("tipoProcesso"))), QSet<QString>{"0"});
    QTest::mouseClick(modelos->BtnAdd, Qt::LeftButton);
    formteste::Processar();
    QPointer<TfchProcessosBase> modelo = dynamic_cast<TfchProcessosBase *>(MDI->FormCriado());
    ASSERT_TRUE(modelo);
    EXPECT_EQ(modelo->windowTitle(), QStringLiteral("Ficha de Processos Base"));
    EXPECT_FALSE(modelo->pnlObrigacoes->isVisibleTo(modelo));
    modelo->DBMemo1->setFocus();
    QTest::keyClicks(modelo->DBMemo1, QStringLiteral("TIPO MODELO NOVO"));
    p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
    QTest::mouseClick(modelo->BtnOk, Qt::LeftButton);
    formteste::Processar();
    EXPECT_TRUE(modelo.isNull());
    EXPECT_EQ(
        ValorComoOutroPosto(QStringLiteral("SELECT GROUP_CONCAT(tipoProcesso) FROM processos_base WHERE descricao "
                                           "= 'TIPO MODELO NOVO'"))
            .toString(),
        QStringLiteral("0"));
    FecharDoPrograma(modelos);

    // The creation list, filtered again: processes only; a work item added
    // from it is created, stored and written down as a process.
    lista->dtpInicio->SetDate(QDate::currentDate().addDays(-7));
    formteste::Processar();
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lista de Criação de Processos"));
    const QStringList descricoes = Coluna(*DM1->zqProcessos, QStringLiteral("descricao"));
    EXPECT_TRUE(descricoes.contains(QStringLiteral("TIPO PROCESSO")));
    EXPECT_FALSE(descricoes.contains(QStringLiteral("TIPO OBRIGACAO")));
    EXPECT_EQ(Valores(Coluna(*DM1->zqProcessos, QStringLiteral("tipoProcesso"))), QSet<QString>{"0"});
    QTest::mouseClick(lista->BtnAdd, Qt::LeftButton);
    formteste::Processar();
    QPointer<TfmdCriaProcessos> ficha = dynamic_cast<TfmdCriaProcessos *>(MDI->FormCriado());
    ASSERT_TRUE(ficha);
    EXPECT_EQ(ficha->windowTitle(), QStringLiteral("Ficha de Criação de Processos"));
    ficha->dbeDescricao->setFocus();
    QTest::keyClicks(ficha->dbeDescricao, QStringLiteral("TIPO CRIADO NA LISTA"));
    ficha->cbProprietario->SetIndexByCode(QString::number(s.Dono), 0);
    {
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        QTest::mouseClick(ficha->BtnAdd, Qt::LeftButton);
        formteste::Processar();
        QPointer<TfchCriaProcessos> item = dynamic_cast<TfchCriaProcessos *>(MDI->FormCriado());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->windowTitle(), QStringLiteral("Ficha de Itens de Processos"));
        DM1->zqProcessosItens->FieldByName("idProcessoBase")->SetAsInteger(s.ModeloProcesso);
        QTest::mouseClick(item->BtnOk, Qt::LeftButton);
        formteste::Processar();
    }
    QTest::mouseClick(ficha->BtnOk, Qt::LeftButton);
    formteste::Processar();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(p.Pending(), 0);
    EXPECT_EQ(
        ValorComoOutroPosto(QStringLiteral("SELECT CONCAT(p.tipoProcesso, ' ', COUNT(h.idProcessoHistorico)) FROM "
                                           "processos p JOIN processos_historico h ON h.idProcesso = p.idProcesso "
                                           "AND h.status = 1 WHERE p.descricao = 'TIPO CRIADO NA LISTA' GROUP BY "
                                           "p.idProcesso"))
            .toString(),
        QStringLiteral("0 1"));
    FecharDoPrograma(lista);

    // The maintenance form, filtered again after an obligations entry: processes only.
    EscolherNoMenu({QStringLiteral("Processos"), QStringLiteral("Manutenção de Processos")});
    QPointer<TfrmManutencaoProcessos> manutencao = Janela<TfrmManutencaoProcessos>("TfrmManutencaoProcessos");
    ASSERT_TRUE(manutencao);
    EscolherNoMenu({QStringLiteral("Obrigações"), QStringLiteral("Transferência de Obrigações")});
    FecharDoPrograma(Janela<TfrmTrocaProcessos>("TfrmTrocaProcessos"));
    manutencao->edtProprietario->setText(QStringLiteral("[%1] DONO").arg(s.Dono));
    manutencao->cbFuncionarioChange();
    EXPECT_EQ(manutencao->windowTitle(), QStringLiteral("Manutenção de Processos"));
    EXPECT_EQ(Valores(Coluna(*DM1->zqProcessos, QStringLiteral("descricao"))),
              (QSet<QString>{QStringLiteral("TIPO PROCESSO"), QStringLiteral("TIPO CRIADO NA LISTA")}));
    EXPECT_EQ(p.Pending(), 0);
    FecharDoPrograma(manutencao);
}

// Each report and the chart opened for processes, then an entry of another
// kind chosen (the same window's refused with a word, another window's
// opened): the window keeps its caption, and what it prints or draws counts
// the processes alone.
TEST(TiposDeProcesso, RelatoriosEGraficoFicamNoTipoComQueAbriram)
{
    const Semeados s = Semear();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    const auto semVisualizador = qScopeGuard([] { rpt::SetVisualizador({}); });
    const QString analiticos = QStringLiteral(" Analíticos");
    const QString nome =
        ValorComoOutroPosto(
            QStringLiteral("SELECT nomeExibicao FROM acesso_operadores WHERE idOperador = %1").arg(s.Dono))
            .toString();
    DM1->zqProcessos->Close(); // the report entry waits while the shared process query is open
    const struct {
        const char *Classe, *Entrada, *Legenda;
    } casos[] = {{"TrptProcessos", "", "Relatório de Processos"},
                 {"TrptProcessosPorProprietario", " por Proprietários", "Processos por proprietário"},
                 {"TrptProcessosAnalitico", " Analíticos", "Processos Analítico"},
                 {"TfrmProcessosAnalitico", " Analíticos - Gráfico", "Processos Analítico - Gráfico"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Classe);
        const QString sufixo = QString::fromUtf8(c.Entrada);
        ScriptedPrompts p;
        EscolherNoMenu(
            {QStringLiteral("Processos"), QStringLiteral("Relatório"), QStringLiteral("Processos") + sufixo});
        QPointer<QWidget> janela = JanelaDoPrograma()->Aberto(QString::fromLatin1(c.Classe));
        ASSERT_TRUE(janela);
        const QString legenda = QString::fromUtf8(c.Legenda);
        EXPECT_EQ(janela->windowTitle(), legenda);
        // Another kind's entry of another window, then of this one.
        const QString outra = sufixo == analiticos ? QStringLiteral(" por Proprietários") : analiticos;
        EscolherNoMenu(
            {QStringLiteral("Obrigações"), QStringLiteral("Relatório"), QStringLiteral("Obrigações") + outra});
        QPointer<QWidget> outraJanela = NaFrente();
        EXPECT_NE(outraJanela.data(), janela.data());
        EXPECT_EQ(TipoProcessoAtual, 2);
        p.ExpectMessage(ATelaNaoAbre(legenda));
        EscolherNoMenu(
            {QStringLiteral("Obrigações"), QStringLiteral("Relatório"), QStringLiteral("Obrigações") + sufixo});
        EXPECT_EQ(NaFrente(), janela.data());
        EXPECT_EQ(janela->windowTitle(), legenda);
        FecharDoPrograma(outraJanela);

        if (auto *grafico = dynamic_cast<TfrmProcessosAnalitico *>(janela.data())) {
            grafico->Filtros->IdResponsavel = s.Dono;
            QTest::mouseClick(grafico->btnCalcularGrafico, Qt::LeftButton);
            EXPECT_EQ(grafico->Series[0]->at(0), 1) << "the process's item alone";
        } else if (auto *r = dynamic_cast<TrptFiltrado *>(janela.data())) {
            if (auto *rp = dynamic_cast<TrptProcessos *>(r))
                rp->Filtros->IdResponsavel = s.Dono;
            else if (auto *ra = dynamic_cast<TrptProcessosAnalitico *>(r))
                ra->Filtros->IdResponsavel = s.Dono;
            QFile::remove(pdf);
            QTest::mouseClick(r->findChild<QPushButton *>(QStringLiteral("BtnPrint")), Qt::LeftButton);
            formteste::Processar();
            const QString texto = rpttest::TextoPdf(pdf);
            EXPECT_TRUE(texto.contains(legenda)) << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("OBRIGACAO"))) << texto.toStdString();
            if (!dynamic_cast<TrptProcessosPorProprietario *>(r))
                EXPECT_TRUE(texto.contains(QStringLiteral("TIPO PROCESSO"))) << texto.toStdString();
            else // pending, open, concluded, closed: the process alone is pending
                EXPECT_TRUE(texto.simplified().contains(nome + QStringLiteral(" 1 0 0 0"))) << texto.toStdString();
        }
        EXPECT_EQ(p.Pending(), 0);
        FecharDoPrograma(janela);
    }
    TipoProcessoAtual = 0;
}

// An operator whose profile lacks "Marcar como lido (L)" meets the refusal to
// conclude an unread work item: it says which right is missing, where the
// rights editor has it and who grants it. Once read, concluding goes on.
TEST(TiposDeProcesso, ConcluirSemDireitoDeLerDizQualDireitoFaltaEQuemConcede)
{
    const Semeados s = Semear();
    TfrmPrincipal *w = JanelaDoPrograma();
    const int perfil =
        ValorComoOutroPosto(QStringLiteral("SELECT idOperador FROM acesso_operadores WHERE login = 'PERFIL LEITURA'"))
            .toInt();
    RodarComoOutroPosto(
        {QStringLiteral("UPDATE acesso_operadores SET idGrupoOperadores = %1 WHERE idOperador = %2")
             .arg(perfil > 0 ? perfil
                             : principalteste::Operador(QStringLiteral("PERFIL LEITURA"), QString(), 0, false, true))
             .arg(s.Dono)});
    const qint64 processo = ValorComoOutroPosto(QStringLiteral("SELECT idProcesso FROM processos WHERE descricao = "
                                                               "'TIPO PROCESSO'"))
                                .toLongLong();
    for (QWidget *f : MDI->Abertos())
        FecharDoPrograma(f);
    w->loginLogoutClick();
    formteste::Processar();
    {
        // The log-in's reminders of the owner's open work: "Não" to each.
        testsupport::OperadorSemServidor lembretes;
        lembretes.Resposta = ui::IdNo;
        principalteste::Entrar(*w, QStringLiteral("dono.tipos"), QStringLiteral("d1"));
        formteste::Processar();
    }
    {
        ScriptedPrompts p;
        EscolherNoMenu({QStringLiteral("Processos"), QStringLiteral("Manutenção de Processos")});
        QPointer<TfrmManutencaoProcessos> f = Janela<TfrmManutencaoProcessos>("TfrmManutencaoProcessos");
        ASSERT_TRUE(f);
        ASSERT_TRUE(DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), processo));
        EXPECT_FALSE(f->btnMarcarComoLido->isEnabled());
        p.ExpectMessage(QStringLiteral("O processo não foi lido."));
        f->Clicar(f->btnConcluir);
        ASSERT_EQ(p.Shown().size(), 1);
        const QString texto = p.Shown().last().Text;
        for (const char *parte : {"O processo não foi lido.", "\"Marcar como lido (L)\"", "\"Manutenção de Processos\"",
                                  "\"Acesso\"", "\"PERFIL LEITURA\""})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << " in: " << texto.toStdString();

        // Read by someone who may: concluding asks nothing more.
        RodarComoOutroPosto({QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES "
                                            "(%1, %2, 2)")
                                 .arg(processo)
                                 .arg(s.Dono)});
        f->Clicar(f->btnConcluir);
        EXPECT_EQ(ValorComoOutroPosto(QStringLiteral("SELECT COUNT(*) FROM processos_itens WHERE idProcesso = %1 AND "
                                                     "conclusao IS NOT NULL")
                                          .arg(processo))
                      .toInt(),
                  1);
        FecharDoPrograma(f);
    }
    w->loginLogoutClick();
    formteste::Processar();
    principalteste::Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    formteste::Processar();
}
