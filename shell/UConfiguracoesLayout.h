// Small builders shared by the settings windows: labelled rows, named
// controls and the edits that keep the case typed.
#pragma once

#include "EditEx.h"
#include "SpinEditEx.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace cfglayout
{

// An in-house edit that keeps the case typed (credentials, paths, hosts).
class TEditCaixaLivre : public TEditEx
{
public:
    explicit TEditCaixaLivre(QWidget *parent = nullptr) : TEditEx(parent) { m_upperCase = false; }
};

// A control of the given class named after the form's component.
template <class T> T *Novo(QWidget *pai, const char *nome)
{
    auto *c = new T(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// A labelled row; the label text is the caption.
template <class T> T *Linha(QFormLayout *f, const QString &legenda, const char *nome)
{
    auto *c = Novo<T>(f->parentWidget(), nome);
    f->addRow(legenda, c);
    return c;
}

// A whole-number spin edit with its range.
inline TSpinEditEx *Spin(QFormLayout *f, const QString &legenda, const char *nome, int minimo, int maximo)
{
    auto *s = Linha<TSpinEditEx>(f, legenda, nome);
    s->setDecimals(0);
    s->setRange(minimo, maximo);
    return s;
}

// A page of the tab control with a form layout.
inline QFormLayout *Pagina(QTabWidget *abas, QWidget *&pagina, const QString &legenda, const char *nome)
{
    pagina = Novo<QWidget>(abas, nome);
    abas->addTab(pagina, legenda);
    return new QFormLayout(pagina);
}

// A group box with a form layout, added as a full-width row.
inline QFormLayout *Grupo(QFormLayout *f, QGroupBox *&grupo, const QString &legenda, const char *nome)
{
    grupo = Novo<QGroupBox>(f->parentWidget(), nome);
    grupo->setTitle(legenda);
    f->addRow(grupo);
    return new QFormLayout(grupo);
}

inline QPushButton *Botao(QWidget *pai, const QString &legenda, const char *nome)
{
    auto *b = Novo<QPushButton>(pai, nome);
    b->setText(legenda);
    return b;
}

// An edit with a button at its right, as one labelled row; the row's label
// goes to `rotulo` when asked for.
template <class T>
T *ComBotao(QFormLayout *f, const QString &legenda, const char *nome, QPushButton *&botao, const char *nomeBotao,
            const QString &legendaBotao = QStringLiteral("..."), QLabel **rotulo = nullptr)
{
    QWidget *pai = f->parentWidget();
    auto *edit = Novo<T>(pai, nome);
    botao = Botao(pai, legendaBotao, nomeBotao);
    auto *linha = new QHBoxLayout;
    linha->addWidget(edit);
    linha->addWidget(botao);
    auto *r = new QLabel(legenda, pai);
    f->addRow(r, linha);
    if (rotulo)
        *rotulo = r;
    return edit;
}

// The "Salvar" and "Cancelar" bar at the foot of a settings window.
inline QHBoxLayout *BarraSalvarCancelar(QWidget *form, QPushButton *&ok, QPushButton *&cancelar)
{
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    ok = Botao(form, QStringLiteral("Salvar"), "BtnOk");
    ok->setToolTip(QStringLiteral("Salvar e Sair"));
    cancelar = Botao(form, QStringLiteral("Cancelar"), "BtnCancel");
    cancelar->setToolTip(QStringLiteral("Cancelar e Sair"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    return botoes;
}

// Shows or hides a row of a form layout (its label too).
inline void MostrarLinha(QFormLayout *f, QWidget *campo, bool visivel)
{
    f->setRowVisible(campo, visivel);
}

} // namespace cfglayout
