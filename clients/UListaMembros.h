// One list of a client's sub-records on the client record: the shell's
// member grid (grid, Add, Edit and Delete with their keys and rights) over
// the member's DM1 dataset. The member's record form is looked up by class
// name in the form registry, so the buttons stay disabled until that form is
// part of the program.
//
// Add stores the client first (AntesDeAdicionar); Delete is its own
// committed action and tells the client's notice service what was removed.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPushButton;
class TFormFilho;
class TGradeDados;
class TGradeMembros;
namespace data
{
class DataSource;
class DataSet;
} // namespace data

class TListaMembros : public QWidget
{
    Q_OBJECT
public:
    // aGrade and the three button names are the component names the record has.
    TListaMembros(TFormFilho *aForm, data::DataSource *aFonte, const QString &aClasse, const QString &aGrade,
                  const QString &aAdd, const QString &aEdit, const QString &aDelete, bool aTeclas = true);

    TGradeDados *Grade = nullptr;
    QPushButton *BtnAdd = nullptr, *BtnEdit = nullptr, *BtnDelete = nullptr;
    // The member's record form ("TfchSocios").
    const QString Classe;
    // The deletion line: label, code field, description fields (joined by a blank).
    QString RotuloDelecao, CampoCodigo;
    QStringList CamposDescricao;
    // Checks and stores the client before a row is added; false stops the add.
    std::function<bool()> AntesDeAdicionar;

    data::DataSet *Dados() const;
    // The form class is registered.
    bool Disponivel() const;
    // Enables Add and Delete as the record's save button is (and Edit), as far
    // as the member's form exists.
    void Habilitar(bool aPodeGravar);
    // Takes the grid's Insert, Delete and F2 keys away; a double click still edits.
    void SemTeclas();

private:
    void Apagar(QObject *Sender);

    TFormFilho *FForm;
    TGradeMembros *FMembros;
};
