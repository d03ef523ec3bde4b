// Label settings and the tax and parcel labels: the dialog's defaults and
// what it stores (keys in the shared settings, the port on this
// workstation), the rows of labels the forms send through the workstation's
// port, and the layout's bar code read back from our preview.
#include "UConfigEtiqueta.h"
#include "UImpressaoEtiquetas.h"
#include "UfchImpostosGerados.h"
#include "UfrmConfigEtiqueta.h"
#include "UlstImpostosGerados.h"
#include "UrptEtiquetaImpostos.h"
#include "UrptEtiquetaParcelamento.h"

#include "Ferramentas.h"
#include "FormTeste.h"
#include "ImpressoraEtiqueta.h"
#include "LinhaNaGrade.h"
#include "ListBoxEx.h"
#include "MemTable.h"
#include "PortaGravada.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "SpinEditEx.h"
#include "TestDatabase.h"
#include "UConfig.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "URegistroImpostos.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QMdiArea>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

constexpr int Cliente = 82761;
const QString Nome = QStringLiteral("PADARIA SÃO JOÃO DO CEARÁ COMÉRCIO DE PÃES E DOCES LTDA");

using Gravador = GravadorDePortas;

struct Etiquetas : ::testing::Test {
    void SetUp() override
    {
        formteste::Preparar();
        Rodar({QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (91, 'FISCAL')"),
               QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES "
                              "(9001, 'ANA', 'Ana')"),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, "
                              "idSetor) VALUES (821, 'COFINS', 1, 1, 91)"),
               QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (%1, '%2', "
                              "'J', 'A')")
                   .arg(Cliente)
                   .arg(Nome),
               QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES "
                              "(%1, 9001, 91)")
                   .arg(Cliente),
               QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente),
               QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, "
                              "competenciaInicio, competenciaFim, dtGeracao, dtVencimento, ocorrencia) VALUES "
                              "(820001, %1, 821, '2026-03-01', '2026-03-31', '2026-04-01', '2026-04-25', 'N'),"
                              "(820002, %1, 821, '2026-01-01', '2026-03-31', '2026-04-01', '2026-04-25', 'N')")
                   .arg(Cliente),
               QStringLiteral("DELETE FROM configuracoes WHERE grupo LIKE 'LRVT_ETQ%'")});
        IdOperadorLogado = QStringLiteral("9001");
        IdSetorLogado = QStringLiteral("91");
        TConfigIni::GetInstance()->GravarIni(QStringLiteral("Portas"), QStringLiteral("ETIQ"),
                                             QStringLiteral("/dev/usb/lp3"));
        for (const QString g : {"LRVT_ETQIMPOSTOS_SETOR91", "LRVT_ETQIMPOSTOS_SETOR92", "LRVT_ETQPARCELAMENTO_SETOR91"})
            GravarPortaEtiqueta(g, QString());
    }
    void TearDown() override
    {
        for (QWidget *w : formteste::Area()->findChildren<TFormFilho *>())
            w->close();
        formteste::Processar();
    }
};

template <class T> T *Abrir(const QString &classe)
{
    auto *f = dynamic_cast<T *>(MDI->CriaForm(TFormClass::Of<T>(classe)));
    formteste::Processar();
    return f;
}

// The group's stored keys, "chave=valor" in key order.
QString Guardado(const QString &grupo)
{
    auto c = formteste::Conectar();
    QStringList t;
    for (const QVariantList &l :
         c->Query(QStringLiteral("SELECT chave, valor FROM configuracoes WHERE grupo = '%1' ORDER BY chave").arg(grupo))
             .Data)
        t << l[0].toString() + QLatin1Char('=') + l[1].toString();
    return t.join(QLatin1Char(' '));
}

TEST_F(Etiquetas, DialogShowsItsDefaultsAndStoresThemPerGroup)
{
    ScriptedPrompts nenhum;
    const QString grupo = QStringLiteral("LRVT_EtqImpostos_setor91");
    // A port written into the shared settings by someone else is never read.
    Rodar({QStringLiteral("INSERT INTO configuracoes (grupo, chave, valor) VALUES (UPPER('%1'), 'PORTA', "
                          "'/etc/passwd')")
               .arg(grupo)});
    const TConfigEtiqueta impressao =
        TConfigEtiqueta::Ler(grupo, TConfigEtiqueta::PadraoImpressao(), *DM1->FDConnection);
    EXPECT_EQ(impressao.porta, QString());
    EXPECT_EQ(impressao.Modelo(), dev::ModeloEtiqueta::Pplb);
    EXPECT_EQ(impressao.Dpi(), dev::DpiEtiqueta::Dpi203);
    EXPECT_EQ(QList<int>({impressao.borda, impressao.intervalo, impressao.largura, impressao.altura,
                          impressao.margemSuperior, impressao.margemEsquerda, impressao.qtdeColunas, impressao.avanco}),
              QList<int>({4, 3, 30, 20, 1, 1, 3, 600}));

    auto *d = Abrir<TfrmConfigEtiqueta>(QStringLiteral("TfrmConfigEtiqueta"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->cbPorta->findText(QStringLiteral("ETIQ")) >= 0); // the workstation's own names
    d->SetConfiguracao(grupo, 3);
    EXPECT_EQ(d->cbPorta->currentText(), QStringLiteral("LPT1"));
    EXPECT_EQ(d->cbModelo->currentText(), QStringLiteral("etqPpla"));
    EXPECT_EQ(d->cbDPI->currentText(), QStringLiteral("dpi300"));
    EXPECT_EQ(
        QList<double>({d->seQtdeColunas->Value(), d->seBorda->Value(), d->seIntervalo->Value(), d->seLargura->Value(),
                       d->seAltura->Value(), d->seAvanco->Value(), d->seTemperatura->Value()}),
        QList<double>({3, 1, 1, 10, 10, 600, 10}));
    // The sample: 2 borders, 3 labels and 2 gaps wide, the label's height + 10 high.
    EXPECT_EQ(d->pnlPapel->size(), QSize(34, 20));
    EXPECT_EQ(d->pnlEtiqueta[1]->geometry(), QRect(12, 5, 10, 10));
    d->seLargura->setValue(30);
    EXPECT_EQ(d->pnlPapel->width(), 94);

    d->cbPorta->setCurrentText(QStringLiteral("ETIQ"));
    d->Clicar(d->BtnOk);
    formteste::Processar();
    const QString esperado = QStringLiteral("ALTURA=10 AVANCO=600 BORDA=1 DPI=1 INTERVALO=1 LARGURA=30 LOGOMARCA= "
                                            "MARGEMESQUERDA=1 MARGEMSUPERIOR=1 MODELO=1 PORTA=/etc/passwd "
                                            "QTDECOLUNAS=3 TEMPERATURA=10");
    EXPECT_EQ(Guardado(grupo.toUpper()), esperado); // committed: read on another connection
    EXPECT_EQ(PortaEtiqueta(grupo), QStringLiteral("ETIQ"));

    // Saved again: the same rows, updated; other sectors untouched.
    d = Abrir<TfrmConfigEtiqueta>(QStringLiteral("TfrmConfigEtiqueta"));
    d->SetConfiguracao(grupo, 3);
    EXPECT_EQ(d->seLargura->Value(), 30);
    EXPECT_EQ(d->cbPorta->currentText(), QStringLiteral("ETIQ"));
    d->Clicar(d->BtnOk);
    formteste::Processar();
    EXPECT_EQ(Guardado(grupo.toUpper()), esperado);
    EXPECT_EQ(Guardado(QStringLiteral("LRVT_ETQIMPOSTOS_SETOR92")), QString());
}

// Closed by anything but its buttons (the log-off closes every window), the
// dialog with a measure typed asks first: "Não" keeps it with the measure,
// "Sim" leaves writing nothing. Untouched, or left by "Sair", it goes quietly.
TEST_F(Etiquetas, DialogClosedWithTypedMeasuresAsksFirst)
{
    const QString grupo = QStringLiteral("LRVT_ETQIMPOSTOS_SETOR92");
    const auto abrir = [&] {
        QPointer<TfrmConfigEtiqueta> d = Abrir<TfrmConfigEtiqueta>(QStringLiteral("TfrmConfigEtiqueta"));
        if (d)
            d->SetConfiguracao(grupo, 3);
        return d;
    };
    ScriptedPrompts prompts;
    QPointer<TfrmConfigEtiqueta> d = abrir();
    ASSERT_TRUE(d);
    d->close();
    formteste::Processar();
    EXPECT_TRUE(d.isNull()) << "nothing typed: no question";

    d = abrir();
    ASSERT_TRUE(d);
    d->seLargura->setValue(44);
    prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdNo);
    d->close();
    formteste::Processar();
    ASSERT_FALSE(d.isNull());
    EXPECT_EQ(d->seLargura->Value(), 44);
    prompts.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
    d->close();
    formteste::Processar();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(Guardado(grupo), QString()) << "nothing written";

    d = abrir();
    ASSERT_TRUE(d);
    d->seLargura->setValue(44);
    d->Clicar(d->BtnSair);
    formteste::Processar();
    EXPECT_TRUE(d.isNull()) << "its own button: no question";
    EXPECT_EQ(Guardado(grupo), QString());
}

// The generated-tax list opens the labels on the taxes it shows.
TrptEtiquetaImpostos *AbrirPelaLista()
{
    RegistrarFormulariosDeImpostos();
    data::Query *p = DM1->zqPessoas;
    if (!p->Active())
        p->Open();
    p->Refresh();
    EXPECT_TRUE(p->Locate(QStringLiteral("idPessoa"), Cliente, data::CaseInsensitive));
    auto *l = Abrir<TlstImpostosGerados>(QStringLiteral("TlstImpostosGerados"));
    l->Clicar(l->btnEtiquetas);
    formteste::Processar();
    return dynamic_cast<TrptEtiquetaImpostos *>(MDI->FormCriado());
}

TEST_F(Etiquetas, TaxLabelsGoOutInRowsOfTheGroupsColumns)
{
    TConfigEtiqueta cfg = TConfigEtiqueta::PadraoImpressao();
    cfg.porta = QStringLiteral("ETIQ");
    cfg.modelo = int(dev::ModeloEtiqueta::Epl2);
    cfg.Gravar(QStringLiteral("LRVT_EtqImpostos_setor91"), *DM1->FDConnection);

    auto *f = AbrirPelaLista();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Grupo, QStringLiteral("LRVT_EtqImpostos_setor91"));
    const QModelIndex primeira = f->cxGrid1->model()->index(0, 0);
    Q_EMIT f->cxGrid1->doubleClicked(primeira);
    Q_EMIT f->cxGrid1->doubleClicked(primeira);
    EXPECT_EQ(f->lbLista->count(), 1);
    f->Clicar(f->BtnAdicionarTodos);
    ASSERT_EQ(f->lbLista->count(), 2);
    EXPECT_EQ(QSet<QString>({f->lbLista->item(0)->text(), f->lbLista->item(1)->text()}),
              QSet<QString>({QStringLiteral("[820001] COFINS"), QStringLiteral("[820002] COFINS")}));

    Gravador gravador;
    // Copies typed as "1.5": refused with a word, and nothing printed (not 15 labels, nor 1).
    f->seCopias->selectAll();
    QTest::keyClicks(f->seCopias, QStringLiteral("1.5"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("O valor de \"Qtde. Copias\" não pôde ser lido."));
        f->Clicar(f->BtnImprimir);
    }
    EXPECT_TRUE(gravador.nomes.isEmpty());
    f->seCopias->setValue(4); // 8 labels on 3 columns: rows of 3, 3 and 2
    {
        ScriptedPrompts nenhum;
        f->Clicar(f->BtnImprimir);
    }
    EXPECT_EQ(gravador.nomes, QStringList{"ETIQ"});
    const QString saida = QString::fromLatin1(gravador.bytes);
    EXPECT_EQ(saida.count(QStringLiteral("\nP1\n")), 3);
    EXPECT_EQ(saida.count(QStringLiteral("\"00200820001\"")), 4);
    EXPECT_TRUE(saida.contains(QStringLiteral("B40,96,0,1,2,2,64,B,\"00200820001\"")));
    EXPECT_EQ(saida.count(QStringLiteral("\"00200820002\"")), 4);
    // Name cut in two lines of 20 without accents, the rest left out; tax and competence centred in 20.
    EXPECT_TRUE(saida.contains(QStringLiteral("A40,8,0,2,1,1,N,\"PADARIA SAO JOAO DO \"")));
    EXPECT_TRUE(saida.contains(QStringLiteral("A40,24,0,2,1,1,N,\"CEARA COMERCIO DE PA\"")));
    EXPECT_FALSE(saida.contains(QStringLiteral("ES E DOCES")));
    EXPECT_TRUE(saida.contains(QStringLiteral("A40,48,0,2,1,1,N,\"       COFINS\"")));
    EXPECT_TRUE(saida.contains(QStringLiteral("A40,72,0,2,1,1,N,\" 03/2026 - 03/2026\"")));
    // Column 2 starts one label and one gap further: 4 + 1 + 33 mm.
    EXPECT_TRUE(saida.contains(QStringLiteral("A304,8,0,2,1,1,N,")));

    // A sector whose workstation port was never chosen prints nothing.
    IdSetorLogado = QStringLiteral("92");
    f->close();
    formteste::Processar();
    f = Abrir<TrptEtiquetaImpostos>(QStringLiteral("TrptEtiquetaImpostos"));
    ScriptedPrompts prompts;
    prompts.ExpectMessage(QStringLiteral("Nenhum produto foi adicionado a lista de impressão."));
    f->Clicar(f->BtnImprimir);
    f->Clicar(f->BtnAdicionarTodos);
    prompts.ExpectMessage(QStringLiteral("não foi configurada nesta estação"));
    f->Clicar(f->BtnImprimir);
    EXPECT_EQ(gravador.nomes.size(), 1);
}

// The display row of a generated tax in the label window's grid; -1 when absent.
int LinhaDoImposto(const TrptEtiquetaImpostos *f, qint64 Id)
{
    return formteste::LinhaNaGrade(f->cxGrid1, QStringLiteral("idImpostoGerado"), Id);
}

// The label window lists the list's taxes from rows of its own: its double
// click and "Adicionar Todos" leave the list on the tax it shows, so the
// list's "Apagar" deletes that one; with that tax open in its record form,
// the record stays in edit with nothing posted. Brought forward again, the
// label window lists what the list shows then.
TEST_F(Etiquetas, TheLabelWindowNeverMovesTheListsRow)
{
    auto *f = AbrirPelaLista();
    ASSERT_TRUE(f);
    auto *l = qobject_cast<TlstImpostosGerados *>(formteste::Area()->findChild<TlstImpostosGerados *>());
    ASSERT_TRUE(l);
    data::Query *zq = DM1->zqImpostosGerados;
    const auto atual = [zq] { return zq->FieldByName(QStringLiteral("idImpostoGerado"))->AsLargeInt(); };
    ASSERT_TRUE(zq->Locate(QStringLiteral("idImpostoGerado"), 820001));
    const int y = LinhaDoImposto(f, 820002);
    ASSERT_GE(y, 0);
    Q_EMIT f->cxGrid1->doubleClicked(f->cxGrid1->model()->index(y, 0));
    ASSERT_EQ(f->lbLista->count(), 1);
    EXPECT_EQ(f->lbLista->item(0)->text(), QStringLiteral("[820002] COFINS"));
    f->Clicar(f->BtnAdicionarTodos);
    EXPECT_EQ(f->lbLista->count(), 2);
    EXPECT_EQ(atual(), 820001);

    // The tax open in its record form: the label window works on, and the record is left alone.
    l->Clicar(l->BtnEdit);
    formteste::Processar();
    auto *ficha = formteste::Area()->findChild<TfchImpostosGerados *>();
    ASSERT_TRUE(ficha);
    ASSERT_EQ(zq->State(), data::DataSetState::Edit);
    zq->FieldByName(QStringLiteral("codAcervo"))->SetAsString(QStringLiteral("CX-9"));
    Q_EMIT f->cxGrid1->doubleClicked(f->cxGrid1->model()->index(y, 0));
    f->Clicar(f->BtnRemoverTodos);
    f->Clicar(f->BtnAdicionarTodos);
    EXPECT_EQ(f->lbLista->count(), 2);
    EXPECT_EQ(zq->State(), data::DataSetState::Edit);
    EXPECT_EQ(atual(), 820001);
    EXPECT_EQ(zq->FieldByName(QStringLiteral("codAcervo"))->AsString(), QStringLiteral("CX-9"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT IFNULL(codAcervo, '') FROM impostos_gerados WHERE idImpostoGerado = "
                                   "820001"))
                  .toString(),
              QString());
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    zq->Cancel();
    {
        ScriptedPrompts nenhum;
        ficha->close();
        formteste::Processar();
    }

    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja apagar o registro atual?"), ui::IdYes);
        l->Clicar(l->BtnDelete);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(idImpostoGerado) FROM impostos_gerados WHERE idPessoa = %1")
                        .arg(Cliente))
                  .toString(),
              QStringLiteral("820002"));
    MDI->TrazerParaFrente(l);
    l->Clicar(l->btnEtiquetas);
    formteste::Processar();
    EXPECT_EQ(LinhaDoImposto(f, 820001), -1);
    EXPECT_GE(LinhaDoImposto(f, 820002), 0);
}

// The port names a device this machine does not have (in a folder that is
// not there, or that is): said, and no file is made in the device's place.
TEST_F(Etiquetas, AnUnreachablePrinterIsReportedAndEscCloses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TConfigEtiqueta cfg = TConfigEtiqueta::PadraoImpressao();
    cfg.porta = QStringLiteral("QUEBRADA");
    cfg.Gravar(QStringLiteral("LRVT_EtqImpostos_setor91"), *DM1->FDConnection);
    auto *f = AbrirPelaLista();
    ASSERT_TRUE(f);
    f->Clicar(f->BtnAdicionarTodos);
    for (const QString &dispositivo : {QStringLiteral("/nao/existe/lp0"), dir.filePath(QStringLiteral("lp0"))}) {
        SCOPED_TRACE(dispositivo.toStdString());
        TConfigIni::GetInstance()->GravarIni(QStringLiteral("Portas"), QStringLiteral("QUEBRADA"), dispositivo);
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Não foi possível abrir o dispositivo ") + dispositivo);
        f->Clicar(f->BtnImprimir);
        EXPECT_FALSE(QFileInfo::exists(dispositivo));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f->lbLista->count(), 2); // nothing lost: the operator can print again
    formteste::Tecla(f, Qt::Key_Escape);
    formteste::Processar();
    EXPECT_FALSE(MDI->FindForm(QStringLiteral("TrptEtiquetaImpostos")));
}

// The session dies in the middle of the save (its last key waits on a row
// another workstation holds): nothing is written, here or in the database.
TEST_F(Etiquetas, ASaveKilledMidwayWritesNothing)
{
    const QString grupo = QStringLiteral("LRVT_ETQIMPOSTOS_SETOR91");
    Rodar({QStringLiteral("INSERT INTO configuracoes (grupo, chave, valor) VALUES ('%1', 'TEMPERATURA', '7')")
               .arg(grupo)});
    auto *d = Abrir<TfrmConfigEtiqueta>(QStringLiteral("TfrmConfigEtiqueta"));
    ASSERT_TRUE(d);
    d->SetConfiguracao(grupo, 3);
    d->cbPorta->setCurrentText(QStringLiteral("ETIQ"));
    d->seTemperatura->setValue(12);
    auto outra = formteste::Conectar();
    outra->Exec(
        QStringLiteral("UPDATE configuracoes SET valor = '8' WHERE grupo = '%1' AND chave = 'TEMPERATURA'").arg(grupo));
    std::thread morte = testsupport::KillSessionAfter(DM1->FDConnection->ThreadId(), 1500);
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Não foi possivel conectar com o servidor"), ui::IdRetry);
        prompts.ExpectMessage(QStringLiteral("Erro SetConfig."));
        d->Clicar(d->BtnOk);
    }
    morte.join();
    outra->Rollback();
    EXPECT_TRUE(MDI->FindForm(QStringLiteral("TfrmConfigEtiqueta"))); // still open, the values on screen
    EXPECT_EQ(Guardado(grupo), QStringLiteral("TEMPERATURA=7"));
    EXPECT_EQ(PortaEtiqueta(grupo), QString());
    // Saved again on the new session.
    d->Clicar(d->BtnOk);
    EXPECT_EQ(PortaEtiqueta(grupo), QStringLiteral("ETIQ"));
    EXPECT_TRUE(Guardado(grupo).contains(QStringLiteral("TEMPERATURA=12")));
}

TEST_F(Etiquetas, ParcelLabelsOnPplaCountFromTheBottom)
{
    Rodar({QStringLiteral("INSERT IGNORE INTO tipo_parcelamento (idTipoParcelamento, descricao) VALUES (821, 'PGFN')"),
           QStringLiteral("INSERT IGNORE INTO parcelamentos (idParcelamento, idPessoa, idTipoParcelamento, "
                          "dtParcelamento, codParcelamento) VALUES (821, %1, 821, '2026-03-10', 'X1')")
               .arg(Cliente),
           QStringLiteral("INSERT IGNORE INTO parcelamentos_impostos (idParcelamentoImposto, idParcelamento, "
                          "idImposto, qtdeParcelas, valorParcelado) VALUES (821, 821, 821, 1, 100)"),
           QStringLiteral("INSERT IGNORE INTO parcelamentos_parcela (idParcelamentoParcela, idParcelamentoImposto, "
                          "parcela, dtVencimento, valor) VALUES (821001, 821, 1, '2026-05-31', 100)")});
    TConfigEtiqueta cfg = TConfigEtiqueta::PadraoImpressao();
    cfg.porta = QStringLiteral("ETIQ");
    cfg.modelo = int(dev::ModeloEtiqueta::Ppla);
    cfg.qtdeColunas = 1;
    cfg.altura = 30;
    cfg.Gravar(QStringLiteral("LRVT_EtqParcelamento_setor91"), *DM1->FDConnection);

    auto *f = Abrir<TrptEtiquetaParcelamento>(QStringLiteral("TrptEtiquetaParcelamento"));
    ASSERT_TRUE(f);
    data::MemTable &t = *f->tdmtParcelas;
    t.Append();
    t.FieldByName(QStringLiteral("razaoSocial"))->SetAsString(Nome.left(45));
    t.FieldByName(QStringLiteral("idParcelamentoParcela"))->SetAsInteger(821001);
    t.FieldByName(QStringLiteral("Imposto"))->SetAsString(QStringLiteral("COFINS"));
    t.FieldByName(QStringLiteral("parcela"))->SetAsInteger(1);
    t.Post();
    f->Clicar(f->BtnAdicionarTodos);
    EXPECT_EQ(f->lbLista->item(0)->text(), QStringLiteral("[821001] COFINS"));
    Gravador gravador;
    f->seCopias->setValue(2); // one column: each label by itself
    {
        ScriptedPrompts nenhum;
        f->Clicar(f->BtnImprimir);
    }
    const QString saida = QString::fromLatin1(gravador.bytes);
    SCOPED_TRACE(saida.toStdString());
    EXPECT_EQ(saida.count(QStringLiteral("Q0001\rE\r")), 2);
    // V0 = 30 - 1 = 29 mm up from the bottom, in tenths; column 4 + 1 mm.
    EXPECT_TRUE(saida.contains(QStringLiteral("121100002900050PADARIA S")));
    EXPECT_TRUE(saida.contains(QStringLiteral("121100002000050      05/2026\r")));
    // Bar widths 1 and 1, 8 mm high, at V0 - 20.
    EXPECT_TRUE(saida.contains(QStringLiteral("1E110800090005000800821001\r")));
}

TEST(EtiquetaLayout, TheBarCodeOfATaxLabelDecodes)
{
    TConfigEtiqueta cfg = TConfigEtiqueta::PadraoImpressao();
    dev::ImpressoraEtiqueta etq;
    etq.Modelo = dev::ModeloEtiqueta::Pplb;
    ImprimirEtiqueta(
        etq, cfg, {Nome, QStringLiteral("COFINS"), QStringLiteral("03/2026 - 03/2026"), QStringLiteral("00200820001")},
        1, {});
    const QImage imagem = dev::DesenharEtiqueta(etq.Objetos(), 40, 30, dev::DpiEtiqueta::Dpi203, false);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("etiqueta.png"));
    ASSERT_TRUE(imagem.save(png));
    EXPECT_EQ(rpttest::Rodar(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png}),
              QStringLiteral("00200820001\n"));
}

} // namespace
