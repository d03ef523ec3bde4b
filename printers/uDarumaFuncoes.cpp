/*
 * Drives a Daruma printer through its maker's library, which is loaded for as long as the driver
 * object lives. The Add methods collect tagged lines in lTexto; Imprimir joins them into blocks
 * that EnviarTexto encodes and hands over, and VerificarRetorno turns a failed status into an
 * exception. SetIp stands apart: it is static and edits the library's settings file, so it can run
 * before a driver exists.
 */
#include "uDarumaFuncoes.h"

#include "PaginaCodigo.h"
#include "ProgramFolder.h"
#include "UDarumaFrameWorkDLL.h"
#include "UMensagem.h"

#include <QDomDocument>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QScopeGuard>

namespace
{

constexpr int LinhasPorBloco = 15;

QString Envolver(const QString &texto, const char *tag)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), texto);
}

QString MensagemDoRetorno(int retorno)
{
    // Zero is a failure for this library. Success is 1 and doesn't get here, because
    // VerificarRetorno returns first.
    switch (retorno) {
    case 0:
        return QStringLiteral("Erro de comunicação, não foi possível enviar o método.");
    case -1:
        return QStringLiteral("Erro de atualização de Chave.");
    case -2:
        return QStringLiteral("Linhas e Colunas inválidas.");
    case -3:
        return QStringLiteral("BMP não é monocromatico.");
    case -4:
        return QStringLiteral("A chave ou Valor no Arquivo do Registro(Registry) não foi encontada.");
    case -8:
        return QStringLiteral("Não foi possível localizar o arquivo.");
    case -9:
        return QStringLiteral("Não foi possível criar arquivo temporário");
    case -10:
        return QStringLiteral("Impressora não possui modo gráfico, não permite este tipo de impressão");
    case -11:
        return QStringLiteral("Impressora matricial, não permite este tipo de impressão");
    case -27:
        return QStringLiteral("Erro Genérico.");
    case -50:
        return QStringLiteral("Impressora OFF-LINE.");
    case -51:
        return QStringLiteral("Impressora sem papel.");
    case -52:
        return QStringLiteral("Impressora inicializando.");
    case -99:
        return QStringLiteral("Método não executado, parâmetro inválido.");
    default:
        // The number is kept in the text, so a status of -7 can still be recognised from the
        // message.
        return QStringLiteral("Retorno desconhecido da biblioteca: %1.").arg(retorno);
    }
}

} // namespace

TDarumaDLL::TDarumaDLL()
{
    // The library must be loaded before the port search below can call into it.
    CarregarDarumaFrameWork();
    // A library that does not answer is not kept loaded.
    auto descarregar = qScopeGuard([] { DescarregarDarumaFrameWork(); });
    // If this throws, the destructor does not run, as the object was never completed; the guard
    // unloads the library instead.
    VerificarRetorno(qint16(eBuscarPortaVelocidade_DUAL_DarumaFramework()));
    // From here on the destructor is responsible for unloading.
    descarregar.dismiss();
    // Makes the base class answer with its fixed column widths instead of asking the POS
    // component, which this driver does not activate.
    fDll = true;
}

TDarumaDLL::~TDarumaDLL()
{
    lTexto.clear();
    DescarregarDarumaFrameWork();
}

void TDarumaDLL::VerificarRetorno(qint16 retorno)
{
    if (retorno == 1)
        return;
    throw EMiniImpressora(QStringLiteral("Mini-impressora Daruma:\r") + MensagemDoRetorno(retorno));
}

void TDarumaDLL::EnviarTexto(const QString &texto)
{
    // The encoded bytes stay in a local so that the pointer given to the library remains valid
    // during the call.
    const QByteArray bytes = dev::Codificar(texto, dev::PaginaCodigo::Cp1252);
    VerificarRetorno(qint16(iImprimirTexto_DUAL_DarumaFramework(bytes.constData(), 0)));
}

bool TDarumaDLL::Imprimir(bool LimparBuffer)
{
    // Set up before any exit, so the buffer is also emptied when a block fails and EnviarTexto
    // throws.
    const auto limpar = qScopeGuard([&] {
        if (LimparBuffer)
            lTexto.clear();
    });
    if (lTexto.isEmpty())
        return false;
    // The feed lines and the cut tag go into a copy; a buffer that is kept can be printed again
    // without doubling them.
    QStringList linhas = lTexto;
    // The cut travels as the last line of the text, so no separate CortarPapel call follows.
    linhas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
           << QStringLiteral("<gui></gui>");
    QStringList bloco;
    for (int i = 0; i < linhas.size(); ++i) {
        bloco << linhas.at(i);
        // A receipt of 30 lines becomes 35 here: indexes 0, 15 and 30 send 1, 15 and 15 lines, and
        // the last 4 follow the loop. Blocks already sent stay sent if a later one fails.
        if (i % LinhasPorBloco == 0) {
            EnviarTexto(bloco.join(QLatin1Char('\n')));
            bloco.clear();
        }
    }
    // With 11 receipt lines the total is 16, the loop sends 1 and 15, and nothing is left.
    if (!bloco.isEmpty())
        EnviarTexto(bloco.join(QLatin1Char('\n')));
    return true;
}

void TDarumaDLL::CarregarImagem(const QString &Arquivo)
{
    // Asks only for the picture's dimensions. A missing or unreadable file gives an invalid size
    // and so ends in the same error as a wrong one.
    const QSize tamanho = QImageReader(Arquivo).size();
    // The height matters only for the wide format: 200x300 passes, 576x200 passes, 300x200 is
    // refused.
    const bool aceito = tamanho.isValid() && (tamanho.width() <= 200 || tamanho == QSize(576, 200));
    if (!aceito)
        throw EMiniImpressora(QStringLiteral("A imagem deve ter tamanho igual a 200x200 ou 576x200 pixels."));
    const QByteArray nome = dev::Codificar(Arquivo, dev::PaginaCodigo::Cp1252);
    const int retorno = iEnviarBMP_DUAL_DarumaFramework(nome.constData());
    // Only success shows a message box; any other status is raised as an exception.
    if (retorno == 1)
        ExibirMensagem(QStringLiteral("Logomarca adicionada com sucesso."), QStringLiteral("LOGOTIPO (.BIN, .BMP)"),
                       64);
    else
        VerificarRetorno(qint16(retorno));
}

void TDarumaDLL::AddTexto(const QString &Texto, const TFonteMiniImpressora *Fonte)
{
    if (!Fonte) {
        lTexto << Texto;
        return;
    }
    // Styles are wrapped before alignment, so bold centred text has "b" inside "ce". Left
    // alignment and normal density add no tag.
    QString t = Texto;
    if (Fonte->Negrito)
        t = Envolver(t, "b");
    if (Fonte->Italico)
        t = Envolver(t, "i");
    if (Fonte->Sublinhado)
        t = Envolver(t, "s");
    if (Fonte->Alinhamento == Centralizado)
        t = Envolver(t, "ce");
    else if (Fonte->Alinhamento == ADireita)
        t = Envolver(t, "ad");
    if (Fonte->Densidade == Condensado)
        t = Envolver(t, "c");
    else if (Fonte->Densidade == Expandido)
        t = Envolver(t, "e");
    if (Fonte->DuplaAltura)
        t = Envolver(t, "da");
    if (Fonte->FonteElite)
        t = Envolver(t, "fe");
    lTexto << t;
}

void TDarumaDLL::AddCodigoBarras(const QString &CodigoBarras, TCodigoBarras Tipo)
{
    // Must return before the table below, which has 12 entries: qrCode is 12 and would index past
    // its end.
    if (Tipo == qrCode) {
        lTexto << QStringLiteral("<n><qrcode>") + CodigoBarras + QStringLiteral("</qrcode></n>");
        return;
    }
    static const char *const tags[] = {"ean13", "ean8",   "upc-a", "code93",  "code39", "codabar",
                                       "msi",   "code11", "pdf",   "code128", "i2of5",  "s2of5"};
    // From the inside out, the code is wrapped in "h80", "txt", the tag of its kind and "n".
    lTexto << Envolver(
        Envolver(QStringLiteral("<txt><h80>") + CodigoBarras + QStringLiteral("</h80></txt>"), tags[Tipo]), "n");
}

void TDarumaDLL::CortarPapel()
{
    try {
        // Sent to the printer at once; lines waiting in lTexto are not printed by it.
        EnviarTexto(QStringLiteral("<gui></gui>"));
    } catch (const std::exception &e) {
        throw EMiniImpressora(QStringLiteral("TDarumaDLL: Erro ao CortarPapel\r") + QString::fromUtf8(e.what()));
    }
}

void TDarumaDLL::AbrirGaveta()
{
    try {
        iAcionarGaveta_DUAL_DarumaFramework();
    } catch (const std::exception &e) {
        throw EMiniImpressora(QStringLiteral("Daruma: Erro em AbrirGaveta\r") + QString::fromUtf8(e.what()));
    }
}

void TDarumaDLL::SetIp(const QString &aIp)
{
    const QString arquivo = os::ProgramFolder() + QStringLiteral("DarumaFrameWork.xml");
    QFile entrada(arquivo);
    QDomDocument doc;
    // The settings file must already exist and be well-formed XML; it is edited, not created.
    if (!entrada.open(QIODevice::ReadOnly) || !doc.setContent(&entrada))
        throw EMiniImpressora(QStringLiteral("Não foi possível ler o arquivo de configuração %1.").arg(arquivo));
    entrada.close();
    QDomElement raiz = doc.documentElement();
    QDomElement dual = raiz.firstChildElement(QStringLiteral("DUAL"));
    // Missing elements are added, so a file with just a root element is enough.
    if (dual.isNull())
        dual = raiz.appendChild(doc.createElement(QStringLiteral("DUAL"))).toElement();
    QDomElement porta = dual.firstChildElement(QStringLiteral("PortaComunicacao"));
    if (porta.isNull())
        porta = dual.appendChild(doc.createElement(QStringLiteral("PortaComunicacao"))).toElement();
    // The old content is removed first, so the new address replaces it instead of being appended
    // to it.
    while (porta.hasChildNodes())
        porta.removeChild(porta.firstChild());
    porta.appendChild(doc.createTextNode(aIp));
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous settings
    // in place.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(doc.toByteArray()) < 0 || !saida.commit())
        throw EMiniImpressora(QStringLiteral("Não foi possível gravar o arquivo de configuração %1.").arg(arquivo));
}
