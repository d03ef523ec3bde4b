/*
 * Looks a company up by CNPJ in up to three steps that share one result object. The web API is
 * asked first; if its answer is unusable, the status ConsultaAcbr sends the look-up on to the page
 * dialog, where the operator takes part. Data from either source then needs its city code from the
 * local cidades table, and without exactly one match the whole look-up ends as an error. FFalha
 * keeps the kind of failure beside the message. Call SetCNPJ() before GetDados().
 */
#include "uConsultaCnpj.h"

#include "ClienteHttp.h"
#include "PaginaReceita.h"
#include "Query.h"
#include "UConsultasConfig.h"
#include "uFrmConsultaCnpj.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

// Everything goes back to its default except the country, which is preset because the API fields
// read below include none.
void TDadosCnpj::Reset()
{
    *this = TDadosCnpj();
    CodPais = QStringLiteral("1058");
    Pais = QStringLiteral("Brasil");
}

// Drops only spaces, dots, slashes and hyphens: "12.345.678/0001-95" becomes "12345678000195".
// Letters and other signs stay. The CPF look-up uses it as well.
QString SemFormatacaoDocumento(const QString &aTexto)
{
    QString r;
    for (QChar c : aTexto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('-'))
            r += c;
    return r;
}

namespace
{

// Reads the answer's fields one by one: a key that is missing or whose value
// is not a text is marked as not received, and the others still count.
class LeitorCnpj
{
public:
    // Keeps references to both objects, so a reader must not outlive them; LerDados() uses it as a
    // local.
    LeitorCnpj(const QJsonObject &o, TDadosCnpj &d) : m_o(o), m_d(d) {}

    // Returns false and leaves destino untouched when the key is missing or not a text, noting
    // campo in NaoRecebidos. An empty text counts as received and overwrites destino.
    bool Texto(const char *chave, const char *campo, QString &destino, bool maiusculas = true)
    {
        const QJsonValue v = m_o.value(QLatin1String(chave));
        if (!v.isString()) {
            m_d.NaoRecebidos.append(QString::fromLatin1(campo));
            return false;
        }
        destino = maiusculas ? QLocale().toUpper(v.toString()) : v.toString();
        return true;
    }
    void Data(const char *chave, const char *campo, QDate &destino)
    {
        QString t;
        // A received text that is not a dd/MM/yyyy date gives an invalid QDate and is not listed
        // in NaoRecebidos; callers should test isValid().
        if (Texto(chave, campo, t, false))
            destino = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
    }
    // The API writes "150000.00"; grouped figures ("1.500.000,00",
    // "1,500,000.00") are read too, never taken as zero.
    void Capital()
    {
        const QJsonValue v = m_o.value(QLatin1String("capital_social"));
        if (v.isDouble()) {
            m_d.CapitalSocial = Currency::FromDouble(v.toDouble());
            return;
        }
        if (!v.isString()) {
            m_d.NaoRecebidos.append(QStringLiteral("CapitalSocial"));
            return;
        }
        // Grouped with commas ("1,500,000.50") it is the other way round.
        std::optional<Currency> c = Currency::Parse(v.toString());
        if (!c) {
            QString trocado = v.toString();
            // Both signs are swapped in a single pass: "1,500,000.50" becomes "1.500.000,50". Two
            // replacements in a row would turn them all into the same sign.
            for (QChar &ch : trocado)
                if (ch == QLatin1Char('.') || ch == QLatin1Char(','))
                    ch = ch == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
            c = Currency::Parse(trocado);
        }
        // A text that fails both readings gives a default Currency.
        m_d.CapitalSocial = c.value_or(Currency());
    }

private:
    const QJsonObject &m_o;
    TDadosCnpj &m_d;
};

// The first name is the API's key, the second the one reported in NaoRecebidos. Texts are stored
// in upper case except Numero, which is kept as sent.
void LerDados(const QJsonObject &o, TDadosCnpj &d)
{
    LeitorCnpj l(o, d);
    l.Texto("status", "Status", d.Status);
    l.Texto("situacao", "Situacao", d.Situacao);
    l.Data("data_situacao", "DataSituacao", d.DataSituacao);
    l.Texto("tipo", "Tipo", d.Tipo);
    l.Texto("porte", "Porte", d.Porte);
    l.Capital();
    l.Texto("nome", "RazaoSocial", d.RazaoSocial);
    l.Texto("fantasia", "NomeFantasia", d.NomeFantasia);
    l.Texto("uf", "Uf", d.Uf);
    l.Texto("municipio", "Municipio", d.Municipio);
    l.Texto("bairro", "Bairro", d.Bairro);
    l.Texto("logradouro", "Logradouro", d.Logradouro);
    l.Texto("numero", "Numero", d.Numero, false);
    l.Texto("complemento", "Complemento", d.Complemento);
    l.Texto("cep", "Cep", d.Cep);
    l.Texto("telefone", "Telefone", d.Telefone);
    l.Texto("email", "Email", d.Email);
    l.Data("abertura", "Abertura", d.Abertura);
    l.Texto("natureza_juridica", "NaturezaJuridica", d.NaturezaJuridica);
    l.Texto("motivo_situacao", "MotivoSituacao", d.MotivoSituacao);
    l.Texto("situacao_especial", "SituacaoEspecial", d.SituacaoEspecial);
    l.Data("data_situacao_especial", "DataSituacaoEspecial", d.DataSituacaoEspecial);
}

} // namespace

TConsultaCNPJ::TConsultaCNPJ(QObject *AOwner, data::Connection *aConector)
    : QObject(AOwner), FConector(aConector), FHttp(new br::ClienteHttp(this))
{
}

TConsultaCNPJ::~TConsultaCNPJ() = default;

void TConsultaCNPJ::SetCNPJ(const QString &aValor)
{
    FCNPJ = SemFormatacaoDocumento(aValor);
}

// FFalha is cleared first so that a failure from an earlier call cannot linger. The city is looked
// up only once one of the sources has succeeded.
void TConsultaCNPJ::GetDados(TRetornoConsultaCnpj &aResultado)
{
    FFalha = TFalhaConsulta::Nenhuma;
    ConsultaApi(aResultado);
    if (aResultado.Status == TStatusConsulta::ConsultaAcbr)
        ConsultaPagina(aResultado);
    if (aResultado.HasError)
        return;
    BuscarCidade(aResultado);
}

// Ends in one of three ways: data read, a final error, or Status set to ConsultaAcbr so that
// GetDados() tries the page. Connection failures, timeouts and cancelling are final and do not
// open the dialog.
void TConsultaCNPJ::ConsultaApi(TRetornoConsultaCnpj &r)
{
    r.Clear();
    r.Value.Reset();
    const TConsultasConfig cfg = TConsultasConfig::Ler(*FConector);
    QString base = cfg.ApiCnpj;
    // All trailing slashes go, since the path appended below begins with its own.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    FHttp->SetTempoLimite(cfg.TempoLimite * 1000);
    const br::RespostaHttp h = FHttp->Get(QUrl(base + QStringLiteral("/v1/cnpj/") + FCNPJ), br::CabecalhosJson());
    switch (h.Resultado) {
    case br::ResultadoHttp::Respondeu:
        break;
    case br::ResultadoHttp::SemConexao:
        FFalha = TFalhaConsulta::SemInternet;
        r.Mensage = QStringLiteral("Sem internet");
        return;
    case br::ResultadoHttp::TempoEsgotado:
        FFalha = TFalhaConsulta::TempoEsgotado;
        r.Mensage = QStringLiteral("Não foi possível realizar a consulta do CNPJ");
        return;
    case br::ResultadoHttp::Cancelado:
        FFalha = TFalhaConsulta::Cancelada;
        r.Mensage = QStringLiteral("Consulta cancelada");
        return;
    case br::ResultadoHttp::Falhou:
        FFalha = TFalhaConsulta::Outra;
        r.Mensage = h.Erro;
        return;
    }
    // Any status outside 200 to 299, such as 429 or 500, leads to the page, as does a body that is
    // not a JSON object.
    if (h.Status < 200 || h.Status > 299) {
        r.Status = TStatusConsulta::ConsultaAcbr;
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(h.Corpo);
    if (!doc.isObject()) {
        r.Status = TStatusConsulta::ConsultaAcbr;
        return;
    }
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("status")).toString() == QLatin1String("ERROR")) {
        r.Mensage = o.value(QLatin1String("message")).toString();
        // A number the API calls invalid would fail on the page too, so that message is final; any
        // other error is worth a second try there.
        if (!r.Mensage.toLower().contains(QStringLiteral("cnpj inválido")))
            r.Status = TStatusConsulta::ConsultaAcbr;
        return;
    }
    LerDados(o, r.Value);
    // Taken from the number asked for, not from the answer, so it is always without punctuation.
    r.Value.Cnpj = FCNPJ;
    r.HasError = false;
    r.Status = TStatusConsulta::OK;
    // On success the message carries the raw answer, not a text for the operator.
    r.Mensage = QString::fromUtf8(h.Corpo);
}

void TConsultaCNPJ::ConsultaPagina(TRetornoConsultaCnpj &r)
{
    // Wipes the status and message left by the API attempt, so that only this step's outcome
    // reaches the caller.
    r.Clear();
    r.Value.Reset();
    const TConsultasConfig cfg = TConsultasConfig::Ler(*FConector);
    if (cfg.Receita.isEmpty()) {
        // Nowhere to ask: the operator learns it now, not from a dead dialog.
        FFalha = TFalhaConsulta::Outra;
        r.Mensage = QStringLiteral("Não foi possível realizar a consulta do CNPJ");
        return;
    }
    FHttp->SetTempoLimite(cfg.TempoLimite * 1000);
    br::PaginaReceitaHttp pagina(*FHttp, cfg.Receita);
    TfrmConsultaCnpj dlg(pagina, qobject_cast<QWidget *>(parent())); // centred on the calling form
    dlg.SetCNPJ(FCNPJ);
    if (dlg.exec() == QDialog::Accepted) {
        r.HasError = false;
        r.Value = dlg.Dados();
        r.Status = TStatusConsulta::OK;
        r.Mensage.clear();
    } else {
        FFalha = TFalhaConsulta::Cancelada;
        r.Mensage = QStringLiteral("Consulta cancelada");
    }
}

// Turns state and city name into codCidade. Bound parameters let names with an apostrophe, such as
// "Santa Bárbara d'Oeste", pass without breaking the statement.
void TConsultaCNPJ::BuscarCidade(TRetornoConsultaCnpj &r)
{
    data::Query q;
    q.SetConnection(FConector);
    q.SetSQL({QStringLiteral("SELECT codCidade"), QStringLiteral("FROM cidades"), QStringLiteral("WHERE"),
              QStringLiteral("  uf = :uf"), QStringLiteral("  AND cidade = :cidade")});
    q.ParamByName(QStringLiteral("uf"))->SetAsString(r.Value.Uf);
    q.ParamByName(QStringLiteral("cidade"))->SetAsString(r.Value.Municipio);
    q.Open();
    // No match and several matches are treated alike, since neither gives one certain code.
    if (q.RecordCount() == 1) {
        r.Value.CodCidade = q.FieldByName(QStringLiteral("codCidade"))->AsString();
        return;
    }
    // Composed before Clear() because it reads the city and state from the result being cleared.
    const QString msg = QStringLiteral("Não foi possivel obter o código da cidade ") +
                        (r.Value.Municipio + QStringLiteral(" - ") + r.Value.Uf).toUpper();
    r.Clear();
    r.Mensage = msg;
    FFalha = TFalhaConsulta::Outra;
}
