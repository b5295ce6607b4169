// Two programs on one store: this test drives the real issue and receipt
// windows, `ardvale_peer` is the other program on the same file. Both saves
// are held behind a third program's write lock and start together when it
// lets go: the last units of a stock row are issued once, never below zero,
// and two vouchers drawn with the same number are saved under two numbers.
#include "StoreTestUtil.h"
#include "PeerProgram.h"
#include "accounts/GoodsIssues.h"
#include <QInputDialog>

using namespace st;

namespace {
qint64 addStock(double cnt)
{
    return DM.insert("insert into stock_d(whse_id,in_no,in_date,mat_name,cat_id,size,unit,price,cnt,sum) "
                     "values('总仓库','dx201011100001',date('now','localtime'),'毛巾','生活用品','纯棉','条',5,:q,0)",
                     {{":q", cnt}});
}

// An issue window holding one line of n from a stock row, its header filled.
void prepareIssue(TFn_outware &w, qint64 stockId, int n)
{
    QVERIFY(runModal<TFdelmat>([&] { w.sb_add->click(); },
                     [&](TFdelmat *p) {
                         clickGridRow(p->grid, rt::rowWhere(p->grid, "id", stockId));
                         QVERIFY(runModal([&] { p->sb_ok->click(); },
                                          [&](QWidget *box) {
                                              qobject_cast<QInputDialog *>(box)->setTextValue(QString::number(n));
                                              qobject_cast<QInputDialog *>(box)->accept();
                                          }));
                         p->sb_exit->click();
                     }));
    QCOMPARE(w.lineCount(), 1);
    w.cb_dept->setCurrentIndex(w.cb_dept->findText(QStringLiteral("护理部")));
    w.cb_name->addItem(QStringLiteral("张桂芳")); // the department's staff, as the list would hold them
    w.cb_name->setCurrentIndex(0);
    w.e_audit->setText(QStringLiteral("周建国"));
    w.e_keeper->setText(QStringLiteral("刘德胜"));
}

// Runs `save` in this program and `peerArgs` in the other, both waiting on a
// third program's lock and going at once when it ends. The peer's last line.
QString together(const QStringList &peerArgs, const std::function<void()> &save)
{
    Peer holder({"hold", "1200"});
    if (!holder.waitFor(QStringLiteral("locked")))
        return QStringLiteral("no lock");
    Peer other(peerArgs);
    if (!other.waitFor(QStringLiteral("ready")))
        return QStringLiteral("peer not ready");
    save();
    holder.finish();
    return other.finish();
}
} // namespace

class TestStoreTwoPrograms : public QObject
{
    Q_OBJECT
private slots:
    void init() { rt::logInOperator(); }
    void cleanup()
    {
        DM.setStatementHook({});
        TDM::setBusyTimeout(5000);
    }

    // Both programs issue the last ten units of one row: one issue is
    // saved, the other refused whole; the row goes, nothing more is issued.
    void lastStockIssuedOnce()
    {
        TestProgramDir dir;
        for (int round = 0; round < 3; ++round) {
            const qint64 id = addStock(10);
            TFn_outware w;
            w.show();
            prepareIssue(w, id, 10);
            MessageLog log;
            bool ours = false;
            const QString theirs =
                together({"issue", QString::number(id), "10", w.voucherNo()}, [&] { ours = w.save(); });
            QVERIFY2(ours != (theirs == QStringLiteral("ok")), qPrintable(theirs));
            if (!ours)
                QVERIFY2(log.lastText().contains(QStringLiteral("库存")), qPrintable(log.lastText()));
            else
                QVERIFY2(theirs.startsWith(QStringLiteral("refused")), qPrintable(theirs));
            QCOMPARE(count("select count(*) from stock_d where id=:id", {{":id", id}}), 0);
            QCOMPARE(count("select count(*) from stock_d where cnt<0"), 0);
            QCOMPARE(count("select ifnull(sum(cnt),0) from bom_out_d"), 10 * (round + 1));
            QCOMPARE(count("select count(*) from sys_op_log where op_menu='出库管理'"), round + 1);
        }
    }

    // Two issues and two receipts drawn with the same voucher number, saved
    // at once by the two programs: each is saved whole, under numbers of its own.
    void sameVoucherSavedUnderTwoNumbers()
    {
        TestProgramDir dir;
        const qint64 id = addStock(20);
        TFn_outware issue;
        issue.show();
        prepareIssue(issue, id, 10);
        MessageLog log;
        const QString proposed = issue.voucherNo();
        const QString theirs = together({"issue", QString::number(id), "10", proposed}, [&] { QVERIFY(issue.save()); });
        QVERIFY2(theirs == QStringLiteral("ok"), qPrintable(theirs));
        QCOMPARE(count("select count(distinct out_no) from bom_out_d"), 2);
        QCOMPARE(count("select count(*) from bom_out_d where out_no=:n", {{":n", proposed}}), 1);
        QCOMPARE(count("select count(*) from stock_d"), 0);

        TFn_inware receipt;
        receipt.show();
        addLines(receipt, {{QStringLiteral("毛巾"), QStringLiteral("生活用品"), QStringLiteral("纯棉"),
                            QStringLiteral("条"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("超市")},
                           {QStringLiteral("香皂"), QStringLiteral("清洁用品"), QStringLiteral("100g"),
                            QStringLiteral("块"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("超市")}});
        fillReceiptHeader(receipt, QStringLiteral("总仓库"), QDate::currentDate());
        const QString drawn = receipt.voucherNo();
        const QString other = together({"receive", QStringLiteral("毛巾"), "7", drawn}, [&] { QVERIFY(receipt.save()); });
        QVERIFY2(other.startsWith(QStringLiteral("ok")), qPrintable(other));
        QCOMPARE(count("select count(distinct in_no) from bom_in_d"), 2);
        QCOMPARE(count("select count(*) from bom_in_d where in_no=:n", {{":n", receipt.voucherNo()}}), 2);
        QCOMPARE(count("select count(*) from bom_in_d where in_no=:n", {{":n", drawn}}) >= 1, true);
        // Both receipts of towels raised one stock row.
        QCOMPARE(count("select cnt from stock_d where mat_name='毛巾'"), 10);
    }
};

ARDVALE_TEST_MAIN(TestStoreTwoPrograms)
#include "test_store_two_programs.moc"
