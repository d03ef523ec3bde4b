// The business object's list (TBLO::GetList) of a 10-column table against the
// dataset path (a query opened over the same rows): time, and the bytes each
// keeps per row once the read is over, at 1,000, 10,000 and 100,000 rows; then
// the same once every row was reached (every record of the list asked for and
// one of its values read; every row of the dataset visited and one value
// read), since the list makes its records only when they are asked for.
#include "Bench.h"

#include "Connection.h"
#include "Query.h"
#include "uBLO.h"

#include <QCoreApplication>
#include <cstdio>
#include <malloc.h>

namespace
{

// CriarDados drops and recreates the database of this name and main drops it again at the end, so
// it must never name one that holds anything worth keeping.
const QString Banco = QStringLiteral("bench_business_objects");
// Ascending, with the largest last: main seeds Tamanhos[2] rows once and reads the smaller sizes
// from the same table with id <= n. Each size must be a multiple of 1,000, because CriarDados
// inserts whole blocks.
constexpr int Tamanhos[] = {1000, 10000, 100000};

// One row of the lancamentos table. The column names given to the fields must match those
// CriarDados creates, and the ten fields match the ten columns the dataset side gets from SELECT
// *.
class TLancamentoDto : public TDto
{
public:
    TLancamentoDto()
    {
        fId = new TIntegerField(this, QStringLiteral("id"), QStringLiteral("Id"), 0, TKeyField::AutoInc);
        fCodigo = new TIntegerField(this, QStringLiteral("codigo"), QStringLiteral("Código"), 0, TKeyField::Normal);
        fNome =
            new TStringField(this, QStringLiteral("nome"), QStringLiteral("Nome"), 60, QString(), TKeyField::Normal);
        fFantasia = new TStringField(this, QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 60, QString(),
                                     TKeyField::Normal);
        fCidade = new TStringField(this, QStringLiteral("cidade"), QStringLiteral("Cidade"), 40, QString(),
                                   TKeyField::Normal);
        fUf = new TStringField(this, QStringLiteral("uf"), QStringLiteral("UF"), 2, QString(), TKeyField::Normal);
        fValor = new TCurrencyField(this, QStringLiteral("valor"), QStringLiteral("Valor"), 2, Currency(),
                                    TKeyField::Normal);
        fAtivo = new TBooleanField(this, QStringLiteral("ativo"), QStringLiteral("Ativo"), false, TKeyField::Normal);
        fCadastro =
            new TDateField(this, QStringLiteral("cadastro"), QStringLiteral("Cadastro"), QDate(), TKeyField::Normal);
        fVencimento = new TDateField(this, QStringLiteral("vencimento"), QStringLiteral("Vencimento"), QDate(),
                                     TKeyField::Normal);
        // Publish takes the pointers as they are at the call, so it has to come after all ten
        // assignments; the members have no initializers and hold no valid pointer before that.
        Publish({{QStringLiteral("Id"), fId},
                 {QStringLiteral("Codigo"), fCodigo},
                 {QStringLiteral("Nome"), fNome},
                 {QStringLiteral("Fantasia"), fFantasia},
                 {QStringLiteral("Cidade"), fCidade},
                 {QStringLiteral("Uf"), fUf},
                 {QStringLiteral("Valor"), fValor},
                 {QStringLiteral("Ativo"), fAtivo},
                 {QStringLiteral("Cadastro"), fCadastro},
                 {QStringLiteral("Vencimento"), fVencimento}});
    }
    static QString StaticClassName() { return QStringLiteral("TLancamentoDto"); }
    const TStringField *Nome() const { return fNome; }
    QString ClassName() const override { return StaticClassName(); }
    // Must stay equal to the table created in CriarDados and to the lancamentos.id prefix used in
    // Lista's WHERE.
    QString GetTableName() const override { return QStringLiteral("lancamentos"); }

private:
    TIntegerField *fId, *fCodigo;
    TStringField *fNome, *fFantasia, *fCidade, *fUf;
    TCurrencyField *fValor;
    TBooleanField *fAtivo;
    TDateField *fCadastro, *fVencimento;
};

// The block count is an integer division, so a linhas of 1,500 would insert only 1,000 rows, and
// the row count checks in Lista and Dataset would then throw.
void CriarDados(int linhas)
{
    // Connects with an empty database name, since the database is only created below. That is why
    // each later statement writes it before the table name.
    auto c = bench::Conectar(QString());
    c->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Banco);
    c->Exec(QStringLiteral("CREATE DATABASE ") + Banco);
    c->Exec(QStringLiteral("CREATE TABLE %1.lancamentos (id INT PRIMARY KEY, codigo INT, nome VARCHAR(60), "
                           "fantasia VARCHAR(60), cidade VARCHAR(40), uf CHAR(2), valor DECIMAL(12,2), "
                           "ativo CHAR(1), cadastro DATE, vencimento DATE)")
                .arg(Banco));
    for (int bloco = 0; bloco < linhas / 1000; ++bloco) {
        QStringList v;
        // Ids run from 1 without gaps: block 0 gives 1 to 1000, block 99 gives 99001 to 100000.
        // For i = 1234 the row has codigo 8638, valor 16042.34, ativo 'S' (1234 % 3 is 1) and the
        // dates 2023-11-03 and 2024-11-03. Days stay within 1 to 28, so they are valid in every
        // month.
        for (int i = bloco * 1000 + 1; i <= (bloco + 1) * 1000; ++i)
            v << QStringLiteral("(%1, %2, 'Cliente número %1 Ltda', 'Loja %1', 'São José dos Campos', 'SP', "
                                "%3.%4, '%5', '2023-%6-%7', '2024-%6-%7')")
                     .arg(i)
                     .arg(i * 7 % 100000)
                     .arg(i * 13 % 50000)
                     .arg(i % 100, 2, 10, QLatin1Char('0'))
                     .arg(i % 3 ? QLatin1Char('S') : QLatin1Char('N'))
                     .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        // One statement carries 1,000 rows, which saves a round trip for each row. The
        // two-argument arg replaces both places in one pass, so the row text is never searched for
        // place markers.
        c->Exec(QStringLiteral("INSERT INTO %1.lancamentos VALUES %2").arg(Banco, v.join(u',')));
    }
    // The reads happen on another connection, which would not see rows left uncommitted here.
    c->Commit();
}

// Bytes in use on the heap: what a structure keeps once built.
qint64 Heap()
{
    // The figure belongs to the whole process, so only the difference between two readings says
    // anything about one structure.
    return qint64(mallinfo2().uordblks);
}

// Both byte figures are measured from the same starting point, so the second includes the first.
// Lista and Dataset fill SegundosTodas with the visiting pass alone; main later overwrites it with
// the median of read plus visit.
struct Medida {
    double Segundos = 0;
    double BytesPorLinha = 0;
    // After every row was reached: the time that took, and the bytes kept then.
    double SegundosTodas = 0;
    double BytesPorLinhaTodas = 0;
};

// Keeps the compiler from dropping the reads.
volatile qsizetype lidos = 0;

Medida Lista(data::Connection &c, int linhas)
{
    TBLO<TLancamentoDto> blo(&c);
    QStringList sql = blo.GetDefaultSelect();
    // The condition is appended as a further line of the default select, which therefore must end
    // where a WHERE may follow.
    sql << QStringLiteral("WHERE lancamentos.id <= %1").arg(linhas);
    Medida m;
    // Declared outside the timed lambda so that the list is still alive when the heap is read
    // after it.
    TReturnObjLstDto<TLancamentoDto> r;
    // Taken once the business object and the SQL text exist, so their memory is not charged to the
    // rows.
    const qint64 antes = Heap();
    m.Segundos = bench::Medir([&] { r = blo.GetList(sql); });
    // HasError is tested first, so Value is not touched after a failed read. A short list is
    // refused too, because it would make both the time and the bytes per row look better.
    if (r.HasError || r.Value->Count() != linhas)
        throw std::runtime_error(("GetList: " + r.Mensage).toStdString());
    m.BytesPorLinha = double(Heap() - antes) / linhas;
    m.SegundosTodas = bench::Medir([&] {
        qsizetype n = 0;
        for (int i = 0; i < linhas; ++i)
            n += r.Value->Items(i)->Nome()->Value().size();
        // One volatile write after the loop is enough to keep the whole sum alive, without adding
        // a store per row to the timing.
        lidos = n;
    });
    m.BytesPorLinhaTodas = double(Heap() - antes) / linhas;
    // Comes after the second heap reading, which still has to count the list and its records.
    r.FreeAndClear();
    return m;
}

Medida Dataset(data::Connection &c, int linhas)
{
    Medida m;
    // The query object and its SQL are set up before the baseline reading, so the bytes counted
    // are those that opening adds. It is freed on return, after both readings.
    auto q = std::make_unique<data::Query>();
    q->SetConnection(&c);
    q->SetSQLText(QStringLiteral("SELECT * FROM lancamentos WHERE id <= %1").arg(linhas));
    const qint64 antes = Heap();
    m.Segundos = bench::Medir([&] { q->Open(); });
    if (q->RecordCount() != linhas)
        throw std::runtime_error("dataset: wrong row count");
    m.BytesPorLinha = double(Heap() - antes) / linhas;
    m.SegundosTodas = bench::Medir([&] {
        qsizetype n = 0;
        // The field is looked up by name once, outside the row loop; the same pointer then gives
        // the value of whichever row the cursor is on.
        const data::Field *nome = q->FieldByName(QStringLiteral("nome"));
        for (q->First(); !q->Eof(); q->Next())
            n += nome->AsString().size();
        lidos = n;
    });
    m.BytesPorLinhaTodas = double(Heap() - antes) / linhas;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TDtoClasses::Register<TLancamentoDto>();
    // Has to run before the next line, which connects straight to the database created here.
    CriarDados(Tamanhos[2]);
    auto c = bench::Conectar(Banco);
    Medida nosso, referencia;
    QString porTamanho;
    for (int linhas : Tamanhos) {
        Lista(*c, linhas); // warm-up: the server's cache, the allocator
        Dataset(*c, linhas);
        Medida l, d;
        // Both counts are odd, so the element at size() / 2 is the true median: index 1 of 3,
        // index 2 of 5.
        const int n = linhas >= 100000 ? 3 : 5;
        std::vector<double> tl, td, tlt, tdt;
        for (int i = 0; i < n; ++i) {
            // Each round overwrites l and d, so the byte figures printed are those of the last
            // round, while the times are replaced by medians below. Alternating the two sides lets
            // a drift in machine load reach both.
            l = Lista(*c, linhas);
            tl.push_back(l.Segundos);
            // The sum is formed per round before the median is taken, because adding two separate
            // medians could combine different rounds.
            tlt.push_back(l.Segundos + l.SegundosTodas);
            d = Dataset(*c, linhas);
            td.push_back(d.Segundos);
            tdt.push_back(d.Segundos + d.SegundosTodas);
        }
        for (auto *v : {&tl, &td, &tlt, &tdt})
            std::sort(v->begin(), v->end());
        l.Segundos = tl[tl.size() / 2];
        d.Segundos = td[td.size() / 2];
        l.SegundosTodas = tlt[tlt.size() / 2];
        d.SegundosTodas = tdt[tdt.size() / 2];
        std::printf("business_objects %6d rows: read: GetList %.3fs %.0f bytes/row kept, dataset %.3fs %.0f "
                    "bytes/row kept, ratio %.2f\n",
                    linhas, l.Segundos, l.BytesPorLinha, d.Segundos, d.BytesPorLinha, l.Segundos / d.Segundos);
        // The last figure scales the time to 10,000 rows: 0.004 s for 1,000 rows is 0.004 * 1000 *
        // 10000 / 1000 = 40 ms.
        std::printf("business_objects %6d rows: every row reached: GetList %.3fs %.0f bytes/row kept, dataset "
                    "%.3fs %.0f bytes/row kept, ratio %.2f; %.1f ms per 10,000 rows\n",
                    linhas, l.SegundosTodas, l.BytesPorLinhaTodas, d.SegundosTodas, d.BytesPorLinhaTodas,
                    l.SegundosTodas / d.SegundosTodas, l.SegundosTodas * 1000 * 10000 / linhas);
        std::fflush(stdout);
        porTamanho += QStringLiteral(" ratio_%1=%2 touched_ratio_%1=%3")
                          .arg(linhas)
                          .arg(l.Segundos / d.Segundos, 0, 'f', 2)
                          .arg(l.SegundosTodas / d.SegundosTodas, 0, 'f', 2);
        // After the loop these hold the largest size, which is why the summary below divides by
        // Tamanhos[2].
        nosso = l;
        referencia = d;
    }
    c->Exec(QStringLiteral("DROP DATABASE ") + Banco);
    // %9 follows %8 without a space because porTamanho begins with one. %10 is read as place ten,
    // not as %1 and a zero.
    bench::Resultado(QStringLiteral("business_objects"), nosso.Segundos, referencia.Segundos,
                     QStringLiteral("bytes_per_row=%1 dataset_bytes_per_row=%2 touched_ratio=%3 touched_ours=%4s "
                                    "touched_reference=%5s touched_bytes_per_row=%6 touched_dataset_bytes_per_row=%7 "
                                    "touched_ms_per_10000_rows=%8%9 peak_rss=%10MB")
                         .arg(qRound(nosso.BytesPorLinha))
                         .arg(qRound(referencia.BytesPorLinha))
                         .arg(nosso.SegundosTodas / referencia.SegundosTodas, 0, 'f', 2)
                         .arg(nosso.SegundosTodas, 0, 'f', 3)
                         .arg(referencia.SegundosTodas, 0, 'f', 3)
                         .arg(qRound(nosso.BytesPorLinhaTodas))
                         .arg(qRound(referencia.BytesPorLinhaTodas))
                         .arg(nosso.SegundosTodas * 1000 * 10000 / Tamanhos[2], 0, 'f', 1)
                         .arg(porTamanho)
                         .arg(bench::PicoMemoriaMB()));
    return 0;
}
