// A thousand scans in a row at the return station over the office
// fixture's protocols (1,000, 10,000 and 100,000 clients): each scan read from
// the typed code, the protocol loaded with its taxes and history as the form
// shows them, then locked, checked, given its new state and committed, and the
// form cleared for the next one; against a plain scan on a session of its
// own: the same three reads the form shows, the state read once under the
// lock, the new state written and committed. Both sides must deliver every
// protocol they scan.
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
#include <cstdio>

namespace
{

// Scans a side, fewer in an office too small to have this many protocols out.
constexpr int Leituras = 1000;

struct Medida {
    double Nosso = 0, Referencia = 0, Pior = 0, Carga = 0, PorLeitura = 0;
    int Leituras = 0, Entregues = 0;
};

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
    // The fixture dates its latest states by the month it seeds; a scan is
    // now, so every earlier state is put before it.
    c.Exec(QStringLiteral("UPDATE protocolos_historico SET dtHrRegistro = NOW() - INTERVAL 1 DAY WHERE "
                          "dtHrRegistro >= NOW() - INTERVAL 1 DAY"));
    c.Exec(QStringLiteral("ANALYZE TABLE protocolos, protocolos_historico, impostosgerados_por_protocolo"));
    c.Commit();
    // Protocols out for delivery: the return station takes each of them once.
    QList<qint64> prontos;
    for (const QVariantList &l :
         c.Query(QStringLiteral("SELECT p.idProtocolo FROM protocolos p WHERE (SELECT h.tipo FROM "
                                "protocolos_historico h WHERE h.idProtocolo = p.idProtocolo ORDER BY "
                                "h.dtHrRegistro DESC, h.idProtocolosHistorico DESC LIMIT 1) = 5 ORDER BY "
                                "p.idProtocolo LIMIT %1")
                     .arg(2 * Leituras))
             .Data)
        prontos << l[0].toLongLong();
    c.Commit();
    Medida m;
    m.Leituras = int(prontos.size() / 2);
    if (m.Leituras < 100)
        throw std::runtime_error("the fixture has too few protocols out for delivery");
    const int leituras = m.Leituras;
    const qint64 total = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM protocolos_historico")).toLongLong();
    c.Commit();
    std::printf("fixture: %d clients, %lld history rows\n", clientes, total);

    IdOperadorLogado = QString::number(operador);
    auto *f =
        static_cast<TfrmProtocolo *>(MDI->CriaForm(TFormClass::Of<TfrmProtocolo>(QStringLiteral("TfrmProtocolo"))));
    f->SetTipo(Retorno);
    f->Execute();
    f->Retornar = [] { return std::optional<TResultadoRetorno>(TResultadoRetorno{rtEntregue, {}}); };

    // The statements the form sends to show the first protocol, kept to be sent raw.
    const qint64 primeiro = prontos.first();
    f->edtProtocolo->setText(CodigoBarras(QStringLiteral("003"), primeiro));
    f->CarregarProtocolo();
    const QString id = QString::number(primeiro);
    const QStringList carga = {DM1->zqProtocolos->BoundSQL(), DM1->zqImpostosGeradosPorProtocolo->BoundSQL(),
                               DM1->zqProtocolosHistorico->BoundSQL()};
    f->Limpar();
    std::unique_ptr<data::Connection> cru = bench::Conectar(banco);

    const auto perguntas = [&] {
        return c.Query(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")).Data.at(0).at(1).toLongLong();
    };
    const qint64 perguntasAntes = perguntas();
    m.Nosso = bench::Medir([&] {
        for (int i = 0; i < leituras; ++i) {
            double c1 = 0;
            const double t = bench::Medir([&] {
                c1 = bench::Medir([&] {
                    f->edtProtocolo->setText(CodigoBarras(QStringLiteral("003"), prontos[i]));
                    f->CarregarProtocolo();
                });
                f->BtnOkClick();
            });
            m.Carga += c1;
            m.Pior = std::max(m.Pior, t);
        }
    });
    m.PorLeitura = double(perguntas() - perguntasAntes - 1) / leituras;
    m.Referencia = bench::Medir([&] {
        for (int i = leituras; i < 2 * leituras; ++i) {
            const QString n = QString::number(prontos[i]);
            for (const QString &s : carga)
                (void)cru->Query(QString(s).replace(id, n));
            // The state read once, under the lock; a protocol out for delivery comes back.
            const QVariant estado = cru->Scalar(
                QStringLiteral("SELECT (SELECT h.tipo FROM protocolos_historico h WHERE h.idProtocolo = "
                               "p.idProtocolo ORDER BY h.dtHrRegistro DESC, h.idProtocolosHistorico DESC LIMIT 1) "
                               "FROM protocolos p WHERE p.idProtocolo = %1 FOR UPDATE")
                    .arg(n));
            if (estado.toInt() == 5)
                cru->Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, "
                                         "descricao, dtHrRegistro) VALUES (%1, %2, 6, '', NOW())")
                              .arg(n)
                              .arg(operador));
            cru->Commit();
        }
    });
    m.Entregues =
        c.Scalar(QStringLiteral("SELECT COUNT(DISTINCT idProtocolo) FROM protocolos_historico WHERE tipo = 6 AND "
                                "dtHrRegistro >= NOW() - INTERVAL 1 HOUR"))
            .toInt();
    c.Commit();
    std::printf("%6d clients, scans %d: ours %.3fs (%.1f ms a scan, loading %.1f ms, slowest %.1f ms; target 50 ms; "
                "%.1f statements a scan), reference %.3fs (%lld statements a scan), ratio %.2f; protocols "
                "delivered: %d of %d\n",
                clientes, leituras, m.Nosso, m.Nosso * 1000 / leituras, m.Carga * 1000 / leituras, m.Pior * 1000,
                m.PorLeitura, m.Referencia, qlonglong(carga.size() + 3), m.Nosso / m.Referencia, m.Entregues,
                2 * leituras);
    std::fflush(stdout);
    cru.reset();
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
            certo = certo && m.Entregues == 2 * m.Leituras;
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
