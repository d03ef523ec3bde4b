// The access groups of the client, catalogue, request, archive and label
// forms: each group is offered to the rights editor, and a button of the group
// is disabled on the real form for an operator without its right.
#include "PrincipalTeste.h"

#include "LinhasAcesso.h"
#include "UDireitosExtras.h"
#include "UDireitosForm.h"
#include "UFormFilho.h"
#include "UPrincipal.h"
#include "URegistroShell.h"
#include "UfchCnae.h"
#include "UfchDocumentoTipo.h"
#include "UfchDocumentos.h"
#include "UfchFaturamentoMensal.h"
#include "UfchImpostos.h"
#include "UfchPessoas.h"
#include "UfchRegimesFiscais.h"
#include "UfchRequerimento.h"
#include "UfchSetores.h"
#include "UfmdRequerimento.h"
#include "UfrmAcervoLocalizacao.h"
#include "UfrmRequerimento.h"
#include "UlstAcervo.h"
#include "UlstCnaes.h"
#include "UlstDocumentos.h"
#include "UlstDocumentosTipo.h"
#include "UlstFaixaPreco.h"
#include "UlstFaturamentoMensal.h"
#include "UlstImpostos.h"
#include "UlstPessoas.h"
#include "UlstRegimesFiscais.h"
#include "UlstRequerimento.h"
#include "UlstSetores.h"
#include "UlstTipoParcelamento.h"
#include "UrptEtiquetaLivros.h"

#include <QAbstractButton>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace principalteste;

namespace
{

// One button to check. Classe keeps the leading T, which the tests drop to get the name used for
// rights: "TlstPessoas" becomes "lstPessoas". A form with two guarded buttons has two rows, as
// TrptEtiquetaLivros does.
struct Caso {
    const char *Classe, *Botao, *Grupo;
    // Holds a way to create the form instead of a form, so the catalogue test can walk the table
    // without building any window. The caller owns what it returns.
    std::function<TFormFilho *()> Criar;
};

// Gives the table one factory per form type; each call of the returned function makes a new form.
template <typename T> std::function<TFormFilho *()> Novo()
{
    return [] { return new T; };
}

const QList<Caso> &Casos()
{
    // Built on the first call and then shared, so the returned reference stays valid for both
    // tests.
    static const QList<Caso> casos = {
        {"TlstPessoas", "BtnAdd", "Pessoas", Novo<TlstPessoas>()},
        {"TfchPessoas", "btnGerar", "Pessoas", Novo<TfchPessoas>()},
        {"TlstRegimesFiscais", "BtnAdd", "Regimes Fiscais", Novo<TlstRegimesFiscais>()},
        {"TfchRegimesFiscais", "BtnOk", "Regimes Fiscais", Novo<TfchRegimesFiscais>()},
        {"TlstImpostos", "BtnDelete", "Impostos", Novo<TlstImpostos>()},
        {"TfchImpostos", "BtnOk", "Impostos", Novo<TfchImpostos>()},
        {"TlstSetores", "BtnEdit", "Setores", Novo<TlstSetores>()},
        {"TfchSetores", "BtnOk", "Setores", Novo<TfchSetores>()},
        {"TlstCnaes", "BtnAdd", "CNAE", Novo<TlstCnaes>()},
        {"TfchCnae", "BtnOk", "CNAE", Novo<TfchCnae>()},
        {"TlstFaturamentoMensal", "BtnAdd", "Faturamento Mensal", Novo<TlstFaturamentoMensal>()},
        {"TfchFaturamentoMensal", "BtnOk", "Faturamento Mensal", Novo<TfchFaturamentoMensal>()},
        {"TlstFaixaPreco", "BtnDelete", "Faixas de Preços", Novo<TlstFaixaPreco>()},
        {"TlstTipoParcelamento", "BtnAdd", "Tipos de Parcelamento", Novo<TlstTipoParcelamento>()},
        {"TfchTipoParcelamento", "BtnOk", "Tipos de Parcelamento", Novo<TfchTipoParcelamento>()},
        {"TlstRequerimento", "BtnAdd", "Requerimentos", Novo<TlstRequerimento>()},
        {"TfmdRequerimento", "BtnAdd", "Requerimentos", Novo<TfmdRequerimento>()},
        {"TfchRequerimento", "BtnOk", "Requerimentos", Novo<TfchRequerimento>()},
        {"TfrmRequerimento", "BtnOk", "Situação do Requerimento", Novo<TfrmRequerimento>()},
        {"TlstAcervo", "BtnAdd", "Acervo", Novo<TlstAcervo>()},
        {"TfrmAcervoLocalizacao", "BtnPrint", "Acervo", Novo<TfrmAcervoLocalizacao>()},
        {"TlstDocumentosTipo", "BtnEdit", "Tipos de Documentos", Novo<TlstDocumentosTipo>()},
        {"TfchDocumentosTipo", "BtnOk", "Tipos de Documentos", Novo<TfchDocumentosTipo>()},
        {"TlstDocumentos", "BtnAdd", "Documentos", Novo<TlstDocumentos>()},
        {"TfchDocumentos", "BtnOk", "Documentos", Novo<TfchDocumentos>()},
        {"TrptEtiquetaLivros", "btnImprimir", "Impressão de Etiquetas", Novo<TrptEtiquetaLivros>()},
        {"TrptEtiquetaLivros", "BitBtn1", "Impressão de Etiquetas", Novo<TrptEtiquetaLivros>()},
    };
    return casos;
}

} // namespace

TEST(DireitosDosGrupos, CadaGrupoEstaNoEditorDeDireitos)
{
    // A set, since many rights share one group and only the presence of the group matters here.
    QSet<QString> grupos;
    for (const acesso::TDireitoExtra &d : DireitosExtras())
        grupos.insert(d.Grupo);
    // The names carry accents, hence the conversion from UTF-8 before they are compared.
    for (const char *g : {"Pessoas", "Regimes Fiscais", "Impostos", "Setores", "CNAE", "Faturamento Mensal",
                          "Faixas de Preços", "Tipos de Parcelamento", "Requerimentos", "Situação do Requerimento",
                          "Acervo", "Tipos de Documentos", "Documentos", "Impressão de Etiquetas"})
        EXPECT_TRUE(grupos.contains(QString::fromUtf8(g))) << g;
    // Each button of the table is a right of its form in its group.
    for (const Caso &c : Casos()) {
        const QString form = QString::fromLatin1(c.Classe).mid(1);
        // Becomes true only when form, component and group all match in the same right. A button
        // listed under a different group still counts as not found.
        bool achou = false;
        for (const acesso::TDireitoExtra &d : DireitosExtras())
            achou = achou ||
                    (d.Form == form && d.Componente == QLatin1String(c.Botao) && d.Grupo == QString::fromUtf8(c.Grupo));
        EXPECT_TRUE(achou) << c.Classe << " " << c.Botao;
    }
}

// The real forms: an operator without the right finds the button disabled;
// one given the right, enabled.
TEST(DireitosDosGrupos, BotaoSemODireitoDesabilitado)
{
    Limpar();
    // The id is kept because the rights below are attached to it. The second operator is given
    // none, so its id is not needed.
    const int com = Operador(QStringLiteral("com.direitos"), QStringLiteral("Senha#Com1"));
    Operador(QStringLiteral("sem.direitos"), QStringLiteral("Senha#Sem1"));
    // Inserts the rights of all table rows before anyone logs in, with the form name written
    // without its T, as the rights catalogue has it.
    for (const Caso &c : Casos())
        acessoteste::InserirDireitoExtra(Banco(), com, QString::fromLatin1(c.Classe).mid(1), QLatin1String(c.Botao));
    RegistrarFormulariosDoShell();
    // Runs the whole table twice, first for the operator without rights. Each pass has its own
    // window and login, so nothing carries over from one operator to the other.
    for (const bool comDireito : {false, true}) {
        SCOPED_TRACE(comDireito);
        std::unique_ptr<TfrmPrincipal> w = NovaJanela();
        Entrar(*w, comDireito ? QStringLiteral("com.direitos") : QStringLiteral("sem.direitos"),
               comDireito ? QStringLiteral("Senha#Com1") : QStringLiteral("Senha#Sem1"));
        for (const Caso &c : Casos()) {
            SCOPED_TRACE(c.Classe);
            // Owned by this iteration: the form is destroyed before the next one is made and
            // before the main window goes.
            std::unique_ptr<TFormFilho> f(c.Criar());
            // The form is created directly and not through the main window, so the test gives it
            // its name and then applies the rights itself.
            f->setObjectName(QString::fromLatin1(c.Classe));
            f->UCControls1->Aplicar();
            auto *botao = f->findChild<QAbstractButton *>(QString::fromLatin1(c.Botao));
            // A renamed or removed button gives null here; the assertion stops before the pointer
            // is used.
            ASSERT_NE(botao, nullptr) << c.Botao;
            // The loop flag is also the expected state: disabled in the first pass, enabled in the
            // second.
            EXPECT_EQ(botao->isEnabled(), comDireito) << c.Botao;
        }
    }
    // The check is set through a free function and would outlast this test, so it is cleared along
    // with the data.
    SetVerificaDireitoForm({});
    Limpar();
}
