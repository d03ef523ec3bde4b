// The generation form of one client: what it proposes, what "Gerar" writes
// with the protocol, and that it meets the monthly batch on the same rows.
#include "UfrmGeracaoImposto.h"

#include "FormTeste.h"
#include "MemTable.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UImpostos.h"

#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

constexpr int Cliente = 80000;

struct GeracaoForm : ::testing::Test {
    void SetUp() override
    {
        formteste::Preparar();
        Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (91, 'FISCAL'), (92, 'PESSOAL')"),
               QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES "
                              "(9001, 'ANA', 'Ana'), (9002, 'BETO', 'Beto')"),
               QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (9001, 91)"),
               QStringLiteral("DELETE h FROM protocolos_historico h JOIN protocolos p USING (idProtocolo) WHERE "
                              "p.idPessoa = %1")
                   .arg(Cliente),
               QStringLiteral("DELETE FROM protocolos WHERE idPessoa = %1").arg(Cliente),
               QStringLiteral("DELETE FROM setores_por_pessoa WHERE idPessoa = %1").arg(Cliente),
               QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(Cliente),
               QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, codCidade) VALUES (%1, "
                              "'PADARIA SOL', 'J', 'A', '2304400')")
                   .arg(Cliente),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, "
                              "diaBase, idSetor) VALUES (801, 'ICMS', 1, 1, 10, 91), (802, 'IRPJ', 3, 2, 0, 91), "
                              "(803, 'FGTS', 1, 1, 7, 92)"),
               QStringLiteral("INSERT INTO impostos_por_pessoa (idImposto, idPessoa) VALUES (801, %1), (802, %1), "
                              "(803, %1)")
                   .arg(Cliente),
               QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (%1, 9001, 91)")
                   .arg(Cliente)});
        IdOperadorLogado = QStringLiteral("9001");
        IdSetorLogado = QStringLiteral("91");
        TipoSetorLogado = 1;
        data::Query *p = DM1->zqPessoas;
        if (!p->Active())
            p->Open();
        p->Refresh();
        ASSERT_TRUE(p->Locate(QStringLiteral("idPessoa"), Cliente, data::CaseInsensitive));
    }
};

TEST_F(GeracaoForm, GeraOsMarcadosComProtocoloEOLoteNaoRepete)
{
    auto f = std::make_unique<TfrmGeracaoImpostos>();
    f->show();
    formteste::Processar();
    data::MemTable *t = f->cdsImpostos;
    ASSERT_EQ(t->RecordCount(), 2) << "only the taxes of the operator's sector";
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - PADARIA SOL")));
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Imposto"))->AsString(), QStringLiteral("ICMS"));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Ocorrencia"))->AsBoolean()) << "a fiscal sector ticks the occurrence";
    EXPECT_FALSE(t->FieldByName(QStringLiteral("Gerar"))->AsBoolean());
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(t->FieldByName(QStringLiteral("CompetenciaInicio"))->AsDate(), InicioDoMes(hoje.addMonths(-1)));
    f->Alternar(QStringLiteral("Gerar"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        // The check pass may ask about a due date far from today; this client's are near.
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QStringLiteral("13/2026"));
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QStringLiteral("05/2026"));
        prompts.ExpectMessage(QStringLiteral("1 impostos protocolados."));
        f->BtnOkClick();
    }
    EXPECT_FALSE(DM1->FDConnection->InTransaction()) << "the generation ends committed";
    const QString meus = QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente);
    EXPECT_EQ(Valor(meus).toInt(), 2);
    EXPECT_EQ(Valor(meus + " AND dtGeracao = CURDATE() AND idFuncionario = 9001 AND idImposto = 801").toInt(), 1);
    EXPECT_EQ(Valor(meus + " AND dtGeracao IS NULL AND idImposto = 802").toInt(), 1) << "unmarked: a pending row";
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(competencia, tipo) FROM protocolos WHERE idPessoa = %1").arg(Cliente))
                  .toString(),
              QStringLiteral("2026-05-01F"));

    // The batch sees the form's rows as its own: nothing new for this client.
    TImpostos lote;
    lote.DtHrOperacao = QDateTime::currentDateTime();
    lote.GerarImposto(Cliente);
    DM1->FDConnection->Commit();
    EXPECT_EQ(Valor(meus + " AND idImposto IN (801, 802)").toInt(), 2);

    // Generating the same row again is reported, and a cancelled month makes no protocol.
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), {}, false);
        prompts.ExpectMessage(QStringLiteral("O imposto ICMS já existe para a competência ") +
                              InicioDoMes(hoje.addMonths(-1)).toString(QStringLiteral("MM/yyyy")));
        f->BtnOkClick();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = %1").arg(Cliente)).toInt(), 1);
    f.reset();
    formteste::Processar();
}

TEST_F(GeracaoForm, QuemNaoEResponsavelGeraSemProtocolo)
{
    IdOperadorLogado = QStringLiteral("9002");
    auto f = std::make_unique<TfrmGeracaoImpostos>();
    f->show();
    formteste::Processar();
    f->cdsImpostos->First();
    f->Alternar(QStringLiteral("Gerar"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        prompts.ExpectMessage(QStringLiteral("Apenas o Responsável pode Gerar os Protocolos."));
        f->BtnOkClick();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1 AND dtGeracao IS NOT "
                                   "NULL AND idFuncionario = 9002")
                        .arg(Cliente))
                  .toInt(),
              1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = %1").arg(Cliente)).toInt(), 0);
}

} // namespace
