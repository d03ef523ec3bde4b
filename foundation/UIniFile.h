// INI files with the semantics of the Windows profile routines: sections and
// keys compared without regard to case, values kept as written (only the
// blanks around them dropped, backslashes untouched), lines starting with ';'
// are comments. Every read opens the file anew; every write reads the file,
// changes the one line and rewrites the whole file (atomically), keeping the
// other sections, keys, comments and the line-ending style.
#pragma once

#include <QString>
#include <QStringList>

class TIniFile
{
public:
    explicit TIniFile(const QString &arquivo);

    QString FileName() const { return m_arquivo; }
    bool FileExists() const;

    // The key's value, or `padrao` when the key (or the file) is missing. A
    // key present with an empty value reads as empty.
    QString ReadString(const QString &secao, const QString &chave, const QString &padrao = {}) const;
    bool ValueExists(const QString &secao, const QString &chave) const;
    bool SectionExists(const QString &secao) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &secao) const; // the keys, in file order

    // Throws std::runtime_error (UTF-8 message) when the file cannot be
    // written, or when a name or value holds a line break (or a key an '=',
    // a section a ']'), which the format cannot hold.
    void WriteString(const QString &secao, const QString &chave, const QString &valor);
    void DeleteKey(const QString &secao, const QString &chave);
    void EraseSection(const QString &secao);

private:
    QString m_arquivo;
};
