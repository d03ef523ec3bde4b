// The client record as the keyboard reaches it: status, classification and
// licence change only through their list; CPF/CNPJ and RG/IE take only their
// characters, typed or pasted; the sub-record grids' keys; and an existing
// client whose older data a check refuses still takes sub-records and regimes.
#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "FichaTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UListaMembros.h"
#include "UMDI.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

// A member record form as the sub-record forms are: bound to its dataset.
template <data::DataSource *TDM1::*Fonte, const char *Campo> class TfchMembroTeste : public TfchBase
{
public:
    explicit TfchMembroTeste(QWidget *parent = nullptr) : TfchBase(parent)
    {
        DBENumReg->SetDataSource(DM1->*Fonte);
        DBENumReg->SetDataField(QString::fromLatin1(Campo));
    }
};
constexpr char kIdEmpresa[] = "idEmpresa", kIdPessoa[] = "idPessoa", kIdParcelamento[] = "idParcelamento";

void RegistrarMembros()
{
    RegistrarFormulario(TFormClass::Of<TfchMembroTeste<&TDM1::dsSocios, kIdEmpresa>>(QStringLiteral("TfchSocios")));
    RegistrarFormulario(
        TFormClass::Of<TfchMembroTeste<&TDM1::dsCnaesPorPessoa, kIdPessoa>>(QStringLiteral("TfchCnaesPorPessoa")));
    RegistrarFormulario(TFormClass::Of<TfchMembroTeste<&TDM1::dsSenhas, kIdPessoa>>(QStringLiteral("TfchSenha")));
    RegistrarFormulario(
        TFormClass::Of<TfchMembroTeste<&TDM1::dsParcelamentos, kIdParcelamento>>(QStringLiteral("TfchParcelamento")));
}

// A company of its own with nothing attached, the operator responsible for
// it; `cnpj` and `ie` as stored, valid or not (none another test uses).
qint64 NovaEmpresa(const QString &razao, const QString &cnpj, const QString &ie)
{
    const auto &e = escritorioteste::Escritorio();
    const qint64 id = formteste::Valor(QStringLiteral("SELECT MAX(idPessoa) + 1 FROM pessoas")).toLongLong();
    formteste::Rodar({QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, cpfCnpj, "
                                     "rgIe, codCidade) VALUES (%1, '%2', 'J', 'A', 'S', '%3', '%4', '2304400')")
                          .arg(id)
                          .arg(razao, cnpj, ie),
                      QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (%1, "
                                     "%2, %3)")
                          .arg(id)
                          .arg(e.IdsSetores[0])
                          .arg(e.IdsOperadores[0])});
    return id;
}

void Fechar(TfchPessoas *f, testsupport::ScriptedPrompts &prompts)
{
    prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
    f->BtnCancel->click();
    EXPECT_TRUE(fichateste::Fechada());
}

void Girar(QWidget *w, int passos)
{
    const QPointF centro(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent roda(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, 120 * passos), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &roda);
}

TEST(FichaPessoasTeclas, CombosSoPelaListaEDocumentosSoComSeusCaracteres)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    TfchPessoas *f =
        fichateste::Abrir(NovaEmpresa(QStringLiteral("TECLADO LTDA"), QStringLiteral("90111222000100"), QString()));
    ASSERT_TRUE(f);

    // Keys on a closed list: none changes the choice; Alt and F4 open the list.
    const struct {
        Qt::Key Tecla;
        Qt::KeyboardModifiers Mod;
        bool Abre;
    } teclas[] = {{Qt::Key_Down, Qt::NoModifier, false},     {Qt::Key_Up, Qt::NoModifier, false},
                  {Qt::Key_End, Qt::NoModifier, false},      {Qt::Key_Home, Qt::NoModifier, false},
                  {Qt::Key_PageDown, Qt::NoModifier, false}, {Qt::Key_I, Qt::NoModifier, false},
                  {Qt::Key_B, Qt::ShiftModifier, false},     {Qt::Key_Space, Qt::NoModifier, false},
                  {Qt::Key_Down, Qt::AltModifier, true},     {Qt::Key_F4, Qt::NoModifier, true}};
    for (TComboBoxEx2 *c : {f->cbStatus, f->cbClassificacao, f->cbLicencaAMA}) {
        SCOPED_TRACE(c->objectName().toStdString());
        c->SetItemIndex(1);
        for (const auto &t : teclas) {
            SCOPED_TRACE(int(t.Tecla));
            QTest::keyClick(c, t.Tecla, t.Mod);
            // The licence's combo lies on a tab not shown: its list cannot open.
            if (c->isVisible()) {
                EXPECT_EQ(c->view()->isVisible(), t.Abre);
            }
            if (c->view()->isVisible())
                c->hidePopup();
            EXPECT_EQ(c->ItemIndex(), 1);
        }
        Girar(c, -1);
        Girar(c, 1);
        EXPECT_EQ(c->ItemIndex(), 1) << "the wheel neither";
    }

    // CPF/CNPJ and RG/IE: digits, "-", "." and "/", typed or pasted; backspace still erases.
    for (TDBEditEx *d : {f->DBEditEx3, f->edtRgIe}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->setFocus();
        d->clear();
        QTest::keyClicks(d, QStringLiteral("1a.2,-b/3 x"));
        EXPECT_EQ(d->text(), QStringLiteral("1.2-/3"));
        QTest::keyClick(d, Qt::Key_Backspace);
        EXPECT_EQ(d->text(), QStringLiteral("1.2-/"));
        QApplication::clipboard()->setText(QStringLiteral("IE: 06.000-5 (CE)"));
        QTest::keyClick(d, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d->text(), QStringLiteral("1.2-/06.000-5"));
    }
    Fechar(f, prompts);
}

TEST(FichaPessoasTeclas, TeclasDasGradesDeSubRegistros)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    RegistrarMembros();
    TfchPessoas *f =
        fichateste::Abrir(NovaEmpresa(QStringLiteral("GRADES LTDA"), QStringLiteral("90111222000200"), QString()));
    ASSERT_TRUE(f);
    // Every list is empty. Partners: no Insert, Delete or F2, a double click
    // edits; installment plans: a double click only; activity codes: all.
    const QString semRegistro = QStringLiteral("Não existe registro para exibir");
    const struct {
        TListaMembros *Lista;
        Qt::Key Tecla; // Qt::Key_unknown: a double click
        bool Responde;
    } casos[] = {{f->lmSocios, Qt::Key_Insert, false},
                 {f->lmSocios, Qt::Key_Delete, false},
                 {f->lmSocios, Qt::Key_F2, false},
                 {f->lmSocios, Qt::Key_unknown, true},
                 {f->lmParcelamentos, Qt::Key_Insert, false},
                 {f->lmParcelamentos, Qt::Key_Delete, false},
                 {f->lmParcelamentos, Qt::Key_F2, false},
                 {f->lmParcelamentos, Qt::Key_unknown, true},
                 {f->lmCnaes, Qt::Key_F2, true},
                 {f->lmCnaes, Qt::Key_unknown, true}};
    // The installment tab, never shown to the office, is shown here so that
    // its buttons could act.
    f->PageControl->setTabVisible(f->PageControl->indexOf(f->tsParcelamentos), true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Lista->Classe.toStdString() + " " + std::to_string(int(c.Tecla)));
        ASSERT_TRUE(c.Lista->Disponivel());
        f->PageControl->setCurrentWidget(c.Lista == f->lmParcelamentos ? f->tsParcelamentos : f->tsEmpresa);
        const qsizetype antes = prompts.Shown().size();
        if (c.Responde)
            prompts.ExpectMessage(semRegistro);
        if (c.Tecla == Qt::Key_unknown)
            Q_EMIT c.Lista->Grade->doubleClicked(QModelIndex());
        else
            QTest::keyClick(c.Lista->Grade, c.Tecla);
        formteste::Processar();
        ASSERT_EQ(prompts.Shown().size(), antes + (c.Responde ? 1 : 0));
        if (c.Responde) {
            EXPECT_EQ(prompts.Shown().last().Text, semRegistro) << "without a final period";
        }
        EXPECT_EQ(c.Lista->Dados()->State(), data::DataSetState::Browse) << "no row added";
    }
    Fechar(f, prompts);
}

// A client whose stored CNPJ and state registration fail their checks: a
// password can be added and "Gerar" opens the regimes; the save still checks.
TEST(FichaPessoasTeclas, ClienteComDadosAntigosInvalidosRecebeSubRegistrosERegimes)
{
    testsupport::ScriptedPrompts prompts;
    const auto &e = escritorioteste::Escritorio();
    fichateste::Sessao s(e.IdsOperadores[0]);
    RegistrarMembros();
    const TEscolhaRegimes antes = EscolherRegimesDoCliente;
    int escolhas = 0;
    EscolherRegimesDoCliente = [&escolhas](QWidget *, std::array<int, 4> &) {
        ++escolhas;
        return false;
    };
    const auto devolver = qScopeGuard([&] { EscolherRegimesDoCliente = antes; });
    const qint64 id =
        NovaEmpresa(QStringLiteral("ANTIGA LTDA"), QStringLiteral("11222333000100"), QStringLiteral("123"));
    TfchPessoas *f = fichateste::Abrir(id);
    ASSERT_TRUE(f);
    f->PageControl->setCurrentWidget(f->tsDadosGerais);
    ASSERT_TRUE(f->lmSenhas->BtnAdd->isEnabled());
    f->lmSenhas->BtnAdd->click();
    formteste::Processar();
    auto *membro = qobject_cast<TfchBase *>(MDI->FormCriado());
    ASSERT_TRUE(membro) << "the password's form opened";
    EXPECT_EQ(DM1->zqSenhas->State(), data::DataSetState::Insert);
    membro->close();
    formteste::Processar();
    EXPECT_FALSE(DM1->FDConnection->InTransaction()) << "the client's post was committed";

    f->PageControl->setCurrentWidget(f->tsEmpresa);
    ASSERT_TRUE(f->btnGerar->isEnabled());
    f->btnGerar->click();
    EXPECT_EQ(escolhas, 1);

    prompts.ExpectMessage(QStringLiteral("IE Inválido."));
    f->BtnOk->click();
    ASSERT_FALSE(fichateste::Fechada());
    Fechar(f, prompts);
}

} // namespace
