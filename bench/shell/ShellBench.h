// Shared ground of the shell's benchmarks: an office database made by the
// system's schema engine, grown to 1,000, 10,000 and 100,000 clients, the data
// module connected to it, a main window with its MDI area, a whole read
// through the C API, and the last line of a benchmark taken at every size.
#pragma once

#include "Bench.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace data
{
class Connection;
class RowSet;
} // namespace data

namespace shellbench
{

// The sizes every figure is taken at; the target is stated at the middle one.
constexpr int Tamanhos[] = {1000, 10000, 100000};
constexpr int TamanhoAlvo = 10000;

// A generation's rows: the fresh run must write some, both sides as many,
// and the re-runs none; throws otherwise.
inline void ConferirGeracao(int nosso, int referencia, int nossoDeNovo, int referenciaDeNovo)
{
    if (nosso != referencia || nossoDeNovo != 0 || referenciaDeNovo != 0 || nosso == 0)
        throw std::runtime_error(QStringLiteral("rows differ: ours %1, reference %2, re-run %3, reference re-run %4")
                                     .arg(nosso)
                                     .arg(referencia)
                                     .arg(nossoDeNovo)
                                     .arg(referenciaDeNovo)
                                     .toStdString());
}

// What a benchmark's last line says of one size: both sides' times, its
// other ratios by name, and a text of the target size alone.
struct Linha {
    double Nosso = 0, Referencia = 0;
    std::vector<std::pair<const char *, double>> Razoes;
    QString Texto;
};

// Takes a benchmark's measure at every size, in turn, and prints its last
// line: the target size's figures, then every size's ratios
// (" ratio_1000=… rerun_ratio_1000=…") and the peak memory. A measure that
// throws (a side that did other work than expected) ends the run with its
// message.
template <class Medir, class Figuras> int Resultados(const char *nome, Medir medir, Figuras figuras)
{
    const auto razoes = [](const Linha &l, const QString &sufixo) {
        QString t;
        for (const auto &[razao, valor] : l.Razoes)
            t += QStringLiteral(" %1%2=%3").arg(QLatin1String(razao), sufixo).arg(valor, 0, 'f', 2);
        return t;
    };
    try {
        Linha alvo;
        QString porTamanho;
        for (const int n : Tamanhos) {
            const Linha l = figuras(medir(n));
            porTamanho += QStringLiteral(" ratio_%1=%2").arg(n).arg(l.Nosso / l.Referencia, 0, 'f', 2) +
                          razoes(l, QStringLiteral("_%1").arg(n));
            if (n == TamanhoAlvo)
                alvo = l;
        }
        bench::Resultado(QString::fromLatin1(nome), alvo.Nosso, alvo.Referencia,
                         QStringLiteral("clients=%1").arg(TamanhoAlvo) + razoes(alvo, {}) + alvo.Texto + porTamanho +
                             QStringLiteral(" peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", nome, e.what());
        std::fflush(stdout);
        std::_Exit(1); // the data module and the forms are left as they are
    }
}

// Creates everything, with no client yet unless `semear` seeds the office
// (the database is dropped again by Encerrar).
void Preparar(const QString &banco, const std::function<void(data::Connection &)> &semear = {});
// Adds plain clients until there are n of them.
void Crescer(int n);
void Encerrar();
// Closes the form the opener made last and lets its release run.
void FecharForm();
// Runs the statement through the C API and reads every row; answers the row count.
int LerTudo(const QString &sql);
// Runs the statement on the same session and keeps its rows as the server sent them.
data::RowSet LerLinhas(const QString &sql);
// The best of n timed runs of ours and of the reference, taken in turns so
// that both meet the same load of the machine; `depois` runs untimed after each
// of ours.
struct Tempos {
    double Nosso, Referencia;
};
// Prints the figures at one size, with the form's own cost over the raw query.
void Imprimir(const char *nome, int clientes, const Tempos &t);
Tempos Alternar(int n, const std::function<void()> &nosso, const std::function<void()> &referencia,
                const std::function<void()> &depois = {});
// The same with each side's mean over its fastest tenth of n runs: a figure
// of a few milliseconds on a busy machine, whose slower runs wait for other
// processes and whose single best run is chance, then reads the same from one
// run of the benchmark to the next.
Tempos AlternarMelhores(int n, const std::function<void()> &nosso, const std::function<void()> &referencia,
                        const std::function<void()> &depois = {});

} // namespace shellbench
