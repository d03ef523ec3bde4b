#include "UMDI.h"

#include "UMensagem.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <algorithm>

TMDI *MDI = nullptr;

namespace
{

constexpr const char *PropriedadeLiberado = "TMDILiberado";
// The form another was opened for (a QPointer: the owner may be gone).
constexpr const char *PropriedadeDono = "TMDIDono";
// The window in front when a form opened for none was opened (from the menu
// or one of its buttons): it takes the front back when that form closes.
constexpr const char *PropriedadeOrigem = "TMDIOrigem";

QWidget *Apontado(const QWidget *form, const char *propriedade)
{
    return form ? form->property(propriedade).value<QPointer<QWidget>>().data() : nullptr;
}

QWidget *DonoDe(const QWidget *form)
{
    return Apontado(form, PropriedadeDono);
}

bool Liberado(const QWidget *form)
{
    return !form || form->property(PropriedadeLiberado).toBool();
}

// A child shown in its own size grows to what its contents ask (a path or a
// name filled in after it opened), as far as the area goes: a window kept at
// its design size squeezes its captions until they are cut.
class TCrescerAoConteudo : public QObject
{
public:
    TCrescerAoConteudo(QMdiSubWindow *aJanela, QMdiArea *aArea) : QObject(aJanela), FJanela(aJanela), FArea(aArea)
    {
        aJanela->installEventFilter(this);
        if (QWidget *form = aJanela->widget())
            form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // One growth for the events of one change (the window's and its form's).
        if ((e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show) && !FAgendado) {
            FAgendado = true;
            QTimer::singleShot(0, this, [this] { Crescer(); });
        }
        return false;
    }

private:
    void Crescer()
    {
        FAgendado = false;
        if (!FArea || FJanela->isMaximized() || FJanela->isMinimized() || !FJanela->widget())
            return;
        const QSize precisa = FJanela->sizeHint().expandedTo(FJanela->minimumSizeHint());
        const QSize novo = FJanela->size().expandedTo(precisa).boundedTo(FArea->viewport()->size());
        if (novo != FJanela->size())
            FJanela->resize(novo);
    }

    QMdiSubWindow *FJanela; // the parent: gone with it
    QPointer<QMdiArea> FArea;
    bool FAgendado = false;
};

QMdiSubWindow *JanelaDe(const QWidget *form)
{
    return form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
}

// The form at the bottom of the chain a form was opened in (the list under a
// record under a sub-record).
QWidget *Raiz(QWidget *form)
{
    for (int n = 0; n < 100; ++n) {
        QWidget *dono = DonoDe(form);
        if (!dono || Liberado(dono))
            break;
        form = dono;
    }
    return form;
}

void Mensagem(const QString &texto, ui::PromptFlags flags)
{
    ExibirMensagem(texto, QStringLiteral("MDI"), flags);
}

QHash<QString, TFormClass> &Registro()
{
    static QHash<QString, TFormClass> r;
    return r;
}

// Sees every mouse press of the program before the widget under it does.
class FiltroCliques : public QObject
{
public:
    FiltroCliques(QObject *parent, std::function<bool(QWidget *)> aPressao)
        : QObject(parent), FPressao(std::move(aPressao))
    {
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const bool pressao = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
        return pressao && o->isWidgetType() && FPressao(static_cast<QWidget *>(o));
    }

private:
    std::function<bool(QWidget *)> FPressao;
};

void RestauraCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

void TMDI::SetFormPai(QWidget *form)
{
    if (!form) {
        Mensagem(QStringLiteral("o formulario pai não está definido."), ui::MbIconInformation);
        return;
    }
    FPai = form;
}

QMdiArea *TMDI::Area() const
{
    if (!FPai)
        return nullptr;
    if (auto *area = qobject_cast<QMdiArea *>(FPai.data()))
        return area;
    if (auto *main = qobject_cast<QMainWindow *>(FPai.data()))
        if (auto *area = qobject_cast<QMdiArea *>(main->centralWidget()))
            return area;
    return FPai->findChild<QMdiArea *>();
}

QWidget *TMDI::Dono(const QWidget *form)
{
    return DonoDe(form);
}

QString TMDI::NomeClasse(const QWidget *form)
{
    if (!form)
        return {};
    const QVariant v = form->property(PropriedadeClasse);
    return v.isValid() ? v.toString() : QString::fromLatin1(form->metaObject()->className());
}

QWidget *TMDI::Aberto(const QString &className) const
{
    QMdiArea *area = Area();
    if (!area)
        return nullptr;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        QWidget *w = sub->widget();
        if (w && !w->property(PropriedadeLiberado).toBool() && NomeClasse(w) == className)
            return w;
    }
    return nullptr;
}

QList<QWidget *> TMDI::Abertos() const
{
    QList<QWidget *> r;
    QMdiArea *area = Area();
    if (!area)
        return r;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (QWidget *w = sub->widget(); w && !w->property(PropriedadeLiberado).toBool())
            r << w;
    // A form opened for another comes before it.
    const auto profundidade = [](const QWidget *w) {
        int n = 0;
        for (QWidget *d = DonoDe(w); d && n < 100; d = DonoDe(d))
            ++n;
        return n;
    };
    std::stable_sort(r.begin(), r.end(),
                     [&](const QWidget *a, const QWidget *b) { return profundidade(a) > profundidade(b); });
    return r;
}

QList<QWidget *> TMDI::Dependentes(const QWidget *form) const
{
    QList<QWidget *> r;
    if (!form)
        return r;
    for (QWidget *w : Abertos())
        if (DonoDe(w) == form)
            r << w;
    return r;
}

void TMDI::Ativar(QWidget *form)
{
    auto *sub = JanelaDe(form);
    QMdiArea *area = Area();
    if (!sub || !area)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    area->setActiveSubWindow(sub);
}

QList<QWidget *> TMDI::Grupo(QWidget *form) const
{
    QList<QWidget *> grupo{form};
    for (qsizetype i = 0; i < grupo.size() && grupo.size() < 100; ++i)
        grupo << Dependentes(grupo[i]);
    return grupo;
}

void TMDI::TrazerParaFrente(QWidget *form)
{
    if (!form || FAtivando)
        return;
    FAtivando = true;
    // Its chain went down together: it comes back together.
    for (QWidget *w : Grupo(Raiz(form)))
        if (auto *sub = JanelaDe(w); sub && sub->isMinimized())
            sub->showNormal();
    // The deepest open form opened for it (a sub-record over a record over a list).
    for (QList<QWidget *> d = Dependentes(form); !d.isEmpty(); d = Dependentes(form))
        form = d.constLast();
    Ativar(form);
    FAtivando = false;
}

void TMDI::AcompanharEstado(QWidget *form, Qt::WindowStates antes, Qt::WindowStates agora)
{
    const bool minimizado = agora.testFlag(Qt::WindowMinimized);
    if (FAtivando || Liberado(form) || minimizado == antes.testFlag(Qt::WindowMinimized))
        return;
    QWidget *raiz = Raiz(form);
    const QList<QWidget *> grupo = Grupo(raiz);
    if (grupo.size() < 2)
        return;
    if (minimizado) {
        // A list and the forms opened for it go down together: a record left
        // on screen without its list, or a list without its record, is the
        // record the operator cannot find again.
        FAtivando = true;
        for (QWidget *w : grupo)
            if (auto *sub = JanelaDe(w); sub && !sub->isMinimized())
                sub->showMinimized();
        FAtivando = false;
        return;
    }
    // Once the restore is over: the whole chain back, the deepest in front.
    QTimer::singleShot(0, raiz, [this, raiz] {
        if (!Liberado(raiz))
            TrazerParaFrente(raiz);
    });
}

bool TMDI::FindForm(const QString &className) const
{
    return Aberto(className) != nullptr;
}

QWidget *TMDI::CriaForm(const TFormClass &classe, QWidget *aDono)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!FPai)
            throw std::runtime_error("O formulario PAI não foi informado");
        QMdiArea *area = Area();
        if (!area)
            throw std::runtime_error("O formulario PAI não possui área MDI");
        if (FLigada != area) {
            // An owner brought forward (a click on it, the window list) brings
            // forward the form opened for it; once the activation is over.
            FLigada = area;
            QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow *sub) {
                QWidget *w = sub ? sub->widget() : nullptr;
                if (!w || FAtivando || Dependentes(w).isEmpty())
                    return;
                QTimer::singleShot(0, w, [this, w] {
                    // A minimised list made current (its group just went down)
                    // stays down until it is restored.
                    auto *janela = JanelaDe(w);
                    if (!Dependentes(w).isEmpty() && !(janela && janela->isMinimized()))
                        TrazerParaFrente(w);
                });
            });
            // A press on a form that has one opened for it only brings that one
            // forward: reaching the owner's grid first, it would move the row
            // under the open record.
            qApp->installEventFilter(new FiltroCliques(area, [this, area](QWidget *w) {
                for (QWidget *p = w; p; p = p->parentWidget()) {
                    auto *sub = qobject_cast<QMdiSubWindow *>(p);
                    if (!sub)
                        continue;
                    // The window's frame and title bar stay the window system's.
                    QWidget *form = sub->widget();
                    if (sub == w || sub->mdiArea() != area || !form || !(form == w || form->isAncestorOf(w)) ||
                        Liberado(form) || Dependentes(form).isEmpty())
                        return false;
                    TrazerParaFrente(form);
                    return true;
                }
                return false;
            }));
        }
        QWidget *aberto = Aberto(classe.ClassName());
        if (aberto) {
            TrazerParaFrente(aberto);
        } else {
            QMdiSubWindow *ativa = area->activeSubWindow();
            QWidget *origem = aDono ? nullptr : ativa ? ativa->widget() : nullptr;
            QWidget *form = classe.Create();
            if (!form)
                throw std::runtime_error("O formulario não pôde ser criado");
            form->setObjectName(classe.ClassName());
            form->setProperty(PropriedadeClasse, classe.ClassName());
            if (aDono)
                form->setProperty(PropriedadeDono, QVariant::fromValue(QPointer<QWidget>(aDono)));
            else if (origem && !Liberado(origem))
                form->setProperty(PropriedadeOrigem, QVariant::fromValue(QPointer<QWidget>(origem)));
            QMdiSubWindow *janela = area->addSubWindow(
                form, form->property(PropriedadeSemBorda).toBool() ? Qt::FramelessWindowHint : Qt::WindowFlags());
            new TCrescerAoConteudo(janela, area);
            // Minimised or restored, it takes the forms of its chain along.
            QObject::connect(
                janela, &QMdiSubWindow::windowStateChanged, form,
                [this, form](Qt::WindowStates antes, Qt::WindowStates agora) { AcompanharEstado(form, antes, agora); });
            form->show();
            FFilho = form;
            aberto = form;
        }
        QApplication::restoreOverrideCursor();
        return aberto;
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        Mensagem(QStringLiteral("Erro em CriarLst:\r") + QString::fromUtf8(e.what()), ui::MbIconError);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        Mensagem(QStringLiteral("Erro em CriarLst:\r") + QStringLiteral("erro desconhecido"), ui::MbIconError);
    }
    return nullptr;
}

void TMDI::ApagaForm(QWidget *form)
{
    if (form) {
        // Out of the lists at once, so that nothing finds or hands back a form
        // that is about to be freed.
        form->setProperty(PropriedadeLiberado, true);
        // The form it was opened for comes back to the front; else the window
        // it was opened from, not whichever the area would pick.
        QPointer<QWidget> dono = DonoDe(form);
        if (!dono || Liberado(dono))
            dono = Apontado(form, PropriedadeOrigem);
        auto *sub = JanelaDe(form);
        if (sub && sub->mdiArea()) {
            sub->hide();
            sub->mdiArea()->removeSubWindow(sub);
            sub->deleteLater();
        } else {
            form->hide();
            form->deleteLater();
        }
        if (FFilho == form)
            FFilho = nullptr;
        if (dono && !Liberado(dono)) {
            TrazerParaFrente(dono);
            // Hiding the form moves the keyboard focus (and with it the
            // activation) to some other window's field, once the events of
            // the close are handled: the owner takes the front back then, so
            // that the operator's next click lands on the list they came from.
            QTimer::singleShot(0, dono, [this, dono] {
                if (dono && !Liberado(dono))
                    TrazerParaFrente(dono);
            });
        }
    }
    RestauraCursor();
}

void RegistrarFormulario(const TFormClass &classe)
{
    Registro().insert(classe.ClassName(), classe);
}

const TFormClass *FormularioRegistrado(const QString &nomeClasse)
{
    const auto &r = Registro();
    const auto it = r.constFind(nomeClasse);
    return it == r.cend() ? nullptr : &it.value();
}

QStringList FormulariosRegistrados()
{
    QStringList nomes = Registro().keys();
    nomes.sort();
    return nomes;
}
