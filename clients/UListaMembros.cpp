/*
 * Wraps a member grid as one list of sub-records and wires it to a form, a data source and a
 * record form found by class name. The constructor's order counts: the grid hands over its buttons
 * before anything enables or connects them. Deleting goes through the grid first, and the notice
 * service is told only after the grid reports success.
 */
#include "UListaMembros.h"

#include "DataSet.h"
#include "UFormFilho.h"
#include "UGradeDados.h"
#include "UGradeMembros.h"
#include "UMDI.h"
#include "uComunicados.h"

#include <QPushButton>
#include <QVBoxLayout>

TListaMembros::TListaMembros(TFormFilho *aForm, data::DataSource *aFonte, const QString &aClasse, const QString &aGrade,
                             const QString &aAdd, const QString &aEdit, const QString &aDelete, bool aTeclas)
    : Classe(aClasse), FForm(aForm)
{
    TOpcoesMembros o;
    o.Grade = aGrade;
    o.Add = aAdd;
    o.Edit = aEdit;
    o.Delete = aDelete;
    o.Teclas = aTeclas;
    FMembros = new TGradeMembros(aForm, o, this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(FMembros);
    FMembros->Grade->SetDataSource(aFonte);
    QWidget *liAdd = nullptr, *liDelete = nullptr, *liEdit = nullptr;
    FMembros->Expor(Grade, BtnAdd, BtnDelete, BtnEdit, liAdd, liDelete, liEdit);
    if (const TFormClass *classe = FormularioRegistrado(Classe))
        FMembros->Ficha = *classe;
    // Looked up at each add, not copied, so the owner may set AntesDeAdicionar after construction;
    // left unset, it lets the add go on.
    FMembros->AntesDeAdicionar = [this] { return !AntesDeAdicionar || AntesDeAdicionar(); };
    FMembros->MensagemSemRegistro = QStringLiteral("Não existe registro para exibir");
    aForm->SetClique(BtnDelete, [this](QObject *s) { Apagar(s); });
    Habilitar(true);
}

data::DataSet *TListaMembros::Dados() const
{
    return FMembros->DataSet();
}

bool TListaMembros::Disponivel() const
{
    return FMembros->Ficha.has_value();
}

void TListaMembros::Habilitar(bool aPodeGravar)
{
    // Without a registered form the list is read-only whatever aPodeGravar says, and Edit is off
    // too, having nothing to open.
    FMembros->SetSomenteLeitura(!aPodeGravar || !Disponivel());
    if (!Disponivel())
        BtnEdit->setEnabled(false);
}

void TListaMembros::SemTeclas()
{
    FMembros->SetTeclas(false);
    FMembros->SetDuploClique(true);
}

void TListaMembros::Apagar(QObject *Sender)
{
    try {
        // Code and description are read before the deletion, while the row is still current;
        // afterwards the dataset would stand on another row or none.
        QString codigo, descricao;
        data::DataSet *ds = Dados();
        if (ds && ds->Active() && !ds->IsEmpty()) {
            if (data::Field *f = ds->FindField(CampoCodigo))
                codigo = f->AsString();
            QStringList partes;
            for (const QString &c : CamposDescricao)
                if (data::Field *f = ds->FindField(c))
                    partes << f->AsString();
            descricao = partes.join(QLatin1Char(' '));
        }
        if (FMembros->Apagar(Sender))
            TComunicadoBLL::GetInstance()->AddMensagemDelecao(RotuloDelecao, codigo, descricao);
    } catch (...) {
        Relancar(QStringLiteral("TfchPessoas.") + BtnDelete->objectName() + QStringLiteral("Click"));
    }
}
