// Shared ground of the client report tests: the office database of the form
// tests with a small registry of their own in two cities that nothing else
// uses, the preview turned into a PDF, and look-ups answered by running the
// form's own look-up SQL with a typed text.
#pragma once

#include "ULocalizarNaLista.h"

#include <QString>
#include <QTemporaryDir>

namespace data
{
class DataSet;
}

namespace relclientes
{

// The cities of the registry below.
constexpr int Cidade = 9990001, OutraCidade = 9990002;

// Creates the rows once per executable (the form-test database first).
void Preparar();

// The preview replaced by a PDF, read back as text.
struct PreviewEmPdf {
    PreviewEmPdf();
    ~PreviewEmPdf();
    QTemporaryDir pasta;
    QString pdf;
    int vezes = 0;
    QString Texto() const;
};

// The look-up list: runs the caller's SQL with the text typed and picks the
// row whose column holds the value; nothing when no row does.
TListaAuxiliar Escolher(const QString &aTexto, const QString &aColuna, const QVariant &aValor);

// The values of a column of every row of an open dataset, in order.
QStringList Coluna(data::DataSet &aDados, const QString &aCampo);

} // namespace relclientes
