#pragma once
// What the money tests share: a logged-in operator, a resident, table
// snapshots and a failure injected at a chosen statement.
#include "ResidentTestUtil.h"
#include "accounts/ElderBankStore.h"
#include "core/Clock.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>

namespace at {

// Makes the first statement that contains `needle` fail (once armed).
struct FailAt
{
    explicit FailAt(const QString &needle)
    {
        DM.setStatementHook([needle](const QString &sql) {
            if (sql.contains(needle, Qt::CaseInsensitive))
                throw DbError(QStringLiteral("injected failure"));
        });
    }
    ~FailAt() { DM.setStatementHook({}); }
};

// Every table a money save may touch.
inline QStringList moneyTables()
{
    return {QStringLiteral("elder_bank"), QStringLiteral("sys_op_log"), QStringLiteral("elder_handin_fee"),
            QStringLiteral("elder_handin_all"), QStringLiteral("elder_spec_service")};
}

inline qint64 addRelative(qint64 elder, const QString &name, const QString &relation)
{
    return DM.insert("insert into elder_relation(elder_id,name,relation) values(:e,:n,:r)",
                     {{":e", elder}, {":n", name}, {":r", relation}});
}

// Runs `act` on the next modal window once it is up (a dialog shown with exec()).
inline void whenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            whenModal(act);
            return;
        }
        click([&] { act(w); });
        // A failed check inside `act` leaves the window up: close it so the test goes on.
        if (QApplication::activeModalWidget() == w)
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
    });
}

// A click on a grid row, the way the view reports it.
inline void clickGridRow(ListGrid *grid, int row)
{
    grid->setCurrentRow(row);
    const QModelIndex i = grid->view()->currentIndex();
    click([&] { emit grid->view()->clicked(i); });
}

inline QStringList columnValues(const ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->value(r, field).toString();
    return out;
}

inline int rowOf(const ListGrid *g, const QString &field, const QVariant &value)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, field) == value)
            return r;
    return -1;
}

inline QStringList comboTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

inline int count(const QString &table)
{
    return DM.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

} // namespace at
