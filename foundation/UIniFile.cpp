/*
 * Reads and edits INI files as plain lists of lines, so comments, blank lines and order survive an
 * edit. No content is kept between calls: reads and edits load the file afresh with Carregar, find
 * the section with Faixa and the key with LinhaDaChave, and edits write the whole list back
 * through Salvar. Section and key names match regardless of case, and the first match wins.
 */
#include "UIniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace
{

struct Linhas {
    QStringList linhas;
    QString fimDeLinha;
    bool existe = false;
};

// A file that cannot be opened yields no lines and the platform's line end, so reads fall back to
// their defaults and WriteString builds the content from nothing.
Linhas Carregar(const QString &arquivo)
{
    Linhas l;
#ifdef Q_OS_WIN
    l.fimDeLinha = QStringLiteral("\r\n");
#else
    l.fimDeLinha = QStringLiteral("\n");
#endif
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return l;
    l.existe = true;
    QByteArray bytes = f.readAll();
    // The byte order mark is not part of the first line, and Salvar does not write it back.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Files written by older Windows programs are in the ANSI code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // hasError is meaningful only after decoding. One invalid sequence makes the whole file be
    // read again as Latin-1; since Salvar writes UTF-8, the first edit converts such a file.
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    // A single "\r\n" anywhere decides for the whole file, so mixed line ends become uniform at
    // the next save.
    if (texto.contains(QLatin1String("\r\n")))
        l.fimDeLinha = QStringLiteral("\r\n");
    else if (!texto.isEmpty())
        l.fimDeLinha = QStringLiteral("\n");
    // Pairs go first; replacing a lone '\r' earlier would turn each "\r\n" into two breaks.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\r', u'\n');
    // "a\nb\n" splits into "a", "b" and "". The empty tail is dropped because Salvar ends every
    // line itself, and keeping it would add a blank line at each save.
    l.linhas = texto.split(u'\n');
    if (!l.linhas.isEmpty() && l.linhas.last().isEmpty())
        l.linhas.removeLast();
    return l;
}

bool Igual(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section named by a line, or a null string when the line is not a header.
QString Secao(const QString &linha)
{
    // "[ Geral ]" gives "Geral", and so does "[Geral" without its closing bracket.
    const QString t = linha.trimmed();
    if (!t.startsWith(u'['))
        return {};
    const int fim = t.indexOf(u']');
    const QString nome = (fim < 0 ? t.mid(1) : t.mid(1, fim - 1)).trimmed();
    // Callers test isNull to recognise a header, so an empty name must not come back null.
    return nome.isNull() ? QStringLiteral("") : nome; // "[]" names the empty section
}

bool Chave(const QString &linha, QString *chave, QString *valor)
{
    const QString t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return false;
    // The first '=' divides the line: "url = a=b" gives key "url" and value "a=b". Lines without
    // one are not keys.
    const int igual = t.indexOf(u'=');
    if (igual < 0)
        return false;
    *chave = t.left(igual).trimmed();
    if (valor)
        *valor = t.mid(igual + 1).trimmed();
    return true;
}

// Index range [inicio, fim) of the first section of that name; inicio is the
// header's line, or -1 when absent.
std::pair<int, int> Faixa(const QStringList &linhas, const QString &secao)
{
    int inicio = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString s = Secao(linhas[i]);
        if (s.isNull())
            continue;
        // Tested before the name, so any next header closes the range, even one repeating the
        // name. With "[A]", "x=1", "[B]", section A is {0, 2} and B is {2, 3}.
        if (inicio >= 0)
            return {inicio, i};
        if (Igual(s, secao))
            inicio = i;
    }
    return {inicio, int(linhas.size())};
}

int LinhaDaChave(const QStringList &linhas, std::pair<int, int> faixa, const QString &chave, QString *valor)
{
    if (faixa.first < 0)
        return -1;
    QString k;
    // Chave fills valor for every key it passes, so after a result of -1 valor may hold another
    // key's value and must be ignored.
    for (int i = faixa.first + 1; i < faixa.second; ++i)
        if (Chave(linhas[i], &k, valor) && Igual(k, chave))
            return i;
    return -1;
}

void Salvar(const QString &arquivo, const Linhas &l)
{
    // QSaveFile writes to a temporary file and replaces the real one only on commit, so a failed
    // save leaves the previous content in place.
    QSaveFile f(arquivo);
    QByteArray dados;
    for (const QString &linha : l.linhas)
        dados += (linha + l.fimDeLinha).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()).toStdString());
}

// Refuses characters that would change the file's structure: a line break inside a value would be
// read back as a separate line, perhaps as another key or header.
void ChecarNome(const QString &texto, const char *proibidos)
{
    for (const char *p = proibidos; *p; ++p)
        if (texto.contains(QLatin1Char(*p)))
            throw std::runtime_error(QStringLiteral("O texto \"%1\" não pode ser gravado no arquivo de configuração.")
                                         .arg(texto)
                                         .toStdString());
}

} // namespace

TIniFile::TIniFile(const QString &arquivo) : m_arquivo(arquivo)
{
}

bool TIniFile::FileExists() const
{
    return QFile::exists(m_arquivo);
}

QString TIniFile::ReadString(const QString &secao, const QString &chave, const QString &padrao) const
{
    const Linhas l = Carregar(m_arquivo);
    QString valor;
    // A key present with nothing after '=' returns an empty text, not padrao.
    if (LinhaDaChave(l.linhas, Faixa(l.linhas, secao), chave, &valor) < 0)
        return padrao;
    return valor;
}

bool TIniFile::ValueExists(const QString &secao, const QString &chave) const
{
    const Linhas l = Carregar(m_arquivo);
    return LinhaDaChave(l.linhas, Faixa(l.linhas, secao), chave, nullptr) >= 0;
}

bool TIniFile::SectionExists(const QString &secao) const
{
    return Faixa(Carregar(m_arquivo).linhas, secao).first >= 0;
}

QStringList TIniFile::ReadSections() const
{
    QStringList secoes;
    for (const QString &linha : Carregar(m_arquivo).linhas) {
        const QString s = Secao(linha);
        // A repeated section is listed once, in its first spelling.
        if (!s.isNull() && !secoes.contains(s, Qt::CaseInsensitive))
            secoes << s;
    }
    return secoes;
}

QStringList TIniFile::ReadSection(const QString &secao) const
{
    const Linhas l = Carregar(m_arquivo);
    const auto faixa = Faixa(l.linhas, secao);
    QStringList chaves;
    QString k;
    if (faixa.first >= 0)
        for (int i = faixa.first + 1; i < faixa.second; ++i)
            if (Chave(l.linhas[i], &k, nullptr) && !chaves.contains(k, Qt::CaseInsensitive))
                chaves << k;
    return chaves;
}

void TIniFile::WriteString(const QString &secao, const QString &chave, const QString &valor)
{
    // All three texts are checked before the file is loaded, so a refused one changes nothing. ']'
    // would end the section name early, and '=' would split the key.
    ChecarNome(secao, "\r\n]");
    ChecarNome(chave, "\r\n=");
    ChecarNome(valor, "\r\n");
    Linhas l = Carregar(m_arquivo);
    const auto faixa = Faixa(l.linhas, secao);
    const QString nova = chave.trimmed() + u'=' + valor;
    if (faixa.first < 0) {
        // A new section is set off by one blank line, unless the file is empty or already ends in
        // one.
        if (!l.linhas.isEmpty() && !l.linhas.last().trimmed().isEmpty())
            l.linhas << QString();
        l.linhas << u'[' + secao.trimmed() + u']' << nova;
    } else {
        QString k;
        const int i = LinhaDaChave(l.linhas, faixa, chave, nullptr);
        if (i >= 0) {
            // Reads the stored key again for its spelling; blanks around '=' are not kept, so
            // "Porta = 1" becomes "Porta=2".
            Chave(l.linhas[i], &k, nullptr);
            l.linhas[i] = k + u'=' + valor; // the key keeps its spelling
        } else {
            // After the section's last non-blank line, so a blank separator stays put.
            int pos = faixa.second;
            // With "[A]", "x=1", "", "[B]", pos moves from 3 to 2 and the key lands under "x=1".
            // The bound stops it just below the header when the section has no keys.
            while (pos - 1 > faixa.first && l.linhas[pos - 1].trimmed().isEmpty())
                --pos;
            l.linhas.insert(pos, nova);
        }
    }
    Salvar(m_arquivo, l);
}

void TIniFile::DeleteKey(const QString &secao, const QString &chave)
{
    Linhas l = Carregar(m_arquivo);
    const int i = LinhaDaChave(l.linhas, Faixa(l.linhas, secao), chave, nullptr);
    // An absent key leaves the file unwritten.
    if (i < 0)
        return;
    l.linhas.removeAt(i);
    Salvar(m_arquivo, l);
}

void TIniFile::EraseSection(const QString &secao)
{
    Linhas l = Carregar(m_arquivo);
    const auto faixa = Faixa(l.linhas, secao);
    if (faixa.first < 0)
        return;
    // The range ends before the next header, so the section's comments and trailing blank lines go
    // with it.
    l.linhas.erase(l.linhas.begin() + faixa.first, l.linhas.begin() + faixa.second);
    Salvar(m_arquivo, l);
}
