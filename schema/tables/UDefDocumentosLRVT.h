// Declaration of table `documentos`.
#pragma once

// GetTabelaDocumentos calls both key builders, so the table it returns is already linked.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaDocumentos();
TChaveEstrangeira *GetChaveFkDocumentosPessoas1();
TChaveEstrangeira *GetChaveFkDocumentosDocumentostipo();
