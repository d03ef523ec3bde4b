// A small list and record form over the data module's sectors, built on the
// base forms the way the program's own lists are.
#pragma once

#include "DBEditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGradeDados.h"
#include "UfchBase.h"
#include "UlstBase.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

class TfchSetorTeste : public TfchBase
{
public:
    TDBEditEx *edtNome;
    explicit TfchSetorTeste(QWidget *parent = nullptr) : TfchBase(parent)
    {
        setWindowTitle(QStringLiteral("Setor"));
        DBENumReg->SetDataSource(DM1->dsSetores);
        DBENumReg->SetDataField(QStringLiteral("idSetor"));
        // A child of Conteudo, so Qt frees it with the form. It edits the current row of the
        // shared zqSetores, which the caller has to position, or put in insert, before opening the
        // form.
        edtNome = new TDBEditEx(Conteudo);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        edtNome->SetDataSource(DM1->dsSetores);
        edtNome->SetDataField(QStringLiteral("nome"));
        auto *l = new QVBoxLayout(Conteudo);
        l->addWidget(edtNome);
    }
};

inline const TFormClass FichaSetor = TFormClass::Of<TfchSetorTeste>(QStringLiteral("TfchSetorTeste"));

class TlstSetoresTeste : public TlstBase
{
public:
    explicit TlstSetoresTeste(QWidget *parent = nullptr) : TlstBase(parent)
    {
        setWindowTitle(QStringLiteral("Setores"));
        cxGrid1DBTableView1->SetDataSource(DM1->dsSetores);
        Ficha = FichaSetor;
    }
    void FormShow() override
    {
        // The order is set and the query opened before the base's step, which therefore runs with
        // the rows already there.
        DM1->zqSetores->SetIndexFieldNames(QString());
        DM1->zqSetores->Open();
        TlstBase::FormShow();
    }
};

// The same list with a search through the filter slot.
class TlstSetoresBusca : public TlstSetoresTeste
{
public:
    explicit TlstSetoresBusca(QWidget *parent = nullptr) : TlstSetoresTeste(parent)
    {
        // An answer other than OK leaves the filter as it was. Typing FIS adds s.nome LIKE 'FIS%':
        // the % is joined before quoting so that it falls inside the literal, and the query's own
        // statement must know its table as s.
        SetClique(BtnLocalizar, [](QObject *) {
            ui::PromptRequest r;
            r.Kind = ui::PromptKind::Input;
            r.Text = QStringLiteral("Informe o nome");
            const ui::PromptAnswer a = ui::Prompts().Ask(r);
            if (a.Button == ui::IdOk)
                SQLAddWhere(*DM1->zqSetores,
                            QStringLiteral("s.nome LIKE ") + DM1->FDConnection->Quote(a.Value + QStringLiteral("%")));
        });
    }
};
