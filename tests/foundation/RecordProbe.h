// A record class with a field of every kind, over table `probe`, and the
// database objects the record-object tests share.
#pragma once

#include "TestDatabase.h"
#include "uDTO.h"
#include "uObjListDto.h"

#include <QObject>

namespace probe
{
Q_NAMESPACE
enum class TCor { Azul, Verde, Vermelho };
Q_ENUM_NS(TCor)
} // namespace probe

class TProbeDto : public TDto
{
public:
    TProbeDto();

    static QString StaticClassName() { return QStringLiteral("TProbeDto"); }
    QString ClassName() const override { return StaticClassName(); }
    QString GetTableName() const override { return QStringLiteral("probe"); }
    // The label shown in a mirrored grid: the name in capitals.
    void CalcFields(data::DataSet *DataSet) const override;

    TIntegerField *Id;
    TStringField *Nome;
    TIntegerField *Qtd;
    TCustomField<qint64> *Total;
    TCurrencyField *Valor;
    TBooleanField *Ativo;
    TDateField *Dia;
    TCustomField<QTime> *Hora;
    TCustomField<QDateTime> *Momento;
    TCustomField<probe::TCor> *Cor;
    TStringField *Grupo;  // of a joined table
    TStringField *Rotulo; // calculated
};

// `probe` with a column per field of TProbeDto, `grupos` for its join, and a
// getId that hands out the keys queued in `getid_fila` before the table's own
// next auto-increment value.
void CreateProbeSchema(data::Connection &c);
// `config_form` as the schema declares it, and the operators' table it joins.
void CreateConfigFormSchema(data::Connection &c);
// Queues keys for getId to hand out first.
void QueueKeys(data::Connection &c, const QList<int> &keys);
// The keys of a list's records, in list order.
QList<int> Ids(const TObjLstDto<TProbeDto> &list);
