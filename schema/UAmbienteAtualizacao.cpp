#include "UAmbienteAtualizacao.h"

#include "Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QSysInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <stdexcept>
#include <zlib.h>

namespace {

QDate g_ultimaChecagem; // without a local configuration the date lives for the run

[[noreturn]] void SemCifra()
{
    throw std::logic_error("A cifra do programa não foi configurada para a atualização.");
}

TAmbienteAtualizacao Padrao()
{
    TAmbienteAtualizacao a;
    a.SerialMaquina = SerialMaquinaPadrao;
    a.UltimaChecagem = [] { return g_ultimaChecagem; };
    a.GravarUltimaChecagem = [](const QDate &d) { g_ultimaChecagem = d; };
    a.CnpjEmpresa = [] { return QString(); };
    a.CodigoModulo = [] { return QStringLiteral("LRVT"); };
    a.VersaoPrograma = [] {
        const QString v = QCoreApplication::applicationVersion();
        return v.isEmpty() ? QStringLiteral("0.0.0.0") : v;
    };
    a.ChaveCripto = [] { return 0; };
    a.Criptografar = [](const QString &, int, int) -> QString { SemCifra(); };
    a.Descriptografar = [](const QString &, int, int) -> QString { SemCifra(); };
    a.TabelaCifra = [] {
        QString t;
        for (char c = '!'; c <= '~'; ++c)
            t += QLatin1Char(c);
        return t;
    };
    a.EmbaralharTexto = [](const QString &) -> QString { SemCifra(); };
    a.GetConfig = [](const QString &grupo, const QString &chave, const QVariant &padrao, data::Connection &c) -> QVariant {
        const QVariant v = c.Scalar(QStringLiteral("SELECT valor FROM configuracoes WHERE grupo = %1 AND chave = %2")
                                        .arg(c.Quote(grupo.toUpper()), c.Quote(chave.toUpper().left(50))));
        if (v.isNull() || v.toString().isEmpty())
            return padrao;
        return v;
    };
    a.ChavePublica = ChavePublicaPadrao;
    a.SemInternet = [] {
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
            return false;
        return QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected;
    };
    a.DescompactarArquivos = DescompactarPacote;
    a.EncerrarPrograma = [] { QCoreApplication::exit(0); };
    return a;
}

qint32 LerInt32(const QByteArray &dados, qsizetype &pos)
{
    if (pos + 4 > dados.size())
        throw std::runtime_error("Pacote de atualização truncado.");
    const qint32 v = qFromLittleEndian<qint32>(dados.constData() + pos);
    pos += 4;
    return v;
}

QByteArray Inflar(const QByteArray &comprimido)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw std::runtime_error("zlib indisponível.");
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(comprimido.constData()));
    z.avail_in = uInt(comprimido.size());
    QByteArray saida;
    char bloco[1 << 16];
    int rc = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef *>(bloco);
        z.avail_out = sizeof bloco;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw std::runtime_error("Pacote de atualização inválido (zlib).");
        }
        saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
    } while (rc != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("Pacote de atualização truncado.");
    return saida;
}

} // namespace

TAmbienteAtualizacao &AmbienteAtualizacao()
{
    static TAmbienteAtualizacao a = Padrao();
    return a;
}

void RestaurarAmbienteAtualizacao()
{
    AmbienteAtualizacao() = Padrao();
}

QString SerialMaquinaPadrao()
{
    QFile f(QStringLiteral("/etc/machine-id"));
    QString id;
    if (f.open(QIODevice::ReadOnly))
        id = QString::fromLatin1(f.readAll()).trimmed().toUpper();
    if (id.isEmpty())
        id = QString::fromLatin1(QSysInfo::machineUniqueId()).trimmed().toUpper();
    if (id.isEmpty())
        id = QSysInfo::machineHostName().toUpper();
    return id;
}

QByteArray ChavePublicaPadrao()
{
    // The publisher's key: an environment variable, else a file beside the program (base64).
    QByteArray texto = qgetenv("ESCRITORIO_CHAVE_ATUALIZACAO");
    if (texto.isEmpty()) {
        QFile f(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("atualizacao.pub")));
        if (f.open(QIODevice::ReadOnly))
            texto = f.readAll();
    }
    const QByteArray chave = QByteArray::fromBase64(texto.trimmed());
    return chave.size() == 32 ? chave : QByteArray();
}

void DescompactarPacote(const QString &arquivo, const QString &pasta)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir %1: %2").arg(arquivo, f.errorString()).toStdString());
    const QByteArray dados = Inflar(f.readAll());
    qsizetype pos = 0;
    const qint32 n = LerInt32(dados, pos);
    QDir().mkpath(pasta);
    for (qint32 i = 0; i < n; ++i) {
        const qint32 tamNome = LerInt32(dados, pos);
        if (tamNome < 0 || pos + tamNome > dados.size())
            throw std::runtime_error("Pacote de atualização truncado.");
        QString nome = QString::fromUtf8(dados.mid(pos, tamNome));
        pos += tamNome;
        // Only the file name counts: a folder part in the package never leaves the target folder.
        nome = nome.split(QRegularExpression(QStringLiteral("[\\\\/]"))).last();
        const qint32 tam = LerInt32(dados, pos);
        if (pos + qMax(tam, 0) + 1 > dados.size())
            throw std::runtime_error("Pacote de atualização truncado.");
        if (nome.isEmpty() || nome == QStringLiteral(".") || nome == QStringLiteral(".."))
            throw std::runtime_error("Pacote de atualização com nome de arquivo inválido.");
        QFile saida(QDir(pasta).filePath(nome));
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(saida.fileName(), saida.errorString()).toStdString());
        if (tam > 0)
            saida.write(dados.constData() + pos, tam);
        pos += qMax(tam, 0) + 1; // the separator byte
    }
}
