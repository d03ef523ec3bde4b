/*
 * Builds the office schema and holds what the generator's steps share: one connection, one seeded
 * random generator and the multi-row INSERT. Tudo runs the steps in an order where each finds the
 * id lists filled by those before it.
 */
#include "GeradorEscritorio.h"

#include "Connection.h"
#include "UDefLarvanto.h"

namespace fixture
{

void CriarEsquema(data::Connection &c)
{
    TDefLarvanto esquema(&c, false);
    esquema.CriarBD();
}

GeradorEscritorio::GeradorEscritorio(data::Connection &c, const Tamanho &t, unsigned semente)
    : MesReferencia(QDate::currentDate().year(), QDate::currentDate().month(), 1), m_c(c), m_t(t), m_aleatorio(semente)
{
}

void GeradorEscritorio::Tudo()
{
    Operadores();
    Clientes();
    Regimes();
    Impostos();
    Processos();
}

QString GeradorEscritorio::Valor(const QVariant &v) const
{
    // An invalid QDate wrapped in a QVariant is not null in Qt 6, so callers pass an empty
    // QVariant to get NULL.
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::QDate:
        return QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
    default:
        return m_c.Quote(v.toString());
    }
}

void GeradorEscritorio::Inserir(const QString &tabela, const QStringList &colunas, const QList<QVariantList> &linhas)
{
    constexpr int Lote = 1000;
    const QString inicio =
        QStringLiteral("INSERT INTO `%1` (`%2`) VALUES ").arg(tabela, colunas.join(QStringLiteral("`, `")));
    // 2500 rows go out as three statements of 1000, 1000 and 500; an empty list sends none. Each
    // row must have its values in the order of colunas, since they are joined by position.
    for (qsizetype i = 0; i < linhas.size(); i += Lote) {
        QString sql = inicio;
        const qsizetype fim = std::min<qsizetype>(linhas.size(), i + Lote);
        for (qsizetype r = i; r < fim; ++r) {
            if (r > i)
                sql += QLatin1Char(',');
            sql += QLatin1Char('(');
            const QVariantList &linha = linhas[r];
            for (qsizetype k = 0; k < linha.size(); ++k) {
                if (k)
                    sql += QLatin1Char(',');
                sql += Valor(linha[k]);
            }
            sql += QLatin1Char(')');
        }
        m_c.Exec(sql);
    }
}

} // namespace fixture
