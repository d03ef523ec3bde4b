// The window a control sits in, as the operator sees windows: a form in its
// MDI frame, a dialog, a top-level window. A grid and the edits beside it on
// one form answer the same window; two forms of the main window answer two.
#pragma once

class QObject;
class QWidget;

namespace ui
{

// The form (the widget an MDI frame holds) or the window holding aControle;
// for an object that is no widget, its nearest widget's. Null for none.
QWidget *JanelaDe(const QObject *aControle);

} // namespace ui
