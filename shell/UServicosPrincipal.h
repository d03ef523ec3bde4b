// What the main window opens of the other subsystems (kept in the base
// library, so that every subsystem registers its own forms here). Forms and services join
// here as their subsystems land; a menu entry whose form is not registered is
// shown disabled.
#pragma once

#include "UMDI.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

class QWidget;

struct TServicosPrincipal {
    // Modal dialogs created with the main window as owner ("TfrmBackup", "TfrmSobre").
    QHash<QString, std::function<void(QWidget *dono)>> Dialogos;
    // The tax generator: generates the due taxes dated DtHrOperacao and answers
    // how many; raises on failure; does not commit.
    std::function<int(const QDateTime &DtHrOperacao)> GerarImpostos;
    // The obligation generator (operator, template id or 0 for all, date).
    std::function<int(int Operador, int ProcessoBase, const QDateTime &DtHrOperacao)> GerarObrigacoes;
    // The look-up list over a query: true with the chosen id and description.
    std::function<bool(QWidget *dono, const QString &legenda, const QStringList &sql, int &id, QString &descricao)>
        ListaAuxiliar;
    // Shows the logged-in operator's unread notices (on the data module's connection).
    std::function<void(int idOperador, const QString &nomeOperador)> ShowComunicados;
};

TServicosPrincipal &ServicosPrincipal();
// Forms opened as MDI children by class name: RegistrarFormulario and
// FormularioRegistrado of the form opener (UMDI.h).
