// The program's main block.
#pragma once

// Shows the opening form while the start-up check runs, creates the main
// window when it succeeded and runs the message loop. Reads no arguments.
int ExecutarPrograma(int argc, char **argv);

// Every record class and form of every subsystem, as the program registers
// them at start (the screens' test registers the same).
void RegistrarFormulariosDoPrograma();

namespace ui
{
struct EsperaComEscrita;
}

// What the program does when it waits for the operator while its connection
// holds an uncommitted write: one line in the day's log, and nothing else
// (it neither commits nor rolls back).
void RegistrarEsperaComEscrita(const ui::EsperaComEscrita &e);
