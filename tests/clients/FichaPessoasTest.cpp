// The client record on the seeded office: new persons, the checks in their
// order, the notices of a change, a save that fails as a whole, the permits
// and a new person stored by a sub-record and then abandoned.
#include "ComboBoxEx2.h"
#include "DBCheckBoxEx.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "EditEx.h"
#include "FichaTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UAlvaraPessoa.h"
#include "UDM1.h"
#include "UListaMembros.h"
#include "UMensagem.h"
#include "UfchSetoresPorPessoa.h"
#include "UfchSocios.h"
#include "ValoresDigitados.h"

#include <QTabWidget>

#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using fichateste::Coluna;

const QString kCpf = QStringLiteral("52998224725");
const QString kCnpj = QStringLiteral("11222333000181");

data::Field *Campo(const char *nome)
{
    return DM1->zqPessoas->FieldByName(QString::fromLatin1(nome));
}

qint64 UltimaPessoa()
{
    return formteste::Valor(QStringLiteral("SELECT MAX(idPessoa) FROM pessoas")).toLongLong();
}

TEST(FichaPessoas, NovaPessoaFisicaRecebeEntradaStatusEAlvaras)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    TfchPessoas *f = fichateste::Abrir(0);
    ASSERT_TRUE(f);
    // Text with quotes and backslashes is stored as typed.
    const QString nome = QStringLiteral("JOSE D'AVILA \\' OR 1=1 -- \"NOVA\"");
    Campo("razaoSocial")->SetValue(nome);
    Campo("tipo")->SetValue(QStringLiteral("F"));
    Campo("cpfCnpj")->SetValue(kCpf);
    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    const qint64 id = UltimaPessoa();
    const auto remover = qScopeGuard([id] { fichateste::RemoverPessoa(id); });
    EXPECT_EQ(Coluna(id, "razaoSocial").toString(), nome);
    EXPECT_EQ(Coluna(id, "status").toString(), QStringLiteral("E"));
    EXPECT_EQ(Coluna(id, "dtEntrada").toDate(), QDate::currentDate());
    EXPECT_FALSE(Coluna(id, "idClassificacao").isValid());
    // The six permits, one per kind, without pending items.
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT GROUP_CONCAT(tipoAlvara ORDER BY tipoAlvara) FROM alvaras "
                                              "WHERE idPessoa = %1")
                                   .arg(id))
                  .toString(),
              QStringLiteral("0,1,2,3,4,5"));
    EXPECT_EQ(
        formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras WHERE idPessoa = %1 AND status IS NULL").arg(id))
            .toInt(),
        6)
        << "not answered, not held";
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras_pendencias ap JOIN alvaras a ON "
                                              "a.idAlvara = ap.idAlvara WHERE a.idPessoa = %1")
                                   .arg(id))
                  .toInt(),
              0);
    EXPECT_EQ(formteste::Valor(
                  QStringLiteral("SELECT tipoLicenca FROM alvaras WHERE idPessoa = %1 AND tipoAlvara = 2").arg(id))
                  .toInt(),
              0);
}

TEST(FichaPessoas, ChecagensNaOrdemComSuasMensagens)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    const QString cpfRepetido =
        formteste::Valor(QStringLiteral("SELECT cpfCnpj FROM pessoas WHERE idPessoa = %1").arg(e.IdsClientes[1]))
            .toString(); // the fixture's second client is a natural person
    // The persons stored here and the setting go however the test ends.
    const qint64 ultima = UltimaPessoa();
    const auto comoAntes = qScopeGuard([ultima] {
        formteste::Rodar({"DELETE FROM configuracoes WHERE grupo = 'INFOGERAL'"});
        for (const QVariantList &l :
             formteste::Conectar()
                 ->Query(QStringLiteral("SELECT idPessoa FROM pessoas WHERE idPessoa > %1 AND razaoSocial IN "
                                        "('CAEPF REPETIDO', 'EMPRESA CEARENSE')")
                             .arg(ultima))
                 .Data)
            fichateste::RemoverPessoa(l.value(0).toLongLong());
    });
    formteste::Rodar({"DELETE FROM configuracoes WHERE grupo = 'INFOGERAL'",
                      "INSERT INTO configuracoes (grupo, chave, valor) VALUES ('INFOGERAL', "
                      "'BLOQUEARCPFCNPJREPETIDO', '1')"});
    struct Caso {
        const char *Razao, *Tipo;
        QString Documento;
        const char *Ie, *Mensagem;
    } casos[] = {
        {"", "F", kCpf, "", "Informe a Razão Social do Cliente"},
        {"SEM TIPO", nullptr, kCpf, "", "CPF/CNPJ inválido"},
        {"IE ERRADA", "J", QStringLiteral("11222333000100"), "123", "IE Inválido."},
        {"CNPJ ERRADO", "J", QStringLiteral("11222333000100"), "", "CPF/CNPJ inválido"},
        {"CPF ERRADO", "F", QStringLiteral("52998224700"), "", "CPF/CNPJ inválido"},
        {"REPETIDO", "F", cpfRepetido, "", "CPF/CNPJ já Cadastrado."},
    };
    TfchPessoas *f = fichateste::Abrir(0);
    ASSERT_TRUE(f);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Mensagem);
        Campo("razaoSocial")->SetValue(QString::fromUtf8(c.Razao));
        Campo("tipo")->SetValue(c.Tipo ? QVariant(QString::fromLatin1(c.Tipo)) : QVariant());
        Campo("cpfCnpj")->SetValue(c.Documento);
        Campo("rgIe")->SetValue(QString::fromLatin1(c.Ie));
        Campo("codCidade")->SetValue(QStringLiteral("2304400"));
        Campo("uf")->SetValue(QStringLiteral("CE"));
        prompts.ExpectMessage(QString::fromUtf8(c.Mensagem));
        f->BtnOk->click();
        ASSERT_FALSE(fichateste::Fechada());
        EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Insert);
    }
    // A company with a valid registration for its state goes through, and so
    // does a CAEPF with a repeated CPF: only kinds F and J are compared.
    Campo("razaoSocial")->SetValue(QStringLiteral("CAEPF REPETIDO"));
    Campo("tipo")->SetValue(QStringLiteral("C"));
    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    f = fichateste::Abrir(0);
    ASSERT_TRUE(f);
    Campo("razaoSocial")->SetValue(QStringLiteral("EMPRESA CEARENSE"));
    Campo("tipo")->SetValue(QStringLiteral("J"));
    Campo("cpfCnpj")->SetValue(kCnpj);
    Campo("rgIe")->SetValue(QStringLiteral("06000001-5"));
    Campo("codCidade")->SetValue(QStringLiteral("2304400"));
    Campo("uf")->SetValue(QStringLiteral("CE"));
    f->BtnOk->click();
    EXPECT_TRUE(fichateste::Fechada());
    EXPECT_EQ(Coluna(UltimaPessoa(), "cpfCnpj").toString(), kCnpj);
}

TEST(FichaPessoas, AlteracaoAvisaOsOutrosResponsaveisNoMesmoCommit)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    // Client 20 has operators 20 % 6 = 2 and (140 + 3) % 6 = 5.
    const qint64 cliente = e.IdsClientes[20];
    const int autor = e.IdsOperadores[2], outro = e.IdsOperadores[5];
    fichateste::Sessao s(autor);
    const QString antes = Coluna(cliente, "tel").toString();
    const QString nome = Coluna(cliente, "razaoSocial").toString();
    const fichateste::ClienteGuardado comoAntes(cliente);
    formteste::Rodar({QStringLiteral("UPDATE pessoas SET contratoValor = 800.00 WHERE idPessoa = %1").arg(cliente)});
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    Campo("tel")->SetValue(QStringLiteral("85999990000"));
    Campo("email")->SetValue(QStringLiteral("novo@exemplo.com.br"));
    Campo("contratoValor")->SetValue(QStringLiteral("937,45"));
    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(Coluna(cliente, "tel").toString(), QStringLiteral("85999990000"));
    const data::Rows avisos = formteste::Conectar()->Query(
        QStringLiteral("SELECT idOperador, mensagem FROM comunicados WHERE mensagem LIKE 'CLIENTE %1 -%%'")
            .arg(cliente));
    ASSERT_EQ(avisos.Data.size(), 1);
    EXPECT_EQ(avisos.Data[0][0].toInt(), outro);
    const QStringList linhas = avisos.Data[0][1].toString().split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QStringLiteral("CLIENTE %1 - %2").arg(cliente).arg(nome));
    EXPECT_EQ(linhas[1], QStringLiteral("ALTERADO POR: %1 - OPERADOR %1").arg(autor));
    EXPECT_EQ(linhas[2], QStringLiteral("CAMPO ALTERADO: pessoas.Tel DE '%1' PARA '85999990000'").arg(antes));
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("CAMPO ALTERADO: pessoas.email DE ")));
    // An amount is told as one.
    EXPECT_TRUE(linhas.contains(QStringLiteral("CAMPO ALTERADO: pessoas.contratoValor DE '800' PARA '937,45'")))
        << linhas.join(QLatin1Char('|')).toStdString();

    // Saving again without a change tells nobody anything.
    f = fichateste::Abrir(cliente);
    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(formteste::Valor(
                  QStringLiteral("SELECT COUNT(*) FROM comunicados WHERE mensagem LIKE 'CLIENTE %1 -%%'").arg(cliente))
                  .toInt(),
              1);
}

// The contract value typed key by key as Brazilians type amounts, a point
// as the decimal mark included: saved as meant, or refused with the reader's
// message, the form open and the stored value kept; read on another session.
TEST(FichaPessoas, ValorDoContratoDigitadoComoNoBrasil)
{
    const auto &e = escritorioteste::Escritorio();
    const qint64 cliente = e.IdsClientes[33];
    fichateste::Sessao s(e.IdsOperadores[0]);
    const QVariant antes = Coluna(cliente, "contratoValor");
    for (const valoresdigitados::Caso &caso : valoresdigitados::Casos()) {
        SCOPED_TRACE(caso.Teclas.toStdString());
        formteste::Rodar({QStringLiteral("UPDATE pessoas SET contratoValor = 99.00 WHERE idPessoa = %1").arg(cliente)});
        testsupport::ScriptedPrompts prompts;
        TfchPessoas *f = fichateste::Abrir(cliente);
        ASSERT_TRUE(f);
        f->PageControl->setCurrentWidget(f->tsContrato);
        f->edtContratoValor->setFocus();
        f->edtContratoValor->selectAll();
        QTest::keyClicks(f->edtContratoValor, caso.Teclas);
        if (caso.Gravado.isEmpty())
            prompts.ExpectMessage(valoresdigitados::Recusa(QStringLiteral("Valor")));
        f->BtnOk->click();
        EXPECT_EQ(fichateste::Fechada(), !caso.Gravado.isEmpty());
        EXPECT_EQ(Coluna(cliente, "contratoValor").toString().toStdString(),
                  (caso.Gravado.isEmpty() ? QStringLiteral("99.00") : caso.Gravado).toStdString());
        if (!fichateste::Fechada()) {
            EXPECT_EQ(f->edtContratoValor->text().toStdString(), caso.Teclas.toStdString()) << "what was typed stays";
            EXPECT_EQ(prompts.Shown().value(0).Caption, LegendaComTitulo(f->windowTitle()))
                << "the record form's own caption";
            prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
            f->BtnCancel->click();
            ASSERT_TRUE(fichateste::Fechada());
        }
    }
    formteste::Rodar({QStringLiteral("UPDATE pessoas SET contratoValor = %1 WHERE idPessoa = %2")
                          .arg(!antes.isValid() || antes.isNull() ? QStringLiteral("NULL") : antes.toString())
                          .arg(cliente)});
}

// "Tem Adicional?" on a new company shows what the row is stored with: the
// column's default when left alone, "N" when the operator unticks it. Read
// on another session and shown again on reopening.
TEST(FichaPessoas, TemAdicionalDoNovoClienteMostraOQueSeraGravado)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    const struct {
        const char *Nome;
        bool Desmarcar;
        const char *Gravado;
    } casos[] = {{"ADICIONAL INTOCADO", false, "S"}, {"ADICIONAL DESMARCADO", true, "N"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        TfchPessoas *f = fichateste::Abrir(0);
        ASSERT_TRUE(f);
        f->dbrgTipo->Button(1)->click();
        f->PageControl->setCurrentWidget(f->tsContrato);
        formteste::Processar();
        ASSERT_TRUE(f->dbcbAdicional->isVisible());
        EXPECT_TRUE(f->dbcbAdicional->isChecked()) << "a new client shows the value it will get";
        EXPECT_FALSE(Campo("adicional")->Modified()) << "not the operator's change: leaving asks nothing for it";
        if (c.Desmarcar)
            QTest::mouseClick(f->dbcbAdicional, Qt::LeftButton, {}, QPoint(8, f->dbcbAdicional->height() / 2));
        Campo("razaoSocial")->SetValue(QString::fromLatin1(c.Nome));
        Campo("cpfCnpj")->SetValue(kCnpj);
        f->BtnOk->click();
        ASSERT_TRUE(fichateste::Fechada());
        const qint64 id =
            formteste::Valor(QStringLiteral("SELECT MAX(idPessoa) FROM pessoas WHERE razaoSocial = '%1'").arg(c.Nome))
                .toLongLong();
        ASSERT_GT(id, 0);
        EXPECT_EQ(Coluna(id, "adicional").toString(), QString::fromLatin1(c.Gravado));

        f = fichateste::Abrir(id);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->dbcbAdicional->isChecked(), !c.Desmarcar);
        prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
        f->BtnCancel->click();
        ASSERT_TRUE(fichateste::Fechada());
        fichateste::RemoverPessoa(id);
    }
}

TEST(FichaPessoas, FalhaNaGravacaoNaoDeixaNadaEMantemOQueFoiDigitado)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    // Client 21: operators 3 and (147 + 3) % 6 = 0.
    const qint64 cliente = e.IdsClientes[21];
    fichateste::Sessao s(e.IdsOperadores[3]);
    const QString antes = Coluna(cliente, "tel").toString();
    // The client as it was, and the trigger gone first, however the test ends.
    const fichateste::ClienteGuardado comoAntes(cliente);
    const auto semGatilho = qScopeGuard([] { formteste::Rodar({"DROP TRIGGER IF EXISTS recusa_comunicado"}); });
    ASSERT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras WHERE idPessoa = %1").arg(cliente)).toInt(),
              0);
    formteste::Rodar({"CREATE TRIGGER recusa_comunicado BEFORE INSERT ON comunicados FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'comunicado recusado'"});
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    Campo("tel")->SetValue(QStringLiteral("85911112222"));
    f->Alvaras[0]->rgAlvara->Button(AlvaraSim)->click();
    prompts.ExpectMessage(QStringLiteral("fchPessoa.Salvar"));
    f->BtnOk->click();
    // A closed form is released: nothing below may touch it.
    ASSERT_FALSE(fichateste::Fechada());
    EXPECT_EQ(Coluna(cliente, "tel").toString(), antes);
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras WHERE idPessoa = %1").arg(cliente)).toInt(),
              0);
    EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Edit);
    EXPECT_EQ(Campo("tel")->AsString(), QStringLiteral("85911112222"));

    // Once the server takes notices again, the same record saves whole.
    formteste::Rodar({"DROP TRIGGER recusa_comunicado"});
    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(Coluna(cliente, "tel").toString(), QStringLiteral("85911112222"));
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras WHERE idPessoa = %1").arg(cliente)).toInt(),
              6);
    EXPECT_EQ(formteste::Valor(
                  QStringLiteral("SELECT status FROM alvaras WHERE idPessoa = %1 AND tipoAlvara = 0").arg(cliente))
                  .toInt(),
              AlvaraSim);
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT GROUP_CONCAT(idOperador) FROM comunicados WHERE mensagem LIKE "
                                              "'CLIENTE %1 -%%'")
                                   .arg(cliente))
                  .toString(),
              QString::number(e.IdsOperadores[0]));
}

// Another operator's session and this save wait on each other for real (the
// save's notice needs a row the other holds; the other then wants the
// client's row): the server undoes the save, which leaves nothing; the
// operator reads that nothing was saved and may try again, with what was
// typed still in the record; the second try saves.
TEST(FichaPessoas, SaveThatLosesADeadlockLeavesNothingAndSavesOnTheSecondTry)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    // Client 26: operators 2 and (182 + 3) % 6 = 5, so a save sends a notice.
    const qint64 cliente = e.IdsClientes[26];
    fichateste::Sessao s(e.IdsOperadores[2]);
    const QString antes = Coluna(cliente, "tel").toString();
    const fichateste::ClienteGuardado comoAntes(cliente);
    const auto semTravas = qScopeGuard([] {
        formteste::Rodar({"DROP TRIGGER IF EXISTS trava_comunicado", "DROP TABLE IF EXISTS trava_teste",
                          "DROP TABLE IF EXISTS lastro_teste"});
    });
    formteste::Rodar({"CREATE TABLE trava_teste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB",
                      "INSERT INTO trava_teste VALUES (1, 0)",
                      "CREATE TABLE lastro_teste (id INT PRIMARY KEY) ENGINE=InnoDB",
                      "CREATE TRIGGER trava_comunicado BEFORE INSERT ON comunicados FOR EACH ROW "
                      "UPDATE trava_teste SET n = n + 1 WHERE id = 1"});
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    Campo("tel")->SetValue(QStringLiteral("85933334444"));

    // The other session: heavier (many rows written), so the server picks the save to undo.
    auto outra = formteste::Conectar();
    outra->Exec("INSERT INTO lastro_teste SELECT seq FROM seq_1_to_500");
    outra->Exec("UPDATE trava_teste SET n = n + 1 WHERE id = 1");
    const unsigned long sessao = DM1->FDConnection->ThreadId();
    std::thread t([&] {
        auto olho = formteste::Conectar();
        // Until the save waits (or a while: the other's update meets its lock either way).
        for (int i = 0; i < 300; ++i) {
            if (olho->Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE "
                                            "trx_mysql_thread_id = %1 AND trx_state = 'LOCK WAIT'")
                                 .arg(sessao))
                    .toInt() > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        try {
            outra->Exec(QStringLiteral("UPDATE pessoas SET tel = tel WHERE idPessoa = %1").arg(cliente));
            outra->Commit();
        } catch (const data::DbError &e) {
            ADD_FAILURE() << "the other session lost: " << e.what();
        }
    });
    prompts.ExpectMessage(QStringLiteral("Nada foi gravado. Tente novamente."));
    f->BtnOk->click();
    t.join();
    ASSERT_FALSE(fichateste::Fechada());
    EXPECT_EQ(Coluna(cliente, "tel").toString(), antes);
    EXPECT_EQ(formteste::Valor(
                  QStringLiteral("SELECT COUNT(*) FROM comunicados WHERE mensagem LIKE 'CLIENTE %1 -%%'").arg(cliente))
                  .toInt(),
              0);
    EXPECT_EQ(formteste::Valor("SELECT n FROM trava_teste").toInt(), 1); // only the other session's
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(Campo("tel")->AsString(), QStringLiteral("85933334444"));

    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(Coluna(cliente, "tel").toString(), QStringLiteral("85933334444"));
}

TEST(FichaPessoas, AlvarasComPendenciasENegacaoQueLimpa)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    const qint64 cliente = e.IdsClientes[22];
    fichateste::Sessao s(e.IdsOperadores[22 % 6]);
    // The templates go after the client's permits that name them.
    const auto semModelos =
        qScopeGuard([] { formteste::Rodar({"DELETE FROM pendencias_base WHERE idPendenciaBase IN (501, 1502)"}); });
    const fichateste::ClienteGuardado comoAntes(cliente);
    formteste::Rodar({"INSERT INTO pendencias_base (idPendenciaBase, descricao) VALUES (501, 'CONTRATO SOCIAL'), "
                      "(1502, 'PLANTA BAIXA')"});
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    TAlvaraPessoa *bombeiros = f->Alvaras[0];
    EXPECT_FALSE(bombeiros->pnSim->isEnabled()); // not answered yet
    bombeiros->rgAlvara->Button(AlvaraSim)->click();
    EXPECT_TRUE(bombeiros->pnSim->isEnabled());
    DM1->zqAlvaraBombeiro->FieldByName(QStringLiteral("dtProtocolo"))->SetValue(QDate(2026, 3, 2));
    bombeiros->edtPend->setText(QStringLiteral("501,1502"));
    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    const QString idAlvara =
        formteste::Valor(
            QStringLiteral("SELECT idAlvara FROM alvaras WHERE idPessoa = %1 AND tipoAlvara = 0").arg(cliente))
            .toString();
    EXPECT_EQ(
        formteste::Valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(idItem, ':', idPendenciaBase, ':', descricao) "
                                        "ORDER BY idItem) FROM alvaras_pendencias WHERE idAlvara = %1")
                             .arg(idAlvara))
            .toString(),
        QStringLiteral("1:501:CONTRATO SOCIAL,2:1502:PLANTA BAIXA"));

    // Reopened, the list comes back; "Não" clears the dates and the list.
    f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    bombeiros = f->Alvaras[0];
    EXPECT_EQ(bombeiros->edtPend->text(), QStringLiteral("501,1502"));
    EXPECT_TRUE(bombeiros->pnSim->isEnabled());
    bombeiros->rgAlvara->Button(AlvaraNao)->click();
    EXPECT_FALSE(bombeiros->pnSim->isEnabled());
    EXPECT_TRUE(bombeiros->edtPend->text().isEmpty());
    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(
        formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras_pendencias WHERE idAlvara = %1").arg(idAlvara))
            .toInt(),
        0);
    EXPECT_FALSE(formteste::Valor(QStringLiteral("SELECT dtProtocolo FROM alvaras WHERE idAlvara = %1").arg(idAlvara))
                     .isValid());
}

// Typing stops at the column's length: the record never holds more than
// the server would store, and nothing ends the form.
TEST(FichaPessoas, TextoLongoDemaisParaNoTamanhoDaColuna)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    const qint64 cliente = e.IdsClientes[23];
    fichateste::Sessao s(e.IdsOperadores[0]);
    const QString antes = Coluna(cliente, "razaoSocial").toString();
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    f->edtRazaoSocial->setFocus();
    f->edtRazaoSocial->selectAll();
    QTest::keyClicks(f->edtRazaoSocial, QString(50, QLatin1Char('X')));
    EXPECT_EQ(f->edtRazaoSocial->text(), QString(45, QLatin1Char('X')));
    ASSERT_FALSE(fichateste::Fechada());
    EXPECT_EQ(Coluna(cliente, "razaoSocial").toString(), antes);
    prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
    f->BtnCancel->click();
    EXPECT_TRUE(fichateste::Fechada());
}

// A sector sub-record form as the sub-record forms are: bound to the
// client's detail dataset, saved by the base record form.
class TfchSetoresTeste : public TfchBase
{
public:
    explicit TfchSetoresTeste(QWidget *parent = nullptr) : TfchBase(parent)
    {
        DBENumReg->SetDataSource(DM1->dsSetoresPorPessoa);
        DBENumReg->SetDataField(QStringLiteral("idPessoa"));
    }
};

// The sector form replaced by the one above while a test runs, the real one
// registered again however the test ends.
struct SetoresDeTeste {
    SetoresDeTeste() { RegistrarFormulario(TFormClass::Of<TfchSetoresTeste>(QStringLiteral("TfchSetoresPorPessoa"))); }
    ~SetoresDeTeste()
    {
        RegistrarFormulario(TFormClass::Of<TfchSetoresPorPessoa>(QStringLiteral("TfchSetoresPorPessoa")));
    }
};

// A partner's sub-record form as the sub-record forms are: bound to the
// client's detail dataset, saved by the base record form.
class TfchSociosTeste : public TfchBase
{
public:
    explicit TfchSociosTeste(QWidget *parent = nullptr) : TfchBase(parent)
    {
        DBENumReg->SetDataSource(DM1->dsSocios);
        DBENumReg->SetDataField(QStringLiteral("idEmpresa"));
    }
};

// The partner form replaced by the one above while a test runs, the real one
// registered again however the test ends.
struct SociosDeTeste {
    SociosDeTeste() { RegistrarFormulario(TFormClass::Of<TfchSociosTeste>(QStringLiteral("TfchSocios"))); }
    ~SociosDeTeste() { RegistrarFormulario(TFormClass::Of<TfchSocios>(QStringLiteral("TfchSocios"))); }
};

// A new company typed into the record and stored by its first partner's
// save ("Não" to another partner): its id, 0 when not stored.
qint64 NovaSociedadeComSocio(TfchPessoas *f, const QString &aNome, testsupport::ScriptedPrompts &aPrompts)
{
    Campo("razaoSocial")->SetValue(aNome);
    Campo("tipo")->SetValue(QStringLiteral("J"));
    Campo("cpfCnpj")->SetValue(QStringLiteral("45723174000110"));
    f->PageControl->setCurrentWidget(f->tsEmpresa);
    f->lmSocios->BtnAdd->click();
    formteste::Processar();
    const qint64 id = Campo("idPessoa")->AsLargeInt();
    auto *membro = qobject_cast<TfchBase *>(MDI->FormCriado());
    if (id <= 0 || !membro || membro == f)
        return 0;
    DM1->zqSocios->FieldByName(QStringLiteral("idEmpresa"))->SetValue(id);
    DM1->zqSocios->FieldByName(QStringLiteral("idSocio"))->SetValue(escritorioteste::Escritorio().IdsClientes[1]);
    aPrompts.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
    membro->BtnOk->click();
    formteste::Processar();
    return id;
}

// A new company stored by a partner's save, closed by its window (the close
// button or Ctrl+F4 where the window system offers them): it leaves as
// "Cancelar" does. "Não" to the first question keeps the form with the
// address typed after the partner; "Sim" leads to the removal question,
// "Não" (keep) its default, where only "Sim" removes the company and its
// partner. Read from another session.
TEST(FichaPessoas, NovoClienteComSocioGravadoFechadoPelaJanelaSaiComoCancelar)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    const SociosDeTeste socios;
    const QString endereco = QStringLiteral("AV BRASIL");
    const std::pair<ui::PromptButton, QString> casos[] = {{ui::IdNo, QStringLiteral("SOCIEDADE MANTIDA")},
                                                          {ui::IdYes, QStringLiteral("SOCIEDADE REMOVIDA")}};
    for (const auto &[resposta, nome] : casos) {
        SCOPED_TRACE(nome.toStdString());
        TfchPessoas *f = fichateste::Abrir(0);
        ASSERT_TRUE(f);
        const qint64 id = NovaSociedadeComSocio(f, nome, prompts);
        ASSERT_GT(id, 0);
        const QString socio = QStringLiteral("SELECT COUNT(*) FROM socios WHERE idEmpresa = %1").arg(id);
        ASSERT_EQ(formteste::Valor(socio).toInt(), 1);
        f->edtLogradouro->setFocus();
        QTest::keyClicks(f->edtLogradouro, endereco);
        auto *janela = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        ASSERT_TRUE(janela);

        prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdNo);
        EXPECT_FALSE(janela->close());
        formteste::Processar();
        EXPECT_FALSE(fichateste::Fechada());
        EXPECT_EQ(f->edtLogradouro->text(), endereco);
        EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Edit);

        prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes)
            .ExpectMessage(QStringLiteral("O cadastro de \"%1\" (código %2) já está gravado, com o que foi "
                                          "salvo nesta ficha: 1 sócio.\rDeseja remover")
                               .arg(nome)
                               .arg(id),
                           resposta);
        janela->close();
        ASSERT_TRUE(fichateste::Fechada());
        EXPECT_EQ(prompts.Pending(), 0);
        const ui::PromptRequest &pergunta = prompts.Shown().last();
        EXPECT_EQ(pergunta.Flags.Buttons(), ui::MbYesNo);
        EXPECT_EQ(pergunta.Flags.DefaultButton(), 1) << "\"Não\" is the default";
        const bool mantido = resposta == ui::IdNo;
        EXPECT_EQ(Coluna(id, "razaoSocial").toString(), mantido ? nome : QString());
        EXPECT_TRUE(Coluna(id, "logradouro").toString().isEmpty());
        EXPECT_EQ(formteste::Valor(socio).toInt(), mantido ? 1 : 0);
        if (mantido)
            formteste::Rodar({QStringLiteral("DELETE FROM socios WHERE idEmpresa = %1").arg(id),
                              QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(id)});
    }
}

// A new company stored by a partner's save is edited from then on like any
// stored record: Esc asks first whether to leave without saving, and "Não"
// keeps the form with the address typed after the partner. Only "Sim" leads
// to the removal question, whose text shows the name as typed, a "%1" or
// "%2" in it included: there "Não" keeps the company without the address and
// "Sim" removes it with its partner. Read from another session.
TEST(FichaPessoas, EscDepoisDoSubRegistroPerguntaPrimeiroSeSaiSemSalvar)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    const SociosDeTeste socios;
    const QString endereco = QStringLiteral("RUA DAS FLORES");
    const std::pair<ui::PromptButton, QString> casos[] = {{ui::IdNo, QStringLiteral("SOCIEDADE %1 MANTIDA")},
                                                          {ui::IdYes, QStringLiteral("SOCIEDADE %2 REMOVIDA %1")}};
    for (const auto &[resposta, nome] : casos) {
        SCOPED_TRACE(nome.toStdString());
        TfchPessoas *f = fichateste::Abrir(0);
        ASSERT_TRUE(f);
        const qint64 id = NovaSociedadeComSocio(f, nome, prompts);
        ASSERT_GT(id, 0);
        ASSERT_EQ(DM1->zqPessoas->State(), data::DataSetState::Edit);

        f->edtLogradouro->setFocus();
        QTest::keyClicks(f->edtLogradouro, endereco);
        prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdNo);
        formteste::Tecla(f, Qt::Key_Escape);
        ASSERT_FALSE(fichateste::Fechada());
        EXPECT_EQ(prompts.Pending(), 0);
        EXPECT_EQ(f->edtLogradouro->text(), endereco);
        EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Edit);

        // Built by hand: the expected text must not go through arg() itself.
        const QString pergunta = QStringLiteral("O cadastro de \"") + nome + QStringLiteral("\" (código ") +
                                 QString::number(id) +
                                 QStringLiteral(") já está gravado, com o que foi salvo nesta ficha: 1 sócio.");
        prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes)
            .ExpectMessage(pergunta, resposta);
        formteste::Tecla(f, Qt::Key_Escape);
        ASSERT_TRUE(fichateste::Fechada());
        const bool mantido = resposta == ui::IdNo;
        const QString socio = QStringLiteral("SELECT COUNT(*) FROM socios WHERE idEmpresa = %1").arg(id);
        EXPECT_EQ(Coluna(id, "razaoSocial").toString(), mantido ? nome : QString());
        EXPECT_TRUE(Coluna(id, "logradouro").toString().isEmpty());
        EXPECT_EQ(formteste::Valor(socio).toInt(), mantido ? 1 : 0);
        if (mantido)
            formteste::Rodar({QStringLiteral("DELETE FROM socios WHERE idEmpresa = %1").arg(id),
                              QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(id)});
    }
}

TEST(FichaPessoas, NovaPessoaGravadaPorSubRegistroECanceladaSaiInteiraSeOOperadorPedir)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    const SetoresDeTeste setores;
    TfchPessoas *f = fichateste::Abrir(0);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->lmSetores->BtnAdd->isEnabled());
    // The sectors are on the general data of a company.
    Campo("tipo")->SetValue(QStringLiteral("J"));
    f->PageControl->setCurrentWidget(f->tsDadosGerais);
    // An invalid person is not stored for a sub-record.
    Campo("razaoSocial")->SetValue(QStringLiteral("ABANDONADA"));
    prompts.ExpectMessage(QStringLiteral("CPF/CNPJ inválido"));
    f->lmSetores->BtnAdd->click();
    EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Insert);
    Campo("tipo")->SetValue(QStringLiteral("J"));
    Campo("cpfCnpj")->SetValue(kCnpj);
    f->PageControl->setCurrentWidget(f->tsDadosGerais);
    f->lmSetores->BtnAdd->click();
    formteste::Processar();
    const qint64 id = Campo("idPessoa")->AsLargeInt();
    ASSERT_GT(id, 0);
    const auto remover = qScopeGuard([id] { fichateste::RemoverPessoa(id); });
    EXPECT_EQ(Coluna(id, "razaoSocial").toString(), QStringLiteral("ABANDONADA")); // committed
    auto *membro = qobject_cast<TfchBase *>(MDI->FormCriado());
    ASSERT_TRUE(membro);
    data::Query &sp = *DM1->zqSetoresPorPessoa;
    sp.FieldByName(QStringLiteral("idPessoa"))->SetValue(id);
    sp.FieldByName(QStringLiteral("idSetor"))->SetValue(e.IdsSetores[0]);
    sp.FieldByName(QStringLiteral("idFuncionario"))->SetValue(e.IdsOperadores[0]);
    prompts.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
    membro->BtnOk->click();
    formteste::Processar();
    EXPECT_EQ(
        formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM setores_por_pessoa WHERE idPessoa = %1").arg(id)).toInt(),
        1);
    // Leaving the edit first, then the question naming what was stored;
    // removing is the operator's choice.
    prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes)
        .ExpectMessage(QStringLiteral("com o que foi salvo nesta ficha: 1 setor.\rDeseja remover"), ui::IdYes);
    f->BtnCancel->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(prompts.Shown().size(), 4);
    EXPECT_FALSE(Coluna(id, "idPessoa").isValid());
    EXPECT_EQ(
        formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM setores_por_pessoa WHERE idPessoa = %1").arg(id)).toInt(),
        0);
}

} // namespace

namespace
{

TEST(FichaPessoas, SubRegistroRemovidoChegaAoAvisoDoCliente)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    // Client 24: operators 0 and (168 + 3) % 6 = 3; operator 0 removes operator 3.
    const qint64 cliente = e.IdsClientes[24];
    fichateste::Sessao s(e.IdsOperadores[0]);
    const fichateste::ClienteGuardado comoAntes(cliente);
    const SetoresDeTeste setores;
    // A company, whose sectors are on its general data.
    formteste::Rodar({QStringLiteral("UPDATE pessoas SET tipo = 'J', cpfCnpj = '%1', rgIe = NULL WHERE idPessoa = %2")
                          .arg(QStringLiteral("11444777000161"))
                          .arg(cliente)});
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    f->PageControl->setCurrentWidget(f->tsDadosGerais);
    ASSERT_TRUE(DM1->zqSetoresPorPessoa->Locate(QStringLiteral("idFuncionario"), e.IdsOperadores[3]));
    const QString setor = DM1->zqSetoresPorPessoa->FieldByName(QStringLiteral("nome"))->AsString();
    ASSERT_EQ(setor, QStringLiteral("Contabil")); // the sector's own name
    prompts.ExpectMessage(QStringLiteral("Deseja apagar o registro atual?"), ui::IdYes);
    f->lmSetores->BtnDelete->click();
    // The removal is durable at once.
    EXPECT_EQ(
        formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM setores_por_pessoa WHERE idPessoa = %1").arg(cliente))
            .toInt(),
        1);
    // Leaving the record unsaved still tells what was removed; the removed
    // employee is no longer a recipient, so another one is added first.
    formteste::Rodar({QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES "
                                     "(%1, %2, %3)")
                          .arg(cliente)
                          .arg(e.IdsSetores[1])
                          .arg(e.IdsOperadores[1])});
    prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
    f->BtnCancel->click();
    ASSERT_TRUE(fichateste::Fechada());
    const QString aviso = formteste::Valor(QStringLiteral("SELECT mensagem FROM comunicados WHERE idOperador = %1 AND "
                                                          "mensagem LIKE 'CLIENTE %2 -%%'")
                                               .arg(e.IdsOperadores[1])
                                               .arg(cliente))
                              .toString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("SETOR REMOVIDO(A): %1 - Contabil").arg(e.IdsSetores[3])))
        << aviso.toStdString();
}

} // namespace

namespace
{

// The session dies while the operator edits: the save asks to reconnect and
// then stores the whole record on the new session, as one transaction.
TEST(FichaPessoas, SessaoPerdidaAntesDeSalvarReconectaEGravaTudo)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    // Client 25: operators 1 and (175 + 3) % 6 = 4.
    const qint64 cliente = e.IdsClientes[25];
    fichateste::Sessao s(e.IdsOperadores[1]);
    const fichateste::ClienteGuardado comoAntes(cliente);
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    Campo("tel")->SetValue(QStringLiteral("85933334444"));
    testsupport::KillSession(DM1->FDConnection->ThreadId());
    prompts.ExpectMessage(QStringLiteral("Não foi possivel conectar com o servidor"), ui::IdRetry);
    f->BtnOk->click();
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(Coluna(cliente, "tel").toString(), QStringLiteral("85933334444"));
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras WHERE idPessoa = %1").arg(cliente)).toInt(),
              6);
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT GROUP_CONCAT(idOperador) FROM comunicados WHERE mensagem LIKE "
                                              "'CLIENTE %1 -%%'")
                                   .arg(cliente))
                  .toString(),
              QString::number(e.IdsOperadores[4]));
}

// The server lost between the client's row update and its first permit
// insert, and still away when "Repetir" is answered: nothing is stored, the
// record keeps the e-mail and the permit as typed, open; once the server
// answers again "Salvar" stores both.
TEST(FichaPessoas, ServidorPerdidoNoMeioDoSalvarGuardaODigitadoEGravaQuandoVolta)
{
    const auto &e = escritorioteste::Escritorio();
    const qint64 cliente = e.IdsClientes[28];
    fichateste::Sessao s(e.IdsOperadores[1]);
    const fichateste::ClienteGuardado comoAntes(cliente);
    const QString email = Coluna(cliente, "email").toString();
    const auto alvaras = [cliente] {
        return formteste::Valor(QStringLiteral("SELECT COUNT(*) FROM alvaras WHERE idPessoa = %1").arg(cliente))
            .toInt();
    };
    ASSERT_EQ(alvaras(), 0);
    TfchPessoas *f = fichateste::Abrir(cliente);
    ASSERT_TRUE(f);
    Campo("email")->SetValue(QStringLiteral("NOVO@ESCRITORIO.COM.BR"));
    f->Alvaras[0]->rgAlvara->Button(AlvaraSim)->click();

    // The server "goes": the session ends and no new one reaches it.
    data::Connection &c = *DM1->FDConnection;
    const QString porta = c.Param(QStringLiteral("Port"));
    const auto devolver = qScopeGuard([&c, porta] { c.SetParam(QStringLiteral("Port"), porta); });
    const data::DataSet::Handler depois = DM1->zqPessoas->AfterPost;
    const auto semGancho = qScopeGuard([depois] { DM1->zqPessoas->AfterPost = depois; });
    DM1->zqPessoas->AfterPost = [&c, depois](data::DataSet &d) {
        if (depois)
            depois(d);
        c.SetParam(QStringLiteral("Port"), QStringLiteral("1"));
        testsupport::KillSession(c.ThreadId());
    };
    {
        testsupport::OperadorSemServidor operador;
        f->BtnOk->click();
        DM1->zqPessoas->AfterPost = depois;
        ASSERT_FALSE(fichateste::Fechada());
        EXPECT_GE(operador.Perguntas, 1);
        ASSERT_EQ(operador.Outras.size(), 1) << operador.Outras.join('|').toStdString();
        EXPECT_TRUE(operador.Outras.first().contains("perdida")) << operador.Outras.first().toStdString();
        EXPECT_FALSE(operador.Outras.first().contains("não está aberta")) << operador.Outras.first().toStdString();
    }
    EXPECT_EQ(Coluna(cliente, "email").toString(), email) << "nothing stored";
    EXPECT_EQ(alvaras(), 0);
    ASSERT_TRUE(DM1->zqPessoas->Active());
    EXPECT_EQ(DM1->zqPessoas->State(), data::DataSetState::Edit);
    EXPECT_EQ(Campo("email")->AsString(), QStringLiteral("NOVO@ESCRITORIO.COM.BR"));
    EXPECT_TRUE(f->Alvaras[0]->rgAlvara->Button(AlvaraSim)->isChecked());

    // The server answers again.
    c.SetParam(QStringLiteral("Port"), porta);
    {
        testsupport::OperadorSemServidor operador;
        f->BtnOk->click();
        EXPECT_TRUE(operador.Outras.isEmpty()) << operador.Outras.join('|').toStdString();
    }
    ASSERT_TRUE(fichateste::Fechada());
    EXPECT_EQ(Coluna(cliente, "email").toString(), QStringLiteral("NOVO@ESCRITORIO.COM.BR"));
    EXPECT_EQ(alvaras(), 6);
    EXPECT_EQ(formteste::Valor(
                  QStringLiteral("SELECT status FROM alvaras WHERE idPessoa = %1 AND tipoAlvara = 0").arg(cliente))
                  .toInt(),
              AlvaraSim);
}

} // namespace
