/*
 * Shows and edits one protocol, with its generated taxes and its latest history beside it. Most
 * boxes are bound to the row in DM1->zqProtocolos, while the client and the person responsible
 * come from look-ups whose results are written into the row by code. FormCreate opens the two
 * detail queries before the history is drawn from one of them, and FormClose closes both. Saving
 * passes through BtnOkClick, which guards the link between a protocol's taxes and its client and
 * gives a new protocol its first state within the same GravarRegistro call.
 */
#include "UfchProtocolos.h"

#include "ComboBoxEx2.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UProtocolos.h"
#include "UString.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Pixels allotted to one history tile, gap included: MostrarHistorico makes the tile itself 75 - 6
// = 69 high.
constexpr int kAlturaTile = 75;

const char *const kMeses[] = {"JAN", "FEB", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// These complete field names, as in antecipadoJan, so they have to match the dataset's columns
// letter by letter. Both arrays are read with the same month index, while kMeses is only shown as
// headings.
const char *const kSufixos[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// The object name is derived from the field: comprasImportadas gives edtComprasImportadas. The
// first character is read directly, so campo must not be empty.
TDBEditEx *Ligado(QWidget *pai, const QString &campo)
{
    auto *e = new TDBEditEx(pai);
    e->setObjectName(QStringLiteral("edt") + campo.at(0).toUpper() + campo.mid(1));
    e->SetDataSource(DM1->dsProtocolos);
    e->SetDataField(campo);
    return e;
}

} // namespace

// Returned in pieces: SELECT, FROM, WHERE and ORDER BY. The LEFT JOIN keeps clients whose city is
// not found, and the parentheses keep the OR terms from letting in people who are not clients.
// btnClienteClick reads the aliases "ID" and "Razão Social".
QStringList ConsultaClientesProtocolo()
{
    return {
        QStringLiteral("SELECT c.idPessoa AS ID, c.tipo AS Tipo, c.razaoSocial AS \"Razão Social\", c.nomeFantasia AS "
                       "\"Nome Fantasia\", c.cpfCnpj AS \"CPF / CNPJ\", c.rgIe AS \"RG / IE\", i.uf AS UF, i.cidade AS "
                       "Cidade, c.codCidade AS \"Cod. Cidade\""),
        QStringLiteral("FROM pessoas c LEFT JOIN cidades i ON i.codCidade = c.codCidade"),
        QStringLiteral("WHERE c.tpCliente = \"S\" AND (c.idPessoa LIKE \"%%\" OR c.razaoSocial LIKE \"%%\" OR "
                       "c.nomeFantasia LIKE \"%%\" OR c.cpfCnpj LIKE \"%%\")"),
        QStringLiteral("ORDER BY c.razaoSocial")};
}

TfchProtocolos::TfchProtocolos(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de protocolos"));
    DBENumReg->SetDataSource(DM1->dsProtocolos);
    DBENumReg->SetDataField(QStringLiteral("idProtocolo"));

    auto *colunas = new QHBoxLayout(Conteudo);
    auto *esquerda = new QVBoxLayout;
    auto *f = new QFormLayout;
    auto *cliente = new QHBoxLayout;
    edtCliente = new TEditEx(Conteudo);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setReadOnly(true);
    btnCliente = new QPushButton(QStringLiteral("..."), Conteudo);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    cliente->addWidget(edtCliente, 1);
    cliente->addWidget(btnCliente);
    f->addRow(QStringLiteral("Cliente"), cliente);
    edtCompetencia = new TDBDateEditEx(Conteudo);
    edtCompetencia->setObjectName(QStringLiteral("edtCompetencia"));
    edtCompetencia->SetDataSource(DM1->dsProtocolos);
    edtCompetencia->SetDataField(QStringLiteral("competencia"));
    f->addRow(QStringLiteral("Competência"), edtCompetencia);
    auto *responsavel = new QHBoxLayout;
    cbProprietario = new TComboBoxEx2(Conteudo);
    cbProprietario->setObjectName(QStringLiteral("cbProprietario"));
    btnResponsavel = new QPushButton(QStringLiteral("..."), Conteudo);
    btnResponsavel->setObjectName(QStringLiteral("btnResponsavel"));
    responsavel->addWidget(cbProprietario, 1);
    responsavel->addWidget(btnResponsavel);
    f->addRow(QStringLiteral("Responsável"), responsavel);
    edtComprasImportadas = Ligado(Conteudo, QStringLiteral("comprasImportadas"));
    f->addRow(QStringLiteral("Compras Importadas"), edtComprasImportadas);
    edtVendasImportadas = Ligado(Conteudo, QStringLiteral("vendasImportadas"));
    f->addRow(QStringLiteral("Vendas Impotadas"), edtVendasImportadas);
    edtObs = new TDBMemoEx(Conteudo);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->SetDataSource(DM1->dsProtocolos);
    edtObs->SetDataField(QStringLiteral("obs"));
    edtObs->setMaximumHeight(70);
    f->addRow(QStringLiteral("Observações"), edtObs);
    esquerda->addLayout(f);
    grdImpostos = new TGradeDados(Conteudo);
    grdImpostos->setObjectName(QStringLiteral("grdImpostos"));
    grdImpostos->SetDataSource(DM1->dsImpostosGeradosPorProtocolo);
    esquerda->addWidget(grdImpostos, 1);
    gbImpostosEmAberto = new QGroupBox(QStringLiteral("IMPOSTOS EM ABERTO"), Conteudo);
    gbImpostosEmAberto->setObjectName(QStringLiteral("gbImpostosEmAberto"));
    auto *g = new QGridLayout(gbImpostosEmAberto);
    g->addWidget(new QLabel(QStringLiteral("Antecipado"), gbImpostosEmAberto), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Substituição"), gbImpostosEmAberto), 2, 0);
    // Column 0 holds the row captions, so month m goes to column m + 1: for m = 0, JAN stands
    // above antecipadoJan in row 1 and substituicaoJan in row 2. These boxes have no members and
    // can be reached only by object name.
    for (int m = 0; m < 12; ++m) {
        g->addWidget(new QLabel(QLatin1String(kMeses[m]), gbImpostosEmAberto), 0, m + 1, Qt::AlignHCenter);
        g->addWidget(Ligado(gbImpostosEmAberto, QStringLiteral("antecipado") + QLatin1String(kSufixos[m])), 1, m + 1);
        g->addWidget(Ligado(gbImpostosEmAberto, QStringLiteral("substituicao") + QLatin1String(kSufixos[m])), 2, m + 1);
    }
    esquerda->addWidget(gbImpostosEmAberto);
    colunas->addLayout(esquerda, 3);
    pnlHistorico = new QGroupBox(QStringLiteral("Histórico"), Conteudo);
    pnlHistorico->setObjectName(QStringLiteral("pnlHistorico"));
    pnlHistorico->setMinimumWidth(220);
    // Stays empty until MostrarHistorico fills it from the open history query.
    FTiles = new QVBoxLayout(pnlHistorico);
    colunas->addWidget(pnlHistorico, 1);
    resize(1000, 600);

    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    SetClique(btnCliente, [this](QObject *) { btnClienteClick(); });
    SetClique(btnResponsavel, [this](QObject *) { btnResponsavelClick(); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

void TfchProtocolos::FormCreate()
{
    TfchBase::FormCreate();
    data::Query *q = DM1->zqProtocolos;
    // The client as opened, for BtnOkClick to compare with. Zero marks a new protocol, which may
    // still take any client.
    FClienteOriginal =
        State == data::DataSetState::Insert ? 0 : q->FieldByName(QStringLiteral("idPessoa"))->AsInteger();
    edtCliente->setText(q->FieldByName(QStringLiteral("RazaoSocial"))->AsString());
    // The join with the sectors leaves out operators who have none, and yields one row per sector
    // for the others; DISTINCT brings an operator of three sectors back to one entry.
    cbProprietario->SetFonte([] {
        return MontaListaCombo(
            *DM1->FDConnection,
            QStringLiteral("SELECT DISTINCT o.idOperador, o.login FROM acesso_operadores o JOIN setores_por_operador s "
                           "ON s.idOperador = o.idOperador WHERE o.tipo = 'U' AND o.status = 0 ORDER BY o.login"),
            QStringLiteral("idOperador"), QStringLiteral("login"), QStringLiteral("Automático"), true);
    });
    // A negative index, for a code that is not in the list, becomes the first entry, which
    // BtnOkClick does not accept as a choice.
    cbProprietario->SetItemIndex(
        std::max(0, IndiceDoCodigo(cbProprietario->Items(), q->FieldByName(QStringLiteral("idResponsavel"))->AsString(),
                                   0, true, true)));
    for (data::Query *d : {DM1->zqProtocolosHistorico, DM1->zqImpostosGeradosPorProtocolo})
        d->Open();
    MostrarHistorico();
}

void TfchProtocolos::FormClose()
{
    for (data::Query *d : {DM1->zqProtocolosHistorico, DM1->zqImpostosGeradosPorProtocolo})
        d->Close();
    TfchBase::FormClose();
}

// Draws the history anew on each call, with only as many entries as the panel has height for. If
// the query is not open, the panel is simply left without tiles.
void TfchProtocolos::MostrarHistorico()
{
    // takeAt only detaches the item, so the label and its layout item are deleted separately. The
    // stretch at the end has no widget, and deleting a null pointer does nothing.
    while (QLayoutItem *i = FTiles->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    data::Query *h = DM1->zqProtocolosHistorico;
    // Whole tiles only: a panel 400 pixels high holds 400 / 75 = 5. At least one is shown, however
    // low the panel is.
    const int cabem = std::max(1, pnlHistorico->height() / kAlturaTile);
    int n = 0;
    if (h->Active())
        for (h->First(); !h->Eof() && n < cabem; h->Next(), ++n) {
            auto *tile = new QLabel(h->FieldByName(QStringLiteral("dtHrRegistro"))
                                            ->AsDateTime()
                                            .toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                                        QStringLiteral("  ") +
                                        h->FieldByName(QStringLiteral("nomeExibicao"))->AsString() + QLatin1Char('\n') +
                                        TextoEstadoProtocolo(h->FieldByName(QStringLiteral("tipo"))->AsInteger()) +
                                        QLatin1Char('\n') + h->FieldByName(QStringLiteral("descricao"))->AsString(),
                                    pnlHistorico);
            tile->setFrameShape(QFrame::StyledPanel);
            tile->setFixedHeight(kAlturaTile - 6);
            tile->setWordWrap(true);
            FTiles->addWidget(tile);
        }
    // Takes up the space left over, so that a short history stays at the top; the next call
    // removes it with the tiles.
    FTiles->addStretch(1);
}

// Changes the row and the box at once, but whether the protocol may change client is decided only
// in BtnOkClick.
void TfchProtocolos::btnClienteClick()
{
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Clientes"), ConsultaClientesProtocolo());
    if (!linha)
        return;
    data::Query *q = DM1->zqProtocolos;
    q->FieldByName(QStringLiteral("idPessoa"))->SetValue(linha->value(QStringLiteral("ID")));
    q->FieldByName(QStringLiteral("RazaoSocial"))->SetAsString(linha->value(QStringLiteral("Razão Social")).toString());
    edtCliente->setText(linha->value(QStringLiteral("Razão Social")).toString());
}

void TfchProtocolos::btnResponsavelClick()
{
    // An operator of two sectors is listed twice, once per sector; both rows carry the same ID, so
    // either one gives the same result.
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Responsáveis"),
                      {QStringLiteral("SELECT o.idOperador AS ID, o.nomeExibicao AS \"Funcionário\", o.login AS "
                                      "\"Usuário\", s.idSetor AS \"Cód. Setor\", st.nome AS Setor"),
                       QStringLiteral("FROM acesso_operadores o LEFT JOIN setores_por_operador s ON s.idOperador = "
                                      "o.idOperador LEFT JOIN setores st ON st.idSetor = s.idSetor"),
                       QStringLiteral("WHERE o.tipo = 'U' AND o.status = 0 AND (o.idOperador LIKE \"%%\" OR "
                                      "o.nomeExibicao LIKE \"%%\" OR o.login LIKE \"%%\" OR st.nome LIKE \"%%\")"),
                       QStringLiteral("ORDER BY o.idOperador")});
    if (!linha)
        return;
    data::Query *q = DM1->zqProtocolos;
    const QString id = linha->value(QStringLiteral("ID")).toString();
    q->FieldByName(QStringLiteral("idResponsavel"))->SetAsString(id);
    q->FieldByName(QStringLiteral("Responsavel"))->SetAsString(linha->value(QStringLiteral("Usuário")).toString());
    // The combo has to follow the choice, because BtnOkClick writes idResponsavel again from what
    // the combo shows.
    cbProprietario->SetIndexByCode(id, cbProprietario->currentIndex());
}

void TfchProtocolos::BtnOkClick(QObject *Sender)
{
    if (!PodeAgir(Sender) || !NaPropriaLinha())
        return;
    data::Query *q = DM1->zqProtocolos;
    // Index 0 and the empty selection, -1, both count as nobody chosen.
    if (cbProprietario->currentIndex() <= 0) {
        ExibirMensagem(QStringLiteral("Selecione o Responsável"), windowTitle(), ui::MbIconError);
        return;
    }
    GravarControles(q);
    // Read only after the controls have been handed over. In the test that follows, the two
    // comparisons stand before the query, so the taxes are counted only for a stored protocol
    // whose client has changed: opened with client 12 and still at 12, it costs no query.
    const int cliente = q->FieldByName(QStringLiteral("idPessoa"))->AsInteger();
    data::Connection &c = *q->GetConnection();
    // The taxes of a protocol are the client's: handing the protocol to
    // another client would send them to the wrong door.
    if (FClienteOriginal != 0 && cliente != FClienteOriginal &&
        c.Scalar(QStringLiteral("SELECT COUNT(*) FROM impostosgerados_por_protocolo WHERE idProtocolo = %1")
                     .arg(q->FieldByName(QStringLiteral("idProtocolo"))->AsInteger()))
                .toInt() > 0) {
        ExibirMensagem(QStringLiteral("O protocolo tem impostos: ele não pode passar a outro cliente."), windowTitle(),
                       ui::MbIconError);
        return;
    }
    q->FieldByName(QStringLiteral("idResponsavel"))->SetAsString(ExtrairCodigo(cbProprietario->currentText()));
    // The clamp keeps the index inside the four entries used here: a fTipo of 7 would be read as
    // 3, a negative one as 0.
    q->FieldByName(QStringLiteral("tipo"))->SetAsString(TiposProtocolo[size_t(std::clamp(fTipo, 0, 3))]);
    // Noted before the save, since posting the row ends its Insert state and the callback could no
    // longer tell a new protocol from a changed one.
    const bool novo = q->State() == data::DataSetState::Insert;
    // A protocol starts in "Criação": without that row it has no state, so no
    // list shows it and every station refuses it.
    const bool gravou = GravarRegistro(*q, this, [&] {
        if (!novo)
            return;
        TProtocolos p(c);
        p.Operador = IdOperadorLogado.toInt();
        // Read inside the callback and not earlier, because a new row may have no number until it
        // has been stored.
        p.Protocolo = q->FieldByName(QStringLiteral("idProtocolo"))->AsInteger();
        p.SetCriacao();
    });
    if (!gravou)
        return;
    // Reached only after a successful save; a failed one leaves the form open with its entries.
    State = data::DataSetState::Browse;
    close();
}
