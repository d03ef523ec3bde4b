/*
 * Shows a pick list over the caller's SELECT and narrows it as the operator types. Keys pressed on
 * the grid pass through eventFilter and Digitar into edtConsulta and restart Timer1; the timer,
 * Enter or F3 then calls Pesquisar, which has MontarSQL fill in the statement, opens it and
 * applies the field settings again. fSQL keeps the caller's text with its markers, because the
 * query's own SQL is overwritten by each search; it must be set before SetFiltro, Open or the
 * first show. A TConsulta object owned by the owner window carries the text and position from one
 * dialog to the next.
 */
#include "UlstAuxiliar.h"

#include "CheckBoxEx.h"
#include "Connection.h"
#include "Cores.h"
#include "DBMemoEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "EditEx.h"
#include "Field.h"
#include "Prompt.h"
#include "Query.h"
#include "TextoBusca.h"
#include "UAplicacao.h"
#include "UConexaoAuxiliar.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMensagem.h"
#include "UString.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

// Stands in a pattern wherever a condition should find no row.
const QString TlstAuxiliar::Sentinela = QStringLiteral("~#~nenhum~#~");

namespace
{

// The group name as used in the stored settings: reading and writing must keep this exact
// spelling, or choices already saved are no longer found.
const QString GrupoConsultas = QStringLiteral("Concultas");

// The typed text as a LIKE pattern that matches its own characters: the
// pattern's escape character, "%" and "_" are escaped.
QString LiteralLike(const QString &texto)
{
    QString s;
    s.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        // For example, "10%_a" becomes "10\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            s += QLatin1Char('\\');
        s += c;
    }
    return s;
}

// Decides whether a search goes to the ID columns. Empty text gives false, and so do "12.5" and
// "-3". isDigit accepts decimal digits of any script, not only 0 to 9.
bool SoDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

// Substring test that ignores case: column "Nome" is found in "c.nome LIKE '%%'", and also inside
// a longer word. An empty column list gives false.
bool LinhaCita(const QString &linha, const QStringList &colunas)
{
    const QString maiuscula = linha.toUpper();
    for (const QString &c : colunas)
        if (maiuscula.contains(c.toUpper()))
            return true;
    return false;
}

} // namespace

TlstAuxiliar::TlstAuxiliar(QWidget *AOwner, data::Connection *Conexao, bool TelaCheia)
    : QDialog(AOwner), FTelaCheia(TelaCheia), FDono(AOwner)
{
    setObjectName(QStringLiteral("lstAuxiliar"));
    setWindowTitle(QStringLiteral("Lista Auxiliar"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(13);
    setFont(fonte);
    resize(640, 420);

    zrqAuxiliar = new data::Query(this);
    zrqAuxiliar->setObjectName(QStringLiteral("zrqAuxiliar"));
    zrqAuxiliar->SetConnection(Conexao);
    dsrAuxiliar = new data::DataSource(zrqAuxiliar, this);
    dsrAuxiliar->setObjectName(QStringLiteral("dsrAuxiliar"));
    dsrAuxiliar->SetAutoEdit(false);

    grdAuxiliar = new TGradeDados(this);
    grdAuxiliar->setObjectName(QStringLiteral("grdAuxiliarDBTableView1"));
    grdAuxiliar->SetDataSource(dsrAuxiliar);
    grdAuxiliar->installEventFilter(this);
    edtConsulta = new TEditEx(this);
    edtConsulta->setObjectName(QStringLiteral("edtConsulta"));
    QFont grande = fonte;
    grande.setPixelSize(15);
    edtConsulta->setFont(grande);
    // The box never takes the focus; its text is written by Digitar and F3. Being disabled, it
    // draws with the Disabled colours, which is why the blue is set in that group.
    edtConsulta->setEnabled(false);
    QPalette azul = edtConsulta->palette();
    azul.setColor(QPalette::Disabled, QPalette::Text, Qt::blue);
    edtConsulta->setPalette(azul);
    DBMemo = new TDBMemoEx(this);
    DBMemo->setObjectName(QStringLiteral("DBMemo"));
    DBMemo->SetDataSource(dsrAuxiliar);
    DBMemo->hide();
    cbConsulta = new TCheckBoxEx(QStringLiteral("Armazenar Consulta"), this);
    cbConsulta->setObjectName(QStringLiteral("cbConsulta"));
    BtnOk = new QPushButton(QStringLiteral("Ok e Sair"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton *b : {BtnOk, BtnCancel}) {
        // An auto-default button of a QDialog would react to Enter by itself, while here
        // FormKeyDown decides whether Enter searches or accepts.
        b->setAutoDefault(false);
        b->setFixedSize(90, 29);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1500);
    // One shot, restarted by each key: the search runs 1.5 seconds after the last one.
    Timer1->setSingleShot(true);

    auto *barra = new QHBoxLayout;
    barra->addWidget(cbConsulta);
    barra->addStretch(1);
    barra->addWidget(BtnOk);
    barra->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdAuxiliar, 1);
    layout->addWidget(edtConsulta);
    layout->addLayout(barra);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        // done refuses to close while the timer runs, so it has to stop before reject.
        Timer1->stop();
        reject();
    });
    connect(Timer1, &QTimer::timeout, this, [this] { Proteger([this] { Pesquisar(false, false); }); });
    connect(cbConsulta, &QCheckBox::clicked, this, &TlstAuxiliar::cbConsultaClick);
    connect(grdAuxiliar, &QAbstractItemView::doubleClicked, this, [this] { BtnOk->click(); });
    connect(grdAuxiliar, &TGradeDados::ColunaClicada, this, [this](const QString &campo) {
        // Clicks on the same column alternate the order: "Nome", then "Nome:D", then "Nome" again.
        // Another column starts with its plain name.
        zrqAuxiliar->SetIndexFieldNames(zrqAuxiliar->IndexFieldNames() != campo ? campo : campo + QStringLiteral(":D"));
        grdAuxiliar->MostrarOrdem(zrqAuxiliar->IndexFieldNames());
    });

    // The stored search: owner, operator and the caption it has now.
    if (FDono) {
        // Owner "frmVenda" and operator "7" give "frmVenda_7_Lista_Auxiliar". The name is fixed
        // here, so a title set later does not change it, and lists opened by the same owner and
        // operator share one stored search.
        QString legenda = RemoveAcentos(windowTitle());
        legenda.replace(QLatin1Char(' '), QLatin1Char('_'));
        FNomeConsulta = FDono->objectName() + QLatin1Char('_') + IdOperadorLogado + QLatin1Char('_') + legenda;
        FConsulta = FDono->findChild<TConsulta *>(FNomeConsulta, Qt::FindDirectChildrenOnly);
    }
}

TlstAuxiliar::~TlstAuxiliar()
{
    zrqAuxiliar->Close();
}

void TlstAuxiliar::SetCampoID(const QString &aCampo)
{
    fIDs << aCampo;
}

void TlstAuxiliar::SetCampoNome(const QString &aCampo)
{
    fNomes << aCampo;
}

void TlstAuxiliar::SetOcultarCampo(const QString &aCampo)
{
    fOcultar << aCampo;
}

// A search now needs at least three characters. Empty text or "AB" gets the Sentinela pattern, so
// the list opens blank; only a search with Primeira set still lists rows without a filter.
void TlstAuxiliar::SetEmBranco()
{
    bEmBranco = true;
}

// The text is upper-cased as Digitar does, and Bloquear makes Digitar ignore later typing.
void TlstAuxiliar::SetFiltro(const QString &aTexto, bool Bloquear)
{
    edtConsulta->setText(aTexto.toUpper());
    fFixo = Bloquear;
    // Captured once, while the query still holds the caller's text. Once fSQL is filled, SQL set
    // on the query afterwards is not picked up.
    if (fSQL.isEmpty())
        fSQL = zrqAuxiliar->SQL();
    Pesquisar(true, false);
}

void TlstAuxiliar::Open()
{
    if (fSQL.isEmpty())
        fSQL = zrqAuxiliar->SQL();
    Pesquisar(true, false);
}

bool TlstAuxiliar::ConsultaArmazenada() const
{
    if (FNomeConsulta.isEmpty())
        return false;
    // Reading commits nothing: the dialog's own connection serves.
    data::Connection *c = zrqAuxiliar->GetConnection();
    return GetConfig(GrupoConsultas, FNomeConsulta, false, c ? *c : ConexaoAuxiliar()).toBool();
}

// Fills the caller's markers line by line: "%%" takes a contains pattern and "%*%" a starts-with
// pattern. With "ANA S" typed and "nome" as the name column, the line "nome LIKE '%%'" becomes
// "nome LIKE '%ANA%S%'", and "%*%" becomes "ANA S%". A line that cites no searched column gets
// "%~#~nenhum~#~%" for its "%%", so it adds no rows to an OR. Conditions on different columns
// therefore need separate lines.
QStringList TlstAuxiliar::MontarSQL(const QString &aTexto, bool Primeira, bool PorTrecho) const
{
    const QString busca = aTexto.trimmed();
    enum { Todos, Ids, Nomes } alvo = Todos;
    QString padrao, prefixo;
    if (busca.size() > (bEmBranco ? 2 : 0)) {
        if (PorTrecho) {
            if (!fNomes.isEmpty())
                alvo = Nomes;
        } else if (SoDigitos(busca) && !fIDs.isEmpty()) {
            alvo = Ids;
        } else if (!fNomes.isEmpty()) {
            alvo = Nomes;
        }
        QString texto = LiteralLike(busca);
        prefixo = texto;
        // Spaces turn into wildcards after the escaping, so these "%" stay active while typed ones
        // stay literal. The fragment search over names keeps its spaces and looks for the exact
        // phrase.
        if (!(PorTrecho && !fNomes.isEmpty()))
            texto.replace(QLatin1Char(' '), QLatin1Char('%'));
        padrao = texto;
    } else if (bEmBranco && !Primeira) {
        padrao = Sentinela;
    }
    // Values inside the caller's literals, through the connection's quoting.
    const data::Connection *c = zrqAuxiliar->GetConnection();
    auto escapar = [c](const QString &v) { return c ? c->Escape(v) : data::Connection().Escape(v); };
    const QString emPadrao = escapar(QLatin1Char('%') + padrao + QLatin1Char('%'));
    // Without a usable text the starts-with marker becomes "%%", which matches any text.
    const QString emPrefixo = prefixo.isEmpty() ? QStringLiteral("%%") : escapar(prefixo + QLatin1Char('%'));
    const QString nada = escapar(Sentinela);
    const QStringList &colunas = alvo == Ids ? fIDs : fNomes;

    QStringList linhas;
    for (const QString &linha : fSQL) {
        const QString marcado = alvo == Todos || LinhaCita(linha, colunas) ? emPadrao : nada;
        // One pass over the caller's text, so nothing inserted is read as a marker.
        QString saida;
        for (qsizetype i = 0; i < linha.size();) {
            // The scan moves on by the marker's length, three or two characters, and copies
            // anything else one character at a time.
            if (linha.mid(i, 3) == QLatin1String("%*%")) {
                saida += emPrefixo;
                i += 3;
            } else if (linha.mid(i, 2) == QLatin1String("%%")) {
                saida += marcado;
                i += 2;
            } else {
                saida += linha.at(i++);
            }
        }
        linhas << saida;
    }
    // The limit of ten applies to a first search only, and only if the caller's text has no LIMIT
    // anywhere, even inside a longer word.
    if (Primeira && !linhas.join(QLatin1Char('\n')).toUpper().contains(QLatin1String("LIMIT")))
        linhas << QStringLiteral("LIMIT 10");
    return linhas;
}

namespace
{

// "Illegal mix of collations" of two, three or more operands.
bool MisturaDeCollations(unsigned codigo)
{
    return codigo == 1267 || codigo == 1270 || codigo == 1271;
}

} // namespace

void TlstAuxiliar::Pesquisar(bool Primeira, bool PorTrecho)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guards restore the cursor and the controls on every way out, including an exception from
    // Open.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // This search covers the one that was waiting. Stopping the timer also lets done close the
    // dialog again.
    Timer1->stop();
    FUltimaBusca = edtConsulta->text().trimmed();
    if (fSQL.isEmpty())
        fSQL = zrqAuxiliar->SQL();
    zrqAuxiliar->DisableControls();
    const auto controles = qScopeGuard([this] { zrqAuxiliar->EnableControls(); });
    const QString ordem = zrqAuxiliar->IndexFieldNames();
    // The text goes as typed, so a 4-byte column finds the emoji it holds. A
    // 3-byte column cannot be compared with such a character at all (the
    // server refuses the mix of collations): then the search runs again with
    // those characters as one that no row holds, and finds nothing.
    zrqAuxiliar->SetSQL(MontarSQL(FUltimaBusca, Primeira, PorTrecho));
    try {
        zrqAuxiliar->Open();
    } catch (const data::DbError &e) {
        const QString semPlano = data::TextoDeBusca(FUltimaBusca);
        // The retry happens once at most, and only if the replacement changes the text; the same
        // text would fail in the same way. FUltimaBusca keeps what was typed, so Enter still sees
        // it as already searched.
        if (!MisturaDeCollations(e.Code()) || semPlano == FUltimaBusca)
            throw;
        zrqAuxiliar->SetSQL(MontarSQL(semPlano, Primeira, PorTrecho));
        zrqAuxiliar->Open();
    }
    // Puts back the order the operator had chosen before the SQL was replaced.
    zrqAuxiliar->SetIndexFieldNames(ordem);
    AplicarCampos();
    // The first search is left out, so merely opening the list does not overwrite the stored text.
    if (FConsulta && !Primeira)
        FConsulta->Texto = FUltimaBusca;
}

// Runs after every opening, so that hidden fields, widths and formats hold for each new result.
void TlstAuxiliar::AplicarCampos()
{
    for (const QString &nome : fOcultar)
        if (data::Field *f = zrqAuxiliar->FindField(nome))
            f->SetVisible(false);
    for (int i = 0; i < zrqAuxiliar->FieldCount(); ++i) {
        data::Field *f = zrqAuxiliar->FieldAt(i);
        // Widths go by field position. An entry that is not a number gives 10, and fields past the
        // end of the list keep their own width.
        if (i < fTamanhoCampo.size()) {
            bool ok = false;
            const int largura = fTamanhoCampo.at(i).toInt(&ok);
            f->SetDisplayWidth(ok ? largura : 10);
        }
        switch (f->DataType()) {
        case data::FieldType::Float:
        case data::FieldType::Currency:
        case data::FieldType::Bcd:
            f->SetDisplayFormat(QStringLiteral("#,##0.00"));
            break;
        default:
            break;
        }
        // Checked after the remembered width is applied, so that one is cut as well: 250 becomes
        // 70, 199 stays.
        if (f->DisplayWidth() >= 200)
            f->SetDisplayWidth(70);
    }
}

// Restores text and order only when the stored choice says so, and before Pesquisar, which
// searches with that text and carries the order over to the new rows.
void TlstAuxiliar::CarregarConsulta(bool Primeira)
{
    if (fSQL.isEmpty())
        fSQL = zrqAuxiliar->SQL();
    if (FConsulta) {
        if (ConsultaArmazenada()) {
            cbConsulta->setChecked(true);
            edtConsulta->setText(FConsulta->Texto);
            zrqAuxiliar->SetIndexFieldNames(FConsulta->Campo);
        }
    } else if (FDono) {
        // Made a child of the owner, not of the dialog, so it outlives this list and the next one
        // finds it by name.
        FConsulta = new TConsulta(FDono);
        FConsulta->setObjectName(FNomeConsulta);
    }
    Pesquisar(Primeira, false);
}

void TlstAuxiliar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again keeps its rows and search; the setup runs on the first show
    // only.
    if (FExibido)
        return;
    FExibido = true;
    if (FTelaCheia)
        setWindowState(windowState() | Qt::WindowMaximized);
    Proteger([this] { FormShow(); });
}

void TlstAuxiliar::FormShow()
{
    // Widths are noted before CarregarConsulta opens the query again, so AplicarCampos can put
    // them back. This works only if the query was opened before the dialog was shown.
    if (zrqAuxiliar->Active())
        for (int i = 0; i < zrqAuxiliar->FieldCount(); ++i)
            fTamanhoCampo << QString::number(zrqAuxiliar->FieldAt(i)->DisplayWidth());
    CarregarConsulta(false);
    grdAuxiliar->AjustarLarguras();
    grdAuxiliar->setFocus();
    if (FConsulta && cbConsulta->isChecked()) {
        try {
            zrqAuxiliar->SetRecNo(FConsulta->Posicao);
        } catch (const std::exception &) {
            // The rows changed since: the first one is as good a place as any.
        }
    }
}

// Adds a key to the search text and restarts the wait. It returns false for keys it does not use,
// such as arrows, which have no text, and the grid then handles them.
bool TlstAuxiliar::Digitar(QKeyEvent *Key)
{
    const QString tecla = Key->text();
    if (tecla.isEmpty() || fFixo)
        return false;
    const ushort c = tecla.at(0).unicode();
    // Control characters that are not search text, among them Tab (9), Enter (13) and Esc (27),
    // are left to the grid and the dialog.
    if (c == 1 || c == 3 || c == 9 || c == 13 || c == 24 || c == 27)
        return false;
    Timer1->stop();
    QString texto = edtConsulta->text();
    if (c == 22)
        texto += QApplication::clipboard()->text();
    else if (c == 8)
        texto.chop(!texto.isEmpty() && texto.back().isLowSurrogate() ? 2 : 1); // an emoji goes whole
    else
        texto += Key->text();
    edtConsulta->setText(texto.toUpper());
    Timer1->start();
    return true;
}

bool TlstAuxiliar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdAuxiliar && event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Moves the query itself to its last row and consumes the key, so the grid does not act on
        // it too.
        if (tecla->key() == Qt::Key_End) {
            if (zrqAuxiliar->Active())
                zrqAuxiliar->Last();
            return true;
        }
        return Digitar(tecla);
    }
    return QDialog::eventFilter(watched, event);
}

void TlstAuxiliar::keyPressEvent(QKeyEvent *event)
{
    bool usada = false;
    // If FormKeyDown throws, usada stays false and the key goes on to QDialog after the message.
    Proteger([&] { usada = FormKeyDown(event); });
    if (!usada)
        QDialog::keyPressEvent(event);
}

// Turns an exception into a message, because Qt does not support exceptions passing through its
// event handling.
void TlstAuxiliar::Proteger(const std::function<void()> &aAcao)
{
    try {
        aAcao();
    } catch (const std::exception &e) {
        MostrarErro(e, windowTitle());
    }
}

bool TlstAuxiliar::FormKeyDown(QKeyEvent *Key)
{
    // While a memo has the focus, Enter, Esc and F3 are left to it.
    if (NomeDaClasse(QApplication::focusWidget()) == QLatin1String("TDBMemoEx"))
        return false;
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Text not searched yet makes Enter search; text already searched makes it accept the row.
        // Pressing Enter right after typing "ANA" therefore searches, and a second Enter chooses.
        if (edtConsulta->text().trimmed() != FUltimaBusca)
            Pesquisar(false, false);
        else
            BtnOk->click();
        return true;
    case Qt::Key_Escape:
        BtnCancel->click();
        return true;
    case Qt::Key_F3: {
        ui::PromptRequest r;
        r.Kind = ui::PromptKind::Input;
        r.Caption = QStringLiteral("Busca");
        r.Text = QStringLiteral("Informe o Trecho da Busca");
        const ui::PromptAnswer a = ui::Prompts().Ask(r);
        // Cancelling the prompt clears the text, and the search still runs, now without a filter
        // or, with bEmBranco, with no rows.
        edtConsulta->setText(a.Button == ui::IdOk ? a.Value.toUpper() : QString());
        Pesquisar(false, true);
        return true;
    }
    default:
        return false;
    }
}

void TlstAuxiliar::done(int r)
{
    // While a search is waiting the rows do not match the typed text yet, so closing is refused
    // and no row of the old list can be chosen.
    if (Timer1->isActive())
        return;
    // Accepting needs a row to return; cancelling is allowed on an empty or closed list.
    if (r != QDialog::Rejected && (!zrqAuxiliar->Active() || zrqAuxiliar->IsEmpty()))
        return;
    QDialog::done(r);
    try {
        if (FConsulta) {
            FConsulta->Posicao = zrqAuxiliar->RecNo();
            // With the box unchecked the object is deleted, and the next dialog of this owner
            // starts without a stored search.
            if (!cbConsulta->isChecked())
                delete FConsulta.data();
        }
    } catch (const std::exception &) {
        // The stored search is a convenience; closing never fails over it.
    }
}

namespace
{

// A colour stored as a number; false when absent or not a number.
bool Cor(const data::DataSet &ds, const char *campo, qint64 &cor)
{
    const data::Field *f = ds.FindField(QString::fromLatin1(campo));
    bool ok = false;
    // An absent or null field leaves cor as it was, while text that is not a number sets it to 0;
    // both return false.
    if (f && !f->IsNull())
        cor = f->AsString().trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// Colours a row by its classification: corLetra for the text, corRealce for the background. All
// three fields must hold numbers, although the id's value is not used, so a row without a
// classification keeps the default colours.
QVariant TlstAuxiliar::ListaClassificacao(data::DataSet &ds, int, int, int role)
{
    if (role != Qt::ForegroundRole && role != Qt::BackgroundRole)
        return {};
    qint64 id = 0, letra = 0, realce = 0;
    if (!Cor(ds, "idClassificacao", id) || !Cor(ds, "corLetra", letra) || !Cor(ds, "corRealce", realce))
        return {};
    return QBrush(CorParaQColor(int(role == Qt::ForegroundRole ? letra : realce)));
}

QVariant TlstAuxiliar::ListaEstoqueZero(data::DataSet &ds, int, int, int role)
{
    if (role != Qt::ForegroundRole)
        return {};
    const data::Field *f = ds.FindField(QStringLiteral("Estoque"));
    if (!f || f->IsNull() || f->AsString().trimmed().isEmpty())
        return {};
    bool ok = false;
    const double estoque = f->AsString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && estoque <= 0 ? QVariant(QBrush(Qt::red)) : QVariant();
}

void TlstAuxiliar::cbConsultaClick()
{
    // Without an owner there is no stored name to save the choice under.
    if (!FDono)
        return;
    // Its own session: the operator's pending work on the shared one stays pending.
    SetConfig(GrupoConsultas, FNomeConsulta, cbConsulta->isChecked(), ConexaoAuxiliar(), true);
}
