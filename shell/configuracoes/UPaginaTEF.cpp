/*
 * Edits the card-terminal settings, split between the workstation's configuration file and keys in
 * the database. Carregar reads both sources; saving goes through GravarArquivo for the file's part
 * and GravarBanco for the keys. The store code is a single key shown in two edits, one in each
 * provider's group, and the selected provider decides which edit is saved. Preparar records
 * whether the terminal list could be loaded, and GravarBanco relies on that answer.
 */
#include "UPaginaTEF.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "RadioGroupEX.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UFuncoesBD.h"
#include "UString.h"

#include <QDir>

using namespace cfglayout;

TPaginaTEF::TPaginaTEF(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsTEF")
{
    auto *f = new QFormLayout(this);
    cbTef = Novo<TCheckBoxEx>(this, "cbTef");
    cbTef->setText(QStringLiteral("Empresa Habilitada para TEF"));
    f->addRow(cbTef);
    rgTEF = Novo<TRadioGroupEx>(this, "rgTEF");
    rgTEF->setTitle(QStringLiteral("TEF"));
    rgTEF->AddItem(QStringLiteral("D-POS"));
    rgTEF->AddItem(QStringLiteral("SITEF"));
    f->addRow(rgTEF);
    cbMaquinetaTef = Linha<TComboBoxEx2>(f, QStringLiteral("Maquineta TEF"), "cbMaquinetaTef");
    lblMaquinetaAusente = Novo<QLabel>(this, "lblMaquinetaAusente");
    lblMaquinetaAusente->setWordWrap(true);
    lblMaquinetaAusente->hide();
    f->addRow(lblMaquinetaAusente);
    QFormLayout *d = Grupo(f, gbDPOS, QStringLiteral("D-POS"), "gbDPOS");
    edtCaminhoComprovante = ComBotao<TEditCaixaLivre>(d, QStringLiteral("Caminho Comprovante"), "edtCaminhoComprovante",
                                                      btnSelecionarCaminhoTef, "btnSelecionarCaminhoTef");
    seNumPDV = Spin(d, QStringLiteral("Num. PDV"), "seNumPDV", 1, 999);
    edtCodigoLojaDTEF = Linha<TEditEx>(d, QStringLiteral("Código Loja"), "edtCodigoLojaDTEF");
    QFormLayout *s = Grupo(f, gbSITEF, QStringLiteral("SITEF"), "gbSITEF");
    edtCodigoLojaSITEF = Linha<TEditEx>(s, QStringLiteral("Código Loja"), "edtCodigoLojaSITEF");
    edtEnderecoIP = Linha<TEditCaixaLivre>(s, QStringLiteral("Endereço IP"), "edtEnderecoIP");
    edtNumeroTerminal = Linha<TEditEx>(s, QStringLiteral("Número Terminal"), "edtNumeroTerminal");
    sePortaPinpad = Spin(s, QStringLiteral("Porta Pinpad"), "sePortaPinpad", 0, 999);
    // clicked comes from the operator and not from setChecked, which is why Carregar calls
    // cbTefClick itself.
    connect(cbTef, &QCheckBox::clicked, this, [this] { cbTefClick(); });
    connect(rgTEF, &TRadioGroupEx::Change, this, [this] { rgTEFClick(); });
    connect(btnSelecionarCaminhoTef, &QPushButton::clicked, this, [this] {
        const QString pasta = PastaEscolhida(QStringLiteral("Selecionar pasta do Comprovante de Operação do TEF."));
        if (!pasta.isEmpty()) {
            QString nativa = QDir::toNativeSeparators(pasta);
            while (nativa.size() > 1 && nativa.endsWith(QDir::separator()))
                nativa.chop(1);
            edtCaminhoComprovante->setText(nativa);
        }
    });
}

void TPaginaTEF::Preparar()
{
    // The result tells whether the list was loaded. The label, hidden until now, is passed along
    // to explain a missing list.
    FMaquinetaDisponivel = PrepararListaBanco(
        cbMaquinetaTef, lblMaquinetaAusente,
        [this] {
            return MontaListaCombo(Conexao(),
                                   QStringLiteral("SELECT idMaquinetaPOS, descricao FROM maquineta_pos ORDER BY "
                                                  "idMaquinetaPOS"),
                                   QStringLiteral("idMaquinetaPOS"), QStringLiteral("descricao"));
        },
        QStringLiteral("maquinetas"), QStringLiteral("maquineta_pos"),
        QStringLiteral("A maquineta gravada é mantida e as demais configurações do TEF são salvas normalmente."));
}

void TPaginaTEF::Carregar()
{
    TTEF *t = ConfigIni->TEF();
    data::Connection &c = Conexao();
    cbTef->setChecked(t->AtivarTEF());
    rgTEF->SetItemIndex(t->Tipo());
    edtCaminhoComprovante->setText(t->CaminhoCupom());
    seNumPDV->SetValue(t->PDV());
    const QString loja =
        GetConfig(QStringLiteral("TEF"), QStringLiteral("CodigoLoja"), QStringLiteral("00000000"), c).toString();
    // Both edits start from the same stored code, so switching provider before saving shows that
    // code in the other group too.
    edtCodigoLojaDTEF->setText(loja);
    edtCodigoLojaSITEF->setText(loja);
    edtEnderecoIP->setText(t->EnderecoIP());
    edtNumeroTerminal->setText(t->NumeroTerminal());
    sePortaPinpad->SetValue(t->PortaPinPad());
    cbMaquinetaTef->SetIndexByCode(GetConfig(QStringLiteral("TEF"), QStringLiteral("IdMaquinetaTef"), 0, c), 0);
    // Runs after the check box and the provider are set, since visibility is derived from both.
    cbTefClick();
    rgTEFClick();
}

// The window calls this twice in a save: first with the file's copy, then with the ConfigIni in
// memory. It must therefore write to cfg and nothing else.
void TPaginaTEF::GravarArquivo(TConfigIni &cfg)
{
    TTEF *tef = cfg.TEF();
    tef->SetAtivarTEF(cbTef->isChecked());
    tef->SetTipo(rgTEF->ItemIndex());
    tef->SetCaminhoCupom(edtCaminhoComprovante->text());
    tef->SetPDV(int(seNumPDV->Value()));
    tef->SetEnderecoIP(edtEnderecoIP->text());
    tef->SetNumeroTerminal(edtNumeroTerminal->text());
    tef->SetPortaPinPad(int(sePortaPinpad->Value()));
}

void TPaginaTEF::GravarBanco(TGravacaoConfiguracao &g)
{
    // Row 0 saves the D-POS edit and row 1 the SITEF one. With no provider selected neither is
    // written and the stored code stays.
    if (rgTEF->ItemIndex() == 0)
        SetConfig(QStringLiteral("TEF"), QStringLiteral("CodigoLoja"), edtCodigoLojaDTEF->text(), g.Conexao);
    else if (rgTEF->ItemIndex() == 1)
        SetConfig(QStringLiteral("TEF"), QStringLiteral("CodigoLoja"), edtCodigoLojaSITEF->text(), g.Conexao);
    if (FMaquinetaDisponivel) {
        // No selected row is stored as "-1"; otherwise the code of the row is stored, not its
        // position.
        const QString codigo =
            cbMaquinetaTef->currentIndex() < 0 ? QStringLiteral("-1") : cbMaquinetaTef->GetCode().toString();
        SetConfig(QStringLiteral("TEF"), QStringLiteral("IdMaquinetaTef"), codigo, g.Conexao);
    }
}

// Switching TEF off hides the provider choice and both groups; switching it on shows the group of
// the selected row, for example gbSITEF for row 1.
void TPaginaTEF::cbTefClick()
{
    const bool ativo = cbTef->isChecked();
    rgTEF->setVisible(ativo);
    gbDPOS->setVisible(ativo && rgTEF->ItemIndex() == 0);
    gbSITEF->setVisible(ativo && rgTEF->ItemIndex() == 1);
}

void TPaginaTEF::rgTEFClick()
{
    // With TEF off both groups are already hidden by cbTefClick, and a change of provider must not
    // bring one back.
    if (!cbTef->isChecked())
        return;
    gbDPOS->setVisible(rgTEF->ItemIndex() == 0);
    gbSITEF->setVisible(rgTEF->ItemIndex() == 1);
}
