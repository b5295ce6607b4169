#include "TestSupport.h"
#include "shell/MenuTable.h"
#include "shell/WindowRegistry.h"

// The windows this build has are the ones registered with the main menu.
// Every registration names a menu entry that opens a window, and every menu
// entry that opens a window is either registered or listed below as not yet
// part of the program (greyed in the menu): a window added to the program, or one
// that is dropped, changes this list on purpose.
class TestRegistry : public QObject
{
    Q_OBJECT
private slots:
    void everyRegistrationNamesAWindowOfTheMenu()
    {
        const QStringList registered = WindowRegistry::registeredCaptions();
        QVERIFY(!registered.isEmpty());
        for (const QString &caption : registered) {
            const MenuItemDef *item = MenuTable::byCaption(caption);
            QVERIFY2(item, qPrintable(QStringLiteral("no menu entry \"%1\"").arg(caption)));
            QVERIFY2(item->kind == MenuKind::Tab || item->kind == MenuKind::Modal,
                     qPrintable(QStringLiteral("\"%1\" opens no window").arg(caption)));
        }
    }

    void everyWindowOfTheMenuIsRegisteredOrKnownMissing()
    {
        const QStringList notYetBuilt = {};
        QStringList missing;
        for (const MenuItemDef &item : MenuTable::items())
            if ((item.kind == MenuKind::Tab || item.kind == MenuKind::Modal) && !WindowRegistry::has(item.caption))
                missing << item.caption;
        QCOMPARE(missing, notYetBuilt);
    }

    // Every key one window opens another subsystem's window by has that
    // window registered by the program, unless the key is listed as not yet
    // built; a listed key has nothing registered (it would be built then).
    void everyOpenedWindowKeyIsRegisteredOrKnownMissing()
    {
        const QList<WindowKey> missing = WindowKeys::notYetBuilt();
        QVERIFY(!WindowKeys::all().isEmpty());
        for (const WindowKey &key : WindowKeys::all()) {
            if (missing.contains(key))
                QVERIFY2(!WindowRegistry::hasRecordViewer(key),
                         qPrintable(QStringLiteral("\"%1\" is registered but listed as not built").arg(key.name())));
            else
                QVERIFY2(WindowRegistry::hasRecordViewer(key),
                         qPrintable(QStringLiteral("no window is registered for \"%1\"").arg(key.name())));
        }
        for (const WindowKey &key : missing)
            QVERIFY(WindowKeys::all().contains(key));
    }
};

ARDVALE_TEST_MAIN(TestRegistry)
#include "test_registry.moc"
