// The client record's checks and save, the store before a sub-record is
// added, and leaving without saving.
#include "UfchPessoas.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "FieldLink.h"
#include "LegendaDoFormulario.h"
#include "Prompt.h"
#include "Query.h"
#include "Transaction.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UMensagem.h"
#include "UString.h"
#include "UValidacao.h"
#include "UlstPessoas.h"
#include "uComunicados.h"
#include "uHelpers.h"

#include <QDate>
#include <QScopeGuard>
#include <utility>

namespace
{

QString Codigo(const TComboBoxEx2 *aCombo)
{
    return aCombo->ItemIndex() < 0 ? QString() : ExtrairCodigo(aCombo->currentText());
}

bool Verdadeiro(const QVariant &aValor)
{
    const QString t = aValor.toString().trimmed().toUpper();
    return t == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("T") ||
           t == QLatin1String("S") || t == QLatin1String("SIM");
}

// The edited person read by its key, whatever filter the list it was opened
// from holds: a client another workstation took out of that filter (made
// inactive, say) is still stored and gets this operator's changes.
bool LerPeloCodigo(data::Query &aPessoas, const TValoresRegistro &aLidos)
{
    const QVariant id = aLidos.value(QStringLiteral("idPessoa"));
    return id.isValid() && LerComFiltro(aPessoas, CondicaoDaPessoa(id.toLongLong()));
}

// The row back in insert or edit after a failed save: a detail that cannot
// follow it now (the server away) follows at its next move, and what was
// typed still goes back.
void Editar(data::Query &aDados, bool aNovo)
{
    try {
        if (aNovo)
            aDados.Append();
        else
            aDados.Edit();
    } catch (const data::DbError &e) {
        if (!aDados.Editing() ||
            !(data::Connection::IsConnectionLost(e.Code()) || data::errors::ServerUnreachable(e.Code())))
            throw;
    }
}

const QString &Prefixo()
{
    static const QString texto = QStringLiteral("fchPessoa.Salvar");
    return texto;
}

} // namespace

void TfchPessoas::BtnOkClick(QObject *Sender)
{
    if (!PodeAgir(Sender) || !FDQMestre || !NaPropriaLinha())
        return;
    // Asked before the checks: a client its last save stored would meet
    // itself as a repeated CPF/CNPJ.
    if (!ConferirGravacaoIncerta() && (!Validar() || !Gravar()))
        return;
    State = data::DataSetState::Browse;
    Sair();
}

void TfchPessoas::BtnCancelClick(QObject *)
{
    // A new person stored by a sub-record is being edited like any stored
    // one: what was typed since goes only on "Sim". Leaving then asks, on the
    // way out, whether to remove what the sub-records stored.
    if (FDQMestre && FDQMestre->State() != data::DataSetState::Insert &&
        ExibirMensagem(QStringLiteral("Deseja sair sem salvar as alterações?"), Caption(),
                       ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    Sair();
}

bool TfchPessoas::Validar()
{
    GravarControles();
    data::Query &p = *FDQMestre;
    auto campo = [&p](const char *nome) { return p.FieldByName(QString::fromLatin1(nome)); };
    auto erro = [this](const QString &texto, QWidget *foco) {
        ExibirMensagem(texto, Caption(), ui::MbIconError);
        TControleHelper::SetFocusSeguro(foco);
        return false;
    };
    if (campo("razaoSocial")->AsString().trimmed().isEmpty())
        return erro(QStringLiteral("Informe a Razão Social do Cliente"), edtRazaoSocial);
    const QString tipo = campo("tipo")->AsString();
    const QString documento = campo("cpfCnpj")->AsString();
    bool valido = false;
    if (tipo == QLatin1String("J")) {
        valido = ValidaCNPJ(documento);
        if (!ValidaIE(campo("rgIe")->AsString(), campo("uf")->AsString()))
            return erro(QStringLiteral("IE Inválido."), edtRgIe);
    } else if (tipo == QLatin1String("F") || tipo == QLatin1String("C") || tipo == QLatin1String("D")) {
        valido = ValidaCPF(documento);
    }
    if (!valido)
        return erro(QStringLiteral("CPF/CNPJ inválido"), DBEditEx3);
    if (Verdadeiro(GetConfig(QStringLiteral("InfoGeral"), QStringLiteral("BloquearCpfCnpjRepetido"), false,
                             *DM1->FDConnection)) &&
        VerificaCpfCnpjRepetido())
        return erro(QStringLiteral("CPF/CNPJ já Cadastrado."), DBEditEx3);
    if (Codigo(cbStatus) == QLatin1String("D") && campo("dtSaida")->IsNull())
        campo("dtSaida")->SetValue(QDate::currentDate());
    if (p.State() == data::DataSetState::Insert)
        campo("dtEntrada")->SetValue(QDate::currentDate());
    GravaComboBox();
    return true;
}

bool TfchPessoas::VerificaCpfCnpjRepetido()
{
    const QString documento = FDQMestre->FieldByName(QStringLiteral("cpfCnpj"))->AsString();
    const QString tipo = FDQMestre->FieldByName(QStringLiteral("tipo"))->AsString();
    if (documento.isEmpty() || tipo == QLatin1String("C") || tipo == QLatin1String("D"))
        return false;
    data::Connection &c = *DM1->FDConnection;
    QString sql = QStringLiteral("SELECT COUNT(*) AS qtde FROM pessoas WHERE (1=1)");
    // A person not yet stored has no id and is compared with everyone.
    const QVariant id = FDQMestre->FieldByName(QStringLiteral("idPessoa"))->Value();
    if (id.isValid())
        sql += QStringLiteral("  AND idPessoa <> %1").arg(id.toLongLong());
    sql += QStringLiteral("  AND cpfCnpj = ") + c.Quote(documento);
    return c.Scalar(sql).toLongLong() > 0;
}

QList<TfchPessoas::TCodigoDoCombo> TfchPessoas::CodigosDosCombos() const
{
    const auto codigoOuNulo = [](const TComboBoxEx2 *c) {
        return c->ItemIndex() <= 0 ? QVariant() : QVariant(ExtrairCodigo(c->currentText()));
    };
    const qint64 classificacao = Codigo(cbClassificacao).toLongLong();
    return {
        {QStringLiteral("estadoCivil"), cbEstadoCivil, Codigo(cbEstadoCivil)},
        {QStringLiteral("status"), cbStatus, Codigo(cbStatus)},
        {QStringLiteral("idClassificacao"), cbClassificacao, classificacao > 0 ? QVariant(classificacao) : QVariant()},
        {QStringLiteral("idFaixaPreco"), cbFaixaPreco, codigoOuNulo(cbFaixaPreco)},
        {QStringLiteral("idRegimeFiscalFederal"), cbRegimeFederal, codigoOuNulo(cbRegimeFederal)},
        {QStringLiteral("idRegimeFiscalEstadual"), cbRegimeEstadual, codigoOuNulo(cbRegimeEstadual)},
        {QStringLiteral("idRegimeFiscalMunicipal"), cbRegimeMunicipal, codigoOuNulo(cbRegimeMunicipal)},
        {QStringLiteral("idRegimeFiscalPessoal"), cbRegimePessoal, codigoOuNulo(cbRegimePessoal)},
        {QStringLiteral("grauRisco"), cbGrauRisco, codigoOuNulo(cbGrauRisco)},
    };
}

void TfchPessoas::GravaComboBox()
{
    try {
        for (const TCodigoDoCombo &c : CodigosDosCombos())
            FDQMestre->FieldByName(c.Campo)->SetValue(c.Valor);
    } catch (const std::exception &e) {
        throw std::runtime_error((QStringLiteral("UfchPessoas.GravaComboBox") + MensagemErro(e)).toStdString());
    }
}

TValoresRegistro TfchPessoas::ValoresNaFicha() const
{
    TValoresRegistro v = ValoresDoRegistro(*FDQMestre);
    for (const TCodigoDoCombo &c : CodigosDosCombos()) {
        // An empty code and NULL store alike.
        const QVariant codigo = c.Valor.toString().isEmpty() ? QVariant() : c.Valor;
        const QVariant campo = v.value(c.Campo).toString().isEmpty() ? QVariant() : v.value(c.Campo);
        if (!ValoresIguais(codigo, campo))
            v.insert(c.Campo, c.Valor);
    }
    return v;
}

namespace
{

// The control of this form that shows the field (null when none does).
const QWidget *ControleDoCampo(const QWidget *aForm, const data::Field &aCampo, const data::FieldLink **aLink = nullptr)
{
    for (const data::FieldLink *l : aForm->findChildren<data::FieldLink *>()) {
        if (l->GetDataSet() != aCampo.Owner() || l->FieldName().compare(aCampo.FieldName(), Qt::CaseInsensitive) != 0)
            continue;
        for (const QObject *o = l->parent(); o; o = o->parent())
            if (o->isWidgetType()) {
                if (aLink)
                    *aLink = l;
                return static_cast<const QWidget *>(o);
            }
    }
    return nullptr;
}

} // namespace

QString TfchPessoas::RotuloNaFicha(const data::Field &aCampo) const
{
    const QWidget *controle = ControleDoCampo(this, aCampo);
    for (const TCodigoDoCombo &c : CodigosDosCombos())
        if (!controle && c.Campo.compare(aCampo.FieldName(), Qt::CaseInsensitive) == 0)
            controle = c.Combo;
    const QString rotulo = controle ? RotuloNoFormulario(controle) : QString();
    return rotulo.isEmpty() ? aCampo.DisplayLabel() : rotulo;
}

bool TfchPessoas::DigitadoNoControle(const data::Field &aCampo) const
{
    const data::FieldLink *link = nullptr;
    return ControleDoCampo(this, aCampo, &link) && link->Modified();
}

void TfchPessoas::Instantaneo(const QList<data::Query *> &aDados)
{
    FAntesDeGravar = std::make_unique<TInstantaneo>();
    for (data::Query *q : aDados)
        FAntesDeGravar->Registros.append({q, q->State(), ValoresDoRegistro(*q), ValoresLidos(*q)});
    FAntesDeGravar->Linhas = ComunicadoBLL->Mensagem();
}

void TfchPessoas::Desfazer(const std::exception &e)
{
    try {
        DM1->FDConnection->Rollback();
    } catch (const std::exception &) {
        // The connection is gone; the server has dropped the transaction with it.
    }
    const QStringList ambos = Restaurar();
    // A lost link says what became of the save and what to do next.
    const bool incerto = DM1->FDConnection->CommitUnknown(this);
    // Later typing is told apart from what the failed action sent.
    if (incerto)
        FDigitadoIncerto = ValoresNaFicha();
    const QString mais = ComplementoDaRecusa(e, incerto);
    if (const auto *db = dynamic_cast<const data::DbError *>(&e); db && !mais.isEmpty())
        LancarRecusa(data::DbError(db->Code(), db->Message() + mais), Prefixo(), ambos);
    LancarRecusa(e, Prefixo(), ambos);
}

void TfchPessoas::GuardarGravacaoIncerta(TAcaoIncerta aAcao, const TValoresRegistro &aPostado)
{
    if (!DM1->FDConnection->CommitUnknown(this))
        return;
    FAcaoIncerta = aAcao;
    FPostadoIncerto = aPostado;
}

bool TfchPessoas::ConferirGravacaoIncerta()
{
    const auto resultado = ConferirGravacao(*DM1->FDConnection, this, Prefixo());
    if (!resultado) {
        FAcaoIncerta = TAcaoIncerta::Nenhuma;
        FDigitadoIncerto.clear();
        return false;
    }
    const TAcaoIncerta acao = std::exchange(FAcaoIncerta, TAcaoIncerta::Nenhuma);
    const TValoresRegistro postado = std::exchange(FPostadoIncerto, {});
    const TValoresRegistro deixado = std::exchange(FDigitadoIncerto, {});
    const bool gravado = *resultado == data::Connection::CommitOutcome::Stored;
    const QVariant id = postado.value(QStringLiteral("idPessoa"));
    if (gravado && acao == TAcaoIncerta::Salvar) {
        // The whole save is stored: the record shows it, and nothing is sent
        // again. What was typed after it is named, not stored.
        const TValoresRegistro agora = ValoresNaFicha();
        QStringList depois;
        for (const auto &f : FDQMestre->Fields()) {
            const QString nome = f->FieldName();
            if (f->Kind() != data::FieldKind::Data || f->ReadOnly() || f->InKey())
                continue;
            if (DigitadoNoControle(*f) ||
                (deixado.contains(nome) && !ValoresIguais(agora.value(nome), deixado.value(nome))))
                depois << RotuloNaFicha(*f);
        }
        depois.removeDuplicates();
        if (!depois.isEmpty())
            ExibirMensagem(QStringLiteral("A gravação anterior desta ficha foi concluída. O que foi digitado depois "
                                          "dela não foi gravado; abra o cadastro de novo para alterar:\r") +
                               depois.join(QLatin1Char('\r')),
                           Caption(), ui::MbIconWarning);
        bAlvaraAlt = false;
        const auto alvaras = qScopeGuard([this] { bAlvaraAlt = true; });
        for (data::Query *q : {DM1->zqAlvaraBombeiro, DM1->zqAlvaraVigilancia, DM1->zqAlvaraAMA, DM1->zqAlvaraSEMACE,
                               DM1->zqAlvaraIBAMA, DM1->zqAlvaraPrefeitura, FDQMestre})
            if (q->Editing())
                q->Cancel();
        ComunicadoBLL->ClearMensagem();
        try {
            FDQMestre->Refresh();
            if (id.isValid())
                FDQMestre->Locate(QStringLiteral("idPessoa"), id);
        } catch (const std::exception &) {
            // Stored all the same: the list reads it again when it can.
        }
        return true;
    }
    // What is typed now goes over the row as stored now: the row this
    // record's store put there, or the one it did not change.
    Instantaneo({FDQMestre, DM1->zqAlvaraBombeiro, DM1->zqAlvaraVigilancia, DM1->zqAlvaraAMA, DM1->zqAlvaraSEMACE,
                 DM1->zqAlvaraIBAMA, DM1->zqAlvaraPrefeitura});
    if (gravado) {
        for (TInstantaneo::Registro &r : FAntesDeGravar->Registros)
            if (r.Dados == FDQMestre) {
                r.Estado = data::DataSetState::Edit;
                r.Lidos = postado;
                r.Valores.insert(QStringLiteral("idPessoa"), id);
            }
        if (FNovo && !FGravadoAntes) {
            FGravadoAntes = true;
            FValoresIniciais = postado;
        }
    }
    FDQMestre->Cancel();
    const QStringList ambos = Restaurar();
    if (!ambos.isEmpty())
        LancarRecusa(data::DbError(data::errors::Deadlock,
                                   gravado ? QStringLiteral("A gravação anterior desta ficha foi concluída.")
                                           : QStringLiteral("A gravação anterior desta ficha não foi concluída.")),
                     Prefixo(), ambos);
    if (gravado)
        GuardarPropriaLinha();
    return false;
}

bool TfchPessoas::Gravar()
{
    data::Connection &c = *DM1->FDConnection;
    Instantaneo({FDQMestre, DM1->zqAlvaraBombeiro, DM1->zqAlvaraVigilancia, DM1->zqAlvaraAMA, DM1->zqAlvaraSEMACE,
                 DM1->zqAlvaraIBAMA, DM1->zqAlvaraPrefeitura});
    const bool existente = !FValoresIniciais.isEmpty();
    TValoresRegistro postado;
    try {
        // The notice lines compare with the row as it was when this record
        // began to track it, so changes stored meanwhile are not lost.
        if (existente)
            RegistrarAlteracoes(*FDQMestre, FValoresIniciais);
        if (!sttSalvar(*FDQMestre)) {
            c.Rollback();
            Restaurar();
            return false;
        }
        postado = ValoresDoRegistro(*FDQMestre);
        bAlvaraAlt = false;
        GravaAlvaras();
        if (existente)
            ComunicadoBLL->CriarPorCliente(FDQMestre->FieldByName(QStringLiteral("idPessoa"))->AsInteger(),
                                           FDQMestre->FieldByName(QStringLiteral("razaoSocial"))->AsString());
        else
            ComunicadoBLL->ClearMensagem();
        c.Commit(this);
    } catch (const std::exception &e) {
        GuardarGravacaoIncerta(TAcaoIncerta::Salvar, postado);
        Desfazer(e);
    }
    FAntesDeGravar.reset();
    return true;
}

QStringList TfchPessoas::Restaurar()
{
    QStringList ambos;
    if (!FAntesDeGravar)
        return ambos;
    bAlvaraAlt = false;
    bool mestre = false, alvaras = false;
    for (const TInstantaneo::Registro &r : FAntesDeGravar->Registros) {
        data::Query *q = r.Dados;
        const QString alvara = LegendaDoAlvara(q);
        alvaras = alvaras || !alvara.isEmpty();
        if (r.Estado != data::DataSetState::Edit && r.Estado != data::DataSetState::Insert)
            continue;
        // A stored permit the save did not reach is read again as well: what
        // another workstation stored there shows, and a field both changed is
        // named; so is a row whose own post met another workstation's change
        // of the same field, so that the next save compares with what is
        // stored now. Any other row still in edit lost nothing.
        if (q->Editing()) {
            const bool recusado = q->TakeEditConflict();
            if ((alvara.isEmpty() && !recusado) || r.Estado != data::DataSetState::Edit)
                continue;
            q->Cancel();
        }
        // The row was posted and the transaction then rolled back: read the
        // stored rows again and put back over them what this operator changed.
        bool lido = true;
        try {
            q->Refresh();
        } catch (const std::exception &) {
            // Read again later; the typed values are what matters now.
            lido = false;
        }
        bool removido = false;
        if (r.Estado == data::DataSetState::Insert) {
            Editar(*q, true);
        } else if (lido && !VoltarAoRegistro(*q, r.Lidos) && (q != FDQMestre || !LerPeloCodigo(*q, r.Lidos))) {
            // Another workstation removed the row: the reading fell on a
            // neighbour, which must not take this operator's changes.
            if (q == FDQMestre)
                FecharRemovido();
            // A permit alone is stored again, as a new one, with all that was typed.
            removido = true;
            Editar(*q, true);
        } else {
            Editar(*q, false);
        }
        // Six permit rows of one table: a line says which permit.
        const TReposicao reposto = ReporAlteracoes(*q, removido ? TValoresRegistro() : r.Lidos, r.Valores, alvara);
        ambos << reposto.Ambos;
        if (q == FDQMestre) {
            mestre = true;
            // What another workstation stored is its news, not this operator's.
            if (!FValoresIniciais.isEmpty())
                for (auto v = reposto.DaOutraEstacao.cbegin(); v != reposto.DaOutraEstacao.cend(); ++v)
                    FValoresIniciais.insert(v.key(), v.value());
        }
    }
    // The combos write their codes into the row at the next save.
    if (mestre)
        CombosDoRegistro();
    if (alvaras && AlvarasCliente) {
        try {
            ReporAlvaras();
        } catch (const std::exception &) {
            // Not read again: the lists stay as typed, and the next save
            // still changes only what this operator changed.
        }
    }
    ComunicadoBLL->ClearMensagem();
    for (const QString &l : FAntesDeGravar->Linhas)
        ComunicadoBLL->AddMensagem(l);
    FAntesDeGravar.reset();
    bAlvaraAlt = true;
    return ambos;
}

void TfchPessoas::FecharRemovido()
{
    // Its news belongs to no client now.
    ComunicadoBLL->ClearMensagem();
    State = data::DataSetState::Browse;
    close();
    throw TRegistroRemovido();
}

bool TfchPessoas::GravarParaSubRegistro()
{
    // A sub-record refers to the person under the cursor: it must be this form's.
    if (!NaPropriaLinha())
        return false;
    if (ConferirGravacaoIncerta()) {
        // The record's own save was stored meanwhile: it is done.
        State = data::DataSetState::Browse;
        Sair();
        return false;
    }
    if (!FDQMestre->Editing())
        return true;
    if (!ConferirAntesDeGravar())
        return false;
    data::Connection &c = *DM1->FDConnection;
    Instantaneo({FDQMestre});
    TValoresRegistro postado;
    try {
        if (!sttSalvar(*FDQMestre)) {
            c.Rollback();
            Restaurar();
            return false;
        }
        postado = ValoresDoRegistro(*FDQMestre);
        c.Commit(this);
    } catch (const std::exception &e) {
        GuardarGravacaoIncerta(TAcaoIncerta::SubRegistro, postado);
        Desfazer(e);
    }
    FAntesDeGravar.reset();
    if (FNovo && !FGravadoAntes) {
        // From now on the person exists: later changes are told as changes.
        FGravadoAntes = true;
        FValoresIniciais = ValoresDoRegistro(*FDQMestre);
    }
    GuardarPropriaLinha();
    FDQMestre->Edit();
    return true;
}

void TfchPessoas::AbandonarEdicao()
{
    if (!FDQMestre || State == data::DataSetState::Browse)
        return;
    if (FNovo && FGravadoAntes) {
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        if (PerguntarRemocao())
            DescartarNovoCliente();
    } else if (!FNovo) {
        if (FDQMestre->Editing())
            FDQMestre->Cancel();
        // Sub-records are stored as they are saved: their news goes out even
        // when the record itself is left unsaved.
        RegistrarAlteracoes(*FDQMestre, FValoresIniciais);
        if (!ComunicadoBLL->Mensagem().isEmpty()) {
            data::Connection &c = *DM1->FDConnection;
            try {
                ComunicadoBLL->CriarPorCliente(FDQMestre->FieldByName(QStringLiteral("idPessoa"))->AsInteger(),
                                               FDQMestre->FieldByName(QStringLiteral("razaoSocial"))->AsString());
                c.Commit(this);
            } catch (const std::exception &e) {
                const bool incerto = c.CommitUnknown(this);
                // The window goes: nobody is left to ask about it later.
                c.ForgetCommit(this);
                try {
                    c.Rollback();
                } catch (const std::exception &) {
                    // The session is gone, and its transaction with it.
                }
                ComunicadoBLL->ClearMensagem();
                throw std::runtime_error(
                    ((incerto ? QStringLiteral("Não se sabe se os avisos das alterações deste cliente chegaram aos "
                                               "seus responsáveis.\r")
                              : QStringLiteral("Os avisos das alterações deste cliente não foram enviados aos seus "
                                               "responsáveis.\r")) +
                     MensagemErro(e))
                        .toStdString());
            }
        }
    }
    ComunicadoBLL->ClearMensagem();
}

namespace
{

// What a new person's sub-record saves store, with the column that names the
// person and how the question calls its rows (one, several).
struct TSubRegistroGravado {
    const char *Tabela;
    const char *Coluna;
    const char *Um;
    const char *Varios;
};

const TSubRegistroGravado SubRegistrosGravados[] = {
    {"socios", "idEmpresa", "sócio", "sócios"},
    {"socios_lucros", "idEmpresa", "divisão de lucro", "divisões de lucro"},
    {"cnaes_por_pessoa", "idPessoa", "CNAE", "CNAEs"},
    {"ecfs", "idPessoa", "impressora fiscal", "impressoras fiscais"},
    {"laudo_paf_ecfs", "idPessoa", "laudo de impressora fiscal", "laudos de impressora fiscal"},
    {"senhas", "idPessoa", "senha", "senhas"},
    {"setores_por_pessoa", "idPessoa", "setor", "setores"},
    {"aditivos", "idEmpresa", "aditivo", "aditivos"},
    {"impostos_por_pessoa", "idPessoa", "imposto", "impostos"},
    {"obrigacoes_por_pessoa", "idPessoa", "obrigação", "obrigações"},
    {"documentos", "idEmpresa", "documento", "documentos"},
    {"alvaras", "idPessoa", "alvará", "alvarás"},
};

// "a", "a e b", "a, b e c".
QString Enumerar(const QStringList &aItens)
{
    if (aItens.size() < 2)
        return aItens.join(QString());
    return aItens.mid(0, aItens.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + aItens.last();
}

} // namespace

bool TfchPessoas::PerguntarRemocao()
{
    const qint64 id = FDQMestre->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt();
    data::Connection &c = *DM1->FDConnection;
    QStringList gravados;
    for (const TSubRegistroGravado &s : SubRegistrosGravados) {
        const qint64 n = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                      .arg(QLatin1String(s.Tabela), QLatin1String(s.Coluna))
                                      .arg(id))
                             .toLongLong();
        if (n > 0)
            gravados << QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? s.Um : s.Varios);
    }
    // One pass over the text: a "%1" typed in the name stays as typed.
    QString texto = QStringLiteral("O cadastro de \"%1\" (código %2) já está gravado")
                        .arg(FDQMestre->FieldByName(QStringLiteral("razaoSocial"))->AsString(), QString::number(id));
    if (!gravados.isEmpty())
        texto += QStringLiteral(", com o que foi salvo nesta ficha: ") + Enumerar(gravados);
    texto += QStringLiteral(".\rDeseja remover o cadastro e tudo o que foi gravado com ele?\r"
                            "Escolha \"Não\" para mantê-lo gravado.");
    return ExibirMensagem(texto, Caption(), ui::MbYesNo | ui::MbIconQuestion | ui::MbDefButton2) == ui::IdYes;
}

void TfchPessoas::DescartarNovoCliente()
{
    const qint64 id = FDQMestre->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt();
    if (FDQMestre->Editing())
        FDQMestre->Cancel();
    data::Connection &c = *DM1->FDConnection;
    try {
        data::Transaction transacao(c);
        c.Exec(QStringLiteral("DELETE ap FROM alvaras_pendencias ap JOIN alvaras a ON a.idAlvara = ap.idAlvara "
                              "WHERE a.idPessoa = %1")
                   .arg(id));
        for (const TSubRegistroGravado &s : SubRegistrosGravados)
            c.Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
                       .arg(QLatin1String(s.Tabela), QLatin1String(s.Coluna))
                       .arg(id));
        c.Exec(QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(id));
        transacao.Commit();
    } catch (const std::exception &e) {
        throw std::runtime_error(
            (QStringLiteral("O cadastro não foi removido; nada do que foi gravado mudou.\r") + MensagemErro(e))
                .toStdString());
    }
    FDQMestre->Refresh();
}
