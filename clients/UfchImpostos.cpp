/*
 * Edits one tax of the catalogue, whose choices are combo lines of the form "[code] text". The
 * combos are not bound to the dataset: FormCreate fills them and selects the line of the stored
 * code, and BtnOkClick turns the selected lines back into field values. DoisDigitos and Numero are
 * the two directions of that conversion for numeric codes. Exigir stops the save at a required
 * combo with no selection, before any field is written.
 */
#include "UfchImpostos.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "Dto.ImpostosLRVT.h"
#include "Query.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "UString.h"
#include "uConvert.h"
#include "uHelpers.h"

#include <QFormLayout>

namespace
{

// The parent is taken from the form layout, so the layout must already sit on a widget when this
// is called.
TComboBoxEx2 *Combo(QFormLayout *f, const char *nome, const QString &rotulo)
{
    auto *c = new TComboBoxEx2(f->parentWidget());
    c->setObjectName(QString::fromLatin1(nome));
    f->addRow(rotulo, c);
    return c;
}

data::Field *Campo(const char *nome)
{
    return DM1->zqImpostos->FieldByName(QString::fromLatin1(nome));
}

// The stored number as the combos' two-digit code; empty for null.
QString DoisDigitos(const data::Field *f)
{
    return f->IsNull() ? QString() : CompletarEsquerda(f->AsString(), QStringLiteral("0"), 2);
}

// The combo's code as a number; null when nothing is selected.
QVariant Numero(const TComboBoxEx2 *c)
{
    if (c->ItemIndex() < 0)
        return {};
    bool ok = false;
    const int n = TComboBoxEx2::CodeOf(c->currentText()).toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Returns true when a line is selected. Otherwise it shows the message and moves the focus to the
// combo, so the operator lands on what is missing.
bool Exigir(TComboBoxEx2 *c, const QString &mensagem, const QString &legenda)
{
    if (c->ItemIndex() >= 0)
        return true;
    ExibirMensagem(mensagem, legenda, ui::MbIconInformation);
    TControleHelper::SetFocusSeguro(c);
    return false;
}

} // namespace

TfchImpostos::TfchImpostos(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Impostos"));
    DBENumReg->SetDataSource(DM1->dsImpostos);
    DBENumReg->SetDataField(QStringLiteral("idImposto"));
    auto *f = new QFormLayout(Conteudo);
    DBEdit1 = new TDBEditEx(Conteudo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->SetDataSource(DM1->dsImpostos);
    DBEdit1->SetDataField(QStringLiteral("nome"));
    f->addRow(QStringLiteral("Nome"), DBEdit1);
    cbTipo = Combo(f, "cbTipo", QStringLiteral("Tipo"));
    cbDiaBase = Combo(f, "cbDiaBase", QStringLiteral("Dia Base"));
    cbTipoCompetencia = Combo(f, "cbTipoCompetencia", QStringLiteral("Tipo Comp."));
    cbIntervaloCompetencia = Combo(f, "cbIntervaloCompetencia", QStringLiteral("Int. Competência"));
    cbSetor = Combo(f, "cbSetor", QStringLiteral("Setor"));
    cbAnexo = Combo(f, "cbAnexo", QStringLiteral("Anexo"));
    cbProtocoloAutomatico = Combo(f, "cbProtocoloAutomatico", QStringLiteral("Protocolo Automático"));
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
}

void TfchImpostos::FormCreate()
{
    TfchBase::FormCreate();
    cbTipo->SetItems({QStringLiteral("[F] Federal"), QStringLiteral("[E] Estadual"), QStringLiteral("[M] Municipal"),
                      QStringLiteral("[P] Pessoal")});
    // The tax type is a letter and is matched as stored. The -1 leaves the combo without a
    // selection when no line fits, which Exigir catches on saving.
    cbTipo->SetIndexByCode(Campo("tipo")->AsString(), -1);
    QStringList dias;
    // Day 28 is the last one that exists in every month, February included. The arguments pad to
    // two digits in base 10, so 5 gives "[05]".
    for (int d = 1; d <= 28; ++d)
        dias << QStringLiteral("[%1]").arg(d, 2, 10, QLatin1Char('0'));
    cbDiaBase->SetItems(dias);
    cbDiaBase->SetIndexByCode(DoisDigitos(Campo("diaBase")), -1);
    cbTipoCompetencia->SetItems({QStringLiteral("[01] Anterior"), QStringLiteral("[02] Atual")});
    cbTipoCompetencia->SetIndexByCode(DoisDigitos(Campo("tipoCompetencia")), -1);
    // Apart from 00, the code is the length of the interval in months: 01 monthly, 03 quarterly,
    // 06 half-yearly, 12 yearly. The default index 0 selects "[00] Aleatório".
    cbIntervaloCompetencia->SetItems({QStringLiteral("[00] Aleatório"), QStringLiteral("[01] Mensal"),
                                      QStringLiteral("[03] Trimestral"), QStringLiteral("[06] Semestral"),
                                      QStringLiteral("[12] Anual")});
    cbIntervaloCompetencia->SetIndexByCode(DoisDigitos(Campo("intervaloCompetencia")), 0);
    cbSetor->SetFonte([] {
        return MontaListaCombo(*DM1->FDConnection, QStringLiteral("SELECT idSetor, nome FROM setores ORDER BY idSetor"),
                               QStringLiteral("idSetor"), QStringLiteral("nome"));
    });
    // The sector id is compared as stored, without the padding that DoisDigitos gives the day and
    // the interval.
    cbSetor->SetIndexByCode(Campo("idSetor")->AsString(), -1);
    cbAnexo->SetItems(TConvert<TAnexo>::GetList({QStringLiteral("Sem"), QStringLiteral("Opcional"),
                                                 QStringLiteral("Justificável"), QStringLiteral("Obrigatório")},
                                                3));
    // The default is the first line here and for the automatic protocol below, so BtnOkClick does
    // not demand a choice for these two.
    cbAnexo->SetIndexByCode(Campo("anexo")->AsString(), 0);
    cbProtocoloAutomatico->SetItems(TConvert<TProtocoloAutomatico>::GetList(
        {QStringLiteral("Não"), QStringLiteral("Após Geração"), QStringLiteral("Após Conferência")}, 2));
    cbProtocoloAutomatico->SetIndexByCode(Campo("protocoloAutomatico")->AsString(), 0);
}

void TfchImpostos::BtnOkClick(QObject *Sender)
{
    const QString legenda = windowTitle();
    // The || chain ends at the first combo that fails, so the operator gets one message at a time,
    // and the record is still untouched at that point.
    if (!Exigir(cbTipo, QStringLiteral("Selecione um tipo de imposto."), legenda) ||
        !Exigir(cbDiaBase, QStringLiteral("Selecione um dia base."), legenda) ||
        !Exigir(cbIntervaloCompetencia, QStringLiteral("Selecione o intervalo da competência."), legenda) ||
        !Exigir(cbSetor, QStringLiteral("Selecione setor."), legenda))
        return;
    GravarControles(DM1->zqImpostos);
    // Stored as text because the codes are the letters F, E, M and P; Numero would turn them into
    // null.
    Campo("tipo")->SetAsString(TComboBoxEx2::CodeOf(cbTipo->currentText()));
    Campo("diaBase")->SetValue(Numero(cbDiaBase));
    // The competence type is optional: none chosen is stored null, which
    // generation reads as the current period.
    Campo("tipoCompetencia")->SetValue(Numero(cbTipoCompetencia));
    Campo("intervaloCompetencia")->SetValue(Numero(cbIntervaloCompetencia));
    Campo("idSetor")->SetValue(Numero(cbSetor));
    // The name comes from the same combo line as idSetor, so the id and the name in the record
    // stay in step.
    Campo("Setor")->SetAsString(ExtrairDescricao(cbSetor->currentText()));
    Campo("anexo")->SetValue(Numero(cbAnexo));
    Campo("protocoloAutomatico")->SetValue(Numero(cbProtocoloAutomatico));
    // Comes last, since the base class can save what the combos hold only after it has been copied
    // to the fields.
    TfchBase::BtnOkClick(Sender);
}
