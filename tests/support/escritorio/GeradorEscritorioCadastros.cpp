// Operators, sectors and clients of the office fixture.
#include "GeradorEscritorio.h"

#include "Connection.h"
#include "Senhas.h"

#include <algorithm>
#include <array>

namespace fixture
{

namespace
{

// Remainder rule shared by CPF, CNPJ and most state registrations: r < 2
// gives 0, otherwise 11 - r.
int Modulo11(const QString &digitos, const QList<int> &pesos)
{
    // The number of weights decides how many leading digits are summed, so the text must have at
    // least that many.
    int soma = 0;
    for (qsizetype i = 0; i < pesos.size(); ++i)
        soma += digitos.at(i).digitValue() * pesos[i];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

QString Digitos(std::mt19937 &r, int n)
{
    std::uniform_int_distribution<int> d(0, 9);
    QString s;
    // The digits stay text, so leading zeros survive and the length is exactly n.
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + d(r));
    return s;
}

// Numbers whose digits are all the same pass the arithmetic but are refused.
bool Repetido(const QString &s)
{
    // The text must not be empty, because its first character is read.
    return s.count(s.at(0)) == s.size();
}

QString Cpf(std::mt19937 &r)
{
    QString s;
    do
        s = Digitos(r, 9);
    while (Repetido(s));
    // For 123456789 the weighted sum is 210, which leaves 1 modulo 11, so the first check digit is
    // 0.
    s += QChar(u'0' + Modulo11(s, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The second digit also covers the first, so the order of these two lines matters. 1234567890
    // sums to 255, which leaves 2 and gives 9: 12345678909.
    s += QChar(u'0' + Modulo11(s, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return s;
}

QString Cnpj(std::mt19937 &r)
{
    QString s;
    do
        s = Digitos(r, 8);
    while (Repetido(s));
    // These four digits are the branch number, 0001 being the usual one for a head office. The
    // root 12345678 sums to 222 and then 237, leaving 2 and 6, so the check digits are 9 and 5:
    // 12345678000195.
    s += QStringLiteral("0001");
    s += QChar(u'0' + Modulo11(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    s += QChar(u'0' + Modulo11(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return s;
}

// States whose registration is 9 digits with one check digit by weights 9..2
// and the remainder rule above, with the prefix their registrations carry.
struct Estado {
    const char *Uf;
    const char *Ibge; // first two digits of the state's city codes
    const char *Prefixo;
};
// The position matters: Clientes() favours index 0 and keeps its list of cities in this same
// order.
constexpr std::array<Estado, 6> kEstados = {{{"CE", "23", "06"},
                                             {"PI", "22", "19"},
                                             {"PB", "25", "16"},
                                             {"MA", "21", "12"},
                                             {"SE", "28", "27"},
                                             {"SC", "42", "25"}}};

QString InscricaoEstadual(std::mt19937 &r, const Estado &e)
{
    // Two prefix digits and six random ones make the eight that the weights cover. 06123456 sums
    // to 125, which leaves 4, so the check digit is 7 and the registration 061234567.
    QString s = QString::fromLatin1(e.Prefixo) + Digitos(r, 6);
    s += QChar(u'0' + Modulo11(s, {9, 8, 7, 6, 5, 4, 3, 2}));
    return s;
}

const QStringList kNomes = {"ANA",    "BRUNO", "CARLA",  "DIEGO",   "ELISA", "FABIO",  "GABRIELA",
                            "HUGO",   "IARA",  "JOAO",   "KELLY",   "LUCAS", "MARIA",  "NATALIA",
                            "OTAVIO", "PAULA", "RAFAEL", "SABRINA", "TIAGO", "VANESSA"};
const QStringList kSobrenomes = {"SILVA", "SOUSA",   "OLIVEIRA", "PEREIRA", "LIMA",    "CARVALHO", "ALMEIDA",
                                 "COSTA", "RIBEIRO", "MARTINS",  "ARAUJO",  "BARBOSA", "MENDES",   "CAVALCANTE"};
const QStringList kRamos = {"COMERCIAL", "DISTRIBUIDORA", "CONFECCOES",  "MERCADINHO", "PADARIA",
                            "FARMACIA",  "CONSTRUTORA",   "TRANSPORTES", "AUTO PECAS", "RESTAURANTE"};
const QStringList kSufixos = {"LTDA", "ME", "EIRELI", "S/A", "EPP"};
const QStringList kBairros = {"CENTRO", "ALDEOTA", "MEIRELES", "FATIMA", "BENFICA", "MONTESE", "PARANGABA"};

template <typename T> const T &Um(std::mt19937 &r, const QList<T> &lista)
{
    // Both bounds of the distribution are inclusive, hence size - 1. The list must not be empty,
    // and the result is a reference into it.
    return lista[std::uniform_int_distribution<qsizetype>(0, lista.size() - 1)(r)];
}

int Proximo(data::Connection &c, const QString &tabela, const QString &chave)
{
    // An empty table gives 1, a highest key of 12 gives 13. Callers count on from there in memory,
    // so nothing else may add rows to the table before they insert theirs.
    return c.Scalar(QStringLiteral("SELECT COALESCE(MAX(`%1`), 0) + 1 FROM `%2`").arg(chave, tabela)).toInt();
}

} // namespace

const QString SenhaOperadores = QStringLiteral("Senha.2024");

void GeradorEscritorio::Operadores()
{
    data::Connection &c = m_c;
    // Hashed once and stored for every operator, as they all share one password.
    const QString hash = acesso::HashSenha(SenhaOperadores);

    // Two profiles, each granting the registry's menu entries.
    int id = Proximo(c, QStringLiteral("acesso_operadores"), QStringLiteral("idOperador"));
    // The declarators are evaluated in order, so on an empty table the profiles get 1 and 2 and
    // the first operator 3. Profiles live in the operators' table too, with tipo P and no login.
    const int perfilFiscal = id++, perfilPessoal = id++;
    QList<QVariantList> operadores = {
        {perfilFiscal, QStringLiteral("PERFIL FISCAL"), QVariant(), QVariant(), 0, QStringLiteral("P"), 0, 0, 0},
        {perfilPessoal, QStringLiteral("PERFIL PESSOAL"), QVariant(), QVariant(), 0, QStringLiteral("P"), 0, 0, 0}};
    IdsOperadores.clear();
    for (int i = 0; i < m_t.Operadores; ++i) {
        // The step of 3 has no common factor with the 14 surnames, so all of them are used, and a
        // full name repeats only after 140 operators.
        const QString nome = kNomes[i % kNomes.size()] + QLatin1Char(' ') + kSobrenomes[(i * 3) % kSobrenomes.size()];
        // The login comes from the key, not from i, so operators added to a filled table don't
        // collide with earlier ones of this pattern: key 3 gives op0003.
        const QString login = QStringLiteral("op%1").arg(id, 4, 10, QLatin1Char('0'));
        operadores.append(
            {id, nome.left(30), login, hash, 0, QStringLiteral("U"), i % 2 ? perfilPessoal : perfilFiscal, 0, 0});
        IdsOperadores << id++;
    }
    Inserir(QStringLiteral("acesso_operadores"),
            {"idOperador", "nomeExibicao", "login", "senha", "operadorMaster", "tipo", "idGrupoOperadores", "status",
             "userExpired"},
            operadores);

    QList<QVariantList> direitos;
    for (const char *menu : {"Pessoas1", "Cnaes1", "Impostos1", "RegimesFiscais1", "Setores1", "Feriados1"})
        for (int perfil : {perfilFiscal, perfilPessoal})
            direitos.append({perfil, QStringLiteral("LRVT"), QString::fromLatin1(menu), QString()});
    Inserir(QStringLiteral("acesso_menu"), {"idOperador", "modulo", "menu", "keyForm"}, direitos);

    // Sectors: the first is fiscal, the second personnel, then auditing
    // (fiscal too) and a sector of no protocol kind; more repeat the cycle.
    static const QStringList kSetores = {"Fiscal", "Pessoal", "Auditoria", "Contabil"};
    int idSetor = Proximo(c, QStringLiteral("setores"), QStringLiteral("idSetor"));
    QList<QVariantList> setores;
    IdsSetores.clear();
    // At least one sector is made whatever the size asks for, because SetorDoOperador divides by
    // their number.
    for (int i = 0; i < std::max(1, m_t.Setores); ++i) {
        QString nome = kSetores[i % kSetores.size()];
        // The fifth sector (i = 4) becomes "Fiscal 2", the ninth "Fiscal 3".
        if (i >= kSetores.size())
            nome += QLatin1Char(' ') + QString::number(i / kSetores.size() + 1);
        setores.append({idSetor, nome});
        IdsSetores << idSetor++;
    }
    Inserir(QStringLiteral("setores"), {"idSetor", "nome"}, setores);

    QList<QVariantList> porOperador;
    for (qsizetype i = 0; i < IdsOperadores.size(); ++i)
        porOperador.append({IdsOperadores[i], SetorDoOperador(int(i)), QVariant(), 1});
    Inserir(QStringLiteral("setores_por_operador"), {"idOperador", "idSetor", "idPessoa", "processos"}, porOperador);
    c.Commit();
}

int GeradorEscritorio::SetorDoOperador(int i) const
{
    // With four sectors, operator 5 works in the second one, index 1. Operadores() must have
    // filled IdsSetores before this is called.
    return IdsSetores[i % IdsSetores.size()];
}

void GeradorEscritorio::Clientes()
{
    data::Connection &c = m_c;
    std::mt19937 &r = m_aleatorio;

    int idClassificacao = Proximo(c, QStringLiteral("classificacao"), QStringLiteral("idClassificacao"));
    IdsClassificacoes = {idClassificacao, idClassificacao + 1, idClassificacao + 2};
    // Colours are blue-green-red integers: dark blue on light yellow, white on
    // green, and one without colours.
    Inserir(QStringLiteral("classificacao"), {"idClassificacao", "descricao", "corLetra", "corRealce"},
            {{idClassificacao, QStringLiteral("OURO"), 0x800000, 0xC0FFFF},
             {idClassificacao + 1, QStringLiteral("PRATA"), 0xFFFFFF, 0x008000},
             {idClassificacao + 2, QStringLiteral("COMUM"), QVariant(), QVariant()}});

    // A few cities of each state, read from the schema's own seed.
    QList<QList<QString>> cidades;
    for (const Estado &e : kEstados) {
        QList<QString> codigos;
        const data::Rows linhas =
            c.Query(QStringLiteral("SELECT codCidade FROM cidades WHERE codCidade LIKE '%1%' ORDER BY codCidade "
                                   "LIMIT 5")
                        .arg(QLatin1String(e.Ibge)));
        for (const QVariantList &l : linhas.Data)
            codigos << l[0].toString();
        // Added even when the query found nothing, so that the index still matches kEstados.
        cidades << codigos;
    }

    // Repetition is the weight: A is drawn 7 times in 13, each other status once in 13.
    static const QStringList kStatus = {"A", "A", "A", "A", "A", "A", "A", "E", "I", "S", "P", "B", "D"};
    static const QList<QVariant> kRiscos = {QVariant(), QStringLiteral("B"), QStringLiteral("M"), QStringLiteral("A")};
    std::uniform_int_distribution<int> cem(0, 99);
    std::uniform_int_distribution<int> dias(0, 20 * 365);
    const QDate inicio(2004, 1, 1);

    int idPessoa = Proximo(c, QStringLiteral("pessoas"), QStringLiteral("idPessoa"));
    IdsClientes.clear();
    QList<QVariantList> pessoas;
    pessoas.reserve(m_t.Clientes);
    for (int i = 0; i < m_t.Clientes; ++i) {
        // Kinds J, F, C, D in about 60/25/8/7 per cent; the first four cover all.
        const int sorte = cem(r);
        const QChar tipo = i < 4        ? QStringLiteral("JFCD").at(i)
                           : sorte < 60 ? u'J'
                           : sorte < 85 ? u'F'
                           : sorte < 93 ? u'C'
                                        : u'D';
        // Estados index 0 (CE) takes about 70 per cent of the clients.
        const qsizetype uf = cem(r) < 70 ? 0 : 1 + cem(r) % (kEstados.size() - 1);
        // Um must not get an empty list, so a state without stored cities leaves the code empty,
        // and it is written as NULL below.
        const QString codCidade = cidades[uf].isEmpty() ? QString() : Um(r, cidades[uf]);
        QString razao, fantasia, documento, rgIe;
        // Only kind J has a company name, a CNPJ and a state registration, the last missing in
        // about 15 per cent. The other kinds get a CPF and ten random digits. The running number i
        // + 1 keeps the names distinct.
        if (tipo == u'J') {
            razao =
                QStringLiteral("%1 %2 %3 %4").arg(Um(r, kRamos), Um(r, kSobrenomes)).arg(i + 1).arg(Um(r, kSufixos));
            fantasia = Um(r, kRamos) + QLatin1Char(' ') + Um(r, kSobrenomes);
            documento = Cnpj(r);
            rgIe = cem(r) < 15 ? QString() : InscricaoEstadual(r, kEstados[uf]);
        } else {
            razao = QStringLiteral("%1 %2 %3 %4").arg(Um(r, kNomes), Um(r, kSobrenomes), Um(r, kSobrenomes)).arg(i + 1);
            documento = Cpf(r);
            rgIe = Digitos(r, 10);
        }
        // Most are clients; the rest suppliers, employees or accredited firms.
        const int papel = i < 4 ? 0 : cem(r) < m_t.PorCentoClientes ? 0 : 1 + cem(r) % 3;
        const QString status = i < 4 ? QStringLiteral("A") : Um(r, kStatus);
        const QDate entrada = inicio.addDays(dias(r));
        const QVariant classificacao = cem(r) < 40 ? QVariant(IdsClassificacoes[cem(r) % 3]) : QVariant();
        // The values must stay in the order of the column list given to Inserir below. papel sets
        // exactly one of the four role flags to S, and only status D gets a leaving date, 365 days
        // after entry. The braces fix the order of the draws, so moving a value that draws changes
        // what a seed produces.
        pessoas.append(
            {idPessoa,
             QString(tipo),
             papel == 0 ? QStringLiteral("S") : QStringLiteral("N"),
             papel == 1 ? QStringLiteral("S") : QStringLiteral("N"),
             papel == 2 ? QStringLiteral("S") : QStringLiteral("N"),
             papel == 3 ? QStringLiteral("S") : QStringLiteral("N"),
             status,
             classificacao,
             razao.left(45),
             fantasia.isEmpty() ? QVariant() : QVariant(fantasia.left(45)),
             documento,
             rgIe.isEmpty() ? QVariant() : QVariant(rgIe),
             codCidade.isEmpty() ? QVariant() : QVariant(codCidade),
             Um(r, kBairros),
             QStringLiteral("RUA %1").arg(Um(r, kSobrenomes)),
             QString::number(1 + cem(r) * 17),
             QStringLiteral("60%1").arg(Digitos(r, 6)),
             QStringLiteral("85%1").arg(Digitos(r, 8)),
             QStringLiteral("%1@exemplo.com.br").arg(i + 1),
             entrada,
             tipo == u'J' ? QVariant(entrada.addDays(-cem(r) * 30)) : QVariant(QDate(1960, 1, 1).addDays(dias(r))),
             status == QLatin1String("D") ? QVariant(entrada.addDays(365)) : QVariant(),
             kRiscos[cem(r) % kRiscos.size()]});
        // Everyone generated goes into this list, whatever the role, so index i stays in step with
        // the running number.
        IdsClientes << idPessoa++;
    }
    Inserir(QStringLiteral("pessoas"), {"idPessoa",      "tipo",          "tpCliente",  "tpFornecedor",
                                        "tpFuncionario", "tpCredenciada", "status",     "idClassificacao",
                                        "razaoSocial",   "nomeFantasia",  "cpfCnpj",    "rgIe",
                                        "codCidade",     "bairro",        "logradouro", "numero",
                                        "cep",           "tel",           "email",      "dtEntrada",
                                        "dtNascimento",  "dtSaida",       "grauRisco"},
            pessoas);

    // Responsible employees: one or two per client, each in the sector of the
    // operator; every tenth client has none. Operator 0 is responsible for
    // every client it is drawn for first, so it always has some.
    QList<QVariantList> responsaveis;
    const int nOps = int(IdsOperadores.size());
    // Without operators the loop is skipped, which also keeps the modulo below from dividing by
    // zero.
    for (int i = 0; nOps > 0 && i < int(IdsClientes.size()); ++i) {
        if (i % 10 == 9)
            continue;
        const int a = i % nOps;
        responsaveis.append({IdsClientes[i], SetorDoOperador(a), IdsOperadores[a]});
        // With eight operators, client 1 gets operator 1 and operator 10 % 8 = 2. With three, b
        // equals a for each client, and the test below keeps the same row from being written
        // twice.
        const int b = (i * 7 + 3) % nOps;
        if (b != a)
            responsaveis.append({IdsClientes[i], SetorDoOperador(b), IdsOperadores[b]});
    }
    Inserir(QStringLiteral("setores_por_pessoa"), {"idPessoa", "idSetor", "idFuncionario"}, responsaveis);
    c.Commit();
}

void GeradorEscritorio::ResponsavelPorTodos(int i)
{
    QStringList ids;
    for (int id : IdsClientes)
        ids << QString::number(id);
    // An empty IN () list is a syntax error on the server.
    if (ids.isEmpty())
        return;
    // The NOT EXISTS looks at the employee and not the sector, so a client already assigned to
    // this operator is passed over and a second call adds nothing. i must be a valid index of
    // IdsOperadores.
    m_c.Exec(QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) "
                            "SELECT p.idPessoa, :setor, :operador FROM pessoas p WHERE p.idPessoa IN (%1) AND NOT "
                            "EXISTS (SELECT 1 FROM setores_por_pessoa s WHERE s.idPessoa = p.idPessoa AND "
                            "s.idFuncionario = :operador)")
                 .arg(ids.join(QLatin1Char(','))),
             {{QStringLiteral("setor"), SetorDoOperador(i)}, {QStringLiteral("operador"), IdsOperadores[i]}});
    m_c.Commit();
}

void GeradorEscritorio::FaixasDePreco(int SemFaixa)
{
    const int id = Proximo(m_c, QStringLiteral("faixa_preco"), QStringLiteral("idFaixaPreco"));
    IdsFaixasPreco = {id, id + 1, id + 2};
    // Kept as text so that the band's row and the contract value below are worked out from the
    // very same digits.
    const QList<QVariant> percentuais = {QStringLiteral("33.3333"), QStringLiteral("50"), QStringLiteral("100")};
    Inserir(QStringLiteral("faixa_preco"), {"idFaixaPreco", "descricao", "percentual"},
            {{id, QStringLiteral("UM TERCO"), percentuais[0]},
             {id + 1, QStringLiteral("METADE"), percentuais[1]},
             {id + 2, QStringLiteral("INTEGRAL"), percentuais[2]}});
    // With 40 clients and SemFaixa 4, the first 36 share the bands, 12 in each, and the last four
    // go without. A SemFaixa above the number of clients leaves them all without a band.
    const int comFaixa = std::max(0, int(IdsClientes.size()) - SemFaixa);
    for (int f = 0; f < 3; ++f) {
        QStringList ids;
        // Starting at f in steps of 3 deals the clients out in turn: 0, 3, 6 to the first band, 1,
        // 4, 7 to the second.
        for (int i = f; i < comFaixa; i += 3)
            ids << QString::number(IdsClientes[i]);
        // The values come to 333.333, 500 and 1000 before the column's own rounding. With fewer
        // than three clients in bands a list can be empty, and its update is skipped.
        if (!ids.isEmpty())
            m_c.Exec(QStringLiteral("UPDATE pessoas SET idFaixaPreco = %1, contratoValor = 1000 * %2 / 100 WHERE "
                                    "idPessoa IN (%3)")
                         .arg(IdsFaixasPreco[f])
                         .arg(percentuais[f].toString(), ids.join(QLatin1Char(','))));
    }
    QStringList semFaixa;
    // Only the contract value is written for these; idFaixaPreco keeps what the row already had.
    for (int i = comFaixa; i < int(IdsClientes.size()); ++i)
        semFaixa << QString::number(IdsClientes[i]);
    if (!semFaixa.isEmpty())
        m_c.Exec(QStringLiteral("UPDATE pessoas SET contratoValor = 800 WHERE idPessoa IN (%1)")
                     .arg(semFaixa.join(QLatin1Char(','))));
    m_c.Commit();
}

} // namespace fixture
