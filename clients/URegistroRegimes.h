// The catalogue, regime, sub-record and billing forms of the client registry,
// registered with the main window's form opener by class name.
#pragma once

void RegistrarFormulariosDeRegimes();
