// The program's search-and-pick dialog. The caller fills zrqAuxiliar with a
// SELECT whose search conditions hold the marker "%%" (LIKE "%%"), shows the
// dialog modally and reads the chosen row from zrqAuxiliar. As the operator
// types (into the grid; the text shows below it), the caller's SQL runs again
// with the typed text in every marker, blanks standing for any run of
// characters so that the words may stand apart. The text always enters the
// SQL as the value of the caller's literal, escaped by the connection's one
// quoting routine; quotes, backslashes, "%" and "_" match themselves.
//
// "Armazenar Consulta" keeps the last text and row for the next opening from
// the same owner form (a TConsulta among the owner's children).
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

class QPushButton;
class QTimer;
class TCheckBoxEx;
class TDBMemoEx;
class TEditEx;
class TGradeDados;
namespace data
{
class Connection;
class DataSet;
class DataSource;
class Query;
} // namespace data

// A stored search: the last text, the sort and the row when the dialog closed.
class TConsulta : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    QString Texto;
    QString Campo;
    int Posicao = 0;
};

class TlstAuxiliar : public QDialog
{
    Q_OBJECT
public:
    TlstAuxiliar(QWidget *AOwner, data::Connection *Conexao, bool TelaCheia = false);
    ~TlstAuxiliar() override;

    data::Query *zrqAuxiliar;
    data::DataSource *dsrAuxiliar;
    TGradeDados *grdAuxiliar;
    TEditEx *edtConsulta;
    TDBMemoEx *DBMemo;
    TCheckBoxEx *cbConsulta;
    QPushButton *BtnOk, *BtnCancel;
    QTimer *Timer1;

    // Optional, for the next search: id and name columns, hidden result fields,
    // blank mode (a text of 2 characters or fewer matches nothing), a search text
    // (fixed when Bloquear) with a first search, and a first search of the SQL.
    void SetCampoID(const QString &aCampo);
    void SetCampoNome(const QString &aCampo);
    void SetOcultarCampo(const QString &aCampo);
    void SetEmBranco();
    void SetFiltro(const QString &aTexto, bool Bloquear);
    void Open();

    // Runs the caller's SQL with the current text in its markers.
    void Pesquisar(bool Primeira, bool PorTrecho);
    // The SQL lines the search runs for a text (see Pesquisar).
    QStringList MontarSQL(const QString &aTexto, bool Primeira, bool PorTrecho) const;
    // The stored search's name and holder (null when the dialog has no owner).
    QString NomeConsulta() const { return FNomeConsulta; }
    TConsulta *Consulta() const { return FConsulta; }
    // The text of the last search.
    QString UltimaBusca() const { return FUltimaBusca; }

    // Row painters a caller may attach to the grid
    // (grdAuxiliar->DatasetModel()->SetCellData): a row in the text colour of
    // its field corLetra on the background of corRealce, when it has an
    // idClassificacao and both colours are numbers; and red text for a row
    // whose Estoque is at or below zero.
    static QVariant ListaClassificacao(data::DataSet &ds, int row, int column, int role);
    static QVariant ListaEstoqueZero(data::DataSet &ds, int row, int column, int role);

    // Text that no stored value contains: what unmatched markers look for.
    static const QString Sentinela;

    // Ends the dialog; refused while a search is pending or, unless cancelling,
    // when no row is shown.
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    bool FormKeyDown(QKeyEvent *Key);
    void CarregarConsulta(bool Primeira);
    // A typed character goes into the search text; false when it is not one.
    bool Digitar(QKeyEvent *Key);
    // Errors of a search reach the operator as an error box.
    void Proteger(const std::function<void()> &aAcao);
    void cbConsultaClick();
    bool ConsultaArmazenada() const;
    void AplicarCampos();

    QStringList fSQL;
    QString FUltimaBusca;
    QString FNomeConsulta;
    QStringList fTamanhoCampo, fIDs, fNomes, fOcultar;
    bool fFixo = false;
    bool bEmBranco = false;
    bool FTelaCheia = false;
    bool FExibido = false;
    QPointer<QWidget> FDono;
    QPointer<TConsulta> FConsulta;
};
