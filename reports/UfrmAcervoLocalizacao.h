// "Localização no acervo": for one client and a span of months, where its
// archived documents and generated taxes lie, each with its archive code and
// the readable path of that code; "Protocolo de entrega" prints the list for
// the client to sign.
#pragma once

#include "UFormFilho.h"
#include "ULocalizarNaLista.h"

#include <memory>

class QDateEdit;
class TCheckListBoxEx;
class TComboBoxEx2;
class TDBGridEx;
class TEditEx;
class TrptSaidaDocumentos;
namespace data
{
class DataSource;
class MemTable;
} // namespace data

class TfrmAcervoLocalizacao : public TFormFilho
{
    Q_OBJECT
public:
    explicit TfrmAcervoLocalizacao(QWidget *parent = nullptr);
    ~TfrmAcervoLocalizacao() override;

    bool FormKeyDown(QKeyEvent *Key) override;

    void btnClientesClick();
    void btnCodAcervoClick();
    void btnLimparClick();
    void btnListarClick();
    void BtnPrintClick();
    void DBGridEx1TitleClick(int aColuna);
    void ListarDocumentos();
    void ListarImpostos();
    // The report form of the last print (owned by this form); null before the first.
    TrptSaidaDocumentos *UltimoProtocolo() const { return FProtocolo; }

    TEditEx *edtPessoa, *edtCodAcervo, *edtDescricao;
    QPushButton *btnClientes, *btnCodAcervo, *btnLimpar, *btnListar, *BtnPrint, *btnSair;
    TComboBoxEx2 *cbTipo, *cbStatus;
    TCheckListBoxEx *clbBuscarPor;
    QDateEdit *dtpInicio, *dtPFim;
    TDBGridEx *DBGridEx1;
    std::unique_ptr<data::MemTable> cdsLista;

    // The chosen client's id (empty: none), its CPF or CNPJ and its address.
    QString sIdPessoa, sCNPJ, sEndereco;

    TListaAuxiliar ListaAuxiliar;

private:
    // Client, code, description and list emptied.
    void LimparBusca();
    void Acrescentar(const QString &aTipo, const QString &aNome, const QString &aReferente, const QString &aCodAcervo);
    data::DataSource *FOrigem;
    TrptSaidaDocumentos *FProtocolo = nullptr;
};
