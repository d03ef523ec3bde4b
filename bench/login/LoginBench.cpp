// From the log-in button to the main window shown with the operator's rights
// (an operator with a profile; 50 operators; the reminders' tables with 10,000
// rows each) against the same statements run raw on a plain connection,
// password check included.
#include "Bench.h"

#include "ControleAcesso.h"
#include "JanelaLogin.h"
#include "ProgramFolder.h"
#include "Prompt.h"
#include "Senhas.h"
#include "UAmbienteAtualizacao.h"
#include "UConfig.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UPrincipal.h"
#include "UfrmSelecaoEmpresa.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sodium.h>
#include <vector>

namespace
{

// Every prompt (the reminders' boxes) is answered at once with "Cancelar".
class RespostaImediata : public ui::PromptService
{
public:
    // Returns IdNo whatever the request says and waits for nobody, so a reminder cannot stall the
    // timed section. The count is printed at the end and shows whether reminders came up at all.
    ui::PromptAnswer Ask(const ui::PromptRequest &) override
    {
        ++Perguntas;
        ui::PromptAnswer a;
        a.Button = ui::IdNo;
        return a;
    }
    int Perguntas = 0;
};

// Must be one of the logins Semear creates. Number 07 is odd, so this operator belongs to the
// profile and gets rights from two sources.
const QString kLogin = QStringLiteral("operador07");
const QString kSenha = QStringLiteral("senha-do-operador");

// Fills the tables through c and returns the id of kLogin's operator in idOperador. The tables
// must already exist, and acoes must not be empty, or the rights INSERT would have no rows after
// VALUES.
void Semear(data::Connection &c, const QStringList &acoes, int &idOperador)
{
    // Hashed once and shared by all 50 operators, since password hashing is slow by design.
    // LoginCru checks this same text with libsodium.
    const QString hash = acesso::HashSenha(kSenha);
    c.Exec(QStringLiteral("INSERT INTO acesso_operadores (nomeExibicao, login, senha, operadorMaster, tipo, "
                          "idGrupoOperadores, status, userExpired) VALUES ('Fiscal', NULL, NULL, 0, 'P', 0, 0, 0)"));
    // Read before the next INSERT, which would change the last id. The odd operators refer to the
    // profile through it.
    const int perfil = int(c.LastInsertId());
    QStringList linhas;
    for (int i = 0; i < 50; ++i)
        linhas << QStringLiteral("('Operador %1', 'operador%2', %3, 0, 'U', %4, 0, 0)")
                      .arg(i)
                      .arg(i, 2, 10, QLatin1Char('0'))
                      .arg(c.Quote(hash))
                      .arg(i % 2 ? perfil : 0);
    c.Exec(QStringLiteral("INSERT INTO acesso_operadores (nomeExibicao, login, senha, operadorMaster, tipo, "
                          "idGrupoOperadores, status, userExpired) VALUES ") +
           linhas.join(QLatin1Char(',')));
    // Looked up by login, because the last insert id of a multi-row INSERT does not tell which row
    // is whose.
    idOperador =
        c.Scalar(QStringLiteral("SELECT idOperador FROM acesso_operadores WHERE login = %1").arg(c.Quote(kLogin)))
            .toInt();
    // The profile row has tipo 'P' and is left out. Rights and processes below address operators
    // as primeiro plus an offset, which relies on their ids being consecutive from here.
    const int primeiro =
        c.Scalar(QStringLiteral("SELECT MIN(idOperador) FROM acesso_operadores WHERE tipo = 'U'")).toInt();
    // The profile grants every other action; each operator a few of its own.
    QStringList direitos;
    // The profile gets the even positions. Action 21 is not among them, but the operator at offset
    // 7 gets it directly, since 21 % 7 equals 7 % 7; the rights to be merged at log-in thus come
    // from both sources.
    for (int i = 0; i < acoes.size(); ++i) {
        if (i % 2 == 0)
            direitos << QStringLiteral("(%1, 'LRVT', %2, '')").arg(perfil).arg(c.Quote(acoes[i]));
        for (int op = 0; op < 50; op += 7)
            if (i % 7 == op % 7)
                direitos << QStringLiteral("(%1, 'LRVT', %2, '')").arg(primeiro + op).arg(c.Quote(acoes[i]));
    }
    // IGNORE lets a row that repeats an existing key be skipped instead of failing the whole
    // statement.
    c.Exec(QStringLiteral("INSERT IGNORE INTO acesso_menu (idOperador, modulo, menu, keyForm) VALUES ") +
           direitos.join(QLatin1Char(',')));
    c.Exec(QStringLiteral("INSERT INTO setores (idSetor, nome) VALUES (1, 'Fiscal'), (2, 'Pessoal')"));
    // 1 + idOperador % 2 gives only 1 or 2, the two sectors inserted just above.
    c.Exec(
        QStringLiteral("INSERT INTO setores_por_operador (idOperador, idSetor) SELECT idOperador, 1 + idOperador % 2 "
                       "FROM acesso_operadores WHERE tipo = 'U'"));

    // 10,000 processes of the three kinds spread over the operators, one
    // history row and one item each.
    for (int lote = 0; lote < 10; ++lote) {
        QStringList p;
        for (int i = 0; i < 1000; ++i) {
            // n runs from 0 to 9999 across the batches. For n = 4321 the process has id 4322, type
            // 1 and the owner at offset 21; each of the 50 offsets owns 200 processes.
            const int n = lote * 1000 + i;
            p << QStringLiteral("(%1, %2, %3, %4, 'processo')")
                     .arg(n + 1)
                     .arg(n % 3)
                     .arg(primeiro)
                     .arg(primeiro + n % 50);
        }
        c.Exec(QStringLiteral("INSERT INTO processos (idProcesso, tipoProcesso, idCriador, idProprietario, descricao) "
                              "VALUES ") +
               p.join(QLatin1Char(',')));
        QStringList h, it;
        for (int i = 0; i < 1000; ++i) {
            // The same n as above, so each history row and item meets its process by id. n % 21 -
            // 10 spreads the due dates from ten days ago to ten days ahead of the server's current
            // date: n = 4321 falls due in 6 days, with status 2.
            const int n = lote * 1000 + i;
            h << QStringLiteral("(%1, %2, %3)").arg(n + 1).arg(primeiro).arg(1 + n % 3);
            it << QStringLiteral("(%1, 1, 1, CURDATE() + INTERVAL %2 DAY, NULL)").arg(n + 1).arg(n % 21 - 10);
        }
        c.Exec(QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES ") +
               h.join(QLatin1Char(',')));
        c.Exec(QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, praso, dtPrazo, conclusao) VALUES ") +
               it.join(QLatin1Char(',')));
    }
    // The program logs in through its own connection and would find neither operator nor rights if
    // this stayed uncommitted.
    c.Commit();
}

// The statements of one log-in, run raw.
void LoginCru(data::Connection &c, int id)
{
    const data::Rows u = c.Query(QStringLiteral("SELECT idOperador, nomeExibicao, login, email, operadorMaster, tipo, "
                                                "idGrupoOperadores, status, userExpired, senha FROM acesso_operadores "
                                                "WHERE tipo = 'U' AND login = %1")
                                     .arg(c.Quote(kLogin)));
    const QByteArray hash = u.Value(0, QStringLiteral("senha")).toString().toLatin1();
    const QByteArray senha = kSenha.toUtf8();
    // Returns 0 on a match. The salt and cost are read from the stored hash, so this takes as long
    // as the hash demands and is a real part of the reference time.
    if (crypto_pwhash_str_verify(hash.constData(), senha.constData(), size_t(senha.size())) != 0)
        throw std::runtime_error("senha");
    // The operator's own rights and the profile's are fetched together through IN (id, profile).
    // An operator without a profile has 0 here.
    const QString perfil = u.Value(0, QStringLiteral("idGrupoOperadores")).toString();
    const QString filtro = QStringLiteral(" WHERE modulo = 'LRVT' AND idOperador IN (%1,%2)").arg(id).arg(perfil);
    c.Query(QStringLiteral("SELECT menu FROM acesso_menu") + filtro);
    c.Query(QStringLiteral("SELECT nomeForm, menu FROM acesso_menuex") + filtro);
    // UUID() gives each run a new row, so the table grows by one per round. The log row below has
    // fixed values instead and needs ON DUPLICATE KEY UPDATE to survive repetition.
    c.Exec(QStringLiteral("INSERT INTO acesso_logados (idLogin, idOperador, modulo, maquina, data) VALUES "
                          "(UUID(), %1, 'LRVT', 'bench', '20260101000000')")
               .arg(id));
    c.Commit();
    c.Exec(QStringLiteral("INSERT INTO logs (APPLICATIONID, IDUSER, MSG, DATA, NIVEL) VALUES ('LRVT', %1, 'Login', "
                          "'20260101000000', 0) ON DUPLICATE KEY UPDATE MSG = VALUES(MSG)")
               .arg(id));
    c.Commit();
    c.Scalar(QStringLiteral("SELECT idSetor FROM setores_por_operador WHERE idOperador = %1").arg(id));
    c.Scalar(QStringLiteral("SELECT s.nome FROM setores_por_operador so JOIN setores s ON s.idSetor = so.idSetor "
                            "WHERE so.idOperador = %1 LIMIT 1")
                 .arg(id));
    for (const char *tipo : {"2", "0", "1"})
        c.Query(SQLLembrete(QLatin1String(tipo), id).join(QLatin1Char('\n')));
    // Nothing was written since the last commit; this only ends a transaction the reads may have
    // opened, so the next round does not read from an old snapshot.
    c.Rollback();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Handed over by address, so it must outlive all prompting; as a local of main it is destroyed
    // after the window and DM1 are gone.
    RespostaImediata respostas;
    ui::SetPrompts(&respostas);
    QTemporaryDir pasta;
    os::SetProgramFolder(pasta.path());
    const bench::Servidor s = bench::ServidorDoAmbiente();
    const QString banco = QStringLiteral("bench_login");
    {
        // Only drops the database, clearing what an earlier run left. The schema that Semear fills
        // must come from the start-up check below.
        data::Connection raiz;
        raiz.SetParam(QStringLiteral("Server"), s.Host);
        raiz.SetParam(QStringLiteral("Port"), QString::number(s.Porta));
        raiz.SetParam(QStringLiteral("User_Name"), s.Usuario);
        raiz.SetParam(QStringLiteral("Password"), s.Senha);
        raiz.Connect();
        raiz.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + banco);
    }
    // Set before TDM1 is built, so that the start-up finds the bench server and database.
    qputenv("ESCRITORIO_DB_HOST", s.Host.toUtf8());
    qputenv("ESCRITORIO_DB_PORT", QByteArray::number(s.Porta));
    qputenv("ESCRITORIO_DB_NAME", banco.toUtf8());
    qputenv("ESCRITORIO_DB_USER", s.Usuario.toUtf8());
    qputenv("ESCRITORIO_DB_PASSWORD", s.Senha.toUtf8());
    DM1 = new TDM1;
    DM1->VersaoPrograma = QStringLiteral("1.0.0.0");
    DM1->Encerrar = [] {};
    // Accepts the company selection without showing the dialog, as nobody is there to answer it.
    DM1->ExibirSelecao = [](TfrmSelecaoEmpresa &) { return int(QDialog::Accepted); };
    DM1->ChkBanco();
    if (!ConexaoOK) {
        std::fprintf(stderr, "login: the start-up check failed\n");
        return 1;
    }
    ConfigIni->SetBackupAutomatico(false);
    AmbienteAtualizacao().SemInternet = [] { return true; };

    auto janela = std::make_unique<TfrmPrincipal>();
    janela->Encerrar = [] {};
    janela->show();
    // main never enters the application's event loop, so the timer handlers are called by hand,
    // here and in the timed section.
    janela->TimerInicioTimer();
    // Names are taken from the real window, so the seeded rights refer to actions that exist. The
    // window must therefore be built before Semear runs.
    QStringList acoes;
    for (QAction *a : janela->Acoes())
        acoes << a->objectName();
    data::Connection cru;
    // Same server, database and user as the program, but a separate session, so the raw statements
    // do not share its transaction.
    cru.Params() = DM1->FDConnection->Params();
    cru.Connect();
    int id = 0;
    Semear(cru, acoes, id);

    // Odd, so index n / 2 = 7 of the sorted times is the true median.
    const int n = 15;
    std::vector<double> nosso, referencia;
    for (int i = 0; i < n; ++i) {
        // Ours: the button, the polling tick, the window painted.
        janela->loginLogoutClick();
        // Fetched again each round, after the click that brings it up. The fields are filled
        // before the clock starts, so only the work after pressing the button is timed.
        auto *login = qobject_cast<acesso::TfrmLoginWindow *>(janela->UserControl1->JanelaLogin());
        login->EditUsuario->setText(kLogin);
        login->EditSenha->setText(kSenha);
        nosso.push_back(bench::Medir([&] {
            login->btOK->click();
            janela->Timer1Timer();
            // repaint draws at once instead of queueing a paint event, which keeps the painting
            // inside the measured time; processEvents then delivers what is still pending.
            janela->repaint();
            QCoreApplication::processEvents();
        }));
        // Checked every round, because a refused log-in would finish early and pass for a fast
        // one.
        if (IdOperadorLogado != QString::number(id) || !janela->Acao(QStringLiteral("Processos2"))) {
            std::fprintf(stderr, "login: the operator did not log in\n");
            return 1;
        }
        referencia.push_back(bench::Medir([&] { LoginCru(cru, id); }));
    }
    int habilitadas = 0;
    for (QAction *a : janela->Acoes())
        habilitadas += a->isEnabled();
    std::sort(nosso.begin(), nosso.end());
    std::sort(referencia.begin(), referencia.end());
    const double m = nosso[n / 2], r = referencia[n / 2];
    // nosso is sorted by now, so back() is the slowest round.
    std::fprintf(stderr, "login: %d of %d actions enabled, %d reminder boxes answered, worst ours=%.3fs\n", habilitadas,
                 int(acoes.size()), respostas.Perguntas, nosso.back());
    bench::Resultado(QStringLiteral("login"), m, r, QStringLiteral("peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    // The window goes before DM1, so it is never alive while the global it may use is already
    // deleted.
    janela.reset();
    delete DM1;
    DM1 = nullptr;
    return 0;
}
