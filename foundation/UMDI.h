// The form opener: every list, record and report form is a child of the main
// window's MDI area, opened here with at most one instance per form class.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMdiArea;

// A form class as the opener sees it: the system's class name (e.g.
// "TlstPessoas") and how to build an instance.
class TFormClass
{
public:
    using Factory = std::function<QWidget *()>;
    TFormClass(QString className, Factory create) : m_name(std::move(className)), m_create(std::move(create)) {}
    template <class T> static TFormClass Of(const QString &className)
    {
        return TFormClass(className, [] { return new T; });
    }
    const QString &ClassName() const { return m_name; }
    QWidget *Create() const { return m_create ? m_create() : nullptr; }

private:
    QString m_name;
    Factory m_create;
};

class TMDI
{
public:
    // Dynamic property holding the class name a form was opened under.
    static constexpr const char *PropriedadeClasse = "TMDIClasse";
    // Set (true) on a form whose window has no border nor border icons: the
    // window system offers no close button for it, maximised or not.
    static constexpr const char *PropriedadeSemBorda = "TMDISemBorda";

    QWidget *FormPai() const { return FPai.data(); }
    // The main window (or its MDI area); null only shows a message.
    void SetFormPai(QWidget *form);
    // The child created by the last CriaForm that created one; null once freed.
    QWidget *FormCriado() const { return FFilho.data(); }

    // Opens the class's form unless one is open, and brings it forward;
    // answers the new form, the already open one, or null after an error
    // (reported to the operator). A form opened for another (a record form
    // for its list, aDono) stays in front of it while open: the owner brought
    // forward brings it forward instead, and it hands the front back to its
    // owner when it closes. A form opened for none hands the front back, when
    // it closes, to the window that was in front when it opened, while open.
    QWidget *CriaForm(const TFormClass &classe, QWidget *aDono = nullptr);
    // Brings an open form forward, or the form opened for it when there is one;
    // minimised forms of that chain are restored with it. A form and the forms
    // opened for it are minimised together, and restored together.
    void TrazerParaFrente(QWidget *form);
    // The open forms opened for this one.
    QList<QWidget *> Dependentes(const QWidget *form) const;
    // The open children of the main window, forms opened for others first.
    QList<QWidget *> Abertos() const;
    bool FindForm(const TFormClass &classe) const { return FindForm(classe.ClassName()); }
    // True when an open child has exactly this class name.
    bool FindForm(const QString &className) const;
    // Releases a child (freed once its pending events are handled).
    void ApagaForm(QWidget *form);

    // The class name of a form: the one it was opened under, else its Qt class.
    static QString NomeClasse(const QWidget *form);
    // The form this one was opened for (its list, for a record form); null
    // when opened for none or when that form is gone.
    static QWidget *Dono(const QWidget *form);

private:
    QMdiArea *Area() const;
    QWidget *Aberto(const QString &className) const;
    void Ativar(QWidget *form);
    // The form and every open form opened for it, owners first.
    QList<QWidget *> Grupo(QWidget *form) const;
    // A child's window minimised or restored: the rest of its chain follows.
    void AcompanharEstado(QWidget *form, Qt::WindowStates antes, Qt::WindowStates agora);

    QPointer<QWidget> FPai;
    QPointer<QWidget> FFilho;
    QPointer<QMdiArea> FLigada; // the area whose activations are watched
    bool FAtivando = false;
};

// Created by the start-up check; lives for the whole run.
extern TMDI *MDI;

// The form classes the program can open by class name: each subsystem
// registers its own at start, so that a form of one subsystem opens one of
// another (and the main menu enables an entry) without a link between them.
void RegistrarFormulario(const TFormClass &classe);
// The registered class, or null.
const TFormClass *FormularioRegistrado(const QString &nomeClasse);
// The class names registered, sorted.
QStringList FormulariosRegistrados();
