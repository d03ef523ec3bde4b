// What an operator does to one work item: preconditions, the history rows
// written (always with the acting operator) and attachments.
#include "ProcessosTeste.h"
#include "Prompt.h"
#include "ScriptedPrompts.h"
#include "UAcoesProcesso.h"
#include "UListasProcessos.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace processosteste;
using processos::TAcoesProcesso;

namespace
{

// Counts the history rows of one process that carry the given status, reading what was really
// written instead of what an action returned.
int Historico(qint64 id, int status)
{
    return Contar(QStringLiteral("processos_historico"),
                  QStringLiteral("idProcesso = %1 AND status = %2").arg(id).arg(status));
}

} // namespace

TEST(AcoesProcesso, LerConcluirReabrirComSuasCondicoes)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(2);
    const int dono = eq.Operadores[0], outro = eq.Operadores[1];
    const QDateTime amanha(QDate::currentDate().addDays(1), QTime(9, 0));
    // The process starts unread and has two items, both due tomorrow, so one can be concluded
    // while the other still holds back the closing.
    const qint64 id = NovoProcesso(dono, {1}, {{amanha}, {amanha}});
    auto c = formteste::Conectar();
    TAcoesProcesso acoes(*c, dono);

    // The Verificar methods answer with the reason for a refusal, and with an empty text when the
    // action may go ahead.
    EXPECT_EQ(acoes.VerificarConcluir(id), QStringLiteral("O processo não foi lido."));
    EXPECT_TRUE(acoes.MarcarComoLido(id));
    // Whoever reads first: a second reading, by anyone, writes nothing.
    EXPECT_FALSE(TAcoesProcesso(*c, outro).MarcarComoLido(id));
    EXPECT_EQ(Historico(id, 2), 1);
    EXPECT_TRUE(acoes.VerificarConcluir(id).isEmpty());

    EXPECT_TRUE(acoes.ConcluirItem(id, 1));
    EXPECT_FALSE(acoes.ConcluirItem(id, 1)) << "an item already concluded";
    EXPECT_FALSE(acoes.ConcluirItem(id, 9)) << "no such item";
    // The item number is padded to three digits in the description. A count of exactly 1 also
    // shows that the two refused calls above added no row.
    EXPECT_EQ(Contar(QStringLiteral("processos_historico"),
                     QStringLiteral("idProcesso = %1 AND status = 4 AND descricao = 'Concluído item 001' AND "
                                    "idOperador = %2")
                         .arg(id)
                         .arg(dono)),
              1);
    EXPECT_EQ(acoes.VerificarEncerrar(id, 0), QStringLiteral("Um ou mais itens não foram concluídos"));
    EXPECT_TRUE(acoes.ConcluirItem(id, 2));
    EXPECT_TRUE(acoes.VerificarEncerrar(id, 0).isEmpty());
    // Verification, audit and closing are all recorded here so that the reopening below has one of
    // each to remove.
    EXPECT_TRUE(acoes.Conferir(id));
    EXPECT_TRUE(acoes.Auditar(id));
    EXPECT_TRUE(acoes.Encerrar(id));
    EXPECT_FALSE(acoes.Encerrar(id)) << "at most one closing row";
    EXPECT_EQ(acoes.VerificarConferir(id), QStringLiteral("O processo já foi encerrado."));
    EXPECT_EQ(acoes.VerificarAuditar(id), QStringLiteral("O processo já foi encerrado."));

    // Reopening, by another operator, removes closing, verification and audit.
    TAcoesProcesso(*c, outro).ReabrirItem(id, 2);
    // Counts can't be negative, so a sum of 0 means that none of the three statuses is left.
    EXPECT_EQ(Historico(id, 3) + Historico(id, 5) + Historico(id, 6), 0);
    EXPECT_EQ(Contar(QStringLiteral("processos_historico"),
                     QStringLiteral("idProcesso = %1 AND descricao = 'Reaberto item 002' AND idOperador = %2")
                         .arg(id)
                         .arg(outro)),
              1);
    // Reopening item 2 leaves item 1 concluded.
    EXPECT_EQ(acoes.ItensAbertos(id), 1);
    EXPECT_FALSE(c->InTransaction()) << "every action commits";
}

TEST(AcoesProcesso, ObrigacoesConferidasEAuditadasAntesDeEncerrar)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(1);
    const int op = eq.Operadores[0];
    auto c = formteste::Conectar();
    TAcoesProcesso acoes(*c, op);
    // No item: the walk finds nothing open.
    const qint64 semItens = NovoProcesso(op, {1, 2}, {}, 2);
    EXPECT_EQ(acoes.VerificarAuditar(semItens), QStringLiteral("O processo não foi conferido."));
    EXPECT_EQ(acoes.VerificarEncerrar(semItens, 2), QStringLiteral("O processo não foi conferido."));
    EXPECT_TRUE(acoes.VerificarConferir(semItens).isEmpty());
    acoes.Conferir(semItens);
    EXPECT_EQ(acoes.VerificarEncerrar(semItens, 2), QStringLiteral("O processo não foi auditado."));
    acoes.Auditar(semItens);
    EXPECT_TRUE(acoes.VerificarEncerrar(semItens, 2).isEmpty());
    // Processes close straight from concluded.
    EXPECT_TRUE(acoes.VerificarEncerrar(NovoProcesso(op, {1, 2}, {}, 0), 0).isEmpty());
}

TEST(AcoesProcesso, HistoricoComArquivoGravadoEBaixado)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(1);
    const qint64 id = NovoProcesso(eq.Operadores[0], {1}, {});
    QTemporaryDir pasta;
    const QString origem = pasta.filePath(QStringLiteral("guia.pdf"));
    // After the header come the values 0 to 255, among them the null byte, quotes and the
    // backslash, which text handling or SQL quoting could damage.
    QByteArray bytes("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i)); // every byte value survives the trip
    {
        // Closed at the end of the block, so the bytes are on disk before InserirHistorico reads
        // the file.
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto c = formteste::Conectar();
    // The returned id is that of the history row. The stored file is found by it, under its bare
    // name without the folder.
    const qint64 h = TAcoesProcesso(*c, eq.Operadores[0]).InserirHistorico(id, QStringLiteral("GUIA ENVIADA"), origem);
    EXPECT_EQ(
        Contar(QStringLiteral("arquivos"), QStringLiteral("idProcessoHistorico = %1 AND nome = 'guia.pdf'").arg(h)), 1);

    const QString destino = pasta.filePath(QStringLiteral("baixado.pdf"));
    {
        // Answers the two prompts of the download in order: yes to the question, then the path to
        // save to. It has to be alive while BaixarArquivo runs.
        testsupport::ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Deseja baixar esse arquivo?"), ui::IdYes)
            .ExpectFile(ui::PromptKind::SaveFile, destino);
        processos::BaixarArquivo(*c, h, QStringLiteral("Teste"));
    }
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST(AcoesProcesso, ArquivoMaiorQueOServidorAceitaRecusadoComSeuTamanho)
{
    formteste::Preparar();
    const Equipe eq = NovaEquipe(1);
    const qint64 id = NovoProcesso(eq.Operadores[0], {1}, {});
    auto c = formteste::Conectar();
    // Asked of the server, so the test follows whatever limit is configured there.
    const qint64 limite = processos::PacoteMaximo(*c);
    QTemporaryDir pasta;
    const QString grande = pasta.filePath(QStringLiteral("grande.bin"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Hexadecimal takes two characters per byte: with a limit of 1000, a file of 501 bytes
        // needs 1002. Resizing gives the size without writing the data.
        ASSERT_TRUE(f.resize(limite / 2 + 1)); // as hexadecimal it no longer fits
    }
    TAcoesProcesso acoes(*c, eq.Operadores[0]);
    const QString recusa = acoes.VerificarArquivo(grande);
    EXPECT_TRUE(recusa.contains(QStringLiteral("grande.bin"))) << recusa.toStdString();
    // The size is shown in Brazilian notation, with dots between thousands, as in 8.388.609.
    EXPECT_TRUE(recusa.contains(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(limite / 2 + 1)))
        << recusa.toStdString();
    // InserirHistorico refuses the file by itself too, even when the caller did not ask
    // VerificarArquivo first.
    EXPECT_THROW(acoes.InserirHistorico(id, QStringLiteral("X"), grande), std::runtime_error);
    EXPECT_EQ(Historico(id, 4), 0) << "nothing written";
    const QString nomeLongo = pasta.filePath(QString(51, QLatin1Char('a')));
    // Created empty, so the length of its name is the one thing left to object to.
    QFile(nomeLongo).open(QIODevice::WriteOnly);
    EXPECT_TRUE(acoes.VerificarArquivo(nomeLongo).contains(QStringLiteral("51 caracteres")));
}
