// A page of the settings window. It builds its own controls; the window
// calls its steps in the order the window keeps: the preparation of its lists
// once, the loading once per opening, its checks before anything is written,
// and its part of the window's one save (the configuration file's copy, then
// the database inside the window's transaction, never committed here).
#pragma once

#include "URetorno.h"

#include <QWidget>
#include <functional>
#include <initializer_list>

class QLabel;
class TComboBoxEx2;
class TConfigIni;
class TSatConfig;
class TfrmConfiguracoes;
namespace data
{
class Connection;
class DataSet;
} // namespace data

// What the save hands each page: the window's transaction, the fiscal-device
// settings written with it, and whether the operator agreed to change the CRT.
struct TGravacaoConfiguracao {
    data::Connection &Conexao;
    TSatConfig &Sat;
    bool TrocarCRT = false;
};

class TPaginaConfiguracao : public QWidget
{
    Q_OBJECT
public:
    TPaginaConfiguracao(TfrmConfiguracoes &janela, const char *nome);
    ~TPaginaConfiguracao() override;

    // The lists that do not change while the window is open.
    virtual void Preparar() {}
    // The stored values into the controls.
    virtual void Carregar() {}
    // The page's part of the checks of the save: false at the first that
    // fails, with `r` filled, the page in front and the focus on its control.
    virtual bool Validar(TReturnBoolean &) { return true; }
    // The page's values of the workstation's configuration file.
    virtual void GravarArquivo(TConfigIni &) {}
    // The page's office-wide keys and columns of the office row.
    virtual void GravarBanco(TGravacaoConfiguracao &) {}

protected:
    TfrmConfiguracoes &Janela;

    // The office row, open (in edit or insert) from the show on.
    data::DataSet &Mestre() const;
    // The office row put into edit when it is not already.
    data::DataSet &Editar() const;
    data::Connection &Conexao() const;
    // The window's caption, for the page's messages.
    QString Legenda() const;
    // Runs `acao`; an error reaches the operator in an error box.
    bool Tentar(const std::function<void()> &acao) const;
    // A failed check: `r` gets the message, the page comes to the front when
    // asked and the focus goes to `foco`. Always false.
    bool Falhou(TReturnBoolean &r, const QString &mensagem, QWidget *foco, bool trazerPagina = true);
    // A column of the office row that must not be blank, its message and the
    // control that gets the focus.
    struct TColunaExigida {
        const char *Campo, *Mensagem;
        QWidget *Foco;
    };
    // False at the first blank column (as Falhou).
    bool ExigirColunas(TReturnBoolean &r, std::initializer_list<TColunaExigida> colunas);
    // The folder picker; empty when cancelled.
    static QString PastaEscolhida(const QString &titulo);
    // A folder of the office row's column, picked by the operator, with its
    // closing separator (added only when missing unless `contraBarra`).
    void EscolherPasta(const QString &titulo, const QString &coluna, bool contraBarra = true);
    // A code from the activity look-up under the column's alias; empty when cancelled.
    QString EscolherCnae(const QString &coluna);
    // Fills a list read from a table; when the table cannot be read the list
    // is disabled and `aviso` says why in the operator's words (`oque` the
    // list, `continua` what still works). True when the list was read.
    bool PrepararListaBanco(TComboBoxEx2 *lista, QLabel *aviso, const std::function<QStringList()> &ler,
                            const QString &oque, const QString &tabela, const QString &continua);
    // The city look-up into the office's columns, or the accountant's.
    void EscolherCidade(bool contador);
};
