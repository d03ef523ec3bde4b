// The settings window's fiscal-document pages: "NF-e/ NFC-e/ MDF-e",
// "SAT/MFe" (always hidden) and "NFSe".
#include "UfrmConfiguracoes.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DBGridEx.h"
#include "EditNumericEx.h"
#include "Prompt.h"
#include "RadioGroupEX.h"
#include "SpinEditEx.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UMensagem.h"
#include "UString.h"
#include "uConfigSAT.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QXmlStreamReader>

using namespace cfglayout;

namespace
{

// These group names are shared by the loading and saving methods, so a setting is read from the
// group it was written to.
const QString kNFe = QStringLiteral("NFe");
const QString kNFCe = QStringLiteral("NFCe");

// Only digits, "." and backspace reach the data-version edit.
class TFiltroVersao : public QObject
{
public:
    using QObject::QObject;
    // Returning true swallows the event before the edit sees it; other events go on to the base
    // class.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent *>(e)->text();
            // Keys with no text, such as the arrows, and control characters such as backspace pass
            // because they are not printable. Of the printable ones "7" and "." pass and "a" is
            // dropped.
            if (!t.isEmpty() && t.at(0).isPrint() && !(t.at(0).isDigit() || t.at(0) == u'.'))
                return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

// Creates the page and connects its buttons, leaving the values to CarregarEmissor, CarregarNFe
// and CarregarEmissao. The fields that depend on the issuer are switched by rgEmissorNFeClick,
// those for NFC-e by cbNFCeClick.
void TfrmConfiguracoes::CriarPaginaNFe()
{
    QFormLayout *f = Pagina(PageControl1, tsNFe, QStringLiteral("NF-e/ NFC-e/ MDF-e"), "tsNFe");
    rgEmissorNFe = Novo<TRadioGroupEx>(tsNFe, "rgEmissorNFe");
    rgEmissorNFe->setTitle(QStringLiteral("Emissor NFe"));
    // rgEmissorNFeClick tests these positions: 0 Próprio, 1 UniNFe, 2 Monitor. The text is UTF-8
    // because of the accent, which fromLatin1 would turn into two wrong characters.
    for (const char *item : {"Próprio", "UniNFe", "Monitor"})
        rgEmissorNFe->AddItem(QString::fromUtf8(item));
    f->addRow(rgEmissorNFe);
    DBEditEx3 = ComBotao<TDBEditEx>(f, QStringLiteral("CNAE Principal"), "DBEditEx3", BitBtn9, "BitBtn9");
    cbAmbiente = Linha<TComboBoxEx2>(f, QStringLiteral("Ambiente"), "cbAmbiente");
    // The label is kept in lblAguardando because rgEmissorNFeClick renames it for the Monitor
    // issuer.
    dbeNfeAguardando = ComBotao<TDBEditEx>(f, QStringLiteral("Aguardando"), "dbeNfeAguardando", btnAgardando,
                                           "btnAgardando", QStringLiteral("..."), &lblAguardando);
    dbeNfeEnviar = ComBotao<TDBEditEx>(f, QStringLiteral("Enviar"), "dbeNfeEnviar", btnEnviar, "btnEnviar");
    dbeNfeEnviadas = ComBotao<TDBEditEx>(f, QStringLiteral("Enviadas"), "dbeNfeEnviadas", btnEnviadas, "btnEnviadas");
    dbeNfeRetorno = ComBotao<TDBEditEx>(f, QStringLiteral("Retorno"), "dbeNfeRetorno", btnRetorno, "btnRetorno");
    dbeNfeRecusadas =
        ComBotao<TDBEditEx>(f, QStringLiteral("Recusadas"), "dbeNfeRecusadas", btnRecusadas, "btnRecusadas");
    edtPrasoCancelamento = Linha<TEditNumericEx>(f, QStringLiteral("Prazo cancel. (hs)"), "edtPrasoCancelamento");
    edtFormatoSubPastas = Linha<TEditCaixaLivre>(f, QStringLiteral("Formato Pasta"), "edtFormatoSubPastas");
    btnImportarConfigUniNfe =
        Botao(tsNFe, QStringLiteral("Importar Configurações do UniNFe"), "btnImportarConfigUniNfe");
    f->addRow(btnImportarConfigUniNfe);

    QGroupBox *impostos = nullptr;
    QFormLayout *g = Grupo(f, impostos, QStringLiteral("Informar impostos de saída manualmente para:"), "gbImpostos");
    // The layout's own parent becomes the parent of the check box, so the same helper serves the
    // groups and the page itself.
    const auto caixa = [](QFormLayout *l, const QString &legenda, const char *nome) {
        auto *c = Novo<TCheckBoxEx>(l->parentWidget(), nome);
        c->setText(legenda);
        l->addRow(c);
        return c;
    };
    cbImpSaidaIcms = caixa(g, QStringLiteral("ICMS"), "cbImpSaidaIcms");
    cbImpSaidaICmsSt = caixa(g, QStringLiteral("ICMS ST"), "cbImpSaidaICmsSt");
    cbImpSaidaPis = caixa(g, QStringLiteral("PIS"), "cbImpSaidaPis");
    cbImpSaidaCofins = caixa(g, QStringLiteral("COFINS"), "cbImpSaidaCofins");
    cbImpSaidaIpi = caixa(g, QStringLiteral("IPI"), "cbImpSaidaIpi");
    cbImpSaidaFCPSt = caixa(g, QStringLiteral("FCP ST"), "cbImpSaidaFCPSt");
    cbImpSaidaFCP = caixa(g, QStringLiteral("FCP"), "cbImpSaidaFCP");
    cbImpSaidaFCPStRet = caixa(g, QStringLiteral("FCP ST Ret"), "cbImpSaidaFCPStRet");

    cbNFCe = caixa(f, QStringLiteral("Usar NFC-e"), "cbNFCe");
    QFormLayout *n = Grupo(f, gbNFCe, QStringLiteral("NFC-e"), "gbNFCe");
    dbeNFCeIdToken = Linha<TDBEditEx>(n, QStringLiteral("Id Token"), "dbeNFCeIdToken");
    dbeNFCeCSC = Linha<TDBEditEx>(n, QStringLiteral("CSC"), "dbeNFCeCSC");
    cbNatOp = Linha<TComboBoxEx2>(n, QStringLiteral("Natureza de Operação"), "cbNatOp");
    // Hidden until PrepararListasBanco fails to read nat_op and puts the reason here.
    lblNatOpAusente = Novo<QLabel>(gbNFCe, "lblNatOpAusente");
    lblNatOpAusente->setWordWrap(true);
    lblNatOpAusente->hide();
    n->addRow(lblNatOpAusente);

    QGroupBox *retorno = nullptr;
    QFormLayout *r = Grupo(f, retorno, QStringLiteral("Retorno de Envio de NFe"), "gbRetornoEnvio");
    cbAjustarAguardar = caixa(r, QStringLiteral("Ajustar Automaticamente prop. \"Aguardar\""), "cbAjustarAguardar");
    // The lower limits of these four spins (1500, 4, 1500 and 30000) equal the defaults in
    // CarregarEmissao. If a limit is raised, its default there has to follow.
    seAguardarConsulta = Spin(r, QStringLiteral("Aguardar"), "seAguardarConsulta", 1500, 300000);
    seTentativaEmissao = Spin(r, QStringLiteral("Tentativas"), "seTentativaEmissao", 4, 20);
    seIntervaloEmissao = Spin(r, QStringLiteral("Intervalo"), "seIntervaloEmissao", 1500, 30000);
    seTimeOut = Spin(r, QStringLiteral("TimeOut"), "seTimeOut", 30000, 300000);
    cbVersaoNFe = Linha<TComboBoxEx2>(f, QStringLiteral("Versão NFCe"), "cbVersaoNFe");
    cbSSLType = Linha<TComboBoxEx2>(f, QStringLiteral("SSL Type"), "cbSSLType");

    connect(rgEmissorNFe, &TRadioGroupEx::Change, this, [this] { rgEmissorNFeClick(); });
    connect(cbNFCe, &QCheckBox::clicked, this, [this] { cbNFCeClick(); });
    // The handler can throw, for example on a database error, and an exception must not leave a Qt
    // slot. It is therefore handed to Tentar instead of being called directly.
    connect(BitBtn9, &QPushButton::clicked, this, [this] { Tentar([this] { BitBtn9Click(); }); });
    connect(btnImportarConfigUniNfe, &QPushButton::clicked, this,
            [this] { Tentar([this] { btnImportarConfigUniNfeClick(); }); });
    // Pairs each button with the dialog title and the column of FDQMestre that receives the
    // folder. The list copies the button pointers, so it has to be built after the buttons have
    // been created.
    const QList<QPair<QPushButton *, QPair<const char *, const char *>>> pastas = {
        {btnAgardando, {"Selecionar pasta para NFEs aguardando envio.", "aguardando"}},
        {btnEnviar, {"Selecionar pasta para NFEs a enviar.", "enviar"}},
        {btnEnviadas, {"Selecionar pasta para NFEs enviadas.", "enviadas"}},
        {btnRetorno, {"Selecionar pasta retorno.", "retorno"}},
        {btnRecusadas, {"Selecionar pasta para recusa de NFEs.", "recusadas"}},
    };
    for (const auto &[botao, alvo] : pastas) {
        // Makes named copies for the lambda to hold: it runs when the button is clicked, long
        // after the loop and its list are gone.
        const QString titulo = QString::fromUtf8(alvo.first), coluna = QString::fromLatin1(alvo.second);
        connect(botao, &QPushButton::clicked, this,
                [this, titulo, coluna] { Tentar([&] { EscolherPasta(titulo, coluna); }); });
    }
}

// Builds a tab widget inside the tab, with pages for data, network and printing. The page needs
// its controls even while hidden, since CarregarSAT and GravarSAT use them to carry the values.
void TfrmConfiguracoes::CriarPaginaSAT()
{
    tsSAT = Novo<QWidget>(PageControl1, "tsSAT");
    PageControl1->addTab(tsSAT, QStringLiteral("SAT/MFe"));
    auto *abas = Novo<QTabWidget>(tsSAT, "pcSAT");
    (new QVBoxLayout(tsSAT))->addWidget(abas);
    // Pagina creates each page and hands it back through these pointers; they become the parents
    // of the controls made with Novo.
    QWidget *dados = nullptr, *rede = nullptr, *impressao = nullptr;
    QFormLayout *d = Pagina(abas, dados, QStringLiteral("Dados"), "tsSATDados");
    rgEquipamentoSAT = Novo<TRadioGroupEx>(dados, "rgEquipamentoSAT");
    rgEquipamentoSAT->setTitle(QStringLiteral("Equipamento"));
    for (const char *item : {"Nenhum", "SAT", "MFe"})
        rgEquipamentoSAT->AddItem(QString::fromLatin1(item));
    d->addRow(rgEquipamentoSAT);
    cbModeloSat = Linha<TComboBoxEx2>(d, QStringLiteral("Modelo"), "cbModeloSat");
    cbAmbienteSAT = Linha<TComboBoxEx2>(d, QStringLiteral("Ambiente"), "cbAmbienteSAT");
    seNumeroCaixa = Spin(d, QStringLiteral("Num. Caixa"), "seNumeroCaixa", 1, 999);
    edtDiretorioXML = ComBotao<TEditCaixaLivre>(d, QStringLiteral("Diretório XML:"), "edtDiretorioXML", btnDiretorioXML,
                                                "btnDiretorioXML");
    edtIntegradorInput = ComBotao<TEditCaixaLivre>(d, QStringLiteral("Integrador Input - MFe:"), "edtIntegradorInput",
                                                   btnIntegradorInput, "btnIntegradorInput");
    edtIntegradorOutput = ComBotao<TEditCaixaLivre>(d, QStringLiteral("Integrador Output - MFe:"),
                                                    "edtIntegradorOutput", btnIntegradorOutput, "btnIntegradorOutput");
    edtLog = ComBotao<TEditCaixaLivre>(d, QStringLiteral("Arq. Log"), "edtLog", btnArqLog, "btnArqLog");
    edtNomeDLL = ComBotao<TEditCaixaLivre>(d, QStringLiteral("Nome DLL - SAT"), "edtNomeDLL", btnNomeDLL, "btnNomeDLL");
    edtCodigoAtivacao = Linha<TEditCaixaLivre>(d, QStringLiteral("Código de Ativação"), "edtCodigoAtivacao");
    sePagCod = Spin(d, QStringLiteral("Pág. Código:"), "sePagCod", 0, 65001);
    edtVersaoEnt = Linha<TEditCaixaLivre>(d, QStringLiteral("Versão"), "edtVersaoEnt");
    // The edit owns the filter, so both are destroyed together.
    edtVersaoEnt->installEventFilter(new TFiltroVersao(edtVersaoEnt));
    edtAssinatura = Linha<TEditCaixaLivre>(d, QStringLiteral("Assinatura"), "edtAssinatura");
    cbDeliveryVFPe = Novo<TCheckBoxEx>(dados, "cbDeliveryVFPe");
    cbDeliveryVFPe->setText(QStringLiteral("Liberar Delivery Cartão"));
    d->addRow(cbDeliveryVFPe);

    QFormLayout *r = Pagina(abas, rede, QStringLiteral("Rede"), "tsSATRede");
    // The order must follow the interface enumeration, because the index is compared with stiWIFI
    // and cast to TSatTipoInterface when saving.
    rgRedeTipoInter = Novo<TRadioGroupEx>(rede, "rgRedeTipoInter");
    rgRedeTipoInter->setTitle(QStringLiteral("Tipo Rede"));
    rgRedeTipoInter->AddItem(QStringLiteral("ETHE"));
    rgRedeTipoInter->AddItem(QStringLiteral("WIFI"));
    r->addRow(rgRedeTipoInter);
    rgRedeTipoLan = Novo<TRadioGroupEx>(rede, "rgRedeTipoLan");
    rgRedeTipoLan->setTitle(QStringLiteral("Tipo Lan"));
    // The same rule applies to the LAN types: the positions are compared with stlPPPoE and
    // stlIPFIX.
    for (const char *item : {"DHCP", "PPPoE", "IPFIX"})
        rgRedeTipoLan->AddItem(QString::fromLatin1(item));
    r->addRow(rgRedeTipoLan);
    // The Wi-Fi, fixed IP and PPPoE groups are shown or hidden by the choices above, while the
    // proxy group stays visible and is just enabled or disabled.
    QFormLayout *w = Grupo(r, gbWifi, QStringLiteral("Wi-Fi"), "gbWifi");
    edtRedeSSID = Linha<TEditCaixaLivre>(w, QStringLiteral("SSID:"), "edtRedeSSID");
    cbRedeSeg = Linha<TComboBoxEx2>(w, QStringLiteral("Seg:"), "cbRedeSeg");
    edtRedeCodigo = Linha<TEditCaixaLivre>(w, QStringLiteral("Senha"), "edtRedeCodigo");
    QFormLayout *ip = Grupo(r, gbIPFix, QStringLiteral("IP Fixo"), "gbIPFix");
    edtRedeIP = Linha<TEditCaixaLivre>(ip, QStringLiteral("IP"), "edtRedeIP");
    edtRedeMask = Linha<TEditCaixaLivre>(ip, QStringLiteral("Mask"), "edtRedeMask");
    edtRedeGW = Linha<TEditCaixaLivre>(ip, QStringLiteral("Gateway"), "edtRedeGW");
    edtRedeDNS1 = Linha<TEditCaixaLivre>(ip, QStringLiteral("DNS1"), "edtRedeDNS1");
    edtRedeDNS2 = Linha<TEditCaixaLivre>(ip, QStringLiteral("DNS2"), "edtRedeDNS2");
    QFormLayout *p = Grupo(r, gbPPPoE, QStringLiteral("PPPoE"), "gbPPPoE");
    edtRedeUsuario = Linha<TEditCaixaLivre>(p, QStringLiteral("Usuario"), "edtRedeUsuario");
    edtRedeSenha = Linha<TEditCaixaLivre>(p, QStringLiteral("Senha"), "edtRedeSenha");
    cbRedeProxy = Linha<TComboBoxEx2>(r, QStringLiteral("Proxy"), "cbRedeProxy");
    QFormLayout *x = Grupo(r, gbProxy, QStringLiteral("Proxy"), "gbProxy");
    edtRedeProxyIP = Linha<TEditCaixaLivre>(x, QStringLiteral("IP"), "edtRedeProxyIP");
    seRedeProxyPorta = Spin(x, QStringLiteral("Porta"), "seRedeProxyPorta", 0, 999999);
    edtRedeProxyUser = Linha<TEditCaixaLivre>(x, QStringLiteral("Usuario"), "edtRedeProxyUser");
    edtRedeProxySenha = Linha<TEditCaixaLivre>(x, QStringLiteral("Senha"), "edtRedeProxySenha");
    // Masks the access codes on screen; GravarSAT still reads the real text from the edits.
    for (TEditEx *e : {edtRedeCodigo, edtRedeSenha, edtRedeProxySenha, edtCodigoAtivacao})
        e->setEchoMode(QLineEdit::Password);

    QFormLayout *i = Pagina(abas, impressao, QStringLiteral("Impressão"), "tsSATImpressao");
    cbImprimir1Linha = Novo<TCheckBoxEx>(impressao, "cbImprimir1Linha");
    cbImprimir1Linha->setText(QStringLiteral("Imprimir Item em 1 Linha"));
    i->addRow(cbImprimir1Linha);

    connect(rgRedeTipoInter, &TRadioGroupEx::Change, this, [this] { rgRedeTipoInterClick(); });
    connect(rgRedeTipoLan, &TRadioGroupEx::Change, this, [this] { rgRedeTipoLanClick(); });
    connect(cbRedeProxy, &TComboBoxEx2::Change, this, [this] { cbRedeProxyChange(); });
    // Connects a button to a folder choice that fills an edit. The captured titles and suffixes
    // are string literals, which live as long as the program, so holding the bare pointers is
    // enough.
    const auto pastaTexto = [this](QPushButton *b, TEditEx *e, const char *titulo, const char *sufixo) {
        connect(b, &QPushButton::clicked, this, [this, e, titulo, sufixo] {
            const QString pasta = PastaEscolhida(QString::fromUtf8(titulo));
            if (!pasta.isEmpty())
                e->setText(QDir::toNativeSeparators(pasta + QString::fromLatin1(sufixo)));
        });
    };
    // The suffix "/" leaves a closing separator: "C:\CFe" becomes "C:\CFe\" on Windows. The log
    // button passes "/Sat.txt" instead and so produces a file path.
    pastaTexto(btnDiretorioXML, edtDiretorioXML, "Selecionar pasta para XML do CFe.", "/");
    pastaTexto(btnIntegradorInput, edtIntegradorInput, "Selecionar pasta Input do Integrador.", "/");
    pastaTexto(btnIntegradorOutput, edtIntegradorOutput, "Selecionar pasta Output do Integrador.", "/");
    pastaTexto(btnArqLog, edtLog, "Selecionar pasta para gravação do arquivo de log.", "/Sat.txt");
    connect(btnNomeDLL, &QPushButton::clicked, this, [this] {
        ui::PromptRequest q;
        q.Kind = ui::PromptKind::OpenFile;
        q.Caption = QStringLiteral("DLL do SAT");
        q.Filter = QStringLiteral("DLL|*.dll");
        const ui::PromptAnswer a = ui::Prompts().Ask(q);
        // Unlike the folder buttons, this one takes the chosen file path unchanged. Cancelling
        // keeps the present name.
        if (a.Button == ui::IdOk && !a.Value.isEmpty())
            edtNomeDLL->setText(a.Value);
    });
}

// Builds the service-invoice fields and a grid of secondary CNAEs with its own query.
// MontarTributacaoISS fills the tax combo according to the city, and CarregarCnaesSecundarios
// opens the query.
void TfrmConfiguracoes::CriarPaginaNFSe()
{
    QFormLayout *f = Pagina(PageControl1, tsNFSe, QStringLiteral("NFSe"), "tsNFSe");
    cbTributacaoISS = Linha<TComboBoxEx2>(f, QStringLiteral("Tributação ISS"), "cbTributacaoISS");
    DBEditEx26 = Linha<TDBEditEx>(f, QStringLiteral("Percentual"), "DBEditEx26");
    DBEditEx25 = ComBotao<TDBEditEx>(f, QStringLiteral("Pasta Arquivos"), "DBEditEx25", btnPastaISS, "btnPastaISS");
    QGroupBox *cnaes = nullptr;
    QFormLayout *g = Grupo(f, cnaes, QStringLiteral("CNAEs Secundários"), "gbCnaes");
    // The grid reads through the data source, which reads from this query. Query and data source
    // belong to the window and not to the page; the query has no SQL until
    // CarregarCnaesSecundarios sets it.
    zrqCnaes = new data::Query(this);
    zrqCnaes->setObjectName(QStringLiteral("zrqCnaes"));
    dsCnaes = new data::DataSource(zrqCnaes, this);
    dbgCnaes = Novo<TDBGridEx>(cnaes, "dbgCnaes");
    dbgCnaes->SetDataSource(dsCnaes);
    g->addRow(dbgCnaes);
    auto *botoes = new QHBoxLayout;
    btnCnaesAdd = Botao(cnaes, QStringLiteral("Adicionar"), "btnCnaesAdd");
    btnCnaesDelete = Botao(cnaes, QStringLiteral("Remover"), "btnCnaesDelete");
    botoes->addWidget(btnCnaesAdd);
    botoes->addWidget(btnCnaesDelete);
    g->addRow(botoes);
    connect(btnPastaISS, &QPushButton::clicked, this, [this] {
        // The last argument asks for a separator only where the chosen folder lacks one; the NF-e
        // folder buttons leave that argument to its default.
        Tentar([this] { EscolherPasta(QStringLiteral("Selecionar pasta."), QStringLiteral("pastaISS"), false); });
    });
    connect(btnCnaesAdd, &QPushButton::clicked, this, [this] { Tentar([this] { btnCnaesAddClick(); }); });
    connect(btnCnaesDelete, &QPushButton::clicked, this, [this] { Tentar([this] { btnCnaesDeleteClick(); }); });
}

// ---------------------------------------------------------------- preparation

void TfrmConfiguracoes::PrepararListasBanco()
{
    // Each list has its own try block, so a missing table disables its own combo and the other
    // list still loads.
    data::Connection &c = Conexao();
    // Two lists come from tables this schema does not declare: without them
    // the page says so and keeps the stored choice untouched.
    try {
        cbNatOp->SetItems(
            MontaListaCombo(c, QStringLiteral("SELECT * FROM nat_op WHERE tipo= \"S\" ORDER BY descricao"),
                            QStringLiteral("idNatOp"), QStringLiteral("descricao"), QStringLiteral("Sem Nat. Op.")));
        // Reached only when the query and the filling have succeeded. GravarNFe checks this flag
        // before it touches the stored choice.
        FNatOpDisponivel = true;
    } catch (const std::exception &e) {
        FNatOpDisponivel = false;
        // Disabled on its own, the combo stays disabled even when cbNFCeClick enables the group
        // around it, since Qt does not re-enable a child that was explicitly disabled.
        cbNatOp->setEnabled(false);
        lblNatOpAusente->setText(QStringLiteral("Lista de naturezas de operação indisponível (tabela nat_op): ") +
                                 MensagemErro(e));
        lblNatOpAusente->show();
    }
    try {
        cbMaquinetaTef->SetItems(MontaListaCombo(
            c, QStringLiteral("SELECT idMaquinetaPOS, descricao FROM maquineta_pos ORDER BY idMaquinetaPOS"),
            QStringLiteral("idMaquinetaPOS"), QStringLiteral("descricao")));
        // GravarTEF checks this flag in the same way before it saves the terminal.
        FMaquinetaDisponivel = true;
    } catch (const std::exception &e) {
        FMaquinetaDisponivel = false;
        cbMaquinetaTef->setEnabled(false);
        lblMaquinetaAusente->setText(QStringLiteral("Lista de maquinetas indisponível (tabela maquineta_pos): ") +
                                     MensagemErro(e));
        lblMaquinetaAusente->show();
    }
    // A failed query leaves the transaction as it was; nothing of it is kept.
}

// ---------------------------------------------------------------- loading

void TfrmConfiguracoes::CarregarEmissor()
{
    // An absent setting gives 0, and so does text that is not a number; either way the issuer is
    // Próprio. The handler is then called so that the fields match the loaded choice.
    rgEmissorNFe->SetItemIndex(GetConfig(kNFe, QStringLiteral("EmissorNFe"), 0, Conexao()).toString().toInt());
    rgEmissorNFeClick();
}

// Loads the general NF-e settings and the check boxes for manual taxes. GravarNFe writes the same
// keys, so a key renamed in one must be renamed in the other.
void TfrmConfiguracoes::CarregarNFe()
{
    data::Connection &c = Conexao();
    // The default is turned into text first, so a stored value and an absent one go through the
    // same conversion back to a logical value.
    const auto logico = [&c](const QString &grupo, const char *chave, bool padrao) {
        return cfg::TextoParaLogico(
            GetConfig(grupo, QString::fromLatin1(chave), cfg::LogicoParaTexto(padrao), c).toString());
    };
    edtPrasoCancelamento->SetValue(
        GetConfig(QStringLiteral("InfoGeral"), QStringLiteral("PrasoCancelamento"), 120, c).toString().toDouble());
    edtFormatoSubPastas->setText(
        GetConfig(QStringLiteral("InfoGeral"), QStringLiteral("FormatoSubPastas"), QStringLiteral("yyyymm"), c)
            .toString());
    // The keys do not follow one pattern: the ICMS and FCP ones begin with "ImpSaida", while PIS,
    // COFINS and IPI use just "Saida".
    cbImpSaidaIcms->setChecked(logico(kNFe, "ImpSaidaIcms", false));
    cbImpSaidaICmsSt->setChecked(logico(kNFe, "ImpSaidaICmsSt", false));
    cbImpSaidaFCP->setChecked(logico(kNFe, "ImpSaidaFcp", false));
    cbImpSaidaFCPSt->setChecked(logico(kNFe, "ImpSaidaFcpSt", false));
    cbImpSaidaFCPStRet->setChecked(logico(kNFe, "ImpSaidaFcpStRet", false));
    cbImpSaidaPis->setChecked(logico(kNFe, "SaidaPis", false));
    cbImpSaidaCofins->setChecked(logico(kNFe, "SaidaCofins", false));
    cbImpSaidaIpi->setChecked(logico(kNFe, "SaidaIpi", false));
}

// Loads the NFC-e choice and the settings for sending. The lists must have been filled by
// PrepararListasFixas and PrepararListasBanco, because the choices are found among their items.
void TfrmConfiguracoes::CarregarEmissao()
{
    data::Connection &c = Conexao();
    // Reads a number through its text form; an absent key yields the default given, text that is
    // not a number yields 0.
    const auto numero = [&c](const char *chave, int padrao) {
        return GetConfig(kNFe, QString::fromLatin1(chave), padrao, c).toString().toInt();
    };
    cbNFCe->setChecked(
        cfg::TextoParaLogico(GetConfig(kNFCe, QStringLiteral("ativado"), cfg::LogicoParaTexto(false), c).toString()));
    // setChecked does not emit clicked, so the group is switched here by hand.
    cbNFCeClick();
    // Looks for the entry with the stored code rather than using a stored position, so the choice
    // survives when rows are added to nat_op or the order changes.
    cbNatOp->SetItemIndex(
        IndiceDoCodigo(cbNatOp->Items(), GetConfig(kNFCe, QStringLiteral("natOp"), 0, c).toString(), 0));
    cbAjustarAguardar->setChecked(cfg::TextoParaLogico(
        GetConfig(kNFe, QStringLiteral("AjustarAguardarEmissao"), cfg::LogicoParaTexto(true), c).toString()));
    seAguardarConsulta->SetValue(numero("AguardarEmissao", 1500));
    seTentativaEmissao->SetValue(numero("TentativaEmissao", 4));
    seIntervaloEmissao->SetValue(numero("IntervaloEmissao", 1500));
    seTimeOut->SetValue(numero("TimeOut", 30000));
    // These two are stored as positions in the lists of PrepararListasFixas: 1 is "4.00" and 5 is
    // LT_TLSv1_2.
    cbVersaoNFe->SetItemIndex(numero("VersaoNFe", 1));
    cbSSLType->SetItemIndex(numero("SSLType", 5));
}

// Copies the shared TSatConfig object into the controls, then adjusts the network groups.
// GravarSAT is the reverse path, so a setting added to one belongs in the other too.
void TfrmConfiguracoes::CarregarSAT()
{
    TSatConfig *s = TConfigSATBlo::GetInstance()->Sat();
    cbRegTribISSQN->SetItemIndex(int(s->RegTribIssqn()));
    // The logical value becomes a position: 0 is "[N] Não" and 1 is "[S] Sim".
    cbIndRatISSQN->SetItemIndex(s->IndRateioIssqn() ? 1 : 0);
    cbModeloSat->SetItemIndex(int(s->Modelo()));
    rgEquipamentoSAT->SetItemIndex(s->EquipamentoSAT());
    edtDiretorioXML->setText(s->DiretorioXML());
    edtIntegradorInput->setText(s->IntegradorInput());
    edtIntegradorOutput->setText(s->IntegradorOutput());
    edtLog->setText(s->ArqLog());
    edtNomeDLL->setText(s->NomeDLL());
    edtCodigoAtivacao->setText(s->CodigoAtivacao());
    seNumeroCaixa->SetValue(s->NumeroCaixa());
    cbAmbienteSAT->SetItemIndex(int(s->TpAmb()));
    sePagCod->SetValue(s->PaginaDeCodigo());
    edtVersaoEnt->setText(s->versaoDadosEnt());
    edtAssinatura->setText(s->Assinatura());
    TRede *r = s->Rede();
    rgRedeTipoInter->SetItemIndex(int(r->tipoInter()));
    // Tipo and the addresses belong to the Lan object, while the user name and password for PPPoE
    // are kept on the network object itself.
    rgRedeTipoLan->SetItemIndex(int(r->Lan()->Tipo()));
    edtRedeSSID->setText(r->SSID());
    cbRedeSeg->SetItemIndex(int(r->Criptografia()));
    edtRedeCodigo->setText(r->codigo());
    edtRedeIP->setText(r->Lan()->IP());
    edtRedeMask->setText(r->Lan()->Mask());
    edtRedeGW->setText(r->Lan()->GW());
    edtRedeDNS1->setText(r->Lan()->DNS1());
    edtRedeDNS2->setText(r->Lan()->DNS2());
    edtRedeUsuario->setText(r->usuario());
    edtRedeSenha->setText(r->senha());
    cbRedeProxy->SetItemIndex(r->Proxy()->Proxy());
    edtRedeProxyIP->setText(r->Proxy()->Ip());
    seRedeProxyPorta->SetValue(r->Proxy()->Porta());
    edtRedeProxyUser->setText(r->Proxy()->Usuario());
    edtRedeProxySenha->setText(r->Proxy()->Senha());
    cbImprimir1Linha->setChecked(s->Impressao()->ImprimeEmUmaLinha());
    // Called after the selections are in place, so the groups shown fit the loaded network type,
    // LAN type and proxy.
    rgRedeTipoInterClick();
    rgRedeTipoLanClick();
    cbRedeProxyChange();
    // This one setting is not part of the SAT object: it is read from the database configuration,
    // where GravarSAT writes it through SetConfig.
    cbDeliveryVFPe->setChecked(cfg::TextoParaLogico(
        GetConfig(QStringLiteral("SAT"), QStringLiteral("DeliveryVFPe"), cfg::LogicoParaTexto(false), Conexao())
            .toString()));
}

// ---------------------------------------------------------------- saving

void TfrmConfiguracoes::GravarNFe(data::Connection &c)
{
    // Ties each key to its check box so that one loop can write them. The spelling must match what
    // CarregarNFe reads, for instance "ImpSaidaICmsSt".
    const QList<QPair<const char *, QCheckBox *>> impostos = {
        {"ImpSaidaIcms", cbImpSaidaIcms}, {"ImpSaidaICmsSt", cbImpSaidaICmsSt},
        {"SaidaPis", cbImpSaidaPis},      {"SaidaCofins", cbImpSaidaCofins},
        {"SaidaIpi", cbImpSaidaIpi},      {"ImpSaidaFcpSt", cbImpSaidaFCPSt},
        {"ImpSaidaFcp", cbImpSaidaFCP},   {"ImpSaidaFcpStRet", cbImpSaidaFCPStRet},
    };
    for (const auto &[chave, caixa] : impostos)
        SetConfig(kNFe, QString::fromLatin1(chave), caixa->isChecked(), c);
    // The edit holds a decimal number but the deadline is saved as whole hours: 47.6 is written as
    // 48.
    SetConfig(QStringLiteral("InfoGeral"), QStringLiteral("PrasoCancelamento"), qRound(edtPrasoCancelamento->Value()),
              c);
    SetConfig(QStringLiteral("InfoGeral"), QStringLiteral("FormatoSubPastas"), edtFormatoSubPastas->text(), c);
    SetConfig(kNFCe, QStringLiteral("ativado"), cbNFCe->isChecked(), c);
    // Without the list from nat_op the combo cannot show the stored choice, and saving it would
    // overwrite that choice with "0".
    if (FNatOpDisponivel) {
        // Position 0 and no selection (-1) are both saved as "0", the default CarregarEmissao
        // uses. Other entries are saved by their code.
        const QString natOp =
            cbNatOp->currentIndex() <= 0 ? QStringLiteral("0") : ExtrairCodigo(cbNatOp->currentText());
        SetConfig(kNFCe, QStringLiteral("natOp"), natOp, c);
    }
    SetConfig(kNFe, QStringLiteral("AjustarAguardarEmissao"), cbAjustarAguardar->isChecked(), c);
    SetConfig(kNFe, QStringLiteral("AguardarEmissao"), int(seAguardarConsulta->Value()), c);
    SetConfig(kNFe, QStringLiteral("TentativaEmissao"), int(seTentativaEmissao->Value()), c);
    SetConfig(kNFe, QStringLiteral("IntervaloEmissao"), int(seIntervaloEmissao->Value()), c);
    SetConfig(kNFe, QStringLiteral("TimeOut"), int(seTimeOut->Value()), c);
    // Saves the positions, not the texts, so the order of both lists has to stay as it is for
    // values already stored.
    SetConfig(kNFe, QStringLiteral("VersaoNFe"), cbVersaoNFe->currentIndex(), c);
    SetConfig(kNFe, QStringLiteral("SSLType"), cbSSLType->currentIndex(), c);
}

// Copies the controls into s, with two exceptions: the delivery option goes to the database
// configuration through c, and the ISS taxation goes into the FDQMestre record.
void TfrmConfiguracoes::GravarSAT(data::Connection &c, TSatConfig &s)
{
    // Position 2 of cbCRT means the normal regime and the other positions mean Simples Nacional.
    // With nothing selected the regime already held by s is kept.
    if (cbCRT->currentIndex() >= 0)
        s.SetRegTrib(cbCRT->currentIndex() == 2 ? rtNormal : rtSimplesNacional);
    s.SetRegTribIssqn(TRegimeTributarioISSQN(cbRegTribISSQN->currentIndex()));
    // The code between the brackets decides: "[S] Sim" gives "S" and so true, "[N] Não" gives
    // false.
    s.SetIndRateioIssqn(ExtrairCodigo(cbIndRatISSQN->currentText()) == QLatin1String("S"));
    s.SetEquipamentoSAT(rgEquipamentoSAT->ItemIndex());
    s.SetModelo(TSatModelo(cbModeloSat->currentIndex()));
    s.SetDiretorioXML(edtDiretorioXML->text());
    s.SetIntegradorInput(edtIntegradorInput->text());
    s.SetIntegradorOutput(edtIntegradorOutput->text());
    s.SetArqLog(edtLog->text());
    s.SetNomeDLL(edtNomeDLL->text());
    s.SetCodigoAtivacao(edtCodigoAtivacao->text());
    s.SetNumeroCaixa(int(seNumeroCaixa->Value()));
    s.SetTpAmb(TTipoAmbiente(cbAmbienteSAT->currentIndex()));
    s.SetPaginaDeCodigo(int(sePagCod->Value()));
    s.SetversaoDadosEnt(edtVersaoEnt->text());
    s.SetAssinatura(edtAssinatura->text());
    TRede *r = s.Rede();
    // The casts reverse the int conversions of CarregarSAT, which works as long as item order and
    // enumeration order agree.
    r->SettipoInter(TSatTipoInterface(rgRedeTipoInter->ItemIndex()));
    r->Lan()->SetTipo(TSatTipoLan(rgRedeTipoLan->ItemIndex()));
    r->SetSSID(edtRedeSSID->text());
    r->SetCriptografia(TCriptWiFi(cbRedeSeg->currentIndex()));
    r->Setcodigo(edtRedeCodigo->text());
    r->Lan()->SetIP(edtRedeIP->text());
    r->Lan()->SetMask(edtRedeMask->text());
    r->Lan()->SetGW(edtRedeGW->text());
    r->Lan()->SetDNS1(edtRedeDNS1->text());
    r->Lan()->SetDNS2(edtRedeDNS2->text());
    r->Setusuario(edtRedeUsuario->text());
    r->Setsenha(edtRedeSenha->text());
    r->Proxy()->SetProxy(cbRedeProxy->currentIndex());
    r->Proxy()->SetIp(edtRedeProxyIP->text());
    r->Proxy()->SetPorta(int(seRedeProxyPorta->Value()));
    r->Proxy()->SetUsuario(edtRedeProxyUser->text());
    r->Proxy()->SetSenha(edtRedeProxySenha->text());
    s.Impressao()->SetImprimeEmUmaLinha(cbImprimir1Linha->isChecked());
    SetConfig(QStringLiteral("SAT"), QStringLiteral("DeliveryVFPe"), cbDeliveryVFPe->isChecked(), c);
    bool ok = false;
    // The code is saved, not the position, because the list varies with the city: "[6] MEI" gives
    // 6. Text without a numeric code leaves ok false and stores 0.
    const int iss = ExtrairCodigo(cbTributacaoISS->currentText()).toInt(&ok);
    // Written without the Editing() check the folder handlers make, so the record has to be in
    // edit state before this method is called.
    FDQMestre->FieldByName("tributacaoIss")->SetAsInteger(ok ? iss : 0);
}

// ---------------------------------------------------------------- handlers

void TfrmConfiguracoes::rgEmissorNFeClick()
{
    // The issuer decides which fields can be changed. Próprio locks the waiting and sending
    // folders but opens the NFC-e token, CSC and sending controls; UniNFe alone opens the rejected
    // folder, the subfolder format and the import button; Monitor opens the waiting and sending
    // folders.
    const int emissor = rgEmissorNFe->ItemIndex();
    const bool proprio = emissor == 0, uniNFe = emissor == 1;
    dbeNfeAguardando->SetReadOnlyEx(proprio);
    dbeNfeEnviar->SetReadOnlyEx(proprio);
    dbeNfeRecusadas->SetReadOnlyEx(!uniNFe);
    btnAgardando->setEnabled(!proprio);
    btnEnviar->setEnabled(!proprio);
    // The sent and return folders can be chosen with each of the issuers, so these two buttons do
    // not depend on the selection.
    btnEnviadas->setEnabled(true);
    btnRetorno->setEnabled(true);
    btnRecusadas->setEnabled(uniNFe);
    edtFormatoSubPastas->setEnabled(uniNFe);
    btnImportarConfigUniNfe->setEnabled(uniNFe);
    dbeNFCeIdToken->SetReadOnlyEx(!proprio);
    dbeNFCeCSC->SetReadOnlyEx(!proprio);
    lblAguardando->setText(emissor == 2 ? QStringLiteral("XML Temporário") : QStringLiteral("Aguardando"));
    // The casts give the list a single element type; a braced list of different pointer types
    // would not compile in this loop.
    for (QWidget *w : {static_cast<QWidget *>(cbAjustarAguardar), static_cast<QWidget *>(seAguardarConsulta),
                       static_cast<QWidget *>(seTentativaEmissao), static_cast<QWidget *>(seIntervaloEmissao),
                       static_cast<QWidget *>(seTimeOut), static_cast<QWidget *>(cbSSLType)})
        w->setEnabled(proprio);
}

// Disabling the group disables the controls inside it as well, so the token, the CSC and the
// operation list need no handling of their own.
void TfrmConfiguracoes::cbNFCeClick()
{
    gbNFCe->setEnabled(cbNFCe->isChecked());
}

// The item index is compared directly with the enumeration value, which holds while the items keep
// the enumeration's order.
void TfrmConfiguracoes::rgRedeTipoInterClick()
{
    gbWifi->setVisible(rgRedeTipoInter->ItemIndex() == stiWIFI);
}

// DHCP needs no further data, so neither group is shown for it; the same happens when nothing is
// selected.
void TfrmConfiguracoes::rgRedeTipoLanClick()
{
    gbPPPoE->setVisible(rgRedeTipoLan->ItemIndex() == stlPPPoE);
    gbIPFix->setVisible(rgRedeTipoLan->ItemIndex() == stlIPFIX);
}

// Position 0 is "no proxy" and -1 is no selection; both disable the group. The other two choices
// enable it.
void TfrmConfiguracoes::cbRedeProxyChange()
{
    gbProxy->setEnabled(cbRedeProxy->currentIndex() > 0);
}

// Asks for a folder and returns an empty string when the user cancels, so callers test isEmpty()
// before using the result. The TEF, PIX and SAT pages and EscolherPasta share it.
QString TfrmConfiguracoes::PastaEscolhida(const QString &titulo)
{
    ui::PromptRequest q;
    q.Kind = ui::PromptKind::Directory;
    q.Caption = titulo;
    const ui::PromptAnswer a = ui::Prompts().Ask(q);
    return a.Button == ui::IdOk ? a.Value : QString();
}

// Asks for a folder and puts it into the given column of the current record. With contraBarra a
// separator is appended unconditionally; without it "C:\ISS" becomes "C:\ISS\" and "C:\" stays as
// it is.
void TfrmConfiguracoes::EscolherPasta(const QString &titulo, const QString &coluna, bool contraBarra)
{
    QString pasta = QDir::toNativeSeparators(PastaEscolhida(titulo));
    // Tested before Edit(), so cancelling the dialog does not put the record into edit state.
    if (pasta.isEmpty())
        return;
    // A folder at the top of a drive comes back with its separator already.
    if (contraBarra || !pasta.endsWith(QDir::separator()))
        pasta += QDir::separator();
    // The field can be written only while the record is being edited. An edit already under way is
    // continued, so other changes not yet saved are kept.
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    FDQMestre->FieldByName(coluna)->SetAsString(pasta);
}

// Lets the user pick a row of cnaes and returns its idCnae, or an empty string when nothing was
// picked. The argument serves both as the column's alias in the query and as the key to read the
// answer, so the two must be the same text.
QString TfrmConfiguracoes::EscolherCnae(const QString &coluna)
{
    const std::optional<QVariantMap> linha = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de CNAEs"),
        {QStringLiteral("SELECT"), QStringLiteral("  idCnae \"%1\"").arg(coluna),
         QStringLiteral("  ,descricao \"Descrição\""), QStringLiteral("FROM cnaes"), QStringLiteral("WHERE"),
         QStringLiteral("  idCnae LIKE \"%%\""), QStringLiteral("  OR descricao LIKE \"%%\""),
         QStringLiteral("ORDER BY"), QStringLiteral("  idCnae")});
    return linha ? linha->value(coluna).toString() : QString();
}

// Sets the main CNAE. It replaces the one in the record, whereas btnCnaesAddClick extends a list.
void TfrmConfiguracoes::BitBtn9Click()
{
    const QString valor = EscolherCnae(QStringLiteral("ID"));
    if (valor.isEmpty())
        return;
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    FDQMestre->FieldByName("cnae")->SetAsString(valor);
}

// The secondary CNAEs live in one text field, separated by commas: "111,222" gives a list of two.
// GuardarCnaes writes the same form.
QStringList TfrmConfiguracoes::CnaesGuardados() const
{
    QStringList lista;
    SepararTexto(u',', FDQMestre->FieldByName("cnaeSecundarios")->AsString(), lista);
    return lista;
}

// Joins the codes back into the field and then reloads the grid, which shows a query result and
// would not notice the changed field. The record is left in edit state; nothing is posted here.
void TfrmConfiguracoes::GuardarCnaes(const QStringList &cnaes)
{
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    FDQMestre->FieldByName("cnaeSecundarios")->SetAsString(JuntarTexto(u',', cnaes));
    CarregarCnaesSecundarios();
}

void TfrmConfiguracoes::btnCnaesAddClick()
{
    const QString valor = EscolherCnae(QStringLiteral("CNAE"));
    if (valor.isEmpty())
        return;
    QStringList cnaes = CnaesGuardados();
    // A code already in the list is ignored, so the field gains no duplicate and the record is not
    // put into edit state.
    if (cnaes.contains(valor))
        return;
    // New codes go to the end of the stored text, while the grid shows them sorted by idCnae.
    cnaes << valor;
    GuardarCnaes(cnaes);
}

// Removes the code of the grid's current row from the stored list, after the user has confirmed.
void TfrmConfiguracoes::btnCnaesDeleteClick()
{
    if (ExibirMensagem(QStringLiteral("Deseja remover o CNAE selecionado?"), QStringLiteral("CNAEs secundários"),
                       ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    QStringList cnaes = CnaesGuardados();
    // With the query closed or without rows there is no current row to read, so the list is left
    // as it was. removeAll also clears a code that was stored more than once.
    if (zrqCnaes->Active() && !zrqCnaes->IsEmpty())
        cnaes.removeAll(zrqCnaes->FieldByName("idCnae")->AsString());
    GuardarCnaes(cnaes);
}

// Rebuilds the grid's query from the codes in the record. It has to run again after the field
// changes, as GuardarCnaes does. A code with no row in cnaes stays in the field but does not
// appear in the grid.
void TfrmConfiguracoes::CarregarCnaesSecundarios()
{
    QStringList valores;
    for (const QString &cnae : CnaesGuardados())
        valores << Conexao().Quote(cnae);
    // The query is closed before it gets another connection and SQL, and is opened again once both
    // are set.
    zrqCnaes->Close();
    zrqCnaes->SetConnection(&Conexao());
    // With no codes the condition becomes IN (NULL), which matches no row; an empty IN () would be
    // a syntax error in common databases. Two codes give both quoted values joined by a comma.
    zrqCnaes->SetSQL(
        {QStringLiteral("SELECT idCnae, descricao FROM cnaes"),
         QStringLiteral("WHERE idCnae IN (%1)").arg(valores.isEmpty() ? QStringLiteral("NULL") : valores.join(u',')),
         QStringLiteral("ORDER BY idCnae")});
    zrqCnaes->Open();
    zrqCnaes->FieldByName("idCnae")->SetDisplayLabel(QStringLiteral("CNAE"));
    zrqCnaes->FieldByName("descricao")->SetDisplayLabel(QStringLiteral("Descrição"));
}

// Fills the ISS taxation list, whose entries depend on the city code in the record, and then
// selects the stored one. It has to run again when the city changes, as the same code can carry
// another text.
void TfrmConfiguracoes::MontarTributacaoISS()
{
    bool ok = false;
    const QString texto = FDQMestre->FieldByName("codCidade")->AsString();
    const int cidade = texto.trimmed().toInt(&ok);
    const QStringList cabeca = {QStringLiteral("[1] Normal"), QStringLiteral("[2] Estimativa"),
                                QStringLiteral("[3] Isenta"), QStringLiteral("[4] Não-Incidência"),
                                QStringLiteral("[5] Imune")};
    QStringList itens = cabeca;
    // A city code that is missing or not a number becomes 0 and ends in the default branch with
    // the five common entries.
    switch (ok ? cidade : 0) {
    case 1302603:
    case 1400605:
    case 2211001:
    case 2312908:
    case 2910800:
    case 2927408:
    case 3106200:
        // These cities keep the five common entries and add two. The next case also adds codes 6
        // and 7, but 6 has a different meaning there.
        itens << QStringLiteral("[6] MEI") << QStringLiteral("[7] Tributada Simples Nacional");
        break;
    case 2303709:
        itens << QStringLiteral("[6] ISS Devido a Outro Município")
              << QStringLiteral("[7] Optantes do Simples Nacional");
        break;
    case 2304400:
        // Replaces the common entries instead of extending them, because the texts for codes 2 and
        // 6 differ here and two further codes follow.
        itens = {QStringLiteral("[1] Normal"),
                 QStringLiteral("[2] Estimativa (DDS - Fortaleza(CE))"),
                 QStringLiteral("[3] Isenta"),
                 QStringLiteral("[4] Não-Incidência"),
                 QStringLiteral("[5] Imune"),
                 QStringLiteral("[6] ISS Devido a Outro Município (DDS - Fortaleza(CE))"),
                 QStringLiteral("[7] Optantes do Simples Nacional"),
                 QStringLiteral("[8] Exigibilidade Suspensa por Decisão Judicial"),
                 QStringLiteral("[9] Exigibilidade Suspensa por Procedimento Administrativo")};
        break;
    case 2305506:
        // Here code 3 has its own text and the list ends at 6.
        itens = {QStringLiteral("[1] Normal"),          QStringLiteral("[2] Estimativa"),
                 QStringLiteral("[3] Isento de ISSQN"), QStringLiteral("[4] Não-Incidência"),
                 QStringLiteral("[5] Imune"),           QStringLiteral("[6] Não Tributável")};
        break;
    default:
        // Other cities whose code begins with 24 get a code 7 but no code 6. That entry is then at
        // position 5, which shows why codes and positions must not be mixed.
        if (ok && texto.trimmed().startsWith(QLatin1String("24")))
            itens << QStringLiteral("[7] Tributada Simples Nacional");
    }
    cbTributacaoISS->SetItems(itens);
    // Selects by the bracketed code and not by position, matching the way GravarSAT saves it.
    cbTributacaoISS->SetItemIndex(IndiceDoCodigo(itens, FDQMestre->FieldByName("tributacaoIss")->AsString(), 0));
}

// Reads the folders from a UniNFe configuration file into the current record. The file is parsed
// completely before a field is changed, so a cancelled dialog or a broken file leaves the record
// as it was.
void TfrmConfiguracoes::btnImportarConfigUniNfeClick()
{
    ui::PromptRequest q;
    q.Kind = ui::PromptKind::OpenFile;
    q.Caption = QStringLiteral("Arquivo de configuração do UNI NFe");
    q.Value = QStringLiteral("UniNfeConfig.xml");
    q.Filter = QStringLiteral("UniNfeConfig|UniNfeConfig.xml");
    const ui::PromptAnswer a = ui::Prompts().Ask(q);
    if (a.Button != ui::IdOk || a.Value.isEmpty())
        return;
    // The test looks for the company's CNPJ in the path of the chosen file, not in its contents,
    // so the file has to be picked from a folder whose name contains that number.
    if (!a.Value.contains(FDQMestre->FieldByName("cnpj")->AsString())) {
        ExibirMensagem(QStringLiteral("O arquivo selecionado não pertence a esta empresa."), windowTitle(),
                       ui::MbIconInformation);
        return;
    }
    QFile arquivo(a.Value);
    // The exception carries the reason to Tentar, through which the button calls this method.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Não foi possível abrir " + a.Value + ": " + arquivo.errorString()).toStdString());
    // The text of the document element's children, by name.
    QHash<QString, QString> valores;
    QXmlStreamReader xml(&arquivo);
    // Depth of the open elements: the document element is level 1 and its children, whose text is
    // wanted, are level 2.
    int nivel = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++nivel;
            if (nivel == 2) {
                const QString nome = xml.name().toString();
                // Reads the whole child, nested elements included, and consumes its end tag. If a
                // name occurs twice, the later text replaces the earlier.
                valores.insert(nome, xml.readElementText(QXmlStreamReader::IncludeChildElements));
                // The loop does not see the end tag consumed above, so the level is lowered here.
                // For <a><b>x</b></a> it goes 1, 2, back to 1, and to 0 at the end of a; without
                // this line the next child would count as level 3 and be skipped.
                --nivel;
            }
        } else if (xml.isEndElement()) {
            --nivel;
        }
    }
    // atEnd() is also true after a parsing error, so leaving the loop does not prove that the file
    // was read to its end.
    if (xml.hasError())
        throw std::runtime_error(("Arquivo XML inválido: " + xml.errorString()).toStdString());
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    const auto definir = [this](const char *coluna, const QString &valor) {
        FDQMestre->FieldByName(QString::fromLatin1(coluna))->SetAsString(valor);
    };
    const QString enviado = valores.value(QStringLiteral("PastaXmlEnviado"));
    // The waiting and sent folders are subfolders of the one for sent files: "C:\Uni\Enviado"
    // gives "C:\Uni\Enviado\EmProcessamento\". The stored paths end in a backslash, so one is
    // added to the other folders too.
    definir("aguardando", enviado + QStringLiteral("\\EmProcessamento\\"));
    definir("arquivadas", enviado + QStringLiteral("\\Autorizados\\"));
    definir("enviar", valores.value(QStringLiteral("PastaXmlEnvio")) + QStringLiteral("\\"));
    // The archived and sent columns receive the same folder on purpose of the mapping: both point
    // to the authorised documents.
    definir("enviadas", enviado + QStringLiteral("\\Autorizados\\"));
    definir("retorno", valores.value(QStringLiteral("PastaXmlRetorno")) + QStringLiteral("\\"));
    definir("recusadas", valores.value(QStringLiteral("PastaXmlErro")) + QStringLiteral("\\"));
    // Translates the date letters of the imported file into the form used here. "AMD" becomes
    // "yyyyMD", then "yyyymmD" and finally "yyyymmdd". The inserted letters contain none that a
    // later step looks for, so nothing is expanded twice.
    QString formato = valores.value(QStringLiteral("diretorioSalvarComo"));
    formato.replace(QStringLiteral("A"), QStringLiteral("yyyy"), Qt::CaseInsensitive);
    formato.replace(QStringLiteral("M"), QStringLiteral("mm"), Qt::CaseInsensitive);
    formato.replace(QStringLiteral("D"), QStringLiteral("dd"), Qt::CaseInsensitive);
    // Goes into the edit and not into the record; it is stored when GravarNFe saves
    // FormatoSubPastas.
    edtFormatoSubPastas->setText(formato.toLower());
}
