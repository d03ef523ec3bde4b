// Program-wide globals: who is logged in, the office's own company record,
// the start-up flag, the declared schema version and the current process kind.
// Only the GUI thread touches them. The form opener MDI lives in UMDI and the
// configuration ConfigIni in UConfig.
#pragma once

#include "VersionInfo.h"

#include <QString>
#include <array>
#include <cstdint>

// The office's accountant, from the contador* columns of `empresa`.
struct TContador {
    QString Nome, CPF, CRC, CNPJ, CodCidade, UF, Cidade, Bairro, Logradouro, Numero, Complemento, CEP, Tel, Fax, EMail;
};

// The office's own company data, from table `empresa`.
struct TEmpresa {
    QString Aguardando;
    int Ambiente = 0;
    QString Bairro, CEP, CNAE, CNPJ, CPF;
    int CRT = 0;
    QString CSC, Cidade, CnaeSecundarios, CodCidade, Complemento;
    TContador Contador;
    int DiaPagamentoICMS = 0;
    QString CodigoReceita, Email, Enviadas, Enviar;
    QString Hash2, Hash; // never filled
    QString HomePage, IE, IM, IdToken, Logradouro, Lucro;
    bool Decreto29560 = false; // the column holds exactly "S"
    QString NomeFantasia;
    QString NomeResponsavel; // never filled
    QString Numero, PastaISS, Perfil, RazaoSocial, Recusadas, Retorno, Suframa, Tel, TpAtividade;
    int TributacaoIss = 0;
    QString UF;
};

extern QString IdOperadorLogado;
extern QString NomeOperadorLogado;
extern QString IdSetorLogado;
extern uint8_t TipoSetorLogado; // 0 none, 1 fiscal or accounting, 2 personnel
extern TEmpresa Empresa;
extern bool ConexaoOK;
extern int VersaoBDSistema;       // sum of the versions of every declared table
extern uint8_t TipoProcessoAtual; // 0 processes, 1 pending items, 2 obligations
extern uint8_t EstagioVersao;     // 0 alpha, 1 beta, 2 production

// The module code of the program file ("COD" of its version information).
inline const QString CodigoModulo = os::ModuleCode();
// The property on which a work-item window carries the kind it was opened
// with, which it keeps while open (the menu's entries and the reminders read it).
inline constexpr char PropriedadeTipoProcesso[] = "TipoProcesso";
// `tipoProcesso` codes of `processos`, indexed by TipoProcessoAtual.
inline const std::array<QString, 3> TiposProcesso = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
