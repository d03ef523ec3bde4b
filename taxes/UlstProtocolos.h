// "Lista de protocolos": the delivery protocols of one kind (fiscal or
// personnel) by period of their latest state, responsible, state and client;
// prints the receipts of the chosen rows and makes the protocols of every
// generated tax still in none.
#pragma once

#include "UFiltroLido.h"
#include "UlstBase.h"

#include <QDate>
#include <QVariantMap>
#include <functional>
#include <optional>

class QDateEdit;
class TComboBoxEx2;
class TEditEx;

class TlstProtocolos : public TlstBase
{
    Q_OBJECT
    Q_PROPERTY(int Tipo READ GetTipo WRITE SetTipo)
public:
    explicit TlstProtocolos(QWidget *parent = nullptr);

    int GetTipo() const { return fTipo; }
    void SetTipo(int t) { fTipo = t; }

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    Q_INVOKABLE void Filtrar();
    // The condition the filters stand for.
    QString Condicao() const;
    void btnClienteClick();
    void btnImprimirClick();
    void btnGerarProtocolosClick();
    // The protocol numbers of the chosen rows.
    QList<qint64> Selecionados() const;

    TComboBoxEx2 *cbTipo, *cbResponsavel;
    QDateEdit *dtpInicio, *dtpFim;
    TEditEx *edtCliente;
    QPushButton *btnCliente, *btnGerarProtocolos;

    // The look-up list and the receipt (replaceable: tests answer them).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;
    std::function<void(const QString &ids, bool pessoal)> ImprimirRecibos;

private:
    int fTipo = 1;
    // The filter the listed protocols were read with, as the panel shows it.
    TFiltroLido FFiltro;
    bool FPronto = false;
    // The action "Gerar Protocolos" commits as.
    QObject FGeracao;
    QDate FCompetenciaGerada; // of its last run
};
