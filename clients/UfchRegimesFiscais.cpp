/*
 * Edits one tax regime: its own fields, its kind, and the taxes and obligations ticked for it. The
 * fields are bound to the shared row of DM1->zqRegimesFiscais, which must already be in insert or
 * edit for OK to act; the kind and the ticks live only in the controls until OK gathers them.
 * Opening takes the kind from the row, then fills the lists and ticks what is stored. OK posts the
 * row and its sets in one transaction, and keeps what it sent so that the next OK can settle a
 * commit whose answer was lost.
 */
#include "UfchRegimesFiscais.h"

#include "CheckListBoxEx.h"
#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UEdicaoGuardada.h"
#include "UFuncoesBD.h"
#include "UListasMarcadas.h"
#include "UMensagem.h"
#include "URegimesFiscais.h"
#include "UTransacao.h"
#include "uHelpers.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace
{

TDBEditEx *Edit(QFormLayout *f, const char *nome, const char *campo, const QString &rotulo)
{
    // The layout must already sit on its widget: parentWidget() is what gives the edit its parent,
    // and so its owner.
    auto *e = new TDBEditEx(f->parentWidget());
    e->setObjectName(QString::fromLatin1(nome));
    e->SetDataSource(DM1->dsRegimesFiscais);
    e->SetDataField(QString::fromLatin1(campo));
    f->addRow(rotulo, e);
    return e;
}

// colunas is how many grid columns the box spans: the obligations, at row 1, column 1 with 2, take
// columns 1 and 2 beside the personal taxes.
TCheckListBoxEx *Lista(QGridLayout *g, int linha, int coluna, const char *nome, const QString &titulo, int colunas = 1)
{
    auto *caixa = new QGroupBox(titulo, g->parentWidget());
    auto *l = new QVBoxLayout(caixa);
    auto *lista = new TCheckListBoxEx(caixa);
    lista->setObjectName(QString::fromLatin1(nome));
    l->addWidget(lista);
    g->addWidget(caixa, linha, coluna, 1, colunas);
    return lista;
}

// Taxes of a sphere, in the catalogue's order.
QString ImpostosDaEsfera(int esfera)
{
    // Compares with the same code that BtnOkClick writes into the regime's own tipo, so a regime
    // and its taxes match by it.
    return QStringLiteral("SELECT idImposto, nome FROM impostos WHERE tipo = \"%1\" ORDER BY idImposto")
        .arg(QLatin1String(DadosEsfera(esfera).Tipo));
}

} // namespace

TfchRegimesFiscais::TfchRegimesFiscais(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Regimes Fiscais"));
    DBENumReg->SetDataSource(DM1->dsRegimesFiscais);
    DBENumReg->SetDataField(QStringLiteral("idRegimeFiscal"));
    auto *v = new QVBoxLayout(Conteudo);
    auto *dados = new QWidget(Conteudo);
    auto *f = new QFormLayout(dados);
    DBEdit1 = Edit(f, "DBEdit1", "nome", QStringLiteral("Nome"));
    cbTipo = new TComboBoxEx2(dados);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    f->addRow(QStringLiteral("Tipo"), cbTipo);
    DBEdit2 = Edit(f, "DBEdit2", "limite", QStringLiteral("Limite do Regime"));
    DBEdit3 = Edit(f, "DBEdit3", "pMininoVenda", QStringLiteral("Venda Mín%"));
    DBEdit4 = Edit(f, "DBEdit4", "vArquivoMagnetico", QStringLiteral("Arquivo Magnético$"));
    v->addWidget(dados);
    auto *listas = new QWidget(Conteudo);
    auto *g = new QGridLayout(listas);
    // Three lists a line: five side by side cut a tax's name ("[01] DAS SIMPLES
    // NACIONAL") on a 1366-pixel screen.
    clbFederal = Lista(g, 0, 0, "clbFederal", QString::fromLatin1(DadosEsfera(erFederal).Lista));
    clbEstadual = Lista(g, 0, 1, "clbEstadual", QString::fromLatin1(DadosEsfera(erEstadual).Lista));
    clbMunicipal = Lista(g, 0, 2, "clbMunicipal", QString::fromLatin1(DadosEsfera(erMunicipal).Lista));
    clbPessoal = Lista(g, 1, 0, "clbPessoal", QString::fromLatin1(DadosEsfera(erPessoal).Lista));
    clbObrigacoes = Lista(g, 1, 1, "clbObrigacoes", QStringLiteral("Obrigações"), 2);
    v->addWidget(listas, 1);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(cbTipo, &TComboBoxEx2::Change, this, [this] { Proteger([this] { cbTipoChange(); }); });
}

void TfchRegimesFiscais::FormCreate()
{
    TfchBase::FormCreate();
    QStringList itens;
    for (int i = 0; i < QtdeEsferas; ++i)
        itens << QString::fromLatin1(DadosEsfera(i).Item);
    cbTipo->SetItems(itens);
    cbTipo->SetIndexByCode(DM1->zqRegimesFiscais->FieldByName(QStringLiteral("tipo"))->AsString(), -1);
    // Must run before CarregarListas: it clears the ticks of the tax lists, and would wipe those
    // just read from the tables.
    cbTipoChange();
    CarregarListas();
}

void TfchRegimesFiscais::CarregarListas()
{
    data::Connection &c = *DM1->FDConnection;
    const auto listas = ListasImpostos();
    // Every sphere's list is filled, even the disabled ones, so changing the kind later needs no
    // query.
    for (int i = 0; i < QtdeEsferas; ++i)
        PreencherLista(listas[size_t(i)], c, ImpostosDaEsfera(i));
    const QString R =
        QString::number(DM1->zqRegimesFiscais->FieldByName(QStringLiteral("idRegimeFiscal"))->AsLargeInt());
    // Only the list of the regime's own kind shows its ticks.
    const int esfera = EsferaDoTipo(cbTipo->GetCode().toString());
    // With no kind chosen esfera is negative and must not index the lists; no tax is ticked then.
    if (esfera >= 0)
        MarcarCodigos(
            listas[size_t(esfera)],
            CodigosDe(c, QStringLiteral("SELECT idImposto FROM impostos_por_regime WHERE idRegimeFiscal = ") + R));
    // The obligations do not depend on the kind. A process whose intervaloCompetencia is NULL
    // stays out too, since NULL <> 0 is not true.
    PreencherLista(clbObrigacoes, c,
                   QStringLiteral("SELECT idProcessoBase, LEFT(descricao, 100) FROM processos_base "
                                  "WHERE tipoProcesso = 2 AND intervaloCompetencia <> 0 ORDER BY idProcessoBase"));
    MarcarCodigos(
        clbObrigacoes,
        CodigosDe(c, QStringLiteral("SELECT idProcessoBase FROM obrigacoes_por_regime WHERE idRegimeFiscal = ") + R));
}

// Clears the newly enabled list as well, so going to another kind and back does not bring the
// stored ticks back. With esfera 2 only listas[2] is enabled; with a negative one, none is. The
// obligations keep their ticks.
void TfchRegimesFiscais::cbTipoChange()
{
    const int esfera = EsferaDoTipo(cbTipo->GetCode().toString());
    const auto listas = ListasImpostos();
    for (int i = 0; i < QtdeEsferas; ++i) {
        listas[size_t(i)]->setEnabled(i == esfera);
        DesmarcarTodos(listas[size_t(i)]);
    }
}

void TfchRegimesFiscais::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqRegimesFiscais;
    if (!PodeAgir(Sender) || !NaPropriaLinha() || !q->Editing())
        return;
    TControleHelper::SetFocusSeguro(BtnOk);
    GravarControles(q);
    const int esfera = EsferaDoTipo(cbTipo->GetCode().toString());
    // Past this point esfera is a valid index for DadosEsfera. The refusal leaves the form open
    // and the row unposted.
    if (cbTipo->ItemIndex() < 0 || esfera < 0) {
        ExibirMensagem(QStringLiteral("Selecione um tipo de Regime."), windowTitle(), ui::MbIconInformation);
        return;
    }
    data::Connection &c = *q->GetConnection();
    const QString onde = QStringLiteral("TfchRegimesFiscais.BtnOkClick");
    // Reads the lists at each call: once to compare with the sets of the uncertain save, once for
    // the sets sent now.
    const auto naTela = [&] {
        TConjuntosRegime conjuntos;
        const auto listas = ListasImpostos();
        for (int i = 0; i < QtdeEsferas; ++i)
            conjuntos.Impostos[size_t(i)] = ItensDaLista(listas[size_t(i)]);
        conjuntos.Obrigacoes = ItensDaLista(clbObrigacoes);
        conjuntos.Esfera = esfera;
        return conjuntos;
    };
    // The last save's commit lost its answer: asked before anything is sent
    // again. Stored, the regime and its clients are as this form left them
    // then, and what was typed or ticked since is saved now over them.
    if (const auto antes = ConferirGravacao(c, this, onde + QLatin1Char('\r'))) {
        if (*antes == data::Connection::CommitOutcome::Stored) {
            // The ticks are not in the row, so their difference is passed separately. On false
            // nothing is sent again and the form closes.
            if (!ReporDepoisDoGravado(*q, QStringLiteral("idRegimeFiscal"), FRegimeIncerto, FPostadoIncerto,
                                      naTela() != FConjuntosIncertos)) {
                State = data::DataSetState::Browse;
                close();
                return;
            }
        } else {
            // The earlier save did not take effect, so the full save below runs again.
            ReporSobreOGravado(*q);
        }
    }
    // The combo is not bound to the row: the kind reaches it only here, after the uncertain save
    // is settled and before the typed values are kept.
    q->FieldByName(QStringLiteral("tipo"))->SetAsString(QString::fromLatin1(DadosEsfera(esfera).Tipo));
    const TConjuntosRegime conjuntos = naTela();

    // Taken before the post and declared outside the try, so the handler can still reach the typed
    // values.
    TEdicaoGuardada digitado(*q);
    try {
        TTransacao t(c);
        if (!sttSalvar(*q))
            return;
        // Read after the post, when a new regime has its id. All three are set before Confirmar,
        // so they are in place if the commit's answer is lost.
        FRegimeIncerto = q->FieldByName(QStringLiteral("idRegimeFiscal"))->AsLargeInt();
        FPostadoIncerto = digitado.Valores();
        FConjuntosIncertos = conjuntos;
        GravarConjuntosDoRegime(c, FRegimeIncerto, conjuntos);
        t.Confirmar(this);
    } catch (...) {
        // The regime and every client stay as they were; the form keeps what was typed.
        try {
            // Unwinding has already destroyed t here. This relies on Recusar throwing: a normal
            // return would go on to the closing lines below.
            digitado.Recusar(onde, c.CommitUnknown(this));
        } catch (const TRegistroRemovido &) {
            // Nothing is left to edit: the form goes, and the message says why.
            State = data::DataSetState::Browse;
            close();
            throw;
        }
    }
    State = data::DataSetState::Browse;
    close();
}
