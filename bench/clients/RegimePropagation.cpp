// Saving a federal regime that ticks 10 taxes and 8 obligations through the
// regime form, reaching the fifth of the office's clients that point at it
// (the office fixture's clients at 1,000, 10,000 and 100,000; the others on a
// regime of their own, with their rows); against the same rows written by
// set-based INSERT ... SELECT and DELETE ... JOIN in the same run. Both sides
// must write the 18 rows of each client of the regime, and nothing else.
#include "Bench.h"
#include "CheckListBoxEx.h"
#include "Connection.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UfchRegimesFiscais.h"

#include <QApplication>
#include <cstdio>

namespace
{

// The regime being saved. Its id is written explicitly by Catalogo, so the form, the reference and
// the counts can all address it by this constant.
constexpr int Regime = 1;

data::Connection &Conexao()
{
    return *DM1->FDConnection;
}

constexpr int Outro = 3; // the federal regime of the other clients

// A fifth of the office: 200 clients at 1,000, 2,000 at 10,000. Crescer assigns the regime by this
// number and main derives the expected rows from it, so both must keep using it.
int ClientesDoRegime(int clientes)
{
    return clientes / 5;
}

// The catalogue: 10 federal taxes the regime takes, 6 that the other regime
// takes, 6 of the state; 12 obligations, 8 of them the regime's.
void Catalogo()
{
    data::Connection &c = Conexao();
    c.Exec(QStringLiteral("INSERT INTO regimes_fiscais (idRegimeFiscal, nome, tipo) VALUES (%1, 'SIMPLES', 'F'), "
                          "(2, 'NORMAL', 'E'), (%2, 'LUCRO PRESUMIDO', 'F')")
               .arg(Regime)
               .arg(Outro));
    // seq_1_to_16 is a table of MariaDB's Sequence engine, which yields the numbers 1 to 16
    // without being created first.
    c.Exec("INSERT INTO impostos (nome, tipo, diaBase) SELECT CONCAT('FEDERAL ', seq), 'F', 20 FROM seq_1_to_16");
    c.Exec("INSERT INTO impostos (nome, tipo, diaBase) SELECT CONCAT('ESTADUAL ', seq), 'E', 10 FROM seq_1_to_6");
    c.Exec("INSERT INTO processos_base (tipoProcesso, descricao, intervaloCompetencia) "
           "SELECT 2, CONCAT('OBRIGACAO ', seq), 1 FROM seq_1_to_12");
    // Descending order takes the six highest federal ids, while Referencia takes the ten lowest:
    // 10 + 6 = 16, so the two regimes share no tax. The obligations below split the same way, 8 +
    // 4 = 12. Changing one of these counts means changing the catalogue, the ticks in AbrirFicha
    // and the limits in Referencia together.
    c.Exec(QStringLiteral("INSERT INTO impostos_por_regime (idImposto, idRegimeFiscal) SELECT idImposto, %1 FROM "
                          "impostos WHERE tipo = 'F' ORDER BY idImposto DESC LIMIT 6")
               .arg(Outro));
    c.Exec(QStringLiteral("INSERT INTO obrigacoes_por_regime (idProcessoBase, idRegimeFiscal) SELECT idProcessoBase, "
                          "%1 FROM processos_base ORDER BY idProcessoBase DESC LIMIT 4")
               .arg(Outro));
    c.Commit();
}

// Grows the office to n clients through the fixture; the first fifth of them
// point at the regime, the others at the other regime, whose rows they have.
void Crescer(int n)
{
    data::Connection &c = Conexao();
    const int ja = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas")).toInt();
    fixture::Tamanho t;
    // Only the difference is seeded, since the sizes share one database: going from 1,000 to
    // 10,000 adds 9,000. The sizes must therefore come in ascending order.
    t.Clientes = n - ja;
    fixture::GeradorEscritorio g(c, t);
    g.Clientes();
    // Everyone goes to the other regime first, then the lowest ids are moved to the measured one.
    // The fifth widens with n, so clients seeded for a smaller size can change regime here.
    c.Exec(QStringLiteral("UPDATE pessoas SET idRegimeFiscalFederal = %1, idRegimeFiscalEstadual = 2").arg(Outro));
    c.Exec(QStringLiteral("UPDATE pessoas SET idRegimeFiscalFederal = %1 ORDER BY idPessoa LIMIT %2")
               .arg(Regime)
               .arg(ClientesDoRegime(n)));
    // Because clients may just have changed regime, their rows are rebuilt from empty rather than
    // topped up. Each client of the other regime ends with 6 taxes and 4 obligations; those of the
    // measured regime get none yet.
    c.Exec("DELETE FROM impostos_por_pessoa");
    c.Exec("DELETE FROM obrigacoes_por_pessoa");
    c.Exec(QStringLiteral("INSERT INTO impostos_por_pessoa (idImposto, idPessoa) SELECT r.idImposto, p.idPessoa FROM "
                          "impostos_por_regime r JOIN pessoas p ON p.idRegimeFiscalFederal = r.idRegimeFiscal WHERE "
                          "r.idRegimeFiscal = %1")
               .arg(Outro));
    c.Exec(QStringLiteral("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa) SELECT r.idProcessoBase, "
                          "p.idPessoa FROM obrigacoes_por_regime r JOIN pessoas p ON p.idRegimeFiscalFederal = "
                          "r.idRegimeFiscal WHERE r.idRegimeFiscal = %1")
               .arg(Outro));
    // Refreshes the optimizer's statistics after the bulk changes, so that the measured statements
    // are planned for the current size.
    c.Exec("ANALYZE TABLE pessoas, impostos_por_pessoa, obrigacoes_por_pessoa");
    c.Commit();
}

// Ticks the first n items of the list.
void Marcar(TCheckListBoxEx *l, int n)
{
    // Sets every item, so whatever was ticked beyond the first n when the form loaded is cleared
    // too.
    for (int i = 0; i < l->count(); ++i)
        l->SetChecked(i, i < n);
}

// Puts the regime's record in edit and returns its form ready to be confirmed. The ticks come
// after the form is shown and pending events have run, so that work stays ahead of them. The
// caller owns the form and times only the click on OK, not this preparation.
std::unique_ptr<TfchRegimesFiscais> AbrirFicha()
{
    data::Query *q = DM1->zqRegimesFiscais;
    if (!q->Active())
        q->Open();
    q->Locate("idRegimeFiscal", Regime);
    q->Edit();
    auto f = std::make_unique<TfchRegimesFiscais>();
    f->show();
    QApplication::processEvents();
    Marcar(f->clbFederal, 10);
    Marcar(f->clbObrigacoes, 8);
    return f;
}

// The regime's own sets and its clients' rows go; the other clients' stay.
void Limpar()
{
    // Runs before each side's turn, so that both start without any row of the regime and have the
    // same 18 per client to write. The clients keep pointing at the regime; only the linked rows
    // are removed.
    data::Connection &c = Conexao();
    const QString R = QString::number(Regime);
    for (const char *t : {"impostos_por_pessoa", "obrigacoes_por_pessoa"})
        c.Exec(QStringLiteral("DELETE x FROM %1 x JOIN pessoas p ON p.idPessoa = x.idPessoa WHERE "
                              "p.idRegimeFiscalFederal = %2")
                   .arg(QLatin1String(t), R));
    for (const char *t : {"impostos_por_regime", "obrigacoes_por_regime"})
        c.Exec(QStringLiteral("DELETE FROM %1 WHERE idRegimeFiscal = %2").arg(QLatin1String(t), R));
    c.Commit();
}

// Rows of the regime's clients, and rows of all clients.
struct Contagem {
    // DoRegime is a part of Todas, so the difference between them is the rows of the other
    // clients.
    int DoRegime = 0, Todas = 0;
};

Contagem Contar()
{
    data::Connection &c = Conexao();
    Contagem n;
    for (const char *t : {"impostos_por_pessoa", "obrigacoes_por_pessoa"}) {
        n.DoRegime += c.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 x JOIN pessoas p ON p.idPessoa = x.idPessoa "
                                              "WHERE p.idRegimeFiscalFederal = %2")
                                   .arg(QLatin1String(t))
                                   .arg(Regime))
                          .toInt();
        n.Todas += c.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt();
    }
    c.Commit();
    return n;
}

// The set-based side of the comparison. The regime's own sets are written first because the
// statements for the clients read them. Each insert for the clients skips pairs already present
// through a LEFT JOIN that keeps only unmatched rows, and the deletes remove what the regime no
// longer carries. After Limpar the deletes find nothing to remove, but their cost still counts in
// the time.
void Referencia()
{
    data::Connection &c = Conexao();
    const QString R = QString::number(Regime);
    c.Exec("INSERT INTO impostos_por_regime (idImposto, idRegimeFiscal) SELECT idImposto, " + R +
           " FROM impostos WHERE tipo = 'F' ORDER BY idImposto LIMIT 10");
    // The ten ids are wrapped in a derived table because the server does not accept LIMIT directly
    // inside an IN subquery.
    c.Exec("DELETE ir FROM impostos_por_regime ir JOIN impostos i ON i.idImposto = ir.idImposto "
           "WHERE ir.idRegimeFiscal = " +
           R +
           " AND i.idImposto NOT IN (SELECT idImposto FROM "
           "(SELECT idImposto FROM impostos WHERE tipo = 'F' ORDER BY idImposto LIMIT 10) x)");
    c.Exec("INSERT INTO obrigacoes_por_regime (idProcessoBase, idRegimeFiscal) SELECT idProcessoBase, " + R +
           " FROM processos_base WHERE tipoProcesso = 2 ORDER BY idProcessoBase LIMIT 8");
    c.Exec("INSERT INTO impostos_por_pessoa (idImposto, idPessoa) SELECT ir.idImposto, p.idPessoa "
           "FROM impostos_por_regime ir JOIN pessoas p ON p.idRegimeFiscalFederal = ir.idRegimeFiscal "
           "LEFT JOIN impostos_por_pessoa ip ON ip.idImposto = ir.idImposto AND ip.idPessoa = p.idPessoa "
           "WHERE ir.idRegimeFiscal = " +
           R + " AND ip.idPessoa IS NULL");
    // Restricted to federal taxes, so a client's state taxes would survive a change of the federal
    // regime.
    c.Exec("DELETE ip FROM impostos_por_pessoa ip JOIN pessoas p ON p.idPessoa = ip.idPessoa "
           "JOIN impostos i ON i.idImposto = ip.idImposto "
           "LEFT JOIN impostos_por_regime ir ON ir.idImposto = ip.idImposto AND ir.idRegimeFiscal = " +
           R + " WHERE p.idRegimeFiscalFederal = " + R + " AND i.tipo = 'F' AND ir.idImposto IS NULL");
    c.Exec("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa) SELECT o.idProcessoBase, p.idPessoa "
           "FROM obrigacoes_por_regime o JOIN pessoas p ON p.idRegimeFiscalFederal = o.idRegimeFiscal "
           "LEFT JOIN obrigacoes_por_pessoa op ON op.idProcessoBase = o.idProcessoBase AND op.idPessoa = p.idPessoa "
           "WHERE o.idRegimeFiscal = " +
           R + " AND op.idPessoa IS NULL");
    // Obligations that none of a client's regimes carries any more.
    c.Exec("DELETE op FROM obrigacoes_por_pessoa op JOIN pessoas p ON p.idPessoa = op.idPessoa "
           "LEFT JOIN obrigacoes_por_regime o ON o.idProcessoBase = op.idProcessoBase AND o.idRegimeFiscal IN "
           "(p.idRegimeFiscalFederal, p.idRegimeFiscalEstadual, p.idRegimeFiscalMunicipal, p.idRegimeFiscalPessoal) "
           "WHERE p.idRegimeFiscalFederal = " +
           R + " AND o.idRegimeFiscal IS NULL");
    c.Commit();
}

} // namespace

// At each size the office is grown, then the form and the reference take turns from the same
// cleared state, and both are counted. The target size alone gives the final result; the other
// sizes appear in it as ratios.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("bench_regime_propagation");
    shellbench::Preparar(banco);
    Catalogo();
    QString extra;
    bool certo = true;
    shellbench::Tempos alvo{};
    for (const int n : shellbench::Tamanhos) {
        Crescer(n);
        // 10 taxes and 8 obligations per client: at 1,000 clients, 200 * 18 = 3,600 rows.
        const int esperadas = ClientesDoRegime(n) * 18;
        // The other clients' rows, which neither side may touch.
        Limpar();
        // With the regime's rows just cleared, the total is the other clients' alone: at 1,000
        // clients, 800 * 10 = 8,000.
        const int outras = Contar().Todas;
        // Starts far above any real time, so that the first turn replaces it; each side then keeps
        // its fastest turn.
        shellbench::Tempos t{1e9, 1e9};
        Contagem nosso, referencia;
        for (int i = 0; i < (n >= 100000 ? 3 : 5); ++i) {
            Limpar();
            auto f = AbrirFicha();
            t.Nosso = std::min(t.Nosso, bench::Medir([&] { f->BtnOkClick(f->BtnOk); }));
            nosso = Contar();
            // The form is destroyed before the rows are cleared and the reference runs, so it is
            // not open during the other side's turn.
            f.reset();
            Limpar();
            t.Referencia = std::min(t.Referencia, bench::Medir(Referencia));
            referencia = Contar();
        }
        shellbench::Imprimir("regime_propagation", n, t);
        std::printf("  rows of the regime's %d clients: ours=%d reference=%d (expected %d); other clients' rows "
                    "ours=%d reference=%d (expected %d)\n",
                    ClientesDoRegime(n), nosso.DoRegime, referencia.DoRegime, esperadas, nosso.Todas - nosso.DoRegime,
                    referencia.Todas - referencia.DoRegime, outras);
        std::fflush(stdout);
        // Both sides must match on both numbers, using the counts of the last turn at this size.
        // One mismatch keeps certo false for the rest of the run.
        for (const Contagem &k : {nosso, referencia})
            certo = certo && k.DoRegime == esperadas && k.Todas - k.DoRegime == outras;
        // Gathers one entry per size, such as " ratio_1000=1.25" when the form takes 1.25 times as
        // long as the reference.
        extra += QStringLiteral(" ratio_%1=%2").arg(n).arg(t.Nosso / t.Referencia, 0, 'f', 2);
        if (n == shellbench::TamanhoAlvo)
            alvo = t;
    }
    shellbench::Encerrar();
    // Checked before the result is reported, so a run that wrote the wrong rows exits with 1 and
    // gives no final figure.
    if (!certo) {
        std::fprintf(stderr, "regime_propagation: a side wrote other rows than the regime's clients need\n");
        return 1;
    }
    bench::Resultado(QStringLiteral("regime_propagation"), alvo.Nosso, alvo.Referencia,
                     QStringLiteral("clients=%1").arg(shellbench::TamanhoAlvo) + extra +
                         QStringLiteral(" peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    return 0;
}
