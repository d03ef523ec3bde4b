// The seed of `cidades`: the shipped file, and its load by the table's extras.
#include "CatalogoExtras.h"
#include "TestDatabase.h"
#include "UDefCidadesLRVT.h"
#include "UTabela.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <memory>

using namespace catalogotest;

// Checks the raw bytes first, then the lines as LinhasCidadesSql returns them, because a blank
// line or carriage return could be lost in the splitting.
TEST(CidadesSql, OneInsertPerMunicipalityAndNoBlankLine)
{
    // Opened without the text flag, so Qt does not translate line ends and a carriage return would
    // be seen.
    QFile f(":/schema/cidades.sql");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bruto = f.readAll();
    EXPECT_FALSE(bruto.contains("\n\n"));
    EXPECT_FALSE(bruto.startsWith("\n"));
    EXPECT_FALSE(bruto.contains('\r'));

    const QStringList linhas = LinhasCidadesSql();
    ASSERT_EQ(linhas.size(), 5570);
    // A name is made of characters other than quote and backslash, or of doubled quotes. A lone
    // apostrophe therefore fails the match, while d''Água passes.
    const QRegularExpression insert(
        R"(^INSERT INTO `:schema`\.`cidades` \(`codCidade`, `uf`, `cidade`\) VALUES \('(\d{7})', '([A-Z]{2})', '((?:[^'\\]|'')+)'\);$)");
    QSet<QString> codigos, ufs;
    for (const QString &l : linhas) {
        const auto m = insert.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        codigos.insert(m.captured(1));
        ufs.insert(m.captured(2));
        // A doubled quote is stored as one character, so it is undone before measuring against the
        // 40 characters of the widened column.
        EXPECT_LE(m.captured(3).replace("''", "'").size(), 40) << l.toStdString();
    }
    // As many distinct codes as lines means no code repeats; a repeated one would break the
    // primary key during the load.
    EXPECT_EQ(codigos.size(), 5570);
    // The 26 states and the Federal District.
    EXPECT_EQ(ufs.size(), 27);
}

// Against a `cidades` of the old width: the first run widens it and loads every
// row, with quotes and accents intact; a second run changes nothing.
TEST(CidadesSql, ExtrasWidenTheOldTableAndLoadItOnce)
{
    testsupport::TestDatabase db("cid");
    auto c = db.Connect();
    c->Exec("CREATE TABLE cidades (codCidade VARCHAR(7) NOT NULL, uf VARCHAR(2), cidade VARCHAR(30),"
            " PRIMARY KEY (codCidade)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
    c->Commit();
    std::unique_ptr<TTabela> t(GetTabelaCidades());
    // The extras are run by position below, so their number is settled first.
    ASSERT_EQ(t->Extras.size(), 2);
    auto is = ConectarInformationSchema();
    EXPECT_TRUE(ExecutarExtra(*is, *t->Extras[0], db.Name()));
    EXPECT_TRUE(ExecutarExtra(*is, *t->Extras[1], db.Name()));

    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM cidades").toInt(), 5570);
    EXPECT_EQ(c->Scalar("SELECT cidade FROM cidades WHERE codCidade = '2107407'").toString(),
              QString::fromUtf8("Olho d'Água das Cunhãs"));
    // This name has 32 characters and does not fit the old VARCHAR(30): it is intact only if the
    // column was widened before the load.
    EXPECT_EQ(c->Scalar("SELECT cidade FROM cidades WHERE codCidade = '5105507'").toString(),
              QString::fromUtf8("Vila Bela da Santíssima Trindade"));
    EXPECT_EQ(c->Scalar("SELECT uf FROM cidades WHERE codCidade = '5300108'").toString(), "DF");

    EXPECT_FALSE(ExecutarExtra(*is, *t->Extras[0], db.Name()));
    EXPECT_FALSE(ExecutarExtra(*is, *t->Extras[1], db.Name()));
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM cidades").toInt(), 5570);
}

// The seed runs as a few multi-row INSERTs that carry the file's rows, in the
// file's order, with the values written exactly as the file writes them.
TEST(CidadesSql, BatchesCarryEveryRowOfTheFileInOrder)
{
    const QStringList linhas = LinhasCidadesSql();
    // One row per batch, several batches, and a single batch larger than the file.
    for (const int porLote : {1, 1000, 10000}) {
        SCOPED_TRACE(porLote);
        const QList<QStringList> lotes = LotesCidadesSql(porLote);
        // Division rounded up: 5570 rows in batches of 1000 give (5570 + 999) / 1000 = 6 batches,
        // the last one holding 570.
        EXPECT_EQ(lotes.size(), (linhas.size() + porLote - 1) / porLote);
        QStringList remontadas;
        for (const QStringList &lote : lotes) {
            ASSERT_GE(lote.size(), 2);
            ASSERT_LE(lote.size() - 1, porLote);
            EXPECT_EQ(lote.first(), "INSERT INTO `:schema`.`cidades` (`codCidade`, `uf`, `cidade`) VALUES");
            for (int i = 1; i < lote.size(); ++i) {
                QString tupla = lote[i].trimmed();
                // Rows are separated by commas, so each tuple but the batch's last must end with
                // one.
                EXPECT_EQ(tupla.endsWith(','), i + 1 < lote.size()) << tupla.toStdString();
                if (tupla.endsWith(','))
                    tupla.chop(1);
                // Turns each tuple back into a single-row statement, so that comparing with the
                // file checks order and text at once.
                remontadas << lote.first() + " " + tupla + ";";
            }
        }
        EXPECT_EQ(remontadas, linhas);
    }
}
