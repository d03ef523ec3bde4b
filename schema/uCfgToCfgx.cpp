/*
 * Converts one .cfg file in place: copies it under the new name, re-enciphers ten connection
 * values in the copy, then moves the original to the log folder. The caller sets the path and both
 * cipher keys before calling GetCfgx.
 */
#include "uCfgToCfgx.h"

#include "UCripto.h"
#include "UGetSerial.h"
#include "UIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TReturnString TCfgToCfgx::GetCfgx()
{
    TReturnString r;
    r.Clear();
    if (fCfg.isEmpty()) {
        r.Mensage = QStringLiteral("Informe o arquivo .cfg");
        return r;
    }
    if (!QFileInfo::exists(fCfg)) {
        r.Mensage = QStringLiteral("O arquivo ") + fCfg + QStringLiteral(" não foi encontrado.");
        return r;
    }
    try {
        const QString pastaLog = PastaLog();
        // The folder is made first, so a failure here leaves both configuration files untouched.
        if (!QDir().mkpath(pastaLog))
            throw std::runtime_error(
                QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pastaLog).toStdString());
        // "loja.cfg" becomes "loja.cfgx" in the same folder.
        const QString novo = fCfg + QLatin1Char('x');
        // QFile::copy refuses to overwrite, so a file left by an earlier run has to go first.
        if (QFileInfo::exists(novo) && !QFile::remove(novo))
            throw std::runtime_error(
                QStringLiteral("Não foi possível substituir o arquivo %1.").arg(novo).toStdString());
        if (!QFile::copy(fCfg, novo))
            throw std::runtime_error(QStringLiteral("Não foi possível copiar o arquivo %1.").arg(fCfg).toStdString());
        // Works on the copy, so the original keeps its old cipher until it is moved.
        TIniFile ini(novo);
        for (const char *secao : {"Connection", "Servidor"})
            for (const char *chave : {"Database", "HostName", "Password", "Port", "User"}) {
                // Deciphering and enciphering must use the same variant for a given key; HostName
                // has its own.
                const int variante = qstrcmp(chave, "HostName") == 0 ? 3 : 2;
                const QString texto = ini.ReadString(QLatin1String(secao), QLatin1String(chave), QString());
                const QString claro = Descriptografar(texto, fOldKey, variante);
                ini.WriteString(QLatin1String(secao), QLatin1String(chave), Criptografar(claro, fNewKey, variante));
            }
        const QString destino = QDir(pastaLog).filePath(QFileInfo(fCfg).fileName());
        // QFile::rename does not replace an existing file either.
        if (QFileInfo::exists(destino))
            QFile::remove(destino);
        if (!QFile::rename(fCfg, destino))
            throw std::runtime_error(QStringLiteral("Não foi possível mover o arquivo %1.").arg(fCfg).toStdString());
        r.HasError = false;
        r.Value = novo;
        r.Mensage.clear();
    } catch (const std::exception &e) {
        r.Clear();
        // toStdString above produced UTF-8, so reading it back as UTF-8 keeps the accents.
        r.Mensage = QString::fromUtf8(e.what());
    }
    return r;
}
