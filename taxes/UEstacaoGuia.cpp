/*
 * Turns a scanned code into a loaded guide on screen. Enter in the code box runs CarregarCodigo,
 * which empties the form, decodes the text, queries the tax or the parcel, fills Guia and the
 * read-only fields, and last calls the concrete station's GuiaCarregada. fTipoProtocolo, fId and
 * Guia are the state a station works from; they are filled only by a successful load, and each new
 * read clears them first.
 */
#include "UEstacaoGuia.h"

#include "Connection.h"
#include "EditEx.h"
#include "Prompt.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UMensagem.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

// One clause per entry, in statement order. As written, the LIKE patterns match any text that is
// not null.
QStringList SqlListaAcervo()
{
    return {QStringLiteral("SELECT codAcervo AS \"Cod. Acervo\", descricao AS \"Descrição\", tipo AS Tipo"),
            QStringLiteral("FROM acervo"),
            QStringLiteral("WHERE ativo = \"S\" AND (codAcervo LIKE \"%%\" OR descricao LIKE \"%%\")"),
            QStringLiteral("ORDER BY codAcervo")};
}

TEstacaoGuia::TEstacaoGuia(QWidget *parent) : TFormFilho(parent)
{
    auto *corpo = new QVBoxLayout(this);
    Campos = new QFormLayout;
    edtImpostos = new TEditEx(this);
    edtImpostos->setObjectName(QStringLiteral("edtImpostos"));
    Campos->addRow(QStringLiteral("Código"), edtImpostos);
    // Captures by reference, which holds because the lambda is used only inside this constructor.
    auto leitura = [&](const QString &nome, const QString &rotulo) {
        auto *e = new TEditEx(this);
        e->setObjectName(nome);
        e->setReadOnly(true);
        Campos->addRow(rotulo, e);
        return e;
    };
    edtCliente = leitura(QStringLiteral("edtCliente"), QStringLiteral("Cliente"));
    edtImposto = leitura(QStringLiteral("edtImposto"), QStringLiteral("Imposto"));
    edtGeracao = leitura(QStringLiteral("edtGeracao"), QStringLiteral("Geração"));
    edtCompInicio = leitura(QStringLiteral("edtCompInicio"), QStringLiteral("Inicio Comp."));
    edtCompFim = leitura(QStringLiteral("edtCompFim"), QStringLiteral("Final Comp."));
    edtVencimento = leitura(QStringLiteral("edtVencimento"), QStringLiteral("Vencimento"));
    edtValor = leitura(QStringLiteral("edtValor"), QStringLiteral("Valor"));
    // Must come after the fields are created, as it copies their pointers; Mostrar hides or shows
    // this list by the kind of guide.
    SoImpostos = {edtCompInicio, edtCompFim};
    corpo->addLayout(Campos);
    corpo->addStretch(1);
    QWidget *barra = nullptr, *item = nullptr;
    QHBoxLayout *botoes = NovaBarraBotoes(barra);
    // The button gets no click action here, unlike BtnSair below.
    BtnOk = NovoBotao(botoes, QStringLiteral("BtnOk"), QStringLiteral("Ok"), {}, item);
    BtnSair = NovoBotao(botoes, QStringLiteral("BtnSair"), QStringLiteral("Sair"), {}, item);
    corpo->addWidget(barra);
    SetClique(BtnSair, [this](QObject *) { Sair(); });
    connect(edtImpostos, &QLineEdit::returnPressed, this, [this] { Proteger([this] { CarregarCodigo(); }); });
}

bool TEstacaoGuia::FormKeyDown(QKeyEvent *Key)
{
    // Esc presses the button instead of calling Sair, so both ways out run the same action.
    if (Key->key() == Qt::Key_Escape) {
        Clicar(BtnSair);
        return true;
    }
    // The focus moves to the next button after a scan ("...", "Ok"): Enter presses it.
    if (EnterNoBotao(Key))
        return true;
    return TFormFilho::FormKeyDown(Key);
}

// With nothing loaded fTipoProtocolo is 0 and this names the parcel table, as Chave names the
// parcel key, so both mean something only after a successful load.
QString TEstacaoGuia::Tabela() const
{
    return EhImposto() ? QStringLiteral("impostos_gerados") : QStringLiteral("parcelamentos_parcela");
}

QString TEstacaoGuia::Chave() const
{
    return EhImposto() ? QStringLiteral("idImpostoGerado") : QStringLiteral("idParcelamentoParcela");
}

void TEstacaoGuia::MostrarCampo(QWidget *Campo, bool Visivel)
{
    Campo->setVisible(Visivel);
    // The label is a separate widget in the form layout; left alone it would stay beside a hidden
    // field.
    if (QWidget *rotulo = Campos->labelForField(Campo))
        rotulo->setVisible(Visivel);
}

// Leaves the code box alone, because CarregarCodigo reads its text right after this call.
void TEstacaoGuia::Esvaziar()
{
    fTipoProtocolo = 0;
    fId = 0;
    Guia.clear();
    for (TEditEx *e : {edtCliente, edtImposto, edtGeracao, edtCompInicio, edtCompFim, edtVencimento, edtValor})
        e->clear();
}

bool TEstacaoGuia::CarregarCodigo()
{
    // Done before any check, so a failed read cannot leave the previous guide loaded for the
    // station to act on.
    Esvaziar();
    const TCodigoLido c = LerCodigoBarras(edtImpostos->text(), {codigo::ImpostoGerado, codigo::Parcela});
    // An empty box is no error: it answers false without a message.
    if (c.Vazio)
        return false;
    if (c.Tipo.isEmpty()) {
        ExibirMensagem(QStringLiteral("Informe o código de barras de um Imposto/Guia."), windowTitle(),
                       ui::MbIconInformation);
        return false;
    }
    const bool imposto = c.Tipo == codigo::ImpostoGerado;
    // Both statements give the client, tax name, generation date and write-off operator under the
    // same column names, so Mostrar needs no second version; a parcel takes its generation date
    // from its installment plan. The left joins keep the guide even when a related row is missing.
    const QString sql =
        imposto ? QStringLiteral("SELECT ig.*, i.nome AS imposto, p.razaoSocial, ob.nomeExibicao AS OperadorBaixa "
                                 "FROM impostos_gerados ig LEFT JOIN impostos i ON i.idImposto = ig.idImposto "
                                 "LEFT JOIN pessoas p ON p.idPessoa = ig.idPessoa "
                                 "LEFT JOIN acesso_operadores ob ON ob.idOperador = ig.idOperadorBaixa "
                                 "WHERE ig.idImpostoGerado = %1")
                : QStringLiteral(
                      "SELECT pp.*, i.nome AS imposto, p.razaoSocial, ob.nomeExibicao AS OperadorBaixa, "
                      "DATE(pa.dtParcelamento) AS dtGeracao FROM parcelamentos_parcela pp "
                      "LEFT JOIN parcelamentos_impostos pi ON pi.idParcelamentoImposto = pp.idParcelamentoImposto "
                      "LEFT JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento "
                      "LEFT JOIN impostos i ON i.idImposto = pi.idImposto "
                      "LEFT JOIN pessoas p ON p.idPessoa = pa.idPessoa "
                      "LEFT JOIN acesso_operadores ob ON ob.idOperador = pp.idOperadorBaixa "
                      "WHERE pp.idParcelamentoParcela = %1");
    // An id of zero or less skips the query and ends in the same not-found message.
    const data::Rows r = c.Id > 0 ? DM1->FDConnection->Query(sql.arg(c.Id)) : data::Rows{};
    if (r.IsEmpty()) {
        ExibirMensagem(imposto ? QStringLiteral("Imposto não Encontrado!") : QStringLiteral("Guia não Encontrada!"),
                       windowTitle(), ui::MbIconError);
        return false;
    }
    // Set before Mostrar, which asks EhImposto which fields to show.
    fTipoProtocolo = imposto ? 1 : 2;
    fId = c.Id;
    for (int i = 0; i < r.Columns.size(); ++i)
        Guia.insert(r.Columns[i], r.Data[0][i]);
    Mostrar();
    // Last, so the station's own code finds the state and the fields already filled.
    GuiaCarregada();
    return true;
}

void TEstacaoGuia::Mostrar()
{
    // A missing or null date shows as an empty field.
    const auto data = [this](const char *campo) {
        return Guia.value(QLatin1String(campo)).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    edtCliente->setText(Guia.value(QStringLiteral("razaoSocial")).toString());
    edtImposto->setText(Guia.value(QStringLiteral("imposto")).toString());
    edtGeracao->setText(data("dtGeracao"));
    edtCompInicio->setText(
        Guia.value(QStringLiteral("competenciaInicio")).toDate().toString(QStringLiteral("MM/yyyy")));
    edtCompFim->setText(Guia.value(QStringLiteral("competenciaFim")).toDate().toString(QStringLiteral("MM/yyyy")));
    edtVencimento->setText(data("dtVencimento"));
    // Two decimals with a comma: 1234.5 shows as 1234,50, and a null value as 0,00.
    edtValor->setText(QString::number(Guia.value(QStringLiteral("valor")).toDouble(), 'f', 2).replace('.', ','));
    for (QWidget *w : SoImpostos)
        MostrarCampo(w, EhImposto());
}
