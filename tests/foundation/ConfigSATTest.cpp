/*
 * Tests a settings tree that splits its values between a workstation's own INI file and a database
 * table shared by the stations. Arvore builds the tree over a file path, a key and a connection;
 * the tests compare what its setters stored by reading the file with TIniFile and the table
 * through a second connection, which sees only committed rows. The tree keeps no copy of a value,
 * so a getter follows the stores as they are at that moment.
 */
#include "uConfigSAT.h"

#include "Connection.h"
#include "ProgramFolder.h"
#include "SuiteDatabase.h"
#include "UCripto.h"
#include "UIniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct ConfigSAT : testsupport::SuiteDatabase<ConfigSAT> {
    QTemporaryDir pasta;
    QString arquivo;
    static constexpr int chave = 4242;

    static constexpr const char *Prefix = "sat";
    static void CreateTables(data::Connection &c)
    {
        // The composite key allows one value per group and key. The engine has to be
        // transactional, because a test below rolls back a write and expects it to vanish.
        c.Exec("CREATE TABLE configuracoes (grupo VARCHAR(50) NOT NULL, chave VARCHAR(50) NOT NULL, "
               "valor VARCHAR(5000) NOT NULL, PRIMARY KEY (grupo, chave)) ENGINE=InnoDB");
    }
    void SetUp() override
    {
        // The base runs first because conn is used right after it. The delete is committed at
        // once: left pending, a test's Rollback would undo it and the second connection would not
        // see it.
        SuiteDatabase::SetUp();
        conn->Exec("DELETE FROM configuracoes");
        conn->Commit();
        os::SetProgramFolder(pasta.path());
        arquivo = pasta.filePath("estacao.cfg");
    }
    void TearDown() override { os::SetProgramFolder(QString()); }

    TSatConfig Arvore(data::Connection *c)
    {
        return TSatConfig(std::make_shared<TOrigemSAT>(TOrigemSAT{arquivo, chave, c}));
    }
    QString Tabela(const QString &k)
    {
        // A new connection reads outside the transaction of conn, so a row still uncommitted there
        // comes back as an empty string.
        return db->Connect()
            ->Scalar("SELECT valor FROM configuracoes WHERE grupo = 'SAT' AND chave = " + conn->Quote(k.toUpper()))
            .toString();
    }
};

TEST_F(ConfigSAT, NadaGuardadoDaOsPadroes)
{
    TSatConfig s = Arvore(conn.get());
    // The folder must already end with a separator, since the expected names are appended to it
    // directly.
    const QString p = QDir::toNativeSeparators(os::ProgramFolder());
    EXPECT_EQ(s.ArqLog(), p + QDir::toNativeSeparators("Log/Sat.txt"));
    EXPECT_EQ(s.NomeDLL(), p + "SAT.dll");
    EXPECT_EQ(s.DiretorioXML(), p);
    EXPECT_EQ(s.Modelo(), smDinamico_cdecl);
    EXPECT_EQ(s.TpAmb(), taHomologacao);
    EXPECT_EQ(s.RegTribIssqn(), rtiNenhum);
    EXPECT_FALSE(s.IndRateioIssqn());
    EXPECT_EQ(s.IntegradorInput(), "C:\\Integrador\\Input\\");
    EXPECT_EQ(s.Rede()->Proxy()->Porta(), 0);
    EXPECT_FALSE(s.Impressao()->ImprimeEmUmaLinha());
}

TEST_F(ConfigSAT, CadaValorVaiParaOSeuLugarENadaFicaEmMemoria)
{
    TSatConfig s = Arvore(conn.get());
    s.SetNumeroCaixa(7);
    s.SetModelo(mfe_Integrador_XML);
    s.Rede()->Lan()->SetIP("10.0.0.2");
    s.SetRegTrib(rtNormal);
    s.SetIndRateioIssqn(true);
    s.SetAssinatura("AbC");
    const TIniFile ini(arquivo);
    EXPECT_EQ(ini.ReadString("sat", "Sat_NumeroCaixa"), "7");
    EXPECT_EQ(ini.ReadString("sat", "Sat_Modelo"), "3");
    EXPECT_EQ(ini.ReadString("sat", "Lan_IP"), "10.0.0.2");
    // The table holds this setting, so the key must be absent from the file.
    EXPECT_FALSE(ini.ValueExists("sat", "Sat_RegTrib"));
    EXPECT_EQ(s.RegTrib(), rtNormal);
    EXPECT_TRUE(s.IndRateioIssqn());
    EXPECT_EQ(s.Assinatura(), "AbC") << "the case typed is kept";

    // Another workstation: its own file, the same table.
    QTemporaryDir outra;
    // Sharing conn puts this tree in the same session, which is why it sees the RegTrib written
    // above without a commit.
    TSatConfig vizinha(std::make_shared<TOrigemSAT>(TOrigemSAT{outra.filePath("x.cfg"), chave, conn.get()}));
    EXPECT_EQ(vizinha.NumeroCaixa(), 0);
    EXPECT_EQ(vizinha.RegTrib(), rtNormal);

    // A change of the store between two reads shows at once.
    TIniFile(arquivo).WriteString("sat", "Sat_NumeroCaixa", "9");
    EXPECT_EQ(s.NumeroCaixa(), 9);
    TIniFile(arquivo).WriteString("sat", "Sat_NumeroCaixa", "nove");
    // A missing number reads as 0, but text that is not a number throws instead of falling back.
    EXPECT_THROW(s.NumeroCaixa(), std::runtime_error);
}

TEST_F(ConfigSAT, GravarNaTabelaNaoConfirmaATransacaoAberta)
{
    TSatConfig s = Arvore(conn.get());
    conn->Exec("INSERT INTO configuracoes VALUES ('OUTRO', 'PENDENTE', 'x')");
    s.SetTpAmb(taProducao);
    EXPECT_EQ(s.TpAmb(), taProducao) << "visible to the session that wrote it";
    EXPECT_EQ(Tabela("Sat_TpAmb"), "") << "nothing committed behind the caller's back";
    conn->Rollback();
    EXPECT_EQ(s.TpAmb(), taHomologacao);
    // SetUp emptied the table, so 0 shows that the rollback also removed the caller's own row; a
    // commit inside the setter would have left it there.
    EXPECT_EQ(db->Connect()->Scalar("SELECT COUNT(*) FROM configuracoes").toInt(), 0);
}

TEST_F(ConfigSAT, CredenciaisCifradasEValorAntigoEmClaroAindaLido)
{
    TSatConfig s = Arvore(conn.get());
    s.SetCodigoAtivacao("Ativa123");
    s.Rede()->Setcodigo("wifi-secreta");
    s.Rede()->Setsenha("pppoe-secreta");
    s.Rede()->Proxy()->SetSenha("proxy-secreta");
    const TIniFile ini(arquivo);
    for (const char *k : {"Sat_CodAtiv", "Rede_Codigo", "Rede_Senha", "Proxy_Senha"}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(EstaCriptografado(ini.ReadString("sat", k)));
        EXPECT_FALSE(ini.ReadString("sat", k).contains("secreta"));
    }
    EXPECT_EQ(s.CodigoAtivacao(), "Ativa123");
    EXPECT_EQ(s.Rede()->codigo(), "wifi-secreta");
    EXPECT_EQ(s.Rede()->senha(), "pppoe-secreta");
    EXPECT_EQ(s.Rede()->Proxy()->Senha(), "proxy-secreta");

    TIniFile(arquivo).WriteString("sat", "Rede_Senha", "antiga em claro");
    EXPECT_EQ(s.Rede()->senha(), "antiga em claro");
    EXPECT_EQ(s.Rede()->codigo(), "wifi-secreta") << "two different keys";
}

TEST_F(ConfigSAT, SingletonSemConexaoDefinidaFalhaComMensagem)
{
    TConfigSATBlo *a = TConfigSATBlo::GetInstance();
    EXPECT_EQ(a, TConfigSATBlo::GetInstance());
    // The connection is looked up when a value is read, so it can be taken away and supplied again
    // while the instance stays the same.
    TConfigSATBlo::DefinirConexao(nullptr);
    EXPECT_THROW(a->Sat()->RegTrib(), std::runtime_error);
    TConfigSATBlo::DefinirConexao(conn.get());
    EXPECT_EQ(a->Sat()->RegTrib(), rtSimplesNacional);
    TConfigSATBlo::DeleteInstance();
    TConfigSATBlo::DefinirConexao(nullptr);
}

} // namespace
