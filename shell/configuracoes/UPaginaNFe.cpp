/*
 * Edits the invoice emitter, its folders, its timing and the NFC-e data, which are kept in two
 * places. Folder paths, main CNAE, token and CSC are edits bound to the office row; most other
 * values pass through GetConfig and SetConfig, and the environment code is copied to the row by
 * hand. Preparar must fill the combo lists before Carregar selects entries in them, and
 * GravarBanco writes the choices back. The emitter choice decides which controls can be used, so
 * Carregar applies that state as soon as the choice is read. The import button fills the folder
 * columns from a UniNFe configuration file.
 */
#include "UPaginaNFe.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DataSet.h"
#include "EditNumericEx.h"
#include "Field.h"
#include "Prompt.h"
#include "RadioGroupEX.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"
#include "UString.h"

#include <QFile>
#include <QXmlStreamReader>

using namespace cfglayout;

namespace
{

// Group names shared by Carregar and GravarBanco; a value saved under one group is not found under
// the other.
const QString kNFe = QStringLiteral("NFe");
const QString kNFCe = QStringLiteral("NFCe");

} // namespace

TPaginaNFe::TPaginaNFe(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsNFe")
{
    auto *f = new QFormLayout(this);
    rgEmissorNFe = Novo<TRadioGroupEx>(this, "rgEmissorNFe");
    rgEmissorNFe->setTitle(QStringLiteral("Emissor NFe"));
    // The order matters: the position is what EmissorNFe stores, and rgEmissorNFeClick tests it as
    // 0, 1 and 2. New emitters belong at the end.
    for (const char *item : {"Próprio", "UniNFe", "Monitor"})
        rgEmissorNFe->AddItem(QString::fromUtf8(item));
    f->addRow(rgEmissorNFe);
    DBEditEx3 = ComBotao<TDBEditEx>(f, QStringLiteral("CNAE Principal"), "DBEditEx3", BitBtn9, "BitBtn9");
    cbAmbiente = Linha<TComboBoxEx2>(f, QStringLiteral("Ambiente"), "cbAmbiente");
    // This row also hands back its label, because rgEmissorNFeClick changes the caption with the
    // emitter.
    dbeNfeAguardando = ComBotao<TDBEditEx>(f, QStringLiteral("Aguardando"), "dbeNfeAguardando", btnAgardando,
                                           "btnAgardando", QStringLiteral("..."), &lblAguardando);
    dbeNfeEnviar = ComBotao<TDBEditEx>(f, QStringLiteral("Enviar"), "dbeNfeEnviar", btnEnviar, "btnEnviar");
    dbeNfeEnviadas = ComBotao<TDBEditEx>(f, QStringLiteral("Enviadas"), "dbeNfeEnviadas", btnEnviadas, "btnEnviadas");
    dbeNfeRetorno = ComBotao<TDBEditEx>(f, QStringLiteral("Retorno"), "dbeNfeRetorno", btnRetorno, "btnRetorno");
    dbeNfeRecusadas =
        ComBotao<TDBEditEx>(f, QStringLiteral("Recusadas"), "dbeNfeRecusadas", btnRecusadas, "btnRecusadas");
    edtPrasoCancelamento = Linha<TEditNumericEx>(f, QStringLiteral("Prazo cancel. (hs)"), "edtPrasoCancelamento");
    edtPrasoCancelamento->SetInteiro(true);
    edtFormatoSubPastas = Linha<TEditCaixaLivre>(f, QStringLiteral("Formato Pasta"), "edtFormatoSubPastas");
    btnImportarConfigUniNfe =
        Botao(this, QStringLiteral("Importar Configurações do UniNFe"), "btnImportarConfigUniNfe");
    f->addRow(btnImportarConfigUniNfe);

    QGroupBox *impostos = nullptr;
    QFormLayout *g = Grupo(f, impostos, QStringLiteral("Informar impostos de saída manualmente para:"), "gbImpostos");
    // The box is parented to the widget that owns the layout, so one placed in a group is enabled
    // and disabled together with that group.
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
    // The group is kept in a member, unlike the other two, because cbNFCeClick switches it on and
    // off.
    QFormLayout *n = Grupo(f, gbNFCe, QStringLiteral("NFC-e"), "gbNFCe");
    dbeNFCeIdToken = Linha<TDBEditEx>(n, QStringLiteral("Id Token"), "dbeNFCeIdToken");
    dbeNFCeCSC = Linha<TDBEditEx>(n, QStringLiteral("CSC"), "dbeNFCeCSC");
    cbNatOp = Linha<TComboBoxEx2>(n, QStringLiteral("Natureza de Operação"), "cbNatOp");
    lblNatOpAusente = Novo<QLabel>(gbNFCe, "lblNatOpAusente");
    lblNatOpAusente->setWordWrap(true);
    lblNatOpAusente->hide();
    n->addRow(lblNatOpAusente);

    QGroupBox *retorno = nullptr;
    QFormLayout *r = Grupo(f, retorno, QStringLiteral("Retorno de Envio de NFe"), "gbRetornoEnvio");
    cbAjustarAguardar = caixa(r, QStringLiteral("Ajustar Automaticamente prop. \"Aguardar\""), "cbAjustarAguardar");
    // The first number in each of these four calls equals the default that Carregar uses for the
    // same setting; change them together.
    seAguardarConsulta = Spin(r, QStringLiteral("Aguardar"), "seAguardarConsulta", 1500, 300000);
    seTentativaEmissao = Spin(r, QStringLiteral("Tentativas"), "seTentativaEmissao", 4, 20);
    seIntervaloEmissao = Spin(r, QStringLiteral("Intervalo"), "seIntervaloEmissao", 1500, 30000);
    seTimeOut = Spin(r, QStringLiteral("TimeOut"), "seTimeOut", 30000, 300000);
    cbVersaoNFe = Linha<TComboBoxEx2>(f, QStringLiteral("Versão NFCe"), "cbVersaoNFe");
    cbSSLType = Linha<TComboBoxEx2>(f, QStringLiteral("SSL Type"), "cbSSLType");

    // Binding each edit to its column is all the loading and saving these values need here. A new
    // folder edit has to be added to this list as well as to the list of folder buttons below.
    const QList<QPair<TDBEditEx *, const char *>> edits = {
        {DBEditEx3, "cnae"},         {dbeNfeAguardando, "aguardando"},
        {dbeNfeEnviar, "enviar"},    {dbeNfeEnviadas, "enviadas"},
        {dbeNfeRetorno, "retorno"},  {dbeNfeRecusadas, "recusadas"},
        {dbeNFCeIdToken, "idToken"}, {dbeNFCeCSC, "csc"},
    };
    for (const auto &[edit, campo] : edits) {
        edit->SetDataSource(DM1->dsEmpresa);
        edit->SetDataField(QString::fromLatin1(campo));
    }

    // Carregar calls this handler and cbNFCeClick itself. For the check box that is required,
    // since clicked is emitted for user actions and not for setChecked.
    connect(rgEmissorNFe, &TRadioGroupEx::Change, this, [this] { rgEmissorNFeClick(); });
    connect(cbNFCe, &QCheckBox::clicked, this, [this] { cbNFCeClick(); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { Tentar([this] { BitBtn9Click(); }); });
    connect(btnImportarConfigUniNfe, &QPushButton::clicked, this,
            [this] { Tentar([this] { btnImportarConfigUniNfeClick(); }); });
    const QList<QPair<QPushButton *, QPair<const char *, const char *>>> pastas = {
        {btnAgardando, {"Selecionar pasta para NFEs aguardando envio.", "aguardando"}},
        {btnEnviar, {"Selecionar pasta para NFEs a enviar.", "enviar"}},
        {btnEnviadas, {"Selecionar pasta para NFEs enviadas.", "enviadas"}},
        {btnRetorno, {"Selecionar pasta retorno.", "retorno"}},
        {btnRecusadas, {"Selecionar pasta para recusa de NFEs.", "recusadas"}},
    };
    for (const auto &[botao, alvo] : pastas) {
        // Both strings are captured by value below, because these locals are gone by the time a
        // button is clicked.
        const QString titulo = QString::fromUtf8(alvo.first), coluna = QString::fromLatin1(alvo.second);
        connect(botao, &QPushButton::clicked, this,
                [this, titulo, coluna] { Tentar([&] { EscolherPasta(titulo, coluna); }); });
    }
}

// Fills the combo lists. Carregar looks up codes in the items of cbAmbiente and cbNatOp, so with
// empty lists nothing could be matched.
void TPaginaNFe::Preparar()
{
    cbAmbiente->SetItems({QStringLiteral("[1] Produção"), QStringLiteral("[2] Homologação")});
    // The result is remembered because GravarBanco must know whether the combo shows a real list
    // before it stores anything from it.
    FNatOpDisponivel = PrepararListaBanco(
        cbNatOp, lblNatOpAusente,
        [this] {
            return MontaListaCombo(
                Conexao(), QStringLiteral("SELECT * FROM nat_op WHERE tipo= \"S\" ORDER BY descricao"),
                QStringLiteral("idNatOp"), QStringLiteral("descricao"), QStringLiteral("Sem Nat. Op."));
        },
        QStringLiteral("naturezas de operação"), QStringLiteral("nat_op"),
        QStringLiteral("A natureza de operação gravada é mantida e as demais configurações da NFC-e são salvas "
                       "normalmente."));
    // This list and the next are saved by position, so inserting or reordering entries would
    // change the meaning of stored settings. For example, SSLType 5 is LT_TLSv1_2 and VersaoNFe 1
    // is 4.00.
    cbVersaoNFe->SetItems({QStringLiteral("3.10"), QStringLiteral("4.00")});
    cbSSLType->SetItems({QStringLiteral("LT_all"), QStringLiteral("LT_SSLv2"), QStringLiteral("LT_SSLv3"),
                         QStringLiteral("LT_TLSv1"), QStringLiteral("LT_TLSv1_1"), QStringLiteral("LT_TLSv1_2"),
                         QStringLiteral("LT_TLSv1_3"), QStringLiteral("LT_SSHv2")});
}

void TPaginaNFe::Carregar()
{
    data::Connection &c = Conexao();
    const auto logico = [&c](const QString &grupo, const char *chave, bool padrao) {
        return cfg::TextoParaLogico(
            GetConfig(grupo, QString::fromLatin1(chave), cfg::LogicoParaTexto(padrao), c).toString());
    };
    // Reads a whole number by way of its text. A stored value that is not a number becomes 0, not
    // the default, which applies when the setting is absent.
    const auto numero = [&c](const char *chave, int padrao) {
        return GetConfig(kNFe, QString::fromLatin1(chave), padrao, c).toString().toInt();
    };
    rgEmissorNFe->SetItemIndex(numero("EmissorNFe", 0));
    // Applies the enabled and read-only states even if setting the index did not change the
    // choice.
    rgEmissorNFeClick();
    // The environment is stored as the code in brackets, so it is looked up by code and not used
    // as an index.
    cbAmbiente->SetItemIndex(IndiceDoCodigo(cbAmbiente->Items(), Mestre().FieldByName("ambiente")->AsString()));
    edtPrasoCancelamento->SetValue(
        GetConfig(QStringLiteral("InfoGeral"), QStringLiteral("PrasoCancelamento"), 120, c).toString().toDouble());
    edtFormatoSubPastas->setText(
        GetConfig(QStringLiteral("InfoGeral"), QStringLiteral("FormatoSubPastas"), QStringLiteral("yyyymm"), c)
            .toString());
    // The keys do not follow one pattern: PIS, COFINS and IPI use "SaidaPis", "SaidaCofins" and
    // "SaidaIpi" without the "Imp" prefix. The table in GravarBanco has to use the same spellings.
    cbImpSaidaIcms->setChecked(logico(kNFe, "ImpSaidaIcms", false));
    cbImpSaidaICmsSt->setChecked(logico(kNFe, "ImpSaidaICmsSt", false));
    cbImpSaidaFCP->setChecked(logico(kNFe, "ImpSaidaFcp", false));
    cbImpSaidaFCPSt->setChecked(logico(kNFe, "ImpSaidaFcpSt", false));
    cbImpSaidaFCPStRet->setChecked(logico(kNFe, "ImpSaidaFcpStRet", false));
    cbImpSaidaPis->setChecked(logico(kNFe, "SaidaPis", false));
    cbImpSaidaCofins->setChecked(logico(kNFe, "SaidaCofins", false));
    cbImpSaidaIpi->setChecked(logico(kNFe, "SaidaIpi", false));
    cbNFCe->setChecked(logico(kNFCe, "ativado", false));
    // Brings the group's enabled state in line with the value just loaded.
    cbNFCeClick();
    cbNatOp->SetItemIndex(
        IndiceDoCodigo(cbNatOp->Items(), GetConfig(kNFCe, QStringLiteral("natOp"), 0, c).toString(), 0));
    cbAjustarAguardar->setChecked(logico(kNFe, "AjustarAguardarEmissao", true));
    seAguardarConsulta->SetValue(numero("AguardarEmissao", 1500));
    seTentativaEmissao->SetValue(numero("TentativaEmissao", 4));
    seIntervaloEmissao->SetValue(numero("IntervaloEmissao", 1500));
    seTimeOut->SetValue(numero("TimeOut", 30000));
    cbVersaoNFe->SetItemIndex(numero("VersaoNFe", 1));
    cbSSLType->SetItemIndex(numero("SSLType", 5));
}

// Sends the settings through the save's connection and the environment into the office row. The
// bound edits are not handled here, as they write to their own columns.
void TPaginaNFe::GravarBanco(TGravacaoConfiguracao &g)
{
    data::Connection &c = g.Conexao;
    SetConfig(kNFe, QStringLiteral("EmissorNFe"), rgEmissorNFe->ItemIndex(), c);
    // With nothing selected the column is cleared, so "no environment chosen" stays distinct from
    // a real code.
    if (cbAmbiente->currentIndex() < 0)
        Mestre().FieldByName("ambiente")->Clear();
    else
        Mestre().FieldByName("ambiente")->SetAsString(ExtrairCodigo(cbAmbiente->currentText()));
    // Pairs each key with its box. Keys must match those read in Carregar, or a box would appear
    // to lose its state after saving.
    const QList<QPair<const char *, QCheckBox *>> impostos = {
        {"ImpSaidaIcms", cbImpSaidaIcms}, {"ImpSaidaICmsSt", cbImpSaidaICmsSt},
        {"SaidaPis", cbImpSaidaPis},      {"SaidaCofins", cbImpSaidaCofins},
        {"SaidaIpi", cbImpSaidaIpi},      {"ImpSaidaFcpSt", cbImpSaidaFCPSt},
        {"ImpSaidaFcp", cbImpSaidaFCP},   {"ImpSaidaFcpStRet", cbImpSaidaFCPStRet},
    };
    for (const auto &[chave, caixa] : impostos)
        SetConfig(kNFe, QString::fromLatin1(chave), caixa->isChecked(), c);
    // The editor holds a double, while the setting is stored as a whole number.
    SetConfig(QStringLiteral("InfoGeral"), QStringLiteral("PrasoCancelamento"), qRound(edtPrasoCancelamento->Value()),
              c);
    SetConfig(QStringLiteral("InfoGeral"), QStringLiteral("FormatoSubPastas"), edtFormatoSubPastas->text(), c);
    SetConfig(kNFCe, QStringLiteral("ativado"), cbNFCe->isChecked(), c);
    if (FNatOpDisponivel) {
        // Position 0 and no selection both store "0", the same value Carregar assumes when the
        // setting is missing. Other entries store their code, so the table's order by description
        // can change freely.
        const QString natOp =
            cbNatOp->currentIndex() <= 0 ? QStringLiteral("0") : ExtrairCodigo(cbNatOp->currentText());
        SetConfig(kNFCe, QStringLiteral("natOp"), natOp, c);
    }
    SetConfig(kNFe, QStringLiteral("AjustarAguardarEmissao"), cbAjustarAguardar->isChecked(), c);
    SetConfig(kNFe, QStringLiteral("AguardarEmissao"), int(seAguardarConsulta->Value()), c);
    SetConfig(kNFe, QStringLiteral("TentativaEmissao"), int(seTentativaEmissao->Value()), c);
    SetConfig(kNFe, QStringLiteral("IntervaloEmissao"), int(seIntervaloEmissao->Value()), c);
    SetConfig(kNFe, QStringLiteral("TimeOut"), int(seTimeOut->Value()), c);
    // Positions are stored here, in contrast to the environment and natOp, which store codes.
    SetConfig(kNFe, QStringLiteral("VersaoNFe"), cbVersaoNFe->currentIndex(), c);
    SetConfig(kNFe, QStringLiteral("SSLType"), cbSSLType->currentIndex(), c);
}

// Sets what can be edited for each emitter. With 0 the waiting, sending and refused folders are
// locked and the timing controls are open. With 1 those folders, the subfolder format and the
// import are open. With 2 waiting and sending are open, but refused, format and import are not.
// Token and CSC can be edited with 0 alone. Locked values are still saved by GravarBanco.
void TPaginaNFe::rgEmissorNFeClick()
{
    const int emissor = rgEmissorNFe->ItemIndex();
    const bool proprio = emissor == 0, uniNFe = emissor == 1;
    dbeNfeAguardando->SetReadOnlyEx(proprio);
    dbeNfeEnviar->SetReadOnlyEx(proprio);
    dbeNfeRecusadas->SetReadOnlyEx(!uniNFe);
    btnAgardando->setEnabled(!proprio);
    btnEnviar->setEnabled(!proprio);
    btnEnviadas->setEnabled(true);
    btnRetorno->setEnabled(true);
    btnRecusadas->setEnabled(uniNFe);
    edtFormatoSubPastas->setEnabled(uniNFe);
    btnImportarConfigUniNfe->setEnabled(uniNFe);
    dbeNFCeIdToken->SetReadOnlyEx(!proprio);
    dbeNFCeCSC->SetReadOnlyEx(!proprio);
    // Only the caption changes for emitter 2; the edit stays bound to the same "aguardando"
    // column.
    lblAguardando->setText(emissor == 2 ? QStringLiteral("XML Temporário") : QStringLiteral("Aguardando"));
    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it from different widget classes.
    for (QWidget *w : {static_cast<QWidget *>(cbAjustarAguardar), static_cast<QWidget *>(seAguardarConsulta),
                       static_cast<QWidget *>(seTentativaEmissao), static_cast<QWidget *>(seIntervaloEmissao),
                       static_cast<QWidget *>(seTimeOut), static_cast<QWidget *>(cbSSLType)})
        w->setEnabled(proprio);
}

void TPaginaNFe::cbNFCeClick()
{
    // Disabling the group disables everything inside it. Token and CSC also have a read-only state
    // set by rgEmissorNFeClick, so editing them needs both NFC-e switched on and emitter 0.
    gbNFCe->setEnabled(cbNFCe->isChecked());
}

void TPaginaNFe::BitBtn9Click()
{
    const QString valor = EscolherCnae(QStringLiteral("ID"));
    // Writes to the column that DBEditEx3 is bound to; an empty answer leaves the current CNAE as
    // it was.
    if (!valor.isEmpty())
        Editar().FieldByName("cnae")->SetAsString(valor);
}

// Works in three stages: choose and check the file, read all of its values, then change the row.
// Each early return or exception comes before Editar(), so a refused or broken file leaves the
// office row untouched.
void TPaginaNFe::btnImportarConfigUniNfeClick()
{
    ui::PromptRequest q;
    q.Kind = ui::PromptKind::OpenFile;
    q.Caption = QStringLiteral("Arquivo de configuração do UNI NFe");
    q.Value = QStringLiteral("UniNfeConfig.xml");
    q.Filter = QStringLiteral("UniNfeConfig|UniNfeConfig.xml");
    const ui::PromptAnswer a = ui::Prompts().Ask(q);
    if (a.Button != ui::IdOk || a.Value.isEmpty())
        return;
    // The check looks at the chosen path, not at the file's contents: the office's cnpj must occur
    // in it exactly as the row stores it.
    if (!a.Value.contains(Mestre().FieldByName("cnpj")->AsString())) {
        ExibirMensagem(QStringLiteral("O arquivo selecionado não pertence a esta empresa."), Legenda(),
                       ui::MbIconInformation);
        return;
    }
    QFile arquivo(a.Value);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Não foi possível abrir " + a.Value + ": " + arquivo.errorString()).toStdString());
    // The text of the document element's children, by name.
    QHash<QString, QString> valores;
    QXmlStreamReader xml(&arquivo);
    // Depth of open elements: the document element is 1 and its children are 2, the only level
    // that is collected.
    int nivel = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++nivel;
            if (nivel == 2) {
                const QString nome = xml.name().toString();
                // This call reads up to and including the child's end tag, so the loop never sees
                // that tag and the level is lowered by hand below. Without that, the next sibling
                // would count as level 3 and be skipped. Text of nested elements is joined in, and
                // a repeated name keeps its last value.
                valores.insert(nome, xml.readElementText(QXmlStreamReader::IncludeChildElements));
                --nivel;
            }
        } else if (xml.isEndElement()) {
            --nivel;
        }
    }
    // atEnd() is also true after a parse error, so the loop ends normally and the error has to be
    // checked here, before any value is used.
    if (xml.hasError())
        throw std::runtime_error(("Arquivo XML inválido: " + xml.errorString()).toStdString());
    data::DataSet &m = Editar();
    const auto definir = [&m](const char *coluna, const QString &valor) {
        m.FieldByName(QString::fromLatin1(coluna))->SetAsString(valor);
    };
    // One sent folder supplies three columns: "C:\nfe\Enviado" gives
    // "C:\nfe\Enviado\EmProcessamento\" for waiting and "C:\nfe\Enviado\Autorizados\" for both
    // "arquivadas" and "enviadas".
    const QString enviado = valores.value(QStringLiteral("PastaXmlEnviado"));
    definir("aguardando", enviado + QStringLiteral("\\EmProcessamento\\"));
    // No edit on this page is bound to "arquivadas", so this change is not visible here.
    definir("arquivadas", enviado + QStringLiteral("\\Autorizados\\"));
    definir("enviar", valores.value(QStringLiteral("PastaXmlEnvio")) + QStringLiteral("\\"));
    definir("enviadas", enviado + QStringLiteral("\\Autorizados\\"));
    definir("retorno", valores.value(QStringLiteral("PastaXmlRetorno")) + QStringLiteral("\\"));
    definir("recusadas", valores.value(QStringLiteral("PastaXmlErro")) + QStringLiteral("\\"));
    QString formato = valores.value(QStringLiteral("diretorioSalvarComo"));
    // Each letter is expanded on its own, in either case: "AM" becomes "yyyymm", the same form as
    // the default in Carregar, and "A\M\D" becomes "yyyy\mm\dd". No replacement introduces a
    // letter that a later step looks for.
    formato.replace(QStringLiteral("A"), QStringLiteral("yyyy"), Qt::CaseInsensitive);
    formato.replace(QStringLiteral("M"), QStringLiteral("mm"), Qt::CaseInsensitive);
    formato.replace(QStringLiteral("D"), QStringLiteral("dd"), Qt::CaseInsensitive);
    // Unlike the folders, the format only goes into the edit here; it is stored when GravarBanco
    // runs.
    edtFormatoSubPastas->setText(formato.toLower());
}
