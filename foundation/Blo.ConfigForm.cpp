/*
 * Keeps each operator's grid layouts in config_form, one row per module, operator, form and grid
 * name. Loading reads the row through TConfigFormBlo::Select and applies its text to the view;
 * saving finds the same row, or starts a new one, and posts the view's current layout. The text is
 * stored with CR LF line ends and compared without the CR. The load's memory, the form's own
 * layout and the last unreadable text, is in a TLayoutGridEstado, held by the caller or kept in
 * properties of the view.
 */
#include "Blo.ConfigForm.h"

#include "DataSource.h"
#include "DatasetModel.h"
#include "GridLayout.h"

#include "UGlobais.h"

#include <QTableView>

// Layouts name the columns of the list forms' grids by their fields.
static_assert(ui::kColumnNameRole == data::DatasetModel::FieldNameRole);

QStringList TConfigFormBlo::GetDefaultSelect()
{
    QStringList sql = TBLO<TConfigFormDto>::GetDefaultSelect();
    // Position 1 puts the column right after the base list's first line, and its trailing comma
    // needs another column behind it. The join goes last, so that Select can add its WHERE after
    // it; being a LEFT JOIN, it keeps rows whose operator no longer exists.
    sql.insert(1, QStringLiteral("  a.nomeExibicao AS operador,"));
    sql.append(QStringLiteral(" LEFT JOIN acesso_operadores AS a ON (a.idOperador = config_form.idOperador)"));
    return sql;
}

TReturnObjLstDto<TConfigFormDto> TConfigFormBlo::Select(int aIdOperador, const QString &aForm, const QString &aObjeto)
{
    QStringList sql = GetDefaultSelect();
    sql << QStringLiteral("WHERE")
        << QStringLiteral("  config_form.modulo         = ") + Conector()->Quote(CodigoModulo)
        << QStringLiteral("  AND config_form.idOperador = ") + QString::number(aIdOperador)
        << QStringLiteral("  AND config_form.form       = ") + Conector()->Quote(aForm)
        << QStringLiteral("  AND config_form.objeto     = ") + Conector()->Quote(aObjeto);
    return GetList(sql);
}

namespace
{

// The checks both routines make first; an empty text when all is given.
QString MissingArgument(int aIdOperador, const QString &aForm, const QTableView *aGrid)
{
    // Operator 0 is accepted; only negative numbers count as missing.
    if (aIdOperador < 0)
        return QStringLiteral("Informe o operador do sistema");
    if (aForm.trimmed().isEmpty())
        return QStringLiteral("Informe o nome do Form");
    if (!aGrid)
        return QStringLiteral("Informe a grid");
    return QString();
}

// The layout text as stored: its lines, each ended by a carriage return and a line feed.
QString StoredText(const QString &layout)
{
    // A final line feed leaves an empty last piece, which is dropped so that no blank line is
    // added: "a\nb\n" and "a\nb" both become "a\r\nb\r\n", and an empty layout stays empty.
    QStringList lines = layout.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

TReturnBoolean CarregarLayoutGrid(int aIdOperador, const QString &aForm, QTableView *aGrid, data::Connection *aConector,
                                  TLayoutGridEstado &aEstado)
{
    TReturnBoolean result;
    result.Clear();
    result.Mensage = MissingArgument(aIdOperador, aForm, aGrid);
    if (!result.Mensage.isEmpty())
        return result;

    // The form's own layout, to give back whenever the stored one fails.
    if (aEstado.LayoutProprio.isEmpty())
        aEstado.LayoutProprio = ui::SaveGridLayout(*aGrid);
    TConfigFormBlo blo(aConector);
    TReturnObjLstDto<TConfigFormDto> rows = blo.Select(aIdOperador, aForm, aGrid->objectName());
    if (rows.HasError) {
        result.Mensage = rows.Mensage;
        rows.FreeAndClear();
        return result;
    }
    // No stored row is a success too: the view stays as it is.
    if (const TConfigFormDto *first = rows.Value->First()) {
        // Takes out the CR that StoredText added, so the text is again in the form SaveGridLayout
        // gave. It is a copy, still usable after the rows are freed.
        const QString stored = QString(first->Config()->Value()).remove(QLatin1Char('\r'));
        QString why;
        // A text already found unreadable is not tried again. With "X" unreadable, the first load
        // fails and reports it, the second skips the restore and succeeds, and a newly stored "Y"
        // is tried afresh.
        if (stored != aEstado.Ilegivel && !ui::RestoreGridLayout(*aGrid, stored, &why)) {
            // Undoes whatever the failed attempt changed in the view.
            ui::RestoreGridLayout(*aGrid, aEstado.LayoutProprio);
            aEstado.Ilegivel = stored;
            result.Mensage =
                QStringLiteral("O layout salvo da grade %1 não pôde ser restaurado: %2").arg(aGrid->objectName(), why);
            rows.FreeAndClear();
            return result;
        }
    }
    rows.FreeAndClear();
    result.HasError = false;
    result.Value = true;
    return result;
}

namespace
{
// Where the plain load keeps its memory: properties of the view.
constexpr const char *kLayoutProprio = "_layoutProprio";
constexpr const char *kLayoutIlegivel = "_layoutIlegivel";
} // namespace

TReturnBoolean CarregarLayoutGrid(int aIdOperador, const QString &aForm, QTableView *aGrid, data::Connection *aConector)
{
    TLayoutGridEstado estado;
    // A null view skips the properties, and the inner call answers with the message for the
    // missing grid. A view never loaded yields empty texts, the starting state.
    if (aGrid) {
        estado.LayoutProprio = aGrid->property(kLayoutProprio).toString();
        estado.Ilegivel = aGrid->property(kLayoutIlegivel).toString();
    }
    const TReturnBoolean result = CarregarLayoutGrid(aIdOperador, aForm, aGrid, aConector, estado);
    // Written back after a failure as well; otherwise the same unreadable layout would be reported
    // at every load.
    if (aGrid) {
        aGrid->setProperty(kLayoutProprio, estado.LayoutProprio);
        aGrid->setProperty(kLayoutIlegivel, estado.Ilegivel);
    }
    return result;
}

TReturnBoolean SalvarLayoutGrid(int aIdOperador, const QString &aForm, QTableView *aGrid, data::Connection *aConector)
{
    TReturnBoolean result;
    result.Clear();
    result.Mensage = MissingArgument(aIdOperador, aForm, aGrid);
    if (!result.Mensage.isEmpty())
        return result;

    TConfigFormBlo blo(aConector);
    TReturnObjLstDto<TConfigFormDto> rows = blo.Select(aIdOperador, aForm, aGrid->objectName());
    if (rows.HasError) {
        result.Mensage = rows.Mensage;
        rows.FreeAndClear();
        return result;
    }
    try {
        // Extract takes the row out of the list before the list is freed, leaving the pointer here
        // as its owner. A found row keeps its key, a new one has none yet.
        std::unique_ptr<TConfigFormDto> record(rows.Value->IsEmpty() ? new TConfigFormDto
                                                                     : rows.Value->Extract(rows.Value->First()));
        rows.FreeAndClear();
        blo.SetDto(record.get());
        record->Modulo()->SetValue(CodigoModulo);
        record->IdOperador()->SetValue(aIdOperador);
        record->Form()->SetValue(aForm);
        record->Objeto()->SetValue(aGrid->objectName());
        record->Config()->SetValue(StoredText(ui::SaveGridLayout(*aGrid)));
        const TReturnBoolean posted = blo.Post();
        if (posted.HasError)
            return posted;
    } catch (const std::exception &e) {
        rows.FreeAndClear();
        result.Mensage = blo::ErrorText(e);
        return result;
    }
    result.HasError = false;
    result.Value = true;
    return result;
}
