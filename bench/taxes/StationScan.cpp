// A thousand scans in a row at the return station over the office
// fixture's protocols (1,000, 10,000 and 100,000 clients): each scan read from
// the typed code, the protocol loaded with its taxes and history as the form
// shows them, then locked, checked, given its new state and committed, and the
// form cleared for the next one. The reference sends, on a session of its own,
// the very statements the station sent for the same scans (taken from the
// server's general log in an untimed pass first) and reads all their rows.
// Before each pass the states the earlier one recorded are taken back, so
// both sides start from the same office; both must deliver every protocol
// they scan and send as many statements.
#include "Bench.h"
#include "Connection.h"
#include "EditEx.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "ShellBench.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UfrmProtocolo.h"

#include <QApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Scans a side, fewer in an office too small to have this many protocols out.
constexpr int Leituras = 1000;
// Timed passes of each side.
constexpr int Vezes = 5;

struct Medida {
    double Nosso = 0, Referencia = 0, Pior = 0, Carga = 0;
    int Leituras = 0, EntreguesNosso = 0, EntreguesReferencia = 0;
    qint64 Comandos = 0; // the station's, per pass
};

bool Comeca(const QString &s, const char *palavra)
{
    return s.trimmed().startsWith(QLatin1String(palavra), Qt::CaseInsensitive);
}

bool Leitura(const QString &s)
{
    return Comeca(s, "SELECT") || Comeca(s, "SHOW");
}

// A read that locks nothing: outside an action the data layer ends the
// transaction it opened with a commit of its own.
bool LeituraSimples(const QString &s)
{
    static const QRegularExpression trava(
        QStringLiteral("\\b(FOR\\s+UPDATE|FOR\\s+SHARE|LOCK\\s+IN\\s+SHARE\\s+MODE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return Leitura(s) && !s.contains(trava);
}

// What the station's session sent while the general log was on.
QStringList Capturados(data::Connection &controle, unsigned long sessao)
{
    QStringList comandos;
    const data::Rows r = controle.Query(
        QStringLiteral("SELECT command_type, CAST(argument AS BINARY) FROM mysql.general_log WHERE thread_id = %1")
            .arg(sessao));
    controle.Commit();
    for (const QVariantList &l : r.Data) {
        if (l[0].toString() != QLatin1String("Query"))
            throw std::runtime_error("the station sent a command the reference does not replay: " +
                                     l[0].toString().toStdString());
        comandos << QString::fromUtf8(l[1].toByteArray());
    }
    return comandos;
}

// Sends the captured statements in their order and reads every row of each
// read. The session's own data layer ends a plain read's transaction as the
// station's did: the COMMIT the log holds after one is that commit, sent once.
void Reenviar(data::Connection &cru, const QStringList &comandos)
{
    bool fechadaSozinha = false;
    std::size_t bytes = 0;
    for (const QString &s : comandos) {
        if (s.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            if (!fechadaSozinha)
                cru.Commit();
            fechadaSozinha = false;
            continue;
        }
        if (s.trimmed().compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0) {
            cru.Rollback();
            fechadaSozinha = false;
            continue;
        }
        // The commit's mark: the reference's own Commit writes it again.
        if (Comeca(s, "INSERT INTO marcas_gravacao"))
            continue;
        fechadaSozinha = LeituraSimples(s) && !cru.HoldsTransaction();
        if (!Leitura(s)) {
            cru.Exec(s);
            continue;
        }
        cru.Read(s, false, [&](data::Result &r) {
            const unsigned colunas = r.ColumnCount();
            while (r.Next())
                for (unsigned i = 0; i < colunas; ++i)
                    bytes += r.Row()[i] ? r.Lengths()[i] : 0;
        });
    }
    if (bytes == 0)
        throw std::runtime_error("the reference read no rows");
}

qint64 Perguntas(data::Connection &c)
{
    return c.Query(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")).Data.at(0).at(1).toLongLong();
}

// The whole measure at one size, on an office of its own.
Medida Medir(int clientes)
{
    const QString banco = QStringLiteral("bench_station_scan");
    int operador = 0;
    shellbench::Preparar(banco, [&](data::Connection &c) {
        fixture::Tamanho t;
        t.Clientes = clientes;
        // The largest office keeps the months the scans reach (those out
        // for delivery are two months back), not a whole year.
        t.Meses = clientes >= 100000 ? 3 : 12;
        fixture::GeradorEscritorio g(c, t);
        g.Operadores();
        g.Clientes();
        g.Regimes();
        g.Impostos();
        operador = g.IdsOperadores.front();
    });
    data::Connection &c = *DM1->FDConnection;
    // The benchmark's own statements go by a session of their own: the
    // station's sends only what the station sends.
    std::unique_ptr<data::Connection> controle = bench::Conectar(banco);
    // The fixture dates its latest states by the month it seeds; a scan is
    // now, so every earlier state is put before it.
    controle->Exec(QStringLiteral("UPDATE protocolos_historico SET dtHrRegistro = NOW() - INTERVAL 1 DAY WHERE "
                                  "dtHrRegistro >= NOW() - INTERVAL 1 DAY"));
    controle->Exec(QStringLiteral("ANALYZE TABLE protocolos, protocolos_historico, impostosgerados_por_protocolo"));
    controle->Commit();
    // Protocols out for delivery: the return station takes each of them once.
    QList<qint64> prontos;
    for (const QVariantList &l :
         controle
             ->Query(QStringLiteral("SELECT p.idProtocolo FROM protocolos p WHERE (SELECT h.tipo FROM "
                                    "protocolos_historico h WHERE h.idProtocolo = p.idProtocolo ORDER BY "
                                    "h.dtHrRegistro DESC, h.idProtocolosHistorico DESC LIMIT 1) = 5 ORDER BY "
                                    "p.idProtocolo LIMIT %1")
                         .arg(Leituras))
             .Data)
        prontos << l[0].toLongLong();
    Medida m;
    m.Leituras = int(prontos.size());
    if (m.Leituras < 100)
        throw std::runtime_error("the fixture has too few protocols out for delivery");
    const qint64 total = controle->Scalar(QStringLiteral("SELECT COUNT(*) FROM protocolos_historico")).toLongLong();
    const qint64 ultimo =
        controle->Scalar(QStringLiteral("SELECT COALESCE(MAX(idProtocolosHistorico), 0) FROM protocolos_historico"))
            .toLongLong();
    controle->Commit();
    std::printf("fixture: %d clients, %lld history rows\n", clientes, total);
    // The states a pass recorded, taken back for the next one.
    const auto desfazer = [&] {
        controle->Exec(QStringLiteral("DELETE FROM protocolos_historico WHERE idProtocolosHistorico > %1").arg(ultimo));
        controle->Commit();
    };
    const auto entregues = [&] {
        const int n = controle
                          ->Scalar(QStringLiteral("SELECT COUNT(DISTINCT idProtocolo) FROM protocolos_historico "
                                                  "WHERE tipo = 6 AND idProtocolosHistorico > %1")
                                       .arg(ultimo))
                          .toInt();
        controle->Commit();
        return n;
    };

    IdOperadorLogado = QString::number(operador);
    auto *f =
        static_cast<TfrmProtocolo *>(MDI->CriaForm(TFormClass::Of<TfrmProtocolo>(QStringLiteral("TfrmProtocolo"))));
    f->SetTipo(Retorno);
    f->Execute();
    f->Retornar = [] { return std::optional<TResultadoRetorno>(TResultadoRetorno{rtEntregue, {}}); };
    const auto varrer = [&] {
        for (const qint64 p : prontos) {
            double carga = 0;
            const double t = bench::Medir([&] {
                carga = bench::Medir([&] {
                    f->edtProtocolo->setText(CodigoBarras(QStringLiteral("003"), p));
                    f->CarregarProtocolo();
                });
                f->BtnOkClick();
            });
            m.Carga += carga;
            m.Pior = std::max(m.Pior, t);
        }
    };

    // Untimed, with the general log on: what the station sends for these scans.
    const unsigned long sessao = c.ThreadId();
    controle->Exec(QStringLiteral("SET GLOBAL general_log = OFF"));
    controle->Exec(QStringLiteral("TRUNCATE TABLE mysql.general_log"));
    controle->Exec(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    controle->Exec(QStringLiteral("SET GLOBAL general_log = ON"));
    varrer();
    controle->Exec(QStringLiteral("SET GLOBAL general_log = OFF"));
    const QStringList comandos = Capturados(*controle, sessao);
    controle->Exec(QStringLiteral("TRUNCATE TABLE mysql.general_log"));
    if (clientes == shellbench::Tamanhos[0]) {
        std::printf("statements of the first scan, as the reference sends them:\n");
        for (qsizetype i = 0; i < comandos.size() / m.Leituras; ++i)
            std::printf("  %s\n", qPrintable(comandos[i].simplified().left(200)));
    }
    if (c.ThreadId() != sessao || entregues() != m.Leituras)
        throw std::runtime_error("the station's untimed pass did not deliver every protocol on one session");
    desfazer();
    m.Carga = m.Pior = 0;

    // A pass lasts under a second: each side runs a few times, in turns, and
    // counts by its median, so that one moment of a busy machine does not
    // make the ratio.
    std::unique_ptr<data::Connection> cru = bench::Conectar(banco);
    std::vector<double> nossos, referencias;
    qint64 comandosCru = 0;
    m.EntreguesNosso = m.EntreguesReferencia = m.Leituras;
    for (int vez = 0; vez < Vezes; ++vez) {
        const qint64 antes = Perguntas(c);
        nossos.push_back(bench::Medir(varrer));
        // The status read after counts itself.
        m.Comandos = Perguntas(c) - antes - 1;
        m.EntreguesNosso = std::min(m.EntreguesNosso, entregues());
        desfazer();
        const qint64 antesCru = Perguntas(*cru);
        referencias.push_back(bench::Medir([&] { Reenviar(*cru, comandos); }));
        comandosCru = Perguntas(*cru) - antesCru - 1;
        m.EntreguesReferencia = std::min(m.EntreguesReferencia, entregues());
        desfazer();
        if (m.Comandos != comandos.size() || comandosCru != comandos.size())
            throw std::runtime_error("the reference did not send as many statements as the station");
    }
    m.Carga /= Vezes;
    std::sort(nossos.begin(), nossos.end());
    std::sort(referencias.begin(), referencias.end());
    m.Nosso = nossos[nossos.size() / 2];
    m.Referencia = referencias[referencias.size() / 2];
    std::printf("%6d clients, scans %d, median of %d passes: ours %.3fs (%.1f ms a scan, loading %.1f ms, slowest "
                "%.1f ms; target 50 ms), reference %.3fs, ratio %.2f; statements a scan: ours %.1f, captured %.1f, "
                "reference %.1f; protocols delivered in every pass: ours %d, reference %d of %d\n",
                clientes, m.Leituras, Vezes, m.Nosso, m.Nosso * 1000 / m.Leituras, m.Carga * 1000 / m.Leituras,
                m.Pior * 1000, m.Referencia, m.Nosso / m.Referencia, double(m.Comandos) / m.Leituras,
                double(comandos.size()) / m.Leituras, double(comandosCru) / m.Leituras, m.EntreguesNosso,
                m.EntreguesReferencia, m.Leituras);
    std::fflush(stdout);
    cru.reset();
    controle.reset();
    shellbench::FecharForm();
    shellbench::Encerrar();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        QString extra;
        Medida alvo;
        bool certo = true;
        for (const int n : shellbench::Tamanhos) {
            const Medida m = Medir(n);
            certo = certo && m.EntreguesNosso == m.Leituras && m.EntreguesReferencia == m.Leituras;
            extra += QStringLiteral(" ratio_%1=%2 per_scan_%1=%3ms")
                         .arg(n)
                         .arg(m.Nosso / m.Referencia, 0, 'f', 2)
                         .arg(m.Nosso * 1000 / m.Leituras, 0, 'f', 1);
            if (n == shellbench::TamanhoAlvo)
                alvo = m;
        }
        if (!certo)
            throw std::runtime_error("a side did not deliver every protocol it scanned");
        bench::Resultado(QStringLiteral("station_scan"), alvo.Nosso, alvo.Referencia,
                         QStringLiteral("clients=%1 per_scan=%2ms slowest=%3ms")
                                 .arg(shellbench::TamanhoAlvo)
                                 .arg(alvo.Nosso * 1000 / alvo.Leituras, 0, 'f', 1)
                                 .arg(alvo.Pior * 1000, 0, 'f', 1) +
                             extra + QStringLiteral(" peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "station_scan: %s\n", e.what());
        std::fflush(stdout);
        std::_Exit(1); // the data module and the forms are left as they are
    }
    return 0;
}
