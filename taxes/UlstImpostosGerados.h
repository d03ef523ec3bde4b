// "Lista de impostos gerados": the generated taxes of the client of the
// client list, filtered by tax, payment state, protocol, occurrence and
// competence month; the client's responsible employees add, edit and delete
// them and make a delivery protocol of the ones in none.
#pragma once

#include "UJanelaDoCliente.h"
#include "UlstBase.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class TComboBoxEx2;
class TrptEtiquetaImpostos;

class TlstImpostosGerados : public TlstBase, public TJanelaDoCliente
{
    Q_OBJECT
public:
    explicit TlstImpostosGerados(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

    // The filter of the controls into the list's query, which is read again.
    void Filtrar();
    // The condition the controls stand for.
    QString Condicao() const;
    void btnGerarProtocoloClick();

    TComboBoxEx2 *cbImposto, *cbStatus, *cbProtocolado, *cbOcorrencia;
    QCheckBox *cbCompetencia;
    QDateEdit *dtpCompetencia;
    QPushButton *btnGerarProtocolo, *btnEtiquetas;
    // The client named inside the window; what the filters leave out of an empty list.
    QLabel *lblCliente, *lblFiltros;

    // The client of the list (0 when the client list stood on none).
    int Cliente() const { return int(FCliente.Id); }
    // Labels in its label window's print list are the client's work too.
    bool PodeTrocarDeCliente() const override;
    // The label window turns with it: its candidates read as the list's rows.
    void TrocarDeCliente() override;
    QList<QWidget *> JanelasAbertas() const override;
    QString TrabalhoQueSegura() const override;

private:
    void MostrarCliente();
    // The filters other than "Todos", as the operator reads them.
    QString FiltrosAtivos() const;
    // An empty list under its filters says so, and how many the client has.
    void AvisarFiltros();
    // The label window opened for its rows, when open.
    TrptEtiquetaImpostos *Etiquetas() const;
    // Runs the base list's action when the operator is the client's responsible.
    void SeResponsavel(const QString &Recusa, const std::function<void()> &Acao);
};
