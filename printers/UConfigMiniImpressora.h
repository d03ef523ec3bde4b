// Where the receipt printers find their workstation settings: section
// "MiniImpressora" of the local configuration file, the port table of section
// "Portas" (port name = "/dev/..." device, "RAW:" + queue or "host:port"; key
// "ProgramaLp" names the program that submits raw queue jobs) and the path of
// the maker's library.
#pragma once

#include "MapaPortas.h"
#include "UConfig.h"

// The run's configuration section (TConfigIni::GetInstance).
TMiniImpressora &ConfigMiniImpressora();

// The port table of this workstation.
dev::MapaPortas MapaPortasDaEstacao();

// Key "bibliotecaDaruma" of section "MiniImpressora": the maker's library,
// loaded only from this absolute path; by default the program's folder +
// "libDarumaFramework.so".
QString CaminhoBibliotecaDaruma();
