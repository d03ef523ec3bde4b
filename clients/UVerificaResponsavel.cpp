/*
 * Answers whether an employee is assigned to a client, and loads the logged-in operator's sector
 * id and sector kind into globals. CarregaSetorLogado stores the id and then calls
 * CarregaTipoSetor, so one call refreshes both. Ids enter the SQL only as integers.
 */
#include "UVerificaResponsavel.h"

#include "Connection.h"
#include "UDM1.h"
#include "UFormFilho.h"
#include "UGlobais.h"
#include "UTipoProtocolo.h"

#include <algorithm>

bool VerificaResponsavel(qint64 IdPessoa, qint64 IdFuncionario)
{
    try {
        const QVariant qtde = DM1->FDConnection->Scalar(QStringLiteral("SELECT COUNT(*) AS Qtde\n"
                                                                       "FROM setores_por_pessoa\n"
                                                                       "WHERE idPessoa = %1 AND idFuncionario = %2")
                                                            .arg(IdPessoa)
                                                            .arg(IdFuncionario));
        // One matching row is enough; duplicates do not change the answer.
        return qtde.toLongLong() > 0;
    } catch (...) {
        // Relancar has to leave by an exception, since no value is returned after it.
        Relancar(QStringLiteral("Erro ao Consulta Responsável."));
    }
}

void CarregaTipoSetor()
{
    bool ok = false;
    // The whole trimmed text must be a number: " 12 " gives 12, while "12a" fails and counts as no
    // operator.
    const qint64 id = IdOperadorLogado.trimmed().toLongLong(&ok);
    if (!ok) {
        // No operator, so no sector.
        TipoSetorLogado = uint8_t(TTipoProtocolo::tpSemProtocolo);
        return;
    }
    // The first sector by id decides, so that the kind does not depend on the
    // order in which the server happens to return the rows.
    const QString tipo = DM1->FDConnection
                             ->Scalar(QStringLiteral("SELECT\n"
                                                     "  LEFT(s.nome, 1) AS Tipo\n"
                                                     "FROM setores_por_operador AS so\n"
                                                     " JOIN setores AS s ON (s.idSetor = so.idSetor)\n"
                                                     "WHERE\n"
                                                     "  so.idOperador = %1\n"
                                                     "ORDER BY so.idSetor\n"
                                                     "LIMIT 1")
                                          .arg(id))
                             .toString()
                             .toUpper();
    // The position in TiposProtocolo serves as the index below, so the order of that array and of
    // kPorLugar must stay in step. A letter not listed, or an empty text, falls back to place 0.
    const auto it = std::find(TiposProtocolo.begin(), TiposProtocolo.end(), tipo);
    const auto lugar = it == TiposProtocolo.end() ? 0 : int(it - TiposProtocolo.begin());
    // Auditing sectors make fiscal protocols.
    static constexpr uint8_t kPorLugar[] = {0, 1, 2, 1};
    // A sector named "auditoria" gives "A", found at place 3, which maps to 1; "Pessoal" gives
    // "P", place 2, and stays 2.
    TipoSetorLogado = kPorLugar[lugar];
}

void CarregaSetorLogado()
{
    bool ok = false;
    const qint64 id = IdOperadorLogado.trimmed().toLongLong(&ok);
    const QVariant setor =
        ok ? DM1->FDConnection->Scalar(
                 QStringLiteral(
                     "SELECT idSetor FROM setores_por_operador WHERE idOperador = %1 ORDER BY idSetor LIMIT 1")
                     .arg(id))
           : QVariant();
    // Without a readable operator id or a sector the global becomes the text "0", so it does not
    // keep an earlier operator's sector.
    IdSetorLogado = QString::number(setor.isValid() ? setor.toLongLong() : 0);
    // Both queries order by idSetor and take the first row, so for an operator with several
    // sectors the id and the kind describe the same one.
    CarregaTipoSetor();
}
