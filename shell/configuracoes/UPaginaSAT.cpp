/*
 * Shows and saves the settings of the fiscal device: its identification, paths, network and
 * printing. The constructor builds three inner tabs, Preparar fills the lists, Carregar copies the
 * shared TSatConfig into the controls and GravarBanco copies the controls into the TSatConfig of
 * the save in progress. List and radio rows are converted to and from enumerators by position, so
 * the item order is part of the stored format. Three small handlers show, hide or enable the
 * network groups, both when the operator changes a choice and at the end of loading.
 */
#include "UPaginaSAT.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "Prompt.h"
#include "RadioGroupEX.h"
#include "SpinEditEx.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UFuncoesBD.h"
#include "uConfigSAT.h"
#include "uSatEnumerators.h"

#include <QDir>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace cfglayout;

namespace
{

// Only digits, "." and backspace reach the data-version edit.
class TFiltroVersao : public QObject
{
public:
    using QObject::QObject;
    // Returning true swallows the key before the edit sees it. Text set by code, as Carregar does,
    // is not a key press and is not filtered.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent *>(e)->text();
            // Keys without text, such as the arrows, and control characters such as backspace
            // pass. Of the printable ones, "7" and "." pass while "a" and a space are dropped.
            if (!t.isEmpty() && t.at(0).isPrint() && !(t.at(0).isDigit() || t.at(0) == u'.'))
                return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

TPaginaSAT::TPaginaSAT(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsSAT")
{
    auto *abas = Novo<QTabWidget>(this, "pcSAT");
    (new QVBoxLayout(this))->addWidget(abas);
    // Pagina fills these pointers, which then serve as parents for the controls that are not
    // created through the row helpers.
    QWidget *dados = nullptr, *rede = nullptr, *impressao = nullptr;
    QFormLayout *d = Pagina(abas, dados, QStringLiteral("Dados"), "tsSATDados");
    rgEquipamentoSAT = Novo<TRadioGroupEx>(dados, "rgEquipamentoSAT");
    rgEquipamentoSAT->setTitle(QStringLiteral("Equipamento"));
    // The row is stored as it is: 0 for Nenhum, 1 for SAT, 2 for MFe.
    for (const char *item : {"Nenhum", "SAT", "MFe"})
        rgEquipamentoSAT->AddItem(QString::fromLatin1(item));
    d->addRow(rgEquipamentoSAT);
    cbModeloSat = Linha<TComboBoxEx2>(d, QStringLiteral("Modelo"), "cbModeloSat");
    cbAmbienteSAT = Linha<TComboBoxEx2>(d, QStringLiteral("Ambiente"), "cbAmbienteSAT");
    seNumeroCaixa = Spin(d, QStringLiteral("Num. Caixa"), "seNumeroCaixa", 1, 999);
    // ComBotao creates the edit together with its button and hands the button back through the btn
    // argument; the clicks are connected further down.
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
    // The edit is the filter's parent, so Qt deletes the filter along with it.
    edtVersaoEnt->installEventFilter(new TFiltroVersao(edtVersaoEnt));
    edtAssinatura = Linha<TEditCaixaLivre>(d, QStringLiteral("Assinatura"), "edtAssinatura");
    cbDeliveryVFPe = Novo<TCheckBoxEx>(dados, "cbDeliveryVFPe");
    cbDeliveryVFPe->setText(QStringLiteral("Liberar Delivery Cartão"));
    d->addRow(cbDeliveryVFPe);

    QFormLayout *r = Pagina(abas, rede, QStringLiteral("Rede"), "tsSATRede");
    rgRedeTipoInter = Novo<TRadioGroupEx>(rede, "rgRedeTipoInter");
    rgRedeTipoInter->setTitle(QStringLiteral("Tipo Rede"));
    // The rows must follow the order of TSatTipoInterface: GravarBanco casts the row to it, and
    // rgRedeTipoInterClick compares the row with stiWIFI.
    rgRedeTipoInter->AddItem(QStringLiteral("ETHE"));
    rgRedeTipoInter->AddItem(QStringLiteral("WIFI"));
    r->addRow(rgRedeTipoInter);
    rgRedeTipoLan = Novo<TRadioGroupEx>(rede, "rgRedeTipoLan");
    rgRedeTipoLan->setTitle(QStringLiteral("Tipo Lan"));
    // The same holds for TSatTipoLan, whose stlPPPoE and stlIPFIX decide which group
    // rgRedeTipoLanClick shows.
    for (const char *item : {"DHCP", "PPPoE", "IPFIX"})
        rgRedeTipoLan->AddItem(QString::fromLatin1(item));
    r->addRow(rgRedeTipoLan);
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
    // The list stands outside gbProxy on purpose of use: cbRedeProxyChange disables that group,
    // and the operator must still be able to choose another row.
    cbRedeProxy = Linha<TComboBoxEx2>(r, QStringLiteral("Proxy"), "cbRedeProxy");
    QFormLayout *x = Grupo(r, gbProxy, QStringLiteral("Proxy"), "gbProxy");
    edtRedeProxyIP = Linha<TEditCaixaLivre>(x, QStringLiteral("IP"), "edtRedeProxyIP");
    seRedeProxyPorta = Spin(x, QStringLiteral("Porta"), "seRedeProxyPorta", 0, 999999);
    edtRedeProxyUser = Linha<TEditCaixaLivre>(x, QStringLiteral("Usuario"), "edtRedeProxyUser");
    edtRedeProxySenha = Linha<TEditCaixaLivre>(x, QStringLiteral("Senha"), "edtRedeProxySenha");
    for (TEditEx *e : {edtRedeCodigo, edtRedeSenha, edtRedeProxySenha, edtCodigoAtivacao})
        e->setEchoMode(QLineEdit::Password);

    QFormLayout *i = Pagina(abas, impressao, QStringLiteral("Impressão"), "tsSATImpressao");
    cbImprimir1Linha = Novo<TCheckBoxEx>(impressao, "cbImprimir1Linha");
    cbImprimir1Linha->setText(QStringLiteral("Imprimir Item em 1 Linha"));
    i->addRow(cbImprimir1Linha);

    connect(rgRedeTipoInter, &TRadioGroupEx::Change, this, [this] { rgRedeTipoInterClick(); });
    connect(rgRedeTipoLan, &TRadioGroupEx::Change, this, [this] { rgRedeTipoLanClick(); });
    connect(cbRedeProxy, &TComboBoxEx2::Change, this, [this] { cbRedeProxyChange(); });
    const auto pastaTexto = [this](QPushButton *b, TEditEx *e, const char *titulo, const char *sufixo) {
        connect(b, &QPushButton::clicked, this, [this, e, titulo, sufixo] {
            const QString pasta = PastaEscolhida(QString::fromUtf8(titulo));
            if (!pasta.isEmpty())
                e->setText(QDir::toNativeSeparators(pasta + QString::fromLatin1(sufixo)));
        });
    };
    pastaTexto(btnDiretorioXML, edtDiretorioXML, "Selecionar pasta para XML do CFe.", "/");
    pastaTexto(btnIntegradorInput, edtIntegradorInput, "Selecionar pasta Input do Integrador.", "/");
    pastaTexto(btnIntegradorOutput, edtIntegradorOutput, "Selecionar pasta Output do Integrador.", "/");
    pastaTexto(btnArqLog, edtLog, "Selecionar pasta para gravação do arquivo de log.", "/Sat.txt");
    // This button chooses an existing file instead of a folder. The edit changes only on OK with a
    // non-empty value, so cancelling keeps the present name.
    connect(btnNomeDLL, &QPushButton::clicked, this, [this] {
        ui::PromptRequest q;
        q.Kind = ui::PromptKind::OpenFile;
        q.Caption = QStringLiteral("DLL do SAT");
        q.Filter = QStringLiteral("DLL|*.dll");
        const ui::PromptAnswer a = ui::Prompts().Ask(q);
        if (a.Button == ui::IdOk && !a.Value.isEmpty())
            edtNomeDLL->setText(a.Value);
    });
}

// Must run before Carregar, which selects rows by index. The first three lists take their texts
// from the sat functions, and their order has to agree with the enumerators cast in Carregar and
// GravarBanco.
void TPaginaSAT::Preparar()
{
    cbModeloSat->SetItems(sat::TextosModelo());
    cbAmbienteSAT->SetItems(sat::TextosAmbiente());
    cbRedeSeg->SetItems(sat::TextosCriptWiFi());
    // The number in brackets equals the row, which is the value stored for the proxy mode.
    cbRedeProxy->SetItems({QStringLiteral("[0] Não usa proxy"), QStringLiteral("[1] Proxy com configuração"),
                           QStringLiteral("[2] Proxy transparente")});
}

// Fills the controls from the TSatConfig held by the TConfigSATBlo instance. The window hands that
// class its connection in FormCreate, before this runs.
void TPaginaSAT::Carregar()
{
    TSatConfig *s = TConfigSATBlo::GetInstance()->Sat();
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
    // Called directly so that the groups agree with the loaded values whether or not setting the
    // indexes above fired Change.
    rgRedeTipoInterClick();
    rgRedeTipoLanClick();
    cbRedeProxyChange();
    // This option is not part of TSatConfig but a separate configuration key. Its default goes
    // through LogicoParaTexto so that an absent key reads back through TextoParaLogico as false.
    cbDeliveryVFPe->setChecked(cfg::TextoParaLogico(
        GetConfig(QStringLiteral("SAT"), QStringLiteral("DeliveryVFPe"), cfg::LogicoParaTexto(false), Conexao())
            .toString()));
}

// Writes to g.Sat and not to the shared instance that Carregar read. The window builds g.Sat on
// the copy of the configuration file and on the connection of the open transaction, so these
// values become final only when the whole save succeeds.
void TPaginaSAT::GravarBanco(TGravacaoConfiguracao &g)
{
    TSatConfig &s = g.Sat;
    s.SetEquipamentoSAT(rgEquipamentoSAT->ItemIndex());
    // The row is cast straight to the enumerator, as with the other lists and radio groups below;
    // nothing here checks its range.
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
    r->SettipoInter(TSatTipoInterface(rgRedeTipoInter->ItemIndex()));
    r->Lan()->SetTipo(TSatTipoLan(rgRedeTipoLan->ItemIndex()));
    r->SetSSID(edtRedeSSID->text());
    r->SetCriptografia(TCriptWiFi(cbRedeSeg->currentIndex()));
    r->Setcodigo(edtRedeCodigo->text());
    // The values of groups that are hidden or disabled are written too, so switching from a fixed
    // IP to DHCP does not lose the addresses.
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
    // Uses the connection of the save, so that the key is committed or dropped along with the
    // other values.
    SetConfig(QStringLiteral("SAT"), QStringLiteral("DeliveryVFPe"), cbDeliveryVFPe->isChecked(), g.Conexao);
}

// Affects visibility alone; the text in the group's edits stays.
void TPaginaSAT::rgRedeTipoInterClick()
{
    gbWifi->setVisible(rgRedeTipoInter->ItemIndex() == stiWIFI);
}

// At most one of the two groups is visible: PPPoE shows the login, IPFIX the addresses, and DHCP
// hides both.
void TPaginaSAT::rgRedeTipoLanClick()
{
    gbPPPoE->setVisible(rgRedeTipoLan->ItemIndex() == stlPPPoE);
    gbIPFix->setVisible(rgRedeTipoLan->ItemIndex() == stlIPFIX);
}

void TPaginaSAT::cbRedeProxyChange()
{
    // Row 0, no proxy, and -1, no row selected, disable the group; rows 1 and 2 enable it. The
    // group stays in sight either way.
    gbProxy->setEnabled(cbRedeProxy->currentIndex() > 0);
}
