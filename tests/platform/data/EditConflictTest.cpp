// An edit is written only over what it was read from: another session that
// changed the same column meanwhile (as the server compares it) makes the
// post a conflict naming the field, and nothing is written; a change of
// another column, the same value stored by both, or a text the collation
// holds equal is no conflict.
#include "Connection.h"
#include "Query.h"
#include "SavedEdit.h"
#include "TabelaT.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace data;

namespace
{

struct EditConflictFixture : TabelaT {
    void SetUp() override
    {
        CriarT("CREATE TABLE t (id INT PRIMARY KEY, nome VARCHAR(30), valor DECIMAL(15,2), dia DATE, "
               "taxa DOUBLE, fator FLOAT, obs VARCHAR(30)) ENGINE=InnoDB");
    }
    void Reset()
    {
        if (q.Editing())
            q.Cancel();
        q.Close();
        conn->Exec("DELETE FROM t");
        conn->Exec("INSERT INTO t VALUES (1, 'Contabil', 1243.56, '2026-11-10', 0.1 + 0.2, 1.1, NULL)");
        conn->Commit();
        q.Open();
        q.FieldByName("valor")->SetDisplayLabel("Valor");
    }
    QString Stored(const char *column)
    {
        return db.Connect()->Scalar(QStringLiteral("SELECT %1 FROM t WHERE id = 1").arg(column)).toString();
    }
};

} // namespace

TEST_F(EditConflictFixture, OnlyTheSameFieldChangedToAnotherValueIsAConflict)
{
    struct Caso {
        const char *Como;
        const char *Outra; // the other session's SET, or null
        const char *Campo; // what this edit changes
        QVariant Digitado;
        const char *Rotulo; // the field named by the refusal, or null: written, as Gravado
        const char *Gravado = nullptr;
    };
    const QVariant importe = QVariant::fromValue(Currency::FromDouble(1200.5));
    const Caso casos[] = {
        {"the amount by both", "valor = 1300.00", "valor", importe, "Valor"},
        {"the amount by both to the same value", "valor = 1200.50", "valor", importe, nullptr, "1200.50"},
        {"the amount here, the name there", "nome = 'Fiscal'", "valor", importe, nullptr, "1200.50"},
        {"the name there only in case and trailing blanks", "nome = 'CONTABIL  '", "nome", QString("Pessoal"), nullptr,
         "Pessoal"},
        {"the name by both", "nome = 'Fiscal'", "nome", QString("Pessoal"), "nome"},
        {"a note set there where none was read", "obs = 'dela'", "obs", QString("minha"), "obs"},
        {"the note set here, none there", nullptr, "obs", QString("minha"), nullptr, "minha"},
        {"the date cleared there", "dia = NULL", "dia", QDate(2026, 11, 20), "dia"},
        {"the date by both", "dia = '2026-11-12'", "dia", QDate(2026, 11, 20), "dia"},
        {"a double read as the server wrote it", nullptr, "taxa", 0.5, nullptr, "0.5"},
        {"a float read as the server wrote it", nullptr, "fator", 2.5, nullptr, "2.5"},
        {"a float changed there", "fator = 3.25", "fator", 2.5, "fator"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Como);
        Reset();
        ASSERT_TRUE(q.Locate("id", 1));
        q.Edit();
        q.FieldByName(c.Campo)->SetValue(c.Digitado);
        if (c.Outra) {
            other->Exec(QStringLiteral("UPDATE t SET %1 WHERE id = 1").arg(c.Outra));
            other->Commit();
        }
        const QString antes = Stored(c.Campo);
        if (!c.Rotulo) {
            q.Post();
            conn->Commit();
            EXPECT_EQ(Stored(c.Campo), QString::fromLatin1(c.Gravado));
            continue;
        }
        try {
            q.Post();
            ADD_FAILURE() << "written over the other session's value";
        } catch (const EditConflict &e) {
            EXPECT_EQ(e.Code(), errors::Deadlock);
            EXPECT_EQ(e.Labels(), QStringList{c.Rotulo});
            EXPECT_EQ(q.ConflictLabels(), QStringList{c.Rotulo});
        }
        EXPECT_EQ(q.State(), DataSetState::Edit) << "what was typed is kept";
        conn->Rollback();
        EXPECT_EQ(Stored(c.Campo), antes);
    }
}

// The record refused is read again with what was typed over it, also when the
// other's change took it out of the statement's condition; the next post
// compares with the stored value the refusal showed, and writes.
TEST_F(EditConflictFixture, TheSecondSaveWritesOverWhatTheRefusalShowed)
{
    q.SetSQLText("SELECT * FROM t WHERE nome = 'Contabil'");
    Reset();
    ASSERT_TRUE(q.Locate("id", 1));
    q.Edit();
    q.FieldByName("valor")->SetAsCurrency(Currency::FromDouble(1243.0));
    q.FieldByName("obs")->SetAsString("minha");
    other->Exec("UPDATE t SET valor = 1300.00, nome = 'Fiscal' WHERE id = 1");
    other->Commit();
    SavedEdit digitado(q);
    EXPECT_THROW(q.Post(), EditConflict);
    conn->Rollback();
    ASSERT_TRUE(digitado.Restore());
    EXPECT_EQ(digitado.BothChanged(), QStringList{"Valor"});
    EXPECT_EQ(q.State(), DataSetState::Edit);
    EXPECT_EQ(q.FieldByName("valor")->AsCurrency(), Currency::FromDouble(1243.0));
    EXPECT_EQ(q.FieldByName("obs")->AsString(), "minha");
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "Fiscal") << "the other's change shows";
    EXPECT_FALSE(q.TakeEditConflict()) << "taken by the restore";
    q.Post();
    conn->Commit();
    EXPECT_EQ(Stored("CONCAT(nome, '/', valor, '/', obs)"), "Fiscal/1243.00/minha");
}
