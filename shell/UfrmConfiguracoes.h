// The support-level settings window: the office's own company row (table
// `empresa`), the workstation's configuration file and the office-wide keys
// of `configuracoes`, on thirteen pages. Every value is loaded when the
// window is shown and nothing is written before "Salvar".
//
// The save is one action: every check runs first (nothing written on a
// failure), the configuration file's new content is prepared in a copy
// beside it, the keys and the office row go into one transaction, and the
// copy replaces the file only once that transaction committed. A failure
// before the commit rolls everything back and leaves the file untouched.
#pragma once

#include "URetorno.h"

#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TButtonEditEx;
class TCheckBoxEx;
class TComboBoxEx2;
class TConfigIni;
class TDBCheckBoxEx;
class TDBEditEx;
class TDBGridEx;
class TDBMaskEditEx;
class TEditEx;
class TEditNumericEx;
class TRadioGroupEx;
class TSatConfig;
class TSpinEditEx;
namespace data
{
class Connection;
class DataSet;
class DataSource;
class Query;
} // namespace data

class TfrmConfiguracoes : public QWidget
{
    Q_OBJECT
public:
    // The program-wide switch of the fiscal-device page (off).
    static constexpr bool PaginaSATVisivel = false;

    explicit TfrmConfiguracoes(QWidget *parent = nullptr);
    ~TfrmConfiguracoes() override;

    // Window.
    void FormCreate();
    void FormShow();
    void BtnOkClick();
    void BtnCancelClick();
    void FormClose();
    TReturnBoolean ValidarCampos();

    // Office and accountant pages.
    void btnCidadeClick();
    void btnContCidadeClick();
    void cbCRTChange();

    // Connection, general and database pages.
    void cbEstoqueProducaoClick();
    void edtHorarioFechaCaixaPropertiesChange();
    void btnLimpezaClick();
    void cxButton1Click();
    void cxButton2Click();

    // Fiscal-document pages.
    void rgEmissorNFeClick();
    void cbNFCeClick();
    void rgRedeTipoInterClick();
    void rgRedeTipoLanClick();
    void cbRedeProxyChange();
    void BitBtn9Click();
    void btnCnaesAddClick();
    void btnCnaesDeleteClick();
    void btnImportarConfigUniNfeClick();
    void MontarTributacaoISS();
    void CarregarCnaesSecundarios();

    // Device and payment pages.
    void cbTefClick();
    void rgTEFClick();
    void edtChavePixPSPPropertiesChange();

    // The look-up list: caption and query lines; the chosen row by column
    // name, nothing when the operator cancels. Replaceable (tests pick rows).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;
    // Starts the program again and ends this run (the version reset).
    std::function<void()> Reiniciar;

    // --- pages -----------------------------------------------------------
    QTabWidget *PageControl1;
    QWidget *tsEmpresa, *tsContador, *tsConexao, *tsNFe, *tsSAT, *tsNFSe, *tsTEF, *tsBalanca, *tsECF, *tsGeral,
        *tsConcentrador, *tsAjusteBD, *tsPIX;
    QPushButton *BtnOk, *BtnCancel;
    data::DataSet *FDQMestre = nullptr;

    // "Cadastro da Empresa".
    TDBEditEx *DBENumReg, *DBEdit1, *dbEdtCNPJ, *dbeIe, *DBEdit4, *DBEditEx2, *DBEdit5, *DBEdit6, *dbeBairro,
        *dbeLogradouro, *dbeNumero, *DBEdit10, *DBEdit13, *DBEdit14, *DBEditEx22, *DBEditEx4;
    TDBMaskEditEx *DBEditEx1, *DBEdit12, *dbeCep;
    QPushButton *btnCidade;
    TComboBoxEx2 *cbCRT, *cbRegTribISSQN, *cbIndRatISSQN, *cbLucro, *cbPerfil, *cbTpAtividade;
    TDBCheckBoxEx *DBCheckBoxEx1;

    // "Contador".
    TDBEditEx *dbeContNome, *dbeContCpf, *dbeContCrc, *dbeContCnpj, *dbeContFone, *DBEditEx20, *dbeContEmail,
        *DBEditEx13, *DBEditEx12, *dbeContBairro, *dbeContLogradouro, *dbeContNumero, *DBEditEx17, *dbeContCep;
    QPushButton *btnContCidade;

    // "Conexão".
    TEditEx *edtConexao, *edtLocalHostName, *edtLocalDataBase, *edtLocalUser, *EdtLocalPassword;
    TEditNumericEx *edtLocalPort;
    TSpinEditEx *seQtdeServidores, *seIdServidor;

    // "NF-e/ NFC-e/ MDF-e".
    TRadioGroupEx *rgEmissorNFe;
    TDBEditEx *DBEditEx3, *dbeNfeAguardando, *dbeNfeEnviar, *dbeNfeEnviadas, *dbeNfeRetorno, *dbeNfeRecusadas,
        *dbeNFCeIdToken, *dbeNFCeCSC;
    QPushButton *BitBtn9, *btnAgardando, *btnEnviar, *btnEnviadas, *btnRetorno, *btnRecusadas, *btnImportarConfigUniNfe;
    QLabel *lblAguardando;
    TComboBoxEx2 *cbAmbiente, *cbNatOp, *cbVersaoNFe, *cbSSLType;
    TEditNumericEx *edtPrasoCancelamento;
    TEditEx *edtFormatoSubPastas;
    TCheckBoxEx *cbImpSaidaIcms, *cbImpSaidaICmsSt, *cbImpSaidaPis, *cbImpSaidaCofins, *cbImpSaidaIpi, *cbImpSaidaFCPSt,
        *cbImpSaidaFCP, *cbImpSaidaFCPStRet, *cbNFCe, *cbAjustarAguardar;
    QGroupBox *gbNFCe;
    QLabel *lblNatOpAusente;
    TSpinEditEx *seAguardarConsulta, *seTentativaEmissao, *seIntervaloEmissao, *seTimeOut;

    // "SAT/MFe".
    TRadioGroupEx *rgEquipamentoSAT, *rgRedeTipoInter, *rgRedeTipoLan;
    TComboBoxEx2 *cbModeloSat, *cbAmbienteSAT, *cbRedeSeg, *cbRedeProxy;
    TSpinEditEx *seNumeroCaixa, *sePagCod, *seRedeProxyPorta;
    TEditEx *edtDiretorioXML, *edtIntegradorInput, *edtIntegradorOutput, *edtLog, *edtNomeDLL, *edtCodigoAtivacao,
        *edtVersaoEnt, *edtAssinatura, *edtRedeSSID, *edtRedeCodigo, *edtRedeIP, *edtRedeMask, *edtRedeGW, *edtRedeDNS1,
        *edtRedeDNS2, *edtRedeUsuario, *edtRedeSenha, *edtRedeProxyIP, *edtRedeProxyUser, *edtRedeProxySenha;
    QPushButton *btnDiretorioXML, *btnIntegradorInput, *btnIntegradorOutput, *btnArqLog, *btnNomeDLL;
    QGroupBox *gbWifi, *gbPPPoE, *gbIPFix, *gbProxy;
    TCheckBoxEx *cbImprimir1Linha, *cbDeliveryVFPe;

    // "NFSe".
    TComboBoxEx2 *cbTributacaoISS;
    TDBEditEx *DBEditEx26, *DBEditEx25;
    QPushButton *btnPastaISS, *btnCnaesAdd, *btnCnaesDelete;
    TDBGridEx *dbgCnaes;
    data::Query *zrqCnaes;
    data::DataSource *dsCnaes;

    // "TEF".
    TCheckBoxEx *cbTef;
    TRadioGroupEx *rgTEF;
    TComboBoxEx2 *cbMaquinetaTef;
    QLabel *lblMaquinetaAusente;
    TEditEx *edtCaminhoComprovante, *edtCodigoLojaDTEF, *edtCodigoLojaSITEF, *edtEnderecoIP, *edtNumeroTerminal;
    QPushButton *btnSelecionarCaminhoTef;
    TSpinEditEx *seNumPDV, *sePortaPinpad;
    QGroupBox *gbDPOS, *gbSITEF;

    // "Balanca".
    TComboBoxEx2 *cmbBalanca, *cmbPortaSerial, *cmbBaudRate, *cmbDataBits, *cmbParity, *cmbStopBits, *cmbHandShaking;

    // "ECF" (hidden).
    TRadioGroupEx *rdgPorta;
    TComboBoxEx2 *cbbECF;

    // "Geral".
    TEditEx *edtSerial;
    TCheckBoxEx *cbRecalcPrecoVenda, *cbBloquearEstoqueNegativo, *cbObrigadoSPED, *cbBackup, *cbEstoqueProducao,
        *cbModuloProducao, *cbScanntech, *cbGeracaoAuto, *cbObrigatoriedadeLote;
    QTimeEdit *edtHrUltimoCaixa;
    TEditEx *edtWhatsapp;

    // "Ajuste BD".
    QPushButton *btnLimpeza, *cxButton1, *cxButton2;

    // "PIX" (hidden).
    TComboBoxEx2 *cbPSP, *cbAmbientePSP, *cbNivelLogPSP, *cbTipoChavePSP;
    TSpinEditEx *cbTimeOutPSP, *seCobrancaExpiracao, *seProxyPortaPSP;
    TEditEx *edtProxyHostPSP, *edtProxyUserPSP, *edtProxySenhaPSP, *edtChavePixPSP, *edtConsumerKeyPSP,
        *edtConsumerSecretPSP, *edtAccessKeyPSP, *edtDeveloperApplicationKeyPSP, *edtSenhaCertificadoPSP;
    TButtonEditEx *edtArqLogPSP, *edtArquivoChavePrivadaPSP, *edtArquivoCertificadoPSP;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void CriarPaginaEmpresa();
    void CriarPaginaContador();
    void CriarPaginaConexao();
    void CriarPaginaNFe();
    void CriarPaginaSAT();
    void CriarPaginaNFSe();
    void CriarPaginaTEF();
    void CriarPaginaBalanca();
    void CriarPaginaECF();
    void CriarPaginaGeral();
    void CriarPaginaAjusteBD();
    void CriarPaginaPIX();
    void LigarCampos();

    // Loading, by page (in the order of the show).
    void CarregarConexao();
    void CarregarEmissor();
    void CarregarNFe();
    void CarregarEmissao();
    void CarregarSAT();
    void CarregarTEF();
    void CarregarBalanca();
    void CarregarGeral();
    void CarregarPIX();

    // Checks of the device and connection pages that must pass before anything is written.
    bool ValidarNumeracaoServidores(TReturnBoolean &r);
    bool ValidarBalanca(TReturnBoolean &r);
    void CompararECF();
    void RecalcularEstoque(bool multiplo);

    // Saving: the configuration file (into the given copy) and the database
    // (no commit); the save commits both as one action.
    void GravarArquivo(TConfigIni &cfg);
    void GravarBanco(data::Connection &c, TSatConfig &sat, bool trocarCRT);
    void GravarConexao(data::Connection &c);
    void GravarNFe(data::Connection &c);
    void GravarSAT(data::Connection &c, TSatConfig &sat);
    void GravarTEF(data::Connection &c);
    void GravarGeral(data::Connection &c);
    void GravarEmpresaGlobal();
    void Salvar();
    bool Gravar(bool trocarCRT);
    void PrepararListasBanco();
    void PrepararListasFixas();

    void Falhou(TReturnBoolean &r, const QString &mensagem, QWidget *pagina, QWidget *foco);
    void CidadePara(bool contador);
    void ErroPadrao(const std::exception &e);
    bool Tentar(const std::function<void()> &acao);
    QString PastaEscolhida(const QString &titulo);
    void EscolherPasta(const QString &titulo, const QString &coluna, bool contraBarra = true);
    // The code chosen in the activity look-up under the column's alias; empty when cancelled.
    QString EscolherCnae(const QString &coluna);
    QStringList CnaesGuardados() const;
    void GuardarCnaes(const QStringList &cnaes);
    data::Connection &Conexao() const;

    bool FNatOpDisponivel = false;
    bool FMaquinetaDisponivel = false;
    bool FFechando = false;
};
