/*
 * Edits one holiday record, keeping its kind and its place code consistent with each other.
 * Description and date are bound to the record, while kind, state and city are not: FormCreate
 * copies them from the record to the screen, and BtnOkClick writes the kind and the place code
 * back. FCodUfCid carries the code between these steps, since the screen shows only names.
 * btnCidadeClick replaces it together with the two texts, and BtnOkClick shortens or zeroes it to
 * suit the chosen kind.
 */
#include "UfchFeriados.h"

#include "ComboBoxEx2.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

TfchFeriados::TfchFeriados(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Feriados"));
    DBENumReg->SetDataSource(DM1->dsFeriados);
    DBENumReg->SetDataField(QStringLiteral("idFeriado"));
    auto *f = new QFormLayout(Conteudo);
    edtDescricao = new TDBEditEx(Conteudo);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->SetDataSource(DM1->dsFeriados);
    edtDescricao->SetDataField(QStringLiteral("descricao"));
    f->addRow(QStringLiteral("Descrição"), edtDescricao);
    edtDtFeriado = new TDBDateEditEx(Conteudo);
    edtDtFeriado->setObjectName(QStringLiteral("edtDtFeriado"));
    edtDtFeriado->SetDataSource(DM1->dsFeriados);
    edtDtFeriado->SetDataField(QStringLiteral("dtFeriado"));
    f->addRow(QStringLiteral("Dt. Feriado"), edtDtFeriado);
    cbTipo = new TComboBoxEx2(Conteudo);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->SetItems({QStringLiteral("[N] Nacional"), QStringLiteral("[E] Estadual"), QStringLiteral("[M] Municipal")});
    f->addRow(QStringLiteral("Tipo"), cbTipo);
    auto *lugar = new QHBoxLayout;
    edtUF = new TEditEx(Conteudo);
    edtUF->setObjectName(QStringLiteral("edtUF"));
    // Read-only like the city below: the place changes through the look-up, so the texts shown and
    // the code in FCodUfCid change together.
    edtUF->setReadOnly(true);
    edtUF->setMaximumWidth(60);
    edtCidade = new TEditEx(Conteudo);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    edtCidade->setReadOnly(true);
    btnCidade = new QPushButton(QStringLiteral("..."), Conteudo);
    btnCidade->setObjectName(QStringLiteral("btnCidade"));
    lugar->addWidget(edtUF);
    lugar->addWidget(edtCidade, 1);
    lugar->addWidget(btnCidade);
    f->addRow(QStringLiteral("UF / Cidade"), lugar);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(btnCidade, &QPushButton::clicked, this, [this] { btnCidadeClick(); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TfchFeriados::FormCreate()
{
    TfchBase::FormCreate();
    data::Query *q = DM1->zqFeriados;
    const QString tipo = q->FieldByName(QStringLiteral("tipo"))->AsString().trimmed();
    // A record with no kind yet starts as national, the kind that needs no place.
    cbTipo->SetIndexByCode(tipo.isEmpty() ? QStringLiteral("N") : tipo, 0);
    FCodUfCid = q->FieldByName(QStringLiteral("codUfCid"))->AsString().trimmed();
    edtUF->setText(q->FieldByName(QStringLiteral("uf"))->AsString());
    edtCidade->setText(q->FieldByName(QStringLiteral("cidade"))->AsString());
}

void TfchFeriados::btnCidadeClick()
{
    // The column aliases in this SELECT are the keys by which the chosen row is read below;
    // renaming one without the other would yield empty values.
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Cidades"),
                      {QStringLiteral("SELECT uf AS UF, cidade AS Cidade, codCidade AS \"Cod. Cidade\""),
                       QStringLiteral("FROM cidades"), QStringLiteral("WHERE uf LIKE \"%%\" OR cidade LIKE \"%%\""),
                       QStringLiteral("ORDER BY uf, cidade")});
    // Closing the list without a choice keeps the previous place.
    if (!linha)
        return;
    FCodUfCid = linha->value(QStringLiteral("Cod. Cidade")).toString().trimmed();
    edtUF->setText(linha->value(QStringLiteral("UF")).toString());
    edtCidade->setText(linha->value(QStringLiteral("Cidade")).toString());
}

void TfchFeriados::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqFeriados;
    GravarControles(q);
    if (cbTipo->ItemIndex() < 0) {
        ExibirMensagem(QStringLiteral("Selecione o Tipo do Feriado!"), windowTitle(), ui::MbIconError);
        return;
    }
    const QString tipo = cbTipo->GetCode().toString();
    QString lugar = FCodUfCid;
    if (tipo == QLatin1String("N")) {
        // "0" is the stored code for a place that covers the whole country, so a state or city
        // left on screen is cleared too.
        lugar = QStringLiteral("0");
        edtUF->clear();
        edtCidade->clear();
    } else if (tipo == QLatin1String("E")) {
        // The state code is the first two digits of the city code, so picking any city of the
        // state is enough: "2304400" gives "23", and a code already cut to "23" stays as it is.
        // The "0" left by a national holiday becomes empty so that the check below rejects it.
        lugar = lugar == QLatin1String("0") ? QString() : lugar.left(2);
        edtCidade->clear();
    }
    // A state or city holiday without its place would hold for nobody (or,
    // read as "0", look national): the place is asked for.
    const bool semLugar =
        tipo == QLatin1String("E") ? lugar.size() != 2 : tipo == QLatin1String("M") && lugar.size() != 7;
    // Lengths tell the codes apart: 2 for a state, 7 for a city. A state holiday stored with "23"
    // and switched to municipal stops here until a city is picked.
    if (semLugar) {
        ExibirMensagem(tipo == QLatin1String("E") ? QStringLiteral("Escolha uma cidade do estado do feriado.")
                                                  : QStringLiteral("Escolha a cidade do feriado."),
                       windowTitle(), ui::MbIconError);
        return;
    }
    // Kind and place are written together, and only once they agree; the base class then carries
    // on with the confirmation.
    q->FieldByName(QStringLiteral("tipo"))->SetAsString(tipo);
    q->FieldByName(QStringLiteral("codUfCid"))->SetAsString(lugar);
    TfchBase::BtnOkClick(Sender);
}
