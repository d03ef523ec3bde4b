// A maker's shared library loaded at run time, from one absolute path only:
// never through the library search path, where another file of the same name
// could stand in for it.
#pragma once

#include <QString>

namespace dev
{

class Biblioteca
{
public:
    Biblioteca() = default;
    ~Biblioteca();
    Biblioteca(const Biblioteca &) = delete;
    Biblioteca &operator=(const Biblioteca &) = delete;

    // False (and nothing loaded) for a relative path, a missing file or a load
    // failure; Erro() then says why.
    bool Carregar(const QString &caminhoAbsoluto);
    // The entry point, or null.
    void *Simbolo(const char *nome) const;
    void Descarregar();
    bool Carregada() const { return m_handle != nullptr; }
    QString Erro() const { return m_erro; }

private:
    void *m_handle = nullptr;
    QString m_erro;
};

} // namespace dev
