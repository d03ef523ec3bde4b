// Qt's own texts (the colour picker, file dialogs, print preview, the standard
// buttons of message boxes) in Brazilian Portuguese, from the translations the
// set-up installs beside Qt.
#pragma once

class QCoreApplication;
class QTranslator;

namespace ui
{

// Installs Qt's Brazilian Portuguese catalogue on the application (which owns
// it); null when it is not installed (Qt's texts then stay in English, and
// nothing else changes).
QTranslator *CarregarTraducoesQt(QCoreApplication &app);

} // namespace ui
