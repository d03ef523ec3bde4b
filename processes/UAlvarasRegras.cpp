// The permits view's rules: the cell texts, the counters, the statement and
// the table the grid shows.
#include "ufrmAlvaras.h"

#include "Connection.h"
#include "Field.h"

#include <QColor>
#include <QLocale>
#include <algorithm>

namespace
{

const QString Sim = QStringLiteral("SIM");
const QString Nao = QStringLiteral("NÃO");
// Indexed by the permit kind, as are titulos and the Alvaras slots of a row, so their order must
// agree. These forms have no accents because they become part of column names such as
// DtValidadeVigilancia, which Coluna finds by exact match.
const char *const NomesTipo[QtdAlvaras] = {"Bombeiro", "Vigilancia", "AMA", "SEMACE", "IBAMA", "Prefeitura"};

QString NomeTipo(int Tipo)
{
    return QString::fromLatin1(NomesTipo[Tipo]);
}

// NULL and text that is not a number both give Padrao, so a missing flag can be told from a stored
// 0, which means yes in these columns.
int Inteiro(const QVariant &v, int Padrao)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    return v.isNull() || !ok ? Padrao : n;
}

QString Data(const QDate &d)
{
    // Year, month and day in quotes: a form MySQL reads whatever the workstation's locale.
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString Alias(int Tipo)
{
    // Kind 2 gives a2. The alias without a number, a, belongs to the join that brings the permits
    // of all kinds.
    return QStringLiteral("a%1").arg(Tipo);
}

// The conditions of the client filters and of the chosen kind, joined by AND.
QString Condicoes(const TFiltroAlvaras &f, data::Connection &c)
{
    // Each client filter below adds a condition when it is set; an empty text or an id of zero or
    // less leaves it out.
    QStringList w{QStringLiteral("p.tpCliente = 'S'")};
    if (!f.Tipo.isEmpty())
        w << QStringLiteral("p.tipo = ") + c.Quote(f.Tipo);
    if (!f.Status.isEmpty())
        w << QStringLiteral("p.status = ") + c.Quote(f.Status);
    if (f.IdPessoa > 0)
        w << QStringLiteral("p.idPessoa = %1").arg(f.IdPessoa);
    if (!f.CodCidade.isEmpty())
        w << QStringLiteral("p.codCidade = ") + c.Quote(f.CodCidade);
    if (f.Responsavel > 0)
        w << QStringLiteral("p.idFuncionarioAlvara = %1").arg(f.Responsavel);
    // Without a chosen kind the filters in this block are ignored. The numbered alias can be used
    // here because SQLAlvaras adds its join under the same test.
    if (f.Alvara >= 0 && f.Alvara < QtdAlvaras) {
        const QString a = Alias(f.Alvara);
        // A client without this permit has NULL here and is treated as status 1, the value
        // LerAlvaras also gives a NULL status.
        const QString status = QStringLiteral("IFNULL(%1.status, 1)").arg(a);
        // An empty expiry date counts as expired ten days ago: never valid.
        const QString validade = QStringLiteral("IFNULL(%1.dtValidade, %2)").arg(a, Data(f.Hoje.addDays(-10)));
        if (f.Comunicado == 1)
            w << QStringLiteral("IFNULL(%1.comunicado, 1) = 0").arg(a);
        else if (f.Comunicado == 2)
            w << QStringLiteral("IFNULL(%1.comunicado, 1) <> 0").arg(a);
        // Follows TextoAlvara: 1 selects SIM, 2 selects NÃO and 3 a nonzero status. For
        // taPrefeitura a nonzero status also shows NÃO, so 2 takes it in through the added OR; for
        // the other kinds it shows ISENTO and stays out. A permit expiring on Hoje falls under 1.
        if (f.Situacao == 1)
            w << QStringLiteral("(%1 = 0 AND %2 >= %3)").arg(status, validade, Data(f.Hoje));
        else if (f.Situacao == 2)
            w << QStringLiteral("((%1 = 0 AND %2 < %3)%4)")
                     .arg(status, validade, Data(f.Hoje),
                          f.Alvara == taPrefeitura ? QStringLiteral(" OR %1 <> 0").arg(status) : QString());
        else if (f.Situacao == 3)
            w << status + QStringLiteral(" <> 0");
        if (f.Pendencia > 0)
            w << QStringLiteral("p.idPessoa IN (SELECT pa.idPessoa FROM alvaras pa JOIN alvaras_pendencias pp ON "
                                "pp.idAlvara = pa.idAlvara WHERE pp.idPendenciaBase = %1)")
                     .arg(f.Pendencia);
    }
    return QStringLiteral("WHERE ") + w.join(QStringLiteral("\n  AND "));
}

// A second join on alvaras, used to choose the clients while alias a still brings their permits of
// all kinds; filtering on a itself would drop the other kinds' rows. It is a LEFT JOIN so that
// clients without this permit remain and the IFNULL defaults can judge them.
QString JuntarAlvara(int Tipo)
{
    return QStringLiteral("LEFT JOIN alvaras %1 ON %1.idPessoa = p.idPessoa AND %1.tipoAlvara = %2")
        .arg(Alias(Tipo))
        .arg(Tipo);
}

// A visible column: its field, its kind (-1 for the client's columns) and its value.
struct Coluna {
    // Nome is the key used by NomeColuna, Coluna and the colouring; headerData also shows it as
    // the heading when Titulo is empty.
    QString Nome, Titulo;
    data::FieldType Tipo;
    // The length of a text column; 0 for the other types.
    int Tamanho;
    int Alvara;
    // Computes the cell from a row and the reference day. A null QVariant is an empty cell, which
    // Menor puts first.
    std::function<QVariant(const TLinhaAlvaras &, const QDate &)> Valor;
};

// Builds the plan in display order: six client columns, then a block for each kind. data() leaves
// plan positions below 6 uncoloured, so a client column added here must move that limit too. A
// plain kind has 5 columns (notice, status, three dates), taAMA 6 and taPrefeitura 10.
QList<Coluna> Colunas()
{
    using data::FieldType;
    QList<Coluna> c{
        {QStringLiteral("ID"), {}, FieldType::LargeInt, 0, -1, [](auto &l, auto &) { return QVariant(l.Id); }},
        {QStringLiteral("Razão Social"),
         {},
         FieldType::String,
         45,
         -1,
         [](auto &l, auto &) { return QVariant(l.RazaoSocial); }},
        {QStringLiteral("CPF/CNPJ"),
         {},
         FieldType::String,
         18,
         -1,
         [](auto &l, auto &) { return QVariant(l.CpfCnpj); }},
        {QStringLiteral("Rensposável"),
         {},
         FieldType::String,
         30,
         -1,
         [](auto &l, auto &) { return QVariant(l.Responsavel); }},
        {QStringLiteral("Ins. Municipal"),
         {},
         FieldType::String,
         15,
         -1,
         [](auto &l, auto &) { return QVariant(l.InsMunicipal); }},
        {QStringLiteral("Área"),
         {},
         FieldType::Float,
         0,
         -1,
         [](auto &l, auto &) { return l.Area.isNull() ? QVariant() : QVariant(l.Area.toDouble()); }},
    };
    const char *titulos[QtdAlvaras] = {"Bombeiro", "Vigilância", "AMA", "SEMACE", "IBAMA", "Prefeitura"};
    // Takes a pointer to the date member, so one function serves all three dates of a kind. An
    // invalid date becomes a null value and not an invalid QDate, so the cell is empty and sorts
    // with the nulls.
    const auto data = [](int t, QDate TAlvara::*campo) {
        return [t, campo](const TLinhaAlvaras &l, const QDate &) {
            const QDate d = l.Alvaras[size_t(t)].*campo;
            return d.isValid() ? QVariant(d) : QVariant();
        };
    };
    const auto datas = [&](int t) {
        const QString n = NomeTipo(t);
        c << Coluna{QStringLiteral("DtProtocolo") + n, {}, FieldType::Date, 0, t, data(t, &TAlvara::DtProtocolo)}
          << Coluna{QStringLiteral("DtEmissao") + n, {}, FieldType::Date, 0, t, data(t, &TAlvara::DtEmissao)}
          << Coluna{QStringLiteral("DtValidade") + n, {}, FieldType::Date, 0, t, data(t, &TAlvara::DtValidade)};
    };
    const auto texto = [](const QString &nome, const QString &titulo, int t,
                          std::function<QString(const TLinhaAlvaras &, const QDate &)> f) {
        return Coluna{nome, titulo, FieldType::String,
                      40,   t,      [f](const TLinhaAlvaras &l, const QDate &h) { return QVariant(f(l, h)); }};
    };
    // The lambdas capture t by value because they live on in the static plan after this loop has
    // ended.
    for (int t = 0; t < QtdAlvaras; ++t) {
        const QString n = NomeTipo(t);
        c << texto(QStringLiteral("Comunicado") + n, {}, t,
                   [t](auto &l, auto &) { return TextoComunicado(l.Alvaras[size_t(t)]); });
        // taPrefeitura puts six columns of its own between the notice and the dates, its status
        // among them; the continue skips the common status column, which would add alvPrefeitura a
        // second time.
        if (t == taPrefeitura) {
            c << texto(QStringLiteral("DeclaInatividade"), QStringLiteral("Declaração Inatividade"), t,
                       [](auto &l, auto &) { return TextoSimNao(l.DeclaracaoInatividade); })
              << texto(QStringLiteral("alvIsencaoTaxa"), QStringLiteral("Isenção - Taxa"), t,
                       [](auto &l, auto &) { return TextoSimNao(l.IsencaoTaxa); })
              << Coluna{QStringLiteral("DtProtocoloInsencaoPrefeitura"),
                        {},
                        FieldType::Date,
                        0,
                        t,
                        [](auto &l, auto &) {
                            return l.DtProtocoloIsencao.isValid() ? QVariant(l.DtProtocoloIsencao) : QVariant();
                        }}
              << texto(QStringLiteral("StatusIsencao"), QStringLiteral("Situação"), t,
                       [](auto &l, auto &) { return TextoStatusIsencao(l.StatusIsencao); })
              << texto(QStringLiteral("alvPrefeitura"), QStringLiteral("Prefeitura"), t,
                       [](auto &l, auto &h) { return TextoAlvara(l, taPrefeitura, h); })
              << texto(QStringLiteral("TermTRC"), QStringLiteral("Termo TRC"), t,
                       [](auto &l, auto &) { return TextoSimNao(l.TermoTRC); });
            datas(t);
            continue;
        }
        c << texto(QStringLiteral("alv") + n, QString::fromUtf8(titulos[t]), t,
                   [t](auto &l, auto &h) { return TextoAlvara(l, t, h); });
        if (t == taAMA)
            c << texto(QStringLiteral("TipoLicenca"), QStringLiteral("Licença"), t,
                       [](auto &l, auto &) { return TextoLicenca(l); });
        datas(t);
    }
    return c;
}

} // namespace

// The last day still counts: a permit expiring on Hoje is valid, one that expired the day before
// is not, nor is one without a date. Status is not looked at, so callers test it themselves.
bool AlvaraValido(const TAlvara &a, const QDate &Hoje)
{
    return a.DtValidade.isValid() && a.DtValidade >= Hoje;
}

// Status is decided before the date: a nonzero one gives ISENTO even when the expiry date has
// passed, or NÃO for taPrefeitura, whatever its expiry date.
QString TextoAlvara(const TLinhaAlvaras &l, int Tipo, const QDate &Hoje)
{
    const TAlvara &a = l.Alvaras[size_t(Tipo)];
    if (a.Status != 0)
        return Tipo == taPrefeitura ? Nao : QStringLiteral("ISENTO");
    return AlvaraValido(a, Hoje) ? Sim : Nao;
}

QString TextoComunicado(const TAlvara &a)
{
    return TextoSimNao(a.Comunicado);
}

// LicencaAMA is a position in this list, 0 to 5, and LerAlvaras gives -1 when none is stored.
// Outside that range, or with a nonzero status, the cell stays empty. A licence added to the list
// needs the upper limit raised.
QString TextoLicenca(const TLinhaAlvaras &l)
{
    static const char *const licencas[] = {"Licença Prévia",
                                           "Licença Instalação",
                                           "Licença de Operação/Renovação",
                                           "Licença de Operação/Regularização",
                                           "Declaração de Isenção",
                                           "Licença Mineração"};
    if (l.Alvaras[taAMA].Status != 0 || l.LicencaAMA < 0 || l.LicencaAMA > 5)
        return {};
    return QString::fromUtf8(licencas[l.LicencaAMA]);
}

// The flags run opposite to a C++ bool: 0 is yes and anything else no, so the 1 that LerAlvaras
// puts in place of NULL shows NÃO.
QString TextoSimNao(int Valor)
{
    return Valor == 0 ? Sim : Nao;
}

// LerAlvaras turns NULL into 2, which shows as an empty cell and which Contar adds to neither
// Deferido nor Indeferido.
QString TextoStatusIsencao(int Valor)
{
    if (Valor == 0)
        return QStringLiteral("DEFERIDO");
    if (Valor == 1)
        return QStringLiteral("INDEFERIDO");
    return {};
}

// Adds one client to the totals: Empresas grows once per call, the permit counters for each kind
// looked at, where a negative Tipo means all kinds. Sim and Nao are counters of this type here and
// hide the file's texts of the same names.
void TContadoresAlvaras::Contar(const TLinhaAlvaras &l, int Tipo, const QDate &Hoje)
{
    ++Empresas;
    for (int t = 0; t < QtdAlvaras; ++t) {
        if (Tipo >= 0 && Tipo != t)
            continue;
        const size_t k = size_t(t);
        const TAlvara &a = l.Alvaras[k];
        ++(a.Comunicado == 0 ? ComunicadoSim : ComunicadoNao)[k];
        Pendencias[k] += l.Pendencias[k];
        if (t == taPrefeitura) {
            ++(l.IsencaoTaxa == 0 ? IsencaoTaxaSim : IsencaoTaxaNao);
            if (l.StatusIsencao == 0)
                ++Deferido;
            else if (l.StatusIsencao == 1)
                ++Indeferido;
            // As in TextoAlvara, a nonzero status of taPrefeitura goes to Nao and not to Isento.
            // Status 1 with a future expiry date adds to Nao here, but to Isento for another kind.
            ++(a.Status == 0 && AlvaraValido(a, Hoje) ? Sim : Nao)[k];
        } else if (a.Status != 0) {
            ++Isento[k];
        } else {
            ++(AlvaraValido(a, Hoje) ? Sim : Nao)[k];
        }
    }
}

// LerAlvaras reads the columns by position, from ID at 0 to Pendencias at 18, so a column added or
// moved in this SELECT has to be matched there.
QString SQLAlvaras(const TFiltroAlvaras &f, data::Connection &Conexao)
{
    // One row per permit of each client (one row with empty permit columns
    // when it has none), in client order: the permits are read once and
    // spread over the kinds' columns as the rows are read.
    QStringList s{QStringLiteral("SELECT p.idPessoa AS ID, p.razaoSocial, p.cpfCnpj, ao.nomeExibicao, p.im, "
                                 "p.areaAlvara,"),
                  QStringLiteral("  a.tipoAlvara, a.comunicado, a.status, a.dtProtocolo, a.dtEmissao, a.dtValidade, "
                                 "a.tipoLicenca, a.declaracaoInatividade, a.pedidoIsencao, a.termoTRC, "
                                 "a.dtProtocoloIsencao, a.statusIsencao,"),
                  QStringLiteral("  pc.Pendencias"), QStringLiteral("FROM pessoas p"),
                  QStringLiteral("LEFT JOIN acesso_operadores ao ON ao.idOperador = p.idFuncionarioAlvara"),
                  QStringLiteral("LEFT JOIN alvaras a ON a.idPessoa = p.idPessoa"),
                  // counted once for all permits: cheaper than a count per permit row
                  QStringLiteral("LEFT JOIN (SELECT idAlvara, COUNT(*) AS Pendencias FROM alvaras_pendencias GROUP BY "
                                 "idAlvara) pc ON pc.idAlvara = a.idAlvara")};
    // The join has to stand before the WHERE that Condicoes returns, whose conditions use its
    // alias.
    if (f.Alvara >= 0 && f.Alvara < QtdAlvaras)
        s << JuntarAlvara(f.Alvara);
    // LerAlvaras depends on this order: it compares a row's client only with the last line it
    // made.
    s << Condicoes(f, Conexao) << QStringLiteral("ORDER BY p.idPessoa");
    return s.join(QLatin1Char('\n'));
}

// Folds the rows into one line per client: an id that differs from the last line's starts a new
// line, and the permit goes into the slot of its kind. Two rows of client 7 with kinds 0 and 2
// give one line with two slots filled. Unsorted rows would make the same client appear more than
// once.
QList<TLinhaAlvaras> LerAlvaras(const data::Rows &r)
{
    QList<TLinhaAlvaras> linhas;
    for (const QVariantList &v : r.Data) {
        const qint64 id = v.value(0).toLongLong();
        if (linhas.isEmpty() || linhas.last().Id != id) {
            TLinhaAlvaras l;
            l.Id = id;
            l.RazaoSocial = v.value(1).toString();
            l.CpfCnpj = v.value(2).toString();
            l.Responsavel = v.value(3).toString();
            l.InsMunicipal = v.value(4).toString();
            l.Area = v.value(5);
            linhas << l;
        }
        // A client without permits has NULL here, read as -1. Its line has already been added, so
        // it stays in the list with the slots as they were created.
        const int tipo = Inteiro(v.value(6), -1);
        if (tipo < 0 || tipo >= QtdAlvaras)
            continue;
        TLinhaAlvaras &l = linhas.last();
        TAlvara &a = l.Alvaras[size_t(tipo)];
        a.Comunicado = Inteiro(v.value(7), 1);
        a.Status = Inteiro(v.value(8), 1);
        a.DtProtocolo = v.value(9).toDate();
        a.DtEmissao = v.value(10).toDate();
        a.DtValidade = v.value(11).toDate();
        // A permit with nothing pending has NULL in this column, which toInt reads as 0.
        l.Pendencias[size_t(tipo)] += v.value(18).toInt();
        // These columns come with each permit row but are taken only from the kind they belong to,
        // so another kind's row cannot overwrite them.
        if (tipo == taAMA)
            l.LicencaAMA = Inteiro(v.value(12), -1);
        if (tipo == taPrefeitura) {
            l.DeclaracaoInatividade = Inteiro(v.value(13), 1);
            l.IsencaoTaxa = Inteiro(v.value(14), 1);
            l.TermoTRC = Inteiro(v.value(15), 1);
            l.DtProtocoloIsencao = v.value(16).toDate();
            l.StatusIsencao = Inteiro(v.value(17), 2);
        }
    }
    return linhas;
}

TContadoresAlvaras ContarAlvaras(const QList<TLinhaAlvaras> &Linhas, int Tipo, const QDate &Hoje)
{
    TContadoresAlvaras contagem;
    for (const TLinhaAlvaras &l : Linhas)
        contagem.Contar(l, Tipo, Hoje);
    return contagem;
}

namespace
{

// Built at first use and unchanged afterwards, so the positions kept in m_colunas stay valid.
const QList<Coluna> &Plano()
{
    static const QList<Coluna> colunas = Colunas();
    return colunas;
}

// The alpha part can be left out: a QColor made from a QRgb is opaque.
constexpr QRgb Verde = 0x00D500, Vermelho = 0xFF4A4A, Amarelo = 0xF2F200, Cinza = 0x2A2A2A;

// Empty values first; dates, numbers and texts each in their own order.
bool Menor(const QVariant &a, const QVariant &b)
{
    // Two nulls count as equal, because std::stable_sort needs a strict order in which neither
    // comes before the other.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (a.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    if (a.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    return a.toDouble() < b.toDouble();
}

} // namespace

TModeloAlvaras::TModeloAlvaras(QObject *parent) : QAbstractTableModel(parent)
{
    // An empty load with no kind chosen gives the view its full set of columns and headings before
    // any data arrives.
    Carregar({}, -1, QDate::currentDate());
}

// m_colunas maps visible columns to plan positions: the client's columns in any case, a permit
// column when Tipo is negative or its own kind. With taAMA chosen, 6 + 6 = 12 columns show. The
// rows keep the order they come in, so m_ordem goes back to -1, no sorted column.
void TModeloAlvaras::Carregar(QList<TLinhaAlvaras> Linhas, int Tipo, const QDate &Hoje)
{
    beginResetModel();
    m_linhas = std::move(Linhas);
    m_hoje = Hoje;
    m_ordem = -1;
    m_colunas.clear();
    for (int c = 0; c < Plano().size(); ++c)
        if (Tipo < 0 || Plano()[c].Alvara < 0 || Plano()[c].Alvara == Tipo)
            m_colunas << c;
    endResetModel();
}

int TModeloAlvaras::rowCount(const QModelIndex &parent) const
{
    // In a table a cell has no children, so a valid parent must give 0.
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int TModeloAlvaras::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QString TModeloAlvaras::NomeColuna(int Coluna) const
{
    return Coluna >= 0 && Coluna < m_colunas.size() ? Plano()[m_colunas[Coluna]].Nome : QString();
}

// Gives the visible position, which depends on the chosen kind; -1 for a name that is unknown or
// hidden at the moment.
int TModeloAlvaras::Coluna(const QString &Nome) const
{
    for (int c = 0; c < m_colunas.size(); ++c)
        if (Plano()[m_colunas[c]].Nome == Nome)
            return c;
    return -1;
}

// Has no range check of its own; data() and sort() test the positions before they call it.
QVariant TModeloAlvaras::Valor(int Linha, int Coluna) const
{
    return Plano()[m_colunas[Coluna]].Valor(m_linhas.at(Linha), m_hoje);
}

QString TModeloAlvaras::Texto(int Linha, const QString &Nome) const
{
    const int c = Coluna(Nome);
    // A row out of range makes index() return an invalid index, and data() then gives an empty
    // text.
    return c < 0 ? QString() : data(index(Linha, c)).toString();
}

QVariant TModeloAlvaras::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_colunas.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The leading :: is needed because inside this class Coluna names the method and not the
    // struct.
    const ::Coluna &c = Plano()[m_colunas[section]];
    return c.Titulo.isEmpty() ? c.Nome : c.Titulo;
}

QVariant TModeloAlvaras::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size() || index.column() >= m_colunas.size())
        return {};
    if (role == Qt::DisplayRole) {
        const QVariant v = Valor(index.row(), index.column());
        // Dates and numbers become text only for display. Valor keeps the real types, so sort()
        // orders dates by time and not by their day-first text.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (v.typeId() == QMetaType::Double)
            return QLocale().toString(v.toDouble(), 'f', 2);
        return v;
    }
    if (role == Qt::TextAlignmentRole && Plano()[m_colunas[index.column()]].Tipo == data::FieldType::Float)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Plan positions 0 to 5 are the client's columns, which keep the view's own colours.
    if ((role != Qt::BackgroundRole && role != Qt::ForegroundRole) || m_colunas[index.column()] < 6)
        return {};
    // The status cells: held and valid green, not valid red; the exemption
    // request yellow or dark grey, its deferral green or red; the rest white.
    const QString nome = Plano()[m_colunas[index.column()]].Nome;
    // The colour follows the cell's text, so the notice and declaration columns get it too.
    // ISENTO, licence names and dates match none of the tests and stay white.
    const QString texto = Valor(index.row(), index.column()).toString();
    const bool isencao = nome == QLatin1String("alvIsencaoTaxa") || nome == QLatin1String("StatusIsencao");
    QRgb fundo = 0xFFFFFF;
    bool textoBranco = false;
    if (texto == Sim)
        fundo = isencao ? Amarelo : Verde;
    else if (texto == Nao) {
        fundo = isencao ? Cinza : Vermelho;
        // White letters go only with the dark grey background, where black would be hard to read.
        textoBranco = isencao;
    } else if (isencao && texto == QLatin1String("DEFERIDO"))
        fundo = Verde;
    else if (isencao && texto == QLatin1String("INDEFERIDO"))
        fundo = Vermelho;
    if (role == Qt::BackgroundRole)
        return QColor(fundo);
    return QColor(textoBranco ? Qt::white : Qt::black);
}

// Moves the rows themselves, so a row number kept from before may now point to another client. The
// sort is stable: ordering by client ID and then by the responsible person leaves the clients of
// one person in ID order.
void TModeloAlvaras::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_colunas.size())
        return;
    beginResetModel();
    // Each row's key read once, then the rows put in its order.
    QList<std::pair<QVariant, qsizetype>> chaves;
    chaves.reserve(m_linhas.size());
    for (qsizetype i = 0; i < m_linhas.size(); ++i)
        chaves.append({Valor(int(i), column), i});
    std::stable_sort(chaves.begin(), chaves.end(), [order](const auto &a, const auto &b) {
        // Descending swaps the arguments and does not negate the result: negation would put equal
        // keys before each other both ways, which std::stable_sort does not allow.
        return order == Qt::AscendingOrder ? Menor(a.first, b.first) : Menor(b.first, a.first);
    });
    QList<TLinhaAlvaras> ordenadas;
    ordenadas.reserve(m_linhas.size());
    // i is a position in the old m_linhas, so the new list is completed before it takes the old
    // one's place.
    for (const auto &[chave, i] : chaves)
        ordenadas.append(m_linhas.at(i));
    m_linhas = std::move(ordenadas);
    m_ordem = column;
    endResetModel();
}
