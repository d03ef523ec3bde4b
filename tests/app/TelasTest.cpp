// Every form the program registers, opened as the operator opens it (a list,
// then its record form through "Adicionar"), on the office's common screen:
// its buttons in sight, its text edits holding at most their columns' lengths.
#include "FormTeste.h"
#include "JanelaPrograma.h"
#include "PrincipalTeste.h"
#include "UPrincipal.h"
#include "UPrograma.h"

#include "BalloonHint.h"
#include "ControleAcesso.h"
#include "DBEditLink.h"
#include "DataSet.h"
#include "Field.h"
#include "FieldLink.h"
#include "Prompt.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UfchBase.h"
#include "UfrmBaixaImpostos.h"
#include "UlstBase.h"

#include "CheckListBoxEx.h"
#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "UAlvaraPessoa.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UPaginaEmpresa.h"
#include "UfchPessoas.h"
#include "UfchRegimesFiscais.h"
#include "UfmdCriaProcessos.h"
#include "UfrmConfiguracoes.h"
#include "UfrmConfiguracoesLivres.h"

#include "CustomEditEx.h"
#include "DBMemoEx.h"
#include "EditEx.h"
#include "MainMenuEx.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// The forms open on their own, asking what they ask: every question gets a
// plain answer (No, Cancel; Yes only to leaving without saving), and a modal
// window that opens is closed.
class Tolerante : public testsupport::PerguntasInstaladas
{
public:
    Tolerante()
    {
        m_fechar.setInterval(50);
        QObject::connect(&m_fechar, &QTimer::timeout, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        m_fechar.start();
    }
    ui::PromptAnswer Ask(const ui::PromptRequest &r) override
    {
        ui::PromptAnswer a;
        if (r.Kind == ui::PromptKind::Message)
            a.Button = r.Text.contains(QStringLiteral("sem salvar")) ? ui::IdYes
                       : r.Flags.Buttons() == ui::MbOk               ? ui::IdOk
                                                                     : ui::IdNo;
        return a;
    }

private:
    QTimer m_fechar;
};

// The main window maximised on a 1366 x 768 screen: the screen less the
// panel (40) and the title bar (30).
constexpr QSize TelaUtil{1366, 768 - 40 - 30};

// The main window after its start and an operator's log-in (the master,
// who may open everything), on the office's screen, with every subsystem's
// forms registered as the program registers them.
std::unique_ptr<TfrmPrincipal> w;

// The window goes while the application object still stands, not among the
// program's exit handlers after it.
struct FechaJanela : ::testing::Environment {
    void TearDown() override { w.reset(); }
};
[[maybe_unused]] auto *const kFechaJanela = ::testing::AddGlobalTestEnvironment(new FechaJanela);

TfrmPrincipal *Janela()
{
    if (w)
        return w.get();
    principalteste::Preparar();
    principalteste::Operador(QStringLiteral("chefe"), QStringLiteral("c1"), 0, true);
    testsupport::ScriptedPrompts p;
    w = principalteste::NovaJanela();
    principalteste::Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    RegistrarFormulariosDoPrograma();
    w->resize(TelaUtil);
    formteste::Processar();
    return w.get();
}

void TodosOsFormularios()
{
    Janela();
}

QMdiArea *AreaDaJanela()
{
    return Janela()->findChild<QMdiArea *>(QStringLiteral("Area"));
}

// The buttons of the form outside the area's visible part (those inside a
// scrolled part or a grid scroll with it and are not counted).
QStringList ForaDaTela(QWidget *form)
{
    QStringList fora;
    QWidget *vp = AreaDaJanela()->viewport();
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        if (!b->isVisible())
            continue;
        bool rola = false;
        for (QWidget *p = b->parentWidget(); p && p != form; p = p->parentWidget())
            rola = rola || qobject_cast<QAbstractScrollArea *>(p);
        if (rola)
            continue;
        const QRect r(b->mapTo(vp, QPoint(0, 0)), b->size());
        if (!vp->rect().contains(r))
            fora << TMDI::NomeClasse(form) + QStringLiteral(": ") + b->objectName() + QStringLiteral(" \"") +
                        b->text() +
                        QStringLiteral("\" (the form needs %1 x %2, the area shows %3 x %4)")
                            .arg(form->minimumSizeHint().width())
                            .arg(form->minimumSizeHint().height())
                            .arg(vp->width())
                            .arg(vp->height());
    }
    return fora;
}

// The push buttons narrower than their caption.
QStringList LegendasCortadas(QWidget *form)
{
    QStringList cortadas;
    for (QPushButton *b : form->findChildren<QPushButton *>()) {
        const QString texto = QString(b->text()).remove(QLatin1Char('&'));
        // The caption's width plus the style's margin and frame.
        const int precisa = b->fontMetrics().horizontalAdvance(texto) +
                            b->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                            2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        if (b->isVisible() && !texto.isEmpty() && b->width() < precisa)
            cortadas << TMDI::NomeClasse(form) + QStringLiteral(": \"") + texto +
                            QStringLiteral("\" in %1 px, needs %2").arg(b->width()).arg(precisa);
    }
    return cortadas;
}

void Fechar(QWidget *form)
{
    if (!form)
        return;
    QPointer<QWidget> f = form;
    f->close();
    formteste::Processar();
    if (f)
        MDI->ApagaForm(f);
    formteste::Processar();
}

// Statements and reads on the test's own session, as another workstation.
void Rodar(const QStringList &sqls)
{
    for (const QString &sql : sqls)
        principalteste::Banco().Exec(sql);
    principalteste::Banco().Commit();
}
QVariant Valor(const QString &sql)
{
    const QVariant v = principalteste::Banco().Scalar(sql);
    principalteste::Banco().Commit();
    return v;
}

// Opens a registered form and, for a list, its record form through "Adicionar".
struct Aberto {
    QPointer<QWidget> lista, ficha;
};
Aberto Abrir(const QString &nome)
{
    Aberto a;
    a.lista = MDI->CriaForm(*FormularioRegistrado(nome));
    formteste::Processar();
    if (auto *l = qobject_cast<TlstBase *>(a.lista.data()); l && l->Ficha && l->BtnAdd->isVisible()) {
        QTest::mouseClick(l->BtnAdd, Qt::LeftButton);
        formteste::Processar();
        if (MDI->FormCriado() != a.lista)
            a.ficha = MDI->FormCriado();
    }
    return a;
}

} // namespace

TfrmPrincipal *JanelaDoPrograma()
{
    return Janela();
}

// The menu entry at the end of a path of captions ("Obrigações", "Relatório", "Obrigações").
QAction *EntradaDoMenu(const QStringList &caminho)
{
    QList<QAction *> nivel = JanelaDoPrograma()->MainMenu->actions();
    QAction *a = nullptr;
    for (const QString &legenda : caminho) {
        a = nullptr;
        for (QAction *x : nivel)
            if (x->text() == legenda)
                a = x;
        if (!a)
            return nullptr;
        if (a->menu())
            nivel = a->menu()->actions();
    }
    return a;
}

// The shared window's menu was built before the program's forms were
// registered, so the entry is switched on as an operator's rights would.
void EscolherNoMenu(const QStringList &caminho)
{
    QAction *a = EntradaDoMenu(caminho);
    ASSERT_TRUE(a) << caminho.join(QStringLiteral(" > ")).toStdString();
    a->setEnabled(true);
    a->trigger();
    formteste::Processar();
}

void FecharDoPrograma(QWidget *form)
{
    Fechar(form);
}

void RodarComoOutroPosto(const QStringList &sqls)
{
    Rodar(sqls);
}

QVariant ValorComoOutroPosto(const QString &sql)
{
    return Valor(sql);
}

TEST(Telas, CadaFormularioCabeNaTelaDoEscritorioComSeusBotoesAVista)
{
    TodosOsFormularios();
    Tolerante respostas;
    QStringList fora, abertos;
    for (const QString &nome : FormulariosRegistrados()) {
        Aberto a = Abrir(nome);
        for (QWidget *f : {a.ficha.data(), a.lista.data()}) {
            if (!f || !f->isVisible())
                continue;
            abertos << TMDI::NomeClasse(f);
            fora << ForaDaTela(f) << LegendasCortadas(f);
        }
        Fechar(a.ficha);
        Fechar(a.lista);
    }
    EXPECT_TRUE(abertos.contains(QStringLiteral("TfchPessoas"))) << abertos.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(abertos.size(), 20);
    EXPECT_TRUE(fora.isEmpty()) << fora.join(QLatin1Char('\n')).toStdString();
}

// The letter print window on the office's screen: its filters, the client
// grid with its mark column, "Marcar Todos" and the print button all in
// sight at once, nothing in a box that has to be scrolled to find them.
TEST(Telas, MalaDiretaMostraFiltrosEGradeSemRolar)
{
    TodosOsFormularios();
    Tolerante respostas;
    QPointer<QWidget> f = Abrir(QStringLiteral("TrptMalaDireta")).lista;
    ASSERT_TRUE(f);
    formteste::Processar();
    QWidget *vp = AreaDaJanela()->viewport();
    const auto inteiro = [vp](QWidget *w) {
        return w && w->isVisible() && vp->rect().contains(QRect(w->mapTo(vp, QPoint(0, 0)), w->size()));
    };
    for (const char *nome : {"PanelFiltros", "cbStatus", "cbRegimePessoal", "dtpFim", "btnPessoa", "btnCnae",
                             "btnMalaDireta", "cbUmPorPagina", "DBGridEx1", "btnMarcar", "BtnPrint"}) {
        SCOPED_TRACE(nome);
        auto *w = f->findChild<QWidget *>(QString::fromLatin1(nome));
        EXPECT_TRUE(inteiro(w)) << (w ? QStringLiteral("%1 x %2 at %3, %4 in an area of %5 x %6")
                                            .arg(w->width())
                                            .arg(w->height())
                                            .arg(w->mapTo(vp, QPoint(0, 0)).x())
                                            .arg(w->mapTo(vp, QPoint(0, 0)).y())
                                            .arg(vp->width())
                                            .arg(vp->height())
                                            .toStdString()
                                      : std::string("missing"));
    }
    for (QScrollArea *r : f->findChildren<QScrollArea *>())
        EXPECT_FALSE(r->horizontalScrollBar()->isVisible() || r->verticalScrollBar()->isVisible())
            << r->objectName().toStdString();
    // The marks are the grid's first column, shown whole with the names after them.
    auto *grade = f->findChild<QTableView *>(QStringLiteral("DBGridEx1"));
    ASSERT_TRUE(grade);
    const QHeaderView *colunas = grade->horizontalHeader();
    EXPECT_EQ(colunas->logicalIndexAt(1), 0);
    EXPECT_GE(grade->viewport()->width(), colunas->sectionViewportPosition(1) + colunas->sectionSize(1))
        << "the mark and the company name in sight";
    Fechar(f);
}

// The label windows and their settings dialog on the office's screen: each
// control of the bottom bar at its full size, in sight, and no control of
// the window over another (the bar once sat on the grid's header).
TEST(Telas, EtiquetasMostramABarraInteiraSemSobrepor)
{
    TodosOsFormularios();
    Tolerante respostas;
    struct Caso {
        const char *classe;
        QStringList barra, outros;
    };
    const QStringList etiquetas{"BtnAdicionarTodos", "BtnRemoverTodos", "lblCopias", "seCopias",
                                "BtnConfigurar",     "BtnImprimir",     "BtnSair"};
    const Caso casos[] = {
        {"TrptEtiquetaImpostos", etiquetas, {"cxGrid1", "lbImpostos"}},
        {"TrptEtiquetaParcelamento", etiquetas, {"cxGrid1", "lblParcelas"}},
        {"TfrmConfigEtiqueta", {"BtnOk", "BtnSair"}, {"cbPorta", "seTemperatura"}},
    };
    QWidget *vp = AreaDaJanela()->viewport();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        QPointer<QWidget> f = Abrir(QString::fromLatin1(c.classe)).lista;
        ASSERT_TRUE(f);
        formteste::Processar();
        QList<QPair<QString, QRect>> vistos;
        for (const QString &nome : c.barra + c.outros) {
            SCOPED_TRACE(nome.toStdString());
            auto *w = f->findChild<QWidget *>(nome);
            ASSERT_TRUE(w);
            ASSERT_TRUE(w->isVisible());
            const QRect r(w->mapTo(vp, QPoint(0, 0)), w->size());
            const auto onde = QStringLiteral("%1 x %2 at %3, %4 (hint %5 x %6) in an area of %7 x %8")
                                  .arg(r.width())
                                  .arg(r.height())
                                  .arg(r.x())
                                  .arg(r.y())
                                  .arg(w->sizeHint().width())
                                  .arg(w->sizeHint().height())
                                  .arg(vp->width())
                                  .arg(vp->height())
                                  .toStdString();
            EXPECT_TRUE(vp->rect().contains(r)) << onde;
            if (c.barra.contains(nome)) {
                EXPECT_TRUE(w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height()) << onde;
            }
            for (const auto &[outro, ro] : vistos)
                EXPECT_FALSE(r.intersects(ro)) << onde << " over " << outro.toStdString();
            vistos.append({nome, r});
        }
        Fechar(f);
    }
}

// What of a list's filter bar does not show whole: a control outside the
// area's visible part, or one narrower than its text (a caption, the choice
// a combo box shows or may show, the text of a read-only edit, a date).
QStringList FiltroCortado(TlstBase *lista)
{
    QStringList cortados;
    QWidget *vp = AreaDaJanela()->viewport();
    const auto naBarra = [lista](const QWidget *c) {
        if (!c->isVisible())
            return false;
        for (const QWidget *p = c->parentWidget(); p && p != lista; p = p->parentWidget())
            if (p == lista->lcBotoes || qobject_cast<const QAbstractItemView *>(p) ||
                qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
                qobject_cast<const QLineEdit *>(p))
                return false;
        return true;
    };
    const auto cortado = [&](QWidget *c, const QString &texto, int cabe, int precisa) {
        cortados << TMDI::NomeClasse(lista) + QStringLiteral(": ") + c->objectName() + QStringLiteral(" \"") + texto +
                        QStringLiteral("\" in %1 px, needs %2").arg(cabe).arg(precisa);
    };
    for (QWidget *c : lista->findChildren<QWidget *>()) {
        if (!naBarra(c) || qobject_cast<QAbstractItemView *>(c))
            continue;
        const QFontMetrics fm = c->fontMetrics();
        const bool controle = qobject_cast<QLabel *>(c) || qobject_cast<QComboBox *>(c) ||
                              qobject_cast<QLineEdit *>(c) || qobject_cast<QAbstractSpinBox *>(c) ||
                              qobject_cast<QAbstractButton *>(c);
        if (!controle)
            continue;
        if (const QRect r(c->mapTo(vp, QPoint(0, 0)), c->size()); !vp->rect().contains(r))
            cortado(c, QStringLiteral("outside the area"), vp->width(), r.right() + 1);
        if (auto *l = qobject_cast<QLabel *>(c); l && !l->text().isEmpty() && !l->wordWrap()) {
            if (l->width() < l->sizeHint().width())
                cortado(c, l->text(), l->width(), l->sizeHint().width());
        } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
            QStyleOptionComboBox opcao;
            opcao.initFrom(cb);
            opcao.editable = cb->isEditable();
            opcao.frame = cb->hasFrame();
            const int campo =
                cb->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, cb).width();
            for (int i = 0; i < cb->count(); ++i)
                if (const int precisa = fm.horizontalAdvance(cb->itemText(i)); campo < precisa)
                    cortado(c, cb->itemText(i), campo, precisa);
        } else if (auto *e = qobject_cast<QLineEdit *>(c);
                   e && (e->isReadOnly() || e->inherits("TCustomDateEdit")) && !e->text().isEmpty()) {
            const QMargins m = e->textMargins() + e->contentsMargins();
            const int campo =
                e->width() - m.left() - m.right() - 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
            if (const int precisa = fm.horizontalAdvance(e->text()); campo < precisa)
                cortado(c, e->text(), campo, precisa);
        } else if (auto *sp = qobject_cast<QAbstractSpinBox *>(c)) {
            if (sp->width() < sp->sizeHint().width())
                cortado(c, sp->text(), sp->width(), sp->sizeHint().width());
        } else if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->text().isEmpty()) {
            const QString texto = QString(b->text()).remove(QLatin1Char('&'));
            const int precisa = qobject_cast<QPushButton *>(b)
                                    ? fm.horizontalAdvance(texto) + b->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                                          2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
                                    : b->sizeHint().width();
            if (b->width() < precisa)
                cortado(c, texto, b->width(), precisa);
        }
    }
    return cortados;
}

// Every list's filter bar on the office's screen (1366 x 768): each filter in
// sight, with its caption and every choice it offers whole (the protocol
// list's "Responsável" once showed "Suporte [").
TEST(Telas, BarraDeFiltrosDeCadaListaCabeComSeusTextos)
{
    TodosOsFormularios();
    Tolerante respostas;
    // Two operators responsible for a client, as the lists' "Responsável" offer
    // them: the first user and one with a long display name.
    const int suporte = principalteste::Operador(QStringLiteral("suporte.barra"), QStringLiteral("s1"));
    const int maria = principalteste::Operador(QStringLiteral("maria.barra"), QStringLiteral("m1"));
    Rodar({QStringLiteral("UPDATE acesso_operadores SET nomeExibicao = 'Suporte' WHERE idOperador = %1").arg(suporte),
           QStringLiteral("UPDATE acesso_operadores SET nomeExibicao = 'Maria Aparecida dos Santos' WHERE "
                          "idOperador = %1")
               .arg(maria),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES "
                          "(87500, 'CLIENTE DA BARRA', 'J', 'A')"),
           QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (8750, 'BARRA DE FILTROS')"),
           QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (87500, 8750, "
                          "%1), (87500, 8750, %2)")
               .arg(suporte)
               .arg(maria)});
    QStringList cortados, listas;
    for (const QString &nome : FormulariosRegistrados()) {
        QPointer<QWidget> f = MDI->CriaForm(*FormularioRegistrado(nome));
        formteste::Processar();
        if (auto *lista = qobject_cast<TlstBase *>(f.data()); lista && lista->isVisible()) {
            listas << nome;
            cortados << FiltroCortado(lista);
        }
        Fechar(f);
    }
    Rodar({QStringLiteral("DELETE FROM setores_por_pessoa WHERE idPessoa = 87500"),
           QStringLiteral("DELETE FROM setores WHERE idSetor = 8750"),
           QStringLiteral("DELETE FROM pessoas WHERE idPessoa = 87500"),
           QStringLiteral("DELETE FROM acesso_operadores WHERE idOperador IN (%1, %2)").arg(suporte).arg(maria)});
    EXPECT_TRUE(listas.contains(QStringLiteral("TlstProtocolos"))) << listas.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(listas.size(), 20);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QLatin1Char('\n')).toStdString();
}

// Each text edit of a record form bound to a text column: the column's
// length typed whole, one more character refused, a longer paste cut with
// a notice, and what reaches the field never longer than the column.
TEST(Telas, EdicoesDeTextoAceitamOTamanhoDaColuna)
{
    TodosOsFormularios();
    Tolerante respostas;
    int provadas = 0;
    QStringList falhas;
    for (const QString &nome : FormulariosRegistrados()) {
        Aberto a = Abrir(nome);
        auto *ficha = qobject_cast<TfchBase *>(a.ficha.data());
        if (!ficha) {
            Fechar(a.ficha);
            Fechar(a.lista);
            continue;
        }
        for (TDBEditLink *b : ficha->findChildren<TDBEditLink *>()) {
            auto *e = qobject_cast<QLineEdit *>(b->parent());
            data::Field *f = b->Field();
            if (!e || !f || f->DataType() != data::FieldType::String || f->Size() <= 0 || e->isReadOnly() ||
                !e->isEnabled() || !e->inputMask().isEmpty() || !f->Owner()->Editing())
                continue;
            const QString onde = nome + QStringLiteral(" ") + e->objectName() + QStringLiteral(" (") + f->FieldName() +
                                 QStringLiteral(")");
            auto *ex = qobject_cast<TCustomEditEx *>(e);
            const QChar c = ex && ex->NumbersOnly() ? QLatin1Char('1') : QLatin1Char('A');
            e->setFocus();
            e->setText(QString(f->Size() - 1, c));
            e->end(false);
            QTest::keyClick(e, c.toLatin1());
            if (e->text().size() != f->Size())
                continue; // the edit's own filter refuses this character
            ++provadas;
            QTest::keyClick(e, c.toLatin1());
            if (e->text().size() != f->Size())
                falhas << onde + QStringLiteral(": one over the length was typed");
            e->clear();
            QApplication::clipboard()->setText(QString(f->Size() + 5, c));
            Balao().hide();
            QTest::keySequence(e, QKeySequence::Paste);
            if (e->text().size() != f->Size())
                falhas << onde + QStringLiteral(": a paste was not cut to the length");
            if (!Balao().isVisible() || !Balao().Description().contains(QStringLiteral("cortado")))
                falhas << onde + QStringLiteral(": a cut paste said nothing");
            try {
                b->Link()->Edit();
                b->Commit();
            } catch (const std::exception &ex) {
                falhas << onde + QStringLiteral(": ") + QString::fromUtf8(ex.what());
            }
            if (f->AsString().size() > f->Size())
                falhas << onde + QStringLiteral(": the field got more than its length");
        }
        if (data::DataSet *ds = DataSetDoControle(ficha->DBENumReg); ds && ds->Editing())
            ds->Cancel();
        Fechar(a.ficha);
        Fechar(a.lista);
    }
    EXPECT_GE(provadas, 30) << "text edits of record forms tried";
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
}

// A record form follows its list while open: the list brought forward (the
// side bar, a click on it, "Editar") brings the record form forward, the list
// minimised takes it down and restored brings it back in front; the program
// refuses to close over them; closing the list asks about the record's
// pending edit first; a record whose dataset was closed behind it still
// closes on "Cancelar".
TEST(Telas, FichaFicaNaFrenteDaSuaLista)
{
    TodosOsFormularios();
    testsupport::ScriptedPrompts p;
    QMdiArea *area = AreaDaJanela();
    const TFormClass *setores = FormularioRegistrado(QStringLiteral("TlstSetores"));
    auto *lista = qobject_cast<TlstBase *>(MDI->CriaForm(*setores));
    ASSERT_TRUE(lista);
    formteste::Processar();
    QTest::mouseClick(lista->BtnAdd, Qt::LeftButton);
    formteste::Processar();
    QPointer<QWidget> ficha = MDI->FormCriado();
    ASSERT_TRUE(ficha && ficha != lista);
    const auto naFrente = [&] {
        formteste::Processar();
        return area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
    };
    EXPECT_EQ(naFrente(), ficha.data());
    auto *nome = ficha->findChild<QLineEdit *>(QStringLiteral("DBEdit1"));
    ASSERT_TRUE(nome);
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("FISCAL"));

    // The list clicked or opened again from the menu: the record comes forward.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(lista->parentWidget()));
    EXPECT_EQ(naFrente(), ficha.data());
    MDI->CriaForm(*setores);
    EXPECT_EQ(naFrente(), ficha.data());
    // "Editar" on the list neither moves the record nor leaves it behind.
    QTest::mouseClick(lista->BtnEdit, Qt::LeftButton);
    EXPECT_EQ(naFrente(), ficha.data());
    EXPECT_EQ(DM1->zqSetores->State(), data::DataSetState::Insert);
    EXPECT_EQ(nome->text(), QStringLiteral("FISCAL"));

    // The program is not closed over an open window: it says so and closes
    // nothing, the record keeping what was typed.
    p.ExpectMessage(QStringLiteral("O sistema não pode ser encerrado.\rUma ou mais telas estão abertas."));
    EXPECT_FALSE(Janela()->close());
    EXPECT_TRUE(ficha);
    EXPECT_EQ(nome->text(), QStringLiteral("FISCAL"));

    // The record minimised (the window in front) takes its list down with
    // it; the list restored brings the record back in front, as it was.
    auto *janelaLista = qobject_cast<QMdiSubWindow *>(lista->parentWidget());
    auto *janelaFicha = qobject_cast<QMdiSubWindow *>(ficha->parentWidget());
    janelaFicha->showMinimized();
    formteste::Processar();
    EXPECT_TRUE(janelaFicha->isMinimized());
    EXPECT_TRUE(janelaLista->isMinimized());
    janelaLista->showNormal();
    EXPECT_EQ(naFrente(), ficha.data());
    EXPECT_FALSE(janelaLista->isMinimized());
    EXPECT_FALSE(janelaFicha->isMinimized());
    EXPECT_TRUE(janelaFicha->isMaximized());
    EXPECT_EQ(nome->text(), QStringLiteral("FISCAL"));

    // Closing the list asks about the record first; No keeps both.
    p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdNo);
    EXPECT_FALSE(lista->close());
    EXPECT_TRUE(ficha);
    EXPECT_EQ(naFrente(), ficha.data());
    EXPECT_EQ(nome->text(), QStringLiteral("FISCAL"));

    // A dataset closed behind the record: "Cancelar" still closes it, and
    // what is said is never the data layer's English.
    DM1->zqSetores->Cancel();
    DM1->zqSetores->Close();
    QTest::mouseClick(ficha->findChild<QPushButton *>(QStringLiteral("BtnCancel")), Qt::LeftButton);
    formteste::Processar();
    EXPECT_FALSE(ficha) << "the record form closed";
    EXPECT_TRUE(lista->close());
    formteste::Processar();
}

// "Salvar" closes the record form and the focus is back on the list's grid,
// on the row saved, never on a button: the Space that follows deletes nothing
// ("Apagar" asks with "Sim" first, so Space then Enter would).
TEST(Telas, FichaQueFechaDevolveOFocoAGradeDaLista)
{
    TodosOsFormularios();
    testsupport::ScriptedPrompts p;
    QApplication::setActiveWindow(Janela());
    Rodar({QStringLiteral("DELETE FROM setores WHERE nome = 'FOCO'"),
           QStringLiteral("DELETE FROM impostos WHERE nome = 'FOCO'"),
           QStringLiteral("DELETE FROM regimes_fiscais WHERE nome = 'FOCO'"),
           QStringLiteral("INSERT INTO setores (nome) VALUES ('FOCO')"),
           QStringLiteral(
               "INSERT INTO impostos (nome, tipo, diaBase, intervaloCompetencia, tipoCompetencia, idSetor) SELECT "
               "'FOCO', 'F', 10, 1, 1, MIN(idSetor) FROM setores"),
           QStringLiteral("INSERT INTO regimes_fiscais (nome, tipo) VALUES ('FOCO', 'F')")});
    for (const char *classe : {"TlstSetores", "TlstImpostos", "TlstRegimesFiscais"}) {
        SCOPED_TRACE(classe);
        QPointer<TlstBase> lista =
            qobject_cast<TlstBase *>(MDI->CriaForm(*FormularioRegistrado(QString::fromLatin1(classe))));
        ASSERT_TRUE(lista);
        formteste::Processar();
        // A list another test opened before keeps the rows it read then.
        lista->FDQMestre->Refresh();
        ASSERT_TRUE(lista->FDQMestre->Locate(QStringLiteral("nome"), QStringLiteral("FOCO"), data::CaseInsensitive));
        QTest::mouseClick(lista->BtnEdit, Qt::LeftButton);
        formteste::Processar();
        QPointer<QWidget> ficha = MDI->FormCriado();
        ASSERT_TRUE(ficha && ficha != lista);
        QTest::mouseClick(ficha->findChild<QPushButton *>(QStringLiteral("BtnOk")), Qt::LeftButton);
        formteste::Processar();
        ASSERT_FALSE(ficha) << "saved and closed";
        EXPECT_EQ(QApplication::focusWidget(), lista->cxGrid1DBTableView1);
        EXPECT_EQ(lista->FDQMestre->FieldByName(QStringLiteral("nome"))->AsString(), QStringLiteral("FOCO"));
        EXPECT_EQ(lista->cxGrid1DBTableView1->currentIndex().row(), lista->FDQMestre->RecNo() - 1);
        formteste::Tecla(lista, Qt::Key_Space);
        formteste::Processar();
        Fechar(lista);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM setores WHERE nome = 'FOCO') + (SELECT COUNT(*) FROM "
                                   "impostos WHERE nome = 'FOCO') + (SELECT COUNT(*) FROM regimes_fiscais WHERE nome = "
                                   "'FOCO')"))
                  .toInt(),
              3)
        << "nothing deleted";
    EXPECT_EQ(p.Pending(), 0);
    Rodar({QStringLiteral("DELETE FROM impostos WHERE nome = 'FOCO'"),
           QStringLiteral("DELETE FROM regimes_fiscais WHERE nome = 'FOCO'"),
           QStringLiteral("DELETE FROM setores WHERE nome = 'FOCO'")});
}

// A record form has no close button, on its window nor, maximised, at the
// right of the menu bar, and Ctrl+F4 and Ctrl+W do not close it. Closed from anywhere
// all the same, it leaves as "Cancelar" does: an edited record asks first,
// a new one once something was typed; "Não" keeps what was typed and only
// "Sim" lets it go, with nothing stored. Read from another session.
TEST(Telas, FichaSemBotaoDeFecharSoSaiComSim)
{
    TodosOsFormularios();
    testsupport::ScriptedPrompts p;
    Rodar({QStringLiteral("DELETE FROM setores WHERE nome LIKE 'JANELA %'"),
           QStringLiteral("INSERT INTO setores (nome) VALUES ('JANELA ANTIGA')")});
    auto *lista = qobject_cast<TlstBase *>(MDI->CriaForm(*FormularioRegistrado(QStringLiteral("TlstSetores"))));
    ASSERT_TRUE(lista);
    formteste::Processar();
    const QString pergunta = QStringLiteral("Deseja sair sem salvar as alterações?");
    const struct {
        const char *Botao;
        const char *Texto;
    } fichas[] = {{"BtnEdit", "JANELA NOVA"}, {"BtnAdd", "JANELA INCLUIDA"}};
    for (const auto &c : fichas) {
        SCOPED_TRACE(c.Botao);
        ASSERT_TRUE(
            DM1->zqSetores->Locate(QStringLiteral("nome"), QStringLiteral("JANELA ANTIGA"), data::CaseInsensitive));
        QTest::mouseClick(lista->findChild<QPushButton *>(QString::fromLatin1(c.Botao)), Qt::LeftButton);
        formteste::Processar();
        QPointer<QWidget> ficha = MDI->FormCriado();
        ASSERT_TRUE(ficha && ficha != lista);
        auto *janela = qobject_cast<QMdiSubWindow *>(ficha->parentWidget());
        ASSERT_TRUE(janela && janela->isMaximized());
        QWidget *canto = Janela()->menuBar()->cornerWidget(Qt::TopRightCorner);
        EXPECT_FALSE(canto && canto->isVisible()) << "no window buttons at the right of the menu bar";
        auto *nome = ficha->findChild<QLineEdit *>(QStringLiteral("DBEdit1"));
        ASSERT_TRUE(nome);
        nome->setFocus();
        nome->selectAll();
        const QString texto = QString::fromLatin1(c.Texto);
        QTest::keyClicks(nome, texto);

        for (const Qt::Key tecla : {Qt::Key_F4, Qt::Key_W}) {
            QTest::keyClick(nome, tecla, Qt::ControlModifier);
            formteste::Processar();
            ASSERT_TRUE(ficha) << (tecla == Qt::Key_F4 ? "Ctrl+F4" : "Ctrl+W");
            EXPECT_EQ(nome->text(), texto);
        }
        p.ExpectMessage(pergunta, ui::IdNo);
        EXPECT_FALSE(janela->close());
        formteste::Processar();
        ASSERT_TRUE(ficha);
        EXPECT_EQ(nome->text(), texto) << "\"Não\" keeps what was typed";
        p.ExpectMessage(pergunta, ui::IdYes);
        EXPECT_TRUE(ficha->close());
        formteste::Processar();
        EXPECT_FALSE(ficha);
        EXPECT_EQ(p.Pending(), 0);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(nome) FROM setores WHERE nome LIKE 'JANELA %'")).toString(),
              QStringLiteral("JANELA ANTIGA"))
        << "nothing stored";
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    Fechar(lista);
    Rodar({QStringLiteral("DELETE FROM setores WHERE nome LIKE 'JANELA %'")});
}

// The window in front of the area, once the events of the last step are handled.
QWidget *NaFrente()
{
    formteste::Processar();
    QMdiSubWindow *janela = AreaDaJanela()->activeSubWindow();
    return janela ? janela->widget() : nullptr;
}

// "Cadastro → Pessoas" with a client record open over the client list says
// why the list does not come forward, and brings the record forward.
TEST(Telas, MenuDeListaComFichaAbertaDizPorque)
{
    TodosOsFormularios();
    testsupport::ScriptedPrompts p;
    const Aberto a = Abrir(QStringLiteral("TlstPessoas"));
    ASSERT_TRUE(a.lista && a.ficha);
    p.ExpectMessage(QStringLiteral("já está aberta, com \"") + a.ficha->windowTitle());
    Janela()->AbrirForm(QStringLiteral("TlstPessoas"));
    EXPECT_EQ(NaFrente(), a.ficha.data());
    EXPECT_EQ(p.Pending(), 0);
    Fechar(a.ficha);
    Fechar(a.lista);
}

// Ctrl+F4, the close key of other desktop programs, closes a child window
// as Ctrl+W does: a list, a report's filter window, a work window.
TEST(Telas, CtrlF4ECtrlWFechamAJanelaFilha)
{
    TodosOsFormularios();
    testsupport::ScriptedPrompts p;
    QApplication::setActiveWindow(Janela());
    for (const Qt::Key tecla : {Qt::Key_F4, Qt::Key_W})
        for (const char *classe : {"TlstSetores", "TrptClienteTelefone", "TfrmTrocaProcessos"}) {
            SCOPED_TRACE(std::string(classe) + (tecla == Qt::Key_F4 ? " Ctrl+F4" : " Ctrl+W"));
            QPointer<QWidget> f = MDI->CriaForm(*FormularioRegistrado(QString::fromLatin1(classe)));
            ASSERT_TRUE(f);
            ASSERT_EQ(NaFrente(), f.data());
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco && f->isAncestorOf(foco) ? foco : f.data(), tecla, Qt::ControlModifier);
            formteste::Processar();
            EXPECT_FALSE(f && f->isVisible());
            Fechar(f);
        }
    EXPECT_EQ(p.Pending(), 0);
}

// A window opened from another (from the menu over it, or by one of its
// buttons) gives the front back to it when it closes, not to the first
// window the area holds (the client list, opened before both).
TEST(Telas, JanelaQueFechaDevolveAFrenteAQuemAAbriu)
{
    TodosOsFormularios();
    Tolerante respostas;
    QPointer<QWidget> clientes = MDI->CriaForm(*FormularioRegistrado(QStringLiteral("TlstPessoas")));
    ASSERT_TRUE(clientes);
    // As the menu entries open them.
    const auto transferencia = [](QWidget *) {
        TipoProcessoAtual = 0;
        return Janela()->AbrirForm(QStringLiteral("TfrmTrocaProcessos"));
    };
    const auto estacao = [](QWidget *) {
        Janela()->EntradaEstacao(3);
        return MDI->FormCriado();
    };
    const struct {
        const char *Origem, *Aberta;
        std::function<QWidget *(QWidget *)> Abrir;
    } casos[] = {
        {"TlstSetores", "TfrmTrocaProcessos", transferencia},
        {"TlstCnaes", "TfrmProtocolo", estacao},
        {"TrptEtiquetaImpostos", "TfrmConfigEtiqueta",
         [](QWidget *origem) {
             QTest::mouseClick(origem->findChild<QPushButton *>(QStringLiteral("BtnConfigurar")), Qt::LeftButton);
             return MDI->FormCriado();
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Aberta);
        QPointer<QWidget> origem = MDI->CriaForm(*FormularioRegistrado(QString::fromLatin1(c.Origem)));
        ASSERT_TRUE(origem);
        ASSERT_EQ(NaFrente(), origem.data());
        QPointer<QWidget> aberta = c.Abrir(origem);
        ASSERT_TRUE(aberta && aberta != origem);
        EXPECT_EQ(TMDI::NomeClasse(aberta), QString::fromLatin1(c.Aberta));
        EXPECT_EQ(NaFrente(), aberta.data());
        qobject_cast<QMdiSubWindow *>(aberta->parentWidget())->close();
        EXPECT_EQ(NaFrente(), origem.data());
        Fechar(aberta);
        Fechar(origem);
    }
    Fechar(clientes);
}

// With the quick creation form open, the work-item entries that wait for it
// say why nothing opens, as the conference station does beside the protocol
// list, and bring it forward; nothing else opens.
TEST(Telas, EntradaRecusadaPorOutraJanelaDizPorque)
{
    TodosOsFormularios();
    testsupport::ScriptedPrompts p;
    TfrmPrincipal *principal = Janela();
    const int abertas = principal->FilhasAbertas(false);
    principal->CriacaoRapida();
    QPointer<QWidget> criacao = NaFrente();
    ASSERT_TRUE(criacao);
    ASSERT_EQ(TMDI::NomeClasse(criacao), QStringLiteral("TfmdCriaProcessos"));
    QPointer<QWidget> outra = MDI->CriaForm(*FormularioRegistrado(QStringLiteral("TlstSetores")));
    const QString recusa =
        QStringLiteral("A tela não pode ser aberta porque a tela \"Ficha de Criação de Processos\" está aberta.");
    const std::pair<const char *, std::function<void()>> entradas[] = {
        {"Relatório > Processos", [&] { principal->EntradaRelatorio(0); }},
        {"Manutenção de Processos", [&] { principal->EntradaManutencao(0, 0); }},
        {"Conferência de Pendências", [&] { principal->EntradaManutencao(1, 1); }},
        {"Processos", [&] { principal->EntradaLista(0); }},
    };
    for (const auto &[entrada, abrir] : entradas) {
        SCOPED_TRACE(entrada);
        ASSERT_EQ(NaFrente(), outra.data());
        p.ExpectMessage(recusa);
        abrir();
        EXPECT_EQ(p.Pending(), 0);
        EXPECT_EQ(NaFrente(), criacao.data());
        EXPECT_EQ(principal->FilhasAbertas(false), abertas + 2);
        MDI->TrazerParaFrente(outra);
    }
    Fechar(outra);
    Fechar(criacao);
}

// Log-off closes the session's windows, but one holding typed work only on
// the operator's "Sim": "Não" keeps the session, the window and what was
// typed; "Sim" logs off with nothing written. Read from another session.
TEST(Telas, LogoffPerguntaPelaBaixaDigitada)
{
    TodosOsFormularios();
    const qint64 guia = 87400001;
    Rodar({QStringLiteral("DELETE FROM impostos_gerados WHERE idImpostoGerado = %1").arg(guia),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES "
                          "(87400, 'LOJA DA SAIDA', 'J', 'A')"),
           QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia) VALUES (874, "
                          "'TAXA DA SAIDA', 1)"),
           QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, "
                          "competenciaInicio, competenciaFim, dtGeracao, dtVencimento, valor) VALUES (%1, "
                          "87400, 874, '2026-05-01', '2026-05-31', '2026-06-01', '2026-06-20', 150.00)")
               .arg(guia)});
    auto p = std::make_unique<testsupport::ScriptedPrompts>();
    QPointer<TfrmBaixaImpostos> f =
        qobject_cast<TfrmBaixaImpostos *>(MDI->CriaForm(*FormularioRegistrado(QStringLiteral("TfrmBaixaImpostos"))));
    ASSERT_TRUE(f);
    formteste::Processar();
    f->edtImpostos->setText(CodigoBarras(codigo::ImpostoGerado, guia));
    QTest::keyClick(f->edtImpostos, Qt::Key_Return);
    ASSERT_EQ(f->edtCliente->text(), QStringLiteral("LOJA DA SAIDA"));
    f->edtPago->setFocus();
    QTest::keyClicks(f->edtPago, QStringLiteral("150,00"));

    const QString pergunta = QStringLiteral("Deseja sair sem salvar as alterações?");
    p->ExpectMessage(pergunta, ui::IdNo);
    Janela()->loginLogoutClick();
    formteste::Processar();
    EXPECT_TRUE(Janela()->UserControl1->Logado());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->edtPago->text(), QStringLiteral("150,00"));

    p->ExpectMessage(pergunta, ui::IdYes);
    Janela()->loginLogoutClick();
    formteste::Processar();
    EXPECT_FALSE(Janela()->UserControl1->Logado());
    EXPECT_FALSE(f);
    EXPECT_EQ(p->Pending(), 0);
    p.reset();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idImpostoGerado = %1 AND "
                                   "dtPagamento IS NULL AND dtBaixa IS NULL")
                        .arg(guia))
                  .toInt(),
              1);
    principalteste::Entrar(*Janela(), QStringLiteral("chefe"), QStringLiteral("c1"));
    Rodar({QStringLiteral("DELETE FROM impostos_gerados WHERE idImpostoGerado = %1").arg(guia),
           QStringLiteral("DELETE FROM pessoas WHERE idPessoa = 87400"),
           QStringLiteral("DELETE FROM impostos WHERE idImposto = 874")});
}

namespace
{

// One kind of input an operator changes in a window, and the window it is in.
struct TMudanca {
    const char *Nome;
    std::function<QWidget *()> Abrir;               // the window, shown and filled
    std::function<void(QWidget *)> Mudar;           // what the operator changes
    std::function<QString(const QWidget *)> Mostra; // what the window shows of it
    const char *Gravado;                            // read on another session
    bool PeloLogoff;                                // closed by the log-off, else by its window
};

constexpr qint64 kClienteJanela = 87500;
constexpr int kRegimeJanela = 875, kSetorJanela = 876;

void PrepararMudancas()
{
    Rodar({QStringLiteral("DELETE FROM alvaras WHERE idPessoa = %1").arg(kClienteJanela),
           QStringLiteral("DELETE FROM impostos_por_regime WHERE idRegimeFiscal = %1").arg(kRegimeJanela),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (%1, "
                          "'CLIENTE DA JANELA', 'J', 'A')")
               .arg(kClienteJanela),
           QStringLiteral("UPDATE pessoas SET status = 'A' WHERE idPessoa = %1").arg(kClienteJanela),
           QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, tipo) VALUES (%1, 'TAXA DA JANELA', 'F')")
               .arg(kRegimeJanela),
           QStringLiteral("INSERT IGNORE INTO regimes_fiscais (idRegimeFiscal, nome, tipo) VALUES (%1, "
                          "'REGIME DA JANELA', 'F')")
               .arg(kRegimeJanela),
           QStringLiteral("INSERT INTO impostos_por_regime (idImposto, idRegimeFiscal) VALUES (%1, %1)")
               .arg(kRegimeJanela),
           QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (%1, 'SETOR DA JANELA')")
               .arg(kSetorJanela)});
}

template <class T> T *AbrirForm(const char *classe)
{
    auto *f = qobject_cast<T *>(MDI->CriaForm(TFormClass::Of<T>(QString::fromLatin1(classe))));
    formteste::Processar();
    return f;
}

QWidget *AbrirCliente()
{
    data::Query &p = *DM1->zqPessoas;
    if (p.Editing())
        p.Cancel();
    SQLAddWhere(p, QStringLiteral("p.idPessoa = %1").arg(kClienteJanela), true);
    p.Edit();
    return AbrirForm<TfchPessoas>("TfchPessoas");
}

QWidget *AbrirRegime()
{
    data::Query &q = *DM1->zqRegimesFiscais;
    if (q.Editing())
        q.Cancel();
    q.Active() ? q.Refresh() : q.Open();
    if (!q.Locate(QStringLiteral("idRegimeFiscal"), kRegimeJanela))
        return nullptr;
    q.Edit();
    return AbrirForm<TfchRegimesFiscais>("TfchRegimesFiscais");
}

QWidget *AbrirProcessoNovo()
{
    SQLAddWhere(*DM1->zqProcessos, QStringLiteral("(1<>1)"));
    DM1->zqProcessos->Append();
    return AbrirForm<TfmdCriaProcessos>("TfmdCriaProcessos");
}

TAlvaraPessoa *Alvara(const QWidget *f, int tipo)
{
    return static_cast<const TfchPessoas *>(f)->Alvaras[size_t(tipo)];
}

QString Marcas(const TCheckListBoxEx *l)
{
    QString m;
    for (int i = 0; i < l->count(); ++i)
        m += l->Checked(i) ? QLatin1Char('1') : QLatin1Char('0');
    return m;
}

void Digitar(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

const QList<TMudanca> &Mudancas()
{
    static const QList<TMudanca> m = {
        {"client status", AbrirCliente, [](QWidget *f) { static_cast<TfchPessoas *>(f)->cbStatus->setCurrentIndex(2); },
         [](const QWidget *f) { return static_cast<const TfchPessoas *>(f)->cbStatus->currentText(); },
         "SELECT status FROM pessoas WHERE idPessoa = 87500", true},
        {"permit answer", AbrirCliente,
         [](QWidget *f) {
             auto *pagina = static_cast<TfchPessoas *>(f)->PageControl;
             for (int i = 0; i < pagina->count(); ++i)
                 if (pagina->widget(i)->isAncestorOf(Alvara(f, 0)))
                     pagina->setCurrentIndex(i);
             formteste::Processar();
             QTest::mouseClick(Alvara(f, 0)->rgAlvara->findChildren<QRadioButton *>().value(AlvaraSim), Qt::LeftButton);
         },
         [](const QWidget *f) { return QString::number(Alvara(f, 0)->Resposta()); },
         "SELECT COUNT(*) FROM alvaras WHERE idPessoa = 87500", false},
        {"pending item added", AbrirCliente, [](QWidget *f) { Alvara(f, 1)->edtPend->setText(QStringLiteral("001")); },
         [](const QWidget *f) { return Alvara(f, 1)->edtPend->text(); },
         "SELECT COUNT(*) FROM alvaras WHERE idPessoa = 87500", true},
        {"regime's tax unticked", AbrirRegime,
         [](QWidget *f) { static_cast<TfchRegimesFiscais *>(f)->clbFederal->SetChecked(0, false); },
         [](const QWidget *f) { return Marcas(static_cast<const TfchRegimesFiscais *>(f)->clbFederal); },
         "SELECT GROUP_CONCAT(idImposto) FROM impostos_por_regime WHERE idRegimeFiscal = 875", true},
        {"work item's sector", AbrirProcessoNovo,
         [](QWidget *f) {
             TComboBoxEx2 *setor = static_cast<TfmdCriaProcessos *>(f)->cbSetor;
             setor->setCurrentIndex(setor->findText(QStringLiteral("SETOR DA JANELA"), Qt::MatchContains));
         },
         [](const QWidget *f) { return static_cast<const TfmdCriaProcessos *>(f)->cbSetor->currentText(); },
         "SELECT COUNT(*) FROM processos", false},
        {"office's district", [] { return AbrirForm<TfrmConfiguracoes>("TfrmConfiguracoes"); },
         [](QWidget *f) {
             Digitar(static_cast<TfrmConfiguracoes *>(f)->tsEmpresa->dbeBairro, QStringLiteral("CENTRO"));
         },
         [](const QWidget *f) { return static_cast<const TfrmConfiguracoes *>(f)->tsEmpresa->dbeBairro->text(); },
         "SELECT GROUP_CONCAT(IFNULL(bairro, '-')) FROM empresa", true},
        {"mail server", [] { return AbrirForm<TfrmConfiguracoesLivres>("TfrmConfiguracoesLivres"); },
         [](QWidget *f) {
             Digitar(static_cast<TfrmConfiguracoesLivres *>(f)->edtServidorSmtp, QStringLiteral("SMTP.JANELA"));
         },
         [](const QWidget *f) { return static_cast<const TfrmConfiguracoesLivres *>(f)->edtServidorSmtp->text(); },
         "SELECT COUNT(*) FROM configuracoes WHERE grupo = 'EMAIL'", true},
    };
    return m;
}

// Closes the window as the case says: true when it went.
bool FecharJanela(const TMudanca &c, QPointer<QWidget> &f)
{
    if (c.PeloLogoff) {
        Janela()->loginLogoutClick();
    } else if (auto *janela = qobject_cast<QMdiSubWindow *>(f->parentWidget())) {
        janela->close();
    }
    formteste::Processar();
    const bool foi = !f;
    if (!Janela()->UserControl1->Logado())
        principalteste::Entrar(*Janela(), QStringLiteral("chefe"), QStringLiteral("c1"));
    return foi;
}

} // namespace

// A window holding anything the operator changed in it - a choice, a permit,
// a pending item, a check list, a setting - has no close button, and closed
// by the log-off or by its window it asks: "Não" keeps the window and the
// change (and the session), "Sim" lets it go with nothing stored. Read from
// another session.
TEST(Telas, MudancaEmQualquerEntradaSoSaiComSim)
{
    TodosOsFormularios();
    PrepararMudancas();
    const QString pergunta = QStringLiteral("Deseja sair sem salvar as alterações?");
    for (const TMudanca &c : Mudancas()) {
        SCOPED_TRACE(c.Nome);
        testsupport::ScriptedPrompts p;
        const QString gravado = Valor(QString::fromLatin1(c.Gravado)).toString();
        QPointer<QWidget> f = c.Abrir();
        ASSERT_TRUE(f);
        auto *janela = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        ASSERT_TRUE(janela);
        EXPECT_TRUE(janela->windowFlags().testFlag(Qt::FramelessWindowHint)) << "no border icons";
        const QString antes = c.Mostra(f);
        c.Mudar(f);
        const QString mudado = c.Mostra(f);
        ASSERT_NE(mudado, antes);

        p.ExpectMessage(pergunta, ui::IdNo);
        EXPECT_FALSE(FecharJanela(c, f));
        ASSERT_TRUE(f);
        EXPECT_EQ(c.Mostra(f), mudado) << "\"Não\" keeps the change";
        EXPECT_TRUE(f->isVisible());

        p.ExpectMessage(pergunta, ui::IdYes);
        EXPECT_TRUE(FecharJanela(c, f));
        EXPECT_EQ(p.Pending(), 0);
        EXPECT_EQ(Valor(QString::fromLatin1(c.Gravado)).toString(), gravado) << "nothing stored";
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
    }
}

// Opened and closed untouched, by the log-off or by its window, no window
// asks: what it set itself while it was filled is not the operator's.
TEST(Telas, JanelaSemMudancaFechaSemPergunta)
{
    TodosOsFormularios();
    PrepararMudancas();
    for (const TMudanca &c : Mudancas()) {
        SCOPED_TRACE(c.Nome);
        testsupport::ScriptedPrompts p;
        QPointer<QWidget> f = c.Abrir();
        ASSERT_TRUE(f);
        EXPECT_TRUE(FecharJanela(c, f));
        EXPECT_EQ(p.Pending(), 0);
    }
}
