#include "UListasProcessos.h"

#include "Connection.h"
#include "DataSet.h"
#include "DatasetModel.h"
#include "Prompt.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UModeloProcessos.h"
#include "UString.h"

#include <algorithm>

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>

namespace processos
{

// The returned function keeps the bare `dono` pointer, not a copy or a guard, so it must not be
// called after that widget is destroyed.
TListaAuxiliar ListaAuxiliarPadrao(QWidget *dono)
{
    return
        [dono](const QString &legenda, const QStringList &sql) { return EscolherNaListaAuxiliar(dono, legenda, sql); };
}

namespace
{

// The clients of the work-item look-ups, `colunas` giving their order by the
// positions of kColunasCliente (expression and caption), searchable in all.
struct TColunaCliente {
    const char *Expressao, *Legenda;
};
// SqlClientes addresses these rows by index, and gives index 0 the number 0 and index 1 the "all"
// text in the extra first row. A column inserted in the middle shifts the index lists of both
// callers; one added at the end does not.
constexpr TColunaCliente kColunasCliente[] = {{"p.idPessoa", "ID"},
                                              {"p.razaoSocial", "Razão Social"},
                                              {"p.nomeFantasia", "Nome Fantasia"},
                                              {"p.tipo", "Tipo"},
                                              {"p.cpfCnpj", "CPF / CNPJ"},
                                              {"p.rgIe", "RG / IE"},
                                              {"c.uf", "UF"},
                                              {"c.cidade", "Cidade"},
                                              {"p.bairro", "Bairro"},
                                              {"p.logradouro", "Logradouro"},
                                              {"p.numero", "Número"},
                                              {"p.complemento", "Complemento"},
                                              {"p.cep", "cep"}};

QStringList SqlClientes(std::initializer_list<int> colunas, const QString &todos, const QString &ordem)
{
    QStringList campos, vazios, busca;
    for (int i : colunas) {
        const TColunaCliente &c = kColunasCliente[i];
        const QString legenda = QStringLiteral("\"") + QString::fromUtf8(c.Legenda) + QStringLiteral("\"");
        campos << QString::fromLatin1(c.Expressao) + QStringLiteral(" AS ") + legenda;
        vazios << (i == 0   ? QStringLiteral("0")
                   : i == 1 ? QStringLiteral("'%1'").arg(todos)
                            : QStringLiteral("''")) +
                      QStringLiteral(" AS ") + legenda;
        // LIKE "%%" accepts any value but NULL. The terms are joined by OR, so a client without a
        // city, whose joined columns are NULL, still comes through on its id.
        busca << QString::fromLatin1(c.Expressao) + QStringLiteral(" LIKE \"%%\"");
    }
    QStringList sql;
    if (!todos.isEmpty())
        sql << QStringLiteral("SELECT ") + vazios.join(QStringLiteral(", ")) << QStringLiteral("UNION ALL");
    // ORDER BY closes the whole union, so with an extra row `ordem` must be a column position such
    // as "1". A name with a table prefix, such as p.razaoSocial, fits only the plain query.
    sql << QStringLiteral("SELECT ") + campos.join(QStringLiteral(", "))
        << QStringLiteral("FROM pessoas p LEFT JOIN cidades c ON c.codCidade = p.codCidade")
        << QStringLiteral("WHERE p.tpCliente = \"S\" AND (") + busca.join(QStringLiteral(" OR ")) + QLatin1Char(')')
        << QStringLiteral("ORDER BY ") + ordem;
    return sql;
}

} // namespace

QStringList SqlBuscaClientes(const QString &todos)
{
    return SqlClientes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, todos, QStringLiteral("1"));
}

QStringList SqlClientesCriacao()
{
    return SqlClientes({0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}, QString(), QStringLiteral("p.razaoSocial"));
}

QStringList SqlDescricoes(int tipo, bool comTodos)
{
    QStringList sql;
    if (comTodos)
        sql << QStringLiteral("SELECT 0 AS ID, 'Todos' AS \"Descrição\", 0 AS Prazo") << QStringLiteral("UNION ALL");
    sql << QStringLiteral("SELECT idProcessoBase AS ID, descricao AS \"Descrição\", praso AS Prazo FROM processos_base")
        << QStringLiteral("WHERE tipoProcesso = ") + QString::number(std::max(0, tipo)) +
               QStringLiteral(" AND (idProcessoBase LIKE \"%%\" OR descricao LIKE \"%%\" OR praso LIKE \"%%\")")
        << QStringLiteral("ORDER BY 1");
    return sql;
}

QStringList SqlOperadores(bool comTodos)
{
    QStringList sql;
    if (comTodos)
        sql << QStringLiteral("SELECT 0 AS ID, 'TODOS' AS Operador") << QStringLiteral("UNION ALL");
    sql << QStringLiteral("SELECT idOperador AS ID, nomeExibicao AS Operador FROM acesso_operadores")
        << QStringLiteral("WHERE tipo = \"U\" AND status = 0 AND (idOperador LIKE \"%%\" OR nomeExibicao LIKE "
                          "\"%%\")")
        << QStringLiteral("ORDER BY 1");
    return sql;
}

QStringList ListaOperadores(data::Connection &c, const QString &branco)
{
    return MontaListaCombo(c,
                           QStringLiteral("SELECT idOperador, nomeExibicao FROM acesso_operadores WHERE tipo = \"U\" "
                                          "AND status = 0 ORDER BY nomeExibicao"),
                           QStringLiteral("idOperador"), QStringLiteral("nomeExibicao"), branco, true);
}

QStringList ListaSetores(data::Connection &c)
{
    return MontaListaCombo(c, QStringLiteral("SELECT idSetor, nome FROM setores ORDER BY nome"),
                           QStringLiteral("idSetor"), QStringLiteral("nome"), QStringLiteral("Todos"), true);
}

// Needs the id column to be captioned exactly "ID", as the queries above do. A row with ID 15 and
// the text "Silva" becomes "[15] Silva", which CodigoFiltro turns back into 15.
QString TextoFiltro(const QVariantMap &linha, const QString &campoTexto)
{
    return QStringLiteral("[") + linha.value(QStringLiteral("ID")).toString() + QStringLiteral("] ") +
           linha.value(campoTexto).toString();
}

qint64 CodigoFiltro(const QString &texto)
{
    return ExtrairCodigo(texto).trimmed().toLongLong();
}

bool EscolherCliente(const TListaAuxiliar &lista, QLineEdit *caixa)
{
    const auto linha = lista(QStringLiteral("Busca de Clientes"), SqlBuscaClientes(QStringLiteral("Todos")));
    if (linha)
        caixa->setText(TextoFiltro(*linha, QStringLiteral("Razão Social")));
    return linha.has_value();
}

bool EscolherModelo(const TListaAuxiliar &lista, QLineEdit *caixa, int tipo)
{
    const auto linha = lista(QStringLiteral("Lista auxiliar de Descrições"), SqlDescricoes(tipo, true));
    if (linha)
        caixa->setText(TextoFiltro(*linha, QStringLiteral("Descrição")));
    return linha.has_value();
}

// Only the parsed numbers reach the SQL, never the text of the boxes. The template is tested with
// IN over the items instead of a join, so a work item with two items of that template is still
// listed once.
QStringList CondicoesClienteEModelo(const QString &cliente, const QString &modelo)
{
    QStringList c;
    if (const qint64 id = CodigoFiltro(cliente); id != 0)
        c << QStringLiteral("AND pr.idCliente= ") + QString::number(id);
    if (const qint64 id = CodigoFiltro(modelo); id != 0)
        c << QStringLiteral("AND pr.idProcesso IN(SELECT pi.idProcesso FROM processos_itens pi WHERE "
                            "pi.idProcessoBase = ") +
                 QString::number(id) + QStringLiteral(")");
    return c;
}

void PintarPorPrazo(data::DatasetModel *modelo)
{
    // Runs for each cell and role asked for, so other roles leave at once. Both fields may be
    // absent from the data set, hence the null checks.
    modelo->SetCellData([](data::DataSet &d, int, int, int role) -> QVariant {
        if (role != Qt::ForegroundRole && role != Qt::FontRole)
            return {};
        const data::Field *encerramento = d.FindField(QStringLiteral("dtHrEncerramento"));
        const data::Field *prazo = d.FindField(QStringLiteral("FimDoPrazo"));
        QColor cor;
        // Closing is tested first, so a work item closed after its deadline is green and not red.
        // The limit is 00:00 of the current day: a deadline of today at 00:00 is already red, one
        // of today at 14:00 turns red tomorrow.
        if (encerramento && !encerramento->AsString().isEmpty())
            cor = QColor(0x00, 0x80, 0x00);
        else if (prazo && !prazo->IsNull() && prazo->AsDateTime() <= QDateTime(QDate::currentDate(), QTime(0, 0)))
            cor = QColor(0xFF, 0x00, 0x00);
        if (!cor.isValid())
            return {};
        if (role == Qt::ForegroundRole)
            return cor;
        QFont f;
        f.setBold(true);
        return f;
    });
}

void BaixarArquivo(data::Connection &c, qint64 idProcessoHistorico, const QString &legenda)
{
    // Reads the content together with the name, before the operator is asked. When the history row
    // has several files, only the one with the lowest idArquivo is offered.
    const data::Rows r =
        c.Query(QStringLiteral("SELECT nome, conteudo FROM arquivos WHERE idProcessoHistorico= %1 ORDER BY idArquivo")
                    .arg(idProcessoHistorico));
    if (r.IsEmpty() || r.Data[0][0].toString().isEmpty())
        return;
    if (ExibirMensagem(QStringLiteral("Deseja baixar esse arquivo?"), legenda, ui::MbYesNo | ui::MbIconQuestion) !=
        ui::IdYes)
        return;
    const QString nome = r.Data[0][0].toString();
    ui::PromptRequest req;
    req.Kind = ui::PromptKind::SaveFile;
    req.Caption = QStringLiteral("Salvar arquivo");
    req.Value = nome;
    const ui::PromptAnswer a = ui::Prompts().Ask(req);
    if (a.Button != ui::IdOk || a.Value.isEmpty())
        return;
    QString destino = a.Value;
    // Keeps the file's type when the operator types a bare name: "contrato" for a stored
    // "nota.pdf" is saved as "contrato.pdf", while "contrato.txt" stays as typed.
    if (QFileInfo(destino).suffix().isEmpty() && !QFileInfo(nome).suffix().isEmpty())
        destino += QLatin1Char('.') + QFileInfo(nome).suffix();
    QFile f(destino);
    // Writes are buffered, so a full disk may show only at the flush; without it the failure would
    // pass unnoticed. Opening for writing empties an existing file, and a failure after that
    // leaves it incomplete.
    if (!f.open(QIODevice::WriteOnly) || f.write(r.Data[0][1].toByteArray()) < 0 || !f.flush())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(destino).toStdString());
}

} // namespace processos
