// A table declared in code: columns, indexes, foreign keys and extras, all
// owned by the table.
#pragma once

#include "UCampo.h"
#include "UChaveEstrangeira.h"
#include "UExtras.h"
#include "UIndice.h"

#include <QList>
#include <QString>
#include <cstdint>

class TTabela
{
public:
    explicit TTabela(int32_t pVersao) : Versao(pVersao) {}
    ~TTabela();
    TTabela(const TTabela &) = delete;
    TTabela &operator=(const TTabela &) = delete;

    QString Nome;
    const int32_t Versao;
    int32_t OrdemPrioridade = 0;
    QList<TCampo *> Campos;
    QList<TIndice *> Indices;
    QList<TChaveEstrangeira *> ChavesEstrangeiras;
    QList<TExtras *> Extras;

    TCampo *AddCampo(const QString &Nome, TTipo Tipo, int32_t Tamanho, int8_t Decimais, const QString &ValorPadrao,
                     bool SemSinal, TObrigatoriedade Obrigatoriedade, bool ChavePrimaria, const QString &Comentario);
    // The column of that name (case-insensitive), or null.
    TCampo *Campo(const QString &nome) const;
};
