/*
 * Edits the accountant's columns of the office row through data-bound controls, so the page needs
 * no load or save step of its own. What is typed goes to the row behind DM1->dsEmpresa, and
 * ValidarSPED reads that row back through the base class. The city is not typed: the button runs
 * the look-up, which fills its code, name and state together. ValidarSPED is separate from the
 * Validar step, which this page leaves at its default.
 */
#include "UPaginaContador.h"

#include "DBEditEx.h"
#include "DataSet.h"
#include "Field.h"
#include "UConfiguracoesLayout.h"
#include "UDM1.h"

using namespace cfglayout;

TPaginaContador::TPaginaContador(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsContador")
{
    auto *f = new QFormLayout(this);
    dbeContNome = Linha<TDBEditEx>(f, QStringLiteral("Nome"), "dbeContNome");
    dbeContCpf = Linha<TDBEditEx>(f, QStringLiteral("CPF"), "dbeContCpf");
    dbeContCrc = Linha<TDBEditEx>(f, QStringLiteral("CRC"), "dbeContCrc");
    dbeContCnpj = Linha<TDBEditEx>(f, QStringLiteral("CNPJ do Escritório"), "dbeContCnpj");
    dbeContFone = Linha<TDBEditEx>(f, QStringLiteral("Telefone"), "dbeContFone");
    DBEditEx20 = Linha<TDBEditEx>(f, QStringLiteral("Fax"), "DBEditEx20");
    dbeContEmail = Linha<TDBEditEx>(f, QStringLiteral("E-mail"), "dbeContEmail");
    DBEditEx13 = Linha<TDBEditEx>(f, QStringLiteral("UF"), "DBEditEx13");
    DBEditEx12 = ComBotao<TDBEditEx>(f, QStringLiteral("Cidade"), "DBEditEx12", btnContCidade, "btnContCidade",
                                     QStringLiteral(". . ."));
    dbeContBairro = Linha<TDBEditEx>(f, QStringLiteral("Bairro"), "dbeContBairro");
    dbeContLogradouro = Linha<TDBEditEx>(f, QStringLiteral("Logradouro"), "dbeContLogradouro");
    dbeContNumero = Linha<TDBEditEx>(f, QStringLiteral("Número"), "dbeContNumero");
    DBEditEx17 = Linha<TDBEditEx>(f, QStringLiteral("Complemento"), "DBEditEx17");
    dbeContCep = Linha<TDBEditEx>(f, QStringLiteral("CEP"), "dbeContCep");
    // These fields take digits only, so the dots and dashes of a CPF or a telephone number are not
    // typed into them.
    for (TDBEditEx *e : {dbeContCpf, dbeContCrc, dbeContCnpj, dbeContFone, DBEditEx20, dbeContNumero, dbeContCep})
        e->SetNumbersOnly(true);
    // State and city are read-only because EscolherCidade writes them together with
    // contadorCodCidade; typing over one would leave the three out of step.
    DBEditEx13->SetReadOnlyEx(true);
    DBEditEx12->SetReadOnlyEx(true);

    // Ties each edit to its column by name, so a wrong name shows up only at run time.
    // contadorCodCidade has no edit here, as only the look-up fills it. A column renamed here must
    // also be renamed in ValidarSPED or EscolherCidade where they use it.
    const QList<QPair<TDBEditEx *, const char *>> edits = {
        {dbeContNome, "contadorNome"},
        {dbeContCpf, "contadorCpf"},
        {dbeContCrc, "contadorCrc"},
        {dbeContCnpj, "contadorCnpj"},
        {dbeContFone, "contadorTel"},
        {DBEditEx20, "contadorFax"},
        {dbeContEmail, "contadorEMail"},
        {DBEditEx13, "contadoruf"},
        {DBEditEx12, "contadorcidade"},
        {dbeContBairro, "contadorBairro"},
        {dbeContLogradouro, "contadorLogradouro"},
        {dbeContNumero, "contadorNumero"},
        {DBEditEx17, "contadorComplemento"},
        {dbeContCep, "contadorCep"},
    };
    for (const auto &[edit, campo] : edits) {
        // DM1 has to exist before this page is built, because its data source is read here.
        edit->SetDataSource(DM1->dsEmpresa);
        edit->SetDataField(QString::fromLatin1(campo));
    }
    // Qt does not support exceptions leaving a slot, so Tentar catches a failed query or
    // assignment here and shows it to the operator.
    connect(btnContCidade, &QPushButton::clicked, this, [this] { Tentar([this] { btnContCidadeClick(); }); });
}

bool TPaginaContador::ValidarSPED(TReturnBoolean &r)
{
    // The list follows the page from top to bottom, so the first blank field on screen is the
    // first one reported. For the city the code is tested, and the focus goes to the button
    // because the city edit is read-only. Fax and complement are not listed and may stay blank.
    return ExigirColunas(r, {
                                {"contadorNome", "Informe o Contador", dbeContNome},
                                {"contadorCpf", "Informe o CPF do contador", dbeContCpf},
                                {"contadorCrc", "Informe o CRC do contador", dbeContCrc},
                                {"contadorCnpj", "Informe o CNPJ do secritório de contabilidade", dbeContCnpj},
                                {"contadorTel", "Informe o Telefone do contador", dbeContFone},
                                {"contadorEMail", "Informe o Email do contador", dbeContEmail},
                                {"contadorCodCidade", "Informe a cidade do contador", btnContCidade},
                                {"contadorBairro", "Informe o bairro do contador", dbeContBairro},
                                {"contadorLogradouro", "Informe o logradouro do contador", dbeContLogradouro},
                                {"contadorNumero", "Informe o número do contador", dbeContNumero},
                                {"contadorCep", "Informe o CEP do contador", dbeContCep},
                            });
}

void TPaginaContador::btnContCidadeClick()
{
    // True selects the accountant's columns rather than the company's own.
    EscolherCidade(true);
}
