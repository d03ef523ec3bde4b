// The permits view's rules: the cell texts, the counters, the statement and
// the table the grid shows.
#include "Connection.h"
#include "MemTable.h"
#include "ufrmAlvaras.h"

namespace
{

const QString Sim = QStringLiteral("SIM");
const QString Nao = QStringLiteral("NÃO");
const char *const NomesTipo[QtdAlvaras] = {"Bombeiro", "Vigilancia", "AMA", "SEMACE", "IBAMA", "Prefeitura"};

QString NomeTipo(int Tipo)
{
    return QString::fromLatin1(NomesTipo[Tipo]);
}

int Inteiro(const QVariant &v, int Padrao)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    return v.isNull() || !ok ? Padrao : n;
}

QString Data(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString Alias(int Tipo)
{
    return QStringLiteral("a%1").arg(Tipo);
}

// The conditions of the client filters and of the chosen kind, joined by AND.
QString Condicoes(const TFiltroAlvaras &f, data::Connection &c)
{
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
    if (f.Alvara >= 0 && f.Alvara < QtdAlvaras) {
        const QString a = Alias(f.Alvara);
        const QString status = QStringLiteral("IFNULL(%1.status, 1)").arg(a);
        // An empty expiry date counts as expired ten days ago: never valid.
        const QString validade = QStringLiteral("IFNULL(%1.dtValidade, %2)").arg(a, Data(f.Hoje.addDays(-10)));
        if (f.Comunicado == 1)
            w << QStringLiteral("IFNULL(%1.comunicado, 1) = 0").arg(a);
        else if (f.Comunicado == 2)
            w << QStringLiteral("IFNULL(%1.comunicado, 1) <> 0").arg(a);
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

QString JuntarAlvara(int Tipo)
{
    return QStringLiteral("LEFT JOIN alvaras %1 ON %1.idPessoa = p.idPessoa AND %1.tipoAlvara = %2")
        .arg(Alias(Tipo))
        .arg(Tipo);
}

// A visible column: its field, its kind (-1 for the client's columns) and its value.
struct Coluna {
    QString Nome, Titulo;
    data::FieldType Tipo;
    int Tamanho;
    int Alvara;
    std::function<QVariant(const TLinhaAlvaras &, const QDate &)> Valor;
};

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
    for (int t = 0; t < QtdAlvaras; ++t) {
        const QString n = NomeTipo(t);
        c << texto(QStringLiteral("Comunicado") + n, {}, t,
                   [t](auto &l, auto &) { return TextoComunicado(l.Alvaras[size_t(t)]); });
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

bool AlvaraValido(const TAlvara &a, const QDate &Hoje)
{
    return a.DtValidade.isValid() && a.DtValidade >= Hoje;
}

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

QString TextoSimNao(int Valor)
{
    return Valor == 0 ? Sim : Nao;
}

QString TextoStatusIsencao(int Valor)
{
    if (Valor == 0)
        return QStringLiteral("DEFERIDO");
    if (Valor == 1)
        return QStringLiteral("INDEFERIDO");
    return {};
}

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
            ++(a.Status == 0 && AlvaraValido(a, Hoje) ? Sim : Nao)[k];
        } else if (a.Status != 0) {
            ++Isento[k];
        } else {
            ++(AlvaraValido(a, Hoje) ? Sim : Nao)[k];
        }
    }
}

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
    if (f.Alvara >= 0 && f.Alvara < QtdAlvaras)
        s << JuntarAlvara(f.Alvara);
    s << Condicoes(f, Conexao) << QStringLiteral("ORDER BY p.idPessoa");
    return s.join(QLatin1Char('\n'));
}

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
        l.Pendencias[size_t(tipo)] += v.value(18).toInt();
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

TContadoresAlvaras PreencherAlvaras(data::MemTable &t, const QList<TLinhaAlvaras> &Linhas, int Tipo, const QDate &Hoje)
{
    static const QList<Coluna> colunas = Colunas();
    t.Close();
    t.ClearFields();
    t.SetIndexFieldNames(QString());
    for (const Coluna &c : colunas) {
        data::FieldDef d(c.Nome, c.Tipo, c.Tamanho);
        d.DisplayLabel = c.Titulo;
        d.Visible = Tipo < 0 || c.Alvara < 0 || c.Alvara == Tipo;
        if (c.Tipo == data::FieldType::Float) {
            d.Precision = 2;
            d.DisplayFormat = QStringLiteral("#,##0.00");
        }
        t.AddField(d);
    }
    t.CreateDataSet();
    TContadoresAlvaras contagem;
    for (const TLinhaAlvaras &l : Linhas) {
        contagem.Contar(l, Tipo, Hoje);
        t.Append();
        for (int k = 0; k < colunas.size(); ++k)
            t.FieldAt(k)->SetValue(colunas[k].Valor(l, Hoje));
        t.Post();
    }
    return contagem;
}
