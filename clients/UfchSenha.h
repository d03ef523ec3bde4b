// "Ficha da Senha": a password of the client for an outside service, kept
// enciphered with the program's cipher and typed (and shown) in clear, with
// its case, in the form's own edit.
#pragma once

#include "UfchSubRegistroCliente.h"

class TCustomEditEx;
namespace data
{
class Connection;
}

// One more than the client's highest password number; 1 for the first.
int ProximoIdSenha(data::Connection &c, qint64 aIdPessoa);

class TfchSenha : public TfchSubRegistroCliente
{
    Q_OBJECT
public:
    explicit TfchSenha(QWidget *parent = nullptr);

    void FormShow() override;

    TDBEditEx *DBEdit1;
    TCustomEditEx *edtSenha;

protected:
    bool ValidaCampos() override;
    void AntesDeGravar() override;
    void DepoisDeGravar() override;
};
