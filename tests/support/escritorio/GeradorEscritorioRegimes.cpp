/*
 * Fills an office's fixture database with taxes, obligations, fiscal regimes and the records that
 * hang on its clients. Regimes inserts the fixed tables, reads the new ids back in order and pairs
 * them with those tables by position; it then links taxes and obligations to regimes and derives
 * the clients' own lists from their regimes in SQL. SubRegistros runs last, inside the same
 * transaction. Both draw from the shared generator m_aleatorio, so the order of the draws shapes
 * the data. Clients and sectors must already be in IdsClientes and IdsSetores to be used.
 */
#include "GeradorEscritorio.h"

#include "Connection.h"
#include "UCripto.h"
#include "UGetSerial.h"

#include <array>

namespace fixture
{

namespace
{

// Only the first letter of Tipo is read, and it must be one of those in Tipos. Intervalo goes
// unchanged into intervaloCompetencia.
struct Imposto {
    const char *Nome;
    const char *Tipo;
    int Intervalo;
};

// A catalogue as an office keeps it: the usual taxes of each sphere.
constexpr std::array<Imposto, 14> Catalogo = {{{"IRPJ", "F", 3},
                                               {"CSLL", "F", 3},
                                               {"PIS", "F", 1},
                                               {"COFINS", "F", 1},
                                               {"DAS", "F", 1},
                                               {"IRRF", "F", 1},
                                               {"ICMS", "E", 1},
                                               {"ICMS ST", "E", 1},
                                               {"DIFAL", "E", 1},
                                               {"ISS", "M", 1},
                                               {"TFF", "M", 12},
                                               {"INSS", "P", 1},
                                               {"FGTS", "P", 1},
                                               {"IRRF FOLHA", "P", 1}}};

struct Obrigacao {
    const char *Descricao;
    int Intervalo;
};
constexpr std::array<Obrigacao, 8> Obrigacoes = {{{"DCTF", 1},
                                                  {"EFD CONTRIBUICOES", 1},
                                                  {"SPED FISCAL", 1},
                                                  {"GIA", 1},
                                                  {"DES", 1},
                                                  {"CAGED", 1},
                                                  {"RAIS", 12},
                                                  {"DIRF", 12}}};

// The position in RegimesPadrao matters: Regimes takes entry r to be the row whose id is
// IdsRegimes[r].
struct Regime {
    const char *Nome;
    const char *Tipo;
};
constexpr std::array<Regime, 9> RegimesPadrao = {{{"SIMPLES NACIONAL", "F"},
                                                  {"LUCRO PRESUMIDO", "F"},
                                                  {"LUCRO REAL", "F"},
                                                  {"NORMAL", "E"},
                                                  {"SIMPLES", "E"},
                                                  {"ISS FIXO", "M"},
                                                  {"ISS VARIAVEL", "M"},
                                                  {"COM FUNCIONARIOS", "P"},
                                                  {"SEM FUNCIONARIOS", "P"}}};

// Codigo is itself the key of the cnaes table, so no generated id has to be read back for these
// rows.
struct Cnae {
    int Codigo;
    const char *Descricao;
};
constexpr std::array<Cnae, 8> Cnaes = {{{6920601, "ATIVIDADES DE CONTABILIDADE"},
                                        {4711302, "COMERCIO VAREJISTA DE MERCADORIAS EM GERAL - SUPERMERCADOS"},
                                        {5611201, "RESTAURANTES E SIMILARES"},
                                        {4744099, "COMERCIO VAREJISTA DE MATERIAIS DE CONSTRUCAO EM GERAL"},
                                        {8599604, "TREINAMENTO EM DESENVOLVIMENTO PROFISSIONAL E GERENCIAL"},
                                        {4930202, "TRANSPORTE RODOVIARIO DE CARGA, INTERMUNICIPAL"},
                                        {6201501, "DESENVOLVIMENTO DE PROGRAMAS DE COMPUTADOR SOB ENCOMENDA"},
                                        {4520001, "SERVICOS DE MANUTENCAO E REPARACAO MECANICA DE VEICULOS"}}};

// The regime columns of pessoas, tested together in one OR join. The UPDATE in Regimes spells out
// the same four, so a new sphere has to be added in both places.
const char *Colunas[] = {"idRegimeFiscalFederal", "idRegimeFiscalEstadual", "idRegimeFiscalMunicipal",
                         "idRegimeFiscalPessoal"};
// The order is shared with regimesDaEsfera and with the columns f, e, m, p of fixture_regimes.
// Changing it here alone would put regimes of one sphere into another's column.
const char Tipos[] = {'F', 'E', 'M', 'P'};

// Takes the first column of the result as integers and keeps the order of the rows, so a caller
// that pairs ids by position needs an ORDER BY.
QList<int> Ids(data::Connection &c, const QString &sql)
{
    QList<int> ids;
    for (const QVariantList &l : c.Query(sql).Data)
        ids << l.value(0).toInt();
    return ids;
}

} // namespace

void GeradorEscritorio::Regimes()
{
    data::Connection &c = m_c;
    std::mt19937 &rnd = m_aleatorio;
    // Gives 0 to n - 1; n must be above zero. The generator is captured by reference, so a draw
    // advances the member's own state and the next part of the fixture continues from there.
    const auto sorte = [&rnd](int n) { return int(rnd() % unsigned(n)); };
    // Wraps round the sectors there are: with a single one, setor(0) and setor(1) are the same.
    // Without sectors the column becomes NULL.
    const auto setor = [this](int i) -> QVariant {
        return IdsSetores.isEmpty() ? QVariant() : QVariant(IdsSetores[i % IdsSetores.size()]);
    };

    // The highest id before the insert separates old rows from new ones: what lies above it
    // afterwards is this run's. It has to be read before Inserir.
    const int ultimoImposto = c.Scalar("SELECT COALESCE(MAX(idImposto), 0) FROM impostos").toInt();
    // The catalogue's taxes: name, sphere and interval.
    struct Linha {
        QString Nome;
        char Tipo;
        int Intervalo;
    };
    std::vector<Linha> catalogo;
    for (const Imposto &i : Catalogo)
        catalogo.push_back({QString::fromLatin1(i.Nome), i.Tipo[0], i.Intervalo});
    // Fills up to the requested size; a request of 14 or less leaves the catalogue whole. For 20,
    // n runs from 1 to 6: TAXA 4 gets 'F' (4 % 4 = 0) with interval 1, and TAXA 5 gets 'E' with
    // interval 3.
    for (int n = 1; int(catalogo.size()) < m_t.Impostos; ++n)
        catalogo.push_back({QStringLiteral("TAXA %1").arg(n), Tipos[size_t(n % 4)], n % 5 == 0 ? 3 : 1});
    QList<QVariantList> linhas;
    // The base day falls between 5 and 24. Payroll taxes ('P') go to the second sector and the
    // others to the first.
    for (const Linha &i : catalogo)
        linhas << QVariantList{
            i.Nome, QString(QLatin1Char(i.Tipo)), 5 + sorte(20), 1, i.Intervalo, setor(i.Tipo == 'P' ? 1 : 0), 0, 0};
    Inserir("impostos",
            {"nome", "tipo", "diaBase", "tipoCompetencia", "intervaloCompetencia", "idSetor", "anexo",
             "protocoloAutomatico"},
            linhas);
    // Ascending ids follow the order of insertion, so IdsImpostos[i] is the tax catalogo[i]. The
    // links to the regimes below rest on this.
    IdsImpostos = Ids(
        c, QStringLiteral("SELECT idImposto FROM impostos WHERE idImposto > %1 ORDER BY idImposto").arg(ultimoImposto));

    const int ultimaObrigacao = c.Scalar("SELECT COALESCE(MAX(idProcessoBase), 0) FROM processos_base").toInt();
    linhas.clear();
    // The first five obligations belong to the first sector; CAGED, RAIS and DIRF, at positions 5
    // to 7, go to the second.
    for (int i = 0; i < int(Obrigacoes.size()); ++i)
        linhas << QVariantList{2,
                               QString::fromLatin1(Obrigacoes[size_t(i)].Descricao),
                               10,
                               1,
                               Obrigacoes[size_t(i)].Intervalo,
                               1,
                               setor(i < 5 ? 0 : 1)};
    Inserir("processos_base",
            {"tipoProcesso", "descricao", "praso", "competencia", "intervaloCompetencia", "mesCompetencia", "idSetor"},
            linhas);
    IdsObrigacoes = Ids(c, QStringLiteral("SELECT idProcessoBase FROM processos_base WHERE idProcessoBase > %1 "
                                          "ORDER BY idProcessoBase")
                               .arg(ultimaObrigacao));

    const int ultimoRegime = c.Scalar("SELECT COALESCE(MAX(idRegimeFiscal), 0) FROM regimes_fiscais").toInt();
    linhas.clear();
    for (const Regime &r : RegimesPadrao)
        linhas << QVariantList{QString::fromLatin1(r.Nome), QString::fromLatin1(r.Tipo)};
    Inserir("regimes_fiscais", {"nome", "tipo"}, linhas);
    IdsRegimes = Ids(c, QStringLiteral("SELECT idRegimeFiscal FROM regimes_fiscais WHERE idRegimeFiscal > %1 "
                                       "ORDER BY idRegimeFiscal")
                            .arg(ultimoRegime));

    // Each regime carries most taxes of its sphere and a few obligations.
    QList<QVariantList> porRegime, obrigacoesPorRegime;
    QList<int> regimesDaEsfera[4];
    for (int r = 0; r < IdsRegimes.size(); ++r) {
        const char tipo = RegimesPadrao[size_t(r)].Tipo[0];
        // The position of the letter in Tipos is the sphere's index. A letter not found there
        // would give 4, one past the end of regimesDaEsfera.
        const int esfera = int(std::find(std::begin(Tipos), std::end(Tipos), tipo) - std::begin(Tipos));
        regimesDaEsfera[esfera] << IdsRegimes[r];
        // A tax of the regime's sphere is taken three times in four. The isEmpty test forces in
        // the first match, IRPJ for SIMPLES NACIONAL, so porRegime has a row to insert whatever
        // the draws. Taxes of other spheres are skipped before a draw is spent.
        for (int i = 0; i < int(catalogo.size()); ++i)
            if (catalogo[size_t(i)].Tipo == tipo && (sorte(4) != 0 || porRegime.isEmpty()))
                porRegime << QVariantList{IdsImpostos[i], IdsRegimes[r]};
        // Obligations have no sphere, so one of them may hang on regimes of several spheres, each
        // time with a chance of one in three.
        for (int o = 0; o < IdsObrigacoes.size(); ++o)
            if (sorte(3) == 0)
                obrigacoesPorRegime << QVariantList{IdsObrigacoes[o], IdsRegimes[r]};
    }
    Inserir("impostos_por_regime", {"idImposto", "idRegimeFiscal"}, porRegime);
    // Unlike the taxes, no obligation is forced in, so an unlucky run may leave this list empty.
    if (!obrigacoesPorRegime.isEmpty())
        Inserir("obrigacoes_por_regime", {"idProcessoBase", "idRegimeFiscal"}, obrigacoesPorRegime);

    // Without clients the rest has nothing to work on, and the IN lists below would be empty,
    // which is not valid SQL. What was inserted so far is still committed.
    if (IdsClientes.isEmpty()) {
        c.Commit();
        return;
    }
    // Most clients have a regime in each sphere; their copies come from them.
    c.Exec("CREATE TEMPORARY TABLE fixture_regimes (idPessoa INT PRIMARY KEY, f INT NULL, e INT NULL, m INT NULL, "
           "p INT NULL)");
    linhas.clear();
    for (int id : IdsClientes) {
        QVariantList l{id};
        // A sphere is left NULL one time in five. Otherwise one of its regimes is drawn, which
        // needs a non-empty list: RegimesPadrao has three for 'F' and two for each other sphere.
        for (const QList<int> &regimes : regimesDaEsfera)
            l << (sorte(5) == 0 ? QVariant() : QVariant(regimes[sorte(int(regimes.size()))]));
        linhas << l;
    }
    Inserir("fixture_regimes", {"idPessoa", "f", "e", "m", "p"}, linhas);
    c.Exec("UPDATE pessoas p JOIN fixture_regimes t ON t.idPessoa = p.idPessoa SET p.idRegimeFiscalFederal = t.f, "
           "p.idRegimeFiscalEstadual = t.e, p.idRegimeFiscalMunicipal = t.m, p.idRegimeFiscalPessoal = t.p");
    // TEMPORARY matters here: in MySQL a plain DROP TABLE commits the open transaction, and this
    // form does not.
    c.Exec("DROP TEMPORARY TABLE fixture_regimes");
    QStringList juncao;
    for (const char *coluna : Colunas)
        juncao << QStringLiteral("x.idRegimeFiscal = p.%1").arg(QLatin1String(coluna));
    const QString ids = [this] {
        QStringList l;
        for (int id : IdsClientes)
            l << QString::number(id);
        return l.join(',');
    }();
    // A NULL regime column equals nothing, so a sphere without a regime brings no taxes.
    c.Exec(QStringLiteral("INSERT INTO impostos_por_pessoa (idImposto, idPessoa) SELECT DISTINCT x.idImposto, "
                          "p.idPessoa FROM pessoas p JOIN impostos_por_regime x ON %1 WHERE p.idPessoa IN (%2)")
               .arg(juncao.join(QStringLiteral(" OR ")), ids));
    // DISTINCT is needed here: a client whose federal and state regimes both carry DCTF matches it
    // twice, but must get it once.
    c.Exec(QStringLiteral("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa) SELECT DISTINCT "
                          "x.idProcessoBase, p.idPessoa FROM pessoas p JOIN obrigacoes_por_regime x ON %1 "
                          "WHERE p.idPessoa IN (%2)")
               .arg(juncao.join(QStringLiteral(" OR ")), ids));

    // Runs before the commit, since it does not commit by itself.
    SubRegistros();
    c.Commit();
}

// Expects at least one client: an empty IdsClientes would give an empty IN list, and the activity
// and password rows are inserted without a check for emptiness.
void GeradorEscritorio::SubRegistros()
{
    data::Connection &c = m_c;
    std::mt19937 &rnd = m_aleatorio;
    const auto sorte = [&rnd](int n) { return int(rnd() % unsigned(n)); };

    QList<QVariantList> linhas;
    // Codes already in the table are left as they are, so only the missing ones are inserted.
    for (const Cnae &k : Cnaes)
        if (c.Scalar(QStringLiteral("SELECT COUNT(*) FROM cnaes WHERE idCnae = %1").arg(k.Codigo)).toInt() == 0)
            linhas << QVariantList{k.Codigo, QString::fromLatin1(k.Descricao)};
    if (!linhas.isEmpty())
        Inserir("cnaes", {"idCnae", "descricao"}, linhas);

    QStringList ids;
    for (int id : IdsClientes)
        ids << QString::number(id);
    QList<int> empresas, pessoasFisicas;
    // Type "F" is a natural person; any other value, NULL included, counts as a company.
    for (const QVariantList &l : c.Query(QStringLiteral("SELECT idPessoa, tipo FROM pessoas WHERE idPessoa IN (%1) "
                                                        "ORDER BY idPessoa")
                                             .arg(ids.join(',')))
                                     .Data)
        (l.value(1).toString() == QLatin1String("F") ? pessoasFisicas : empresas) << l.value(0).toInt();
    QList<QVariantList> cnaes, socios, senhas, aditivos;
    // Dates are counted back from the reference month and not from the clock, so they do not shift
    // with the day of the run.
    const QDate hoje = MesReferencia;
    for (int i = 0; i < IdsClientes.size(); ++i) {
        const int id = IdsClientes[i];
        // One primary activity and up to two secondary ones, all different.
        const int primeira = sorte(int(Cnaes.size()));
        // Takes 0 to 2 further entries right after the first, wrapping at the end: from position 7
        // with two more come 7, 0 and 1. They differ as long as Cnaes has three entries or more.
        // Only k = 0 is marked "S", and the k-th was added 1 + k years back.
        const int outras = sorte(3);
        for (int k = 0; k <= outras; ++k)
            cnaes << QVariantList{Cnaes[size_t((primeira + k) % int(Cnaes.size()))].Codigo, id, hoje.addYears(-1 - k),
                                  QVariant(), k == 0 ? "S" : "N"};
        // The bound is drawn anew at each test of the condition: s = 1 always passes, s = 2 passes
        // half the time and s = 3 never does. A client thus gets one or two passwords, numbered
        // from 1. Drawing the bound once beforehand would change the later random data.
        for (int s = 1; s <= 1 + sorte(2); ++s)
            senhas << QVariantList{id, s, s == 1 ? QStringLiteral("PREFEITURA") : QStringLiteral("SEFAZ"),
                                   Criptografar(QStringLiteral("Senha%1x%2").arg(id).arg(s), ChaveCripto, 2)};
    }
    // Companies have their capital split between two people of the office's records.
    if (pessoasFisicas.size() >= 2 && !empresas.isEmpty()) {
        QStringList idsEmpresas;
        for (int id : empresas)
            idsEmpresas << QString::number(id);
        // The capital must equal the two shares of 50000 written to socios below.
        c.Exec(QStringLiteral("UPDATE pessoas SET capital = 100000 WHERE idPessoa IN (%1)").arg(idsEmpresas.join(',')));
    }
    if (pessoasFisicas.size() >= 2)
        for (int i = 0; i < empresas.size(); ++i) {
            const int empresa = empresas[i];
            // Neighbouring positions, wrapping round: with three people, company 2 gets persons 2
            // and 0. At least two people are needed for the partners to differ.
            const int a = pessoasFisicas[i % pessoasFisicas.size()];
            const int b = pessoasFisicas[(i + 1) % pessoasFisicas.size()];
            for (int socio : {a, b})
                socios << QVariantList{empresa, socio, 50000, 50, 0, hoje.addYears(-2), QVariant(), "1", "1"};
            // Companies 0, 5, 10 and so on get an amendment, with i in its registration number:
            // company 5 has 20005.
            if (i % 5 == 0)
                aditivos << QVariantList{empresa, 1, QStringLiteral("ALTERACAO DO ENDERECO"), hoje.addMonths(-3),
                                         QStringLiteral("%1").arg(20000 + i)};
        }
    Inserir("cnaes_por_pessoa", {"idCnae", "idPessoa", "dtAdicao", "dtRemocao", "tipo"}, cnaes);
    Inserir("senhas", {"idPessoa", "idSenha", "descricao", "senha"}, senhas);
    if (!socios.isEmpty())
        Inserir("socios",
                {"idEmpresa", "idSocio", "vCapital", "pCapital", "prolabore", "dtAdicao", "dtRemocao", "administrador",
                 "respReceitaFederal"},
                socios);
    if (!aditivos.isEmpty())
        Inserir("aditivos", {"idEmpresa", "idAditivo", "descricao", "dtRegistro", "numeroRegistro"}, aditivos);
}

} // namespace fixture
