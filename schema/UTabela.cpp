/*
 * Builds and frees the object tree of a table declaration. A table owns its columns, indexes,
 * foreign keys and extras through raw pointers, and a foreign key and an extra own their pairs and
 * scripts in the same way. Whatever is appended to one of these lists is deleted with its owner,
 * so it must come from new and must not be appended to a second owner.
 */
#include "UTabela.h"

// Shared pairs and scripts may be appended more than once: delete each once.
template <typename T> static void DeleteDistinct(QList<T *> &list)
{
    // Sameness is the pointer, not the content: two equal scripts in separate objects are both
    // deleted.
    QList<T *> seen;
    for (T *item : list)
        if (!seen.contains(item))
            seen.append(item);
    qDeleteAll(seen);
    list.clear();
}

TChaveEstrangeira::~TChaveEstrangeira()
{
    DeleteDistinct(Pares);
}

void TChaveEstrangeira::AddPar(TPar *par)
{
    // Par is left on the newest pair, so a caller can call AddPar() and then fill in Par; for a
    // key of several columns each pair is filled before the next call.
    Par = par ? par : new TPar;
    Pares.append(Par);
}

TExtras::~TExtras()
{
    DeleteDistinct(SQLsExecucao);
}

void TExtras::AddSQLExecucao(QStringList *sqlExecucao)
{
    SQLExecucao = sqlExecucao ? sqlExecucao : new QStringList;
    SQLsExecucao.append(SQLExecucao);
}

const QList<QStringList *> &TExtras::Scripts() const
{
    if (GerarScripts && !m_gerados) {
        // The flag is set before the generator runs, so its scripts are appended once, after those
        // added by hand, however often Scripts is called.
        m_gerados = true;
        for (const QStringList &script : GerarScripts())
            SQLsExecucao.append(new QStringList(script));
    }
    return SQLsExecucao;
}

TTabela::~TTabela()
{
    DeleteDistinct(Campos);
    DeleteDistinct(Indices);
    DeleteDistinct(ChavesEstrangeiras);
    DeleteDistinct(Extras);
}

TCampo *TTabela::AddCampo(const QString &Nome, TTipo Tipo, int32_t Tamanho, int8_t Decimais, const QString &ValorPadrao,
                          bool SemSinal, TObrigatoriedade Obrigatoriedade, bool ChavePrimaria,
                          const QString &Comentario)
{
    auto *c = new TCampo;
    c->Nome = Nome;
    c->Tipo = Tipo;
    c->Tamanho = Tamanho;
    c->Decimais = Decimais;
    c->ValorPadrao = ValorPadrao;
    c->SemSinal = SemSinal;
    c->Obrigatoriedade = Obrigatoriedade;
    c->ChavePrimaria = ChavePrimaria;
    c->Comentario = Comentario;
    // Columns keep the order of the calls. The returned pointer is for further adjustment only, as
    // the table still owns the column.
    Campos.append(c);
    return c;
}

TCampo *TTabela::Campo(const QString &nome) const
{
    for (TCampo *c : Campos)
        if (c->Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}
