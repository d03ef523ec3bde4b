// The account mails of the access control, sent over SMTP (STARTTLS when the
// server offers it). None of them carries a password that the operator
// chose: new operators and forgotten passwords receive a temporary one.
#pragma once

#include <QString>

namespace acesso
{

struct TConfigCorreio {
    QString NomeRemetente;
    QString EmailRemetente;
    QString Usuario;
    QString Senha;
    QString Servidor; // host name, or a full "smtp://" / "smtps://" address
    int Porta = 587;
    // All six values present: the mails are switched on.
    bool Completo() const;
};

// The values a mail fills in (":nome", ":login", ":senha", ":email", ":perfil").
struct TDadosCorreio {
    QString Nome, Login, Senha, Email, Perfil;
};

enum class TTipoCorreio { InclusaoUsuario, AlteracaoUsuario, LembreteSenha, AlteracaoSenha };

// Title and body of one account mail: a heading line, the label lines
// ("Nome...: ", "Login..: ", "Senha..: ", "Email..: ", "Perfil.: ") and a blank line.
QString TituloCorreio(TTipoCorreio tipo);
QString CorpoCorreio(TTipoCorreio tipo, const TDadosCorreio &dados);

// Sends a plain-text mail; false with the reason in `erro` when it fails.
bool EnviarCorreio(const TConfigCorreio &cfg, const QString &para, const QString &assunto, const QString &corpo,
                   QString *erro = nullptr);

} // namespace acesso
