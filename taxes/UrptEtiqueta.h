// "Impressão de etiquetas": what the tax and parcel label forms share. The
// candidates on the left, the print list on the right (one item per id,
// "[id] tax"), the number of copies, the settings of the family's group, and
// printing through the label printer of this workstation.
#pragma once

#include "UFormFilho.h"
#include "UImpressaoEtiquetas.h"

#include <QList>

class QLabel;
namespace dev
{
class ImpressoraEtiqueta;
}
class TGradeDados;
class TListBoxEx;
class TSpinEditEx;
namespace data
{
class Connection;
class DataSet;
class DataSource;
class Query;
} // namespace data

class TrptEtiqueta : public TFormFilho
{
    Q_OBJECT
public:
    // The print list's name and caption differ between the families.
    TrptEtiqueta(const QString &NomeLista, const QString &RotuloLista, QWidget *parent = nullptr);

    void FormCreate() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent *Key) override;

    // Adds the candidate's item unless its id is listed already.
    void AdicionarCandidato();
    void BtnAdicionarTodosClick();
    void BtnConfigurarClick();
    void BtnImprimirClick();
    // The ids of the listed items, in list order.
    QList<qint64> Ids() const;
    // The list it reads its candidates from turned to other rows (another
    // client): they are read again now, or, when they cannot be, none are
    // shown rather than the old ones.
    void ListaTrocada();

    QString Grupo;
    TGradeDados *cxGrid1;
    TListBoxEx *lbLista;
    QLabel *lblLista;
    TSpinEditEx *seCopias;
    QPushButton *BtnAdicionarTodos, *BtnRemoverTodos, *BtnConfigurar, *BtnImprimir, *BtnSair;

protected:
    // "LRVT_EtqImpostos_setor" or "LRVT_EtqParcelamento_setor".
    virtual QString PrefixoGrupo() const = 0;
    // The candidates: by default the form's own copy of the list's dataset.
    virtual data::DataSet *Candidatos() const;
    // Candidates read by the form itself from what the shared dataset `Origem`
    // (a list's) shows: its statement, filter and master. Read again each
    // time the form comes forward, so it lists what the list shows then,
    // while no click, walk or double click here moves the list's row.
    void CandidatosDaLista(data::Query *Origem);
    // Reads the copy again from its list's dataset (nothing while that is closed).
    void LerCandidatos();
    // The print-list item of the candidates' current row.
    virtual QString ItemAtual() const = 0;
    virtual QList<TLinhaEtiqueta> Linhas(const QList<qint64> &Ids, data::Connection &Conexao) const = 0;
    virtual TBarrasPpla BarrasPpla() const = 0;
    // Sends the listed items' labels to the active printer.
    virtual void ImprimirLista(dev::ImpressoraEtiqueta &Etq, const TConfigEtiqueta &Cfg, data::Connection &Conexao);

private:
    void Adicionar(const QString &Item);

    data::Query *FOrigem = nullptr;
    data::Query *FCopia = nullptr;
    data::DataSource *FFonteCopia = nullptr;
};

// The month/year of a date value.
QString MesAno(const QVariant &Data);
