// The program's main window that the tests of this folder share: started,
// with the master operator logged in and every form registered as the
// program registers them, on the office's common screen; and what those
// tests do around it.
#pragma once

#include <QStringList>
#include <QVariant>

class QAction;
class QWidget;
class TfrmPrincipal;

TfrmPrincipal *JanelaDoPrograma();
// Closes a child of the window, freeing it when it refused to close.
void FecharDoPrograma(QWidget *form);
// Statements and reads on the test's own session, as another workstation.
void RodarComoOutroPosto(const QStringList &sqls);
QVariant ValorComoOutroPosto(const QString &sql);
// The menu entry at the end of a path of captions ("Obrigações", "Relatório", "Obrigações").
QAction *EntradaDoMenu(const QStringList &caminho);
// The shared window's menu was built before the program's forms were
// registered, so the entry is switched on as an operator's rights would.
void EscolherNoMenu(const QStringList &caminho);
