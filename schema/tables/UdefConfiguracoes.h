// Declaration of table `configuracoes`.
#pragma once

class TTabela;
class TExtras;
namespace data
{
class Connection;
}

// With a connection, the declaration also carries the extra that creates
// the key function getId, whose text depends on the server's major version.
TTabela *GetTabelaConfiguracoes(data::Connection *Conexao = nullptr);
TExtras *GetExtraConfiguracoesVersaoGetId();
TExtras *GetExtraConfiguracoesApagarGetId();
TExtras *GetExtraConfiguracoesGetId(data::Connection *Conexao);
TExtras *GetExtraConfiguracoesValor();

// The version of getId that this program installs (setting "MYSQL"/"VERSAO_GETID");
// any other stored value makes the next schema run rebuild the function.
inline constexpr const char *VersaoGetIdAtual = "8";

// The extra that creates getId for a server of the given major-version digit
// (the first character of VERSION()); GetExtraConfiguracoesGetId asks the server.
TExtras *GetExtraConfiguracoesGetIdVersao(int majorVersion);
