// Every window of the main menu, opened as a click opens it: each statement
// it runs to show its rows is answered by SQLite without building anything
// for that run alone (no view or subquery filled before the rows come, no
// index made for one run), so opening a list costs its rows and no more.
#include "ShellFixture.h"
#include "core/Session.h"
#include "shell/WindowRegistry.h"
#include <QDialog>
#include <QSqlRecord>

class TestListPlans : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowReadsWithoutBuildingPerRun()
    {
        TestProgramDir dir;
        MessageLog log;
        Operator op;
        op.id = 1;
        op.account = QStringLiteral("admin");
        op.name = QStringLiteral("系统管理员");
        Session::begin(op);
        QStringList seen;
        DM.setStatementHook([&](const QString &sql) {
            const QString s = sql.trimmed().toLower();
            if ((s.startsWith(QLatin1String("select")) || s.startsWith(QLatin1String("with"))) && !seen.contains(sql))
                seen << sql;
        });
        int windows = 0;
        for (const QString &caption : WindowRegistry::registeredCaptions()) {
            if (const auto tab = WindowRegistry::tabFactory(caption)) {
                QWidget *w = tab();
                w->show();
                QCoreApplication::processEvents();
                delete w;
            } else if (QDialog *d = WindowRegistry::modalInstance(caption)) {
                d->show();
                QCoreApplication::processEvents();
                d->hide();
            }
            ++windows;
        }
        DM.setStatementHook({});
        QVERIFY(windows > 10);
        QVERIFY(seen.size() > 10);
        QStringList built;
        for (const QString &sql : seen) {
            QStringList plan;
            for (const QSqlRecord &r : DM.rows(QStringLiteral("explain query plan ") + sql))
                plan << r.value(3).toString();
            for (const QString &step : plan)
                if (step.startsWith(QLatin1String("MATERIALIZE"))
                    || step.contains(QLatin1String("AUTOMATIC"))) {
                    built << sql + QStringLiteral("\n    ") + plan.join(QStringLiteral("\n    "));
                    break;
                }
        }
        QVERIFY2(built.isEmpty(), qPrintable(built.join(QStringLiteral("\n"))));
    }
};

ARDVALE_TEST_MAIN(TestListPlans)
#include "test_list_plans.moc"
