#include "UfchBase.h"

#include "ButtonEditEx.h"
#include "DBEditEx.h"
#include "DBEditLink.h"
#include "FieldLink.h"
#include "Query.h"
#include "SavedEdit.h"
#include "Transaction.h"
#include "UFuncoesBD.h"
#include "UGradeMembros.h"
#include "UMensagem.h"
#include "UString.h"
#include "uHelpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

data::DataSet *DataSetDoControle(const TDBEditEx *aEdit)
{
    return aEdit && aEdit->Binding() ? aEdit->Binding()->Link()->GetDataSet() : nullptr;
}

namespace
{

// The fields that tell a row of the dataset: its table's key, else the field
// the record's number shows.
QList<const data::Field *> CamposDaChave(const data::DataSet &aDados, const TDBEditEx *aNumero)
{
    QList<const data::Field *> chave;
    for (const auto &f : aDados.Fields())
        if (f->InKey() && f->Updatable())
            chave << f.get();
    if (chave.isEmpty() && aNumero && aNumero->Binding())
        if (const data::Field *f = aNumero->Binding()->Link()->GetField())
            chave << f;
    return chave;
}

// The stored values of the row under the cursor (none for a new row).
QVariantList ValoresDaChave(const data::DataSet &aDados, const QString &aCampos)
{
    QVariantList valores;
    for (const QString &n : aCampos.split(QLatin1Char(';')))
        valores << aDados.FieldByName(n)->OldValue();
    return valores;
}

} // namespace

bool AlteradoNoForm(const QWidget *aForm, const data::DataSet *aDataSet)
{
    for (const auto &f : aDataSet->Fields())
        if (f->Modified())
            return true;
    // What is typed reaches the field only when the control is left.
    for (const data::FieldLink *l : aForm->findChildren<data::FieldLink *>())
        if (l->GetDataSet() == aDataSet && l->Modified())
            return true;
    return false;
}

namespace
{

const QString &NadaSePerde()
{
    static const QString texto = QStringLiteral("\rNada se perde: o que foi digitado continua na ficha, e ao salvar "
                                                "de novo o sistema confere antes se o registro já foi gravado.");
    return texto;
}

// The fields another workstation changed too, said with the usual word for
// a save that met another's (after an error that says it already, the
// fields alone): the next save writes this operator's values.
QString AmbosAlteraram(const data::SavedEdit &aDigitado, bool aConflitoDito = false)
{
    if (aDigitado.BothChanged().isEmpty())
        return {};
    if (aConflitoDito)
        return data::Connection::BothChangedMessage(aDigitado.BothChanged());
    return QStringLiteral("\rOutra estação alterou os mesmos dados ao mesmo tempo: estes campos também foram "
                          "alterados por ela, e ao salvar de novo ficam os valores desta ficha:\r") +
           aDigitado.BothChanged().join(QLatin1Char('\r'));
}

} // namespace

data::DbError GravacaoAindaIncerta(const QString &aMotivo, const QString &aDepois)
{
    QString texto = data::Connection::UnknownCommitText();
    if (!aMotivo.isEmpty() && !texto.contains(aMotivo))
        texto += QLatin1Char('\r') + aMotivo;
    return data::DbError(data::errors::ServerLost, texto + (aDepois.isEmpty() ? NadaSePerde() : aDepois));
}

std::optional<data::Connection::CommitOutcome> ConferirGravacao(data::Connection &aConexao, QObject *aAcao,
                                                                const QString &aPrefixo, const QString &aDepois)
{
    if (!aConexao.CommitUnknown(aAcao))
        return std::nullopt;
    QString motivo;
    try {
        const data::Connection::CommitOutcome resultado = aConexao.FindOutCommit(aAcao);
        if (resultado != data::Connection::CommitOutcome::Unknown)
            return resultado;
    } catch (const data::CommitPastKeeping &e) {
        // Not "not known yet": waiting longer will not tell.
        if (aPrefixo.isEmpty())
            throw;
        throw std::runtime_error((aPrefixo + e.Message()).toStdString());
    } catch (const data::DbError &e) {
        motivo = e.Message();
    }
    const data::DbError incerta = GravacaoAindaIncerta(motivo, aDepois);
    if (aPrefixo.isEmpty())
        throw incerta;
    throw std::runtime_error((aPrefixo + incerta.Message()).toStdString());
}

QString ComplementoDaRecusa(const std::exception &aErro, bool aIncerto)
{
    if (aIncerto)
        return NadaSePerde();
    const auto *db = dynamic_cast<const data::DbError *>(&aErro);
    if (db && (data::Connection::IsConnectionLost(db->Code()) || data::errors::ServerUnreachable(db->Code())))
        return QStringLiteral("\rNada foi gravado; o que foi digitado continua na ficha. Salve de novo quando o "
                              "servidor responder.");
    return {};
}

void RecusarGravacao(data::SavedEdit &aDigitado, const QObject *aAcao)
{
    const auto *consulta = qobject_cast<const data::Query *>(&aDigitado.Target());
    const bool incerto = consulta && consulta->GetConnection() && consulta->GetConnection()->CommitUnknown(aAcao);
    bool reposto = false;
    try {
        reposto = aDigitado.Restore();
    } catch (const std::exception &) {
        // Not put back whole; the error below says why the save failed.
        reposto = true;
    }
    const QString removido = QStringLiteral("\rOutra estação removeu este registro; nada foi gravado.");
    try {
        throw;
    } catch (const data::AbortError &) {
        throw;
    } catch (const data::DbError &e) {
        const unsigned codigo = e.Code();
        if (!reposto)
            throw data::DbError(codigo, e.Message() + removido);
        if (incerto)
            throw data::DbError(codigo, e.Message() + NadaSePerde());
        // A conflict's text already says that nothing was stored and to try again.
        if (data::Connection::IsConnectionLost(codigo) || data::errors::ServerUnreachable(codigo))
            throw data::DbError(codigo, e.Message() + ComplementoDaRecusa(e, false) + AmbosAlteraram(aDigitado));
        if (!aDigitado.BothChanged().isEmpty())
            throw data::DbError(codigo, e.Message() + AmbosAlteraram(aDigitado, data::errors::Conflict(codigo)));
        throw;
    } catch (const std::exception &e) {
        if (!reposto)
            throw std::runtime_error((MensagemErro(e) + removido).toStdString());
        throw;
    }
}

namespace
{

// Each record whose save's commit lost its answer, by the action that saved
// it: the key it was posted with and every field as posted.
struct TGravacaoSemResposta {
    QString Campos;
    QVariant Chave;
    QHash<QString, QVariant> Postado;
};
QHash<const QObject *, TGravacaoSemResposta> g_semResposta;

} // namespace

bool ReporDepoisDoGravado(data::Query &aDados, const QString &aCampos, const QVariant &aChave,
                          const QHash<QString, QVariant> &aPostado, bool aMaisAlterado)
{
    // What the operator changed since: the fields whose value in the record
    // differs from the one posted then.
    QHash<QString, QVariant> depois;
    if (aDados.Editing() && !aPostado.isEmpty())
        for (const auto &f : aDados.Fields()) {
            if (f->Kind() != data::FieldKind::Data || f->InKey())
                continue;
            const auto postado = aPostado.constFind(f->FieldName());
            if (postado != aPostado.cend() && !data::SameValue(f->DataType(), f->Value(), *postado))
                depois.insert(f->FieldName(), f->Value());
        }
    aDados.Cancel();
    if (!aMaisAlterado && depois.isEmpty()) {
        // Nothing left to save: the rows show what was stored when they can
        // be read again.
        try {
            aDados.Refresh();
            if (!aCampos.isEmpty())
                aDados.Locate(aCampos, aChave);
        } catch (const std::exception &) {
            // stored all the same
        }
        return false;
    }
    try {
        aDados.Refresh();
    } catch (const std::exception &e) {
        throw std::runtime_error((MensagemErro(e) + QStringLiteral("\rA gravação anterior desta ficha foi concluída, "
                                                                   "mas ela não pôde ser lida de novo: o que foi "
                                                                   "alterado depois dela não foi gravado."))
                                     .toStdString());
    }
    if (!aCampos.isEmpty() && !aDados.Locate(aCampos, aChave))
        throw data::DbError(data::errors::ServerLost,
                            QStringLiteral("A gravação anterior desta ficha foi concluída, mas o registro não está "
                                           "mais na lista: o que foi alterado depois dela não foi gravado."));
    aDados.Edit();
    for (auto it = depois.cbegin(); it != depois.cend(); ++it)
        aDados.FieldByName(it.key())->SetValue(it.value());
    return true;
}

void ReporSobreOGravado(data::Query &aDados)
{
    if (!aDados.Editing())
        return;
    data::SavedEdit digitado(aDados);
    aDados.Cancel();
    if (!digitado.Restore())
        throw data::DbError(data::errors::ServerLost,
                            QStringLiteral("Outra estação removeu este registro; nada foi gravado."));
    if (!digitado.BothChanged().isEmpty())
        throw data::DbError(data::errors::Deadlock,
                            QStringLiteral("A gravação anterior desta ficha não foi concluída.") +
                                AmbosAlteraram(digitado));
}

bool GravarRegistro(data::Query &aDados, QObject *aAcao, const std::function<void()> &aDepois, bool aConfirmar)
{
    data::Connection *conexao = aConfirmar ? aDados.GetConnection() : nullptr;
    // The last commit of this action lost its answer: asked before anything
    // is sent again, so that it is never stored twice. Stored, what is typed
    // again is that record, shown as stored.
    if (const auto antes = conexao ? ConferirGravacao(*conexao, aAcao) : std::nullopt) {
        if (*antes == data::Connection::CommitOutcome::Stored) {
            const TGravacaoSemResposta postado = g_semResposta.take(aAcao);
            if (!ReporDepoisDoGravado(aDados, postado.Campos, postado.Chave, postado.Postado))
                return true;
            // what was typed since is saved now
        } else {
            ReporSobreOGravado(aDados);
        }
    }
    g_semResposta.remove(aAcao);
    data::SavedEdit digitado(aDados);
    try {
        data::Transaction transacao(conexao);
        if (!sttSalvar(aDados))
            return false;
        digitado.Posted();
        if (aDepois)
            aDepois();
        transacao.Commit(aAcao);
    } catch (...) {
        // Without its own transaction the caller's is left as it is.
        if (conexao) {
            if (conexao->CommitUnknown(aAcao))
                g_semResposta.insert(aAcao, {digitado.PostedKeyNames(), digitado.PostedKey(), digitado.Typed()});
            RecusarGravacao(digitado, aAcao);
        }
        throw;
    }
    return true;
}

void EsquecerGravacaoIncerta(data::Query *aDados, const QObject *aAcao)
{
    g_semResposta.remove(aAcao);
    if (aDados && aDados->GetConnection())
        aDados->GetConnection()->ForgetCommit(aAcao);
}

void CriarNumeroRegistro(QWidget *aForm, QLabel *&aRotulo, TDBEditEx *&aEdit)
{
    aRotulo = new QLabel(QStringLiteral("Registro Nº"), aForm);
    QFont negrito = aRotulo->font();
    negrito.setBold(true);
    aRotulo->setFont(negrito);
    aEdit = new TDBEditEx(aForm);
    aEdit->setObjectName(QStringLiteral("DBENumReg"));
    aEdit->SetReadOnlyEx(true);
    aEdit->setFixedWidth(74);
    aEdit->setFocusPolicy(Qt::NoFocus);
}

void MontarColunaRegistro(QWidget *aForm, QLabel *aRotulo, TDBEditEx *aEdit, QWidget *aConteudo, QWidget *aMembros,
                          QWidget *aBarra)
{
    // The record scrolls where the window is too small for it (a 1366 x 768
    // screen); the key and the button bar stay in sight.
    auto *rolagem = new QScrollArea(aForm);
    rolagem->setObjectName(QStringLiteral("Rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    auto *corpo = new QWidget;
    corpo->setObjectName(QStringLiteral("Corpo"));
    auto *colunas = new QVBoxLayout(corpo);
    colunas->setContentsMargins(0, 0, 0, 0);
    colunas->addWidget(aConteudo, aMembros ? 0 : 1);
    if (aMembros)
        colunas->addWidget(aMembros, 1);
    rolagem->setWidget(corpo);
    auto *layout = new QVBoxLayout(aForm);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(aRotulo);
    layout->addWidget(aEdit);
    layout->addWidget(rolagem, 1);
    layout->addWidget(aBarra);
}

void ReterEspacoOculto(QWidget *aRaiz)
{
    for (QWidget *w : aRaiz->findChildren<QWidget *>()) {
        if (w->isWindow() || w->isHidden() || qobject_cast<QStackedWidget *>(w->parentWidget()))
            continue;
        QSizePolicy p = w->sizePolicy();
        if (p.retainSizeWhenHidden())
            continue;
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

TfchBase::TfchBase(QWidget *parent) : TFormFilho(parent)
{
    // Salvar and Cancelar are the only ways out.
    setProperty(TMDI::PropriedadeSemBorda, true);
    CriarNumeroRegistro(this, lblRegistro, DBENumReg);
    Conteudo = new QWidget(this);
    Conteudo->setObjectName(QStringLiteral("Conteudo"));

    QHBoxLayout *barra = NovaBarraBotoes(lcBotoes);
    BtnPrint = NovoBotao(barra, TBotaoPadrao::Imprimir, liPrint);
    BtnOk = NovoBotao(barra, TBotaoPadrao::Salvar, liOk);
    BtnCancel = NovoBotao(barra, TBotaoPadrao::Cancelar, liCancel);
    MontarColunaRegistro(this, lblRegistro, DBENumReg, Conteudo, nullptr, lcBotoes);

    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(BtnCancel, [this](QObject *s) { BtnCancelClick(s); });
}

TfchBase::~TfchBase() = default;

void TfchBase::FormCreate()
{
    if (auto *q = qobject_cast<data::Query *>(DataSetDoControle(DBENumReg))) {
        FDQMestre = q;
        State = q->State();
    }
    liPrint->setVisible(Relatorio.has_value());
    ContinuarFicha = true;
    AutoCommit = true;
    AutoRefresh = false;
    FecharQuery = false;
    // The button bar is built before the descendant's controls: left alone it
    // would come first, and typing into the form would press "Salvar".
    OrdenarTabulacao();
    FocarPrimeiroControle();
}

void TfchBase::OrdenarTabulacao()
{
    QList<QWidget *> ordem;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (Conteudo->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            ordem << w;
    ordem << BtnPrint << BtnOk << BtnCancel;
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

void TfchBase::FocarPrimeiroControle()
{
    // The record's own controls come before the button bar, and one that
    // takes what is typed before one that only shows (a read-only date). A
    // read-only edit with a button takes its value from the button (the
    // partner picked from a list): the operator's first step, so it counts.
    for (const bool soLeitura : {false, true})
        for (QWidget *dentro : {Conteudo, static_cast<QWidget *>(this)})
            for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
                if (dentro->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && TControleHelper::PodeFocar(w) &&
                    w->isVisibleTo(this) &&
                    (soLeitura || !w->property("readOnly").toBool() || qobject_cast<TButtonEditEx *>(w))) {
                    TControleHelper::SetFocusSeguro(w);
                    return;
                }
}

void TfchBase::GuardarPropriaLinha()
{
    FCamposChave.clear();
    FChaveLinha.reset();
    const data::DataSet *ds = DataSetDoControle(DBENumReg);
    if (!ds || !ds->Active())
        return;
    QStringList nomes;
    for (const data::Field *f : CamposDaChave(*ds, DBENumReg))
        nomes << f->FieldName();
    FCamposChave = nomes.join(QLatin1Char(';'));
    if (!FCamposChave.isEmpty() && ds->State() != data::DataSetState::Insert)
        FChaveLinha = ValoresDaChave(*ds, FCamposChave);
}

QVariant TfchBase::ChavePropria() const
{
    if (!FChaveLinha)
        return {};
    return FChaveLinha->size() == 1 ? FChaveLinha->constFirst() : QVariant(*FChaveLinha);
}

bool TfchBase::NaPropriaLinha()
{
    if (FCamposChave.isEmpty())
        return true;
    data::DataSet *ds = DataSetDoControle(DBENumReg);
    bool propria = false, existe = false;
    if (ds && ds->Active()) {
        if (!FChaveLinha) {
            // A new row leaves the insert only by its save, which marks the
            // stored row as the form's own; any other way it is dropped.
            propria = existe = ds->State() == data::DataSetState::Insert;
        } else {
            propria = ds->State() != data::DataSetState::Insert && ValoresDaChave(*ds, FCamposChave) == *FChaveLinha;
            existe = propria ||
                     ds->Lookup(FCamposChave, ChavePropria(), FCamposChave.section(QLatin1Char(';'), 0, 0)).isValid();
        }
    }
    if (propria)
        return true;
    ExibirMensagem(existe ? QStringLiteral("Outra tela mudou a lista desta ficha: ela está agora em outro registro, "
                                           "não no que foi aberto aqui, e nada foi gravado. Cancele e abra o "
                                           "registro de novo.")
                          : QStringLiteral("O registro desta ficha não está mais na lista (outra tela a mudou ou o "
                                           "registro foi apagado) e nada foi gravado. Cancele e abra o registro "
                                           "de novo."),
                   windowTitle(), ui::MbIconError);
    return false;
}

void TfchBase::BtnOkClick(QObject *Sender)
{
    if (!PodeAgir(Sender) || !FDQMestre || !NaPropriaLinha())
        return;
    GravarControles(FDQMestre);
    // Without AutoCommit the caller takes the transaction over.
    if (!GravarRegistro(*FDQMestre, this, {}, AutoCommit))
        return;
    if (AutoRefresh)
        FDQMestre->Refresh();
    if (State == data::DataSetState::Insert && ContinuarFicha &&
        ExibirMensagem(QStringLiteral("Deseja inserir outro registro?"), windowTitle(),
                       ui::MbYesNo | ui::MbIconQuestion) == ui::IdYes) {
        if (!FDQMestre->Active())
            FDQMestre->Open();
        FDQMestre->Append();
        GuardarPropriaLinha();
        NovoRegistro();
        // The record just stored is done with: only what is typed into the next one asks at closing.
        ComoGravado();
        FocarPrimeiroControle();
        return;
    }
    State = data::DataSetState::Browse;
    Sair();
}

void TfchBase::showEvent(QShowEvent *event)
{
    const bool primeira = !Criado();
    TFormFilho::showEvent(event);
    if (primeira) {
        ReterEspacoOculto(Conteudo);
        // Taken once the form is set up: its row is the one it opened on.
        GuardarPropriaLinha();
    }
}

bool TfchBase::TrabalhoPendente() const
{
    data::DataSet *ds = DataSetDoControle(DBENumReg);
    if (State == data::DataSetState::Browse || !ds || !ds->Active())
        return false;
    // Asked as Cancelar asks, once the operator changed anything that Salvar
    // would write, whatever control holds it: a record only opened, or only
    // posted for a sub-record, has nothing to lose.
    return EntradasAlteradas();
}

bool TfchBase::PostarRegistro()
{
    if (!FDQMestre || !NaPropriaLinha())
        return false;
    GravarControles(FDQMestre);
    if (!GravarRegistro(*FDQMestre, this))
        return false;
    GuardarPropriaLinha();
    return true;
}

TGradeMembros *TfchBase::NovosMembros(const TOpcoesMembros &aOpcoes, QWidget *aPagina)
{
    auto *membros = new TGradeMembros(this, aOpcoes, aPagina ? aPagina : Conteudo);
    membros->AntesDeAdicionar = [this] { return PostarRegistro(); };
    return membros;
}

void TfchBase::BtnCancelClick(QObject *)
{
    data::DataSet *ds = DataSetDoControle(DBENumReg);
    // A dataset closed behind the form holds nothing to lose, and neither
    // does a record only opened: the question comes once the operator
    // changed something that Salvar would write.
    if (!ds || (ds->Active() && ds->State() != data::DataSetState::Insert && EntradasAlteradas()))
        if (ExibirMensagem(QStringLiteral("Deseja sair sem salvar as alterações?"), windowTitle(),
                           ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
            return;
    // The form closes whatever became of its dataset meanwhile.
    const auto fechar = qScopeGuard([this] { Sair(); });
    if (ds && ds->Active() && ds->Editing())
        ds->Cancel();
}

bool TfchBase::FormKeyDown(QKeyEvent *Key)
{
    QWidget *ativo = ControleAtivo();
    if (!ControleNaoEhDoTipo(ativo, tcListaEditor | tcGrade) || qobject_cast<QAbstractItemView *>(ativo))
        return false;
    // In a text, date, number or mask edit Enter ends the typing, not the record.
    const bool edicao = qobject_cast<QLineEdit *>(ativo) || qobject_cast<QAbstractSpinBox *>(ativo);
    if (edicao && (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter))
        return false;
    if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
        QAbstractButton *ok = Botao(QStringLiteral("BtnOk"));
        if (!ok || !ok->isEnabled())
            return false;
        // Leaving the edited control writes its value into the field.
        TControleHelper::SetFocusSeguro(ok);
        Clicar(ok);
        return true;
    }
    if (Key->key() == Qt::Key_Escape) {
        QAbstractButton *cancelar = Botao(QStringLiteral("BtnCancel"));
        if (!cancelar)
            return false;
        Clicar(cancelar);
        return true;
    }
    return false;
}

QList<data::DataSet *> TfchBase::DadosEditados() const
{
    QList<data::DataSet *> r = TFormFilho::DadosEditados();
    Juntar(r, FDQMestre ? FDQMestre : DataSetDoControle(DBENumReg));
    return r;
}

void TfchBase::FecharBase()
{
    if (!FDQMestre)
        return;
    // A save of this window whose outcome is not known is nobody's now: the
    // lists show what the server has when read again.
    EsquecerGravacaoIncerta(FDQMestre, this);
    try {
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        // Back in edit for the window that edits the master; with none, no
        // edit is left behind for another to post.
        if (FDQMestre->MasterSource())
            if (data::DataSet *mestre = FDQMestre->MasterSource()->GetDataSet())
                if (mestre->Active() && !mestre->Editing() && EditadoEmOutraJanela(mestre))
                    mestre->Edit();
        if (FecharQuery)
            SQLRemoveWhere(*FDQMestre);
    } catch (const data::ClosedDataSetError &) {
        // Nothing to put back on a dataset that is already closed.
    }
}
