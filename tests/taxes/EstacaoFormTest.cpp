// The station window driven as a scanner and an operator drive it: codes typed
// at scanner speed ending in Enter, the mode's dialog answered, the step
// recorded; wrong codes refused with nothing changed.
#include "UfchProtocolos.h"
#include "UfrmConferencia.h"
#include "UfrmDespachante.h"
#include "UfrmProtocolo.h"
#include "UfrmRetorno.h"
#include "UlstProtocolos.h"

#include "ComboBoxEx2.h"
#include "DBMemoEx.h"
#include "EditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

struct EstacaoForm : ::testing::Test {
    qint64 protocolo = 0;
    void SetUp() override
    {
        formteste::Preparar();
        Rodar({QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) "
                              "VALUES (9101, 'CAIO', 'Caio', 'U', 0), (9102, 'DORA', 'Dora', 'U', 1)"),
               QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (83000, "
                              "'FARMACIA BOA', 'J', 'A')")});
        auto c = formteste::Conectar();
        c->Exec(QStringLiteral("INSERT INTO protocolos (idPessoa, idResponsavel) VALUES (83000, 9101)"));
        protocolo = qint64(c->LastInsertId());
        c->Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                               "(%1, 9101, 1, NOW() - INTERVAL 1 HOUR)")
                    .arg(protocolo));
        c->Commit();
        IdOperadorLogado = QStringLiteral("9101");
    }
    TfrmProtocolo *Abrir(TTipo modo)
    {
        auto *f = dynamic_cast<TfrmProtocolo *>(
            MDI->CriaForm(TFormClass::Of<TfrmProtocolo>(QStringLiteral("TfrmProtocolo"))));
        f->SetTipo(modo);
        f->Execute();
        formteste::Processar();
        return f;
    }
    static void Escanear(TfrmProtocolo *f, const QString &codigo)
    {
        QTest::keyClicks(f->edtProtocolo, codigo);
        QTest::keyClick(f->edtProtocolo, Qt::Key_Return);
    }
    int Estado() const
    {
        return Valor(QStringLiteral("SELECT tipo FROM protocolos_historico WHERE idProtocolo = %1 ORDER BY "
                                    "dtHrRegistro DESC, idProtocolosHistorico DESC LIMIT 1")
                         .arg(protocolo))
            .toInt();
    }
};

// The operator's keys and the scanner's (a keyboard typing the code and
// Enter) go where the focus is, each key where the focus is when it comes.
QWidget *Foco()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        ADD_FAILURE() << "no control has the focus";
    return w;
}
void Digitar(const QString &texto)
{
    for (const QChar c : texto)
        if (QWidget *w = Foco())
            QTest::keyClicks(w, QString(c));
}
void Tecla(Qt::Key tecla)
{
    if (QWidget *w = Foco())
        QTest::keyClick(w, tecla);
}
// Runs the keys of `passo` on the dialog the next Enter opens, once it is
// on screen; it must close by them.
void NoDialogo(std::function<void(QWidget *)> passo, int espera = 200)
{
    QTimer::singleShot(10, [passo, espera] {
        QWidget *d = QApplication::activeModalWidget();
        if (!d) {
            if (espera > 0)
                NoDialogo(passo, espera - 1);
            else
                ADD_FAILURE() << "no dialog on screen";
            return;
        }
        passo(d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the keys left the dialog open";
            d->close();
        }
    });
}
// The station's window active again once a dialog closed, as the desktop makes it.
void Reativar(QWidget *f)
{
    formteste::Processar();
    QApplication::setActiveWindow(f->window());
    (void)QTest::qWaitForWindowActive(f->window());
}

TEST_F(EstacaoForm, ConferenciaPorLeitura)
{
    TfrmProtocolo *f = Abrir(Conferencia1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tela de Conferência 1"));
    f->Confirmar = [] { return std::optional<QString>(QStringLiteral("conferido")); };
    Escanear(f, CodigoBarras(codigo::Protocolo, protocolo));
    EXPECT_EQ(f->edtCliente->text(), QStringLiteral("FARMACIA BOA"));
    EXPECT_EQ(f->sProtocolo, QString::number(protocolo));
    f->Clicar(f->BtnOk);
    EXPECT_EQ(Estado(), 2);
    EXPECT_TRUE(f->sProtocolo.isEmpty()) << "ready for the next scan";
    // The same scan again is refused and changes nothing.
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Somente protocolos récem criados podem passar pela 1ª conferência."));
        Escanear(f, CodigoBarras(codigo::Protocolo, protocolo));
        f->Clicar(f->BtnOk);
    }
    EXPECT_EQ(Estado(), 2);
    // Wrong kinds and no protocol.
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Informe o código de barras de um protocolo."));
        prompts.ExpectMessage(QStringLiteral("Protocolo não Encontrado!"));
        prompts.ExpectMessage(QStringLiteral("Protocolo não aceito pra conferência!"));
        prompts.ExpectMessage(QStringLiteral("Selecione um protocolo."));
        Escanear(f, CodigoBarras(codigo::ImpostoGerado, protocolo));
        Escanear(f, QStringLiteral("0039999999"));
        Escanear(f, CodigoBarras(codigo::ProtocoloParcelamento, 1));
        f->Clicar(f->BtnOk);
    }
    EXPECT_EQ(Estado(), 2);
    f->close();
    formteste::Processar();
}

// Another station moves the protocol after this one read it: the step reads
// the state again under the protocol's lock, refuses, and records nothing.
TEST_F(EstacaoForm, EstadoMudadoDepoisDaLeitura)
{
    TfrmProtocolo *f = Abrir(Conferencia1);
    f->Confirmar = [] { return std::optional<QString>(QStringLiteral("conferido")); };
    Escanear(f, CodigoBarras(codigo::Protocolo, protocolo));
    ASSERT_EQ(f->sProtocolo, QString::number(protocolo));
    Rodar({QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                          "(%1, 9101, 2, NOW())")
               .arg(protocolo)});
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Somente protocolos récem criados podem passar pela 1ª conferência."));
        f->Clicar(f->BtnOk);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos_historico WHERE idProtocolo = %1 AND tipo = 2")
                        .arg(protocolo))
                  .toInt(),
              1);
    EXPECT_TRUE(f->sProtocolo.isEmpty()) << "ready for the next scan";
    f->close();
    formteste::Processar();
}

// From scan to recorded step with keys alone, through the real dialogs:
// Enter on the focused "Ok"; in the confirmation Tab leaves the note for
// "Sim" and Enter presses it, the stray Enter kept out of the note; a scan
// typed while the focus is on "Ok" loads the new code; the badge prompt says
// what to scan and the dispatch goes under the dispatcher; the return's
// outcome chosen with the arrows.
TEST_F(EstacaoForm, SoComLeitorETeclado)
{
    auto c = formteste::Conectar();
    c->Exec(QStringLiteral("INSERT INTO protocolos (idPessoa, idResponsavel) VALUES (83000, 9101)"));
    const qint64 outro = qint64(c->LastInsertId());
    c->Commit();
    ScriptedPrompts semCaixas; // a refusal or a lost scan would show one
    TfrmProtocolo *f = Abrir(Conferencia1);
    QApplication::setActiveWindow(f->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    f->edtProtocolo->setFocus();
    const auto escanear = [](qint64 id) {
        Digitar(CodigoBarras(codigo::Protocolo, id));
        Tecla(Qt::Key_Return);
    };
    const auto ultimo = [this](const QString &coluna) {
        return Valor(QStringLiteral("SELECT %1 FROM protocolos_historico WHERE idProtocolo = %2 ORDER BY "
                                    "dtHrRegistro DESC, idProtocolosHistorico DESC LIMIT 1")
                         .arg(coluna)
                         .arg(protocolo))
            .toString();
    };

    escanear(outro);
    EXPECT_EQ(f->sProtocolo, QString::number(outro));
    EXPECT_EQ(QApplication::focusWidget(), f->BtnOk);
    escanear(protocolo);
    EXPECT_EQ(f->sProtocolo, QString::number(protocolo)) << "the scan over \"Ok\" went to the code box";
    NoDialogo([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Confirmação"));
        Tecla(Qt::Key_Return); // the scanner's second Enter, into the note
        Digitar(QStringLiteral("conferido"));
        Tecla(Qt::Key_Tab);
        auto *sim = qobject_cast<QPushButton *>(QApplication::focusWidget());
        EXPECT_TRUE(sim && sim->text() == QStringLiteral("Sim"));
        Tecla(Qt::Key_Return);
    });
    Tecla(Qt::Key_Return);
    Reativar(f);
    EXPECT_EQ(Estado(), 2);
    EXPECT_EQ(ultimo(QStringLiteral("descricao")), QStringLiteral("conferido"));
    EXPECT_EQ(QApplication::focusWidget(), f->edtProtocolo) << "ready for the next scan";

    // Dispatch: another operator at the keyboard, the dispatcher's badge scanned.
    Rodar({QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                          "(%1, 9101, 4, NOW())")
               .arg(protocolo)});
    IdOperadorLogado = QStringLiteral("9102");
    f->SetTipo(SaiuParaEntrega);
    f->Execute();
    escanear(protocolo);
    NoDialogo([](QWidget *d) {
        const auto *instrucao = d->findChild<QLabel *>(QStringLiteral("lblCracha"));
        ASSERT_TRUE(instrucao && instrucao->isVisible());
        for (const char *trecho : {"\"004\"", "Cód. Operador", "não imprime crachás", "em nome do despachante"})
            EXPECT_TRUE(instrucao->text().contains(QString::fromUtf8(trecho))) << trecho;
        auto *dialogo = qobject_cast<TfrmDespachante *>(d);
        ASSERT_TRUE(dialogo);
        EXPECT_EQ(QApplication::focusWidget(), dialogo->edtCodigo);
        Digitar(QStringLiteral("0049101"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(dialogo->edtNome->text(), QStringLiteral("Caio"));
        EXPECT_EQ(QApplication::focusWidget(), dialogo->btnOk);
        EXPECT_TRUE(d->isVisible()) << "the badge is read, not yet sent";
        Tecla(Qt::Key_Return);
    });
    Tecla(Qt::Key_Return);
    Reativar(f);
    EXPECT_EQ(Estado(), 5);
    EXPECT_EQ(ultimo(QStringLiteral("CONCAT(idOperador, ' ', descricao)")), QStringLiteral("9101 Despachante: Caio"));

    f->SetTipo(Retorno);
    f->Execute();
    escanear(protocolo);
    NoDialogo([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Retorno"));
        Tecla(Qt::Key_Down); // "Recusado"
        Tecla(Qt::Key_Return);
    });
    Tecla(Qt::Key_Return);
    Reativar(f);
    EXPECT_EQ(Estado(), 7);
    f->close();
    formteste::Processar();
}

// A note keeps no tab and no blank line at its ends; Tab leaves the memo.
TEST_F(EstacaoForm, NotaDosDialogos)
{
    TfrmConferencia conferencia;
    TfrmRetorno retorno;
    const std::pair<QPlainTextEdit *, std::function<QString()>> notas[] = {
        {conferencia.mmObs, [&] { return conferencia.Observacao(); }},
        {retorno.mmObs, [&] { return retorno.Observacao(); }}};
    for (const auto &[memo, nota] : notas) {
        memo->setPlainText(QStringLiteral("\t\n  entregue na\tportaria\nà tarde \n\n"));
        EXPECT_EQ(nota(), QStringLiteral("entregue na portaria\nà tarde"));
        EXPECT_TRUE(memo->tabChangesFocus());
    }
}

TEST_F(EstacaoForm, CrachaDoDespachante)
{
    auto c = formteste::Conectar();
    TfrmDespachante d(*c);
    struct Caso {
        QString cracha, mensagem;
        int despachante;
    };
    const Caso casos[] = {
        {QStringLiteral("0049101"), {}, 9101},
        {QStringLiteral("0049102"), QStringLiteral("Não despachante foi encontrado com esse código"), 0},
        {QStringLiteral("0039101"), QStringLiteral("Informe o código de barras de um despachante."), 0},
        {QStringLiteral("004ABC"), QStringLiteral("Não despachante foi encontrado com esse código"), 0},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.cracha.toStdString());
        ScriptedPrompts prompts;
        if (!k.mensagem.isEmpty())
            prompts.ExpectMessage(k.mensagem);
        d.fDespachante = 0;
        d.edtCodigo->setText(k.cracha);
        EXPECT_EQ(d.LerCracha(), k.despachante > 0);
        EXPECT_EQ(d.fDespachante, k.despachante);
    }
    EXPECT_EQ(d.edtNome->text(), QStringLiteral("Caio"));

    // "Ok" with a badge that does not read says so and that a dispatcher is
    // wanted, and stays open; with one that reads it closes.
    d.fDespachante = 0;
    d.edtNome->clear();
    d.show();
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Não despachante foi encontrado com esse código"));
        prompts.ExpectMessage(QStringLiteral("Selecione um despachante."));
        d.edtCodigo->setText(QStringLiteral("0049102"));
        d.btnOkClick();
    }
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_TRUE(d.isVisible());
    d.edtCodigo->setText(QStringLiteral("0049101"));
    d.btnOkClick();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(d.fDespachante, 9101);

    // The last badge offered again: a scan replaces it, Enter reads it.
    TfrmDespachante e(*c);
    e.edtCodigo->setText(QStringLiteral("0049102"));
    e.show();
    QTest::keyClicks(e.edtCodigo, QStringLiteral("0049101"));
    EXPECT_EQ(e.edtCodigo->text(), QStringLiteral("0049101"));
    QTest::keyClick(e.edtCodigo, Qt::Key_Return);
    EXPECT_EQ(e.fDespachante, 9101);
    EXPECT_TRUE(e.isVisible());
}

// A station works beside the protocol list and a protocol record holding
// typed notes: its scans never move the list's rows, the record keeps what
// was typed and Salvar writes it to the record's own protocol; the station's
// step goes to the protocol it scanned.
TEST_F(EstacaoForm, EstacaoAoLadoDaListaEDaFicha)
{
    Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (91, 'FISCAL LESTE')"),
           QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (9101, 91)")});
    auto c = formteste::Conectar();
    c->Exec(QStringLiteral("INSERT INTO protocolos (idPessoa, idResponsavel) VALUES (83000, 9101)"));
    const qint64 lido = qint64(c->LastInsertId());
    c->Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                           "(%1, 9101, 1, NOW() - INTERVAL 1 HOUR), (%1, 9101, 2, NOW())")
                .arg(lido));
    c->Commit();
    ScriptedPrompts semMensagens; // any box here would be a refusal or a loss

    // The station holds a scanned protocol while the list is opened and filtered.
    TfrmProtocolo *estacao = Abrir(NaCentral);
    estacao->Confirmar = [] { return std::optional<QString>(QStringLiteral("na central")); };
    Escanear(estacao, CodigoBarras(codigo::Protocolo, lido));
    ASSERT_EQ(estacao->sProtocolo, QString::number(lido));
    auto *l =
        dynamic_cast<TlstProtocolos *>(MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
    formteste::Processar();
    l->SetTipo(1);
    l->edtCliente->setText(QStringLiteral("[83000] FARMACIA BOA"));
    l->Filtrar();
    EXPECT_EQ(estacao->zqProtocolos->RecordCount(), 1) << "the station's protocol is still the scanned one";
    EXPECT_EQ(estacao->zqProtocolos->FieldByName(QStringLiteral("idProtocolo"))->AsLargeInt(), lido);

    // The record of the other protocol, with typed notes.
    ASSERT_TRUE(DM1->zqProtocolos->Locate(QStringLiteral("idProtocolo"), protocolo));
    l->Clicar(l->BtnEdit);
    formteste::Processar();
    auto *ficha = dynamic_cast<TfchProtocolos *>(MDI->FormCriado());
    ASSERT_TRUE(ficha);
    ficha->edtObs->setFocus();
    ficha->edtObs->setPlainText(QStringLiteral("ENTREGAR NA PORTARIA"));
    ficha->cbProprietario->SetIndexByCode(QStringLiteral("9101"), 0);

    estacao->Clicar(estacao->BtnOk);
    EXPECT_EQ(Valor(QStringLiteral("SELECT tipo FROM protocolos_historico WHERE idProtocolo = %1 ORDER BY "
                                   "dtHrRegistro DESC, idProtocolosHistorico DESC LIMIT 1")
                        .arg(lido))
                  .toInt(),
              4);
    Escanear(estacao, CodigoBarras(codigo::Protocolo, lido));
    EXPECT_EQ(DM1->zqProtocolos->FieldByName(QStringLiteral("idProtocolo"))->AsLargeInt(), protocolo);
    EXPECT_TRUE(DM1->zqProtocolos->Editing()) << "the record's edit is still there";
    EXPECT_TRUE(DM1->zqProtocolosHistorico->Active()) << "and its history";

    ficha->Clicar(ficha->BtnOk);
    formteste::Processar();
    EXPECT_EQ(Valor(QStringLiteral("SELECT obs FROM protocolos WHERE idProtocolo = %1").arg(protocolo)).toString(),
              QStringLiteral("ENTREGAR NA PORTARIA"));
    EXPECT_FALSE(Valor(QStringLiteral("SELECT obs FROM protocolos WHERE idProtocolo = %1").arg(lido)).isValid())
        << "nothing typed reaches the scanned protocol";
    EXPECT_EQ(Estado(), 1) << "the record's protocol takes no step";
    EXPECT_EQ(estacao->sProtocolo, QString::number(lido)) << "the station kept its scan";
    estacao->close();
    l->close();
    formteste::Processar();
}

} // namespace
