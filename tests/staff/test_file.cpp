// The staff list and its entry dialog: columns shown by name, every search
// case, the checks in order with their page and focus, key filters, the
// three modes, the delete question, and the read-only opening that changes nothing.
#include "StaffTestUtil.h"
#include "WindowLooks.h"
#include "core/Clock.h"
#include "core/DataBus.h"
#include "core/Messages.h"
#include "staff/AddPeople.h"
#include "staff/People.h"
#include "staff/StaffStore.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Fills every input of a new employee so that each check passes.
void fillValid(TFaddpeople *d)
{
    d->e_fileno->setText("N09");
    // The spaces around the name here, and around the remark further down, are deliberate. The add
    // test expects both stored trimmed, while the failed-save test expects the edit to keep them,
    // so trimming has to act on the value being written and not on the input.
    d->e_name->setText(" 孙丽 ");
    d->rb_female->setChecked(true);
    d->dt_birth->setDate(QDate(1988, 4, 19));
    // Nation, education, native place and certificate are set as plain text because their columns
    // hold the text itself. Health, political status, department and position go through selectId,
    // because those columns hold a dictionary id.
    d->cb_nation->setEditText("汉族");
    d->e_height->setText("163");
    d->e_weight->clear();
    Combos::selectId(d->cb_health, dictId("health", "良好"));
    // Marriage and category are stored as the position in their list. "已婚" is the second item, so
    // the tests expect marriage = 1, and "医护人员" likewise gives tend_flag = 1.
    d->cb_marriage->setCurrentIndex(d->cb_marriage->findText("已婚"));
    Combos::selectId(d->cb_political, dictId("politicalstatus", "中共党员"));
    d->e_idno->setText("120103198804190020");
    d->e_tel->setText("13801234508");
    d->cb_edu->setEditText("本科");
    d->e_specialty->setText("护理");
    d->cb_native->setEditText("天津市");
    d->e_domicile->setText("天津市河西区");
    d->e_addr->setText("朝阳区芍药居2号");
    d->cb_category->setCurrentIndex(d->cb_category->findText("医护人员"));
    Combos::selectId(d->cb_dept, dictId("dept", "医务室"));
    Combos::selectId(d->cb_pos, dictId("pos", "护士"));
    d->cb_certif->setEditText("护士执业证书");
    // Index 0 is "正式", whereas a new record starts on "试用". A stored 0 therefore proves that the
    // choice was written and not the default. The entry date on the next line differs from its
    // default for the same purpose.
    d->cb_state->setCurrentIndex(0);
    d->dt_entry->setDate(QDate(2026, 12, 1));
    d->e_computer->setText("熟练");
    d->e_card->setText("K2009");
    d->m_remark->setPlainText(" 夜班 ");
}

// Reads the row straight from the table, so the tests compare what was stored and not what a
// window shows. With no matching row, value(0) yields an empty record, which the delete test
// relies on to prove that the row is gone.
QSqlRecord employee(qint64 id)
{
    return DM.rows("select * from emp_base_info where id=:id", {{":id", id}}).value(0);
}
}

class TestStaffFile : public HomeTest
{
    Q_OBJECT
public:
    // The fixed time turns the default dates into constants: the entry date starts at 2026-12-17,
    // and the birth date 25 years earlier at 2001-12-17. A change of this moment has to be carried
    // into the expected dates below.
    TestStaffFile() : HomeTest({.now = QDateTime(QDate(2026, 12, 17), QTime(9, 0)), .operatorIn = false, .freshStaffList = true}) {}

private slots:
    void listShowsCodedColumnsByName()
    {
        // Locals are destroyed in reverse order, so the window and the staff rows go before the
        // program directory that was set up ahead of them. The other tests keep the same order.
        TestProgramDir dir;
        Staff s;
        TFpeople w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("人事管理"));
        QCOMPARE(w.toolCaptions(), (QStringList{"增加", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QCOMPARE(w.toolAction(ListTool::Add)->toolTip(), QStringLiteral("增加员工资料"));
        QCOMPARE(w.toolAction(ListTool::Modify)->toolTip(), QStringLiteral("修改员工资料"));
        QStringList menu;
        for (QAction *a : w.gridMenu()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"增加", "修改", "删除", "刷新"}));
        emit w.grid()->view()->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(w.gridMenu()->isVisible());
        // The menu opened by the emitted signal is a popup and would go on taking mouse and
        // keyboard input, so it is closed before the grid is examined.
        w.gridMenu()->hide();
        QCOMPARE(w.statusCaption(), QStringLiteral("操作结果："));

        ListGrid *g = w.grid();
        QStringList titles = visibleTitles(g);
        const QStringList expected{"档案编号", "卡号", "姓名", "性别", "员工类别", "所在部门", "电话", "职位", "入职日期",
                                   "出生日期", "身份证号", "身高", "婚姻状况", "政治面貌", "现住地址", "户口所在地", "籍贯",
                                   "民族", "健康状况", "执业证书", "学历", "专业", "计算机水平", "入职状态", "体重", "备注"};
        QCOMPARE(titles, expected);
        // The search offers the same 26 titles, each carrying its field.
        QCOMPARE(comboTexts(w.cb_field), expected);
        // The item data is the column name behind the title, which is what a search needs. The
        // position is looked up from the expected list, so the check still holds when columns are
        // reordered together with that list.
        QCOMPARE(w.cb_field->itemData(expected.indexOf("入职状态")).toString(), QStringLiteral("state"));
        QCOMPARE(w.cb_field->currentIndex(), -1);

        QCOMPARE(g->rowCount(), 5); // every state, the departed included
        // The row is looked up by id once, and the same number is used again after the refresh
        // further down. That works as long as changing marriage and tend_flag does not move the
        // record within the list.
        const int r = rowOfId(g, s.trainee);
        auto shown = [&](const char *field) { return g->text(r, g->columnOf(field)); };
        QCOMPARE(shown("gender"), QStringLiteral("男"));
        QCOMPARE(shown("tend_flag"), QStringLiteral("护理人员"));
        QCOMPARE(shown("dept"), QStringLiteral("护理部"));
        QCOMPARE(shown("pos"), QStringLiteral("护理员"));
        QCOMPARE(shown("marriage"), QStringLiteral("未婚"));
        QCOMPARE(shown("political_status"), QStringLiteral("群众"));
        QCOMPARE(shown("health"), QStringLiteral("健康"));
        QCOMPARE(shown("state"), QStringLiteral("试用"));
        QCOMPARE(g->text(rowOfId(g, s.left), g->columnOf("state")), QStringLiteral("离职"));
        QCOMPARE(g->text(rowOfId(g, s.doctor), g->columnOf("gender")), QStringLiteral("女"));
        // Even records are shaded.
        QCOMPARE(g->rowColour(0), QColor());
        // Rows count from 0, so index 1 is the second record and carries the shade. Row 0 returns
        // an invalid QColor, meaning that it has no colour of its own.
        QCOMPARE(g->rowColour(1), QColor(0xAC, 0xFD, 0xEB));
        // Not chosen (-1) shows nothing.
        DM.execute("update emp_base_info set marriage=-1,tend_flag=-1 where id=:id", {{":id", s.trainee}});
        // The update went to the table behind the window's back, so the list is read again before
        // the two cells are compared.
        click([&] { w.refresh(); });
        QCOMPARE(shown("marriage"), QString());
        QCOMPARE(shown("tend_flag"), QString());
    }

    void choosingAFieldFillsItsValueList_data()
    {
        // firstItems is compared as the beginning of the offered list, so a dictionary may hold
        // further entries without breaking a row. An empty firstItems proves nothing by itself;
        // the test body has separate checks for those titles.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("firstItems");
        QTest::addColumn<bool>("datePicker");
        QTest::addColumn<QDate>("pickerDate");
        QTest::newRow("性别") << "性别" << QStringList{"男", "女"} << false << QDate();
        QTest::newRow("员工类别") << "员工类别" << QStringList{"行政人员", "医护人员", "护理人员", "其他"} << false << QDate();
        QTest::newRow("婚姻状况") << "婚姻状况" << QStringList{"未婚", "已婚", "离异", "丧偶"} << false << QDate();
        QTest::newRow("入职状态") << "入职状态" << QStringList{"正式", "试用", "离职"} << false << QDate();
        QTest::newRow("所在部门") << "所在部门" << QStringList{"院办公室", "护理部", "医务室"} << false << QDate();
        QTest::newRow("职位") << "职位" << QStringList{"院长", "副院长"} << false << QDate();
        QTest::newRow("政治面貌") << "政治面貌" << QStringList{"中共党员"} << false << QDate();
        QTest::newRow("健康状况") << "健康状况" << QStringList{"健康", "良好", "一般", "较差"} << false << QDate();
        QTest::newRow("学历") << "学历" << QStringList{} << false << QDate();
        QTest::newRow("执业证书") << "执业证书" << QStringList{"执业医师资格证书"} << false << QDate();
        QTest::newRow("籍贯") << "籍贯" << QStringList{"北京市", "天津市"} << false << QDate();
        QTest::newRow("民族") << "民族" << QStringList{"汉族", "蒙古族"} << false << QDate();
        QTest::newRow("姓名 free text") << "姓名" << QStringList{} << false << QDate();
        QTest::newRow("入职日期 today") << "入职日期" << QStringList{} << true << QDate(2026, 12, 17);
        // Counted from the fixed clock: 2026 less 25 years gives 2001, with month and day
        // unchanged.
        QTest::newRow("出生日期 25 years back") << "出生日期" << QStringList{} << true << QDate(2001, 12, 17);
    }
    void choosingAFieldFillsItsValueList()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, firstItems);
        QFETCH(bool, datePicker);
        QFETCH(QDate, pickerDate);
        TestProgramDir dir;
        TFpeople w;
        w.show();
        // A value typed for another field is cleared by the choice.
        click([&] { w.fieldChosen(w.cb_field->findText("姓名")); });
        // Leaves text behind under another field, so that the check below can tell a cleared value
        // from one that was empty all along. In the row for "姓名" the same field is simply chosen
        // twice, and the text has to go all the same.
        w.cb_value->setEditText("旧值");
        click([&] { w.fieldChosen(w.cb_field->findText(title)); });
        QCOMPARE(w.cb_value->currentText(), QString());
        // Exactly one of the two value inputs is on show at a time. isVisible() is true only when
        // the parents are shown as well, which is why the window is shown first.
        QCOMPARE(w.cb_value->isVisible(), !datePicker);
        QCOMPARE(w.dt_value->isVisible(), datePicker);
        if (datePicker) {
            QCOMPARE(w.dt_value->date(), pickerDate);
            QCOMPARE(w.dt_value->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        }
        const QStringList items = comboTexts(w.cb_value);
        // mid() returns fewer items when the list is too short, so a missing entry fails the
        // comparison instead of reading past the end.
        QCOMPARE(items.mid(0, firstItems.size()), firstItems);
        // Where "本科" stands among the education items is left open, so the row for this title
        // checks that it is present and not its position.
        if (title == "学历")
            QVERIFY(items.contains("本科"));
        if (title == "姓名 free text" || title == "姓名" || datePicker)
            QVERIFY(items.isEmpty());
    }

    void search_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("value"); // typed into 值, or a date for the picker
        QTest::addColumn<QStringList>("files");
        // The file numbers of the five staff rows in ascending order. The test sorts the column
        // before comparing, so these rows say which records are found and nothing about their
        // order on screen.
        const QStringList all{"C01", "D01", "N01", "N02", "X01"};
        // Without a field the value has no effect: "女" would leave three rows, yet all five are
        // expected.
        QTest::newRow("no field: everyone") << "" << "女" << all;
        QTest::newRow("性别 女") << "性别" << "女" << QStringList{"D01", "N01", "N02"};
        QTest::newRow("性别 男") << "性别" << "男" << QStringList{"C01", "X01"};
        // For a coded field, text that matches no item switches the filter off and does not search
        // for nothing. "女士" therefore finds everyone, and so does the unknown department below.
        // Contrast "较差", a real item that no employee has, which finds no one.
        QTest::newRow("性别 typed text no item: everyone") << "性别" << "女士" << all;
        QTest::newRow("姓名 part of a name") << "姓名" << "秀" << QStringList{"N01"};
        QTest::newRow("姓名 empty value: everyone") << "姓名" << "" << all;
        // Free text in a name search is used exactly as typed, so the leading space prevents a
        // match. Education behaves differently: its row further down types spaces on both sides
        // and still finds two people.
        QTest::newRow("姓名 as typed, not trimmed") << "姓名" << " 陈静" << QStringList{};
        // As a LIKE wildcard the percent sign would match every name. The expected empty result
        // shows that it is searched for as a character.
        QTest::newRow("姓名 percent sign is literal") << "姓名" << "%" << QStringList{};
        QTest::newRow("电话 part") << "电话" << "1390" << QStringList{"C01", "X01"};
        QTest::newRow("档案编号 part") << "档案编号" << "N0" << QStringList{"N01", "N02"};
        QTest::newRow("所在部门 by name") << "所在部门" << "医务室" << QStringList{"D01", "N02"};
        QTest::newRow("所在部门 unknown: everyone") << "所在部门" << "药房" << all;
        QTest::newRow("职位") << "职位" << "护士长" << QStringList{"N01"};
        QTest::newRow("入职状态 离职") << "入职状态" << "离职" << QStringList{"X01"};
        QTest::newRow("入职状态 试用") << "入职状态" << "试用" << QStringList{"C01"};
        QTest::newRow("员工类别 医护人员") << "员工类别" << "医护人员" << QStringList{"D01", "N01", "N02"};
        QTest::newRow("婚姻状况 未婚") << "婚姻状况" << "未婚" << QStringList{"C01", "N02"};
        QTest::newRow("政治面貌 群众") << "政治面貌" << "群众" << all;
        QTest::newRow("健康状况 较差") << "健康状况" << "较差" << QStringList{};
        QTest::newRow("学历 trimmed") << "学历" << " 本科 " << QStringList{"D01", "X01"};
        // Education matches on part of the text, so one character finds three people. The dates
        // below match in full: a day after the stored birth date already finds no one.
        QTest::newRow("学历 contains") << "学历" << "专" << QStringList{"C01", "N01", "N02"};
        QTest::newRow("出生日期 the whole date") << "出生日期" << "1985-01-08" << QStringList{"N01"};
        QTest::newRow("出生日期 no range") << "出生日期" << "1985-01-09" << QStringList{};
        QTest::newRow("入职日期") << "入职日期" << "2026-11-02" << QStringList{"C01"};
    }
    void search()
    {
        QFETCH(QString, title);
        QFETCH(QString, value);
        QFETCH(QStringList, files);
        TestProgramDir dir;
        Staff s;
        TFpeople w;
        w.show();
        if (!title.isEmpty())
            click([&] { w.fieldChosen(w.cb_field->findText(title)); });
        // Which input is visible after the field was chosen decides how the value is entered, as
        // it would for an operator. The data rows therefore need no flag for dates.
        if (w.dt_value->isVisible()) {
            w.dt_value->setDate(QDate::fromString(value, "yyyy-MM-dd"));
        } else {
            // A value found in the list is picked as an item, anything else is typed. "女" takes
            // the first path and "女士" the second, so both ways of entering a value are covered by
            // the same rows.
            const int i = w.cb_value->findText(value);
            if (i >= 0)
                w.cb_value->setCurrentIndex(i);
            else
                w.cb_value->setEditText(value);
        }
        click([&] { w.sb_find->click(); });
        // The statement check after this one excepts empty values because contains() is true for
        // an empty string whatever the statement holds.
        QCOMPARE(sortedColumn(w.grid(), "file_no"), files);
        // Values are parameters, never part of the statement.
        QVERIFY(!w.grid()->statement().contains(value) || value.isEmpty());
    }

    void emptyValueWithAListSwitchesTheFilterOff()
    {
        TestProgramDir dir;
        Staff s;
        TFpeople w;
        w.show();
        click([&] { w.fieldChosen(w.cb_field->findText("性别")); });
        // Item 1 is "女", held by D01, N01 and N02, hence the three rows expected after the search.
        w.cb_value->setCurrentIndex(1);
        click([&] { w.find(); });
        QCOMPARE(w.grid()->rowCount(), 3);
        // In an editable combo box this replaces the text but leaves the current index at 1. The
        // search has to go by the text: by the index it would still find the three women and not
        // all five people.
        w.cb_value->setEditText(QString());
        click([&] { w.find(); });
        QCOMPARE(w.grid()->rowCount(), 5);
        // "刷新" keeps the filter.
        click([&] { w.fieldChosen(w.cb_field->findText("性别")); });
        w.cb_value->setCurrentIndex(0);
        click([&] { w.find(); });
        addEmployee({"C02", "刘小燕", 1});
        // One new woman and one new man are added while the list is filtered to "男". The refresh
        // has to bring in C03 and leave C02 out, which tells a kept filter from both a dropped one
        // and a list that was not read again.
        addEmployee({"C03", "周强", 0});
        click([&] { w.refresh(); });
        QCOMPARE(sortedColumn(w.grid(), "file_no"), (QStringList{"C01", "C03", "X01"}));
    }

    void addingAnEmployee()
    {
        TestProgramDir dir;
        MessageLog log;
        TFpeople w;
        w.show();
        qint64 savedId = 0;
        // The steps for the dialog have to be in place before addRecord is called, because they
        // run while the dialog is open and the call returns after it has closed. The same order
        // applies wherever whenModal is used.
        whenModal<TFaddpeople>([&](TFaddpeople *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("添加员工"));
            QCOMPARE(d->sb_ok->text(), QStringLiteral("确定添加"));
            QCOMPARE(d->sb_cancel->text(), QStringLiteral("取消退出"));
            QCOMPARE(d->pages->tabText(0), QStringLiteral("基本资料"));
            QCOMPARE(d->pages->tabText(1), QStringLiteral("职位相关"));
            QCOMPARE(d->pages->currentIndex(), 0);
            // Defaults.
            QVERIFY(d->rb_male->isChecked());
            QCOMPARE(d->dt_birth->date(), QDate(2001, 12, 17));
            QCOMPARE(d->dt_entry->date(), QDate(2026, 12, 17));
            QCOMPARE(d->cb_state->currentText(), QStringLiteral("试用"));
            QVERIFY(d->cb_dept->isEnabled());
            QVERIFY(d->cb_pos->isEnabled());
            QCOMPARE(comboTexts(d->cb_marriage), (QStringList{"未婚", "已婚", "离异", "丧偶"}));
            QCOMPARE(comboTexts(d->cb_category), (QStringList{"行政人员", "医护人员", "护理人员", "其他"}));
            QCOMPARE(comboTexts(d->cb_health), (QStringList{"健康", "良好", "一般", "较差"}));
            // The item data of a dictionary list is the dictionary id, which is what the record
            // stores. Sorting or extending such a list does not change what existing records mean,
            // unlike the lists stored by position.
            QCOMPARE(d->cb_health->itemData(1).toLongLong(), dictId("health", "良好"));
            QCOMPARE(d->cb_dept->itemData(2).toLongLong(), dictId("dept", "医务室"));
            QVERIFY(d->cb_edu->isEditable());
            QVERIFY(!d->cb_dept->isEditable());
            QVERIFY(!d->cb_political->isEditable());
            fillValid(d);
            // The id of the new row is known only through this signal, so it is connected before
            // the confirm button is pressed. The connection ends with the dialog, while savedId
            // belongs to the test and is read afterwards.
            connect(d, &TEntryDialog::saved, [&](qint64 id) { savedId = id; });
            d->sb_ok->click();
            QVERIFY(!d->isVisible());
        });
        click([&] { w.addRecord(); });
        QVERIFY(savedId > 0);
        QCOMPARE(log.boxes.size(), 0);
        const QSqlRecord r = employee(savedId);
        QCOMPARE(r.value("file_no").toString(), QStringLiteral("N09"));
        QCOMPARE(r.value("name").toString(), QStringLiteral("孙丽"));
        // In these columns the number is a position in a fixed list: gender 1 is female, marriage
        // 1 is "已婚", tend_flag 1 is "医护人员" and state 0 is "正式". Reordering one of those lists
        // would change the meaning of stored records.
        QCOMPARE(r.value("gender").toInt(), 1);
        QCOMPARE(r.value("birth_date").toString(), QStringLiteral("1988-04-19"));
        QCOMPARE(r.value("entry_date").toString(), QStringLiteral("2026-12-01"));
        QCOMPARE(r.value("nation").toString(), QStringLiteral("汉族"));
        QCOMPARE(r.value("height").toInt(), 163);
        // An empty weight is stored as NULL and not as 0, so an unknown weight stays distinct from
        // a number.
        QVERIFY(r.value("weight").isNull());
        QCOMPARE(r.value("marriage").toInt(), 1);
        QCOMPARE(r.value("political_status").toLongLong(), dictId("politicalstatus", "中共党员"));
        QCOMPARE(r.value("health").toLongLong(), dictId("health", "良好"));
        QCOMPARE(r.value("dept").toLongLong(), dictId("dept", "医务室"));
        QCOMPARE(r.value("pos").toLongLong(), dictId("pos", "护士"));
        QCOMPARE(r.value("tend_flag").toInt(), 1);
        QCOMPARE(r.value("state").toInt(), 0);
        QCOMPARE(r.value("edu").toString(), QStringLiteral("本科"));
        QCOMPARE(r.value("native_place").toString(), QStringLiteral("天津市"));
        QCOMPARE(r.value("tech_title").toString(), QStringLiteral("护士执业证书"));
        QCOMPARE(r.value("card_no").toString(), QStringLiteral("K2009"));
        QCOMPARE(r.value("remark").toString(), QStringLiteral("夜班"));
        QCOMPARE(r.value("computer_literacy").toString(), QStringLiteral("熟练"));
        // No operator-log row for the staff file.
        QCOMPARE(DM.scalar("select count(*) from sys_op_log").toInt(), 0);
        // The list shows the new row at once.
        QCOMPARE(rowOfId(w.grid(), savedId) >= 0, true);
        // "取消退出" saves nothing.
        whenModal([&](QWidget *m) {
            auto *d = qobject_cast<TFaddpeople *>(m);
            // Every input is valid here, so the only thing that can keep the record from being
            // saved is the cancel button. The count stays at the one row added before.
            fillValid(d);
            d->sb_cancel->click();
        });
        click([&] { w.addRecord(); });
        QCOMPARE(DM.scalar("select count(*) from emp_base_info").toInt(), 1);
    }

    void emptyHeightAndWeightAreNull_typedTextsOffTheListStoreNotChosen()
    {
        TestProgramDir dir;
        MessageLog log;
        TFaddpeople d;
        QVERIFY(d.openRecord(EntryMode::Add, 0));
        fillValid(&d);
        // Spaces alone count as empty and are stored as NULL, just like the cleared weight.
        d.e_height->setText("  ");
        // fillValid left this box on item 1, and typing does not move the index. Storing the index
        // would write 1 for "已婚"; the expected -1 shows that the typed text is looked up in the
        // list when saving.
        d.cb_marriage->setEditText("再婚");    // no item: -1
        d.cb_category->setEditText("护工");    // no item: -1
        d.cb_edu->setEditText("研究生");        // a name off the list is kept as text
        d.cb_certif->setEditText(" 无证 ");
        qint64 id = 0;
        connect(&d, &TEntryDialog::saved, [&](qint64 i) { id = i; });
        // A failed check inside a lambda leaves the lambda alone, and the lines after the call
        // still run. The comparisons below can then report follow-on failures, so the first
        // message is the one to read.
        click([&] { QVERIFY(d.saveRecord()); });
        // Joining the texts puts any unexpected message into the failure output, which the box
        // count further down would not do.
        QCOMPARE(log.texts().join("/"), QString());
        const QSqlRecord r = employee(id);
        QVERIFY(r.value("height").isNull());
        QVERIFY(r.value("weight").isNull());
        QCOMPARE(r.value("marriage").toInt(), -1);
        QCOMPARE(r.value("tend_flag").toInt(), -1);
        QCOMPARE(r.value("edu").toString(), QStringLiteral("研究生"));
        QCOMPARE(r.value("tech_title").toString(), QStringLiteral("无证"));
        QCOMPARE(log.boxes.size(), 0);
    }

    void checksInOrder_data()
    {
        QTest::addColumn<QStringList>("emptied"); // inputs left empty
        QTest::addColumn<QString>("message");
        // File number and name lie outside the two pages, so a failure there has no page to bring
        // forward and is marked -1.
        QTest::addColumn<int>("page");            // the page shown after the box; -1: the top
        QTest::addColumn<QString>("focus");
        QTest::newRow("file number") << QStringList{"file_no"} << "请输入档案编号" << -1 << "file_no";
        // All seven inputs fail at once and the first one is reported. Together with the paired
        // rows below this fixes the order: file number, name, health, birth date, political
        // status, department, position.
        QTest::newRow("file number before all") << QStringList{"file_no", "name", "health", "birth", "political", "dept", "pos"}
                                                 << "请输入档案编号" << -1 << "file_no";
        QTest::newRow("name, spaces only") << QStringList{"name"} << "请输入名字" << -1 << "name";
        QTest::newRow("health") << QStringList{"health"} << "请选择健康状况" << 0 << "health";
        QTest::newRow("health before birth date") << QStringList{"health", "birth"} << "请选择健康状况" << 0 << "health";
        QTest::newRow("birth date") << QStringList{"birth"} << "请输入出生日期" << 0 << "birth";
        QTest::newRow("birth date before political") << QStringList{"birth", "political", "dept"} << "请输入出生日期" << 0 << "birth";
        QTest::newRow("political status") << QStringList{"political"} << "请选择政治面貌!" << 0 << "political";
        QTest::newRow("political before department") << QStringList{"political", "dept", "pos"} << "请选择政治面貌!" << 0 << "political";
        QTest::newRow("department") << QStringList{"dept"} << "请选择部门!" << 1 << "dept";
        QTest::newRow("department before position") << QStringList{"dept", "pos"} << "请选择部门!" << 1 << "dept";
        QTest::newRow("position") << QStringList{"pos"} << "请选择职位!" << 1 << "pos";
        QTest::newRow("pasted height that is no number") << QStringList{"height"} << "身高须为0到300之间的整数" << 0 << "height";
    }
    void checksInOrder()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, message);
        QFETCH(int, page);
        QFETCH(QString, focus);
        TestProgramDir dir;
        MessageLog log;
        TFpeople list;
        list.show();
        whenModal([&](QWidget *m) {
            auto *d = qobject_cast<TFaddpeople *>(m);
            fillValid(d);
            // Translates the names used in the data rows into widgets for the focus check. A name
            // missing here would give a null pointer, so a new input has to be added both here and
            // to the chain below.
            const QHash<QString, QWidget *> inputs{{"file_no", d->e_fileno}, {"name", d->e_name},
                                                    {"health", d->cb_health}, {"birth", d->dt_birth},
                                                    {"political", d->cb_political}, {"dept", d->cb_dept},
                                                    {"pos", d->cb_pos}, {"height", d->e_height}};
            // Each input is emptied in the way its type allows: the name gets spaces, lists go to
            // index -1, and the birth date is set to its minimum, which counts as no date. The
            // height is instead given text that contains a letter.
            for (const QString &e : emptied) {
                if (e == "file_no")
                    d->e_fileno->clear();
                else if (e == "name")
                    d->e_name->setText("   ");
                else if (e == "health")
                    d->cb_health->setCurrentIndex(-1);
                else if (e == "birth")
                    d->dt_birth->setDate(d->dt_birth->minimumDate());
                else if (e == "political")
                    d->cb_political->setCurrentIndex(-1);
                else if (e == "dept")
                    d->cb_dept->setCurrentIndex(-1);
                else if (e == "pos")
                    d->cb_pos->setCurrentIndex(-1);
                else if (e == "height")
                    d->e_height->setText("17O"); // pasted: the key filter never saw it
            }
            // The operator stands on the other page than the failing input's.
            d->pages->setCurrentIndex(page == 0 ? 1 : 0);
            // For a page 0 failure the dialog starts on page 1, so the check has to switch back.
            // For page 1 or -1 it starts on page 0; with -1 the page noted here must still be
            // showing afterwards.
            const int before = d->pages->currentIndex();
            d->sb_ok->click();
            // Exactly one message is expected even when several inputs fail, so the checks stop at
            // the first.
            QCOMPARE(log.texts(), QStringList{message});
            QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
            QCOMPARE(log.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(d->pages->currentIndex(), page < 0 ? before : page);
            // focusWidget() of the dialog names the input that holds or would get the focus inside
            // it. Unlike hasFocus(), it does not depend on the window being the active one on the
            // desktop.
            QCOMPARE(d->focusWidget(), inputs.value(focus));
            QVERIFY(d->isVisible()); // the dialog stays open with what was typed
            // The refused save leaves the dialog open, so it has to be closed here for addRecord
            // to return.
            d->sb_cancel->click();
        });
        click([&] { list.addRecord(); });
        QCOMPARE(DM.scalar("select count(*) from emp_base_info").toInt(), 0);
    }

    void numberKeysTakeDigitsAndBackspaceOnly()
    {
        TestProgramDir dir;
        TFaddpeople d;
        d.openRecord(EntryMode::Add, 0);
        d.show();
        for (QLineEdit *e : {d.e_height, d.e_weight}) {
            // The counter keeps running over both edits, so each one is measured from its own
            // starting value.
            const int beeps = NumberKeys::beeps();
            QTest::keyClicks(e, "1a7.5-x");
            QCOMPARE(e->text(), QStringLiteral("175"));
            // Of the seven keys in "1a7.5-x", the digits 1, 7 and 5 pass, while a, the point, the
            // minus and x are refused with one beep each, which makes four.
            QCOMPARE(NumberKeys::beeps(), beeps + 4);
            QTest::keyClick(e, Qt::Key_Backspace);
            QCOMPARE(e->text(), QStringLiteral("17"));
        }
    }

    void stateTakesOnlyAnItemOfItsList()
    {
        TestProgramDir dir;
        MessageLog log;
        TFaddpeople d;
        d.openRecord(EntryMode::Add, 0);
        d.show();
        fillValid(&d);
        QVERIFY(!d.cb_state->isEditable());
        QCOMPARE(comboTexts(d.cb_state), (QStringList{"正式", "试用", "离职"}));
        d.cb_state->setCurrentIndex(1);
        // Typed characters neither enter text nor pick another item.
        QTest::keyClicks(d.cb_state, "zzk");
        QCOMPARE(d.cb_state->currentIndex(), 1);
        // With no state shown, the save asks for one instead of storing -1.
        d.cb_state->setCurrentIndex(-1);
        // A save refused by a check is an ordinary outcome: saveRecord returns false, yet click
        // reports true. Compare the failing insert at the end of this test, for which click
        // reports false.
        QVERIFY(click([&] { QVERIFY(!d.saveRecord()); }));
        QCOMPARE(log.texts(), QStringList{"请选择入职状态"});
        QCOMPARE(d.pages->currentIndex(), 1);
        QCOMPARE(d.focusWidget(), d.cb_state);
        // And the store and the table refuse a state off the list, whoever writes it.
        const StoreResult offTheList = StaffStore::add({{"name", "某人"}, {"state", -1}});
        // The store is called without the dialog, so its own check has to catch the value. The
        // result names the field along with the message, which allows a caller to tell which input
        // was meant.
        QVERIFY(offTheList.isRefused());
        QCOMPARE(offTheList.field(), QStringLiteral("state"));
        QCOMPARE(offTheList.message(), QStringLiteral("入职状态无效：-1"));
        // The valid states are 0, 1 and 2, so 3 lies just past the list. The statement goes round
        // both dialog and store, which leaves the table itself to refuse it.
        QVERIFY(!click([&] { DM.insert("insert into emp_base_info(name,state) values('某人',3)"); }));
        QCOMPARE(DM.scalar("select count(*) from emp_base_info").toInt(), 0);
    }

    void changingAnEmployee()
    {
        TestProgramDir dir;
        MessageLog log;
        Staff s;
        // Gives the row known values in columns the dialog has to load, with weight left NULL so
        // that an empty edit can be told from a shown 0.
        DM.execute("update emp_base_info set height=170,weight=NULL,nation='满族',native_place='辽宁省',tech_title='护士执业证书',"
                   "card_no='K9',remark='旧',computer_literacy='一般',addr='沈阳' where id=:id",
                   {{":id", s.nurse}});
        TFpeople w;
        w.show();
        click([&] { w.modifyRecord(); }); // no row chosen: nothing opens
        QVERIFY(!QApplication::activeModalWidget());
        clickGridRow(w.grid(), rowOfId(w.grid(), s.nurse));
        whenModal<TFaddpeople>([&](TFaddpeople *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改员工资料"));
            QCOMPARE(d->sb_ok->text(), QStringLiteral("确定修改"));
            QVERIFY(d->sb_ok->isVisible());
            QCOMPARE(d->e_fileno->text(), QStringLiteral("N01"));
            QCOMPARE(d->e_name->text(), QStringLiteral("王秀兰"));
            QVERIFY(d->rb_female->isChecked());
            QCOMPARE(d->dt_birth->date(), QDate(1985, 1, 8));
            QCOMPARE(d->dt_entry->date(), QDate(2016, 8, 1));
            QCOMPARE(d->cb_nation->currentText(), QStringLiteral("满族"));
            QCOMPARE(d->cb_health->currentText(), QStringLiteral("健康"));
            QCOMPARE(d->cb_political->currentText(), QStringLiteral("群众"));
            QCOMPARE(d->cb_marriage->currentText(), QStringLiteral("已婚"));
            QCOMPARE(d->cb_category->currentText(), QStringLiteral("医护人员"));
            QCOMPARE(d->cb_dept->currentText(), QStringLiteral("护理部"));
            QCOMPARE(d->cb_pos->currentText(), QStringLiteral("护士长"));
            QCOMPARE(d->cb_state->currentText(), QStringLiteral("正式"));
            QCOMPARE(d->e_height->text(), QStringLiteral("170"));
            // NULL comes back as an empty edit, the counterpart of an empty edit being stored as
            // NULL.
            QCOMPARE(d->e_weight->text(), QString());
            QCOMPARE(d->cb_native->currentText(), QStringLiteral("辽宁省"));
            QCOMPARE(d->cb_certif->currentText(), QStringLiteral("护士执业证书"));
            QCOMPARE(d->m_remark->toPlainText(), QStringLiteral("旧"));
            // Department and position change only through a transfer.
            QVERIFY(!d->cb_dept->isEnabled());
            QVERIFY(!d->cb_pos->isEnabled());
            d->e_tel->setText("13811112222");
            d->e_weight->setText("52");
            // Switches the gender away and back again, so the stored value must follow the button
            // that is finally checked.
            d->rb_male->setChecked(true);
            d->rb_female->setChecked(true);
            d->sb_ok->click();
        });
        click([&] { w.modifyRecord(); });
        QCOMPARE(log.boxes.size(), 0);
        const QSqlRecord r = employee(s.nurse);
        QCOMPARE(r.value("tel").toString(), QStringLiteral("13811112222"));
        QCOMPARE(r.value("weight").toInt(), 52);
        QCOMPARE(r.value("height").toInt(), 170);
        QCOMPARE(r.value("gender").toInt(), 1);
        // The department box was disabled during the edit, and its stored id has to survive the
        // save. The count of five below shows that the row was updated and not added a second
        // time.
        QCOMPARE(r.value("dept").toLongLong(), dictId("dept", "护理部"));
        QCOMPARE(r.value("birth_date").toString(), QStringLiteral("1985-01-08"));
        QCOMPARE(DM.scalar("select count(*) from emp_base_info").toInt(), 5);
        // The changed row stays current and shows the new text.
        const int row = w.grid()->currentRow();
        // The comparison goes by id and not by row number, since the list is read again after the
        // save and the number alone would not prove that the same employee is current.
        QCOMPARE(w.grid()->value(row, "id").toLongLong(), s.nurse);
        QCOMPARE(w.grid()->value(row, "tel").toString(), QStringLiteral("13811112222"));
    }

    void changingADepartedEmployeeKeepsState2()
    {
        TestProgramDir dir;
        MessageLog log;
        Staff s;
        TFaddpeople d;
        QVERIFY(d.openRecord(EntryMode::Edit, s.left));
        // Index 2 is "离职". Saving a new telephone number must write that state back and not fall
        // back to the state a new record starts with.
        QCOMPARE(d.cb_state->currentIndex(), 2);
        d.e_tel->setText("1");
        QVERIFY(click([&] { QVERIFY(d.saveRecord()); }));
        QCOMPARE(employee(s.left).value("state").toInt(), 2);
    }

    void aRowWithoutDatesShowsNoneAndAsksForTheBirthDate()
    {
        TestProgramDir dir;
        MessageLog log;
        Staff s;
        DM.execute("update emp_base_info set birth_date=NULL,entry_date=NULL where id=:id", {{":id", s.nurse}});
        TFaddpeople d;
        QVERIFY(d.openRecord(EntryMode::Edit, s.nurse));
        // No date is made up for the row: both edits show none.
        QCOMPARE(d.dt_birth->text().trimmed(), QString());
        QCOMPARE(d.dt_entry->text().trimmed(), QString());
        // The missing birth date is refused here too, although the row was already stored without
        // one: an edit has to meet the same checks as an addition.
        QVERIFY(click([&] { QVERIFY(!d.saveRecord()); }));
        QCOMPARE(log.texts(), QStringList{"请输入出生日期"});
        d.dt_birth->setDate(QDate(1985, 1, 8));
        QVERIFY(click([&] { QVERIFY(d.saveRecord()); }));
        QCOMPARE(employee(s.nurse).value("birth_date").toString(), QStringLiteral("1985-01-08"));
        // The entry date is not among the required inputs. Left empty, it has to return to the
        // table as NULL, and not as the lowest date the edit can hold.
        QVERIFY(employee(s.nurse).value("entry_date").isNull());
    }

    void aRowWithoutDepartmentLetsOneBeChosen()
    {
        TestProgramDir dir;
        MessageLog log;
        Staff s;
        DM.execute("update emp_base_info set dept=NULL where id=:id", {{":id", s.nurse}});
        TFaddpeople d;
        QVERIFY(d.openRecord(EntryMode::Edit, s.nurse));
        QVERIFY(d.cb_dept->isEnabled());
        // The lock is decided for each box separately: the missing department may be chosen, while
        // the position this row still has stays closed to changes.
        QVERIFY(!d.cb_pos->isEnabled());
        QVERIFY(click([&] { QVERIFY(!d.saveRecord()); }));
        QCOMPARE(log.texts(), QStringList{"请选择部门!"});
        QCOMPARE(d.focusWidget(), d.cb_dept);
        Combos::selectId(d.cb_dept, dictId("dept", "护理部"));
        QVERIFY(click([&] { QVERIFY(d.saveRecord()); }));
        QCOMPARE(employee(s.nurse).value("dept").toLongLong(), dictId("dept", "护理部"));
        // Viewing it changes nothing of that.
        TFaddpeople v;
        QVERIFY(v.openRecord(EntryMode::View, s.nurse));
        QVERIFY(!v.cb_dept->isEnabled());
    }

    void dictionaryItemsGoneSinceKeepTheStoredIds()
    {
        TestProgramDir dir;
        MessageLog log;
        Staff s;
        // The ids are read before the rows are deleted, because afterwards the dictionary can no
        // longer translate these names. They are what the saved record is compared with.
        const qint64 dept = dictId("dept", "医务室");
        const qint64 pos = dictId("pos", "医生");
        const qint64 health = dictId("health", "健康");
        for (qint64 id : {dept, pos, health})
            DM.execute("delete from dict_comm where id=:id", {{":id", id}});
        TFpeople w;
        w.show();
        clickGridRow(w.grid(), rowOfId(w.grid(), s.doctor));
        // A code no item carries shows nothing in the list.
        QCOMPARE(w.grid()->text(w.grid()->currentRow(), w.grid()->columnOf("dept")), QString());
        whenModal([&](QWidget *m) {
            auto *d = qobject_cast<TFaddpeople *>(m);
            // Index -1 normally makes the save ask for a choice. Here the record holds an id that
            // no item carries, so the save has to pass without a message and write the stored id
            // back, not -1 or NULL.
            QCOMPARE(d->cb_dept->currentIndex(), -1);
            QCOMPARE(d->cb_health->currentIndex(), -1);
            d->e_tel->setText("13877776666");
            d->sb_ok->click();
        });
        click([&] { w.modifyRecord(); });
        QCOMPARE(log.boxes.size(), 0);
        const QSqlRecord r = employee(s.doctor);
        QCOMPARE(r.value("tel").toString(), QStringLiteral("13877776666"));
        QCOMPARE(r.value("dept").toLongLong(), dept);
        QCOMPARE(r.value("pos").toLongLong(), pos);
        QCOMPARE(r.value("health").toLongLong(), health);
        // A health chosen anew replaces the kept one.
        TFaddpeople d;
        QVERIFY(d.openRecord(EntryMode::Edit, s.doctor));
        // Picking an item ends the keeping for that box alone: health takes the new id, while the
        // department, still without an item, retains the old one.
        Combos::selectId(d.cb_health, dictId("health", "一般"));
        QVERIFY(click([&] { QVERIFY(d.saveRecord()); }));
        QCOMPARE(employee(s.doctor).value("health").toLongLong(), dictId("health", "一般"));
        QCOMPARE(employee(s.doctor).value("dept").toLongLong(), dept);
    }

    void doubleClickShowsTheRecordOnly()
    {
        TestProgramDir dir;
        MessageLog log;
        Staff s;
        TFpeople w;
        w.show();
        // Without this flag the test would pass even if the double-click opened nothing, because
        // the checks inside the callback would then never run.
        bool seen = false;
        whenModal<TFaddpeople>([&](TFaddpeople *d) {
            seen = true;
            QCOMPARE(d->mode(), EntryMode::View);
            QVERIFY(!d->sb_ok->isVisible());
            QCOMPARE(d->e_name->text(), QStringLiteral("赵海"));
            QVERIFY(d->e_name->isReadOnly());
            QVERIFY(!d->cb_health->isEnabled());
            QVERIFY(!d->rb_female->isEnabled());
            QVERIFY(!d->dt_birth->isEnabled());
            // Read-only stops the keyboard but not setText, so the dialog now really holds a
            // changed name. The save has to be refused because of the mode, and the table is
            // checked afterwards for the old name.
            d->e_name->setText("改名");
            QVERIFY(!d->saveRecord());
            d->sb_cancel->click();
        });
        doubleClickGridRow(w.grid(), rowOfId(w.grid(), s.trainee));
        QVERIFY(seen);
        QCOMPARE(employee(s.trainee).value("name").toString(), QStringLiteral("赵海"));
        QCOMPARE(log.boxes.size(), 0);
    }

    void deleteAsksFirst()
    {
        TestProgramDir dir;
        MessageLog log;
        Staff s;
        TFpeople w;
        w.show();
        click([&] { w.deleteRecord(); }); // no current row: no question
        QCOMPARE(log.boxes.size(), 0);
        clickGridRow(w.grid(), rowOfId(w.grid(), s.nurse2));
        // The queued answer is used up by the first question. Declining it must leave all five
        // rows and an empty result text.
        log.answers << QMessageBox::No;
        click([&] { w.toolAction(ListTool::Delete)->trigger(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录么?"});
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(log.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(w.grid()->rowCount(), 5);
        QCOMPARE(w.result(), QString());
        // The popup menu presses the same button.
        QAction *del = nullptr;
        for (QAction *a : w.gridMenu()->actions())
            if (a->text() == QStringLiteral("删除"))
                del = a;
        // No answer is queued for this second question, and the deletion goes through, so the log
        // answers it with consent. A test that needs a refusal has to queue No each time.
        click([&] { del->trigger(); });
        QCOMPARE(w.grid()->rowCount(), 4);
        // rowOfId gives -1 when the list has no such record. The check on the table below shows
        // that the row was deleted and not merely left out of the list.
        QCOMPARE(rowOfId(w.grid(), s.nurse2), -1);
        QCOMPARE(w.result(), QStringLiteral("删除成功"));
        QVERIFY(employee(s.nurse2).isEmpty());
    }

    void failedSaveKeepsTheDialogOpen()
    {
        TestProgramDir dir;
        MessageLog log;
        TFaddpeople d;
        d.openRecord(EntryMode::Add, 0);
        d.show();
        fillValid(&d);
        bool announced = false;
        // Ties the connection to this test. The data bus outlives it, and the lambda refers to a
        // local variable. ctx is declared after announced, so it is destroyed first and the
        // connection ends while the variable still exists.
        QObject ctx;
        connect(&DataBus::instance(), &DataBus::tableChanged, &ctx, [&](const QString &t) { announced |= t == "emp_base_info"; });
        // Fails the insert into the staff table alone, so opening the dialog and the count below
        // still work. The comparison ignores case for the leading word but not for the table name.
        DM.setStatementHook([](const QString &sql) {
            if (sql.startsWith("insert", Qt::CaseInsensitive) && sql.contains("emp_base_info"))
                throw DbError("disk I/O error");
        });
        click([&] { d.sb_ok->click(); });
        // The hook belongs to the shared database module and would go on failing inserts in later
        // tests, so it is removed as soon as the failing click is over.
        DM.setStatementHook({});
        QVERIFY(d.isVisible());
        QCOMPARE(log.texts(), QStringList{"disk I/O error"});
        // A database fault is shown under the application title, whereas a refused input uses
        // "提示".
        QCOMPARE(log.boxes[0].caption, Msg::appTitle());
        // Other windows reload on this announcement, so it must not go out for a row that was not
        // stored. The second click then shows that it does go out after a successful save.
        QVERIFY(!announced);
        QCOMPARE(DM.scalar("select count(*) from emp_base_info").toInt(), 0);
        QCOMPARE(d.e_name->text(), QStringLiteral(" 孙丽 "));
        // The same dialog saves once the fault is gone.
        click([&] { d.sb_ok->click(); });
        QVERIFY(!d.isVisible());
        QVERIFY(announced);
        QCOMPARE(DM.scalar("select count(*) from emp_base_info").toInt(), 1);
    }

    void readOnlyOpeningChangesNothing()
    {
        TestProgramDir dir;
        MessageLog log;
        Staff s;
        TFpeople w(TFpeople::Opening::ReadOnly);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("查询员工资料"));
        for (ListTool t : {ListTool::Add, ListTool::Modify, ListTool::Delete}) {
            QVERIFY(!w.toolAction(t)->isEnabled());
            // The button is checked along with its action, since an operator meets the button
            // while the action can also be triggered from elsewhere.
            QVERIFY(!w.toolButton(w.toolAction(t)->text())->isEnabled());
        }
        for (ListTool t : {ListTool::Refresh, ListTool::Print, ListTool::Preview, ListTool::Export, ListTool::Close})
            QVERIFY(w.toolAction(t)->isEnabled());
        clickGridRow(w.grid(), rowOfId(w.grid(), s.doctor));
        // Buttons and their actions.
        click([&] {
            // Qt ignores click() on a disabled button and trigger() on a disabled action, so this
            // block tests the disabled state. The block after it calls the handlers directly, past
            // that protection, and they have to refuse by themselves.
            w.toolButton("增加")->click();
            w.toolButton("修改")->click();
            w.toolButton("删除")->click();
            for (ListTool t : {ListTool::Add, ListTool::Modify, ListTool::Delete})
                w.toolAction(t)->trigger();
        });
        // The handlers themselves, whoever calls them.
        click([&] {
            w.addRecord();
            w.modifyRecord();
            w.deleteRecord();
        });
        // No popup menu on the grid.
        emit w.grid()->view()->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(!w.gridMenu()->isVisible());
        // Keys on the grid.
        w.grid()->view()->setFocus();
        // A row is current at this point, so a key bound to changing or deleting would have a
        // record to work on. Neither a dialog nor a question may appear.
        for (int key : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2, Qt::Key_Backspace})
            QTest::keyClick(w.grid()->view(), Qt::Key(key));
        QTest::keyClick(w.grid()->view(), Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(log.boxes.size(), 0);
        // A double-click shows the record without its confirm button; nothing it does is saved.
        bool seen = false;
        whenModal<TFaddpeople>([&](TFaddpeople *d) {
            seen = true;
            QVERIFY(!d->sb_ok->isVisible());
            // No field on either page takes a change; "取消退出" is the only button.
            QCOMPARE(looks::editableInputs(d), QStringList());
            QCOMPARE(looks::offeredButtons(d), QStringList{QStringLiteral("取消退出")});
            // These are real key events, which read-only inputs drop, unlike the setText call in
            // the double-click test. The remark is then tested for the typed letter at its end.
            QTest::keyClicks(d->e_tel, QStringLiteral("139"));
            QTest::keyClicks(d->m_remark, QStringLiteral("x"));
            QVERIFY(d->m_remark->toPlainText().isEmpty() || !d->m_remark->toPlainText().endsWith(QLatin1Char('x')));
            // Return is the usual key for confirming a dialog, so hiding the confirm button is not
            // enough by itself: the key must not save either. The direct call on the next line
            // covers the remaining way in.
            QTest::keyClick(d, Qt::Key_Return);
            QVERIFY(!d->saveRecord());
            d->sb_cancel->click();
        });
        doubleClickGridRow(w.grid(), rowOfId(w.grid(), s.doctor));
        QVERIFY(seen);
        QCOMPARE(DM.scalar("select count(*) from emp_base_info").toInt(), 5);
        QCOMPARE(employee(s.doctor).value("name").toString(), QStringLiteral("李慧敏"));
        QCOMPARE(log.boxes.size(), 0);
        QCOMPARE(w.result(), QString());
    }

    void bothOpeningsShowOneQuery()
    {
        TestProgramDir dir;
        Staff s;
        TFpeople full;
        full.show();
        // Both windows are open at once, so each step below acts in one and reads the result from
        // the other, with no refresh called in between.
        TFpeople lookup(TFpeople::Opening::ReadOnly);
        lookup.show();
        // A search in one filters the other.
        click([&] { full.fieldChosen(full.cb_field->findText("性别")); });
        full.cb_value->setCurrentIndex(1);
        click([&] { full.find(); });
        QCOMPARE(sortedColumn(lookup.grid(), "file_no"), (QStringList{"D01", "N01", "N02"}));
        // The row chosen in one is current in the other.
        clickGridRow(lookup.grid(), rowOfId(lookup.grid(), s.nurse2));
        QCOMPARE(full.currentId(), s.nurse2);
        // The selection is carried in both directions: the previous click went from the lookup to
        // the full list, this one goes the other way. The doctor stays current for the rest of the
        // test, so each later step also proves that the row is kept.
        clickGridRow(full.grid(), rowOfId(full.grid(), s.doctor));
        QCOMPARE(lookup.currentId(), s.doctor);
        // A title click sorts both.
        click([&] { full.grid()->titleClicked(full.grid()->columnOf("file_no")); });
        click([&] { full.grid()->titleClicked(full.grid()->columnOf("file_no")); });
        // Two clicks on the same title end in descending order. columnValues returns the rows as
        // displayed, whereas the sortedColumn used earlier would hide the order.
        QCOMPARE(columnValues(lookup.grid(), "file_no"), (QStringList{"N02", "N01", "D01"}));
        QCOMPARE(lookup.grid()->sortAscending(), false);
        QCOMPARE(lookup.currentId(), s.doctor);
        // A change saved in one shows in both, the current row kept.
        DM.execute("update emp_base_info set tel='1' where id=:id", {{":id", s.doctor}});
        QCOMPARE(lookup.currentId(), s.doctor);
        QCOMPARE(full.currentId(), s.doctor);
        // A list opened later finds the query as it is.
        TFpeople later(TFpeople::Opening::ReadOnly);
        // This window is opened without a search or a title click of its own, so the filter, the
        // order and the current row must come from the shared query.
        QCOMPARE(columnValues(later.grid(), "file_no"), (QStringList{"N02", "N01", "D01"}));
        QCOMPARE(later.currentId(), s.doctor);
        // Switching the filter off in the read-only opening shows everyone in both.
        click([&] { lookup.fieldChosen(-1); });
        // The handler was told about the missing field, and the box itself is set to match, so
        // that the search finds no field selected. The filter being removed here was set in the
        // other window.
        lookup.cb_field->setCurrentIndex(-1);
        click([&] { lookup.find(); });
        QCOMPARE(full.grid()->rowCount(), 5);
        QCOMPARE(full.currentId(), s.doctor);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc include after this line
// has to stay. Without it the signal and slot code of the class is missing and the program does
// not link.
ARDVALE_TEST_MAIN(TestStaffFile)
#include "test_file.moc"
