// The settings window's "Conexão", "Geral" and "Ajuste BD" pages.
#include "UfrmConfiguracoes.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "EditNumericEx.h"
#include "RadioGroupEX.h"
#include "SpinEditEx.h"
#include "Transaction.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UMensagem.h"
#include "UString.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimeEdit>

using namespace cfglayout;

namespace
{

// Group name shared by CarregarGeral and GravarGeral. Both must use the same text, or a saved
// option would no longer be found at the next load.
const QString kInfoGeral = QStringLiteral("InfoGeral");

// The support number the installation ships with (a deployment setting).
QString WhatsAppPadrao()
{
    // Gives an empty string when the environment variable is not set. CarregarGeral passes the
    // result to GetConfig as the default for a missing WhatsApp key.
    return qEnvironmentVariable("ESCRITORIO_WHATSAPP_SUPORTE");
}

// The stored number of servers or server id: 1 when it is not a whole number.
int NumeroServidor(const QString &chave, data::Connection &c)
{
    // toInt reports through `ok` whether the whole trimmed text was a number. " 3 " gives 3, while
    // "abc" or an empty text gives 1. A stored "0" or "-2" is a whole number and comes back as it
    // is, so the operator sees it and ValidarNumeracaoServidores refuses it at the save.
    bool ok = false;
    const int n = GetConfig(QStringLiteral("MYSQL"), chave, QStringLiteral("1"), c).toString().trimmed().toInt(&ok);
    return ok ? n : 1;
}

// Any whole number is taken here: the checks of the save refuse what getId cannot use.
TSpinEditEx *SpinSemLimite(QFormLayout *f, const QString &legenda, const char *nome)
{
    // The range is symmetric and covers what NumeroServidor can return, except for the lowest int,
    // so a bad stored value is shown rather than silently moved to a limit.
    return Spin(f, legenda, nome, -2147483647, 2147483647);
}

} // namespace

// Builds the widgets without reading any setting; CarregarConexao fills them later. The object
// names given as the last argument repeat the member names.
void TfrmConfiguracoes::CriarPaginaConexao()
{
    QFormLayout *f = Pagina(PageControl1, tsConexao, QStringLiteral("Conexão"), "tsConexao");
    QGroupBox *servidor = nullptr;
    QFormLayout *g = Grupo(f, servidor, QStringLiteral("Servidor"), "gbServidor");
    edtConexao = Linha<TEditCaixaLivre>(g, QStringLiteral("Conexão"), "edtConexao");
    edtConexao->setPlaceholderText(QStringLiteral("Informe os dados de conexão"));
    edtLocalHostName = Linha<TEditCaixaLivre>(g, QStringLiteral("Host Name"), "edtLocalHostName");
    edtLocalDataBase = Linha<TEditCaixaLivre>(g, QStringLiteral("Data Base"), "edtLocalDataBase");
    edtLocalPort = Linha<TEditNumericEx>(g, QStringLiteral("Port"), "edtLocalPort");
    edtLocalUser = Linha<TEditCaixaLivre>(g, QStringLiteral("User"), "edtLocalUser");
    EdtLocalPassword = Linha<TEditCaixaLivre>(g, QStringLiteral("Password"), "EdtLocalPassword");
    EdtLocalPassword->setEchoMode(QLineEdit::Password);
    // These rows are hidden, yet the fields stay in use: CarregarConexao fills them and
    // GravarArquivo writes them back. Dropping the widgets or skipping their load would make the
    // save overwrite the server connection with blanks.
    for (QWidget *w : {static_cast<QWidget *>(edtLocalHostName), static_cast<QWidget *>(edtLocalDataBase),
                       static_cast<QWidget *>(edtLocalPort), static_cast<QWidget *>(edtLocalUser),
                       static_cast<QWidget *>(EdtLocalPassword)})
        MostrarLinha(g, w, false);
    QGroupBox *multi = nullptr;
    QFormLayout *m = Grupo(f, multi, QStringLiteral("Multi Server"), "gbMultiServer");
    // These two numbers are kept in the database, unlike the server fields above, which belong to
    // the configuration file.
    seQtdeServidores = SpinSemLimite(m, QStringLiteral("Qtde. Servidores"), "seQtdeServidores");
    seIdServidor = SpinSemLimite(m, QStringLiteral("ID do Servidor"), "seIdServidor");
}

void TfrmConfiguracoes::CriarPaginaGeral()
{
    QFormLayout *f = Pagina(PageControl1, tsGeral, QStringLiteral("Geral"), "tsGeral");
    edtSerial = Linha<TEditCaixaLivre>(f, QStringLiteral("Serial da maquina:"), "edtSerial");
    edtSerial->SetReadOnlyEx(true);
    // Check boxes carry their own caption, so each one takes a whole form row instead of the label
    // and field pair that Linha builds.
    const auto caixa = [&](const QString &legenda, const char *nome) {
        auto *c = Novo<TCheckBoxEx>(tsGeral, nome);
        c->setText(legenda);
        f->addRow(c);
        return c;
    };
    cbRecalcPrecoVenda = caixa(QStringLiteral("Recalcular preço de venda automaticamente"), "cbRecalcPrecoVenda");
    cbBloquearEstoqueNegativo = caixa(QStringLiteral("Bloquear estoque negativo"), "cbBloquearEstoqueNegativo");
    cbObrigadoSPED = caixa(QStringLiteral("Obrigado ao SPED"), "cbObrigadoSPED");
    cbBackup = caixa(QStringLiteral("Fazer backup apartir desse Terminal"), "cbBackup");
    cbEstoqueProducao = caixa(QStringLiteral("Calcular estoque da composição"), "cbEstoqueProducao");
    cbModuloProducao = caixa(QStringLiteral("Ativar módulo de produção"), "cbModuloProducao");
    cbScanntech = caixa(QStringLiteral("Ativar módulo de promoção Scanntech"), "cbScanntech");
    cbGeracaoAuto = caixa(QStringLiteral("Geração Automática do SPED"), "cbGeracaoAuto");
    cbObrigatoriedadeLote = caixa(QStringLiteral("Obrigatoriedade de informar Lote na Venda"), "cbObrigatoriedadeLote");
    // Hidden but still live: the box is loaded by CarregarGeral and written by GravarGeral, so the
    // stored option survives a save unchanged.
    MostrarLinha(f, cbObrigatoriedadeLote, false);
    edtHrUltimoCaixa = Linha<QTimeEdit>(f, QStringLiteral("Horário de fechamento do último caixa"), "edtHrUltimoCaixa");
    // 18:00 is also the lower limit kept by edtHorarioFechaCaixaPropertiesChange. The signal is
    // connected further down, so this first value does not run the handler.
    edtHrUltimoCaixa->setTime(QTime(18, 0));
    MostrarLinha(f, edtHrUltimoCaixa, false);
    edtWhatsapp = Linha<TEditCaixaLivre>(f, QStringLiteral("Whatsapp suporte:"), "edtWhatsapp");
    // In a Qt input mask a 9 stands for a required digit, so this asks for eleven digits. The
    // brackets, spaces and dash become part of text(), which is why GravarGeral filters the text
    // before storing it.
    edtWhatsapp->setInputMask(QStringLiteral("(99) 9 9999-9999"));
    // clicked is emitted for the operator's action and not for setChecked, so loading the box does
    // not run the handler. CarregarGeral calls it explicitly.
    connect(cbEstoqueProducao, &QCheckBox::clicked, this, [this] { cbEstoqueProducaoClick(); });
    connect(edtHrUltimoCaixa, &QTimeEdit::timeChanged, this, [this] { edtHorarioFechaCaixaPropertiesChange(); });
}

void TfrmConfiguracoes::CriarPaginaAjusteBD()
{
    QFormLayout *f = Pagina(PageControl1, tsAjusteBD, QStringLiteral("Ajuste BD"), "tsAjusteBD");
    btnLimpeza = Botao(tsAjusteBD, QStringLiteral("Limpeza de Versão"), "btnLimpeza");
    cxButton1 = Botao(tsAjusteBD, QStringLiteral("Recalc. de Estoque"), "cxButton1");
    cxButton2 = Botao(tsAjusteBD, QStringLiteral("Rec. de M Estoque"), "cxButton2");
    for (QPushButton *b : {btnLimpeza, cxButton1, cxButton2})
        f->addRow(b);
    // The handlers run inside Tentar because they can throw, as RecalcularEstoque does, and an
    // exception must not escape from a slot into Qt's event loop.
    connect(btnLimpeza, &QPushButton::clicked, this, [this] { Tentar([this] { btnLimpezaClick(); }); });
    connect(cxButton1, &QPushButton::clicked, this, [this] { Tentar([this] { cxButton1Click(); }); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { Tentar([this] { cxButton2Click(); }); });
    // Default restart, which can be replaced from outside. mid(1) drops the program path that
    // arguments() holds first, so the new run gets the same options. The new process is detached
    // and outlives this one; exit(0) merely asks the event loop to end, so control still returns
    // to the caller.
    Reiniciar = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        QCoreApplication::exit(0);
    };
}

// ---------------------------------------------------------------- loading

void TfrmConfiguracoes::CarregarConexao()
{
    // The page mixes two sources: the address and the server numbers come from the database
    // through `c`, the server connection fields from the workstation's file through ConfigIni.
    data::Connection &c = Conexao();
    edtConexao->setText(GetConfig(QStringLiteral("Horse"), QStringLiteral("URL"), QString(), c).toString());
    TConectorZeos *s = ConfigIni->ConectorServidor();
    edtLocalDataBase->setText(s->Database());
    edtLocalHostName->setText(s->HostName());
    EdtLocalPassword->setText(s->Password());
    edtLocalPort->setText(QString::number(s->Port()));
    edtLocalUser->setText(s->User());
    seQtdeServidores->SetValue(NumeroServidor(QStringLiteral("QTDESERV"), c));
    seIdServidor->SetValue(NumeroServidor(QStringLiteral("IDSERV"), c));
}

void TfrmConfiguracoes::CarregarGeral()
{
    data::Connection &c = Conexao();
    // The default travels as text because GetConfig's answer is turned back into a boolean from
    // text. A missing BloquearEstoqueNegativo or ObrigadoSPEDA therefore shows as checked, and the
    // other options read this way as unchecked.
    const auto logico = [&c](const QString &grupo, const char *chave, bool padrao) {
        return cfg::TextoParaLogico(
            GetConfig(grupo, QString::fromLatin1(chave), cfg::LogicoParaTexto(padrao), c).toString());
    };
    edtSerial->setText(GetSerialMaquina());
    cbRecalcPrecoVenda->setChecked(logico(kInfoGeral, "RecalcPrecoVenda", false));
    cbBloquearEstoqueNegativo->setChecked(logico(kInfoGeral, "BloquearEstoqueNegativo", true));
    cbObrigadoSPED->setChecked(logico(kInfoGeral, "ObrigadoSPEDA", true));
    cbGeracaoAuto->setChecked(logico(kInfoGeral, "SPEDAutomatico", false));
    cbObrigatoriedadeLote->setChecked(logico(kInfoGeral, "ObrigatoriedadeLote", false));
    cbScanntech->setChecked(logico(QStringLiteral("Scanntech"), "Ativado", false));
    // This option belongs to the workstation, so it comes from the configuration file, and
    // GravarArquivo rather than GravarGeral saves it.
    cbBackup->setChecked(ConfigIni->BackupAutomatico());
    // The stock options are stored as "S" or "N", not in the form `logico` reads. The comparison
    // is exact: a missing key, "s" or "1" all leave the box unchecked.
    const auto sn = [&c](const char *chave) {
        return GetConfig(QStringLiteral("Estoque"), QString::fromLatin1(chave), QStringLiteral("N"), c).toString() ==
               QLatin1String("S");
    };
    cbEstoqueProducao->setChecked(sn("CALCULAR_PRODUCAO_PROPRIA"));
    // The handler clears cbModuloProducao, so this call must stay before the line that loads that
    // box. In the opposite order a stored "S" for MODULO_PRODUCAO would be shown unchecked and
    // then saved as "N".
    cbEstoqueProducaoClick();
    cbModuloProducao->setChecked(sn("MODULO_PRODUCAO"));
    edtWhatsapp->setText(GetConfig(kInfoGeral, QStringLiteral("WhatsApp"), WhatsAppPadrao(), c).toString());
}

// ---------------------------------------------------------------- checks

bool TfrmConfiguracoes::ValidarNumeracaoServidores(TReturnBoolean &r)
{
    // getId hands each server the keys of its residue class: a count or an id
    // below 1 has no class at all.
    if (seQtdeServidores->Value() < 1) {
        Falhou(r, QStringLiteral("A quantidade de servidores deve ser maior que zero."), tsConexao, seQtdeServidores);
        return false;
    }
    if (seIdServidor->Value() < 1) {
        Falhou(r, QStringLiteral("O ID do servidor deve ser maior que zero."), tsConexao, seIdServidor);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- saving

void TfrmConfiguracoes::GravarArquivo(TConfigIni &cfg)
{
    // Everything goes into the `cfg` passed in, never into the global ConfigIni, so the settings
    // in use stay as they were if the save fails later. Besides the connection it covers the TEF
    // and scale pages and the backup option.
    TConectorZeos *s = cfg.ConectorServidor();
    s->SetDatabase(edtLocalDataBase->text());
    s->SetHostName(edtLocalHostName->text());
    s->SetPassword(EdtLocalPassword->text());
    // The numeric field's value is rounded to the nearest whole number for the port.
    s->SetPort(qRound(edtLocalPort->Value()));
    s->SetUser(edtLocalUser->text());
    TTEF *tef = cfg.TEF();
    tef->SetAtivarTEF(cbTef->isChecked());
    tef->SetTipo(rgTEF->ItemIndex());
    tef->SetCaminhoCupom(edtCaminhoComprovante->text());
    tef->SetPDV(int(seNumPDV->Value()));
    tef->SetEnderecoIP(edtEnderecoIP->text());
    tef->SetNumeroTerminal(edtNumeroTerminal->text());
    tef->SetPortaPinPad(int(sePortaPinpad->Value()));
    TBalanca *b = cfg.Balanca();
    // Model, parity, stop bits and handshake are stored as list positions, so inserting or
    // reordering entries in those combos would change the meaning of files already saved. The port
    // is stored as its text, and baud rate and data bits as the number shown: "9600" becomes 9600.
    b->SetModelo(cmbBalanca->currentIndex());
    b->SetPorta(cmbPortaSerial->currentText());
    b->SetBaud(cfg::TextoParaInteiro(cmbBaudRate->currentText()));
    b->SetData(cfg::TextoParaInteiro(cmbDataBits->currentText()));
    b->SetParity(cmbParity->currentIndex());
    b->SetStop(cmbStopBits->currentIndex());
    b->SetHandShake(cmbHandShaking->currentIndex());
    cfg.SetBackupAutomatico(cbBackup->isChecked());
}

void TfrmConfiguracoes::GravarConexao(data::Connection &c)
{
    // A MySQL user variable belongs to one session, so it must be set on the same connection `c`
    // that does the two writes. Afterwards it goes back to NULL, the value an unset variable has,
    // so later statements of the save do not run with 0.
    ExecutarSQL(c, QStringLiteral("SET @exec_trigger = 0"));
    SetConfig(QStringLiteral("MYSQL"), QStringLiteral("QTDESERV"), int(seQtdeServidores->Value()), c);
    SetConfig(QStringLiteral("MYSQL"), QStringLiteral("IDSERV"), int(seIdServidor->Value()), c);
    ExecutarSQL(c, QStringLiteral("SET @exec_trigger = NULL"));
}

void TfrmConfiguracoes::GravarGeral(data::Connection &c)
{
    // Counterpart of CarregarGeral: group, key and value form must match what is read there. The
    // writes go through `c` and nothing is committed here, so they stand or fall with the caller's
    // transaction.
    SetConfig(kInfoGeral, QStringLiteral("RecalcPrecoVenda"), cbRecalcPrecoVenda->isChecked(), c);
    SetConfig(kInfoGeral, QStringLiteral("BloquearEstoqueNegativo"), cbBloquearEstoqueNegativo->isChecked(), c);
    SetConfig(kInfoGeral, QStringLiteral("ObrigadoSPEDA"), cbObrigadoSPED->isChecked(), c);
    SetConfig(kInfoGeral, QStringLiteral("SPEDAutomatico"), cbGeracaoAuto->isChecked(), c);
    SetConfig(kInfoGeral, QStringLiteral("ObrigatoriedadeLote"), cbObrigatoriedadeLote->isChecked(), c);
    SetConfig(QStringLiteral("Scanntech"), QStringLiteral("Ativado"), cbScanntech->isChecked(), c);
    // Writes the exact "S" that the load compares with.
    const auto sn = [](const QCheckBox *b) { return b->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); };
    SetConfig(QStringLiteral("Estoque"), QStringLiteral("CALCULAR_PRODUCAO_PROPRIA"), sn(cbEstoqueProducao), c);
    SetConfig(QStringLiteral("Estoque"), QStringLiteral("MODULO_PRODUCAO"), sn(cbModuloProducao), c);
    SetConfig(kInfoGeral, QStringLiteral("WhatsApp"), RemoveCaracteresEspeciais(edtWhatsapp->text(), true), c);
}

// ---------------------------------------------------------------- handlers

void TfrmConfiguracoes::cbEstoqueProducaoClick()
{
    // Clears the production module whichever way the other box was changed; the operator has to
    // tick it again afterwards. CarregarGeral depends on this when ordering its loads.
    cbModuloProducao->setChecked(false);
}

void TfrmConfiguracoes::edtHorarioFechaCaixaPropertiesChange()
{
    // Keeps the time between 18:00 and 23:00, both included: 17:30 becomes 18:00 and 23:15 becomes
    // 23:00. setTime emits timeChanged and enters this method again, but the corrected time is
    // within the limits, so the second pass changes nothing.
    const QTime t = edtHrUltimoCaixa->time();
    if (t < QTime(18, 0))
        edtHrUltimoCaixa->setTime(QTime(18, 0));
    else if (t > QTime(23, 0))
        edtHrUltimoCaixa->setTime(QTime(23, 0));
}

void TfrmConfiguracoes::btnLimpezaClick()
{
    // Any answer other than 6 leaves before the database is touched. The same holds for the second
    // question below.
    if (ExibirMensagem(QStringLiteral("Para fazer esse procedimento é necessario fechar todos os terminais (outras "
                                      "máquinas que utilizam o sistema).\rDeseja continuar?"),
                       windowTitle(), 36) != 6)
        return;
    data::Connection &c = Conexao();
    // The other sessions on this database: restarting would upgrade the
    // schema under their feet, so the operator confirms once more.
    const int outras = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                               "WHERE DB = DATABASE() AND ID <> CONNECTION_ID()"))
                           .toInt();
    if (outras > 0 &&
        ExibirMensagem(QStringLiteral("Há %1 outra(s) conexão(ões) ativa(s) neste banco de dados.\rFeche o sistema nas "
                                      "outras máquinas antes de continuar.\rDeseja continuar mesmo assim?")
                           .arg(outras),
                       windowTitle(), 36, false) != 6)
        return;
    ExecutarSQL(c, QStringLiteral("SET @exec_trigger = 0"));
    // The patterns match anywhere in the key, so keys with a prefix or suffix around these names
    // are reset as well. The reset has to come before Reiniciar, because the new process may read
    // the versions as soon as it starts.
    ExecutarSQL(c,
                QStringLiteral("UPDATE configuracoes SET valor = \"0\" WHERE  chave LIKE \"%VERSAO_BD%\"     OR chave "
                               "LIKE \"%VERSAOATUAL%\"     OR chave LIKE \"%VERSAO_GETID%\"     OR chave LIKE "
                               "\"%VERSAO_GETNUMEROBOLETO%\""),
                true);
    Reiniciar();
}

namespace
{

// The stock of each row recomputed from its items; `multiplo` limits both
// sums to the row's stock place.
QString SqlRecalculo(bool multiplo)
{
    // Builds one UPDATE for either table. Entries add and other movements subtract, then
    // composition use is taken off: 10 in, 3 out and 2 used in compositions give 10 - 3 - 2 = 5.
    // COALESCE turns a product without items into 0 instead of NULL. Cancelled items are skipped,
    // and items whose code has no `cfops` row still count because of the LEFT JOIN. Products of
    // type 'P' get 0 unless @CalcProducao is 'S' and producaoMista is 'N'.
    const QString tabela = multiplo ? QStringLiteral("estoque_multiplo") : QStringLiteral("produtos_estoque");
    const QString porLocal = multiplo ? QStringLiteral(" AND i.idEstoque = pe.idEstoque") : QString();
    const QString porLocalComp = multiplo ? QStringLiteral(" AND ic.idEstoque = pe.idEstoque") : QString();
    return QStringLiteral(
               "UPDATE %1 pe JOIN produtos p ON p.idProduto = pe.idProduto SET pe.estoque = "
               "IF(p.tpManufatura <> 'P' OR (@CalcProducao = 'S' AND p.producaoMista = 'N'), "
               "COALESCE((SELECT SUM(IF(m.modoMov = 'E', i.qtde, -i.qtde)) FROM itens i "
               "JOIN movimentacao m ON m.idMovimentacao = i.idMovimentacao AND m.stMov = 'E' "
               "LEFT JOIN cfops cf ON cf.codCfop = i.codCfop "
               "WHERE i.idProduto = p.idProduto AND i.cancelado = 'N' "
               "AND (cf.codCfop IS NULL OR cf.codCfop = '' OR cf.estoque = 0)%2), 0) - "
               "COALESCE((SELECT SUM(ic.qtde) FROM itens_composicao ic WHERE ic.idProduto = p.idProduto%3), 0), 0)")
        .arg(tabela, porLocal, porLocalComp);
}

} // namespace

void TfrmConfiguracoes::RecalcularEstoque(bool multiplo)
{
    data::Connection &c = Conexao();
    try {
        data::Transaction transacao(c);
        // SqlRecalculo reads @CalcProducao, so it must be set first and on the same connection.
        // The value comes from the table, not from the check box: a change on the "Geral" page has
        // no effect here until it is saved.
        c.Exec(QStringLiteral("SET @CalcProducao = COALESCE((SELECT valor FROM configuracoes WHERE grupo = 'ESTOQUE' "
                              "AND chave = 'CALCULAR_PRODUCAO_PROPRIA'), 'N')"));
        c.Exec(SqlRecalculo(multiplo));
        transacao.Commit();
    } catch (const std::exception &e) {
        // Covers a failure of the statements and of the commit alike. Rethrowing skips the success
        // message and leaves the reporting to the Tentar around the button's click.
        throw std::runtime_error(("Erro ao executar Recalculo\r" + MensagemErro(e)).toStdString());
    }
    // Shown outside the try block, when the transaction object is already gone, so an open message
    // does not keep the transaction open.
    ExibirMensagem(QStringLiteral("Estoque Recalculado."), windowTitle(), 64);
}

void TfrmConfiguracoes::cxButton1Click()
{
    // Recomputes `produtos_estoque`, with one total per product over all stock places.
    RecalcularEstoque(false);
}

void TfrmConfiguracoes::cxButton2Click()
{
    // Recomputes `estoque_multiplo`, where each row counts the items of its own stock place.
    RecalcularEstoque(true);
}
