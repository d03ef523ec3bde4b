// "Protocolo de entrega": the papers of one client found in the archive,
// grouped by what they refer to, each with its place, and the lines where
// the client signs for receiving them. The search form fills cdsMestre and
// the client's data and prints; this form itself is never shown.
#pragma once

#include "UrptCabecalho.h"

#include <QDialog>
#include <memory>

class QKeyEvent;
namespace data
{
class MemTable;
}

class TrptSaidaDocumentos : public QDialog, public TQuickRepEmpresa
{
    Q_OBJECT
public:
    explicit TrptSaidaDocumentos(QWidget *parent = nullptr);
    ~TrptSaidaDocumentos() override;

    QString fNome, fCNPJ, fEndereco;
    // The list's five text fields, ordered by Referente and then Nome.
    std::unique_ptr<data::MemTable> cdsMestre;
    QPushButton *BtnPrint, *BtnCancel;
    rpt::Band *ChildBand1 = nullptr;
    rpt::Label *qrlEmpresa = nullptr, *qrlEndereco = nullptr;
    rpt::Memo *qrmLinha = nullptr, *qrmRodape = nullptr;

    // Previews the protocol; "Não existe dados para exibir." when the table is empty.
    void BtnPrintClick();
    void BtnCancelClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Montar();
};

// Declares the five text fields of the archive list on an in-memory table.
void CriarCamposListaAcervo(data::MemTable &aTabela);
