// "Nova Empresa": a new company configuration file copied from a chosen one.
#pragma once

#include <QString>

class QWidget;

// Why a typed company name cannot name a file (empty when it can): it must
// be a plain file name, with no folder separators, "..", or characters
// that file systems refuse.
QString ProblemaNomeEmpresa(const QString &nome);
// The new file's path: the program folder, the module code, a blank, the
// trimmed name and ".cfg".
QString ArquivoNovaEmpresa(const QString &nome);

// Runs the whole entry (file choice, name, overwrite question, copy, message).
// True when a file was created.
bool NovaEmpresa(QWidget *dono, const QString &legenda);
