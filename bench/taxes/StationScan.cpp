// A thousand scans in a row at the return station over the office
// fixture's year of protocols: each scan read from the typed code, the
// protocol loaded with its taxes and history as the form shows them, then
// locked, checked, given its new state and committed, and the form cleared
// for the next one; against the same statements sent raw on a session of
// their own.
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

constexpr int Leituras = 1000;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("bench_station_scan");
    try {
        int operador = 0;
        shellbench::Preparar(banco, [&](data::Connection &c) {
            fixture::Tamanho t;
            t.Clientes = shellbench::TamanhoAlvo;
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
        if (prontos.size() < 2 * Leituras) {
            for (const QVariantList &l :
                 c.Query(QStringLiteral("SELECT (SELECT h.tipo FROM protocolos_historico h WHERE h.idProtocolo = "
                                        "p.idProtocolo ORDER BY h.dtHrRegistro DESC, h.idProtocolosHistorico DESC "
                                        "LIMIT 1) e, COUNT(*), MIN(p.competencia), MAX(p.competencia) FROM protocolos "
                                        "p GROUP BY e"))
                     .Data)
                std::printf("state %s: %s protocols %s..%s\n", qPrintable(l[0].toString()), qPrintable(l[1].toString()),
                            qPrintable(l[2].toString()), qPrintable(l[3].toString()));
            std::fflush(stdout);
            throw std::runtime_error("the fixture has too few protocols out for delivery");
        }
        const qint64 total = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM protocolos_historico")).toLongLong();
        c.Commit();
        std::printf("fixture: %d clients, %lld history rows\n", shellbench::TamanhoAlvo, total);

        IdOperadorLogado = QString::number(operador);
        auto *f =
            static_cast<TfrmProtocolo *>(MDI->CriaForm(TFormClass::Of<TfrmProtocolo>(QStringLiteral("TfrmProtocolo"))));
        f->SetTipo(Retorno);
        f->Execute();
        f->Retornar = [] { return std::optional<TResultadoRetorno>(TResultadoRetorno{rtEntregue, {}}); };

        // The statements the form sends for the first protocol, kept to be sent raw.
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
        if (qEnvironmentVariableIsSet("STATION_SCAN_LOG")) {
            c.Exec(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
            c.Exec(QStringLiteral("SET GLOBAL general_log = 1"));
            f->edtProtocolo->setText(CodigoBarras(QStringLiteral("003"), prontos.last()));
            f->CarregarProtocolo();
            f->BtnOkClick();
            c.Exec(QStringLiteral("SET GLOBAL general_log = 0"));
            for (const QVariantList &l :
                 c.Query(QStringLiteral("SELECT thread_id, LEFT(argument, 150) FROM mysql.general_log")).Data)
                std::printf("%s: %s\n", qPrintable(l[0].toString()), qPrintable(l[1].toString()));
            std::fflush(stdout);
            std::_Exit(0);
        }
        const qint64 perguntasAntes = perguntas();
        double pior = 0, carga_ = 0;
        const double nosso = bench::Medir([&] {
            for (int i = 0; i < Leituras; ++i) {
                double c1 = 0;
                const double t = bench::Medir([&] {
                    c1 = bench::Medir([&] {
                        f->edtProtocolo->setText(CodigoBarras(QStringLiteral("003"), prontos[i]));
                        f->CarregarProtocolo();
                    });
                    f->BtnOkClick();
                });
                carga_ += c1;
                pior = std::max(pior, t);
            }
        });
        std::printf("loading %.1f ms a scan, Ok and clearing %.1f ms a scan\n", carga_ * 1000 / Leituras,
                    (nosso - carga_) * 1000 / Leituras);
        const double porLeitura = double(perguntas() - perguntasAntes - 1) / Leituras;
        const double referencia = bench::Medir([&] {
            for (int i = Leituras; i < 2 * Leituras; ++i) {
                const QString n = QString::number(prontos[i]);
                for (const QString &s : carga)
                    (void)cru->Query(QString(s).replace(id, n));
                // The state read when Ok is pressed (before the dialog), then again under the lock.
                const QString estado =
                    QStringLiteral("SELECT p.idProtocolo, (SELECT h.tipo FROM protocolos_historico h WHERE "
                                   "h.idProtocolo = p.idProtocolo ORDER BY h.dtHrRegistro DESC, "
                                   "h.idProtocolosHistorico DESC LIMIT 1) FROM protocolos p WHERE "
                                   "p.idProtocolo = %1")
                        .arg(n);
                (void)cru->Query(estado);
                (void)cru->Query(
                    QStringLiteral("SELECT idProtocolo FROM protocolos WHERE idProtocolo = %1 FOR UPDATE").arg(n));
                (void)cru->Query(estado);
                cru->Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, descricao, "
                                         "dtHrRegistro) VALUES (%1, %2, 6, '', NOW())")
                              .arg(n)
                              .arg(operador));
                cru->Commit();
            }
        });
        const int movidos =
            c.Scalar(QStringLiteral("SELECT COUNT(DISTINCT idProtocolo) FROM protocolos_historico WHERE tipo = 6 AND "
                                    "dtHrRegistro >= NOW() - INTERVAL 1 HOUR"))
                .toInt();
        c.Commit();
        std::printf("scans %d: ours %.3fs (%.1f ms a scan, slowest %.1f ms; target 50 ms; %.1f statements a scan), "
                    "reference %.3fs (%lld statements a scan); "
                    "protocols delivered: %d of %d\n",
                    Leituras, nosso, nosso * 1000 / Leituras, pior * 1000, porLeitura, referencia,
                    qlonglong(carga.size() + 5), movidos, 2 * Leituras);
        shellbench::FecharForm();
        shellbench::Encerrar();
        bench::Resultado(QStringLiteral("station_scan"), nosso, referencia,
                         QStringLiteral("per_scan=%1ms slowest=%2ms peak_rss=%3MB")
                             .arg(nosso * 1000 / Leituras, 0, 'f', 1)
                             .arg(pior * 1000, 0, 'f', 1)
                             .arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "station_scan: %s\n", e.what());
        std::fflush(stdout);
        std::_Exit(1); // the data module and the forms are left as they are
    }
    return 0;
}
