// The record of one person of the office (client, supplier, employee or
// accredited firm, natural person or company) on the shared DM1.zqPessoas,
// which the client list puts into insert or edit state: identification,
// address, kind and status, the company, contract and personal data, the
// sub-record lists, the six permits, and the change notices to the client's
// other responsible employees.
//
// A save checks the record, posts the row, writes the permits and the
// notices and commits all of it at once; when anything fails nothing is
// committed and the record stays in edit with what was typed.
#pragma once

#include "UAlteracoesCliente.h"
#include "UAlvarasCliente.h"
#include "UfchBase.h"

#include <QStringList>
#include <array>
#include <functional>

class QGroupBox;
class QTimer;
namespace br
{
struct EnderecoCep;
}
class QLabel;
class QTabWidget;
class TComboBoxEx2;
class TComunicadoBLL;
class TDBCheckBoxEx;
class TDBDateEditEx;
class TDBMemoEx;
class TDBRadioGroupEx;
class TEditEx;
class TGradeDados;
class TListaMembros;
class TAlvaraPessoa;
namespace data
{
class DataSource;
class Field;
class Query;
} // namespace data

// The per-client regime chooser behind "Gerar": shown modally with the
// positions of the four regime combos (federal, state, municipal,
// personnel); true, with the positions chosen, when confirmed. The regime
// forms install it; "Gerar" stays disabled without one.
using TEscolhaRegimes = std::function<bool(QWidget *aDono, std::array<int, 4> &aPosicoes)>;
extern TEscolhaRegimes EscolherRegimesDoCliente;

class TfchPessoas : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchPessoas(QWidget *parent = nullptr);
    ~TfchPessoas() override;

    // Identity and roles.
    TDBRadioGroupEx *dbrgTipo;
    TDBCheckBoxEx *dbcbCliente, *dbcbFornecedor, *dbcbFuncionario, *dbcbCredenciada;
    TDBEditEx *edtRazaoSocial, *edtNomeFantasia, *DBEditEx3 /* CPF/CNPJ */, *edtRgIe;
    TComboBoxEx2 *cbStatus, *cbClassificacao;
    // Address and contact.
    TDBEditEx *DBEditEx10 /* CEP */, *edtLogradouro, *edtNumero, *edtComplemento, *edtBairro, *edtUf, *edtCidade;
    TDBEditEx *edtTel, *edtTel2, *edtCel, *edtEmail, *edtUfNatural, *edtCidadeNatural;
    TDBMemoEx *dbmObs;
    QPushButton *BitBtn1 /* city */, *BitBtn2 /* birthplace */, *btnAtualizarDados, *Button1 /* address */;

    QTabWidget *PageControl;
    QWidget *tsEmpresa, *tsDadosGerais, *tsAditivo, *tsPafEcf, *tsEmpresasAssociadas, *tsContrato, *tsPessoaFisica,
        *tsInformacoesGerais, *tsParcelamentos;
    // Company.
    TDBEditEx *edtIm, *edtNirc, *edtCapital, *edtCei, *edtNire, *edtAreaAlvara;
    TDBDateEditEx *dtAbertura, *dtNircData, *dtAtividade;
    TComboBoxEx2 *cbRegimeFederal, *cbRegimeEstadual, *cbRegimeMunicipal, *cbRegimePessoal;
    QPushButton *btnGerar;
    TGradeDados *grdImpostos;
    // General data.
    TDBMemoEx *dbmServicos;
    TDBDateEditEx *dtEntrada, *dtBaixa, *dtSaida, *dtAdesao;
    // Contract.
    TDBEditEx *edtContratoValor, *edtContratoNumero;
    TDBDateEditEx *dtContrato;
    TComboBoxEx2 *cbFaixaPreco;
    TDBCheckBoxEx *dbcbAdicional;
    // Natural person.
    TDBDateEditEx *dtNascimento;
    TComboBoxEx2 *cbEstadoCivil;
    TDBEditEx *edtNirePf, *edtCeiPf;
    // Sub-record lists.
    TListaMembros *lmSocios, *lmCnaes, *lmEcf, *lmLaudos, *lmSenhas, *lmDivisao, *lmSetores, *lmAditivo,
        *lmParcelamentos;
    TGradeDados *grdEmpresas, *grdObrigacoes;
    // Permits.
    std::array<TAlvaraPessoa *, 6> Alvaras{};
    // The six rows behind the groups, loaded and written one per kind.
    std::unique_ptr<TAlvarasCliente> AlvarasCliente;
    TDBRadioGroupEx *dbrgIsencao = nullptr;
    TComboBoxEx2 *cbLicencaAMA = nullptr, *cbGrauRisco;
    TDBMemoEx *dbmObsAlvara;
    TDBEditEx *edtResponsavelAlvara;
    QPushButton *BitBtn4, *BitBtn5;

    // The companies in which this person is a partner.
    data::Query *zqEmpresas;
    data::DataSource *dsEmpresas;

    bool bAlvaraAlt = false;
    TComunicadoBLL *ComunicadoBLL = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

    void BtnOkClick(QObject *Sender);
    void BtnCancelClick(QObject *Sender);
    void MontaComboBox();
    void GravaComboBox();
    void PageControlLayout();
    void dbrgTipoChange();
    void dbcbClienteClick();
    void btnGerarClick();
    bool VerificaCpfCnpjRepetido();

    // Permits.
    void RetornaPendencia();
    void SelecionaPendencia(TEditEx *aEdit);
    void GravaAlvaras();
    // Each kind's pending-items list as the record shows it.
    TAlvarasCliente::TPendencias Pendencias() const;
    void BitBtn4Click();
    void BitBtn5Click();

    // Look-ups of the registries and the postal service.
    QTimer *timeConsultaCnpj;
    void btnAtualizarDadosClick();
    void timeConsultaCnpjTimer();
    void DBEditEx3Exit();
    void ConsultaDadosCPF();
    void Button1Click();
    void DBEditEx10Exit();
    void ACBrCEP1BuscaEfetuada(const QList<br::EnderecoCep> &aEnderecos);
    // What the postal look-up has to say (it failed, a city is unknown),
    // under the address: a box would take the keys typed for the form.
    QLabel *lblConsultaCep;
    void AvisarConsultaCep(const QString &aTexto);

    // Sub-records: the client row is checked and stored (committed) before a
    // sub-record is added, so that the sub-record can refer to it.
    bool GravarParaSubRegistro();

    // What "CPF/CNPJ" and "RG/IE" take: the digits, "-", "." and "/".
    static bool DBEditEx3KeyPress(QChar aCaracter);

private:
    // The fields the combos write at the save, each with its combo and the
    // value it writes now.
    struct TCodigoDoCombo {
        QString Campo;
        TComboBoxEx2 *Combo;
        QVariant Valor;
    };
    QList<TCodigoDoCombo> CodigosDosCombos() const;
    // The client row as the next save would write it (the combos' codes over it).
    TValoresRegistro ValoresNaFicha() const;
    // A field of the client row as the record labels it on screen.
    QString RotuloNaFicha(const data::Field &aCampo) const;
    // Typed into the field's control and not yet written into the row.
    bool DigitadoNoControle(const data::Field &aCampo) const;
    void CriarIdentificacao(QWidget *aPai);
    void CriarAbas();
    QWidget *CriarAbaEmpresa();
    QWidget *CriarAbaDadosGerais();
    QWidget *CriarAbaPafEcf();
    QWidget *CriarAbaContrato();
    QWidget *CriarAbaPessoaFisica();
    QWidget *CriarAbaInformacoesGerais();
    QWidget *CriarAbaAlvaras();
    void CriarMembros();
    void CriarFiltrosDeTeclas();
    // The checks before the record is stored ahead of its save (a sub-record's
    // add, "Gerar"); false after showing the first message.
    bool ConferirAntesDeGravar();
    void AbrirDatasets();
    // The combos set from the row (their codes go back into it at the save).
    void CombosDoRegistro();
    void PrepararAlvaras();
    // The licence combo on what the permit row holds.
    void LicencaDoRegistro();
    // After a refused save: the licence and the pending lists as stored now,
    // with this operator's changes over them.
    void ReporAlvaras();
    // The group caption of a permit dataset; empty for any other.
    QString LegendaDoAlvara(const data::Query *aDados) const;
    void FecharDatasets();
    // The record's own checks, in order; false after showing the first message.
    bool Validar();
    // Everything of a save after the checks, in one transaction; false when
    // the post was refused (the message shown).
    bool Gravar();
    // After a failed save: the datasets back in edit, as stored now, with what
    // this operator changed put back over them. Answers the notice lines of
    // the fields another workstation changed too.
    QStringList Restaurar();
    // Rolls a failed save back, restores and raises the record's error; a
    // conflict stays one, with its own text only.
    [[noreturn]] void Desfazer(const std::exception &e);
    // The client was removed by another workstation before the retry: the
    // record closes with nothing put back and raises TRegistroRemovido.
    [[noreturn]] void FecharRemovido();
    void Instantaneo(const QList<data::Query *> &aDados);
    void EscolherCidade(bool aNaturalidade);
    void CriarConsultas();
    bool eventFilter(QObject *aObjeto, QEvent *aEvento) override;
    // Writes a looked-up value into the client row, cut to the column's size
    // (the cut noted in FCortados); a field the look-up did not bring is
    // left as it was.
    void PreencherConsultado(const QString &aCampo, const QString &aValor);
    // Tells the operator what was cut or did not come; clears the notes.
    void AvisarPreenchimento(const QStringList &aNaoRecebidos);
    QStringList FCortados;
    bool FConsultando = false; // a look-up waits: no second one meanwhile
    // The column the operator typed into while the look-up waited: what was
    // typed there stands, the answer does not replace it.
    QString FDigitadoNaConsulta;
    // Leaving without a save, whichever way the window is left: a new person
    // stored by a sub-record's add stays stored unless the operator, asked
    // once, chooses to remove it with what was stored with it (in one
    // transaction); for an existing person, what was committed meanwhile
    // (sub-records) still reaches the notices.
    void AbandonarEdicao();
    // The question that names what is stored; true to remove it.
    bool PerguntarRemocao();
    void DescartarNovoCliente();
    QString Caption() const;

    // What the row held when this form began to track it (the values the
    // notice lines compare with); empty while the record is new.
    TValoresRegistro FValoresIniciais;
    std::function<void()> FAplicarIsencao;
    bool FNovo = false;         // opened on a new person
    bool FGravadoAntes = false; // the new person was stored by a sub-record's add
    // Snapshots taken before a save, to put everything back when it fails.
    struct TInstantaneo {
        struct Registro {
            data::Query *Dados;
            data::DataSetState Estado;
            TValoresRegistro Valores;
            TValoresRegistro Lidos; // what the edit began with
        };
        QList<Registro> Registros;
        QStringList Linhas; // notice lines pending before the save
    };
    std::unique_ptr<TInstantaneo> FAntesDeGravar;

    // A commit of this record whose answer was lost with no session to ask
    // on: which action made it ("Salvar", or the store before a sub-record)
    // and the client row as that action posted it. Every action that stores
    // asks the server about it first (ConferirGravacaoIncerta).
    enum class TAcaoIncerta { Nenhuma, Salvar, SubRegistro };
    TAcaoIncerta FAcaoIncerta = TAcaoIncerta::Nenhuma;
    TValoresRegistro FPostadoIncerto;
    // The record as that failed action left it: what is typed later differs from it.
    TValoresRegistro FDigitadoIncerto;
    // Before an action stores anything: a commit of unknown outcome is asked
    // about. True when it was the record's "Salvar" and it is stored (the
    // record is shown as stored: nothing is left to do); found stored
    // otherwise, or not stored, what is typed now goes over the row as
    // stored now and the action goes on. Not known yet, it raises that.
    bool ConferirGravacaoIncerta();
    // After a failed commit: keeps the action whose outcome is not known.
    void GuardarGravacaoIncerta(TAcaoIncerta aAcao, const TValoresRegistro &aPostado);
};
