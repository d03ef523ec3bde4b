// The holiday record: the place kept for each kind, and what it refuses.
#include "UfchFeriados.h"
#include "UlstFeriados.h"

#include "ComboBoxEx2.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "EditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

// The keys of the map are the column captions under which the city picker's answer is read, not
// the SQL names. Row 0 is read without a count check, so the code must exist in cidades.
QVariantMap Cidade(const QString &codigo)
{
    auto c = formteste::Conectar();
    const data::Rows r = c->Query(
        QStringLiteral("SELECT uf, cidade, codCidade FROM cidades WHERE codCidade = %1").arg(c->Quote(codigo)));
    return {{"UF", r.Value(0, "uf")}, {"Cidade", r.Value(0, "cidade")}, {"Cod. Cidade", r.Value(0, "codCidade")}};
}

// Each test starts with an empty feriados table, but DM1->zqFeriados is shared and stays open
// between tests, so a test that leaves it in Insert or Edit passes that state on.
struct Feriados : ::testing::Test {
    void SetUp() override
    {
        formteste::Preparar();
        formteste::Rodar({QStringLiteral("DELETE FROM feriados")});
        if (!DM1->zqFeriados->Active())
            DM1->zqFeriados->Open();
    }
    // Adds (or, with id, edits) a holiday through the record form.
    void Gravar(const QString &descricao, const QString &tipo, const QString &cidade, int id = 0)
    {
        data::Query *q = DM1->zqFeriados;
        // SetUp deletes rows by SQL, behind the dataset's back; without the refresh, Locate could
        // work on stale rows.
        q->Refresh();
        if (id) {
            // A failed ASSERT here returns from Gravar only; the calling test goes on.
            ASSERT_TRUE(q->Locate(QStringLiteral("idFeriado"), id, data::CaseInsensitive));
            q->Edit();
        } else {
            q->Append();
        }
        TfchFeriados f;
        f.show();
        f.ContinuarFicha = false;
        q->FieldByName(QStringLiteral("descricao"))->SetAsString(descricao);
        q->FieldByName(QStringLiteral("dtFeriado"))->SetValue(QDate(2026, 3, 19));
        f.cbTipo->SetIndexByCode(tipo, -1);
        // With no city the picker is never opened, so an edited row reaches the save still holding
        // its former place.
        if (!cidade.isEmpty()) {
            // Stands in for the city list and must be set before btnCidadeClick; the caption check
            // proves that the right list was asked for.
            f.ListaAuxiliar = [&](const QString &legenda, const QStringList &) {
                EXPECT_EQ(legenda, QStringLiteral("Lista auxiliar de Cidades"));
                return std::optional<QVariantMap>(Cidade(cidade));
            };
            f.btnCidadeClick();
        }
        f.BtnOkClick(f.BtnOk);
    }
    // Joins kind and place so that one comparison covers both, as in "M/2304400". The description
    // must be unique in the test, and a NULL in either column makes the whole result empty.
    QString Linha(const QString &descricao)
    {
        return formteste::Valor(
                   QStringLiteral("SELECT CONCAT(tipo, '/', codUfCid) FROM feriados WHERE descricao = '%1'")
                       .arg(descricao))
            .toString();
    }
};

TEST_F(Feriados, CadaTipoGuardaSeuLugar)
{
    Gravar(QStringLiteral("SAO JOSE"), QStringLiteral("E"), QStringLiteral("2304400"));
    // A state holiday keeps only the state's code: city 2304400 is picked and its first two
    // digits, 23, are stored.
    EXPECT_EQ(Linha(QStringLiteral("SAO JOSE")), QStringLiteral("E/23"));
    Gravar(QStringLiteral("ANIVERSARIO"), QStringLiteral("M"), QStringLiteral("2304400"));
    Gravar(QStringLiteral("ANIVERSARIO RECIFE"), QStringLiteral("M"), QStringLiteral("2611606"));
    EXPECT_EQ(Linha(QStringLiteral("ANIVERSARIO")), QStringLiteral("M/2304400"));
    EXPECT_EQ(Linha(QStringLiteral("ANIVERSARIO RECIFE")), QStringLiteral("M/2611606"));
    // The list shows the state of a state holiday, and no city.
    DM1->zqFeriados->Refresh();
    ASSERT_TRUE(
        DM1->zqFeriados->Locate(QStringLiteral("descricao"), QStringLiteral("SAO JOSE"), data::CaseInsensitive));
    EXPECT_EQ(DM1->zqFeriados->FieldByName(QStringLiteral("uf"))->AsString(), QStringLiteral("CE"));
    EXPECT_TRUE(DM1->zqFeriados->FieldByName(QStringLiteral("cidade"))->AsString().isEmpty());
    // A municipal holiday made national keeps no place.
    const int id =
        formteste::Valor(QStringLiteral("SELECT idFeriado FROM feriados WHERE descricao = 'ANIVERSARIO'")).toInt();
    // The id makes this an edit of the row that held 2304400, so the 0 expected next shows that
    // saving cleared the old city.
    Gravar(QStringLiteral("ANIVERSARIO"), QStringLiteral("N"), QString(), id);
    EXPECT_EQ(Linha(QStringLiteral("ANIVERSARIO")), QStringLiteral("N/0"));
}

TEST_F(Feriados, RecusaSemTipoOuSemLugar)
{
    struct Caso {
        QString tipo, mensagem;
    };
    // No case picks a city, so the kind alone decides the message; with no kind either, only the
    // missing kind is reported.
    const Caso casos[] = {
        {QString(), QStringLiteral("Selecione o Tipo do Feriado!")},
        {QStringLiteral("E"), QStringLiteral("Escolha uma cidade do estado do feriado.")},
        {QStringLiteral("M"), QStringLiteral("Escolha a cidade do feriado.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        ScriptedPrompts prompts;
        prompts.ExpectMessage(c.mensagem);
        Gravar(QStringLiteral("SEM LUGAR"), c.tipo, QString());
        // A refused save leaves the new row pending in the shared dataset; cancelling it lets the
        // next case append afresh.
        DM1->zqFeriados->Cancel();
        EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM feriados")).toInt(), 0);
    }
}

// A date that does not exist, typed in "Dt. Feriado" as the operator types
// it: Salvar says "Data inválida", puts the focus back on the date and stores
// nothing (never a holiday without its date).
TEST_F(Feriados, DataQueNaoExisteNaoEhGravada)
{
    // Day, month and year as bare digits: 31 and 29 February (2027 is no leap year), day 00, day
    // 32, 31 April and month 13.
    const char *datas[] = {"31022027", "29022027", "00012027", "32012027", "31042027", "12132027"};
    for (const char *digitada : datas) {
        SCOPED_TRACE(digitada);
        data::Query *q = DM1->zqFeriados;
        q->Append();
        TfchFeriados f;
        f.ContinuarFicha = false;
        f.show();
        // Qt gives keyboard focus only within the active window, and the focusWidget check below
        // depends on it.
        QApplication::setActiveWindow(&f);
        formteste::Processar();
        f.edtDescricao->setFocus();
        QTest::keyClicks(f.edtDescricao, QStringLiteral("CARNAVAL"));
        f.cbTipo->SetIndexByCode(QStringLiteral("N"), -1);
        f.edtDtFeriado->setFocus();
        // Puts the cursor at the start without selecting, so the digits fill the date from the day
        // onwards.
        f.edtDtFeriado->home(false);
        QTest::keyClicks(f.edtDtFeriado, QString::fromLatin1(digitada));
        {
            ScriptedPrompts prompts;
            prompts.ExpectMessage(QStringLiteral("Data inválida"));
            // A real click, unlike Gravar's direct call to BtnOkClick, so the focus handling
            // around the button takes part.
            QTest::mouseClick(f.BtnOk, Qt::LeftButton);
            formteste::Processar();
        }
        EXPECT_EQ(QApplication::focusWidget(), f.edtDtFeriado);
        EXPECT_TRUE(f.isVisible()) << "the form stays with what was typed";
        EXPECT_EQ(f.edtDescricao->text(), QStringLiteral("CARNAVAL"));
        // Still in Insert: the refusal neither posted nor dropped the row, so the operator can
        // correct the date and save again.
        EXPECT_EQ(q->State(), data::DataSetState::Insert);
        EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM feriados")).toInt(), 0);
        q->Cancel();
    }
}

} // namespace
