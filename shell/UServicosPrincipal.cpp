#include "UServicosPrincipal.h"

TServicosPrincipal &ServicosPrincipal()
{
    static TServicosPrincipal s;
    return s;
}

void RegistrarFormulario(const TFormClass &classe)
{
    ServicosPrincipal().Formularios.insert(classe.ClassName(), classe);
}

const TFormClass *FormularioRegistrado(const QString &nomeClasse)
{
    const auto &f = ServicosPrincipal().Formularios;
    const auto it = f.constFind(nomeClasse);
    return it == f.cend() ? nullptr : &it.value();
}
