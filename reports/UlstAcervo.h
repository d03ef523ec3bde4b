// "Lista do acervo": the places of the office's paper archive (buildings,
// rooms, bookcases, shelves, boxes), ordered by their dotted code. Record
// form TfchAcervo.
#pragma once

#include "UlstBase.h"

class TlstAcervo : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstAcervo(QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
};
