#include "UEmpresaInstalacao.h"

#include "Connection.h"
#include "UString.h"
#include "UValidacao.h"

namespace
{

// The widths of the columns, so that a long name is refused in words rather than by the server.
constexpr int kNome = 45;

QString Ambiente(const char *nome)
{
    return qEnvironmentVariable(nome).trimmed();
}

} // namespace

TEmpresaInstalacao EmpresaDaInstalacao()
{
    TEmpresaInstalacao e;
    e.RazaoSocial = Ambiente("ESCRITORIO_EMPRESA_RAZAO_SOCIAL");
    e.NomeFantasia = Ambiente("ESCRITORIO_EMPRESA_NOME_FANTASIA");
    e.CNPJ = Ambiente("ESCRITORIO_EMPRESA_CNPJ");
    return e;
}

QString ProblemaEmpresaInstalacao(const TEmpresaInstalacao &e)
{
    if (e.RazaoSocial.trimmed().isEmpty())
        return QStringLiteral("Informe a razão social da empresa do escritório (ESCRITORIO_EMPRESA_RAZAO_SOCIAL).");
    if (e.RazaoSocial.trimmed().size() > kNome)
        return QStringLiteral("A razão social da empresa deve ter no máximo %1 caracteres.").arg(kNome);
    if (e.NomeFantasia.trimmed().size() > kNome)
        return QStringLiteral("O nome fantasia da empresa deve ter no máximo %1 caracteres.").arg(kNome);
    if (!ValidaCNPJ(e.CNPJ))
        return QStringLiteral("O CNPJ da empresa do escritório (ESCRITORIO_EMPRESA_CNPJ) não é válido: \"%1\".\r"
                              "Informe os 14 dígitos de um CNPJ válido.")
            .arg(e.CNPJ);
    return {};
}

QString CriarEmpresaInstalacao(data::Connection &c, const TEmpresaInstalacao &e)
{
    if (e.Vazia())
        return {};
    const QString razao = e.RazaoSocial.trimmed();
    const QString fantasia = e.NomeFantasia.trimmed().isEmpty() ? razao : e.NomeFantasia.trimmed();
    try {
        // Once the office has its row the settings have done their work.
        if (c.Scalar(QStringLiteral("SELECT COUNT(*) FROM empresa")).toInt() > 0)
            return {};
        if (const QString problema = ProblemaEmpresaInstalacao(e); !problema.isEmpty())
            return QStringLiteral("A empresa do escritório não foi cadastrada.\r") + problema;
        // One statement, so that two workstations starting together make one row.
        c.Exec(QStringLiteral("INSERT INTO empresa (razaoSocial, nomeFantasia, cnpj) SELECT %1, %2, %3 FROM DUAL "
                              "WHERE NOT EXISTS (SELECT 1 FROM empresa)")
                   .arg(c.Quote(razao), c.Quote(fantasia), c.Quote(RemoveCaracteresEspeciais(e.CNPJ, true).toUpper())));
        c.Commit();
    } catch (const std::exception &erro) {
        try {
            c.Rollback();
        } catch (const std::exception &) {
            // The session is gone; the server dropped the insert with it.
        }
        return QStringLiteral("A empresa do escritório não foi cadastrada.\r") + QString::fromUtf8(erro.what());
    }
    return {};
}
