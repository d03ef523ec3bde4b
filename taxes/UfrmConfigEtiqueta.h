// "Configuração de Etiqueta": the label printer settings of one group (a
// label family and sector), with a drawing of a row of three labels on the
// paper as the numbers stand.
#pragma once

#include "UConfigEtiqueta.h"
#include "UFormFilho.h"

class QComboBox;
class QFrame;
class QLabel;
class TEditEx;
class TSpinEditEx;

class TfrmConfigEtiqueta : public TFormFilho
{
    Q_OBJECT
public:
    explicit TfrmConfigEtiqueta(QWidget *parent = nullptr);

    // Edits the group: shows qtdeColunas and the group's stored values (the
    // dialog's defaults where none is stored) and redraws the sample.
    void SetConfiguracao(const QString &Grupo, int qtdeColunas);
    void BtnOkClick();
    void BtnImagemClick();
    // The values on the screen.
    TConfigEtiqueta Valores() const;
    QString Grupo() const { return FGrupo; }

    QComboBox *cbPorta, *cbModelo, *cbDPI;
    TSpinEditEx *seQtdeColunas, *seAvanco, *seBorda, *seIntervalo, *seLargura, *seAltura, *seMargemSuperior,
        *seMargemEsquerda, *seTemperatura;
    TEditEx *edtImagem;
    QPushButton *btnImagem, *BtnOk, *BtnSair;
    QFrame *pnlPapel;
    QFrame *pnlEtiqueta[3];
    QLabel *lblExemplo[3];

    void Desenhar();
    // Closed by anything but its buttons (the log-off, Ctrl+F4), measures
    // typed since the group was shown ask first.
    bool TrabalhoPendente() const override { return EntradasAlteradas(); }

private:
    void Mostrar(const TConfigEtiqueta &c);

    QString FGrupo;
};
