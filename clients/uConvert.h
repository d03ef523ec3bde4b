// Conversions between an enumeration's values, their names and their numbers,
// and the choice items a combo shows for it. T needs TNomesEnum<T>.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// The names of an enumeration's values, in order: specialised beside each
// enumeration (Dto.ImpostosLRVT.h).
template <class T> struct TNomesEnum;

// A value that does not convert.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &aMensagem) : std::runtime_error(aMensagem.toStdString()) {}
    QString Mensagem() const { return QString::fromStdString(what()); }
};

template <class T> class TConvert
{
public:
    // Adds the names of every value, in order.
    static void PopulateListEnum(QStringList &aLista)
    {
        for (const char *nome : TNomesEnum<T>::Nomes)
            aLista << QString::fromLatin1(nome).trimmed();
    }

    // "[0] texto 0" ... "[n] texto n"; empty for a negative n.
    static QStringList GetList(const QStringList &aTextos, int aMaior)
    {
        QStringList r;
        for (int i = 0; i <= aMaior && i < aTextos.size(); ++i)
            r << QStringLiteral("[%1] %2").arg(i).arg(aTextos.at(i));
        return r;
    }

    static T StrConvertEnum(const QString &aNome)
    {
        const auto &nomes = TNomesEnum<T>::Nomes;
        for (size_t i = 0; i < nomes.size(); ++i)
            if (aNome.compare(QLatin1String(nomes[i]), Qt::CaseInsensitive) == 0)
                return static_cast<T>(i);
        throw EConvertError(NaoCorresponde(aNome));
    }

    static T IntConvertEnum(int aValor)
    {
        if (aValor < 0 || aValor >= int(TNomesEnum<T>::Nomes.size()))
            throw EConvertError(NaoCorresponde(QString::number(aValor)));
        return static_cast<T>(aValor);
    }

    static QString EnumConvertStr(T aValor)
    {
        const int i = static_cast<int>(aValor);
        if (i < 0 || i >= int(TNomesEnum<T>::Nomes.size()))
            throw EConvertError(
                QStringLiteral("O Parâmetro passado não corresponde a \r\num inteiro Ou a um Tipo Enumerado"));
        return QString::fromLatin1(TNomesEnum<T>::Nomes[size_t(i)]);
    }

private:
    static QString NaoCorresponde(const QString &aValor)
    {
        return QStringLiteral("O Parâmetro \"") + aValor +
               QStringLiteral("\" passado não \r\n corresponde a um Tipo Enumerado");
    }
};
