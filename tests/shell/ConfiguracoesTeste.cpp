/*
 * Prepares the form-test ground first, then fills the shared ConfigIni only if it is still null,
 * so repeated calls keep the existing instance.
 */
#include "ConfiguracoesTeste.h"

#include "Connection.h"
#include "FormTeste.h"
#include "ProgramFolder.h"
#include "UConfig.h"
#include "UGetSerial.h"

#include <QDir>

namespace cfgteste
{

void Preparar()
{
    formteste::Preparar();
    if (!ConfigIni) {
        TConfigIni::DefinirOrigem(QDir(os::ProgramFolder()).filePath(QStringLiteral("teste.cfg")), ChaveCripto);
        ConfigIni = TConfigIni::GetInstance();
    }
}

void Configuracao(const QString &grupo, const QString &chave, const QString &valor)
{
    auto c = formteste::Conectar();
    // The three-argument arg() substitutes in one pass, so a valor containing "%1" is stored as
    // is, not expanded again.
    c->Exec(QStringLiteral("REPLACE INTO configuracoes (grupo, chave, valor) VALUES (%1, %2, %3)")
                .arg(c->Quote(grupo), c->Quote(chave), c->Quote(valor)));
    c->Commit();
}

} // namespace cfgteste
