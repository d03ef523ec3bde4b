// The HTTP client and the postal-code client against a stand-in server on
// 127.0.0.1: what each way a request ends is reported as, and the shapes the
// postal service answers with.
#include "ClienteHttp.h"
#include "ConsultaCep.h"
#include "ServidorFalso.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace
{

using br::ResultadoHttp;

TEST(ClienteHttp, CadaFimDaRequisicaoTemSeuTipo)
{
    testsupport::ServidorFalso s;
    s.Responder(QStringLiteral("/ok"), 200, "{\"a\":1}");
    s.Responder(QStringLiteral("/falha"), 500, "erro interno");
    s.Calar(QStringLiteral("/mudo"));
    struct Caso {
        QString Url;
        ResultadoHttp Resultado;
        int Status;
        QByteArray Corpo;
    } casos[] = {
        {s.Endereco() + QStringLiteral("/ok"), ResultadoHttp::Respondeu, 200, "{\"a\":1}"},
        // An error status is an answer: its body still reaches the caller.
        {s.Endereco() + QStringLiteral("/falha"), ResultadoHttp::Respondeu, 500, "erro interno"},
        {s.Endereco() + QStringLiteral("/mudo"), ResultadoHttp::TempoEsgotado, 0, {}},
        {testsupport::EnderecoSemServico() + QStringLiteral("/ok"), ResultadoHttp::SemConexao, 0, {}},
    };
    br::ClienteHttp http;
    http.SetTempoLimite(300);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Url.toStdString());
        const br::RespostaHttp r = http.Get(QUrl(c.Url), br::CabecalhosJson());
        EXPECT_EQ(r.Resultado, c.Resultado);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(r.Corpo, c.Corpo);
        EXPECT_FALSE(http.Esperando());
    }
    EXPECT_EQ(s.Pedidos().first().Cabecalhos.value("accept-charset"), QByteArray("UTF-8, *;q=0.8"));
}

// A server that drips or never ends its answer: the look-up ends by its time
// limit (the whole request, not a pause between bytes) or at the size limit,
// with a message and nothing of the answer kept.
TEST(ClienteHttp, PrazoETamanhoDaRespostaInteira)
{
    testsupport::ServidorFalso s;
    s.Gotejar(QStringLiteral("/gotas"));
    s.SemFim(QStringLiteral("/infinita"));
    struct Caso {
        QString Caminho;
        int Limite;
        ResultadoHttp Resultado;
        QString Mensagem;
    } casos[] = {
        {QStringLiteral("/gotas"), 1500, ResultadoHttp::TempoEsgotado, QStringLiteral("não respondeu em 2 segundos")},
        {QStringLiteral("/infinita"), 20000, ResultadoHttp::Falhou, QStringLiteral("passou de 2 MB")},
    };
    br::ClienteHttp http;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Caminho.toStdString());
        http.SetTempoLimite(c.Limite);
        QElapsedTimer relogio;
        relogio.start();
        const br::RespostaHttp r = http.Get(QUrl(s.Endereco() + c.Caminho));
        EXPECT_LT(relogio.elapsed(), c.Limite + 1000);
        EXPECT_EQ(r.Resultado, c.Resultado);
        EXPECT_TRUE(r.Erro.contains(c.Mensagem)) << r.Erro.toStdString();
        EXPECT_TRUE(r.Corpo.isEmpty()) << r.Corpo.size();
        EXPECT_FALSE(http.Esperando());
    }
    EXPECT_GT(s.Enviados(), br::ClienteHttp::TamanhoMaximo) << "the endless answer was read up to the limit";
}

// The postal account goes to the service's own address only: a redirect to
// another port is followed without it, one to the same address keeps it.
TEST(ConsultaCep, ContaNuncaVaiAOutroEndereco)
{
    testsupport::ServidorFalso servico, outro;
    const QByteArray resposta = R"({"ibge":"2304400","localidade":"Fortaleza","uf":"CE","logradouro":"Rua A",
                                    "bairro":"Centro"})";
    outro.Responder(QStringLiteral("/ws/60000000/json/"), 200, resposta);
    servico.Redirecionar(QStringLiteral("/ws/60000000/json/"), outro.Endereco() + QStringLiteral("/ws/60000000/json/"));
    servico.Responder(QStringLiteral("/novo/60000001"), 200, resposta);
    servico.Redirecionar(QStringLiteral("/ws/60000001/json/"), QStringLiteral("/novo/60000001"));
    br::ClienteHttp http;
    http.SetTempoLimite(5000);
    br::ConsultaCep cep(http);
    cep.SetEndereco(servico.Endereco());
    cep.SetConta(QStringLiteral("escritorio"), QStringLiteral("s3nh@"));
    const QByteArray conta = "Basic " + QByteArray("escritorio:s3nh@").toBase64();

    br::ResultadoCep r = cep.BuscarPorCEP(QStringLiteral("60000-000"));
    ASSERT_TRUE(r.Ok) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Enderecos.value(0).Municipio, QStringLiteral("Fortaleza"));
    ASSERT_EQ(outro.Pedidos().size(), 1);
    EXPECT_FALSE(outro.Pedidos()[0].Cabecalhos.contains("authorization"));
    EXPECT_EQ(servico.Pedidos().last().Cabecalhos.value("authorization"), conta);

    r = cep.BuscarPorCEP(QStringLiteral("60000-001"));
    ASSERT_TRUE(r.Ok) << r.Mensagem.toStdString();
    EXPECT_EQ(servico.Pedidos().last().Caminho, QStringLiteral("/novo/60000001"));
    EXPECT_EQ(servico.Pedidos().last().Cabecalhos.value("authorization"), conta);
    EXPECT_EQ(outro.Pedidos().size(), 1);
}

TEST(ConsultaCep, FormasDaResposta)
{
    testsupport::ServidorFalso s;
    s.Responder(QStringLiteral("/ws/01001000/json/"), 200,
                R"({"cep":"01001-000","logradouro":"Praça da Sé","bairro":"Sé","localidade":"São Paulo",
                    "uf":"SP","ibge":"3550308"})");
    s.Responder(QStringLiteral("/ws/99999999/json/"), 200, R"({"erro":true})");
    s.Responder(QStringLiteral("/ws/11111111/json/"), 200, "<html>não é JSON</html>", "text/html");
    br::ClienteHttp http;
    br::ConsultaCep cep(http);
    cep.SetEndereco(s.Endereco() + QStringLiteral("/"));

    br::ResultadoCep r = cep.BuscarPorCEP(QStringLiteral("01001-000"));
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Enderecos.size(), 1);
    EXPECT_EQ(r.Enderecos[0].CodigoIBGE, QStringLiteral("3550308"));
    EXPECT_EQ(r.Enderecos[0].Municipio, QStringLiteral("São Paulo"));
    EXPECT_EQ(r.Enderecos[0].Logradouro, QStringLiteral("Praça da Sé"));
    // Without an account no authorisation is sent.
    EXPECT_FALSE(s.Pedidos().last().Cabecalhos.contains("authorization"));

    r = cep.BuscarPorCEP(QStringLiteral("99999-999"));
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Enderecos.isEmpty());

    r = cep.BuscarPorCEP(QStringLiteral("11111-111"));
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Mensagem.isEmpty());

    // A CEP without eight digits is refused before any request.
    const qsizetype pedidos = s.Pedidos().size();
    r = cep.BuscarPorCEP(QStringLiteral("0100-100"));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Mensagem, QStringLiteral("CEP inválido."));
    EXPECT_EQ(s.Pedidos().size(), pedidos);
}

} // namespace
