// Operators and profiles with their rights: the access control's own form
// (menu "Acesso"). A user's rights are its own rows plus its profile's.
#pragma once

#include "ControleAcesso.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace acesso
{

class TfrmCadastroUsuarios : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCadastroUsuarios(TUserControl *controle, QWidget *parent = nullptr);

    QListWidget *lstUsuarios = nullptr;
    QLineEdit *EditNome = nullptr;
    QLineEdit *EditLogin = nullptr;
    QLineEdit *EditEmail = nullptr;
    QComboBox *cbPerfil = nullptr;
    QCheckBox *ckMaster = nullptr;
    QCheckBox *ckInativo = nullptr;
    QCheckBox *ckNovaSenha = nullptr;
    QTreeWidget *tvDireitos = nullptr;
    QPushButton *btNovoUsuario = nullptr;
    QPushButton *btNovoPerfil = nullptr;
    QPushButton *btApagar = nullptr;
    QPushButton *btGravar = nullptr;
    QPushButton *btFechar = nullptr;

    void Carregar(int selecionar = 0);
    void Selecionar(int id);
    void Novo(bool perfil);
    // Saves the record and its rights; false (with the message shown) when refused.
    bool Gravar();
    void Apagar();
    // Something typed or ticked since the record was shown or saved.
    bool Alterado() const;

protected:
    // Closing over typed work asks first; "Não" keeps it.
    void closeEvent(QCloseEvent *event) override;

private:
    // The record as shown: texts, choices and rights.
    QStringList Estado() const;
    void MontarArvore();
    void MarcarDireitos(const QSet<QString> &menus, const QSet<QString> &extras);
    void Coletar(QSet<QString> &menus, QSet<QString> &extras) const;

    TUserControl *FControle;
    QList<TUsuario> FLista;
    TUsuario FAtual;
    QStringList FMostrado; // Estado() when the record was shown
    // The record the window is on, as its saves name it; a new one stays new
    // (its mail, its temporary password) until it is saved and shown again.
    QString FAlvo;
    bool FNovo = false;
    int FNovos = 0;
};

} // namespace acesso
