/*
 * Edits a client's partner and keeps its capital and percentage in line with the company's
 * capital. DBEditEx6Exit is the centre: leaving an amount, changing the status and saving all lead
 * to it, and it calls CalculaCapital to cap the amount before working out the percentage. The cap
 * counts the partners as stored in the database. A removal date forces both figures to zero.
 * Saving repeats the calculation, then refuses an active partner left without capital.
 */
#include "UfchSocios.h"

#include "Connection.h"
#include "DBButtonEditEx.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "Query.h"
#include "RadioGroupEX.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"

#include <QApplication>
#include <QFormLayout>

namespace
{

// The stored codes run against the usual habit: yes is 0 and no is 1.
TDBRadioGroupEx *SimNao(QFormLayout *f, data::DataSource *ds, const char *nome, const char *campo,
                        const QString &titulo)
{
    auto *r = new TDBRadioGroupEx(f->parentWidget());
    r->setObjectName(QString::fromLatin1(nome));
    r->setTitle(titulo);
    r->AddItem(QStringLiteral("Sim"), QStringLiteral("0"));
    r->AddItem(QStringLiteral("Não"), QStringLiteral("1"));
    r->SetDataSource(ds);
    r->SetDataField(QString::fromLatin1(campo));
    f->addRow(r);
    return r;
}

// A value that is not already a Currency is read through its text, and an invalid variant counts
// as zero.
Currency Moeda(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return v.isValid() ? Currency::FromString(v.toString()) : Currency();
}

// A hundredth share with three decimals, halves to the even neighbour.
Currency TresDecimais(Currency v)
{
    // Raw counts ten-thousandths, so its last digit is the one rounded away. 33.3335 is 333335: r
    // is 33333, odd, and goes up to give 33.334; 33.3345 has r 33334, even, and stays at 33.334.
    // The remainder takes the sign of the value, hence the tests on both signs.
    qint64 r = v.Raw() / 10, resto = v.Raw() % 10;
    if (resto > 5 || resto < -5 || ((resto == 5 || resto == -5) && (r % 2 != 0)))
        r += resto > 0 ? 1 : -1;
    return Currency::FromRaw(r * 10);
}

} // namespace

TfchSocios::TfchSocios(QWidget *parent)
    : TfchSubRegistroCliente(parent, TSubRegistro::Socios, DM1->dsSocios, QStringLiteral("idSocio"),
                             QStringLiteral("idEmpresa"))
{
    setWindowTitle(QStringLiteral("Ficha de Socios"));
    auto *f = new QFormLayout(Conteudo);
    DBButtonEditEx1 = NovoSeletor(f, "DBButtonEditEx1", "razaoSocial", QStringLiteral("Sócio"));
    DBEdit2 = NovoEdit(f, "DBEdit2", "cpfCnpj", QStringLiteral("CPF/CNPJ"));
    DBEdit3 = NovoEdit(f, "DBEdit3", "rgIe", QStringLiteral("RG/IE"));
    DBDateEdit1 = NovaData(f, "DBDateEdit1", "dtNascimento", QStringLiteral("Dt. Nascimento"));
    // These show the picked person's data and are not typed in this form.
    for (QWidget *w :
         {static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(DBDateEdit1)})
        w->setEnabled(false);
    DBEditEx6 = NovoEdit(f, "DBEditEx6", "vCapital", QStringLiteral("Capital $"));
    DBEdit7 = NovoEdit(f, "DBEdit7", "pCapital", QStringLiteral("Capital %"));
    // Derived from the amount by DBEditEx6Exit, so it is not typed either.
    DBEdit7->SetReadOnlyEx(true);
    DBEdit8 = NovoEdit(f, "DBEdit8", "prolabore", QStringLiteral("Prolabore"));
    rgAdministrador = SimNao(f, DM1->dsSocios, "rgAdministrador", "administrador", QStringLiteral("Adm. da Empresa"));
    rgRespReceita =
        SimNao(f, DM1->dsSocios, "rgRespReceita", "respReceitaFederal", QStringLiteral("Resp. na Receita Federal"));
    DBDateEdit2 = NovaData(f, "DBDateEdit2", "dtAdicao", QStringLiteral("Dt. Adição"));
    DBDateEdit3 = NovaData(f, "DBDateEdit3", "dtRemocao", QStringLiteral("Dt. Remoção"));
    rgStatus = NovoStatus(f, QStringLiteral("Ativo"), QStringLiteral("Inativo"), "dtRemocao");
    connect(DBButtonEditEx1, &TButtonEditEx::ButtonClick, this,
            [this] { Proteger([this] { DBButtonEditEx1PropertiesButtonClick(); }); });
    for (TDBEditEx *e : {DBEditEx6, DBEdit8})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // Leaving for "Salvar", the save checks the same at once. A text
            // already refused is not refused again when the edit finishes a
            // second time: the box itself takes the focus from it, and Enter
            // is followed by the focus moving on.
            const QString saida = e->objectName() + QLatin1Char('\n') + e->text();
            if (!Dados()->Editing() || QApplication::focusWidget() == BtnOk || saida == m_saidaRecusada)
                return;
            // Remembered before the check, because the message box makes the edit finish again
            // while the check is still running.
            m_saidaRecusada = saida;
            // Stays false when the check throws, so the refused text remains remembered; an
            // accepted text is forgotten, and the same text is checked again next time.
            bool aceita = false;
            Proteger([this, &aceita] { aceita = DBEditEx6Exit(); });
            if (aceita)
                m_saidaRecusada.clear();
        });
}

void TfchSocios::FormShow()
{
    TfchSubRegistroCliente::FormShow();
    MostrarStatus(rgStatus, "dtRemocao");
}

void TfchSocios::DBButtonEditEx1PropertiesButtonClick()
{
    // Starting with the client's own number keeps the company from being its own partner and keeps
    // the NOT IN list from being empty, which would be invalid SQL. Partners with a removal date
    // are left out too, since the query does not filter on it.
    QStringList fora{IdCliente()};
    for (const QVariantList &l :
         DM1->FDConnection->Query(QStringLiteral("SELECT idSocio FROM socios WHERE idEmpresa = ") + IdCliente()).Data)
        fora << l.value(0).toString();
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Sócios"),
                      {QStringLiteral("SELECT"), QStringLiteral("  idPessoa AS ID,"),
                       QStringLiteral("  razaoSocial AS Nome,"), QStringLiteral("  cpfCnpj AS \"CPF/CNPJ\","),
                       QStringLiteral("  rgIe AS \"RG/IE\","), QStringLiteral("  dtNascimento AS \"Dt. Nascimento\""),
                       QStringLiteral("FROM pessoas"), QStringLiteral("WHERE"),
                       QStringLiteral("  idPessoa not in (") + fora.join(QStringLiteral(", ")) + QLatin1Char(')'),
                       QStringLiteral("  AND (idPessoa LIKE \"%%\" OR razaoSocial LIKE \"%%\" OR cpfCnpj LIKE \"%%\""),
                       QStringLiteral("       OR rgIe LIKE \"%%\" OR dtNascimento LIKE \"%%\")"),
                       QStringLiteral("ORDER BY idPessoa")});
    if (!linha)
        return;
    Campo(QStringLiteral("idSocio"))->SetValue(linha->value(QStringLiteral("ID")).toLongLong());
    Campo(QStringLiteral("razaoSocial"))->SetValue(linha->value(QStringLiteral("Nome")));
    Campo(QStringLiteral("cpfCnpj"))->SetValue(linha->value(QStringLiteral("CPF/CNPJ")));
    Campo(QStringLiteral("rgIe"))->SetValue(linha->value(QStringLiteral("RG/IE")));
    Campo(QStringLiteral("dtNascimento"))->SetValue(linha->value(QStringLiteral("Dt. Nascimento")));
}

bool TfchSocios::CalculaCapital()
{
    const Currency capital = Cliente.Capital().value_or(Currency());
    Currency socios;
    for (const QVariantList &l :
         DM1->FDConnection->Query(QStringLiteral("SELECT vCapital FROM socios WHERE idEmpresa = ") + IdCliente()).Data)
        socios += Moeda(l.value(0));
    // The stored sum includes this row when it is being edited, so its old amount is given back.
    // With a capital of 10000 and 7000 stored, 2000 of it in this row, 3000 + 2000 leaves 5000,
    // and a typed 6000 becomes 5000.
    Currency resta = capital - socios;
    data::Field *valor = Campo(QStringLiteral("vCapital"));
    if (!Novo() && valor->OldValue().isValid())
        resta += Moeda(valor->OldValue());
    // Exactly zero left is not refused here: a typed amount is cut to zero, and ValidaCampos then
    // rejects an active partner.
    if (resta < Currency()) {
        ExibirMensagem(QStringLiteral("O capital da empresa (%1) é menor que o capital já distribuído entre os sócios "
                                      "(%2). Corrija o capital da empresa antes.")
                           .arg(capital.ToDisplay(), socios.ToDisplay()),
                       windowTitle(), ui::MbIconError);
        return false;
    }
    if (valor->AsCurrency() > resta)
        valor->SetAsCurrency(resta);
    return true;
}

bool TfchSocios::DBEditEx6Exit()
{
    try {
        data::Field *valor = Campo(QStringLiteral("vCapital"));
        data::Field *parte = Campo(QStringLiteral("pCapital"));
        // A partner who has left needs no company capital, so this comes before the checks that
        // could refuse it.
        if (!Campo(QStringLiteral("dtRemocao"))->IsNull()) {
            parte->SetAsCurrency(Currency());
            valor->SetAsCurrency(Currency());
            return true;
        }
        if (valor->IsNull())
            valor->SetAsCurrency(Currency());
        if (!CalculaCapital())
            return false;
        const Currency capital = Cliente.Capital().value_or(Currency());
        // No share of an empty capital: the company's capital is typed first.
        if (capital == Currency())
            throw std::runtime_error(QStringLiteral("\rO capital da empresa não foi informado: informe o capital na "
                                                    "ficha da empresa antes de adicionar sócios.")
                                         .toStdString());
        // Worked out after the cut, not from the typed amount: 2500 of 7500 gives 33.3333, kept as
        // 33.333.
        parte->SetAsCurrency(TresDecimais(valor->AsCurrency() * Currency(100) / capital));
        return true;
    } catch (const std::exception &e) {
        throw std::runtime_error((QStringLiteral("UfchSocios.vCapitalExit") + MensagemErro(e)).toStdString());
    }
}

bool TfchSocios::ValidaCampos()
{
    // An empty capital must be caught first, as DBEditEx6Exit turns it into zero.
    const bool ok = Verificar({{Campo(QStringLiteral("idSocio"))->IsNull(), "Adicione um Sócio"},
                               {Campo(QStringLiteral("vCapital"))->IsNull(), "Informe o Capital do Sócio"}});
    if (!ok)
        return false;
    if (Campo(QStringLiteral("dtAdicao"))->IsNull())
        Campo(QStringLiteral("dtAdicao"))->SetValue(QDate::currentDate());
    // Leaving an edit for the OK button skips the exit check, so the save relies on this call.
    if (!DBEditEx6Exit())
        return false;
    // Tested again because the call above may have cut the amount to zero; zero is accepted once
    // there is a removal date.
    return Verificar(
        {{Campo(QStringLiteral("vCapital"))->AsCurrency() == Currency() && Campo(QStringLiteral("dtRemocao"))->IsNull(),
          "Sócio não tem capital"}});
}
