// "Ficha de Criação de Processos" (and of pending items and obligations):
// one work item for a client with its items and history; the owner is
// chosen, or given by the automatic distribution on saving. Saving stores
// the work item, its items and its creation row together; leaving without
// saving keeps none of them.
#pragma once

#include "UListasProcessos.h"
#include "UfchMestreDetalhe.h"

class TComboBoxEx2;
class TDBEditEx;

class TfmdCriaProcessos : public TfmdMestreDetalhe
{
    Q_OBJECT
    Q_PROPERTY(bool CriacaoRapida MEMBER CriacaoRapida)
public:
    explicit TfmdCriaProcessos(QWidget *parent = nullptr);

    bool CriacaoRapida = false;

    TDBEditEx *dbeCriador, *dbeAbertura, *dbeEncerramento, *dbeCliente, *dbeDescricao;
    TComboBoxEx2 *cbSetor, *cbProprietario;
    QPushButton *btnCliente, *btnProprietario, *btnInserirHistorico;
    TGradeDados *DBCtrlGrid1;

    processos::TListaAuxiliar ListaAuxiliar;

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *Key) override;

    // True (refuse) when the work item has no item.
    bool ChecaDados();
    // The automatic owner; false when no operator can receive it.
    bool DistribuirProcesso();
    // The creation row, unless the history holds one.
    void HistoricoCriacao();

    void BtnOkClick(QObject *Sender);
    void BtnLocalizarClick(QObject *Sender);
    void btnClienteClick();
    void btnProprietarioClick();
    void cbSetorChange();
    void btnInserirHistoricoClick();
    void dbtArquivoClick();

private:
    qint64 IdProcesso() const;
    void Editar();

    // Opened on a new work item: only then do kind and owner follow the form.
    bool FNovo = false;
    // The operator chose the owner here (list or look-up).
    bool FDonoEscolhido = false;
};
