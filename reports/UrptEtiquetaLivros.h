// "Impressão de etiquetas" of archived documents: the documents the document
// list shows (read into the form's own rows), a print list built from them, and one label per document with
// the client's name, the registration date and the document's bar code, on
// the label printer of the group "EtqLRVT_livros" (one label a row).
#pragma once

#include "UrptEtiqueta.h"

#include <QDate>

// One command of a document label, in the label's own numbers: millimetres
// on PPLA, tenths of a millimetre on the other languages (their margins and
// height are stored in millimetres and taken ten times).
struct TComandoEtiquetaLivro {
    bool Barras = false;
    double Vertical = 0, Horizontal = 0;
    int Fonte = 2, MultH = 1, MultV = 1; // text
    double Altura = 0;                   // bar code
    int Larga = 2, Fina = 2;
    QString Texto;
};

// The commands of one document's label for the settings.
QList<TComandoEtiquetaLivro> LayoutEtiquetaLivro(const TConfigEtiqueta &Cfg, const QString &RazaoSocial,
                                                 const QDate &DtCadastro, const QString &CodBarras);

class TrptEtiquetaLivros : public TrptEtiqueta
{
    Q_OBJECT
public:
    explicit TrptEtiquetaLivros(QWidget *parent = nullptr);

    void FormCreate() override;
    void BitBtn1Click();

protected:
    QString PrefixoGrupo() const override;
    QString ItemAtual() const override;
    // Not used: a document label is laid out by LayoutEtiquetaLivro.
    QList<TLinhaEtiqueta> Linhas(const QList<qint64> &Ids, data::Connection &Conexao) const override;
    TBarrasPpla BarrasPpla() const override { return {}; }
    // One label per listed document, in ascending number, each fed on its own.
    void ImprimirLista(dev::ImpressoraEtiqueta &Etq, const TConfigEtiqueta &Cfg, data::Connection &Conexao) override;
};
