// The printed codes as the stations read them, and the stations' steps on the
// database: which state each station accepts, what it records, and two
// stations on one protocol.
#include "UCodigoBarras.h"
#include "UEstacaoProtocolo.h"
#include "UProtocolos.h"

#include "FormTeste.h"
#include "UDM1.h"

#include <gtest/gtest.h>
#include <thread>

using formteste::Rodar;
using formteste::Valor;

namespace
{

// Checks building and reading bar codes as plain text first, then runs station steps against the
// database. The fixture seeds operators and a client, then creates protocols already at a given
// state. Each database test fills a TPassoEstacao, passes it to RegistrarPassoEstacao and compares
// the returned text, where empty means accepted, with what the history then holds. Setup rows must
// be committed before a step runs, because the steps use other connections than the fixture's.
TEST(CodigoBarras, EscritaELeitura)
{
    // The three-character type comes first, then the id padded to a width that depends on the
    // type: 42 becomes 003 + 0000042, while 7 below becomes 005 + 000007.
    EXPECT_EQ(CodigoBarras(codigo::Protocolo, 42), QStringLiteral("0030000042"));
    EXPECT_EQ(CodigoBarras(codigo::ImpostoGerado, 123456789), QStringLiteral("002123456789")) << "never cut";
    EXPECT_EQ(CodigoBarras(codigo::Requerimento, 7), QStringLiteral("005000007"));
    struct Caso {
        QString texto;
        bool vazio;
        QString tipo;
        qint64 id;
    };
    // The reader is told which types the station takes. A code of another type comes back with no
    // type and id 0, but not as empty.
    const QStringList estacao = {codigo::Protocolo, codigo::ProtocoloParcelamento};
    // Outer spaces are dropped, but the rest after the type must be digits only. "0034 2" keeps
    // type 003 with id 0, rather than being read as 4 or 42.
    const Caso casos[] = {
        {QStringLiteral("  0030000042 "), false, codigo::Protocolo, 42},
        {QStringLiteral("00342"), false, codigo::Protocolo, 42}, // fewer zeros typed by hand
        {QStringLiteral("0070000005"), false, codigo::ProtocoloParcelamento, 5},
        {QStringLiteral("00200000042"), false, QString(), 0}, // a tax's code at a protocol station
        {QStringLiteral("003"), false, codigo::Protocolo, 0},
        {QStringLiteral("0034 2"), false, codigo::Protocolo, 0},
        {QStringLiteral("003-42"), false, codigo::Protocolo, 0},
        {QStringLiteral("0031; DROP TABLE protocolos"), false, codigo::Protocolo, 0},
        {QStringLiteral("   "), true, QString(), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const TCodigoLido l = LerCodigoBarras(c.texto, estacao);
        EXPECT_EQ(l.Vazio, c.vazio);
        EXPECT_EQ(l.Tipo, c.tipo);
        EXPECT_EQ(l.Id, c.id);
    }
}

struct Estacao : ::testing::Test {
    static constexpr int Cliente = 82000;
    std::unique_ptr<data::Connection> c;
    void SetUp() override
    {
        formteste::Preparar();
        c = formteste::Conectar();
        // INSERT IGNORE lets this run before every test, even when the rows are already there.
        Rodar({QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES "
                              "(9001, 'ANA', 'Ana'), (9002, 'BETO', 'Beto')"),
               QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (%1, "
                              "'MERCADINHO', 'J', 'A')")
                   .arg(Cliente)});
    }
    // A protocol of the kind whose latest history row is `estado` (none when 0).
    qint64 Protocolo(TipoProtocolo tipo, int estado)
    {
        // The two kinds live in separate tables, each with its own history table and key column.
        const bool guia = tipo == tpGuias;
        c->Exec(
            guia ? QStringLiteral("INSERT INTO protocolos_parcelamentos (idPessoa, idResponsavel) VALUES (%1, 9001)")
                       .arg(Cliente)
                 : QStringLiteral("INSERT INTO protocolos (idPessoa, idResponsavel) VALUES (%1, 9001)").arg(Cliente));
        // Read before the history insert below, which could replace the connection's last id.
        const qint64 id = qint64(c->LastInsertId());
        // Dated an hour back so that the row a step adds is clearly the later one.
        if (estado > 0)
            c->Exec(
                (guia ? QStringLiteral("INSERT INTO protocolos_parcelamentos_historico (idProtocoloParcelamento, "
                                       "idOperador, tipo, dtHrRegistro) VALUES (%1, 9001, %2, NOW() - INTERVAL 1 HOUR)")
                      : QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) "
                                       "VALUES (%1, 9001, %2, NOW() - INTERVAL 1 HOUR)"))
                    .arg(id)
                    .arg(estado));
        // Without the commit, the connection under test would not see the protocol.
        c->Commit();
        return id;
    }
};

TEST_F(Estacao, TabelaDeTransicoes)
{
    const QString c1 = QStringLiteral("Somente protocolos récem criados podem passar pela 1ª conferência.");
    const QString c2 = QStringLiteral("A 2ª conferência só é possivel emediatamente apos a 1ª.");
    const QString ce = QStringLiteral("É necessário pelo menos uma conferência para que o protocolo entre na central.");
    const QString en = QStringLiteral("Somente protocolos com status: NaCentral, Recusado, Fechado, Não Encontrado, "
                                      "podem ser enviados para entrega");
    const QString rt = QStringLiteral("Somente protocolos enviados para entrega podem ser retornados.");
    struct Caso {
        TTipo modo;
        TipoProtocolo tipo;
        int estado;
        int gravado; // the state recorded, or 0 when refused with `recusa`
        QString recusa;
        TRetorno retorno = rtEntregue;
    };
    // State numbers depend on the kind: leaving for delivery records 5 for a tax protocol but 3
    // for an installment one. For returns, `retorno` picks the state: from 5, the default gives 6,
    // rtRecusado 7 and rtNaoEncontrado 9.
    const Caso casos[] = {
        {Conferencia1, tpImpostos, 1, 2, {}},
        {Conferencia1, tpImpostos, 2, 0, c1},
        {Conferencia2, tpImpostos, 2, 3, {}},
        {Conferencia2, tpImpostos, 1, 0, c2},
        {Conferencia2, tpImpostos, 3, 0, c2},
        {NaCentral, tpImpostos, 2, 4, {}},
        {NaCentral, tpImpostos, 3, 4, {}},
        {NaCentral, tpImpostos, 1, 0, ce},
        {NaCentral, tpImpostos, 4, 0, ce},
        {SaiuParaEntrega, tpImpostos, 4, 5, {}},
        {SaiuParaEntrega, tpImpostos, 7, 5, {}},
        {SaiuParaEntrega, tpImpostos, 8, 5, {}},
        {SaiuParaEntrega, tpImpostos, 9, 5, {}},
        {SaiuParaEntrega, tpImpostos, 6, 0, en},
        {SaiuParaEntrega, tpImpostos, 3, 0, en},
        {Retorno, tpImpostos, 5, 6, {}},
        {Retorno, tpImpostos, 5, 7, {}, rtRecusado},
        {Retorno, tpImpostos, 5, 9, {}, rtNaoEncontrado},
        {Retorno, tpImpostos, 6, 0, rt},
        // Installment protocols: the central takes them in whatever their state, then as the tax ones.
        {NaCentral, tpGuias, 1, 2, {}},
        {NaCentral, tpGuias, 2, 2, {}},
        {NaCentral, tpGuias, 4, 2, {}},
        {SaiuParaEntrega, tpGuias, 2, 3, {}},
        {SaiuParaEntrega, tpGuias, 5, 3, {}},
        {SaiuParaEntrega, tpGuias, 1, 0, en},
        {Retorno, tpGuias, 3, 6, {}, rtFechado},
        {Retorno, tpGuias, 4, 0, rt},
        {Conferencia1, tpGuias, 1, 0, c1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("modo %1 tipo %2 estado %3").arg(c.modo).arg(c.tipo).arg(c.estado).toStdString());
        // A new protocol per case, so no case starts from a state left by another.
        const qint64 id = Protocolo(c.tipo, c.estado);
        TPassoEstacao p;
        p.Modo = c.modo;
        p.Tipo = c.tipo;
        p.Protocolo = id;
        p.Operador = 9001;
        p.Retorno = c.retorno;
        // The quote and backslash would break an SQL literal if the note were pasted in unescaped.
        p.Observacao = QStringLiteral("ok'\\");
        EXPECT_EQ(RegistrarPassoEstacao(*DM1->FDConnection, p), c.recusa);
        // A refusal must leave the state as it was: conference 1 on state 2 still reads 2.
        EXPECT_EQ(EstadoAtualProtocolo(*DM1->FDConnection, c.tipo, id), c.gravado ? c.gravado : c.estado);
        // Holds for refused steps too; an open transaction could keep rows locked for other
        // stations.
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
    }
    // An unknown protocol reads as -1.
    EXPECT_EQ(EstadoAtualProtocolo(*DM1->FDConnection, tpImpostos, 999999999), -1);
}

TEST_F(Estacao, DespachoNomeiaODespachanteEDuasEstacoesNaoRepetem)
{
    const qint64 id = Protocolo(tpImpostos, 4);
    TPassoEstacao p;
    p.Modo = SaiuParaEntrega;
    p.Tipo = tpImpostos;
    p.Protocolo = id;
    p.Operador = 9001;
    // Differs from the operator, so the history shows which of the two was recorded.
    p.Despachante = 9002;
    p.Observacao = QStringLiteral("Despachante: Beto");
    // A second station holds the protocol first; the first waits, then sees the step done.
    auto outra = formteste::Conectar();
    TPassoEstacao q = p;
    // The row lock is taken before the thread starts and lasts until this connection's transaction
    // ends.
    outra->Query(QStringLiteral("SELECT idProtocolo FROM protocolos WHERE idProtocolo = %1 FOR UPDATE").arg(id));
    QString resposta;
    std::thread t([&] {
        // The thread opens its own connection, so its step competes for the lock as a separate
        // session.
        auto minha = formteste::Conectar();
        resposta = RegistrarPassoEstacao(*minha, p);
    });
    // Gives the thread time to reach the lock. If it is slower, it finds state 5 and is refused
    // all the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Runs on the connection that already holds the lock, so it doesn't wait for itself.
    EXPECT_EQ(RegistrarPassoEstacao(*outra, q), QString());
    // `resposta` is written by the thread and may be read only after this.
    t.join();
    EXPECT_EQ(resposta, QStringLiteral("Somente protocolos com status: NaCentral, Recusado, Fechado, Não Encontrado, "
                                       "podem ser enviados para entrega"));
    // One row gives "5:9002"; a repeated dispatch would give "5:9002,5:9002".
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(tipo, ':', idOperador)) FROM protocolos_historico "
                                   "WHERE idProtocolo = %1 AND tipo = 5")
                        .arg(id))
                  .toString(),
              QStringLiteral("5:9002"));
}

} // namespace
