// Converts a configuration file of the old format (".cfg") into the new one
// (the same name with an "x" appended): the connection values are
// re-enciphered from the old cipher key to the new one, and the old file is
// moved into the log folder.
#pragma once

#include "URetorno.h"

#include <QString>

class TCfgToCfgx
{
public:
    int fOldKey = 0;
    int fNewKey = 0;

    void SetCfg(const QString &aCfg) { fCfg = aCfg; }
    // Value: the new file's name; a failure leaves Value empty and says why in Mensage.
    TReturnString GetCfgx();

private:
    QString fCfg;
};
