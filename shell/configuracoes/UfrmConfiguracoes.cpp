/*
 * Hosts the settings pages in one window and drives them through preparing, loading, checking and
 * saving. The constructor creates the pages and prepares them, the first show loads them, and
 * Salvar validates before Gravar writes. The office row and the configuration keys share one
 * transaction on the window's own connection, while file values go to a copy that replaces the
 * real file after the commit. The query of the office row belongs to DM1 and is borrowed: FormShow
 * moves it to the window's connection and DevolverEmpresa gives it back on closing.
 */
#include "UfrmConfiguracoes.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DBEditLink.h"
#include "DBMaskEdit.h"
#include "DataSet.h"
#include "EditNumericEx.h"
#include "Field.h"
#include "Prompt.h"
#include "Query.h"
#include "SpinEditEx.h"
#include "Transaction.h"
#include "UConexaoAuxiliar.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UDM1.h"
#include "UFormFilho.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UPaginaAjusteBD.h"
#include "UPaginaBalanca.h"
#include "UPaginaConexao.h"
#include "UPaginaContador.h"
#include "UPaginaECF.h"
#include "UPaginaEmpresa.h"
#include "UPaginaGeral.h"
#include "UPaginaNFSe.h"
#include "UPaginaNFe.h"
#include "UPaginaPIX.h"
#include "UPaginaSAT.h"
#include "UPaginaTEF.h"
#include "uConfigSAT.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProcess>
#include <QVBoxLayout>
#include <filesystem>

using namespace cfglayout;

namespace
{

const QString kLegenda = QStringLiteral("Configurações");

} // namespace

TfrmConfiguracoes::TfrmConfiguracoes(QWidget *parent) : QWidget(parent)
{
    setProperty(TMDI::PropriedadeSemBorda, true);
    setWindowTitle(kLegenda);
    setMinimumSize(570, 635);
    resize(660, 769);
    PageControl1 = Novo<QTabWidget>(this, "PageControl1");
    // Returns the pointer with its own type, so that each member keeps access to its page's
    // particular methods, such as ValidarSPED.
    const auto pagina = [this](auto *p, const QString &legenda) {
        PageControl1->addTab(p, legenda);
        return p;
    };
    tsEmpresa = pagina(new TPaginaEmpresa(*this), QStringLiteral("Cadastro da Empresa"));
    tsContador = pagina(new TPaginaContador(*this), QStringLiteral("Contador"));
    tsConexao = pagina(new TPaginaConexao(*this), QStringLiteral("Conexão"));
    tsNFe = pagina(new TPaginaNFe(*this), QStringLiteral("NF-e/ NFC-e/ MDF-e"));
    tsSAT = pagina(new TPaginaSAT(*this), QStringLiteral("SAT/MFe"));
    tsNFSe = pagina(new TPaginaNFSe(*this), QStringLiteral("NFSe"));
    tsTEF = pagina(new TPaginaTEF(*this), QStringLiteral("TEF"));
    tsBalanca = pagina(new TPaginaBalanca(*this), QStringLiteral("Balanca"));
    tsECF = pagina(new TPaginaECF(*this), QStringLiteral("ECF"));
    tsGeral = pagina(new TPaginaGeral(*this), QStringLiteral("Geral"));
    tsConcentrador = pagina(new TPaginaConfiguracao(*this, "tsConcentrador"), QStringLiteral("Concent. Tanque"));
    tsAjusteBD = pagina(new TPaginaAjusteBD(*this), QStringLiteral("Ajuste BD"));
    tsPIX = pagina(new TPaginaPIX(*this), QStringLiteral("PIX"));

    // Thirteen captions do not fit one row of tabs at the window's size: the
    // pages are listed one per line instead, every one in sight.
    PageControl1->tabBar()->hide();
    lstPaginas = Novo<QListWidget>(this, "lstPaginas");
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(lstPaginas);
    corpo->addWidget(PageControl1, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(corpo, 1);
    raiz->addLayout(BarraSalvarCancelar(this, BtnOk, BtnCancel));
    // The list and the tabs follow each other; the exchange ends because Qt emits these signals
    // only on a real change. Row -1 comes when the list is cleared and must not reach the tabs.
    connect(lstPaginas, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0)
            PageControl1->setCurrentIndex(linha);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { lstPaginas->setCurrentRow(i); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });

    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
    // Starts a second instance with the same arguments, without the program name that arguments()
    // puts first, and then asks the event loop of this one to end.
    Reiniciar = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        QCoreApplication::exit(0);
    };
    // Tentar turns a failed preparation into an error box instead of an exception leaving the
    // constructor. ListarPaginas comes after it because it copies the tab visibility that
    // FormCreate sets.
    Tentar([this] { FormCreate(); });
    ListarPaginas();
}

TfrmConfiguracoes::~TfrmConfiguracoes()
{
    // Does nothing when FormClose has already returned the query; it matters when the window is
    // destroyed without being closed.
    DevolverEmpresa();
}

// The order here is the order in which the pages are prepared, loaded and saved. A new page has to
// be added both here and in the constructor.
QList<TPaginaConfiguracao *> TfrmConfiguracoes::Paginas() const
{
    return {tsEmpresa, tsContador, tsConexao, tsNFe,          tsSAT,      tsNFSe, tsTEF,
            tsBalanca, tsECF,      tsGeral,   tsConcentrador, tsAjusteBD, tsPIX};
}

data::Connection &TfrmConfiguracoes::Conexao() const
{
    // A session of its own: the save commits only the window's values and
    // never another form's work pending on the shared connection.
    return ConexaoAuxiliar();
}

void TfrmConfiguracoes::DevolverEmpresa()
{
    // A query already on the shared connection is not the window's to touch: another form may be
    // using it.
    if (!DM1 || !DM1->zqEmpresa || DM1->zqEmpresa->GetConnection() == DM1->FDConnection)
        return;
    // The window's own row goes with it (also from its destructor, which must not throw).
    if (DM1->zqEmpresa->Editing())
        DM1->zqEmpresa->Cancel();
    // Closed before it changes connection, and left closed; the next user has to open it.
    DM1->zqEmpresa->Close();
    DM1->zqEmpresa->SetConnection(DM1->FDConnection);
}

void TfrmConfiguracoes::ErroPadrao(const std::exception &e)
{
    ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
}

// Runs the action and reports a std::exception in a box. The result is true when the action ran to
// its end, and other kinds of exception pass through.
bool TfrmConfiguracoes::Tentar(const std::function<void()> &acao)
{
    try {
        acao();
        return true;
    } catch (const std::exception &e) {
        ErroPadrao(e);
    }
    return false;
}

void TfrmConfiguracoes::ListarPaginas()
{
    lstPaginas->clear();
    int largura = 0;
    for (int i = 0; i < PageControl1->count(); ++i) {
        auto *item = new QListWidgetItem(PageControl1->tabText(i), lstPaginas);
        // A hidden tab still gets an item, hidden as well, so that the row number stays equal to
        // the tab index on which both connections rely.
        item->setHidden(!PageControl1->isTabVisible(i));
        largura = std::max(largura, lstPaginas->fontMetrics().horizontalAdvance(item->text()));
    }
    // The widest caption plus room for the frame and margins: with 150 pixels of text and a frame
    // of 1 the list is 150 + 4 + 24 = 178 wide.
    lstPaginas->setFixedWidth(largura + 4 * lstPaginas->frameWidth() + 24);
    lstPaginas->setCurrentRow(PageControl1->currentIndex());
}

// ---------------------------------------------------------------- preparation

void TfrmConfiguracoes::FormCreate()
{
    // Done before the pages are used, because the SAT page loads its values through TConfigSATBlo.
    TConfigSATBlo::DefinirConexao(DM1->FDConnection);
    PageControl1->setTabVisible(PageControl1->indexOf(tsConexao), true);
    for (TPaginaConfiguracao *p : Paginas())
        p->Preparar();
    // Hiding a tab does not take its page out of the work: hidden pages are still loaded and
    // saved, and ValidarCampos still uses the ECF page.
    PageControl1->setTabVisible(PageControl1->indexOf(tsNFSe), true);
    PageControl1->setTabVisible(PageControl1->indexOf(tsSAT), PaginaSATVisivel);
    PageControl1->setTabVisible(PageControl1->indexOf(tsBalanca), true);
    PageControl1->setTabVisible(PageControl1->indexOf(tsECF), false);
    PageControl1->setTabVisible(PageControl1->indexOf(tsConcentrador), false);
    PageControl1->setTabVisible(PageControl1->indexOf(tsPIX), false);
}

// ---------------------------------------------------------------- loading

void TfrmConfiguracoes::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Once per opening: maximising or restoring the window shows it again,
    // and must not throw away what the operator typed.
    if (!e->spontaneous() && !FCarregado) {
        // Set before loading, so that a load that fails is reported once and not tried again at
        // the next show.
        FCarregado = true;
        Tentar([this] { FormShow(); });
        // Taken after the load, so that it covers the window with the stored values already in the
        // controls.
        FSaida.Retrato.Tirar(this);
    }
}

// Puts the office row in edit on the window's connection and then lets the pages load. The row
// stays in edit until it is saved or cancelled.
void TfrmConfiguracoes::FormShow()
{
    // The office row is read and posted on the window's session too, so that
    // its save commits in the same transaction as the keys.
    data::Query *empresa = DM1->zqEmpresa;
    // The query may still be open on the shared connection, so it is closed before being moved.
    if (empresa->GetConnection() != &Conexao()) {
        empresa->Close();
        empresa->SetConnection(&Conexao());
    }
    FDQMestre = empresa;
    if (FDQMestre->Active()) {
        // An edit left pending is dropped before the row is read again.
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        FDQMestre->Refresh();
    } else {
        FDQMestre->Open();
    }
    // Without an office row yet a new one is started, so that the first save inserts it.
    if (FDQMestre->IsEmpty())
        FDQMestre->Append();
    else
        FDQMestre->Edit();
    for (TPaginaConfiguracao *p : Paginas())
        p->Carregar();
}

// ---------------------------------------------------------------- checks

TReturnBoolean TfrmConfiguracoes::ValidarCampos()
{
    // The pages share this one result. A page that refuses must return false and also fill
    // HasError and Mensage, because Salvar looks at those and not at the return value of Validar.
    TReturnBoolean r;
    r.Clear();
    if (!tsEmpresa->Validar(r))
        return r;
    // The SPED checks apply only when the option is ticked. The first failure ends the chain, so
    // the operator gets one message at a time.
    if (tsGeral->cbObrigadoSPED->isChecked() && (!tsEmpresa->ValidarSPED(r) || !tsContador->ValidarSPED(r)))
        return r;
    tsECF->CompararECF();
    if (!tsGeral->Validar(r) || !tsConexao->Validar(r) || !tsBalanca->Validar(r))
        return r;
    // Reset at the end, so that nothing a passing check left in the shared result looks like an
    // error.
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

// Nothing is written until the typed values are readable, committed to their columns and
// validated. Each early return leaves the window open with the operator's values.
void TfrmConfiguracoes::Salvar()
{
    // Taking the focus makes the edit being typed in handle its loss of focus before the values
    // are read.
    BtnOk->setFocus();
    // A whole number typed as "12.5" keeps its last value: the save stops at it.
    for (TSpinEditEx *e : findChildren<TSpinEditEx *>())
        if (e->RefuseUnreadable())
            return;
    for (TEditNumericEx *e : findChildren<TEditNumericEx *>())
        if (e->RefuseUnreadable())
            return;
    // An edit in progress writes its text to its column, as leaving it would.
    for (TDBEditEx *e : findChildren<TDBEditEx *>())
        e->Binding()->Commit();
    // Both kinds of bound edit must be committed before ValidarCampos and before the CRT
    // comparison, which reads the row.
    for (TDBMaskEditEx *e : findChildren<TDBMaskEditEx *>())
        e->Binding()->Commit();
    const TReturnBoolean r = ValidarCampos();
    if (r.HasError) {
        ExibirMensagem(r.Mensage, windowTitle(), ui::MbIconInformation);
        return;
    }
    // The question comes only when a CRT is chosen and differs from the one in the row, for
    // example "3" against "1". Yes sets the flag passed to the pages; another answer still saves,
    // with the flag false.
    bool trocarCRT = false;
    const QString crt = tsEmpresa->CRTEscolhido();
    if (!crt.isEmpty() && crt != FDQMestre->FieldByName("crt")->AsString())
        trocarCRT = ExibirMensagem(QStringLiteral("Ao trocar o CRT da empresa, uma atualização nos impostos deverá "
                                                  "ser feita.\rDeseja Continuar?"),
                                   windowTitle(), ui::MbYesNo | ui::MbIconQuestion) == ui::IdYes;
    // False means that sttSalvar refused the row, and the window stays open. PeloBotao has to come
    // before close(), which runs closeEvent at once.
    if (Gravar(trocarCRT)) {
        FSaida.PeloBotao();
        close();
    }
}

namespace
{

// The configuration file's copy that receives the new values; removed unless
// it replaced the file.
class TCopiaArquivo
{
public:
    explicit TCopiaArquivo(const QString &arquivo) : fArquivo(arquivo), fCopia(arquivo + QStringLiteral(".novo"))
    {
        // A leftover from an earlier run is removed first, because QFile::copy does not overwrite.
        // A configuration file that does not exist yet is no error: no copy is made and the path
        // is simply used later.
        QFile::remove(fCopia);
        if (QFile::exists(fArquivo) && !QFile::copy(fArquivo, fCopia))
            throw std::runtime_error(QStringLiteral("Não foi possível preparar a cópia do arquivo de configuração %1.")
                                         .arg(fCopia)
                                         .toStdString());
    }
    ~TCopiaArquivo()
    {
        // Covers each way out before the replacement: a refused row, an exception in a page, a
        // failed commit or a failed rename.
        if (!fSubstituiu)
            QFile::remove(fCopia);
    }
    const QString &Copia() const { return fCopia; }
    // Replaces the file at once (a rename within the folder).
    void Substituir()
    {
        std::error_code erro;
        // The overload with an error code is used so that a failure can be reported in words that
        // say the database part is already stored.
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
    // Values are kept in field order; Reeditar puts them back by the same positions.
    QVariantList v;
    for (const auto &f : d.Fields())
        v << f->Value();
    return v;
}

// Reads the row again, reopens it for editing and restores the operator's values. Fields that
// cannot be updated or already hold the value are skipped, so that unchanged columns are not
// marked as changed.
void Reeditar(data::DataSet &d, const QVariantList &valores)
{
    d.Refresh();
    d.Edit();
    for (int i = 0; i < d.FieldCount() && i < valores.size(); ++i)
        if (d.FieldAt(i)->Updatable() && d.FieldAt(i)->Value() != valores[i])
            d.FieldAt(i)->SetValue(valores[i]);
}

} // namespace

// Saves in an order that keeps the file and the database together: write the copy, write the keys,
// post the row, commit, and then replace the file. A failure up to the commit leaves the real file
// untouched. Returns false when the row is refused and throws on other failures.
bool TfrmConfiguracoes::Gravar(bool trocarCRT)
{
    data::Connection &c = Conexao();
    // Declared outside the try block so that the copy outlives the transaction and is still there
    // to be renamed after the commit.
    TCopiaArquivo copia(ConfigIni->Arquivo());
    bool postado = false;
    QVariantList valores;
    try {
        data::Transaction transacao(c);
        {
            // The inner block ends the life of both objects that work on the copy before the copy
            // is renamed.
            std::unique_ptr<TConfigIni> arquivo = TConfigIni::Abrir(copia.Copia(), ConfigIni->Chave());
            // Built on the same copy and connection, so that the SAT page's values follow the fate
            // of the rest of the save.
            TSatConfig sat(std::make_shared<TOrigemSAT>(TOrigemSAT{copia.Copia(), ConfigIni->Chave(), &c}));
            TGravacaoConfiguracao g{c, sat, trocarCRT};
            for (TPaginaConfiguracao *p : Paginas())
                p->GravarArquivo(*arquivo);
            // A separate loop: all the pages have written their file values before the first
            // database value is written.
            for (TPaginaConfiguracao *p : Paginas())
                p->GravarBanco(g);
        }
        // Taken after the pages wrote and before the row is posted, so that it holds exactly what
        // the operator is saving.
        valores = Valores(*FDQMestre);
        if (!sttSalvar(*FDQMestre))
            return false;
        // From here on the row is no longer in edit, and a failing commit needs Reeditar. After an
        // earlier failure there is nothing to reopen.
        postado = true;
        transacao.Commit();
    } catch (...) {
        // The transaction object was already destroyed when the exception left the try block, so
        // the row is read again outside it. The inner catch keeps a second failure from hiding the
        // first, which is thrown on.
        try {
            if (postado)
                Reeditar(*FDQMestre, valores);
        } catch (const std::exception &) {
            // The connection is gone: the operator's values stay in the form's controls.
        }
        throw;
    }
    // After the commit on purpose: a failed commit must not leave new values in the file. If the
    // rename itself fails, the exception skips the two steps below.
    copia.Substituir();
    // The run's configuration object keeps its values in memory: give it the
    // values the file now holds.
    for (TPaginaConfiguracao *p : Paginas())
        p->GravarArquivo(*ConfigIni);
    GravarEmpresaGlobal();
    return true;
}

// Copies the saved row into the global Empresa. It reads the dataset and not the controls, so it
// belongs after a successful save.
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
    // "S" gives true; other values, an empty column included, give false.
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
    // Filled by position: the order of these fifteen values must match the order of the members,
    // which the compiler cannot check among equal types.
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
    // Has to be told before close(), because closeEvent asks FSaida during that call.
    FSaida.PeloBotao();
    close();
}

void TfrmConfiguracoes::closeEvent(QCloseEvent *e)
{
    // When Fechar returns false, FormClose is skipped and the row stays in edit for the operator
    // to go on.
    if (FSaida.Fechar(this, e))
        FormClose();
}

// Drops the pending edit and returns the query. After a save the row is no longer in edit, so
// there is nothing to cancel.
void TfrmConfiguracoes::FormClose()
{
    try {
        // Each save commits by itself: closing commits nothing, least of all another form's work.
        if (FDQMestre && FDQMestre->Editing())
            FDQMestre->Cancel();
        DevolverEmpresa();
    } catch (const std::exception &e) {
        ErroPadrao(e);
    }
    // Outside the try block, so that the main window is told to drop this form even when the
    // cleanup failed.
    if (MDI)
        MDI->ApagaForm(this);
}
