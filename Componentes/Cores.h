// Colours of the in-house controls are kept as the original stored them:
// blue-green-red integers with red in the lowest byte. Two markers stand apart:
// clDefault (the platform's own colour) and clNone (no colour at all); values
// with 0xFF in the top byte name a system colour by its index.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

constexpr int clDefault = 0x20000000;
constexpr int clNone = 0x1FFFFFFF;
constexpr int clInfoBk = int(0xFF000018);
constexpr int clBtnText = int(0xFF000012);
constexpr int clWindow = int(0xFF000005);
constexpr int CorSelecaoPadrao = 0xE1FFFF;        // pale yellow while focused
constexpr int CorSomenteLeituraPadrao = 15918295; // pale blue while read-only

// The QColor of a stored colour; clDefault and clNone give an invalid QColor.
QColor CorParaQColor(int cor);
// The stored form of a QColor (an invalid colour gives clDefault).
int QColorParaCor(const QColor &cor);

// Paints an editor's background (its Base role); clDefault returns to the
// application's own colour.
void PintarFundo(QWidget *controle, int cor);
// The background an editor shows now, in the stored form.
int FundoAtual(const QWidget *controle);
