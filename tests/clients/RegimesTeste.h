// Small shared pieces of the catalogue, regime, sub-record and billing tests.
#pragma once

#include <QLineEdit>
#include <QTest>

namespace regimesteste
{

// Types the text over the edit's contents, as the operator does.
inline void Digitar(QLineEdit *aEdit, const QString &aTexto)
{
    aEdit->selectAll();
    QTest::keyClicks(aEdit, aTexto);
}

} // namespace regimesteste
