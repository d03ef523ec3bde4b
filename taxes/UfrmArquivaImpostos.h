// "Arquivamento de Impostos/Guias": the archiving station. A paid guide's code
// is scanned and the archive location where its paper is filed is picked.
#pragma once

#include "UEstacaoGuia.h"

#include <functional>
#include <optional>

class TfrmArquivaImpostos : public TEstacaoGuia
{
    Q_OBJECT
public:
    explicit TfrmArquivaImpostos(QWidget *parent = nullptr);

    void BtnOkClick();
    void btnAcervoClick();

    TEditEx *edtCodAcervo;
    QPushButton *btnAcervo;

    // The look-up list (replaceable: tests pick the row).
    std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)> ListaAuxiliar;

protected:
    void GuiaCarregada() override;
    void Esvaziar() override;
};
