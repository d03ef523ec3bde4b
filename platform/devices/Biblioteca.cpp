/*
 * Keeps at most one shared library open through dlopen, looks up entry points in it and closes it
 * on destruction; pointers obtained from Simbolo must not be used after the next Carregar or
 * Descarregar.
 */
#include "Biblioteca.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace dev
{

Biblioteca::~Biblioteca()
{
    Descarregar();
}

bool Biblioteca::Carregar(const QString &caminhoAbsoluto)
{
    // The old library goes first, so even a rejected path leaves nothing loaded.
    Descarregar();
    const QFileInfo info(caminhoAbsoluto);
    if (caminhoAbsoluto.isEmpty() || !info.isAbsolute()) {
        m_erro = QStringLiteral("o caminho da biblioteca deve ser absoluto: \"%1\"").arg(caminhoAbsoluto);
        return false;
    }
    if (!info.isFile()) {
        m_erro = QStringLiteral("arquivo não encontrado: %1").arg(caminhoAbsoluto);
        return false;
    }
    // A path with a slash never goes through the search path.
    m_handle = dlopen(QFile::encodeName(info.absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // Reading dlerror also clears it, so it is called once and kept.
        const char *e = dlerror();
        m_erro = e ? QString::fromLocal8Bit(e) : QStringLiteral("falha desconhecida");
        return false;
    }
    m_erro.clear();
    return true;
}

void *Biblioteca::Simbolo(const char *nome) const
{
    return m_handle ? dlsym(m_handle, nome) : nullptr;
}

void Biblioteca::Descarregar()
{
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

} // namespace dev
