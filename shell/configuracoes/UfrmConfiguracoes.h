// The support-level settings window: the office's own company row (table
// `empresa`), the workstation's configuration file and the office-wide keys
// of `configuracoes`, on thirteen pages, one class each. The pages are listed
// at the left, every one reachable whatever the window's size. Every value
// is loaded once per opening and nothing is written before "Salvar".
//
// The save is one action and the window's: every page's checks run first
// (nothing written on a failure), the pages write the configuration file's
// new content into a copy beside it, their keys and the office row go into
// one transaction, and the copy replaces the file only once that transaction
// committed. A failure before the commit rolls everything back and leaves
// the file untouched.
//
// It has no border nor border icons: "Salvar" and "Cancelar" are the ways
// out, and closed otherwise (the log-off) with something typed it asks first.
#pragma once

#include "UFormFilho.h"
#include "URetorno.h"

#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class QListWidget;
class QPushButton;
class QTabWidget;
class TPaginaAjusteBD;
class TPaginaBalanca;
class TPaginaConexao;
class TPaginaConfiguracao;
class TPaginaContador;
class TPaginaECF;
class TPaginaEmpresa;
class TPaginaGeral;
class TPaginaNFSe;
class TPaginaNFe;
class TPaginaPIX;
class TPaginaSAT;
class TPaginaTEF;
namespace data
{
class Connection;
class DataSet;
} // namespace data

class TfrmConfiguracoes : public QWidget
{
    Q_OBJECT
public:
    // The program-wide switch of the fiscal-device page (off).
    static constexpr bool PaginaSATVisivel = false;

    explicit TfrmConfiguracoes(QWidget *parent = nullptr);
    ~TfrmConfiguracoes() override;

    void FormCreate();
    void FormShow();
    void BtnOkClick();
    void BtnCancelClick();
    void FormClose();
    TReturnBoolean ValidarCampos();

    // The look-up list: caption and query lines; the chosen row by column
    // name, nothing when the operator cancels. Replaceable (tests pick rows).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;
    // Starts the program again and ends this run (the version reset).
    std::function<void()> Reiniciar;

    data::Connection &Conexao() const;
    // Runs `acao`; an error reaches the operator in an error box.
    bool Tentar(const std::function<void()> &acao);

    // The pages, in tab order; PageControl1 holds them, lstPaginas names them.
    QListWidget *lstPaginas;
    QTabWidget *PageControl1;
    TPaginaEmpresa *tsEmpresa;
    TPaginaContador *tsContador;
    TPaginaConexao *tsConexao;
    TPaginaNFe *tsNFe;
    TPaginaSAT *tsSAT;
    TPaginaNFSe *tsNFSe;
    TPaginaTEF *tsTEF;
    TPaginaBalanca *tsBalanca;
    TPaginaECF *tsECF;
    TPaginaGeral *tsGeral;
    TPaginaConfiguracao *tsConcentrador; // no settings of its own
    TPaginaAjusteBD *tsAjusteBD;
    TPaginaPIX *tsPIX;
    QPushButton *BtnOk, *BtnCancel;
    // The office row (the data module's `zqEmpresa`), in edit or insert from the show on.
    data::DataSet *FDQMestre = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QList<TPaginaConfiguracao *> Paginas() const;
    // The list at the left: one entry per page, hidden with its page.
    void ListarPaginas();
    void Salvar();
    bool Gravar(bool trocarCRT);
    void GravarEmpresaGlobal();
    // Puts the data module's office row back on the shared connection.
    void DevolverEmpresa();
    void ErroPadrao(const std::exception &e);

    bool FCarregado = false;
    TSaidaPerguntada FSaida;
};
