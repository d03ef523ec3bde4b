// "Gerações de impostos": the taxes of one client that the operator's sector
// handles, proposed with their competence periods, due dates and last values;
// the operator corrects and marks them, and "Gerar" writes them and offers
// the client's delivery protocol, all as one committed action.
#pragma once

#include "Currency.h"
#include "UDatasImpostos.h"
#include "UFormFilho.h"
#include "UJanelaDoCliente.h"

#include <QVariantMap>
#include <functional>
#include <optional>

class QLabel;
class TDBMemoEx;
class TGradeDados;
namespace data
{
class DataSource;
class MemTable;
} // namespace data

class TfrmGeracaoImpostos : public TFormFilho, public TJanelaDoCliente
{
    Q_OBJECT
public:
    explicit TfrmGeracaoImpostos(QWidget *parent = nullptr);
    ~TfrmGeracaoImpostos() override;

    void FormCreate() override;
    bool FormKeyDown(QKeyEvent *Key) override;
    // What the operator changed in the grid since it was proposed (or last
    // generated): closing by anything but "Sair" or Esc asks first.
    bool TrabalhoPendente() const override;

    void BtnOkClick();
    void BtnAddClick();
    void btnAlterarCompetenciaClick();
    // Flips the Boolean of the column (Gerar or Ocorrencia) in the current row.
    void Alternar(const QString &Campo);

    // The date routines, for the client of the form.
    bool EhDiaUtilCliente(const QDate &Data) const;
    QDate UltimoDiaUtil(const QDate &Data) const;
    Currency UltimoValorGerado(int Cliente, int Imposto) const;

    data::MemTable *cdsImpostos;
    data::DataSource *dsImpostos;
    TGradeDados *DBGridEx1;
    TDBMemoEx *mmObs;
    // Why the list is empty, when it is: no sector, or no tax of the sector.
    QLabel *lblSemImpostos;
    QPushButton *BtnOk, *BtnAdd, *btnAlterarCompetencia, *BtnSair;

    // The client (the current row of the client list when the form opens,
    // or when the client list turns it to another).
    int Cliente = 0;
    QString RazaoSocial, CodCidade;
    TClienteDaLista ClienteDaJanela() const override { return {Cliente, RazaoSocial}; }
    bool PodeTrocarDeCliente() const override;
    void TrocarDeCliente() override { Propor(); }

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;

private:
    // The client list's current client and the taxes of the operator's
    // sector as it is now, proposed afresh.
    void Propor();
    // An empty list says why.
    void DizerPorQueVazia();
    void Adicionar(int Imposto, const QString &Nome, int Intervalo, int Tipo, int DiaBase, bool AdicionadoAMao);
    // False, said and with the cell selected, when a row's competence was
    // emptied: a period is needed for every row, generated or left pending.
    bool CompetenciasInformadas();
    // The check pass: false when the operator said a date is wrong.
    bool ConferirDatas();
    // Writes every row (and the protocol when a month was given); answers the
    // information texts to show once committed.
    QStringList Gravar(const QDate &CompetenciaProtocolo, QString &MensagemProtocolo);

    // The grid's rows as the grid shows them.
    QList<QVariantList> Linhas() const;
    // The month the rows are of, proposed for their protocol: the most common
    // one-month competence among the rows marked "Gerar" (all rows when none
    // is), else their most common first month; the current month when the list is empty.
    QDate MesDasLinhas() const;
    bool AlgumMarcado() const;

    TCalendario FCalendario;
    QString FSetor;                // the sector the list was proposed for
    QDate FBase;                   // the base date the rows' competences come from
    QList<QVariantList> FGravadas; // the rows as proposed or last generated
};
