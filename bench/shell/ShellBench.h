// Shared ground of the shell's benchmarks: an office database made by the
// system's schema engine, grown to 1,000, 10,000 and 100,000 clients, the data
// module connected to it, a main window with its MDI area, and a whole read
// through the C API.
#pragma once

#include <QString>
#include <functional>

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

} // namespace shellbench
