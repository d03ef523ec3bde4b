// The rights on form controls that the rights editor offers, per form.
#pragma once

#include "ControleAcesso.h"

QList<acesso::TDireitoExtra> DireitosExtras();
