// Document requests: the receipt as the calls on the receipt driver and as
// the bytes an ESC/POS printer receives (its bar code read back), the request
// station moving a request through its history, and the list and record
// forms storing a request always with its creation entry.
#include "Apoio.h"
#include "ComboBoxEx2.h"
#include "CorteNoCommit.h"
#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "DateEditEx.h"
#include "EsperaOperador.h"
#include "Ferramentas.h"
#include "ImagemCodigoBarras.h"
#include "PonteCortada.h"
#include "ProcessosTeste.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "RadioGroupEX.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UMiniImpressora.h"
#include "URequerimentos.h"
#include "UfchRequerimento.h"
#include "UfmdRequerimento.h"
#include "UfrmRequerimento.h"
#include "UfrmRequerimentoStatus.h"
#include "UlstRequerimento.h"
#include "uRequerimento.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace processosteste;
using testsupport::ScriptedPrompts;

namespace
{

// A driver that keeps the calls it receives where the test reads them (the
// receipt releases it after printing).
class DriverGravador : public AMiniImpressora
{
public:
    // One recorded driver call: the text and a short code for its font. The defaulted comparison
    // lets a test check a whole call, text and font together, against an expected pair with a
    // single EXPECT_EQ.
    struct Chamada {
        QString Texto;
        QString Fonte; // "" default; else flags: N bold, E expanded, A double height, L/C/D alignment
        bool operator==(const Chamada &) const = default;
    };
    // The list and the counter belong to the caller and are held by reference, because the receipt
    // destroys the driver after printing and the records must still be there. Both have to outlive
    // the driver.
    DriverGravador(QList<Chamada> &chamadas, int &impressoes) : FChamadas(chamadas), FImpressoes(impressoes) {}

    void VerificarRetorno(qint16) override {}
    // Counts the print and reports success. The expectation holds the receipt to a rule: it must
    // ask to print without having the buffer cleared.
    bool Imprimir(bool LimparBuffer) override
    {
        EXPECT_FALSE(LimparBuffer);
        ++FImpressoes;
        return true;
    }
    void CarregarImagem(const QString &) override {}
    // Turns the font into letters in a fixed order, weight, width, height, then alignment, so that
    // equal fonts give equal strings. Bold, expanded, double height and centred gives "NEAC"; bold
    // and centred alone gives "NC".
    void AddTexto(const QString &Texto, const TFonteMiniImpressora *Fonte) override
    {
        QString f;
        // A null font leaves the code empty. Any font that is passed adds at least an alignment
        // letter, so a plain left-aligned one reads "L" and cannot be mistaken for no font at all.
        if (Fonte) {
            f += Fonte->Negrito ? QStringLiteral("N") : QString();
            f += Fonte->Densidade == Expandido ? QStringLiteral("E") : QString();
            f += Fonte->DuplaAltura ? QStringLiteral("A") : QString();
            f += Fonte->Alinhamento == Centralizado ? QStringLiteral("C")
                 : Fonte->Alinhamento == ADireita   ? QStringLiteral("D")
                                                    : QStringLiteral("L");
        }
        FChamadas << Chamada{Texto, f};
    }
    // The bar code goes into the same list as the text lines, so its place in the receipt is
    // checked as well as its content. The symbology takes the font's slot in the record.
    void AddCodigoBarras(const QString &CodigoBarras, TCodigoBarras Tipo) override
    {
        EXPECT_EQ(Tipo, code128);
        FChamadas << Chamada{CodigoBarras, QStringLiteral("code128")};
    }
    // Cuts, images and the drawer leave no trace in the list, so the tests over recorded calls say
    // nothing about them. The cut is checked in the test that reads the printer's bytes.
    void CortarPapel() override {}
    void AddImagem() override {}
    void LimparBuf() override {}
    void AbrirGaveta() override {}

private:
    // References and not copies: whatever is appended here is seen at once in the caller's
    // variables.
    QList<Chamada> &FChamadas;
    int &FImpressoes;
};
using Chamada = DriverGravador::Chamada;

// The calls the receipt of a request makes on the driver.
QList<Chamada> Recibo(qint64 id, int *impressoes = nullptr)
{
    // The list and the counter are declared before the request, so they are destroyed after it,
    // and the driver made by the lambda can write to them for as long as the request lives.
    QList<Chamada> chamadas;
    int vezes = 0;
    TRequerimento r(*DM1->FDConnection);
    r.ID = id;
    // Setting the factory puts the recorder in the place of the configured printer. The byte test
    // leaves it unset so that the configuration file decides which printer is used.
    r.Driver = [&] { return std::make_unique<DriverGravador>(chamadas, vezes); };
    r.Imprimir();
    if (impressoes)
        *impressoes = vezes;
    return chamadas;
}

// Shared ground of the request tests: one requester, one client and one document type, made once,
// with a fresh request key taken by each case. Windows and the shared request query are put back
// after every test, since the data module outlives them.
class Requerimentos : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so the rows made here are common to the tests. The sector is
    // renamed because the receipt prints it, and the expected lines need a fixed name.
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        const int setor = NovaEquipe(0).Setor;
        Solicitante = NovoOperador(QStringLiteral("CAIO"), setor);
        Cliente = NovoCliente(QStringLiteral("DELTA LTDA"));
        // The requests of the tests take fixed keys from 98101 up; the ones the forms save come after them.
        testsupport::KeysAbove(*formteste::Conectar(), QStringLiteral("requerimentos"), 98199);
        formteste::Rodar(
            {QStringLiteral("UPDATE setores SET nome = 'ATENDIMENTO' WHERE idSetor = %1").arg(setor),
             QStringLiteral("INSERT INTO documentos_tipo (idDocumentoTipo, descricao) VALUES (9801, 'CONTRATO')"),
             QStringLiteral("INSERT INTO documentos (idDocumento, idDocumentoTipo, idEmpresa, descricao) VALUES "
                            "(98011, 9801, %1, 'SOCIAL 2020'), (98012, 9801, %1, '%2')")
                 .arg(Cliente)
                 .arg(QString(57, QLatin1Char('x')))});
    }
    // Closes the windows first and lets their events run, so that no form still uses the shared
    // query when it is closed and its filter removed. The rollback comes last and ends a
    // transaction that a failed test may have left open; without it the next test would start
    // inside that transaction.
    void TearDown() override
    {
        for (QMdiSubWindow *s : formteste::Area()->subWindowList())
            s->close();
        formteste::Processar();
        DM1->zqRequerimentos->Close();
        SQLRemoveWhere(*DM1->zqRequerimentos, false);
        DM1->FDConnection->Rollback();
    }
    // A request with its items (document or 0, description) and, unless
    // `criado` is off, its creation entry at `quando`.
    static qint64 NovoRequerimento(qint64 id, int cliente, const QString &descricao,
                                   const QList<std::pair<int, QString>> &itens, bool criado = true,
                                   const QString &quando = QStringLiteral("2026-05-31 10:00:00"))
    {
        // Client 0 becomes NULL, which gives a request without a client. The description goes
        // through Quote because the tests put line breaks, control characters and tags in it.
        QStringList sql{QStringLiteral("INSERT INTO requerimentos (idRequerimento, idPessoa, descricao) VALUES (%1, "
                                       "%2, %3)")
                            .arg(id)
                            .arg(cliente ? QString::number(cliente) : QStringLiteral("NULL"))
                            .arg(DM1->FDConnection->Quote(descricao))};
        // Items are numbered from 1 in the order of the list, so the first pair becomes item 1 and
        // prints as "0001". Document 0 becomes NULL, an item with only its own description.
        int n = 0;
        for (const auto &[doc, texto] : itens)
            sql << QStringLiteral("INSERT INTO requerimentos_itens (idRequerimento, idItem, idDocumento, descricao) "
                                  "VALUES (%1, %2, %3, %4)")
                       .arg(id)
                       .arg(++n)
                       .arg(doc ? QString::number(doc) : QStringLiteral("NULL"))
                       .arg(DM1->FDConnection->Quote(texto));
        // The creation entry is type 1 and carries the requester, whose name and sector the
        // receipt then prints and by whom the list filters. Left out, the request has no
        // requester, sector or date.
        if (criado)
            sql << QStringLiteral("INSERT INTO requerimentos_historico (idRequerimento, idOperador, dtHrRegistro, "
                                  "tipo) VALUES (%1, %2, '%3', 1)")
                       .arg(id)
                       .arg(Solicitante)
                       .arg(quando);
        formteste::Rodar(sql);
        return id;
    }
    // Counts the entries of one type. The count is read on another connection, so an entry still
    // waiting in the application's own transaction is not seen and a test can tell stored from
    // merely written.
    static int Historico(qint64 id, int tipo)
    {
        return Contar(QStringLiteral("requerimentos_historico"),
                      QStringLiteral("idRequerimento = %1 AND tipo = %2").arg(id).arg(tipo));
    }
    // The present moment in the text form the history takes. Requests opened through the list use
    // it because EditarPelaLista leaves the list's filters as they open, and the request has to be
    // among the rows shown.
    static QString Agora() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
    // The request form on `id`, opened from the list by the requester.
    TfmdRequerimento *EditarPelaLista(qint64 id)
    {
        // The login comes first, as the list opens with the logged operator as requester and would
        // not show this request to someone else. Locate then moves the shared query to the row the
        // edit button works on. The result is null when the list did not open, the request is not
        // listed or another form came up, so callers assert it.
        Entrar(Solicitante);
        TlstRequerimento *l = Abrir<TlstRequerimento>("TlstRequerimento");
        if (!l || !DM1->zqRequerimentos->Locate(QStringLiteral("idRequerimento"), id))
            return nullptr;
        l->BtnEdit->click();
        auto *f = dynamic_cast<TfmdRequerimento *>(MDI->FormCriado());
        formteste::Processar();
        return f;
    }
    // The request form's Add, and the item form it opens.
    static TfchRequerimento *AdicionarItem(TfmdRequerimento *f)
    {
        // The click also stores a request that is still new, together with its creation entry,
        // before the item form is used. The cast gives null if no item form came up, and the
        // callers check for that.
        f->BtnAdd->click();
        auto *item = dynamic_cast<TfchRequerimento *>(MDI->FormCriado());
        formteste::Processar();
        return item;
    }
    // Creates the form by its class name through the main window and runs the pending events
    // before handing it over. A form of another type comes back as null and not as a wrong
    // pointer.
    template <typename T> T *Abrir(const char *classe)
    {
        auto *f = dynamic_cast<T *>(MDI->CriaForm(TFormClass::Of<T>(QString::fromLatin1(classe))));
        formteste::Processar();
        return f;
    }

    // Static because the framework builds a new fixture object for each test, while these ids are
    // set once for the suite.
    static inline int Solicitante = 0, Cliente = 0;
};

TEST_F(Requerimentos, ReciboChamaODriverLinhaALinha)
{
    // A hundred known characters, of which 98 are used. With the two blanks that stand for the
    // missing document type and description they make exactly 100, enough to fill two printed
    // lines and run into a third.
    const QString cem = QStringLiteral("ABCDEFGHIJ").repeated(10);
    // The description mixes what must not reach the printer raw: a line break, a control character
    // and a formatting tag. CR and LF each become a blank, the bell character is dropped, and a
    // blank after "<" keeps the tag from being taken as one.
    const qint64 id = NovoRequerimento(98101, Cliente, QStringLiteral("Urgente\r\nver\x07 <corte_total>fim"),
                                       {{98011, QStringLiteral("ORIGINAL")},
                                        {0, QStringLiteral("CERTIDAO")},
                                        {0, cem.left(98)}}); // D = "" + " " + "" + " " + 98 characters
    int impressoes = 0;
    QList<Chamada> chamadas = Recibo(id, &impressoes);
    EXPECT_EQ(impressoes, 1);
    // The expected calls in print order: ten for the heading (0 to 9), one for each item, then the
    // dashes, the quantity and the bar code. Three items give 16 calls. The number is padded to
    // six digits, and the bar code puts "005" before it: 98101 becomes "005098101".
    const QList<Chamada> esperado = {
        {QStringLiteral("REQUERIMENTO"), QStringLiteral("NEAC")},
        {QStringLiteral("098101"), QStringLiteral("D")},
        {QStringLiteral("SOLICITANTE: [%1] ").arg(Solicitante) +
             formteste::Valor(
                 QStringLiteral("SELECT nomeExibicao FROM acesso_operadores WHERE idOperador = %1").arg(Solicitante))
                 .toString(),
         ""},
        {QStringLiteral("SETOR:       ATENDIMENTO"), ""},
        {QStringLiteral("DATA:        31/05/2026 10:00:00"), ""},
        {QStringLiteral("CLIENTE:     [%1] DELTA LTDA").arg(Cliente), ""},
        {QStringLiteral("OBSERVAÇÕES: Urgente  ver < corte_total>fim"), ""},
        {QString(), ""},
        {QStringLiteral("ITEM DOCUMENTO"), QStringLiteral("NC")},
        {QString(48, QLatin1Char('=')), ""},
        {QStringLiteral("0001 CONTRATO SOCIAL 2020 ORIGINAL"), ""},
        {QStringLiteral("0002   CERTIDAO"), ""},
        {QStringLiteral("0003   ") + cem.left(41) + QStringLiteral("     ") + cem.mid(41, 43) +
             QStringLiteral("     ") + cem.mid(84, 14),
         ""},
        {QString(48, QLatin1Char('-')), ""},
        {QStringLiteral("QUANTIDADE: 003"), QStringLiteral("D")},
        {QStringLiteral("005098101"), QStringLiteral("code128")},
    };
    EXPECT_EQ(chamadas.size(), esperado.size());
    // Stops at the shorter list, so a missing or extra call is reported by the size check above
    // and the calls that exist are still compared, without reading past the end.
    for (qsizetype i = 0; i < std::min(chamadas.size(), esperado.size()); ++i)
        EXPECT_EQ(chamadas[i], esperado[i]) << i << ": " << chamadas[i].Texto.toStdString();
    // Call 12 is the third item. Its 100 characters split into 43, 43 and 14, each part after a
    // five-character margin: 48, 48 and 19.
    EXPECT_EQ(chamadas[12].Texto.size(), 48 + 48 + 19) << "every 48 characters one printed line";

    // Seven digits, no creation entry, no client: nothing is cut, the labels stand alone.
    NovoRequerimento(1234567, 0, QString(), {}, false);
    chamadas = Recibo(1234567);
    EXPECT_EQ(chamadas[1].Texto, QStringLiteral("1234567"));
    EXPECT_EQ(chamadas[2].Texto, QStringLiteral("SOLICITANTE: "));
    EXPECT_EQ(chamadas[3].Texto, QStringLiteral("SETOR:       "));
    EXPECT_EQ(chamadas[4].Texto, QStringLiteral("DATA:        "));
    EXPECT_EQ(chamadas[5].Texto, QStringLiteral("CLIENTE:     "));
    // Without items the ten heading calls are followed directly by the dashes at 10 and the
    // quantity at 11.
    EXPECT_EQ(chamadas[11].Texto, QStringLiteral("QUANTIDADE: 000"));
    // Six digits is a minimum width and not a limit: a seven-digit key is kept whole and the code
    // grows to ten characters.
    EXPECT_EQ(chamadas.last().Texto, QStringLiteral("0051234567"));
}

TEST(TextoItemRequerimento, CortaEm43EContinuaRecuado)
{
    // A hundred digits make the cuts easy to follow: 43 go after the "0007 " margin, the next 43
    // after five blanks, and the last 14 close the text.
    const QString d = QStringLiteral("0123456789").repeated(10);
    const QString t = TextoItemRequerimento(7, d);
    ASSERT_EQ(t.size(), 48 + 48 + 19);
    EXPECT_EQ(t.left(48), QStringLiteral("0007 ") + d.left(43));
    EXPECT_EQ(t.mid(48, 48), QStringLiteral("     ") + d.mid(43, 43));
    EXPECT_EQ(t.mid(96), QStringLiteral("     ") + d.mid(86));
    // The item number is padded to four digits but not shortened. With five digits the margin is
    // simply one character wider.
    EXPECT_EQ(TextoItemRequerimento(12345, QStringLiteral("A")), QStringLiteral("12345 A"));
    // The tab turns into a blank, while ESC and DEL vanish and leave their neighbours in place,
    // here the "@". "<n>" and "</N>" get a blank after the "<"; the last "<x" has no closing ">"
    // and stays as it is.
    EXPECT_EQ(TextoParaImpressora(QStringLiteral("a\tb\x1B@c\x7F<n>d</N> <x")), QStringLiteral("a b@c< n>d< /N> <x"));
}

// The receipt through the configured ESC/POS printer, as bytes on its port.
TEST_F(Requerimentos, ReciboEmBytesEscPosComCodigoQueSeLe)
{
    // An escape character stands inside the note, and it must be gone from the bytes while the
    // letter after it stays. The item has no description of its own, so its line ends in a blank
    // after the document's name.
    const qint64 id = NovoRequerimento(98102, Cliente, QStringLiteral("SEM\x1Bi CORTE"), {{98011, QString()}});
    // The program folder is remembered here and set again once both test configurations are done,
    // so that the tests after this one find the folder they expect.
    const QString pasta = os::ProgramFolder();
    {
        ConfiguracaoTeste config(QStringLiteral("[MiniImpressora]\nfabricante=3\n"));
        GravadorPortas gravador;
        TRequerimento r(*DM1->FDConnection);
        r.ID = id;
        r.Imprimir();
        EXPECT_EQ(gravador.Ultima(), nullptr) << "\"Nenhuma\": nothing printed, nothing said";
    }
    // Declared outside the block because the port recorder ends with it; the bytes have to be
    // copied out before that.
    QByteArray bytes;
    {
        // This configuration names a printer and a port, so the same call to Imprimir that was
        // silent above must now open a port and write to it.
        ConfiguracaoTeste config(QStringLiteral("[MiniImpressora]\nfabricante=4\nporta=COM1\n"));
        GravadorPortas gravador;
        TRequerimento r(*DM1->FDConnection);
        r.ID = id;
        r.Imprimir();
        ASSERT_NE(gravador.Ultima(), nullptr);
        bytes = gravador.Ultima()->Tudo();
    }
    os::SetProgramFolder(pasta);
    EXPECT_TRUE(bytes.contains("REQUERIMENTO"));
    // The literal is cut in two on purpose: "E" is a hexadecimal digit, and written in one piece
    // it would be read as part of the escape before it. 0x80 and 0xE5 are "Ç" and "Õ" in code page
    // 850.
    EXPECT_TRUE(bytes.contains("OBSERVA\x80\xe5"
                               "ES: SEMi CORTE"))
        << "code page 850, the escape gone";
    EXPECT_TRUE(bytes.contains("0001 CONTRATO SOCIAL 2020 \n"));
    EXPECT_EQ(bytes.count("\x1dV"), 1) << "one cut, at the end";

    // GS k 73 n "{B" + the code: drawn again and read by a scanner.
    const qsizetype k = bytes.indexOf("\x1dkI");
    ASSERT_GE(k, 0);
    // The byte after the three of the command is the length, and the data follow it. For this code
    // the length is 11: two for "{B" and nine digits. The cast to an unsigned byte keeps a length
    // above 127 from turning negative where char is signed.
    const QByteArray corpo = bytes.mid(k + 4, quint8(bytes[k + 3]));
    ASSERT_TRUE(corpo.startsWith("{B"));
    const QString codigo = QString::fromLatin1(corpo.mid(2));
    EXPECT_EQ(codigo, QStringLiteral("005098102"));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("codigo.png"));
    // The image is drawn from the code found in the printer's bytes and read back by the zbarimg
    // program, so the text is proved to be something Code 128 can carry and a reader returns
    // unchanged. The program must be installed where the tests run.
    ASSERT_TRUE(dev::ImagemCodigoBarras(dev::Simbologia::Code128, codigo, 3, 80).save(png));
    EXPECT_EQ(rpttest::Rodar(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png}).trimmed(),
              QStringLiteral("CODE-128:005098102"));
}

TEST_F(Requerimentos, EstacaoRegistraOsEventosELeituraErradaNaoDeixaNadaCarregado)
{
    const qint64 id = NovoRequerimento(98103, Cliente, QStringLiteral("PEDIDO"), {{98011, QStringLiteral("A")}});
    Entrar(Solicitante);
    // A QPointer becomes null when the window is destroyed, so a form that closed itself shows up
    // as a failed assertion and not as a dangling pointer.
    QPointer<TfrmRequerimento> f = Abrir<TfrmRequerimento>("TfrmRequerimento");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Situação do Requerimento"));
    // Fills the box and presses Return, as a bar code reader does at the end of a code. It is the
    // key that starts the reading, not the change of text.
    const auto ler = [&](const QString &codigo) {
        f->edtRequerimento->setText(codigo);
        QTest::keyClick(f->edtRequerimento, Qt::Key_Return);
    };
    int escolha = 0;
    QString observacao;
    // Stands in for showing the status dialog: fills it, presses its Ok and returns whether it was
    // accepted. Choice and note are captured by reference, so setting them before a click on the
    // station's Ok decides the next answer. When the dialog refuses the choice its result is not
    // Accepted, and the station records nothing.
    f->ExibirStatus = [&](TfrmRequerimentoStatus &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Status do Requerimento"));
        d.rgStatus->SetItemIndex(escolha);
        d.mmObservacoes->setPlainText(observacao);
        d.BtnOkClick();
        return d.result() == QDialog::Accepted;
    };

    // Each event of the dialog, in any order, also after a cancellation.
    const std::pair<int, int> eventos[] = {{1, 2}, {2, 3}, {3, 4}, {5, 6}, {4, 5}, {1, 2}};
    int n = 0;
    for (const auto &[item, tipo] : eventos) {
        SCOPED_TRACE(tipo);
        // Alternates two spellings of the same code, one with blanks around it and one without the
        // padding zeros. Both must load request 98103, since what follows "005" is read as a
        // number.
        ler(n++ % 2 ? QStringLiteral("00598103") : QStringLiteral(" 005098103 "));
        ASSERT_EQ(f->Carregado(), id);
        EXPECT_EQ(f->zqRequerimentosItens->RecordCount(), 1);
        // Compared with the count before and not with 1, because the first event is repeated at
        // the end of the table and then has an earlier entry of its type.
        const int antes = Historico(id, tipo);
        escolha = item;
        observacao = QStringLiteral("evento %1").arg(tipo);
        f->Clicar(f->BtnOk);
        EXPECT_EQ(Historico(id, tipo), antes + 1) << "committed: read on another connection";
        EXPECT_EQ(f->Carregado(), 0);
        EXPECT_TRUE(f->edtRequerimento->text().isEmpty());
    }
    // Type 6 occurs once in the table, so the query gives a single row. Its text shows that the
    // note typed in the dialog is stored with the event.
    EXPECT_EQ(formteste::Valor(QStringLiteral("SELECT descricao FROM requerimentos_historico WHERE idRequerimento = "
                                              "%1 AND tipo = 6")
                                   .arg(id))
                  .toString(),
              QStringLiteral("evento 6"));

    // "Criado" is refused and the dialog stays; nothing is written.
    ler(QStringLiteral("005098103"));
    escolha = 0;
    // The total over all types, taken before the refusals below. They compare against it, so an
    // entry written under any type would be noticed.
    const int total = Contar(QStringLiteral("requerimentos_historico"), QStringLiteral("idRequerimento = %1").arg(id));
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Status não disponível"));
        f->Clicar(f->BtnOk);
    }
    EXPECT_EQ(Contar(QStringLiteral("requerimentos_historico"), QStringLiteral("idRequerimento = %1").arg(id)), total);

    // A code of another kind after a loaded request leaves nothing for Ok.
    ler(QStringLiteral("005098103"));
    // The request has to be loaded first, or the check for 0 after the wrong code would pass
    // without proving that the reading cleared it.
    ASSERT_EQ(f->Carregado(), id);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Informe o código de barras de um Requerimento."));
        ler(QStringLiteral("0030000042"));
    }
    EXPECT_EQ(f->Carregado(), 0);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Selecione um requerimento."));
        f->Clicar(f->BtnOk);
    }
    EXPECT_EQ(Contar(QStringLiteral("requerimentos_historico"), QStringLiteral("idRequerimento = %1").arg(id)), total);

    // An unknown number, a text that is no number and a bare prefix all carry the right kind of
    // code, so they get past the check on the kind and end in the same answer.
    for (const char *codigo : {"005999999", "005ABC", "005"}) {
        SCOPED_TRACE(codigo);
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Requerimento não Encontrado!"));
        ler(QString::fromLatin1(codigo));
        EXPECT_EQ(f->Carregado(), 0);
    }
    ler(QString()); // an empty scan does nothing
    EXPECT_FALSE(DM1->FDConnection->InTransaction());

    // The list reads the station's last event as the request's status.
    f->close();
    formteste::Processar();
    QPointer<TlstRequerimento> l = Abrir<TlstRequerimento>("TlstRequerimento");
    ASSERT_TRUE(l);
    // The last event of the loop above was type 2, so the request is found under this status. It
    // must not be found under index 4 below, although it passed through other events on the way:
    // the latest entry alone counts.
    l->cbStatus->SetItemIndex(2); // "Entrege"
    l->Filtrar();
    EXPECT_TRUE(DM1->zqRequerimentos->Locate(QStringLiteral("idRequerimento"), id));
    EXPECT_EQ(DM1->zqRequerimentos->FieldByName(QStringLiteral("TipoDesc"))->AsString(), QStringLiteral("Enrege"));
    l->cbStatus->SetItemIndex(4); // "Devolvido"
    l->Filtrar();
    EXPECT_FALSE(DM1->zqRequerimentos->Locate(QStringLiteral("idRequerimento"), id));
}

// The session dies while the event is written: nothing of it stays, the
// station is clear, and the next scan records the event once.
TEST_F(Requerimentos, EstacaoComASessaoPerdidaNaoGuardaMeioEvento)
{
    const qint64 id = NovoRequerimento(98107, Cliente, QStringLiteral("PERDA"), {});
    Entrar(Solicitante);
    QPointer<TfrmRequerimento> f = Abrir<TfrmRequerimento>("TfrmRequerimento");
    ASSERT_TRUE(f);
    f->ExibirStatus = [&](TfrmRequerimentoStatus &d) {
        d.rgStatus->SetItemIndex(1);
        d.BtnOkClick();
        return d.result() == QDialog::Accepted;
    };
    f->edtRequerimento->setText(QStringLiteral("005098107"));
    QTest::keyClick(f->edtRequerimento, Qt::Key_Return);
    ASSERT_EQ(f->Carregado(), id);
    // The session is ended after the scan and before Ok, so the loss meets the writing of the
    // event and not the reading of the request.
    testsupport::KillSession(DM1->FDConnection->ThreadId());
    {
        ScriptedPrompts p;
        // The lost-server question is answered with a retry, which brings the connection back. The
        // event is still given up, and the second box tells the operator so.
        p.ExpectMessage(QStringLiteral("Não foi possivel conectar com o servidor"), ui::IdRetry);
        p.ExpectMessage(QString()); // the failed write, as the operator reads it
        f->BtnOk->click();
    }
    EXPECT_EQ(Historico(id, thrEntregue), 0);
    EXPECT_EQ(f->Carregado(), 0);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    // The failed write has cleared the station, so the code has to be read again before Ok can
    // record anything.
    f->edtRequerimento->setText(QStringLiteral("005098107"));
    QTest::keyClick(f->edtRequerimento, Qt::Key_Return);
    f->Clicar(f->BtnOk);
    EXPECT_EQ(Historico(id, thrEntregue), 1);
}

// "Entregue" at the station with the link cut at its COMMIT, the same
// request scanned again and "Ok" pressed as an operator does after the
// error: the event stored once and the operator told what happened. And a
// step left not known yet, then another request scanned: that one is
// recorded, and the first, found not stored, is named to be read again.
TEST_F(Requerimentos, EstacaoComOCommitCortadoGravaUmaVez)
{
    Entrar(Solicitante);
    QPointer<TfrmRequerimento> f = Abrir<TfrmRequerimento>("TfrmRequerimento");
    ASSERT_TRUE(f);
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    // For the length of the test the application's connection runs through the bridge that can cut
    // it. Being declared after the bridge, this object is destroyed first, so the connection is
    // off the bridge before the bridge goes. The lambda checks the pointer, as the form may
    // already be closed when it is called.
    const testsupport::PelaPonte pelaPonte(ponte, *DM1->FDConnection, [&] {
        if (f)
            f->Limpar();
    });
    QString observacao;
    f->ExibirStatus = [&](TfrmRequerimentoStatus &d) {
        d.rgStatus->SetItemIndex(1); // "Entregue"
        d.mmObservacoes->setPlainText(observacao);
        d.BtnOkClick();
        return d.result() == QDialog::Accepted;
    };
    // The scan and, when it loaded the request, "Ok" (a scan while nobody knows
    // yet what the step before did says so): the boxes the operator read, the
    // lost-server question answered.
    const auto ler = [&](qint64 id) {
        // Answers the lost-server question and gathers the other boxes in Outras. The function
        // returns them joined, so an empty result means that the operator was told nothing else.
        testsupport::OperadorSemServidor operador;
        f->edtRequerimento->setText(QStringLiteral("005%1").arg(id, 6, 10, QLatin1Char('0')));
        QTest::keyClick(f->edtRequerimento, Qt::Key_Return);
        // A scan that was refused loads nothing, and Ok is then not pressed; the boxes seen so far
        // are still returned.
        if (f->Carregado() == id) {
            f->BtnOk->click();
            EXPECT_EQ(f->Carregado(), 0) << "cleared for the next scan";
        }
        ui::VoltouAoOperador(); // each scan is an action of its own
        return operador.Outras.join(QString()).trimmed();
    };
    qint64 chave = 98130;
    for (const testsupport::CorteNoCommit &corte : testsupport::CortesNoCommit) {
        SCOPED_TRACE(corte.Nome);
        // Each cut gets a request of its own, whose history has no such event yet. A count of 1 at
        // the end therefore means stored exactly once, neither lost nor repeated by the second
        // try.
        const qint64 id = NovoRequerimento(++chave, Cliente, QStringLiteral("CORTE"), {});
        observacao = QStringLiteral("NO BALCAO %1").arg(id);
        // The whole scan is handed over as a function because it may have to be done again after
        // an error, as the operator would do it.
        testsupport::ConferirAvisos(corte, testsupport::ApertarAteGravar(ponte, corte, [&] { return ler(id); }));
        EXPECT_EQ(Historico(id, thrEntregue), 1);
        EXPECT_FALSE(DM1->FDConnection->InTransaction());
    }
    for (const auto como :
         {testsupport::PonteCortada::Corte::DepoisDaResposta, testsupport::PonteCortada::Corte::AntesDoServidor}) {
        // The two cuts look alike from the station, which gets no answer in either case. They
        // differ in the database: in one the event is there, in the other it is not.
        const bool gravou = como == testsupport::PonteCortada::Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        const qint64 primeiro = NovoRequerimento(++chave, Cliente, QStringLiteral("INCERTO"), {});
        const qint64 segundo = NovoRequerimento(++chave, Cliente, QStringLiteral("SEGUINTE"), {});
        observacao.clear();
        // New connections are refused before the cut, so the station cannot go back and look
        // whether the event was stored. That is what leaves the first scan undecided; the refusal
        // is lifted before the second scan, which can then settle it.
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(como);
        EXPECT_TRUE(ler(primeiro).contains(QStringLiteral("não se sabe ainda")));
        ponte.RecusarLigacoes(false);
        const QString dito = ler(segundo);
        if (gravou)
            EXPECT_EQ(dito, QString());
        else
            EXPECT_EQ(dito, QStringLiteral("A leitura anterior, do requerimento %1, não foi gravada no servidor: leia "
                                           "esse requerimento de novo.")
                                .arg(primeiro));
        // An event that did not reach the server is not written later on the station's own
        // account. The first request stays at 0 until it is read again, while the second is
        // recorded in both cases.
        EXPECT_EQ(Historico(primeiro, thrEntregue), gravou ? 1 : 0);
        EXPECT_EQ(Historico(segundo, thrEntregue), 1);
    }
}

// The server away when the requester list is entered: the lost-server
// question and one box saying the list could not be read, and no more however
// often the focus comes back to it; the list keeps its names and its choice,
// and once the server is back opening it reads it again.
TEST_F(Requerimentos, SolicitanteSemServidorDizUmaVez)
{
    // This test stops its server, so it runs on one of its own; the other tests go on using the
    // shared one.
    formteste::EscritorioProprio escritorio;
    ASSERT_TRUE(escritorio.Erro().isEmpty()) << escritorio.Erro().toStdString();
    int dona = 0;
    {
        auto c = escritorio.Conectar();
        c->Exec("INSERT INTO acesso_operadores (nomeExibicao, login, tipo, status) VALUES ('DONA', 'dona', 'U', 0)");
        // The new key is read on the connection that made the insert and before anything else is
        // run there, since the last insert id belongs to that session.
        dona = int(c->LastInsertId());
        c->Commit();
    }
    // Logged in without reading the shared office (its connection would take the data module back there).
    IdOperadorLogado = QString::number(dona);
    NomeOperadorLogado = QStringLiteral("DONA");
    QPointer<TlstRequerimento> l = Abrir<TlstRequerimento>("TlstRequerimento");
    ASSERT_TRUE(l);
    // The list as it was read while the server was up. The failed readings below must leave these
    // names and the choice untouched.
    const QStringList nomes = l->cbSolicitante->Items();
    ASSERT_EQ(l->cbSolicitante->GetCode().toString(), QString::number(dona));
    // Qt gives keyboard focus inside the active window only; without this the focus check below
    // could fail although the keys were right.
    QApplication::setActiveWindow(l->window());
    // Leaves the requester and comes back with Shift+Tab, which relies on the requester standing
    // just before the status in the tab order. The assertion on hasFocus below proves that order
    // before the server is stopped.
    const auto entrar = [&l] {
        l->cbStatus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(l->cbStatus, Qt::Key_Tab, Qt::ShiftModifier); // back into the requester
        formteste::Processar();
    };
    entrar();
    ASSERT_TRUE(l->cbSolicitante->hasFocus());
    ASSERT_TRUE(escritorio.Servidor().Parar());
    {
        testsupport::OperadorSemServidor operador;
        operador.JanelaModal = true;
        // Entered twice on purpose: the first time brings the question and the one box, the second
        // must add nothing to either count.
        entrar();
        entrar();
        EXPECT_EQ(operador.Perguntas, 1);
        EXPECT_EQ(operador.Outras.size(), 1) << operador.Outras.join(" | ").toStdString();
    }
    ASSERT_FALSE(l.isNull());
    EXPECT_EQ(l->cbSolicitante->Items(), nomes);
    EXPECT_EQ(l->cbSolicitante->GetCode().toString(), QString::number(dona));

    ASSERT_TRUE(escritorio.Servidor().Iniciar()) << escritorio.Servidor().Erro().toStdString();
    {
        // A second operator is added while the form still shows the old names. Otherwise a list
        // that was read again would look the same as one that was merely kept.
        auto c = escritorio.Conectar();
        c->Exec("INSERT INTO acesso_operadores (nomeExibicao, login, tipo, status) VALUES ('BETA', 'beta', 'U', 0)");
        c->Commit();
    }
    {
        testsupport::OperadorSemServidor operador; // the lost-server question, now answered by the server
        // Opening the list is what makes it read again. It must now succeed without a box, show
        // one name more and still have the same requester chosen.
        l->cbSolicitante->showPopup();
        l->cbSolicitante->hidePopup();
        EXPECT_EQ(operador.Outras, QStringList());
    }
    EXPECT_EQ(l->cbSolicitante->Items().size(), nomes.size() + 1);
    EXPECT_EQ(l->cbSolicitante->GetCode().toString(), QString::number(dona));
    DM1->FDConnection->Rollback();
    l->close();
    formteste::Processar();
}

TEST_F(Requerimentos, ListaFiltraPeloUltimoRegistroComODiaFinalInteiro)
{
    // Three requests around the edges of the filter: one on 31 May at 10:00, one at the very first
    // instant of June, and one created by the requester in May whose latest entry, by another
    // operator, is a progress note.
    const int outro = NovoOperador(QStringLiteral("DORA"), NovaEquipe(0).Setor);
    const qint64 noFim = NovoRequerimento(98104, Cliente, QStringLiteral("FIM DO MES"), {});
    const qint64 emJunho =
        NovoRequerimento(98105, Cliente, QStringLiteral("JUNHO"), {}, true, QStringLiteral("2026-06-01 00:00:00"));
    const qint64 andamento =
        NovoRequerimento(98106, Cliente, QStringLiteral("ANDAMENTO"), {}, true, QStringLiteral("2026-05-02 08:00:00"));
    formteste::Rodar({QStringLiteral("INSERT INTO requerimentos_historico (idRequerimento, idOperador, dtHrRegistro, "
                                     "tipo) VALUES (%1, %2, '2026-05-03 09:00:00', 5)")
                          .arg(andamento)
                          .arg(outro)});
    Entrar(Solicitante);
    QPointer<TlstRequerimento> l = Abrir<TlstRequerimento>("TlstRequerimento");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Lista de Requerimentos"));
    EXPECT_EQ(l->cbSolicitante->GetCode().toString(), QString::number(Solicitante));
    // Walks the shared query and keeps only the three keys of this test, so requests left by other
    // tests do not count. It leaves the query at its end.
    const auto listados = [&] {
        std::vector<qint64> ids;
        data::Query *q = DM1->zqRequerimentos;
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt() >= 98104 &&
                q->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt() <= 98106)
                ids.push_back(q->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt());
        return ids;
    };
    // The final day is picked without a time. If it were compared as midnight, the entry of 31 May
    // at 10:00 would fall out; if the next midnight were let in, the June one would appear.
    l->dtpInicio->SetDate(QDate(2026, 5, 1));
    l->dtpFim->SetDate(QDate(2026, 5, 31));
    l->Filtrar();
    EXPECT_EQ(listados(), std::vector<qint64>{noFim}) << "31 May at 10:00 is within; the other is Dora's now";
    // The first entry of the requester box stands for no requester, so the request last touched by
    // the other operator joins the list.
    l->cbSolicitante->SetItemIndex(0);
    l->Filtrar();
    EXPECT_EQ(listados(), (std::vector<qint64>{noFim, andamento}));
    l->cbStatus->SetItemIndex(5);
    l->Filtrar();
    EXPECT_EQ(listados(), std::vector<qint64>{andamento}) << "the latest entry is a progress note";
    // Status 1 is the creation. With the end moved to 1 June the midnight request comes in, while
    // the one with a progress note drops out although its creation entry is within the period.
    l->cbStatus->SetItemIndex(1);
    l->dtpFim->SetDate(QDate(2026, 6, 1));
    l->Filtrar();
    EXPECT_EQ(listados(), (std::vector<qint64>{noFim, emJunho}));
}

TEST_F(Requerimentos, FichaGuardaRequerimentoSempreComACriacao)
{
    Entrar(Solicitante);
    QPointer<TlstRequerimento> l = Abrir<TlstRequerimento>("TlstRequerimento");
    ASSERT_TRUE(l);
    l->BtnAdd->click();
    QPointer<TfmdRequerimento> f = dynamic_cast<TfmdRequerimento *>(MDI->FormCriado());
    ASSERT_TRUE(f);
    formteste::Processar();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Ficha de Requerimento"));
    // Takes the place of the client look-up and returns the chosen row by column title, the keys
    // under which the form looks for its values.
    f->ListaAuxiliar = [&](const QString &legenda, const QStringList &) -> std::optional<QVariantMap> {
        EXPECT_EQ(legenda, QStringLiteral("Lista auxiliar de Clientes"));
        return QVariantMap{{QStringLiteral("ID"), Cliente}, {QStringLiteral("Razão Social"), QStringLiteral("DELTA")}};
    };
    f->btnCliente->click();
    f->dbmDescricao->setPlainText(QStringLiteral("PEDIDO DE CONTRATO"));

    // The first item stores the request, and its creation entry with it.
    {
        ScriptedPrompts p;
        // The question follows the saving of the item, so it is scripted before the item form is
        // opened. Answering no ends the adding after one item.
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        TfchRequerimento *item = AdicionarItem(f);
        ASSERT_NE(item, nullptr);
        // The key is read while the item form is still open, which shows that the request was
        // stored by the Add button and not by the saving of the item.
        const qint64 id = DM1->zqRequerimentos->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt();
        ASSERT_GT(id, 0);
        EXPECT_EQ(Historico(id, thrCriado), 1) << "committed with the request";
        item->ListaAuxiliar = [&](const QString &, const QStringList &sql) -> std::optional<QVariantMap> {
            // The documents offered must be those of the client chosen in the request, so the
            // look-up's query has to carry that client's id.
            EXPECT_TRUE(sql.join(QLatin1Char(' ')).contains(QStringLiteral("d.idEmpresa = %1").arg(Cliente)));
            return QVariantMap{{QStringLiteral("idDocumento"), 98011},
                               {QStringLiteral("descricao"), QStringLiteral("SOCIAL 2020")}};
        };
        item->btnProprietario->click();
        item->dbmDescricao->setPlainText(QStringLiteral("ORIGINAL"));
        item->BtnOk->click();
        formteste::Processar();
    }
    const qint64 id = DM1->zqRequerimentos->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt();
    EXPECT_EQ(Contar(QStringLiteral("requerimentos_itens"),
                     QStringLiteral("idRequerimento = %1 AND idItem = 1 AND idDocumento = 98011").arg(id)),
              1);

    // A progress note goes in at once.
    {
        ScriptedPrompts p;
        p.ExpectInput(QStringLiteral("Andamento do requerimento"), QStringLiteral("LIGOU O CLIENTE"));
        f->btnInserirHistorico->click();
    }
    EXPECT_EQ(Historico(id, thrAndamento), 1);
    {
        ScriptedPrompts p;
        // The last argument makes the input box a cancelled one. An empty text by itself would be
        // an answer, so the two need to be told apart.
        p.ExpectInput(QStringLiteral("Andamento do requerimento"), QString(), false);
        f->btnInserirHistorico->click();
    }
    EXPECT_EQ(Historico(id, thrAndamento), 1) << "cancelled: nothing";

    f->BtnOk->click();
    formteste::Processar();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Historico(id, thrCriado), 1) << "Salvar adds no second creation entry";
    // The receipt reads what the forms stored.
    const QList<Chamada> recibo = Recibo(id);
    // One item makes 14 calls: ten of heading, the item, the dashes, the quantity and the bar
    // code. The item line is therefore at index 10.
    ASSERT_EQ(recibo.size(), 14);
    EXPECT_TRUE(recibo[2].Texto.startsWith(QStringLiteral("SOLICITANTE: [%1] ").arg(Solicitante)));
    // The label fills 13 characters and the date with its time 19, as in "31/05/2026 10:00:00".
    // The moment itself is set when the form saves, so the length is compared and not the value.
    EXPECT_EQ(recibo[4].Texto.size(), 13 + 19) << "the creation entry's date and time";
    EXPECT_EQ(recibo[5].Texto, QStringLiteral("CLIENTE:     [%1] DELTA LTDA").arg(Cliente));
    EXPECT_EQ(recibo[6].Texto, QStringLiteral("OBSERVAÇÕES: PEDIDO DE CONTRATO"));
    EXPECT_EQ(recibo[10].Texto, QStringLiteral("0001 CONTRATO SOCIAL 2020 ORIGINAL"));
    EXPECT_EQ(Contar(QStringLiteral("requerimentos"),
                     QStringLiteral("idRequerimento = %1 AND idPessoa = %2 AND descricao = 'PEDIDO DE CONTRATO'")
                         .arg(id)
                         .arg(Cliente)),
              1);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

// A progress note under a request that did not change, the link cut at the
// note's own COMMIT: never got by the server, the operator is told and the
// next note goes in once; stored with the answer lost, it is there once and
// the form goes on without a word or a second note.
TEST_F(Requerimentos, AndamentoComOCommitSemRespostaFicaGravadoUmaVez)
{
    using Corte = testsupport::PonteCortada::Corte;
    // Opened before the application's connection is led through the bridge and separate from it,
    // so the count still works after a cut and shows what the database really holds.
    const auto leitor = formteste::Conectar();
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const testsupport::PelaPonte pelaPonte(ponte, *DM1->FDConnection, [] { DM1->zqRequerimentos->Close(); });
    const auto notas = [&](qint64 id) {
        return leitor
            ->Scalar(QStringLiteral("SELECT COUNT(*) FROM requerimentos_historico WHERE idRequerimento = %1 AND "
                                    "tipo = %2")
                         .arg(id)
                         .arg(thrAndamento))
            .toInt();
    };
    // Writes one note with the given boxes expected after the input, in that order, each answered
    // with a retry. An empty list means that the note must go in without a word.
    const auto anotar = [&](QPointer<TfmdRequerimento> &f, const QStringList &mensagens) {
        ScriptedPrompts p;
        p.ExpectInput(QStringLiteral("Andamento do requerimento"), QStringLiteral("LIGOU O CLIENTE"));
        for (const QString &m : mensagens)
            p.ExpectMessage(m, ui::IdRetry);
        f->btnInserirHistorico->click();
        formteste::Processar();
    };
    const QString perdida = QStringLiteral("Não foi possivel conectar com o servidor");
    int n = 0;
    for (const Corte corte : {Corte::AntesDoServidor, Corte::DepoisDaResposta}) {
        const bool gravou = corte == Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        // The counter gives each pass its own key, 98120 and then 98121, and is raised at the
        // check of the cuts below, where it is also the total the bridge must have reached.
        const qint64 id = NovoRequerimento(98120 + n, Cliente, QStringLiteral("SEM MUDANCA"), {}, true, Agora());
        QPointer<TfmdRequerimento> f = EditarPelaLista(id);
        ASSERT_TRUE(f);
        // Armed after the form is open and before the note is written. As nothing in the request
        // was changed, the next COMMIT that stores something is the note's own.
        ponte.CortarNoCommitQueGrava(corte);
        if (gravou)
            anotar(f, {perdida});
        else
            anotar(f, {perdida, QStringLiteral("as alterações não confirmadas foram desfeitas")});
        EXPECT_EQ(ponte.Cortes(), ++n);
        EXPECT_EQ(notas(id), gravou ? 1 : 0);
        ASSERT_TRUE(f);
        // The note is typed again only if the first one was lost. After a stored one a repetition
        // would make two, and the form has to know by itself that there is nothing to redo.
        if (!gravou)
            anotar(f, {});
        EXPECT_EQ(notas(id), 1);
        {
            // An empty script: closing the form after the cut must bring up no box, neither about
            // lost changes nor about the connection.
            ScriptedPrompts semMensagens;
            f->BtnOk->click();
            formteste::Processar();
        }
        EXPECT_TRUE(f.isNull()) << "saved and closed";
        EXPECT_EQ(notas(id), 1);
        EXPECT_EQ(Historico(id, thrCriado), 1);
        // The list is opened again, on the next request.
        for (QMdiSubWindow *s : formteste::Area()->subWindowList())
            s->close();
        formteste::Processar();
        DM1->zqRequerimentos->Close();
    }
}

TEST_F(Requerimentos, FichaSemClienteNaoBuscaDocumentoESairNaoGuardaNada)
{
    Entrar(Solicitante);
    QPointer<TlstRequerimento> l = Abrir<TlstRequerimento>("TlstRequerimento");
    l->BtnAdd->click();
    QPointer<TfmdRequerimento> f = dynamic_cast<TfmdRequerimento *>(MDI->FormCriado());
    ASSERT_TRUE(f);
    formteste::Processar();
    f->dbmDescricao->setPlainText(QStringLiteral("SEM CLIENTE"));
    {
        ScriptedPrompts p;
        // The boxes come in this order: the document look-up is refused because there is no client
        // to search for, and then the item is saved without a document and the usual question
        // follows.
        p.ExpectMessage(QStringLiteral("Selecione um cliente"));
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        TfchRequerimento *item = AdicionarItem(f);
        ASSERT_NE(item, nullptr);
        item->btnProprietario->click();
        item->dbmDescricao->setPlainText(QStringLiteral("QUALQUER"));
        item->BtnOk->click();
        formteste::Processar();
    }
    // The added item has already stored the new request under a key. Leaving without saving must
    // therefore delete rows and not merely drop an edit, and both tables are checked for this key
    // afterwards.
    const qint64 id = DM1->zqRequerimentos->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt();
    ASSERT_GT(id, 0);
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
        f->BtnCancel->click();
        formteste::Processar();
    }
    EXPECT_EQ(Contar(QStringLiteral("requerimentos"), QStringLiteral("idRequerimento = %1").arg(id)), 0);
    EXPECT_EQ(Contar(QStringLiteral("requerimentos_historico"), QStringLiteral("idRequerimento = %1").arg(id)), 0);
}

// The station scans another request while a request form holds typed work:
// the form keeps it, and its progress note, new item and Salvar all land on
// the form's own request; the station records its event on the scanned one.
TEST_F(Requerimentos, EstacaoAoLadoDaFichaNaoTocaNoRequerimentoDaFicha)
{
    // Both requests are dated now, so the list shows them without a change of its filters, and
    // they differ in their description, which is compared at the end.
    const qint64 daFicha = NovoRequerimento(98108, Cliente, QStringLiteral("DA FICHA"), {}, true, Agora());
    const qint64 lido = NovoRequerimento(98109, Cliente, QStringLiteral("LIDO"), {}, true, Agora());
    QPointer<TfmdRequerimento> f = EditarPelaLista(daFicha);
    ASSERT_TRUE(f);
    f->dbmDescricao->setFocus();
    f->dbmDescricao->setPlainText(QStringLiteral("DIGITADO NA FICHA"));

    QPointer<TfrmRequerimento> e = Abrir<TfrmRequerimento>("TfrmRequerimento");
    ASSERT_TRUE(e);
    e->ExibirStatus = [](TfrmRequerimentoStatus &d) {
        d.rgStatus->SetItemIndex(1); // "Entregue"
        d.BtnOkClick();
        return d.result() == QDialog::Accepted;
    };
    {
        ScriptedPrompts semMensagens; // any box here would be a refusal or a loss
        e->edtRequerimento->setText(QStringLiteral("005098109"));
        QTest::keyClick(e->edtRequerimento, Qt::Key_Return);
        // The station loads the other request while the form's edit is open, so it has to read it
        // without moving the shared query the form is standing on.
        ASSERT_EQ(e->Carregado(), lido);
        EXPECT_EQ(e->dbeCliente->text(), QString::number(Cliente));
        EXPECT_EQ(e->dbeNomeCliente->text(), QStringLiteral("DELTA LTDA")) << "the client by name, beside its id";
        e->Clicar(e->BtnOk);
    }
    EXPECT_EQ(Historico(lido, thrEntregue), 1);
    // Checked after the station has already written its event: neither the scan nor its COMMIT may
    // move the shared row or end the edit that the form holds on it.
    EXPECT_EQ(DM1->zqRequerimentos->FieldByName(QStringLiteral("idRequerimento"))->AsLargeInt(), daFicha);
    EXPECT_TRUE(DM1->zqRequerimentos->Editing()) << "the form's edit is still there";

    {
        ScriptedPrompts p;
        p.ExpectInput(QStringLiteral("Andamento do requerimento"), QStringLiteral("LIGOU O CLIENTE"));
        f->btnInserirHistorico->click();
    }
    {
        ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja inserir outro registro?"), ui::IdNo);
        TfchRequerimento *item = AdicionarItem(f);
        ASSERT_NE(item, nullptr);
        // The station reads the other request again while the item is typed.
        e->edtRequerimento->setText(QStringLiteral("005098109"));
        QTest::keyClick(e->edtRequerimento, Qt::Key_Return);
        ASSERT_EQ(e->Carregado(), lido);
        item->dbmDescricao->setPlainText(QStringLiteral("CERTIDAO"));
        item->BtnOk->click();
        formteste::Processar();
    }
    {
        ScriptedPrompts semMensagens;
        f->BtnOk->click();
        formteste::Processar();
    }
    EXPECT_TRUE(f.isNull());

    // The note and the item are looked for on both requests. Finding them on the form's request
    // would not be enough, as a second copy could have landed on the scanned one.
    EXPECT_EQ(Historico(daFicha, thrAndamento), 1);
    EXPECT_EQ(Historico(lido, thrAndamento), 0);
    EXPECT_EQ(Contar(QStringLiteral("requerimentos_itens"),
                     QStringLiteral("idRequerimento = %1 AND descricao = 'CERTIDAO'").arg(daFicha)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("requerimentos_itens"), QStringLiteral("idRequerimento = %1").arg(lido)), 0);
    EXPECT_EQ(
        formteste::Valor(QStringLiteral("SELECT descricao FROM requerimentos WHERE idRequerimento = %1").arg(daFicha))
            .toString(),
        QStringLiteral("DIGITADO NA FICHA"));
    EXPECT_EQ(
        formteste::Valor(QStringLiteral("SELECT descricao FROM requerimentos WHERE idRequerimento = %1").arg(lido))
            .toString(),
        QStringLiteral("LIDO"));
    EXPECT_EQ(e->Carregado(), lido) << "the station kept its scan through the form's work";
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

// Should the shared rows be moved under an open request form (any other
// window), its progress note says so and writes nothing anywhere.
TEST_F(Requerimentos, FichaNaoAnotaNoRequerimentoDeOutraTela)
{
    const qint64 daFicha = NovoRequerimento(98110, Cliente, QStringLiteral("DA FICHA"), {}, true, Agora());
    const qint64 outro = NovoRequerimento(98111, Cliente, QStringLiteral("OUTRO"), {}, true, Agora());
    QPointer<TfmdRequerimento> f = EditarPelaLista(daFicha);
    ASSERT_TRUE(f);
    // The form holds the row in edit, so the edit is ended before the query is moved to the other
    // request. The form is still open and now stands on a row that is not its own.
    DM1->zqRequerimentos->Cancel();
    ASSERT_TRUE(DM1->zqRequerimentos->Locate(QStringLiteral("idRequerimento"), outro));
    {
        ScriptedPrompts p;
        p.ExpectInput(QStringLiteral("Andamento do requerimento"), QStringLiteral("NAO VAI"));
        // The refusal comes after the note was typed, when it is about to be written. Both
        // requests are then checked, since the note could have gone to the form's request as well
        // as to the current row.
        p.ExpectMessage(QStringLiteral("Outra tela mudou a lista de requerimentos"));
        f->btnInserirHistorico->click();
    }
    EXPECT_EQ(Historico(daFicha, thrAndamento), 0);
    EXPECT_EQ(Historico(outro, thrAndamento), 0);
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
}

} // namespace
