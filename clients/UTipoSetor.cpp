/*
 * Turns the first letter of the operator's sector name into a small number kept in a global.
 */
#include "UTipoSetor.h"

#include "UDM1.h"
#include "UGlobais.h"

void CarregaTipoSetor()
{
    // Cleared first, so a bad operator id, an absent DM1 or a failing query leaves 0 and not the
    // previous operator's value.
    TipoSetorLogado = 0;
    bool ok = false;
    const int id = IdOperadorLogado.toInt(&ok);
    if (!ok || !DM1)
        return;
    const QString nome = DM1->FDConnection
                             ->Scalar(QStringLiteral("SELECT s.nome FROM setores_por_operador so "
                                                     "JOIN setores s ON s.idSetor = so.idSetor "
                                                     "WHERE so.idOperador = %1 LIMIT 1")
                                          .arg(id))
                             .toString()
                             .trimmed();
    // An empty name becomes a null character, which matches no letter and keeps the 0.
    const QChar c = nome.isEmpty() ? QChar() : nome.at(0).toUpper();
    if (c == u'F' || c == u'A')
        TipoSetorLogado = 1;
    else if (c == u'P')
        TipoSetorLogado = 2;
}
