/*
 * Reads a detail query once for the whole set of master clients, indexes its rows by client and
 * copies one client's slice into an in-memory table on request. Posicionar triggers the read when
 * nothing is loaded, and Invalidar drops it. The index holds row positions in Consulta, so the two
 * are renewed together.
 */
#include "UDetalheRelatorio.h"

#include "MemTable.h"
#include "Query.h"

TDetalheRelatorio::TDetalheRelatorio(QObject *aDono, const QString &aNome, const QString &aChave)
    : QObject(aDono), Consulta(new data::Query(this)), Linhas(new data::MemTable(this)), FChave(aChave)
{
    Consulta->setObjectName(aNome);
    Linhas->setObjectName(aNome + QStringLiteral("Linhas"));
}

TDetalheRelatorio::~TDetalheRelatorio() = default;

void TDetalheRelatorio::Invalidar()
{
    FCarregado = false;
    FIndice.clear();
    Consulta->Close();
}

void TDetalheRelatorio::Carregar(data::Query &aMestre)
{
    Consulta->SetConnection(aMestre.GetConnection());
    // the master's own statement (its values bound) names the clients
    const QString clientes = QStringLiteral("SELECT m.idPessoa FROM (%1) AS m").arg(aMestre.BoundSQL());
    // The master must expose idPessoa and, being used as a derived table, may not have two columns
    // of one name.
    Consulta->SetSQLText(SQL.join(QLatin1Char('\n')).arg(clientes));
    Consulta->Open();
    FIndice.clear();
    const int coluna = Consulta->FieldByName(FChave)->Index();
    const int n = Consulta->DisplayRowCount();
    for (int i = 0; i < n;) {
        const QString chave = Consulta->ValueAt(i, coluna).toString();
        int j = i + 1;
        // Equal keys must be adjacent: keys 7, 7, 9 give 7 -> {0, 2} and 9 -> {2, 1}. A key met
        // again further down would replace its earlier range.
        while (j < n && Consulta->ValueAt(j, coluna).toString() == chave)
            ++j;
        FIndice.insert(chave, {i, j - i});
        i = j;
    }
    Linhas->Close();
    Linhas->ClearFields();
    for (const auto &f : Consulta->Fields()) {
        data::FieldDef d(f->FieldName(), f->DataType(), f->Size());
        d.Precision = f->Precision();
        d.DisplayFormat = f->DisplayFormat();
        Linhas->AddField(d);
    }
    Linhas->CreateDataSet();
    FCarregado = true;
}

void TDetalheRelatorio::Esvaziar()
{
    // Linhas has no structure until the first Carregar, so before that there is nothing to empty.
    if (Linhas->Active())
        Linhas->EmptyDataSet();
}

int TDetalheRelatorio::Posicionar(data::Query &aMestre, const QString &aCampoMestre)
{
    if (!FCarregado)
        Carregar(aMestre);
    Linhas->EmptyDataSet();
    // Ids are compared as text, so "00000042" would not find "42". An id without rows gives {0,
    // 0}: Linhas stays empty and 0 is returned.
    const auto faixa = FIndice.value(aMestre.FieldByName(aCampoMestre)->AsString(), {0, 0});
    const int campos = Consulta->FieldCount();
    for (int r = faixa.first; r < faixa.first + faixa.second; ++r) {
        Linhas->Append();
        for (int c = 0; c < campos; ++c)
            Linhas->FieldAt(c)->SetValue(Consulta->ValueAt(r, c));
        Linhas->Post();
    }
    Linhas->First();
    return faixa.second;
}
