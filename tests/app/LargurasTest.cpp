// The windows of taxes, protocols and work items on the office's screen: their
// grids show every amount, date and date-time whole, and their texts whole
// while there is width to spare, after opening and after a save; the status
// bar and the maintenance filters show their texts whole; a print preview
// opens as large as the main window with the page filling its width.
#include "FormTeste.h"
#include "JanelaPrograma.h"
#include "PrincipalTeste.h"

#include "ComboBoxEx2.h"
#include "DBEditEx.h"
#include "DBGridEx.h"
#include "DataSet.h"
#include "DatasetModel.h"
#include "EditEx.h"
#include "Field.h"
#include "MainMenuEx.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UListaMembros.h"
#include "UMDI.h"
#include "UPrincipal.h"
#include "UfchImpostosGerados.h"
#include "UfchPessoas.h"
#include "UfchProtocolos.h"
#include "UfchRegimesFiscais.h"
#include "UfrmGeracaoImposto.h"
#include "UfrmManutencaoProcessos.h"
#include "UfrmRequerimento.h"
#include "UfrmRestore.h"
#include "UlstCriaProcessos.h"
#include "UlstImpostosGerados.h"
#include "UlstPessoas.h"
#include "UlstProtocolos.h"
#include "UlstRegimesFiscais.h"
#include "UrptProtocolo.h"
#include "ufrmSituacaoImpostos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

// Fixed keys of the rows the tests seed, so that Apagar can find them again after an interrupted
// run. A tax, a protocol and a work item can share 880001 because each key belongs to another
// table. The next numbers are taken too: kGuia + 1 (880002) is the second generated tax, and
// kCliente + 1 (88002) the partner in the last test.
constexpr qint64 kCliente = 88001, kGuia = 880001, kProtocolo = 880001, kProcesso = 880001;
// The sector and the regime are inserted with INSERT IGNORE and stay in the database after Apagar;
// the tax and the work-item template are deleted and made again at each seeding.
constexpr int kSetor = 8801, kImposto = 8811, kModelo = 8821, kRegime = 8831;

// The master operator's key, looked up by login because the seeded rows must belong to whatever
// key that operator has in the test database.
int Chefe()
{
    return ValorComoOutroPosto(QStringLiteral("SELECT idOperador FROM acesso_operadores WHERE login = 'chefe'"))
        .toInt();
}

// Removes the seeded rows, and the taxes a test saved for the client, since those go by idPessoa
// and not by key. Rows that point at others go first: the protocol's link to a tax before both,
// and the client and the tax after what refers to them. On a database without these rows it
// deletes nothing, so it can run before the first seeding as well as after a test.
void Apagar()
{
    RodarComoOutroPosto(
        {QStringLiteral("DELETE FROM impostosgerados_por_protocolo WHERE idProtocolo = %1").arg(kProtocolo),
         QStringLiteral("DELETE FROM protocolos WHERE idPessoa = %1").arg(kCliente),
         QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = %1").arg(kCliente),
         QStringLiteral("DELETE FROM impostos_por_pessoa WHERE idPessoa = %1").arg(kCliente),
         QStringLiteral("DELETE FROM setores_por_pessoa WHERE idPessoa = %1").arg(kCliente),
         QStringLiteral("DELETE FROM processos WHERE idProcesso = %1").arg(kProcesso),
         QStringLiteral("DELETE FROM processos_base WHERE idProcessoBase = %1").arg(kModelo),
         QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(kCliente),
         QStringLiteral("DELETE FROM impostos WHERE idImposto = %1").arg(kImposto)});
}

// A client of the master's sector with a small tax of last month in a
// protocol, and a work item of the master's with its item and history.
void Semear()
{
    // The window is asked for first, because it brings the program up with the master logged in;
    // the sector assigned at the end of this function must come after that start.
    JanelaDoPrograma();
    // A test stopped by a failed ASSERT never reaches its own closing Apagar. Without this call,
    // the plain INSERTs below would collide with the keys that run left behind.
    Apagar();
    const QString chefe = QString::number(Chefe());
    // Parents are inserted before the rows that name them. The two taxes are for November 2026
    // (1.5, in the protocol) and September 2026 (2, in none), which leaves October free for the
    // tax the first test saves. In that statement %2 and %3 appear in both rows and are filled
    // together, so the fourth arg is the second row's key, 880002.
    RodarComoOutroPosto(
        {QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (%1, 'FISCAL LARGURAS')").arg(kSetor),
         QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor, processos) VALUES (%1, %2, 1)")
             .arg(chefe)
             .arg(kSetor),
         QStringLiteral("INSERT IGNORE INTO regimes_fiscais (idRegimeFiscal, nome, tipo, limite, pMininoVenda, "
                        "vArquivoMagnetico) VALUES (%1, 'SIMPLES LARGURA', 'F', 0, 0, 0)")
             .arg(kRegime),
         QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, idRegimeFiscalFederal) "
                        "VALUES (%1, 'CONFECCOES LARGURA LTDA', 'J', 'A', 'S', %2)")
             .arg(kCliente)
             .arg(kRegime),
         QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (%1, %2, %3)")
             .arg(kCliente)
             .arg(kSetor)
             .arg(chefe),
         QStringLiteral(
             "INSERT INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, idSetor, diaBase) "
             "VALUES (%1, 'DAS SIMPLES NACIONAL', 1, 1, %2, 20)")
             .arg(kImposto)
             .arg(kSetor),
         QStringLiteral("INSERT INTO impostos_por_pessoa (idPessoa, idImposto) VALUES (%1, %2)")
             .arg(kCliente)
             .arg(kImposto),
         QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                        "competenciaFim, dtGeracao, dtVencimento, valor, ocorrencia) VALUES (%1, %2, %3, "
                        "'2026-11-01', '2026-11-30', '2026-12-01', '2026-12-25', 1.5, 'N'), (%4, %2, %3, "
                        "'2026-09-01', '2026-09-30', '2026-10-01', '2026-10-20', 2, 'N')")
             .arg(kGuia)
             .arg(kCliente)
             .arg(kImposto)
             .arg(kGuia + 1),
         QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo) VALUES (%1, %2, %3, 'F')")
             .arg(kProtocolo)
             .arg(kCliente)
             .arg(chefe),
         QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES (%1, "
                        "%2, 1, NOW())")
             .arg(kProtocolo)
             .arg(chefe),
         QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) VALUES (%1, %2)")
             .arg(kProtocolo)
             .arg(kGuia),
         QStringLiteral("INSERT INTO processos_base (idProcessoBase, tipoProcesso, descricao, praso) VALUES (%1, 0, "
                        "'ABERTURA DE EMPRESA LIMITADA', 1)")
             .arg(kModelo),
         QStringLiteral("INSERT INTO processos (idProcesso, tipoProcesso, idCriador, idProprietario, idCliente, "
                        "descricao) VALUES (%1, 0, %2, %2, %3, 'ABERTURA DE EMPRESA LIMITADA')")
             .arg(kProcesso)
             .arg(chefe)
             .arg(kCliente),
         QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, idProcessoBase, descricao, praso, dtPrazo) "
                        "VALUES (%1, 1, %2, 'ABERTURA DE EMPRESA LIMITADA', 1, '2026-12-25 17:45:30')")
             .arg(kProcesso)
             .arg(kModelo),
         QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES (%1, %2, 1)")
             .arg(kProcesso)
             .arg(chefe)});
    // Puts the session in the seeded sector, the one the client, the tax and the master were just
    // linked to. Both globals keep these values after the test; Apagar does not put the former
    // ones back.
    IdSetorLogado = QString::number(kSetor);
    TipoSetorLogado = 1;
}

// Tells the types whose text may not be cut even in a crowded grid. It works by exclusion, so
// integers and any numeric or date type count as values; a type added to FieldType later would
// count as one too, unless it is listed here.
bool Valor(data::FieldType t)
{
    return t != data::FieldType::String && t != data::FieldType::Memo && t != data::FieldType::Unknown &&
           t != data::FieldType::Boolean;
}

// What a grid cuts of the rows it shows (drawn ending in "…"): an amount,
// date or date-time at all, a text or a title while the grid has width to
// spare.
QStringList Cortes(const QString &onde, const TDBGridEx *g)
{
    // An empty list means nothing is cut. Each entry names the window, the column and the widths,
    // so that a failure can be read without opening the program.
    QStringList cortes;
    const data::DatasetModel *m = g->DatasetModel();
    // A grid with no rows counts as a failure: with nothing to measure, it would otherwise pass
    // without having shown a single value.
    if (!m || m->rowCount() == 0)
        return {onde + QStringLiteral(": no rows to show")};
    const QHeaderView *h = g->horizontalHeader();
    // Width to spare means that the columns together are narrower than the viewport. Columns of
    // 900 px in a viewport of 1000 leave room, so a cut text is an error; columns of 1200 px, or
    // of exactly 1000, leave none, and there only values are held to being whole.
    const bool sobra = h->length() < g->viewport()->width();
    for (int c = 0; c < m->columnCount(); ++c) {
        const data::Field *f = m->FieldOfColumn(c);
        // Columns without a field, hidden ones and booleans have no text to be judged here.
        if (!f || h->isSectionHidden(c) || f->DataType() == data::FieldType::Boolean)
            continue;
        // The header's size hint is the width it wants to show the title whole, its margins
        // included, so it is compared with the full column and not with the narrower text
        // rectangle of the cells.
        if (sobra && h->sectionSizeHint(c) > g->columnWidth(c))
            cortes << QStringLiteral("%1: title \"%2\" in %3 px of %4")
                          .arg(onde, f->DisplayLabel())
                          .arg(g->columnWidth(c))
                          .arg(h->sectionSizeHint(c));
        // The cell's text rectangle, as the grid paints it.
        const int largura = g->columnWidth(c) - (g->showGrid() ? 1 : 0) - 4;
        // The first 30 rows are measured, which bounds the time on a long list; a text cut further
        // down is not reported.
        for (int r = 0; r < qMin(m->rowCount(), 30); ++r) {
            const QModelIndex i = m->index(r, c);
            const QString texto = g->CellText(i);
            // A cell may carry a font of its own, and a bold one needs more pixels for the same
            // text, so the model's font goes before the grid's.
            const QVariant fonte = i.data(Qt::FontRole);
            // TextoCabendo gives back the text itself when it fits and a shortened one when it
            // does not, so equality means whole. An empty text is equal to itself and passes at
            // any width.
            if (TextoCabendo(texto, fonte.isValid() ? fonte.value<QFont>() : g->font(), largura) == texto)
                continue;
            if (Valor(f->DataType()) || sobra)
                cortes << QStringLiteral("%1: %2 \"%3\" in %4 px of %5 (grid %6 of %7)")
                              .arg(onde, f->DisplayLabel(), texto)
                              .arg(g->columnWidth(c))
                              .arg(QFontMetrics(g->font()).horizontalAdvance(texto))
                              .arg(h->length())
                              .arg(g->viewport()->width());
        }
    }
    return cortes;
}

// Finds an open window by class name, after letting the pending events run so that a window just
// asked for has had time to appear. The name and T must agree: the result is null when no such
// window is open and also when the one found is not a T, and callers test for it before use.
template <class T> T *Aberta(const char *classe)
{
    formteste::Processar();
    return dynamic_cast<T *>(JanelaDoPrograma()->Aberto(QString::fromLatin1(classe)));
}

// Opens the client list with the seeded client as the current record, which is what the list's
// buttons then act on. Null when the list did not open or the client is not among its rows.
TlstPessoas *ListaNoCliente()
{
    // The dataset belongs to DM1 and outlives the windows, so an edit left pending by an earlier
    // one is dropped before the list is opened on it.
    if (DM1->zqPessoas->Editing())
        DM1->zqPessoas->Cancel();
    EscolherNoMenu({QStringLiteral("Cadastro"), QStringLiteral("Pessoas")});
    auto *l = Aberta<TlstPessoas>("TlstPessoas");
    if (!l)
        return nullptr;
    // Both filters go to their first entry and the change handler is called directly to apply
    // them. Locate comes after, since it searches the rows that the filters let through.
    l->cbResponsavel->SetItemIndex(0);
    l->cbStatus->SetItemIndex(0);
    l->cbGruposChange();
    formteste::Processar();
    if (!DM1->zqPessoas->Locate(QStringLiteral("idPessoa"), kCliente))
        return nullptr;
    return l;
}

// Leaves no window of the program open for the next step. A window that refuses to close is freed
// by FecharDoPrograma, so a record still being edited does not stop the cleaning.
void FecharTudo()
{
    for (QWidget *w : MDI->Abertos())
        FecharDoPrograma(w);
}

} // namespace

// "Imp. Gerados" before and after a save of 123.456,78, the generation grid,
// the protocol record's taxes, the work-item list and the three grids of the
// maintenance window.
TEST(Larguras, GradesMostramValoresEDatasInteiros)
{
    Semear();
    ScriptedPrompts p;
    QStringList cortes;

    TlstPessoas *pessoas = ListaNoCliente();
    ASSERT_TRUE(pessoas);
    // The taxes shown are those of the list's current record, the client that ListaNoCliente has
    // just located.
    pessoas->Clicar(pessoas->Button2);
    auto *gerados = Aberta<TlstImpostosGerados>("TlstImpostosGerados");
    ASSERT_TRUE(gerados);
    // The first measurement is taken with only the small seeded amounts, 1.5 and 2, in the grid,
    // so the columns are as narrow as the data lets them be.
    cortes << Cortes(QStringLiteral("Imp. Gerados, opened"), gerados->cxGrid1DBTableView1);
    gerados->Clicar(gerados->BtnAdd);
    // The record window is taken from MDI as the form just created, and the cast gives null if the
    // button created another kind. Events run before the check so that the window is ready to be
    // filled in.
    auto *ficha = qobject_cast<TfchImpostosGerados *>(MDI->FormCriado());
    formteste::Processar();
    ASSERT_TRUE(ficha);
    ficha->ContinuarFicha = false;
    ficha->cbImposto->SetIndexByCode(QString::number(kImposto), -1);
    // October is the month between the two seeded taxes, so the new one does not repeat a period
    // the client already has.
    ficha->dtpCompetenciaInicio->setDate(QDate(2026, 10, 1));
    ficha->dtpCompetenciaFim->setDate(QDate(2026, 10, 31));
    // The due date is written to the dataset's field and not typed into its editor; what this test
    // needs from it is a full date in the grid.
    DM1->zqImpostosGerados->FieldByName(QStringLiteral("dtVencimento"))->SetValue(QDate(2026, 12, 25));
    // The amount is typed key by key, as an operator would enter it. Selecting everything first
    // makes the first key replace what the box already holds instead of adding to it.
    ficha->edtValor->setFocus();
    ficha->edtValor->selectAll();
    QTest::keyClicks(ficha->edtValor, QStringLiteral("123.456,78"));
    ficha->BtnOkClick(ficha->BtnOk);
    formteste::Processar();
    // Read from another session, so the count proves that the tax was committed and that
    // "123.456,78" was understood as 123456.78. The seeded taxes, worth 1.5 and 2, cannot be
    // mistaken for it.
    ASSERT_EQ(ValorComoOutroPosto(
                  QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1 AND valor = 123456.78")
                      .arg(kCliente))
                  .toInt(),
              1);
    // The same grid, not reopened: a column sized for 1.5 has to make room for the ten characters
    // of 123.456,78 when the save refreshes it.
    cortes << Cortes(QStringLiteral("Imp. Gerados, after a save"), gerados->cxGrid1DBTableView1);
    FecharDoPrograma(gerados);

    // The client list stayed open under the taxes window, so the generation is opened from the
    // same list.
    pessoas->Clicar(pessoas->btnGerarImpostos);
    auto *geracao = Aberta<TfrmGeracaoImpostos>("TfrmGeracaoImpostos");
    ASSERT_TRUE(geracao);
    cortes << Cortes(QStringLiteral("generation"), geracao->DBGridEx1);
    FecharDoPrograma(geracao);
    FecharDoPrograma(pessoas);

    EscolherNoMenu({QStringLiteral("Setor Fiscal"), QStringLiteral("Lista de protocolos")});
    auto *protocolos = Aberta<TlstProtocolos>("TlstProtocolos");
    ASSERT_TRUE(protocolos);
    // Locating the seeded protocol makes it the record that the edit button opens; it holds one
    // tax, without which the grid below would be reported as having no rows.
    ASSERT_TRUE(DM1->zqProtocolos->Locate(QStringLiteral("idProtocolo"), kProtocolo));
    protocolos->Clicar(protocolos->BtnEdit);
    auto *protocolo = Aberta<TfchProtocolos>("TfchProtocolos");
    ASSERT_TRUE(protocolo);
    cortes << Cortes(QStringLiteral("protocol record"), protocolo->grdImpostos);
    protocolo->BtnCancel->click(); // only looked at: no question
    formteste::Processar();
    // Aberta gives null once the window is gone, so this shows that cancelling an untouched record
    // closed it.
    EXPECT_FALSE(Aberta<TfchProtocolos>("TfchProtocolos"));
    FecharTudo();

    EscolherNoMenu({QStringLiteral("Processos"), QStringLiteral("Processos")});
    auto *processos = Aberta<TlstCriaProcessos>("TlstCriaProcessos");
    ASSERT_TRUE(processos);
    cortes << Cortes(QStringLiteral("work-item list"), processos->cxGrid1DBTableView1);
    FecharDoPrograma(processos);

    EscolherNoMenu({QStringLiteral("Processos"), QStringLiteral("Manutenção de Processos")});
    auto *manutencao = Aberta<TfrmManutencaoProcessos>("TfrmManutencaoProcessos");
    ASSERT_TRUE(manutencao);
    // The owner box holds the key in brackets before the name. The change handler is called
    // directly to load that owner's work items, and the seeded one is the master's.
    manutencao->edtProprietario->setText(QStringLiteral("[%1] CHEFE").arg(Chefe()));
    manutencao->cbFuncionarioChange();
    // The current work item decides what the other two grids show. The seeded one has an item with
    // a deadline of 2026-12-25 17:45:30, a full date-time to be measured, and one history entry.
    ASSERT_TRUE(DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), kProcesso));
    formteste::Processar();
    cortes << Cortes(QStringLiteral("maintenance, work items"), manutencao->dbgProcessos)
           << Cortes(QStringLiteral("maintenance, items"), manutencao->dbgItens)
           << Cortes(QStringLiteral("maintenance, history"), manutencao->DBCtrlGrid1);
    FecharDoPrograma(manutencao);

    // The cuts of every grid are gathered and judged once here, so one run names them all instead
    // of stopping at the first.
    EXPECT_TRUE(cortes.isEmpty()) << cortes.join(QLatin1Char('\n')).toStdString();
    // The windows go before the rows, so that no open list or record is left standing on data that
    // Apagar deletes.
    FecharTudo();
    Apagar();
}

// An operator whose name fills its column: the status bar shows it whole,
// clear of the release stage beside it.
TEST(Larguras, BarraDeStatusMostraONomeInteiro)
{
    TfrmPrincipal *w = JanelaDoPrograma();
    const QString nome = QStringLiteral("MARIA APARECIDA DE ALBUQUERQUE");
    // The operator is made first and renamed straight in the table afterwards. The rename has to
    // come before the login, so that the long name, 30 characters, is already stored when the
    // session starts.
    const int id = principalteste::Operador(QStringLiteral("maria.longa"), QStringLiteral("m1"));
    RodarComoOutroPosto(
        {QStringLiteral("UPDATE acesso_operadores SET nomeExibicao = '%1' WHERE idOperador = %2").arg(nome).arg(id)});
    FecharTudo();
    // The same click ends a session and asks for a new one: here it takes the master out, and
    // Entrar then fills in the login of the new operator.
    w->loginLogoutClick();
    formteste::Processar();
    principalteste::Entrar(*w, QStringLiteral("maria.longa"), QStringLiteral("m1"));
    formteste::Processar();
    QLabel *operador = w->Paineis[1];
    const QLabel *estagio = w->Paineis[2];
    EXPECT_TRUE(operador->text().contains(nome)) << operador->text().toStdString();
    // contentsRect leaves out the label's frame and margins, so the text is compared with the room
    // it is really drawn in.
    EXPECT_GE(operador->contentsRect().width(), operador->fontMetrics().horizontalAdvance(operador->text()));
    // QRect's right() is left + width - 1. A panel that starts at 100 and is 200 wide ends at 299,
    // and a neighbour starting at 300 is clear of it.
    EXPECT_LE(operador->geometry().right(), estagio->geometry().left());
    EXPECT_GE(estagio->contentsRect().width(), estagio->fontMetrics().horizontalAdvance(estagio->text()));
    // The window is shared by the tests of this folder, so the master is logged in again for those
    // that follow. The checks above are EXPECTs and not ASSERTs, which lets this part run even
    // when one of them fails.
    w->loginLogoutClick();
    formteste::Processar();
    principalteste::Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    formteste::Processar();
    // The operator's session records go before the operator they refer to.
    RodarComoOutroPosto({QStringLiteral("DELETE FROM acesso_logados WHERE idOperador = %1").arg(id),
                         QStringLiteral("DELETE FROM acesso_operadores WHERE idOperador = %1").arg(id)});
}

// The maintenance filters with the logged operator as owner: each label is
// whole and clear of its field, and the field shows the owner's text whole.
TEST(Larguras, FiltrosDaManutencaoInteiros)
{
    // Nothing is seeded here: labels and edits are measured, and they are there whether or not the
    // grids have rows.
    JanelaDoPrograma();
    ScriptedPrompts p;
    EscolherNoMenu({QStringLiteral("Processos"), QStringLiteral("Manutenção de Processos")});
    auto *manutencao = Aberta<TfrmManutencaoProcessos>("TfrmManutencaoProcessos");
    ASSERT_TRUE(manutencao);
    // An owner whose name fills its column, as the owner's look-up writes it.
    manutencao->edtProprietario->setText(QStringLiteral("[%1] MARIA APARECIDA DE ALBUQUERQUE").arg(Chefe()));
    formteste::Processar();
    QStringList falhas;
    const QList<QWidget *> campos = manutencao->findChildren<QWidget *>();
    for (const QLabel *l : manutencao->findChildren<QLabel *>()) {
        // Only labels placed directly on the window are taken, because geometry() is relative to
        // the parent and two rectangles can be compared only between siblings.
        if (!l->isVisible() || l->text().isEmpty() || l->parentWidget() != manutencao)
            continue;
        const QRect r = l->geometry();
        if (l->contentsRect().width() < l->fontMetrics().horizontalAdvance(l->text()))
            falhas << QStringLiteral("\"%1\" cut: %2 px").arg(l->text()).arg(l->width());
        // Any visible sibling counts, other labels included, so two labels that overlap are
        // reported twice, once from each side.
        for (const QWidget *c : campos)
            if (c != l && c->isVisible() && c->parentWidget() == manutencao && c->geometry().intersects(r))
                falhas << QStringLiteral("\"%1\" under %2").arg(l->text(), c->objectName());
    }
    // Each edit's text whole beside its buttons (the owner's, the dates).
    for (const QLineEdit *e : manutencao->findChildren<QLineEdit *>()) {
        // Edits inside another control, such as the one within a spin box, are left out: their
        // room is decided by that control and not by the window.
        if (!e->isVisible() || e->parentWidget() != manutencao)
            continue;
        // An edit's size hint is the room of 17 "x" beside its frame, margins and buttons.
        const int precisa = e->sizeHint().width() - 17 * e->fontMetrics().horizontalAdvance(QLatin1Char('x')) +
                            e->fontMetrics().horizontalAdvance(e->text());
        // With a hint of 180 px and an "x" of 7 px, the fixed part is 180 - 17 * 7 = 61 px; a text
        // of 200 px then needs an edit of 261.
        if (e->width() < precisa)
            falhas << QStringLiteral("%1 \"%2\" in %3 px, needs %4")
                          .arg(e->objectName(), e->text())
                          .arg(e->width())
                          .arg(precisa);
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    FecharDoPrograma(manutencao);
}

namespace
{

// What Olhar saw of a preview. The defaults are values that must fail the test: Visto stays false
// when no preview came up, and Zoom starts as a mode other than the expected FitToWidth, so a
// dialog without a preview widget cannot pass.
struct Preview {
    QSize Tamanho;
    QPrintPreviewWidget::ZoomMode Zoom = QPrintPreviewWidget::CustomZoom;
    bool Visto = false;
};

// The preview that the action opens, as it opens.
Preview Olhar(const std::function<void()> &acao)
{
    // Declared before the timer, whose slot writes to it by reference: locals are destroyed in
    // reverse order, so the timer is gone before this is.
    Preview visto;
    QTimer espera;
    espera.setInterval(20);
    // A modal dialog runs its own event loop inside the action, and the timer keeps firing there.
    // Each 20 ms it looks for a preview on top; any other modal window is left alone, and so is
    // the time before the preview appears.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        visto.Visto = true;
        visto.Tamanho = dlg->size();
        if (const auto *pagina = dlg->findChild<QPrintPreviewWidget *>())
            visto.Zoom = pagina->zoomMode();
        // Rejecting ends the dialog's loop, which is what lets the action return. The size and
        // zoom are read before it, while the dialog is still open.
        dlg->reject();
    });
    // The timer has to be running before the action, which does not return while the preview is
    // open. If the action opens none, it simply returns and Visto is still false.
    espera.start();
    acao();
    return visto;
}

} // namespace

// The client listing and the protocol receipt: previews as large as the main
// window, the page filling their width.
TEST(Larguras, PreviewAbreGrandeNaLarguraDaPagina)
{
    Semear();
    TfrmPrincipal *w = JanelaDoPrograma();
    ScriptedPrompts p;
    const struct {
        const char *Nome;
        std::function<void()> Abrir;
    } casos[] = {
        {"client listing",
         [] {
             // A failed ASSERT inside these lambdas leaves only the lambda. The test itself then
             // stops at the check of Visto, since no preview was opened.
             TlstPessoas *l = ListaNoCliente();
             ASSERT_TRUE(l);
             l->Clicar(l->BtnPrint);
         }},
        {"protocol receipt",
         [] {
             EscolherNoMenu({QStringLiteral("Setor Fiscal"), QStringLiteral("Lista de protocolos")});
             auto *l = Aberta<TlstProtocolos>("TlstProtocolos");
             ASSERT_TRUE(l);
             // The options window is a local object that is never shown: its choices are set here
             // and its print handler called directly. It has to live until the handler returns,
             // which is after Olhar has dismissed the preview.
             TrptProtocolo r(false, l);
             r.Ids = QString::number(kProtocolo);
             r.rbSelecionado->setChecked(true);
             r.btnImprimirClick();
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        const Preview visto = Olhar(c.Abrir);
        // Without this check, a preview that never opened would be reported as one with an invalid
        // size.
        ASSERT_TRUE(visto.Visto);
        EXPECT_GE(visto.Tamanho.width(), w->width());
        EXPECT_GE(visto.Tamanho.height(), w->height());
        EXPECT_EQ(visto.Zoom, QPrintPreviewWidget::FitToWidth);
        FecharTudo();
    }
    Apagar();
}

namespace
{

// The part of a widget the window shows: its rectangle in the window's
// coordinates, clipped by every scrolled or clipping parent on the way.
QRect Visivel(const QWidget *w, const QWidget *janela)
{
    // mapTo needs janela to be an ancestor of the widget. A widget of 100 px placed at x = 250 in
    // a parent 300 px wide comes out 50 px wide; one scrolled wholly out of view comes out empty,
    // with width 0.
    QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        r &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    return r & janela->rect();
}

// What the window cuts of the texts it shows: a label, button, check box or
// radio button whose text is wider than the room its layout gave it, or
// that the window does not show whole; an item of a list wider than the
// list's viewport; a grid title outside its grid's viewport (unless
// aTitulos is false: a grid of many columns that scrolls sideways).
QStringList TextosCortados(const QString &onde, const QWidget *janela, bool aTitulos = true)
{
    QStringList cortes;
    // Writes one entry of the report: the text, the widget's name, the pixels needed and the
    // pixels there are.
    const auto cortado = [&](const QWidget *w, const QString &texto, int precisa, int tem) {
        cortes << QStringLiteral("%1: \"%2\" (%3) needs %4 px, has %5")
                      .arg(onde, texto, w->objectName())
                      .arg(precisa)
                      .arg(tem);
    };
    // findChildren goes through all levels, so texts inside panels and tab pages are reached as
    // well as those placed directly on the window.
    for (const QWidget *w : janela->findChildren<QWidget *>()) {
        // Controls on a tab page that is not the current one are hidden and skipped; a window has
        // to be on the right page before it is measured.
        if (!w->isVisibleTo(janela) || !w->isVisible())
            continue;
        QString texto;
        int precisa = 0, tem = 0;
        if (const auto *l = qobject_cast<const QLabel *>(w)) {
            // A wrapped text may take several lines and a picture has no text, so a single line's
            // width says nothing about them.
            if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            texto = l->text();
            // A QLabel's margin lies inside its contents rectangle, so it is added on both sides
            // to what the text needs.
            precisa = l->fontMetrics().horizontalAdvance(texto) + 2 * l->margin();
            tem = l->contentsRect().width();
        } else if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
            if (b->text().isEmpty())
                continue;
            texto = b->text();
            // A button's size hint already includes its indicator or icon, its padding and the
            // text, so it is compared with the full width of the button.
            precisa = b->sizeHint().width();
            tem = b->width();
        } else if (const auto *lista = qobject_cast<const QListWidget *>(w)) {
            // An item's text starts after its check box and the item's margins.
            const int margem = lista->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12;
            for (int i = 0; i < lista->count(); ++i) {
                const QString t = lista->item(i)->text();
                // The right end of the item's text in the viewport. An item at 0 with an indicator
                // of 13 px and a text of 180 px ends at 0 + 13 + 12 + 180 = 205, which is cut in a
                // viewport of 200.
                const int fim =
                    lista->visualItemRect(lista->item(i)).left() + margem + lista->fontMetrics().horizontalAdvance(t);
                if (fim > lista->viewport()->width())
                    cortado(lista, t, fim, lista->viewport()->width());
            }
            // Lists and headers report their own entries inside their loops, so they skip the
            // comparison at the end, which is for a single text per widget.
            continue;
        } else if (const auto *h = qobject_cast<const QHeaderView *>(w)) {
            if (!aTitulos || h->orientation() != Qt::Horizontal || !h->model())
                continue;
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c))
                    continue;
                // Section positions are counted from the viewport's left edge and move with the
                // scrolling. A title is therefore outside when it ends past the right edge, and
                // also when it starts at a negative position.
                const int fim = h->sectionViewportPosition(c) + h->sectionSize(c);
                if (fim > h->viewport()->width() || h->sectionViewportPosition(c) < 0)
                    cortado(h, h->model()->headerData(c, Qt::Horizontal).toString(), fim, h->viewport()->width());
            }
            continue;
        } else {
            continue;
        }
        // First the text against the widget, then the widget against the window: a label wide
        // enough for its text is still cut when a parent clips it. The second check looks at
        // width, and a widget scrolled wholly out of view fails it with 0 px.
        if (precisa > tem)
            cortado(w, texto, precisa, tem);
        else if (Visivel(w, janela).width() < w->width())
            cortado(w, texto, w->width(), Visivel(w, janela).width());
    }
    return cortes;
}

} // namespace

// Windows of the office's screen whose texts were cut: the restore window's
// captions, the regime record's tax lists, the partners grid of the client
// record, the tax status legends and filters, "Imp. Gerados" naming its
// client over an empty list, and the request station with a client's name.
TEST(Larguras, TextosCabemNasJanelas)
{
    // The same number as other seeded keys, but in the requests table. Being constexpr, it can be
    // named in the lambdas below without a capture.
    constexpr qint64 Requerimento = 880001;
    // Removes what this test adds to the common seeding: the request with its history, the
    // partnership, the regime's tax and the partner, 88002, whom Apagar does not delete. The
    // history goes before its request, and the partnership before the partner.
    const auto socio = [] {
        RodarComoOutroPosto(
            {QStringLiteral("DELETE FROM requerimentos_historico WHERE idRequerimento = %1").arg(Requerimento),
             QStringLiteral("DELETE FROM requerimentos WHERE idRequerimento = %1").arg(Requerimento),
             QStringLiteral("DELETE FROM socios WHERE idEmpresa = %1").arg(kCliente),
             QStringLiteral("DELETE FROM impostos_por_regime WHERE idRegimeFiscal = %1").arg(kRegime),
             QStringLiteral("DELETE FROM pessoas WHERE idPessoa = %1").arg(kCliente + 1)});
    };
    JanelaDoPrograma();
    // Before Semear, because Semear starts by deleting the client and the tax that a partnership
    // or a regime left by an interrupted run would still name.
    socio();
    Semear();
    // The tax gets the regime's own type, 'F', and is linked to it. The partner is a person with a
    // 30-character name, who is also the one making the request, so one long name serves both
    // windows.
    RodarComoOutroPosto(
        {QStringLiteral("UPDATE impostos SET tipo = 'F' WHERE idImposto = %1").arg(kImposto),
         QStringLiteral("INSERT IGNORE INTO impostos_por_regime (idImposto, idRegimeFiscal) VALUES (%1, %2)")
             .arg(kImposto)
             .arg(kRegime),
         QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, cpfCnpj, rgIe, dtNascimento, tipo, status, "
                        "tpCliente) VALUES (%1, 'MARIA APARECIDA DE ALBUQUERQUE', '123.456.789-09', '12.345.678-9', "
                        "'1970-05-20', 'F', 'A', 'N')")
             .arg(kCliente + 1),
         QStringLiteral("INSERT INTO socios (idEmpresa, idSocio, vCapital, pCapital, prolabore) VALUES (%1, %2, "
                        "50000, 100, 1500)")
             .arg(kCliente)
             .arg(kCliente + 1),
         QStringLiteral("INSERT INTO requerimentos (idRequerimento, idPessoa, descricao) VALUES (%1, %2, "
                        "'CERTIDAO NEGATIVA')")
             .arg(Requerimento)
             .arg(kCliente + 1),
         QStringLiteral("INSERT INTO requerimentos_historico (idRequerimento, idOperador, dtHrRegistro, tipo) VALUES "
                        "(%1, %2, NOW(), 1)")
             .arg(Requerimento)
             .arg(Chefe())});
    ScriptedPrompts p;
    QStringList cortes;
    // Each case opens one window and returns the widget to be measured, or null when it could not
    // get there. The casts to QWidget * give every return of a lambda the same type, which its
    // deduced return type requires.
    const struct {
        const char *Nome;
        std::function<QWidget *()> Abrir;
        bool GradeRola = false; // its grid's columns scroll sideways
    } casos[] = {
        {"restore",
         [] {
             EscolherNoMenu({QStringLiteral("Manutenção"), QStringLiteral("Restore")});
             auto *f = Aberta<TfrmRestore>("TfrmRestore");
             if (f) {
                 // A dump as the backup names it, in the program's own folder.
                 ScriptedPrompts arquivo;
                 // The answer is queued before the click because the file is asked for while
                 // click() is running. This script lasts as long as the block, inside the one that
                 // covers the whole test.
                 arquivo.ExpectFile(ui::PromptKind::OpenFile,
                                    QApplication::applicationDirPath() +
                                        QStringLiteral("/Backup/ESCRITORIO 20261214 201507.sql"));
                 f->BitBtn1->click();
                 formteste::Processar();
             }
             return static_cast<QWidget *>(f);
         }},
        {"regime record",
         [] {
             EscolherNoMenu({QStringLiteral("Cadastro"), QStringLiteral("Regimes Fiscais")});
             auto *l = Aberta<TlstRegimesFiscais>("TlstRegimesFiscais");
             // The regime located here is the one the edit button opens; without it the case
             // returns null instead of measuring another regime's record.
             if (!l || !DM1->zqRegimesFiscais->Locate(QStringLiteral("idRegimeFiscal"), kRegime))
                 return static_cast<QWidget *>(nullptr);
             l->Clicar(l->BtnEdit);
             return static_cast<QWidget *>(Aberta<TfchRegimesFiscais>("TfchRegimesFiscais"));
         }},
        {"client record, partners",
         [] {
             TlstPessoas *l = ListaNoCliente();
             if (!l)
                 return static_cast<QWidget *>(nullptr);
             l->Clicar(l->BtnEdit);
             auto *f = Aberta<TfchPessoas>("TfchPessoas");
             if (!f)
                 return static_cast<QWidget *>(nullptr);
             // The page is found by what it contains and not by its number, so the tabs can be
             // reordered. It must be the current one, since the partners panel is otherwise hidden
             // and all its texts would be skipped.
             for (int i = 0; i < f->PageControl->count(); ++i)
                 if (f->PageControl->widget(i)->isAncestorOf(f->lmSocios))
                     f->PageControl->setCurrentIndex(i);
             formteste::Processar();
             // Only the partners panel is returned, so the rest of the client record is not
             // measured in this case.
             return static_cast<QWidget *>(f->lmSocios);
         }},
        {"tax status",
         [] {
             EscolherNoMenu(
                 {QStringLiteral("Cadastro"), QStringLiteral("Relatórios"), QStringLiteral("Situação dos impostos")});
             auto *f = Aberta<TfrmSituacaoImpostos>("TfrmSituacaoImpostos");
             if (f) {
                 // The filters are set first and Filtrar is called directly, so that the window is
                 // measured with its result on screen.
                 f->cbResponsavel->setCurrentIndex(0);
                 f->cbSemContrato->setChecked(true);
                 f->Filtrar();
                 formteste::Processar();
             }
             return static_cast<QWidget *>(f);
         }},
        {"generated taxes, none under the filters",
         [] {
             TlstPessoas *l = ListaNoCliente();
             if (!l)
                 return static_cast<QWidget *>(nullptr);
             l->Clicar(l->Button2);
             return static_cast<QWidget *>(Aberta<TlstImpostosGerados>("TlstImpostosGerados"));
         },
         true},
        {"request station",
         [&cortes] {
             EscolherNoMenu({QStringLiteral("Requerimentos"), QStringLiteral("Andamento")});
             auto *e = Aberta<TfrmRequerimento>("TfrmRequerimento");
             if (!e)
                 return static_cast<QWidget *>(nullptr);
             // The number typed is "005" followed by the request's key padded with zeros to six
             // digits: 880001 gives 005880001, and a key of 1 would give 005000001. Return then
             // submits it.
             e->edtRequerimento->setText(QStringLiteral("005%1").arg(Requerimento, 6, 10, QLatin1Char('0')));
             QTest::keyClick(e->edtRequerimento, Qt::Key_Return);
             formteste::Processar();
             // The client's name, a box of its own beside the id: shown whole.
             const QLineEdit *nome = e->dbeNomeCliente;
             // TextosCortados does not look at line edits, so the name is measured here, with 8 px
             // added to the text's own width.
             const int precisa = nome->fontMetrics().horizontalAdvance(nome->text()) + 8;
             // The text is compared as well as its width: if the request had not been loaded, an
             // empty box would fit easily. The entry goes to the test's own list, which is why
             // this lambda captures it.
             if (nome->text() != QLatin1String("MARIA APARECIDA DE ALBUQUERQUE") ||
                 precisa > nome->contentsRect().width())
                 cortes << QStringLiteral("request station: client \"%1\" needs %2 px, has %3")
                               .arg(nome->text())
                               .arg(precisa)
                               .arg(nome->contentsRect().width());
             return static_cast<QWidget *>(e);
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Nome);
        QWidget *janela = c.Abrir();
        // Stops the test when a window did not open. The rows stay behind in that case, and the
        // cleaning at the start of the next seeding takes them.
        ASSERT_TRUE(janela);
        // Lets the layouts settle before anything is measured; widths read earlier could be those
        // from before the window took its final size.
        formteste::Processar();
        cortes << TextosCortados(QString::fromLatin1(c.Nome), janela, !c.GradeRola);
        // Each case starts with no window left from the one before. The measured widget may be
        // freed here, so it is not used after this line.
        FecharTudo();
    }
    EXPECT_TRUE(cortes.isEmpty()) << cortes.join(QLatin1Char('\n')).toStdString();
    // The partner's rows first, as at the start, since they name the client and the tax that
    // Apagar deletes.
    socio();
    Apagar();
}
