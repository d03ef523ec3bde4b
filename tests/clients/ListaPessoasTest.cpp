// The client list on the seeded office: the filters it opens with, the
// count, the row looks and the responsible check of "Gerar Impostos".
#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "EscritorioTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UfchBase.h"
#include "UfchPessoas.h"
#include "UlstPessoas.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Opens the list through MDI as the given operator. The global operator id is set before the form
// is created, because the list picks its opening responsible filter from it. The result is null
// when the created form is not a TlstPessoas, so callers check it before use.
TlstPessoas *AbrirLista(int aOperador)
{
    escritorioteste::Escritorio();
    IdOperadorLogado = QString::number(aOperador);
    // The query lives in DM1 and outlasts the list, so an edit left pending by an earlier test
    // would still be there when the new list filters it.
    if (DM1->zqPessoas->Editing())
        DM1->zqPessoas->Cancel();
    auto *l = qobject_cast<TlstPessoas *>(MDI->CriaForm(TFormClass::Of<TlstPessoas>(QStringLiteral("TlstPessoas"))));
    formteste::Processar();
    return l;
}

// The list of every person, whoever is responsible and whatever the status.
TlstPessoas *AbrirListaToda(int aOperador)
{
    TlstPessoas *l = AbrirLista(aOperador);
    if (!l)
        return nullptr;
    // Index 0 drops the restriction of a combo. Both are set first, and the single cbGruposChange
    // below then applies them together.
    l->cbResponsavel->SetItemIndex(0);
    l->cbStatus->SetItemIndex(0);
    l->cbGruposChange();
    return l;
}

// Pending events are handled while the operator is still set. The id is cleared last because it is
// global and the next test chooses its own.
void Fechar(TlstPessoas *l)
{
    l->close();
    formteste::Processar();
    IdOperadorLogado.clear();
}

// Counts straight from the table, so the expected figure does not depend on the list's own query.
// The condition must use the alias p.
int Contar(const QString &aCondicao)
{
    return formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM pessoas p WHERE ") + aCondicao).toInt();
}

TEST(ListaPessoas, AbreComAtivosDoResponsavelEFiltraAoMudar)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    const int op = e.IdsOperadores[1];
    TlstPessoas *l = AbrirLista(op);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->cbStatus->currentText(), QStringLiteral("[A] Ativo"));
    EXPECT_TRUE(l->cbResponsavel->currentText().endsWith(QStringLiteral("[%1] ").arg(op)) ||
                l->cbResponsavel->currentText().endsWith(QStringLiteral("[%1]").arg(op)))
        << l->cbResponsavel->currentText().toStdString();
    // Responsibility is read from setores_por_pessoa. With IN rather than a join, a person with
    // several sectors under the same operator still counts once.
    const QString doOperador =
        QStringLiteral(" AND p.idPessoa IN (SELECT idPessoa FROM setores_por_pessoa WHERE idFuncionario = %1)").arg(op);
    const int esperado = Contar(QStringLiteral("p.status = 'A'") + doOperador);
    // With no matching person the comparisons below would also hold for a list that shows nothing.
    ASSERT_GT(esperado, 0);
    EXPECT_EQ(DM1->zqPessoas->RecordCount(), esperado);
    EXPECT_EQ(l->lblQtde->text(), QString::number(esperado));

    // The steps add up: each one changes a single combo and leaves the others, so Condicao spells
    // out the whole filter at that point. Step three still has tpCliente = 'S' from step two, and
    // step four drops the status while keeping it.
    struct Passo {
        TComboBoxEx2 *Combo;
        int Indice;
        QString Condicao;
    } passos[] = {
        {l->cbResponsavel, 0, QStringLiteral("p.status = 'A'")},
        {l->cbGrupos, 1, QStringLiteral("p.status = 'A' AND p.tpCliente = 'S'")},
        {l->cbStatus, 6, QStringLiteral("p.status = 'B' AND p.tpCliente = 'S'")},
        {l->cbStatus, 0, QStringLiteral("p.tpCliente = 'S'")},
        {l->cbTipo, 2, QStringLiteral("p.tpCliente = 'S' AND p.tipo = 'J'")},
        {l->cbGrauRisco, 3, QStringLiteral("p.tpCliente = 'S' AND p.tipo = 'J' AND p.grauRisco = 'A'")},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.Condicao.toStdString());
        p.Combo->SetItemIndex(p.Indice);
        l->cbGruposChange();
        // The query, the label and the grid's model are compared separately, since any of them
        // could keep the previous filter's figure.
        EXPECT_EQ(DM1->zqPessoas->RecordCount(), Contar(p.Condicao));
        EXPECT_EQ(l->lblQtde->text(), QString::number(Contar(p.Condicao)));
        EXPECT_EQ(l->cxGrid1DBTableView1->model()->rowCount(), Contar(p.Condicao));
    }
    // The rows read again (a client saved elsewhere): the count follows them.
    const QString condicao = passos[std::size(passos) - 1].Condicao;
    // Picks a person who meets every current filter except the risk, so the update below brings
    // one more row into the list. A null grauRisco fails the <> test, so the value put back later
    // is a real one.
    const int id = formteste::Valor(QStringLiteral("SELECT MIN(idPessoa) FROM pessoas p WHERE p.tpCliente = 'S' AND "
                                                   "p.tipo = 'J' AND p.grauRisco <> 'A'"))
                       .toInt();
    ASSERT_GT(id, 0);
    const QString antes =
        formteste::Valor(QStringLiteral("SELECT grauRisco FROM pessoas WHERE idPessoa = %1").arg(id)).toString();
    formteste::Rodar({QStringLiteral("UPDATE pessoas SET grauRisco = 'A' WHERE idPessoa = %1").arg(id)});
    // No combo is touched here: the label has to follow the query's own reading, not a call to
    // cbGruposChange.
    DM1->zqPessoas->Refresh();
    EXPECT_EQ(l->lblQtde->text(), QString::number(Contar(condicao)));
    EXPECT_EQ(l->lblQtde->text(), QString::number(l->cxGrid1DBTableView1->model()->rowCount()));
    // The person belongs to the seeded office that other tests open too, so the old risk is put
    // back.
    formteste::Rodar({QStringLiteral("UPDATE pessoas SET grauRisco = '%1' WHERE idPessoa = %2").arg(antes).arg(id)});
    Fechar(l);
}

TEST(ListaPessoas, OperadorSemClientesComecaComTodos)
{
    testsupport::ScriptedPrompts prompts;
    // Declared before the insert, so the operator is removed even when an assertion leaves the
    // test early.
    const auto semOperador =
        qScopeGuard([] { formteste::Rodar({"DELETE FROM acesso_operadores WHERE idOperador = 9100"}); });
    formteste::Rodar({"DELETE FROM acesso_operadores WHERE idOperador = 9100",
                      "INSERT INTO acesso_operadores (idOperador, nomeExibicao, tipo, status) VALUES "
                      "(9100, 'SEM CLIENTES', 'U', 0)"});
    // Operator 9100 is responsible for nobody. Filtering by that operator would give an empty
    // list, so the list is expected to open on index 0 with every active person.
    TlstPessoas *l = AbrirLista(9100);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->cbResponsavel->ItemIndex(), 0);
    EXPECT_EQ(DM1->zqPessoas->RecordCount(), Contar(QStringLiteral("p.status = 'A'")));
    Fechar(l);
}

TEST(ListaPessoas, AparenciaDaLinhaPelaSituacaoOuClassificacao)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    const int ouro = e.IdsClassificacoes[0], comum = e.IdsClassificacoes[2];
    const QString apagar = QStringLiteral("DELETE FROM pessoas WHERE idPessoa BETWEEN 9201 AND 9205");
    // The guard holds the text by reference, so apagar has to be declared before it: locals are
    // destroyed in reverse order, and the guard still reads the text when it runs.
    const auto semPessoas = qScopeGuard([&apagar] { formteste::Rodar({apagar}); });
    formteste::Rodar(
        {apagar, QStringLiteral("INSERT INTO pessoas (idPessoa, tipo, razaoSocial, status, idClassificacao) VALUES "
                                "(9201, 'F', 'ATIVA OURO', 'A', %1), (9202, 'F', 'DESVINCULADA OURO', 'D', %1), "
                                "(9203, 'F', 'BAIXADA', 'B', NULL), (9204, 'F', 'INATIVA', 'I', NULL), "
                                "(9205, 'F', 'ATIVA COMUM', 'A', %2)")
                     .arg(ouro)
                     .arg(comum)});
    TlstPessoas *l = AbrirLista(e.IdsOperadores[0]);
    ASSERT_TRUE(l);
    // The new people have no responsible and three of them are not active, so the opening filters
    // would hide them from Locate.
    l->cbStatus->SetItemIndex(0);
    l->cbResponsavel->SetItemIndex(0);
    l->cbGruposChange();
    data::Query &p = *DM1->zqPessoas;
    // An invalid QVariant means that the role gives no colour of its own. 9201 and 9202 share a
    // classification, yet only the active one gets its colours: status 'D' gives a struck-out font
    // instead.
    struct Caso {
        int Id;
        QVariant Letra, Fundo;
        bool Italico, Riscado;
    } casos[] = {
        {9201, QColor(0x00, 0x00, 0x80), QColor(0xFF, 0xFF, 0xC0), false, false},
        {9202, QVariant(), QVariant(), false, true},
        {9203, QColor(0x80, 0, 0), QVariant(), true, false},
        {9204, QColor(Qt::gray), QVariant(), false, false},
        {9205, QVariant(), QVariant(), false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Id);
        // EstiloDaPessoa receives the query and not a row, so the query must stand on the case's
        // person before any role is asked for.
        ASSERT_TRUE(p.Locate(QStringLiteral("idPessoa"), c.Id));
        EXPECT_EQ(EstiloDaPessoa(p, Qt::ForegroundRole), c.Letra);
        EXPECT_EQ(EstiloDaPessoa(p, Qt::BackgroundRole), c.Fundo);
        const QVariant fonte = EstiloDaPessoa(p, Qt::FontRole);
        EXPECT_EQ(fonte.isValid() && fonte.value<QFont>().italic(), c.Italico);
        EXPECT_EQ(fonte.isValid() && fonte.value<QFont>().strikeOut(), c.Riscado);
    }
    Fechar(l);
}

TEST(ListaPessoas, GerarImpostosSoParaOResponsavel)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    // The whole list is opened because client 0 is not this operator's and would be missing from
    // the list filtered by responsible.
    TlstPessoas *l = AbrirListaToda(e.IdsOperadores[1]);
    ASSERT_TRUE(l);
    // Client 0 belongs to operators 0 and 3.
    ASSERT_TRUE(DM1->zqPessoas->Locate(QStringLiteral("idPessoa"), e.IdsClientes[0]));
    prompts.ExpectMessage(QStringLiteral("Apenas o Responsável gerar Impostos."));
    // A click on a disabled QPushButton does nothing, so the button is enabled by hand to reach
    // the check made by the click itself.
    l->btnGerarImpostos->setEnabled(true);
    l->btnGerarImpostos->click();
    EXPECT_FALSE(MDI->FindForm(QStringLiteral("TfrmGeracaoImpostos")));
    Fechar(l);
}

} // namespace

namespace
{

TEST(ListaPessoas, AdicionarAbreAFichaNumaPessoaNova)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    TlstPessoas *l = AbrirLista(e.IdsOperadores[0]);
    ASSERT_TRUE(l);
    l->BtnAdd->click();
    formteste::Processar();
    EXPECT_TRUE(MDI->FindForm(QStringLiteral("TfchPessoas")));
    EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Insert);
    // A new person is left without a question.
    if (auto *f = qobject_cast<TfchBase *>(MDI->FormCriado()))
        f->BtnCancel->click();
    formteste::Processar();
    EXPECT_FALSE(MDI->FindForm(QStringLiteral("TfchPessoas")));
    EXPECT_FALSE(DM1->zqPessoas->Editing());
    Fechar(l);
}

// Enter on the grid opens the current person's record, as a double click
// does; Enter in a filter box opens nothing.
TEST(ListaPessoas, EnterNaGradeAbreAFichaDaLinha)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    TlstPessoas *l = AbrirListaToda(e.IdsOperadores[0]);
    ASSERT_TRUE(l);
    // Two rows are needed for Next to leave the first one; otherwise a form that opened on the
    // first row would pass as well.
    ASSERT_GE(DM1->zqPessoas->RecordCount(), 2);
    DM1->zqPessoas->Next();
    const qint64 linha = DM1->zqPessoas->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt();
    l->cbStatus->setFocus();
    formteste::Tecla(l, Qt::Key_Return);
    formteste::Processar();
    EXPECT_FALSE(MDI->FindForm(QStringLiteral("TfchPessoas")));
    l->cxGrid1DBTableView1->setFocus();
    formteste::Tecla(l, Qt::Key_Return);
    formteste::Processar();
    // QPointer turns null when the form is destroyed, which is how the end of the test knows that
    // it has gone.
    QPointer<TfchPessoas> f = qobject_cast<TfchPessoas *>(MDI->FormCriado());
    ASSERT_TRUE(f);
    EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Edit);
    EXPECT_EQ(f->ChavePropria().toLongLong(), linha) << "the record opened for that row";
    prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
    f->Clicar(f->BtnCancel);
    formteste::Processar();
    EXPECT_FALSE(f);
    Fechar(l);
}

// The list re-filtered under a person's open record, nothing typed there yet:
// the record is now over another row, and what is typed and saved there goes
// nowhere; the form says its person is no longer in the list.
TEST(ListaPessoas, FichaNaoGravaNaPessoaQueAListaMostraDepois)
{
    const QString apagar = QStringLiteral("DELETE FROM pessoas WHERE idPessoa IN (9311, 9312)");
    const auto semPessoas = qScopeGuard([&apagar] { formteste::Rodar({apagar}); });
    formteste::Rodar({apagar, QStringLiteral("INSERT INTO pessoas (idPessoa, tipo, razaoSocial, status) VALUES "
                                             "(9311, 'F', 'PESSOA ATIVA', 'A'), (9312, 'F', 'PESSOA BAIXADA', 'B')")});
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    TlstPessoas *l = AbrirLista(e.IdsOperadores[0]);
    ASSERT_TRUE(l);
    // Person 9311 has no responsible, so that filter is lifted. The status filter stays on active,
    // which shows 9311 and hides 9312.
    l->cbResponsavel->SetItemIndex(0);
    l->cbGruposChange();
    ASSERT_TRUE(DM1->zqPessoas->Locate(QStringLiteral("idPessoa"), 9311));
    l->Clicar(l->BtnEdit);
    formteste::Processar();
    QPointer<TfchPessoas> f = qobject_cast<TfchPessoas *>(MDI->FormCriado());
    ASSERT_TRUE(f);
    l->cbStatus->SetItemIndex(6); // "[B] Baixada"
    l->cbGruposChange();
    // There must be another row under the open form, or a save that went to the wrong person would
    // have nowhere to land.
    ASSERT_FALSE(DM1->zqPessoas->IsEmpty());
    f->edtRazaoSocial->setFocus();
    f->edtRazaoSocial->selectAll();
    QTest::keyClicks(f->edtRazaoSocial, QStringLiteral("NAO VAI"));
    prompts.ExpectMessage(QStringLiteral("O registro desta ficha não está mais na lista"));
    f->Clicar(f->BtnOk);
    formteste::Processar();
    // Two checks are needed: no person anywhere took the typed name, and the one first opened kept
    // its own.
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM pessoas WHERE razaoSocial = 'NAO VAI'")).toInt(),
              0);
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT razaoSocial FROM pessoas WHERE idPessoa = 9311")).toString(),
              QStringLiteral("PESSOA ATIVA"));
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // The refused save leaves the form open with the typed text, so leaving it asks the usual
    // question.
    ASSERT_TRUE(f);
    prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
    f->Clicar(f->BtnCancel);
    formteste::Processar();
    EXPECT_FALSE(f);
    EXPECT_FALSE(DM1->zqPessoas->Editing());
    Fechar(l);
}

} // namespace
