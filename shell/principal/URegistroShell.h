// The shell's own forms and services that the main window opens.
#pragma once

// Registers the settings, restore, backup and about forms, the notices and the
// base forms' rights check (answered by the access control of the main window).
void RegistrarFormulariosDoShell();
