#include "Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui
{

// The translator is installed only after it has loaded, so a failure changes nothing; as the
// application's child it is deleted with it.
QTranslator *CarregarTraducoesQt(QCoreApplication &app)
{
    auto *traducao = new QTranslator(&app);
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return nullptr;
    }
    QCoreApplication::installTranslator(traducao);
    return traducao;
}

} // namespace ui
