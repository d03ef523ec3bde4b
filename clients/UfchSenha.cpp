/*
 * Edits one client password through an edit that is not tied to the dataset, so the row is given
 * only enciphered text. FormShow deciphers the stored value into the edit; AntesDeGravar, which
 * the base save calls after ValidaCampos and before the post, enciphers it back with the same key
 * and table.
 */
#include "UfchSenha.h"

#include "Connection.h"
#include "CustomEditEx.h"
#include "Query.h"
#include "UCripto.h"
#include "UDM1.h"
#include "UGetSerial.h"

#include <QFormLayout>

namespace
{
// The cipher table of the clients' passwords.
constexpr int TabelaSenhas = 2;
} // namespace

// MAX is null for a client with no passwords and COALESCE makes that 0, so the first number is 1;
// numbers 1, 2 and 5 give 6, the gap left unused.
int ProximoIdSenha(data::Connection &c, qint64 aIdPessoa)
{
    return c
        .Scalar(QStringLiteral("SELECT COALESCE(MAX(idSenha), 0) + 1 FROM senhas WHERE idPessoa = %1").arg(aIdPessoa))
        .toInt();
}

TfchSenha::TfchSenha(QWidget *parent)
    : TfchSubRegistroCliente(parent, TSubRegistro::Senhas, DM1->dsSenhas, QStringLiteral("idSenha"),
                             QStringLiteral("idPessoa"))
{
    setWindowTitle(QStringLiteral("Ficha da Senha"));
    auto *f = new QFormLayout(Conteudo);
    DBEdit1 = NovoEdit(f, "DBEdit1", "descricao", QStringLiteral("Descrição"));
    // A password keeps the case it is typed in.
    edtSenha = new TCustomEditEx(Conteudo);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    f->addRow(QStringLiteral("Senha"), edtSenha);
}

void TfchSenha::FormShow()
{
    TfchSubRegistroCliente::FormShow();
    const QString guardada = Campo(QStringLiteral("senha"))->AsString();
    edtSenha->setText(guardada.isEmpty() ? QString() : Descriptografar(guardada, ChaveCripto, TabelaSenhas));
}

bool TfchSenha::ValidaCampos()
{
    return Verificar(
        {{Campo(QStringLiteral("descricao"))->AsString().trimmed().isEmpty(), "Digite a descrição da Senha"},
         {edtSenha->text().isEmpty(), "Digite a Senha"}});
}

void TfchSenha::AntesDeGravar()
{
    // An edited password keeps its number: only a new one takes the next.
    if (Novo())
        Campo(QStringLiteral("idSenha"))->SetAsInteger(ProximoIdSenha(*DM1->FDConnection, Cliente.IdCliente()));
    Campo(QStringLiteral("senha"))->SetAsString(Criptografar(edtSenha->text(), ChaveCripto, TabelaSenhas));
}

// The edit follows no field, so it would go on showing the saved password if the form moves to a
// new row.
void TfchSenha::DepoisDeGravar()
{
    edtSenha->clear();
}
