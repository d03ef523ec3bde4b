// Test entry: an offscreen QApplication for real widgets, then GoogleTest,
// with every wait for the operator watched for uncommitted writes.
#include "EsperaVigiada.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::FalharAoEsperarComEscrita();
    return RUN_ALL_TESTS();
}
