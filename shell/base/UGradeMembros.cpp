#include "UGradeMembros.h"

#include "DataSource.h"
#include "Query.h"
#include "Transaction.h"
#include "UAplicacao.h"
#include "UDM1.h"
#include "UDireitosForm.h"
#include "UFormFilho.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UMensagem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace
{

void Recusar(const char *texto)
{
    ExibirMensagem(QString::fromUtf8(texto), QStringLiteral("Erro"), ui::MbIconError);
}

// Where a delete of the rows commits: the query's own connection, else the data module's.
data::Connection *ConexaoDe(data::DataSet *ds)
{
    if (auto *q = qobject_cast<data::Query *>(ds); q && q->GetConnection())
        return q->GetConnection();
    return DM1 ? DM1->FDConnection : nullptr;
}

} // namespace

TGradeMembros::TGradeMembros(TFormFilho *aForm, const TOpcoesMembros &aOpcoes, QWidget *parent)
    : QWidget(parent ? parent : aForm), FForm(aForm)
{
    Grade = new TGradeDados(this);
    Grade->setObjectName(aOpcoes.Grade);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Grade, 1);

    QHBoxLayout *barra = aOpcoes.Barra;
    if (!barra) {
        auto *propria = new QWidget(this);
        propria->setFixedHeight(40);
        barra = new QHBoxLayout(propria);
        barra->setContentsMargins(0, 5, 0, 5);
        barra->addStretch(1);
        layout->addWidget(propria);
    }
    BtnAdd = FForm->NovoBotao(barra, aOpcoes.Add, QStringLiteral("Adicionar"), QStringLiteral("Adicionar um Registro"),
                              liAdd);
    BtnDelete = FForm->NovoBotao(barra, aOpcoes.Delete, QStringLiteral("Apagar"), QStringLiteral("Apagar um Registro"),
                                 liDelete);
    BtnEdit =
        FForm->NovoBotao(barra, aOpcoes.Edit, QStringLiteral("Editar"), QStringLiteral("Editar um Registro"), liEdit);
    FForm->SetClique(BtnAdd, [this](QObject *s) { Adicionar(s); });
    FForm->SetClique(BtnDelete, [this](QObject *s) { Apagar(s); });
    FForm->SetClique(BtnEdit, [this](QObject *s) { Editar(s); });

    SetTeclas(aOpcoes.Teclas);
    SetDuploClique(aOpcoes.Teclas);
}

void TGradeMembros::SetTeclas(bool aSim)
{
    Grade->removeEventFilter(this);
    if (aSim)
        Grade->installEventFilter(this);
}

void TGradeMembros::SetDuploClique(bool aSim)
{
    disconnect(FDuploClique);
    if (aSim)
        FDuploClique = connect(Grade, &QAbstractItemView::doubleClicked, this,
                               [this] { FForm->Proteger([this] { FForm->Clicar(BtnEdit); }); });
}

TGradeMembros::~TGradeMembros() = default;

TGradeMembros *TGradeMembros::DoForm(TFormFilho *aForm, QHBoxLayout *aBarra, const QString &aGrade)
{
    TOpcoesMembros opcoes;
    opcoes.Grade = aGrade;
    opcoes.Barra = aBarra;
    opcoes.Teclas = false;
    return new TGradeMembros(aForm, opcoes);
}

data::DataSet *TGradeMembros::DataSet() const
{
    return FDataSet ? FDataSet : Grade->DataSet();
}

bool TGradeMembros::PodeAgir(QObject *Sender) const
{
    const auto *w = qobject_cast<const QWidget *>(Sender);
    return w && w->isEnabled() && w->isVisibleTo(FForm);
}

void TGradeMembros::AbrirFicha()
{
    if (!Ficha)
        throw std::runtime_error("A ficha da lista não foi definida.");
    if (!MDI)
        throw std::runtime_error("O formulario PAI não foi informado");
    data::DataSet *ds = DataSet();
    QWidget *ficha = MDI->CriaForm(*Ficha, FForm);
    if (!ficha && ds && ds->Editing())
        ds->Cancel(); // no form will ever post what was started for it
    if (ficha) {
        RelerAoFechar(ficha);
        VoltarAGradeAoFechar(ficha);
    }
}

void TGradeMembros::VoltarAGradeAoFechar(QWidget *aFicha)
{
    if (aFicha->property("TGradeMembrosVolta").toBool())
        return;
    aFicha->setProperty("TGradeMembrosVolta", true);
    // After the rows were read again and the list came back to the front.
    connect(aFicha, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { FocarGrade(); }, Qt::QueuedConnection);
    });
}

void TGradeMembros::FocarGrade()
{
    // Left on a button, the next Space or Enter presses it: on "Apagar" that
    // deletes the row just saved. The grid takes it, on the current row.
    if (!Grade->isVisible() || !Grade->isEnabled() || (MDI && !MDI->Dependentes(FForm).isEmpty()))
        return;
    const auto janela = [](const QWidget *w) {
        for (; w; w = w->parentWidget())
            if (auto *sub = qobject_cast<const QMdiSubWindow *>(w))
                return sub;
        return static_cast<const QMdiSubWindow *>(nullptr);
    };
    // A window the operator went to meanwhile keeps its focus.
    if (const QWidget *foco = QApplication::focusWidget(); foco && janela(foco) && janela(foco) != janela(FForm))
        return;
    Grade->setFocus(Qt::OtherFocusReason);
}

namespace
{

// Row b of the list as the server holds it now; a row the list's filter
// leaves out (another workstation took it out of the filter) is read then
// without that filter. False when the row is not read.
bool RelerLinha(data::Query &aConsulta, data::Bookmark b)
{
    if (!aConsulta.BookmarkValid(b))
        return false;
    if (aConsulta.RefreshRecord(b))
        return true;
    const QStringList &linhas = aConsulta.SQL();
    return linhas.size() > 5 && !linhas.at(5).trimmed().isEmpty() &&
           aConsulta.RefreshRecord(b, SQLComFiltro(linhas, QStringLiteral("(1=1)")).join(QLatin1Char('\n')));
}

} // namespace

void TGradeMembros::RelerAoFechar(QWidget *aFicha)
{
    // A post writes the record's own table only: what the list joins or
    // computes (a sector's name, an owner, the first deadline) is read again,
    // once the record form is done with its rows, for every row it saved.
    auto *q = qobject_cast<data::Query *>(DataSet());
    if (!q || aFicha->property("TGradeMembrosRelendo").toBool())
        return;
    aFicha->setProperty("TGradeMembrosRelendo", true);
    struct Gravadas {
        QList<data::Bookmark> Linhas;
    };
    auto gravadas = std::make_shared<Gravadas>();
    auto *olho = new data::DataSource(q, aFicha);
    // Posted rows only: a row whose edit was cancelled holds what is stored.
    connect(olho, &data::DataSource::Posted, this, [q, gravadas] {
        if (const data::Bookmark b = q->GetBookmark(); b != 0 && !gravadas->Linhas.contains(b))
            gravadas->Linhas << b;
    });
    QPointer<data::Query> consulta(q);
    // Once the form and its controls are all gone, not while they are freed.
    connect(aFicha, &QObject::destroyed, this, [this, consulta, gravadas] {
        QMetaObject::invokeMethod(
            this,
            [this, consulta, gravadas] {
                if (!consulta || !consulta->Active())
                    return;
                try {
                    // A row the list's filter leaves out still stays shown.
                    for (const data::Bookmark b : std::as_const(gravadas->Linhas))
                        RelerLinha(*consulta, b);
                } catch (const std::exception &e) {
                    MostrarErro(e, FForm->windowTitle());
                }
            },
            Qt::QueuedConnection);
    });
}

bool TGradeMembros::FichaJaAberta()
{
    // The record form being filled keeps its row: it is brought forward, and
    // the list starts no other row under it.
    if (!Ficha || !MDI || !MDI->FindForm(*Ficha))
        return false;
    MDI->CriaForm(*Ficha, FForm);
    return true;
}

void TGradeMembros::Adicionar(QObject *Sender)
{
    if (!PodeAgir(Sender)) {
        Recusar("Não é possivel inserir registros");
        return;
    }
    if (FichaJaAberta())
        return;
    if (AntesDeAdicionar && !AntesDeAdicionar())
        return;
    if (data::DataSet *ds = DataSet())
        ds->Append();
    ChamaFicha ? ChamaFicha() : AbrirFicha();
}

void TGradeMembros::Editar(QObject *Sender)
{
    if (!PodeAgir(Sender)) {
        Recusar("Não é possivel editar registros");
        return;
    }
    if (FichaJaAberta())
        return;
    data::DataSet *ds = DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        ExibirMensagem(MensagemSemRegistro, QStringLiteral("Erro"), ui::MbIconError);
        return;
    }
    // The list may have been read long ago: the record starts from the row
    // as stored now, and its save compares with that.
    if (auto *q = qobject_cast<data::Query *>(ds); q && !q->Editing())
        RelerLinha(*q, q->GetBookmark());
    ds->Edit();
    ChamaFicha ? ChamaFicha() : AbrirFicha();
}

bool TGradeMembros::Apagar(QObject *Sender)
{
    if (!PodeAgir(Sender)) {
        Recusar("Não é possivel Apagar registros");
        return false;
    }
    data::DataSet *ds = DataSet();
    if (!ds) {
        ExibirMensagem(QStringLiteral("A tabela não possui registros."), QStringLiteral("Aviso"),
                       ui::MbIconInformation);
        return false;
    }
    data::Transaction transacao(ConexaoDe(ds));
    const bool apagado = ApagarRegistro(*ds, true);
    transacao.Commit();
    return apagado;
}

void TGradeMembros::SetSomenteLeitura(bool aSim)
{
    FSomenteLeitura = aSim;
    for (QPushButton *b : {BtnAdd, BtnDelete})
        b->setEnabled(!aSim && TemDireitoForm(FForm->objectName(), b->objectName()));
}

void TGradeMembros::SetBotoesVisiveis(bool aSim)
{
    for (QWidget *item : {liAdd, liDelete, liEdit})
        item->setVisible(aSim);
}

void TGradeMembros::Expor(TGradeDados *&aGrade, QPushButton *&aAdd, QPushButton *&aDelete, QPushButton *&aEdit,
                          QWidget *&aLiAdd, QWidget *&aLiDelete, QWidget *&aLiEdit) const
{
    aGrade = Grade;
    aAdd = BtnAdd;
    aDelete = BtnDelete;
    aEdit = BtnEdit;
    aLiAdd = liAdd;
    aLiDelete = liDelete;
    aLiEdit = liEdit;
}

bool TGradeMembros::TeclaNaGrade(QKeyEvent *aTecla)
{
    QPushButton *botao = nullptr;
    switch (aTecla->key()) {
    case Qt::Key_Insert:
        botao = BtnAdd;
        break;
    case Qt::Key_Delete:
        botao = BtnDelete;
        break;
    case Qt::Key_F2:
        botao = BtnEdit;
        break;
    default:
        return false;
    }
    // A key stands for its button only while the operator could press it.
    if (!PodeAgir(botao))
        return false;
    FForm->Proteger([&] { FForm->Clicar(botao); });
    return true;
}

bool TGradeMembros::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grade && event->type() == QEvent::KeyPress)
        return TeclaNaGrade(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}
