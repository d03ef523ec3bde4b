#include "UdefConfiguracoes.h"

#include "Connection.h"
#include "UDefApoio.h"
#include "UTabela.h"

#include <memory>

TTabela *GetTabelaConfiguracoes(data::Connection *Conexao)
{
    // Asking the server for getId's text may fail: the declaration is released then.
    auto t = std::make_unique<TTabela>(6);
    t->Nome = "configuracoes";
    t->AddCampo("grupo", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("chave", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("valor", TTipo::tpString, 5000, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->Extras.append(GetExtraConfiguracoesVersaoGetId());
    t->Extras.append(GetExtraConfiguracoesApagarGetId());
    if (Conexao)
        t->Extras.append(GetExtraConfiguracoesGetId(Conexao));
    t->Extras.append(GetExtraConfiguracoesValor());
    return t.release();
}

TExtras *GetExtraConfiguracoesVersaoGetId()
{
    TExtras *e = NovoExtra(TOrdemExecucao::oeDepoisDasFK,
                           {"SELECT COUNT(*) AS qtde", "FROM `:schema`.`configuracoes`", "WHERE grupo = 'MYSQL'",
                            "  AND chave = 'VERSAO_GETID'"},
                           "qtde", "0");
    AddScript(e,
              {"INSERT INTO `:schema`.`configuracoes` (grupo, chave, valor)", "VALUES ('MYSQL', 'VERSAO_GETID', '0')"});
    return e;
}

TExtras *GetExtraConfiguracoesApagarGetId()
{
    TExtras *e = NovoExtra(TOrdemExecucao::oeDepoisDasFK,
                           {QString("SELECT IF(valor <> '%1', 1, 0) AS apagar_getid").arg(VersaoGetIdAtual),
                            "FROM `:schema`.`configuracoes`", "WHERE grupo = 'MYSQL'", "  AND chave = 'VERSAO_GETID'"},
                           "apagar_getid", "1");
    AddScript(e, {"DROP FUNCTION IF EXISTS `:schema`.`getId`"});
    return e;
}

TExtras *GetExtraConfiguracoesGetId(data::Connection *Conexao)
{
    const QString sql = QStringLiteral("SELECT SUBSTRING(VERSION(), 1, 1) AS majorVersion");
    // The program's session when it is open (a query without tables changes
    // nothing in it); otherwise a connection of its own, as the program's may
    // name a database that does not exist yet.
    if (Conexao->Connected())
        return GetExtraConfiguracoesGetIdVersao(Conexao->Scalar(sql).toString().toInt());
    data::Connection versao;
    for (const char *p : {"Server", "Port", "User_Name", "Password"})
        versao.SetParam(p, Conexao->Param(p));
    versao.SetParam("Database", "information_schema");
    versao.Connect();
    const int majorVersion = versao.Scalar(sql).toString().toInt();
    versao.Disconnect();
    return GetExtraConfiguracoesGetIdVersao(majorVersion);
}

// getId hands this server the keys of its residue class: the smallest value,
// not below the table's next auto-increment value, that leaves IDSERV modulo
// QTDESERV. The settings are texts typed on the settings form, so they are
// converted only when they are plain numbers (a blank value counts as 1, any
// other text as unset): a strict session never meets a conversion error, and
// the class is computed at once instead of counting up to it.
// On a node of a MariaDB Galera cluster the settings are the same on every
// node (the cluster replicates them), so the class is the node's own
// auto-increment offset and step, which the cluster sets apart per node.
static QStringList SqlFuncaoGetId(int majorVersion)
{
    const QString proximo = majorVersion >= 8
                                ? "  SET _id = (SELECT AUTOINC FROM information_schema.`INNODB_TABLESTATS`"
                                  " WHERE NAME = CONCAT(SCHEMA(), '/', _tabela) LIMIT 1);"
                                : "  SET _id = (SELECT auto_increment FROM information_schema.`TABLES`"
                                  " WHERE TABLE_SCHEMA = SCHEMA() AND TABLE_NAME = _tabela LIMIT 1);";
    return {"CREATE FUNCTION `:schema`.`getId`(_tabela varchar(100)) RETURNS bigint(20) DETERMINISTIC",
            "BEGIN",
            "  DECLARE _valor varchar(5000);",
            "  DECLARE _idServ bigint;",
            "  DECLARE _qtdeServ bigint;",
            "  DECLARE _id bigint;",
            "  SET _valor = (SELECT TRIM(COALESCE(valor, '1')) FROM configuracoes",
            "                 WHERE grupo = 'MYSQL' AND chave = 'IDSERV');",
            "  IF _valor = '' THEN SET _valor = '1'; END IF;",
            "  IF _valor REGEXP '^[0-9]{1,18}$' THEN SET _idServ = CAST(_valor AS SIGNED); END IF;",
            "  SET _valor = (SELECT TRIM(COALESCE(valor, '1')) FROM configuracoes",
            "                 WHERE grupo = 'MYSQL' AND chave = 'QTDESERV');",
            "  IF _valor = '' THEN SET _valor = '1'; END IF;",
            "  IF _valor REGEXP '^[0-9]{1,18}$' THEN SET _qtdeServ = CAST(_valor AS SIGNED); END IF;",
            majorVersion == 1 ? "  IF @@wsrep_on THEN SET _idServ = @@auto_increment_offset,"
                                " _qtdeServ = @@auto_increment_increment; END IF;"
                              : "",
            proximo,
            "  IF _id IS NOT NULL AND _idServ IS NOT NULL AND _qtdeServ > 0 THEN",
            "    SET _id = _id + MOD(MOD(_idServ - _id, _qtdeServ) + _qtdeServ, _qtdeServ);",
            "  END IF;",
            "  RETURN _id;",
            "END"};
}

TExtras *GetExtraConfiguracoesGetIdVersao(int majorVersion)
{
    TExtras *e = NovoExtra(TOrdemExecucao::oeDepoisDasFK,
                           {"SELECT COALESCE(COUNT(*), 0) AS qtde", "FROM `information_schema`.`ROUTINES`",
                            "WHERE ROUTINE_SCHEMA = ':schema'", "  AND SPECIFIC_NAME = 'getId'"},
                           "qtde", "0");
    AddScript(e, SqlFuncaoGetId(majorVersion));
    AddScript(e, {QString("UPDATE `:schema`.`configuracoes` SET valor = '%1'").arg(VersaoGetIdAtual),
                  "WHERE grupo = 'MYSQL'", "  AND chave = 'VERSAO_GETID'"});
    return e;
}

TExtras *GetExtraConfiguracoesValor()
{
    TExtras *e = NovoExtra(
        TOrdemExecucao::oeDepoisDasFK,
        ConsultaColuna("IF(CHARACTER_MAXIMUM_LENGTH <> 5000, 1, 0) AS Desatualizado", "configuracoes", "valor"),
        "Desatualizado", "1");
    AddScript(e, {"ALTER TABLE `:schema`.`configuracoes`",
                  "  MODIFY `valor` VARCHAR(5000) CHARACTER SET utf8 COLLATE utf8_general_ci NOT NULL"});
    return e;
}
