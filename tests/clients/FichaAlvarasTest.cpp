// A client's permits saved by two workstations: one row per client and kind,
// never more, and neither workstation's answers lost. The second workstation
// is a session of its own with the six permit datasets the record uses (on
// node 2 of a cluster when the tests run on one).
#include "ComboBoxEx2.h"
#include "DBRadioGroupEx.h"
#include "FichaTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UAlvaraPessoa.h"
#include "UAlvarasCliente.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <barrier>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace
{

using formteste::Valor;

// Kind and answer (0 "Sim", 1 "Não").
using Respostas = std::map<int, int>;

// A workstation with the client's permits open: its session, the six
// datasets as the data module declares them, and the record's permit rows.
struct Posto {
    std::unique_ptr<data::Connection> c;
    std::vector<std::unique_ptr<data::Query>> dados;
    std::unique_ptr<TAlvarasCliente> alvaras;

    explicit Posto(std::unique_ptr<data::Connection> aConexao) : c(std::move(aConexao))
    {
        TAlvarasCliente::TDados d{};
        for (int tipo = 0; tipo < TiposAlvara; ++tipo) {
            auto q = std::make_unique<data::Query>();
            q->SetConnection(c.get());
            q->SetSQL({QStringLiteral("SELECT a.*"), QString(), QStringLiteral("FROM alvaras a"), QString(),
                       QStringLiteral("WHERE a.tipoAlvara = %1").arg(tipo), QString(), QString(), QString(),
                       QString()});
            d[size_t(tipo)] = q.get();
            dados.push_back(std::move(q));
        }
        alvaras = std::make_unique<TAlvarasCliente>(d);
    }

    // The record opened on the client: each kind's row and its pending list as stored.
    TAlvarasCliente::TPendencias Abrir(qint64 aCliente)
    {
        alvaras->Carregar(aCliente);
        alvaras->Marcar();
        TAlvarasCliente::TPendencias p;
        for (const QVariantList &l :
             c->Query(QStringLiteral("SELECT a.tipoAlvara, GROUP_CONCAT(LPAD(ap.idPendenciaBase, 3, '0') ORDER BY "
                                     "ap.idItem) FROM alvaras a JOIN alvaras_pendencias ap ON ap.idAlvara = "
                                     "a.idAlvara WHERE a.idPessoa = %1 GROUP BY a.tipoAlvara")
                          .arg(aCliente))
                 .Data)
            p[size_t(l.value(0).toInt())] = l.value(1).toString();
        alvaras->MarcarPendencias(p);
        return p;
    }

    // Opens the record, answers and sets pending lists, waits for the other
    // workstation at `largada` and saves; after "Tente novamente" the
    // operator opens the record again and does the same. Empty when saved,
    // else the message.
    QString Salvar(qint64 aCliente, const Respostas &aRespostas, const std::map<int, QString> &aListas,
                   std::barrier<> &aLargada)
    {
        for (int tentativa = 1;; ++tentativa) {
            TAlvarasCliente::TPendencias p = Abrir(aCliente);
            for (const auto &[tipo, resposta] : aRespostas)
                dados[size_t(tipo)]->FieldByName(QStringLiteral("status"))->SetValue(resposta);
            for (const auto &[tipo, lista] : aListas)
                p[size_t(tipo)] = lista;
            if (tentativa == 1)
                aLargada.arrive_and_wait();
            try {
                alvaras->Gravar(*c, aCliente, p);
                c->Commit();
                return {};
            } catch (const data::DbError &e) {
                c->Rollback();
                if (!data::errors::Conflict(e.Code()) || tentativa == 4)
                    return e.Message();
                // The record is closed, as its window's Cancelar does, and opened again.
                for (auto &q : dados)
                    q->Cancel();
            }
            // The other node's rows reach this one a moment after its commit.
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * tentativa));
        }
    }
};

// Per kind of the client: "kind:answer:pending items", one line per stored row.
QString Gravados(qint64 aCliente)
{
    return Valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(a.tipoAlvara, ':', IFNULL(a.status, '-'), ':', "
                                "IFNULL((SELECT GROUP_CONCAT(ap.idPendenciaBase ORDER BY ap.idItem) FROM "
                                "alvaras_pendencias ap WHERE ap.idAlvara = a.idAlvara), '')) ORDER BY a.tipoAlvara "
                                "SEPARATOR ' ') FROM alvaras a WHERE a.idPessoa = %1")
                     .arg(aCliente))
        .toString();
}

// Both workstations open the same client with no permits stored, each
// answers its own kinds (and both the AMA one, differently), and both press
// "Salvar" at the same moment, round after round. On one server the second
// save waits for the first and updates its rows; on two nodes one of them
// may be refused and saves on its second try. Either way: six rows, each
// workstation's own answers and pending items kept.
TEST(AlvarasDoisPostos, DuasEstacoesSalvamOsAlvarasDoMesmoClienteAoMesmoTempo)
{
    const auto &e = escritorioteste::Escritorio();
    formteste::Rodar({"INSERT IGNORE INTO pendencias_base (idPendenciaBase, descricao) VALUES (621, 'HABITE-SE'), "
                      "(622, 'PLANTA DE SITUACAO')"});
    Posto um(formteste::Conectar()), dois(formteste::ConectarOutroPosto());
    constexpr int Rodadas = 10;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        const qint64 cliente = e.IdsClientes[30 + rodada];
        std::barrier<> largada(2);
        QString r[2];
        std::thread a([&] { r[0] = um.Salvar(cliente, {{0, 0}, {1, 0}, {2, 0}}, {{0, "621"}}, largada); });
        std::thread b([&] { r[1] = dois.Salvar(cliente, {{2, 1}, {3, 1}, {4, 1}, {5, 0}}, {{5, "622"}}, largada); });
        a.join();
        b.join();
        ASSERT_EQ(r[0], QString()) << "round " << rodada;
        ASSERT_EQ(r[1], QString()) << "round " << rodada;
        const QString gravados = Gravados(cliente);
        // The AMA permit is whoever saved last's: one row either way.
        ASSERT_TRUE(gravados == QStringLiteral("0:0:621 1:0: 2:0: 3:1: 4:1: 5:0:622") ||
                    gravados == QStringLiteral("0:0:621 1:0: 2:1: 3:1: 4:1: 5:0:622"))
            << "round " << rodada << ": " << gravados.toStdString();
    }
}

// The record open on a client without permits while another workstation
// stores them; the record's first save is refused and the second stores:
// each kind stays one row, the record writes only what its operator changed
// over the other's rows, and the other's pending items stay.
TEST(AlvarasCliente, FichaGravaSobreOsAlvarasDeOutraEstacao)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    const qint64 cliente = e.IdsClientes[27];
    fichateste::Sessao s(e.IdsOperadores[27 % 6]);
    const fichateste::ClienteGuardado comoAntes(cliente);
    const auto semRecusa = qScopeGuard([] {
        formteste::Rodar({"DROP TRIGGER IF EXISTS recusa_alvara", "DROP TABLE IF EXISTS recusa_teste"});
    });
    // The refusal is switched by a row: no table's definition changes while the record is open.
    formteste::Rodar({"INSERT IGNORE INTO pendencias_base (idPendenciaBase, descricao) VALUES (621, 'HABITE-SE')",
                      "CREATE TABLE recusa_teste (recusar INT NOT NULL) ENGINE=InnoDB",
                      "INSERT INTO recusa_teste VALUES (1)",
                      "CREATE TRIGGER recusa_alvara BEFORE UPDATE ON alvaras FOR EACH ROW "
                      "IF (SELECT recusar FROM recusa_teste) = 1 THEN "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'alvara recusado'; END IF"});
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    f->Alvaras[1]->rgAlvara->Button(AlvaraNao)->click();
    f->cbLicencaAMA->SetItemIndex(3);

    Posto outro(formteste::Conectar());
    std::barrier<> so(1);
    ASSERT_EQ(outro.Salvar(cliente, {{0, 0}, {5, 0}}, {{0, "621"}}, so), QString());

    prompts.ExpectMessage(QStringLiteral("fchPessoa.Salvar"));
    f->BtnOk->click();
    formteste::Rodar({"UPDATE recusa_teste SET recusar = 0"});
    ASSERT_FALSE(fichateste::Fechada());
    EXPECT_EQ(Gravados(cliente), QStringLiteral("0:0:621 1:-: 2:-: 3:-: 4:-: 5:0:"));

    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(Gravados(cliente), QStringLiteral("0:0:621 1:1: 2:-: 3:-: 4:-: 5:0:"));
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT tipoLicenca FROM alvaras WHERE idPessoa = %1 AND tipoAlvara = 2").arg(cliente))
            .toInt(),
        3);
}

} // namespace
