// Declaration of table `documentos_tipo`.
#pragma once

class TTabela;

TTabela *GetTabelaDocumentosTipo();
