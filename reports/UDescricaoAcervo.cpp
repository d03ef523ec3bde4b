/*
 * Turns a dotted archive code into text with one lookup per level, starting at the full code and
 * climbing to its root. The one-argument form runs the same walk on DM1's connection.
 */
#include "UDescricaoAcervo.h"

#include "Connection.h"
#include "UDM1.h"
#include "UFormFilho.h"

QString BuscaDescricaoAcervo(const QString &aCodAcervo, data::Connection &aConexao)
{
    try {
        QStringList partes;
        QString codigo = aCodAcervo;
        // Walked level by level; the code is at most 45 characters, so is the depth.
        while (!codigo.isEmpty()) {
            const data::Rows r = aConexao.Query(
                QStringLiteral("SELECT descricao FROM acervo WHERE codAcervo = %1").arg(aConexao.Quote(codigo)));
            if (r.IsEmpty()) {
                partes << QStringLiteral("Acervo não encontrado");
                break;
            }
            partes << r.Data.first().first().toString();
            const qsizetype ponto = codigo.lastIndexOf(QLatin1Char('.'));
            if (ponto < 0)
                break;
            // "1.2.3" is looked up, then "1.2", then "1", which has no dot and ends the loop.
            codigo = codigo.left(ponto);
            // A code such as ".5" leaves an empty parent; the empty part makes the path end in " -
            // ".
            if (codigo.isEmpty())
                partes << QString();
        }
        return partes.join(QStringLiteral(" - "));
    } catch (...) {
        Relancar(QStringLiteral("Erro ao Localizar Acervo."));
    }
}

QString BuscaDescricaoAcervo(const QString &aCodAcervo)
{
    return BuscaDescricaoAcervo(aCodAcervo, *DM1->FDConnection);
}
