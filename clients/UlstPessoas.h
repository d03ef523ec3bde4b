// The office's list of persons (clients, suppliers, employees, accredited
// firms) over DM1.zqPessoas, with its five filters, the search, the rows in
// the colours of their classification or status, and the way into
// everything that works on one client.
#pragma once

#include "UFiltroLido.h"
#include "UlstBase.h"

#include <QVariant>

class QLabel;
class TComboBoxEx2;
namespace data
{
class DataSet;
class Field;
} // namespace data

class TlstPessoas : public TlstBase
{
    Q_OBJECT
public:
    explicit TlstPessoas(QWidget *parent = nullptr);

    TComboBoxEx2 *cbGrupos, *cbTipo, *cbStatus, *cbResponsavel, *cbGrauRisco;
    QLabel *lblQtde;
    QPushButton *Button1 /* billing */, *Button2 /* generated taxes */, *btnGerarImpostos;

    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;

    // The filter of the five combos into the list's filter slot.
    void cbGruposChange();
    QString Condicao() const;
    // The search's statement, its "%%" markers for the typed text.
    QStringList SQLBusca() const;
    void BtnLocalizarClick();
    void Button1Click();
    void Button2Click();
    void btnGerarImpostosClick();

private:
    // The filter the listed persons were read with, as the combos show it.
    TFiltroLido FFiltro;
};

// The condition of the list's query that takes one person whatever the
// filters: what a record opened from the list reads its row again by.
QString CondicaoDaPessoa(qint64 aIdPessoa);

// The look of a person's row: a status look (B maroon italic, D struck out,
// I grey) replaces the classification's colours. For a grid's cell data.
QVariant EstiloDaPessoa(const data::DataSet &aPessoa, int aRole);
// The same over fields already found.
struct TCamposEstiloPessoa {
    explicit TCamposEstiloPessoa(const data::DataSet &aPessoa);
    const data::Field *Status, *IdClassificacao, *CorLetra, *CorRealce;
};
QVariant EstiloDaPessoa(const TCamposEstiloPessoa &aCampos, int aRole);
