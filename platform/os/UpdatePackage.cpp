/*
 * Builds and unpacks update packages. Writing lays the files out in memory, compresses the result
 * in one call and stores it. Reading goes the other way as a stream: InflateReader hands out
 * decompressed bytes strictly in order, Walk follows the layout over it, and a callback consumes
 * each file's data. Unpacking walks the package twice, first to validate and then to write, so the
 * reader never has to seek back. Format errors go through Corrupt, which throws.
 */
#include "UpdatePackage.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <stdexcept>
#include <zlib.h>

namespace os
{

namespace
{

constexpr qint32 MaxNameLength = 4096;
constexpr qint64 BlockSize = 1 << 20;

[[noreturn]] void Corrupt(const QString &package, const QString &detail)
{
    throw std::runtime_error(
        QStringLiteral("O pacote de atualização \"%1\" está corrompido: %2.").arg(package, detail).toStdString());
}

// Reads the decompressed bytes of a package file in order.
class InflateReader
{
public:
    // The zero-initialised z_stream selects zlib's default allocators, and its avail_in of 0 makes
    // the first Read fetch from the file. If the constructor throws, the destructor does not run,
    // so inflateEnd is only called after a successful inflateInit.
    explicit InflateReader(const QString &path) : m_path(path), m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Não foi possível ler o pacote de atualização \"%1\": %2")
                                         .arg(path, m_file.errorString())
                                         .toStdString());
        m_in.resize(64 * 1024);
        if (inflateInit(&m_zs) != Z_OK)
            throw std::runtime_error("zlib: inflateInit");
    }
    ~InflateReader() { inflateEnd(&m_zs); }
    InflateReader(const InflateReader &) = delete;
    InflateReader &operator=(const InflateReader &) = delete;

    // Fills up to n bytes; fewer only at the end of the stream.
    qint64 Read(char *dst, qint64 n)
    {
        qint64 done = 0;
        while (done < n && !m_ended) {
            // Input is fetched only once the last chunk is used up; until then next_in still
            // points into m_in, which must not be resized or overwritten. Running out of file here
            // means the stream never reached its end marker, so it is reported as truncated.
            if (m_zs.avail_in == 0) {
                const qint64 got = m_file.read(m_in.data(), m_in.size());
                if (got < 0)
                    throw std::runtime_error(QStringLiteral("Não foi possível ler o pacote de atualização \"%1\": %2")
                                                 .arg(m_path, m_file.errorString())
                                                 .toStdString());
                if (got == 0)
                    Corrupt(m_path, QStringLiteral("o arquivo termina antes do fim dos dados compactados"));
                m_zs.next_in = reinterpret_cast<Bytef *>(m_in.data());
                m_zs.avail_in = uInt(got);
            }
            // avail_out is an unsigned 32-bit count, so a larger request is served in steps of at
            // most 1 GiB. What inflate leaves in avail_out tells how much of the step was really
            // filled.
            const qint64 want = std::min<qint64>(n - done, 1 << 30);
            m_zs.next_out = reinterpret_cast<Bytef *>(dst + done);
            m_zs.avail_out = uInt(want);
            const int rc = inflate(&m_zs, Z_NO_FLUSH);
            done += want - m_zs.avail_out;
            if (rc == Z_STREAM_END)
                m_ended = true;
            else if (rc != Z_OK && rc != Z_BUF_ERROR)
                Corrupt(m_path, QStringLiteral("dados compactados inválidos"));
        }
        return done;
    }

    void ReadExactly(char *dst, qint64 n)
    {
        if (Read(dst, n) != n)
            Corrupt(m_path, QStringLiteral("o conteúdo termina antes do esperado"));
    }

    qint32 ReadInt()
    {
        char b[4];
        ReadExactly(b, 4);
        return qFromLittleEndian<qint32>(b);
    }

    // Reads to the end, so that the stream's checksum is verified.
    void Drain()
    {
        // zlib compares the Adler-32 trailer only when it reaches the end of the stream. Without
        // this, a package whose files were all read could still hide a damaged or cut trailer.
        // Extra decompressed bytes are discarded.
        char scratch[4096];
        while (Read(scratch, sizeof scratch) > 0) {
        }
    }

    const QString &Path() const { return m_path; }

private:
    QString m_path;
    QFile m_file;
    QByteArray m_in;
    z_stream m_zs{};
    bool m_ended = false;
};

QString StoredName(InflateReader &r)
{
    const qint32 len = r.ReadInt();
    // The check comes before the allocation, so a damaged length cannot ask for a huge buffer or a
    // negative one. The length counts UTF-8 bytes, not characters.
    if (len < 1 || len > MaxNameLength)
        Corrupt(r.Path(), QStringLiteral("tamanho de nome de arquivo inválido (%1)").arg(len));
    QByteArray raw(len, Qt::Uninitialized);
    r.ReadExactly(raw.data(), len);
    // Any folder part of the stored name is dropped.
    QString name = QString::fromUtf8(raw);
    // Both kinds of slash count, whatever the platform. "bin\app.exe" gives max(-1, 3) + 1 = 4 and
    // so "app.exe"; with no slash, -1 + 1 = 0 keeps the whole name. A name that ends in a slash
    // becomes empty and is refused below.
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        Corrupt(r.Path(), QStringLiteral("nome de arquivo inválido (\"%1\")").arg(QString::fromUtf8(raw)));
    return name;
}

// One pass over the package; `sink(name, reader, size)` consumes the file's data.
template <class Sink> int Walk(const QString &packagePath, Sink sink, const std::function<void(int, int)> &progress)
{
    InflateReader r(packagePath);
    const qint32 count = r.ReadInt();
    for (qint32 i = 1; i <= count; ++i) {
        if (progress)
            progress(i, count);
        const QString name = StoredName(r);
        const qint32 size = r.ReadInt();
        if (size < 0)
            Corrupt(packagePath, QStringLiteral("tamanho de arquivo inválido (%1) em \"%2\"").arg(size).arg(name));
        // The sink must consume exactly `size` bytes: the separator and the next name are read
        // from wherever it leaves the reader.
        sink(name, r, size);
        char separator;
        // The writer of older packages may leave out the last separator.
        if (r.Read(&separator, 1) != 1 && i < count)
            Corrupt(packagePath, QStringLiteral("o conteúdo termina antes do esperado"));
    }
    r.Drain();
    // A negative count skips the loop and is returned as 0, like an empty package.
    return std::max(count, 0);
}

} // namespace

// A single file "a" holding "xy" takes 16 bytes: 4 for the count, 4 + 1 for the name, 4 + 2 for
// the data and 1 for the separator. Walk depends on this exact order.
QByteArray PackagePayload(const QList<PackageFile> &files)
{
    QByteArray out;
    auto putInt = [&out](qint32 v) {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        out.append(b, 4);
    };
    putInt(qint32(files.size()));
    for (const PackageFile &f : files) {
        const QByteArray name = f.Name.toUtf8();
        putInt(qint32(name.size()));
        out += name;
        putInt(qint32(f.Data.size()));
        out += f.Data;
        out += '\0';
    }
    return out;
}

QByteArray ZlibCompress(const QByteArray &bytes)
{
    // compressBound gives the worst-case size, so the buffer suffices even for data that does not
    // shrink. compress2 takes `size` as the capacity and overwrites it with the real length, hence
    // the resize afterwards.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
                  uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib: compress2");
    out.resize(qsizetype(size));
    return out;
}

void WritePackage(const QString &path, const QList<PackageFile> &files)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ZlibCompress(PackagePayload(files))) < 0)
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, f.errorString()).toStdString());
}

int UnpackPackage(const QString &packagePath, const QString &targetFolder,
                  const std::function<void(int, int)> &progress)
{
    // One buffer serves both passes, so memory use does not grow with file size. A file of 2500000
    // bytes passes through as 1048576, 1048576 and 402848.
    QByteArray block(BlockSize, Qt::Uninitialized);
    // First pass: check every length against what the stream really holds.
    Walk(packagePath,
         [&](const QString &, InflateReader &r, qint32 size) {
             for (qint64 left = size; left > 0;) {
                 const qint64 n = std::min(left, BlockSize);
                 r.ReadExactly(block.data(), n);
                 left -= n;
             }
         },
         {});

    const QDir dir(targetFolder);
    // The second pass decompresses the package again from the start, and only this one reports
    // progress. Stored names that share a last component open the same target, so the later file
    // replaces the earlier one.
    return Walk(
        packagePath,
        [&](const QString &name, InflateReader &r, qint32 size) {
            QFile out(dir.filePath(name));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                             .arg(out.fileName(), out.errorString())
                                             .toStdString());
            for (qint64 left = size; left > 0;) {
                const qint64 n = std::min(left, BlockSize);
                r.ReadExactly(block.data(), n);
                if (out.write(block.constData(), n) != n)
                    throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                                 .arg(out.fileName(), out.errorString())
                                                 .toStdString());
                left -= n;
            }
        },
        progress);
}

} // namespace os
