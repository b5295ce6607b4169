/*
 * Exercises the system-parameter window from the fields and buttons down to the rows it leaves in
 * dict_sysparam and sys_op_log. Built-in rows carry cat_id 1 and a fixed key, while rows added by
 * a user carry cat_id 2 and a key beginning with "r_". Clicking a row makes it current and fills
 * the fields, so tests choose the row first and type afterwards. A save that goes through adds one
 * log row, and a refused one must leave both tables unchanged.
 */
#include "AdminTestUtil.h"
#include "WindowLooks.h"
#include "admin/BaseParameter.h"
#include "core/Clock.h"
#include "core/Text.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace {
// The caption here is the menu entry, which differs from the window's own title, 基本参数管理.
TFbaseparameter *openParams() { return openMenuDialog<TFbaseparameter>(QStringLiteral("系统参数维护")); }

// Goes from key to id to row, so it still finds the parameter after a sort. An unknown key turns
// into id 0, which is expected to match no row.
int rowOfName(TFbaseparameter *w, const QString &name)
{
    const int id = DM.scalar("select id from dict_sysparam where name=:n", {{":n", name}}).toInt();
    return w->rowOfId(id);
}

void pick(TFbaseparameter *w, const QString &name)
{
    const int row = rowOfName(w, name);
    // Stops before a click on row -1 if the parameter is not listed. The failure ends only this
    // helper, not the test that called it.
    QVERIFY(row >= 0);
    clickCell(w->q_parameters, row);
}

// Writes past the window, so there is no duplicate check and no log row. The remark 夜班补贴 gets the
// key r_夜班补贴 and an empty explanation.
int addUserRow(const QString &remark, const QString &value)
{
    return int(DM.insert("insert into dict_sysparam(name,value,remark,comment,cat_id) values(:n,:v,:r,'',2)",
                         {{":n", "r_" + remark}, {":v", value}, {":r", remark}}));
}

// Leaves out login entries, so that the number of rows equals the number of logged parameter saves
// even after loginAsAdmin().
QList<QSqlRecord> logRows() { return DM.rows("select input_id,input_name,op_menu,content from sys_op_log where op_menu<>'登录'"); }
}

class TestSysParam : public QObject
{
    Q_OBJECT
private slots:
    // The check by first letter guards against name clashes: a second built-in key beginning with
    // "p" beside passwd would make that count 2. Keys beginning with "l" or "e" are outside the
    // letters tested.
    void shippedParametersAreThere()
    {
        TestProgramDir dir;
        // Every row the program reads by name, built in.
        for (const char *name : {"area", "building_area", "company_name", "fixed_property", "number", "passwd", "username",
                                 "leave_refund_day", "elder_birth"}) {
            const auto rows = DM.rows("select value,cat_id,remark from dict_sysparam where name=:n", {{":n", QString::fromLatin1(name)}});
            // Passing the name as the message tells which parameter is missing or doubled, since
            // the loop runs the same check for each.
            QVERIFY2(rows.size() == 1, name);
            QCOMPARE(rows[0].value(1).toInt(), 1);
            QVERIFY2(!rows[0].value(2).toString().isEmpty(), name);
        }
        // The upload reads the built-in rows by their first letter: one row per letter it knows.
        for (const char *letter : {"a", "b", "c", "f", "n", "p", "u"})
            QCOMPARE(DM.scalar("select count(*) from dict_sysparam where cat_id=1 and substr(name,1,1)=:l",
                               {{":l", QString::fromLatin1(letter)}})
                         .toInt(),
                     1);
        // Whole numbers where the readers take whole numbers.
        for (const char *name : {"area", "building_area", "fixed_property", "leave_refund_day", "elder_birth"})
            QVERIFY2(Text::isAllDigits(DM.scalar("select value from dict_sysparam where name=:n", {{":n", QString::fromLatin1(name)}})
                                           .toString()),
                     name);
    }

    void gridListsTheRowsAndMasksTheUploadPassword()
    {
        TestProgramDir dir;
        // Planted before the window opens, so the grid loads a password whose text the test can
        // search for.
        DM.execute("update dict_sysparam set value='s3cret' where name='passwd'");
        TFbaseparameter *w = openParams();
        QCOMPARE(w->windowTitle(), QStringLiteral("基本参数管理"));
        QCOMPARE(w->q_parameters->rowCount(), DM.scalar("select count(*) from dict_sysparam").toInt());
        // The first two columns are hidden, so the visible ones begin at 2: remark, value and
        // explanation.
        QVERIFY(w->q_parameters->view()->isColumnHidden(0) && w->q_parameters->view()->isColumnHidden(1));
        QCOMPARE(gridTitle(w->q_parameters, 2), QStringLiteral("名称"));
        QCOMPARE(gridTitle(w->q_parameters, 3), QStringLiteral("值"));
        QCOMPARE(gridTitle(w->q_parameters, 4), QStringLiteral("说明"));
        QCOMPARE(w->q_parameters->model()->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(0xAC, 0xFD, 0xEB));
        QVERIFY(!w->q_parameters->model()->index(2, 2).data(Qt::BackgroundRole).isValid());

        const int secretRow = rowOfName(w, "passwd");
        // The mask is as long as the value: six characters give six asterisks.
        QCOMPARE(w->q_parameters->text(secretRow, 3), QStringLiteral("******"));
        // No cell of the grid holds the clear text, nor what prints and exports read.
        for (int c = 0; c < w->q_parameters->columns().size(); ++c) {
            // The loop includes the hidden columns, and exportValue() is asked separately because
            // prints and exports read the grid through it and not through text().
            QVERIFY(!w->q_parameters->text(secretRow, c).contains("s3cret"));
            QVERIFY(!w->q_parameters->exportValue(secretRow, c).toString().contains("s3cret"));
        }
        // An ordinary value stays readable, so the mask is tied to the password row and not to the
        // whole column.
        QCOMPARE(w->q_parameters->text(rowOfName(w, "area"), 3), QStringLiteral("12000"));

        // While the row is current its value field masks the text (the text itself is the value).
        pick(w, "passwd");
        QCOMPARE(w->edit1->text(), QStringLiteral("上报密码"));
        QCOMPARE(w->edit2->echoMode(), QLineEdit::Password);
        // The field holds the real password and only its display is masked. Saving the row
        // unchanged therefore writes the password back and not a run of asterisks.
        QCOMPARE(w->edit2->text(), QStringLiteral("s3cret"));
        pick(w, "username");
        // The edit is shared by all rows, so leaving the password row has to switch the masking
        // off again.
        QCOMPARE(w->edit2->echoMode(), QLineEdit::Normal);
        QCOMPARE(w->edit1->text(), QStringLiteral("上报用户名"));
        // A user's row whose key happens to begin with "p" is not the upload password.
        QVERIFY(!TFbaseparameter::isSecret(2, "price"));
        // The category counts as well as the key: "price" in category 2 is not secret, "passwd" in
        // category 1 is.
        QVERIFY(TFbaseparameter::isSecret(1, "passwd"));
    }

    // The window opens in the middle of the screen, and every shipped
    // parameter, the service's address and the longest explanation included,
    // reads whole in the list.
    void opensCentredWithEveryParameterWhole()
    {
        TestProgramDir dir;
        TFbaseparameter *w = openParams();
        const QPoint off = w->frameGeometry().center() - w->screen()->availableGeometry().center();
        // Allows two pixels each way, because halving odd widths and heights rounds the centre.
        QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2, qPrintable(QStringLiteral("centre off by %1,%2").arg(off.x()).arg(off.y())));
        // Collects the cells whose text does not fit. They are joined into the failure message, so
        // a failed run names them.
        const QStringList cut = looks::cutCells(w->q_parameters->view());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    void adding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("comment");
        // 0 stands for a row in which no question is expected; the test then queues no answer.
        QTest::addColumn<int>("answer"); // to the question about the empty explanation
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("added");
        QTest::newRow("no name") << " " << "1" << "c" << 0 << QStringList{"信息不完整!"} << false;
        QTest::newRow("no value") << "夜班补贴" << "  " << "c" << 0 << QStringList{"信息不完整!"} << false;
        // The remark is compared after trimming, so the blanks around 机构名称 do not get it past the
        // duplicate check.
        QTest::newRow("a remark that exists") << " 机构名称 " << "1" << "c" << 0 << QStringList{"已有的参数!"} << false;
        QTest::newRow("no explanation, No") << "夜班补贴" << "30" << " " << int(QMessageBox::No)
                                            << QStringList{"确定不需要参数说明吗?!"} << false;
        QTest::newRow("no explanation, Yes") << "夜班补贴" << "30" << "" << int(QMessageBox::Yes)
                                             << QStringList{"确定不需要参数说明吗?!"} << true;
        QTest::newRow("added, trimmed") << " 夜班补贴 " << " 30 " << " 每班 " << 0 << QStringList{} << true;
    }
    void adding()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, comment);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, added);
        TestProgramDir dir;
        MessageLog log;
        // Fixes the date that goes into the generated key, so the pattern below can expect
        // 2024-02-29 whatever day the test runs.
        Clock::setFixed(QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
        auto admin = loginAsAdmin();
        if (answer)
            log.answers.enqueue(QMessageBox::StandardButton(answer));
        TFbaseparameter *w = openParams();
        const int before = w->q_parameters->rowCount();
        w->edit1->setText(name);
        w->edit2->setText(value);
        w->Memo1->setPlainText(comment);
        QVERIFY(click([&] { w->bt_add->click(); }));
        // Reset before the comparisons, because a failed QCOMPARE returns at once and would leave
        // the clock fixed for the tests that follow.
        Clock::setFixed(QDateTime());
        QCOMPARE(log.texts(), boxes);
        for (const auto &b : log.boxes)
            QCOMPARE(b.caption, QStringLiteral("提示"));
        if (!boxes.isEmpty() && boxes[0].startsWith(QStringLiteral("确定"))) {
            QCOMPARE(log.boxes[0].icon, QMessageBox::NoIcon);
            QCOMPARE(log.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        }
        // Looks for the trimmed remark, so a row stored with the typed blanks would not be found.
        const auto rows = DM.rows("select name,value,remark,comment,cat_id from dict_sysparam where remark='夜班补贴'");
        QCOMPARE(rows.size(), added ? 1 : 0);
        QCOMPARE(w->q_parameters->rowCount(), before + (added ? 1 : 0));
        const auto logs = logRows();
        QCOMPARE(logs.size(), added ? 1 : 0);
        // The checks below read rows[0] and logs[0], which do not exist after a refusal.
        if (!added)
            return;
        // The key is "r_", the date and three unpadded numbers, up to 14, 43 and 91. With 7, 21
        // and 90 it reads r_2024-02-2972190.
        QVERIFY2(QRegularExpression("^r_2024-02-29([0-9]|1[0-4])([0-9]|[1-3][0-9]|4[0-3])([0-9]|[1-8][0-9]|9[01])$")
                     .match(rows[0].value(0).toString())
                     .hasMatch(),
                 qPrintable(rows[0].value(0).toString()));
        QCOMPARE(rows[0].value(1).toString(), QStringLiteral("30"));
        // Adding trims the explanation, whereas modifying stores it as typed.
        QCOMPARE(rows[0].value(3).toString(), comment.trimmed());
        QCOMPARE(rows[0].value(4).toInt(), 2);
        QCOMPARE(logs[0].value("input_id").toInt(), 1);
        QCOMPARE(logs[0].value("input_name").toString(), QStringLiteral("系统管理员"));
        QCOMPARE(logs[0].value("op_menu").toString(), QStringLiteral("系统参数"));
        QCOMPARE(logs[0].value("content").toString(), QStringLiteral("添加系统参数") + name); // the name as typed
    }

    void deleting()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        const int id = addUserRow(QStringLiteral("夜班补贴"), "30");
        TFbaseparameter *w = openParams();

        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("请先选择参数")});

        // A built-in row is refused before any question.
        log.clear();
        // This row is built in, so the refusal must come first: the expected log holds that one
        // message and no question.
        pick(w, "elder_birth");
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("无法删除参数，系统需要这个参数!")});
        QCOMPARE(DM.scalar("select count(*) from dict_sysparam where name='elder_birth'").toInt(), 1);

        log.clear();
        clickCell(w->q_parameters, w->rowOfId(id));
        log.answers.enqueue(QMessageBox::No);
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("确定要删除这个参数吗?")});
        QCOMPARE(log.boxes[0].icon, QMessageBox::NoIcon);
        // After No the row is still listed and nothing has been logged.
        QVERIFY(w->rowOfId(id) >= 0);
        QVERIFY(logRows().isEmpty());

        // No answer is queued this time, and the question lets the delete go through.
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QVERIFY(!DM.scalar("select 1 from dict_sysparam where id=:id", {{":id", id}}).isValid());
        QCOMPARE(w->rowOfId(id), -1);
        // The fields are emptied along with the row, so the deleted parameter's text does not stay
        // behind as input.
        QCOMPARE(w->edit1->text(), QString());
        QCOMPARE(w->edit2->text(), QString());
        QCOMPARE(w->Memo1->toPlainText(), QString());
        const auto logs = logRows();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs[0].value("content").toString(), QStringLiteral("删除系统参数夜班补贴"));
    }

    void modifying_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("value empty") << "生日提醒天数" << " " << "c" << 0 << QStringList{"信息不完整!"} << false;
        QTest::newRow("name empty") << "" << "5" << "c" << 0 << QStringList{"信息不完整!"} << false;
        // A changed name does not stop the save. The user is told that it cannot change, the
        // remark stays as it was and the new value is stored.
        QTest::newRow("name changed: said, value still saved") << "生日天数" << "5" << "c" << 0
                                                                << QStringList{"名字无法修改!"} << true;
        QTest::newRow("no explanation, No") << "生日提醒天数" << "5" << "" << int(QMessageBox::No)
                                            << QStringList{"确定不需要参数说明吗?!"} << false;
        QTest::newRow("no explanation, Yes") << "生日提醒天数" << "5" << "" << int(QMessageBox::Yes)
                                             << QStringList{"确定不需要参数说明吗?!"} << true;
        // The blanks around the name do not count as a change of name, but those around the value
        // and the explanation are stored: the row ends up with " 5 " and " c ".
        QTest::newRow("value and explanation as typed") << " 生日提醒天数 " << " 5 " << " c " << 0 << QStringList{} << true;
    }
    void modifying()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, comment);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, saved);
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        if (answer)
            log.answers.enqueue(QMessageBox::StandardButton(answer));
        TFbaseparameter *w = openParams();
        // Has to come before the three fields are set, since choosing the row overwrites them.
        pick(w, "elder_birth");
        w->edit1->setText(name);
        w->edit2->setText(value);
        w->Memo1->setPlainText(comment);
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(log.texts(), boxes);
        const auto rows = DM.rows("select name,value,remark,comment from dict_sysparam where name='elder_birth'");
        QCOMPARE(rows[0].value("remark").toString(), QStringLiteral("生日提醒天数")); // never changes
        // 7 is the value elder_birth has in a new program directory, so a refused save must leave
        // exactly that.
        QCOMPARE(rows[0].value("value").toString(), saved ? value : QStringLiteral("7"));
        if (saved)
            QCOMPARE(rows[0].value("comment").toString(), comment);
        const auto logs = logRows();
        QCOMPARE(logs.size(), saved ? 1 : 0);
        if (saved) {
            QCOMPARE(logs[0].value("op_menu").toString(), QStringLiteral("系统参数"));
            QCOMPARE(logs[0].value("content").toString(), QStringLiteral("修改系统参数生日提醒天数"));
            // Reads the row through currentId(), so it also needs the saved parameter to stay
            // current after the grid has been refreshed.
            QCOMPARE(w->q_parameters->text(w->rowOfId(w->currentId()), 3), value);
        }
    }

    void modifyingBeforeAnyRowChangesNothing()
    {
        TestProgramDir dir;
        MessageLog log;
        TFbaseparameter *w = openParams();
        // All three fields are filled with acceptable text, so the missing selection is the only
        // reason left to refuse.
        w->edit1->setText(QStringLiteral("生日提醒天数"));
        w->edit2->setText("9");
        w->Memo1->setPlainText("c");
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("请先选择参数")});
        QCOMPARE(DM.scalar("select value from dict_sysparam where name='elder_birth'").toString(), QStringLiteral("7"));
        QVERIFY(logRows().isEmpty());
    }

    void changingTheUploadPasswordNeverLogsIt()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        TFbaseparameter *w = openParams();
        // The choice puts the old password and its remark into the fields; the test then replaces
        // the value alone.
        pick(w, "passwd");
        w->edit2->setText("n3w-secret");
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(DM.scalar("select value from dict_sysparam where name='passwd'").toString(), QStringLiteral("n3w-secret"));
        const auto logs = logRows();
        QCOMPARE(logs.size(), 1);
        // The whole log text is compared, so neither the old nor the new password can appear in
        // it.
        QCOMPARE(logs[0].value("content").toString(), QStringLiteral("修改系统参数上报密码"));
        // The new password has ten characters, and the mask grows with it from the stored value.
        QCOMPARE(w->q_parameters->text(rowOfName(w, "passwd"), 3), QString(10, '*'));
        QCOMPARE(w->edit2->echoMode(), QLineEdit::Password);
    }

    void titlesSortWithArrows()
    {
        TestProgramDir dir;
        TFbaseparameter *w = openParams();
        QHeaderView *h = w->q_parameters->view()->horizontalHeader();
        // Compares the grid column with the same query run afresh. Only the values of that column
        // are compared, so rows with equal values may stand in either order. It is not used for
        // column 3, where the grid masks the password and the query returns it in clear.
        auto sorted = [&](int col, bool asc) {
            QStringList got = gridColumn(w->q_parameters, col);
            QStringList want = got;
            // The engine's text order, as "order by" gives it.
            const auto rows = DM.rows(QStringLiteral("select %1 from dict_sysparam order by %1 %2")
                                          .arg(col == 2 ? "remark" : "value", asc ? "ASC" : "DESC"));
            want.clear();
            for (const auto &r : rows)
                want << r.value(0).toString();
            return got == want;
        };
        // The clicked title alone carries the mark of the order the list has.
        auto marked = [&](int col, Qt::SortOrder order) {
            // Checks the section as well as the direction, since an arrow left on the column
            // sorted before would otherwise pass.
            return h->isSortIndicatorShown() && h->sortIndicatorSection() == col && h->sortIndicatorOrder() == order;
        };
        emit h->sectionClicked(2);
        // Ascending order is written without a keyword, so the statement ends right after the
        // quoted column name.
        QVERIFY(w->q_parameters->executedStatement().endsWith(QStringLiteral("order by \"remark\"")));
        QVERIFY(sorted(2, true));
        QVERIFY(marked(2, Qt::AscendingOrder));
        // A second click on the same title reverses the order; a first click on another title
        // starts again with ascending.
        emit h->sectionClicked(2);
        QVERIFY(sorted(2, false));
        QVERIFY(marked(2, Qt::DescendingOrder));
        emit h->sectionClicked(3);
        QVERIFY(marked(3, Qt::AscendingOrder));
        QVERIFY(w->q_parameters->executedStatement().endsWith(QStringLiteral("order by \"value\"")));
        // The order holds across a reload after a change.
        addUserRow(QStringLiteral("备用"), "0");
        // reload() runs the query again. The chosen column and direction have to go into the new
        // statement and must not fall back to the unsorted list.
        w->reload();
        QVERIFY(marked(3, Qt::AscendingOrder));
        QVERIFY(w->q_parameters->executedStatement().endsWith(QStringLiteral("order by \"value\"")));
    }

    // ---- numbers that arrive pasted ----

    void pastedNumbersAreCheckedWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("saved");
        QTest::newRow("digits") << "elder_birth" << "15" << true;
        // Blanks around the digits pass the check and are not removed: " 15 " is stored with both
        // of them.
        QTest::newRow("digits between blanks") << "elder_birth" << " 15 " << true;
        QTest::newRow("a letter after digits") << "elder_birth" << "12a" << false;
        // Full-width digits count as digits in Unicode, and QChar::isDigit() accepts them. The row
        // requires the check to take only 0 to 9.
        QTest::newRow("full-width digits") << "elder_birth" << QStringLiteral("１５") << false;
        QTest::newRow("a minus sign") << "leave_refund_day" << "-3" << false;
        QTest::newRow("an exponent") << "area" << "1e3" << false;
        QTest::newRow("a fraction") << "building_area" << "1.5" << false;
        QTest::newRow("a thousands separator") << "fixed_property" << "1,000" << false;
        // Being built in does not make a parameter numeric: company_name has category 1 and still
        // takes any text.
        QTest::newRow("a text parameter takes any text") << "company_name" << "12a" << true;
        QTest::newRow("a user's parameter takes any text") << "r_note" << "12a" << true;
    }
    void pastedNumbersAreCheckedWhole()
    {
        QFETCH(QString, key);
        QFETCH(QString, pasted);
        QFETCH(bool, saved);
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        // Inserted for every data row, before the window opens, so that the r_note case finds its
        // parameter in the list.
        DM.insert("insert into dict_sysparam(name,value,remark,comment,cat_id) values('r_note','x','备注项','c',2)");
        const QString before = DM.scalar("select value from dict_sysparam where name=:n", {{":n", key}}).toString();
        auto *w = openMenuDialog<TFbaseparameter>(QStringLiteral("系统参数维护"));
        const int id = DM.scalar("select id from dict_sysparam where name=:n", {{":n", key}}).toInt();
        clickCell(w->q_parameters, w->rowOfId(id));
        // Makes sure that the row is current, so a refusal further down is about the value and not
        // about a missing selection.
        QCOMPARE(w->currentId(), id);
        // A filled-in explanation keeps the question about an empty one away, which would add a
        // box to the expected messages.
        w->Memo1->setPlainText(QStringLiteral("说明"));
        QGuiApplication::clipboard()->setText(pasted);
        w->edit2->selectAll();
        // Pasting takes the path of user input, where a validator or length limit would act;
        // setText() does not apply a validator.
        w->edit2->paste();
        // The text must arrive whole, which shows that the edit filters nothing and that the
        // decision is left to the save.
        QCOMPARE(w->edit2->text(), pasted);
        QVERIFY(click([&] { w->bt_modify->click(); }));
        const QString now = DM.scalar("select value from dict_sysparam where name=:n", {{":n", key}}).toString();
        // Counts the parameter entries alone, so a login entry does not disturb the expected 0 or
        // 1.
        const int logs = DM.scalar("select count(*) from sys_op_log where op_menu='系统参数'").toInt();
        if (saved) {
            QCOMPARE(log.texts(), QStringList{});
            QCOMPARE(now, pasted);
            QCOMPARE(logs, 1);
        } else {
            // The upper limit of 999999999 fits in a 32-bit int, whose largest value is
            // 2147483647.
            QCOMPARE(log.texts(), QStringList{QStringLiteral("值须为0到999999999之间的整数")});
            // The focus goes to the value field, where the user has to correct the number.
            QCOMPARE(w->focusWidget(), w->edit2);
            QCOMPARE(now, before);
            QCOMPARE(logs, 0);
        }
    }
};

ARDVALE_TEST_MAIN(TestSysParam)
#include "test_sysparam.moc"
