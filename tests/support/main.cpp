// Test entry: the program's application object on the offscreen platform
// (real widgets, and an exception that escapes one shown as the program shows
// it), then GoogleTest, with every wait for the operator watched for
// uncommitted writes.
#include "EsperaVigiada.h"
#include "Fontes.h"
#include "UAplicacao.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace
{

// A font family the program draws with must stand for an installed font, or
// its pages would break differently from machine to machine: the test that
// first asked for one fails.
class FamiliasDeFontes : public ::testing::EmptyTestEventListener
{
    qsizetype m_vistas = 0;

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        const QStringList faltando = ui::FamiliasSemCorrespondencia();
        for (qsizetype i = m_vistas; i < faltando.size(); ++i)
            ADD_FAILURE() << "A família de fonte \"" << faltando.at(i).toStdString()
                          << "\" não corresponde a nenhuma fonte instalada.";
        m_vistas = faltando.size();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacao app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FamiliasDeFontes);
    testsupport::FalharAoEsperarComEscrita();
    return RUN_ALL_TESTS();
}
