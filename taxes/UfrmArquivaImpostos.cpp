/*
 * Files a paid tax or guide by writing the code of its archive location to its row. GuiaCarregada
 * decides whether the loaded record may be filed, btnAcervoClick lets the operator pick the
 * location, and BtnOkClick stores it and empties the station for the next scan. They share
 * fTipoProtocolo, where 0 means there is no record to act on.
 */
#include "UfrmArquivaImpostos.h"

#include "Connection.h"
#include "EditEx.h"
#include "Prompt.h"
#include "UDM1.h"
#include "UEstacaoGuia.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"

#include <QFormLayout>
#include <QHBoxLayout>

TfrmArquivaImpostos::TfrmArquivaImpostos(QWidget *parent) : TEstacaoGuia(parent)
{
    setWindowTitle(QStringLiteral("Arquivamento de Impostos/Guias"));
    auto *linha = new QHBoxLayout;
    edtCodAcervo = new TEditEx(this);
    edtCodAcervo->setObjectName(QStringLiteral("edtCodAcervo"));
    edtCodAcervo->setReadOnly(true);
    btnAcervo = new QPushButton(QStringLiteral(". . ."), this);
    btnAcervo->setObjectName(QStringLiteral("btnAcervo"));
    linha->addWidget(edtCodAcervo, 1);
    linha->addWidget(btnAcervo);
    Campos->addRow(QStringLiteral("Cod. Acervo"), linha);
    SetClique(BtnOk, [this](QObject *) { BtnOkClick(); });
    SetClique(btnAcervo, [this](QObject *) { btnAcervoClick(); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
    // Called from the constructor, this runs the version of this class, so both buttons start
    // disabled until a paid record arrives.
    Esvaziar();
}

void TfrmArquivaImpostos::Esvaziar()
{
    TEstacaoGuia::Esvaziar();
    edtCodAcervo->clear();
    btnAcervo->setEnabled(false);
    BtnOk->setEnabled(false);
}

void TfrmArquivaImpostos::GuiaCarregada()
{
    edtCodAcervo->setText(Guia.value(QStringLiteral("codAcervo")).toString());
    // A record without a payment date is not filed: with fTipoProtocolo at 0 the look-up returns
    // at once and "Ok" skips the update.
    if (!Guia.value(QStringLiteral("dtPagamento")).isValid()) {
        ExibirMensagem(EhImposto() ? QStringLiteral("Imposto não baixado, retorne a Central.")
                                   : QStringLiteral("Guia não baixada, retorne a Central."),
                       windowTitle(), ui::MbIconError);
        fTipoProtocolo = 0;
        edtImpostos->setFocus();
        return;
    }
    BtnOk->setEnabled(true);
    btnAcervo->setEnabled(true);
    btnAcervo->setFocus();
}

void TfrmArquivaImpostos::btnAcervoClick()
{
    if (fTipoProtocolo == 0)
        return;
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar do Acervo"), SqlListaAcervo());
    // Leaving the list without a choice keeps the code already shown.
    if (!linha)
        return;
    edtCodAcervo->setText(linha->value(QStringLiteral("Cod. Acervo")).toString());
    BtnOk->setFocus();
}

void TfrmArquivaImpostos::BtnOkClick()
{
    Proteger([this] {
        if (fTipoProtocolo != 0) {
            const QString codigo = edtCodAcervo->text().trimmed();
            if (codigo.isEmpty()) {
                ExibirMensagem(QStringLiteral("Informe o Cod. Acervo."), windowTitle(), ui::MbIconError);
                btnAcervo->setFocus();
                return;
            }
            data::Connection &c = *DM1->FDConnection;
            try {
                // Table and key names go into the text because placeholders carry only values; the
                // code and id are bound.
                c.Exec(QStringLiteral("UPDATE %1 SET codAcervo = :codigo WHERE %2 = :id").arg(Tabela(), Chave()),
                       {{QStringLiteral("codigo"), codigo}, {QStringLiteral("id"), fId}});
                c.Commit();
            } catch (...) {
                // The rethrow also skips the clearing below, so the chosen code stays in its edit.
                c.Rollback();
                throw;
            }
        }
        Esvaziar();
        edtImpostos->clear();
        edtImpostos->setFocus();
    });
}
