// The work-item reports and the chart over one small office: two owners of
// one sector, the first also in a second sector, and work items in every
// state, all made by one creator so the cases stay apart from other tests.
#include "ComboBoxEx2.h"
#include "Connection.h"
#include "DateEditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "GeradorEscritorio.h"
#include "ProcessosTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UFiltrosRelatorioProcessos.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UModeloProcessos.h"
#include "UfrmProcessosAnalitico.h"
#include "UrptProcessos.h"
#include "UrptProcessosAnalitico.h"
#include "UrptProcessosPorProprietario.h"
#include "Visualizar.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace processosteste;

namespace
{

// The office of these tests, made once.
struct Escritorio {
    int SetorA = 0, SetorB = 0, Dono = 0, Outro = 0, Criador = 0, Cliente = 0;
    // P1 unread, P2 read with an open item, P3 concluded, P4 closed, P5 without
    // items, P6 overdue, P7 the other owner's unread, P8 verified, P9 the other
    // owner's, overdue and opened years ago.
    qint64 P[10] = {};
};

const Escritorio &Dados()
{
    static Escritorio e = [] {
        Escritorio d;
        formteste::Preparar();
        const Equipe eq = NovaEquipe(2);
        d.SetorA = eq.Setor;
        d.Dono = eq.Operadores[0];
        d.Outro = eq.Operadores[1];
        d.SetorB = NovaEquipe(0).Setor;
        formteste::Rodar({QStringLiteral("INSERT INTO setores_por_operador (idOperador, idSetor, processos) VALUES "
                                         "(%1, %2, 1)")
                              .arg(d.Dono)
                              .arg(d.SetorB)});
        d.Criador = NovoOperador(QStringLiteral("CRIADOR"), 0);
        d.Cliente = NovoCliente(QStringLiteral("CONTABIL D''AVILA & CIA"));
        const QDateTime amanha = QDateTime::currentDateTime().addDays(2);
        const QDateTime ontem = QDateTime::currentDateTime().addDays(-2);
        d.P[1] = NovoProcesso(d.Dono, {1}, {{amanha}}, 0, d.Cliente);
        d.P[2] = NovoProcesso(d.Dono, {1, 2}, {{amanha}, {amanha, true}}, 0, d.Cliente);
        d.P[3] = NovoProcesso(d.Dono, {1, 2, 4}, {{amanha, true}});
        d.P[4] = NovoProcesso(d.Dono, {1, 2, 4, 3}, {{amanha, true}});
        d.P[5] = NovoProcesso(d.Dono, {1}, {});
        d.P[6] = NovoProcesso(d.Dono, {1, 2}, {{ontem}});
        d.P[7] = NovoProcesso(d.Outro, {1}, {{amanha}});
        d.P[8] = NovoProcesso(d.Dono, {1, 2, 4, 5}, {{amanha, true}});
        d.P[9] = NovoProcesso(d.Outro, {1}, {{ontem}});
        QStringList ids;
        for (int i = 1; i <= 9; ++i)
            ids << QString::number(d.P[i]);
        const auto descricao = [&](const QString &texto, const QString &onde) {
            return QStringLiteral("UPDATE processos_itens SET descricao = '%1' WHERE %2").arg(texto, onde);
        };
        formteste::Rodar(
            {QStringLiteral("UPDATE processos SET idCriador = %1 WHERE idProcesso IN (%2)")
                 .arg(d.Criador)
                 .arg(ids.join(u',')),
             descricao(QStringLiteral("DESC A"),
                       QStringLiteral("idProcesso IN (%1, %3) OR (idProcesso = %2 AND idItem = 1)")
                           .arg(d.P[1])
                           .arg(d.P[2])
                           .arg(d.P[3])),
             descricao(QStringLiteral("DESC B"), QStringLiteral("idProcesso IN (%1, %3, %4, %5) OR (idProcesso = %2 "
                                                                "AND idItem = 2)")
                                                     .arg(d.P[4])
                                                     .arg(d.P[2])
                                                     .arg(d.P[6])
                                                     .arg(d.P[7])
                                                     .arg(d.P[9])),
             descricao(QStringLiteral("DESC C"), QStringLiteral("idProcesso = %1").arg(d.P[8])),
             QStringLiteral("UPDATE processos_historico SET dtHrRegistro = '2020-01-10 15:00:00' WHERE idProcesso = "
                            "%1")
                 .arg(d.P[9])});
        return d;
    }();
    return e;
}

// The preview replaced by a PDF the test reads back.
struct Pdf {
    QTemporaryDir pasta;
    QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    int vezes = 0;
    Pdf()
    {
        rpt::SetVisualizador([this](rpt::Report &r) {
            ++vezes;
            rpt::Exportar(r, rpt::Formato::Pdf, arquivo);
        });
    }
    ~Pdf() { rpt::SetVisualizador({}); }
    QString Texto() const { return rpttest::TextoPdf(arquivo); }
};

template <class T> T *Abrir(const char *classe, int tipo = 0)
{
    TipoProcessoAtual = uint8_t(tipo);
    auto *f = dynamic_cast<T *>(MDI->CriaForm(TFormClass::Of<T>(QString::fromLatin1(classe))));
    formteste::Processar();
    return f;
}

void Fechar(QWidget *f)
{
    f->close();
    formteste::Processar();
}

processos::TListaAuxiliar Linha(const QVariantMap &linha, QString *legenda = nullptr)
{
    return [linha, legenda](const QString &l, const QStringList &) {
        if (legenda)
            *legenda = l;
        return std::optional<QVariantMap>(linha);
    };
}

void EscolherCriador(processos::TFiltrosRelatorio *f, int id)
{
    f->ListaAuxiliar = Linha({{QStringLiteral("ID"), id}, {QStringLiteral("Funcionário"), QStringLiteral("CRIADOR")}});
    f->BitBtn3Click();
}

// The first line of a query's rows as numbers.
QList<qint64> Numeros(const QString &sql)
{
    QList<qint64> r;
    auto c = formteste::Conectar();
    for (const QVariant &v : c->Query(sql).Data.value(0))
        r << v.toLongLong();
    return r;
}

// The distinct work items of a query's rows.
QSet<qint64> Processos(const QString &sql)
{
    QSet<qint64> ids;
    auto c = formteste::Conectar();
    for (const QVariantList &l : c->Query(sql).Data)
        ids << l[0].toLongLong();
    return ids;
}

} // namespace

TEST(RelatorioProcessos, EstadosDoDonoComPeriodo)
{
    const Escritorio &d = Dados();
    auto *f = Abrir<TrptProcessos>("TrptProcessos");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de Processos"));
    f->Filtros->IdResponsavel = d.Dono;
    struct Caso {
        TEstadoProcesso estado;
        QList<int> esperados; // indexes into P
    };
    const Caso casos[] = {{TEstadoProcesso::Todos, {1, 2, 3, 4, 6, 8}},
                          {TEstadoProcesso::Pendentes, {1, 6}},
                          {TEstadoProcesso::EmAberto, {2}},
                          {TEstadoProcesso::Concluido, {3}},
                          {TEstadoProcesso::Conferido, {8}},
                          {TEstadoProcesso::Auditado, {}},
                          {TEstadoProcesso::Encerrado, {4}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.estado));
        f->cbStatus->SetItemIndex(int(c.estado));
        QSet<qint64> esperado;
        for (int i : c.esperados)
            esperado << d.P[i];
        EXPECT_EQ(Processos(f->Sql()), esperado);
    }
    // An old period: only "Pendentes" ignores it.
    f->Filtros->dtpInicio->SetDate(QDate(2001, 1, 1));
    f->Filtros->dtpFim->SetDate(QDate(2001, 12, 31));
    f->cbStatus->SetItemIndex(int(TEstadoProcesso::Pendentes));
    EXPECT_EQ(Processos(f->Sql()), (QSet<qint64>{d.P[1], d.P[6]}));
    f->cbStatus->SetItemIndex(int(TEstadoProcesso::EmAberto));
    EXPECT_TRUE(Processos(f->Sql()).isEmpty());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
        Pdf pdf;
        f->BtnPrintClick();
        EXPECT_EQ(pdf.vezes, 0);
    }
    // "Limpar" puts the state back and the dates on the current month.
    f->Filtros->btnLimparClick();
    EXPECT_EQ(f->cbStatus->currentIndex(), 0);
    EXPECT_EQ(f->Filtros->IdResponsavel, 0);
    EXPECT_EQ(f->Filtros->dtpInicio->Date().day(), 1);
    Fechar(f);
}

TEST(RelatorioProcessos, PdfPorDonoComContadoresEUmaVezPorSetor)
{
    const Escritorio &d = Dados();
    auto *f = Abrir<TrptProcessos>("TrptProcessos");
    ASSERT_NE(f, nullptr);
    EscolherCriador(f->Filtros, d.Criador);
    // The sector of both owners: the first, in two sectors, is listed and counted once.
    f->Filtros->cbSetor->SetIndexByCode(d.SetorA, 0);
    Pdf pdf;
    f->BtnPrintClick();
    ASSERT_EQ(pdf.vezes, 1);
    const QString t = pdf.Texto().simplified();
    const QString dono =
        formteste::Valor(QStringLiteral("SELECT login FROM acesso_operadores WHERE idOperador = %1").arg(d.Dono))
            .toString();
    EXPECT_EQ(t.count(QStringLiteral("Proprietário: ") + dono + QStringLiteral(" ")), 1) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("Número: ") + QStringLiteral("%1").arg(d.P[2], 12, 10, QLatin1Char('0'))), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("CONTABIL D'AVILA & CIA")));
    EXPECT_FALSE(t.contains(QStringLiteral("%1").arg(d.P[5], 12, 10, QLatin1Char('0')))) << "no items, not listed";
    // Owner footer of the first owner: items 3 open, 4 closed; work items 5 open, 1 closed.
    for (const QString &s :
         {QStringLiteral("Itens em aberto: 3 Itens fechados: 4 Itens total: 7"),
          QStringLiteral("Processos em aberto: 5 Processos fechados: 1 Processos total: 6"),
          QStringLiteral("Situação: Encerrado"), QStringLiteral("Situação: Lido"), QStringLiteral("Dias: 0 Dia"),
          QStringLiteral("Relatório de Processos"), QStringLiteral("Periodo de:")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // The other owner: its two work items, one opened years ago.
    EXPECT_TRUE(t.contains(QStringLiteral("Processos em aberto: 2 Processos fechados: 0 Processos total: 2")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("Dias: %1 Dias")
            .arg(QDateTime(QDate(2020, 1, 10), QTime(15, 0)).secsTo(QDateTime(QDate::currentDate(), QTime(0, 0))) /
                 86400)));

    // Open items only: the closed lines go, the counters stay.
    f->chkSomenteAbertos->setChecked(true);
    f->Filtros->IdResponsavel = d.Dono;
    f->BtnPrintClick();
    const QString so = pdf.Texto().simplified();
    EXPECT_TRUE(so.contains(QStringLiteral("Itens em aberto: 3 Itens fechados: 4 Itens total: 7")));
    EXPECT_TRUE(so.contains(QStringLiteral("%1").arg(d.P[4], 12, 10, QLatin1Char('0')))) << "header without lines";
    EXPECT_FALSE(so.contains(QStringLiteral("Fechado "))) << so.toStdString();
    Fechar(f);
}

TEST(RelatorioProcessos, PorProprietarioContaCadaDonoUmaVez)
{
    const Escritorio &d = Dados();
    auto *f = Abrir<TrptProcessosPorProprietario>("TrptProcessosPorProprietario");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Processos por proprietário"));
    EscolherCriador(f->Filtros, d.Criador);
    // Without a sector: every operator once, the first owner too.
    const auto linhas = [&] {
        QHash<int, QList<qint64>> r;
        auto c = formteste::Conectar();
        for (const QVariantList &l : c->Query(f->Sql()).Data)
            if (l[0].toInt() == d.Dono || l[0].toInt() == d.Outro) {
                EXPECT_FALSE(r.contains(l[0].toInt())) << "listed twice";
                r[l[0].toInt()] = {l[2].toLongLong(), l[3].toLongLong(), l[4].toLongLong(), l[5].toLongLong()};
            }
        return r;
    };
    // Pending: unread and overdue, not the one without items; concluded counts the verified one.
    QHash<int, QList<qint64>> esperado{{d.Dono, {2, 1, 2, 1}}, {d.Outro, {2, 0, 0, 0}}};
    EXPECT_EQ(linhas(), esperado);
    f->Filtros->cbSetor->SetIndexByCode(d.SetorB, 0);
    esperado.remove(d.Outro);
    EXPECT_EQ(linhas(), esperado);

    f->Filtros->cbSetor->SetIndexByCode(d.SetorA, 0);
    Pdf pdf;
    f->BtnPrintClick();
    const QString t = pdf.Texto().simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("Nome Pendente Em Aberto Concluído Encerrado"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Totais 4 1 2 1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Setor: [%1]").arg(d.SetorA)));
    EXPECT_TRUE(t.contains(QStringLiteral("Criador: CRIADOR")));
    Fechar(f);
}

TEST(RelatorioProcessos, AnaliticoComPercentuais)
{
    const Escritorio &d = Dados();
    auto *f = Abrir<TrptProcessosAnalitico>("TrptProcessosAnalitico");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Processos Analítico"));
    EXPECT_EQ(f->qrlColuna->Caption, QStringLiteral("Processo"));
    QString legenda;
    f->Filtros->ListaAuxiliar = Linha({{QStringLiteral("ID"), d.Dono},
                                       {QStringLiteral("Funcionário"), QStringLiteral("DONO")},
                                       {QStringLiteral("Cód. Setor"), d.SetorA}},
                                      &legenda);
    f->Filtros->BitBtn2Click();
    EXPECT_EQ(legenda, QStringLiteral("Lista auxiliar de Responsáveis"));
    EXPECT_EQ(f->Filtros->IdSetor(), d.SetorA) << "the owner's sector comes along";
    Pdf pdf;
    f->BtnPrintClick();
    const QString t = pdf.Texto().simplified();
    for (const QString &s : {QStringLiteral("DESC A 1 %33,33 1 %33,33 1 %33,33 0 %0,00 3"),
                             QStringLiteral("DESC B 1 %33,33 1 %33,33 0 %0,00 1 %33,33 3"),
                             QStringLiteral("DESC C 0 %0,00 0 %0,00 1 %100,00 0 %0,00 1"),
                             QStringLiteral("Total 2 %28,57 2 %28,57 2 %28,57 1 %14,29 7"),
                             QStringLiteral("Responsável: %1 - DONO").arg(d.Dono)})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // The preview's spreadsheet export carries the same lines.
    const QString csv = pdf.pasta.filePath(QStringLiteral("analitico.csv"));
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Csv, csv); });
    f->BtnPrintClick();
    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(linhas.contains(QStringLiteral("DESC C"))) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("1 %100,00"))) << linhas.toStdString();

    // The creator alone: the first owner's items once although he sits in two
    // sectors, and the old overdue one of the other owner is pending.
    f->Filtros->btnLimparClick();
    EscolherCriador(f->Filtros, d.Criador);
    EXPECT_EQ(Numeros(f->SqlTotal()), (QList<qint64>{4, 2, 2, 1}));

    // A client chosen by its look-up row: its id reaches the query, its name only the filter line.
    f->Filtros->ListaAuxiliar = Linha({{QStringLiteral("ID"), d.Cliente},
                                       {QStringLiteral("Razão Social"), QStringLiteral("CONTABIL D'AVILA & CIA")}});
    f->Filtros->BitBtn1Click();
    EXPECT_EQ(f->Filtros->edtCodigoPessoa->text(), QString::number(d.Cliente));
    EXPECT_EQ(Numeros(f->SqlTotal()), (QList<qint64>{1, 2, 0, 0}));
    EXPECT_TRUE(f->TextoFiltro().startsWith(QStringLiteral("Cliente: %1 - CONTABIL D'AVILA & CIA ").arg(d.Cliente)));

    // Another kind chosen in the menu meanwhile changes nothing here: the
    // window counts the kind it was opened with.
    TipoProcessoAtual = 2;
    EXPECT_EQ(Numeros(f->SqlTotal()), (QList<qint64>{1, 2, 0, 0}));
    Fechar(f);
    // The same filters in a window of another kind find nothing.
    f = Abrir<TrptProcessosAnalitico>("TrptProcessosAnalitico", 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Obrigações Analítico"));
    EscolherCriador(f->Filtros, d.Criador);
    f->Filtros->ListaAuxiliar = Linha({{QStringLiteral("ID"), d.Cliente},
                                       {QStringLiteral("Razão Social"), QStringLiteral("CONTABIL D'AVILA & CIA")}});
    f->Filtros->BitBtn1Click();
    TipoProcessoAtual = 0;
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
        f->BtnPrintClick();
    }
    Fechar(f);
}

// The reports' client look-up: eighteen columns, by id, each searched; the
// creation form's: the kind beside the id, by company name. Both run on the
// server as the look-up list runs them. And each report's period caption.
TEST(RelatorioProcessos, BuscasDeClientesEPeriodoDeCadaRelatorio)
{
    const Escritorio &d = Dados();
    const auto rodar = [](QStringList sql) {
        for (QString &l : sql)
            l.replace(QStringLiteral("\"%%\""), QStringLiteral("\"%\""));
        auto c = formteste::Conectar();
        return c->Query(sql.join(QLatin1Char('\n')));
    };
    auto *f = Abrir<TrptProcessos>("TrptProcessos");
    ASSERT_NE(f, nullptr);
    QStringList sql;
    f->Filtros->ListaAuxiliar = [&](const QString &, const QStringList &s) {
        sql = s;
        return std::optional<QVariantMap>();
    };
    f->Filtros->BitBtn1Click();
    const data::Rows r = rodar(sql);
    EXPECT_EQ(r.Columns, (QStringList{"ID", "Tipo", "Razão Social", "Nome Fantasia", "CPF\\CNPJ", "RG\\Ins. Estadual",
                                      "Classificação", "Ins. Municipal", "Suframa", "UF", "Cidade", "Bairro",
                                      "Logradouro", "Número", "Complemento", "Cep", "Tel", "Cel"}));
    for (qsizetype i = 1; i < r.Data.size(); ++i)
        EXPECT_LT(r.Data[i - 1][0].toLongLong(), r.Data[i][0].toLongLong()) << "by id";
    EXPECT_EQ(sql.join(QLatin1Char(' ')).count(QStringLiteral("LIKE \"%%\"")), 18);
    Fechar(f);

    const QStringList sqlCriacao = processos::SqlClientesCriacao();
    const data::Rows criacao = rodar(sqlCriacao);
    EXPECT_EQ(criacao.Columns.mid(0, 4), (QStringList{"ID", "Tipo", "Razão Social", "Nome Fantasia"}));
    EXPECT_EQ(criacao.Columns.size(), 13);
    EXPECT_EQ(sqlCriacao.last(), QStringLiteral("ORDER BY p.razaoSocial"));
    bool achou = false;
    for (const QVariantList &l : criacao.Data)
        achou = achou || l[0].toInt() == d.Cliente;
    EXPECT_TRUE(achou);

    const auto periodo = [](auto *g, const char *rotulo, bool de) {
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Filtros->lblPeriodo->text(), QString::fromUtf8(rotulo));
        EXPECT_EQ(!g->Filtros->lblDe->isHidden(), de) << rotulo;
        Fechar(g);
    };
    periodo(Abrir<TrptProcessos>("TrptProcessos"), "Período:", true);
    periodo(Abrir<TrptProcessosAnalitico>("TrptProcessosAnalitico"), "Período:", true);
    periodo(Abrir<TrptProcessosPorProprietario>("TrptProcessosPorProprietario"), "Período de: ", false);
}

TEST(RelatorioProcessos, TextoPercentual)
{
    struct Caso {
        qint64 c, total;
        const char *texto;
    };
    const Caso casos[] = {{1, 3, "1  %33,33"}, {2, 3, "2  %66,67"}, {3, 3, "3 %100,00"},
                          {0, 0, "0   %0,00"}, {0, 5, "0   %0,00"}, {1, 8, "1  %12,50"}};
    for (const Caso &c : casos)
        EXPECT_EQ(processos::TextoPercentual(c.c, c.total), QString::fromUtf8(c.texto));
}

TEST(GraficoProcessos, QuatroSomasEImagem)
{
    const Escritorio &d = Dados();
    auto *f = Abrir<TfrmProcessosAnalitico>("TfrmProcessosAnalitico", 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Pendências Analítico - Gráfico"));
    EXPECT_EQ(f->Filtros->lblProcessoBase->text(), QStringLiteral("Pendência Base"));
    // It counts its own kind, whatever the menu chose since: the creator has no pending items.
    TipoProcessoAtual = 0;
    EscolherCriador(f->Filtros, d.Criador);
    f->Clicar(f->btnCalcularGrafico);
    EXPECT_EQ(f->Valores(), (std::array<qint64, 5>{0, 0, 0, 0, 0}));
    Fechar(f);
    f = Abrir<TfrmProcessosAnalitico>("TfrmProcessosAnalitico", 0);
    ASSERT_NE(f, nullptr);
    EscolherCriador(f->Filtros, d.Criador);
    f->Clicar(f->btnCalcularGrafico);
    // Pending counts only what was opened in the period: the old overdue one is left out.
    EXPECT_EQ(f->Valores(), (std::array<qint64, 5>{8, 3, 2, 2, 1}));

    QTemporaryDir pasta;
    const QString png = pasta.filePath(QStringLiteral("grafico.png"));
    ASSERT_TRUE(f->ExportarImagem(png, QSize(640, 400)));
    const QImage img(png);
    EXPECT_EQ(img.size(), QSize(640, 400));
    const QRgb fundo = img.pixel(2, 2);
    int vermelho = 0, azul = 0, verde = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            vermelho += p == qRgb(255, 0, 0);
            verde += p == qRgb(0, 255, 0);
            azul += p == qRgb(0, 0, 255);
        }
    EXPECT_NE(fundo, qRgb(255, 0, 0));
    EXPECT_GT(vermelho, 200);
    EXPECT_GT(verde, 100);
    EXPECT_GT(azul, 50);

    // A period without items: five bars of height 0.
    f->Filtros->dtpInicio->SetDate(QDate(2001, 1, 1));
    f->Filtros->dtpFim->SetDate(QDate(2001, 1, 31));
    f->btnCalcularGraficoClick();
    EXPECT_EQ(f->Valores(), (std::array<qint64, 5>{}));
    // A broken period is refused and the bars stay.
    f->Filtros->dtpInicio->SetDate(QDate(2001, 2, 1));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Informe um período válido."));
        f->btnCalcularGraficoClick();
    }
    Fechar(f);
}

// The office fixture's work items of one team, every kind: the reports and
// the chart agree where their states are the same, and each prints.
TEST(RelatorioProcessos, EscritorioSemeadoConcordaEntreRelatorios)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(4);
    {
        auto c = formteste::Conectar();
        fixture::Tamanho t;
        t.Clientes = 6;
        t.Meses = 3;
        t.ProcessosPorClienteMes = 4;
        fixture::GeradorEscritorio g(*c, t);
        g.IdsOperadores = eq.Operadores;
        for (int i = 0; i < t.Clientes; ++i)
            g.IdsClientes << NovoCliente();
        g.Processos();
    }
    const QDate inicio = QDate::currentDate().addDays(-120), fim = QDate::currentDate();
    for (int tipo = 0; tipo < 3; ++tipo) {
        SCOPED_TRACE(tipo);
        auto *a = Abrir<TrptProcessosAnalitico>("TrptProcessosAnalitico", tipo);
        auto *g = Abrir<TfrmProcessosAnalitico>("TfrmProcessosAnalitico", tipo);
        auto *p = Abrir<TrptProcessosPorProprietario>("TrptProcessosPorProprietario", tipo);
        ASSERT_TRUE(a && g && p);
        for (processos::TFiltrosRelatorio *f : {a->Filtros, g->Filtros, p->Filtros}) {
            f->CarregarSetores();
            f->cbSetor->SetIndexByCode(eq.Setor, 0);
            f->dtpInicio->SetDate(inicio);
            f->dtpFim->SetDate(fim);
        }
        g->btnCalcularGraficoClick();
        const std::array<qint64, 5> barras = g->Valores();
        const QList<qint64> total = Numeros(a->SqlTotal());
        ASSERT_EQ(total.size(), 4);
        // Open, concluded and closed are the same states; pending differs by the period.
        EXPECT_EQ((QList<qint64>{barras[2], barras[3], barras[4]}), total.mid(1));
        EXPECT_LE(barras[1], total[0]);
        EXPECT_GT(barras[0], 0);

        // Per owner: the team once each.
        auto c = formteste::Conectar();
        QList<int> donos;
        for (const QVariantList &l : c->Query(p->Sql()).Data)
            donos << l[0].toInt();
        std::sort(donos.begin(), donos.end());
        EXPECT_EQ(donos, eq.Operadores);

        Pdf pdf;
        a->BtnPrintClick();
        p->BtnPrintClick();
        EXPECT_EQ(pdf.vezes, 2);
        EXPECT_TRUE(pdf.Texto().contains(QStringLiteral("Totais")));
        for (QWidget *w : std::initializer_list<QWidget *>{a, g, p})
            Fechar(w);
    }
    TipoProcessoAtual = 0;
}

// The server ends the session before the report reads: the operator is asked,
// the connection comes back and the print runs whole on the new session.
TEST(RelatorioProcessos, SessaoPerdidaAntesDaLeitura)
{
    const Escritorio &d = Dados();
    auto *f = Abrir<TrptProcessosAnalitico>("TrptProcessosAnalitico");
    ASSERT_NE(f, nullptr);
    f->Filtros->IdResponsavel = d.Dono;
    testsupport::KillSession(DM1->FDConnection->ThreadId());
    Pdf pdf;
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Não foi possivel conectar com o servidor"), ui::IdRetry);
        f->BtnPrint->click();
    }
    EXPECT_EQ(pdf.vezes, 1);
    EXPECT_TRUE(f->BtnPrint->isEnabled());
    EXPECT_TRUE(pdf.Texto().simplified().contains(QStringLiteral("Total 2 %28,57 2 %28,57 2 %28,57 1 %14,29 7")));
    Fechar(f);
}
