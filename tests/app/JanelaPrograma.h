// The program's main window that the tests of this folder share: started,
// with the master operator logged in and every form registered as the
// program registers them, on the office's common screen; and what those
// tests do around it.
#pragma once

#include <QStringList>
#include <QVariant>

class QWidget;
class TfrmPrincipal;

TfrmPrincipal *JanelaDoPrograma();
// Closes a child of the window, freeing it when it refused to close.
void FecharDoPrograma(QWidget *form);
// Statements and reads on the test's own session, as another workstation.
void RodarComoOutroPosto(const QStringList &sqls);
QVariant ValorComoOutroPosto(const QString &sql);
