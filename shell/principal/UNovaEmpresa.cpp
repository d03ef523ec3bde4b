/*
 * Creates the configuration file of a new company by copying an existing one. NovaEmpresa asks for
 * the base file, then for a name until one is acceptable, and copies the base under the path that
 * ArquivoNovaEmpresa derives. ProblemaNomeEmpresa has to approve the name first, since the path is
 * built from it without further checks.
 */
#include "UNovaEmpresa.h"

#include "ProgramFolder.h"
#include "Prompt.h"
#include "UGetSerial.h"
#include "UMensagem.h"

#include <QFile>
#include <QFileInfo>

// Returns the first problem found as a message for the operator, or an empty string when the name
// can be used. It judges the trimmed name, the same form that ArquivoNovaEmpresa puts into the
// path.
QString ProblemaNomeEmpresa(const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return QStringLiteral("Informe o nome da empresa.");
    // Together with the ban on slashes below, this keeps the name from leading out of the program
    // folder.
    if (n.contains(QLatin1String("..")) || n.startsWith(QLatin1Char('.')))
        return QStringLiteral("O nome da empresa não pode começar com ponto nem conter \"..\".");
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    // Control characters cover a tab or line break pasted inside the name, which trimming does not
    // remove.
    for (QChar c : n)
        if (proibidos.contains(c) || c.category() == QChar::Other_Control)
            return QStringLiteral("O nome da empresa não pode conter os caracteres / \\ : * ? \" < > |.");
    // Exactly 100 characters still pass; 101 are refused.
    if (n.size() > 100)
        return QStringLiteral("O nome da empresa deve ter no máximo 100 caracteres.");
    return {};
}

// No separator is added after the folder, so ProgramFolder() must end with one. If the module code
// were 12, " Centro " would give "12 Centro.cfg".
QString ArquivoNovaEmpresa(const QString &nome)
{
    return os::ProgramFolder() + GetCodigoModulo(os::ProgramFile()) + QLatin1Char(' ') + nome.trimmed() +
           QStringLiteral(".cfg");
}

// Returns true only once the new file is in place; cancelling either prompt or a failed copy gives
// false. The parent widget is not used.
bool NovaEmpresa(QWidget *, const QString &legenda)
{
    ui::PromptRequest escolha;
    escolha.Kind = ui::PromptKind::OpenFile;
    escolha.Caption = QStringLiteral("Selecione o arquivo de base");
    escolha.Filter = QStringLiteral("Configuração|*.cfg");
    escolha.Value = os::ProgramFolder();
    const ui::PromptAnswer arquivo = ui::Prompts().Ask(escolha);
    if (arquivo.Button != ui::IdOk || arquivo.Value.isEmpty())
        return false;

    QString destino;
    // Leaves only with an acceptable name or through Cancel. Each `continue` asks again with an
    // empty prompt, as the typed text is not handed back.
    for (;;) {
        ui::PromptRequest r;
        r.Kind = ui::PromptKind::Input;
        r.Caption = legenda;
        r.Text = QStringLiteral("Informe resumidamente o nome da empresa");
        const ui::PromptAnswer a = ui::Prompts().Ask(r);
        if (a.Button != ui::IdOk)
            return false;
        // A blank answer is asked again without a message, so the empty-name text of
        // ProblemaNomeEmpresa does not appear from here.
        if (a.Value.trimmed().isEmpty())
            continue;
        if (const QString problema = ProblemaNomeEmpresa(a.Value); !problema.isEmpty()) {
            ExibirMensagem(problema, legenda, ui::MbIconWarning);
            continue;
        }
        destino = ArquivoNovaEmpresa(a.Value);
        // Any answer but Yes returns to the name prompt instead of ending the action.
        if (QFileInfo::exists(destino) &&
            ExibirMensagem(QStringLiteral("Já existe o arquivo de empresa \"") + QFileInfo(destino).fileName() +
                               QStringLiteral("\".\rDeseja substituí-lo?"),
                           legenda, ui::MbYesNo | ui::MbIconQuestion, false) != ui::IdYes)
            continue;
        break;
    }

    // Copied beside the target first, so that a failure leaves any existing file whole.
    const QString temporario = destino + QStringLiteral(".novo");
    // QFile::copy refuses to overwrite, so a leftover from an earlier run would make the copy
    // fail.
    QFile::remove(temporario);
    QFile origem(arquivo.Value);
    QString erro;
    // The steps form a chain: each runs only if the one before it succeeded, and `erro` stays
    // empty only when all did. The old target is removed first because QFile::rename does not
    // overwrite. As the base is fully copied by then, it may even be the target itself.
    if (!origem.copy(temporario))
        erro = origem.errorString();
    else if (QFileInfo::exists(destino) && !QFile::remove(destino))
        erro = QStringLiteral("o arquivo existente não pôde ser substituído");
    else if (!QFile::rename(temporario, destino))
        erro = QStringLiteral("o arquivo não pôde ser gravado na pasta do programa");
    if (!erro.isEmpty()) {
        QFile::remove(temporario);
        ExibirMensagem(QStringLiteral("Não foi possível criar o arquivo de empresa.\r") + erro, legenda,
                       ui::MbIconError);
        return false;
    }
    ExibirMensagem(QStringLiteral("Arquivo de empresa criado com sucesso!\rPor favor use o Gerenciador do Ondrik para "
                                  "configurar o arquivo."),
                   legenda, ui::MbIconInformation);
    return true;
}
