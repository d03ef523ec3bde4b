// The viewer of an operator's unread notices: one notice at a time, paged
// with "Anterior" and "Próximo"; "Lido" marks it read and moves on, and the
// viewer closes by itself once every notice was marked; "Sair" leaves the
// rest unread for the next reminder.
#pragma once

#include <QDialog>

class QPushButton;
class TComunicadoBLL;
class TListaComunicados;
class TMemoEx;

class TfrmExibirComunicados : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExibirComunicados(QWidget *parent = nullptr);

    int Index = 0;
    int QtdeLidos = 0;
    TComunicadoBLL *ComunicadoBLL = nullptr;
    TListaComunicados *ListaComunicados = nullptr; // not owned

    TMemoEx *Memo1;
    QPushButton *btnAnterior, *btnLido, *btnSair, *btnProximo;

    void btnAnteriorClick();
    void btnProximoClick();
    void btnLidoClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Exibir();
};
