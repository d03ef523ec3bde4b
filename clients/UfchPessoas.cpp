// The client record's controls and tabs.
#include "UfchPessoas.h"

#include "ComboBoxEx2.h"
#include "DBCheckBoxEx.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "DBRadioGroupEx.h"
#include "DataSource.h"
#include "Query.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UListaMembros.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TEscolhaRegimes EscolherRegimesDoCliente;

namespace
{

// Makes an edit bound to a field of the current client. A read-only one also refuses the focus, so
// neither Tab nor a click stops on it; the city and state edits use this because their values come
// from a picker.
TDBEditEx *Edit(QWidget *aPai, const QString &aNome, const QString &aCampo, bool aSomenteLeitura = false)
{
    auto *e = new TDBEditEx(aPai);
    e->setObjectName(aNome);
    e->SetDataSource(DM1->dsPessoas);
    e->SetDataField(aCampo);
    if (aSomenteLeitura) {
        e->SetReadOnlyEx(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

// Like Edit, but for dates. The object name and the field name are separate arguments because they
// can differ, as with dtAbertura on the field dtNascimento.
TDBDateEditEx *Data(QWidget *aPai, const QString &aNome, const QString &aCampo)
{
    auto *d = new TDBDateEditEx(aPai);
    d->setObjectName(aNome);
    d->SetDataSource(DM1->dsPessoas);
    d->SetDataField(aCampo);
    return d;
}

TDBMemoEx *Memo(QWidget *aPai, const QString &aNome, const QString &aCampo)
{
    auto *m = new TDBMemoEx(aPai);
    m->setObjectName(aNome);
    m->SetDataSource(DM1->dsPessoas);
    m->SetDataField(aCampo);
    return m;
}

// The box stores the letters "S" and "N" and not a boolean. Queries depend on them: the firm
// picker of TfchEcfs looks for tpCredenciada = "S".
TDBCheckBoxEx *Marca(QWidget *aPai, const QString &aNome, const QString &aTexto, const QString &aCampo)
{
    auto *c = new TDBCheckBoxEx(aPai);
    c->setObjectName(aNome);
    c->setText(aTexto);
    c->SetValueChecked(QStringLiteral("S"));
    c->SetValueUnchecked(QStringLiteral("N"));
    c->SetDataSource(DM1->dsPessoas);
    c->SetDataField(aCampo);
    return c;
}

// Unlike Edit, Data, Memo and Marca, this sets no data source. Whoever uses such a combo has to
// load its lines and carry the chosen value to and from the record.
TComboBoxEx2 *Combo(QWidget *aPai, const QString &aNome)
{
    auto *c = new TComboBoxEx2(aPai);
    c->setObjectName(aNome);
    return c;
}

// Makes the button without any action; the click has to be connected separately.
QPushButton *BotaoPessoa(QWidget *aPai, const QString &aNome, const QString &aTexto)
{
    auto *b = new QPushButton(aTexto, aPai);
    b->setObjectName(aNome);
    return b;
}

// The tab widget becomes the owner of the page, so pages can be created without a parent. Tabs
// appear in the order of the calls, and the returned page is kept by the caller in its ts member.
QWidget *Aba(QTabWidget *aAbas, const QString &aNome, const QString &aTitulo, QWidget *aConteudo)
{
    aConteudo->setObjectName(aNome);
    aAbas->addTab(aConteudo, aTitulo);
    return aConteudo;
}

} // namespace

// The order of the steps matters. The company query exists before the grid that shows it, the
// layout exists before the controls that go into it, and the signals are connected once their
// senders have been created.
TfchPessoas::TfchPessoas(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Pessoas"));
    DBENumReg->SetDataSource(DM1->dsPessoas);
    DBENumReg->SetDataField(QStringLiteral("idPessoa"));

    // The form is the parent of the query and of its data source, so both are destroyed with it.
    zqEmpresas = new data::Query(this);
    zqEmpresas->setObjectName(QStringLiteral("zqEmpresas"));
    zqEmpresas->SetConnection(DM1->FDConnection);
    // Lists the companies in which the current person is a partner. EXISTS gives one row per
    // company even if socios holds the pair twice, where a join would repeat it. The LEFT JOIN
    // keeps companies whose city is not found, with empty state and city.
    zqEmpresas->SetSQL({QStringLiteral("SELECT p.idPessoa, p.tipo, p.razaoSocial, p.nomeFantasia, p.cpfCnpj, p.rgIe, "
                                       "p.im, p.logradouro, p.numero, p.bairro, p.cep, p.tel, p.cel, c.uf, c.cidade, "
                                       "p.status"),
                        QStringLiteral("FROM pessoas p"),
                        QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade"),
                        QStringLiteral("WHERE EXISTS (SELECT 1 FROM socios s WHERE s.idEmpresa = p.idPessoa "
                                       "AND s.idSocio = :idPessoa)"),
                        QStringLiteral("ORDER BY p.idPessoa")});
    // The :idPessoa parameter has the name of the master field, so the list is tied to the client
    // that is current in dsPessoas.
    zqEmpresas->SetMasterSource(DM1->dsPessoas);
    zqEmpresas->SetMasterFields(QStringLiteral("idPessoa"));
    dsEmpresas = new data::DataSource(this);
    dsEmpresas->SetDataSet(zqEmpresas);

    // Must be created before CriarIdentificacao, which takes the layout of Conteudo and adds its
    // grid to it.
    auto *l = new QVBoxLayout(Conteudo);
    l->setContentsMargins(0, 0, 0, 0);
    CriarIdentificacao(Conteudo);
    CriarAbas();
    // The stretch of 1 gives the spare height of the window to the tabs, while the identification
    // fields above keep theirs.
    l->addWidget(PageControl, 1);

    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(BtnCancel, [this](QObject *s) { BtnCancelClick(s); });
    // The connections dereference controls made in CriarIdentificacao and CriarAbas, so they
    // cannot move above those two calls.
    connect(dbrgTipo, &TDBRadioGroupEx::Change, this, [this] { Proteger([this] { dbrgTipoChange(); }); });
    // Qt emits clicked when the operator uses the box but not when the program calls setChecked,
    // so moving to another client does not count as a click.
    connect(dbcbCliente, &QCheckBox::clicked, this, [this] { Proteger([this] { dbcbClienteClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { Proteger([this] { btnGerarClick(); }); });
    // The argument tells the two cities apart: false for the button beside the address city, true
    // for the one beside the birthplace.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Proteger([this] { EscolherCidade(false); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Proteger([this] { EscolherCidade(true); }); });
    CriarConsultas();
    CriarFiltrosDeTeclas();
}

TfchPessoas::~TfchPessoas() = default;

QString TfchPessoas::Caption() const
{
    return windowTitle();
}

// Builds the part that stays visible above the tabs: kind, groups, names, documents, address and
// contact. The layout of aPai must be a QVBoxLayout, because the static_cast does not check it.
void TfchPessoas::CriarIdentificacao(QWidget *aPai)
{
    auto *g = new QGridLayout;
    static_cast<QVBoxLayout *>(aPai->layout())->addLayout(g);

    dbrgTipo = new TDBRadioGroupEx(aPai);
    dbrgTipo->setObjectName(QStringLiteral("dbrgTipo"));
    dbrgTipo->setTitle(QStringLiteral("Tipo do Cliente"));
    // The first text is what the operator sees, the second the letter kept in the field tipo.
    // Changing a letter here would leave existing records without a matching option.
    dbrgTipo->AddItem(QStringLiteral("Física"), QStringLiteral("F"));
    dbrgTipo->AddItem(QStringLiteral("Jurídica"), QStringLiteral("J"));
    dbrgTipo->AddItem(QStringLiteral("CAEPF"), QStringLiteral("C"));
    dbrgTipo->AddItem(QStringLiteral("Domestica"), QStringLiteral("D"));
    dbrgTipo->SetDataSource(DM1->dsPessoas);
    dbrgTipo->SetDataField(QStringLiteral("tipo"));

    // The four marks are separate fields, so one person can be a client and a supplier at the same
    // time. The kind above, in contrast, takes a single value.
    auto *grupo = new QGroupBox(QStringLiteral("Grupo"), aPai);
    dbcbCliente = Marca(grupo, QStringLiteral("dbcbCliente"), QStringLiteral("Cliente"), QStringLiteral("tpCliente"));
    dbcbFornecedor =
        Marca(grupo, QStringLiteral("dbcbFornecedor"), QStringLiteral("Fornecedor"), QStringLiteral("tpFornecedor"));
    dbcbFuncionario =
        Marca(grupo, QStringLiteral("dbcbFuncionario"), QStringLiteral("Funcionário"), QStringLiteral("tpFuncionario"));
    dbcbCredenciada =
        Marca(grupo, QStringLiteral("dbcbCredenciada"), QStringLiteral("Credenciado"), QStringLiteral("tpCredenciada"));
    auto *lg = new QVBoxLayout(grupo);
    for (QWidget *w : {dbcbCliente, dbcbFornecedor, dbcbFuncionario, dbcbCredenciada})
        lg->addWidget(w);

    auto *f = new QFormLayout;
    edtRazaoSocial = Edit(aPai, QStringLiteral("edtRazaoSocial"), QStringLiteral("razaoSocial"));
    edtNomeFantasia = Edit(aPai, QStringLiteral("edtNomeFantasia"), QStringLiteral("nomeFantasia"));
    DBEditEx3 = Edit(aPai, QStringLiteral("DBEditEx3"), QStringLiteral("cpfCnpj"));
    edtRgIe = Edit(aPai, QStringLiteral("edtRgIe"), QStringLiteral("rgIe"));
    // Status and classification are combos without a data source, so they do not follow the record
    // by themselves as the edits around them do.
    cbStatus = Combo(aPai, QStringLiteral("cbStatus"));
    cbClassificacao = Combo(aPai, QStringLiteral("cbClassificacao"));
    btnAtualizarDados =
        BotaoPessoa(aPai, QStringLiteral("btnAtualizarDados"), QStringLiteral("Atualizar Dados Cadastrais"));
    auto *doc = new QHBoxLayout;
    doc->addWidget(DBEditEx3, 1);
    doc->addWidget(new QLabel(QStringLiteral("RG/IE"), aPai));
    doc->addWidget(edtRgIe, 1);
    doc->addWidget(btnAtualizarDados);
    f->addRow(QStringLiteral("Razão Social"), edtRazaoSocial);
    f->addRow(QStringLiteral("Nome Fantasia"), edtNomeFantasia);
    f->addRow(QStringLiteral("CPF/CNPJ"), doc);
    auto *st = new QHBoxLayout;
    st->addWidget(cbStatus, 1);
    st->addWidget(new QLabel(QStringLiteral("Classificação"), aPai));
    st->addWidget(cbClassificacao, 1);
    f->addRow(QStringLiteral("Status"), st);

    // Address and contact.
    DBEditEx10 = Edit(aPai, QStringLiteral("DBEditEx10"), QStringLiteral("cep"));
    edtLogradouro = Edit(aPai, QStringLiteral("edtLogradouro"), QStringLiteral("logradouro"));
    edtNumero = Edit(aPai, QStringLiteral("edtNumero"), QStringLiteral("numero"));
    edtComplemento = Edit(aPai, QStringLiteral("edtComplemento"), QStringLiteral("complemento"));
    edtBairro = Edit(aPai, QStringLiteral("edtBairro"), QStringLiteral("bairro"));
    // State and city are shown but not typed here; the "..." button beside them opens the choice
    // of a city.
    edtUf = Edit(aPai, QStringLiteral("edtUf"), QStringLiteral("uf"), true);
    edtCidade = Edit(aPai, QStringLiteral("edtCidade"), QStringLiteral("cidade"), true);
    BitBtn1 = BotaoPessoa(aPai, QStringLiteral("BitBtn1"), QStringLiteral("..."));
    Button1 = BotaoPessoa(aPai, QStringLiteral("Button1"), QStringLiteral("Atualizar Endereço"));
    auto *end1 = new QHBoxLayout;
    end1->addWidget(DBEditEx10);
    end1->addWidget(Button1);
    end1->addWidget(new QLabel(QStringLiteral("Logradouro"), aPai));
    end1->addWidget(edtLogradouro, 2);
    end1->addWidget(new QLabel(QStringLiteral("Nº"), aPai));
    end1->addWidget(edtNumero);
    f->addRow(QStringLiteral("CEP"), end1);
    lblConsultaCep = new QLabel(aPai);
    lblConsultaCep->setObjectName(QStringLiteral("lblConsultaCep"));
    lblConsultaCep->setWordWrap(true);
    lblConsultaCep->setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; }"));
    // Starts hidden and without text, so the row stays blank until there is a message to show.
    // Word wrap lets a long message grow downwards and not widen the form.
    lblConsultaCep->hide();
    f->addRow(QString(), lblConsultaCep);
    auto *end2 = new QHBoxLayout;
    end2->addWidget(edtComplemento, 1);
    end2->addWidget(new QLabel(QStringLiteral("Bairro"), aPai));
    end2->addWidget(edtBairro, 1);
    end2->addWidget(new QLabel(QStringLiteral("UF"), aPai));
    end2->addWidget(edtUf);
    end2->addWidget(edtCidade, 1);
    end2->addWidget(BitBtn1);
    f->addRow(QStringLiteral("Complemento"), end2);
    edtTel = Edit(aPai, QStringLiteral("edtTel"), QStringLiteral("tel"));
    edtTel2 = Edit(aPai, QStringLiteral("edtTel2"), QStringLiteral("tel2"));
    edtCel = Edit(aPai, QStringLiteral("edtCel"), QStringLiteral("cel"));
    edtEmail = Edit(aPai, QStringLiteral("edtEmail"), QStringLiteral("email"));
    auto *fones = new QHBoxLayout;
    // The first entry has no label of its own because the form row is already called "Tel."; it
    // also spells out the pair type, which the compiler needs to deduce the list. The e-mail gets
    // twice the stretch of each phone number.
    for (auto [rotulo, w] : {std::pair<const char *, QWidget *>{nullptr, edtTel},
                             {"Tel. 2", edtTel2},
                             {"Cel.", edtCel},
                             {"E-mail", edtEmail}}) {
        if (rotulo)
            fones->addWidget(new QLabel(QString::fromUtf8(rotulo), aPai));
        fones->addWidget(w, w == edtEmail ? 2 : 1);
    }
    f->addRow(QStringLiteral("Tel."), fones);
    // The birthplace works like the address city: two read-only edits and a button that chooses
    // the city.
    edtUfNatural = Edit(aPai, QStringLiteral("edtUfNatural"), QStringLiteral("UfNatural"), true);
    edtCidadeNatural = Edit(aPai, QStringLiteral("edtCidadeNatural"), QStringLiteral("CidadeNatural"), true);
    BitBtn2 = BotaoPessoa(aPai, QStringLiteral("BitBtn2"), QStringLiteral("..."));
    auto *nat = new QHBoxLayout;
    nat->addWidget(edtUfNatural);
    nat->addWidget(edtCidadeNatural, 1);
    nat->addWidget(BitBtn2);
    f->addRow(QStringLiteral("Naturalidade"), nat);
    dbmObs = Memo(aPai, QStringLiteral("dbmObs"), QStringLiteral("obs"));
    dbmObs->setMaximumHeight(48);
    f->addRow(QStringLiteral("Obs."), dbmObs);

    g->addWidget(dbrgTipo, 0, 0);
    g->addWidget(grupo, 1, 0);
    // The fields span both rows of the grid, beside the kind and the groups. Together with the
    // column stretch below, extra width goes to the fields and not to the option boxes.
    g->addLayout(f, 0, 1, 2, 1);
    g->setColumnStretch(1, 1);
}

// Creates the sub-record lists first and the tabs after them, since the tab builders place those
// lists in their layouts. The order of the Aba calls is the order of the tabs on screen.
void TfchPessoas::CriarAbas()
{
    PageControl = new QTabWidget(Conteudo);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Shown or hidden with the client's kind: its place stays, so that the
    // fields above it never move under the operator's pointer.
    QSizePolicy politica = PageControl->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    PageControl->setSizePolicy(politica);
    // Has to precede the Aba calls below: lmAditivo, lmSocios and the other lists are given their
    // values here.
    CriarMembros();
    tsEmpresa = Aba(PageControl, QStringLiteral("tsEmpresa"), QStringLiteral("Empresa"), CriarAbaEmpresa());
    tsDadosGerais =
        Aba(PageControl, QStringLiteral("tsDadosGerais"), QStringLiteral("Dados Gerais"), CriarAbaDadosGerais());
    // Created without a parent, as are the other pages here; Aba hands the page to the tab widget,
    // which then owns it.
    auto *aditivo = new QWidget;
    (new QVBoxLayout(aditivo))->addWidget(lmAditivo);
    tsAditivo = Aba(PageControl, QStringLiteral("tsAditivo"), QStringLiteral("Aditivo"), aditivo);
    tsPafEcf = Aba(PageControl, QStringLiteral("tsPafEcf"), QStringLiteral("PAF-ECF"), CriarAbaPafEcf());
    // The grid gets its parent from the layout of its page two statements later. Its rows come
    // from zqEmpresas through dsEmpresas, created in the constructor.
    grdEmpresas = new TGradeDados;
    grdEmpresas->setObjectName(QStringLiteral("grdEmpresas"));
    grdEmpresas->SetDataSource(dsEmpresas);
    auto *empresas = new QWidget;
    (new QVBoxLayout(empresas))->addWidget(grdEmpresas);
    tsEmpresasAssociadas =
        Aba(PageControl, QStringLiteral("tsEmpresasAssociadas"), QStringLiteral("Empresas Associadas"), empresas);
    tsContrato = Aba(PageControl, QStringLiteral("tsContrato"), QStringLiteral("Contrato"), CriarAbaContrato());
    tsPessoaFisica =
        Aba(PageControl, QStringLiteral("tsPessoaFisica"), QStringLiteral("Pessoa Física"), CriarAbaPessoaFisica());
    tsInformacoesGerais = Aba(PageControl, QStringLiteral("tsInformacoesGerais"), QStringLiteral("Informações Gerais"),
                              CriarAbaInformacoesGerais());
    auto *parcelamentos = new QWidget;
    (new QVBoxLayout(parcelamentos))->addWidget(lmParcelamentos);
    tsParcelamentos =
        Aba(PageControl, QStringLiteral("tsParcelamentos"), QStringLiteral("Parcelamentos"), parcelamentos);
}

// Creates the nine sub-record lists from one table, so they share the same set-up. A new list
// needs an entry here and a place in one of the tabs.
void TfchPessoas::CriarMembros()
{
    // Lista is a reference to the member pointer, so assigning through it fills the member itself.
    // Classe is the name of the edit form as text, for example "TfchEcfs"; the compiler does not
    // check it, so a renamed form class has to be renamed in the table too.
    struct Def {
        TListaMembros *&Lista;
        data::DataSource *Fonte;
        const char *Classe, *Grade, *Add, *Edit, *Delete, *Rotulo, *Codigo;
        QStringList Descricao;
    };
    // Codigo need not be the key of the record: printers use the serial number and not codCaixa,
    // and amendments use numeroRegistro and not idAditivo.
    const Def defs[] = {
        {lmSocios,
         DM1->dsSocios,
         "TfchSocios",
         "dbgSocios",
         "btnObjetoAdd",
         "btnObjetoEdit",
         "btnObjetoDelete",
         "SOCIO",
         "idSocio",
         {"razaoSocial"}},
        {lmCnaes,
         DM1->dsCnaesPorPessoa,
         "TfchCnaesPorPessoa",
         "dbgCnaes",
         "btnCnaesAdd",
         "btnCnaesEdit",
         "btnCnaesDelete",
         "CNAE",
         "idCnae",
         {"descricao"}},
        {lmEcf,
         DM1->dsEcfs,
         "TfchEcfs",
         "dbgEcf",
         "btnEcfAdd",
         "btnEcfEdit",
         "btnEcfDelete",
         "ECF",
         "numSerie",
         {"modelo"}},
        {lmLaudos,
         DM1->dsLaudoPAFECF,
         "TfchLaudoPAFEcf",
         "dbgLaudos",
         "btnLaudosAdd",
         "btnLaudosEdit",
         "btnLaudosDelete",
         "LAUDO PAF-ECF",
         "numLaudo",
         {"desenvolvedora"}},
        {lmSenhas,
         DM1->dsSenhas,
         "TfchSenha",
         "dbgSenhas",
         "btnSenhasAdd",
         "btnSenhasEdit",
         "btnSenhasDelete",
         "SENHA",
         "idSenha",
         {"descricao"}},
        {lmDivisao,
         DM1->dsSociosLucros,
         "TfchSocioDivisao",
         "DBGrid3",
         "cxButton1",
         "cxButton2",
         "cxButton3",
         "DIVISAO DE LUCROS",
         "idSocio",
         {"razaoSocial"}},
        {lmSetores,
         DM1->dsSetoresPorPessoa,
         "TfchSetoresPorPessoa",
         "dbgSetores",
         "btnSetoresAdd",
         "btnSetoresEdit",
         "btnSetoresDelete",
         "SETOR",
         "idSetor",
         {"nome"}},
        {lmAditivo,
         DM1->dsAditivos,
         "TfchAditivo",
         "dbgAditivo",
         "btnAditivoAdd",
         "btnAditivoEdit",
         "btnAditivoDelete",
         "ADITIVO",
         "numeroRegistro",
         {"descricao"}},
        {lmParcelamentos,
         DM1->dsParcelamentos,
         "TfchParcelamento",
         "DBGrid2",
         "btnParcelamentosAdd",
         "btnParcelamentosEdit",
         "btnParcelamentosDelete",
         "PARCELAMENTOS",
         "idParcelamento",
         {"codParcelamento"}},
    };
    for (const Def &d : defs) {
        // The profit division is reached through its buttons only.
        const bool teclas = &d.Lista != &lmDivisao;
        d.Lista = new TListaMembros(this, d.Fonte, QString::fromLatin1(d.Classe), QString::fromLatin1(d.Grade),
                                    QString::fromLatin1(d.Add), QString::fromLatin1(d.Edit),
                                    QString::fromLatin1(d.Delete), teclas);
        // Label, code field and description fields are what the list has for naming a row. For a
        // printer they are "ECF", numSerie and modelo.
        d.Lista->RotuloDelecao = QString::fromUtf8(d.Rotulo);
        d.Lista->CampoCodigo = QString::fromLatin1(d.Codigo);
        d.Lista->CamposDescricao = d.Descricao;
        // A sub-record refers to its client, so GravarParaSubRegistro runs before one is added and
        // its answer goes back to the list.
        d.Lista->AntesDeAdicionar = [this] { return GravarParaSubRegistro(); };
    }
}

// Expects lmSocios and lmCnaes to exist already. The fields are built into a loose form layout
// first and placed at the end, once the partners' list has taken the top of the page.
QWidget *TfchPessoas::CriarAbaEmpresa()
{
    auto *w = new QWidget;
    auto *f = new QFormLayout;
    edtIm = Edit(w, QStringLiteral("edtIm"), QStringLiteral("im"));
    // The opening date of a company is kept in dtNascimento, the same field that the "Pessoa
    // Física" tab shows as the birth date. Changing one changes the other.
    dtAbertura = Data(w, QStringLiteral("dtAbertura"), QStringLiteral("dtNascimento"));
    edtNirc = Edit(w, QStringLiteral("edtNirc"), QStringLiteral("nirc"));
    dtNircData = Data(w, QStringLiteral("dtNircData"), QStringLiteral("nircData"));
    edtCapital = Edit(w, QStringLiteral("edtCapital"), QStringLiteral("capital"));
    dtAtividade = Data(w, QStringLiteral("dtAtividade"), QStringLiteral("dtAtividade"));
    edtCei = Edit(w, QStringLiteral("edtCei"), QStringLiteral("cei"));
    edtNire = Edit(w, QStringLiteral("edtNire"), QStringLiteral("nire"));
    edtAreaAlvara = Edit(w, QStringLiteral("edtAreaAlvara"), QStringLiteral("areaAlvara"));
    // The area is given with two decimal places.
    edtAreaAlvara->SetDecimais(2);
    f->addRow(QStringLiteral("Ins. Municipal"), edtIm);
    f->addRow(QStringLiteral("Dt. Abertura"), dtAbertura);
    f->addRow(QStringLiteral("NIRC"), edtNirc);
    f->addRow(QStringLiteral("Dt. NIRC"), dtNircData);
    f->addRow(QStringLiteral("Capital"), edtCapital);
    f->addRow(QStringLiteral("Dt. Atividade"), dtAtividade);
    f->addRow(QStringLiteral("CEI"), edtCei);
    f->addRow(QStringLiteral("NIRE"), edtNire);
    f->addRow(QStringLiteral("Área M2"), edtAreaAlvara);
    cbRegimeFederal = Combo(w, QStringLiteral("cbRegimeFederal"));
    cbRegimeEstadual = Combo(w, QStringLiteral("cbRegimeEstadual"));
    cbRegimeMunicipal = Combo(w, QStringLiteral("cbRegimeMunicipal"));
    cbRegimePessoal = Combo(w, QStringLiteral("cbRegimePessoal"));
    // Regimes are chosen only through "Gerar".
    for (TComboBoxEx2 *c : {cbRegimeFederal, cbRegimeEstadual, cbRegimeMunicipal, cbRegimePessoal})
        c->setEnabled(false);
    // The click is connected in the constructor, after the tabs have been built.
    btnGerar = BotaoPessoa(w, QStringLiteral("btnGerar"), QStringLiteral("Gerar"));
    f->addRow(QStringLiteral("Regime Federal"), cbRegimeFederal);
    f->addRow(QStringLiteral("Regime Estadual"), cbRegimeEstadual);
    f->addRow(QStringLiteral("Regime Municipal"), cbRegimeMunicipal);
    f->addRow(QStringLiteral("Regime Pessoal"), cbRegimePessoal);
    f->addRow(QString(), btnGerar);
    grdImpostos = new TGradeDados(w);
    grdImpostos->setObjectName(QStringLiteral("grdImpostos"));
    grdImpostos->SetDataSource(DM1->dsImpostosPorPessoa);
    // The partners' nine columns take the tab's whole width (beside the
    // company's fields they ran off a 1366-pixel screen); the fields, the
    // taxes and the activity codes share the line under them.
    auto *l = new QVBoxLayout(w);
    l->addWidget(lmSocios, 1);
    auto *baixo = new QHBoxLayout;
    // Added without a stretch, the fields keep their natural width; the taxes and the activity
    // codes have 1 each and share the rest equally.
    baixo->addLayout(f);
    auto *impostos = new QVBoxLayout;
    impostos->addWidget(new QLabel(QStringLiteral("Impostos"), w));
    impostos->addWidget(grdImpostos, 1);
    baixo->addLayout(impostos, 1);
    baixo->addWidget(lmCnaes, 1);
    // With 1 for the partners and 2 for this line, spare height is divided one third to two
    // thirds.
    l->addLayout(baixo, 2);
    return w;
}

// Arranges four blocks in a grid: the fields and the passwords on top, the sectors and the profit
// division below. The three lists must have been created by CriarMembros.
QWidget *TfchPessoas::CriarAbaDadosGerais()
{
    auto *w = new QWidget;
    dbmServicos = Memo(w, QStringLiteral("dbmServicos"), QStringLiteral("servicos"));
    dtEntrada = Data(w, QStringLiteral("dtEntrada"), QStringLiteral("dtEntrada"));
    dtBaixa = Data(w, QStringLiteral("dtBaixa"), QStringLiteral("dtBaixa"));
    dtSaida = Data(w, QStringLiteral("dtSaida"), QStringLiteral("dtSaida"));
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Serviços/Responsáveis"), dbmServicos);
    f->addRow(QStringLiteral("Dt. Entrada"), dtEntrada);
    f->addRow(QStringLiteral("Dt. Baixa"), dtBaixa);
    f->addRow(QStringLiteral("Dt. Saída"), dtSaida);
    auto *g = new QGridLayout(w);
    g->addLayout(f, 0, 0);
    g->addWidget(lmSenhas, 0, 1);
    g->addWidget(lmSetores, 1, 0);
    g->addWidget(lmDivisao, 1, 1);
    return w;
}

// The joining date keeps its own height at the top, and the printers and the reports share what
// remains in equal parts.
QWidget *TfchPessoas::CriarAbaPafEcf()
{
    auto *w = new QWidget;
    dtAdesao = Data(w, QStringLiteral("dtAdesao"), QStringLiteral("dtAdesao"));
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Dt. Adesão"), dtAdesao);
    auto *l = new QVBoxLayout(w);
    l->addLayout(f);
    l->addWidget(lmEcf, 1);
    l->addWidget(lmLaudos, 1);
    return w;
}

QWidget *TfchPessoas::CriarAbaContrato()
{
    auto *w = new QWidget;
    edtContratoValor = Edit(w, QStringLiteral("edtContratoValor"), QStringLiteral("contratoValor"));
    // The control is called dtContrato but the field is contratoData; code that looks up the field
    // has to use the second name.
    dtContrato = Data(w, QStringLiteral("dtContrato"), QStringLiteral("contratoData"));
    edtContratoNumero = Edit(w, QStringLiteral("edtContratoNumero"), QStringLiteral("contratoNumero"));
    // The price range is a combo without a data source, unlike the other controls of this tab,
    // which read and write the client's record directly.
    cbFaixaPreco = Combo(w, QStringLiteral("cbFaixaPreco"));
    dbcbAdicional =
        Marca(w, QStringLiteral("dbcbAdicional"), QStringLiteral("Tem Adicional?"), QStringLiteral("adicional"));
    auto *f = new QFormLayout(w);
    f->addRow(QStringLiteral("Valor"), edtContratoValor);
    f->addRow(QStringLiteral("Data"), dtContrato);
    f->addRow(QStringLiteral("Número"), edtContratoNumero);
    f->addRow(QStringLiteral("Faixa de Preço"), cbFaixaPreco);
    f->addRow(QString(), dbcbAdicional);
    return w;
}

QWidget *TfchPessoas::CriarAbaPessoaFisica()
{
    auto *w = new QWidget;
    // Shares the field dtNascimento with dtAbertura of the "Empresa" tab, so there is one stored
    // date for both kinds of client.
    dtNascimento = Data(w, QStringLiteral("dtNascimento"), QStringLiteral("dtNascimento"));
    cbEstadoCivil = Combo(w, QStringLiteral("cbEstadoCivil"));
    // NIRE and CEI are also second controls on fields of the "Empresa" tab. They need their own
    // names and members because a widget can sit on just one page.
    edtNirePf = Edit(w, QStringLiteral("edtNirePf"), QStringLiteral("nire"));
    edtCeiPf = Edit(w, QStringLiteral("edtCeiPf"), QStringLiteral("cei"));
    auto *f = new QFormLayout(w);
    f->addRow(QStringLiteral("Dt. Nascimento"), dtNascimento);
    f->addRow(QStringLiteral("Estado Civil"), cbEstadoCivil);
    f->addRow(QStringLiteral("NIRE"), edtNirePf);
    f->addRow(QStringLiteral("CEI"), edtCeiPf);
    return w;
}

// Returns a tab widget that becomes a page of the outer one, with the licences and the obligations
// as inner tabs. The caller's Aba names this inner tab widget tsInformacoesGerais and takes
// ownership of it.
QWidget *TfchPessoas::CriarAbaInformacoesGerais()
{
    auto *abas = new QTabWidget;
    auto *alvaras = CriarAbaAlvaras();
    // The inner pages are added without Aba, so their names are set by hand. No ts member is
    // assigned here for them; they can be found by object name.
    alvaras->setObjectName(QStringLiteral("tsAlvaras"));
    abas->addTab(alvaras, QStringLiteral("Alvarás"));
    grdObrigacoes = new TGradeDados;
    grdObrigacoes->setObjectName(QStringLiteral("grdObrigacoes"));
    // The obligations come from a data source of DM1, so this tab needs no query of its own on the
    // form.
    grdObrigacoes->SetDataSource(DM1->dsObrigacoesPorPessoa);
    auto *obrigacoes = new QWidget;
    obrigacoes->setObjectName(QStringLiteral("tsObrigacoes"));
    (new QVBoxLayout(obrigacoes))->addWidget(grdObrigacoes);
    abas->addTab(obrigacoes, QStringLiteral("Obrigações"));
    return abas;
}
