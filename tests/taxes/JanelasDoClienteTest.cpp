// The client list's "Faturamento Mensal", "Imp. Gerados" and "Gerar
// Impostos" with their window already open for another client: one window
// per kind, turned to the client asked for when it holds no typed work, else
// kept on its own client and saying so inside itself; its rows, its caption
// and the main window's title name one client, and the responsible check is
// made for the client whose window comes forward.
#include "UfrmGeracaoImposto.h"
#include "UlstImpostosGerados.h"
#include "UrptEtiquetaImpostos.h"

#include "ComboBoxEx2.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "URegistroImpostos.h"
#include "URegistroRegimes.h"
#include "UfchBase.h"
#include "UlstFaturamentoMensal.h"
#include "UlstPessoas.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

using formteste::Rodar;
using testsupport::ScriptedPrompts;

namespace
{

constexpr int Padaria = 83101, Mercado = 83102;
const QString NomePadaria = QStringLiteral("PADARIA PAO QUENTE"), NomeMercado = QStringLiteral("MERCADO BOA COMPRA");

struct JanelasDoCliente : ::testing::Test {
    void SetUp() override
    {
        formteste::Preparar();
        RegistrarFormulariosDeRegimes();
        RegistrarFormulariosDeImpostos();
        Apagar();
        Rodar(Clientes());
        // A menu bar and a title as the program's main window has: the
        // maximised child's caption then shows in the main window's title.
        if (auto *principal = qobject_cast<QMainWindow *>(formteste::Area()->window())) {
            principal->menuBar();
            principal->setWindowTitle(QStringLiteral("Escritorio"));
        }
        IdOperadorLogado = QStringLiteral("9301");
        IdSetorLogado = QStringLiteral("91");
        TipoSetorLogado = 1;
        if (DM1->zqPessoas->Editing())
            DM1->zqPessoas->Cancel();
        Lista = qobject_cast<TlstPessoas *>(MDI->CriaForm(TFormClass::Of<TlstPessoas>(QStringLiteral("TlstPessoas"))));
        ASSERT_TRUE(Lista);
        formteste::Processar();
        Lista->cbResponsavel->SetItemIndex(0);
        Lista->cbStatus->SetItemIndex(0);
        Lista->cbGruposChange();
    }
    void TearDown() override
    {
        for (QWidget *w : MDI->Abertos())
            w->close();
        formteste::Processar();
        Apagar();
        IdOperadorLogado.clear();
    }
    // Operator 9301 is responsible for both clients, 9302 for the bakery only.
    static QStringList Clientes()
    {
        const int ano = QDate::currentDate().year();
        return {QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (91, 'FISCAL')"),
                QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                               "(9301, 'rita', 'Rita', 'U', 0), (9302, 'caio', 'Caio', 'U', 0)"),
                QStringLiteral("INSERT INTO setores_por_operador (idOperador, idSetor) VALUES (9301, 91), (9302, 91)"),
                QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES "
                               "(%1, '%3', 'J', 'A'), (%2, '%4', 'J', 'A')")
                    .arg(Padaria)
                    .arg(Mercado)
                    .arg(NomePadaria, NomeMercado),
                QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES "
                               "(%1, 91, 9301), (%2, 91, 9301), (%1, 91, 9302)")
                    .arg(Padaria)
                    .arg(Mercado),
                QStringLiteral("INSERT INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, idSetor) "
                               "VALUES (83121, 'TAXA DA PADARIA', 1, 1, 91), (83122, 'TAXA DO MERCADO', 1, 1, 91)"),
                QStringLiteral("INSERT INTO impostos_por_pessoa (idPessoa, idImposto) VALUES (%1, 83121), (%2, 83122)")
                    .arg(Padaria)
                    .arg(Mercado),
                QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                               "competenciaFim, dtGeracao, dtVencimento, ocorrencia) VALUES "
                               "(831001, %1, 83121, '2026-03-01', '2026-03-31', '2026-04-01', CURDATE(), 'N'), "
                               "(831002, %2, 83122, '2026-03-01', '2026-03-31', '2026-04-01', CURDATE(), 'N')")
                    .arg(Padaria)
                    .arg(Mercado),
                QStringLiteral("INSERT INTO faturamento_mensal (idEmpresa, mesCompetencia, vVendas) VALUES "
                               "(%1, '%3-01-01', 10), (%2, '%3-02-01', 20)")
                    .arg(Padaria)
                    .arg(Mercado)
                    .arg(ano)};
    }
    static void Apagar()
    {
        Rodar({QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa IN (%1, %2)").arg(Padaria).arg(Mercado),
               QStringLiteral("DELETE FROM faturamento_mensal WHERE idEmpresa IN (%1, %2)").arg(Padaria).arg(Mercado),
               QStringLiteral("DELETE FROM impostos_por_pessoa WHERE idPessoa IN (%1, %2)").arg(Padaria).arg(Mercado),
               QStringLiteral("DELETE FROM setores_por_pessoa WHERE idPessoa IN (%1, %2)").arg(Padaria).arg(Mercado),
               QStringLiteral("DELETE FROM pessoas WHERE idPessoa IN (%1, %2)").arg(Padaria).arg(Mercado),
               QStringLiteral("DELETE FROM impostos WHERE idImposto IN (83121, 83122)"),
               QStringLiteral("DELETE FROM setores_por_operador WHERE idOperador IN (9301, 9302)"),
               QStringLiteral("DELETE FROM acesso_operadores WHERE idOperador IN (9301, 9302)")});
    }
    // The client list moved to the client, as the operator clicks its row.
    void Escolher(int aCliente) const { ASSERT_TRUE(DM1->zqPessoas->Locate(QStringLiteral("idPessoa"), aCliente)); }
    TlstPessoas *Lista = nullptr;
};

// The open windows of the class (one per kind).
QList<QWidget *> Abertas(const QString &aClasse)
{
    QList<QWidget *> r;
    for (QWidget *w : MDI->Abertos())
        if (TMDI::NomeClasse(w) == aClasse)
            r << w;
    return r;
}

// The notice at the top of the window, when shown.
QString Aviso(QWidget *aJanela)
{
    const auto *aviso = aJanela->findChild<QLabel *>(QStringLiteral("lblOutroCliente"));
    return aviso && aviso->isVisibleTo(aJanela) ? aviso->text() : QString();
}

// Read without moving: a record open over the rows keeps its place.
QString Distintos(const data::DataSet &aDados, const QString &aCampo)
{
    QSet<QString> v;
    const int campo = aDados.FieldByName(aCampo)->Index();
    for (int r = 0; r < aDados.DisplayRowCount(); ++r)
        if (const QString s = aDados.ValueAt(r, campo).toString(); !s.isEmpty())
            v << s;
    QStringList l(v.begin(), v.end());
    l.sort();
    return l.join(QLatin1Char(','));
}

struct Janela {
    const char *Classe;
    QPushButton *TlstPessoas::*Botao;
    QString Legenda;
    // What the window's rows belong to, and that of each client.
    std::function<QString(QWidget *)> Linhas;
    QString DaPadaria, DoMercado;
    // Typed work in the window (a record form open over it, a tick), and its end.
    std::function<void(QWidget *)> Ocupar, Liberar;
};

void AbrirFicha(QWidget *aLista)
{
    auto *l = dynamic_cast<TlstBase *>(aLista);
    ASSERT_TRUE(l);
    l->Clicar(l->BtnAdd);
    formteste::Processar();
    ASSERT_EQ(MDI->Dependentes(aLista).size(), 1);
}

void FecharFicha(QWidget *aLista)
{
    const QList<QWidget *> fichas = MDI->Dependentes(aLista);
    ASSERT_EQ(fichas.size(), 1);
    auto *f = qobject_cast<TfchBase *>(fichas.constFirst());
    ASSERT_TRUE(f);
    f->BtnCancel->click(); // a new record goes without a question
    formteste::Processar();
}

void Alternar(QWidget *aJanela)
{
    qobject_cast<TfrmGeracaoImpostos *>(aJanela)->Alternar(QStringLiteral("Gerar"));
}

const Janela Janelas[] = {
    {"TlstFaturamentoMensal", &TlstPessoas::Button1, QStringLiteral("Lista de faturamento mensal"),
     [](QWidget *) { return Distintos(*DM1->zqFaturamentoMensal, QStringLiteral("idEmpresa")); },
     QString::number(Padaria), QString::number(Mercado), AbrirFicha, FecharFicha},
    {"TlstImpostosGerados", &TlstPessoas::Button2, QStringLiteral("Lista de impostos gerados"),
     [](QWidget *) { return Distintos(*DM1->zqImpostosGerados, QStringLiteral("idPessoa")); }, QString::number(Padaria),
     QString::number(Mercado), AbrirFicha, FecharFicha},
    {"TfrmGeracaoImpostos", &TlstPessoas::btnGerarImpostos, QStringLiteral("Gerações de impostos"),
     [](QWidget *w) {
         return Distintos(*qobject_cast<TfrmGeracaoImpostos *>(w)->cdsImpostos, QStringLiteral("Imposto"));
     },
     QStringLiteral("TAXA DA PADARIA"), QStringLiteral("TAXA DO MERCADO"), Alternar, Alternar},
};

TEST_F(JanelasDoCliente, AJanelaAbertaMostraOClientePedidoOuDizDeQuemE)
{
    ScriptedPrompts nenhum;
    for (const Janela &j : Janelas) {
        SCOPED_TRACE(j.Classe);
        const QString classe = QString::fromLatin1(j.Classe);
        QPushButton *botao = Lista->*j.Botao;
        ASSERT_TRUE(botao->isEnabled());
        // What the operator reads: the window's rows, caption and notice, the
        // front window's notice (a record form over it comes forward in its
        // place) and the main window's title.
        const auto conferir = [&](QWidget *w, const QString &nome, const QString &linhas, const QString &pedido) {
            ASSERT_EQ(Abertas(classe), QList<QWidget *>{w}) << "one window per kind";
            EXPECT_EQ(w->windowTitle(), j.Legenda + QStringLiteral(" - ") + nome);
            EXPECT_EQ(j.Linhas(w), linhas);
            QWidget *frente = formteste::Area()->activeSubWindow()->widget();
            EXPECT_TRUE(frente == w || MDI->Dependentes(w).contains(frente));
            const QString titulo = formteste::Area()->window()->windowTitle();
            if (frente == w) {
                EXPECT_TRUE(titulo.contains(w->windowTitle())) << titulo.toStdString();
            }
            EXPECT_FALSE(titulo.contains(nome == NomePadaria ? NomeMercado : NomePadaria)) << titulo.toStdString();
            for (QWidget *onde : {w, frente}) {
                const QString aviso = Aviso(onde);
                if (pedido == nome) {
                    EXPECT_EQ(aviso, QString());
                } else {
                    EXPECT_TRUE(aviso.contains(nome) && aviso.contains(pedido)) << aviso.toStdString();
                }
            }
        };

        Escolher(Padaria);
        botao->click();
        formteste::Processar();
        const QList<QWidget *> abertas = Abertas(classe);
        ASSERT_EQ(abertas.size(), 1);
        QWidget *w = abertas.constFirst();
        conferir(w, NomePadaria, j.DaPadaria, NomePadaria);

        // Nothing typed in it: the same window turns to the client asked for.
        Escolher(Mercado);
        botao->click();
        formteste::Processar();
        conferir(w, NomeMercado, j.DoMercado, NomeMercado);

        // Work in it: it stays the market's and says so; once done, it turns.
        j.Ocupar(w);
        Escolher(Padaria);
        botao->click();
        formteste::Processar();
        conferir(w, NomeMercado, j.DoMercado, NomePadaria);
        j.Liberar(w);
        formteste::Processar();
        // The work done, its notice goes with the next move of the focus
        // (the record form closing, the operator's next click).
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisible() && !b->hasFocus()) {
                b->setFocus();
                break;
            }
        EXPECT_EQ(Aviso(w), QString());
        Escolher(Padaria);
        botao->click();
        formteste::Processar();
        conferir(w, NomePadaria, j.DaPadaria, NomePadaria);
        w->close();
        formteste::Processar();
    }
}

// "Gerar Impostos" asks about the client whose generation comes forward: the
// bakery's window kept for its typed work comes forward for its responsible
// though they are not the market's; without typed work, the market's refusal
// leaves the bakery's window as it was.
TEST_F(JanelasDoCliente, GerarImpostosConfereOClienteDaJanelaMostrada)
{
    IdOperadorLogado = QStringLiteral("9302");
    Escolher(Padaria);
    Lista->btnGerarImpostos->click();
    formteste::Processar();
    QList<QWidget *> abertas = Abertas(QStringLiteral("TfrmGeracaoImpostos"));
    ASSERT_EQ(abertas.size(), 1);
    auto *g = qobject_cast<TfrmGeracaoImpostos *>(abertas.constFirst());
    ASSERT_TRUE(g);
    g->Alternar(QStringLiteral("Gerar"));
    Escolher(Mercado);
    {
        ScriptedPrompts nenhum;
        Lista->btnGerarImpostos->click();
        formteste::Processar();
    }
    EXPECT_EQ(g->Cliente, Padaria);
    EXPECT_TRUE(Aviso(g).contains(NomePadaria)) << Aviso(g).toStdString();
    EXPECT_EQ(formteste::Area()->activeSubWindow()->widget(), g);

    g->Alternar(QStringLiteral("Gerar"));
    MDI->TrazerParaFrente(Lista);
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Apenas o Responsável gerar Impostos."));
        Lista->btnGerarImpostos->click();
        formteste::Processar();
    }
    EXPECT_EQ(formteste::Area()->activeSubWindow()->widget(), Lista) << "nothing came forward";
    EXPECT_EQ(g->Cliente, Padaria);
    EXPECT_EQ(Aviso(g), QString());
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Gerações de impostos - ") + NomePadaria);
    EXPECT_EQ(Distintos(*g->cdsImpostos, QStringLiteral("Imposto")), QStringLiteral("TAXA DA PADARIA"));
}

// The label window opened from "Imp. Gerados" is part of the list's work:
// with the bakery's labels in its print list the list stays the bakery's,
// and both windows say so; with the print list empty both turn, the label
// window's candidates becoming the market's.
TEST_F(JanelasDoCliente, EtiquetasDoClienteSeguramAListaOuTrocamComEla)
{
    Escolher(Padaria);
    Lista->Button2->click();
    formteste::Processar();
    auto *lista = qobject_cast<TlstImpostosGerados *>(Abertas(QStringLiteral("TlstImpostosGerados")).value(0));
    ASSERT_TRUE(lista);
    lista->btnEtiquetas->click();
    formteste::Processar();
    auto *etq = qobject_cast<TrptEtiquetaImpostos *>(Abertas(QStringLiteral("TrptEtiquetaImpostos")).value(0));
    ASSERT_TRUE(etq);
    etq->Clicar(etq->BtnAdicionarTodos);
    ASSERT_EQ(etq->Ids(), QList<qint64>{831001});

    ScriptedPrompts nenhum;
    Escolher(Mercado);
    Lista->Button2->click();
    formteste::Processar();
    EXPECT_EQ(lista->Cliente(), Padaria);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lista de impostos gerados - ") + NomePadaria);
    EXPECT_EQ(Distintos(*DM1->zqImpostosGerados, QStringLiteral("idPessoa")), QString::number(Padaria));
    EXPECT_EQ(etq->Ids(), QList<qint64>{831001});
    for (QWidget *w : std::initializer_list<QWidget *>{lista, etq}) {
        const QString aviso = Aviso(w);
        EXPECT_TRUE(aviso.contains(NomePadaria) && aviso.contains(NomeMercado) &&
                    aviso.contains(QStringLiteral("etiquetas")))
            << aviso.toStdString();
    }
    // What the label window adds now is still the bakery's.
    etq->Clicar(etq->BtnAdicionarTodos);
    EXPECT_EQ(etq->Ids(), QList<qint64>{831001});

    etq->Clicar(etq->BtnRemoverTodos);
    Lista->Button2->click();
    formteste::Processar();
    EXPECT_EQ(lista->Cliente(), Mercado);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lista de impostos gerados - ") + NomeMercado);
    EXPECT_EQ(Aviso(lista), QString());
    EXPECT_EQ(Aviso(etq), QString());
    // Its candidates turned with the list, before it comes forward again.
    etq->Clicar(etq->BtnAdicionarTodos);
    EXPECT_EQ(etq->Ids(), QList<qint64>{831002});
}

// The server stops while a window turns to the market: the window stays
// whole on the bakery (caption, rows, the client its actions use), comes
// forward saying so, and the error is told once; with the server back the
// same request turns it.
TEST_F(JanelasDoCliente, TrocaQueNaoLeDeixaAJanelaNoClienteQueTinha)
{
    formteste::EscritorioProprio escritorio;
    ASSERT_TRUE(escritorio.Erro().isEmpty()) << escritorio.Erro().toStdString();
    {
        auto c = escritorio.Conectar();
        for (const QString &sql : Clientes())
            c->Exec(sql);
        c->Commit();
    }
    Lista->cbGruposChange();
    for (const Janela &j : Janelas) {
        SCOPED_TRACE(j.Classe);
        QPushButton *botao = Lista->*j.Botao;
        Escolher(Padaria);
        botao->click();
        formteste::Processar();
        QWidget *w = Abertas(QString::fromLatin1(j.Classe)).value(0);
        ASSERT_TRUE(w);
        ASSERT_EQ(j.Linhas(w), j.DaPadaria);
        const QString legenda = j.Legenda + QStringLiteral(" - ") + NomePadaria;
        ASSERT_EQ(w->windowTitle(), legenda);

        Escolher(Mercado);
        ASSERT_TRUE(escritorio.Servidor().Parar());
        {
            testsupport::OperadorSemServidor operador;
            botao->click();
            formteste::Processar();
            EXPECT_GE(operador.Perguntas, 1);
            EXPECT_EQ(operador.Outras.size(), 1) << operador.Outras.join(" | ").toStdString();
        }
        EXPECT_EQ(w->windowTitle(), legenda);
        EXPECT_EQ(j.Linhas(w), j.DaPadaria);
        EXPECT_EQ(dynamic_cast<TJanelaDoCliente *>(w)->ClienteDaJanela().Id, Padaria);
        if (j.Botao != &TlstPessoas::btnGerarImpostos) { // that one asks the responsible first, and stops there
            EXPECT_TRUE(Aviso(w).contains(NomePadaria) && Aviso(w).contains(NomeMercado)) << Aviso(w).toStdString();
            EXPECT_EQ(formteste::Area()->activeSubWindow()->widget(), w);
        }

        ASSERT_TRUE(escritorio.Servidor().Iniciar()) << escritorio.Servidor().Erro().toStdString();
        {
            testsupport::OperadorSemServidor operador;
            botao->click();
            formteste::Processar();
            EXPECT_EQ(operador.Outras, QStringList());
        }
        EXPECT_EQ(w->windowTitle(), j.Legenda + QStringLiteral(" - ") + NomeMercado);
        EXPECT_EQ(j.Linhas(w), j.DoMercado);
        EXPECT_EQ(Aviso(w), QString());
        w->close();
        formteste::Processar();
    }
}

} // namespace
