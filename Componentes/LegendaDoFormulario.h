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

// The same wherever the form puts the text: the label whose buddy it is, a
// check box's or a group's own text, the label just before it in its row, or
// the form row's label when it opens that row; empty when none.
QString RotuloNoFormulario(const QWidget *controle);
