// Requests and their items as the master-detail and member-list tests use
// them: a record form for an item whose fields the test fills itself, and the
// rows every test starts from (request 10 with item 1).
#pragma once

#include "DBEditEx.h"
#include "FormTeste.h"
#include "Query.h"
#include "UDM1.h"
#include "UDireitosForm.h"
#include "UfchBase.h"

#include <QMdiArea>
#include <QMdiSubWindow>

class TfchItemTeste : public TfchBase
{
public:
    explicit TfchItemTeste(QWidget *parent = nullptr) : TfchBase(parent)
    {
        DBENumReg->SetDataSource(DM1->dsRequerimentosItens);
        DBENumReg->SetDataField(QStringLiteral("idItem"));
    }
};

inline const TFormClass FichaItem = TFormClass::Of<TfchItemTeste>(QStringLiteral("TfchItemTeste"));

inline void SemearRequerimentos()
{
    formteste::Preparar();
    formteste::Rodar({"DELETE FROM requerimentos_itens", "DELETE FROM requerimentos",
                      "INSERT INTO requerimentos (idRequerimento, descricao) VALUES (10, 'EXISTENTE')",
                      "INSERT INTO requerimentos_itens (idRequerimento, idItem, descricao) VALUES (10, 1, 'CPF')"});
    DM1->zqRequerimentos->Open();
}

// Every form closed, the rights free again, the datasets closed and nothing left pending.
inline void FecharRequerimentos()
{
    SetVerificaDireitoForm({});
    for (QMdiSubWindow *s : formteste::Area()->subWindowList())
        s->close();
    formteste::Processar();
    DM1->zqRequerimentosItens->Close();
    DM1->zqRequerimentos->Close();
    DM1->FDConnection->Rollback();
}
