// What the write-off and archiving stations share: the code box that reads a
// generated tax ("002") or an installment parcel ("008"), the guide's fields
// shown read-only, and Esc for "Sair". The guide is read and written on the
// data module's connection by plain statements, so a station never moves the
// shared datasets that the plan forms are bound to.
#pragma once

#include "UFormFilho.h"

#include <QStringList>
#include <QVariantMap>

class QFormLayout;
class QLabel;
class TEditEx;

class TEstacaoGuia : public TFormFilho
{
    Q_OBJECT
public:
    explicit TEstacaoGuia(QWidget *parent = nullptr);

    // 0 nothing loaded, 1 a tax, 2 a parcel.
    int fTipoProtocolo = 0;
    qint64 fId = 0;
    // The loaded guide's columns.
    QVariantMap Guia;

    TEditEx *edtImpostos;
    TEditEx *edtCliente, *edtImposto, *edtGeracao, *edtCompInicio, *edtCompFim, *edtVencimento, *edtValor;
    QPushButton *BtnOk, *BtnSair;

    // Reads the code box; true when a guide was loaded.
    bool CarregarCodigo();
    bool FormKeyDown(QKeyEvent *Key) override;

protected:
    QFormLayout *Campos;
    // Where the tax-only fields are (hidden for a parcel).
    QList<QWidget *> SoImpostos;
    void MostrarCampo(QWidget *Campo, bool Visivel);
    virtual void GuiaCarregada() = 0;
    virtual void Esvaziar();
    QString Tabela() const;
    QString Chave() const;
    bool EhImposto() const { return fTipoProtocolo == 1; }

private:
    void Mostrar();
};

// The look-up of the active archive places ("Lista auxiliar do Acervo").
QStringList SqlListaAcervo();
