// Shared ground of the shell's benchmarks: an office database made by the
// system's schema engine with 10,000 clients, the data module connected to
// it, a main window with its MDI area, and a whole read through the C API.
#pragma once

#include <QString>
#include <functional>

namespace data
{
class Connection;
}

namespace shellbench
{

constexpr int Clientes = 10000;

// Creates everything (the database is dropped again by Encerrar); the
// clients are 10,000 plain ones unless `semear` seeds the office itself.
void Preparar(const QString &banco, const std::function<void(data::Connection &)> &semear = {});
void Encerrar();
// Runs the statement through the C API and reads every row; answers the row count.
int LerTudo(const QString &sql);
// The best of n timed runs of ours and of the reference, taken in turns so
// that both meet the same load of the machine; `depois` runs untimed after each
// of ours.
struct Tempos {
    double Nosso, Referencia;
};
Tempos Alternar(int n, const std::function<void()> &nosso, const std::function<void()> &referencia,
                const std::function<void()> &depois = {});

} // namespace shellbench
