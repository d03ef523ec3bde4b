// The caption of the form a control sits in, for the boxes the control shows
// itself: a record form in the main window's MDI area has its own caption,
// which the main window's title would hide.
#pragma once

#include <QString>

class QWidget;

// The title of the nearest widget holding one, from the control up to its
// window (the form, its MDI frame, the main window or the dialog).
QString LegendaDoFormulario(const QWidget *controle);

// What the operator reads beside the control: the text of the label whose
// buddy it is, without mnemonic marks nor an ending ":"; empty when none.
QString RotuloDoControle(const QWidget *controle);
