// Two operators on one client, each on its own workstation: this record on
// the test's server (node 1 of a cluster when the tests run on one), the other
// operator's save on the second server (node 2, or the same server). The
// save that is refused shows one message, in Portuguese, and the second press
// of "Salvar" stores this operator's changes without writing back the older
// values of what the other operator stored meanwhile.
#include "ComboBoxEx2.h"
#include "Connection.h"
#include "EditEx.h"
#include "FichaTeste.h"
#include "PonteCortada.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "Transaction.h"
#include "UAlvaraPessoa.h"
#include "UDM1.h"
#include "UPendenciasAlvara.h"

#include <QDate>
#include <QPushButton>
#include <QScopeGuard>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using fichateste::Coluna;

constexpr qint64 Cliente = 990401;
const QString kTelAntes = QStringLiteral("8530000000");
const QString kEmailAntes = QStringLiteral("antes@exemplo.com.br");
const QString kValorAntes = QStringLiteral("800.00");

QString Sql(const QString &texto)
{
    return QString(texto).replace(QStringLiteral(":cliente"), QString::number(Cliente));
}

// Until the test's own server shows what the other workstation committed (a
// cluster applies another node's writes a moment later).
void AteChegar(const QStringList &condicoes)
{
    for (const QString &c : condicoes)
        for (int i = 0;; ++i) {
            if (formteste::Valor(Sql(QStringLiteral("SELECT COUNT(*) FROM pessoas p JOIN alvaras a ON a.idPessoa = "
                                                    "p.idPessoa WHERE p.idPessoa = :cliente AND ")) +
                                 c)
                    .toInt() > 0)
                break;
            ASSERT_LT(i, 500) << "never arrived: " << c.toStdString();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
}

struct DoisPostosFicha : ::testing::Test {
    void SetUp() override
    {
        const auto &e = escritorioteste::Escritorio();
        sessao = std::make_unique<fichateste::Sessao>(e.IdsOperadores[0]);
        formteste::Rodar({Sql("DELETE FROM alvaras_pendencias WHERE idAlvara IN (SELECT idAlvara FROM alvaras "
                              "WHERE idPessoa = :cliente)"),
                          Sql("DELETE FROM alvaras WHERE idPessoa = :cliente"),
                          Sql("DELETE FROM pessoas WHERE idPessoa = :cliente"),
                          Sql("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, cpfCnpj, status, tel, email, "
                              "contratoValor) VALUES (:cliente, 'DOIS POSTOS LTDA', 'J', '11444777000161', 'A', '") +
                              kTelAntes + QStringLiteral("', '") + kEmailAntes + QStringLiteral("', ") + kValorAntes +
                              QStringLiteral(")"),
                          Sql("INSERT INTO alvaras (idPessoa, tipoAlvara) VALUES (:cliente, 0), (:cliente, 1), "
                              "(:cliente, 2), (:cliente, 3), (:cliente, 4), (:cliente, 5)")});
        // A save that meets a row another session holds gives up at once.
        DM1->FDConnection->Exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        DM1->FDConnection->Commit();
    }
    void TearDown() override
    {
        DM1->FDConnection->Exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = DEFAULT"));
        DM1->FDConnection->Commit();
        formteste::Rodar({Sql("DELETE FROM alvaras_pendencias WHERE idAlvara IN (SELECT idAlvara FROM alvaras "
                              "WHERE idPessoa = :cliente)"),
                          Sql("DELETE FROM alvaras WHERE idPessoa = :cliente"),
                          Sql("DELETE FROM pessoas WHERE idPessoa = :cliente")});
        sessao.reset();
    }
    std::unique_ptr<fichateste::Sessao> sessao;
};

data::Query *Alvara(int tipo)
{
    data::Query *const q[] = {DM1->zqAlvaraBombeiro, DM1->zqAlvaraVigilancia, DM1->zqAlvaraAMA,
                              DM1->zqAlvaraSEMACE,   DM1->zqAlvaraIBAMA,      DM1->zqAlvaraPrefeitura};
    return q[tipo];
}

QString DataDoAlvara(int tipo)
{
    return formteste::Valor(
               Sql(QStringLiteral("SELECT dtProtocolo FROM alvaras WHERE idPessoa = :cliente AND tipoAlvara = %1")
                       .arg(tipo)))
        .toDate()
        .toString(Qt::ISODate);
}

// Three of the office's pending-item templates, in order.
QList<qint64> Modelos()
{
    const QList<int> &m = escritorioteste::Escritorio().IdsModelosPendencia;
    return {m.at(0), m.at(1), m.at(2)};
}

// A permit's pending items as a save writes them: the whole list again,
// numbered from 1 (not committed).
void GravarPendencias(data::Connection &c, int tipo, const QList<qint64> &ids)
{
    c.Exec(Sql(QStringLiteral("DELETE ap FROM alvaras_pendencias ap JOIN alvaras a ON a.idAlvara = ap.idAlvara "
                              "WHERE a.idPessoa = :cliente AND a.tipoAlvara = %1")
                   .arg(tipo)));
    if (ids.isEmpty())
        return;
    QStringList lista;
    for (qint64 id : ids)
        lista << QString::number(id);
    c.Exec(QStringLiteral("SET @Id = 0"));
    c.Exec(Sql(QStringLiteral("INSERT INTO alvaras_pendencias (idAlvara, idItem, idPendenciaBase, descricao) SELECT "
                              "a.idAlvara, (@Id:=@Id+1), pb.idPendenciaBase, pb.descricao FROM alvaras a JOIN "
                              "pendencias_base pb WHERE a.idPessoa = :cliente AND a.tipoAlvara = %1 AND "
                              "pb.idPendenciaBase IN (%2) ORDER BY pb.idPendenciaBase")
                   .arg(tipo)
                   .arg(lista.join(QLatin1Char(',')))));
}

// A permit's stored pending items, in template order ("7,9").
QString Pendencias(int tipo)
{
    return formteste::Valor(Sql(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(ap.idPendenciaBase ORDER BY "
                                               "ap.idPendenciaBase), '') FROM alvaras_pendencias ap JOIN alvaras a "
                                               "ON a.idAlvara = ap.idAlvara WHERE a.idPessoa = :cliente AND "
                                               "a.tipoAlvara = %1")
                                    .arg(tipo)))
        .toString();
}

QString Ids(const QList<qint64> &ids)
{
    QStringList l;
    for (qint64 id : ids)
        l << QString::number(id);
    return l.join(QLatin1Char(','));
}

// Rounds: this operator changes one client field (and, when the refusal comes
// after the record's post, the permits of kinds 0 and 5); the other operator
// one field or a permit, or makes the client inactive while this record was
// opened from a list of active clients (the retry reads the client by its
// key: it left the list, but it is still there). "No mesmo instante": the other's save commits right
// after this record is posted (on a cluster this save is then refused at its
// commit; on one server it waits for the other's row and gives up first).
// Otherwise the other's save came first and this save, past the record's
// post, waits out permit 5, which a third session holds; a field the other
// changed first (the phone, the contract's amount, permit 0's date) is
// refused at its own post already, naming it.
TEST_F(DoisPostosFicha, OSegundoSalvarGuardaAsDuasAlteracoes)
{
    struct Rodada {
        const char *Como;
        bool MesmoInstante;
        const char *CampoFicha, *ValorFicha;
        const char *CampoOutra, *ValorOutra; // null: the other changes a permit only
        int AlvaraOutra;                     // the permit the other dates, or -1
        const char *Ambos;                   // the line the refusal shows, or null
        bool ListaDeAtivos = false;          // opened from a list filtered on "[A] Ativo"
    } rodadas[] = {
        {"telefone aqui, e-mail lá, no mesmo instante", true, "tel", "8531110001", "email", "outra1@exemplo.com.br", -1,
         nullptr},
        {"e-mail aqui, telefone lá, no mesmo instante", true, "email", "ficha2@exemplo.com.br", "tel", "8532220002", -1,
         nullptr},
        {"telefone aqui, e-mail lá, recusa depois do registro", false, "tel", "8531110003", "email",
         "outra3@exemplo.com.br", -1, nullptr},
        {"telefone aqui e lá", false, "tel", "8531110004", "tel", "8532220004", -1,
         "CAMPO ALTERADO: pessoas.Tel DE '8532220004' PARA '8531110004'"},
        {"e-mail aqui, um alvará lá", false, "email", "ficha5@exemplo.com.br", nullptr, nullptr, 1, nullptr},
        {"a data do alvará gravado aqui e lá", false, "email", "ficha6@exemplo.com.br", nullptr, nullptr, 0,
         "CAMPO ALTERADO: alvaras.dtProtocolo (Bombeiros) DE '05/04/2026' PARA '02/03/2026'"},
        {"a data do alvará retido aqui e lá", false, "email", "ficha7@exemplo.com.br", nullptr, nullptr, 5,
         "CAMPO ALTERADO: alvaras.dtProtocolo (Prefeitura) DE '05/04/2026' PARA '02/03/2026'"},
        {"valor do contrato aqui, telefone lá, no mesmo instante", true, "contratoValor", "937.45", "tel", "8532220006",
         -1, nullptr},
        {"valor do contrato aqui, e-mail lá, recusa depois do registro", false, "contratoValor", "937.45", "email",
         "outra7@exemplo.com.br", -1, nullptr},
        {"valor do contrato aqui e lá", false, "contratoValor", "937.45", "contratoValor", "850.10", -1,
         "CAMPO ALTERADO: pessoas.contratoValor DE '850,1' PARA '937,45'"},
        {"e-mail aqui, inativo lá, lista de ativos, no mesmo instante", true, "email", "ficha11@exemplo.com.br",
         "status", "I", -1, nullptr, true},
        {"telefone aqui, inativo lá, lista de ativos, recusa depois do registro", false, "tel", "8531110012", "status",
         "I", -1, nullptr, true},
    };
    // In every round both add a pending item to permit 1: both stay.
    const QList<qint64> modelos = Modelos();
    const QDate dataFicha(2026, 3, 2), dataOutra(2026, 4, 5);
    for (const Rodada &r : rodadas) {
        SCOPED_TRACE(r.Como);
        testsupport::ScriptedPrompts prompts;
        formteste::Rodar({Sql("UPDATE pessoas SET status = 'A', tel = '") + kTelAntes + QStringLiteral("', email = '") +
                              kEmailAntes + QStringLiteral("', contratoValor = ") + kValorAntes +
                              Sql(" WHERE idPessoa = :cliente"),
                          Sql("UPDATE alvaras SET dtProtocolo = NULL WHERE idPessoa = :cliente"),
                          Sql("DELETE FROM alvaras_pendencias WHERE idAlvara IN (SELECT idAlvara FROM alvaras "
                              "WHERE idPessoa = :cliente)")});
        TfchPessoas *f =
            fichateste::Abrir(Cliente, 0, r.ListaDeAtivos ? QStringLiteral("p.`status` = \"A\"") : QString());
        ASSERT_TRUE(f);
        f->Alvaras[1]->edtPend->setText(CodigoPendencia(modelos[0]));
        DM1->zqPessoas->FieldByName(QString::fromLatin1(r.CampoFicha))->SetValue(QString::fromUtf8(r.ValorFicha));
        if (!r.MesmoInstante)
            for (int tipo : {0, 5})
                Alvara(tipo)->FieldByName(QStringLiteral("dtProtocolo"))->SetValue(dataFicha);

        // The other operator's save, on its own workstation.
        auto outra = formteste::ConectarOutroPosto();
        GravarPendencias(*outra, 1, {modelos[1]});
        QStringList chegou;
        if (r.CampoOutra) {
            const QString cond =
                QStringLiteral("p.%1 = '%2'").arg(QLatin1String(r.CampoOutra), QString::fromUtf8(r.ValorOutra));
            outra->Exec(Sql(QStringLiteral("UPDATE pessoas p SET %1 WHERE p.idPessoa = :cliente").arg(cond)));
            chegou << cond;
        }
        if (r.AlvaraOutra >= 0) {
            outra->Exec(Sql(QStringLiteral("UPDATE alvaras SET dtProtocolo = '%1' WHERE idPessoa = :cliente AND "
                                           "tipoAlvara = %2")
                                .arg(dataOutra.toString(Qt::ISODate))
                                .arg(r.AlvaraOutra)));
            chegou << QStringLiteral("a.tipoAlvara = %1 AND a.dtProtocolo = '%2'")
                          .arg(r.AlvaraOutra)
                          .arg(dataOutra.toString(Qt::ISODate));
        }
        bool confirmada = false;
        auto confirmar = [&] {
            outra->Commit();
            confirmada = true;
            AteChegar(chegou);
        };
        std::unique_ptr<data::Connection> terceira;
        const auto depoisDoRegistro = DM1->zqPessoas->AfterPost;
        if (r.MesmoInstante) {
            DM1->zqPessoas->AfterPost = [&](data::DataSet &d) {
                if (depoisDoRegistro)
                    depoisDoRegistro(d);
                if (!confirmada)
                    confirmar();
            };
        } else {
            confirmar();
            terceira = formteste::Conectar();
            terceira->Query(
                Sql("SELECT idAlvara FROM alvaras WHERE idPessoa = :cliente AND tipoAlvara = 5 FOR UPDATE"));
        }

        prompts.ExpectMessage(QStringLiteral("Nada foi gravado. Tente novamente."));
        f->BtnOk->click();
        DM1->zqPessoas->AfterPost = depoisDoRegistro;
        // One message, the conflict's own, and what the retry keeps.
        ASSERT_EQ(prompts.Shown().size(), 1);
        const bool noPost = r.MesmoInstante && !testsupport::SecondServerIsAnotherNode();
        // A field the other changed first is refused at this record's own
        // post of it, before the permit the third session holds.
        const bool mesmoCampoAntes = r.Ambos && r.AlvaraOutra != 5;
        QString esperado = data::Connection::ConflictMessage(
            (r.MesmoInstante && !noPost) || mesmoCampoAntes ? data::errors::Deadlock : data::errors::LockWaitTimeout);
        if (r.Ambos)
            esperado += QStringLiteral("\rOutra estação também alterou estes campos; ao salvar de novo, ficam os "
                                       "valores desta ficha:\r") +
                        QString::fromUtf8(r.Ambos);
        EXPECT_EQ(prompts.Shown().first().Text, esperado);
        EXPECT_FALSE(fichateste::Fechada());
        EXPECT_FALSE(DM1->FDConnection->InTransaction());

        // The other's save ends, the third session lets go; "Salvar" again.
        if (!confirmada)
            confirmar();
        if (terceira)
            terceira->Rollback();
        f->BtnOk->click();
        ASSERT_TRUE(fichateste::Fechada());
        EXPECT_EQ(prompts.Shown().size(), 1);

        // Read back on a third session.
        const bool mesmoCampo = r.CampoOutra && QByteArray(r.CampoOutra) == QByteArray(r.CampoFicha);
        EXPECT_EQ(Coluna(Cliente, QString::fromLatin1(r.CampoFicha)).toString(), QString::fromUtf8(r.ValorFicha));
        if (r.CampoOutra && !mesmoCampo) {
            EXPECT_EQ(Coluna(Cliente, QString::fromLatin1(r.CampoOutra)).toString(), QString::fromUtf8(r.ValorOutra));
        }
        for (const auto &[campo, antes] :
             {std::pair{"tel", kTelAntes}, std::pair{"email", kEmailAntes}, std::pair{"contratoValor", kValorAntes}}) {
            if (QByteArray(campo) != r.CampoFicha && (!r.CampoOutra || QByteArray(campo) != r.CampoOutra)) {
                EXPECT_EQ(Coluna(Cliente, QString::fromLatin1(campo)).toString(), antes) << campo;
            }
        }
        for (int tipo = 0; tipo < 6; ++tipo) {
            SCOPED_TRACE(tipo);
            const bool daFicha = !r.MesmoInstante && (tipo == 0 || tipo == 5);
            EXPECT_EQ(DataDoAlvara(tipo), daFicha                 ? dataFicha.toString(Qt::ISODate)
                                          : tipo == r.AlvaraOutra ? dataOutra.toString(Qt::ISODate)
                                                                  : QString());
        }
        EXPECT_EQ(formteste::Valor(Sql("SELECT COUNT(*) FROM alvaras WHERE idPessoa = :cliente")).toInt(), 6);
        EXPECT_EQ(Pendencias(1), Ids({modelos[0], modelos[1]}));
    }
}

// The other operator saves the client first; this record, opened before,
// changes the phone and some pending lists and saves once. Only what this
// operator added or removed changes a list: whatever the other added or
// removed stays, and an untouched list is left as the other stored it.
TEST_F(DoisPostosFicha, UmSalvarMudaSoAsPendenciasQueEstaFichaMudou)
{
    testsupport::ScriptedPrompts prompts;
    const QList<qint64> m = Modelos();
    struct Caso {
        int Tipo;
        QList<qint64> Antes, DaOutra;
        const char *DaFicha; // the list this record ends with, null: untouched
        QList<qint64> Fica;
    } casos[] = {
        {0, {m[0]}, {m[0], m[1]}, nullptr, {m[0], m[1]}},         // the other adds
        {1, {}, {m[1]}, "", {m[1]}},                              // the other adds, here untouched and empty
        {2, {}, {m[1]}, "2", {m[1], m[2]}},                       // both add
        {3, {m[0], m[1]}, {m[1]}, nullptr, {m[1]}},               // the other removes
        {4, {m[0], m[1]}, {m[0], m[1], m[2]}, "1", {m[1], m[2]}}, // here one goes, there one comes
        {5, {m[0]}, {m[0]}, "", {}},                              // here it goes
    };
    auto lista = [&m](const char *indices) {
        QStringList l;
        for (const char *i = indices; *i; ++i)
            l << CodigoPendencia(m[*i - '0']);
        return l.join(QLatin1Char(','));
    };
    {
        auto c = formteste::Conectar();
        for (const Caso &k : casos)
            GravarPendencias(*c, k.Tipo, k.Antes);
        c->Commit();
    }
    TfchPessoas *f = fichateste::Abrir(Cliente);
    ASSERT_TRUE(f);
    DM1->zqPessoas->FieldByName(QStringLiteral("tel"))->SetValue(QStringLiteral("8539990000"));
    for (const Caso &k : casos)
        if (k.DaFicha)
            f->Alvaras[size_t(k.Tipo)]->edtPend->setText(lista(k.DaFicha));

    auto outra = formteste::ConectarOutroPosto();
    for (const Caso &k : casos)
        GravarPendencias(*outra, k.Tipo, k.DaOutra);
    outra->Exec(Sql("UPDATE pessoas SET email = 'outra@exemplo.com.br' WHERE idPessoa = :cliente"));
    outra->Commit();
    AteChegar({QStringLiteral("p.email = 'outra@exemplo.com.br'")});

    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_TRUE(prompts.Shown().isEmpty());
    EXPECT_EQ(Coluna(Cliente, QStringLiteral("tel")).toString(), QStringLiteral("8539990000"));
    EXPECT_EQ(Coluna(Cliente, QStringLiteral("email")).toString(), QStringLiteral("outra@exemplo.com.br"));
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.Tipo);
        EXPECT_EQ(Pendencias(k.Tipo), Ids(k.Fica));
    }
}

// The environmental agency's licence kind is written only when this operator
// picked another one; a stored "none" (-1) shows as none. The other
// operator's save comes first; this one is refused once (permit 5 held by a
// third session) and saved again: a licence only the other chose stays, one
// both chose is named and this one's kept.
TEST_F(DoisPostosFicha, LicencaGravadaSoQuandoEstaFichaMuda)
{
    struct Rodada {
        const char *Como;
        int Antes, DaOutra, DaFicha, Fica; // DaOutra, DaFicha -1: untouched
        const char *Ambos;
    } rodadas[] = {
        {"ninguém escolhe", 1, -1, -1, 1, nullptr},
        {"escolhida lá", 1, 3, -1, 3, nullptr},
        {"escolhida aqui", 1, -1, 5, 5, nullptr},
        {"escolhida aqui e lá", 1, 3, 5, 5, "CAMPO ALTERADO: alvaras.tipoLicenca (AMA) DE '3' PARA '5'"},
        {"nenhuma gravada, ninguém escolhe", -1, -1, -1, -1, nullptr},
        {"nenhuma gravada, escolhida aqui", -1, -1, 0, 0, nullptr},
    };
    int rodada = 0;
    for (const Rodada &r : rodadas) {
        SCOPED_TRACE(r.Como);
        ++rodada;
        testsupport::ScriptedPrompts prompts;
        formteste::Rodar(
            {Sql("UPDATE alvaras SET tipoLicenca = %1, dtProtocolo = NULL WHERE idPessoa = :cliente").arg(r.Antes)});
        TfchPessoas *f = fichateste::Abrir(Cliente);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->cbLicencaAMA->ItemIndex(), r.Antes) << "the licence shown is the one stored";
        const QString tel = QStringLiteral("853000000%1").arg(rodada);
        DM1->zqPessoas->FieldByName(QStringLiteral("tel"))->SetValue(tel);
        if (r.DaFicha >= 0)
            f->cbLicencaAMA->SetItemIndex(r.DaFicha);
        // Permit 5, which the third session holds, is changed here too.
        Alvara(5)->FieldByName(QStringLiteral("dtProtocolo"))->SetValue(QDate(2026, 3, 2));

        // The other's save also changes the client: its arrival says the licence arrived.
        auto outra = formteste::ConectarOutroPosto();
        if (r.DaOutra >= 0)
            outra->Exec(
                Sql("UPDATE alvaras SET tipoLicenca = %1 WHERE idPessoa = :cliente AND tipoAlvara = 2").arg(r.DaOutra));
        const QString email = QStringLiteral("licenca%1@exemplo.com.br").arg(rodada);
        outra->Exec(Sql("UPDATE pessoas SET email = '%1' WHERE idPessoa = :cliente").arg(email));
        outra->Commit();
        AteChegar({QStringLiteral("p.email = '%1'").arg(email)});

        auto terceira = formteste::Conectar();
        terceira->Query(Sql("SELECT idAlvara FROM alvaras WHERE idPessoa = :cliente AND tipoAlvara = 5 FOR UPDATE"));
        prompts.ExpectMessage(QStringLiteral("Nada foi gravado. Tente novamente."));
        f->BtnOk->click();
        ASSERT_EQ(prompts.Shown().size(), 1);
        // The licence both chose is refused at its own post, before permit 5.
        QString esperado =
            data::Connection::ConflictMessage(r.Ambos ? data::errors::Deadlock : data::errors::LockWaitTimeout);
        if (r.Ambos)
            esperado += QStringLiteral("\rOutra estação também alterou estes campos; ao salvar de novo, ficam os "
                                       "valores desta ficha:\r") +
                        QString::fromUtf8(r.Ambos);
        EXPECT_EQ(prompts.Shown().first().Text, esperado);
        EXPECT_EQ(f->cbLicencaAMA->ItemIndex(), r.Fica);
        terceira->Rollback();

        f->BtnOk->click();
        ASSERT_TRUE(fichateste::Fechada());
        EXPECT_EQ(prompts.Shown().size(), 1);
        EXPECT_EQ(Coluna(Cliente, QStringLiteral("tel")).toString(), tel);
        EXPECT_EQ(Coluna(Cliente, QStringLiteral("email")).toString(), email);
        EXPECT_EQ(formteste::Valor(Sql("SELECT tipoLicenca FROM alvaras WHERE idPessoa = :cliente AND tipoAlvara = 2"))
                      .toInt(),
                  r.Fica);
    }
}

// Another workstation removes the client after this save was refused and
// before its rows are read again for the retry. The operator reads that
// another workstation removed the record, which closes: nothing typed
// reaches the next client of the list, nor a new one.
TEST_F(DoisPostosFicha, ORegistroRemovidoPorOutraEstacaoNaoPassaAOutro)
{
    constexpr qint64 Vizinho = Cliente + 1;
    const QString telFicha = QStringLiteral("8531110009");
    formteste::Rodar({QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(Vizinho),
                      QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, tel, contratoValor) VALUES "
                                     "(%1, 'VIZINHO LTDA', 'J', '%2', %3)")
                          .arg(Vizinho)
                          .arg(kTelAntes, kValorAntes)});
    const auto semVizinho =
        qScopeGuard([] { formteste::Rodar({QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(Vizinho)}); });
    testsupport::ScriptedPrompts prompts;
    TfchPessoas *f = fichateste::Abrir(Cliente, Vizinho);
    ASSERT_TRUE(f);
    DM1->zqPessoas->FieldByName(QStringLiteral("tel"))->SetValue(telFicha);
    DM1->zqPessoas->FieldByName(QStringLiteral("contratoValor"))->SetValue(QStringLiteral("937,45"));
    Alvara(5)->FieldByName(QStringLiteral("dtProtocolo"))->SetValue(QDate(2026, 3, 2));

    // Past the record's post the save waits out permit 5, which a third
    // session holds; once it has given up, the other workstation removes the client.
    auto terceira = formteste::Conectar();
    terceira->Query(Sql("SELECT idAlvara FROM alvaras WHERE idPessoa = :cliente AND tipoAlvara = 5 FOR UPDATE"));
    auto outra = formteste::ConectarOutroPosto();
    const auto antesDeLer = DM1->zqPessoas->BeforeOpen;
    DM1->zqPessoas->BeforeOpen = [&](data::DataSet &d) {
        if (terceira && !DM1->FDConnection->InTransaction()) {
            terceira->Rollback();
            terceira.reset();
            for (const char *sql :
                 {"DELETE FROM alvaras_pendencias WHERE idAlvara IN (SELECT idAlvara FROM alvaras "
                  "WHERE idPessoa = :cliente)",
                  "DELETE FROM alvaras WHERE idPessoa = :cliente", "DELETE FROM pessoas WHERE idPessoa = :cliente"})
                outra->Exec(Sql(QString::fromLatin1(sql)));
            outra->Commit();
            for (int i = 0; formteste::Valor(Sql("SELECT COUNT(*) FROM pessoas WHERE idPessoa = :cliente")).toInt();
                 ++i) {
                ASSERT_LT(i, 500) << "the removal never arrived";
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (antesDeLer)
            antesDeLer(d);
    };
    prompts.ExpectMessage(QStringLiteral("Outra estação removeu este registro."));
    f->BtnOk->click();
    DM1->zqPessoas->BeforeOpen = antesDeLer;
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown().first().Text,
              QStringLiteral("Outra estação removeu este registro.\rNada foi gravado; a ficha será fechada."));
    EXPECT_TRUE(fichateste::Fechada());
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(Coluna(Vizinho, QStringLiteral("tel")).toString(), kTelAntes);
    EXPECT_EQ(Coluna(Vizinho, QStringLiteral("contratoValor")).toString(), kValorAntes);
    EXPECT_EQ(formteste::Valor(Sql("SELECT COUNT(*) FROM pessoas WHERE idPessoa = :cliente OR tel = '") + telFicha +
                               QStringLiteral("'"))
                  .toInt(),
              0);
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras WHERE idPessoa = %1").arg(Vizinho)).toInt(),
              0);
}

} // namespace

// This record's "Salvar" loses its commit's answer with no session to ask
// on; the other workstation then stores its own phone on the same client.
// Once the server answers, the next "Salvar" never writes this record's phone
// over the other's: stored, it is done and the other's phone stays; not
// stored, it is refused naming the phone both changed, and only the press
// after that one stores this operator's.
TEST_F(DoisPostosFicha, OSalvarComCommitSemRespostaNaoPassaPorCimaDoOutroPosto)
{
    using Corte = testsupport::PonteCortada::Corte;
    // Read apart, on this workstation's server: the test's own helpers would
    // point the data module back at it while its session is away.
    const auto leitor = formteste::Conectar();
    const auto outra = formteste::ConectarOutroPosto();
    const auto tel = [&] {
        return leitor->Scalar(Sql(QStringLiteral("SELECT tel FROM pessoas WHERE idPessoa = :cliente"))).toString();
    };
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const testsupport::PelaPonte pelaPonte(ponte, *DM1->FDConnection, [] { DM1->zqPessoas->Close(); });
    int n = 0;
    for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
        const bool gravou = corte == Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        const QString aqui = QStringLiteral("853111%1").arg(++n, 4, 10, QLatin1Char('0'));
        const QString la = QStringLiteral("853222%1").arg(n, 4, 10, QLatin1Char('0'));
        leitor->Exec(Sql(QStringLiteral("UPDATE pessoas SET tel = '%1' WHERE idPessoa = :cliente").arg(kTelAntes)));
        leitor->Commit();
        TfchPessoas *f = fichateste::Abrir(Cliente);
        ASSERT_TRUE(f);
        DM1->zqPessoas->FieldByName(QStringLiteral("tel"))->SetValue(aqui);
        const auto salvar = [&] {
            return testsupport::CaixasDe([&] {
                f->BtnOk->click();
                formteste::Processar();
            });
        };
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(corte);
        testsupport::UmaCaixaCom(salvar(), {QStringLiteral("não se sabe ainda")});
        EXPECT_EQ(ponte.Cortes(), n);
        ASSERT_FALSE(fichateste::Fechada());

        // The other operator's save, on its own workstation, seen here before the next press.
        data::RepetirEmConflito(*outra, [&] {
            outra->Exec(Sql(QStringLiteral("UPDATE pessoas SET tel = '%1' WHERE idPessoa = :cliente").arg(la)));
            outra->Commit();
        });
        for (int i = 0; tel() != la; ++i) {
            ASSERT_LT(i, 500) << "never arrived";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ponte.RecusarLigacoes(false);
        const QStringList segunda = salvar();
        EXPECT_EQ(tel(), la) << "the other workstation's later phone stays";
        if (gravou) {
            EXPECT_TRUE(segunda.isEmpty()) << segunda.join('|').toStdString();
            EXPECT_TRUE(fichateste::Fechada()) << "stored: done";
            continue;
        }
        testsupport::UmaCaixaCom(segunda, {QStringLiteral("não foi concluída"), la, aqui});
        ASSERT_FALSE(fichateste::Fechada());
        EXPECT_EQ(DM1->zqPessoas->FieldByName(QStringLiteral("tel"))->AsString(), aqui) << "what was typed is kept";
        EXPECT_TRUE(salvar().isEmpty());
        EXPECT_TRUE(fichateste::Fechada());
        EXPECT_EQ(tel(), aqui) << "told first, then stored as the operator chose";
    }
}
