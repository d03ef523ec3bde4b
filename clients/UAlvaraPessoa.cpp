/*
 * Builds the controls of one permit, binds them to the columns of its dataset and keeps the
 * dependent ones in step with the answer. A change of the radio reaches Aplicar through the
 * handler connected in the constructor, provided Ativo is set and returns true. Aplicar reads the
 * answer back from the radio, switches pnSim and, on "Não", empties the dates through the dataset
 * before AoNegar does the rest. Both callbacks are empty after construction and are set from
 * outside.
 */
#include "UAlvaraPessoa.h"

#include "DBCheckBoxEx.h"
#include "DBDateEditEx.h"
#include "DBRadioGroupEx.h"
#include "DataSource.h"
#include "EditEx.h"
#include "Query.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

// The stored values are 0 for yes and 1 for no, so a column bound here must not be read as a
// boolean.
TDBRadioGroupEx *TAlvaraPessoa::SimNao(QWidget *aPai, const QString &aNome, const QString &aLegenda,
                                       data::DataSource *aFonte, const QString &aCampo)
{
    auto *rg = new TDBRadioGroupEx(aPai);
    rg->setObjectName(aNome);
    rg->setTitle(aLegenda);
    rg->AddItem(QStringLiteral("Sim"), AlvaraSim);
    rg->AddItem(QStringLiteral("Não"), AlvaraNao);
    rg->SetDataSource(aFonte);
    rg->SetDataField(aCampo);
    return rg;
}

TDBDateEditEx *TAlvaraPessoa::Data(QWidget *aPai, data::DataSource *aFonte, const QString &aCampo)
{
    auto *d = new TDBDateEditEx(aPai);
    // The column name completes the object name: dtValidade gives "dbdedtValidade".
    d->setObjectName(QStringLiteral("dbde") + aCampo);
    d->SetDataSource(aFonte);
    d->SetDataField(aCampo);
    return d;
}

// aFonte must not be null, as its dataset is read before the body runs. If that dataset is not a
// Query, Dados is null and Aplicar clears nothing.
TAlvaraPessoa::TAlvaraPessoa(QWidget *parent, int aTipo, data::DataSource *aFonte, const QString &aLegenda,
                             const QString &aSufixo, const QString &aPendencia)
    : QGroupBox(aLegenda, parent), Tipo(aTipo), Dados(qobject_cast<data::Query *>(aFonte->GetDataSet()))
{
    setObjectName(QStringLiteral("gbAlva") + aSufixo);
    rgAlvara =
        SimNao(this, QStringLiteral("dbrgAlva") + aSufixo, QStringLiteral("Alvará"), aFonte, QStringLiteral("status"));
    ckComunicado = new TDBCheckBoxEx(this);
    ckComunicado->setObjectName(QStringLiteral("dbcbComunicado") + aSufixo);
    ckComunicado->setText(QStringLiteral("Comunicado"));
    // Stored as the radios are: 0 for yes, 1 for no.
    ckComunicado->SetValueChecked(AlvaraSim);
    ckComunicado->SetValueUnchecked(AlvaraNao);
    ckComunicado->SetDataSource(aFonte);
    ckComunicado->SetDataField(QStringLiteral("comunicado"));

    pnSim = new QWidget(this);
    // The dates, the pending list and the extras are children of pnSim, so enabling or disabling
    // that one widget covers them all.
    dtProtocolo = Data(pnSim, aFonte, QStringLiteral("dtProtocolo"));
    dtEmissao = Data(pnSim, aFonte, QStringLiteral("dtEmissao"));
    dtValidade = Data(pnSim, aFonte, QStringLiteral("dtValidade"));
    edtPend = new TEditEx(pnSim);
    edtPend->setObjectName(QStringLiteral("edtPend") + aPendencia);
    // This text is not bound to a column, which is why Aplicar clears it separately from the
    // dates.
    edtPend->SetReadOnlyEx(true);
    btnPend = new QPushButton(QStringLiteral("..."), pnSim);
    btnPend->setObjectName(QStringLiteral("btnPend") + aPendencia);
    btnPend->setFixedWidth(28);
    pnExtras = new QWidget(pnSim);
    auto *pend = new QHBoxLayout;
    pend->addWidget(edtPend, 1);
    pend->addWidget(btnPend);
    auto *f = new QFormLayout(pnSim);
    f->setContentsMargins(0, 0, 0, 0);
    f->addRow(QStringLiteral("Dt. Protocolo"), dtProtocolo);
    f->addRow(QStringLiteral("Dt. Emissão"), dtEmissao);
    f->addRow(QStringLiteral("Dt. Validade"), dtValidade);
    f->addRow(QStringLiteral("Pendências"), pend);
    f->addRow(pnExtras);

    auto *l = new QHBoxLayout(this);
    // This column lies outside pnSim, so the answer and "Comunicado" stay usable when the answer
    // is "Não".
    auto *esquerda = ColunaSempre = new QVBoxLayout;
    esquerda->addWidget(rgAlvara);
    esquerda->addWidget(ckComunicado);
    esquerda->addStretch();
    l->addLayout(esquerda);
    l->addWidget(pnSim, 1);
    // An unset Ativo is tested first because calling an empty std::function throws. While it is
    // unset or false, a change of the radio neither enables nor clears.
    connect(rgAlvara, &TDBRadioGroupEx::Change, this, [this] {
        if (Ativo && Ativo())
            Aplicar();
    });
}

int TAlvaraPessoa::Resposta() const
{
    const QVariant v = rgAlvara->IndexByValue();
    return v.toInt();
}

void TAlvaraPessoa::Aplicar()
{
    const int r = Resposta();
    // This comes before the guard so that the controls follow the answer even when the dataset is
    // not in edit. An unanswered permit also disables them, but erases nothing.
    pnSim->setEnabled(r == AlvaraSim);
    if (r != AlvaraNao || !Dados || !Dados->Editing())
        return;
    // Fields already null are left alone, and a dataset without one of these columns is tolerated.
    for (const char *campo : {"dtProtocolo", "dtEmissao", "dtValidade"})
        if (data::Field *f = Dados->FindField(QString::fromLatin1(campo)); f && !f->IsNull())
            f->Clear();
    edtPend->clear();
    if (AoNegar)
        AoNegar();
}
