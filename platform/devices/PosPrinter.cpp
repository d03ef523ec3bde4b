#include "PosPrinter.h"

namespace dev
{

PosPrinter::~PosPrinter()
{
    Desativar();
}

void PosPrinter::Ativar()
{
    Desativar();
    ConfigEscPos config;
    config.Protocolo = Modelo;
    config.Pagina = Pagina;
    config.EspacoLinhas = EspacoLinhas;
    config.ChaveLogo1 = ChaveLogo1;
    config.ChaveLogo2 = ChaveLogo2;
    auto porta = AbrirPortaPeloNome(Porta, Mapa, ParametrosSerial::Ler(ParamsSerial));
    porta->Abrir();
    auto escritor = std::make_unique<EscritorEscPos>(config);
    porta->Escrever(escritor->Inicializar());
    m_porta = std::move(porta);
    m_escritor = std::move(escritor);
}

void PosPrinter::Desativar()
{
    if (!m_porta)
        return;
    auto porta = std::move(m_porta);
    m_escritor.reset();
    try {
        porta->Fechar();
    } catch (const std::exception &) {
        // Closing happens on the way out (often while another error travels);
        // what was printed is already on its way.
    }
}

dev::Porta &PosPrinter::PortaAtiva()
{
    if (!m_porta)
        throw ErroPorta(QStringLiteral("A impressora não está ativa."));
    return *m_porta;
}

void PosPrinter::Imprimir(const QString &texto)
{
    dev::Porta &porta = PortaAtiva();
    porta.Escrever(m_escritor->Traduzir(texto));
}

void PosPrinter::ImprimirLinha(const QString &linha)
{
    // Traduzir ends every line with its own line feed.
    Imprimir(linha);
}

void PosPrinter::ImprimirImediato(const QString &texto)
{
    Imprimir(texto);
    m_porta->Concluir();
}

} // namespace dev
