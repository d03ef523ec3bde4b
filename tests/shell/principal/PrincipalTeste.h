// Shared ground of the main window tests: a program folder of their own, an
// office database created once by the start-up check, stand-in forms for the
// subsystems the menu opens, and helpers that seed operators and processes.
#pragma once

#include "Connection.h"
#include "UGlobais.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <stdexcept>

class TfrmPrincipal;

namespace principalteste
{

// A form that records what the menu set on it; as the work-item windows do,
// it carries the kind the menu chose when it opened.
class FormTeste : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Tipo MEMBER Tipo)
    Q_PROPERTY(int TipoManutencaoProcesso MEMBER TipoManutencaoProcesso)
public:
    int Tipo = -1;
    int TipoManutencaoProcesso = -1;
    int Execucoes = 0;
    int Filtragens = 0;
    static inline bool FalharExecute = false;
    FormTeste() { setProperty(PropriedadeTipoProcesso, int(TipoProcessoAtual)); }
    Q_INVOKABLE void Execute()
    {
        if (FalharExecute)
            throw std::runtime_error("falhou");
        ++Execucoes;
    }
    Q_INVOKABLE void Filtrar() { ++Filtragens; }
};

// Creates the database (once) and registers the stand-in forms.
void Preparar();
// A connection of the test's own to the office database.
data::Connection &Banco();
QString PastaPrograma();

// A main window after its start sequence (log-in window on screen).
std::unique_ptr<TfrmPrincipal> NovaJanela();
// Logs the operator in through the access control and runs the log-in polling.
void Entrar(TfrmPrincipal &w, const QString &login, const QString &senha);

// Operators.
int Operador(const QString &login, const QString &senha, int perfil = 0, bool master = false, bool ehPerfil = false);
void Direito(int id, const QString &menu);
// Empties the access tables, processes and notices.
void Limpar();

} // namespace principalteste
