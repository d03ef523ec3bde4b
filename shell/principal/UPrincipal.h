// The program's single MDI parent window: menus and side bar, the log-in and
// the log-in globals, the three 15-minute reminders, the status bar, and the
// close with the automatic backup.
#pragma once

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class TCategoryButtonsEx;
class TMainMenuEx;

namespace acesso
{
class TUserControl;
}

// The counts of one reminder.
struct TContagemLembrete {
    int Pendente = 0;
    int Novo = 0;
};

// The counting query of a reminder for a kind ("0" processes, "1" pending
// items, "2" obligations) and an operator id.
QStringList SQLLembrete(const QString &tipoProcesso, int idOperador);

// A date as the generators' prompt takes it: day/month/year with one or two
// digits for day and month and two or four for the year; invalid otherwise.
QDate LerDataDigitada(const QString &texto);

class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    TMainMenuEx *MainMenu = nullptr;
    TCategoryButtonsEx *CategoryButtonsEx = nullptr;
    QMdiArea *Area = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QList<QLabel *> Paineis; // the status bar's four panels
    QPushButton *imgWhats = nullptr;
    QTimer *TimerInicio = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *TimerProcessos = nullptr;
    QTimer *TimerPendencias = nullptr;
    QTimer *TimerObrigacoes = nullptr;
    acesso::TUserControl *UserControl1 = nullptr;

    // A menu action by its component name ("loginLogout"); null when unknown.
    QAction *Acao(const QString &nome) const;
    QList<QAction *> Acoes() const { return FAcoes; }

    void FormCreate();
    void TimerInicioTimer();
    void Timer1Timer();
    void loginLogoutClick();
    void ConfigurarEmail();
    static int GetSetorOperador(int idOperador);
    void TimerProcessosTimer(QTimer *Sender);
    void TimerPendenciasTimer(QTimer *Sender);
    void TimerObrigacoesTimer(QTimer *Sender);
    // True when closing may go on (asks or refuses as the open windows say).
    bool FormCloseQuery();
    void FormClose();

    // Menus and side bar.
    void CriaBotoes();
    void ControleMenu();
    void imgWhatsClick();
    // The support chat address for the office's data.
    static QString LinkSuporte(const QString &numero, const QString &razaoSocial, const QString &cnpj);

    // Entries.
    void EntradaManutencao(int tipo, int modo);
    void EntradaLista(int tipo);
    void CriacaoRapida();
    void EntradaRelatorio(int tipo);
    void EntradaProtocolos(int tipo);
    void EntradaEstacao(int modo);
    void GerarImpostosClick();
    void GerarObrigacoesClick();
    void AtualizarSistemaClick();
    void ConfiguracoesClick();
    void NovaEmpresaClick();
    // Opens a registered form as a child (null when it is not part of the build
    // or could not be created).
    QWidget *AbrirForm(const QString &classe);
    // True when a child of this class is open.
    bool FormAberto(const QString &classe) const;
    // The same, and the open form comes forward: an entry that opens nothing
    // because its form is open shows that form, which a maximised window may hide.
    bool TrazerSeAberto(const QString &classe);
    // An entry refused for another window's sake says so, the same way for
    // every entry: "A tela não pode ser aberta porque " + qual + " está aberta.".
    void Recusar(const QString &qual);
    // The same for the sake of that open window, named by its caption.
    void RecusarPor(const QWidget *aberta);
    // When a child of one of these classes is open: says so, naming it by its
    // caption, brings it forward and answers true.
    bool RecusarPorAberta(const QStringList &classes);
    // The open child of that class name, or null.
    QWidget *Aberto(const QString &classe) const;
    // The open children; the log-in window counts only when contarLogin.
    int FilhasAbertas(bool contarLogin) const;

    // The reminder's counts for the logged-in operator.
    TContagemLembrete ContarLembrete(const QString &tipoProcesso) const;

    // How the program is asked to end without the close question (tests replace it).
    std::function<void()> Encerrar;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void CriaMenu();
    QAction *Item(QMenu *menu, const QString &legenda, std::function<void()> acao, const QString &nome = QString(),
                  const QString &classe = QString());
    void Lembrete(QTimer *timer, const QString &tipo, bool &guarda);
    // Closes every child but the log-in window; false when the operator kept
    // a record with pending edits open.
    bool FecharFormsDaSessao();

    // Each menu generator is an action of its own: a run whose commit answer
    // was lost is asked about at that generator's next run.
    QObject FGeracaoImpostos, FGeracaoObrigacoes;
    QList<QAction *> FAcoes;
    QHash<QString, QAction *> FPorNome;
    QHash<QString, int> FContagemNomes;
    QMenu *FParcelamento = nullptr;
    QAction *FAcaoBackup = nullptr;
    bool bMsgAtivaPro = false;
    bool bMsgAtivaPen = false;
    bool FSemPerguntar = false;
    bool FIniciado = false;
};

extern TfrmPrincipal *frmPrincipal;
