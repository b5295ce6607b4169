// Times a list window at the size of years of use: 100,000 rows in the monthly
// fee standards and in the operator log. Prints the time to open each window,
// to search, to sort by a title, to scroll to the last row, and to export all
// rows. Runs on a copy of the shipped database in a temporary folder.
#include "Registration.h"
#include "admin/Log.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Database.h"
#include "ui/FileDialogs.h"
#include "core/Messages.h"
#include "masterdata/MonthCharge.h"
#include "ui/ListWindow.h"
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {
constexpr int kRows = 100000;

qint64 timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    QCoreApplication::processEvents();
    return t.elapsed();
}

void report(const char *what, qint64 ms) { std::printf("%-52s %6lld ms\n", what, static_cast<long long>(ms)); }

// Scrolling to the last row and painting it: what "responsive" means to the operator.
qint64 scrollToEnd(ListGrid *g)
{
    return timed([g] {
        g->view()->scrollToBottom();
        g->view()->viewport()->repaint();
    });
}
}

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(ARDVALE_BIN_DIR "/zadazu.mdb"), dir.filePath(QStringLiteral("zadazu.mdb")));
    ArdvaleApplication app(argc, argv);
    AppPaths::setProgramDir(dir.path());
    registerAllWindows();
    Msg::setInterceptor([](const Msg::Box &b) {
        std::fprintf(stderr, "box: %s\n", qPrintable(b.text));
        return QMessageBox::Ok;
    });
    if (!ArdvaleApplication::guarded([] { DM.connect(); }))
        return 1;

    const qint64 fill = timed([] {
        Transaction t;
        QSqlQuery fee(DM.database());
        fee.prepare(QStringLiteral("insert into fix_charge(tend_level,room_type,bed_fee,food_fee,tend_fee,manage_fee,"
                                   "total_fee,memo) values(?,?,?,?,?,?,?,?)"));
        QSqlQuery log(DM.database());
        log.prepare(QStringLiteral("insert into sys_op_log(input_id,input_name,op_menu,content,input_date) values(?,?,?,?,?)"));
        const QStringList levels{QStringLiteral("自理"), QStringLiteral("半护理"), QStringLiteral("全护理"), QStringLiteral("特护")};
        const QStringList rooms{QStringLiteral("单人间"), QStringLiteral("双人间"), QStringLiteral("三人间")};
        const QDateTime start(QDate(2015, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i) {
            const int bed = 800 + (i * 37) % 1200, food = 300 + (i * 11) % 400;
            fee.addBindValue(levels[i % levels.size()] + QString::number(i % 97));
            fee.addBindValue(rooms[i % rooms.size()]);
            fee.addBindValue(double(bed));
            fee.addBindValue(double(food));
            fee.addBindValue(200.0);
            fee.addBindValue(100.0);
            fee.addBindValue(bed + food + 300);
            fee.addBindValue(QStringLiteral("标准说明 %1").arg(i));
            if (!fee.exec())
                throw DbError(QStringLiteral("fill failed"));
            log.addBindValue(1);
            log.addBindValue(QStringLiteral("操作员%1").arg(i % 20));
            log.addBindValue(QStringLiteral("老人档案"));
            log.addBindValue(QStringLiteral("修改记录 %1").arg(i));
            log.addBindValue(start.addSecs(qint64(i) * 3000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            if (!log.exec())
                throw DbError(QStringLiteral("fill failed"));
        }
        t.commit();
    });
    std::printf("rows per table: %d (filled in %lld ms)\n", kRows, static_cast<long long>(fill));

    // The monthly fee standards: a tab-page list window.
    TFmonth_charge *fees = nullptr;
    report("月收费标准: open the window (all rows, footers)", timed([&] {
        fees = new TFmonth_charge;
        fees->resize(1200, 800);
        fees->show();
        if (!QTest::qWaitForWindowExposed(fees))
            std::fprintf(stderr, "the fee list was not shown\n");
    }));
    std::printf("  rows shown: %d, footer count: %s\n", fees->grid()->rowCount(), qPrintable(fees->grid()->footerText(2)));
    report("月收费标准: 刷新", timed([&] { fees->refresh(); }));
    report("月收费标准: sort by the title 护理级别", timed([&] { fees->grid()->titleClicked(1); }));
    report("月收费标准: sort by the title 护理级别 again (descending)", timed([&] { fees->grid()->titleClicked(1); }));
    report("月收费标准: scroll to the last row", scrollToEnd(fees->grid()));
    const QString out = dir.filePath(QStringLiteral("月收费标准.xlsx"));
    FileDialogs::setAnswerer([out](const FileDialogs::Request &) { return out; });
    report("月收费标准: 导出 all rows to .xlsx", timed([&] { fees->toolAction(ListTool::Export)->trigger(); }));
    std::printf("  workbook: %lld bytes\n", static_cast<long long>(QFileInfo(out).size()));

    // The operator log: a search window.
    TFlog *log = nullptr;
    report("系统日志: open the window (today's rows)", timed([&] {
        log = new TFlog;
        log->resize(1000, 700);
        log->show();
        if (!QTest::qWaitForWindowExposed(log))
            std::fprintf(stderr, "the log window was not shown\n");
    }));
    report("系统日志: search 不限 (all rows)", timed([&] {
        log->range->choose(QStringLiteral("不限"));
        log->bt_query->click();
    }));
    std::printf("  rows shown: %d\n", log->DBGridEh1->rowCount());
    report("系统日志: search 本年 + one operator", timed([&] {
        log->range->choose(QStringLiteral("本年"));
        log->range->setRange(QDate(2017, 1, 1), QDate(2024, 12, 31));
        log->Edit1->setText(QStringLiteral("操作员7"));
        log->bt_query->click();
    }));
    std::printf("  rows shown: %d\n", log->DBGridEh1->rowCount());
    log->Edit1->clear();
    log->range->choose(QStringLiteral("不限"));
    log->bt_query->click();
    report("系统日志: sort by the title 操作时间", timed([&] { log->DBGridEh1->titleClicked(4); }));
    report("系统日志: scroll to the last row", scrollToEnd(log->DBGridEh1));

    delete log;
    delete fees;
    DM.close();
    return 0;
}
