/*
 * Announces the process forms and the obligation generator to the main program. The function hands
 * each form class, paired with its name as text, to RegistrarFormulario, and stores a callback in
 * the object that ServicosPrincipal() returns. Whoever holds that object can then start a
 * generation without including TProcessos. Nothing is generated here: the callback runs only when
 * it is invoked.
 */
#include "URegistroProcessos.h"

#include "UMDI.h"
#include "UProcessos.h"
#include "UServicosPrincipal.h"
#include "UfchCriaProcessos.h"
#include "UfchPendenciaBase.h"
#include "UfchProcessosBase.h"
#include "UfchRequerimento.h"
#include "UfmdCriaProcessos.h"
#include "UfmdRequerimento.h"
#include "UfrmManutencaoProcessos.h"
#include "UfrmProcessosAnalitico.h"
#include "UfrmRequerimento.h"
#include "UfrmTrocaProcessos.h"
#include "UlstCriaProcessos.h"
#include "UlstPendenciasBase.h"
#include "UlstProcessosBase.h"
#include "UlstRequerimento.h"
#include "UrptProcessos.h"
#include "UrptProcessosAnalitico.h"
#include "UrptProcessosPorProprietario.h"
#include "ufrmAlvaras.h"
#include "ufrmSituacaoObrigacoes.h"

// Kept by the main window's library, which the program links above this one.
void RegistrarFormulario(const TFormClass &classe);

void RegistrarFormulariosDeProcessos()
{
    // The text repeats the class name by hand. The compiler checks only the template argument, so
    // renaming a class means changing both.
    RegistrarFormulario(TFormClass::Of<TlstProcessosBase>(QStringLiteral("TlstProcessosBase")));
    RegistrarFormulario(TFormClass::Of<TfchProcessosBase>(QStringLiteral("TfchProcessosBase")));
    RegistrarFormulario(TFormClass::Of<TlstCriaProcessos>(QStringLiteral("TlstCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfmdCriaProcessos>(QStringLiteral("TfmdCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfchCriaProcessos>(QStringLiteral("TfchCriaProcessos")));
    RegistrarFormulario(TFormClass::Of<TfrmManutencaoProcessos>(QStringLiteral("TfrmManutencaoProcessos")));
    RegistrarFormulario(TFormClass::Of<TfrmTrocaProcessos>(QStringLiteral("TfrmTrocaProcessos")));
    RegistrarFormulario(TFormClass::Of<TlstRequerimento>(QStringLiteral("TlstRequerimento")));
    RegistrarFormulario(TFormClass::Of<TfmdRequerimento>(QStringLiteral("TfmdRequerimento")));
    RegistrarFormulario(TFormClass::Of<TfchRequerimento>(QStringLiteral("TfchRequerimento")));
    RegistrarFormulario(TFormClass::Of<TfrmRequerimento>(QStringLiteral("TfrmRequerimento")));
    RegistrarFormulario(TFormClass::Of<TrptProcessos>(QStringLiteral("TrptProcessos")));
    RegistrarFormulario(TFormClass::Of<TrptProcessosPorProprietario>(QStringLiteral("TrptProcessosPorProprietario")));
    RegistrarFormulario(TFormClass::Of<TrptProcessosAnalitico>(QStringLiteral("TrptProcessosAnalitico")));
    RegistrarFormulario(TFormClass::Of<TfrmProcessosAnalitico>(QStringLiteral("TfrmProcessosAnalitico")));
    RegistrarFormulario(TFormClass::Of<TfrmSituacaoObrigacoes>(QStringLiteral("TfrmSituacaoObrigacoes")));
    // Captures nothing, so it can outlive this function. Each call builds its own TProcessos on
    // the data module's connection, so no setting or count carries over between runs, and the
    // answer is the number of work items of that run alone. As TProcessos never commits, the
    // commit or rollback is left to the code that invokes the callback.
    ServicosPrincipal().GerarObrigacoes = [](int Operador, int ProcessoBase, const QDateTime &DtHrOperacao) {
        TProcessos processos;
        processos.Operador = Operador;
        processos.Tipo = tpObrigacoes;
        processos.DtHrOperacao = DtHrOperacao;
        processos.ProcessoBase = ProcessoBase;
        processos.GerarProcessos();
        return processos.ProcessosGerados;
    };
    RegistrarFormulario(TFormClass::Of<TfrmAlvaras>(QStringLiteral("TfrmAlvaras")));
    RegistrarFormulario(TFormClass::Of<TlstPendenciasBase>(QStringLiteral("TlstPendenciasBase")));
    RegistrarFormulario(TFormClass::Of<TfchPendenciaBase>(QStringLiteral("TfchPendenciaBase")));
}
