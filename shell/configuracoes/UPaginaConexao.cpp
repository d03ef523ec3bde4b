/*
 * Builds the fields for the database server and the server numbering, and moves their values
 * between two stores. The server fields are read from and written to a connector held by a
 * configuration object, while the two numbers go through GetConfig and SetConfig on a database
 * connection. Validar looks only at the two numbers and has to pass before either write step,
 * since those steps store what the controls hold without checking it again.
 */
#include "UPaginaConexao.h"

#include "EditNumericEx.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UFuncoesBD.h"

using namespace cfglayout;

namespace
{

// The stored number of servers or server id: 1 when it is not a whole number.
int NumeroServidor(const QString &chave, data::Connection &c)
{
    // A stored " 2 " is trimmed and gives 2, while "abc", "2.5" or an empty text leaves ok false
    // and gives 1. A stored 0 or -3 is a whole number, so it is returned unchanged and Validar can
    // refuse it.
    bool ok = false;
    const int n = GetConfig(QStringLiteral("MYSQL"), chave, QStringLiteral("1"), c).toString().trimmed().toInt(&ok);
    return ok ? n : 1;
}

// Any whole number is taken here: the checks of the save refuse what getId cannot use.
TSpinEditEx *SpinSemLimite(QFormLayout *f, const QString &legenda, const char *nome)
{
    // The wide range lets a stored 0 appear as 0, so Validar sees the real value and not one
    // already pulled up to a minimum.
    return Spin(f, legenda, nome, -2147483647, 2147483647);
}

} // namespace

TPaginaConexao::TPaginaConexao(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsConexao")
{
    auto *f = new QFormLayout(this);
    QGroupBox *servidor = nullptr;
    QFormLayout *g = Grupo(f, servidor, QStringLiteral("Servidor"), "gbServidor");
    edtConexao = Linha<TEditCaixaLivre>(g, QStringLiteral("Conexão"), "edtConexao");
    edtConexao->setPlaceholderText(QStringLiteral("Informe os dados de conexão"));
    edtLocalHostName = Linha<TEditCaixaLivre>(g, QStringLiteral("Host Name"), "edtLocalHostName");
    edtLocalDataBase = Linha<TEditCaixaLivre>(g, QStringLiteral("Data Base"), "edtLocalDataBase");
    edtLocalPort = Linha<TEditNumericEx>(g, QStringLiteral("Port"), "edtLocalPort");
    edtLocalPort->SetInteiro(true);
    edtLocalUser = Linha<TEditCaixaLivre>(g, QStringLiteral("User"), "edtLocalUser");
    EdtLocalPassword = Linha<TEditCaixaLivre>(g, QStringLiteral("Password"), "EdtLocalPassword");
    EdtLocalPassword->setEchoMode(QLineEdit::Password);
    // The hidden rows still take part in the page: Carregar fills them and GravarArquivo writes
    // them back, so removing one would break both. The casts give the list a single element type,
    // which the mixed edit classes could not deduce.
    for (QWidget *w : {static_cast<QWidget *>(edtLocalHostName), static_cast<QWidget *>(edtLocalDataBase),
                       static_cast<QWidget *>(edtLocalPort), static_cast<QWidget *>(edtLocalUser),
                       static_cast<QWidget *>(EdtLocalPassword)})
        MostrarLinha(g, w, false);
    QGroupBox *multi = nullptr;
    QFormLayout *m = Grupo(f, multi, QStringLiteral("Multi Server"), "gbMultiServer");
    seQtdeServidores = SpinSemLimite(m, QStringLiteral("Qtde. Servidores"), "seQtdeServidores");
    seIdServidor = SpinSemLimite(m, QStringLiteral("ID do Servidor"), "seIdServidor");
}

void TPaginaConexao::Carregar()
{
    data::Connection &c = Conexao();
    edtConexao->setText(GetConfig(QStringLiteral("Horse"), QStringLiteral("URL"), QString(), c).toString());
    // Loading reads the global ConfigIni, whereas GravarArquivo fills the object it is handed.
    TConectorZeos *s = ConfigIni->ConectorServidor();
    edtLocalDataBase->setText(s->Database());
    edtLocalHostName->setText(s->HostName());
    EdtLocalPassword->setText(s->Password());
    edtLocalPort->setText(QString::number(s->Port()));
    edtLocalUser->setText(s->User());
    seQtdeServidores->SetValue(NumeroServidor(QStringLiteral("QTDESERV"), c));
    seIdServidor->SetValue(NumeroServidor(QStringLiteral("IDSERV"), c));
}

bool TPaginaConexao::Validar(TReturnBoolean &r)
{
    // getId hands each server the keys of its residue class: a count or an id
    // below 1 has no class at all.
    if (seQtdeServidores->Value() < 1)
        return Falhou(r, QStringLiteral("A quantidade de servidores deve ser maior que zero."), seQtdeServidores);
    // With both numbers at 0 the check of the count has already returned, so one message is shown
    // at a time.
    if (seIdServidor->Value() < 1)
        return Falhou(r, QStringLiteral("O ID do servidor deve ser maior que zero."), seIdServidor);
    return true;
}

void TPaginaConexao::GravarArquivo(TConfigIni &cfg)
{
    TConectorZeos *s = cfg.ConectorServidor();
    s->SetDatabase(edtLocalDataBase->text());
    s->SetHostName(edtLocalHostName->text());
    s->SetPassword(EdtLocalPassword->text());
    // qRound gives the port as an int, the nearest whole number to the edit's value.
    s->SetPort(qRound(edtLocalPort->Value()));
    s->SetUser(edtLocalUser->text());
}

void TPaginaConexao::GravarBanco(TGravacaoConfiguracao &g)
{
    // A MySQL user variable belongs to one session, so this switch reaches the two writes below
    // only because all four calls use g.Conexao. It must be set before the first write and put
    // back to NULL, the value of an unset variable, after the last.
    ExecutarSQL(g.Conexao, QStringLiteral("SET @exec_trigger = 0"));
    SetConfig(QStringLiteral("MYSQL"), QStringLiteral("QTDESERV"), int(seQtdeServidores->Value()), g.Conexao);
    SetConfig(QStringLiteral("MYSQL"), QStringLiteral("IDSERV"), int(seIdServidor->Value()), g.Conexao);
    ExecutarSQL(g.Conexao, QStringLiteral("SET @exec_trigger = NULL"));
}
