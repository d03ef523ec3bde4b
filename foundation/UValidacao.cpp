#include "UValidacao.h"

#include "Documento.h"
#include "InscricaoEstadual.h"

bool ValidaCPF(const QString &cpf)
{
    try {
        return br::ValidarCPF(cpf);
    } catch (...) {
        return false;
    }
}

bool ValidaCNPJ(const QString &cnpj)
{
    try {
        return br::ValidarCNPJ(cnpj);
    } catch (...) {
        return false;
    }
}

bool ValidaIE(const QString &ie, const QString &uf)
{
    try {
        if (br::SemMascara(ie).isEmpty())
            return true;
        return br::ValidarIE(ie, uf);
    } catch (...) {
        return false;
    }
}
