// The staff file as a new user meets it, through the main menu: two employees
// added (a nurse and a doctor), found by name, sex and entry date, one of them
// changed, the read-only list opened on the same row, and the list exported
// and read back as a workbook.
#include "StaffTestUtil.h"
#include "core/Clock.h"
#include "staff/AddPeople.h"
#include "staff/People.h"
#include "ui/Combos.h"
#include <QAction>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>

namespace {
// Selects by the visible text and fails with that text when the box does not offer it. Without the
// check, findText's -1 would quietly clear the selection.
void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

// A cell of the workbook read back, 1-based like the sheet.
QJsonValue cellValue(const QJsonObject &book, int row, int col)
{
    // A cell is an array with its value in second place, so row 1, column 4 is read from
    // rows[0][3]. Indexes past the end give undefined in QJsonArray, so a missing cell comes back
    // as null and not as an error.
    const QJsonValue c = book.value("rows").toArray().at(row - 1).toArray().at(col - 1);
    return c.isArray() ? c.toArray().at(1) : QJsonValue();
}
}

// One long scenario in which each step builds on the rows, the search and the selection left by
// the step before, so the order of the blocks cannot be changed freely.
class TestStaffWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Clock::setFixed(QDateTime()); }

    void staffFileThroughTheMenu()
    {
        TestProgramDir dir;
        // Both staff lists work on this one shared query, and it outlives a single window.
        // Resetting it keeps an earlier search from hiding the rows added here.
        StaffQuery::instance().reset();
        // Set before any dialog opens, because the nurse's entry date is left at its default and
        // is later expected to be this day.
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(8, 30)));
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        MessageLog log;

        click([&] { m->runMenuCaption("员工资料"); });
        // The page has a different caption from the menu entry that opens it: 员工资料 in the menu,
        // 员工管理 on the tab.
        auto *people = qobject_cast<TFpeople *>(m->tabWindow("员工管理"));
        QVERIFY(people);
        QVERIFY(!people->isReadOnly());
        QCOMPARE(people->grid()->rowCount(), 0);

        // A nurse: the dialog's defaults kept where they fit.
        whenModal<TFaddpeople>([&](TFaddpeople *d) {
            d->e_fileno->setText("HS001");
            d->e_name->setText("林晓红");
            d->rb_female->click();
            d->dt_birth->setDate(QDate(1992, 5, 20));
            choose(d->cb_nation, "汉族");
            QTest::keyClicks(d->e_height, "161");
            choose(d->cb_health, "健康");
            choose(d->cb_marriage, "已婚");
            choose(d->cb_political, "群众");
            d->e_tel->setText("13912345678");
            choose(d->cb_edu, "大专");
            d->pages->setCurrentIndex(1);
            choose(d->cb_category, "医护人员");
            choose(d->cb_dept, "医务室");
            choose(d->cb_pos, "护士");
            choose(d->cb_certif, "护士执业证书");
            // Weight, entry date and state were not touched. They are expected to be stored as
            // NULL, 2026-12-17 and 1.
            d->sb_ok->click();
        });
        // The call does not return until the dialog closes, so the handler that fills it has to be
        // registered first.
        click([&] { people->addRecord(); });
        // A doctor who forgot the department at first.
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFaddpeople *>(w);
            d->e_fileno->setText("YS001");
            d->e_name->setText("高文博");
            d->dt_birth->setDate(QDate(1975, 10, 3));
            choose(d->cb_health, "良好");
            choose(d->cb_political, "中共党员");
            d->pages->setCurrentIndex(1);
            choose(d->cb_category, "医护人员");
            choose(d->cb_pos, "医生");
            d->dt_entry->setDate(QDate(2026, 12, 1));
            // Goes back to the first page on purpose, so the refused save must itself turn to the
            // second page to show the missing department.
            d->pages->setCurrentIndex(0);
            d->sb_ok->click();
            QCOMPARE(log.lastText(), QStringLiteral("请选择部门!"));
            QCOMPARE(d->pages->currentIndex(), 1);
            QCOMPARE(d->focusWidget(), d->cb_dept);
            // The refusal leaves the dialog open with its entries kept, so only the department and
            // the state are still to be chosen.
            choose(d->cb_dept, "医务室");
            choose(d->cb_state, "正式");
            d->sb_ok->click();
        });
        click([&] { people->addRecord(); });
        QCOMPARE(log.texts(), QStringList{"请选择部门!"});
        QCOMPARE(sortedColumn(people->grid(), "file_no"), (QStringList{"HS001", "YS001"}));

        // As stored: ISO dates, no weight given is NULL, codes as numbers.
        const QSqlRecord nurse = DM.rows("select * from emp_base_info where file_no='HS001'").value(0);
        // Read before the later change; its id is used from here on to recognise the doctor's row
        // in both lists.
        const QSqlRecord doctor = DM.rows("select * from emp_base_info where file_no='YS001'").value(0);
        QCOMPARE(nurse.value("birth_date").toString(), QStringLiteral("1992-05-20"));
        QCOMPARE(nurse.value("entry_date").toString(), QStringLiteral("2026-12-17"));
        QCOMPARE(nurse.value("height").toInt(), 161);
        QVERIFY(nurse.value("weight").isNull());
        // 1 is stored for 女 and 0 for 男, as the exported rows confirm. The doctor's sex was never
        // clicked, so his 0 is the dialog's default.
        QCOMPARE(nurse.value("gender").toInt(), 1);
        QCOMPARE(nurse.value("state").toInt(), 1);
        QCOMPARE(doctor.value("entry_date").toString(), QStringLiteral("2026-12-01"));
        QVERIFY(doctor.value("height").isNull());
        QVERIFY(doctor.value("weight").isNull());
        QCOMPARE(doctor.value("gender").toInt(), 0);
        QCOMPARE(doctor.value("state").toInt(), 0);
        // SQLite would accept a number in these columns too, so the storage class is checked; two
        // text values joined give "texttext".
        QCOMPARE(DM.scalar("select typeof(birth_date)||typeof(entry_date) from emp_base_info where file_no='YS001'").toString(),
                 QStringLiteral("texttext"));

        // Found by name, by sex and by entry date.
        click([&] { people->fieldChosen(people->cb_field->findText("姓名")); });
        // Only part of the name is given, so the search has to match inside 高文博.
        people->cb_value->setEditText("文博");
        click([&] { people->sb_find->click(); });
        QCOMPARE(columnValues(people->grid(), "name"), QStringList{"高文博"});
        click([&] { people->fieldChosen(people->cb_field->findText("性别")); });
        choose(people->cb_value, "女");
        click([&] { people->sb_find->click(); });
        // The name search for 文博 was in force just before. Finding the nurse shows that a new
        // search replaces the old one and does not narrow it.
        QCOMPARE(columnValues(people->grid(), "name"), QStringList{"林晓红"});
        click([&] { people->fieldChosen(people->cb_field->findText("入职日期")); });
        QCOMPARE(people->dt_value->date(), QDate(2026, 12, 17));
        // The date box starts on the fixed current day. With 12-01 only the doctor is listed, so
        // the nurse's later 12-17 is not counted as a match.
        people->dt_value->setDate(QDate(2026, 12, 1));
        click([&] { people->sb_find->click(); });
        QCOMPARE(columnValues(people->grid(), "name"), QStringList{"高文博"});

        // The doctor changes his telephone.
        clickGridRow(people->grid(), 0);
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFaddpeople *>(w);
            // The button's caption tells a change from an addition.
            QCOMPARE(d->sb_ok->text(), QStringLiteral("确定修改"));
            QCOMPARE(d->cb_dept->currentText(), QStringLiteral("医务室"));
            d->e_tel->setText("13600001111");
            d->e_weight->setText("72");
            d->sb_ok->click();
        });
        click([&] { people->toolAction(ListTool::Modify)->trigger(); });
        QCOMPARE(DM.scalar("select tel from emp_base_info where file_no='YS001'").toString(), QStringLiteral("13600001111"));
        QCOMPARE(DM.scalar("select weight from emp_base_info where file_no='YS001'").toInt(), 72);
        const qint64 doctorId = doctor.value("id").toLongLong();
        // The list re-reads after the save and must return to the same person.
        QCOMPARE(people->currentId(), doctorId);

        // The read-only list shows the same query, on the same row.
        click([&] { m->runMenuCaption("查询员工资料"); });
        auto *lookup = qobject_cast<TFpeople *>(m->tabWindow("查询员工"));
        QVERIFY(lookup);
        // The lookup is a window of its own, not the editable list switched to read-only.
        QVERIFY(lookup != people);
        QVERIFY(lookup->isReadOnly());
        QCOMPARE(lookup->windowTitle(), QStringLiteral("查询员工资料"));
        QVERIFY(!lookup->toolAction(ListTool::Add)->isEnabled());
        // No search was made in this window. It shows the doctor alone because the entry date
        // search from the other list still applies.
        QCOMPARE(columnValues(lookup->grid(), "name"), QStringList{"高文博"});
        QCOMPARE(lookup->currentId(), doctorId);
        QCOMPARE(lookup->grid()->value(lookup->grid()->currentRow(), "tel").toString(), QStringLiteral("13600001111"));

        // Everyone again, and out to a workbook.
        lookup->cb_field->setCurrentIndex(-1);
        // With no field selected the search has no condition. It is pressed in the lookup, yet the
        // editable list is the one checked below, which proves that both follow the same query.
        click([&] { lookup->sb_find->click(); });
        QCOMPARE(people->grid()->rowCount(), 2);
        FileAnswers files;
        const QString out = dir.file("staff.xlsx");
        // The path must be queued before the export is triggered, since the file box takes its
        // answer from here.
        files.paths << out;
        click([&] { lookup->toolAction(ListTool::Export)->trigger(); });
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests[0].proposed, QStringLiteral("员工资料.xlsx"));
        const QJsonObject book = readXlsx(out);
        // One heading row and two people.
        QCOMPARE(book.value("max_row").toInt(), 3);
        QCOMPARE(cellValue(book, 1, 1).toString(), QStringLiteral("档案编号"));
        QCOMPARE(cellValue(book, 1, 4).toString(), QStringLiteral("性别"));
        QCOMPARE(cellValue(book, 1, 26).toString(), QStringLiteral("备注"));
        QStringList rows;
        // Data starts in row 2 below the headings. Eight cells of each row are joined into one
        // string and then sorted, so the check does not depend on the order of the export.
        for (int r = 2; r <= 3; ++r)
            rows << QStringList{cellValue(book, r, 1).toString(), cellValue(book, r, 3).toString(),
                                cellValue(book, r, 4).toString(), cellValue(book, r, 5).toString(),
                                cellValue(book, r, 6).toString(), cellValue(book, r, 8).toString(),
                                cellValue(book, r, 9).toString(), cellValue(book, r, 24).toString()}
                        .join("|");
        rows.sort();
        QCOMPARE(rows, (QStringList{"HS001|林晓红|女|医护人员|医务室|护士|2026-12-17|试用",
                                    "YS001|高文博|男|医护人员|医务室|医生|2026-12-01|正式"}));
        // The whole log is compared again: the forgotten department is still the only message of
        // the run.
        QCOMPARE(log.texts(), QStringList{"请选择部门!"});

        // "关闭" hides the page; the menu shows it again as it was left, on the same row.
        clickGridRow(lookup->grid(), rowOfId(lookup->grid(), doctorId));
        click([&] { lookup->toolAction(ListTool::Close)->trigger(); });
        QCOMPARE(m->pages()->currentIndex(), 0);
        click([&] { m->runMenuCaption("查询员工资料"); });
        // The same pointer comes back, so closing only hid the page. The rows and the current
        // person are therefore expected to be as they were left.
        QCOMPARE(m->tabWindow("查询员工"), lookup);
        QCOMPARE(lookup->grid()->rowCount(), 2);
        QCOMPARE(lookup->currentId(), doctorId);
        QCOMPARE(people->currentId(), doctorId);
    }
};

ARDVALE_TEST_MAIN(TestStaffWalkthrough)
#include "test_walkthrough.moc"
