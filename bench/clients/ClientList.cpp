// The client list over the office fixture's persons at 1,000, 10,000 and
// 100,000: opened for an operator, then each of its five filters changed and a
// typed search, against the same statements read whole through the C API.
// Both sides must read, at each step, the rows that a count written apart
// from the list finds. Each side runs many times in turns and counts by the
// mean of its fastest tenth, so that one run's ratio is the next one's on a
// busy machine: 401 turns at the target size, whose fastest runs are then
// taken over some minutes of the machine's load, not one quiet moment; fewer
// at the other sizes, so that a run stays within a few minutes.
#include "Bench.h"
#include "ComboBoxEx2.h"
#include "Connection.h"
#include "EditEx.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "ShellBench.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UlstAuxiliar.h"
#include "UlstPessoas.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace
{

const TFormClass Lista = TFormClass::Of<TlstPessoas>(QStringLiteral("TlstPessoas"));
const QString Busca = QStringLiteral("SILVA");

data::Connection &Conexao()
{
    return *DM1->FDConnection;
}

// Every statement the list ran, for the reference, and the rows of each.
QStringList comandos;
QList<int> linhas;

void Anotar(const QString &sql, int n)
{
    comandos << sql;
    linhas << n;
}

void Filtrar(TlstPessoas *l, TComboBoxEx2 *c, int indice)
{
    c->SetItemIndex(indice);
    l->cbGruposChange();
    QApplication::processEvents();
    Anotar(DM1->zqPessoas->SQLText(), DM1->zqPessoas->RecordCount());
}

void Usar()
{
    comandos.clear();
    linhas.clear();
    auto *l = static_cast<TlstPessoas *>(MDI->CriaForm(Lista));
    QApplication::processEvents();
    Anotar(DM1->zqPessoas->SQLText(), DM1->zqPessoas->RecordCount());
    Filtrar(l, l->cbResponsavel, 0);
    Filtrar(l, l->cbGrupos, 1);
    Filtrar(l, l->cbStatus, 0);
    Filtrar(l, l->cbTipo, 2);
    Filtrar(l, l->cbGrauRisco, 2);
    TlstAuxiliar busca(l, DM1->FDConnection);
    busca.zrqAuxiliar->SetSQL(l->SQLBusca());
    busca.edtConsulta->setText(Busca);
    busca.Pesquisar(false, true);
    Anotar(busca.MontarSQL(Busca, false, true).join(QLatin1Char('\n')), busca.zrqAuxiliar->RecordCount());
}

// The rows each step must list, counted apart from the list: the logged
// operator's active persons; all active; active clients; all clients; legal
// persons among them; of medium risk; and, as the search takes no risk,
// the legal persons whose columns hold the text.
QList<int> Esperadas()
{
    const QString busca =
        QStringLiteral("CONCAT_WS('\\n', p.idPessoa, p.tipo, p.razaoSocial, p.nomeFantasia, p.cpfCnpj, p.rgIe, "
                       "cla.descricao, p.im, p.suframa, cid.uf, cid.cidade, p.bairro, p.logradouro, p.numero, "
                       "p.complemento, p.cep, p.tel, p.cel) LIKE '%%1%'")
            .arg(Busca);
    const QStringList condicoes = {
        QStringLiteral("p.status = 'A' AND EXISTS (SELECT 1 FROM setores_por_pessoa s WHERE s.idPessoa = p.idPessoa "
                       "AND s.idFuncionario = %1)")
            .arg(IdOperadorLogado),
        QStringLiteral("p.status = 'A'"),
        QStringLiteral("p.status = 'A' AND p.tpCliente = 'S'"),
        QStringLiteral("p.tpCliente = 'S'"),
        QStringLiteral("p.tpCliente = 'S' AND p.tipo = 'J'"),
        QStringLiteral("p.tpCliente = 'S' AND p.tipo = 'J' AND p.grauRisco = 'M'"),
        QStringLiteral("p.tpCliente = 'S' AND p.tipo = 'J' AND ") + busca};
    QList<int> n;
    for (const QString &c : condicoes)
        n << Conexao()
                 .Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas p LEFT JOIN cidades cid ON cid.codCidade = "
                                        "p.codCidade LEFT JOIN classificacao cla ON cla.idClassificacao = "
                                        "p.idClassificacao WHERE ") +
                         c)
                 .toInt();
    Conexao().Commit();
    return n;
}

QString Juntar(const QList<int> &l)
{
    QStringList s;
    for (int n : l)
        s << QString::number(n);
    return s.join(QLatin1Char(','));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        std::unique_ptr<fixture::GeradorEscritorio> base;
        fixture::Tamanho tamanho;
        tamanho.Operadores = 40;
        tamanho.Setores = 6;
        shellbench::Preparar(QStringLiteral("bench_client_list"), [&](data::Connection &c) {
            base = std::make_unique<fixture::GeradorEscritorio>(c, tamanho);
            base->Operadores();
        });
        IdOperadorLogado = QString::number(base->IdsOperadores.first());
        QString extra;
        bool certo = true;
        shellbench::Tempos alvo{};
        for (const int n : shellbench::Tamanhos) {
            // The office grows through the fixture, its persons shared among the same operators.
            const int ja = Conexao().Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas")).toInt();
            fixture::Tamanho t = tamanho;
            t.Clientes = n - ja;
            fixture::GeradorEscritorio g(Conexao(), t, unsigned(n));
            g.IdsOperadores = base->IdsOperadores;
            g.IdsSetores = base->IdsSetores;
            const double s = bench::Medir([&g] { g.Clientes(); });
            Conexao().Exec(QStringLiteral("ANALYZE TABLE pessoas, setores_por_pessoa"));
            Conexao().Commit();
            std::printf("fixture: %d persons (%d new seeded in %.2fs)\n", n, t.Clientes, s);
            const QList<int> esperadas = Esperadas();
            Usar(); // warm-up
            shellbench::FecharForm();
            const QStringList referencia = comandos;
            QList<int> lidas;
            auto ler = [&] {
                lidas.clear();
                for (const QString &sql : referencia)
                    lidas << shellbench::LerTudo(sql);
            };
            const int turnos = n == shellbench::TamanhoAlvo ? 401 : n >= 100000 ? 11 : 201;
            shellbench::Tempos tempos{};
            const double duracao =
                bench::Medir([&] { tempos = shellbench::AlternarMelhores(turnos, Usar, ler, shellbench::FecharForm); });
            shellbench::Imprimir("client_list", n, tempos);
            std::printf("  %d turns of each side in %.0fs\n", turnos, duracao);
            std::printf("  rows per step: ours=%s reference=%s expected=%s\n", qPrintable(Juntar(linhas)),
                        qPrintable(Juntar(lidas)), qPrintable(Juntar(esperadas)));
            std::fflush(stdout);
            certo = certo && linhas == esperadas && lidas == esperadas;
            extra += QStringLiteral(" ratio_%1=%2").arg(n).arg(tempos.Nosso / tempos.Referencia, 0, 'f', 2);
            if (n == shellbench::TamanhoAlvo)
                alvo = tempos;
        }
        base.reset();
        shellbench::Encerrar();
        if (!certo)
            throw std::runtime_error("the list or the reference did not read the rows each step must list");
        std::printf("target: ratio at most 1.5: %s\n", alvo.Nosso <= 1.5 * alvo.Referencia ? "met" : "NOT met");
        bench::Resultado("client_list", alvo.Nosso, alvo.Referencia,
                         QStringLiteral("clients=%1").arg(shellbench::TamanhoAlvo) + extra +
                             QStringLiteral(" peak_rss=%1MB").arg(bench::PicoMemoriaMB()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "client_list: %s\n", e.what());
        return 1;
    }
    return 0;
}
