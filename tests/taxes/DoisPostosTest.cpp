// Two workstations doing the same thing at once, each on its own server: on
// node 1 and node 2 of a cluster when the tests run on one
// (OFFICE_TEST_DB_PORT_2), on the one server otherwise. Every check expects
// what one server gives: a tax in one protocol, a step recorded once, keys
// never shared, nothing lost.
#include "CorteNoCommit.h"
#include "FormTeste.h"
#include "PonteCortada.h"
#include "Query.h"
#include "Transaction.h"
#include "UEstacaoProtocolo.h"
#include "UGlobais.h"
#include "UProtocolos.h"
#include "UfchBase.h"

#include <QStringList>
#include <array>
#include <barrier>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using formteste::Rodar;
using formteste::Valor;

namespace
{

constexpr int Operador = 9095, Setor = 97, Imposto = 797;

struct DoisPostos : ::testing::Test {
    std::unique_ptr<data::Connection> um, dois;

    void SetUp() override
    {
        formteste::Preparar();
        um = formteste::Conectar();
        dois = formteste::ConectarOutroPosto();
        IdSetorLogado = QString::number(Setor);
        IdOperadorLogado = QString::number(Operador);
        Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (%1, 'DOIS POSTOS')").arg(Setor),
               QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES (%1, "
                              "'DORIS', 'Doris')")
                   .arg(Operador),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, "
                              "idSetor) VALUES (%1, 'IMPOSTO DOIS POSTOS', 1, 1, %2)")
                   .arg(Imposto)
                   .arg(Setor)});
    }
    // New clients of the test's operator and sector.
    QList<int> Clientes(int primeiro, int quantos)
    {
        QStringList sql;
        QList<int> ids;
        for (int c = primeiro; c < primeiro + quantos; ++c) {
            ids << c;
            sql << QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (%1, 'CLIENTE "
                                  "%1', 'J', 'A')")
                       .arg(c)
                << QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (%1, "
                                  "%2, %3)")
                       .arg(c)
                       .arg(Operador)
                       .arg(Setor);
        }
        Rodar(sql);
        return ids;
    }
    // A generated tax of the client, ready for a protocol; its key.
    qint64 Tax(int cliente, int mes)
    {
        um->Exec(QStringLiteral("INSERT INTO impostos_gerados (idPessoa, idImposto, ocorrencia, competenciaInicio, "
                                "competenciaFim, dtGeracao) VALUES (%1, %2, 'S', MAKEDATE(2000 + %3 DIV 12, 1) + "
                                "INTERVAL (%3 MOD 12) MONTH, LAST_DAY(MAKEDATE(2000 + %3 DIV 12, 1) + INTERVAL (%3 "
                                "MOD 12) MONTH), CURDATE())")
                     .arg(cliente)
                     .arg(Imposto)
                     .arg(mes));
        const qint64 id = qint64(um->LastInsertId());
        um->Commit();
        return id;
    }
    // A guide protocol of the client, just made; its key.
    qint64 ProtocoloDeGuias(int cliente)
    {
        um->Exec(QStringLiteral("INSERT INTO protocolos_parcelamentos (idPessoa, idResponsavel) VALUES (%1, %2)")
                     .arg(cliente)
                     .arg(Operador));
        const qint64 id = qint64(um->LastInsertId());
        um->Exec(QStringLiteral("INSERT INTO protocolos_parcelamentos_historico (idProtocoloParcelamento, idOperador, "
                                "tipo, dtHrRegistro) VALUES (%1, %2, 1, NOW() - INTERVAL 1 HOUR)")
                     .arg(id)
                     .arg(Operador));
        um->Commit();
        return id;
    }
    // The "Na Central" scan of that guide protocol at the station acao.
    static TPassoEstacao NaCentralDe(qint64 protocolo, QObject *acao)
    {
        TPassoEstacao passo;
        passo.Modo = NaCentral;
        passo.Tipo = tpGuias;
        passo.Protocolo = protocolo;
        passo.Operador = Operador;
        passo.Acao = acao;
        return passo;
    }
    // Both stations at once, each its action; the answers (an error's text
    // after "erro: ").
    std::array<QString, 2> AoMesmoTempo(const std::function<QString(data::Connection &)> &noUm,
                                        const std::function<QString(data::Connection &)> &noDois)
    {
        std::array<QString, 2> r;
        std::barrier largada(2);
        auto rodar = [&](size_t i, data::Connection &c, const std::function<QString(data::Connection &)> &f) {
            largada.arrive_and_wait();
            try {
                r[i] = f(c);
            } catch (const std::exception &e) {
                r[i] = QStringLiteral("erro: ") + QString::fromUtf8(e.what());
            }
        };
        std::thread a(rodar, 0, std::ref(*um), std::cref(noUm)), b(rodar, 1, std::ref(*dois), std::cref(noDois));
        a.join();
        b.join();
        return r;
    }
};

// The protocol of a client as the form makes it: generated and committed,
// again on a conflict.
QString Protocolar(data::Connection &c, int cliente)
{
    QString mensagem;
    data::RepetirEmConflito(c, [&] {
        TProtocolos p(c);
        p.Operador = Operador;
        p.Competencia = QDate(2026, 1, 1);
        const TReturnBoolean r = p.GerarProtocolo(cliente, Operador, true);
        c.Commit();
        mensagem = r.Mensage;
    });
    return mensagem;
}

// Every tax of the clients: in exactly one protocol, and that one of its client.
QString Ligacoes(int primeiro, int ultimo)
{
    return Valor(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(IFNULL(l.n, 0) = 1), '/', SUM(IFNULL(l.dono, 0) = "
                                "ig.idPessoa)) FROM impostos_gerados ig LEFT JOIN (SELECT ipp.idImpostoGerado, "
                                "COUNT(*) AS n, MIN(p.idPessoa) AS dono FROM impostosgerados_por_protocolo ipp JOIN "
                                "protocolos p ON p.idProtocolo = ipp.idProtocolo GROUP BY ipp.idImpostoGerado) l ON "
                                "l.idImpostoGerado = ig.idImpostoGerado WHERE ig.idPessoa BETWEEN %1 AND %2")
                     .arg(primeiro)
                     .arg(ultimo))
        .toString();
}

} // namespace

TEST_F(DoisPostos, MesmoClienteProtocoladoNosDoisServidores)
{
    const int cliente = Clientes(93000, 1).constFirst();
    constexpr int Rodadas = 20;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        Tax(cliente, 2 * rodada);
        Tax(cliente, 2 * rodada + 1);
        const auto r = AoMesmoTempo([&](data::Connection &c) { return Protocolar(c, cliente); },
                                    [&](data::Connection &c) { return Protocolar(c, cliente); });
        QStringList respostas{r[0], r[1]};
        respostas.sort();
        ASSERT_EQ(respostas, QStringList({QStringLiteral("2 impostos protocolados."),
                                          QStringLiteral("Não haviam impostos pendentes.")}))
            << "round " << rodada;
    }
    EXPECT_EQ(Ligacoes(cliente, cliente), QStringLiteral("%1/%1/%1").arg(2 * Rodadas));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos WHERE idPessoa = %1").arg(cliente)).toInt(),
              Rodadas);
}

// getId on two servers at once for two clients: keys never shared, nothing lost.
TEST_F(DoisPostos, ChavesDeDoisClientesAoMesmoTempo)
{
    const QList<int> clientes = Clientes(93100, 2);
    constexpr int Rodadas = 100;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        Tax(clientes[0], rodada);
        Tax(clientes[1], rodada);
        const auto r = AoMesmoTempo([&](data::Connection &c) { return Protocolar(c, clientes[0]); },
                                    [&](data::Connection &c) { return Protocolar(c, clientes[1]); });
        ASSERT_EQ(r[0], QStringLiteral("1 impostos protocolados.")) << "round " << rodada;
        ASSERT_EQ(r[1], QStringLiteral("1 impostos protocolados.")) << "round " << rodada;
    }
    EXPECT_EQ(Ligacoes(clientes[0], clientes[1]), QStringLiteral("%1/%1/%1").arg(2 * Rodadas));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT idProtocolo) FROM protocolos WHERE idPessoa IN (%1, %2)")
                        .arg(clientes[0])
                        .arg(clientes[1]))
                  .toInt(),
              2 * Rodadas);
}

// The month's protocols on one server while a station on the other writes
// off one of their taxes and scans another protocol: every candidate ends in
// one protocol, the write-off and the step are kept.
TEST_F(DoisPostos, ProtocolosDoMesEnquantoOutroServidorBaixaELe)
{
    const QList<int> clientes = Clientes(93200, 5);
    constexpr int Rodadas = 10;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        QList<qint64> impostos;
        for (int c : clientes)
            impostos << Tax(c, rodada);
        // A protocol at the central, to be dispatched from the other server.
        um->Exec(QStringLiteral("INSERT INTO protocolos (idPessoa, idResponsavel) VALUES (%1, %2)")
                     .arg(clientes[0])
                     .arg(Operador));
        const qint64 lido = qint64(um->LastInsertId());
        um->Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) "
                                "VALUES (%1, %2, 4, NOW() - INTERVAL 1 HOUR)")
                     .arg(lido)
                     .arg(Operador));
        um->Commit();
        const auto r = AoMesmoTempo(
            [&](data::Connection &c) {
                int feitos = 0;
                data::RepetirEmConflito(c, [&] {
                    TProtocolos p(c);
                    p.Operador = Operador;
                    p.Competencia = QDate(2026, 1, 1);
                    feitos = p.GerarProtocolos(true);
                    c.Commit();
                });
                return QString::number(feitos);
            },
            [&](data::Connection &c) {
                data::RepetirEmConflito(c, [&] {
                    // The guide read first, as the write-off form loads it by its code.
                    if (c.Scalar(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idImpostoGerado = %1")
                                     .arg(impostos[1]))
                            .toInt() != 1)
                        throw std::runtime_error("guia não encontrada");
                    c.Exec(QStringLiteral("UPDATE impostos_gerados SET dtPagamento = CURDATE(), vPago = 1, "
                                          "idOperadorBaixa = %1, dtBaixa = NOW() WHERE idImpostoGerado = %2 AND "
                                          "dtPagamento IS NULL")
                               .arg(Operador)
                               .arg(impostos[1]));
                    c.Commit();
                });
                TPassoEstacao passo;
                passo.Modo = SaiuParaEntrega;
                passo.Tipo = tpImpostos;
                passo.Protocolo = lido;
                passo.Operador = Operador;
                passo.Despachante = Operador;
                return RegistrarPassoEstacao(c, passo);
            });
        ASSERT_EQ(r[0], QString::number(clientes.size())) << "round " << rodada;
        ASSERT_EQ(r[1], QString()) << "round " << rodada;
        EXPECT_FALSE(
            Valor(
                QStringLiteral("SELECT dtPagamento FROM impostos_gerados WHERE idImpostoGerado = %1").arg(impostos[1]))
                .isNull());
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos_historico WHERE idProtocolo = %1 AND tipo = 5")
                            .arg(lido))
                      .toInt(),
                  1);
    }
    EXPECT_EQ(Ligacoes(clientes.constFirst(), clientes.constLast()),
              QStringLiteral("%1/%1/%1").arg(Rodadas * clientes.size()));
}

// The same protocol scanned at two stations on two servers: the step is
// recorded exactly once; the other station is told why not.
TEST_F(DoisPostos, MesmoProtocoloLidoEmDuasEstacoes)
{
    const int cliente = Clientes(93300, 1).constFirst();
    constexpr int Rodadas = 100;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        um->Exec(QStringLiteral("INSERT INTO protocolos (idPessoa, idResponsavel) VALUES (%1, %2)")
                     .arg(cliente)
                     .arg(Operador));
        const qint64 id = qint64(um->LastInsertId());
        um->Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) "
                                "VALUES (%1, %2, 4, NOW() - INTERVAL 1 HOUR)")
                     .arg(id)
                     .arg(Operador));
        um->Commit();
        TPassoEstacao passo;
        passo.Modo = SaiuParaEntrega;
        passo.Tipo = tpImpostos;
        passo.Protocolo = id;
        passo.Operador = Operador;
        passo.Despachante = Operador;
        const auto ler = [&](data::Connection &c) { return RegistrarPassoEstacao(c, passo); };
        const auto r = AoMesmoTempo(ler, ler);
        ASSERT_EQ(r[0].isEmpty() + r[1].isEmpty(), 1)
            << "round " << rodada << ": " << r[0].toStdString() << " | " << r[1].toStdString();
        ASSERT_TRUE((r[0] + r[1]).startsWith(QStringLiteral("Somente protocolos com status")))
            << (r[0] + r[1]).toStdString();
        ASSERT_EQ(
            Valor(
                QStringLiteral("SELECT COUNT(*) FROM protocolos_historico WHERE idProtocolo = %1 AND tipo = 5").arg(id))
                .toInt(),
            1)
            << "round " << rodada;
    }
}

// A generated tax's amount saved on workstation 1, its link cut at the save's
// own COMMIT with no session to ask on, while workstation 2, on the other
// server, sets its own amount and saves. Stored, workstation 1's next
// "Salvar" is done without sending it again, and workstation 2's later amount
// stays; not stored, workstation 1's next "Salvar" is refused with the word
// of a save that met another's, naming the amount, and nothing is written
// over workstation 2's.
TEST_F(DoisPostos, ValorDoImpostoComOCommitSemRespostaNaoPassaPorCimaDoOutroPosto)
{
    using Corte = testsupport::PonteCortada::Corte;
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const int cliente = Clientes(9095301, 1).first();
    int mes = 0;
    for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
        const bool gravou = corte == Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        const qint64 id = Tax(cliente, 300 + ++mes);
        // Kept out of the month's protocols that the other tests generate.
        Rodar({QStringLiteral("UPDATE impostos_gerados SET valor = 150, ocorrencia = 'N' WHERE idImpostoGerado = %1")
                   .arg(id)});
        const auto valorNoDois = [&] {
            return dois->Scalar(QStringLiteral("SELECT valor FROM impostos_gerados WHERE idImpostoGerado = %1").arg(id))
                .toDouble();
        };
        data::Connection posto1;
        posto1.Params() = um->Params();
        ponte.Apontar(posto1);
        posto1.Connect();
        data::Query q;
        q.SetConnection(&posto1);
        q.SetSQLText(
            QStringLiteral("SELECT idImpostoGerado, valor FROM impostos_gerados WHERE idImpostoGerado = %1").arg(id));
        q.Open();
        QObject salvar; // the record form's save
        q.Edit();
        q.FieldByName(QStringLiteral("valor"))->SetValue(175.0);
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(corte);
        try {
            GravarRegistro(q, &salvar);
            ADD_FAILURE() << "a save of unknown outcome returned";
        } catch (const data::DbError &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("não se sabe ainda"))) << e.Message().toStdString();
        }
        ponte.RecusarLigacoes(false);
        EXPECT_EQ(q.State(), data::DataSetState::Edit) << "what was typed is kept";

        // Workstation 2 opens the tax and saves its own amount.
        data::RepetirEmConflito(*dois, [&] {
            dois->Exec(QStringLiteral("UPDATE impostos_gerados SET valor = 180 WHERE idImpostoGerado = %1").arg(id));
            dois->Commit();
        });

        if (gravou) {
            EXPECT_TRUE(GravarRegistro(q, &salvar)) << "found stored: done";
            EXPECT_EQ(q.State(), data::DataSetState::Browse);
        } else {
            try {
                GravarRegistro(q, &salvar);
                ADD_FAILURE() << "sent again over the other workstation's amount";
            } catch (const data::DbError &e) {
                EXPECT_TRUE(data::errors::Conflict(e.Code())) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QStringLiteral("Outra estação alterou os mesmos dados")))
                    << e.Message().toStdString();
            }
            q.Cancel();
        }
        EXPECT_FALSE(posto1.CommitUnknown(&salvar));
        EXPECT_DOUBLE_EQ(valorNoDois(), 180.0);
        EXPECT_EQ(ponte.Cortes(), mes);
    }
}

// "Na Central" of a guide protocol at workstation 1, its link cut at the
// step's own COMMIT with no session to ask on, while workstation 2, on the
// other server, dispatches the protocol. Stored, workstation 1's rescan is
// done without a second row, and the dispatch stays; not stored, the
// dispatch is refused (the protocol never reached the central) and the
// rescan records it once.
TEST_F(DoisPostos, NaCentralComOCommitSemRespostaNaoRepeteSobreODespacho)
{
    using Corte = testsupport::PonteCortada::Corte;
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const int cliente = Clientes(9095401, 1).first();
    for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
        const bool gravou = corte == Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        const qint64 id = ProtocoloDeGuias(cliente);
        const auto posto1 = testsupport::PelaPonteCortada(ponte, *um);
        QObject estacao; // workstation 1's station window
        TPassoEstacao central = NaCentralDe(id, &estacao);
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(corte);
        const QString incerto = testsupport::TextoDoErro([&] { RegistrarPassoEstacao(*posto1, central); });
        ponte.RecusarLigacoes(false);
        EXPECT_TRUE(incerto.contains(QStringLiteral("não se sabe ainda"))) << incerto.toStdString();

        TPassoEstacao despacho = central;
        despacho.Modo = SaiuParaEntrega;
        despacho.Despachante = Operador;
        despacho.Acao = nullptr;
        QString recusa;
        data::RepetirEmConflito(*dois, [&] { recusa = RegistrarPassoEstacao(*dois, despacho); });
        EXPECT_EQ(recusa.isEmpty(), gravou) << recusa.toStdString();

        EXPECT_EQ(RegistrarPassoEstacao(*posto1, central), QString()) << "the rescan";
        EXPECT_FALSE(posto1->CommitUnknown(&estacao));
        const auto linhas = [&](int tipo) {
            return Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_historico WHERE "
                                        "idProtocoloParcelamento = %1 AND tipo = %2")
                             .arg(id)
                             .arg(tipo))
                .toInt();
        };
        EXPECT_EQ(linhas(2), 1) << "at the central once";
        EXPECT_EQ(linhas(3), gravou ? 1 : 0) << "the dispatch kept";
    }
}

// A station whose "Na Central" was left not known yet scans another guide
// protocol next: that one is recorded, and when the first turns out not
// stored the station says so, naming it, so that it is read again.
TEST_F(DoisPostos, OutroProtocoloDepoisDeUmPassoIncertoDizQueOAnteriorNaoFoiGravado)
{
    using Corte = testsupport::PonteCortada::Corte;
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const int cliente = Clientes(9095501, 1).first();
    const auto guia = [&] { return ProtocoloDeGuias(cliente); };
    const auto naCentral = [&](qint64 id) {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM protocolos_parcelamentos_historico WHERE "
                                    "idProtocoloParcelamento = %1 AND tipo = 2")
                         .arg(id))
            .toInt();
    };
    for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
        const bool gravou = corte == Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        const qint64 primeiro = guia(), segundo = guia();
        const auto posto1 = testsupport::PelaPonteCortada(ponte, *um);
        QObject estacao;
        TPassoEstacao passo = NaCentralDe(primeiro, &estacao);
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(corte);
        const QString incerto = testsupport::TextoDoErro([&] { RegistrarPassoEstacao(*posto1, passo); });
        ponte.RecusarLigacoes(false);
        EXPECT_TRUE(incerto.contains(QStringLiteral("não se sabe ainda"))) << incerto.toStdString();

        passo.Protocolo = segundo;
        const QString dito = RegistrarPassoEstacao(*posto1, passo);
        if (gravou)
            EXPECT_EQ(dito, QString());
        else
            EXPECT_TRUE(dito.contains(QStringLiteral("do protocolo %1, não foi gravada").arg(primeiro)))
                << dito.toStdString();
        EXPECT_EQ(naCentral(primeiro), gravou ? 1 : 0);
        EXPECT_EQ(naCentral(segundo), 1);
        EXPECT_FALSE(posto1->CommitUnknown(&estacao));
    }
}
