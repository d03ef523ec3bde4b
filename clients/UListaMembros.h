// One list of a client's sub-records on the client record: the grid over the
// member's DM1 dataset with its Add, Edit and Delete buttons and keys. The
// member's record form is looked up by class name in the form registry, so
// the buttons stay disabled until that form is part of the program.
//
// Add stores the client first (AntesDeAdicionar), Delete is its own
// committed action and tells the client's notice service what was removed.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;
class TGradeDados;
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
    TListaMembros(QWidget *parent, data::DataSource *aFonte, const QString &aClasse, const QString &aGrade,
                  const QString &aAdd, const QString &aEdit, const QString &aDelete);

    TGradeDados *Grade;
    QPushButton *BtnAdd, *BtnEdit, *BtnDelete;
    // The member's record form ("TfchSocios").
    const QString Classe;
    // The deletion line: label, code field, description fields (joined by a blank).
    QString RotuloDelecao, CampoCodigo;
    QStringList CamposDescricao;
    // Whether the grid's Insert, Delete and F2 keys act.
    bool Teclas = true;
    // Checks and stores the client before a row is added; false stops the add.
    std::function<bool()> AntesDeAdicionar;
    // The caption of the record's messages.
    std::function<QString()> Legenda;

    data::DataSet *Dados() const;
    // The form class is registered.
    bool Disponivel() const;
    // Enables Add and Delete as the record's save button is (and Edit), as far
    // as the member's form exists.
    void Habilitar(bool aPodeGravar);

    void Adicionar();
    void Editar();
    void Apagar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Proteger(const QString &aMetodo, const std::function<void()> &aAcao);
    void AbrirFicha();
};
