/*
 * Exercises the settings window as a whole: loading, showing again, checking the fields, saving
 * and the special actions of its pages. The settings live in three places, the single row of
 * empresa, the keys of configuracoes and the local configuration file, and a save has to leave
 * them all changed or all untouched. The window writes through the auxiliary connection, while
 * other forms share DM1's. Several tests therefore hold locks or open transactions on one
 * connection and look at the result from another.
 */
#include "UfrmConfiguracoes.h"

#include "EsperaVigiada.h"
#include "UPaginaAjusteBD.h"
#include "UPaginaBalanca.h"
#include "UPaginaConexao.h"
#include "UPaginaContador.h"
#include "UPaginaEmpresa.h"
#include "UPaginaGeral.h"
#include "UPaginaNFSe.h"
#include "UPaginaNFe.h"
#include "UPaginaPIX.h"
#include "UPaginaSAT.h"
#include "UPaginaTEF.h"

#include "BalloonHint.h"
#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "ConfiguracoesTeste.h"
#include "DBEditEx.h"
#include "EditEx.h"
#include "EditNumericEx.h"
#include "FormTeste.h"
#include "RadioGroupEX.h"
#include "ScriptedPrompts.h"
#include "SpinEditEx.h"
#include "TestDatabase.h"
#include "UConexaoAuxiliar.h"
#include "UConfig.h"
#include "UCripto.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UIniFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using testsupport::ScriptedPrompts;

namespace
{

// A valid CNPJ and a city of the seeded catalogue.
const QString kCnpj = QStringLiteral("11222333000181");

// Gives each test one known office row and no stored keys in the groups it uses, so whatever the
// form shows beyond that is a default.
struct Configuracoes : ::testing::Test {
    std::unique_ptr<data::Connection> c;

    void SetUp() override
    {
        cfgteste::Preparar();
        c = formteste::Conectar();
        // The table is kept to one row because Coluna reads it without a WHERE clause.
        c->Exec("DELETE FROM empresa");
        // The CNPJ is stored with punctuation on purpose, so that a save can be seen to strip it.
        // The crt of 1 is the starting point for the tests that change it.
        c->Exec("INSERT INTO empresa (razaoSocial, nomeFantasia, cnpj, ie, codCidade, uf, cidade, crt) VALUES "
                "('ESCRITORIO TESTE', 'TESTE', '11.222.333/0001-81', '1234567890', '2304400', 'CE', 'FORTALEZA', 1)");
        c->Exec("DELETE FROM configuracoes WHERE grupo IN ('INFOGERAL', 'PIXPSP', 'NFCE', 'TEF', 'SAT') "
                "OR (grupo = 'MYSQL' AND chave IN ('QTDESERV', 'IDSERV'))");
        // A WhatsApp number is required by the validation, so without this row a plain save would
        // be refused.
        c->Exec("INSERT INTO configuracoes VALUES ('INFOGERAL', 'OBRIGADOSPEDA', 'False'), "
                "('INFOGERAL', 'WHATSAPP', '85999998888')");
        c->Commit();
        // Ends any transaction on the shared connection, so its next read starts from the rows
        // just committed and not from an older snapshot.
        DM1->FDConnection->Rollback();
        // The scale's settings are kept in the ConfigIni object and not in the tables cleared
        // above, so a port set by one test would otherwise reach the next.
        ConfigIni->Balanca()->SetBaud(9600);
        ConfigIni->Balanca()->SetPorta("COM1");
    }

    // Opens the window with a restart handler that fails the test, so an unexpected restart is
    // reported and never carried out. Tests that do expect one replace Reiniciar afterwards.
    std::unique_ptr<TfrmConfiguracoes> Abrir()
    {
        auto f = std::make_unique<TfrmConfiguracoes>();
        f->Reiniciar = [] { ADD_FAILURE() << "restart"; };
        f->show();
        return f;
    }
    // Group and key are turned into upper case before the look-up, so callers may write them as
    // the program does. Each call uses a new connection and sees committed values only; a missing
    // key gives an empty string.
    QString Chave(const QString &grupo, const QString &chave)
    {
        return formteste::Conectar()
            ->Scalar(QStringLiteral("SELECT valor FROM configuracoes WHERE grupo = '%1' AND chave = '%2'")
                         .arg(grupo.toUpper(), chave.toUpper()))
            .toString();
    }
    QString Coluna(const QString &coluna)
    {
        return formteste::Conectar()->Scalar("SELECT " + coluna + " FROM empresa").toString();
    }
};

TEST_F(Configuracoes, CarregaSemGravarNadaEPreencheOsPadroes)
{
    // One stored value is not a number and one port is missing from the combo's list. Loading must
    // cope with both, while QTDESERV has no row and shows its default of 1.
    cfgteste::Configuracao("MYSQL", "IDSERV", "abc");
    ConfigIni->Balanca()->SetPorta("COM12");
    ScriptedPrompts prompts;
    auto f = Abrir();
    EXPECT_EQ(f->tsBalanca->cmbPortaSerial->currentText(), "COM12") << "a stored port outside the list is added";
    EXPECT_EQ(f->tsBalanca->cmbPortaSerial->currentIndex(), f->tsBalanca->cmbPortaSerial->count() - 1);
    EXPECT_EQ(f->tsConexao->seQtdeServidores->Value(), 1);
    EXPECT_EQ(f->tsConexao->seIdServidor->Value(), 1) << "a stored text that is no number";
    // The default is put into the open row only. The last check of this test finds the column
    // still empty in the table after the window closes.
    EXPECT_EQ(f->FDQMestre->FieldByName("codigoReceita")->AsString(), "1210");
    EXPECT_EQ(f->tsEmpresa->cbCRT->currentIndex(), 0);
    EXPECT_EQ(f->tsEmpresa->cbLucro->currentIndex(), -1);
    // The field is disabled while the office has crt 1; the save test below finds it enabled once
    // crt is 3.
    EXPECT_FALSE(f->tsEmpresa->cbLucro->isEnabled());
    EXPECT_EQ(f->tsEmpresa->cbPerfil->currentText(), "[A] Perfil A") << "the column's default";
    EXPECT_EQ(f->tsGeral->edtWhatsapp->text(), "(85) 9 9999-8888");
    EXPECT_EQ(f->tsGeral->edtSerial->text(), GetSerialMaquina());
    EXPECT_EQ(f->tsNFSe->cbTributacaoISS->count(), 9) << "Fortaleza has its own list";
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tsPIX)));
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tsConexao)));
    // The two catalogues this schema lacks: the pages say so.
    EXPECT_FALSE(f->tsNFe->lblNatOpAusente->isHidden());
    EXPECT_TRUE(f->tsNFe->lblNatOpAusente->text().contains("nat_op"));
    EXPECT_FALSE(f->tsTEF->lblMaquinetaAusente->isHidden());
    // Both notices must be worded for the operator: they say what is absent and that the rest is
    // still saved, and do not repeat the server's English error.
    for (const QLabel *aviso : {f->tsNFe->lblNatOpAusente, f->tsTEF->lblMaquinetaAusente}) {
        EXPECT_TRUE(aviso->text().contains("não existe neste banco de dados")) << aviso->text().toStdString();
        EXPECT_TRUE(aviso->text().contains("salvas normalmente")) << aviso->text().toStdString();
        EXPECT_FALSE(aviso->text().contains("doesn't exist")) << aviso->text().toStdString();
    }
    EXPECT_FALSE(DM1->FDConnection->InTransaction()) << "showing writes nothing";
    f->close();
    EXPECT_EQ(Coluna("codigoReceita"), "") << "closing without saving cancels the row's changes";
}

// Maximising or restoring the window shows it again: what the operator typed stays.
TEST_F(Configuracoes, MostrarDeNovoNaoRecarrega)
{
    ScriptedPrompts prompts;
    auto f = Abrir();
    // A dataset field, a plain edit and a spin box are changed, because each is loaded in its own
    // way and a reload could lose any of them.
    f->FDQMestre->FieldByName("bairro")->SetAsString("BENFICA");
    f->tsGeral->edtWhatsapp->setText("(85) 9 1111-2222");
    f->tsConexao->seQtdeServidores->SetValue(4);
    f->hide();
    f->showMaximized();
    f->showNormal();
    EXPECT_EQ(f->FDQMestre->FieldByName("bairro")->AsString(), "BENFICA");
    EXPECT_EQ(f->tsGeral->edtWhatsapp->text(), "(85) 9 1111-2222");
    EXPECT_EQ(f->tsConexao->seQtdeServidores->Value(), 4);
    f->BtnCancelClick();
}

// At the window's own size every page shown can be reached at once: its whole
// name is in sight in the list, and choosing it brings the page to the front.
TEST_F(Configuracoes, TodaPaginaAlcancavelNoTamanhoPadrao)
{
    ScriptedPrompts prompts;
    auto f = Abrir();
    // The visibility checks below depend on this size, so the test stops here if the window opens
    // with another one.
    ASSERT_EQ(f->size(), QSize(660, 769));
    QListWidget *lista = f->lstPaginas;
    ASSERT_EQ(lista->count(), f->PageControl1->count());
    QStringList mostradas;
    for (int i = 0; i < f->PageControl1->count(); ++i) {
        QListWidgetItem *item = lista->item(i);
        // List and tabs share the same index, and a hidden tab has to have a hidden entry in the
        // list, not a missing one.
        EXPECT_EQ(item->isHidden(), !f->PageControl1->isTabVisible(i)) << i;
        if (item->isHidden())
            continue;
        mostradas << item->text();
        // The rectangle is in viewport coordinates, so lying inside the viewport means that the
        // entry can be reached without scrolling.
        const QRect r = lista->visualItemRect(item);
        EXPECT_TRUE(lista->viewport()->rect().contains(r)) << item->text().toStdString();
        EXPECT_LE(lista->fontMetrics().horizontalAdvance(item->text()), r.width()) << item->text().toStdString();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(f->PageControl1->currentIndex(), i) << item->text().toStdString();
    }
    EXPECT_EQ(mostradas, QStringList({"Cadastro da Empresa", "Contador", "Conexão", "NF-e/ NFC-e/ MDF-e", "NFSe", "TEF",
                                      "Balanca", "Geral", "Ajuste BD"}));
    // A failed check brings its page to the front, and the list follows.
    f->tsGeral->edtWhatsapp->clear();
    f->ValidarCampos();
    EXPECT_EQ(lista->currentRow(), f->PageControl1->indexOf(f->tsGeral));
    f->BtnCancelClick();
}

// Each case starts from a form that passes, spoils one thing and expects the message, the page
// brought forward and the field focused. ValidarCampos returns the message instead of showing it,
// so no prompt is scripted.
TEST_F(Configuracoes, ValidarCamposNaOrdemComPaginaEFoco)
{
    // An empty mensagem means that the check has to pass; pagina and foco are then null and are
    // never called.
    struct Caso {
        const char *nome;
        std::function<void(TfrmConfiguracoes &)> preparar;
        QString mensagem;
        std::function<QWidget *(TfrmConfiguracoes &)> pagina;
        std::function<QWidget *(TfrmConfiguracoes &)> foco;
    };
    // Captures by value because the returned function runs later, when the argument v no longer
    // exists.
    const auto campo = [](const char *nome, const QVariant &v) {
        return [=](TfrmConfiguracoes &f) { f.FDQMestre->FieldByName(nome)->SetValue(v); };
    };
    const std::vector<Caso> casos = {
        {"cnpj",
         [](TfrmConfiguracoes &f) {
             // The valid number ends in 81; ending it in 00 breaks the check digits while keeping
             // the length at 14.
             f.FDQMestre->FieldByName("cnpj")->SetAsString("11222333000100");
             // Leaves the right page already in front, so the focus has to be set even when no
             // page change is needed.
             f.PageControl1->setCurrentWidget(f.tsEmpresa);
         },
         "O CNPJ não foi validado.", [](TfrmConfiguracoes &f) -> QWidget * { return f.tsEmpresa; },
         [](TfrmConfiguracoes &f) { return f.tsEmpresa->dbEdtCNPJ; }},
        {"ie", campo("ie", "ABC"), "IE Inválido.", [](TfrmConfiguracoes &f) -> QWidget * { return f.tsEmpresa; },
         [](TfrmConfiguracoes &f) { return f.tsEmpresa->dbeIe; }},
        {"ie vazia", campo("ie", ""), "", nullptr, nullptr},
        {"cidade", campo("codCidade", QVariant()), "Selecione a cidade da empresa",
         [](TfrmConfiguracoes &f) -> QWidget * { return f.tsEmpresa; },
         [](TfrmConfiguracoes &f) { return f.tsEmpresa->btnCidade; }},
        {"sped: bairro", [](TfrmConfiguracoes &f) { f.tsGeral->cbObrigadoSPED->setChecked(true); }, "Informe o bairro",
         [](TfrmConfiguracoes &f) -> QWidget * { return f.tsEmpresa; },
         [](TfrmConfiguracoes &f) { return f.tsEmpresa->dbeBairro; }},
        {"sped: cidade do contador",
         [](TfrmConfiguracoes &f) {
             // The fixture stores the SPED obligation as False, so it is switched on here. Filling
             // the office and accountant fields with "1" gets past the checks that come earlier,
             // such as bairro in the case before, and leaves the accountant's city as the first
             // one missing.
             f.tsGeral->cbObrigadoSPED->setChecked(true);
             for (const char *n : {"bairro", "logradouro", "numero", "cep", "contadorNome", "contadorCpf",
                                   "contadorCrc", "contadorCnpj", "contadorTel", "contadorEMail"})
                 f.FDQMestre->FieldByName(n)->SetAsString("1");
         },
         "Informe a cidade do contador", [](TfrmConfiguracoes &f) -> QWidget * { return f.tsContador; },
         [](TfrmConfiguracoes &f) { return f.tsContador->btnContCidade; }},
        {"whatsapp", [](TfrmConfiguracoes &f) { f.tsGeral->edtWhatsapp->clear(); },
         "O número do WhatsApp não pode ser vazio.", [](TfrmConfiguracoes &f) -> QWidget * { return f.tsGeral; },
         [](TfrmConfiguracoes &f) { return f.tsGeral->edtWhatsapp; }},
        {"servidores", [](TfrmConfiguracoes &f) { f.tsConexao->seQtdeServidores->SetValue(0); },
         "A quantidade de servidores deve ser maior que zero.",
         [](TfrmConfiguracoes &f) -> QWidget * { return f.tsConexao; },
         [](TfrmConfiguracoes &f) { return f.tsConexao->seQtdeServidores; }},
        {"id do servidor", [](TfrmConfiguracoes &f) { f.tsConexao->seIdServidor->SetValue(-1); },
         "O ID do servidor deve ser maior que zero.", [](TfrmConfiguracoes &f) -> QWidget * { return f.tsConexao; },
         [](TfrmConfiguracoes &f) { return f.tsConexao->seIdServidor; }},
        {"baud", [](TfrmConfiguracoes &f) { f.tsBalanca->cmbBaudRate->SetItemIndex(-1); },
         "Selecione a velocidade (Baud Rate) da balança.",
         [](TfrmConfiguracoes &f) -> QWidget * { return f.tsBalanca; },
         [](TfrmConfiguracoes &f) { return f.tsBalanca->cmbBaudRate; }},
    };
    // A new window per case keeps one case's spoiled field out of the next.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ScriptedPrompts prompts;
        auto f = Abrir();
        f->activateWindow();
        // Starts on a page that no case expects, so a page found in front afterwards was brought
        // there by the check, or by the case itself.
        f->PageControl1->setCurrentWidget(f->tsAjusteBD);
        caso.preparar(*f);
        const TReturnBoolean r = f->ValidarCampos();
        EXPECT_EQ(r.HasError, !caso.mensagem.isEmpty());
        EXPECT_EQ(r.Mensage, caso.mensagem);
        if (caso.mensagem.isEmpty())
            continue;
        EXPECT_EQ(f->PageControl1->currentWidget(), caso.pagina(*f));
        EXPECT_EQ(f->focusWidget(), caso.foco(*f));
    }
}

// A whole-number field refuses a decimal part saying it takes whole numbers,
// not how amounts are typed; the field keeps its value.
TEST_F(Configuracoes, DiaDoIcmsComDecimaisPedeUmNumeroInteiro)
{
    ScriptedPrompts prompts;
    auto f = Abrir();
    // Focus changes are delivered reliably only in the active window, and leaving the field is
    // what triggers the check.
    QApplication::setActiveWindow(f.get());
    (void)QTest::qWaitForWindowActive(f.get());
    f->PageControl1->setCurrentWidget(f->tsEmpresa);
    TDBEditEx *dia = f->tsEmpresa->DBEditEx22;
    // Kept to show that the refused text never reaches the dataset, although it stays visible in
    // the edit.
    const QVariant antes = f->FDQMestre->FieldByName("diaPagamentoICMS")->Value();
    dia->setFocus();
    dia->selectAll();
    QTest::keyClicks(dia, QStringLiteral("12,5"));
    // Moving the focus away makes the field try to store "12,5"; processing events then lets the
    // balloon appear before it is read.
    f->tsEmpresa->dbeBairro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Balao().Description(),
              QStringLiteral("O valor de \"Dia Pg ICMS\" não pôde ser lido. Digite um número inteiro, sem casas "
                             "decimais."));
    EXPECT_EQ(dia->text(), QStringLiteral("12,5")) << "what was typed stays for correction";
    EXPECT_EQ(f->FDQMestre->FieldByName("diaPagamentoICMS")->Value(), antes);
    // The balloon is one shared object, so it is hidden here to keep it from carrying over into
    // later tests.
    Balao().hide();
    f->BtnCancelClick();
}

// The hours to cancel a note and the emission attempts typed with a decimal
// part: "Salvar" stops at each with a word and nothing is stored, never 125
// nor a rounded 13; corrected, the number typed is stored.
TEST_F(Configuracoes, NumerosInteirosComDecimaisNaoSeGravam)
{
    struct Caso {
        const char *digitado, *mensagem, *grupo, *chave, *corrigido;
    };
    // One case uses a point and the other a comma: "12.5" must not become 125 and "4,5" must not
    // be rounded. The corrected 12 and 5 are then stored as typed.
    const Caso casos[] = {
        {"12.5", "O valor de \"Prazo cancel. (hs)\" não pôde ser lido.", "InfoGeral", "PrasoCancelamento", "12"},
        {"4,5", "O valor de \"Tentativas\" não pôde ser lido.", "NFe", "TentativaEmissao", "5"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        // Ownership is released because the window deletes itself after a successful save; a
        // unique_ptr would delete it a second time. The QPointer turns null when that happens,
        // which is how the test notices it.
        QPointer<TfrmConfiguracoes> f = Abrir().release();
        QApplication::setActiveWindow(f);
        (void)QTest::qWaitForWindowActive(f);
        f->PageControl1->setCurrentWidget(f->tsNFe);
        QWidget *campo = QLatin1String(c.chave) == QLatin1String("PrasoCancelamento")
                             ? static_cast<QWidget *>(f->tsNFe->edtPrasoCancelamento)
                             : static_cast<QWidget *>(f->tsNFe->seTentativaEmissao);
        // May well be empty when the key has no row yet; what counts is that the refused save
        // leaves it the same.
        const QString antes = Chave(QString::fromLatin1(c.grupo), QString::fromLatin1(c.chave));
        campo->setFocus();
        // Selects the current content so that the typed text replaces it instead of being added to
        // it.
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, QString::fromLatin1(c.digitado));
        {
            // The script lives only in this block, so the corrected save further down runs under a
            // new one that expects no message.
            ScriptedPrompts prompts;
            prompts.ExpectMessage(QString::fromUtf8(c.mensagem));
            f->BtnOk->click();
            QApplication::processEvents();
        }
        ASSERT_FALSE(f.isNull()) << "the window stays";
        EXPECT_EQ(Chave(QString::fromLatin1(c.grupo), QString::fromLatin1(c.chave)), antes);
        Balao().hide();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, QString::fromLatin1(c.corrigido));
        {
            ScriptedPrompts prompts;
            f->BtnOk->click();
            // A deferred delete is not carried out by processEvents here; sending those events
            // explicitly destroys the window now, so the null check below can be made.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(f.isNull()) << "saved and closed";
        EXPECT_EQ(Chave(QString::fromLatin1(c.grupo), QString::fromLatin1(c.chave)), QLatin1String(c.corrigido));
    }
}

// One save changes the office row, database keys and the local file together. Each store is then
// read directly, and a second window is opened to prove that the values load again.
TEST_F(Configuracoes, SalvarGravaTudoDeUmaVez)
{
    // Set to true first, so that unticking the box later is a real change and the False found in
    // the file comes from this save.
    ConfigIni->SetBackupAutomatico(true);
    {
        ScriptedPrompts prompts;
        // Going from crt 1 to another value asks for confirmation, and answering yes is also what
        // sets TrocadoCRT.
        prompts.ExpectMessage("Ao trocar o CRT", ui::IdYes);
        QPointer<TfrmConfiguracoes> f = Abrir().release();
        f->FDQMestre->FieldByName("bairro")->SetAsString("CENTRO");
        // Positions count from zero and the stored crt from one, so index 2 is saved as 3; index 1
        // of cbLucro is saved as the letter P.
        f->tsEmpresa->cbCRT->SetItemIndex(2);
        f->tsEmpresa->cbLucro->SetItemIndex(1);
        f->tsConexao->seQtdeServidores->SetValue(2);
        f->tsGeral->cbGeracaoAuto->setChecked(true);
        f->tsGeral->cbBackup->setChecked(false);
        f->tsSAT->edtRedeSenha->setText("pppoe-Senha");
        f->tsEmpresa->cbIndRatISSQN->SetItemIndex(1);
        // Typed with the mask, but stored as digits only: 85912345678.
        f->tsGeral->edtWhatsapp->setText("(85) 9 1234-5678");
        f->BtnOk->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull()) << "the window closes after a save";
    }
    EXPECT_EQ(Coluna("bairro"), "CENTRO");
    EXPECT_EQ(Coluna("cnpj"), kCnpj) << "saved without punctuation";
    EXPECT_EQ(Coluna("crt"), "3");
    EXPECT_EQ(Coluna("lucro"), "P");
    EXPECT_EQ(Chave("InfoGeral", "TrocadoCRT"), "True");
    EXPECT_EQ(Chave("MYSQL", "QTDESERV"), "2");
    EXPECT_EQ(Chave("InfoGeral", "SPEDAutomatico"), "True");
    EXPECT_EQ(Chave("InfoGeral", "WhatsApp"), "85912345678");
    EXPECT_EQ(Chave("sat", "Sat_RegTrib"), "1");
    EXPECT_EQ(Chave("sat", "Sat_IndRateio"), "True");
    EXPECT_FALSE(ConfigIni->BackupAutomatico());
    // The backup choice and the network password belong to this machine's file, not to the shared
    // table. The password must be encrypted there.
    const TIniFile ini(ConfigIni->Arquivo());
    EXPECT_EQ(ini.ReadString("InfoGeral", "BackupAutomatico"), "False");
    EXPECT_TRUE(EstaCriptografado(ini.ReadString("sat", "Rede_Senha")));
    // A leftover file with this suffix would mean that the replacement of the configuration file
    // was not completed.
    EXPECT_FALSE(QFile::exists(ConfigIni->Arquivo() + ".novo"));
    // The global office data has to follow the save at once, without a restart of the program.
    EXPECT_EQ(Empresa.CNPJ, kCnpj);
    EXPECT_EQ(Empresa.CRT, 3);
    EXPECT_EQ(Empresa.Bairro, "CENTRO");

    ScriptedPrompts prompts;
    auto f = Abrir();
    EXPECT_TRUE(f->tsGeral->cbGeracaoAuto->isChecked());
    EXPECT_EQ(f->tsSAT->edtRedeSenha->text(), "pppoe-Senha");
    EXPECT_EQ(f->tsEmpresa->cbIndRatISSQN->currentIndex(), 1);
    EXPECT_TRUE(f->tsEmpresa->cbLucro->isEnabled());
    f->close();
}

// Refusing the change of crt undoes only that choice: crt stays 1, lucro stays empty and
// TrocadoCRT is not written, while the new bairro is still saved.
TEST_F(Configuracoes, NaoAoCRTMantemOCRTESalvaORestante)
{
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Deseja Continuar?", ui::IdNo);
    auto f = Abrir();
    f->tsEmpresa->cbCRT->SetItemIndex(1);
    f->tsEmpresa->cbCRTChange();
    f->FDQMestre->FieldByName("bairro")->SetAsString("ALDEOTA");
    f->BtnOkClick();
    EXPECT_EQ(Coluna("crt"), "1");
    EXPECT_EQ(Coluna("bairro"), "ALDEOTA");
    EXPECT_EQ(Coluna("lucro"), "");
    EXPECT_EQ(Chave("InfoGeral", "TrocadoCRT"), "");
}

TEST_F(Configuracoes, UmaFalhaAoGravarNaoDeixaNadaPelaMetade)
{
    // The exact bytes of the file before the save, compared again after the failure; a rewrite
    // with the same meaning would also be noticed.
    const QByteArray antes = [] {
        QFile a(ConfigIni->Arquivo());
        a.open(QIODevice::ReadOnly);
        return a.readAll();
    }();
    // Another workstation holds the office row: the post waits and fails
    // after the keys were already written in the transaction.
    auto outra = formteste::Conectar();
    // The lock stays until outra rolls back, so the window's update of the office row has to wait
    // for it.
    outra->Query("SELECT * FROM empresa FOR UPDATE");
    // Set on the connection the window saves with, so the wait ends after one second instead of
    // the server's usual timeout.
    ConexaoAuxiliar().Exec("SET SESSION innodb_lock_wait_timeout = 1");
    ScriptedPrompts prompts;
    prompts.ExpectMessage("a espera se esgotou.\rNada foi gravado. Tente novamente.");
    auto f = Abrir();
    f->FDQMestre->FieldByName("bairro")->SetAsString("MEIRELES");
    f->tsConexao->seQtdeServidores->SetValue(3);
    f->tsGeral->cbBackup->setChecked(!ConfigIni->BackupAutomatico());
    f->BtnOkClick();
    // The key had already been written when the row failed, so its absence shows that both were in
    // one transaction.
    EXPECT_EQ(Chave("MYSQL", "QTDESERV"), "");
    EXPECT_FALSE(ConexaoAuxiliar().InTransaction()) << "rolled back";
    // Asked on the very connection that failed: the default "nada" comes back, so the key is gone
    // there too and not merely hidden from others.
    EXPECT_EQ(GetConfig("MYSQL", "QTDESERV", "nada", ConexaoAuxiliar()).toString(), "nada");
    QFile depois(ConfigIni->Arquivo());
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), antes) << "the configuration file is untouched";
    EXPECT_FALSE(QFile::exists(ConfigIni->Arquivo() + ".novo"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->FDQMestre->Editing());
    EXPECT_EQ(f->FDQMestre->FieldByName("bairro")->AsString(), "MEIRELES") << "the operator's typing is kept";

    // With the lock released, the same window saves again using the values still in it, so the
    // operator types nothing twice.
    outra->Rollback();
    f->BtnOkClick();
    EXPECT_EQ(Coluna("bairro"), "MEIRELES");
    EXPECT_EQ(Chave("MYSQL", "QTDESERV"), "3");
    // This connection goes on being used after the test, and the one-second limit would otherwise
    // apply to later ones.
    ConexaoAuxiliar().Exec("SET SESSION innodb_lock_wait_timeout = DEFAULT");
}

// The window's session dies while its post waits for another workstation:
// nothing of the save stays, and the next Salvar writes it whole.
TEST_F(Configuracoes, SessaoDerrubadaNoMeioDoSalvarNaoGravaMetade)
{
    auto outra = formteste::Conectar();
    // Holds the office row so that the save is certain to be waiting in mid-transaction when its
    // session is killed.
    outra->Query("SELECT * FROM empresa FOR UPDATE");
    ScriptedPrompts prompts;
    prompts.ExpectMessage("A conexão com o servidor foi perdida");
    auto f = Abrir();
    f->FDQMestre->FieldByName("bairro")->SetAsString("JOQUEI");
    f->tsConexao->seQtdeServidores->SetValue(5);
    // The session id is taken before the save starts, because the saving call blocks this thread;
    // the kill has to come from another one.
    std::thread derrubar = testsupport::KillSessionAfter(ConexaoAuxiliar().ThreadId(), 500);
    f->BtnOkClick();
    // Joined before the checks, so the kill is over and cannot hit the second save further down.
    derrubar.join();
    EXPECT_EQ(Chave("MYSQL", "QTDESERV"), "") << "the keys written before the post are gone with it";
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->FDQMestre->FieldByName("bairro")->AsString(), "JOQUEI");

    outra->Rollback();
    // The first session no longer exists, so this save also shows that the window obtains a
    // working connection again by itself.
    f->BtnOkClick();
    EXPECT_EQ(Coluna("bairro"), "JOQUEI");
    EXPECT_EQ(Chave("MYSQL", "QTDESERV"), "5");
}

TEST_F(Configuracoes, SalvarNaoConfirmaNemDesfazOQueOutraTelaDeixouNaConexaoPrincipal)
{
    // Another form's unsaved write on the shared connection.
    testsupport::EscritaDeOutraJanela outraJanela;
    // Left uncommitted on DM1's connection. The save has to go through its other connection to
    // leave this row alone.
    DM1->FDConnection->Exec("INSERT INTO configuracoes VALUES ('INFOGERAL', 'PENDENTE', 'x')");
    ScriptedPrompts prompts;
    QPointer<TfrmConfiguracoes> f = Abrir().release();
    f->FDQMestre->FieldByName("bairro")->SetAsString("BENFICA");
    f->tsConexao->seQtdeServidores->SetValue(4);
    f->BtnOkClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()) << "saved and closed";
    EXPECT_EQ(Coluna("bairro"), "BENFICA");
    EXPECT_EQ(Chave("MYSQL", "QTDESERV"), "4");
    EXPECT_EQ(Chave("InfoGeral", "Pendente"), "") << "not committed with the settings";
    ASSERT_TRUE(DM1->FDConnection->InTransaction()) << "nor rolled back";
    // Read on the shared connection itself, the pending row is still there, while the fresh
    // connection used by Chave did not see it.
    EXPECT_EQ(GetConfig("InfoGeral", "Pendente", "", *DM1->FDConnection).toString(), "x");
    DM1->FDConnection->Rollback();
    EXPECT_EQ(Coluna("bairro"), "BENFICA") << "the other form's rollback leaves the settings";
    EXPECT_EQ(DM1->zqEmpresa->GetConnection(), DM1->FDConnection) << "the office row is back on the shared session";
}

// One credential is stored encrypted and the other as plain text, and both must load as readable
// text. The key type also follows what is typed: an e-mail address selects tchEmail and fourteen
// digits select tchCNPJ.
TEST_F(Configuracoes, CredenciaisDoPixCifradasOuEmClaroSaoLidas)
{
    cfgteste::Configuracao("PIXPSP", "CONSUMERKEY", Criptografar("Chave-Secreta", ChaveCripto, 2));
    cfgteste::Configuracao("PIXPSP", "ACCESSKEY", "antiga-em-claro");
    ScriptedPrompts prompts;
    auto f = Abrir();
    EXPECT_EQ(f->tsPIX->edtConsumerKeyPSP->text(), "Chave-Secreta");
    EXPECT_EQ(f->tsPIX->edtAccessKeyPSP->text(), "antiga-em-claro");
    f->tsPIX->edtChavePixPSP->setText("fulano@exemplo.com.br");
    EXPECT_EQ(f->tsPIX->cbTipoChavePSP->currentText(), "tchEmail");
    f->tsPIX->edtChavePixPSP->setText(kCnpj);
    EXPECT_EQ(f->tsPIX->cbTipoChavePSP->currentText(), "tchCNPJ");
}

TEST_F(Configuracoes, TributacaoISSPelaCidadeDaEmpresa)
{
    // The expected list for a city: how many entries it has and the text of the last one. The
    // count is a position and not the code in brackets, as a list of six may end in [7].
    struct Caso {
        QVariant cidade;
        int itens;
        QString ultimo;
    };
    const Caso casos[] = {{"2304400", 9, "[9] Exigibilidade Suspensa por Procedimento Administrativo"},
                          {"2305506", 6, "[6] Não Tributável"},
                          {"2303709", 7, "[7] Optantes do Simples Nacional"},
                          {"2408003", 6, "[7] Tributada Simples Nacional"},
                          {"3106200", 7, "[7] Tributada Simples Nacional"},
                          {QVariant(), 5, "[5] Imune"}};
    ScriptedPrompts prompts;
    auto f = Abrir();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.cidade.toString().toStdString());
        f->FDQMestre->FieldByName("codCidade")->SetValue(caso.cidade);
        // Code 9 exists only in the longest list, where it is selected at index 8. In the shorter
        // lists it has no entry, so the selection falls back to the first one.
        f->FDQMestre->FieldByName("tributacaoIss")->SetValue(9);
        f->tsNFSe->MontarTributacaoISS();
        EXPECT_EQ(f->tsNFSe->cbTributacaoISS->count(), caso.itens);
        EXPECT_EQ(f->tsNFSe->cbTributacaoISS->itemText(caso.itens - 1), caso.ultimo);
        EXPECT_EQ(f->tsNFSe->cbTributacaoISS->currentIndex(), caso.itens == 9 ? 8 : 0);
    }
}

TEST_F(Configuracoes, CidadeEscolhidaNaListaVaiParaAEmpresaOuOContador)
{
    ScriptedPrompts prompts;
    auto f = Abrir();
    QStringList consulta;
    // Stands in for the look-up list: it keeps the query it was given and answers with a row keyed
    // by the column titles.
    f->ListaAuxiliar = [&](const QString &, const QStringList &sql) -> std::optional<QVariantMap> {
        consulta = sql;
        return QVariantMap{{"UF", "SP"}, {"Cidade", "SAO PAULO"}, {"Cod. Cidade", "3550308"}};
    };
    f->tsContador->btnContCidadeClick();
    EXPECT_TRUE(consulta.join(' ').contains("FROM cidades"));
    // The pick made on the accountant's page fills the accountant's fields; the office keeps its
    // own city code, checked two lines down.
    EXPECT_EQ(f->FDQMestre->FieldByName("contadorCodCidade")->AsString(), "3550308");
    EXPECT_EQ(f->FDQMestre->FieldByName("contadoruf")->AsString(), "SP");
    EXPECT_EQ(f->FDQMestre->FieldByName("codCidade")->AsString(), "2304400");
    f->ListaAuxiliar = [](const QString &, const QStringList &) { return std::optional<QVariantMap>(); };
    f->tsEmpresa->btnCidadeClick();
    EXPECT_EQ(f->FDQMestre->FieldByName("cidade")->AsString(), "FORTALEZA") << "a cancelled pick changes nothing";
}

// Only another machine on the database asks for the second confirmation: the
// program's own further sessions come from this machine.
TEST_F(Configuracoes, LimpezaDeVersaoPedeConfirmacaoSoComOutrasMaquinasConectadas)
{
    // A second session from this machine, open throughout, which must not count as another
    // terminal.
    auto mesmaMaquina = formteste::Conectar();
    // The clean-up resets this stored version, so the old value is kept and written back after
    // each part that changes it.
    const QString antes = Chave("MYSQL", "VERSAO_GETID");
    bool reiniciou = false;
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("fechar todos os terminais", ui::IdYes);
        auto f = Abrir();
        // Replaces the failing handler from Abrir, since a restart is expected in this part.
        f->Reiniciar = [&] { reiniciou = true; };
        f->tsAjusteBD->btnLimpezaClick();
    }
    EXPECT_TRUE(reiniciou);
    cfgteste::Configuracao("MYSQL", "VERSAO_GETID", antes);

    // Another machine: a client that reaches the server through its local socket.
    const QString soquete = qEnvironmentVariable("OFFICE_TEST_DB_SOCKET");
    // The part above has already been checked by now; only the case of a second machine is skipped
    // when no socket is configured.
    if (soquete.isEmpty())
        GTEST_SKIP() << "OFFICE_TEST_DB_SOCKET not set";
    const QString banco = mesmaMaquina->Param("Database");
    QProcess outraMaquina;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Handed over in the environment so that it does not appear among the arguments of the
    // process.
    env.insert("MYSQL_PWD", testsupport::TestServer().Password);
    outraMaquina.setProcessEnvironment(env);
    outraMaquina.start("mysql", {"--no-defaults", "--socket=" + soquete, "--user=" + testsupport::TestServer().User,
                                 "--database=" + banco, "-e", "DO SLEEP(120)"});
    ASSERT_TRUE(outraMaquina.waitForStarted());
    // Waits until the server lists the new session, for at most 100 rounds of 100 ms, about ten
    // seconds. Clients on the local socket are listed with the host 'localhost', which sets this
    // one apart from the test's own connections.
    for (int i = 0; i < 100 && mesmaMaquina
                                       ->Scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE HOST = "
                                                "'localhost' AND DB = " +
                                                mesmaMaquina->Quote(banco))
                                       .toInt() == 0;
         ++i)
        QThread::msleep(100);
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("fechar todos os terminais", ui::IdYes);
        // Answering no must stop everything: the stored version keeps its value, and the handler
        // from Abrir would fail the test on a restart.
        prompts.ExpectMessage("1 outra(s) máquina(s) conectada(s)", ui::IdNo);
        auto f = Abrir();
        f->tsAjusteBD->btnLimpezaClick();
    }
    EXPECT_EQ(Chave("MYSQL", "VERSAO_GETID"), antes) << "nothing reset";
    reiniciou = false;
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("fechar todos os terminais", ui::IdYes);
        prompts.ExpectMessage("outra(s) máquina(s)", ui::IdYes);
        auto f = Abrir();
        f->Reiniciar = [&] { reiniciou = true; };
        f->tsAjusteBD->btnLimpezaClick();
    }
    // The client would otherwise stay connected until its sleep of 120 seconds is over and would
    // be counted in any later check for other machines.
    outraMaquina.kill();
    outraMaquina.waitForFinished();
    EXPECT_TRUE(reiniciou);
    EXPECT_EQ(Chave("MYSQL", "VERSAO_GETID"), "0");
    cfgteste::Configuracao("MYSQL", "VERSAO_GETID", antes);
}

// The same file content is offered from two folders, and only the one under a folder named after
// the office's CNPJ may be imported.
TEST_F(Configuracoes, ImportaAsPastasDoUniNFeSoDaPastaDaEmpresa)
{
    QTemporaryDir pasta;
    const auto escrever = [](const QString &caminho) {
        // The folders are created first, because opening a file for writing does not create them.
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\"?><nfe_configuracoes><PastaXmlEnvio>C:\\Uni\\Envio</PastaXmlEnvio>"
                "<PastaXmlEnviado>C:\\Uni\\Enviado</PastaXmlEnviado><PastaXmlRetorno>C:\\Uni\\Retorno"
                "</PastaXmlRetorno><PastaXmlErro>C:\\Uni\\Erro</PastaXmlErro>"
                "<diretorioSalvarComo>AM</diretorioSalvarComo></nfe_configuracoes>");
    };
    const QString alheio = pasta.filePath("outra/UniNfeConfig.xml");
    // The slash inside the formatted CNPJ splits it into two folder levels, 11.222.333 and below
    // it 0001-81.
    const QString proprio = pasta.filePath("11.222.333/0001-81/UniNfeConfig.xml");
    escrever(alheio);
    escrever(proprio);
    ScriptedPrompts prompts;
    // The script follows the two clicks: the first picks the foreign file and is refused with a
    // message, the second picks the office's own and needs none.
    prompts.ExpectFile(ui::PromptKind::OpenFile, alheio);
    prompts.ExpectMessage("não pertence a esta empresa");
    prompts.ExpectFile(ui::PromptKind::OpenFile, proprio);
    auto f = Abrir();
    f->tsNFe->rgEmissorNFe->SetItemIndex(1);
    f->tsNFe->btnImportarConfigUniNfeClick();
    // The refused file must leave the fields untouched, not partly filled.
    EXPECT_EQ(f->FDQMestre->FieldByName("enviar")->AsString(), "");
    f->tsNFe->btnImportarConfigUniNfeClick();
    // Folders get a closing backslash, so C:\Uni\Envio is stored as C:\Uni\Envio\. The waiting
    // folder has no entry of its own in the XML and is built from the sent folder plus
    // EmProcessamento.
    EXPECT_EQ(f->FDQMestre->FieldByName("enviar")->AsString(), "C:\\Uni\\Envio\\");
    EXPECT_EQ(f->FDQMestre->FieldByName("aguardando")->AsString(), "C:\\Uni\\Enviado\\EmProcessamento\\");
    EXPECT_EQ(f->FDQMestre->FieldByName("recusadas")->AsString(), "C:\\Uni\\Erro\\");
    // The value AM in the XML is translated into the program's own pattern for subfolders.
    EXPECT_EQ(f->tsNFe->edtFormatoSubPastas->text(), "yyyymm");
}

// This schema has no stock tables, so the recalculation has to fail, and the test is about how
// that is told to the operator.
TEST_F(Configuracoes, RecalculoDeEstoqueSemAsTabelasDoEstoque)
{
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Erro ao executar Recalculo");
    auto f = Abrir();
    f->tsAjusteBD->cxButton1->click();
    // Said in Portuguese, with what is missing and that nothing changed.
    const QString texto = prompts.Shown().last().Text;
    EXPECT_TRUE(texto.contains("As tabelas de estoque")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Nada foi alterado")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("doesn't exist")) << texto.toStdString();
}

} // namespace
