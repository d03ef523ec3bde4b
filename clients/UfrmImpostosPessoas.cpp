/*
 * Lets the user choose a client's regime in each of four spheres and tick its taxes and
 * obligations, then stores the choice in one transaction. The combos, the tax lists and
 * DadosEsfera share one index, so a sphere is handled by its number throughout. Opening shows the
 * ticks stored for the client; changing a combo replaces them with those of the regimes.
 * BtnOkClick takes a snapshot of the screen, writes it through the shared row of DM1->zqPessoas
 * and ends in Gerado. When a commit's outcome is unknown, FIncerto carries the attempt over to the
 * next click, which settles it before writing again.
 */
#include "UfrmImpostosPessoas.h"

#include "CheckListBoxEx.h"
#include "ComboBoxEx2.h"
#include "Query.h"
#include "SavedEdit.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UListasMarcadas.h"
#include "UMensagem.h"
#include "URegimesFiscais.h"
#include "UString.h"
#include "UTransacao.h"
#include "UfchBase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace
{

data::Connection &Conexao()
{
    return *DM1->FDConnection;
}

// The list comes back inside its own group box, so parentWidget() of the result is the box that
// sits in the grid. The constructor relies on this to place the obligations list again.
TCheckListBoxEx *Lista(QGridLayout *g, int linha, int coluna, const char *nome, const QString &titulo)
{
    auto *caixa = new QGroupBox(titulo, g->parentWidget());
    auto *l = new QVBoxLayout(caixa);
    auto *lista = new TCheckListBoxEx(caixa);
    lista->setObjectName(QString::fromLatin1(nome));
    l->addWidget(lista);
    g->addWidget(caixa, linha, coluna);
    return lista;
}

} // namespace

// With no open client row FIdPessoa stays 0. It is read once here and is const, so later moves of
// the shared dataset cannot change which client the queries and the save are for.
TfrmImpostosPessoas::TfrmImpostosPessoas(QWidget *parent)
    : QDialog(parent), FIdPessoa(DM1->zqPessoas->Active() && !DM1->zqPessoas->IsEmpty()
                                     ? DM1->zqPessoas->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt()
                                     : 0)
{
    setObjectName(QStringLiteral("frmImpostosPessoas"));
    setWindowTitle(QStringLiteral("Impostos Pessoas"));
    auto *g = new QGridLayout(this);
    const char *combos[] = {"cbRegimeFederal", "cbRegimeEstadual", "cbRegimeMunicipal", "cbRegimePessoal"};
    const char *listas[] = {"clbFederal", "clbEstadual", "clbMunicipal", "clbPessoal"};
    const QString rotulos[] = {QStringLiteral("Regime Federal"), QStringLiteral("Regime Estadual"),
                               QStringLiteral("Regime Municipal"), QStringLiteral("Regime Pessoal")};
    // Index order is federal, state, municipal, personnel, and it must match the names and labels
    // above, the members assigned below and DadosEsfera(i).
    std::array<TComboBoxEx2 *, 4> cb{};
    std::array<TCheckListBoxEx *, 4> clb{};
    for (int i = 0; i < QtdeEsferas; ++i) {
        auto *caixa = new QWidget(this);
        auto *v = new QVBoxLayout(caixa);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new QLabel(rotulos[i], caixa));
        cb[size_t(i)] = new TComboBoxEx2(caixa);
        cb[size_t(i)]->setObjectName(QString::fromLatin1(combos[i]));
        v->addWidget(cb[size_t(i)]);
        g->addWidget(caixa, 0, i);
        clb[size_t(i)] = Lista(g, 1, i, listas[i], QString::fromLatin1(DadosEsfera(i).Lista));
        connect(cb[size_t(i)], &TComboBoxEx2::Change, this, [this, i] { cbRegimeChange(i); });
    }
    cbRegimeFederal = cb[0];
    cbRegimeEstadual = cb[1];
    cbRegimeMunicipal = cb[2];
    cbRegimePessoal = cb[3];
    clbFederal = clb[0];
    clbEstadual = clb[1];
    clbMunicipal = clb[2];
    clbPessoal = clb[3];
    clbObrigacoes = Lista(g, 2, 0, "clbObrigacoes", QStringLiteral("Obrigações"));
    // Lista() put the box in a single cell; adding it again moves it to a span over all the sphere
    // columns.
    g->addWidget(clbObrigacoes->parentWidget(), 2, 0, 1, QtdeEsferas);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    BtnOk = new QPushButton(QStringLiteral("Gerar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    barra->addWidget(BtnOk);
    barra->addWidget(BtnCancel);
    g->addLayout(barra, 3, 0, 1, QtdeEsferas);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

// Has to run before the combo positions are set, since it clears the combos and gives them their
// source. The other methods take a position below 1 as no regime, so "Nenhum" must stay ahead of
// the real regimes. The lambda copies i because it may run after the loop has ended.
void TfrmImpostosPessoas::MontaComboBox()
{
    for (int i = 0; i < QtdeEsferas; ++i) {
        TComboBoxEx2 *cb = Combos()[size_t(i)];
        cb->Clear();
        cb->SetFonte([i] {
            return MontaListaCombo(
                Conexao(),
                QStringLiteral("SELECT idRegimeFiscal, nome FROM regimes_fiscais WHERE tipo = \"%1\"")
                    .arg(QLatin1String(DadosEsfera(i).Tipo)),
                QStringLiteral("idRegimeFiscal"), QStringLiteral("nome"), QStringLiteral("Nenhum"));
        });
    }
}

// A dialog can receive several show events; filling the lists again would throw away the user's
// ticks. The flag is set before FormShow(), so a failed load is reported once and not tried again.
// The exception is caught here because it must not escape into Qt's event handling.
void TfrmImpostosPessoas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FMostrado)
        return;
    FMostrado = true;
    try {
        FormShow();
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
    }
}

void TfrmImpostosPessoas::FormShow()
{
    data::Connection &c = Conexao();
    const QSet<qint64> impostos =
        CodigosDe(c, QStringLiteral("SELECT idImposto FROM impostos_por_pessoa WHERE idPessoa = %1").arg(FIdPessoa));
    bool algum = false;
    for (int i = 0; i < QtdeEsferas; ++i) {
        TCheckListBoxEx *lista = Listas()[size_t(i)];
        PreencherLista(lista, c,
                       QStringLiteral("SELECT idImposto, nome FROM impostos WHERE tipo = \"%1\" ORDER BY idImposto")
                           .arg(QLatin1String(DadosEsfera(i).Tipo)));
        // A sphere without a regime still gets its list filled, but unticked and disabled. With
        // positions 2, 0, 1, 0 the federal and municipal lists are enabled and ticked, and the
        // obligations stay available.
        const bool comRegime = Combos()[size_t(i)]->ItemIndex() >= 1;
        lista->setEnabled(comRegime);
        if (comRegime)
            MarcarCodigos(lista, impostos);
        algum = algum || comRegime;
    }
    PreencherLista(clbObrigacoes, c,
                   QStringLiteral("SELECT idProcessoBase, LEFT(descricao, 100) FROM processos_base "
                                  "WHERE tipoProcesso = 2 AND intervaloCompetencia <> 0 ORDER BY idProcessoBase"));
    // Without a regime in any sphere the client's stored obligations are not even read.
    if (!algum) {
        clbObrigacoes->setEnabled(false);
        return;
    }
    MarcarCodigos(
        clbObrigacoes,
        CodigosDe(
            c, QStringLiteral("SELECT idProcessoBase FROM obrigacoes_por_pessoa WHERE idPessoa = %1").arg(FIdPessoa)));
}

// Runs on a change of one sphere's combo: that sphere's taxes follow the new regime, while the
// obligations are worked out again from all four combos.
void TfrmImpostosPessoas::cbRegimeChange(int aEsfera)
{
    data::Connection &c = Conexao();
    TComboBoxEx2 *cb = Combos()[size_t(aEsfera)];
    TCheckListBoxEx *lista = Listas()[size_t(aEsfera)];
    if (cb->ItemIndex() < 1) {
        DesmarcarTodos(lista);
        lista->setEnabled(false);
    } else {
        lista->setEnabled(true);
        qint64 regime = 0;
        CodigoDoItem(cb->currentText(), regime);
        MarcarCodigos(lista, CodigosDe(c, QStringLiteral("SELECT idImposto FROM impostos_por_regime "
                                                         "WHERE idRegimeFiscal = ") +
                                              QString::number(regime)));
    }
    // The obligations list is shared by the spheres, so the changed combo alone cannot tell which
    // ticks should go: another regime may ask for the same obligation. Ticks made by hand in this
    // list are lost here.
    DesmarcarTodos(clbObrigacoes);
    bool algum = false;
    for (int i = 0; i < QtdeEsferas; ++i) {
        TComboBoxEx2 *outro = Combos()[size_t(i)];
        if (outro->ItemIndex() < 1)
            continue;
        qint64 regime = 0;
        CodigoDoItem(outro->currentText(), regime);
        MarcarCodigos(clbObrigacoes, CodigosDe(c, QStringLiteral("SELECT idProcessoBase FROM obrigacoes_por_regime "
                                                                 "WHERE idRegimeFiscal = ") +
                                                      QString::number(regime)));
    }
    for (TCheckListBoxEx *l : Listas())
        algum = algum || l->isEnabled();
    if (!algum)
        clbObrigacoes->setEnabled(false);
}

// Serves both as the data to write and as the value compared with FIncerto.Escolha, so anything
// saved by the dialog must be part of it. A regime stays 0 when the combo is below position 1 or
// its text yields no code.
TfrmImpostosPessoas::TEscolha TfrmImpostosPessoas::EscolhaNaTela() const
{
    TEscolha e;
    for (int i = 0; i < QtdeEsferas; ++i) {
        TComboBoxEx2 *cb = Combos()[size_t(i)];
        qint64 regime = 0;
        if (cb->ItemIndex() >= 1 && CodigoDoItem(cb->currentText(), regime))
            e.Regimes[size_t(i)] = regime;
        e.Conjuntos.Impostos[size_t(i)] = ItensDaLista(Listas()[size_t(i)]);
    }
    e.Conjuntos.Obrigacoes = ItensDaLista(clbObrigacoes);
    return e;
}

void TfrmImpostosPessoas::BtnOkClick()
{
    data::Query *pessoas = DM1->zqPessoas;
    data::Connection &c = Conexao();
    std::optional<data::SavedEdit> digitado;
    TEscolha escolha;
    try {
        // The last "Gerar" lost its commit's answer: asked before anything is
        // sent again. Stored, the client's sets are as that choice left them,
        // and what was chosen or ticked since is saved now over them.
        if (const auto antes = ConferirGravacao(c, this)) {
            // When the earlier attempt did reach the database, the comparison tells whether the
            // screen has changed since. A false result means nothing is left to save, and the
            // dialog ends as a success; otherwise the normal save below runs again.
            if (*antes == data::Connection::CommitOutcome::Stored) {
                if (!ReporDepoisDoGravado(*pessoas, FIncerto.Campos, FIncerto.Chave, FIncerto.Postado,
                                          EscolhaNaTela() != FIncerto.Escolha)) {
                    Gerado();
                    return;
                }
            } else {
                ReporSobreOGravado(*pessoas);
            }
        }
        // Reached only once the earlier outcome is settled. If the check itself throws, FIncerto
        // survives and the next click asks again.
        FIncerto = {};
        // The rows are the client record's, shared with the lists: written
        // only while they still stand on the client this dialog opened for.
        if (pessoas->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt() != FIdPessoa) {
            ExibirMensagem(QStringLiteral("Outra tela mudou a lista de clientes: ela não está mais no cliente desta "
                                          "tela, e nada foi gravado. Feche e abra o cliente de novo."),
                           windowTitle(), ui::MbIconError);
            return;
        }
        // Declared inside the try block, so it is already destroyed when the catch block puts the
        // row back.
        TTransacao t(c);
        if (!pessoas->Editing())
            pessoas->Edit();
        escolha = EscolhaNaTela();
        // Regime 0 becomes a null column: with "Nenhum" in the municipal combo, Regimes[2] is 0
        // and that column is cleared.
        for (int i = 0; i < QtdeEsferas; ++i) {
            data::Field *f = pessoas->FieldByName(QString::fromLatin1(DadosEsfera(i).Coluna));
            if (const qint64 regime = escolha.Regimes[size_t(i)]; regime != 0)
                f->SetAsLargeInt(regime);
            else
                f->Clear();
        }
        // Taken after the regimes are set and before the post, so that a restore brings back the
        // new choices too. An empty value tells the catch block that the failure came earlier.
        digitado.emplace(*pessoas);
        // The sets and the row's post share the transaction, so the regimes cannot be committed
        // without their taxes and obligations.
        GravarConjuntosDoCliente(c, FIdPessoa, escolha.Conjuntos);
        pessoas->Post();
        t.Confirmar(this);
    } catch (const std::exception &e) {
        const bool incerto = c.CommitUnknown(this);
        // Kept only when the commit's answer was lost; after a plain failure the next click goes
        // straight to a new save.
        if (incerto && digitado)
            FIncerto = {QStringLiteral("idPessoa"), FIdPessoa, digitado->Typed(), escolha};
        // Nothing of the client was written; its row is back in edit with
        // the choices made and what the client record holds typed, so the
        // next save sends all of it.
        try {
            if (digitado)
                digitado->Restore();
            if (pessoas->Active() && !pessoas->Editing())
                pessoas->Edit();
        } catch (const std::exception &) {
            // The save's own error is the one to tell.
        }
        ExibirMensagem(QStringLiteral("TfrmImpostosPessoas.BtnOkClick\r") + MensagemErro(e) +
                           ComplementoDaRecusa(e, incerto),
                       windowTitle(), ui::MbIconError);
        return;
    }
    Gerado();
}

// Common end of a fresh save and of one found stored. The sets were written through the
// connection, so open detail datasets are read again; closed ones are left closed.
void TfrmImpostosPessoas::Gerado()
{
    // A save found stored keeps the row in edit as typed: it holds what was
    // stored, and the client record's own typed work besides.
    for (data::Query *q : {DM1->zqImpostosPorPessoa, DM1->zqObrigacoesPorPessoa})
        if (q->Active())
            q->Refresh();
    if (!DM1->zqPessoas->Editing())
        DM1->zqPessoas->Edit();
    accept();
}

void TfrmImpostosPessoas::BtnCancelClick()
{
    reject();
}

// The positions count within the lists MontaComboBox() loads, so it must come before
// SetItemIndex(). On cancel aPosicoes keeps its values; on success all four are overwritten, 0 or
// less meaning no regime.
bool EscolherRegimesNoDialogo(QWidget *aDono, std::array<int, 4> &aPosicoes)
{
    TfrmImpostosPessoas f(aDono);
    f.MontaComboBox();
    for (size_t i = 0; i < aPosicoes.size(); ++i)
        f.Combos()[i]->SetItemIndex(aPosicoes[i]);
    if (f.exec() != QDialog::Accepted)
        return false;
    for (size_t i = 0; i < aPosicoes.size(); ++i)
        aPosicoes[i] = f.Combos()[i]->ItemIndex();
    return true;
}
