/*
 * Refills the global Empresa from the office's company row, matching columns to fields by
 * lower-cased name. Three static tables map the names to pointers to members, for texts, integers
 * and the accountant's sub-record; two columns that need converting are handled by hand. Empresa
 * is reset first, so nothing of an earlier company survives a reload. The dataset is only read and
 * its cursor is not moved.
 */
#include "UEmpresaGlobal.h"

#include "DataSet.h"
#include "Field.h"
#include "UGlobais.h"
#include "UString.h"

#include <QHash>

void CopiarEmpresa(const data::DataSet &q)
{
    // Built on the first call and kept for later ones. Keys must be lower case, because the column
    // name is lowered before the lookup. A new text column needs one line here and a QString
    // member in TEmpresa.
    static const QHash<QString, QString TEmpresa::*> textos = {
        {QStringLiteral("aguardando"), &TEmpresa::Aguardando},
        {QStringLiteral("bairro"), &TEmpresa::Bairro},
        {QStringLiteral("cep"), &TEmpresa::CEP},
        {QStringLiteral("cnae"), &TEmpresa::CNAE},
        {QStringLiteral("cpf"), &TEmpresa::CPF},
        {QStringLiteral("csc"), &TEmpresa::CSC},
        {QStringLiteral("cidade"), &TEmpresa::Cidade},
        {QStringLiteral("cnaesecundarios"), &TEmpresa::CnaeSecundarios},
        {QStringLiteral("codcidade"), &TEmpresa::CodCidade},
        {QStringLiteral("complemento"), &TEmpresa::Complemento},
        {QStringLiteral("codigoreceita"), &TEmpresa::CodigoReceita},
        {QStringLiteral("email"), &TEmpresa::Email},
        {QStringLiteral("enviadas"), &TEmpresa::Enviadas},
        {QStringLiteral("enviar"), &TEmpresa::Enviar},
        {QStringLiteral("homepage"), &TEmpresa::HomePage},
        {QStringLiteral("ie"), &TEmpresa::IE},
        {QStringLiteral("im"), &TEmpresa::IM},
        {QStringLiteral("idtoken"), &TEmpresa::IdToken},
        {QStringLiteral("logradouro"), &TEmpresa::Logradouro},
        {QStringLiteral("lucro"), &TEmpresa::Lucro},
        {QStringLiteral("nomefantasia"), &TEmpresa::NomeFantasia},
        {QStringLiteral("numero"), &TEmpresa::Numero},
        {QStringLiteral("pastaiss"), &TEmpresa::PastaISS},
        {QStringLiteral("perfil"), &TEmpresa::Perfil},
        {QStringLiteral("razaosocial"), &TEmpresa::RazaoSocial},
        {QStringLiteral("recusadas"), &TEmpresa::Recusadas},
        {QStringLiteral("retorno"), &TEmpresa::Retorno},
        {QStringLiteral("suframa"), &TEmpresa::Suframa},
        {QStringLiteral("tel"), &TEmpresa::Tel},
        {QStringLiteral("tpatividade"), &TEmpresa::TpAtividade},
        {QStringLiteral("uf"), &TEmpresa::UF}};
    static const QHash<QString, int TEmpresa::*> inteiros = {
        {QStringLiteral("diapagamentoicms"), &TEmpresa::DiaPagamentoICMS},
        {QStringLiteral("crt"), &TEmpresa::CRT},
        {QStringLiteral("ambiente"), &TEmpresa::Ambiente},
        {QStringLiteral("tributacaoiss"), &TEmpresa::TributacaoIss}};
    // Keys are the column names without their "contador" prefix: contadorcpf is found here as
    // "cpf", apart from the company's own cpf above.
    static const QHash<QString, QString TContador::*> contador = {
        {QStringLiteral("nome"), &TContador::Nome},
        {QStringLiteral("cpf"), &TContador::CPF},
        {QStringLiteral("crc"), &TContador::CRC},
        {QStringLiteral("cnpj"), &TContador::CNPJ},
        {QStringLiteral("codcidade"), &TContador::CodCidade},
        {QStringLiteral("uf"), &TContador::UF},
        {QStringLiteral("cidade"), &TContador::Cidade},
        {QStringLiteral("bairro"), &TContador::Bairro},
        {QStringLiteral("logradouro"), &TContador::Logradouro},
        {QStringLiteral("numero"), &TContador::Numero},
        {QStringLiteral("complemento"), &TContador::Complemento},
        {QStringLiteral("cep"), &TContador::CEP},
        {QStringLiteral("tel"), &TContador::Tel},
        {QStringLiteral("fax"), &TContador::Fax},
        {QStringLiteral("email"), &TContador::EMail}};

    // Comes before the empty check on purpose: without a row, Empresa ends up with its defaults
    // instead of the previous values. Columns absent from the query keep their defaults as well.
    Empresa = TEmpresa();
    if (q.IsEmpty())
        return;
    // Columns that match no table are skipped silently, so the query may return more than is
    // mapped.
    for (const auto &f : q.Fields()) {
        const QString nome = f->FieldName().toLower();
        const QString valor = f->AsString();
        // The tests run from special to general. Only the company's CNPJ goes through
        // RemoveCaracteresEspeciais; the accountant's is copied as stored. Decreto29560 is true
        // for exactly "S", so "s" or blank gives false. Integer columns that are blank or not
        // numeric become 0, as toInt does on failure.
        if (nome == QLatin1String("cnpj"))
            Empresa.CNPJ = RemoveCaracteresEspeciais(valor, false);
        else if (nome == QLatin1String("decreto29560"))
            Empresa.Decreto29560 = valor == QLatin1String("S");
        else if (auto i = inteiros.constFind(nome); i != inteiros.cend())
            Empresa.*(i.value()) = valor.toInt();
        else if (nome.startsWith(QLatin1String("contador"))) {
            // 8 is the length of "contador". An unknown remainder is dropped here and never tried
            // against the company's text columns.
            if (auto c = contador.constFind(nome.mid(8)); c != contador.cend())
                Empresa.Contador.*(c.value()) = valor;
        } else if (auto t = textos.constFind(nome); t != textos.cend())
            Empresa.*(t.value()) = valor;
    }
}
