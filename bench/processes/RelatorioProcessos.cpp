// The listing of work items to PDF over the office fixture's processes (10,
// 100 and 1,000 clients, 12 months, 7 work items a client a month: some 1,000,
// 10,000 and 100,000 item lines), from the statement to the closed file,
// against a plain QPdfWriter/QPainter loop that runs the same statement and
// draws the same bands and texts (the page header with "Página n" and "de N",
// the owner and work item headers, the item lines with their descriptions
// wrapped, the counters) into the same number of pages, counting the pages
// first as the engine does. Also the memory the rows and then the writing add:
// the pages go out one at a time, so the report's part does not grow with the
// pages (the dataset's part does, by its rows).
#include "Bench.h"
#include "ComboBoxEx2.h"
#include "Connection.h"
#include "Exportar.h"
#include "FolhaPdf.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "RowSet.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UFiltrosRelatorioProcessos.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UrptCabecalho.h"
#include "UrptProcessos.h"
#include "Visualizar.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace
{

struct Medida {
    int Linhas = 0, Paginas = 0;
    long Dados = 0, Relatorio = 0; // MB added by the rows and then by the writing
    double Segundos = 0, Abrir = 0;
};

// The peak resident memory since the last reset, in MB (VmHWM).
long Pico()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return 0;
}

// Starts the peak again from what is resident now, so the fixture's own peak does not hide the report's.
void ZerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Opens the rows, then writes the report, taking the peak memory after each.
Medida Imprimir(TrptProcessos *f, const QString &pdf)
{
    Medida m;
    ZerarPico();
    const long antes = Pico();
    m.Segundos = bench::Medir([&] {
        f->zqMestre->Close();
        f->zqMestre->SetSQLText(f->Sql());
        m.Abrir = bench::Medir([&] { f->zqMestre->Open(); });
        m.Linhas = f->zqMestre->RecordCount();
        m.Dados = Pico() - antes;
        f->QuickRepBeforePrint();
        rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
        f->Visualizar(f);
        rpt::SetVisualizador({});
        m.Paginas = f->QuickRep.PageCount();
    });
    m.Relatorio = Pico() - antes - m.Dados;
    return m;
}

// The listing the plain way.
class Referencia : public bench::RelatorioPlano
{
public:
    Referencia(const data::RowSet &r, const QString &titulo, const QString &filtro)
        : RelatorioPlano(false, LinhasEmpresa(Empresa), titulo, filtro), m_r(r),
          m_hoje(QDate::currentDate(), QTime(0, 0))
    {
        // A field's lines are as tall as the font's line spacing at the
        // engine's layout scale (a hundredth of a millimetre).
        QFont unidades(m_normal);
        unidades.setPixelSize(qRound(10 * 25.4 / 72 * 100));
        m_entrelinha = QFontMetricsF(unidades).lineSpacing() / 100;
        for (const char *c : {"idProprietario", "idProcesso", "Proprietario", "NomeCliente", "Codigo", "dtHrAbertura",
                              "StatusAtual", "FimDoPrazo", "dtHrEncerramento", "Aberto", "Fechado", "idItem",
                              "ItemDescricao", "Status", "conclusao", "praso"})
            m_col[QLatin1String(c)] = r.ColumnIndex(QLatin1String(c));
    }

    // The item lines the last pass printed.
    int Itens() const { return m_itens; }

private:
    QString T(int linha, const char *coluna) const { return Texto(m_r, linha, m_col.value(QLatin1String(coluna))); }
    qint64 N(int linha, const char *coluna) const { return T(linha, coluna).toLongLong(); }
    // "yyyy-MM-dd hh:mm:ss" as "dd/MM/yyyy HH:mm".
    QString DataHora(int linha, const char *coluna) const
    {
        const QString s = T(linha, coluna);
        return s.size() < 16 ? QString() : s.mid(8, 2) + u'/' + s.mid(5, 2) + u'/' + s.left(4) + u' ' + s.mid(11, 5);
    }
    QString Dias(int linha) const
    {
        const QString s = T(linha, "dtHrAbertura");
        if (s.isEmpty())
            return {};
        const QDateTime a(QDate(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt()),
                          QTime(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt()));
        const qint64 dias = a.secsTo(m_hoje) / 86400;
        return QString::number(dias) + (dias < 2 ? QStringLiteral(" Dia") : QStringLiteral(" Dias"));
    }
    void Txt(double x, double y, double w, double h, const QString &t, bool negrito = false)
    {
        Folha().Texto(X + x, Y() + y, w, h, t, negrito ? m_negrito : m_normal);
    }

    void Dono(int i)
    {
        m_abertos = m_fechados = m_itensAbertos = m_itensFechados = 0;
        Banda(8, [&] {
            Txt(0, 1, 30, 6, QStringLiteral("Proprietário:"), true);
            Txt(30, 1, L - 30, 6, T(i, "Proprietario"), true);
        });
    }
    void Processo(int i)
    {
        Banda(24, [&] {
            Txt(0, 1, 16, 5, QStringLiteral("Cliente:"), true);
            Txt(16, 1, 110, 5, T(i, "NomeCliente"));
            Txt(128, 1, 18, 5, QStringLiteral("Número:"), true);
            Txt(146, 1, L - 146, 5, T(i, "Codigo"));
            Txt(0, 7, 25, 5, QStringLiteral("Dt. Abertura:"), true);
            Txt(25, 7, 35, 5, DataHora(i, "dtHrAbertura"));
            Txt(62, 7, 18, 5, QStringLiteral("Situação:"), true);
            Txt(80, 7, 30, 5, T(i, "StatusAtual"));
            Txt(112, 7, 26, 5, QStringLiteral("Fim do Prazo:"), true);
            Txt(138, 7, L - 138, 5, DataHora(i, "FimDoPrazo"));
            Txt(0, 13, 33, 5, QStringLiteral("Dt. Encerramento:"), true);
            Txt(33, 13, 40, 5, DataHora(i, "dtHrEncerramento"));
            Txt(75, 13, 12, 5, QStringLiteral("Dias:"), true);
            Txt(87, 13, 30, 5, Dias(i));
            const std::pair<double, const char *> titulos[] = {
                {0, "Item"}, {14, "Descrição"}, {122, "Situação"}, {144, "Dt. Fechamento"}, {176, "Prazo"}};
            for (const auto &[x, titulo] : titulos)
                Txt(x, 19, x == 14 ? 100 : 30, 5, QString::fromUtf8(titulo), true);
        });
        if (T(i, "StatusAtual") == QLatin1String("Encerrado"))
            ++m_fechados;
        else
            ++m_abertos;
        m_itensAbertos += N(i, "Aberto");
        m_itensFechados += N(i, "Fechado");
    }
    void Item(int i)
    {
        if (T(i, "idItem").isEmpty())
            return;
        const QStringList linhas = bench::Quebrar(T(i, "ItemDescricao"), m_normal, 106);
        Banda(std::max(5.0, m_entrelinha * double(linhas.size())), [&] {
            Txt(0, 0, 12, 5, T(i, "idItem"));
            Txt(122, 0, 20, 5, T(i, "Status"));
            Txt(144, 0, 30, 5, DataHora(i, "conclusao"));
            Txt(176, 0, L - 176, 5, T(i, "praso"));
            for (qsizetype k = 0; k < linhas.size(); ++k)
                Folha().Texto(X + 14, Y() + m_entrelinha * double(k), 106, m_entrelinha, linhas[k], m_normal,
                              Qt::AlignLeft | Qt::AlignTop);
        });
        ++m_itens;
    }
    void Contadores(double y, const QString &rotulo, qint64 abertos, qint64 fechados)
    {
        const std::pair<const char *, qint64> colunas[] = {
            {" em aberto:", abertos}, {" fechados:", fechados}, {" total:", abertos + fechados}};
        for (int k = 0; k < 3; ++k) {
            Txt(60 * k, y, 34, 5, rotulo + QLatin1String(colunas[k].first), true);
            Txt(60 * k + 34, y, 20, 5, QString::number(colunas[k].second));
        }
    }
    void RodapeProcesso(int i)
    {
        Banda(8, [&] {
            Folha().Linha(X, Y() + 0.75, L);
            Contadores(2, QStringLiteral("Itens"), N(i, "Aberto"), N(i, "Fechado"));
        });
    }
    void RodapeDono()
    {
        Banda(24, [&] {
            Folha().Linha(X, Y() + 0.75, L);
            Contadores(2, QStringLiteral("Itens"), m_itensAbertos, m_itensFechados);
            Contadores(9, QStringLiteral("Processos"), m_abertos, m_fechados);
        });
    }

    void Corpo() override
    {
        m_itens = 0;
        const int n = m_r.Count();
        for (int i = 0; i < n; ++i) {
            const bool novoDono = i == 0 || T(i, "idProprietario") != T(i - 1, "idProprietario");
            const bool novoProcesso = novoDono || T(i, "idProcesso") != T(i - 1, "idProcesso");
            if (i > 0 && novoProcesso)
                RodapeProcesso(i - 1);
            if (i > 0 && novoDono)
                RodapeDono();
            if (novoDono)
                Dono(i);
            if (novoProcesso)
                Processo(i);
            Item(i);
        }
        if (n > 0) {
            RodapeProcesso(n - 1);
            RodapeDono();
        }
    }

    const data::RowSet &m_r;
    const QDateTime m_hoje;
    const QFont m_normal{QStringLiteral("Arial"), 10};
    const QFont m_negrito{QStringLiteral("Arial"), 10, QFont::Bold};
    QHash<QString, int> m_col;
    double m_entrelinha = 5;
    int m_itens = 0;
    qint64 m_abertos = 0, m_fechados = 0, m_itensAbertos = 0, m_itensFechados = 0;
};

struct Figura {
    Medida Nosso;
    double Referencia = 0;
    int PaginasReferencia = 0, LinhasReferencia = 0;
};

// An office of that many clients, its whole listing by ours and by the plain loop.
Figura Medir(int clientes)
{
    Figura r;
    fixture::GeradorEscritorio *g = nullptr;
    shellbench::Preparar(QStringLiteral("bench_process_report"), [&](data::Connection &c) {
        fixture::Tamanho t;
        t.Clientes = clientes;
        t.Operadores = 20;
        t.Setores = 4;
        t.Meses = 12;
        t.ProcessosPorClienteMes = 7;
        g = new fixture::GeradorEscritorio(c, t);
        g->Operadores();
        g->Clientes();
        g->Processos();
    });
    std::unique_ptr<fixture::GeradorEscritorio> dono(g);
    DM1->FDConnection->Exec(QStringLiteral("ANALYZE TABLE processos, processos_itens, processos_historico"));
    DM1->FDConnection->Rollback();
    TipoProcessoAtual = 0;
    auto *f =
        static_cast<TrptProcessos *>(MDI->CriaForm(TFormClass::Of<TrptProcessos>(QStringLiteral("TrptProcessos"))));
    QTemporaryDir pasta;
    f->Filtros->CarregarSetores();
    f->Filtros->cbSetor->SetItemIndex(0);
    // Best of two at the smaller sizes; one run of the largest takes over a minute.
    const int vezes = clientes >= 1000 ? 1 : 2;
    r.Nosso.Segundos = r.Referencia = 1e9;
    for (int i = 0; i < vezes; ++i) {
        const Medida m = Imprimir(f, pasta.filePath(QStringLiteral("nosso.pdf")));
        if (m.Segundos < r.Nosso.Segundos)
            r.Nosso = m;
        const QString sql = f->Sql();
        const QString titulo = f->QRLTitulo->Caption, filtro = f->QRLabelFiltro->Caption;
        std::pair<int, int> ref;
        const double s = bench::Medir([&] {
            const data::RowSet linhas = shellbench::LerLinhas(sql);
            Referencia plana(linhas, titulo, filtro);
            ref.first = plana.Escrever(pasta.filePath(QStringLiteral("referencia.pdf")));
            ref.second = plana.Itens();
        });
        r.Referencia = std::min(r.Referencia, s);
        r.PaginasReferencia = ref.first;
        r.LinhasReferencia = ref.second;
    }
    std::printf("process_report %5d clients: lines=%6d pages=%5d ours %.2fs (rows read in %.2fs) rows +%ldMB "
                "report +%ldMB; reference lines=%6d pages=%5d %.2fs; ratio %.2f\n",
                clientes, r.Nosso.Linhas, r.Nosso.Paginas, r.Nosso.Segundos, r.Nosso.Abrir, r.Nosso.Dados,
                r.Nosso.Relatorio, r.LinhasReferencia, r.PaginasReferencia, r.Referencia,
                r.Nosso.Segundos / r.Referencia);
    std::fflush(stdout);
    shellbench::FecharForm();
    shellbench::Encerrar();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        QString extra;
        Figura maior;
        bool certo = true;
        for (const int clientes : {10, 100, 1000}) {
            const Figura r = Medir(clientes);
            certo = certo && r.Nosso.Paginas == r.PaginasReferencia && r.Nosso.Linhas == r.LinhasReferencia;
            extra += QStringLiteral(" ratio_%1=%2 report_rss_%1=%3MB")
                         .arg(r.Nosso.Linhas)
                         .arg(r.Nosso.Segundos / r.Referencia, 0, 'f', 2)
                         .arg(r.Nosso.Relatorio);
            maior = r;
        }
        if (!certo)
            throw std::runtime_error("ours and the plain loop did not print the same lines on the same pages");
        bench::Resultado(QStringLiteral("process_report"), maior.Nosso.Segundos, maior.Referencia,
                         QStringLiteral("lines=%1 pages=%2 rows_rss=%3MB")
                                 .arg(maior.Nosso.Linhas)
                                 .arg(maior.Nosso.Paginas)
                                 .arg(maior.Nosso.Dados) +
                             extra + QStringLiteral(" peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "process_report: %s\n", e.what());
        return 1;
    }
    return 0;
}
