// The office's own company row (table `empresa`), created once from the
// installation's settings, as the first user is: company name, trade name and
// CNPJ are read-only in the settings window, so nothing else in the program
// can make the row. Settings: ESCRITORIO_EMPRESA_RAZAO_SOCIAL,
// ESCRITORIO_EMPRESA_NOME_FANTASIA (the company name when absent) and
// ESCRITORIO_EMPRESA_CNPJ.
#pragma once

#include <QString>

namespace data
{
class Connection;
}

struct TEmpresaInstalacao {
    QString RazaoSocial, NomeFantasia, CNPJ;
    // No company given: there is nothing to create.
    bool Vazia() const { return RazaoSocial.trimmed().isEmpty() && CNPJ.trimmed().isEmpty(); }
};

// The installation's settings as the environment holds them.
TEmpresaInstalacao EmpresaDaInstalacao();

// Why the settings cannot make the row, in words for the installer (empty when they can).
QString ProblemaEmpresaInstalacao(const TEmpresaInstalacao &e);

// Creates the row when the table holds none and the settings give a company,
// and commits it. Returns what the operator must be told: empty when the row
// was created, already existed (whatever the settings say) or no company was
// given; else why it was not created (nothing written).
QString CriarEmpresaInstalacao(data::Connection &c, const TEmpresaInstalacao &e);
