// One column pair of a foreign key.
#pragma once

#include <QString>

class TPar
{
public:
    QString CampoMestre;
    QString CampoDetalhe;
};
