/*
 * Builds the shared datasets by joining declarative definitions with the table catalogue, then
 * handles their events at run time: keys and retries on posting, the check after a connect, and
 * the question to the operator when the connection drops. The constructor prepares the connection
 * before creating the queries that attach to it. A post goes through SetoresBeforePost and ends in
 * SetoresAfterPost or SetoresPostError, which share PrimaryViolationCount. The outcome of a lost
 * connection is remembered in two fields until control returns to the operator, so one action asks
 * only once.
 */
#include "UDM1.h"

#include "EsperaOperador.h"
#include "PendingWrites.h"
#include "UAtualizacao.h"
#include "UCatalogo.h"
#include "UDM1Calculos.h"
#include "UDM1Consultas.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UMensagem.h"
#include "URegistroClasses.h"
#include "UTabela.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>
#include <memory>

// Null outside the data module's lifetime, so code that can run earlier or later has to test it,
// as EscritasDoDM1 does.
TDM1 *DM1 = nullptr;

TParametrosInstalacao TParametrosInstalacao::Ler()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    TParametrosInstalacao p;
    p.Servidor = env.value(QStringLiteral("ESCRITORIO_DB_HOST"), QStringLiteral("localhost"));
    p.Banco = env.value(QStringLiteral("ESCRITORIO_DB_NAME"), QStringLiteral("larvanto"));
    p.Usuario = env.value(QStringLiteral("ESCRITORIO_DB_USER"));
    p.Senha = env.value(QStringLiteral("ESCRITORIO_DB_PASSWORD"));
    bool ok = false;
    const int porta = env.value(QStringLiteral("ESCRITORIO_DB_PORT")).toInt(&ok);
    // A missing, non-numeric, zero or negative port keeps the default: "abc" and "0" both leave
    // 3306, while "3307" is taken.
    if (ok && porta > 0)
        p.Porta = porta;
    return p;
}

namespace
{

// Column kinds of the catalogue, by table and lower-case column name.
using Catalogo = QHash<QString, QHash<QString, TCampo>>;

// Copies each column declaration, so the result does not depend on the table objects staying
// alive. Keys are lower case; the table names in a DefConsulta are looked up as written and
// therefore have to be lower case too.
Catalogo LerCatalogo()
{
    Catalogo c;
    for (const auto &t : TodasAsTabelas()) {
        auto &colunas = c[t->Nome.toLower()];
        for (const TCampo *campo : t->Campos)
            colunas.insert(campo->Nome.toLower(), *campo);
    }
    return c;
}

data::FieldType TipoDaColuna(const TCampo &c)
{
    switch (c.Tipo) {
    case TTipo::tpInteger:
        // An unsigned column reaches 4294967295, beyond the 2147483647 of a signed 32-bit integer,
        // hence the wider type.
        return c.SemSinal ? data::FieldType::LargeInt : data::FieldType::Integer;
    case TTipo::tpBigInt:
        return data::FieldType::LargeInt;
    case TTipo::tpSmallInt:
    case TTipo::tpTinyInt:
    case TTipo::tpBool:
        return data::FieldType::Integer;
    case TTipo::tpFloat:
        return data::FieldType::Float;
    case TTipo::tpDecimal:
        return data::FieldType::Bcd;
    case TTipo::tpString:
        return data::FieldType::String;
    case TTipo::tpText:
    case TTipo::tpMediumText:
        return data::FieldType::Memo;
    case TTipo::tpLogBlob:
        return data::FieldType::Blob;
    case TTipo::tpDate:
        return data::FieldType::Date;
    case TTipo::tpTime:
        return data::FieldType::Time;
    case TTipo::tpDateTime:
    case TTipo::tpTimeStampUp:
        return data::FieldType::DateTime;
    }
    return data::FieldType::String;
}

// Combines the flags and texts of the definition with a type from the catalogue. Tables are tried
// in the order the dataset lists them and the first one with the column decides, so with a column
// name present in two tables that order matters. A field found nowhere raises an error, which
// stops the construction of the data module.
data::FieldDef Definicao(const dm1::DefConsulta &q, const dm1::DefCampo &f, const Catalogo &cat)
{
    data::FieldDef d;
    d.Name = QString::fromUtf8(f.Nome);
    d.DisplayLabel = QString::fromUtf8(f.Rotulo);
    d.Visible = !(f.Flags & dm1::Oculto);
    d.Required = f.Flags & dm1::Obrigatorio;
    d.ReadOnly = f.Flags & dm1::SomenteLeitura;
    d.IsCurrency = f.Flags & dm1::Moeda;
    d.EditMask = QString::fromUtf8(f.Mascara);
    d.DisplayFormat = QString::fromUtf8(f.Formato);
    d.Kind = (f.Flags & dm1::Calculado) ? data::FieldKind::Calculated : data::FieldKind::Data;
    // A type given in the definition wins and needs no column, which lets a dataset have fields
    // that exist in no table.
    if (f.TipoProprio.T != data::FieldType::Unknown) {
        d.Type = f.TipoProprio.T;
        d.Size = f.TipoProprio.Tamanho;
        return d;
    }
    for (const QString &tabela : q.Tabelas) {
        const auto colunas = cat.constFind(tabela);
        if (colunas == cat.constEnd())
            continue;
        const auto campo = colunas->constFind(d.Name.toLower());
        if (campo == colunas->constEnd())
            continue;
        d.Type = TipoDaColuna(*campo);
        if (d.Type == data::FieldType::String)
            d.Size = campo->Tamanho;
        if (d.Type == data::FieldType::Bcd)
            d.Precision = campo->Decimais;
        return d;
    }
    throw std::logic_error(QStringLiteral("zq%1: campo %2 sem tipo").arg(QLatin1String(q.Nome), d.Name).toStdString());
}

// The default of a field's column in the first of the dataset's tables that has it.
QString ValorPadrao(const dm1::DefConsulta &q, const dm1::DefCampo &f, const Catalogo &cat)
{
    for (const QString &tabela : q.Tabelas) {
        const auto colunas = cat.constFind(tabela);
        if (colunas == cat.constEnd())
            continue;
        const auto campo = colunas->constFind(QString::fromUtf8(f.Nome).toLower());
        if (campo != colunas->constEnd())
            return campo->ValorPadrao;
    }
    // A type of its own does not help a field here: the default can come only from a real column.
    throw std::logic_error(
        QStringLiteral("zq%1: campo %2 sem coluna").arg(QLatin1String(q.Nome), QLatin1String(f.Nome)).toStdString());
}

// The key handed out by getId: the table's auto-increment key, else its only key column.
QString CampoChave(const QString &tabela, const Catalogo &cat)
{
    QString unica;
    int chaves = 0;
    // The hash gives the columns in no fixed order, and the result does not depend on it: an
    // auto-increment column wins whenever it is met, and a plain key counts only if it is the
    // single one. A key of two columns ends with chaves at 2 and gives an empty name, as does an
    // unknown table.
    for (const TCampo &c : cat.value(tabela)) {
        if (c.Obrigatoriedade == TObrigatoriedade::AutoInc)
            return c.Nome;
        if (c.ChavePrimaria) {
            unica = c.Nome;
            ++chaves;
        }
    }
    return chaves == 1 ? unica : QString();
}

// What the data module's connection holds uncommitted, for the watch over
// the program's waits for the operator.
ui::EscritaPendente EscritasDoDM1()
{
    // The watch may ask before the module is assigned to DM1 or after it is gone; it then hears
    // that nothing is pending.
    if (!DM1 || !DM1->FDConnection)
        return {};
    const data::PendingWrites p = data::Pending(*DM1->FDConnection);
    return {p.First, p.Last, p.Count, p.Serial};
}

} // namespace

TDM1::TDM1(QObject *parent) : QObject(parent)
{
    // The data module is the first thing the program makes.
    RegistrarClassesDeRegistro();
    setObjectName(QStringLiteral("DM1"));
    FDConnection = new data::Connection(this);
    FDConnection->setObjectName(QStringLiteral("FDConnection"));
    const TParametrosInstalacao p = TParametrosInstalacao::Ler();
    FDConnection->SetParam(QStringLiteral("Server"), p.Servidor);
    FDConnection->SetParam(QStringLiteral("Database"), p.Banco);
    FDConnection->SetParam(QStringLiteral("User_Name"), p.Usuario);
    FDConnection->SetParam(QStringLiteral("Password"), p.Senha);
    FDConnection->SetParam(QStringLiteral("Port"), QString::number(p.Porta));
    FDConnection->SetParam(QStringLiteral("DriverID"), QStringLiteral("MySQL"));
    // Both handlers are attached before any dataset exists, so whichever use opens the connection
    // first already passes through them.
    connect(FDConnection, &data::Connection::AfterConnect, this, &TDM1::FDConnectionAfterConnect);
    connect(FDConnection, &data::Connection::ConnectionLost, this, &TDM1::FDConnectionLost);
    CriarConsultas();
    // Nothing of this connection may wait uncommitted for the operator.
    ui::VigiarEscritas(EscritasDoDM1);
    // The next action asks about a lost server again.
    ui::AoVoltarAoOperador(this, [this] {
        FPerguntadoNaAcao = false;
        FFalhaDaReconexao.reset();
    });
}

TDM1::~TDM1()
{
    // Another instance may have taken the global pointer; only its own entry is cleared.
    if (DM1 == this)
        DM1 = nullptr;
}

// Works in two passes. The first creates every query with its source, fields and handlers; the
// second links details to masters, which has to wait because a master may come later in the list
// than its detail. Definitions are gathered by name, so of two with the same name the later one is
// used.
void TDM1::CriarConsultas()
{
    const Catalogo cat = LerCatalogo();
    QHash<QString, dm1::DefConsulta> defs;
    for (auto lista : {dm1::ConsultasCadastros(), dm1::ConsultasProcessos(), dm1::ConsultasProtocolos()})
        for (auto &d : lista)
            defs.insert(QString::fromUtf8(d.Nome), d);

    auto criar = [&](const char *nome, data::Query *&zq, data::DataSource *&ds) {
        const dm1::DefConsulta &d = defs.value(QString::fromUtf8(nome));
        // An unknown name yields a default-constructed definition, recognised by its null Nome. A
        // name added to DM1_CONSULTAS without a definition is thus reported at start-up.
        if (!d.Nome)
            throw std::logic_error(std::string("zq") + nome + ": sem definição");
        zq = new data::Query(this);
        zq->setObjectName(QStringLiteral("zq") + QString::fromUtf8(nome));
        zq->SetConnection(FDConnection);
        zq->SetSQL(d.Sql);
        zq->SetDefaultFieldsForUndeclared(false);
        ds = new data::DataSource(zq, this);
        ds->setObjectName(QStringLiteral("ds") + QString::fromUtf8(nome));
        for (const dm1::DefCampo &f : d.Campos) {
            data::Field *campo = zq->AddField(Definicao(d, f, cat));
            FCampos.insert(campo->Name().toLower(), campo);
        }
        if (d.Flags & dm1::Chave) {
            // Only the first listed table supplies the key. With no single key column, or with the
            // key not among the fields, no field is marked, but the post handlers are still
            // installed.
            const QString chave = CampoChave(d.Tabelas.value(0), cat);
            if (data::Field *k = chave.isEmpty() ? nullptr : zq->FindField(chave))
                k->SetAutoGenerateValue(true);
            zq->BeforePost = [this](data::DataSet &q) { SetoresBeforePost(q); };
            zq->AfterPost = [this](data::DataSet &q) { SetoresAfterPost(q); };
        }
        if (d.Flags & dm1::Repetir)
            zq->OnPostError = [this](data::DataSet &q, const std::exception &e, data::DataAction &a) {
                SetoresPostError(q, e, a);
            };
        // The fields that start a new row with their column's default.
        QList<std::pair<data::Field *, QString>> padroes;
        // Fields and defaults are resolved once, here. A flagged field without a column is
        // therefore reported during construction and not when the operator opens the first new
        // row.
        for (const dm1::DefCampo &f : d.Campos)
            if (f.Flags & dm1::PadraoDaColuna)
                padroes.append({zq->FieldByName(QString::fromUtf8(f.Nome)), ValorPadrao(d, f, cat)});
        if (!padroes.isEmpty())
            zq->OnNewRecord = [padroes](data::DataSet &) {
                for (const auto &[campo, valor] : padroes)
                    campo->SetValue(valor);
            };
        if (d.Flags & dm1::Calculos) {
            // The name is captured by value and the dataset comes in as an argument, so
            // ConsultaPropria can give this same handler to its copies and they calculate on their
            // own rows.
            const QString componente = zq->objectName();
            zq->OnCalcFields = [componente](data::DataSet &q) { dm1::Calcular(componente, q); };
        }
        FConsultas << zq;
        FPorNome.insert(zq->objectName().toLower(), zq);
        // Keeps the statement as defined, apart from the live query, whose text may change later;
        // ConsultaPropria starts from this one.
        FProjetos.insert(zq, {d.Sql, QString::fromUtf8(d.CamposMestre), QString::fromUtf8(d.IndiceDetalhe)});
    };
// For Pessoas this expands to criar("Pessoas", zqPessoas, dsPessoas), filling the two members by
// reference. The order of the macro list becomes the order of FConsultas.
#define DM1_CRIAR(N) criar(#N, zq##N, ds##N);
    DM1_CONSULTAS(DM1_CRIAR)
#undef DM1_CRIAR

    // Details follow their master's current record: through the parameter of
    // the master's key, or (without one) through the detail's index field.
    for (const auto &d : defs) {
        // An empty Mestre marks a dataset that follows none. The pointer is read without a test,
        // so a definition must not leave it null.
        if (!*d.Mestre)
            continue;
        data::Query *q = Consulta(QStringLiteral("zq") + QString::fromUtf8(d.Nome));
        auto *ds = findChild<data::DataSource *>(QStringLiteral("ds") + QString::fromUtf8(d.Mestre),
                                                 Qt::FindDirectChildrenOnly);
        if (!ds || !*d.CamposMestre)
            throw std::logic_error(std::string("zq") + d.Nome + ": mestre sem fonte ou sem campo");
        q->SetMasterSource(ds);
        q->SetMasterFields(QString::fromUtf8(d.CamposMestre));
        if (*d.IndiceDetalhe && !q->FindParam(QString::fromUtf8(d.CamposMestre)))
            q->SetDetailFields(QString::fromUtf8(d.IndiceDetalhe));
    }
}

data::Query *TDM1::Consulta(const QString &nome) const
{
    return FPorNome.value(nome.toLower());
}

data::Field *TDM1::Campo(const QString &nomeComponente) const
{
    return FCampos.value(nomeComponente.toLower());
}

// Takes the fields from the shared dataset and the statement from FProjetos. Apart from the
// calculation handler no events are copied: a row posted through the copy would get no generated
// key, no column defaults and no retry. An unknown name raises an error where Consulta gives null.
data::Query *TDM1::ConsultaPropria(const QString &Nome, QObject *Dono, data::DataSource *Mestre) const
{
    const data::Query *origem = Consulta(Nome);
    if (!origem)
        throw std::logic_error(Nome.toStdString() + ": sem definição");
    const TProjeto p = FProjetos.value(origem);
    auto *q = new data::Query(Dono);
    // Copies carry the shared dataset's name but are not entered in FPorNome, so Consulta still
    // finds the shared one.
    q->setObjectName(origem->objectName());
    q->SetConnection(FDConnection);
    q->SetSQL(p.Sql);
    q->SetDefaultFieldsForUndeclared(false);
    for (const auto &f : origem->Fields())
        q->AddField(f->Def());
    q->OnCalcFields = origem->OnCalcFields;
    if (Mestre) {
        q->SetMasterSource(Mestre);
        q->SetMasterFields(p.CamposMestre);
        if (!p.IndiceDetalhe.isEmpty() && !q->FindParam(p.CamposMestre))
            q->SetDetailFields(p.IndiceDetalhe);
    }
    return q;
}

void TDM1::SetoresBeforePost(data::DataSet &DataSet)
{
    if (auto *q = qobject_cast<data::Query *>(&DataSet))
        SetIdAutoInc(*q);
}

void TDM1::SetoresAfterPost(data::DataSet &)
{
    // A successful post ends the series of retries, so the next failing one starts with the full
    // allowance.
    PrimaryViolationCount = 0;
}

// Logs the failed row, then decides whether to try again. Setting Action to Retry is the only way
// it changes the outcome; on the other paths Action stays as the caller passed it and the error
// stands.
void TDM1::SetoresPostError(data::DataSet &DataSet, const std::exception &E, data::DataAction &Action)
{
    auto *q = qobject_cast<data::Query *>(&DataSet);
    const QString mensagem = MensagemErro(E);
    QString linha = (q ? GetNomeTabela(*q) : DataSet.Name()) + QStringLiteral(": ") + mensagem + QStringLiteral(": ");
    for (const auto &f : DataSet.Fields())
        linha += f->AsString() + QLatin1Char(',');
    try {
        GravarLog(linha, false,
                  QStringLiteral("PostError ") + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) +
                      QStringLiteral(".txt"));
    } catch (const std::exception &) {
        // The log is a help for support; a post goes on without it.
    }
    // Counts 0 to 3 pass this test, which allows four retries. The fifth failure in a row finds 4,
    // skips the block, and only resets the counter.
    if (PrimaryViolationCount <= 3) {
        ++PrimaryViolationCount;
        const auto *db = dynamic_cast<const data::DbError *>(&E);
        // A deadlock or lock wait undid the post (nothing else was pending:
        // a transaction with earlier writes refuses the retry itself). Only a
        // new row takes another key: an edited row's conflict reaches the
        // operator as it is.
        if (db && q && DataSet.State() == data::DataSetState::Insert &&
            (db->Code() == data::errors::DupEntry ||
             (data::errors::Conflict(db->Code()) && q->GetConnection() && !q->GetConnection()->TransactionLost()))) {
            const QString campo = GetCampoAutoInc(*q);
            // Without an auto-increment column there is no key to replace and the same row would
            // fail again, so control falls through to the reset below.
            if (!campo.isEmpty()) {
                // Two workstations that lost the same key ask for the next one at the
                // same moment and would collide again: a short random pause, growing
                // with each retry, lets one of them take it first.
                QThread::msleep(QRandomGenerator::global()->bounded(10u, 60u) * unsigned(PrimaryViolationCount));
                // Only the key is replaced; the other values the operator entered stay in the row
                // for the next try.
                q->FieldByName(campo)->SetAsLargeInt(GetProximoId(*q));
                Action = data::DataAction::Retry;
                return;
            }
        }
        // Any other error reaches the operator at once.
        PrimaryViolationCount = 0;
        return;
    }
    PrimaryViolationCount = 0;
}

// The flag is set first, so that code run by Encerrar already sees it. It is also what start-up
// code has to look at, since exit does nothing while no event loop is running.
void TDM1::PedirTermino()
{
    FTerminar = true;
    if (Encerrar)
        Encerrar();
    else
        QCoreApplication::exit(0);
}

void TDM1::FDConnectionAfterConnect()
{
    TAtualizador a;
    a.Conector = FDConnection;
    if (a.ChecaPermissaoConexao())
        return;
    ExibirMensagem(QStringLiteral("O Banco de dados está sendo atualizado por outra máquina por favor tente novamente "
                                  "mais tarde"),
                   QStringLiteral("Atualização do banco de dados"), ui::MbIconInformation);
    // Automatic reconnection is turned off before disconnecting, so that a dataset used while the
    // program is ending does not bring the connection back.
    FDConnection->SetAutoReconnect(false);
    FDConnection->Disconnect();
    ConexaoOK = false;
    PedirTermino();
}

void TDM1::FDConnectionLost()
{
    // If the connection is already up again, there is nothing to ask.
    if (FDConnection->Connected())
        return;
    if (FPerguntadoNaAcao) {
        // Each dataset the failed action reads again meets the same loss:
        // one question is enough, the operator's answer stands for the action.
        FDConnection->CancelReconnect();
        // After a failed "Repetir" the stored error is raised again, so later datasets of the
        // action fail with the same text as the first. After Cancelar nothing is stored and
        // cancelling the reconnection is enough.
        if (FFalhaDaReconexao)
            throw *FFalhaDaReconexao;
        return;
    }
    const ui::PromptButton r =
        ExibirMensagem(QStringLiteral("Não foi possivel conectar com o servidor, verifique a sua conexão e "
                                      "tente novamente.\r\rRepetir:  Reconectar\rCancelar: Finalizar Aplicação"),
                       QStringLiteral("CONEXÃO PERDIDA"), ui::MbRetryCancel | ui::MbIconInformation);
    if (r == ui::IdRetry) {
        try {
            // A successful connect also runs FDConnectionAfterConnect, so an update in progress on
            // another machine can still end the program here. The two remembered fields stay unset
            // on success, and a further loss in the same action asks again.
            FDConnection->Connect();
        } catch (const data::DbError &e) {
            // Both fields have to be set before the rethrow, because the next dataset that meets
            // the loss enters this handler anew and decides by them.
            FPerguntadoNaAcao = true;
            FFalhaDaReconexao = e;
            throw;
        }
        return;
    }
    // Cancel ends the operation: the statement fails and no reconnection follows.
    FPerguntadoNaAcao = true;
    FDConnection->CancelReconnect();
    ExibirMensagem(QStringLiteral("Aguarde aplicação ser finalizada"), QStringLiteral("Finalizando"),
                   ui::MbIconInformation);
    PedirTermino();
}

void TDM1::CriaUpdateSQL()
{
    AtualizaStatus(QStringLiteral("Carregando Componentes"));
    // Widths only grow: a label of 14 characters raises a width of 10 to 14 and leaves 20 alone,
    // so a second run changes nothing.
    for (data::Query *q : FConsultas)
        for (const auto &f : q->Fields())
            if (f->Visible() && f->DisplayWidth() < f->DisplayLabel().size())
                f->SetDisplayWidth(int(f->DisplayLabel().size()));
}
