// Edit masks of the data module are written in the original's notation
// ("00\.000\-999;0;_": mask, whether literals are stored, blank character).
// This turns one into a Qt input mask and reads the value a masked text stores.
#pragma once

#include <QString>

struct TMascaraQt {
    QString InputMask;        // for QLineEdit::setInputMask (blank included)
    bool SaveLiterals = true; // whether the stored value keeps the literals
    QChar Blank = QLatin1Char('_');
    bool IsEmpty() const { return InputMask.isEmpty(); }
};

// The Qt form of a mask in the original's notation (an empty mask gives an
// empty result).
TMascaraQt TraduzirMascara(const QString &mascara);

// The value that a masked edit's display text stores: with SaveLiterals the
// text with blanks removed, otherwise only the characters typed.
QString ValorDaMascara(const TMascaraQt &mascara, const QString &textoExibido);
