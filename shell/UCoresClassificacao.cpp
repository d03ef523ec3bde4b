/*
 * Turns a classification's stored colours into the text and background colours of list rows.
 * PintarPorClassificacao installs a callback on the model; for each cell it reads the record's
 * three fields through CoresDoRegistro, which leaves the checks to CoresDaClassificacao.
 */
#include "UCoresClassificacao.h"

#include "Cores.h"
#include "DataSet.h"
#include "DatasetModel.h"

namespace
{

bool Numerico(const QVariant &v)
{
    // Goes through text so that numbers held as strings pass too: " 12 " is accepted, "12a" and an
    // empty text are not.
    bool ok = false;
    v.toString().trimmed().toLongLong(&ok);
    return ok;
}

bool Nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

std::optional<TCoresClassificacao> CoresDaClassificacao(const QVariant &idClassificacao, const QVariant &corLetra,
                                                        const QVariant &corRealce)
{
    if (Nulo(idClassificacao) || Nulo(corLetra) || Nulo(corRealce) || !Numerico(idClassificacao) || !Numerico(corLetra))
        return std::nullopt;
    // With red in the lowest byte, 255 gives pure red and 16711680 pure blue.
    return TCoresClassificacao{CorParaQColor(corLetra.toInt()), CorParaQColor(corRealce.toInt())};
}

std::optional<TCoresClassificacao> CoresDoRegistro(const data::DataSet &d)
{
    const data::Field *id = d.FindField(QStringLiteral("idClassificacao"));
    const data::Field *letra = d.FindField(QStringLiteral("corLetra"));
    const data::Field *realce = d.FindField(QStringLiteral("corRealce"));
    if (!id || !letra || !realce)
        return std::nullopt;
    return CoresDaClassificacao(id->Value(), letra->Value(), realce->Value());
}

void PintarPorClassificacao(data::DatasetModel *modelo)
{
    // The model calls this for many roles, so the others leave before any field is looked up. The
    // dataset has to stand on the row being painted, since the row number is ignored.
    modelo->SetCellData([](data::DataSet &d, int, int, int role) -> QVariant {
        if (role != Qt::ForegroundRole && role != Qt::BackgroundRole)
            return {};
        const auto cores = CoresDoRegistro(d);
        if (!cores)
            return {};
        return role == Qt::ForegroundRole ? cores->Letra : cores->Realce;
    });
}
