#include <QtTest>

#include "shell/version.h"

// Proves the test frame links the library and runs under ctest.
class TestBuild : public QObject {
    Q_OBJECT
private slots:
    void versionIsSet() { QCOMPARE(QString::fromLatin1(kdsp::kVersion), QStringLiteral("0.1")); }
};

QTEST_GUILESS_MAIN(TestBuild)
#include "test_build.moc"
