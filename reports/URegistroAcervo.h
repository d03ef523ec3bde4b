// The document archive's forms that the main window opens by class name.
#pragma once

void RegistrarFormulariosDoAcervo();
