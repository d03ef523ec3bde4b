// Saving a federal regime that ticks 10 taxes and 8 obligations, reaching the
// 2,000 clients of an office of 10,000 that point at it, through the regime
// form; against the same rows written by set-based INSERT ... SELECT and
// DELETE ... JOIN in the same run.
#include "Bench.h"
#include "CheckListBoxEx.h"
#include "Connection.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UfchRegimesFiscais.h"

#include <QApplication>
#include <cstdio>

namespace
{

constexpr int Regime = 1;
constexpr int ClientesDoRegime = 2000;

data::Connection &Conexao()
{
    return *DM1->FDConnection;
}

void Semear()
{
    data::Connection &c = Conexao();
    c.Exec(QStringLiteral("INSERT INTO regimes_fiscais (idRegimeFiscal, nome, tipo) VALUES (%1, 'SIMPLES', 'F'), "
                          "(2, 'NORMAL', 'E')")
               .arg(Regime));
    // The catalogue: 10 federal taxes the regime takes, 6 it leaves, 6 of the state.
    c.Exec("INSERT INTO impostos (nome, tipo, diaBase) SELECT CONCAT('FEDERAL ', seq), 'F', 20 FROM seq_1_to_16");
    c.Exec("INSERT INTO impostos (nome, tipo, diaBase) SELECT CONCAT('ESTADUAL ', seq), 'E', 10 FROM seq_1_to_6");
    c.Exec("INSERT INTO processos_base (tipoProcesso, descricao, intervaloCompetencia) "
           "SELECT 2, CONCAT('OBRIGACAO ', seq), 1 FROM seq_1_to_12");
    c.Exec(QStringLiteral("UPDATE pessoas SET idRegimeFiscalFederal = %1, idRegimeFiscalEstadual = 2 "
                          "WHERE idPessoa <= %2")
               .arg(Regime)
               .arg(ClientesDoRegime));
    c.Commit();
}

// Ticks the first n items of the list.
void Marcar(TCheckListBoxEx *l, int n)
{
    for (int i = 0; i < l->count(); ++i)
        l->SetChecked(i, i < n);
}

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

void Limpar()
{
    data::Connection &c = Conexao();
    for (const char *t :
         {"impostos_por_pessoa", "obrigacoes_por_pessoa", "impostos_por_regime", "obrigacoes_por_regime"})
        c.Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    c.Commit();
}

void Referencia()
{
    data::Connection &c = Conexao();
    const QString R = QString::number(Regime);
    c.Exec("INSERT INTO impostos_por_regime (idImposto, idRegimeFiscal) SELECT idImposto, " + R +
           " FROM impostos WHERE tipo = 'F' ORDER BY idImposto LIMIT 10");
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
    c.Exec("DELETE ip FROM impostos_por_pessoa ip JOIN pessoas p ON p.idPessoa = ip.idPessoa "
           "JOIN impostos i ON i.idImposto = ip.idImposto "
           "LEFT JOIN impostos_por_regime ir ON ir.idImposto = ip.idImposto AND ir.idRegimeFiscal = " +
           R + " WHERE p.idRegimeFiscalFederal = " + R + " AND i.tipo = 'F' AND ir.idImposto IS NULL");
    c.Exec("INSERT INTO obrigacoes_por_pessoa (idProcessoBase, idPessoa) SELECT o.idProcessoBase, p.idPessoa "
           "FROM obrigacoes_por_regime o JOIN pessoas p ON p.idRegimeFiscalFederal = o.idRegimeFiscal "
           "LEFT JOIN obrigacoes_por_pessoa op ON op.idProcessoBase = o.idProcessoBase AND op.idPessoa = p.idPessoa "
           "WHERE o.idRegimeFiscal = " +
           R + " AND op.idPessoa IS NULL");
    c.Commit();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("bench_regime_propagation");
    shellbench::Preparar(banco);
    Semear();

    const auto contar = [] {
        return Conexao()
            .Scalar("SELECT (SELECT COUNT(*) FROM impostos_por_pessoa) + "
                    "(SELECT COUNT(*) FROM obrigacoes_por_pessoa)")
            .toInt();
    };
    double nosso = 1e9, referencia = 1e9;
    int linhasNosso = 0, linhasReferencia = 0;
    for (int i = 0; i < 5; ++i) {
        Limpar();
        auto f = AbrirFicha();
        nosso = std::min(nosso, bench::Medir([&] { f->BtnOkClick(f->BtnOk); }));
        linhasNosso = contar();
        f.reset();
        Limpar();
        referencia = std::min(referencia, bench::Medir(Referencia));
        linhasReferencia = contar();
    }
    std::printf("rows written: ours=%d reference=%d (expected %d)\n", linhasNosso, linhasReferencia,
                ClientesDoRegime * 18);
    shellbench::Encerrar();
    bench::Resultado(QStringLiteral("regime_propagation"), nosso, referencia,
                     QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    return linhasNosso == linhasReferencia ? 0 : 1;
}
