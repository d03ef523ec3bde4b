// The client record's look-ups: the company and person registries for the
// CPF/CNPJ, the postal service for the CEP. They only fill the row being
// edited; the save posts it.
#include "UfchPessoas.h"

#include "ConsultaCep.h"
#include "DBEditEx.h"
#include "DBRadioGroupEx.h"
#include "Field.h"
#include "Prompt.h"
#include "Query.h"
#include "UConsultasConfig.h"
#include "UDM1.h"
#include "UMensagem.h"
#include "UString.h"
#include "UValidacao.h"
#include "uConsultaCPF.h"
#include "uConsultaCnpj.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace
{

// Reads the field's current text in the row, not what an edit still holds. The helper does not
// test the dataset, so DBEditEx3Exit and DBEditEx10Exit check FDQMestre before they call it.
QString Valor(const data::DataSet &aDs, const char *aCampo)
{
    return aDs.FieldByName(QString::fromLatin1(aCampo))->AsString();
}

// The hourglass for the length of a look-up, whatever way it ends.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    // Each construction pushes one cursor on Qt's override stack and each destruction pops one. A
    // copy would pop a cursor it never pushed, so copying is ruled out.
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
};

} // namespace

void TfchPessoas::CriarConsultas()
{
    timeConsultaCnpj = new QTimer(this);
    timeConsultaCnpj->setObjectName(QStringLiteral("timeConsultaCnpj"));
    // The timer lets the click or exit handler return before the look-up begins, 100 ms later. It
    // is a repeating timer, and timeConsultaCnpjTimer stops it on the first tick.
    timeConsultaCnpj->setInterval(100);
    connect(timeConsultaCnpj, &QTimer::timeout, this, [this] { Proteger([this] { timeConsultaCnpjTimer(); }); });
    connect(btnAtualizarDados, &QPushButton::clicked, this, [this] { Proteger([this] { btnAtualizarDadosClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Proteger([this] { Button1Click(); }); });
    // These two edits hold the CPF/CNPJ and the CEP. Their focus events reach eventFilter only
    // through these installations.
    DBEditEx3->installEventFilter(this);
    DBEditEx10->installEventFilter(this);
}

// Turns the loss of focus on either edit into a call of its exit handler. No event is consumed:
// all of them go on to the base class. While FConsultando is set no exit is queued, so focus moved
// by a running look-up does not start another.
bool TfchPessoas::eventFilter(QObject *aObjeto, QEvent *aEvento)
{
    // Leaving the edit for another control of the form; focus taken by
    // another window (a waiting box, a message) is no exit.
    const auto saida = [aEvento] {
        // The cast holds only for focus events. The condition below tests for FocusOut before it
        // calls this lambda, and that order must stay.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(aEvento)->reason();
        return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
    };
    if (aEvento->type() == QEvent::FocusOut && (aObjeto == DBEditEx3 || aObjeto == DBEditEx10) && saida() &&
        !FConsultando) {
        // After the edit has written its text into the field.
        QTimer::singleShot(0, this, [this, cep = aObjeto == DBEditEx10] {
            Proteger([this, cep] { cep ? DBEditEx10Exit() : DBEditEx3Exit(); });
        });
    }
    return TfchBase::eventFilter(aObjeto, aEvento);
}

// Refreshes a company's data on request. Unlike DBEditEx3Exit it also accepts a record that
// already has a name, after asking, and it explains each refusal. It makes no request itself, it
// only starts the timer.
void TfchPessoas::btnAtualizarDadosClick()
{
    // The checks below read the row and not the controls, so this has to come first.
    GravarControles(FDQMestre);
    if (Valor(*FDQMestre, "tipo") != QLatin1String("J")) {
        ExibirMensagem(QStringLiteral("Recurso disponível apenas para Pessoas juridicas"), Caption(),
                       ui::MbIconInformation);
        return;
    }
    if (!ValidaCNPJ(Valor(*FDQMestre, "cpfCnpj"))) {
        ExibirMensagem(QStringLiteral("CNPJ inválido."), Caption(), ui::MbIconError);
        DBEditEx3->setFocus();
        return;
    }
    // With no name in the row the question is skipped and the look-up starts at once.
    const QString nome = Valor(*FDQMestre, "razaoSocial");
    if (!nome.isEmpty() &&
        ExibirMensagem(QStringLiteral("Deseja atualizar os dados cadastrais de ") + nome + QStringLiteral("?"),
                       Caption(), ui::MbYesNo | ui::MbIconQuestion) == ui::IdNo)
        return;
    // Starting a running timer restarts its interval, so two starts within 100 ms still give one
    // look-up.
    timeConsultaCnpj->start();
}

// Looks up on leaving the document edit, but only for a row in edit that has no name yet, so a
// named record is not overwritten by tabbing through. A company goes through the timer, a person
// is looked up directly. A document that fails validation is passed over in silence.
void TfchPessoas::DBEditEx3Exit()
{
    if (!FDQMestre || !FDQMestre->Editing() || !Valor(*FDQMestre, "razaoSocial").isEmpty())
        return;
    const QString tipo = Valor(*FDQMestre, "tipo");
    const QString doc = Valor(*FDQMestre, "cpfCnpj");
    if (tipo == QLatin1String("J") && ValidaCNPJ(doc))
        timeConsultaCnpj->start();
    else if (tipo == QLatin1String("F") && ValidaCPF(doc))
        ConsultaDadosCPF();
}

void TfchPessoas::timeConsultaCnpjTimer()
{
    // Stopped before anything else: the timer would otherwise tick again every 100 ms, also while
    // a message box keeps the event loop running.
    timeConsultaCnpj->stop();
    // The row may have left edit, or another look-up may have begun, between the start of the
    // timer and this tick.
    if (!FDQMestre || !FDQMestre->Editing() || FConsultando)
        return;
    // The flag goes back to its former value on every way out, exceptions included. The other
    // look-ups and eventFilter test it, which keeps them from running one inside another.
    const QScopedValueRollback<bool> consultando(FConsultando, true);
    Ampulheta ampulheta;
    TRetornoConsultaCnpj r;
    r.Clear();
    TConsultaCNPJ consulta(this, DM1->FDConnection);
    // Declared after consulta because it is given that object's Http(). Locals are destroyed in
    // reverse order, so it goes before the transfer it refers to.
    const TEsperaDaConsulta espera(consulta.Http(), this);
    consulta.SetCNPJ(Valor(*FDQMestre, "cpfCnpj"));
    consulta.GetDados(r);
    if (r.HasError) {
        // A time-out is known by the transfer's kind of failure, not by a text.
        const QString msg = consulta.Falha() == TFalhaConsulta::TempoEsgotado
                                ? QStringLiteral("Não foi possível realizar a consulta do CNPJ")
                                : r.Mensage;
        ExibirMensagem(msg, Caption(), ui::MbIconError);
        // Keys typed meanwhile go where the operator was typing them.
        if (!espera.Digitado())
            edtRgIe->setFocus();
        return;
    }
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    const TDadosCnpj &d = r.Value;
    // This list and colunas are paired by position: entry 2 takes "Telefone" from the answer to
    // the column "tel", entry 6 takes "Municipio" to "cidade". Add, remove or move an entry in
    // both, since the loop runs to the length of this one.
    const std::pair<const char *, QString> campos[] = {{"RazaoSocial", d.RazaoSocial},
                                                       {"NomeFantasia", d.NomeFantasia},
                                                       {"Telefone", SomenteNumeros(d.Telefone)},
                                                       {"Cep", SomenteNumeros(d.Cep)},
                                                       {"Uf", d.Uf},
                                                       {"CodCidade", d.CodCidade},
                                                       {"Municipio", d.Municipio},
                                                       {"Bairro", d.Bairro},
                                                       {"Logradouro", d.Logradouro},
                                                       {"Numero", d.Numero},
                                                       {"Complemento", d.Complemento},
                                                       {"Email", d.Email}};
    const char *colunas[] = {"razaoSocial", "nomeFantasia", "tel",        "cep",    "uf",          "codCidade",
                             "cidade",      "bairro",       "logradouro", "numero", "complemento", "email"};
    QStringList naoRecebidos;
    for (size_t i = 0; i < std::size(campos); ++i) {
        const QString coluna = QString::fromLatin1(colunas[i]);
        // What counts is whether the answer brought the field, not whether it has text. A received
        // field replaces the column, one not received leaves it alone and has its label listed for
        // the operator.
        if (d.Recebido(QString::fromLatin1(campos[i].first)))
            PreencherConsultado(coluna, campos[i].second);
        else
            naoRecebidos.append(FDQMestre->FieldByName(coluna)->DisplayLabel());
    }
    AvisarPreenchimento(naoRecebidos);
}

// Fills name and birth date of a person. DBEditEx3Exit calls it at once, without the timer, after
// it has checked the type and the CPF.
void TfchPessoas::ConsultaDadosCPF()
{
    // A CNPJ look-up may still be pending from before the document was changed, and it would read
    // the new one.
    timeConsultaCnpj->stop();
    if (FConsultando)
        return;
    const QScopedValueRollback<bool> consultando(FConsultando, true);
    TRetornoConsultaCPF r;
    r.Clear();
    TConsultaCPF consulta(this, DM1->FDConnection);
    consulta.SetCPF(Valor(*FDQMestre, "cpfCnpj"));
    consulta.GetDados(r);
    if (r.HasError) {
        ExibirMensagem(r.Mensage, Caption(), ui::MbIconError);
        edtRgIe->setFocus();
        return;
    }
    if (!FDQMestre->Editing())
        FDQMestre->Edit();
    PreencherConsultado(QStringLiteral("razaoSocial"), r.Value.RazaoSocial);
    // The answer's single name goes into both name columns.
    PreencherConsultado(QStringLiteral("nomeFantasia"), r.Value.RazaoSocial);
    // "05/03/1980" is read as 5 March 1980. Text in another form gives an invalid date, and an
    // empty value is then written over the column.
    const QDate nascimento = QDate::fromString(r.Value.DataNasc.trimmed(), QStringLiteral("dd/MM/yyyy"));
    FDQMestre->FieldByName(QStringLiteral("dtNascimento"))
        ->SetValue(nascimento.isValid() ? QVariant(nascimento) : QVariant());
    AvisarPreenchimento({});
}

// Serves both the button and DBEditEx10Exit. The notice of the former look-up is cleared first, so
// a cancelled request leaves none on the form.
void TfchPessoas::Button1Click()
{
    GravarControles(FDQMestre);
    if (FConsultando)
        return;
    const QScopedValueRollback<bool> consultando(FConsultando, true);
    Ampulheta ampulheta;
    AvisarConsultaCep({});
    const TConsultasConfig cfg = TConsultasConfig::Ler(*DM1->FDConnection);
    br::ClienteHttp http;
    // The configured limit is multiplied by a thousand: 15 is passed on as 15000.
    http.SetTempoLimite(cfg.TempoLimite * 1000);
    const TEsperaDaConsulta espera(http, this);
    br::ConsultaCep cep(http);
    cep.SetEndereco(cfg.Cep);
    cep.SetConta(cfg.CepUsuario, cfg.CepSenha);
    const br::ResultadoCep r = cep.BuscarPorCEP(Valor(*FDQMestre, "cep"));
    if (r.Transferencia == br::ResultadoHttp::Cancelado)
        return;
    if (!r.Ok) {
        AvisarConsultaCep(QStringLiteral("Não foi possível realizar a consulta do CEP. ") + r.Mensagem);
        return;
    }
    // Finds the column the operator typed into during the wait. PreencherConsultado leaves that
    // column alone, and the rollback restores the former name afterwards. If nothing was typed, or
    // the control is not a bound edit, the name is empty and no column is held back.
    const auto *digitado = qobject_cast<const TDBEditEx *>(espera.Digitado());
    const QScopedValueRollback<QString> campo(
        FDigitadoNaConsulta, digitado && digitado->Field() ? digitado->Field()->FieldName() : QString());
    ACBrCEP1BuscaEfetuada(r.Enderecos);
}

void TfchPessoas::AvisarConsultaCep(const QString &aTexto)
{
    lblConsultaCep->setText(aTexto);
    lblConsultaCep->setVisible(!aTexto.isEmpty());
}

// Leaving the CEP edit looks up only while the row has no city code. Once there is one, a changed
// CEP is looked up by the button alone.
void TfchPessoas::DBEditEx10Exit()
{
    // No CEP typed: nothing to look up, and nothing to say.
    if (!FDQMestre || !FDQMestre->Editing() || !Valor(*FDQMestre, "codCidade").isEmpty() ||
        SomenteNumeros(Valor(*FDQMestre, "cep")).isEmpty())
        return;
    Button1Click();
}

// Writes each address whose city is registered, so with several the last one stays in the row.
// Addresses without a city code are skipped unmentioned, unregistered codes are collected for one
// notice.
void TfchPessoas::ACBrCEP1BuscaEfetuada(const QList<br::EnderecoCep> &aEnderecos)
{
    bool preencheu = false;
    // One message for all of them: a long answer must not open a box per address.
    QStringList desconhecidas;
    for (const br::EnderecoCep &e : aEnderecos) {
        if (e.CodigoIBGE.isEmpty())
            continue;
        // The code must name a city of ours: the row refers to `cidades`.
        const QString codigo = SomenteNumeros(e.CodigoIBGE);
        bool conhecida = false;
        // The code must be seven digits and nothing else: "2304400" goes to the query, while
        // "230440" or "23.04400" counts as unknown without one.
        if (codigo.size() == 7 && codigo == e.CodigoIBGE) {
            data::Query q;
            q.SetConnection(DM1->FDConnection);
            q.SetSQL({QStringLiteral("SELECT codCidade FROM cidades WHERE codCidade = :cod")});
            q.ParamByName(QStringLiteral("cod"))->SetAsString(codigo);
            q.Open();
            conhecida = q.RecordCount() > 0;
        }
        if (!conhecida) {
            desconhecidas << QStringLiteral("%1 (%2 - %3)").arg(e.CodigoIBGE, e.Municipio, e.UF);
            continue;
        }
        // Edit starts only once a registered city is found, so an answer without one does not
        // change the row's state.
        if (!FDQMestre->Editing())
            FDQMestre->Edit();
        // Written directly, so the code is stored even when the operator typed in that column, and
        // it is not cut.
        FDQMestre->FieldByName(QStringLiteral("codCidade"))->SetValue(codigo);
        PreencherConsultado(QStringLiteral("cidade"), e.Municipio.toUpper());
        PreencherConsultado(QStringLiteral("uf"), e.UF.toUpper());
        PreencherConsultado(QStringLiteral("logradouro"), e.Logradouro.toUpper());
        PreencherConsultado(QStringLiteral("bairro"), e.Bairro.toUpper());
        preencheu = true;
    }
    desconhecidas.removeDuplicates();
    if (!desconhecidas.isEmpty()) {
        // With 13 unknown cities the notice names ten and ends in " e mais 3".
        constexpr int mostradas = 10;
        QString lista = QStringList(desconhecidas.mid(0, mostradas)).join(QStringLiteral(", "));
        if (desconhecidas.size() > mostradas)
            lista += QStringLiteral(" e mais %1").arg(desconhecidas.size() - mostradas);
        AvisarConsultaCep((desconhecidas.size() == 1
                               ? QStringLiteral("O código de cidade do CEP não está cadastrado nas cidades: ")
                               : QStringLiteral("Os códigos de cidade do CEP não estão cadastrados nas cidades: ")) +
                          lista + QLatin1Char('.'));
    }
    if (!preencheu)
        return;
    AvisarPreenchimento({});
    // An operator already typing elsewhere stays there.
    if (FDigitadoNaConsulta.isEmpty())
        edtNumero->setFocus();
}

// Writes one looked-up value, cut to the column's size. The comparison is case-sensitive, so
// callers must spell the column as the field's own name does.
void TfchPessoas::PreencherConsultado(const QString &aCampo, const QString &aValor)
{
    if (aCampo == FDigitadoNaConsulta)
        return;
    data::Field *f = FDQMestre->FieldByName(aCampo);
    QString v = aValor;
    // A size of zero sets no limit. With a size of 60, a text of 75 characters keeps its first 60,
    // and the label waits in FCortados for AvisarPreenchimento.
    if (f->Size() > 0 && v.size() > f->Size()) {
        v.truncate(f->Size());
        FCortados.append(f->DisplayLabel());
    }
    f->SetValue(v);
}

void TfchPessoas::AvisarPreenchimento(const QStringList &aNaoRecebidos)
{
    QStringList linhas;
    if (!FCortados.isEmpty())
        linhas << QStringLiteral("Cortados ao tamanho do campo: ") + FCortados.join(QStringLiteral(", ")) +
                      QStringLiteral(".");
    if (!aNaoRecebidos.isEmpty())
        linhas << QStringLiteral("Não vieram na consulta (mantidos como estavam): ") +
                      aNaoRecebidos.join(QStringLiteral(", ")) + QStringLiteral(".");
    // Cleared on every call, message or not, and before the box opens, so the next look-up does
    // not report these cuts again.
    FCortados.clear();
    if (!linhas.isEmpty())
        ExibirMensagem(linhas.join(QLatin1Char('\r')), Caption(), ui::MbIconInformation);
}
