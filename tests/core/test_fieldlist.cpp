/*
 * Drives an entry dialog and its field list against the bed table, from typed text to stored row.
 * A test adds the rooms it needs, builds the form, fills the widgets and clicks the save button;
 * the click runs saveRecord(), which reads and checks the fields in the order they were added,
 * then calls checks() and persist(). Results are read back with SQL, and signal spies and a
 * message log show what the rest of the program and the operator were told. Later tests use a
 * FieldList without a dialog, for number and date conversion and for the grid it lays out.
 */
#include "TestSupport.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "ui/ChnCalendar.h"
#include "ui/DateWin.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

// An entry dialog made of nothing but its field list, over the bed table:
// the smallest window that shows what every entry dialog gets from the block.
class BedForm : public TEntryDialog
{
public:
    // The widgets are created by member initialisers, which run after the TEntryDialog base is
    // built, so `this` can already be their parent. As children they are deleted with the form.
    QLineEdit *code = new QLineEdit(this);
    QLineEdit *price = new QLineEdit(this);
    QComboBox *room = new QComboBox(this);
    QComboBox *state = new QComboBox(this);
    QPlainTextEdit *remark = new QPlainTextEdit(this);
    QPushButton *ok = new QPushButton(QStringLiteral("保存"), this);
    QPushButton *cancel = new QPushButton(QStringLiteral("退出"), this);
    // Counts the calls of checks(), so a test can prove that a bad field stopped the save before
    // the form's own checks began.
    int checksRun = 0;

    // Builds the form in the order its parts depend on each other: combo contents first, then the
    // field list, then the layout and the save connection.
    BedForm()
    {
        // The rooms are read once, here. A test must therefore add its room before it constructs
        // the form, or index 0 would choose nothing.
        Combos::fillFromQuery(room, "select id,code from dict_room order by id");
        state->addItems({QStringLiteral("空闲"), QStringLiteral("使用")});
        // Editable, so that text outside the list can be typed at all; the case of a typed state
        // not in the list depends on it.
        state->setEditable(true);
        fields().setTable("dict_bed");
        // The order of these calls is the order of the checks: code, price, room, state, remark.
        // The text after a label is the message for a missing value. The price has none and may
        // stay empty, but a price that is given must lie between 0 and 100000.
        fields()
            .add({code, "name", FieldKind::Text, QStringLiteral("床位编号"), QStringLiteral("床位编号不能为空")})
            .add({price, "price", FieldKind::Money, QStringLiteral("购置价"), {}, 0, 100000})
            .add({room, "room_id", FieldKind::ComboId, QStringLiteral("房间编号"), QStringLiteral("房间编号不能为空")})
            .add({state, "state", FieldKind::ComboText, QStringLiteral("当前状态")})
            .add({remark, "remark", FieldKind::Text, QStringLiteral("备注")});
        auto *l = new QVBoxLayout;
        // The casts give the braced list one element type; a range-for cannot deduce one from
        // pointers to different widget classes.
        for (QWidget *w : {static_cast<QWidget *>(code), static_cast<QWidget *>(price), static_cast<QWidget *>(room),
                           static_cast<QWidget *>(state), static_cast<QWidget *>(remark)})
            l->addWidget(w);
        // The last text is the one the save button shows in edit mode, in place of the one it was
        // created with; editLoadsAndUpdatesTheRow() compares it.
        layOut(l, ok, cancel, QStringLiteral("确定修改"));
        connect(ok, &QPushButton::clicked, this, &TEntryDialog::saveRecord);
    }

protected:
    // Passes the record id along, so one call serves both cases: with the id of a loaded row that
    // row is updated, and on a fresh form a new row is inserted.
    StoreResult persist(const ColumnValues &values) override { return RecordStore::save("dict_bed", recordId(), values); }

    // Accepts whatever has passed the field checks and leaves the values as they are; the count is
    // its whole purpose.
    bool checks(ColumnValues &) override
    {
        ++checksRun;
        return true;
    }
};

// The cell of a form that holds a field (alone, or with its unit), as
// row, column and columns spanned, and the text shown after the field in it.
struct Cell
{
    // Empty when the field is not in the grid; otherwise three numbers. {2, 1, 3} is row 2,
    // starting at column 1, across columns 1 to 3.
    QList<int> place;
    QString after;
};
// Walks the grid's items until one is the field itself or a nested layout that directly holds it.
// The second case is a field sharing its cell with a unit label, which the grid's own indexOf()
// would not find.
static Cell cellOf(QGridLayout *grid, QWidget *field)
{
    for (int i = 0; i < grid->count(); ++i) {
        QLayoutItem *item = grid->itemAt(i);
        QLayout *inner = item->layout();
        if (item->widget() != field && !(inner && inner->indexOf(field) >= 0))
            continue;
        int r, c, rows, cols;
        // Gives the position of the whole cell, so a field inside a nested layout reports that
        // layout's place. The row span is fetched because the call demands it, then dropped.
        grid->getItemPosition(i, &r, &c, &rows, &cols);
        QString after;
        // A nested layout with a single item has nothing after the field. With more, the item
        // following the field counts if it is a label.
        if (inner && inner->count() > 1)
            if (auto *l = qobject_cast<QLabel *>(inner->itemAt(inner->indexOf(field) + 1)->widget()))
                after = l->text();
        return {{r, c, cols}, after};
    }
    return {};
}

// The tests that touch the database open with a TestProgramDir, declared before the form so that
// it is destroyed after it.
class TestFieldList : public QObject
{
    Q_OBJECT

    static qint64 addRoom(const QString &code)
    {
        // Hands back the new row's id, which tests use to choose the room and to compare the
        // stored room_id.
        return DM.insert("insert into dict_room(code,zone_id,floor_cnt) values(:c,1,1)", {{":c", code}});
    }
    static int beds() { return DM.scalar("select count(*) from dict_bed").toInt(); }

private slots:
    // Qt Test runs this before every test function and data row. A test that stops halfway with a
    // throwing hook installed would otherwise make the inserts of the next one fail.
    void init() { DM.setStatementHook({}); }

    // The first field that fails gets its message and the focus; nothing is written.
    void checksInFieldOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("room");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus"); // 0 code, 1 price, 2 room, 3 state
        // Code, room and state are all wrong here, yet one message is expected: checking stops at
        // the first failure instead of collecting them.
        QTest::newRow("everything missing") << "" << "" << false << "" << "床位编号不能为空" << 0;
        // Three blanks count as missing, because the text is trimmed before it is tested.
        QTest::newRow("blank code") << "   " << "12" << true << "空闲" << "床位编号不能为空" << 0;
        // setText() stands for a paste: no key is pressed, so a filter on keystrokes cannot keep
        // the exponent out and the check at saving has to refuse it.
        QTest::newRow("pasted exponent") << "A1" << "1e999" << true << "空闲"
                                         << "购置价须为0到100000之间的金额（最多两位小数）" << 1;
        // The state is empty as well in this row and the next two, but the price comes earlier in
        // the list and its message wins.
        QTest::newRow("negative price") << "A1" << "-5" << true << "" << "购置价须为0到100000之间的金额（最多两位小数）" << 1;
        QTest::newRow("two points") << "A1" << "1.2.3" << true << "" << "购置价须为0到100000之间的金额（最多两位小数）" << 1;
        // One fen above the limit; the highest accepted price is 100000 itself.
        QTest::newRow("price too large") << "A1" << "100000.01" << true << "" << "购置价须为0到100000之间的金额（最多两位小数）" << 1;
        QTest::newRow("no room") << "A1" << "12" << false << "空闲" << "房间编号不能为空" << 2;
        QTest::newRow("typed state not in the list") << "A1" << "12" << true << "坏了" << "请从列表中选择当前状态" << 3;
    }
    void checksInFieldOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(bool, room);
        QFETCH(QString, state);
        QFETCH(QString, message);
        QFETCH(int, focus);
        TestProgramDir dir;
        addRoom("101");
        const int before = beds();
        MessageLog log;
        BedForm f;
        f.show();
        // Without an active window QApplication::focusWidget() is null, and the focus comparison
        // below could not succeed.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.code->setText(code);
        f.price->setText(price);
        // Index 0 is the room just added; -1 leaves the combo with no choice, which is how a
        // missing room looks to the field list.
        f.room->setCurrentIndex(room ? 0 : -1);
        f.state->setEditText(state);
        // click() reports true although the save was refused: bad input ends in a message, not in
        // an exception. failedWriteLeavesNothingAndCanBeRepeated() has the opposite case.
        QVERIFY(click([&] { f.ok->click(); }));
        QCOMPARE(log.texts(), QStringList{message});
        // Indexed by the focus column of the data, so the order must match the numbers given
        // there.
        QWidget *expected[] = {f.code, f.price, f.room, f.state};
        // Retries for a while, since the focus may arrive only after further events have been
        // handled.
        QTRY_COMPARE(QApplication::focusWidget(), expected[focus]);
        // Zero shows that the field checks come before checks(), which may therefore rely on
        // values that have already passed them.
        QCOMPARE(f.checksRun, 0);
        QCOMPARE(beds(), before);
        QVERIFY(f.isVisible());
    }

    // Follows one record through conversion, insert and announcement: trimmed text, an amount, a
    // combo's id and a combo's text each arrive in the form their column needs.
    void savesConvertedValuesAndTellsTheListsOnce()
    {
        TestProgramDir dir;
        const qint64 roomId = addRoom("101");
        MessageLog log;
        BedForm f;
        // Both spies are attached before the click, as a signal emitted earlier would not be
        // counted.
        QSignalSpy saved(&f, &TEntryDialog::saved);
        QSignalSpy heard(&DataBus::instance(), &DataBus::tableChanged);
        f.code->setText("  A1 ");
        f.price->setText("1500.5");
        Combos::selectId(f.room, roomId);
        f.state->setCurrentIndex(1);
        QVERIFY(click([&] { f.ok->click(); }));
        QCOMPARE(log.texts(), QStringList{});
        QCOMPARE(saved.count(), 1);
        // The signal's first argument is the id of the new row, used to read back exactly what was
        // written.
        const qint64 id = saved.at(0).at(0).toLongLong();
        const auto r = DM.rows("select name,price,room_id,state,remark from dict_bed where id=:id", {{":id", id}});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("A1"));
        QCOMPARE(r[0].value(1).toDouble(), 1500.5);
        QCOMPARE(r[0].value(2).toLongLong(), roomId);
        QCOMPARE(r[0].value(3).toString(), QStringLiteral("使用"));
        // The remark was never filled. The comparison holds for a null as well as an empty text,
        // since both read as an empty QString.
        QCOMPARE(r[0].value(4).toString(), QString());
        // One save makes one announcement, carrying the table's name; a second would make
        // listening windows reload twice.
        QCOMPARE(heard.count(), 1);
        QCOMPARE(heard.at(0).at(0).toString(), QStringLiteral("dict_bed"));

        // An empty money field is no value, not a zero.
        BedForm g;
        g.code->setText("A2");
        g.room->setCurrentIndex(0);
        QVERIFY(click([&] { g.ok->click(); }));
        QVERIFY(DM.scalar("select price from dict_bed where name='A2'").isNull());
    }

    void editLoadsAndUpdatesTheRow()
    {
        TestProgramDir dir;
        const qint64 roomId = addRoom("101");
        // Written by SQL, not through a form, so that loading is tested independently of saving.
        const qint64 id = DM.insert("insert into dict_bed(name,price,room_id,state) values('A1',19.99,:r,'空闲')", {{":r", roomId}});
        BedForm f;
        // The mode and the id come before loadRecord(), which needs the id to find its row.
        f.setMode(EntryMode::Edit);
        f.setRecordId(id);
        QVERIFY(f.loadRecord());
        QCOMPARE(f.ok->text(), QStringLiteral("确定修改"));
        QCOMPARE(f.code->text(), QStringLiteral("A1"));
        // The stored 19.99 must come back as the same two decimals, without the digits a
        // floating-point number could add.
        QCOMPARE(f.price->text(), QStringLiteral("19.99"));
        QCOMPARE(Combos::chosenId(f.room), roomId);
        QCOMPARE(f.state->currentText(), QStringLiteral("空闲"));
        f.price->setText("20");
        QVERIFY(click([&] { f.ok->click(); }));
        QCOMPARE(DM.scalar("select price from dict_bed where id=:id", {{":id", id}}).toDouble(), 20.0);
        // Still one row: saving a loaded record changes it and does not add a copy.
        QCOMPARE(DM.scalar("select count(*) from dict_bed").toInt(), 1);
    }

    // A room removed from the list since the bed was saved: the stored id is
    // kept while the operator chooses nothing else, so the save is not refused forever.
    void keepsAStoredIdTheListNoLongerOffers()
    {
        TestProgramDir dir;
        // No room has the id 4242, so the combo filled from dict_room cannot show it.
        const qint64 id = DM.insert("insert into dict_bed(name,room_id,state) values('A1',4242,'空闲')");
        addRoom("101");
        BedForm f;
        f.setMode(EntryMode::Edit);
        f.setRecordId(id);
        QVERIFY(f.loadRecord());
        // The list does offer room 101, yet nothing is selected. Falling back to the first entry
        // would silently move the bed to another room at the next save.
        QCOMPARE(f.room->currentIndex(), -1);
        // Changing another field shows that the save really wrote the row while room_id stayed
        // 4242.
        f.remark->setPlainText(QStringLiteral("靠窗"));
        MessageLog log;
        QVERIFY(click([&] { f.ok->click(); }));
        QCOMPARE(log.texts(), QStringList{});
        QCOMPARE(DM.scalar("select room_id from dict_bed where id=:id", {{":id", id}}).toLongLong(), 4242);
        QCOMPARE(DM.scalar("select remark from dict_bed where id=:id", {{":id", id}}).toString(), QStringLiteral("靠窗"));
    }

    // An update that matches no row raises no database error, so the missing row has to be noticed
    // and reported; otherwise the operator would believe the change was kept.
    void editOfARowGoneMeanwhileIsNoSuccess()
    {
        TestProgramDir dir;
        addRoom("101");
        const qint64 id = DM.insert("insert into dict_bed(name,room_id,state) values('A1',1,'空闲')");
        BedForm f;
        f.setMode(EntryMode::Edit);
        f.setRecordId(id);
        QVERIFY(f.loadRecord());
        f.room->setCurrentIndex(0);
        // The row vanishes between loading and saving, as if another user had deleted it while the
        // form was open.
        DM.execute("delete from dict_bed");
        QSignalSpy saved(&f, &TEntryDialog::saved);
        MessageLog log;
        f.show();
        QVERIFY(click([&] { f.ok->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("该记录已不存在，请刷新后重试")});
        QCOMPARE(saved.count(), 0);
        QVERIFY(f.isVisible());
        // The bed is not brought back either: a failed update must not turn into an insert.
        QCOMPARE(beds(), 0);
    }

    void failedWriteLeavesNothingAndCanBeRepeated()
    {
        TestProgramDir dir;
        addRoom("101");
        const int before = beds();
        BedForm f;
        f.show();
        f.code->setText("A1");
        f.room->setCurrentIndex(0);
        QSignalSpy heard(&DataBus::instance(), &DataBus::tableChanged);
        // Installed after addRoom(), whose own statement also begins with "insert" and would throw
        // here. The test is case-sensitive, so it catches lower-case statements.
        DM.setStatementHook([](const QString &sql) {
            if (sql.startsWith("insert"))
                throw DbError("disk I/O error");
        });
        MessageLog log;
        // False, because the DbError came out of the save. The form stays open with its contents,
        // ready for another try.
        QVERIFY(!click([&] { f.ok->click(); }));
        QCOMPARE(beds(), before);
        QCOMPARE(heard.count(), 0);
        QVERIFY(f.isVisible());
        // With the hook gone, the second click sends the same field contents again; nothing has to
        // be typed anew.
        DM.setStatementHook({});
        QVERIFY(click([&] { f.ok->click(); }));
        QCOMPARE(beds(), before + 1);
        // The spy has listened since before the first click, so a total of 1 means the failed
        // attempt announced nothing.
        QCOMPARE(heard.count(), 1);
    }

    void viewModeChangesNothing()
    {
        TestProgramDir dir;
        addRoom("101");
        const qint64 id = DM.insert("insert into dict_bed(name,room_id,state) values('A1',1,'空闲')");
        BedForm f;
        f.setMode(EntryMode::View);
        f.setRecordId(id);
        QVERIFY(f.loadRecord());
        QVERIFY(!f.ok->isVisible() || f.ok->isHidden());
        QVERIFY(f.code->isReadOnly());
        QVERIFY(!f.room->isEnabled());
        // Read-only stops typing but not setText(), so the form now holds a changed value that a
        // save would write.
        f.code->setText("B9");
        // Called directly, past the button: the refusal has to sit in saveRecord() itself and not
        // just in the button's state.
        QVERIFY(!f.saveRecord());
        QCOMPARE(DM.scalar("select name from dict_bed where id=:id", {{":id", id}}).toString(), QStringLiteral("A1"));
    }

    void wholeNumbersWithinTheirRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("in range") << "12" << true;
        QTest::newRow("lowest") << "1" << true;
        QTest::newRow("highest") << "200" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("past highest") << "201" << false;
        // Too large for 32 bits but not for 64; cut to a smaller integer type before the range
        // test, it could slip through as some other number.
        QTest::newRow("huge") << "99999999999999" << false;
        // With 23 digits this exceeds 64 bits too, so the conversion itself fails and must lead to
        // the same message.
        QTest::newRow("overflowing") << "99999999999999999999999" << false;
        QTest::newRow("decimal") << "1.5" << false;
        // Read as a floating-point number this would be 100 and within the range; the notation is
        // what is refused.
        QTest::newRow("exponent") << "1e2" << false;
        QTest::newRow("minus") << "-5" << false;
        QTest::newRow("full-width") << QStringLiteral("１２") << false;
    }
    void wholeNumbersWithinTheirRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        TestProgramDir dir;
        QLineEdit floors;
        FieldList list("dict_zone");
        // The final two numbers are the lowest and highest accepted values, both included, as the
        // rows for 1, 200, 0 and 201 show.
        list.add({&floors, "floor_cnt", FieldKind::Int, QStringLiteral("楼层数"), {}, 1, 200});
        floors.setText(typed);
        MessageLog log;
        ColumnValues v;
        QCOMPARE(list.read(&v), ok);
        if (ok) {
            QCOMPARE(v.value(0).second.toLongLong(), typed.toLongLong());
        } else {
            // Every refused text gives the same message, built from the label and the two limits,
            // whether it is no integer or one out of range.
            QCOMPARE(log.texts(), QStringList{QStringLiteral("楼层数须为1到200之间的整数")});
        }
    }

    void datesAreIsoTexts()
    {
        TestProgramDir dir;
        TChnCalendar day;
        QCheckBox flag;
        FieldList list("dict_zone");
        list.add({&day, "day", FieldKind::Date, QStringLiteral("日期"), QStringLiteral("请选择日期")})
            .add({&flag, "flag", FieldKind::Check, QStringLiteral("标记")});
        // A leap day whose month has one digit, so a missing zero in the text would show.
        day.setDateTime(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        flag.setChecked(true);
        ColumnValues v;
        QVERIFY(list.read(&v));
        // Values come out in the order of the add() calls: the date at 0, the check box at 1.
        QCOMPARE(v.value(0).second.toString(), QStringLiteral("2024-02-29"));
        QCOMPARE(v.value(1).second.toInt(), 1);
    }

    // A form of two columns in an order of its own (not the order of the
    // checks): each field at its place with its label before it and its unit
    // after it in its cell, a wide field on a row of its own across both
    // columns, and a field not named left out.
    void formPlacesFieldsSideBySide_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<int>>("place");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("after");
        // Each field takes two grid columns, label then field. The first pair uses columns 0 and
        // 1, the second 2 and 3, which is why the price below is at column 3.
        QTest::newRow("first of a row") << "code" << QList<int>{0, 1, 1} << "床位编号" << "";
        QTest::newRow("beside it, with its unit") << "price" << QList<int>{0, 3, 1} << "购置价" << "元";
        QTest::newRow("caption in place of the label") << "room" << QList<int>{1, 1, 1} << "房    间" << "";
        // The room is alone in row 1, as the wide remark cannot stand beside it. The remark takes
        // row 2 and spans columns 1 to 3, leaving column 0 for its label.
        QTest::newRow("wide: a row of its own") << "remark" << QList<int>{2, 1, 3} << "备注" << "";
        QTest::newRow("after the wide row") << "state" << QList<int>{3, 1, 1} << "当前状态" << "";
        QTest::newRow("not named") << "floor" << QList<int>{} << "" << "";
    }
    void formPlacesFieldsSideBySide()
    {
        QFETCH(QString, field);
        QFETCH(QList<int>, place);
        QFETCH(QString, label);
        QFETCH(QString, after);
        QWidget owner;
        auto *code = new QLineEdit(&owner), *price = new QLineEdit(&owner), *floor = new QLineEdit(&owner);
        auto *room = new QComboBox(&owner), *state = new QComboBox(&owner);
        auto *remark = new QPlainTextEdit(&owner);
        // Data rows exist before the widgets do, so they name a field by text and this table finds
        // the widget.
        const QHash<QString, QWidget *> named = {{"code", code}, {"price", price}, {"floor", floor},
                                                {"room", room},  {"state", state}, {"remark", remark}};
        FieldList list("dict_bed");
        list.add({code, "name", FieldKind::Text, QStringLiteral("床位编号")})
            .add({.widget = remark, .column = "remark", .kind = FieldKind::Text, .label = "备注", .wide = true})
            .add({.widget = price, .column = "price", .kind = FieldKind::Money, .label = "购置价", .unit = "元"})
            .add({.widget = room, .column = "room_id", .kind = FieldKind::ComboId, .label = "房间", .caption = "房    间"})
            .add({floor, "floor", FieldKind::Int, QStringLiteral("楼层")})
            .add({state, "state", FieldKind::ComboText, QStringLiteral("当前状态")});
        // This list sets the order on the form, while the add() calls set the order of checks;
        // remark is second there and fourth here. The floor is in the list of fields but not named
        // here.
        QGridLayout *grid = list.form(&owner, 2, {code, price, room, remark, state});
        owner.setLayout(grid);

        const Cell cell = cellOf(grid, named.value(field));
        QCOMPARE(cell.place, place);
        // A field left out has no label cell to look at, and indexing the empty list below would
        // fail.
        if (place.isEmpty())
            return;
        // The label stands in the column directly left of the field, also for a wide one.
        QLayoutItem *before = grid->itemAtPosition(place[0], place[1] - 1);
        auto *caption = before ? qobject_cast<QLabel *>(before->widget()) : nullptr;
        QVERIFY(caption);
        QCOMPARE(caption->text(), label);
        QCOMPARE(cell.after, after);
    }

    // What a form does beyond placing: the fields of a row share the width,
    // the label of a text box of several lines stands at its top, and a number
    // field laid out in a part of the form still takes digits only.
    void formSharesWidthTopsTallLabelsAndFiltersNumbers()
    {
        QWidget owner;
        auto *code = new QLineEdit(&owner), *price = new QLineEdit(&owner), *name = new QLineEdit(&owner);
        auto *remark = new QPlainTextEdit(&owner);
        FieldList list("dict_bed");
        list.add({name, "name", FieldKind::Text, QStringLiteral("名称")})
            .add({code, "code", FieldKind::Text, QStringLiteral("编号")})
            .add({.widget = price, .column = "price", .kind = FieldKind::Money, .label = "购置价格（元）"})
            .add({remark, "remark", FieldKind::Text, QStringLiteral("备注")});
        QGridLayout *grid = list.form(&owner, 2, {code, price, remark});
        owner.setLayout(grid);
        owner.resize(800, 300);
        owner.show();
        // Widths are settled when the window is laid out, so comparing them earlier would compare
        // defaults.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // The two labels differ much in length; equal widths show that the longer one does not
        // take room from its own field alone.
        QCOMPARE(code->width(), price->width());
        QCOMPARE(grid->indexOf(name), -1);

        auto labelOf = [grid](QWidget *field) {
            const QList<int> at = cellOf(grid, field).place;
            return grid->itemAtPosition(at.value(0), at.value(1) - 1);
        };
        // The mask drops the horizontal flags, so the label may be aligned left or right without
        // affecting this.
        QCOMPARE(labelOf(remark)->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
        // No vertical flag at all means the grid centres the label beside a one-line field.
        QCOMPARE(labelOf(code)->alignment() & Qt::AlignVertical_Mask, Qt::Alignment());

        // The counter is shared by the whole process, so the test compares the difference and not
        // the total.
        const int beeps = NumberKeys::beeps();
        // The letter is dropped with one beep and the remaining keys give 12.5.
        QTest::keyClicks(price, QStringLiteral("1a2.5"));
        QCOMPARE(price->text(), QStringLiteral("12.5"));
        QCOMPARE(NumberKeys::beeps(), beeps + 1);
        // A text field in the same form still takes letters, so the filter depends on the field's
        // kind.
        QTest::keyClicks(code, QStringLiteral("A1"));
        QCOMPARE(code->text(), QStringLiteral("A1"));
    }
};

// The moc output is included after this because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
ARDVALE_TEST_MAIN(TestFieldList)
#include "test_fieldlist.moc"
