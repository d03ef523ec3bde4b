// "Transferência de Processos" (and of pending items and obligations): pairs
// of open work items and target operators, moved together on "Ok", each with
// a history row saying from whom to whom. It lists the work items in a query
// of its own, so a work item being created or worked in another window is
// never closed, moved or re-filtered under it. It keeps the kind it was
// opened with.
#pragma once

#include "UFiltroLido.h"
#include "UFormFilho.h"
#include "UListasProcessos.h"

class QLabel;
class TComboBoxEx2;
class TDateEditEx;
class TEditEx;
class TGradeDados;
namespace data
{
class DataSource;
class MemTable;
class Query;
} // namespace data

class TfrmTrocaProcessos : public TFormFilho
{
    Q_OBJECT
public:
    explicit TfrmTrocaProcessos(QWidget *parent = nullptr);

    TComboBoxEx2 *cbFuncionario, *cbStatus, *cbOperador;
    TDateEditEx *dtpInicio, *dtpFim;
    TEditEx *edtPessoa, *edtProcessoBase;
    QPushButton *btnCliente, *btnProcessoBase;
    QLabel *LabelQuantidade, *lQuantidade;
    TGradeDados *dbgProcessos, *dbgLista;
    // The work items listed (the shared process query's statement and fields).
    data::Query *zqProcessos;
    data::DataSource *dsProcessos;
    data::MemTable *cdsLista;
    data::DataSource *dsLista;
    QPushButton *btnAdicionar, *btnRemover, *btnAdicionarTodos, *btnRemoverTodos, *btnSalvar, *btnSair;

    processos::TListaAuxiliar ListaAuxiliar;

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *Key) override;

    void Filtrar();
    void actAdicionarExecute();
    void actAdicionarTodosExecute();
    void actRemoverExecute();
    void actRemoverTodosExecute();
    void btnSalvarClick();
    void btnClienteClick();
    void btnProcessoBaseClick();
    int Tipo() const { return FTipo; }

private:
    const int FTipo;
    // The filter the listed work items were read with, as the panel shows it.
    TFiltroLido FFiltro;
    // Work items listed and a target chosen (else says so).
    bool PodeAdicionar();
    bool ListaTem(qint64 idProcesso) const;
    void Par(qint64 idProcesso, const QString &descricao);
};
