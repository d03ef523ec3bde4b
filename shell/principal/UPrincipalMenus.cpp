// The main menu, the side bar and what each entry does.
#include "UPrincipal.h"

#include "CategoryButtonsEx.h"
#include "ControleAcesso.h"
#include "MainMenuEx.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Transaction.h"
#include "UAtualizacao.h"
#include "UChecaVersao.h"
#include "UConexaoAuxiliar.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGeracaoUmaVez.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UNovaEmpresa.h"
#include "UServicosPrincipal.h"
#include "UTButtonCategory.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace
{

// Entries that act on processes, pending items and obligations wait while any of these is open.
const QStringList kFormsDeProcesso = {QStringLiteral("TlstCriaProcessos"), QStringLiteral("TfmdCriaProcessos"),
                                      QStringLiteral("TfrmManutencaoProcessos")};

// What a window was opened for, as its marks say: the work-item kind
// (PropriedadeTipoProcesso), the maintenance mode, a station's or protocol
// list's `Tipo`.
struct TMarca {
    // Name of the dynamic property the mark is read from, looked up with QObject::property. The
    // pointer is kept, not the text, so it has to be a literal or otherwise outlive the check.
    const char *Propriedade;
    int Valor;
};

// True when one of the window's marks differs from what the entry asks for;
// a mark the window does not carry differs from nothing.
bool EmOutroModo(const QWidget *aberto, std::initializer_list<TMarca> modo)
{
    // The first mark that differs settles it. A maintenance window marked kind 2, mode 0, asked
    // for kind 2, mode 1, passes the first mark and is reported as different on the second.
    for (const TMarca &m : modo)
        if (const QVariant seu = aberto->property(m.Propriedade); seu.isValid() && seu.toInt() != m.Valor)
            return true;
    return false;
}

// One window per class is open, and it keeps what it was opened for: an
// entry of another kind or mode says so, naming it, rather than bring
// forward without a word a window whose caption and rows are not what the
// operator chose. Either way the open window comes forward. True when it is
// open (the entry goes no further).
bool TrazerNoModo(TfrmPrincipal &principal, const QString &classe, std::initializer_list<TMarca> modo)
{
    // Null means that no window of the class is open and the caller may go on to open one.
    QWidget *aberto = principal.Aberto(classe);
    if (!aberto)
        return false;
    // The refusal is said before the window is raised, so the operator knows why a different one
    // from the entry chosen comes forward.
    if (EmOutroModo(aberto, modo))
        principal.RecusarPor(aberto);
    // Without the MDI manager nothing is raised, but the answer is still true: the window is open
    // and the entry must stop.
    if (MDI)
        MDI->TrazerParaFrente(aberto);
    return true;
}

// The same, answering true only when the window is open in another kind.
bool OutroTipoAberto(TfrmPrincipal &principal, const QString &classe, int tipo)
{
    // A window already open in the kind asked for gives false, so the entry goes on to AbrirForm,
    // which deals with a class that is open.
    const QWidget *aberto = principal.Aberto(classe);
    if (!aberto || !EmOutroModo(aberto, {{PropriedadeTipoProcesso, tipo}}))
        return false;
    // The same mark is tested again inside TrazerNoModo, where it differs again: the operator is
    // told, the window is raised and the result is true.
    return TrazerNoModo(principal, classe, {{PropriedadeTipoProcesso, tipo}});
}

// A component name in the manner of the form designer: the caption's ASCII
// letters and digits followed by a number that makes it unique.
QString NomeDoItem(const QString &legenda, QHash<QString, int> &contagem)
{
    // Accented letters are dropped, not replaced: "Criação Rápida de Processos" gives
    // "CriaoRpidadeProcessos", and as the first of its kind becomes "CriaoRpidadeProcessos1".
    // CriaBotoes and EntradaManutencao look actions up by such names, so changing a caption here
    // means changing those names too.
    QString base;
    for (QChar c : legenda)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            base += c;
    // A caption with no ASCII letter or digit would leave nothing but the number, so "N" stands in
    // for the base.
    if (base.isEmpty())
        base = QStringLiteral("N");
    // The count starts at zero for a base not yet seen, so its first item gets 1. Digits of the
    // caption stay in the base: "Conferencia 1" becomes "Conferencia11". Bases that differ in case
    // are counted apart.
    return base + QString::number(++contagem[base]);
}

QIcon Imagem(int indice)
{
    // Built once, at the first call. The icons themselves are taken from the application's current
    // style at each call, and an index not in the table gets the plain file icon.
    static const QHash<int, QStyle::StandardPixmap> mapa = {{7, QStyle::SP_BrowserReload},
                                                            {8, QStyle::SP_DirHomeIcon},
                                                            {11, QStyle::SP_FileDialogDetailedView},
                                                            {15, QStyle::SP_FileDialogInfoView},
                                                            {16, QStyle::SP_DialogCloseButton},
                                                            {17, QStyle::SP_DialogResetButton},
                                                            {19, QStyle::SP_ArrowDown},
                                                            {21, QStyle::SP_DialogApplyButton},
                                                            {22, QStyle::SP_FileDialogContentsView},
                                                            {23, QStyle::SP_FileDialogListView},
                                                            {24, QStyle::SP_FileIcon},
                                                            {25, QStyle::SP_MessageBoxQuestion}};
    return QApplication::style()->standardIcon(mapa.value(indice, QStyle::SP_FileIcon));
}

} // namespace

// Creates one menu entry, registers it under its name and connects what it does. An empty name
// asks for one made from the caption; an empty class means the entry depends on no form or dialog.
// The action is returned so that CriaMenu can add an icon, a shortcut or a property.
QAction *TfrmPrincipal::Item(QMenu *menu, const QString &legenda, std::function<void()> acao, const QString &nome,
                             const QString &classe)
{
    QAction *a = menu->addAction(legenda);
    const QString n = nome.isEmpty() ? NomeDoItem(legenda, FContagemNomes) : nome;
    if (!nome.isEmpty())
        ++FContagemNomes[nome]; // keeps generated names clear of the given ones
    // The object name and the key in FPorNome are the same text, so an action found by name also
    // reports that name, as the side bar's buttons use it.
    a->setObjectName(n);
    FAcoes << a;
    FPorNome.insert(n, a);
    // An entry whose form is not part of this build stays disabled.
    const bool disponivel =
        classe.isEmpty() || FormularioRegistrado(classe) || ServicosPrincipal().Dialogos.contains(classe);
    // Since each action starts out disabled below, the enabled state cannot tell an entry without
    // its form from one the operator has no right to; this property records the first case.
    if (!disponivel)
        a->setProperty(acesso::PropriedadeIndisponivel, true);
    // Qt does not support an exception leaving a slot, so errors from an entry end here in a
    // message box. The generation entries rely on it: they rethrow with a clearer text and leave
    // the showing to this handler.
    if (acao)
        connect(a, &QAction::triggered, this, [this, acao] {
            try {
                acao();
            } catch (const std::exception &e) {
                // Texts thrown by this class were made with toStdString, which writes UTF-8, so
                // they are read back the same way to keep their accents.
                ExibirMensagem(QString::fromUtf8(e.what()), windowTitle(), ui::MbIconError);
            }
        });
    a->setEnabled(false); // until the rights of an operator say otherwise
    return a;
}

// Builds the menus through small helpers that end in Item. The order of creation matters: entries
// with the same caption are numbered as they are made, so "Mala Direta" under Cadastro is
// "MalaDireta1" and the report of that caption "MalaDireta2". Moving one before the other would
// swap their names.
void TfrmPrincipal::CriaMenu()
{
    // The class name is captured by value because the handler runs long after CriaMenu has
    // returned.
    auto abrir = [this](const QString &classe) { return [this, classe] { AbrirForm(classe); }; };
    // The class goes to Item as well as into the handler, so an entry whose form is not registered
    // is marked unavailable when the menu is built.
    auto form = [this, abrir](QMenu *m, const QString &legenda, const QString &classe, const QString &nome = {}) {
        return Item(m, legenda, abrir(classe), nome, classe);
    };
    // For dialogs offered by the services table instead of the form registry. The table is
    // searched at the click, and a class not found there does nothing.
    auto dialogo = [this](QMenu *m, const QString &legenda, const QString &classe) {
        return Item(
            m, legenda,
            [this, classe] {
                const auto &d = ServicosPrincipal().Dialogos;
                if (auto it = d.constFind(classe); it != d.cend())
                    it.value()(this);
            },
            {}, classe);
    };
    // The kind reaches the form through TipoProcessoAtual, not as an argument, so it is set before
    // the form opens. It is set after the check for a window of another kind, so a refused entry
    // leaves the current kind as it was.
    auto tipoForm = [this](QMenu *m, const QString &legenda, int tipo, const QString &classe,
                           const QString &nome = {}) {
        return Item(
            m, legenda,
            [this, legenda, tipo, classe] {
                if (OutroTipoAberto(*this, classe, tipo))
                    return;
                TipoProcessoAtual = uint8_t(tipo);
                AbrirForm(classe);
            },
            nome, classe);
    };

    QMenu *acesso = MainMenu->addMenu(QStringLiteral("Acesso"));
    Item(
        acesso, QStringLiteral("Acesso"), [this] { AbrirForm(QStringLiteral("TfrmCadastroUsuarios")); },
        QStringLiteral("Operadores1"), QStringLiteral("TfrmCadastroUsuarios"))
        ->setIcon(Imagem(15));
    form(acesso, QStringLiteral("Setores"), QStringLiteral("TlstSetores"));
    form(acesso, QStringLiteral("Operadores por Setor"), QStringLiteral("TlstOperadores"));
    // This name and the next two are given by hand and are the ones CriaBotoes looks up for the
    // Acesso group of the side bar.
    Item(
        acesso, QStringLiteral("Trocar Senha"), [this] { UserControl1->TrocaSenhaDialogo(this); },
        QStringLiteral("TrocaSenha"))
        ->setIcon(Imagem(17));
    Item(
        acesso, QStringLiteral("Login / Logout"), [this] { loginLogoutClick(); }, QStringLiteral("loginLogout"))
        ->setIcon(Imagem(7));
    Item(
        acesso, QStringLiteral("Fechar"), [this] { close(); }, QStringLiteral("Fechar1"))
        ->setIcon(Imagem(16));

    QMenu *cadastro = MainMenu->addMenu(QStringLiteral("Cadastro"));
    // The two names are swapped on purpose: the stored rights are keyed by them.
    form(cadastro, QStringLiteral("Impostos"), QStringLiteral("TlstImpostos"), QStringLiteral("RegimesFiscais1"));
    form(cadastro, QStringLiteral("Regimes Fiscais"), QStringLiteral("TlstRegimesFiscais"),
         QStringLiteral("Impostos1"));
    form(cadastro, QStringLiteral("Cnaes"), QStringLiteral("TlstCnaes"));
    form(cadastro, QStringLiteral("Faixa de Preços"), QStringLiteral("TlstFaixaPreco"));
    form(cadastro, QStringLiteral("Acervo"), QStringLiteral("TlstAcervo"));
    form(cadastro, QStringLiteral("Feriados"), QStringLiteral("TlstFeriados"));
    form(cadastro, QStringLiteral("Tipos de Documentos"), QStringLiteral("TlstDocumentosTipo"));
    form(cadastro, QStringLiteral("Pendências Base"), QStringLiteral("TlstPendenciasBase"),
         QStringLiteral("PendnciasBase1"));
    form(cadastro, QStringLiteral("Classificação"), QStringLiteral("TlstClassificacao"));
    // The caption yields the name "Pessoas1", which the side bar uses for its Cadastro button.
    form(cadastro, QStringLiteral("Pessoas"), QStringLiteral("TlstPessoas"))->setIcon(Imagem(8));
    form(cadastro, QStringLiteral("Documentos"), QStringLiteral("TlstDocumentos"));
    form(cadastro, QStringLiteral("Mala Direta"), QStringLiteral("TlstMontaMalaDireta"));
    QMenu *relCadastro = cadastro->addMenu(QStringLiteral("Relatórios"));
    // Caption and class of each report. The texts are plain char literals read as UTF-8 below, so
    // the source has to be kept in that encoding for the accents to come out right.
    const std::pair<const char *, const char *> relatorios[] = {
        {"Aditivos por Clientes", "TrptAditivosClientes"},
        {"Agenda Telefônica", "TrptClienteTelefone"},
        {"Contrato Social NIRC", "TrptContratoSocialNIRC"},
        {"Clientes por Tributação", "TrptClienteTributacao"},
        {"Clientes por Setor", "TrptClienteSetor"},
        {"Ficha do Cliente", "TrptFichaCliente"},
        {"Listagem Simples de Clientes", "TrptListagemClientes"},
        {"Listagem PAF-ECF", "TrptListagemPafEcf"},
        {"Mala Direta", "TrptMalaDireta"},
        {"Relação de Contratos", "TrptRelacaoContrato"},
        {"Situação dos impostos", "TfrmSituacaoImpostos"},
        {"Alvarás", "TfrmAlvaras"},
        {"Situação das obrigações", "TfrmSituacaoObrigacoes"}};
    for (const auto &[legenda, classe] : relatorios)
        form(relCadastro, QString::fromUtf8(legenda), QString::fromUtf8(classe));
    form(cadastro, QStringLiteral("Localização no acervo"), QStringLiteral("TfrmAcervoLocalizacao"));

    // The three kinds share their entries: processes 0, pending items 1, obligations 2.
    auto relatoriosDoTipo = [&](QMenu *pai, int tipo, const QString &nomeTipo) {
        QMenu *rel = pai->addMenu(QStringLiteral("Relatório"));
        // The plain report goes through EntradaRelatorio, which also refuses while the process
        // dataset is active; the three entries after it check just the kind of an open window.
        Item(
            rel, nomeTipo, [this, tipo] { EntradaRelatorio(tipo); }, {}, QStringLiteral("TrptProcessos"));
        // The kind's name is part of the caption, which keeps the generated names of the three
        // menus apart: for kind 2 this one is "ObrigaesporProprietrios1".
        tipoForm(rel, nomeTipo + QStringLiteral(" por Proprietários"), tipo,
                 QStringLiteral("TrptProcessosPorProprietario"));
        tipoForm(rel, nomeTipo + QStringLiteral(" Analíticos"), tipo, QStringLiteral("TrptProcessosAnalitico"));
        tipoForm(rel, nomeTipo + QStringLiteral(" Analíticos - Gráfico"), tipo,
                 QStringLiteral("TfrmProcessosAnalitico"));
    };
    // One window class serves the three kinds and both modes, 0 for the Manutenção entries and 1
    // for the Conferência ones, so both numbers travel with the entry and are compared with the
    // open window in EntradaManutencao.
    auto manutencao = [this](QMenu *m, const QString &legenda, int tipo, int modo) {
        return Item(
            m, legenda, [this, tipo, modo] { EntradaManutencao(tipo, modo); }, {},
            QStringLiteral("TfrmManutencaoProcessos"));
    };

    QMenu *obrigacoes = MainMenu->addMenu(QStringLiteral("Obrigações"));
    // The same class is opened from Obrigações, Processos and Auditoria with kinds 2, 0 and 1;
    // while it is open for one, the entries of the other two are refused.
    tipoForm(obrigacoes, QStringLiteral("Obrigações Base"), 2, QStringLiteral("TlstProcessosBase"));
    manutencao(obrigacoes, QStringLiteral("Manutenção de Obrigações"), 2, 0);
    manutencao(obrigacoes, QStringLiteral("Conferência de Obrigações"), 2, 1);
    // No class is passed, so Item takes the entry as available; whether the service behind it
    // exists is tested here instead. The services must therefore be filled in before the menu is
    // built. Gerar Impostos follows the same rule.
    QAction *gerarObrigacoes = Item(obrigacoes, QStringLiteral("Gerar Obrigações"), [this] { GerarObrigacoesClick(); });
    if (!ServicosPrincipal().GerarObrigacoes)
        gerarObrigacoes->setProperty(acesso::PropriedadeIndisponivel, true);
    QAction *gerarImpostos = Item(obrigacoes, QStringLiteral("Gerar Impostos"), [this] { GerarImpostosClick(); });
    if (!ServicosPrincipal().GerarImpostos)
        gerarImpostos->setProperty(acesso::PropriedadeIndisponivel, true);
    relatoriosDoTipo(obrigacoes, 2, QStringLiteral("Obrigações"));
    tipoForm(obrigacoes, QStringLiteral("Transferência de Obrigações"), 2, QStringLiteral("TfrmTrocaProcessos"));

    QMenu *processos = MainMenu->addMenu(QStringLiteral("Processos"));
    tipoForm(processos, QStringLiteral("Processos Base"), 0, QStringLiteral("TlstProcessosBase"));
    // Named by hand: the caption would give "Processos1", which goes to the report entry of this
    // same menu, created further down.
    Item(
        processos, QStringLiteral("Processos"), [this] { EntradaLista(0); }, QStringLiteral("Processos2"),
        QStringLiteral("TlstCriaProcessos"))
        ->setIcon(Imagem(23));
    // This entry and the next are found by the side bar under their generated names,
    // "ManutenodeProcessos1" and "ConfernciadeProcessos1".
    manutencao(processos, QStringLiteral("Manutenção de Processos"), 0, 0)->setIcon(Imagem(22));
    manutencao(processos, QStringLiteral("Conferência de Processos"), 0, 1)->setIcon(Imagem(21));
    // Its generated name, "CriaoRpidadeProcessos1", is used twice: for a side bar button and for
    // the action EntradaManutencao hands to the maintenance window.
    QAction *rapida = Item(
        processos, QStringLiteral("Criação Rápida de Processos"), [this] { CriacaoRapida(); }, {},
        QStringLiteral("TfmdCriaProcessos"));
    rapida->setIcon(Imagem(24));
    // A disabled action does not answer to its shortcut, so F8 obeys the operator's rights just as
    // the menu entry does.
    rapida->setShortcut(QKeySequence(Qt::Key_F8));
    relatoriosDoTipo(processos, 0, QStringLiteral("Processos"));
    tipoForm(processos, QStringLiteral("Transferência de Processos"), 0, QStringLiteral("TfrmTrocaProcessos"));

    QMenu *auditoria = MainMenu->addMenu(QStringLiteral("Auditoria"));
    // The given name keeps this entry apart from the one with the same caption under Cadastro,
    // already named "PendnciasBase1".
    tipoForm(auditoria, QStringLiteral("Pendências Base"), 1, QStringLiteral("TlstProcessosBase"),
             QStringLiteral("ProcessosBase2"));
    // The same list class as the Processos entry, opened with kind 1, so the two cannot be open
    // side by side.
    Item(
        auditoria, QStringLiteral("Pendências"), [this] { EntradaLista(1); }, QStringLiteral("Processos4"),
        QStringLiteral("TlstCriaProcessos"))
        ->setIcon(Imagem(23));
    manutencao(auditoria, QStringLiteral("Manutenção de Pendências"), 1, 0)->setIcon(Imagem(22));
    manutencao(auditoria, QStringLiteral("Conferência de Pendências"), 1, 1)->setIcon(Imagem(21));
    relatoriosDoTipo(auditoria, 1, QStringLiteral("Pendências"));

    // Kept in a member because ControleMenu hides the whole menu afterwards.
    FParcelamento = MainMenu->addMenu(QStringLiteral("Parcelamento"));
    form(FParcelamento, QStringLiteral("Tipo de Parcelamento"), QStringLiteral("TlstTipoParcelamento"));
    form(FParcelamento, QStringLiteral("Parcelamentos"), QStringLiteral("TfrmProtocoloParcelamento"));
    form(FParcelamento, QStringLiteral("Controle de Parcelamento"), QStringLiteral("TfrmSituacaoParcelamento"));

    // The number is the list's `Tipo`: 1 from Setor Fiscal, 2 from Setor Pessoal.
    auto protocolos = [this](QMenu *m, const QString &legenda, int tipo) {
        Item(
            m, legenda, [this, tipo] { EntradaProtocolos(tipo); }, {}, QStringLiteral("TlstProtocolos"));
    };
    // Modes 1 to 5 share a single station window. The two conferences carry modes 1 and 2 in both
    // Setor Fiscal and Setor Pessoal, so the mode does not tell from which of the two menus the
    // station was opened.
    auto estacao = [this](QMenu *m, const QString &legenda, int modo) {
        Item(
            m, legenda, [this, modo] { EntradaEstacao(modo); }, {}, QStringLiteral("TfrmProtocolo"));
    };
    QMenu *fiscal = MainMenu->addMenu(QStringLiteral("Setor Fiscal"));
    protocolos(fiscal, QStringLiteral("Lista de protocolos"), 1);
    estacao(fiscal, QStringLiteral("Conferencia 1"), 1);
    estacao(fiscal, QStringLiteral("Conferencia 2"), 2);
    QMenu *pessoal = MainMenu->addMenu(QStringLiteral("Setor Pessoal"));
    protocolos(pessoal, QStringLiteral("Lista de Protocolos"), 2);
    estacao(pessoal, QStringLiteral("Conferência 1"), 1);
    estacao(pessoal, QStringLiteral("Conferência 2"), 2);
    QMenu *centralMenu = MainMenu->addMenu(QStringLiteral("Central"));
    estacao(centralMenu, QStringLiteral("Entrada na central"), 3);
    estacao(centralMenu, QStringLiteral("Enviar para entrega"), 4);
    estacao(centralMenu, QStringLiteral("Retorno"), 5);
    // EntradaManutencao passes this action on under its generated name, "BaixarImpostosGuias1",
    // and the Arquivar entry below as "ArquivarImpostosGuias1"; a new caption for either needs the
    // lookup there changed.
    form(centralMenu, QStringLiteral("Baixar Impostos/Guias"), QStringLiteral("TfrmBaixaImpostos"))
        ->setShortcut(QKeySequence(Qt::Key_F7));
    QMenu *relCentral = centralMenu->addMenu(QStringLiteral("Relatório"));
    form(relCentral, QStringLiteral("Protocolo de Arquivamento"), QStringLiteral("TrptProtocoloArquivamento"));
    QMenu *arquivo = MainMenu->addMenu(QStringLiteral("Arquivo"));
    form(arquivo, QStringLiteral("Arquivar Impostos/Guias"), QStringLiteral("TfrmArquivaImpostos"))
        ->setShortcut(QKeySequence(Qt::Key_F9));
    QMenu *requerimentos = MainMenu->addMenu(QStringLiteral("Requerimentos"));
    form(requerimentos, QStringLiteral("Solicitação"), QStringLiteral("TlstRequerimento"));
    form(requerimentos, QStringLiteral("Andamento"), QStringLiteral("TfrmRequerimento"));

    QMenu *manut = MainMenu->addMenu(QStringLiteral("Manutenção"));
    Item(manut, QStringLiteral("Atualizar Sistema"), [this] { AtualizarSistemaClick(); })->setIcon(Imagem(19));
    form(manut, QStringLiteral("Configurações Livres"), QStringLiteral("TfrmConfiguracoesLivres"));
    // The class is given for the availability check alone; the opening is left to
    // ConfiguracoesClick, which asks for a password first.
    Item(
        manut, QStringLiteral("Configurações"), [this] { ConfiguracoesClick(); }, {},
        QStringLiteral("TfrmConfiguracoes"))
        ->setIcon(Imagem(11));
    Item(manut, QStringLiteral("Nova Empresa"), [this] { NovaEmpresaClick(); });
    FAcaoBackup = dialogo(manut, QStringLiteral("Backup"), QStringLiteral("TfrmBackup"));
    form(manut, QStringLiteral("Restore"), QStringLiteral("TfrmRestore"));
    dialogo(manut, QStringLiteral("Sobre"), QStringLiteral("TfrmSobre"));
}

void TfrmPrincipal::ControleMenu()
{
    // Hiding the menu's own action takes the title off the menu bar. The entries still exist under
    // their names. CriaMenu has to run first, since it creates the menu.
    FParcelamento->menuAction()->setVisible(false);
}

// Rebuilds the side bar from the menu's actions, leaving out those that are disabled. It has to
// run after the operator's rights are applied, because Item creates each action disabled, and
// again when the rights change.
void TfrmPrincipal::CriaBotoes()
{
    try {
        // Clearing first lets the method be called repeatedly without piling up groups and
        // buttons.
        CategoryButtonsEx->ClearCategories();
        struct Categoria {
            const char *legenda;
            int r, g, b;
            std::initializer_list<std::pair<const char *, int>> itens;
        };
        const Categoria categorias[] = {
            {"Acesso", 255, 147, 147, {{"TrocaSenha", 17}, {"loginLogout", 7}, {"Fechar1", 16}}},
            {"Cadastro", 130, 193, 255, {{"Pessoas1", 8}}},
            {"Processos",
             255,
             255,
             151,
             {{"Processos2", 23},
              {"ManutenodeProcessos1", 22},
              {"ConfernciadeProcessos1", 21},
              {"CriaoRpidadeProcessos1", 24}}},
        };
        for (const Categoria &c : categorias) {
            // The colour is packed with red in the lowest byte: 255, 147, 147 becomes 0x9393FF.
            // The group is added before its entries are looked at, so it appears even when none of
            // them is allowed.
            TButtonCategoryEx *cat =
                CategoryButtonsEx->AddCategoria(QString::fromUtf8(c.legenda), c.r | (c.g << 8) | (c.b << 16), true);
            for (const auto &[nome, imagem] : c.itens) {
                // A name that matches no action is skipped as quietly as a disabled one, so a
                // changed caption shows up here as a missing button and not as an error.
                QAction *a = Acao(QString::fromUtf8(nome));
                if (!a || !a->isEnabled())
                    continue;
                TButtonItem *b = cat->AddButton();
                b->setObjectName(QStringLiteral("btn") + a->objectName());
                b->setText(a->text());
                b->setIcon(Imagem(imagem));
                b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                b->setAutoRaise(true);
                // The button is given the menu's own action, so no click handler is connected
                // here, unlike the support button below.
                b->SetAction(a);
            }
        }
        // The support group has no menu action behind it and is added whatever the operator's
        // rights.
        TButtonCategoryEx *suporte =
            CategoryButtonsEx->AddCategoria(QStringLiteral("Suporte"), 128 | (255 << 8) | (134 << 16), true);
        TButtonItem *b = suporte->AddButton();
        b->setObjectName(QStringLiteral("btnSuporte"));
        b->setText(QStringLiteral("Suporte"));
        b->setIcon(Imagem(25));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        // This click does not pass through the handler made by Item, so imgWhatsClick has to catch
        // its own errors.
        connect(b, &QToolButton::clicked, this, &TfrmPrincipal::imgWhatsClick);
        CategoryButtonsEx->setEnabled(true);
    } catch (const std::exception &e) {
        // The method's name is put before the text to show where the failure came from; showing it
        // is left to the caller.
        throw std::runtime_error((QStringLiteral("CriaBotoes") + QString::fromUtf8(e.what())).toStdString());
    }
}

// The common way to open an MDI form by class name. It returns null when there is no window to
// work with, so entries that go on to set properties on the result test it first.
QWidget *TfrmPrincipal::AbrirForm(const QString &classe)
{
    const TFormClass *c = FormularioRegistrado(classe);
    if (!c || !MDI)
        return nullptr;
    // Open with a record over it: the record comes forward, and says why.
    if (QWidget *aberta = Aberto(classe); aberta && !MDI->Dependentes(aberta).isEmpty())
        ExibirMensagem(QStringLiteral("A tela \"") + aberta->windowTitle() +
                           QStringLiteral("\" já está aberta, com \"") +
                           MDI->Dependentes(aberta).constLast()->windowTitle() +
                           QStringLiteral("\" sobre ela: termine ou feche essa tela para voltar a ela."),
                       windowTitle(), ui::MbIconInformation);
    // Reached also when the class is already open, after the message above if a record lies over
    // it. The rights are then applied to whatever window comes back, new or not.
    QWidget *w = MDI->CriaForm(*c);
    if (w)
        UserControl1->AplicarDireitos(w, w->objectName().mid(1)); // "TlstPessoas" → rights of "lstPessoas"
    return w;
}

void TfrmPrincipal::Recusar(const QString &qual)
{
    // The phrase passed in must be feminine and carry its article, as in "a lista de protocolos",
    // because the sentence closes with "está aberta".
    ExibirMensagem(QStringLiteral("A tela não pode ser aberta porque ") + qual + QStringLiteral(" está aberta."),
                   windowTitle(), ui::MbIconInformation);
}

void TfrmPrincipal::RecusarPor(const QWidget *aberta)
{
    // Named by its caption ("Ficha de Criação de Processos"), which also says
    // the kind it holds; "a tela" whatever the caption's gender.
    Recusar(QStringLiteral("a tela \"") + aberta->windowTitle() + QLatin1Char('"'));
}

bool TfrmPrincipal::RecusarPorAberta(const QStringList &classes)
{
    // The search stops at the first open window in the order of the list, so the operator gets one
    // message even when several are open.
    for (const QString &c : classes)
        if (QWidget *f = Aberto(c)) {
            RecusarPor(f);
            TrazerSeAberto(c);
            return true;
        }
    return false;
}

// The maintenance window itself is checked first, for kind and mode; the wider check then catches
// the creation list and the creation form. Nothing is changed until both have passed.
void TfrmPrincipal::EntradaManutencao(int tipo, int modo)
{
    if (TrazerNoModo(*this, QStringLiteral("TfrmManutencaoProcessos"),
                     {{PropriedadeTipoProcesso, tipo}, {"TipoManutencaoProcesso", modo}}) ||
        RecusarPorAberta(kFormsDeProcesso))
        return;
    TipoProcessoAtual = uint8_t(tipo);
    QWidget *w = AbrirForm(QStringLiteral("TfrmManutencaoProcessos"));
    if (!w)
        return;
    // The mode and the three actions are set before Execute is called, so that they are in place
    // when it runs.
    w->setProperty("TipoManutencaoProcesso", modo);
    // Stored as QObject pointers, whatever the action's own type, so the receiving window has to
    // read them back as QObject.
    w->setProperty("MenuProcesso", QVariant::fromValue<QObject *>(Acao(QStringLiteral("CriaoRpidadeProcessos1"))));
    w->setProperty("MenuBaixaImpostos", QVariant::fromValue<QObject *>(Acao(QStringLiteral("BaixarImpostosGuias1"))));
    w->setProperty("MenuArquivaImpostos",
                   QVariant::fromValue<QObject *>(Acao(QStringLiteral("ArquivarImpostosGuias1"))));
    // Called by name through Qt's meta-object, so this unit does not need the window's class.
    // Execute has to be a slot or invokable there; renaming it would fail at run time, not at
    // compile time.
    QMetaObject::invokeMethod(w, "Execute");
}

void TfrmPrincipal::EntradaLista(int tipo)
{
    // Being open in the right kind also ends here, with the list brought forward. The second check
    // is for the other process windows.
    if (TrazerNoModo(*this, QStringLiteral("TlstCriaProcessos"), {{PropriedadeTipoProcesso, tipo}}) ||
        RecusarPorAberta(kFormsDeProcesso))
        return;
    TipoProcessoAtual = uint8_t(tipo);
    AbrirForm(QStringLiteral("TlstCriaProcessos"));
}

void TfrmPrincipal::CriacaoRapida()
{
    // A creation form opened from a list is a record of that list, not the quick creation.
    if (TrazerNoModo(*this, QStringLiteral("TfmdCriaProcessos"),
                     {{PropriedadeTipoProcesso, 0}, {"CriacaoRapida", 1}}) ||
        RecusarPorAberta(kFormsDeProcesso))
        return;
    // Tested before the dataset is touched, so that a missing form does not leave a new record
    // begun with no window to finish it.
    if (!FormularioRegistrado(QStringLiteral("TfmdCriaProcessos")))
        return;
    TipoProcessoAtual = 0;
    // The condition is never true, so the query brings no existing rows and the new record stands
    // alone in the dataset.
    SQLAddWhere(*DM1->zqProcessos, QStringLiteral("(1<>1)"));
    // The record is begun before the form opens, so the form finds the dataset already on it.
    DM1->zqProcessos->Append();
    if (QWidget *w = AbrirForm(QStringLiteral("TfmdCriaProcessos")))
        w->setProperty("CriacaoRapida", true);
}

void TfrmPrincipal::EntradaRelatorio(int tipo)
{
    // An active dataset blocks the report whatever its kind. If one of the known process windows
    // is open it is named and raised; otherwise the refusal is worded in general terms.
    if (DM1 && DM1->zqProcessos->Active()) {
        // The report would read the rows that window is working on.
        if (!RecusarPorAberta(kFormsDeProcesso))
            Recusar(QStringLiteral("outra tela de processos"));
        return;
    }
    // A report window open in the same kind is not stopped here and goes on to AbrirForm.
    if (OutroTipoAberto(*this, QStringLiteral("TrptProcessos"), tipo))
        return;
    TipoProcessoAtual = uint8_t(tipo);
    AbrirForm(QStringLiteral("TrptProcessos"));
}

void TfrmPrincipal::EntradaProtocolos(int tipo)
{
    if (TrazerNoModo(*this, QStringLiteral("TlstProtocolos"), {{"Tipo", tipo}}))
        return;
    QWidget *w = AbrirForm(QStringLiteral("TlstProtocolos"));
    if (!w)
        return;
    // The type has to be set before Filtrar is called, so that the list is filtered by the type
    // just chosen.
    w->setProperty("Tipo", tipo);
    QMetaObject::invokeMethod(w, "Filtrar");
}

void TfrmPrincipal::EntradaEstacao(int modo)
{
    // One station window: in its own mode it only comes forward; in another
    // it takes the mode chosen, its caption and title saying so, so that the
    // next scan is recorded by the station the screen names.
    QWidget *w = Aberto(QStringLiteral("TfrmProtocolo"));
    // A station window that carries no `Tipo` yet counts as being in the mode asked for and is
    // just raised.
    if (w && !EmOutroModo(w, {{"Tipo", modo}})) {
        if (MDI)
            MDI->TrazerParaFrente(w);
        return;
    }
    // The two conference modes are refused while the protocol list is open, even if the station is
    // already open in another mode; modes 3 to 5 are not.
    if ((modo == 1 || modo == 2) && FormAberto(QStringLiteral("TlstProtocolos"))) {
        Recusar(QStringLiteral("a lista de protocolos"));
        return;
    }
    // With the station open in mode 3 and mode 4 chosen, the same window is raised and then
    // switched below. A new one is opened when there is none.
    if (!w)
        w = AbrirForm(QStringLiteral("TfrmProtocolo"));
    else if (MDI)
        MDI->TrazerParaFrente(w);
    if (!w)
        return;
    // The mode comes first, then Execute, which is run again on a window that was already open so
    // that it takes up the new mode.
    w->setProperty("Tipo", modo);
    QMetaObject::invokeMethod(w, "Execute");
}

QDate LerDataDigitada(const QString &texto)
{
    // The short forms an operator types: 1/3/2024, 01/03/24, 1-3-24, 1.3.2024.
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    // Spaces around the text are ignored. The two separators need not be equal, and a year of
    // three digits does not match.
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return QDate();
    // A year of two digits is placed in the 2000s: 24 gives 2024 and 99 gives 2099.
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        ano += 2000;
    // The pattern checks the shape alone. A day that does not exist, such as 31/02/2024, gives an
    // invalid QDate, so callers test isValid.
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
}

namespace
{
// The day typed is dropped but the time of day is the current one: 17/03/2024 confirmed at 14:30
// gives 01/03/2024 14:30.
QDateTime InicioDoMes(const QDate &d)
{
    return QDateTime(QDate(d.year(), d.month(), 1), QTime::currentTime());
}

// Any date of a month gives the same text, 17/03/2024 and 02/03/2024 both "01/03/2024", so runs
// for the same month carry the same label.
QString DataGeracao(const QDate &d)
{
    return QDate(d.year(), d.month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
}

// Asks for a generation date until it is one, a refused text said and asked
// again as typed; false when cancelled.
bool PedirDataGeracao(const QString &legenda, const QString &texto, QDate &data)
{
    // The first day of the current month, used both as the suggested answer and as the example in
    // the refusal.
    const QString padrao = DataGeracao(QDate::currentDate());
    ui::PromptRequest r;
    r.Caption = legenda;
    r.Text = texto;
    r.Value = padrao;
    QString resposta;
    if (!ui::AskUntilTaken(
            r,
            [&](const QString &t) {
                // An empty string accepts the answer; any other text is the reason for refusing
                // it. Both values go in a single call to arg, so a "%2" typed by the operator is
                // shown as typed and not replaced.
                return LerDataDigitada(t).isValid()
                           ? QString()
                           : QStringLiteral("Data inválida: \"%1\".\rInforme dia, mês e ano, por exemplo %2.")
                                 .arg(t.trimmed(), padrao);
            },
            resposta))
        return false;
    // The prompt gives back the text, so it is parsed again; it has already passed the check. On
    // cancel the caller's date is left untouched.
    data = LerDataDigitada(resposta);
    return true;
}

} // namespace

// Asks for confirmation and a date, then runs the service through GerarUmaVez and reports how many
// were generated. Answering anything but yes, or cancelling the date, ends it before anything is
// generated.
void TfrmPrincipal::GerarImpostosClick()
{
    if (!ServicosPrincipal().GerarImpostos)
        return;
    if (ExibirMensagem(QStringLiteral("Deseja gerar os impostos pendentes?"), windowTitle(),
                       ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    QDate data;
    if (!PedirDataGeracao(QStringLiteral("Data de Geração"), QStringLiteral("Informe a data de geração dos Impostos."),
                          data))
        return;
    int gerados = 0;
    {
        // The block closes before the success message, so the wait cursor is gone when that
        // message appears. The guard also restores it when an exception leaves the block.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        try {
            // The label names the month, as in "impostos de 01/03/2024", and the service receives
            // the first day of that month. FGeracaoImpostos is a member, so what it holds lasts
            // from one click to the next.
            gerados =
                GerarUmaVez(*DM1->FDConnection, FGeracaoImpostos, QStringLiteral("impostos de ") + DataGeracao(data),
                            windowTitle(), [&] { return ServicosPrincipal().GerarImpostos(InicioDoMes(data)); });
        } catch (const std::exception &e) {
            // Thrown out of the block, so the cursor is restored on the way and the menu entry's
            // handler shows the text.
            throw std::runtime_error(("Erro ao gerar Impostos.\r" + std::string(e.what())));
        }
    }
    ExibirMensagem(QString::number(gerados) + QStringLiteral(" Impostos pendentes gerados com sucesso."), windowTitle(),
                   ui::MbIconInformation);
}

void TfrmPrincipal::GerarObrigacoesClick()
{
    if (!ServicosPrincipal().GerarObrigacoes)
        return;
    if (ExibirMensagem(QStringLiteral("Deseja gerar todas as obrigações?"), windowTitle(),
                       ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    // Zero stands for all base obligations; a positive number limits the run to one.
    int base = 0;
    QString descricao;
    // The choice is limited to base records of kind 2, the obligations, in order of their number.
    const QStringList sql = {QStringLiteral("SELECT"),
                             QStringLiteral("  idProcessoBase AS ID,"),
                             QStringLiteral("  descricao AS \"Descrição\","),
                             QStringLiteral("  Praso AS Prazo"),
                             QStringLiteral("FROM processos_base"),
                             QStringLiteral("WHERE tipoProcesso = 2"),
                             QStringLiteral("  AND (idProcessoBase LIKE \"%%\""),
                             QStringLiteral("   OR descricao LIKE \"%%\""),
                             QStringLiteral("   OR praso LIKE \"%%\")"),
                             QStringLiteral("ORDER BY"),
                             QStringLiteral("  idProcessoBase")};
    // Closing the list without a choice, or having no such list, does not stop the generation: it
    // means all obligations. Both values are reset in case the list had written to them. The date
    // prompt that follows shows the choice and can still be cancelled.
    if (!ServicosPrincipal().ListaAuxiliar ||
        !ServicosPrincipal().ListaAuxiliar(this, QStringLiteral("Lista auxiliar de Obrigações"), sql, base,
                                           descricao)) {
        base = 0;
        descricao = QStringLiteral("Todos");
    }
    QDate data;
    if (!PedirDataGeracao(QStringLiteral("Data de Geração ") + descricao,
                          QStringLiteral("Informe a data de geração das obrigações."), data))
        return;
    int gerados = 0;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        try {
            gerados = GerarUmaVez(
                *DM1->FDConnection, FGeracaoObrigacoes,
                QStringLiteral("obrigações (%1) de %2")
                    .arg(base > 0 ? QStringLiteral("%1 - %2").arg(base).arg(descricao) : descricao, DataGeracao(data)),
                windowTitle(),
                [&] { return ServicosPrincipal().GerarObrigacoes(IdOperadorLogado.toInt(), base, InicioDoMes(data)); });
        } catch (const std::exception &e) {
            throw std::runtime_error(("Erro ao gerar obrigações.\r" + std::string(e.what())));
        }
    }
    ExibirMensagem(QString::number(gerados) + QStringLiteral(" Obrigações geradas com sucesso."), windowTitle(),
                   ui::MbIconInformation);
}

void TfrmPrincipal::AtualizarSistemaClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared before the updater, so it is destroyed after it: the wait cursor stays until the
    // updater has finished and been released, even if it throws.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TAtualizador a;
    // The connection and the database version have to be set before Execute starts the work.
    a.Conector = DM1->FDConnection;
    a.VersaoBD = VersaoBDSistema;
    a.Execute(TTipoAtualizador::Manual);
}

void TfrmPrincipal::ConfiguracoesClick()
{
    // A settings window that is already open comes forward without the password being asked again.
    if (TrazerSeAberto(QStringLiteral("TfrmConfiguracoes")))
        return;
    const QString senha =
        InputBoxSenha(QStringLiteral("Configurações"), QStringLiteral("Por favor digite a senha."), QString());
    // An empty answer is refused on its own, before any comparison with the expected code.
    if (senha.isEmpty() || senha != GerarCodigoAcesso()) {
        ExibirMensagem(QStringLiteral("Somente o suporte técnico tem acesso."), QStringLiteral("Acesso restrito"),
                       ui::MbIconError);
        return;
    }
    AbrirForm(QStringLiteral("TfrmConfiguracoes"));
}

void TfrmPrincipal::NovaEmpresaClick()
{
    NovaEmpresa(this, windowTitle());
}

// Builds the address that opens a chat with the support number, with a greeting that names the
// company. It reads nothing but its arguments, so empty company data just leaves gaps in the
// greeting.
QString TfrmPrincipal::LinkSuporte(const QString &numero, const QString &razaoSocial, const QString &cnpj)
{
    QUrl url(QStringLiteral("https://api.whatsapp.com/send"));
    QUrlQuery q;
    // 55 is the country code of Brazil, so the number is expected with its area code and without
    // the country: 85999999999 becomes 5585999999999.
    q.addQueryItem(QStringLiteral("phone"), QStringLiteral("55") + numero);
    q.addQueryItem(QStringLiteral("text"), QStringLiteral("Olá, sou da empresa: *") + razaoSocial +
                                               QStringLiteral("* de CNPJ: *") + cnpj +
                                               QStringLiteral("*. Gostaria de tirar uma dúvida."));
    // Every reserved character of the office's data is percent-encoded.
    QString texto;
    // The query is put together by hand because QUrlQuery leaves some characters, such as "+", as
    // they are. A company called "A & B" becomes "A%20%26%20B", so its "&" does not cut the text
    // short.
    for (const auto &[chave, valor] : q.queryItems(QUrl::FullyDecoded))
        texto += (texto.isEmpty() ? QString() : QStringLiteral("&")) + chave + QLatin1Char('=') +
                 QString::fromLatin1(QUrl::toPercentEncoding(valor));
    // Strict mode takes the percent signs just written as they stand instead of trying to correct
    // them.
    url.setQuery(texto, QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

void TfrmPrincipal::imgWhatsClick()
{
    if (!DM1)
        return;
    QString numero, razao, cnpj;
    try {
        // The default number is stored at once on a session of its own: left
        // pending on the shared connection it would be lost, or committed by
        // whatever form saves next.
        data::Connection &c = ConexaoAuxiliar();
        data::Transaction transacao(c);
        // The auxiliary connection is passed on here and to SetConfig, so both the reading and the
        // writing belong to the transaction opened above.
        numero = GetConfig(QStringLiteral("InfoGeral"), QStringLiteral("WhatsApp"), 0, c).toString();
        // Both an empty value and "0" count as no number configured.
        if (numero.isEmpty() || numero == QLatin1String("0")) {
            // The environment variable comes before the built-in number, but it is consulted just
            // while nothing is stored: once the number has been saved, later clicks use the saved
            // one.
            numero = qEnvironmentVariable("ESCRITORIO_SUPORTE_WHATSAPP", QStringLiteral("85999999999"));
            SetConfig(QStringLiteral("InfoGeral"), QStringLiteral("WhatsApp"), numero, c);
        }
        // Without a company record the name and the CNPJ stay empty and the link is still opened.
        const data::Rows r = c.Query(QStringLiteral("SELECT\n razaoSocial,\n cnpj\nFROM empresa"));
        razao = r.IsEmpty() ? QString() : r.Value(0, QStringLiteral("razaoSocial")).toString();
        cnpj = r.IsEmpty() ? QString() : r.Value(0, QStringLiteral("cnpj")).toString();
        // The last step of the block: an error in any of the calls before it means the default
        // number is not committed.
        transacao.Commit();
    } catch (const std::exception &e) {
        // The method ends here after an error, so no link is opened with half the data.
        ExibirMensagem(MensagemErro(e), windowTitle(), ui::MbIconError);
        return;
    }
    // The link comes back fully encoded, so it is parsed strictly and its escapes reach the
    // browser unchanged.
    QDesktopServices::openUrl(QUrl(LinkSuporte(numero, razao, cnpj), QUrl::StrictMode));
}
