#include "UListaMembros.h"

#include "DataSet.h"
#include "DataSource.h"
#include "Prompt.h"
#include "Query.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "uComunicados.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TListaMembros::TListaMembros(QWidget *parent, data::DataSource *aFonte, const QString &aClasse, const QString &aGrade,
                             const QString &aAdd, const QString &aEdit, const QString &aDelete)
    : QWidget(parent), Grade(new TGradeDados(this)), Classe(aClasse)
{
    Grade->setObjectName(aGrade);
    Grade->SetDataSource(aFonte);
    Grade->installEventFilter(this);
    auto botao = [this](const QString &nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    BtnAdd = botao(aAdd, QStringLiteral("Adicionar"));
    BtnEdit = botao(aEdit, QStringLiteral("Editar"));
    BtnDelete = botao(aDelete, QStringLiteral("Apagar"));
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(BtnAdd);
    botoes->addWidget(BtnEdit);
    botoes->addWidget(BtnDelete);
    botoes->addStretch();
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Grade, 1);
    l->addLayout(botoes);
    connect(BtnAdd, &QPushButton::clicked, this, [this] { Adicionar(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { Editar(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { Apagar(); });
    connect(Grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (Teclas && BtnEdit->isEnabled())
            Editar();
    });
    Habilitar(true);
}

data::DataSet *TListaMembros::Dados() const
{
    return Grade->DataSet();
}

bool TListaMembros::Disponivel() const
{
    return FormularioRegistrado(Classe) != nullptr;
}

void TListaMembros::Habilitar(bool aPodeGravar)
{
    const bool existe = Disponivel();
    BtnAdd->setEnabled(existe && aPodeGravar);
    BtnDelete->setEnabled(existe && aPodeGravar);
    BtnEdit->setEnabled(existe);
}

void TListaMembros::Proteger(const QString &aMetodo, const std::function<void()> &aAcao)
{
    try {
        aAcao();
    } catch (const data::AbortError &) {
    } catch (const std::exception &e) {
        ExibirMensagem(QStringLiteral("TfchPessoas.") + aMetodo + QLatin1Char('\r') + MensagemErro(e),
                       Legenda ? Legenda() : QString(), ui::MbIconError);
    }
}

void TListaMembros::AbrirFicha()
{
    const TFormClass *classe = FormularioRegistrado(Classe);
    data::DataSet *ds = Dados();
    if (!classe || !MDI || !MDI->CriaForm(*classe))
        if (ds && ds->Editing())
            ds->Cancel(); // no form will ever post what was started for it
}

void TListaMembros::Adicionar()
{
    Proteger(BtnAdd->objectName() + QStringLiteral("Click"), [this] {
        data::DataSet *ds = Dados();
        if (!ds || !BtnAdd->isEnabled() || (AntesDeAdicionar && !AntesDeAdicionar()))
            return;
        if (!ds->Active())
            ds->Open();
        ds->Append();
        AbrirFicha();
    });
}

void TListaMembros::Editar()
{
    Proteger(BtnEdit->objectName() + QStringLiteral("Click"), [this] {
        data::DataSet *ds = Dados();
        if (!ds || !ds->Active() || ds->IsEmpty()) {
            ExibirMensagem(QStringLiteral("Não existe registro para exibir"), Legenda ? Legenda() : QString(),
                           ui::MbIconError);
            return;
        }
        ds->Edit();
        AbrirFicha();
    });
}

void TListaMembros::Apagar()
{
    Proteger(BtnDelete->objectName() + QStringLiteral("Click"), [this] {
        data::DataSet *ds = Dados();
        if (!ds || !BtnDelete->isEnabled()) {
            ExibirMensagem(QStringLiteral("Não é possivel Apagar registros"), QStringLiteral("Erro"), ui::MbIconError);
            return;
        }
        QString codigo, descricao;
        if (ds->Active() && !ds->IsEmpty()) {
            if (data::Field *f = ds->FindField(CampoCodigo))
                codigo = f->AsString();
            QStringList partes;
            for (const QString &c : CamposDescricao)
                if (data::Field *f = ds->FindField(c))
                    partes << f->AsString();
            descricao = partes.join(QLatin1Char(' '));
        }
        auto *q = qobject_cast<data::Query *>(ds);
        data::Connection *c = q ? q->GetConnection() : nullptr;
        try {
            if (!ApagarRegistro(*ds, true))
                return;
            // The removal is an action of its own: it is durable at once.
            if (c)
                c->Commit();
        } catch (...) {
            if (c)
                c->Rollback();
            throw;
        }
        TComunicadoBLL::GetInstance()->AddMensagemDelecao(RotuloDelecao, codigo, descricao);
    });
}

bool TListaMembros::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grade && event->type() == QEvent::KeyPress && Teclas) {
        auto *k = static_cast<QKeyEvent *>(event);
        QPushButton *alvo = k->key() == Qt::Key_Insert   ? BtnAdd
                            : k->key() == Qt::Key_Delete ? BtnDelete
                            : k->key() == Qt::Key_F2     ? BtnEdit
                                                         : nullptr;
        if (alvo) {
            if (alvo->isEnabled() && alvo->isVisible())
                alvo->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
