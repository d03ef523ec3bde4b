// The lists of the small catalogues (sectors, activity codes, taxes,
// regimes): one shared dataset in the grid, its record form, and the "Busca"
// look-up over the catalogue that moves the list to the chosen key.
#pragma once

#include "ULocalizarNaLista.h"
#include "UlstBase.h"

namespace data
{
class DataSource;
}

class TlstCatalogo : public TlstBase
{
    Q_OBJECT
public:
    // aBusca: the look-up's lines with their "%%" markers; its column "ID" holds the key.
    TlstCatalogo(QWidget *parent, const QString &aLegenda, data::DataSource *aOrigem, const TFormClass &aFicha,
                 const QString &aCampoChave, const QStringList &aBusca);

    void FormShow() override;
    void BtnLocalizarClick(QObject *Sender);

    // The look-up list (replaceable: tests pick the row).
    TListaAuxiliar ListaAuxiliar;

private:
    data::DataSource *FOrigem;
    QString FCampoChave;
    QStringList FBusca;
};
