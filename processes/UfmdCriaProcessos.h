// "Ficha de Criação de Processos" (and of pending items and obligations):
// one work item for a client with its items and history; the owner is
// chosen, or given by the automatic distribution on saving. Saving stores
// the work item, its owner and its creation row in one commit. A history
// note is committed when the operator saves it, with the work item and its
// creation row when they are not stored yet; a work item with a saved note
// stays. Leaving without saving otherwise keeps nothing (items included).
#pragma once

#include "DataSet.h"
#include "UListasProcessos.h"
#include "UfchMestreDetalhe.h"

#include <QHash>
#include <QVariant>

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

    // The work item this form was opened for (or stored, when new); 0 while
    // a new one is not stored. Whatever the shared query stands on meanwhile,
    // everything typed here is written to it alone.
    qint64 IdProcesso() const;
    // The kind of its work item: the stored one's own; for a new one, the
    // kind current when the form opened.
    int Tipo() const { return FTipo; }

protected:
    void MestreGravado() override;

private:
    qint64 IdAtual() const;
    // The shared query back on this form's work item, or TRegistroRemovido
    // when another workstation removed it.
    void NoProcesso();
    void Editar();
    // A save that fails reads the shared query again to put back what was
    // typed, so its filter must hold this form's work item, which the
    // opener's filter may leave out (a new one has no creation row before
    // its save; quick creation lists nothing). The filter takes it in, what
    // this operator changed in the row carried over.
    void ManterNaConsulta();
    // After a note whose transaction was undone: the work item shown again as
    // the database holds it, with what was typed, in the state it was in.
    void RestaurarMestre(data::DataSetState estado, const QHash<QString, QVariant> &digitado);
    // Another workstation removed the work item: says so and closes.
    void Fechar(const std::exception &e);

    // Opened on a new work item: only then do kind and owner follow the form.
    bool FNovo = false;
    // The operator chose the owner here (list or look-up).
    bool FDonoEscolhido = false;
    // Another workstation removed the work item: the form closes.
    bool FRemovido = false;
    qint64 FId = 0;
    // A new work item stored by the note being saved (undone with the note when it fails).
    qint64 FIdDaNota = 0;
    // Salvar is storing the work item: its creation row goes with it.
    bool FSalvando = false;
    int FTipo;
};
