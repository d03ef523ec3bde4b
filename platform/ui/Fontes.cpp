#include "Fontes.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

namespace ui
{

namespace
{

// Liberation's families have the widths of the Windows fonts they stand for;
// Tahoma has no free twin, and DejaVu Sans is what its forms were drawn with here.
struct Correspondencia {
    const char *pedida;
    const char *instalada;
};
constexpr Correspondencia kCorrespondencias[] = {
    {"Arial", "Liberation Sans"},      {"Helvetica", "Liberation Sans"},        {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},    {"Times New Roman", "Liberation Serif"}, {"Tahoma", "DejaVu Sans"},
    {"Monospace", "DejaVu Sans Mono"},
};

struct Registro {
    QMutex mutex;
    QHash<QString, QString> resolvidas;
    QStringList faltando;
};

Registro &Fontes()
{
    static Registro r;
    return r;
}

QString Resolver(const QString &pedida)
{
    for (const auto &c : kCorrespondencias)
        if (pedida.compare(QLatin1String(c.pedida), Qt::CaseInsensitive) == 0)
            return QLatin1String(c.instalada);
    return pedida;
}

} // namespace

QString FamiliaInstalada(const QString &pedida)
{
    Registro &r = Fontes();
    QMutexLocker trava(&r.mutex);
    const auto it = r.resolvidas.constFind(pedida);
    if (it != r.resolvidas.constEnd())
        return *it;
    const QString instalada = Resolver(pedida);
    // hasFamily() would accept what fontconfig merely substitutes: ask for the family itself.
    if (!QFontDatabase::families().contains(instalada, Qt::CaseInsensitive))
        r.faltando << pedida;
    r.resolvidas.insert(pedida, instalada);
    return instalada;
}

QFont FonteInstalada(const QFont &pedida)
{
    const QString familia = pedida.family();
    const QString instalada = FamiliaInstalada(familia);
    if (instalada == familia)
        return pedida;
    QFont f(pedida);
    f.setFamilies({instalada});
    return f;
}

QStringList FamiliasSemCorrespondencia()
{
    Registro &r = Fontes();
    QMutexLocker trava(&r.mutex);
    return r.faltando;
}

} // namespace ui
