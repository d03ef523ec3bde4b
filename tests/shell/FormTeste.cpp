/*
 * Builds one database, data module and main window on the first call to Preparar, keeps them in a
 * global GoogleTest environment and reuses them until the executable ends. Conectar,
 * ConectarOutroPosto, Rodar and Valor all pass through Preparar, so calling one also returns a
 * data module that was moved or disconnected to the forms' database. Area does not, and is null
 * until Preparar has run. EscritorioProprio moves the data module to another server for its scope,
 * while Tecla, DigitarNaCelula and Processar stand in for the operator and the event loop.
 */
#include "FormTeste.h"

#include "EsperaOperador.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UDefLarvanto.h"
#include "UMDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace formteste
{

namespace
{

struct Ambiente : ::testing::Environment {
    QTemporaryDir pasta;
    std::unique_ptr<testsupport::TestDatabase> banco;
    std::unique_ptr<QMainWindow> principal;
    QMdiArea *area = nullptr;

    // Takes things down in reverse order of their making: the form opener before the window it was
    // given, the window and its forms before the data module they are bound to, and the database
    // once no connection of the data module remains.
    void TearDown() override
    {
        delete MDI;
        MDI = nullptr;
        principal.reset();
        delete DM1;
        DM1 = nullptr;
        banco.reset();
    }
};

// GoogleTest owns the environment once it is registered, so nothing here deletes it; the static
// local makes the registration happen once.
Ambiente *Global()
{
    static Ambiente *a = static_cast<Ambiente *>(::testing::AddGlobalTestEnvironment(new Ambiente));
    return a;
}

} // namespace

void Preparar()
{
    Ambiente &e = *Global();
    if (e.banco) {
        // Another ground of this executable may have pointed the data module
        // elsewhere: bring it back to the forms' database.
        if (!DM1)
            DM1 = new TDM1;
        // Only the database name and the connected state are compared: a live session on the same
        // database stays as it is, whatever route it takes.
        if (DM1->FDConnection->Param(QStringLiteral("Database")) != e.banco->Name() ||
            !DM1->FDConnection->Connected()) {
            DM1->FDConnection->Disconnect();
            e.banco->Configure(*DM1->FDConnection);
            DM1->FDConnection->Connect();
        }
        return;
    }
    os::SetProgramFolder(e.pasta.path());
    e.banco = std::make_unique<testsupport::TestDatabase>(QStringLiteral("shell"));
    {
        // The schema is made on a connection that ends with this block, before the data module
        // connects.
        data::Connection c;
        e.banco->Configure(c);
        TDefLarvanto esquema(&c, false);
        esquema.CriarBD();
    }
    DM1 = new TDM1;
    e.banco->Configure(*DM1->FDConnection);
    DM1->FDConnection->Connect();

    e.principal = std::make_unique<QMainWindow>();
    // The window owns the area after setCentralWidget, so this raw pointer must not be used once
    // principal is reset.
    e.area = new QMdiArea;
    e.principal->setCentralWidget(e.area);
    e.principal->resize(1024, 700);
    e.principal->show();
    MDI = new TMDI;
    MDI->SetFormPai(e.principal.get());
}

std::unique_ptr<data::Connection> Conectar()
{
    Preparar();
    return Global()->banco->Connect();
}

std::unique_ptr<data::Connection> ConectarOutroPosto()
{
    Preparar();
    return Global()->banco->ConnectSecond();
}

void Rodar(const QStringList &sqls)
{
    auto c = Conectar();
    for (const QString &s : sqls)
        c->Exec(s);
    c->Commit();
}

QVariant Valor(const QString &sql)
{
    // A session of its own does not see what the data module has posted but not committed, so a
    // test can tell a stored row from a pending one.
    return Conectar()->Scalar(sql);
}

QMdiArea *Area()
{
    return Global()->area;
}

void Processar()
{
    // processEvents does not run deferred deletes by itself. The first pass frees forms already
    // released, the second those released while the events ran; a test's QPointer turns null only
    // after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Here the program's event loop would wait for the operator's next step:
    // a write left pending fails the test.
    ui::VerificarEspera(QStringLiteral("o programa aguarda o operador (laço de eventos, depois da ação)"));
    ui::VoltouAoOperador();
}

QStringList DiferencasAoReabrir(data::Query &aQuery, const QString &aChave)
{
    // The key and the old values are copied before Refresh, which replaces the rows they come
    // from.
    const QVariant chave = aQuery.FieldByName(aChave)->Value();
    QVariantMap antes;
    for (const auto &f : aQuery.Fields())
        antes.insert(f->FieldName(), f->Value());
    aQuery.Refresh();
    if (!aQuery.Locate(aChave, chave))
        return {aChave + QStringLiteral(": ") + chave.toString() + QStringLiteral(" / fora da lista")};
    QStringList diferentes;
    // A name that was A and comes back as B gives "nome: A / B"; an empty list means the row came
    // back unchanged.
    for (const auto &f : aQuery.Fields())
        if (antes.value(f->FieldName()) != f->Value())
            diferentes << f->FieldName() + QStringLiteral(": ") + antes.value(f->FieldName()).toString() +
                              QStringLiteral(" / ") + f->Value().toString();
    return diferentes;
}

void Tecla(QWidget *aForm, int aTecla, Qt::KeyboardModifiers aMods)
{
    QWidget *alvo = QApplication::focusWidget();
    // A focus outside the form would send the key to another window. When Qt reports no focused
    // widget even after setFocus, the form itself gets the key.
    if (!alvo || (alvo != aForm && !aForm->isAncestorOf(alvo))) {
        aForm->setFocus();
        alvo = QApplication::focusWidget() ? QApplication::focusWidget() : aForm;
    }
    QTest::keyClick(alvo, Qt::Key(aTecla), aMods);
}

EscritorioProprio::EscritorioProprio()
{
    // The data module must exist before it can be moved, and the destructor relies on it too, even
    // when the server never became available.
    Preparar();
    if (!FServidor.Disponivel()) {
        FErro = FServidor.Erro();
        return;
    }
    try {
        auto raiz = FServidor.Conectar();
        raiz->Exec(QStringLiteral("CREATE DATABASE escritorio"));
        raiz->Commit();
        // Inside the class this is the member Conectar, which goes to the private server, not the
        // namespace function of the same name.
        auto c = Conectar();
        TDefLarvanto esquema(c.get(), false);
        esquema.CriarBD();
        c->Commit();
        for (data::Query *q : DM1->Consultas())
            q->Close();
        DM1->FDConnection->Disconnect();
        FServidor.Configurar(*DM1->FDConnection, QStringLiteral("escritorio"));
        DM1->FDConnection->Connect();
    } catch (const std::exception &e) {
        FErro = QString::fromUtf8(e.what());
    }
}

EscritorioProprio::~EscritorioProprio()
{
    // Edits are cancelled before their queries close, and the data module leaves the private
    // server while it still exists, since FServidor is destroyed only after this body.
    for (data::Query *q : DM1->Consultas()) {
        if (q->Editing())
            q->Cancel();
        q->Close();
    }
    DM1->FDConnection->Disconnect();
    Global()->banco->Configure(*DM1->FDConnection);
    DM1->FDConnection->Connect();
}

std::unique_ptr<data::Connection> EscritorioProprio::Conectar() const
{
    return FServidor.Conectar(QStringLiteral("escritorio"));
}

// Dereferences DM1, so Preparar must have run before one is constructed.
ContaDoEscritorio::ContaDoEscritorio(const QString &aPrefixo)
    : testsupport::ContaDoEscritorio(*DM1->FDConnection, aPrefixo)
{
}

QLineEdit *DigitarNaCelula(QTableView *aGrade, int aLinha, int aColuna, const QString &aTexto)
{
    // Qt reports a focused widget only in the active window, and the editor is found through that
    // focus.
    QApplication::setActiveWindow(aGrade->window());
    aGrade->setFocus();
    aGrade->setCurrentIndex(aGrade->model()->index(aLinha, aColuna));
    QTest::keyClick(aGrade, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor || !aGrade->isAncestorOf(editor))
        return nullptr;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (aTexto.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete); // the cell emptied
    QTest::keyClicks(editor, aTexto);
    QTest::keyClick(editor, Qt::Key_Return);
    Processar();
    // The editor may already be deleted here, so its pointer is only compared, never dereferenced.
    return QApplication::focusWidget() == editor ? editor : nullptr;
}

} // namespace formteste
