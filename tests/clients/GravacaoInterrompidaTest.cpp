// The client record's own commits with the link cut at that commit, the
// server having done it or not: "Salvar", the store before a sub-record and
// the notices sent when the record is left. Every one ends with its rows
// stored once after the same button is pressed again, or tells the operator,
// after the record's prefix, what became of it; with no session to ask on,
// the operator reads that nobody knows yet, and the next press asks first.
#include "ComboBoxEx2.h"
#include "CustomEditEx.h"
#include "DBCheckBoxEx.h"
#include "DBEditEx.h"
#include "FichaTeste.h"
#include "PonteCortada.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UListaMembros.h"
#include "UMDI.h"
#include "URegistroClientes.h"
#include "UfchSenha.h"
#include "uComunicados.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

using Corte = testsupport::PonteCortada::Corte;

data::Field *Campo(const char *nome)
{
    return DM1->zqPessoas->FieldByName(QString::fromLatin1(nome));
}

// The boxes of one press ("Sim" to every question).
QStringList Pressionar(QAbstractButton *aBotao)
{
    return testsupport::CaixasDe([aBotao] {
        aBotao->click();
        formteste::Processar();
    });
}

// A box of a lost link: the record's prefix, then what happened and what to do.
void EsperarCaixa(const QStringList &aCaixas, const QStringList &aTrechos)
{
    testsupport::UmaCaixaCom(aCaixas, aTrechos);
    const QString prefixo = QStringLiteral("fchPessoa.Salvar");
    if (!aCaixas.isEmpty()) {
        EXPECT_TRUE(aCaixas.first().startsWith(prefixo) && aCaixas.first().size() > prefixo.size() + 20)
            << aCaixas.first().toStdString();
    }
}

// The seeded office's operator 0 logged in, a client kept as it was, and the
// data module's connection through a relay that cuts it.
struct ClienteNaPonte {
    explicit ClienteNaPonte(qint64 aCliente)
        : Sessao((RegistrarFormulariosDeClientes(), escritorioteste::Escritorio().IdsOperadores[0])),
          ComoAntes(aCliente), PelaPonte(Ponte, *DM1->FDConnection, [] { DM1->zqPessoas->Close(); })
    {
    }
    fichateste::Sessao Sessao;
    const fichateste::ClienteGuardado ComoAntes;
    const std::unique_ptr<data::Connection> Leitor = formteste::Conectar();
    testsupport::PonteCortada Ponte;
    const testsupport::PelaPonte PelaPonte;
};

} // namespace

TEST(GravacaoInterrompidaCliente, OCommitSemRespostaDaFichaGravaTudoUmaVez)
{
    enum class Acao { SalvarNovo, SalvarExistente, SubRegistroNovo };
    using Caso = testsupport::CasoDeCorte<Acao>;
    const Caso casos[] = {
        {"novo: o servidor gravou", Acao::SalvarNovo, Corte::DepoisDaResposta, false},
        {"novo: nada recebido", Acao::SalvarNovo, Corte::AntesDoServidor, false},
        {"novo: gravado, sem reconexão", Acao::SalvarNovo, Corte::DepoisDaResposta, true},
        {"novo: nada recebido, sem reconexão", Acao::SalvarNovo, Corte::AntesDoServidor, true},
        {"existente: o servidor gravou", Acao::SalvarExistente, Corte::DepoisDaResposta, false},
        {"existente: nada recebido", Acao::SalvarExistente, Corte::AntesDoServidor, false},
        {"existente: gravado, sem reconexão", Acao::SalvarExistente, Corte::DepoisDaResposta, true},
        {"existente: nada recebido, sem reconexão", Acao::SalvarExistente, Corte::AntesDoServidor, true},
        {"sub-registro: o servidor gravou", Acao::SubRegistroNovo, Corte::DepoisDaResposta, false},
        {"sub-registro: nada recebido", Acao::SubRegistroNovo, Corte::AntesDoServidor, false},
        {"sub-registro: gravado, sem reconexão", Acao::SubRegistroNovo, Corte::DepoisDaResposta, true},
        {"sub-registro: nada recebido, sem reconexão", Acao::SubRegistroNovo, Corte::AntesDoServidor, true},
    };
    const auto &e = escritorioteste::Escritorio();
    RegistrarFormulariosDeClientes(); // the sector's own form, whatever ran before
    const qint64 existente = e.IdsClientes[28];
    fichateste::Sessao s(e.IdsOperadores[0]);
    const fichateste::ClienteGuardado comoAntes(existente);
    // Read apart: the test's own helpers would point the data module back at
    // the server while its session is away.
    const auto leitor = formteste::Conectar();
    const auto valor = [&](const QString &sql) { return leitor->Scalar(sql); };
    const auto alvaras = [&](qint64 id) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM alvaras WHERE idPessoa = %1").arg(id)).toInt();
    };
    formteste::Rodar({QStringLiteral("DELETE FROM alvaras WHERE idPessoa = %1").arg(existente)});
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    data::Connection &conexao = *DM1->FDConnection;
    const testsupport::PelaPonte pelaPonte(ponte, conexao, [] { DM1->zqPessoas->Close(); });
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const bool novo = caso.Como != Acao::SalvarExistente;
        const bool subRegistro = caso.Como == Acao::SubRegistroNovo;
        const QString nome = QStringLiteral("INTERROMPIDA %1 %2").arg(QCoreApplication::applicationPid()).arg(++n);
        const QString tel = QStringLiteral("8590000%1").arg(n, 4, 10, QLatin1Char('0'));
        const QString depois = QStringLiteral("DEPOIS%1@ESCRITORIO.COM.BR").arg(n);
        TfchPessoas *f = fichateste::Abrir(novo ? 0 : existente);
        ASSERT_TRUE(f);
        if (novo) {
            Campo("razaoSocial")->SetValue(nome);
            Campo("tipo")->SetValue(QStringLiteral("J"));
            Campo("cpfCnpj")->SetValue(QStringLiteral("11222333000181"));
        }
        Campo("tel")->SetValue(tel);
        // "Salvar", or the sectors' "Adicionar" (on their tab: a failed store
        // lays the kind's tabs out again).
        const auto pressionar = [&] {
            if (!subRegistro)
                return Pressionar(f->BtnOk);
            f->PageControl->setCurrentWidget(f->tsDadosGerais);
            return Pressionar(f->lmSetores->BtnAdd);
        };
        const auto pessoas = [&] {
            return valor(novo ? QStringLiteral("SELECT COUNT(*) FROM pessoas WHERE razaoSocial = '%1'").arg(nome)
                              : QStringLiteral("SELECT COUNT(*) FROM pessoas WHERE idPessoa = %1 AND tel = '%2'")
                                    .arg(existente)
                                    .arg(tel))
                .toInt();
        };
        const auto remover = qScopeGuard([&] {
            if (novo)
                fichateste::RemoverPessoa(
                    valor(QStringLiteral("SELECT MAX(idPessoa) FROM pessoas WHERE razaoSocial = '%1'").arg(nome))
                        .toLongLong());
        });

        ponte.RecusarLigacoes(caso.SemReconexao);
        ponte.CortarNoCommitQueGrava(caso.Onde);
        const QStringList primeira = pressionar();
        EXPECT_EQ(ponte.Cortes(), n) << "cut at the action's own commit";
        const bool feito = !caso.SemReconexao && caso.Onde == Corte::DepoisDaResposta;
        if (feito)
            EXPECT_TRUE(primeira.isEmpty()) << primeira.join('|').toStdString();
        else {
            ASSERT_FALSE(fichateste::Fechada());
            if (caso.SemReconexao)
                EsperarCaixa(primeira, {QStringLiteral("não se sabe ainda"), QStringLiteral("confere antes")});
            else
                EsperarCaixa(primeira, {QStringLiteral("foram desfeitas"), QStringLiteral("Nada foi gravado")});
            EXPECT_EQ(DM1->zqPessoas->State(), novo ? data::DataSetState::Insert : data::DataSetState::Edit);
            EXPECT_EQ(Campo("tel")->AsString(), tel) << "what was typed is kept";
            if (caso.SemReconexao) {
                // Still nobody to ask: the next press says so and sends nothing.
                EsperarCaixa(pressionar(), {QStringLiteral("não se sabe ainda")});
                EXPECT_EQ(ponte.Cortes(), n);
                ponte.RecusarLigacoes(false);
                EXPECT_EQ(pessoas(), caso.Onde == Corte::DepoisDaResposta ? 1 : 0);
            }
            // Typed after the failure: the next store takes it, but for a whole
            // save found done, which names what it did not store.
            Campo("email")->SetValue(depois);
            const QStringList segunda = pressionar();
            if (!subRegistro && caso.Onde == Corte::DepoisDaResposta) {
                testsupport::UmaCaixaCom(segunda, {QStringLiteral("foi concluída"), QStringLiteral("não foi gravado")});
            } else {
                EXPECT_TRUE(segunda.isEmpty()) << segunda.join('|').toStdString();
            }
        }
        ponte.RecusarLigacoes(false);
        EXPECT_EQ(pessoas(), 1) << "stored once";
        EXPECT_FALSE(conexao.CommitUnknown(f));
        if (subRegistro) {
            // The sector's form is open on the client now stored; both leave.
            auto *membro = qobject_cast<TfchBase *>(MDI->FormCriado());
            ASSERT_TRUE(membro);
            const qint64 id = Campo("idPessoa")->AsLargeInt();
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM pessoas WHERE idPessoa = %1 AND razaoSocial = '%2'")
                                .arg(id)
                                .arg(nome))
                          .toInt(),
                      1)
                << "the record is on the client stored";
            if (!feito) {
                EXPECT_EQ(valor(QStringLiteral("SELECT email FROM pessoas WHERE idPessoa = %1").arg(id)).toString(),
                          depois);
            }
            Pressionar(membro->BtnCancel);
            // Leaving the record: "Sim" to both questions removes the client stored for the sector.
            Pressionar(f->BtnCancel);
        } else {
            EXPECT_TRUE(fichateste::Fechada()) << "saved and closed";
            const qint64 id =
                novo ? valor(QStringLiteral("SELECT MAX(idPessoa) FROM pessoas WHERE razaoSocial = '%1'").arg(nome))
                           .toLongLong()
                     : existente;
            EXPECT_EQ(alvaras(id), 6) << "its six permits once";
            if (!feito) {
                EXPECT_EQ(valor(QStringLiteral("SELECT email FROM pessoas WHERE idPessoa = %1").arg(id)).toString() ==
                              depois,
                          caso.Onde == Corte::AntesDoServidor);
            }
            if (!novo) {
                leitor->Exec(QStringLiteral("DELETE FROM alvaras WHERE idPessoa = %1").arg(existente));
                leitor->Commit();
            }
        }
        ASSERT_TRUE(fichateste::Fechada());
    }
}

// A password added to a new client, its save's commit cut with no session to
// ask on: the next "Salvar" of the password's form stores it once, and the
// client's notice tells of it once, whether the first had stored it or not.
TEST(GravacaoInterrompidaCliente, OSubRegistroComCommitSemRespostaEGravadoEAvisadoUmaVez)
{
    const auto &e = escritorioteste::Escritorio();
    RegistrarFormulariosDeClientes();
    fichateste::Sessao s(e.IdsOperadores[0]);
    const auto leitor = formteste::Conectar();
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    data::Connection &conexao = *DM1->FDConnection;
    const testsupport::PelaPonte pelaPonte(ponte, conexao, [] { DM1->zqPessoas->Close(); });
    for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
        SCOPED_TRACE(corte == Corte::DepoisDaResposta ? "stored, the answer lost" : "never got by the server");
        TfchPessoas *f = fichateste::Abrir(0);
        ASSERT_TRUE(f);
        const QString nome = QStringLiteral("SENHA CORTADA %1").arg(QCoreApplication::applicationPid());
        Campo("razaoSocial")->SetValue(nome);
        Campo("tipo")->SetValue(QStringLiteral("J"));
        Campo("cpfCnpj")->SetValue(QStringLiteral("11222333000181"));
        f->PageControl->setCurrentWidget(f->tsDadosGerais);
        ASSERT_TRUE(Pressionar(f->lmSenhas->BtnAdd).isEmpty());
        const qint64 id = Campo("idPessoa")->AsLargeInt();
        ASSERT_GT(id, 0);
        auto *senha = qobject_cast<TfchSenha *>(MDI->FormCriado());
        ASSERT_TRUE(senha);
        senha->DBEdit1->setFocus();
        QTest::keyClicks(senha->DBEdit1, QStringLiteral("PORTAL"));
        senha->edtSenha->setFocus();
        QTest::keyClicks(senha->edtSenha, QStringLiteral("Segredo1"));
        const auto salvar = [&] {
            return testsupport::CaixasDe(
                [&] {
                    senha->BtnOk->click();
                    formteste::Processar();
                },
                ui::IdNo);
        };
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(corte);
        testsupport::UmaCaixaCom(salvar(), {QStringLiteral("não se sabe ainda"), QStringLiteral("confere antes")});
        ponte.RecusarLigacoes(false);
        EXPECT_EQ(salvar(), QStringList{QStringLiteral("Deseja inserir outro registro?")});
        EXPECT_EQ(leitor->Scalar(QStringLiteral("SELECT COUNT(*) FROM senhas WHERE idPessoa = %1").arg(id)).toInt(), 1);
        const QStringList linhas =
            TComunicadoBLL::GetInstance()->Mensagem().filter(QStringLiteral("SENHAS ADICIONADO(A): 1 - PORTAL"));
        EXPECT_EQ(linhas.size(), 1) << TComunicadoBLL::GetInstance()->Mensagem().join('|').toStdString();
        // Leaving the record: "Sim" to both questions removes the client with its password.
        Pressionar(f->BtnCancel);
        ASSERT_TRUE(fichateste::Fechada());
        EXPECT_EQ(leitor->Scalar(QStringLiteral("SELECT COUNT(*) FROM senhas WHERE idPessoa = %1").arg(id)).toInt(), 0);
    }
}

// An existing client changed and stored for a sector, then left without
// "Salvar": the notice of that change goes out as the record closes, its
// commit cut. Stored, it is there once and nothing is said; otherwise the
// operator reads that the notice did not go, or that nobody knows yet.
TEST(GravacaoInterrompidaCliente, OAvisoAoSairSemSalvarDizOQueFoiFeitoDele)
{
    using Caso = testsupport::CasoDeCorte<int>; // Como: the notices stored
    const Caso casos[] = {
        {"stored", 1, Corte::DepoisDaResposta, false},
        {"never got", 0, Corte::AntesDoServidor, false},
        {"stored, no session", 1, Corte::DepoisDaResposta, true},
        {"never got, no session", 0, Corte::AntesDoServidor, true},
    };
    // Client 0, a company: operators 0 and 3.
    const qint64 cliente = escritorioteste::Escritorio().IdsClientes[0];
    ClienteNaPonte naPonte(cliente);
    testsupport::PonteCortada &ponte = naPonte.Ponte;
    const auto &leitor = naPonte.Leitor;
    ASSERT_GT(ponte.Porta(), 0);
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const qint64 antes = leitor->Scalar("SELECT COALESCE(MAX(idComunicado), 0) FROM comunicados").toLongLong();
        TfchPessoas *f = fichateste::Abrir(cliente);
        ASSERT_TRUE(f);
        Campo("tel")->SetValue(QStringLiteral("8591111%1").arg(++n, 3, 10, QLatin1Char('0')));
        f->PageControl->setCurrentWidget(f->tsDadosGerais);
        ASSERT_TRUE(Pressionar(f->lmSetores->BtnAdd).isEmpty());
        auto *membro = qobject_cast<TfchBase *>(MDI->FormCriado());
        ASSERT_TRUE(membro);
        Pressionar(membro->BtnCancel);

        ponte.RecusarLigacoes(caso.SemReconexao);
        ponte.CortarNoCommitQueGrava(caso.Onde);
        QStringList caixas = Pressionar(f->BtnCancel);
        ponte.RecusarLigacoes(false);
        EXPECT_EQ(ponte.Cortes(), n);
        EXPECT_TRUE(fichateste::Fechada());
        caixas.removeAll(QStringLiteral("Deseja sair sem salvar as alterações?"));
        if (caso.SemReconexao)
            testsupport::UmaCaixaCom(caixas,
                                     {QStringLiteral("Não se sabe se os avisos"), QStringLiteral("não se sabe ainda")});
        else if (!caso.Como)
            testsupport::UmaCaixaCom(caixas, {QStringLiteral("não foram enviados"), QStringLiteral("desfeitas")});
        else
            EXPECT_TRUE(caixas.isEmpty()) << caixas.join('|').toStdString();
        EXPECT_EQ(leitor
                      ->Scalar(QStringLiteral("SELECT COUNT(*) FROM comunicados WHERE idComunicado > %1 AND mensagem "
                                              "LIKE 'CLIENTE %2 -%%'")
                                   .arg(antes)
                                   .arg(cliente))
                      .toInt(),
                  caso.Como)
            << "the notice to operator 3, once";
        // Back through the bridge before the next record opens (the test's
        // ground would point a session-less data module at the server itself).
        EXPECT_TRUE(testsupport::CaixasDe([] { DM1->FDConnection->Scalar(QStringLiteral("SELECT 1")); }).isEmpty());
    }
}

// A save of unknown outcome found stored at the next "Salvar": the operator
// is told of later typing only when there was some, each field by the label
// the record shows beside it.
TEST(GravacaoInterrompidaCliente, AGravacaoAchadaNomeiaSoODigitadoDepoisPeloRotulo)
{
    struct Caso {
        const char *Nome;
        bool Novo;
        bool Digitar;
    };
    const Caso casos[] = {
        {"novo, nada digitado depois", true, false},
        {"existente, nada digitado depois", false, false},
        {"novo, digitado depois", true, true},
        {"existente, digitado depois", false, true},
    };
    const qint64 existente = escritorioteste::Escritorio().IdsClientes[27];
    ClienteNaPonte naPonte(existente);
    testsupport::PonteCortada &ponte = naPonte.Ponte;
    const auto &leitor = naPonte.Leitor;
    formteste::Rodar({QStringLiteral("DELETE FROM alvaras WHERE idPessoa = %1").arg(existente)});
    ASSERT_GT(ponte.Porta(), 0);
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const QString nome = QStringLiteral("ACHADA %1 %2").arg(QCoreApplication::applicationPid()).arg(++n);
        TfchPessoas *f = fichateste::Abrir(caso.Novo ? 0 : existente);
        ASSERT_TRUE(f);
        if (caso.Novo) {
            Campo("razaoSocial")->SetValue(nome);
            Campo("tipo")->SetValue(QStringLiteral("J"));
            Campo("cpfCnpj")->SetValue(QStringLiteral("11222333000181"));
        }
        Campo("tel")->SetValue(QStringLiteral("8591110%1").arg(n, 4, 10, QLatin1Char('0')));
        const auto remover = qScopeGuard([&] {
            if (caso.Novo)
                fichateste::RemoverPessoa(
                    leitor
                        ->Scalar(QStringLiteral("SELECT MAX(idPessoa) FROM pessoas WHERE razaoSocial = '%1'").arg(nome))
                        .toLongLong());
            formteste::Rodar({QStringLiteral("DELETE FROM alvaras WHERE idPessoa = %1").arg(existente)});
        });
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(Corte::DepoisDaResposta);
        EsperarCaixa(Pressionar(f->BtnOk), {QStringLiteral("não se sabe ainda")});
        ponte.RecusarLigacoes(false);
        if (caso.Digitar) {
            f->edtEmail->setFocus();
            QTest::keyClicks(f->edtEmail, QStringLiteral("DEPOIS@ESCRITORIO.COM.BR"));
            f->dbcbFornecedor->click();
            f->edtTel->setFocus();
            QTest::keyClick(f->edtTel, Qt::Key_Backspace);
            f->cbStatus->setCurrentIndex(f->cbStatus->currentIndex() == 1 ? 2 : 1);
        }
        const QStringList caixas = Pressionar(f->BtnOk);
        if (caso.Digitar) {
            testsupport::UmaCaixaCom(caixas, {QStringLiteral("foi concluída"), QStringLiteral("não foi gravado")});
            if (!caixas.isEmpty()) {
                QStringList nomeados = caixas.first().section(QLatin1Char('\r'), 1).split(QLatin1Char('\r'));
                nomeados.sort();
                EXPECT_EQ(nomeados, (QStringList{QStringLiteral("E-mail"), QStringLiteral("Fornecedor"),
                                                 QStringLiteral("Status"), QStringLiteral("Tel.")}))
                    << caixas.first().toStdString();
            }
        } else {
            EXPECT_EQ(caixas, QStringList());
        }
        EXPECT_TRUE(fichateste::Fechada());
    }
}
