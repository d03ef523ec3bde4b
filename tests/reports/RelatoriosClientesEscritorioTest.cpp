// The seven client reports opened as the main menu opens them (by their
// registered class) over the office fixture's registry, printed to PDF.
#include "ComboBoxEx2.h"
#include "FormTeste.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "RelatoriosClientesTeste.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "URegistroRelatorios.h"
#include "UrptFiltroClientes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

struct RelatoriosDoEscritorio : ::testing::Test {
    // Runs once for the suite, so both tests read the same generated rows through `gerador`. The
    // report classes are registered here because Imprimir looks them up by name and needs them
    // registered first.
    static void SetUpTestSuite()
    {
        relclientes::Preparar();
        auto c = formteste::Conectar();
        fixture::Tamanho t;
        t.Clientes = 30;
        t.Operadores = 4;
        gerador = std::make_unique<fixture::GeradorEscritorio>(*c, t);
        gerador->Operadores();
        gerador->Clientes();
        gerador->Regimes();
        RegistrarFormulariosDeRelatorios();
    }
    static void TearDownTestSuite() { gerador.reset(); }
    static inline std::unique_ptr<fixture::GeradorEscritorio> gerador;

    // Opens the report through the form opener, prints it and closes it.
    static QString Imprimir(const QString &classe)
    {
        // These checks use EXPECT with an early return because gtest's ASSERT macros need a void
        // function. An unknown class or wrong form type gives an empty text, which then fails the
        // caller's checks instead of dereferencing null.
        const TFormClass *registrada = FormularioRegistrado(classe);
        EXPECT_NE(registrada, nullptr) << classe.toStdString();
        if (!registrada)
            return {};
        auto *f = dynamic_cast<TrptFiltroClientes *>(MDI->CriaForm(*registrada));
        EXPECT_NE(f, nullptr);
        if (!f)
            return {};
        formteste::Processar();
        // Must exist before the print, since its constructor installs the viewer that writes the
        // PDF, and must outlive the Texto call, since the PDF sits in its temporary folder.
        relclientes::PreviewEmPdf preview;
        f->BtnPrintClick();
        f->close();
        formteste::Processar();
        return preview.Texto();
    }
    static int Contar(const QString &sql) { return formteste::Valor(sql).toInt(); }
};

TEST_F(RelatoriosDoEscritorio, CadaRelatorioImprimePeloMenu)
{
    // The registry is generated, so the expected name is read back from the database by the first
    // generated id.
    const QString primeiro =
        formteste::Valor(
            QStringLiteral("SELECT razaoSocial FROM pessoas WHERE idPessoa = %1").arg(gerador->IdsClientes.first()))
            .toString();
    // The listing opens filtered on the logged-in operator, so the first client shows there only
    // while this operator is one of its responsibles.
    IdOperadorLogado = QString::number(gerador->IdsOperadores.first());
    struct Caso {
        const char *Classe, *Titulo;
    };
    for (const Caso &c :
         {Caso{"TrptFichaCliente", "Fichas de Clientes"}, Caso{"TrptListagemClientes", "Listagem Simples de Clientes"},
          Caso{"TrptClienteTributacao", "Clientes por Tributação"},
          Caso{"TrptContratoSocialNIRC", "Contrato Social NIRC"}, Caso{"TrptAditivosClientes", "Aditivos por Clientes"},
          Caso{"TrptClienteSetor", "Clientes por Setor"}, Caso{"TrptClienteTelefone", "Agenda Telefônica"}}) {
        SCOPED_TRACE(c.Classe);
        const QString t = Imprimir(QString::fromLatin1(c.Classe));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.Titulo)));
        EXPECT_TRUE(t.contains(primeiro)) << "the first client, an active company";
    }
}

TEST_F(RelatoriosDoEscritorio, ContagensUmaVezPorCliente)
{
    // the listing opens on the operator's clients; a client with two responsibles counts once
    const int operador = gerador->IdsOperadores.first();
    IdOperadorLogado = QString::number(operador);
    const QString listagem = Imprimir(QStringLiteral("TrptListagemClientes"));
    // DISTINCT matters: a client whose two sectors have the same operator has two rows here but
    // counts as 1.
    const int dele =
        Contar(QStringLiteral("SELECT COUNT(DISTINCT idPessoa) FROM setores_por_pessoa WHERE idFuncionario = %1")
                   .arg(operador));
    // Without this a count of 0 on both sides would pass and prove nothing.
    ASSERT_GT(dele, 0);
    // The closing \b stops a count of 1 from matching "Qtde: 12", and \s* accepts whatever spacing
    // the PDF text has.
    EXPECT_TRUE(listagem.contains(QRegularExpression(QStringLiteral("Qtde:\\s*%1\\b").arg(dele))))
        << listagem.toStdString();

    // the sectors report: each active client company once, however many sectors it has
    const QString setores = Imprimir(QStringLiteral("TrptClienteSetor"));
    EXPECT_EQ(setores.count(QStringLiteral("EMPRESA:")),
              Contar("SELECT COUNT(*) FROM pessoas WHERE tipo = 'J' AND tpCliente = 'S' AND status = 'A'"));
    // Guards the comparison above: if no client had several rows, a join that repeated clients
    // would go unnoticed.
    EXPECT_GT(Contar("SELECT COUNT(*) FROM (SELECT idPessoa FROM setores_por_pessoa GROUP BY idPessoa HAVING "
                     "COUNT(*) > 1) x"),
              0)
        << "the fixture has clients with two responsibles";
}

} // namespace
