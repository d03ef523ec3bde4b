/*
 * Fits the base list to the assignment of operators to sectors: the constructor binds the grid to
 * the data module's source and sets the search, FormCreate names the form for editing and FormShow
 * opens the query. A search shows the joined names in a look-up list and then moves the grid to
 * the row found. DM1 is used without a test, so it must exist before the list is built.
 */
#include "UlstOperadores.h"

#include "Query.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UListaAuxiliarConfig.h"
#include "UfchOperadores.h"
#include "uHelpers.h"

TlstOperadores::TlstOperadores(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Operadores por Setor"));
    // Must be set before FormCreate runs, as the base takes its master query from the grid's
    // source and reports an error when there is none.
    cxGrid1DBTableView1->SetDataSource(DM1->dsSetoresPorOperador);
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        // The function captures this list as the parent of the look-up window, so it must not be
        // called after the list is gone.
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TlstOperadores::FormCreate()
{
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfchOperadores>(QStringLiteral("TfchOperadores"));
}

void TlstOperadores::FormShow()
{
    // Opened before the base FormShow, which reads the query's sort order to mark the heading.
    DM1->zqSetoresPorOperador->Open();
    TlstBase::FormShow();
}

void TlstOperadores::BtnLocalizarClick(QObject *)
{
    // The person is joined with LEFT JOIN, so an assignment without an employee still appears,
    // with that name empty; one whose operator or sector is missing does not. The automatic
    // processes column reads "SIM" for 1 and "NÃO" for anything else, NULL included.
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Busca"),
                      {QStringLiteral("SELECT"),
                       QStringLiteral("  se.idOperador AS \"Cód. Operador\","),
                       QStringLiteral("  o.login AS Login,"),
                       QStringLiteral("  o.nomeExibicao AS \"Nome Exibição\","),
                       QStringLiteral("  se.idSetor AS \"Cód. Setor\","),
                       QStringLiteral("  s.nome AS Setor,"),
                       QStringLiteral("  se.idPessoa AS \"Cód. Pessoa\","),
                       QStringLiteral("  p.razaoSocial AS \"Funcionário\","),
                       QStringLiteral("  IF(se.processos = 1, \"SIM\", \"NÃO\") AS \"Processos Automáticos\""),
                       QStringLiteral("FROM setores_por_operador se"),
                       QStringLiteral("  JOIN acesso_operadores o ON o.idOperador = se.idOperador"),
                       QStringLiteral("  JOIN setores s ON s.idSetor = se.idSetor"),
                       QStringLiteral("  LEFT JOIN pessoas p ON p.idPessoa = se.idPessoa"),
                       QStringLiteral("WHERE"),
                       QStringLiteral("  se.idOperador LIKE \"%%\""),
                       QStringLiteral("  OR o.login LIKE \"%%\""),
                       QStringLiteral("  OR o.nomeExibicao LIKE \"%%\""),
                       QStringLiteral("  OR se.idSetor LIKE \"%%\""),
                       QStringLiteral("  OR s.nome LIKE \"%%\""),
                       QStringLiteral("  OR se.idPessoa LIKE \"%%\""),
                       QStringLiteral("  OR p.razaoSocial LIKE \"%%\""),
                       QStringLiteral("ORDER BY"),
                       QStringLiteral("  se.idOperador")});
    if (!linha)
        return;
    data::Query *q = DM1->zqSetoresPorOperador;
    // The key "Cód. Operador" must be spelled exactly as the alias in the SELECT: a map asked for
    // an unknown key gives an empty value, and the search would look for an empty text. The
    // query's first field has to stay the operator's code.
    q->Locate(q->FieldAt(0)->FieldName(), linha->value(QStringLiteral("Cód. Operador")).toString(),
              data::CaseInsensitive);
    // The focus goes back to the grid, so that the arrow keys go on from the row found.
    TControleHelper::SetFocusSeguro(cxGrid1DBTableView1);
}
