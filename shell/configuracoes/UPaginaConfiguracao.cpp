/*
 * Gives the settings pages their shared tools: the office row and the connection, both reached
 * through the window, a single way to report a failed check, and pickers whose result goes into
 * that row. The pages keep no copy of the row, so a value written through Editar is at once what
 * the checks read through Mestre. Nothing here posts the row or commits; pending changes stay in
 * the dataset. Cancelling a picker leaves the row untouched.
 */
#include "UPaginaConfiguracao.h"

#include "ComboBoxEx2.h"
#include "Connection.h"
#include "DataSet.h"
#include "Field.h"
#include "Prompt.h"
#include "UFuncoesBD.h"
#include "UfrmConfiguracoes.h"
#include "uHelpers.h"

#include <QDir>
#include <QLabel>
#include <QTabWidget>

TPaginaConfiguracao::TPaginaConfiguracao(TfrmConfiguracoes &janela, const char *nome) : Janela(janela)
{
    setObjectName(QString::fromLatin1(nome));
}

TPaginaConfiguracao::~TPaginaConfiguracao() = default;

data::DataSet &TPaginaConfiguracao::Mestre() const
{
    return *Janela.FDQMestre;
}

data::DataSet &TPaginaConfiguracao::Editar() const
{
    // Edit is called only when no edit is open, so several picks in a row work on the same pending
    // changes.
    if (!Mestre().Editing())
        Mestre().Edit();
    return Mestre();
}

data::Connection &TPaginaConfiguracao::Conexao() const
{
    return Janela.Conexao();
}

QString TPaginaConfiguracao::Legenda() const
{
    return Janela.windowTitle();
}

bool TPaginaConfiguracao::Tentar(const std::function<void()> &acao) const
{
    return Janela.Tentar(acao);
}

bool TPaginaConfiguracao::Falhou(TReturnBoolean &r, const QString &mensagem, QWidget *foco, bool trazerPagina)
{
    r.HasError = true;
    r.Value = false;
    r.Mensage = mensagem;
    // The tab has to change before the focus is set, because a control on a hidden tab page cannot
    // hold the keyboard focus.
    if (trazerPagina)
        Janela.PageControl1->setCurrentWidget(this);
    TControleHelper::SetFocusSeguro(foco);
    // The fixed result lets a check report and stop in one statement, "return Falhou(...)".
    return false;
}

bool TPaginaConfiguracao::ExigirColunas(TReturnBoolean &r, std::initializer_list<TColunaExigida> colunas)
{
    // The value is read from the dataset, not from the control, and one made only of spaces counts
    // as blank. The order of the list decides which message the operator sees first when several
    // columns are blank.
    for (const TColunaExigida &c : colunas)
        if (Mestre().FieldByName(QString::fromLatin1(c.Campo))->AsString().trimmed().isEmpty())
            return Falhou(r, QString::fromUtf8(c.Mensagem), c.Foco);
    return true;
}

QString TPaginaConfiguracao::PastaEscolhida(const QString &titulo)
{
    ui::PromptRequest q;
    q.Kind = ui::PromptKind::Directory;
    q.Caption = titulo;
    const ui::PromptAnswer a = ui::Prompts().Ask(q);
    // Any button other than OK gives an empty text, which EscolherPasta takes as a cancel.
    return a.Button == ui::IdOk ? a.Value : QString();
}

void TPaginaConfiguracao::EscolherPasta(const QString &titulo, const QString &coluna, bool contraBarra)
{
    // The separators are made native first because the test below compares with QDir::separator().
    // On Windows "D:/dados" becomes "D:\dados" and is stored as "D:\dados\".
    QString pasta = QDir::toNativeSeparators(PastaEscolhida(titulo));
    if (pasta.isEmpty())
        return;
    // A folder at the top of a drive comes back with its separator already.
    if (contraBarra || !pasta.endsWith(QDir::separator()))
        pasta += QDir::separator();
    // Editar comes only after the cancel test, so a cancelled pick does not put the row into edit.
    Editar().FieldByName(coluna)->SetAsString(pasta);
}

QString TPaginaConfiguracao::EscolherCnae(const QString &coluna)
{
    // The column name is used twice: as the alias of idCnae in the query and as the key that reads
    // the chosen row below. Both must stay the same text or the look-up finds nothing.
    const std::optional<QVariantMap> linha = Janela.ListaAuxiliar(
        QStringLiteral("Lista auxiliar de CNAEs"),
        {QStringLiteral("SELECT"), QStringLiteral("  idCnae \"%1\"").arg(coluna),
         QStringLiteral("  ,descricao \"Descrição\""), QStringLiteral("FROM cnaes"), QStringLiteral("WHERE"),
         QStringLiteral("  idCnae LIKE \"%%\""), QStringLiteral("  OR descricao LIKE \"%%\""),
         QStringLiteral("ORDER BY"), QStringLiteral("  idCnae")});
    return linha ? linha->value(coluna).toString() : QString();
}

void TPaginaConfiguracao::EscolherCidade(bool contador)
{
    const std::optional<QVariantMap> linha =
        Janela.ListaAuxiliar(QStringLiteral("Lista auxiliar de Cidades"),
                             {QStringLiteral("SELECT"), QStringLiteral("  UF,"), QStringLiteral(" Cidade,"),
                              QStringLiteral("  codCidade AS \"Cod. Cidade\""), QStringLiteral("FROM cidades"),
                              QStringLiteral("WHERE"), QStringLiteral("  uf LIKE \"%%\""),
                              QStringLiteral("  OR Cidade LIKE \"%%\""), QStringLiteral("  OR codCidade LIKE \"%%\""),
                              QStringLiteral("ORDER BY"), QStringLiteral("  UF,"), QStringLiteral(" Cidade")});
    if (!linha)
        return;
    // Finds a column whatever its case, since the query says "UF" and "Cidade" while the calls
    // below ask for "uf" and "cidade". A name that is not there gives a null value.
    const auto valor = [&](const QString &nome) {
        for (auto it = linha->cbegin(); it != linha->cend(); ++it)
            if (it.key().compare(nome, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    data::DataSet &m = Editar();
    // For the accountant the targets are contadorCodCidade, contadoruf and contadorcidade; for the
    // office they are codCidade, uf and cidade. The code column is spelled out in full because its
    // capital C differs between the two.
    const QString prefixo = contador ? QStringLiteral("contador") : QString();
    m.FieldByName(contador ? QStringLiteral("contadorCodCidade") : QStringLiteral("codCidade"))
        ->SetValue(valor(QStringLiteral("Cod. Cidade")));
    m.FieldByName(prefixo + QStringLiteral("uf"))->SetValue(valor(QStringLiteral("uf")));
    m.FieldByName(prefixo + QStringLiteral("cidade"))->SetValue(valor(QStringLiteral("cidade")));
}

bool TPaginaConfiguracao::PrepararListaBanco(TComboBoxEx2 *lista, QLabel *aviso,
                                             const std::function<QStringList()> &ler, const QString &oque,
                                             const QString &tabela, const QString &continua)
{
    try {
        // When `ler` throws, SetItems is not reached and the list keeps the items it had.
        lista->SetItems(ler());
        return true;
    } catch (const std::exception &e) {
        // A failed query leaves the transaction as it was; nothing of it is kept.
        lista->setEnabled(false);
        // The pointer form of the cast gives null for an error that is not a DbError, so such an
        // error takes the general message.
        const auto *db = dynamic_cast<const data::DbError *>(&e);
        // The three texts go into one arg call, which replaces all the markers in a single pass: a
        // "%1" inside an error message is then not taken for a marker.
        aviso->setText(
            db && db->Code() == data::errors::NoSuchTable
                ? QStringLiteral("A lista de %1 não está disponível: a tabela %2 não existe neste banco de dados. %3")
                      .arg(oque, tabela, continua)
                : QStringLiteral("A lista de %1 não está disponível (tabela %2): %3")
                      .arg(oque, tabela, MensagemErro(e)));
        aviso->show();
        return false;
    }
}
