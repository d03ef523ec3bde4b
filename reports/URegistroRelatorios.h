// The forms of this subsystem that the main window opens by class name.
#pragma once

// Registers them with the form opener; the main block calls it once at start.
void RegistrarFormulariosDeRelatorios();
