#include "UMDI.h"

#include "UMensagem.h"

#include <QApplication>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

TMDI *MDI = nullptr;

namespace
{

constexpr const char *PropriedadeLiberado = "TMDILiberado";

void Mensagem(const QString &texto, int flags)
{
    ExibirMensagem(texto, QStringLiteral("MDI"), flags);
}

QHash<QString, TFormClass> &Registro()
{
    static QHash<QString, TFormClass> r;
    return r;
}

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

bool TMDI::FindForm(const QString &className) const
{
    return Aberto(className) != nullptr;
}

QWidget *TMDI::CriaForm(const TFormClass &classe)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!FPai)
            throw std::runtime_error("O formulario PAI não foi informado");
        QMdiArea *area = Area();
        if (!area)
            throw std::runtime_error("O formulario PAI não possui área MDI");
        QWidget *aberto = Aberto(classe.ClassName());
        if (!aberto) {
            QWidget *form = classe.Create();
            if (!form)
                throw std::runtime_error("O formulario não pôde ser criado");
            form->setObjectName(classe.ClassName());
            form->setProperty(PropriedadeClasse, classe.ClassName());
            area->addSubWindow(form);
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
        auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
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
