#include "URegistroProcessos.h"

#include "UMDI.h"
#include "UProcessos.h"
#include "UServicosPrincipal.h"
#include "UfchCriaProcessos.h"
#include "UfchProcessosBase.h"
#include "UfmdCriaProcessos.h"
#include "UfrmManutencaoProcessos.h"
#include "UfrmTrocaProcessos.h"
#include "UlstCriaProcessos.h"
#include "UlstProcessosBase.h"
#include "ufrmSituacaoObrigacoes.h"

// Kept by the main window's library, which the program links above this one.
void RegistrarFormulario(const TFormClass &classe);

void RegistrarFormulariosDeProcessos()
{
    RegistrarFormulario(TFormClass::Of<TlstProcessosBase>(QStringLiteral("TlstProcessosBase")));
    RegistrarFormulario(TFormClass::Of<TfchProcessosBase>(QStringLiteral("TfchProcessosBase")));
    RegistrarFormulario(TFormClass::Of<TlstCriaProcessos>(QStringLiteral("TlstCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfmdCriaProcessos>(QStringLiteral("TfmdCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfchCriaProcessos>(QStringLiteral("TfchCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfrmManutencaoProcessos>(QStringLiteral("TfrmManutencaoProcessos")));
    RegistrarFormulario(TFormClass::Of<TfrmTrocaProcessos>(QStringLiteral("TfrmTrocaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfrmSituacaoObrigacoes>(QStringLiteral("TfrmSituacaoObrigacoes")));
    ServicosPrincipal().GerarObrigacoes = [](int Operador, int ProcessoBase, const QDateTime &DtHrOperacao) {
        TProcessos processos;
        processos.Operador = Operador;
        processos.Tipo = tpObrigacoes;
        processos.DtHrOperacao = DtHrOperacao;
        processos.ProcessoBase = ProcessoBase;
        processos.GerarProcessos();
        return processos.ProcessosGerados;
    };
}
