#include "PrincipalTeste.h"

#include "ScriptedPrompts.h"
#include "UEmpresaInstalacao.h"
#include "UGlobais.h"
#include "UPrincipal.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace principalteste;

namespace
{

// The installation's company settings for one test, removed afterwards.
struct AmbienteEmpresa {
    AmbienteEmpresa(const char *razao, const char *cnpj)
    {
        qputenv("ESCRITORIO_EMPRESA_RAZAO_SOCIAL", razao);
        qputenv("ESCRITORIO_EMPRESA_CNPJ", cnpj);
    }
    ~AmbienteEmpresa()
    {
        for (const char *v :
             {"ESCRITORIO_EMPRESA_RAZAO_SOCIAL", "ESCRITORIO_EMPRESA_NOME_FANTASIA", "ESCRITORIO_EMPRESA_CNPJ"})
            qunsetenv(v);
    }
};

QString Linhas()
{
    return Banco()
        .Scalar(QStringLiteral("SELECT GROUP_CONCAT(razaoSocial, '|', nomeFantasia, '|', cnpj) FROM empresa"))
        .toString();
}

} // namespace

// A new installation gets its office row from the installation's settings:
// an invalid CNPJ is refused in words and writes nothing; a valid one makes
// the row once (read by the main window at once), and later starts with
// other settings leave it as it is and say nothing.
TEST(EmpresaInstalacao, CriadaUmaVezDasConfiguracoesDaInstalacao)
{
    Limpar();
    Banco().Exec(QStringLiteral("DELETE FROM empresa"));
    Banco().Commit();
    {
        AmbienteEmpresa ambiente("ESCRITORIO MODELO LTDA", "11.222.333/0001-00");
        testsupport::ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("não é válido"));
        auto w = NovaJanela();
        EXPECT_EQ(Linhas(), QString());
        EXPECT_TRUE(w->Paineis[0]->text().isEmpty());
    }
    {
        AmbienteEmpresa ambiente("ESCRITORIO MODELO LTDA", "11.222.333/0001-81");
        testsupport::ScriptedPrompts p;
        auto w = NovaJanela();
        EXPECT_EQ(Linhas(), QStringLiteral("ESCRITORIO MODELO LTDA|ESCRITORIO MODELO LTDA|11222333000181"));
        EXPECT_EQ(w->Paineis[0]->text(), QStringLiteral("ESCRITORIO MODELO LTDA"));
        EXPECT_EQ(Empresa.CNPJ, QStringLiteral("11222333000181"));
    }
    {
        AmbienteEmpresa ambiente("OUTRA EMPRESA LTDA", "123"); // not even checked: nothing to create
        qputenv("ESCRITORIO_EMPRESA_NOME_FANTASIA", "OUTRA");
        testsupport::ScriptedPrompts p;
        auto w = NovaJanela();
        EXPECT_EQ(Linhas(), QStringLiteral("ESCRITORIO MODELO LTDA|ESCRITORIO MODELO LTDA|11222333000181"));
    }
    Banco().Exec(QStringLiteral("DELETE FROM empresa"));
    Banco().Commit();
}

// What the installer is told before anything starts (scripts/run asks the same).
TEST(EmpresaInstalacao, ProblemasDitosEmPalavras)
{
    const struct {
        TEmpresaInstalacao empresa;
        const char *problema;
    } casos[] = {
        {{"ESCRITORIO MODELO LTDA", "", "11222333000181"}, ""},
        {{"", "MODELO", "11222333000181"}, "razão social"},
        {{"ESCRITORIO MODELO LTDA", "", "1122233300018"}, "CNPJ"},
        {{"ESCRITORIO MODELO LTDA", "", "00000000000000"}, "CNPJ"},
        {{QString(46, u'A'), "", "11222333000181"}, "no máximo 45"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.problema);
        const QString p = ProblemaEmpresaInstalacao(c.empresa);
        if (*c.problema)
            EXPECT_TRUE(p.contains(QString::fromUtf8(c.problema))) << p.toStdString();
        else
            EXPECT_TRUE(p.isEmpty()) << p.toStdString();
    }
}
