// "Manutenção de ..." and "Conferência de ...": owners work the work items
// they own (read, conclude and reopen items, write history entries);
// creators check the ones they created (and verify, audit and close them).
// One form for the three kinds: it keeps the kind it was opened with, which
// its caption, filters and checks all use. The item description typed in its memo is stored (committed)
// before anything else happens in the form: another item or work item
// chosen, a filter, a search, an action.
#pragma once

#include "UFiltroLido.h"
#include "UFormFilho.h"
#include "UListasProcessos.h"
#include "UModeloProcessos.h"

#include <QPointer>

class QAction;
class QLabel;
class QRadioButton;
class TComboBoxEx2;
class TDateEditEx;
class TDBMemoEx;
class TEditEx;
class TGradeDados;
class TRadioGroupEx;

class TfrmManutencaoProcessos : public TFormFilho
{
    Q_OBJECT
    Q_PROPERTY(int TipoManutencaoProcesso MEMBER FTipoManutencao)
    Q_PROPERTY(QObject *MenuProcesso READ MenuProcesso WRITE SetMenuProcesso)
    Q_PROPERTY(QObject *MenuBaixaImpostos READ MenuBaixaImpostos WRITE SetMenuBaixaImpostos)
    Q_PROPERTY(QObject *MenuArquivaImpostos READ MenuArquivaImpostos WRITE SetMenuArquivaImpostos)
public:
    explicit TfrmManutencaoProcessos(QWidget *parent = nullptr);

    TTipoManutencaoProcesso TipoManutencaoProcesso() const { return TTipoManutencaoProcesso(FTipoManutencao); }
    void SetTipoManutencaoProcesso(TTipoManutencaoProcesso t) { FTipoManutencao = t; }
    QObject *MenuProcesso() const { return FMenus[0]; }
    QObject *MenuBaixaImpostos() const { return FMenus[1]; }
    QObject *MenuArquivaImpostos() const { return FMenus[2]; }
    void SetMenuProcesso(QObject *m) { GuardarMenu(0, m); }
    void SetMenuBaixaImpostos(QObject *m) { GuardarMenu(1, m); }
    void SetMenuArquivaImpostos(QObject *m) { GuardarMenu(2, m); }

    // The status index of the last filter; another index resets the period.
    int nFiltro = -1;

    TComboBoxEx2 *cbCriador, *cbStatus;
    TEditEx *edtProprietario, *edtPessoa, *edtProcessoBase;
    QPushButton *btnProprietario, *btnPessoa, *btnProcessoBase;
    TRadioGroupEx *rgData;
    TDateEditEx *dtpInicio, *dtpFim;
    QLabel *lblProcessoBase, *LabelQuantidade, *lQuantidade;
    TGradeDados *dbgProcessos = nullptr, *dbgItens = nullptr, *DBCtrlGrid1 = nullptr;
    TDBMemoEx *dbmDescricao = nullptr;
    QPushButton *BtnLocalizar, *btnMarcarComoLido, *btnInserirNoHistorico, *btnConcluir, *btnReabrir, *btnConferir,
        *btnAuditar, *btnEncerrar, *btnSair;

    // The look-up list (replaceable: tests pick the row).
    processos::TListaAuxiliar ListaAuxiliar;

    void FormCreate() override;
    void FormClose() override;
    // The description still pending is saved before the window goes; a save
    // refused (the server out of reach) asks whether to leave without it,
    // and "Não" keeps the window with the text.
    bool PodeFechar() override;
    bool FormKeyDown(QKeyEvent *Key) override;

    Q_INVOKABLE void Execute();
    // Asks, then deletes the kind's work items closed more than five years ago.
    void ApagarProcessos();
    void cbFuncionarioChange();

    void btnMarcarComoLidoClick(QObject *Sender);
    void MarcarComoConcluido1Click(QObject *Sender);
    void Reabrir1Click(QObject *Sender);
    void btnConferirClick(QObject *Sender);
    void btnAuditarClick(QObject *Sender);
    void btnEncerrarClick(QObject *Sender);
    void btnInserirNoHistoricoClick(QObject *Sender);
    void BtnLocalizarClick(QObject *Sender);
    void btnProprietarioClick();
    void btnPessoaClick();
    void btnProcessoBaseClick();
    void dbtArquivoClick();

    // The conditions of the last filter, as put into the process query.
    QStringList Condicoes() const { return FCondicoes; }
    int Tipo() const { return FTipo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void GuardarMenu(int i, QObject *m);
    void Preparar();
    qint64 ProcessoAtual() const;
    qint64 ItemAtual() const;
    void AtualizarHistorico();
    // Reads the process query again, keeping the current row, when the state list is on "Todos".
    void AtualizarSeTodos();
    // Posts and commits a pending description; refused, the typed text stays
    // for the next save (and the error is raised).
    void SalvarDescricao();
    // A description typed, in its memo or in the item's row, not stored yet.
    bool DescricaoPendente() const;
    // The description saved and the items shown those of the selected work
    // item; false (the items read again for it) when they were another's.
    bool ItensEmDia();
    bool ItensDoProcessoAtual() const;
    // A click or key on a grid while a description is pending: saved first,
    // the event eaten when it cannot be.
    bool SegurarDescricao();
    // Shows the refusal, or asks the question; true to go on.
    bool Confirmar(const QString &recusa, const QString &pergunta);
    QString Legenda() const;
    TEstadoProcesso Estado() const;
    QString CondicoesDoEstado(bool comPeriodo) const;

    const int FTipo;
    int FTipoManutencao = tmpManutencao;
    QPointer<QObject> FMenus[3];
    QKeySequence FAtalhos[3];
    bool FPreparado = false;
    // The conditions the listed work items were read with, and the same as
    // the panel shows them.
    QStringList FCondicoes;
    TFiltroLido FFiltro;
};
