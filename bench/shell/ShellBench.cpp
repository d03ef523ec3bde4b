/*
 * Sets up the office that the shell benchmarks measure in and times our side against raw reads.
 * Preparar must come first: it makes the database, DM1, the main window and MDI, and keeps the
 * database name that later calls need. Crescer then grows the client table, the timing functions
 * alternate the two sides, and Encerrar takes everything down. The raw reads go through a session
 * separate from DM1's, opened on the first read and closed by Encerrar.
 */
#include "ShellBench.h"

#include "Bench.h"
#include "Connection.h"
#include "ProgramFolder.h"
#include "RowSet.h"
#include "UDM1.h"
#include "UDefLarvanto.h"
#include "UMDI.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace shellbench
{

namespace
{

// Encerrar leaves pasta alone, so the temporary program folder lasts until the process ends or
// Preparar is called again.
struct Estado {
    QString banco;
    std::unique_ptr<QTemporaryDir> pasta;
    std::unique_ptr<QMainWindow> principal;
    std::unique_ptr<data::Connection> leitura; // the reference's own session
};

Estado &Global()
{
    static Estado e;
    return e;
}

} // namespace

void Preparar(const QString &banco, const std::function<void(data::Connection &)> &semear)
{
    Estado &e = Global();
    e.banco = banco;
    e.pasta = std::make_unique<QTemporaryDir>();
    os::SetProgramFolder(e.pasta->path());
    // Clears what an interrupted run may have left, so the schema engine starts from nothing.
    bench::Cliente("mysql", {"-e", "DROP DATABASE IF EXISTS `" + banco + "`"});
    {
        // The block ends the engine and its connection before DM1 opens a session on the finished
        // database.
        data::Connection c;
        bench::Configurar(c, banco);
        TDefLarvanto esquema(&c, false);
        esquema.CriarBD();
    }
    DM1 = new TDM1;
    bench::Configurar(*DM1->FDConnection, banco);
    DM1->FDConnection->Connect();
    if (semear) {
        semear(*DM1->FDConnection);
        DM1->FDConnection->Commit();
    }
    e.principal = std::make_unique<QMainWindow>();
    e.principal->setCentralWidget(new QMdiArea);
    e.principal->resize(1280, 800);
    e.principal->show();
    MDI = new TMDI;
    MDI->SetFormPai(e.principal.get());
}

// Inserts only the numbers above the current row count, which relies on ids running from 1 without
// gaps. Going from 1000 to 10000 adds 1001 to 10000; repeating a size or asking for a smaller one
// adds nothing. Client 12 becomes "CLIENTE 12 LIMA", "LOJA 12", 00000000095028, type F.
void Crescer(int n)
{
    // The same names at every size: client k is the same row whatever the size.
    DM1->FDConnection->Exec(
        QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, nomeFantasia, cpfCnpj, tipo, tpCliente) "
                       "SELECT seq, CONCAT('CLIENTE ', seq, ' ', ELT(1 + seq %% 5, 'SILVA', 'SOUZA', 'LIMA', "
                       "'COMERCIO LTDA', 'SERVICOS ME')), CONCAT('LOJA ', seq %% 997), "
                       "LPAD(seq * 7919 %% 100000000, 14, '0'), IF(seq %% 3 = 0, 'F', 'J'), 'S' "
                       "FROM seq_1_to_%1 WHERE seq > (SELECT COUNT(*) FROM pessoas)")
            .arg(n)
            .replace("%%", "%"));
    // Without the commit the reference's separate session would not see the new clients.
    DM1->FDConnection->Commit();
}

void Encerrar()
{
    Estado &e = Global();
    // MDI was given a plain pointer to the main window, so it goes first; DM1 goes after the
    // window, whose forms may still use its data.
    delete MDI;
    MDI = nullptr;
    e.principal.reset();
    delete DM1;
    DM1 = nullptr;
    e.leitura.reset(); // a session left open would hold the database against the drop
    bench::Cliente("mysql", {"-e", "DROP DATABASE IF EXISTS `" + e.banco + "`"});
}

void FecharForm()
{
    if (QWidget *f = MDI->FormCriado())
        f->close();
    // processEvents does not by itself run deletions deferred by deleteLater, so they are sent
    // here; otherwise closed forms could pile up over hundreds of turns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

namespace
{

// The reference's own session, made on first use.
data::Connection &Leitura()
{
    // A reference to the shared pointer, so that the session made here is kept for later reads and
    // Encerrar can close it.
    std::unique_ptr<data::Connection> &leitura = Global().leitura;
    if (!leitura) {
        leitura = std::make_unique<data::Connection>();
        bench::Configurar(*leitura, Global().banco);
        leitura->Connect();
    }
    return *leitura;
}

} // namespace

data::RowSet LerLinhas(const QString &sql)
{
    data::RowSet r = Leitura().ReadRows(sql);
    // Ends any transaction the read opened, so the session carries no old snapshot into the next
    // read.
    Leitura().Commit();
    return r;
}

int LerTudo(const QString &sql)
{
    data::Connection &c = Leitura();
    data::Result res = c.OpenResult(sql, true);
    int linhas = 0;
    const unsigned colunas = res.ColumnCount();
    std::size_t bytes = 0;
    while (res.Next()) {
        // A SQL NULL comes as a null pointer and adds no bytes. The lengths belong to the current
        // row and are fetched anew after each Next.
        const char *const *row = res.Row();
        const unsigned long *tamanhos = res.Lengths();
        for (unsigned i = 0; i < colunas; ++i)
            bytes += row[i] ? tamanhos[i] : 0;
        ++linhas;
    }
    res.Reset();
    // The byte sum makes the loop touch each value's length. Rows holding nothing but NULLs or
    // empty strings therefore answer 0, whatever their number.
    return bytes > 0 ? linhas : 0;
}

void Imprimir(const char *nome, int clientes, const Tempos &t)
{
    // With ours at 0.0120 s and the reference at 0.0100 s, the ratio is 1.20 and the own cost 2.0
    // ms.
    std::printf("%s %6d clients: ours %.4fs reference %.4fs ratio %.2f own cost %.1f ms\n", nome, clientes, t.Nosso,
                t.Referencia, t.Nosso / t.Referencia, (t.Nosso - t.Referencia) * 1000);
    std::fflush(stdout);
}

namespace
{

// Each side's times of n runs taken in turns, fastest first.
std::pair<std::vector<double>, std::vector<double>> Turnos(int n, const std::function<void()> &nosso,
                                                           const std::function<void()> &referencia,
                                                           const std::function<void()> &depois)
{
    std::pair<std::vector<double>, std::vector<double>> v;
    for (int i = 0; i < n; ++i) {
        v.first.push_back(bench::Medir(nosso));
        // Runs between the two clocks, so cleaning up after our side is charged to neither.
        if (depois)
            depois();
        v.second.push_back(bench::Medir(referencia));
    }
    // Each side is sorted by itself, so equal positions in the two lists no longer belong to the
    // same turn.
    std::sort(v.first.begin(), v.first.end());
    std::sort(v.second.begin(), v.second.end());
    return v;
}

// Expects a sorted list with at least one time. 401 times average the fastest 40, 41 the fastest
// 4, and fewer than 20 just the single best.
double MediaDosRapidos(const std::vector<double> &v)
{
    const std::size_t k = std::max<std::size_t>(1, v.size() / 10);
    return std::accumulate(v.begin(), v.begin() + std::ptrdiff_t(k), 0.0) / double(k);
}

} // namespace

Tempos Alternar(int n, const std::function<void()> &nosso, const std::function<void()> &referencia,
                const std::function<void()> &depois)
{
    const auto [a, b] = Turnos(n, nosso, referencia, depois);
    return {a.front(), b.front()};
}

Tempos AlternarMelhores(int n, const std::function<void()> &nosso, const std::function<void()> &referencia,
                        const std::function<void()> &depois)
{
    const auto [a, b] = Turnos(n, nosso, referencia, depois);
    return {MediaDosRapidos(a), MediaDosRapidos(b)};
}

} // namespace shellbench
