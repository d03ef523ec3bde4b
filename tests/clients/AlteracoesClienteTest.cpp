// The change lines of a client row and the retry after a refused save, over
// a text, an integer, a date and an amount field: a changed value gives its
// line, the same value typed another way gives none, and the retry puts back
// only what this operator changed, over what another workstation stored.
#include "FichaTeste.h"
#include "Query.h"
#include "TestDatabase.h"
#include "UAlteracoesCliente.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "uComunicados.h"

#include <gtest/gtest.h>

namespace
{

constexpr qint64 Cliente = 990411;

struct AlteracoesCliente : ::testing::Test {
    void SetUp() override
    {
        escritorioteste::Escritorio();
        formteste::Rodar(
            {QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(Cliente),
             QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo) VALUES (%1, 'VALORES', 'J')")
                 .arg(Cliente)});
        TComunicadoBLL::GetInstance()->ClearMensagem();
    }
    void TearDown() override
    {
        if (DM1->zqPessoas->Editing())
            DM1->zqPessoas->Cancel();
        SQLRemoveWhere(*DM1->zqPessoas);
        TComunicadoBLL::GetInstance()->ClearMensagem();
        formteste::Rodar({QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(Cliente)});
    }

    // The row as stored now, in edit.
    static data::Query &Editar()
    {
        data::Query &q = *DM1->zqPessoas;
        if (q.Editing())
            q.Cancel();
        SQLAddWhere(q, QStringLiteral("p.idPessoa = %1").arg(Cliente), true);
        q.Edit();
        return q;
    }
    static void Gravado(const QString &atribuicoes)
    {
        formteste::Rodar({QStringLiteral("UPDATE pessoas SET %1 WHERE idPessoa = %2").arg(atribuicoes).arg(Cliente)});
    }
};

// A field, its stored value (SQL), two values typed for it and how a line
// shows each; the other workstation stores `Outro`.
struct Campo {
    const char *Nome, *Rotulo;
    const char *Antes, *AntesTexto;
    const char *Digitado, *DigitadoTexto;
    const char *Outro, *OutroTexto; // SQL; as shown
    const char *Mesmo;              // the stored value typed another way
};

const Campo Campos[] = {
    {"tel", "Tel", "'8530000000'", "8530000000", "8531112222", "8531112222", "'8532223333'", "8532223333",
     "8530000000"},
    {"idClassificacao", "idClassificacao", "3", "3", "7", "7", "9", "9", "03"},
    {"dtNascimento", "dtNascimento", "'1980-05-17'", "17/05/1980", "02/03/1990", "02/03/1990", "'1991-04-05'",
     "05/04/1991", "1980-05-17"},
    {"contratoValor", "contratoValor", "800.00", "800", "937,45", "937,45", "850.10", "850,1", "800,00"},
};

QString Linha(const Campo &c, const char *de, const char *para)
{
    return QStringLiteral("CAMPO ALTERADO: pessoas.%1 DE '%2' PARA '%3'")
        .arg(QString::fromLatin1(c.Rotulo), QString::fromUtf8(de), QString::fromUtf8(para));
}

TEST_F(AlteracoesCliente, UmaLinhaPorCampoAlteradoComparadoComoValor)
{
    for (const Campo &c : Campos) {
        SCOPED_TRACE(c.Nome);
        const QString campo = QString::fromLatin1(c.Nome);
        struct {
            const char *Digitado;
            QStringList Linhas;
        } casos[] = {
            {c.Digitado, {Linha(c, c.AntesTexto, c.DigitadoTexto)}},
            {c.Mesmo, {}},
        };
        for (const auto &k : casos) {
            SCOPED_TRACE(k.Digitado);
            Gravado(campo + QStringLiteral(" = ") + QString::fromLatin1(c.Antes));
            data::Query &q = Editar();
            const TValoresRegistro antes = ValoresDoRegistro(q);
            q.FieldByName(campo)->SetValue(QString::fromUtf8(k.Digitado));
            RegistrarAlteracoes(q, antes);
            EXPECT_EQ(TComunicadoBLL::GetInstance()->Mensagem(), k.Linhas);
            TComunicadoBLL::GetInstance()->ClearMensagem();
            q.Cancel();
        }
    }
    // An amount from none to one.
    Gravado(QStringLiteral("capital = NULL"));
    data::Query &q = Editar();
    const TValoresRegistro antes = ValoresDoRegistro(q);
    q.FieldByName(QStringLiteral("capital"))->SetValue(QStringLiteral("1.500"));
    RegistrarAlteracoes(q, antes);
    EXPECT_EQ(TComunicadoBLL::GetInstance()->Mensagem(),
              QStringList{QStringLiteral("CAMPO ALTERADO: pessoas.capital DE '' PARA '1500'")});
}

// Refused, read again, put back: the field this operator changed keeps its
// value over another workstation's change of another field; another
// workstation's change of this field stays when this operator changed
// another; both changed it: this operator's value, with the line that says so.
TEST_F(AlteracoesCliente, ARetryPutsBackOnlyWhatThisOperatorChanged)
{
    enum Quem { Este, Outra, Ambos };
    for (const Campo &c : Campos)
        for (Quem quem : {Este, Outra, Ambos}) {
            SCOPED_TRACE(std::string(c.Nome) + " " + std::to_string(int(quem)));
            const QString campo = QString::fromLatin1(c.Nome);
            Gravado(campo + QStringLiteral(" = ") + QString::fromLatin1(c.Antes) +
                    QStringLiteral(", email = 'antes@exemplo.com.br'"));
            data::Query &q = Editar();
            const TValoresRegistro lidos = ValoresLidos(q);
            if (quem == Outra)
                q.FieldByName(QStringLiteral("email"))->SetValue(QStringLiteral("este@exemplo.com.br"));
            else
                q.FieldByName(campo)->SetValue(QString::fromUtf8(c.Digitado));
            const TValoresRegistro digitados = ValoresDoRegistro(q);
            q.Cancel();
            Gravado(quem == Este ? QStringLiteral("email = 'outra@exemplo.com.br'")
                                 : campo + QStringLiteral(" = ") + QString::fromLatin1(c.Outro));
            q.Refresh();
            q.Edit();

            const TReposicao r = ReporAlteracoes(q, lidos, digitados);
            data::Field *f = q.FieldByName(campo);
            EXPECT_EQ(TextoDaAlteracao(f, f->Value()),
                      QString::fromUtf8(quem == Outra ? c.OutroTexto : c.DigitadoTexto));
            EXPECT_EQ(q.FieldByName(QStringLiteral("email"))->AsString(), quem == Este    ? "outra@exemplo.com.br"
                                                                          : quem == Outra ? "este@exemplo.com.br"
                                                                                          : "antes@exemplo.com.br");
            EXPECT_EQ(r.DaOutraEstacao.keys(), QStringList{quem == Este ? QStringLiteral("email") : campo});
            EXPECT_EQ(r.Ambos, quem == Ambos ? QStringList{Linha(c, c.OutroTexto, c.DigitadoTexto)} : QStringList());
            q.Cancel();
        }
}

} // namespace
