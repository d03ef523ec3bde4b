/*
 * Edits the company's single settings window: tabs of controls, some bound to the company row of
 * DM1->zqEmpresa and others loaded and stored by hand. The constructor builds the pages, binds the
 * fields and fills the lists; showing the window puts the row in edit and loads the rest. Saving
 * flushes the controls, validates, then writes the database in one transaction and the
 * configuration file through a copy that replaces the original after the commit. Closing cancels
 * an edit still open. FDQMestre is set on showing, so loading, checking and saving depend on that
 * having happened.
 */
#include "UfrmConfiguracoes.h"

#include "ComboBoxEx2.h"
#include "DBCheckBoxEx.h"
#include "DBEditEx.h"
#include "DBEditLink.h"
#include "DBMaskEdit.h"
#include "RadioGroupEX.h"
#include "Transaction.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UString.h"
#include "UValidacao.h"
#include "uConfigSAT.h"
#include "uHelpers.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <filesystem>

using namespace cfglayout;

namespace
{

const QString kLegenda = QStringLiteral("Configurações");

// The operator's choice of a code list item: the text between the brackets.
QString Codigo(const TComboBoxEx2 *c)
{
    // No selection gives an empty string rather than an error, which is how a cleared Lucro list
    // is stored. With [3] Regime Normal selected the result is 3.
    return c->currentIndex() < 0 ? QString() : ExtrairCodigo(c->currentText());
}

} // namespace

TfrmConfiguracoes::TfrmConfiguracoes(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(kLegenda);
    setMinimumSize(570, 635);
    resize(660, 769);
    auto *raiz = new QVBoxLayout(this);
    PageControl1 = Novo<QTabWidget>(this, "PageControl1");
    raiz->addWidget(PageControl1);
    // The order of these calls is the order of the tabs. They must all precede LigarCampos, which
    // binds controls from several pages, and FormCreate, which fills the lists and looks the tabs
    // up by their widgets.
    CriarPaginaEmpresa();
    CriarPaginaContador();
    CriarPaginaConexao();
    CriarPaginaNFe();
    CriarPaginaSAT();
    CriarPaginaNFSe();
    CriarPaginaTEF();
    CriarPaginaBalanca();
    CriarPaginaECF();
    CriarPaginaGeral();
    tsConcentrador = Novo<QWidget>(PageControl1, "tsConcentrador");
    PageControl1->addTab(tsConcentrador, QStringLiteral("Concent. Tanque"));
    CriarPaginaAjusteBD();
    CriarPaginaPIX();

    raiz->addLayout(BarraSalvarCancelar(this, BtnOk, BtnCancel));
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });

    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
    LigarCampos();
    // A failure in the preparation is shown in a message and the window is still constructed.
    Tentar([this] { FormCreate(); });
}

TfrmConfiguracoes::~TfrmConfiguracoes() = default;

data::Connection &TfrmConfiguracoes::Conexao() const
{
    return *DM1->FDConnection;
}

void TfrmConfiguracoes::ErroPadrao(const std::exception &e)
{
    ExibirMensagem(MensagemErro(e), windowTitle(), 16);
}

bool TfrmConfiguracoes::Tentar(const std::function<void()> &acao)
{
    // Runs an action for a Qt handler and turns a std::exception into a message box, because
    // exceptions must not travel through Qt's event loop. The result tells whether the action
    // finished; what it had changed before failing is not undone here.
    try {
        acao();
        return true;
    } catch (const std::exception &e) {
        ErroPadrao(e);
    }
    return false;
}

// ---------------------------------------------------------------- office page

void TfrmConfiguracoes::CriarPaginaEmpresa()
{
    QFormLayout *f = Pagina(PageControl1, tsEmpresa, QStringLiteral("Cadastro da Empresa"), "tsEmpresa");
    DBENumReg = Linha<TDBEditEx>(f, QStringLiteral("Razão Social"), "DBENumReg");
    DBEdit1 = Linha<TDBEditEx>(f, QStringLiteral("Nome Fantasia"), "DBEdit1");
    dbEdtCNPJ = Linha<TDBEditEx>(f, QStringLiteral("CNPJ"), "dbEdtCNPJ");
    dbeIe = Linha<TDBEditEx>(f, QStringLiteral("Ins. Estadual"), "dbeIe");
    DBEdit4 = Linha<TDBEditEx>(f, QStringLiteral("Ins. Municipal"), "DBEdit4");
    DBEditEx1 = Linha<TDBMaskEditEx>(f, QStringLiteral("CPF"), "DBEditEx1");
    DBEditEx1->SetEditMask(QStringLiteral("000\\.000\\.000\\-00;0;_"));
    DBEditEx1->SetNumbersOnly(true);
    DBEditEx2 = Linha<TDBEditEx>(f, QStringLiteral("SULFRAMA"), "DBEditEx2");
    DBEdit12 = Linha<TDBMaskEditEx>(f, QStringLiteral("Telefone"), "DBEdit12");
    DBEdit5 = Linha<TDBEditEx>(f, QStringLiteral("UF"), "DBEdit5");
    DBEdit6 =
        ComBotao<TDBEditEx>(f, QStringLiteral("Cidade"), "DBEdit6", btnCidade, "btnCidade", QStringLiteral(". . ."));
    dbeBairro = Linha<TDBEditEx>(f, QStringLiteral("Bairro"), "dbeBairro");
    dbeLogradouro = Linha<TDBEditEx>(f, QStringLiteral("Logradouro"), "dbeLogradouro");
    dbeNumero = Linha<TDBEditEx>(f, QStringLiteral("Numero"), "dbeNumero");
    dbeNumero->SetNumbersOnly(true);
    DBEdit10 = Linha<TDBEditEx>(f, QStringLiteral("Complemento"), "DBEdit10");
    dbeCep = Linha<TDBMaskEditEx>(f, QStringLiteral("CEP"), "dbeCep");
    dbeCep->SetEditMask(QStringLiteral("00\\.000\\-000;0;_"));
    DBEdit13 = Linha<TDBEditEx>(f, QStringLiteral("E-mail"), "DBEdit13");
    DBEdit14 = Linha<TDBEditEx>(f, QStringLiteral("Home Page"), "DBEdit14");
    cbCRT = Linha<TComboBoxEx2>(f, QStringLiteral("Código de Regime Tributário"), "cbCRT");
    cbRegTribISSQN = Linha<TComboBoxEx2>(f, QStringLiteral("Regime Tributário ISSQN"), "cbRegTribISSQN");
    cbIndRatISSQN = Linha<TComboBoxEx2>(f, QStringLiteral("Indicador Rateio ISSQN"), "cbIndRatISSQN");
    cbLucro = Linha<TComboBoxEx2>(f, QStringLiteral("Lucro"), "cbLucro");
    cbPerfil = Linha<TComboBoxEx2>(f, QStringLiteral("Perfil SPED"), "cbPerfil");
    cbTpAtividade = Linha<TComboBoxEx2>(f, QStringLiteral("Tipo de atividade (SPED)"), "cbTpAtividade");
    DBEditEx22 = Linha<TDBEditEx>(f, QStringLiteral("Dia Pg ICMS"), "DBEditEx22");
    DBEditEx22->SetNumbersOnly(true);
    DBEditEx4 = Linha<TDBEditEx>(f, QStringLiteral("Cód. da Receita"), "DBEditEx4");
    DBCheckBoxEx1 = Novo<TDBCheckBoxEx>(tsEmpresa, "DBCheckBoxEx1");
    DBCheckBoxEx1->setText(QStringLiteral("Inserido no Decreto 29.560/08"));
    DBCheckBoxEx1->SetValueChecked(QStringLiteral("S"));
    DBCheckBoxEx1->SetValueUnchecked(QStringLiteral("N"));
    f->addRow(DBCheckBoxEx1);
    // These five cannot be typed into. UF and city are filled by btnCidade, which writes them
    // together with the city code, so the three stay consistent.
    for (TDBEditEx *e : {DBENumReg, DBEdit1, dbEdtCNPJ, DBEdit5, DBEdit6})
        e->SetReadOnlyEx(true);
    connect(btnCidade, &QPushButton::clicked, this, [this] { Tentar([this] { btnCidadeClick(); }); });
    connect(cbCRT, &TComboBoxEx2::Change, this, [this] { cbCRTChange(); });
}

void TfrmConfiguracoes::CriarPaginaContador()
{
    QFormLayout *f = Pagina(PageControl1, tsContador, QStringLiteral("Contador"), "tsContador");
    dbeContNome = Linha<TDBEditEx>(f, QStringLiteral("Nome"), "dbeContNome");
    dbeContCpf = Linha<TDBEditEx>(f, QStringLiteral("CPF"), "dbeContCpf");
    dbeContCrc = Linha<TDBEditEx>(f, QStringLiteral("CRC"), "dbeContCrc");
    dbeContCnpj = Linha<TDBEditEx>(f, QStringLiteral("CNPJ do Escritório"), "dbeContCnpj");
    dbeContFone = Linha<TDBEditEx>(f, QStringLiteral("Telefone"), "dbeContFone");
    DBEditEx20 = Linha<TDBEditEx>(f, QStringLiteral("Fax"), "DBEditEx20");
    dbeContEmail = Linha<TDBEditEx>(f, QStringLiteral("E-mail"), "dbeContEmail");
    DBEditEx13 = Linha<TDBEditEx>(f, QStringLiteral("UF"), "DBEditEx13");
    DBEditEx12 = ComBotao<TDBEditEx>(f, QStringLiteral("Cidade"), "DBEditEx12", btnContCidade, "btnContCidade",
                                     QStringLiteral(". . ."));
    dbeContBairro = Linha<TDBEditEx>(f, QStringLiteral("Bairro"), "dbeContBairro");
    dbeContLogradouro = Linha<TDBEditEx>(f, QStringLiteral("Logradouro"), "dbeContLogradouro");
    dbeContNumero = Linha<TDBEditEx>(f, QStringLiteral("Número"), "dbeContNumero");
    DBEditEx17 = Linha<TDBEditEx>(f, QStringLiteral("Complemento"), "DBEditEx17");
    dbeContCep = Linha<TDBEditEx>(f, QStringLiteral("CEP"), "dbeContCep");
    for (TDBEditEx *e : {dbeContCpf, dbeContCrc, dbeContCnpj, dbeContFone, DBEditEx20, dbeContNumero, dbeContCep})
        e->SetNumbersOnly(true);
    // As on the company page, UF and city come from the city list, together with the accountant's
    // city code.
    DBEditEx13->SetReadOnlyEx(true);
    DBEditEx12->SetReadOnlyEx(true);
    connect(btnContCidade, &QPushButton::clicked, this, [this] { Tentar([this] { btnContCidadeClick(); }); });
}

void TfrmConfiguracoes::LigarCampos()
{
    data::DataSource *ds = DM1->dsEmpresa;
    // The list copies the control pointers at this moment, so each control must already have been
    // created. The CRT, Lucro, Perfil, activity and Ambiente combo boxes are not bound here:
    // FormShow selects their items and GravarBanco writes their codes.
    const QList<QPair<TDBEditEx *, const char *>> edits = {
        {DBENumReg, "razaoSocial"},
        {DBEdit1, "nomeFantasia"},
        {dbEdtCNPJ, "cnpj"},
        {dbeIe, "ie"},
        {DBEdit4, "im"},
        {DBEditEx2, "suframa"},
        {DBEdit5, "uf"},
        {DBEdit6, "cidade"},
        {dbeBairro, "bairro"},
        {dbeLogradouro, "logradouro"},
        {dbeNumero, "numero"},
        {DBEdit10, "complemento"},
        {DBEdit13, "email"},
        {DBEdit14, "homePage"},
        {DBEditEx22, "diaPagamentoICMS"},
        {DBEditEx4, "codigoReceita"},
        {dbeContNome, "contadorNome"},
        {dbeContCpf, "contadorCpf"},
        {dbeContCrc, "contadorCrc"},
        {dbeContCnpj, "contadorCnpj"},
        {dbeContFone, "contadorTel"},
        {DBEditEx20, "contadorFax"},
        {dbeContEmail, "contadorEMail"},
        {DBEditEx13, "contadoruf"},
        {DBEditEx12, "contadorcidade"},
        {dbeContBairro, "contadorBairro"},
        {dbeContLogradouro, "contadorLogradouro"},
        {dbeContNumero, "contadorNumero"},
        {DBEditEx17, "contadorComplemento"},
        {dbeContCep, "contadorCep"},
        {DBEditEx3, "cnae"},
        {dbeNfeAguardando, "aguardando"},
        {dbeNfeEnviar, "enviar"},
        {dbeNfeEnviadas, "enviadas"},
        {dbeNfeRetorno, "retorno"},
        {dbeNfeRecusadas, "recusadas"},
        {dbeNFCeIdToken, "idToken"},
        {dbeNFCeCSC, "csc"},
        {DBEditEx26, "pNfse"},
        {DBEditEx25, "pastaISS"},
    };
    for (const auto &[edit, campo] : edits) {
        edit->SetDataSource(ds);
        edit->SetDataField(QString::fromLatin1(campo));
    }
    // The mask edits have another type than the list above, hence a loop of their own.
    for (const auto &[edit, campo] :
         {QPair<TDBMaskEditEx *, const char *>{DBEditEx1, "cpf"}, QPair<TDBMaskEditEx *, const char *>{DBEdit12, "tel"},
          QPair<TDBMaskEditEx *, const char *>{dbeCep, "cep"}}) {
        edit->SetDataSource(ds);
        edit->SetDataField(QString::fromLatin1(campo));
    }
    DBCheckBoxEx1->SetDataSource(ds);
    DBCheckBoxEx1->SetDataField(QStringLiteral("Decreto29560"));
}

// Lets the operator pick a city and writes its code, UF and name into the company's columns or,
// when contador is true, into the accountant's. Leaving the list without a choice changes nothing.
void TfrmConfiguracoes::CidadePara(bool contador)
{
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Cidades"),
                      {QStringLiteral("SELECT"), QStringLiteral("  UF,"), QStringLiteral(" Cidade,"),
                       QStringLiteral("  codCidade AS \"Cod. Cidade\""), QStringLiteral("FROM cidades"),
                       QStringLiteral("WHERE"), QStringLiteral("  uf LIKE \"%%\""),
                       QStringLiteral("  OR Cidade LIKE \"%%\""), QStringLiteral("  OR codCidade LIKE \"%%\""),
                       QStringLiteral("ORDER BY"), QStringLiteral("  UF,"), QStringLiteral(" Cidade")});
    if (!linha)
        return;
    // Finds a column without regard to case, since the query names UF and Cidade while the calls
    // below ask for uf and cidade. A column that is not there gives a null value.
    const auto valor = [&](const QString &nome) {
        for (auto it = linha->cbegin(); it != linha->cend(); ++it)
            if (it.key().compare(nome, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    const QString prefixo = contador ? QStringLiteral("contador") : QString();
    // The prefix builds contadoruf and contadorcidade, but the code columns are spelled out,
    // because prefixing codCidade would give contadorcodCidade instead of contadorCodCidade.
    FDQMestre->FieldByName(contador ? QStringLiteral("contadorCodCidade") : QStringLiteral("codCidade"))
        ->SetValue(valor(QStringLiteral("Cod. Cidade")));
    FDQMestre->FieldByName(prefixo + QStringLiteral("uf"))->SetValue(valor(QStringLiteral("uf")));
    FDQMestre->FieldByName(prefixo + QStringLiteral("cidade"))->SetValue(valor(QStringLiteral("cidade")));
}

void TfrmConfiguracoes::btnCidadeClick()
{
    CidadePara(false);
}

void TfrmConfiguracoes::btnContCidadeClick()
{
    CidadePara(true);
}

void TfrmConfiguracoes::cbCRTChange()
{
    // Index 2 is the third item, [3] Regime Normal, the only one with which Lucro can be chosen.
    // Any other selection, including none, clears Lucro as well as disabling it, so no old choice
    // is saved. Reordering the items set in FormCreate would break this test.
    const bool normal = cbCRT->currentIndex() == 2;
    if (!normal)
        cbLucro->SetItemIndex(-1);
    cbLucro->setEnabled(normal);
}

// ---------------------------------------------------------------- preparation

void TfrmConfiguracoes::FormCreate()
{
    // Runs once, from the constructor. The lists must be filled before FormShow, which looks for
    // the stored codes among their items.
    TConfigSATBlo::DefinirConexao(DM1->FDConnection);
    PageControl1->setTabVisible(PageControl1->indexOf(tsConexao), true);
    cbCRT->SetItems({QStringLiteral("[1] Simples Nacional"), QStringLiteral("[2] Simples Nacional – excesso"),
                     QStringLiteral("[3] Regime Normal")});
    cbLucro->SetItems({QStringLiteral("[R] Real"), QStringLiteral("[P] Presumido")});
    cbPerfil->SetItems({QStringLiteral("[A] Perfil A"), QStringLiteral("[B] Perfil B")});
    cbTpAtividade->SetItems(
        {QStringLiteral("[0] Industrial ou equiparado a industrial"), QStringLiteral("[1] Outros")});
    cbAmbiente->SetItems({QStringLiteral("[1] Produção"), QStringLiteral("[2] Homologação")});
    PrepararListasBanco();
    PrepararListasFixas();
    PageControl1->setTabVisible(PageControl1->indexOf(tsNFSe), true);
    PageControl1->setTabVisible(PageControl1->indexOf(tsSAT), PaginaSATVisivel);
    PageControl1->setTabVisible(PageControl1->indexOf(tsBalanca), true);
    // The ECF, tank and PIX pages are hidden, not removed: their widgets still exist, and the load
    // and save code can go on using them.
    PageControl1->setTabVisible(PageControl1->indexOf(tsECF), false);
    PageControl1->setTabVisible(PageControl1->indexOf(tsConcentrador), false);
    PageControl1->setTabVisible(PageControl1->indexOf(tsPIX), false);
}

// ---------------------------------------------------------------- loading

void TfrmConfiguracoes::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Reloading then would cancel the edit and lose what the operator had typed.
    if (!e->spontaneous())
        Tentar([this] { FormShow(); });
}

void TfrmConfiguracoes::FormShow()
{
    // The dataset belongs to DM1 and may have been left open or in edit, so a pending edit is
    // dropped before the row is read again. Afterwards it is in edit, or in a new row when the
    // table is empty, and the code below may set fields.
    FDQMestre = DM1->zqEmpresa;
    if (FDQMestre->Active()) {
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        FDQMestre->Refresh();
    } else {
        FDQMestre->Open();
    }
    if (FDQMestre->IsEmpty())
        FDQMestre->Append();
    else
        FDQMestre->Edit();
    cbPerfil->SetItemIndex(IndiceDoCodigo(cbPerfil->Items(), FDQMestre->FieldByName("perfil")->AsString(), 1));
    cbTpAtividade->SetItemIndex(
        IndiceDoCodigo(cbTpAtividade->Items(), FDQMestre->FieldByName("tpAtividade")->AsString(), 1));
    // The default goes into the row being edited, so it appears in the bound control and is stored
    // only if the operator saves.
    if (FDQMestre->FieldByName("codigoReceita")->AsString().isEmpty())
        FDQMestre->FieldByName("codigoReceita")->SetAsString(QStringLiteral("1210"));
    CarregarConexao();
    CarregarEmissor();
    cbCRT->SetItemIndex(IndiceDoCodigo(cbCRT->Items(), FDQMestre->FieldByName("crt")->AsString()));
    cbLucro->SetItemIndex(IndiceDoCodigo(cbLucro->Items(), FDQMestre->FieldByName("lucro")->AsString()));
    cbAmbiente->SetItemIndex(IndiceDoCodigo(cbAmbiente->Items(), FDQMestre->FieldByName("ambiente")->AsString()));
    CarregarNFe();
    // Has to come after both lists are set: it clears the Lucro just loaded if the CRT is not the
    // normal regime, and sets whether the list is enabled.
    cbCRTChange();
    CarregarEmissao();
    CarregarSAT();
    CarregarTEF();
    CarregarBalanca();
    CarregarGeral();
    CarregarPIX();
    MontarTributacaoISS();
    CarregarCnaesSecundarios();
}

// ---------------------------------------------------------------- checks

void TfrmConfiguracoes::Falhou(TReturnBoolean &r, const QString &mensagem, QWidget *pagina, QWidget *foco)
{
    // Records the failure, then brings its page forward before moving the focus, as a control on a
    // hidden tab cannot take it. A null page leaves the current tab.
    r.HasError = true;
    r.Value = false;
    r.Mensage = mensagem;
    if (pagina)
        PageControl1->setCurrentWidget(pagina);
    TControleHelper::SetFocusSeguro(foco);
}

TReturnBoolean TfrmConfiguracoes::ValidarCampos()
{
    // The checks run in order and the first failure returns, so the operator gets one message at a
    // time and the focus on the field concerned. They read the dataset, not the controls, which is
    // why Salvar flushes the edits first.
    TReturnBoolean r;
    r.Clear();
    const auto texto = [this](const char *campo) {
        return FDQMestre->FieldByName(QString::fromLatin1(campo))->AsString();
    };
    if (!ValidaCNPJ(texto("cnpj"))) {
        Falhou(r, QStringLiteral("O CNPJ não foi validado."), nullptr, dbEdtCNPJ);
        return r;
    }
    // This one literal passes without ValidaIE; any other IE is checked together with the UF.
    if (texto("ie") != QLatin1String("1234567890") && !ValidaIE(texto("ie"), texto("uf"))) {
        Falhou(r, QStringLiteral("IE Inválido."), tsEmpresa, dbeIe);
        return r;
    }
    // Tested on the code rather than the city name, since the code is what the city list supplies
    // alongside the read-only texts.
    if (FDQMestre->FieldByName("codCidade")->IsNull()) {
        Falhou(r, QStringLiteral("Selecione a cidade da empresa"), tsEmpresa, btnCidade);
        return r;
    }
    // With the SPED box checked these columns become mandatory. Each entry pairs a column with its
    // message, tab and control, so a new requirement is one more line; blanks alone count as
    // empty.
    if (cbObrigadoSPED->isChecked()) {
        struct Exigido {
            const char *campo;
            const char *mensagem;
            QWidget *pagina;
            QWidget *foco;
        };
        const Exigido exigidos[] = {
            {"bairro", "Informe o bairro", tsEmpresa, dbeBairro},
            {"logradouro", "Informe o logradouro", tsEmpresa, dbeLogradouro},
            {"numero", "Informe o número", tsEmpresa, dbeNumero},
            {"cep", "Informe o CEP", tsEmpresa, dbeCep},
            {"contadorNome", "Informe o Contador", tsContador, dbeContNome},
            {"contadorCpf", "Informe o CPF do contador", tsContador, dbeContCpf},
            {"contadorCrc", "Informe o CRC do contador", tsContador, dbeContCrc},
            {"contadorCnpj", "Informe o CNPJ do secritório de contabilidade", tsContador, dbeContCnpj},
            {"contadorTel", "Informe o Telefone do contador", tsContador, dbeContFone},
            {"contadorEMail", "Informe o Email do contador", tsContador, dbeContEmail},
            {"contadorCodCidade", "Informe a cidade do contador", tsContador, btnContCidade},
            {"contadorBairro", "Informe o bairro do contador", tsContador, dbeContBairro},
            {"contadorLogradouro", "Informe o logradouro do contador", tsContador, dbeContLogradouro},
            {"contadorNumero", "Informe o número do contador", tsContador, dbeContNumero},
            {"contadorCep", "Informe o CEP do contador", tsContador, dbeContCep},
        };
        for (const Exigido &e : exigidos)
            if (texto(e.campo).trimmed().isEmpty()) {
                Falhou(r, QString::fromUtf8(e.mensagem), e.pagina, e.foco);
                return r;
            }
    }
    CompararECF();
    if (RemoveCaracteresEspeciais(edtWhatsapp->text(), true).isEmpty()) {
        Falhou(r, QStringLiteral("O número do WhatsApp não pode ser vazio."), tsGeral, edtWhatsapp);
        return r;
    }
    if (!ValidarNumeracaoServidores(r) || !ValidarBalanca(r))
        return r;
    r.HasError = false;
    r.Mensage.clear();
    r.Value = true;
    return r;
}

// ---------------------------------------------------------------- saving

void TfrmConfiguracoes::BtnOkClick()
{
    // A failure reaches the operator as an error box; the window stays open.
    Tentar([this] { Salvar(); });
}

void TfrmConfiguracoes::Salvar()
{
    // Taking the focus away ends the edit in the active control, and the loops below flush the
    // bound edits on every tab, since findChildren searches the whole widget tree. Without this
    // ValidarCampos would judge old values.
    BtnOk->setFocus();
    // An edit in progress writes its text to its column, as leaving it would.
    for (TDBEditEx *e : findChildren<TDBEditEx *>())
        e->Binding()->Commit();
    for (TDBMaskEditEx *e : findChildren<TDBMaskEditEx *>())
        e->Binding()->Commit();
    const TReturnBoolean r = ValidarCampos();
    if (r.HasError) {
        ExibirMensagem(r.Mensage, windowTitle(), 64);
        return;
    }
    bool trocarCRT = false;
    // The question appears only if the chosen code differs from the stored one, as with [3]
    // selected and crt holding 1. Declining does not stop the save: the rest is written and crt
    // keeps its stored value.
    if (cbCRT->currentIndex() >= 0 && Codigo(cbCRT) != FDQMestre->FieldByName("crt")->AsString())
        trocarCRT = ExibirMensagem(QStringLiteral("Ao trocar o CRT da empresa, uma atualização nos impostos deverá "
                                                  "ser feita.\rDeseja Continuar?"),
                                   windowTitle(), 36) == 6;
    // The window closes only when everything was stored; a false result leaves it open with its
    // values.
    if (Gravar(trocarCRT))
        close();
}

namespace
{

// The configuration file's copy that receives the new values; removed unless
// it replaced the file.
class TCopiaArquivo
{
public:
    // A leftover copy is removed first because QFile::copy refuses to overwrite. A configuration
    // file that does not exist yet is no error: the copy then starts out absent. An existing file
    // that cannot be copied stops the save before the database is touched.
    explicit TCopiaArquivo(const QString &arquivo) : fArquivo(arquivo), fCopia(arquivo + QStringLiteral(".novo"))
    {
        QFile::remove(fCopia);
        if (QFile::exists(fArquivo) && !QFile::copy(fArquivo, fCopia))
            throw std::runtime_error(QStringLiteral("Não foi possível preparar a cópia do arquivo de configuração %1.")
                                         .arg(fCopia)
                                         .toStdString());
    }
    // Covers each way out of Gravar, by return or by exception, so an abandoned save leaves the
    // configuration file as it was and no copy beside it.
    ~TCopiaArquivo()
    {
        if (!fSubstituiu)
            QFile::remove(fCopia);
    }
    const QString &Copia() const { return fCopia; }
    // Replaces the file at once (a rename within the folder).
    void Substituir()
    {
        // std::filesystem::rename replaces an existing target, which QFile::rename would refuse.
        // The error_code form does not throw for a failed rename, so the message can say that the
        // database part is already stored.
        std::error_code erro;
        std::filesystem::rename(fCopia.toStdString(), fArquivo.toStdString(), erro);
        if (erro)
            throw std::runtime_error(QStringLiteral("As configurações do banco de dados foram gravadas, mas o arquivo "
                                                    "de configuração %1 não pôde ser substituído: %2")
                                         .arg(fArquivo, QString::fromStdString(erro.message()))
                                         .toStdString());
        fSubstituiu = true;
    }

private:
    QString fArquivo, fCopia;
    bool fSubstituiu = false;
};

// The office row's values, to put them back in edit when the commit fails
// after the row was posted.
QVariantList Valores(const data::DataSet &d)
{
    // The values are kept by field position, so they fit only a dataset with the same fields in
    // the same order, as in Reeditar.
    QVariantList v;
    for (const auto &f : d.Fields())
        v << f->Value();
    return v;
}

// Reads the row back from the database, reopens it for editing and sets only the updatable fields
// whose value differs. If uf was changed from SP to RJ, the refreshed row holds SP and just that
// field is set to RJ again.
void Reeditar(data::DataSet &d, const QVariantList &valores)
{
    d.Refresh();
    d.Edit();
    for (int i = 0; i < d.FieldCount() && i < valores.size(); ++i)
        if (d.FieldAt(i)->Updatable() && d.FieldAt(i)->Value() != valores[i])
            d.FieldAt(i)->SetValue(valores[i]);
}

} // namespace

// Stores the settings in the database and in the file so that a failure before the commit changes
// neither. New file values go to a copy, database values into the transaction; then the row is
// posted, the transaction committed and the copy renamed over the file. Returns false if the row
// was not posted, and throws on other failures.
bool TfrmConfiguracoes::Gravar(bool trocarCRT)
{
    data::Connection &c = Conexao();
    TCopiaArquivo copia(ConfigIni->Arquivo());
    bool postado = false;
    QVariantList valores;
    try {
        data::Transaction transacao(c);
        {
            // The inner block ends the life of both objects that work on the copy, before the
            // commit and well before the rename.
            std::unique_ptr<TConfigIni> arquivo = TConfigIni::Abrir(copia.Copia(), ConfigIni->Chave());
            TSatConfig sat(std::make_shared<TOrigemSAT>(TOrigemSAT{copia.Copia(), ConfigIni->Chave(), &c}));
            GravarArquivo(*arquivo);
            GravarBanco(c, sat, trocarCRT);
        }
        // Taken before the post, because a failed commit leaves the row posted but not stored, and
        // these are the values to bring back.
        valores = Valores(*FDQMestre);
        if (!sttSalvar(*FDQMestre))
            return false;
        postado = true;
        transacao.Commit();
    } catch (...) {
        // The transaction object is already destroyed when this handler runs, so Reeditar reads
        // the row outside it. A second failure here is swallowed in order that the rethrow below
        // still reports the original one.
        try {
            if (postado)
                Reeditar(*FDQMestre, valores);
        } catch (const std::exception &) {
            // The connection is gone: the operator's values stay in the form's controls.
        }
        throw;
    }
    // Comes last among the steps that can be refused: before the commit, a failure would leave new
    // file settings beside old database ones.
    copia.Substituir();
    // The run's configuration object keeps its values in memory: give it the
    // values the file now holds.
    GravarArquivo(*ConfigIni);
    GravarEmpresaGlobal();
    return true;
}

// Puts the values of the unbound controls into the row and the configuration tables. Nothing is
// posted or committed to the company row here: the dataset must already be in edit, and Gravar
// posts it afterwards. The calls take the same connection, so their writes belong to the open
// transaction.
void TfrmConfiguracoes::GravarBanco(data::Connection &c, TSatConfig &sat, bool trocarCRT)
{
    FDQMestre->FieldByName("perfil")->SetAsString(Codigo(cbPerfil));
    FDQMestre->FieldByName("tpAtividade")->SetAsString(Codigo(cbTpAtividade));
    GravarConexao(c);
    SetConfig(QStringLiteral("NFe"), QStringLiteral("EmissorNFe"), rgEmissorNFe->ItemIndex(), c);
    // Only a confirmed change reaches crt, and it leaves the TrocadoCRT mark along with it.
    if (trocarCRT) {
        FDQMestre->FieldByName("crt")->SetAsString(Codigo(cbCRT));
        SetConfig(QStringLiteral("InfoGeral"), QStringLiteral("TrocadoCRT"), true, c);
    }
    FDQMestre->FieldByName("lucro")->SetAsString(Codigo(cbLucro));
    // No choice is stored as NULL, unlike the lists above, where it becomes an empty string.
    if (cbAmbiente->currentIndex() < 0)
        FDQMestre->FieldByName("ambiente")->Clear();
    else
        FDQMestre->FieldByName("ambiente")->SetAsString(Codigo(cbAmbiente));
    GravarNFe(c);
    GravarSAT(c, sat);
    GravarTEF(c);
    GravarGeral(c);
    data::Field *cnpj = FDQMestre->FieldByName("cnpj");
    cnpj->SetAsString(RemoveCaracteresEspeciais(cnpj->AsString()));
}

// Copies the saved row into the global Empresa, so code that reads it sees the new values without
// loading them again. Called only after the commit and the file replacement; an earlier failure
// leaves the global as it was.
void TfrmConfiguracoes::GravarEmpresaGlobal()
{
    const auto t = [this](const char *campo) { return FDQMestre->FieldByName(QString::fromLatin1(campo))->AsString(); };
    const auto n = [this](const char *campo) {
        return FDQMestre->FieldByName(QString::fromLatin1(campo))->AsInteger();
    };
    TEmpresa &e = Empresa;
    e.RazaoSocial = t("razaoSocial");
    e.NomeFantasia = t("nomeFantasia");
    e.CNPJ = t("cnpj");
    e.CPF = t("cpf");
    e.IE = t("ie");
    e.IM = t("im");
    e.CNAE = t("cnae");
    e.Suframa = t("suframa");
    e.Perfil = t("perfil");
    e.TpAtividade = t("tpAtividade");
    e.DiaPagamentoICMS = n("diaPagamentoICMS");
    e.CodigoReceita = t("codigoReceita");
    e.CRT = n("crt");
    e.Lucro = t("lucro");
    // The column holds S or N, the two values of the check box, so anything but S counts as false.
    e.Decreto29560 = t("Decreto29560") == QLatin1String("S");
    e.CodCidade = t("codCidade");
    e.UF = t("uf");
    e.Cidade = t("cidade");
    e.Bairro = t("bairro");
    e.Logradouro = t("logradouro");
    e.Numero = t("numero");
    e.Complemento = t("complemento");
    e.CEP = t("cep");
    e.Tel = t("tel");
    e.Email = t("email");
    e.HomePage = t("homePage");
    e.Ambiente = n("ambiente");
    e.Aguardando = t("aguardando");
    e.Enviar = t("enviar");
    e.Enviadas = t("enviadas");
    e.Retorno = t("retorno");
    e.Recusadas = t("recusadas");
    e.TributacaoIss = n("tributacaoIss");
    e.PastaISS = t("pastaISS");
    e.CnaeSecundarios = t("cnaeSecundarios");
    // Filled by position: the order must follow the members of the accountant's structure, not the
    // form. Here telephone, fax and e-mail come after the CEP. A swap between two texts would
    // still compile.
    e.Contador = {t("contadorNome"),       t("contadorCpf"),    t("contadorCrc"),         t("contadorCnpj"),
                  t("contadorCodCidade"),  t("contadoruf"),     t("contadorcidade"),      t("contadorBairro"),
                  t("contadorLogradouro"), t("contadorNumero"), t("contadorComplemento"), t("contadorCep"),
                  t("contadorTel"),        t("contadorFax"),    t("contadorEMail")};
    e.IdToken = t("idToken");
    e.CSC = t("csc");
}

// ---------------------------------------------------------------- closing

void TfrmConfiguracoes::BtnCancelClick()
{
    close();
}

void TfrmConfiguracoes::closeEvent(QCloseEvent *e)
{
    e->accept();
    // The flag is set before FormClose runs, so another close event arriving meanwhile is accepted
    // without repeating the clean-up.
    if (!FFechando) {
        FFechando = true;
        FormClose();
    }
}

void TfrmConfiguracoes::FormClose()
{
    // An exception from Cancel is reported and goes no further, so the form is still handed to
    // ApagaForm below.
    try {
        // Each save commits by itself: closing commits nothing, least of all another form's work.
        if (FDQMestre && FDQMestre->Editing())
            FDQMestre->Cancel();
    } catch (const std::exception &e) {
        ErroPadrao(e);
    }
    if (MDI)
        MDI->ApagaForm(this);
}
