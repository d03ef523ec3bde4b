/*
 * Runs the shared save of the forms that edit one record belonging to a client. A derived form
 * supplies the dataset, the client field and its own checks; BtnOkClick moves the controls into
 * the row, validates, sets the client, posts through TfchBase and then adds the notice line. The
 * notice lines in TComunicadoBLL are shared state, so a save that does not go through puts them
 * back as they were. A commit whose outcome is unknown leaves its line in FLinhaIncerta for a
 * later save to use.
 */
#include "UfchSubRegistroCliente.h"

#include "DBButtonEditEx.h"
#include "DBDateEditEx.h"
#include "DBEditEx.h"
#include "DataSource.h"
#include "Query.h"
#include "RadioGroupEX.h"
#include "UAlteracoesCliente.h"
#include "UDM1.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "uComunicados.h"

#include <QFormLayout>
#include <QScopeGuard>

TClienteDoSubRegistro ClienteDoRegistro()
{
    TClienteDoSubRegistro c;
    // The client the sub-record is opened for (posted first when new), kept
    // for its save wherever the shared client dataset stands by then.
    const data::Query *pessoas = DM1->zqPessoas;
    // Zero when the client dataset is closed or empty.
    const qint64 id =
        pessoas->Active() && !pessoas->IsEmpty() ? pessoas->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt() : 0;
    c.IdCliente = [id] { return id; };
    // Unlike the number, the capital is read at each call, from the row the client dataset is on
    // at that moment; a null capital gives no value, not zero.
    c.Capital = []() -> std::optional<Currency> {
        const data::Field *f = DM1->zqPessoas->FieldByName(QStringLiteral("capital"));
        if (f->IsNull())
            return std::nullopt;
        return f->AsCurrency();
    };
    c.Alteracoes = [](const data::Query &dados) { RegistrarAlteracoes(dados); };
    c.Insercao = [](const QString &rotulo, const QString &codigo, const QString &descricao) {
        TComunicadoBLL::GetInstance()->AddMensagemInsersao(rotulo, codigo, descricao);
    };
    return c;
}

namespace
{

QString Texto(const data::DataSet &d, const char *campo)
{
    // A field the dataset lacks gives an empty text instead of an error.
    const data::Field *f = d.FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

TLinhaSubRegistro Linha(TSubRegistro m, const data::DataSet &d)
{
    switch (m) {
    case TSubRegistro::Socios:
        return {QStringLiteral("SOCIOS"), Texto(d, "idSocio"), Texto(d, "razaoSocial")};
    case TSubRegistro::Cnaes:
        return {QStringLiteral("CNAE"), Texto(d, "idCnae"), Texto(d, "descricao")};
    case TSubRegistro::Ecfs:
        return {QStringLiteral("ECF"), Texto(d, "numSerie"), Texto(d, "marca") + QLatin1Char(' ') + Texto(d, "modelo")};
    case TSubRegistro::Laudos:
        return {QStringLiteral("LAUDO PAF-ECF"), Texto(d, "numLaudo"), Texto(d, "desenvolvedora")};
    case TSubRegistro::Senhas:
        return {QStringLiteral("SENHAS"), Texto(d, "idSenha"), Texto(d, "descricao")};
    case TSubRegistro::SociosLucros:
        return {}; // a division is saved without a line
    case TSubRegistro::Setores:
        return {QStringLiteral("SETOR"), Texto(d, "idSetor"), Texto(d, "nome")};
    case TSubRegistro::Aditivos:
        return {QStringLiteral("ADITIVO"), Texto(d, "numeroRegistro"), Texto(d, "descricao")};
    }
    return {};
}

} // namespace

TLinhaSubRegistro LinhaDeInsercao(TSubRegistro aMembro, const data::DataSet &aDados)
{
    return Linha(aMembro, aDados);
}

TfchSubRegistroCliente::TfchSubRegistroCliente(QWidget *parent, TSubRegistro aMembro, data::DataSource *aOrigem,
                                               const QString &aChave, const QString &aCampoCliente)
    : TfchBase(parent), Cliente(ClienteDoRegistro()), FMembro(aMembro),
      FDados(qobject_cast<data::Query *>(aOrigem->GetDataSet())), FOrigem(aOrigem), FCampoCliente(aCampoCliente)
{
    DBENumReg->SetDataSource(aOrigem);
    DBENumReg->SetDataField(aChave);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

data::Field *TfchSubRegistroCliente::Campo(const QString &aNome) const
{
    return FDados->FieldByName(aNome);
}

bool TfchSubRegistroCliente::Novo() const
{
    return FDados->State() == data::DataSetState::Insert;
}

bool TfchSubRegistroCliente::Verificar(std::initializer_list<std::pair<bool, const char *>> aFalhas)
{
    // No early stop: every failed check shows its message. The conditions are already evaluated
    // when the list is built, so none can rely on an earlier one having passed.
    bool ok = true;
    for (const auto &[falhou, mensagem] : aFalhas)
        if (falhou) {
            ExibirMensagem(QString::fromUtf8(mensagem), windowTitle(), ui::MbIconError);
            ok = false;
        }
    return ok;
}

void TfchSubRegistroCliente::BtnOkClick(QObject *Sender)
{
    if (!PodeAgir(Sender) || !FDados->Editing())
        return;
    GravarControles(FDados);
    if (!ValidaCampos())
        return;
    // Written for new and edited rows alike, after the checks, so the row belongs to the client
    // the form was opened for.
    Campo(FCampoCliente)->SetAsLargeInt(Cliente.IdCliente());
    AntesDeGravar();
    // Must be read before the post, which takes the dataset out of the Insert state.
    const bool novo = Novo();
    // A save that fails after the post is saved again: its change lines are told once.
    TComunicadoBLL *avisos = TComunicadoBLL::GetInstance();
    const QStringList linhas = avisos->Mensagem();
    // Runs on every later way out, an exception included, unless dismissed below; it drops the
    // lines added by this attempt and restores the former ones.
    auto repor = qScopeGuard([avisos, linhas] {
        avisos->ClearMensagem();
        for (const QString &l : linhas)
            avisos->AddMensagem(l);
    });
    if (!novo && Cliente.Alteracoes)
        Cliente.Alteracoes(*FDados);
    // Whether the base save posted (it may append the next row at once), and
    // the line of the row as posted.
    bool gravou = false;
    TLinhaSubRegistro linha = LinhaDeInsercao(FMembro, *FDados);
    const data::DataSet::Handler antes = FDados->AfterPost;
    // The line is taken inside the event because the dataset may stand on a fresh row once the
    // base save returns. The previous handler still runs. The lambda refers to locals of this
    // method, so it must be taken off before they go, even when the save throws.
    FDados->AfterPost = [this, &gravou, &linha, antes](data::DataSet &d) {
        gravou = true;
        linha = LinhaDeInsercao(FMembro, d);
        if (antes)
            antes(d);
    };
    // The last save's commit lost its answer: found stored now, the row is
    // not posted again, and the line of the row it stored is told.
    data::Connection *conexao = FDados->GetConnection();
    const bool incerta = conexao && conexao->CommitUnknown(this);
    {
        const auto restaurar = qScopeGuard([this, antes] { FDados->AfterPost = antes; });
        try {
            TfchBase::BtnOkClick(Sender);
        } catch (...) {
            // Kept only when this attempt is the one that made the outcome unknown. If it was
            // unknown already, the line of the earlier attempt stays, since that is the row the
            // commit may have stored.
            if (conexao && conexao->CommitUnknown(this) && !incerta)
                FLinhaIncerta = linha;
            throw;
        }
    }
    // No post happened now, and the earlier commit was in doubt but no longer is. The connection
    // needs no null test here, as incerta is true only when there is one.
    const bool achada = !gravou && incerta && !conexao->CommitUnknown(this);
    if (!gravou && !achada)
        return;
    repor.dismiss();
    const TLinhaSubRegistro &gravada = achada ? FLinhaIncerta : linha;
    // An edited row adds no insertion line, and neither does a kind whose line is empty, such as
    // SociosLucros.
    if (novo && !gravada.Vazia() && Cliente.Insercao)
        Cliente.Insercao(gravada.Rotulo, gravada.Codigo, gravada.Descricao);
    FLinhaIncerta = {};
    DepoisDeGravar();
}

void TfchSubRegistroCliente::FormClose()
{
    TfchBase::FormClose();
    // Puts an open client dataset back into editing if it is not there already; a null DM1 is
    // tolerated.
    if (data::Query *pessoas = DM1 ? DM1->zqPessoas : nullptr)
        if (pessoas->Active() && !pessoas->Editing())
            pessoas->Edit();
}

TDBEditEx *TfchSubRegistroCliente::NovoEdit(QFormLayout *f, const char *nome, const char *campo, const QString &rotulo)
{
    auto *e = new TDBEditEx(f->parentWidget());
    e->setObjectName(QString::fromLatin1(nome));
    e->SetDataSource(FOrigem);
    e->SetDataField(QString::fromLatin1(campo));
    f->addRow(rotulo, e);
    return e;
}

TDBDateEditEx *TfchSubRegistroCliente::NovaData(QFormLayout *f, const char *nome, const char *campo,
                                                const QString &rotulo)
{
    auto *e = new TDBDateEditEx(f->parentWidget());
    e->setObjectName(QString::fromLatin1(nome));
    e->SetDataSource(FOrigem);
    e->SetDataField(QString::fromLatin1(campo));
    f->addRow(rotulo, e);
    return e;
}

TDBButtonEditEx *TfchSubRegistroCliente::NovoSeletor(QFormLayout *f, const char *nome, const char *campo,
                                                     const QString &rotulo)
{
    auto *e = new TDBButtonEditEx(f->parentWidget());
    e->setObjectName(QString::fromLatin1(nome));
    e->SetDataSource(FOrigem);
    e->SetDataField(QString::fromLatin1(campo));
    e->SetReadOnlyEx(true);
    f->addRow(rotulo, e);
    return e;
}

TRadioGroupEx *TfchSubRegistroCliente::NovoStatus(QFormLayout *f, const QString &primeiro, const QString &segundo,
                                                  const char *campoData)
{
    auto *r = new TRadioGroupEx(f->parentWidget());
    r->setObjectName(QStringLiteral("rgStatus"));
    r->setTitle(QStringLiteral("Status"));
    r->AddItem(primeiro, 0);
    r->AddItem(segundo, 1);
    f->addRow(r);
    const QString campo = QString::fromLatin1(campoData);
    // Index 1 sets today's date and index 0 clears it, so the status is stored only as that date.
    // The flag keeps MostrarStatus from writing through this handler, and nothing is written while
    // the dataset is not being edited.
    connect(r, &TRadioGroupEx::Change, this, [this, r, campo] {
        if (FMostrandoStatus || !FDados->Editing())
            return;
        Proteger([&] {
            data::Field *d = Campo(campo);
            if (r->ItemIndex() == 1)
                d->SetValue(QDate::currentDate());
            else
                d->Clear();
            // Called after the date has changed, as the override in TfchSocios reads it to decide
            // whether to zero the capital.
            StatusAlterado();
        });
    });
    return r;
}

void TfchSubRegistroCliente::MostrarStatus(TRadioGroupEx *aStatus, const char *campoData)
{
    // Without the flag, showing a row removed last month could fire the change handler and replace
    // its date with today's.
    FMostrandoStatus = true;
    aStatus->SetItemIndex(Campo(QString::fromLatin1(campoData))->IsNull() ? 0 : 1);
    FMostrandoStatus = false;
}
