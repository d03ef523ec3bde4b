// The client record's opening, showing, closing, combos and tab layout.
#include "UfchPessoas.h"

#include "ComboBoxEx2.h"
#include "DBCheckBoxEx.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UAlvaraPessoa.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UListaMembros.h"
#include "UMensagem.h"
#include "UString.h"
#include "UVerificaResponsavel.h"
#include "uComunicados.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace
{

// The order of these lists matters: position 0 is what CombosDoRegistro passes as default, so a
// new first item would change what a row without a code shows. The bracketed letters are the code.
// Separated and single take two letters, since one S would not tell them apart.
const QStringList kEstadosCivis = {QStringLiteral("[So] Solteiro"), QStringLiteral("[C] Casado"),
                                   QStringLiteral("[Se] Separado"), QStringLiteral("[D] Divorciado"),
                                   QStringLiteral("[V] Viúvo")};
const QStringList kStatus = {QStringLiteral("[E] Em Proc. Abertura"), QStringLiteral("[A] Ativo"),
                             QStringLiteral("[I] Inativo"),           QStringLiteral("[S] Suspensa"),
                             QStringLiteral("[P] Em Proc. Baixa"),    QStringLiteral("[B] Baixada"),
                             QStringLiteral("[D] Desvinculada")};
const QStringList kRiscos = {QStringLiteral(" - Sem"), QStringLiteral("[B] Baixo"), QStringLiteral("[M] Médio"),
                             QStringLiteral("[A] Alto")};

// A column that the dataset lacks gives empty text instead of an error, and the combo then falls
// back to its default item.
QString Texto(const data::DataSet &aDs, const QString &aCampo)
{
    const data::Field *f = aDs.FindField(aCampo);
    return f ? f->AsString() : QString();
}

// Fills a combo and selects the item of the stored code (aPadrao when none).
void Selecionar(TComboBoxEx2 *aCombo, const QString &aCodigo, int aPadrao)
{
    aCombo->SetItemIndex(IndiceDoCodigo(aCombo->Items(), aCodigo, aPadrao, false, true));
}

// The items go in first, because the position of the code is searched for among them.
void Preencher(TComboBoxEx2 *aCombo, const QStringList &aItens, const QString &aCodigo, int aPadrao)
{
    aCombo->SetItems(aItens);
    Selecionar(aCombo, aCodigo, aPadrao);
}

// A catalogue's list, read again whenever the operator opens it.
void Preencher(TComboBoxEx2 *aCombo, const QString &aSQL, const QString &aCampoCodigo, const QString &aCampoTexto,
               const QString &aCodigo)
{
    // The lambda is kept by the combo and runs after this function has returned, so it captures
    // the strings by value. It takes DM1's connection anew on each run.
    aCombo->SetFonte([aSQL, aCampoCodigo, aCampoTexto] {
        return MontaListaCombo(*DM1->FDConnection, aSQL, aCampoCodigo, aCampoTexto, QStringLiteral("Nenhum"));
    });
    Selecionar(aCombo, aCodigo, 0);
}

} // namespace

// Readies the form for the row in FDQMestre and throws when there is no dataset. The state of the
// row is read before the lists and detail datasets are set up.
void TfchPessoas::FormCreate()
{
    TfchBase::FormCreate();
    bAlvaraAlt = false;
    if (!FDQMestre)
        throw std::runtime_error("A ficha de pessoas precisa de DM1.zqPessoas em edição.");
    ContinuarFicha = false;
    // Only a row in insert counts as new. An existing one has its values copied here, before the
    // operator can change them, while a new one starts from an empty set.
    FNovo = FDQMestre->State() == data::DataSetState::Insert;
    FGravadoAntes = false;
    FValoresIniciais = FNovo ? TValoresRegistro() : ValoresDoRegistro(*FDQMestre);

    ComunicadoBLL = TComunicadoBLL::GetInstance();
    // These members are static, so the connection and operator set here hold for the whole program
    // and not just for this form.
    TComunicadoBLL::Conector = DM1->FDConnection;
    TComunicadoBLL::IdOperadorAtual = IdOperadorLogado.trimmed().toInt();
    TComunicadoBLL::NomeOperadorAtual = NomeOperadorLogado;
    // Lines left by another client's record are not this client's news.
    ComunicadoBLL->ClearMensagem();

    AbrirDatasets();
    CombosDoRegistro();
    PrepararAlvaras();
}

// Shows the row's codes in all combos. The three fixed lists are always filled. The catalogues are
// read from the database when possible, otherwise their present items stay and only the selection
// is renewed.
void TfchPessoas::CombosDoRegistro()
{
    Preencher(cbEstadoCivil, kEstadosCivis, Texto(*FDQMestre, QStringLiteral("estadoCivil")), 0);
    Preencher(cbStatus, kStatus, Texto(*FDQMestre, QStringLiteral("status")), 0);
    Preencher(cbGrauRisco, kRiscos, Texto(*FDQMestre, QStringLiteral("grauRisco")), 0);
    // A failed save puts the record back while the server may still be
    // away: the lists read from it before stay as they were, each showing
    // the row's code again.
    const bool lidas = cbRegimeFederal->count() > 0;
    // On the first run the lists are read whatever the connection's state, since there is nothing
    // to fall back on. Later they are read only while it is connected.
    if (!lidas || DM1->FDConnection->Connected()) {
        try {
            MontaComboBox();
            Preencher(cbClassificacao, QStringLiteral("SELECT idClassificacao, descricao FROM classificacao"),
                      QStringLiteral("idClassificacao"), QStringLiteral("descricao"),
                      Texto(*FDQMestre, QStringLiteral("idClassificacao")));
            return;
        } catch (const std::exception &) {
            // A failure on the first run goes up to the caller. Later it is dropped and control
            // moves on to the loop below.
            if (!lidas)
                throw;
        }
    }
    const std::pair<TComboBoxEx2 *, const char *> combos[] = {{cbFaixaPreco, "idFaixaPreco"},
                                                              {cbRegimeFederal, "idRegimeFiscalFederal"},
                                                              {cbRegimeEstadual, "idRegimeFiscalEstadual"},
                                                              {cbRegimeMunicipal, "idRegimeFiscalMunicipal"},
                                                              {cbRegimePessoal, "idRegimeFiscalPessoal"},
                                                              {cbClassificacao, "idClassificacao"}};
    // The failure may have come halfway, with some combos already refilled, so all six are
    // selected again.
    for (const auto &[combo, campo] : combos)
        Selecionar(combo, Texto(*FDQMestre, QString::fromLatin1(campo)), 0);
}

// Opens the detail datasets and the company list. One that is already active is left as it is, so
// its rows are not read again.
void TfchPessoas::AbrirDatasets()
{
    for (data::Query *q : {DM1->zqSocios, DM1->zqImpostosPorPessoa, DM1->zqObrigacoesPorPessoa, DM1->zqCnaesPorPessoa,
                           DM1->zqEcfs, DM1->zqLaudoPAFECF, DM1->zqSenhas, DM1->zqSetoresPorPessoa, DM1->zqSociosLucros,
                           DM1->zqDocumentos, DM1->zqParcelamentos, DM1->zqAditivos, zqEmpresas})
        if (!q->Active())
            q->Open();
}

// Closes what AbrirDatasets opened, then resets the permit queries. The two lists of datasets are
// to be kept the same, or one would stay open after the form.
void TfchPessoas::FecharDatasets()
{
    for (data::Query *q : {DM1->zqSocios, DM1->zqImpostosPorPessoa, DM1->zqObrigacoesPorPessoa, DM1->zqCnaesPorPessoa,
                           DM1->zqEcfs, DM1->zqLaudoPAFECF, DM1->zqSenhas, DM1->zqSetoresPorPessoa, DM1->zqSociosLucros,
                           DM1->zqDocumentos, DM1->zqAditivos, DM1->zqParcelamentos, zqEmpresas})
        try {
            // The try sits inside the loop, so a dataset still in edit does not keep the others
            // open. Only that error is caught, any other ends the method.
            q->Close();
        } catch (const data::EditingDataSetError &) {
            // A row typed in another window (a document of the document list) stays with it.
        }
    for (data::Query *q : {DM1->zqAlvaraBombeiro, DM1->zqAlvaraVigilancia, DM1->zqAlvaraAMA, DM1->zqAlvaraSEMACE,
                           DM1->zqAlvaraIBAMA, DM1->zqAlvaraPrefeitura}) {
        // A permit row in edit is discarded here, unlike the rows above, and that happens before
        // the query's SQL is handled.
        if (q->Editing())
            q->Cancel();
        SQLRemoveWhere(*q, false);
    }
}

// Fills the price range and the four tax regime combos. It stops at the first failure, which
// leaves the later combos as they were.
void TfchPessoas::MontaComboBox()
{
    try {
        Preencher(
            cbFaixaPreco,
            QStringLiteral("SELECT idFaixaPreco, CONCAT(descricao, \" - \", percentual) AS Faixa FROM faixa_preco"),
            QStringLiteral("idFaixaPreco"), QStringLiteral("Faixa"), Texto(*FDQMestre, QStringLiteral("idFaixaPreco")));
        const std::pair<TComboBoxEx2 *, const char *> regimes[] = {
            {cbRegimeFederal, "F"}, {cbRegimeEstadual, "E"}, {cbRegimeMunicipal, "M"}, {cbRegimePessoal, "P"}};
        const char *colunas[] = {"idRegimeFiscalFederal", "idRegimeFiscalEstadual", "idRegimeFiscalMunicipal",
                                 "idRegimeFiscalPessoal"};
        // Both arrays are read by the same position: with i at 1, cbRegimeEstadual lists the
        // regimes of type "E" and selects the code in idRegimeFiscalEstadual. The text put into
        // the SQL comes only from the constants above.
        for (int i = 0; i < 4; ++i)
            Preencher(regimes[i].first,
                      QStringLiteral("SELECT idRegimeFiscal, nome FROM regimes_fiscais WHERE tipo = \"%1\"")
                          .arg(QLatin1String(regimes[i].second)),
                      QStringLiteral("idRegimeFiscal"), QStringLiteral("nome"),
                      Texto(*FDQMestre, QString::fromLatin1(colunas[i])));
    } catch (const std::exception &e) {
        // Whatever was caught leaves as a runtime_error with this method's name in front, so
        // callers cannot tell causes apart by type.
        throw std::runtime_error((QStringLiteral("UfchPessoas.MontaCombox") + MensagemErro(e)).toStdString());
    }
}

// The base class runs first, because the state of BtnOk is read after it and decides whether the
// member lists can be used.
void TfchPessoas::FormShow()
{
    TfchBase::FormShow();
    PageControlLayout();
    const bool podeGravar = BtnOk->isEnabled();
    for (TListaMembros *m : {lmSocios, lmCnaes, lmEcf, lmLaudos, lmSenhas, lmSetores, lmAditivo, lmParcelamentos})
        m->Habilitar(podeGravar);
    // This list stays enabled even when the record cannot be saved.
    lmDivisao->Habilitar(true);
    // The button needs the chooser to be installed. The condition can only switch it off: one that
    // was disabled before stays disabled.
    btnGerar->setEnabled(btnGerar->isEnabled() && static_cast<bool>(EscolherRegimesDoCliente));
    RetornaPendencia();
}

// Chooses the visible tabs from the person's type and the client box. Types J and C get the
// company tabs whether or not they are clients, while other types get tabs only as clients. It
// runs on showing and on each change of either control.
void TfchPessoas::PageControlLayout()
{
    const QString tipo = dbrgTipo->IndexByValue().toString();
    const bool cliente = dbcbCliente->isChecked();
    PageControl->setTabVisible(PageControl->indexOf(tsParcelamentos), false);
    auto mostrar = [this](QWidget *aba, bool sim) { PageControl->setTabVisible(PageControl->indexOf(aba), sim); };
    if (tipo == QLatin1String("J") || tipo == QLatin1String("C")) {
        PageControl->setVisible(true);
        for (QWidget *aba : {tsEmpresa, tsDadosGerais, tsAditivo, tsPafEcf, tsInformacoesGerais})
            mostrar(aba, true);
        mostrar(tsEmpresasAssociadas, cliente);
        // The contract tab is shown only if it is enabled, and that state is not decided here.
        mostrar(tsContrato, PageControl->isTabEnabled(PageControl->indexOf(tsContrato)));
        mostrar(tsPessoaFisica, false);
        // Every run comes back to the first tab of the layout, so ticking the client box also
        // moves the operator there.
        PageControl->setCurrentWidget(tsEmpresa);
        return;
    }
    // For a non-client the whole tab control disappears, and the visibility of its single tabs
    // need not be set.
    PageControl->setVisible(cliente);
    if (!cliente)
        return;
    for (QWidget *aba : {tsEmpresa, tsDadosGerais, tsAditivo, tsPafEcf, tsContrato})
        mostrar(aba, false);
    for (QWidget *aba : {tsPessoaFisica, tsInformacoesGerais, tsEmpresasAssociadas})
        mostrar(aba, true);
    PageControl->setCurrentWidget(tsPessoaFisica);
}

// Carries the chosen type into the row and fits the document's mask to it. The change may arrive
// before the dataset is open, in which case nothing is done.
void TfchPessoas::dbrgTipoChange()
{
    if (!FDQMestre || !FDQMestre->Active())
        return;
    const QString tipo = dbrgTipo->IndexByValue().toString();
    // Only a one-letter value is stored, so an empty choice does not erase the type. Outside edit
    // the row is left alone and just the tabs follow.
    if (FDQMestre->Editing() && tipo.size() == 1) {
        data::Field *f = FDQMestre->FieldByName(QStringLiteral("tipo"));
        if (f->AsString() != tipo)
            f->SetValue(tipo);
        // The mask for J has 2+3+3+4+2 = 14 digits, the other one 3+3+3+2 = 11.
        FDQMestre->FieldByName(QStringLiteral("cpfCnpj"))
            ->SetEditMask(tipo == QLatin1String("J") ? QStringLiteral("00\\.000\\.000\\/0000\\-00;0;_")
                                                     : QStringLiteral("000\\.000\\.000\\-00;0;_"));
    }
    PageControlLayout();
}

void TfchPessoas::dbcbClienteClick()
{
    PageControlLayout();
}

// Lets the responsible operator choose the client's tax regimes. Each check comes before the
// chooser opens, and giving up at any of them leaves the combos unchanged.
void TfchPessoas::btnGerarClick()
{
    const QVariant id = FDQMestre->FieldByName(QStringLiteral("idPessoa"))->Value();
    // A row without an id yet is refused with the same message, before the id is converted to a
    // number.
    if (!id.isValid() || !VerificaResponsavel(id.toLongLong(), IdOperadorLogado.trimmed().toLongLong())) {
        ExibirMensagem(QStringLiteral("Apenas o Responsável gerar Impostos."), Caption(), ui::MbIconError);
        return;
    }
    if (!EscolherRegimesDoCliente)
        return;
    // The chooser stores the client row.
    if (!ConferirAntesDeGravar())
        return;
    // The chooser receives and returns bare positions, so this order of federal, state, municipal
    // and personal is part of the agreement with it.
    std::array<TComboBoxEx2 *, 4> combos = {cbRegimeFederal, cbRegimeEstadual, cbRegimeMunicipal, cbRegimePessoal};
    std::array<int, 4> posicoes{};
    for (size_t i = 0; i < 4; ++i)
        posicoes[i] = combos[i]->ItemIndex();
    if (!EscolherRegimesDoCliente(this, posicoes))
        return;
    for (size_t i = 0; i < 4; ++i)
        combos[i]->SetItemIndex(posicoes[i]);
    // Storing may have taken the row out of edit, so it is opened again for the form to go on.
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
}

// One list serves two uses: true fills the place of birth, false the address.
void TfchPessoas::EscolherCidade(bool aNaturalidade)
{
    // The aliases in this SELECT are the keys read from the chosen line below, so they must be
    // changed together.
    const auto linha = EscolherNaListaAuxiliar(
        this, QStringLiteral("Lista auxiliar de Cidades"),
        {QStringLiteral("SELECT uf AS UF, cidade AS Cidade, codCidade AS `Cod. Cidade`"),
         QStringLiteral("FROM cidades"), QStringLiteral("WHERE (uf LIKE \"%%\" OR cidade LIKE \"%%\")"),
         QStringLiteral("ORDER BY uf, cidade")});
    if (!linha)
        return;
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    // Code, state and city name are written together from one line, so the three columns keep
    // naming the same city.
    FDQMestre->FieldByName(aNaturalidade ? QStringLiteral("codNaturalidade") : QStringLiteral("codCidade"))
        ->SetValue(linha->value(QStringLiteral("Cod. Cidade")));
    FDQMestre->FieldByName(aNaturalidade ? QStringLiteral("UfNatural") : QStringLiteral("uf"))
        ->SetValue(linha->value(QStringLiteral("UF")));
    FDQMestre->FieldByName(aNaturalidade ? QStringLiteral("CidadeNatural") : QStringLiteral("cidade"))
        ->SetValue(linha->value(QStringLiteral("Cidade")));
}

// Gives up the edit, closes the datasets and leaves the base class for last.
void TfchPessoas::FormClose()
{
    bAlvaraAlt = false;
    try {
        // An error here is shown but does not stop the closing, so the datasets are closed all the
        // same.
        AbandonarEdicao();
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemErro(e), Caption(), ui::MbIconError);
    }
    FecharDatasets();
    // Set only after the datasets are closed. An exception from FecharDatasets would leave it
    // false, the value FormCreate also starts with.
    bAlvaraAlt = true;
    TfchBase::FormClose();
}
