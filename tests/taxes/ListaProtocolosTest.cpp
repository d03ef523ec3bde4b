// The protocol list: its kind, state and period filters against the database,
// the receipts of the chosen rows, and "Gerar Protocolos" saying how many.
#include "UlstProtocolos.h"

#include "ComboBoxEx2.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"

#include <QDateEdit>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

QStringList Ids()
{
    QStringList ids;
    data::Query *q = DM1->zqProtocolos;
    for (q->First(); !q->Eof(); q->Next())
        ids << q->FieldByName(QStringLiteral("idProtocolo"))->AsString();
    ids.sort();
    return ids;
}

TEST(ListaProtocolos, FiltrosImpressaoEGeracao)
{
    formteste::Preparar();
    Rodar(
        {QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (78, 'FISCAL SUL')"),
         QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                        "(7801, 'NINA', 'Nina', 'U', 0)"),
         QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (78000, 'BAR AZUL', "
                        "'J', 'A')"),
         QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (78000, "
                        "7801, 78)"),
         QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, idSetor) VALUES (781, "
                        "'COFINS', 1, 78)"),
         QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) VALUES (780001, 78000, "
                        "7801, 'F'), (780002, 78000, 7801, 'P'), (780003, 78000, 7801, 'F')"),
         QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                        "(780001, 7801, 1, NOW() - INTERVAL 40 DAY), (780001, 7801, 2, NOW()), "
                        "(780002, 7801, 1, NOW()), (780003, 7801, 5, NOW())"),
         QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, ocorrencia, competenciaInicio, "
                        "competenciaFim, dtGeracao) VALUES (78000, 781, 'S', '2026-01-01', '2026-01-31', CURDATE())")});
    IdOperadorLogado = QStringLiteral("7801");
    IdSetorLogado = QStringLiteral("78");
    auto *l =
        dynamic_cast<TlstProtocolos *>(MDI->CriaForm(TFormClass::Of<TlstProtocolos>(QStringLiteral("TlstProtocolos"))));
    formteste::Processar();
    l->SetTipo(1);
    l->Filtrar();
    // This month's latest states of fiscal protocols; created last month but conferred today is in.
    EXPECT_EQ(Ids(), (QStringList{QStringLiteral("780001"), QStringLiteral("780003")}));
    l->cbTipo->SetItemIndex(5);
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("780003")}) << "[5] Saiu para entrega";
    l->cbTipo->SetItemIndex(0);
    l->SetTipo(2);
    l->Filtrar();
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("780002")}) << "personnel only";
    l->SetTipo(1);
    l->Filtrar();

    QString impressos;
    l->ImprimirRecibos = [&](const QString &ids, bool pessoal) { impressos = ids + (pessoal ? "/P" : "/F"); };
    l->cxGrid1DBTableView1->clearSelection();
    l->Clicar(l->BtnPrint);
    EXPECT_TRUE(impressos.isEmpty()) << "nothing chosen, nothing printed";
    l->cxGrid1DBTableView1->selectAll();
    l->Clicar(l->BtnPrint);
    EXPECT_EQ(impressos, QStringLiteral("780001,780003/F"));

    for (const char *quantos : {"1 protocolos gerados.", "0 protocolos gerados."}) {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar protocolos agrupados por cliente"), ui::IdYes);
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QStringLiteral("01/2026"));
        prompts.ExpectMessage(QString::fromUtf8(quantos));
        l->btnGerarProtocolosClick();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = 78000")).toInt(), 4);
    l->close();
    formteste::Processar();
}

} // namespace
