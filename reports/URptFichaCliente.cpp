/*
 * Sets up the client record report: the constructor builds the filter boxes, the master query and
 * the activity detail, then MontarRelatorio lays out the bands over them. BtnPrintClick switches
 * the activity block on or off before handing over to the base class, and Linhas supplies the
 * statement's part from WHERE onwards. As the report prints, the detail band's BeforePrint moves
 * the activity rows to the current client.
 */
#include "URptFichaCliente.h"

#include "CheckBoxEx.h"
#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "MemTable.h"
#include "Query.h"
#include "UDetalheRelatorio.h"
#include "UString.h"

#include <QPushButton>

namespace
{

// Has the "[code] name" form that ClienteDaLista writes, with 0 standing for no single client.
const QString SemPessoa = QStringLiteral("[0] TODOS");

} // namespace

TrptFichaCliente::TrptFichaCliente(QWidget *parent) : TrptFiltroClientes(parent)
{
    setWindowTitle(QStringLiteral("Fichas de Cliente"));
    FSemPessoa = SemPessoa;
    edtPessoa = NovaCaixa(QStringLiteral("edtPessoa"), SemPessoa);
    BitBtn1 = NovoBotaoLista(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &TrptFiltroClientes::BitBtn1Click);
    Linha(QStringLiteral("Pessoa"), {edtPessoa, BitBtn1});
    NovaCidade();
    NovoStatus(2);
    NovoTipo();
    NovaAtividade();
    chkMostrarAtividade = NovaMarca(QStringLiteral("chkMostrarAtividade"), QStringLiteral("Mostrar Atividade"));
    Linha(QString(), {chkMostrarAtividade});
    NovoLimpar();
    Terminar();
    connect(cbStatus, &TComboBoxEx2::Change, this, &TrptFichaCliente::cbStatusChange);
    connect(cbTipo, &TComboBoxEx2::Change, this, &TrptFichaCliente::cbStatusChange);

    // The join with cnaes_por_pessoa repeats a client once per activity; the GROUP BY added in
    // Linhas folds the copies into one. LPAD makes id 42 into "00000042" and would cut an id
    // longer than eight digits.
    zqMestre->SetSQL(
        {QStringLiteral("SELECT p.idPessoa, LPAD(p.idPessoa, '8', '0') AS Codigo, p.razaoSocial, p.cpfCnpj, p.rgIe, "
                        "p.im,"),
         QStringLiteral("  CONCAT(p.logradouro, ', ', p.numero) AS Endereco, p.cep, p.bairro, c.cidade, c.uf, p.tel, "
                        "p.tel2, p.cel, p.dtNascimento"),
         QStringLiteral("FROM pessoas p"), QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade"),
         QStringLiteral("LEFT JOIN cnaes_por_pessoa ca ON ca.idPessoa = p.idPessoa")});
    // Taken while the statement ends at its joins, because the lines from Linhas begin with WHERE.
    SQLBase = zqMestre->SQLText();
    // idPessoa must lead the ORDER BY, as TDetalheRelatorio indexes runs of equal ids. The Tipo
    // alias then puts "Primário" before "Secundário"; a tipo other than 'S', null included, counts
    // as "Secundário".
    zqCnaes = NovoDetalhe(QStringLiteral("zqCnaes"), QStringLiteral("idPessoa"),
                          {QStringLiteral("SELECT cp.idPessoa, cp.idCnae, cn.descricao, cp.dtAdicao, cp.dtRemocao,"),
                           QStringLiteral("  IF(cp.tipo = 'S', 'Primário', 'Secundário') AS Tipo"),
                           QStringLiteral("FROM cnaes_por_pessoa cp JOIN cnaes cn ON cn.idCnae = cp.idCnae"),
                           QStringLiteral("WHERE cp.idPessoa IN (%1)"),
                           QStringLiteral("ORDER BY cp.idPessoa, Tipo, cp.idCnae")});
    // Comes after both queries exist, since the bands bind to zqMestre and to zqCnaes->Linhas.
    MontarRelatorio();
}

void TrptFichaCliente::MontarRelatorio()
{
    using namespace rpt;
    Paisagem();
    QRLTitulo->Caption = QStringLiteral("Fichas de Clientes");
    Band *d = DetailBand1;
    d->Height = 16;
    // The numbers are left, top and width: the label at 33 is 22 wide, so its field starts at 55.
    // The upper two rows reach 277, so widening an item means moving its neighbours.
    Texto(d, 0, 0.5, 14, QStringLiteral("Código:"), true);
    Campo(d, 14, 0.5, 18, zqMestre, QStringLiteral("Codigo"));
    Texto(d, 33, 0.5, 22, QStringLiteral("Razão Social:"), true);
    Campo(d, 55, 0.5, 95, zqMestre, QStringLiteral("razaoSocial"));
    Texto(d, 152, 0.5, 17, QStringLiteral("CPF/CNPJ:"), true);
    Campo(d, 169, 0.5, 32, zqMestre, QStringLiteral("cpfCnpj"));
    Texto(d, 202, 0.5, 11, QStringLiteral("RG/IE:"), true);
    Campo(d, 213, 0.5, 30, zqMestre, QStringLiteral("rgIe"));
    Texto(d, 245, 0.5, 6, QStringLiteral("IM:"), true);
    Campo(d, 251, 0.5, 26, zqMestre, QStringLiteral("im"));
    Texto(d, 0, 5.5, 16, QStringLiteral("Endereço:"), true);
    Campo(d, 16, 5.5, 100, zqMestre, QStringLiteral("Endereco"));
    Texto(d, 118, 5.5, 9, QStringLiteral("CEP:"), true);
    Campo(d, 127, 5.5, 22, zqMestre, QStringLiteral("cep"));
    Texto(d, 150, 5.5, 12, QStringLiteral("Bairro:"), true);
    Campo(d, 162, 5.5, 40, zqMestre, QStringLiteral("bairro"));
    Texto(d, 203, 5.5, 13, QStringLiteral("Cidade:"), true);
    Campo(d, 216, 5.5, 45, zqMestre, QStringLiteral("cidade"));
    Texto(d, 263, 5.5, 7, QStringLiteral("UF:"), true);
    Campo(d, 270, 5.5, 7, zqMestre, QStringLiteral("uf"));
    Texto(d, 0, 10.5, 12, QStringLiteral("Fone1:"), true);
    Campo(d, 12, 10.5, 35, zqMestre, QStringLiteral("tel"));
    Texto(d, 50, 10.5, 12, QStringLiteral("Fone2:"), true);
    Campo(d, 62, 10.5, 35, zqMestre, QStringLiteral("tel2"));
    Texto(d, 100, 10.5, 8, QStringLiteral("Cel:"), true);
    Campo(d, 108, 10.5, 35, zqMestre, QStringLiteral("cel"));
    // Fills the activity rows before the sub-detail walks them; with DataSet null they are not
    // even queried. The key is idPessoa because the padded Codigo would not match the index.
    d->BeforePrint = [this](Band &, bool &) {
        if (SubDetailAtividades->DataSet)
            zqCnaes->Posicionar(*zqMestre, QStringLiteral("idPessoa"));
    };

    data::DataSet *a = zqCnaes->Linhas;
    SubDetailAtividades = QuickRep.AddSubDetail(a, 4.5);
    SubDetailAtividades->Name = QStringLiteral("SubDetailAtividades");
    Band *cab = QuickRep.AddSubDetailHeader(SubDetailAtividades, 5);
    // The left positions repeat those of the fields below, so that titles and values line up.
    const QList<std::pair<double, QString>> titulos = {{5, QStringLiteral("Cód. Cnae")},
                                                       {30, QStringLiteral("Descrição de Atividade")},
                                                       {185, QStringLiteral("Tipo")},
                                                       {210, QStringLiteral("Dt. Adição")},
                                                       {235, QStringLiteral("Dt. Remoção")}};
    Titulos(cab, titulos, 40);
    Campo(SubDetailAtividades, 5, 0, 24, a, QStringLiteral("idCnae"));
    Campo(SubDetailAtividades, 30, 0, 153, a, QStringLiteral("descricao"));
    Campo(SubDetailAtividades, 185, 0, 24, a, QStringLiteral("Tipo"));
    Campo(SubDetailAtividades, 210, 0, 24, a, QStringLiteral("dtAdicao"));
    Campo(SubDetailAtividades, 235, 0, 24, a, QStringLiteral("dtRemocao"));
    // every client starts under a rule
    d->Add<Shape>(0, 0, Largura(), 0.4)->Kind = Shape::HorizontalLine;
}

bool TrptFichaCliente::MostraAtividades() const
{
    // Type index 2 suppresses the block even when the box is ticked.
    return cbTipo->ItemIndex() != 2 && chkMostrarAtividade->isChecked();
}

void TrptFichaCliente::BtnPrintClick()
{
    // the block switched off has no rows to walk
    SubDetailAtividades->DataSet = MostraAtividades() ? zqCnaes->Linhas : nullptr;
    TrptFiltroClientes::BtnPrintClick();
}

// A chosen client overrides the status and type filters in Linhas, so changing either goes back to
// SemPessoa and lets them apply.
void TrptFichaCliente::cbStatusChange()
{
    edtPessoa->setText(SemPessoa);
}

qint64 TrptFichaCliente::ClienteEscolhido() const
{
    // Text that yields no number gives 0, which Linhas takes as no single client.
    return ExtrairCodigo(edtPessoa->text()).toLongLong();
}

// Boxes and buttons of the city and activity filters, which Linhas skips once a client is chosen.
// Status and type are absent, since changing them clears the client instead.
QList<QWidget *> TrptFichaCliente::SemCliente() const
{
    return {edtCidade, edtAtividade, edtUF, edtCodCnae, BitBtn2, BitBtn5};
}

void TrptFichaCliente::ClienteDaLista(const QVariantMap &aLinha)
{
    // "[42] Padaria" is read back as 42 by ClienteEscolhido. The name goes in last, so a "%1"
    // inside it is not taken for a marker.
    edtPessoa->setText(QStringLiteral("[%1] %2")
                           .arg(aLinha.value(QStringLiteral("ID")).toLongLong())
                           .arg(aLinha.value(QStringLiteral("Razão Social")).toString()));
}

void TrptFichaCliente::Linhas(QStringList &l, QVariantMap &v)
{
    l << QStringLiteral("WHERE p.tpCliente = 'S'");
    // The other filters are left out, so a chosen client prints even when it falls outside them,
    // and a single row needs no ordering. The key in v must equal the :idPessoa marker.
    if (const qint64 cliente = ClienteEscolhido(); cliente > 0) {
        v.insert(QStringLiteral("idPessoa"), cliente);
        l << QStringLiteral("AND p.idPessoa = :idPessoa") << QStringLiteral("GROUP BY p.idPessoa");
        return;
    }
    // The conditions have to precede GROUP BY and ORDER BY; v goes along to collect the values
    // they bind.
    l << CondicaoAtividade(v) << CondicaoCidade(v) << CondicaoStatus(v) << CondicaoTipo(v)
      << QStringLiteral("GROUP BY p.idPessoa") << QStringLiteral("ORDER BY p.razaoSocial");
}
