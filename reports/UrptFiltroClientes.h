// What the client reports share on top of the filtered report: the filter
// boxes most of them carry ("Status", "Tipo", "Setor", the client, the city
// and the responsible employee with their look-ups, "Limpar"), the conditions
// those boxes add to the report's SQL (always as parameters of the query) and
// the print frame: the SQL back to its design text, the report's own lines
// appended, then the base print.
#pragma once

#include "ULocalizarNaLista.h"
#include "UrptFiltrado.h"

#include <QVariantMap>

class QCheckBox;
class QGridLayout;
class QLabel;
class TComboBoxEx2;
class TDetalheRelatorio;
class TEditEx;

class TrptFiltroClientes : public TrptFiltrado
{
    Q_OBJECT
public:
    explicit TrptFiltroClientes(QWidget *parent = nullptr);
    ~TrptFiltroClientes() override;

    // The boxes a report has (null where it has none).
    TComboBoxEx2 *cbStatus = nullptr, *cbTipo = nullptr, *cbSetor = nullptr;
    TComboBoxEx2 *cbRegimeFederal = nullptr, *cbRegimeEstadual = nullptr, *cbRegimeMunicipal = nullptr,
                 *cbRegimePessoal = nullptr;
    TEditEx *edtCodigo = nullptr, *edtPessoa = nullptr; // "Cód." and the client's name
    TEditEx *edtUF = nullptr, *edtCidade = nullptr, *edtResponsavel = nullptr;
    TEditEx *edtCodCnae = nullptr, *edtAtividade = nullptr; // "Cód. Cnae" and "Atividade"
    QPushButton *BitBtn1 = nullptr;                         // client look-up
    QPushButton *BitBtn2 = nullptr;                         // city look-up
    QPushButton *BitBtn3 = nullptr;                         // responsible look-up
    QPushButton *BitBtn5 = nullptr;                         // activity look-up
    QPushButton *btnLimpar = nullptr;
    int codCidade = 0;
    int codResponsavel = 0;

    // The look-up list (replaceable: tests pick the row).
    TListaAuxiliar ListaAuxiliar;

    // Rebuilds zqMestre's SQL from SQLBase and the filters (closing it).
    void MontarConsulta();
    void BtnPrintClick() override;
    virtual void btnLimparClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void cbSetorChange();

    // The client chosen in the filters; 0 for none.
    virtual qint64 ClienteEscolhido() const;

protected:
    // The lines the report appends to SQLBase and the values of their parameters.
    virtual void Linhas(QStringList &aLinhas, QVariantMap &aValores) = 0;
    // The boxes the client look-up disables before it opens: by default
    // city, status, sector and responsible with their buttons.
    virtual QList<QWidget *> SemCliente() const;
    // Fills the client boxes from the chosen row of the client look-up.
    virtual void ClienteDaLista(const QVariantMap &aLinha);
    // The client look-up's lines: the clients (tpCliente "S") by default.
    virtual QStringList SQLBuscaClientes() const;
    // After a look-up closed with a row.
    virtual void DepoisDaBusca() {}

    // The filter panel: a label and its controls on one row.
    void Linha(const QString &aRotulo, const QList<QWidget *> &aControles);
    TEditEx *NovaCaixa(const QString &aNome, const QString &aTexto, int aLargura = 0);
    QPushButton *NovoBotaoLista(const QString &aNome);
    TComboBoxEx2 *NovoCombo(const QString &aNome, const QStringList &aItens, int aInicial);
    QCheckBox *NovaMarca(const QString &aNome, const QString &aTexto);
    void NovoStatus(int aInicial);
    void NovoTipo();
    void NovoSetor();
    void NovoCliente(const QString &aRotulo);
    void NovaCidade();
    void NovoResponsavel();
    void NovaAtividade();
    // "Regime Federal", "Regime Estadual", "Regime Municipal", "Regime Pessoal".
    void NovosRegimes();
    void NovoLimpar();
    // Status, client, city, sector and responsible, as the reports by client have them.
    void NovosFiltrosPorCliente();
    // The print frame's last touch: the sizes of the dialog.
    void Terminar();

    // Conditions of the shared boxes ("" when the box is on "all").
    QString CondicaoStatus(QVariantMap &aValores) const;
    QString CondicaoTipo(QVariantMap &aValores) const;
    QString CondicaoCidade(QVariantMap &aValores) const;
    QString CondicaoAtividade(QVariantMap &aValores) const;
    QStringList CondicoesRegimes(QVariantMap &aValores) const;
    // A responsible chosen, else a sector chosen, on the alias of setores_por_pessoa.
    QString CondicaoResponsavelOuSetor(const QString &aAlias, QVariantMap &aValores) const;
    // The lines of the reports by client, city, status, type and responsible:
    // the client chosen alone, else every other box's condition, grouped by
    // client and ordered by name.
    void LinhasPorCliente(QStringList &aLinhas, QVariantMap &aValores, const QString &aAliasSetores) const;

    // The printed page in landscape: the header stretched to the width.
    void Paisagem();
    double Largura() const;
    // The printed texts of the reports: 8-point Arial, 4.5 mm high.
    static rpt::Label *Texto(rpt::Band *aBanda, double aX, double aY, double aLargura, const QString &aTexto,
                             bool aNegrito = false);
    // Column titles in bold at their positions.
    static void Titulos(rpt::Band *aBanda, const QList<std::pair<double, QString>> &aTitulos, double aLargura);
    // "EMPRESA:" code "-" name, in bold, on the detail band.
    void LinhaEmpresa(double aLarguraNome);
    static rpt::FieldElement *Campo(rpt::Band *aBanda, double aX, double aY, double aLargura, data::DataSet *aDados,
                                    const QString &aCampo, const QString &aMascara = QString());
    // A client's detail lines, refilled before each client prints.
    TDetalheRelatorio *NovoDetalhe(const QString &aNome, const QString &aChave, const QStringList &aSql);
    QList<TDetalheRelatorio *> FDetalhes;

    // What "Limpar" puts in the city and the client name boxes.
    QString FSemCidade = QStringLiteral("Todas");
    QString FSemPessoa = QStringLiteral("Todos");

private:
    QWidget *FPainel;
    QGridLayout *FGrade;
    int FLinha = 0;
};

// The item of a "Tipo" box after the first: the kind stored in pessoas.tipo.
QString TipoDoItem(int aIndice);
