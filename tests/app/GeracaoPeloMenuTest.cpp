// The main menu's generators ("Gerar Impostos", "Gerar Obrigações") with the
// link cut at their own COMMIT and pressed again as an operator does after
// the error: the month generated once, and the count told once, that of the
// rows the generation stored.
#include "CorteNoCommit.h"
#include "FormTeste.h"
#include "JanelaPrograma.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UServicosPrincipal.h"

#include <QDate>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace
{

// The operator of the generators: "Sim" to their questions, the month's
// first day as the generation date, and the text of every other box kept.
class Gerador : public testsupport::OperadorSemServidor
{
public:
    QString Data;
    ui::PromptAnswer Ask(const ui::PromptRequest &r) override
    {
        if (r.Kind != ui::PromptKind::Input)
            return OperadorSemServidor::Ask(r);
        ui::PromptAnswer a;
        a.Button = ui::IdOk;
        a.Value = Data;
        return a;
    }
};

int Um(const QString &sql)
{
    return ValorComoOutroPosto(sql).toInt();
}

} // namespace

TEST(GeracaoPeloMenu, ComOCommitCortadoGeraUmaVezEDizQuantos)
{
    JanelaDoPrograma();
    // A client with a monthly tax and a monthly obligation of its own template.
    const int cliente = 98801, imposto = 98801, operador = 98801;
    RodarComoOutroPosto(
        {QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES (%1, 'GERADOR', "
                        "'Gerador')")
             .arg(operador),
         QStringLiteral("INSERT INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia) VALUES (%1, "
                        "'IMPOSTO DO MENU', 1, 1)")
             .arg(imposto),
         QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, codCidade) VALUES (%1, "
                        "'CLIENTE DO MENU', 'J', 'A', 'S', '2304400')")
             .arg(cliente),
         QStringLiteral("INSERT INTO impostos_por_pessoa (idImposto, idPessoa) VALUES (%1, %2)")
             .arg(imposto)
             .arg(cliente),
         QStringLiteral(
             "INSERT INTO processos_base (tipoProcesso, descricao, praso, competencia, intervaloCompetencia, "
             "mesCompetencia, idOperador) VALUES (2, 'OBRIGACAO DO MENU', 3, 1, 1, 1, %1)")
             .arg(operador)});
    const int modelo = Um(QStringLiteral("SELECT MAX(idProcessoBase) FROM processos_base"));
    RodarComoOutroPosto({QStringLiteral("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa) VALUES (%1, %2)")
                             .arg(modelo)
                             .arg(cliente)});
    // The template chosen in the generator's list.
    const auto lista = ServicosPrincipal().ListaAuxiliar;
    ServicosPrincipal().ListaAuxiliar = [&](QWidget *, const QString &, const QStringList &, int &id,
                                            QString &descricao) {
        id = modelo;
        descricao = QStringLiteral("OBRIGACAO DO MENU");
        return true;
    };
    const auto devolver = qScopeGuard([&] { ServicosPrincipal().ListaAuxiliar = lista; });

    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    data::Connection &c = *DM1->FDConnection;
    const testsupport::PelaPonte pelaPonte(ponte, c);
    struct Caminho {
        const char *Entrada;
        QString Feitos;    // the end of the box that tells the count
        QString Novos;     // the rows a run made, from the highest key before it
        QString DoCliente; // the client's rows of the month
        QString MaiorChave;
    };
    const Caminho caminhos[] = {
        {"Gerar Impostos", QStringLiteral(" Impostos pendentes gerados com sucesso."),
         QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idImpostoGerado > %1"),
         QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1 AND idImposto = %2 AND "
                        "idImpostoGerado > %3")
             .arg(cliente)
             .arg(imposto),
         QStringLiteral("SELECT IFNULL(MAX(idImpostoGerado), 0) FROM impostos_gerados")},
        {"Gerar Obrigações", QStringLiteral(" Obrigações geradas com sucesso."),
         QStringLiteral("SELECT COUNT(*) FROM processos WHERE idProcesso > %1"),
         QStringLiteral("SELECT COUNT(*) FROM processos p JOIN processos_itens i ON i.idProcesso = p.idProcesso AND "
                        "i.idProcessoBase = %1 JOIN processos_historico h ON h.idProcesso = p.idProcesso AND h.status "
                        "= 1 WHERE p.idCliente = %2 AND p.idProcesso > %3")
             .arg(modelo)
             .arg(cliente),
         QStringLiteral("SELECT IFNULL(MAX(idProcesso), 0) FROM processos")},
    };
    int mes = 0;
    for (const Caminho &caminho : caminhos)
        for (const testsupport::CorteNoCommit &corte : testsupport::CortesNoCommit) {
            SCOPED_TRACE(std::string(caminho.Entrada) + ", " + corte.Nome);
            const int antes = Um(caminho.MaiorChave);
            const QString data = QDate(2036, ++mes, 1).toString(QStringLiteral("dd/MM/yyyy"));
            QStringList contagens;
            const QStringList textos = testsupport::ApertarAteGravar(ponte, corte, [&] {
                Gerador gerador;
                gerador.Resposta = ui::IdYes;
                gerador.Data = data;
                EscolherNoMenu({QStringLiteral("Obrigações"), QString::fromUtf8(caminho.Entrada)});
                QStringList ditos;
                for (const QString &t : gerador.Outras)
                    if (t.endsWith(caminho.Feitos))
                        contagens << t.chopped(caminho.Feitos.size());
                    else if (!t.startsWith(QStringLiteral("Deseja")))
                        ditos << t;
                return ditos.join(QString()).trimmed();
            });
            testsupport::ConferirAvisos(corte, textos);
            const int feitos = Um(caminho.Novos.arg(antes));
            EXPECT_EQ(Um(caminho.DoCliente.arg(antes)), 1) << "the client's month once";
            EXPECT_GT(feitos, 0);
            EXPECT_EQ(contagens, QStringList{QString::number(feitos)}) << "said once, with what was stored";
            EXPECT_FALSE(c.InTransaction());
        }

    // A run found not stored when the operator generates another month is
    // named, so that it is generated again.
    const int antes = Um(caminhos[0].MaiorChave);
    const auto gerar = [&](const QString &data) {
        Gerador gerador;
        gerador.Resposta = ui::IdYes;
        gerador.Data = data;
        EscolherNoMenu({QStringLiteral("Obrigações"), QStringLiteral("Gerar Impostos")});
        gerador.Outras.removeIf([](const QString &t) { return t.startsWith(QStringLiteral("Deseja")); });
        return gerador.Outras;
    };
    ponte.RecusarLigacoes(true);
    ponte.CortarNoCommitQueGrava(testsupport::PonteCortada::Corte::AntesDoServidor);
    ASSERT_EQ(gerar(QStringLiteral("01/10/2036")).size(), 1);
    ponte.CortarNoCommitQueGrava(testsupport::PonteCortada::Corte::Nenhum);
    ponte.RecusarLigacoes(false);
    const QStringList ditos = gerar(QStringLiteral("01/11/2036"));
    EXPECT_EQ(
        ditos,
        QStringList(
            {QStringLiteral("A geração anterior (impostos de 01/10/2036) não foi gravada: gere-a de novo."),
             QStringLiteral("%1 Impostos pendentes gerados com sucesso.").arg(Um(caminhos[0].Novos.arg(antes)))}));
    EXPECT_EQ(Um(caminhos[0].DoCliente.arg(antes)), 1) << "November's only";
}
