// Labels for generated taxes (bar code kind "002"), the candidates being the
// generated-tax list as it stands, read into the form's own rows.
#pragma once

#include "UrptEtiqueta.h"

class TrptEtiquetaImpostos : public TrptEtiqueta
{
    Q_OBJECT
public:
    explicit TrptEtiquetaImpostos(QWidget *parent = nullptr);

    QList<TLinhaEtiqueta> Linhas(const QList<qint64> &Ids, data::Connection &Conexao) const override;

protected:
    QString PrefixoGrupo() const override { return QStringLiteral("LRVT_EtqImpostos_setor"); }
    QString ItemAtual() const override;
    TBarrasPpla BarrasPpla() const override { return {2, 2}; }
};
