#include <QDir>
#include <QLibrary>
#include <QTest>

// The print library is a shared library of its own beside the program, loaded
// by its absolute path.
class TestSharedLibrary : public QObject {
    Q_OBJECT
private slots:
    void loadsByPath()
    {
        const QString dir = qEnvironmentVariable("ARDVALE_BIN_DIR");
        QVERIFY(!dir.isEmpty());
        QLibrary lib(QDir(dir).absoluteFilePath(QStringLiteral("libqvPrintcrt.so")));
        QVERIFY2(lib.load(), qPrintable(lib.errorString()));
        using Version = const char *(*)();
        auto version = reinterpret_cast<Version>(lib.resolve("qvPrintcrtVersion"));
        QVERIFY(version);
        QCOMPARE(QByteArray(version()), QByteArray("1.0"));
        // The core's C++ symbols stay inside the library.
        QVERIFY(!lib.resolve("_ZN7qvprint13CapitalAmountEd"));
        QVERIFY(lib.unload());
    }
};

QTEST_GUILESS_MAIN(TestSharedLibrary)
#include "test_shared.moc"
