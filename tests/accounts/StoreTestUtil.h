#pragma once
// What the store tests share: the store's windows opened through their menu
// registrations, lines typed through the line dialog, receipts and issues
// saved through the windows, and statements counted or failed on purpose.
#include "AccountsTestUtil.h"
#include "accounts/GoodsReceipts.h"
#include "accounts/StoreParts.h"
#include "ui/EntryDialog.h"
#include "accounts/StoreStore.h"
#include "shell/WindowRegistry.h"
#include "ui/LineGrid.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace st {

using ::openTab;

inline QStringList storeTables()
{
    return {QStringLiteral("bom_in_d"), QStringLiteral("stock_d"), QStringLiteral("bom_out_d"),
            QStringLiteral("sys_op_log")};
}

inline void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

// One line as the operator types it into "添加物品".
struct TypedLine
{
    QString name, category, size, unit, price, cnt, supplier;
};

// Types the lines into the line dialog, 确定 after each, then 退出.
inline void addLines(TFn_inware &w, const QList<TypedLine> &lines)
{
    QVERIFY(runModal<TFaddmat>([&] { w.sb_add->click(); },
                     [&](TFaddmat *d) {
                         for (const TypedLine &l : lines) {
                             d->e_name->setText(l.name);
                             choose(d->cb_cat, l.category);
                             d->e_spec->setText(l.size);
                             d->e_unit->setText(l.unit);
                             // The dialog keeps the last line's fields: retyped, as the operator does.
                             d->e_price->clear();
                             d->e_cnt->clear();
                             QTest::keyClicks(d->e_price, l.price);
                             QTest::keyClicks(d->e_cnt, l.cnt);
                             choose(d->cb_supplier, l.supplier);
                             d->sb_ok->click();
                         }
                         d->sb_exit->click();
                     }));
}

// The header of a receipt, filled as the operator does.
inline void fillReceiptHeader(TFn_inware &w, const QString &warehouse, const QDate &day)
{
    w.e_buyer->setText(QStringLiteral("王采购"));
    w.de_date->setDate(day);
    w.e_delivery->setText(QStringLiteral("SH-001"));
    w.cb_whse->setEditText(warehouse);
    w.e_check->setText(QStringLiteral("李验收"));
    w.e_audit->setText(QStringLiteral("赵审核"));
}

// Every statement a save runs, found by running it in a transaction that is
// then rolled back (the save's own transaction joins it).
inline QStringList statementsOf(const std::function<void()> &save)
{
    QStringList seen;
    DM.setStatementHook([&seen](const QString &sql) { seen << sql; });
    {
        Transaction outer;
        save();
    }
    DM.setStatementHook({});
    return seen;
}

// Makes the n-th statement from now fail (counting from 1).
inline void failStatement(int n)
{
    auto counter = std::make_shared<int>(0);
    DM.setStatementHook([counter, n](const QString &) {
        if (++*counter == n)
            throw DbError(QStringLiteral("injected failure"));
    });
}

inline int count(const QString &sql, const SqlParams &params = {}) { return DM.scalar(sql, params).toInt(); }

} // namespace st
