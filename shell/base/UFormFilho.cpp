#include "UFormFilho.h"

#include "Connection.h"
#include "DBButtonEditEx.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBEditLink.h"
#include "DBGridEx.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "FieldLink.h"
#include "Janela.h"
#include "SpinEditEx.h"
#include "UAplicacao.h"
#include "UDireitosForm.h"
#include "UFuncoesBD.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UString.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace
{

// A bar button: its design width, or wider when its caption needs more in
// the font it is shown with (known only once it sits in its form).
class TBotaoBarra : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void showEvent(QShowEvent *e) override
    {
        QPushButton::showEvent(e);
        Caber();
    }
    void changeEvent(QEvent *e) override
    {
        QPushButton::changeEvent(e);
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            Caber();
    }

private:
    void Caber()
    {
        if (const int w = sizeHint().width(); width() < w)
            setFixedWidth(w);
    }
};

} // namespace

void Relancar(const QString &onde)
{
    try {
        throw;
    } catch (const data::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        // Another workstation's save undid this one: its own text says all.
        if (const auto *db = dynamic_cast<const data::DbError *>(&e); db && data::errors::Conflict(db->Code()))
            throw;
        throw std::runtime_error((onde + QLatin1Char('\r') + MensagemErro(e)).toStdString());
    }
}

TFormFilho::TFormFilho(QWidget *parent) : QWidget(parent), UCControls1(new TDireitosForm(this))
{
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(13);
    setFont(fonte);
    qApp->installEventFilter(this);
}

TFormFilho::~TFormFilho()
{
    qApp->removeEventFilter(this);
    // The controls go only in QWidget's destructor, after the descendant's
    // parts: an edit losing the focus then would run a handler of this form
    // (editingFinished, a change) on members already destroyed.
    for (QObject *filho : findChildren<QObject *>())
        filho->disconnect(this);
}

void TFormFilho::SetClique(QAbstractButton *aBotao, TClique aHandler)
{
    if (aHandler) {
        FCliques.insert(aBotao, std::move(aHandler));
        LigarClique(aBotao);
    } else {
        FCliques.remove(aBotao);
    }
}

void TFormFilho::LigarClique(QAbstractButton *aBotao)
{
    // A button made outside a bar answers the mouse as soon as it has a
    // handler; the mark on the button keeps one click from running it twice.
    static const char *const kLigado = "cliqueLigado";
    if (!aBotao || aBotao->property(kLigado).value<QObject *>() == this)
        return;
    aBotao->setProperty(kLigado, QVariant::fromValue<QObject *>(this));
    connect(aBotao, &QAbstractButton::clicked, this, [this, aBotao] { Proteger([&] { Clicar(aBotao); }); });
}

bool TFormFilho::TemClique(const QAbstractButton *aBotao) const
{
    return FCliques.contains(aBotao);
}

void TFormFilho::Clicar(QAbstractButton *aBotao)
{
    const auto it = FCliques.constFind(aBotao);
    if (it != FCliques.constEnd()) {
        const TClique handler = it.value(); // the handler may replace itself
        // What its own controls typed is the window's to post as its buttons move.
        const data::ActingFor janela(ui::JanelaDe(this));
        handler(aBotao);
    }
}

QAbstractButton *TFormFilho::Botao(const QString &aNome) const
{
    return findChild<QAbstractButton *>(aNome);
}

void TFormFilho::FormCreate()
{
}

void TFormFilho::FormShow()
{
}

void TFormFilho::FormActivate()
{
    // A window made current as it goes down with its list stays down.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (!sub->isMaximized() && !sub->isMinimized())
            sub->showMaximized();
}

bool TFormFilho::FormKeyDown(QKeyEvent *)
{
    return false;
}

void TFormFilho::FormClose()
{
    FecharBaseUmaVez();
}

void TFormFilho::FecharBaseUmaVez()
{
    if (FBaseFechada)
        return;
    FBaseFechada = true;
    FecharBase();
}

void TFormFilho::Juntar(QList<data::DataSet *> &aLista, data::DataSet *aDados)
{
    if (aDados && !aLista.contains(aDados))
        aLista << aDados;
}

namespace
{

data::DataSet *DadosDaGrade(const TDBGridEx *aGrade)
{
    const data::DataSource *fonte = aGrade->DatasetModel() ? aGrade->DatasetModel()->Source() : nullptr;
    return fonte ? fonte->GetDataSet() : nullptr;
}

// What a window's controls type into: its data-aware edits that are not
// read-only and its grids that edit their cells.
QList<data::DataSet *> EditadosNosControles(const QWidget *aForm)
{
    QList<data::DataSet *> r;
    for (const data::FieldLink *l : aForm->findChildren<data::FieldLink *>())
        if (!l->ReadOnly())
            TFormFilho::Juntar(r, l->GetDataSet());
    for (const TDBGridEx *g : aForm->findChildren<TDBGridEx *>())
        if (g->editTriggers() != QAbstractItemView::NoEditTriggers)
            TFormFilho::Juntar(r, DadosDaGrade(g));
    return r;
}

} // namespace

QList<data::DataSet *> TFormFilho::DadosEditados() const
{
    return EditadosNosControles(this);
}

QList<data::DataSet *> TFormFilho::DadosMostrados() const
{
    QList<data::DataSet *> r = DadosEditados();
    for (const data::FieldLink *l : findChildren<data::FieldLink *>())
        Juntar(r, l->GetDataSet());
    for (const TDBGridEx *g : findChildren<TDBGridEx *>())
        Juntar(r, DadosDaGrade(g));
    return r;
}

bool TFormFilho::EditadoEmOutraJanela(const data::DataSet *aDados) const
{
    if (!MDI || !aDados)
        return false;
    // The forms opened for this one have closed by now.
    for (QWidget *w : MDI->Abertos()) {
        const auto *f = qobject_cast<const TFormFilho *>(w);
        if (w == this || (f && f->FFechando))
            continue;
        if ((f ? f->DadosEditados() : EditadosNosControles(w)).contains(aDados))
            return true;
    }
    return false;
}

void TFormFilho::DescartarEdicoes()
{
    for (data::DataSet *ds : DadosMostrados())
        if (ds->Active() && ds->Editing() && !EditadoEmOutraJanela(ds))
            Proteger([ds] { ds->Cancel(); });
}

bool TFormFilho::PodeAgir(QObject *Sender) const
{
    const auto *w = qobject_cast<const QWidget *>(Sender);
    return w && w->isEnabled() && w->isVisibleTo(this);
}

QHBoxLayout *TFormFilho::NovaBarraBotoes(QWidget *&aBarra)
{
    aBarra = new QWidget(this);
    aBarra->setObjectName(QStringLiteral("lcBotoes"));
    aBarra->setFixedHeight(40);
    auto *barra = new QHBoxLayout(aBarra);
    barra->setContentsMargins(5, 5, 5, 5);
    barra->addStretch(1);
    return barra;
}

QPushButton *TFormFilho::NovoBotao(QHBoxLayout *aBarra, const QString &aNome, const QString &aTexto,
                                   const QString &aDica, QWidget *&aItem)
{
    aItem = new QWidget;
    aItem->setObjectName(QStringLiteral("li") + aNome.mid(3));
    auto *l = new QHBoxLayout(aItem);
    l->setContentsMargins(0, 0, 0, 0);
    auto *b = new TBotaoBarra(aTexto, aItem);
    b->setObjectName(aNome);
    b->setToolTip(aDica);
    b->setFixedSize(90, 29);
    l->addWidget(b);
    aBarra->addWidget(aItem);
    LigarClique(b);
    return b;
}

QPushButton *TFormFilho::NovoBotao(QHBoxLayout *aBarra, TBotaoPadrao aBotao, QWidget *&aItem)
{
    switch (aBotao) {
    case TBotaoPadrao::Imprimir:
        return NovoBotao(aBarra, QStringLiteral("BtnPrint"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"),
                         aItem);
    case TBotaoPadrao::Localizar:
        return NovoBotao(aBarra, QStringLiteral("BtnLocalizar"), QStringLiteral("Buscar"), QStringLiteral("Localizar"),
                         aItem);
    case TBotaoPadrao::Salvar:
        return NovoBotao(aBarra, QStringLiteral("BtnOk"), QStringLiteral("Salvar"), QStringLiteral("Salvar e Sair"),
                         aItem);
    case TBotaoPadrao::Cancelar:
        break;
    }
    return NovoBotao(aBarra, QStringLiteral("BtnCancel"), QStringLiteral("Cancelar"), QStringLiteral("Cancelar e Sair"),
                     aItem);
}

void TFormFilho::Proteger(const std::function<void()> &aAcao)
{
    try {
        aAcao();
    } catch (const std::exception &e) {
        MostrarErro(e, windowTitle());
    }
}

namespace
{

// A data-aware edit of the dataset (any, when null) refused its text: the
// operator was told, the focus is on it.
template <class TEdit> bool RecusaLigado(const QWidget *aForm, const data::DataSet *aDataSet)
{
    for (TEdit *e : aForm->findChildren<TEdit *>()) {
        if (aDataSet && e->Binding()->Link()->GetDataSet() != aDataSet)
            continue;
        if (!e->isHidden() && e->isEnabled() && e->Binding()->Link()->Modified() && e->RefuseUnreadable())
            return true;
    }
    return false;
}

} // namespace

void TFormFilho::GravarControles(const data::DataSet *aDataSet)
{
    // A date that does not exist is never stored in place of the one typed:
    // the save stops at it.
    for (TCustomDateEdit *d : findChildren<TCustomDateEdit *>()) {
        const auto *dados = qobject_cast<TDBDateEditEx *>(d);
        if (aDataSet && dados && dados->Link()->GetDataSet() != aDataSet)
            continue;
        if (!d->isHidden() && d->isEnabled() && !d->isReadOnly() && d->RefuseInvalid())
            throw data::AbortError();
    }
    // Nor is a number its field cannot read left behind for the stored one
    // (a code picker holding "12.5" is no other client's code 125).
    if (RecusaLigado<TDBEditEx>(this, aDataSet) || RecusaLigado<TDBButtonEditEx>(this, aDataSet))
        throw data::AbortError();
    // A whole number holding "12.5" keeps its last value: the save stops at it.
    for (TSpinEditEx *s : findChildren<TSpinEditEx *>())
        if (!s->isHidden() && s->isEnabled() && s->RefuseUnreadable())
            throw data::AbortError();
    for (data::FieldLink *l : findChildren<data::FieldLink *>())
        if (!aDataSet || l->GetDataSet() == aDataSet)
            l->Commit();
}

bool TFormFilho::ClicarPelaTecla(QKeyEvent *Key, const QHash<int, QString> &aExtras)
{
    QWidget *ativo = ControleAtivo();
    if (!ControleNaoEhDoTipo(ativo, tcMemoDados))
        return false;
    static const QHash<int, QString> comuns = {{Qt::Key_Insert, QStringLiteral("BtnAdd")},
                                               {Qt::Key_F2, QStringLiteral("BtnEdit")},
                                               {Qt::Key_F3, QStringLiteral("BtnLocalizar")}};
    QString nome = aExtras.value(Key->key(), comuns.value(Key->key()));
    if (Key->key() == Qt::Key_Delete && NomeDaClasse(ativo) == QLatin1String("TDBGridEx"))
        nome = QStringLiteral("BtnDelete");
    QAbstractButton *botao = nome.isEmpty() ? nullptr : Botao(nome);
    if (!botao)
        return false;
    Clicar(botao);
    return true;
}

QWidget *TFormFilho::ControleAtivo() const
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f)) ? f : nullptr;
}

bool TFormFilho::EnterNoBotao(QKeyEvent *Key)
{
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
        return false;
    auto *botao = qobject_cast<QAbstractButton *>(ControleAtivo());
    if (!botao || !TemClique(botao))
        return false;
    Clicar(botao);
    return true;
}

bool TFormFilho::DigitadoEm(const QWidget *aRaiz)
{
    for (const QLineEdit *e : aRaiz->findChildren<QLineEdit *>())
        if (e->isVisible() && e->isModified())
            return true;
    return false;
}

void TFormFilho::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (FCriado)
        return;
    FCriado = true;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { FormActivate(); });
        // Restored from minimised, it comes back maximised, as it was.
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [sub](Qt::WindowStates antes, Qt::WindowStates agora) {
            if (antes.testFlag(Qt::WindowMinimized) && !agora.testFlag(Qt::WindowMinimized) && !sub->isMaximized())
                sub->showMaximized();
        });
    }
    Proteger([this] { FormCreate(); });
    UCControls1->Aplicar();
    Proteger([this] { FormShow(); });
    ComoGravado();
    FormActivate();
}

void TFormFilho::ComoGravado()
{
    FRetrato.Tirar(this);
}

bool TFormFilho::EntradasAlteradas() const
{
    if (FRetrato.Tirado())
        return FRetrato.Alterado(this);
    TRetratoForm vazio;
    return vazio.Alterado(this);
}

QLabel *NovoAviso(QWidget *aDono, const QString &aNome, bool aForte)
{
    auto *aviso = new QLabel(aDono);
    aviso->setObjectName(aNome);
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("QLabel { background: #FFF2B3; color: #800000; %1padding: 6px; }")
                             .arg(aForte ? QStringLiteral("font-weight: bold; ") : QString()));
    aviso->hide();
    return aviso;
}

bool SairSemSalvar(QWidget *aForm)
{
    if (MDI)
        MDI->TrazerParaFrente(aForm);
    return ExibirMensagem(QStringLiteral("Deseja sair sem salvar as alterações?"), aForm->windowTitle(),
                          ui::MbYesNo | ui::MbIconQuestion) == ui::IdYes;
}

bool TSaidaPerguntada::Fechar(QWidget *aForm, QCloseEvent *e)
{
    if (FFechando) {
        e->accept();
        return false;
    }
    if (!FSaindo && Retrato.Alterado(aForm) && !SairSemSalvar(aForm)) {
        e->ignore();
        return false;
    }
    e->accept();
    FFechando = true;
    return true;
}

bool TFormFilho::PodeFechar()
{
    // The forms opened for this one close first (a record form asks about
    // its pending edit); one that stays keeps this one open, in front.
    if (MDI)
        for (QWidget *d : MDI->Dependentes(this))
            if (!d->close()) {
                MDI->TrazerParaFrente(this);
                return false;
            }
    // Whatever closes it (its window's close button, Ctrl+F4, the log-off),
    // typed work goes only on the operator's "Sim".
    if (FSaindo || !TrabalhoPendente())
        return true;
    if (!SairSemSalvar(this))
        return false;
    FSaindo = true;
    return true;
}

void TFormFilho::Sair()
{
    FSaindo = true;
    if (!close())
        FSaindo = false;
}

void TFormFilho::closeEvent(QCloseEvent *event)
{
    if (FFechando) {
        event->accept();
        return;
    }
    bool pode = false;
    Proteger([&] { pode = PodeFechar(); });
    if (!pode) {
        event->ignore();
        return;
    }
    event->accept();
    FFechando = true;
    Proteger([this] { DescartarEdicoes(); });
    Proteger([this] { FormClose(); });
    Proteger([this] { FecharBaseUmaVez(); });
    if (MDI) {
        MDI->ApagaForm(this);
    } else {
        hide();
        deleteLater();
    }
}

bool TFormFilho::eventFilter(QObject *watched, QEvent *event)
{
    // Key preview: the form sees a key before the focused control does.
    // The first receiver of a key is the focused control (the form itself when
    // nothing has the focus); the same key passed on to parents is not seen twice.
    QWidget *foco = QApplication::focusWidget();
    if (event->type() != QEvent::KeyPress || FFechando || watched != (foco ? foco : this))
        return false;
    auto *alvo = static_cast<QWidget *>(watched);
    if (alvo != this && !isAncestorOf(alvo))
        return false;
    auto *tecla = static_cast<QKeyEvent *>(event);
    // Ctrl+Tab and Ctrl+Shift+Tab do not switch the child windows while a base form has the focus.
    if ((tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) && (tecla->modifiers() & Qt::ControlModifier))
        return true;
    bool usada = false;
    const data::ActingFor janela(ui::JanelaDe(this));
    Proteger([&] { usada = FormKeyDown(tecla); });
    return usada;
}
