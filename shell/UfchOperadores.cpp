/*
 * Builds and drives the form that links an operator, a sector and a person through
 * zqSetoresPorOperador. The three text fields are read-only and get their values from look-up
 * lists: a field's button runs a query through ListaAuxiliar, and Escolher writes the number and
 * name of the picked row into the dataset. The OK button checks operator and sector before handing
 * over to TfchBase.
 */
#include "UfchOperadores.h"

#include "DBButtonEditEx.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"

#include <QFormLayout>

namespace
{

// The new control's parent is taken from the layout, so the layout must already sit on a widget,
// as the constructor's does on Conteudo.
TDBButtonEditEx *Picker(QFormLayout *f, const QString &legenda, const char *nome, const char *campo)
{
    auto *e = new TDBButtonEditEx(f->parentWidget());
    e->setObjectName(QString::fromLatin1(nome));
    e->SetDataSource(DM1->dsSetoresPorOperador);
    e->SetDataField(QString::fromLatin1(campo));
    e->SetReadOnlyEx(true);
    f->addRow(legenda, e);
    return e;
}

} // namespace

TfchOperadores::TfchOperadores(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Operadores por Setor"));
    DBENumReg->SetDataSource(DM1->dsSetoresPorOperador);
    DBENumReg->SetDataField(QStringLiteral("idOperador"));
    auto *f = new QFormLayout(Conteudo);
    DBButtonEditEx1 = Picker(f, QStringLiteral("Operador"), "DBButtonEditEx1", "nomeExibicao");
    DBButtonEditEx2 = Picker(f, QStringLiteral("Setor"), "DBButtonEditEx2", "nome");
    DBButtonEditEx3 = Picker(f, QStringLiteral("Pessoa / Funcionário"), "DBButtonEditEx3", "razaoSocial");
    DBRadioGroup1 = new TDBRadioGroupEx(Conteudo);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setTitle(QStringLiteral("Usa Processos"));
    DBRadioGroup1->AddItem(QStringLiteral("Sim"), 1);
    DBRadioGroup1->AddItem(QStringLiteral("Não"), 0);
    DBRadioGroup1->SetDataSource(DM1->dsSetoresPorOperador);
    DBRadioGroup1->SetDataField(QStringLiteral("processos"));
    f->addRow(DBRadioGroup1);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    connect(DBButtonEditEx1, &TButtonEditEx::ButtonClick, this,
            [this] { Proteger([this] { DBButtonEditEx1PropertiesButtonClick(); }); });
    connect(DBButtonEditEx2, &TButtonEditEx::ButtonClick, this,
            [this] { Proteger([this] { DBButtonEditEx2PropertiesButtonClick(); }); });
    connect(DBButtonEditEx3, &TButtonEditEx::ButtonClick, this,
            [this] { Proteger([this] { DBButtonEditEx3PropertiesButtonClick(); }); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

// The Usa Processos group is hidden only after the base has run; it stays bound to the processos
// field.
void TfchOperadores::FormCreate()
{
    TfchBase::FormCreate();
    DBRadioGroup1->hide();
}

// Both checks run before the decision, so a row lacking operator and sector gives two messages.
// The person is optional and is not checked.
void TfchOperadores::BtnOkClick(QObject *Sender)
{
    data::Query *q = DM1->zqSetoresPorOperador;
    bool falhou = false;
    if (q->FieldByName(QStringLiteral("idOperador"))->AsString().isEmpty()) {
        ExibirMensagem(QStringLiteral("Selecione um Operador!"), windowTitle(), ui::MbIconError);
        falhou = true;
    }
    if (q->FieldByName(QStringLiteral("idSetor"))->AsString().isEmpty()) {
        ExibirMensagem(QStringLiteral("Selecione um Setor!"), windowTitle(), ui::MbIconError);
        falhou = true;
    }
    if (!falhou)
        TfchBase::BtnOkClick(Sender);
}

void TfchOperadores::Escolher(const QString &legenda, const QStringList &sql, const char *campoNumero,
                              const char *campoNome, const QString &colunaNome)
{
    // An empty result means nothing was picked: return before Edit, so the row keeps its state and
    // values.
    const std::optional<QVariantMap> linha = ListaAuxiliar(legenda, sql);
    if (!linha)
        return;
    data::Query *q = DM1->zqSetoresPorOperador;
    if (!q->Editing())
        q->Edit();
    // The query must name its number column ID and its name column exactly as colunaNome, because
    // QVariantMap keys are case-sensitive. A missing or non-numeric ID would be written as 0.
    q->FieldByName(QString::fromLatin1(campoNumero))->SetValue(linha->value(QStringLiteral("ID")).toULongLong());
    q->FieldByName(QString::fromLatin1(campoNome))->SetValue(linha->value(colunaNome));
}

void TfchOperadores::DBButtonEditEx1PropertiesButtonClick()
{
    // The parentheses around the OR matter: AND binds tighter, so without them a row matching on
    // nomeExibicao alone would be listed even with a status other than 0.
    Escolher(QStringLiteral("Lista Auxiliar de Operadores"),
             {QStringLiteral("SELECT idOperador AS \"ID\", nomeExibicao AS Operador"),
              QStringLiteral("FROM acesso_operadores"), QStringLiteral("WHERE tipo = \"U\" AND status = 0"),
              QStringLiteral("  AND (idOperador LIKE \"%%\" OR nomeExibicao LIKE \"%%\")"),
              QStringLiteral("ORDER BY idOperador")},
             "idOperador", "nomeExibicao", QStringLiteral("Operador"));
}

void TfchOperadores::DBButtonEditEx2PropertiesButtonClick()
{
    // Here the OR is the whole condition and needs no parentheses; adding an AND would call for
    // them, as in the other two lists.
    Escolher(QStringLiteral("Lista Auxiliar de Setores"),
             {QStringLiteral("SELECT idSetor AS \"ID\", nome AS Nome"), QStringLiteral("FROM setores"),
              QStringLiteral("WHERE idSetor LIKE \"%%\" OR nome LIKE \"%%\""), QStringLiteral("ORDER BY idSetor")},
             "idSetor", "nome", QStringLiteral("Nome"));
}

void TfchOperadores::DBButtonEditEx3PropertiesButtonClick()
{
    Escolher(QStringLiteral("Lista Auxiliar de Pessoas"),
             {QStringLiteral("SELECT idPessoa AS \"ID\", razaoSocial AS \"Nome\""), QStringLiteral("FROM pessoas"),
              QStringLiteral("WHERE tpFuncionario = \"S\""),
              QStringLiteral("  AND (idPessoa LIKE \"%%\" OR razaoSocial LIKE \"%%\")"),
              QStringLiteral("ORDER BY idPessoa")},
             "idPessoa", "razaoSocial", QStringLiteral("Nome"));
}
