/*
 * Prints the client companies, each with its rows of the table aditivos below it. The constructor
 * builds the filter panel, the master query, the detail query and then the bands. During printing,
 * the BeforePrint of the company's band moves the detail rows to that company, and the sub-detail
 * band prints from them. Linhas hands the filter part of the master query to the base class.
 */
#include "UrptClientesAditivos.h"

#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "MemTable.h"
#include "Query.h"
#include "UDetalheRelatorio.h"

#include <QPushButton>

TrptAditivosClientes::TrptAditivosClientes(QWidget *parent) : TrptFiltroClientes(parent)
{
    setWindowTitle(QStringLiteral("Aditivos por Clientes"));
    NovosFiltrosPorCliente();
    NovoLimpar();
    Terminar();

    zqMestre->SetSQL({QStringLiteral("SELECT p.idPessoa, LPAD(p.idPessoa, '8', '0') AS Codigo, p.razaoSocial"),
                      QStringLiteral("FROM pessoas p"),
                      QStringLiteral("LEFT JOIN cidades c ON c.codCidade = p.codCidade"),
                      QStringLiteral("LEFT JOIN setores_por_pessoa s ON s.idPessoa = p.idPessoa"),
                      QStringLiteral("WHERE p.tipo = 'J' AND p.tpCliente = 'S'")});
    // The base text already holds its WHERE, so Linhas must not add another one.
    SQLBase = zqMestre->SQLText();
    // The rows are sorted by idEmpresa first, which keeps the amendments of one company together,
    // and by idAditivo within it.
    zqAditivos = NovoDetalhe(QStringLiteral("zqAditivos"), QStringLiteral("idEmpresa"),
                             {QStringLiteral("SELECT * FROM aditivos"), QStringLiteral("WHERE idEmpresa IN (%1)"),
                              QStringLiteral("ORDER BY idEmpresa, idAditivo")});

    using namespace rpt;
    QRLTitulo->Caption = windowTitle();
    Band *d = DetailBand1;
    d->Height = 6;
    LinhaEmpresa(150);
    d->BeforePrint = [this](Band &, bool &) { DetailBand1BeforePrint(); };

    data::DataSet *a = zqAditivos->Linhas;
    Band *linhas = QuickRep.AddSubDetail(a, 10);
    linhas->Name = QStringLiteral("SubDetailAditivos");
    Texto(QuickRep.AddSubDetailHeader(linhas, 5), 5, 0.5, 30, QStringLiteral("ADITIVOS:"), true);
    Texto(linhas, 5, 0, 13, QStringLiteral("Código:"), true);
    Campo(linhas, 18, 0, 12, a, QStringLiteral("idAditivo"))->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    Texto(linhas, 30, 0, 4, QStringLiteral("º"));
    Texto(linhas, 40, 0, 22, QStringLiteral("Dt. Registro:"), true);
    Campo(linhas, 62, 0, 25, a, QStringLiteral("dtRegistro"));
    Texto(linhas, 90, 0, 30, QStringLiteral("Número Registro:"), true);
    Campo(linhas, 120, 0, 70, a, QStringLiteral("numeroRegistro"));
    Texto(linhas, 5, 5, 20, QStringLiteral("Descrição:"), true);
    auto *descricao = linhas->Add<Memo>(25, 5, 165, 4.5);
    descricao->Font = QFont(QStringLiteral("Arial"), 8);
    descricao->DataSet = a;
    descricao->FieldName = QStringLiteral("descricao");
    descricao->Stretch = true;
    QuickRep.AddSubDetailFooter(linhas, 3);
}

void TrptAditivosClientes::DetailBand1BeforePrint()
{
    // The two sides name the key differently: idPessoa of the master is looked up in idEmpresa,
    // the key given when the detail was made.
    zqAditivos->Posicionar(*zqMestre, QStringLiteral("idPessoa"));
}

void TrptAditivosClientes::Linhas(QStringList &l, QVariantMap &v)
{
    // "s" is the alias of setores_por_pessoa in the master query; the two must change together.
    LinhasPorCliente(l, v, QStringLiteral("s"));
}
