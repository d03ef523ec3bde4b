/*
 * Defines the program's shared globals, which start empty, zero or false.
 */
#include "UGlobais.h"

QString IdOperadorLogado;
QString NomeOperadorLogado;
QString IdSetorLogado;
uint8_t TipoSetorLogado = 0;
TEmpresa Empresa;
bool ConexaoOK = false;
int VersaoBDSistema = 0;
uint8_t TipoProcessoAtual = 0;
uint8_t EstagioVersao = 0;
