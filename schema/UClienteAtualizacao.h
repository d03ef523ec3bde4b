// The HTTP side of the program update: multipart form posts to the update
// service and the package download, each blocking the caller in a local
// event loop (the window keeps painting), with redirects followed and a
// 30-second time-out.
#pragma once

#include <QByteArray>
#include <QString>

class QProgressBar;

// Posts a form with one field; the answer as UTF-8, empty on any failure.
// Tried up to three times while it fails or answers nothing.
QString PostarFormulario(const QString &url, const QString &campo, const QString &valor);

// Downloads url into arquivo, moving the bar (when given) as bytes arrive.
// False on any failure; a failed download leaves no file behind.
bool BaixarArquivo(const QString &url, const QString &arquivo, QProgressBar *barra);

// Detached Ed25519 signature check of a file's bytes.
bool AssinaturaConfere(const QString &arquivo, const QByteArray &assinatura, const QByteArray &chavePublica);
