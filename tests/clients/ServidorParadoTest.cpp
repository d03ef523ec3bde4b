// The client record on a server of its own, stopped under it and started
// again: each press asks about the lost server once, and the first
// "Repetir" once the server answers reaches it.
#include "FichaTeste.h"
#include "FormTeste.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "URegistroClientes.h"

#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <utility>

TEST(ServidorParadoCliente, CadaSalvarPerguntaUmaVezEORepetirComOServidorDeVoltaGrava)
{
    enum class Parada { AntesDoSalvar, DepoisDoPost };
    struct Caso {
        const char *Nome;
        Parada Quando;
        bool VoltaComACaixaAberta; // started while the operator reads the question
    };
    const Caso casos[] = {
        {"parado com a ficha aberta, volta antes do Salvar", Parada::AntesDoSalvar, false},
        {"parado depois do post, volta antes do Salvar", Parada::DepoisDoPost, false},
        {"parado com a ficha aberta, volta com a pergunta na tela", Parada::AntesDoSalvar, true},
        {"parado depois do post, volta com a pergunta na tela", Parada::DepoisDoPost, true},
    };
    formteste::EscritorioProprio escritorio;
    ASSERT_TRUE(escritorio.Erro().isEmpty()) << escritorio.Erro().toStdString();
    testsupport::ServidorProprio &servidor = escritorio.Servidor();
    RegistrarFormulariosDeClientes();
    // Logged in without reading the shared office (that would take the data module back there).
    IdOperadorLogado = QStringLiteral("1");
    NomeOperadorLogado = QStringLiteral("OPERADOR 1");
    data::Query &p = *DM1->zqPessoas;
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const QString nome = QStringLiteral("PARADO %1 LTDA").arg(++n);
        SQLAddWhere(p, QStringLiteral("p.idPessoa = 0"), true);
        p.Append();
        QPointer<TfchPessoas> f =
            qobject_cast<TfchPessoas *>(MDI->CriaForm(TFormClass::Of<TfchPessoas>(QStringLiteral("TfchPessoas"))));
        formteste::Processar();
        ASSERT_FALSE(f.isNull());
        p.FieldByName(QStringLiteral("razaoSocial"))->SetValue(nome);
        p.FieldByName(QStringLiteral("tipo"))->SetValue(QStringLiteral("J"));
        p.FieldByName(QStringLiteral("cpfCnpj"))->SetValue(QStringLiteral("11222333000181"));
        const auto salvar = [&](std::function<void()> aAntesDeRepetir = {}) {
            testsupport::OperadorSemServidor operador;
            operador.Resposta = ui::IdNo;
            operador.AntesDeRepetir = std::move(aAntesDeRepetir);
            f->BtnOk->click();
            formteste::Processar();
            EXPECT_EQ(operador.Perguntas, 1) << "one press, one question";
            return operador.Outras;
        };

        const data::DataSet::Handler depoisDoPost = p.AfterPost;
        bool parado = false; // the handler stays set (replacing it would free it as it runs)
        if (caso.Quando == Parada::DepoisDoPost) {
            p.AfterPost = [&](data::DataSet &d) {
                if (depoisDoPost)
                    depoisDoPost(d);
                if (std::exchange(parado, true))
                    return;
                ASSERT_TRUE(servidor.Parar());
            };
        } else {
            ASSERT_TRUE(servidor.Parar());
        }
        // "Repetir" while the server is down: the press fails with one box, twice.
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            const QStringList caixas = salvar();
            EXPECT_EQ(caixas.size(), 1) << caixas.join(" | ").toStdString();
            ASSERT_FALSE(f.isNull());
        }
        p.AfterPost = depoisDoPost;

        if (caso.VoltaComACaixaAberta) {
            EXPECT_EQ(salvar([&] { ASSERT_TRUE(servidor.Iniciar()) << servidor.Erro().toStdString(); }), QStringList());
        } else {
            ASSERT_TRUE(servidor.Iniciar()) << servidor.Erro().toStdString();
            EXPECT_EQ(salvar(), QStringList());
        }
        EXPECT_TRUE(f.isNull()) << "saved and closed";
        EXPECT_EQ(escritorio.Conectar()
                      ->Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas WHERE razaoSocial = '%1'").arg(nome))
                      .toInt(),
                  1);
        if (!f.isNull()) {
            f->close();
            formteste::Processar();
        }
    }
}
