// The start-up check of an up-to-date office database (ChkBanco, from the
// connection to ConexaoOK) against the mysql client connecting and running
// the same checking queries.
#include "Bench.h"

#include "ProgramFolder.h"
#include "Prompt.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UfrmSelecaoEmpresa.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

const QString Versao = QStringLiteral("2.0.0.10");

// A benchmark never waits for input: every prompt is answered at once and logged.
class RespostaImediata : public ui::PromptService
{
public:
    ui::PromptAnswer Ask(const ui::PromptRequest &r) override
    {
        ++Perguntas;
        std::fprintf(stderr, "startup_check: prompt answered (%s): %s\n", qPrintable(r.Caption),
                     qPrintable(QString(r.Text).replace('\r', ' ')));
        ui::PromptAnswer a;
        a.Button = ui::IdOk;
        a.Value = r.Value;
        return a;
    }
    int Perguntas = 0;
};

// A fresh data module, as a program start has; built before the clock runs.
void NovoDM1()
{
    delete DM1;
    DM1 = new TDM1;
    DM1->VersaoPrograma = Versao;
    DM1->Encerrar = [] {};
    // The choice is confirmed without showing the dialog; no file chosen means
    // the default file in the program folder, the one the first start wrote.
    DM1->ExibirSelecao = [](TfrmSelecaoEmpresa &) { return int(QDialog::Accepted); };
}

bool Iniciar()
{
    NovoDM1();
    DM1->ChkBanco();
    return ConexaoOK;
}

// Best of n timed calls, each after its untimed preparation.
double Melhor(int n, const std::function<void()> &f, const std::function<void()> &antes = {})
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        if (antes)
            antes();
        v.push_back(bench::Medir(f));
    }
    return *std::min_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("bench_startup_check");
    const int n = 5;
    RespostaImediata respostas;
    ui::SetPrompts(&respostas);
    try {
        QTemporaryDir pasta;
        os::SetProgramFolder(pasta.path());
        const bench::Servidor s = bench::ServidorDoAmbiente();
        qputenv("ESCRITORIO_DB_HOST", s.Host.toUtf8());
        qputenv("ESCRITORIO_DB_PORT", QByteArray::number(s.Porta));
        qputenv("ESCRITORIO_DB_NAME", banco.toUtf8());
        qputenv("ESCRITORIO_DB_USER", s.Usuario.toUtf8());
        qputenv("ESCRITORIO_DB_PASSWORD", s.Senha.toUtf8());
        bench::Cliente("mysql", {"-e", "DROP DATABASE IF EXISTS `" + banco + "`"});

        // The first start creates the database; every later one finds it up to date.
        if (!Iniciar())
            throw std::runtime_error("the first start-up failed");
        const int depoisDaCriacao = respostas.Perguntas;
        bool ok = Iniciar(); // warm-up
        const double nosso = Melhor(
            n,
            [&] {
                DM1->ChkBanco();
                ok = ConexaoOK && ok;
            },
            NovoDM1);
        if (!ok)
            throw std::runtime_error("an up-to-date start-up did not end with ConexaoOK");
        if (respostas.Perguntas != depoisDaCriacao)
            std::fprintf(stderr, "startup_check: the up-to-date start-ups showed %d prompts\n",
                         respostas.Perguntas - depoisDaCriacao);

        // What the up-to-date start-up asks the server, in one client session.
        auto cfg = [&](const QString &g, const QString &k) {
            return "SELECT * FROM configuracoes WHERE grupo= '" + g + "' AND chave= '" + k + "';\n";
        };
        // Up to date, it neither reads the grants nor checks the tables: its only
        // information_schema query asks whether the database exists.
        const QString bloqueio = QStringLiteral("SELECT COUNT(*) FROM block WHERE serial <> 'bench';\n");
        // The lock is released only by a machine that holds a row; up to date, it holds none.
        const QString consultas = "SELECT VERSION() AS VersaoMySQL;\n" + bloqueio + cfg("MYSQL", "QTDESERV") +
                                  "SELECT SUBSTRING(VERSION(), 1, 1) AS majorVersion;\n"
                                  "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" +
                                  banco + "';\n" + bloqueio + cfg("MYSQL", "QTDESERV") + cfg("MYSQL", "IDSERV") +
                                  cfg("MYSQL", "VERSAO_BD") + cfg(CodigoModulo.toUpper(), "VERSAOATUAL") + bloqueio +
                                  "SELECT COUNT(*) FROM block WHERE serial = 'bench';\n" + bloqueio;
        bench::Cliente("mysql", {"-N", banco}, consultas.toUtf8()); // warm-up
        const double referencia = Melhor(n, [&] { bench::Cliente("mysql", {"-N", banco}, consultas.toUtf8()); });

        delete DM1;
        DM1 = nullptr;
        bench::Cliente("mysql", {"-e", "DROP DATABASE IF EXISTS `" + banco + "`"});
        ui::SetPrompts(nullptr);
        std::printf("target: ratio at most 1.5 and under 1 s: %s\n",
                    nosso <= 1.5 * referencia && nosso < 1.0 ? "met" : "NOT met");
        bench::Resultado("startup_check", nosso, referencia,
                         QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        ui::SetPrompts(nullptr);
        std::fprintf(stderr, "startup_check: %s\n", e.what());
        return 1;
    }
    return 0;
}
