// Reception consultations opened through their menu registration: the
// dialog's checks in add and edit alike, the receptionist from the staff
// picker, the search, the delete, and "咨询转入住" opening the resident record
// on the consultation's data, whose admission marks the consultation once.
#include "HomeFixture.h"
#include "StaffTestUtil.h"
#include "core/Clock.h"
#include "pickers/StaffPicker.h"
#include "residents/ResidentRecord.h"
#include "shell/WindowRegistry.h"
#include "staff/ConsultationStore.h"
#include "staff/Consultations.h"
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
// The caller owns the window: it goes when the pointer does, and assigning a newly opened list to
// the pointer destroys the one before.
std::unique_ptr<TFreceiver> openReception() { return openTab<TFreceiver>(QStringLiteral("咨询接待管理")); }

// Writes the row straight into rec_reg, past the dialog and its checks, and returns its id. The
// purpose is the position in the dialog's list, so 1 reads 看房 and 3 reads 入住; sflag 1 stands for a
// consultation already turned into an admission; receptionist 0 is nobody on the staff.
qint64 addConsultation(const QString &name, int purpose, int sflag = 0, qint64 receptionist = 0, int op = 1,
                       const QString &introducer = QStringLiteral("网络"))
{
    return DM.insert("insert into rec_reg(visitor,name,relation,receptionst,rec_date,purpose,introducer,head_count,"
                     "telephone,addr,remark,sflag,input_id) values('访客',:n,'儿子',:r,'2026-12-10 10:00:00',:p,:i,2,"
                     "'13800001111','海淀区','',:f,:op)",
                     {{":n", name}, {":r", receptionist}, {":p", purpose}, {":i", introducer}, {":f", sflag}, {":op", op}});
}

// The click blocks while the picker is open, and runModal runs the second function on the picker
// meanwhile; on return the dialog has its receptionist. A failed check in here leaves this helper
// and not the calling test, so callers compare the dialog's fields afterwards.
void pickReceptionist(TFrec_add *d, qint64 id)
{
    QVERIFY(runModal<TFpeople_select>([&] { d->sb_pick->click(); },
                     [&](TFpeople_select *p) {
                         const int r = rt::rowWhere(p->grid, "id", id);
                         QVERIFY(r >= 0);
                         clickGridRow(p->grid, r);
                         p->sb_ok->click();
                     }));
}

// Resident records opened from the list are windows of their own, so they are looked for among the
// application's top-level widgets. Hidden ones are left out, which makes the size of the list the
// number of records on screen.
QList<TFelder *> openRecords()
{
    QList<TFelder *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<TFelder *>(w); e && e->isVisible())
            out << e;
    return out;
}

// openRecords hands back a list of its own, so deleting the windows does not disturb the loop that
// walks through them.
void closeRecords()
{
    for (TFelder *e : openRecords())
        delete e;
}

} // namespace

// Works on the table rec_reg from two sides: rows are put in directly or through the dialog, the
// list window is driven by its tools, menu and search, and the outcome is read back from the
// table, the grid and the window's result text. Modal dialogs are answered from inside runModal,
// while the click that opened them is still waiting.
class TestConsultations : public HomeTest
{
    Q_OBJECT
public:
    // The clock stands at 17 December 2026, 9:30. The add dialog proposes this time and the saved
    // row must hold it, so the expected values in addAndEdit change with it.
    TestConsultations() : HomeTest({.now = QDateTime(QDate(2026, 12, 17), QTime(9, 30)), .ownFolder = true}) {}

private slots:
    // This slot hides the one of the base class, which therefore has to be called by hand. The
    // records go first: they are not modal, so they outlive the click that opened them, and one
    // left over would be counted by openRecords in the next test.
    void cleanup()
    {
        closeRecords();
        HomeTest::cleanup();
    }

    // The list's shape; 修改, 删除 and 咨询转入住 on an empty list do nothing
    // and report nothing.
    void shape()
    {
        auto w = openReception();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("接待管理"));
        QCOMPARE(w->toolCaptions(), (QStringList{"接待", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QStringList menu;
        for (QAction *a : w->gridMenu()->actions())
            menu << a->text();
        // The order matters beyond its looks: turnIntoAdmission takes the last entry of this menu
        // as 转入住.
        QCOMPARE(menu, (QStringList{"增加", "修改", "删除", "刷新", "转入住"}));
        QCOMPARE(comboTexts(w->cb_field), (QStringList{"来访目的", "操作员", "接待员", "老人姓名", "是否转入住"}));
        ListGrid *g = w->grid();
        QCOMPARE(visibleTitles(g), (QStringList{"咨询人", "老人姓名", "与老人关系", "接待员工", "接待时间", "来访目的", "媒介渠道",
                                         "接待人数", "联系电话", "联系地址", "备注", "已转入住", "操作员", "操作日期"}));
        // The label stands in the footer of the name column and its number in the next one. The
        // number is a count of rows, not a sum of the column 接待人数: two consultations of two
        // visitors each make 2.
        QCOMPARE(g->columns().at(g->columnOf("name")).footer.text, QStringLiteral("合计(人)："));
        QCOMPARE(g->columns().at(g->columnOf("relation")).footer.kind, FooterKind::Count);
        QCOMPARE(g->rowCount(), 0);
        MessageLog log;
        // An empty list has no current row to act on. A dialog, a question or a result text would
        // each show that a tool went on without one; the checks below look for the boxes, the
        // result and the resident record.
        for (ListTool t : {ListTool::Modify, ListTool::Delete})
            click([&] { w->toolAction(t)->trigger(); });
        click([&] { w->sb_turn->click(); });
        QCOMPARE(log.boxes.size(), 0);
        QCOMPARE(w->result(), QString());
        QVERIFY(openRecords().isEmpty());
        FileAnswers files;
        // An empty path answers the file dialog as if it were cancelled. The request is recorded
        // all the same, so the proposed file name can be checked without writing a file.
        files.paths.enqueue(QString());
        click([&] { w->exportGrid(); });
        QVERIFY(files.requests.value(0).proposed.endsWith(QStringLiteral("接待情况表.xlsx")));
    }

    // The home page's "咨询接待" opens the list on its tab and its "接待" dialog at once.
    void homeLinkOpensTheDialog()
    {
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        QString title;
        // The dialog holds up dispatchHomeLink until it is closed, so it is answered from inside
        // runModal. Mode 1 is adding, mode 2 editing.
        QVERIFY(runModal<TFrec_add>([&] { click([&] { m->dispatchHomeLink(QUrl(QStringLiteral("flow/咨询接待"))); }); },
                         [&](TFrec_add *d) {
                             QCOMPARE(d->edit_mode, 1);
                             d->sb_back->click();
                         }));
        // The tab is looked up by the window's title 接待管理, which differs from both the menu
        // caption 咨询接待管理 and the link's 咨询接待.
        QVERIFY(qobject_cast<TFreceiver *>(m->tabWindow(QStringLiteral("接待管理"))));
    }

    // Adding and editing obey the same checks, in order, each with its
    // message and focus; nothing is written and the dialog stays open.
    void checks_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("purpose");
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Five wrong inputs in two modes make ten rows, so a check present in one mode but not in
        // the other shows up as a failed row.
        for (bool editing : {false, true}) {
            const QByteArray mode = editing ? "修改: " : "接待: ";
            // The fields after the tested one are wrong as well, which fixes the order of the
            // checks: here purpose, telephone and head count are missing too, yet the name's
            // message is the one expected. A single space counts as no name.
            QTest::newRow(mode + "no name") << editing << " " << -1 << "" << "" << "老人姓名不能为空" << "Edit1";
            QTest::newRow(mode + "no purpose") << editing << "王" << -1 << "" << "" << "咨询意向不能为空" << "cb_purpose";
            // Purpose 0 is a real choice, 咨询, and passes; -1 in the rows above is a box with
            // nothing chosen. The telephone of one space is refused like an empty one.
            QTest::newRow(mode + "no telephone") << editing << "王" << 0 << " " << "1" << "联系电话不能为空" << "Edit4";
            QTest::newRow(mode + "head count emptied") << editing << "王" << 0 << "138" << "" << "接待人数不能为空"
                                                      << "e_count";
            // Zero lies just below the allowed range of 1 to 999 and gets a message of its own,
            // different from that for an emptied field.
            QTest::newRow(mode + "head count 0") << editing << "王" << 3 << "138" << "0" << "接待人数须为1到999之间的整数"
                                                << "e_count";
        }
    }
    void checks()
    {
        QFETCH(bool, editing);
        QFETCH(QString, name);
        QFETCH(int, purpose);
        QFETCH(QString, telephone);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // A row with good values, so that in edit mode the wrong input is the one typed below. In
        // add mode it stays in the list unused, and the dialog must open with id 0 although this
        // row is the current one.
        const qint64 id = addConsultation(QStringLiteral("张奶奶"), 1);
        auto w = openReception();
        w->grid()->setCurrentRow(rt::rowWhere(w->grid(), "id", id));
        const QStringList before = rt::snapshot({"rec_reg"});
        MessageLog log;
        QVERIFY(runModal<TFrec_add>([&] { click([&] { w->toolAction(editing ? ListTool::Modify : ListTool::Add)->trigger(); }); },
                         [&](TFrec_add *d) {
                             QCOMPARE(d->edit_mode, editing ? 2 : 1);
                             QCOMPARE(d->reg_id, editing ? id : 0);
                             d->Edit1->setText(name);
                             d->cb_purpose->setCurrentIndex(purpose);
                             d->Edit4->setText(telephone);
                             d->e_count->setText(count);
                             d->sb_ok->click();
                             QVERIFY(d->isVisible());
                             // Comparing the whole list of messages shows that checking stops at
                             // the first wrong field: a second box would make the list longer.
                             QCOMPARE(log.texts(), QStringList{message});
                             QCOMPARE(log.boxes.first().caption, QStringLiteral("提示"));
                             // The widgets do not exist yet when the data rows are made, so a row
                             // names its field and the name is turned into the widget here.
                             const QHash<QString, QWidget *> fields{{"Edit1", d->Edit1},
                                                                    {"cb_purpose", d->cb_purpose},
                                                                    {"Edit4", d->Edit4},
                                                                    {"e_count", d->e_count}};
                             QWidget *expected = fields.value(focus);
                             // The dialog's focusWidget() remembers which child has the focus even
                             // when the window itself is not the active one, so the check does not
                             // depend on the desktop.
                             QCOMPARE(d->focusWidget(), expected);
                             // The refused save leaves the dialog open, and the click that opened
                             // it would wait on, so the test has to close it by 返回.
                             d->sb_back->click();
                         }));
        QCOMPARE(rt::snapshot({"rec_reg"}), before);
        QCOMPARE(w->result(), QString());
    }

    // A consultation added with its receptionist chosen in the staff picker;
    // then edited: the receptionist stays unless another is picked, the
    // operator and the flag stay.
    void addAndEdit()
    {
        Staff staff;
        auto w = openReception();
        QVERIFY(runModal<TFrec_add>([&] { click([&] { w->toolAction(ListTool::Add)->trigger(); }); },
                         [&](TFrec_add *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("接待编辑"));
                             QCOMPARE(comboTexts(d->cb_purpose), (QStringList{"咨询", "看房", "预定", "入住"}));
                             // No purpose is proposed, so the user has to choose one; index -1 is
                             // the state that the check for 咨询意向 refuses.
                             QCOMPARE(d->cb_purpose->currentIndex(), -1);
                             QCOMPARE(d->e_count->text(), QStringLiteral("1"));
                             QCOMPARE(d->dt_rec->dateTime(), QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
                             QVERIFY(comboTexts(d->edit3).contains(QStringLiteral("亲友介绍")));
                             QVERIFY(comboTexts(d->cb_relation).size() > 0);
                             QCOMPARE(d->sb_back->text(), QStringLiteral("返回"));
                             pickReceptionist(d, staff.nurse);
                             QCOMPARE(d->Edit2->text(), QStringLiteral("王秀兰"));
                             QCOMPARE(d->receptionist_id, staff.nurse);
                             // The spaces around the name are there on purpose: the stored name
                             // must be 周玉兰 without them.
                             d->Edit1->setText(QStringLiteral(" 周玉兰 "));
                             d->Edit7->setText(QStringLiteral("周明"));
                             // The relation and the channel are boxes one can type into, and the
                             // typed words themselves are stored as text; the purpose is stored as
                             // the position of its entry.
                             d->cb_relation->setEditText(QStringLiteral("女儿"));
                             d->cb_purpose->setCurrentIndex(1);
                             d->edit3->setEditText(QStringLiteral("老邻居"));
                             d->e_count->setText(QStringLiteral("3"));
                             d->Edit4->setText(QStringLiteral("13911005566 010-84561234"));
                             d->Edit5->setText(QStringLiteral("海淀区学院路"));
                             d->Edit6->setText(QStringLiteral("询问失智照护"));
                             d->sb_ok->click();
                         }));
        QCOMPARE(w->result(), QStringLiteral("增加成功"));
        // The table holds just the row added here, so the highest id is that of the new
        // consultation.
        const qint64 id = DM.scalar("select max(id) from rec_reg").toLongLong();
        // value(0) gives an empty record when no row is found, so a consultation that was not
        // stored fails the comparisons below instead of breaking the access.
        QSqlRecord r = DM.rows("select * from rec_reg where id=:id", {{":id", id}}).value(0);
        QCOMPARE(r.value("name").toString(), QStringLiteral("周玉兰"));
        QCOMPARE(r.value("visitor").toString(), QStringLiteral("周明"));
        QCOMPARE(r.value("relation").toString(), QStringLiteral("女儿"));
        QCOMPARE(r.value("receptionst").toLongLong(), staff.nurse);
        QCOMPARE(r.value("rec_date").toString(), QStringLiteral("2026-12-17 09:30:00"));
        QCOMPARE(r.value("purpose").toInt(), 1);
        QCOMPARE(r.value("introducer").toString(), QStringLiteral("老邻居"));
        QCOMPARE(r.value("head_count").toInt(), 3);
        QCOMPARE(r.value("sflag").toInt(), 0);
        QCOMPARE(r.value("input_id").toInt(), 1);
        ListGrid *g = w->grid();
        const int row = rt::rowWhere(g, "id", id);
        // The list shows words for the stored keys: the staff id becomes the name, purpose 1
        // becomes 看房 and flag 0 becomes 否.
        QCOMPARE(g->text(row, g->columnOf("receptionst")), QStringLiteral("王秀兰"));
        QCOMPARE(g->text(row, g->columnOf("purpose")), QStringLiteral("看房"));
        QCOMPARE(g->text(row, g->columnOf("sflag")), QStringLiteral("否"));
        QCOMPARE(DM.scalar("select count(*) from sys_op_log").toInt(), 0);

        // Edited by a double click: the fields come from the row; the receptionist stays.
        DM.execute("update rec_reg set sflag=1,input_id=7 where id=:id", {{":id", id}});
        QVERIFY(runModal<TFrec_add>([&] { click([&] { emit g->rowDoubleClicked(row); }); },
                         [&](TFrec_add *d) {
                             QCOMPARE(d->Edit1->text(), QStringLiteral("周玉兰"));
                             QCOMPARE(d->Edit2->text(), QStringLiteral("王秀兰"));
                             QCOMPARE(d->receptionist_id, staff.nurse);
                             QCOMPARE(d->cb_purpose->currentIndex(), 1);
                             QCOMPARE(d->edit3->currentText(), QStringLiteral("老邻居"));
                             QCOMPARE(d->e_count->text(), QStringLiteral("3"));
                             QCOMPARE(d->dt_rec->dateTime(), QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
                             d->Edit6->setText(QStringLiteral("已看房"));
                             d->sb_ok->click();
                         }));
        QCOMPARE(w->result(), QStringLiteral("修改成功"));
        r = DM.rows("select * from rec_reg where id=:id", {{":id", id}}).value(0);
        QCOMPARE(r.value("remark").toString(), QStringLiteral("已看房"));
        QCOMPARE(r.value("receptionst").toLongLong(), staff.nurse);
        // The flag and the operator were set to 1 and 7 behind the dialog's back, while an added
        // row gets 0 and 1. An edit that wrote them again like an add would be seen in these two
        // lines.
        QCOMPARE(r.value("sflag").toInt(), 1);
        QCOMPARE(r.value("input_id").toInt(), 7);

        // Picking another receptionist replaces both the name and the id.
        g->setCurrentRow(rt::rowWhere(g, "id", id));
        QVERIFY(runModal<TFrec_add>([&] { click([&] { w->toolAction(ListTool::Modify)->trigger(); }); },
                         [&](TFrec_add *d) {
                             // The picker must change the id along with the name on screen: the
                             // dialog opens with the nurse, shows 李慧敏 after the choice, and the
                             // saved row has to hold the doctor's id.
                             pickReceptionist(d, staff.doctor);
                             QCOMPARE(d->Edit2->text(), QStringLiteral("李慧敏"));
                             d->sb_ok->click();
                         }));
        QCOMPARE(DM.scalar("select receptionst from rec_reg where id=:id", {{":id", id}}).toLongLong(), staff.doctor);

        // A receptionist who has left shows no name, in the list and in the dialog, and is kept.
        DM.execute("update emp_base_info set state=2 where id=:id", {{":id", staff.doctor}});
        w = openReception();
        // The grid pointer led into the window just replaced, so it has to be fetched again from
        // the new one before it is used.
        g = w->grid();
        g->setCurrentRow(rt::rowWhere(g, "id", id));
        QCOMPARE(g->text(g->currentRow(), g->columnOf("receptionst")), QString());
        QVERIFY(runModal<TFrec_add>([&] { click([&] { w->toolAction(ListTool::Modify)->trigger(); }); },
                         [&](TFrec_add *d) {
                             QCOMPARE(d->Edit2->text(), QString());
                             // Saved with an empty name on screen. The dialog keeps the id in
                             // receptionist_id apart from the text, so the stored receptionist
                             // must not be worked out from what Edit2 shows.
                             d->sb_ok->click();
                         }));
        QCOMPARE(DM.scalar("select receptionst from rec_reg where id=:id", {{":id", id}}).toLongLong(), staff.doctor);
    }

    // "删除" asks; "No" keeps the row, "Yes" deletes it and says so.
    void remove()
    {
        // The second consultation is there to show that the delete takes the chosen row and leaves
        // the other one.
        const qint64 a = addConsultation(QStringLiteral("张奶奶"), 1);
        addConsultation(QStringLiteral("李爷爷"), 0);
        auto w = openReception();
        w->grid()->setCurrentRow(rt::rowWhere(w->grid(), "id", a));
        MessageLog log;
        // One answer is queued for the first question. The second click finds the queue empty, and
        // the question is then answered so that the delete goes ahead.
        log.answers.enqueue(QMessageBox::No);
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除接待信息吗?"});
        QCOMPARE(log.boxes.first().caption, QStringLiteral("提示"));
        QCOMPARE(log.boxes.first().icon, QMessageBox::Question);
        QCOMPARE(DM.scalar("select count(*) from rec_reg").toInt(), 2);
        QCOMPARE(w->result(), QString());
        w->grid()->setCurrentRow(rt::rowWhere(w->grid(), "id", a));
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
        QCOMPARE(columnValues(w->grid(), "name"), QStringList{"李爷爷"});
    }

    // "查找": a keyed field compares the key of the entry chosen from the
    // list (none chosen, or typed text: every row); the name field matches a
    // part of the name, taken literally.
    void find_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pick"); // an entry of the value list, or empty
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // The four consultations that find() adds, in the order it adds them. The comparison is
        // made on lists, so the order of the rows counts too.
        const QStringList all{"张奶奶", "李爷爷", "张_爷爷", "王奶奶"};
        QTest::newRow("来访目的, nothing chosen") << "来访目的" << "" << "" << all;
        QTest::newRow("来访目的 看房") << "来访目的" << "看房" << "" << QStringList{"张奶奶", "王奶奶"};
        // The typed word equals an entry of the list but was not chosen from it, so there is no
        // key to compare and no row is filtered out.
        QTest::newRow("来访目的, typed text") << "来访目的" << "" << "看房" << all;
        QTest::newRow("是否转入住 是") << "是否转入住" << "是" << "" << QStringList{"李爷爷"};
        QTest::newRow("是否转入住 否") << "是否转入住" << "否" << "" << QStringList{"张奶奶", "张_爷爷", "王奶奶"};
        QTest::newRow("接待员") << "接待员" << "王秀兰" << "" << QStringList{"张_爷爷"};
        // Three rows were entered by operator 1, whose name is 系统管理员; 张_爷爷 belongs to operator 2
        // and must be missing.
        QTest::newRow("操作员") << "操作员" << "系统管理员" << "" << QStringList{"张奶奶", "李爷爷", "王奶奶"};
        QTest::newRow("老人姓名, empty") << "老人姓名" << "" << " " << all;
        QTest::newRow("老人姓名, one character") << "老人姓名" << "" << "爷" << QStringList{"李爷爷", "张_爷爷"};
        // In SQL's LIKE an underscore stands for any one character. Taken as a pattern it would
        // match all four names; taken literally it finds just the name that contains it.
        QTest::newRow("老人姓名, a literal underscore") << "老人姓名" << "" << "_" << QStringList{"张_爷爷"};
        QTest::newRow("no field: the name") << "" << "" << "奶奶" << QStringList{"张奶奶", "王奶奶"};
    }
    void find()
    {
        QFETCH(QString, field);
        QFETCH(QString, pick);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        Staff staff;
        // A second operator, so that the search for 操作员 has a row to leave out; 张_爷爷 below is
        // entered under his id 2.
        DM.insert("insert into dict_op(id,op_code,name,passwd,role_id,state) values(2,'op2','前台','',1,0)");
        addConsultation(QStringLiteral("张奶奶"), 1);
        addConsultation(QStringLiteral("李爷爷"), 0, 1);
        addConsultation(QStringLiteral("张_爷爷"), 2, 0, staff.nurse, 2);
        addConsultation(QStringLiteral("王奶奶"), 1);
        auto w = openReception();
        // With no field given, the field box stays as the window opened it, and the search falls
        // back on the name. Otherwise the field is chosen first, because the entries of the value
        // box that are looked up next depend on it.
        if (!field.isEmpty())
            click([&] { w->fieldChosen(w->cb_field->findText(field)); });
        if (!pick.isEmpty()) {
            const int i = w->cb_value->findText(pick);
            QVERIFY(i >= 0);
            w->cb_value->setCurrentIndex(i);
        } else {
            // Setting the edit text does not choose an entry, unlike setCurrentIndex above; this
            // is the difference between typed and picked that the data rows test.
            w->cb_value->setEditText(typed);
        }
        click([&] { w->sb_find->click(); });
        QCOMPARE(columnValues(w->grid(), "name"), names);
    }

    // "咨询转入住": a consultation turned already says so and opens nothing;
    // one not yet turned opens the resident record on its name and channel.
    // The admission marks it and the list shows the mark; a second
    // record opened on it before that cannot admit it again.
    void turnIntoAdmission()
    {
        rt::Home home;
        const qint64 done = addConsultation(QStringLiteral("李爷爷"), 0, 1);
        // Not yet turned, purpose 入住, with a channel other than the helper's default 网络, so that
        // finding 医院推荐 in the record proves it came from this row.
        const qint64 open = addConsultation(QStringLiteral("周老伯"), 3, 0, 0, 1, QStringLiteral("医院推荐"));
        auto w = openReception();
        ListGrid *g = w->grid();
        MessageLog log;
        g->setCurrentRow(rt::rowWhere(g, "id", done));
        click([&] { w->sb_turn->click(); });
        QCOMPARE(log.texts(), QStringList{"已经转过，不能重复转"});
        QVERIFY(openRecords().isEmpty());

        g->setCurrentRow(rt::rowWhere(g, "id", open));
        click([&] { w->sb_turn->click(); });
        // The popup's "转入住" does the same: a second record on the same consultation.
        g->setCurrentRow(rt::rowWhere(g, "id", open));
        QAction *turn = w->gridMenu()->actions().last();
        QCOMPARE(turn->text(), QStringLiteral("转入住"));
        click([&] { turn->trigger(); });
        const QList<TFelder *> records = openRecords();
        // Two records can stand open on one consultation because they are not modal and opening
        // one does not mark the row; the mark is set when an admission is saved.
        QCOMPARE(records.size(), 2);
        for (TFelder *e : records) {
            QCOMPARE(e->edit_mode, 1);
            QCOMPARE(e->from_reception, 1);
            // The record keeps the consultation's id, the link by which its save can mark the
            // right row.
            QCOMPARE(e->reg_id, open);
            QCOMPARE(e->e_name->text(), QStringLiteral("周老伯"));
            QCOMPARE(e->e_introduce->currentText(), QStringLiteral("医院推荐"));
            QVERIFY(!e->isModal());
        }

        // The order of the top-level widgets says nothing about which record was opened first. It
        // does not matter here, since both stand in the same state.
        TFelder *first = records.at(0), *second = records.at(1);
        // Supplies what the consultation does not carry over. Contract and bed id differ between
        // the two records, so the second save cannot fail for a contract or bed used twice, but
        // has to fail for the consultation.
        auto fill = [&](TFelder *e, const QString &contract, qint64 bed) {
            e->e_contract->setText(contract);
            e->setCaregivers(QStringLiteral("李护理"));
            e->setChosenBed({bed, QStringLiteral("颐康楼"), QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("A1")});
            e->e_fee->setText(QStringLiteral("1500"));
        };
        fill(first, QStringLiteral("HT-201"), home.bedFree);
        fill(second, QStringLiteral("HT-202"), home.bedB);
        // Empties the log of the message about the consultation turned before, which has the same
        // text as the one expected from the second save.
        log.clear();
        QVERIFY(first->save());
        QCOMPARE(DM.scalar("select sflag from rec_reg where id=:id", {{":id", open}}).toInt(), 1);
        // The admission's save is announced: the list shows the mark at once.
        QCOMPARE(g->text(rt::rowWhere(g, "id", open), g->columnOf("sflag")), QStringLiteral("是"));

        const QStringList tables{"elder_base_info", "elder_health_info", "elder_handin_fee", "dict_bed", "rec_reg"};
        // Taken after the first admission, so it includes its resident, bed and mark; the refused
        // save must add nothing to these and take nothing away.
        const QStringList before = rt::snapshot(tables);
        // The second record was opened while the flag was still 0. To refuse now, the save has to
        // look at the flag as it stands in the table, not as it was when the window opened.
        QVERIFY(!second->save());
        QCOMPARE(log.texts().last(), QStringLiteral("已经转过，不能重复转"));
        QCOMPARE(rt::snapshot(tables), before);
        QCOMPARE(DM.scalar("select count(*) from elder_base_info where oldername='周老伯'").toInt(), 1);
    }

    // The admission and the mark are one save: the admission failing at its
    // last statement leaves the consultation unmarked, and the same save then goes through.
    void admissionAndMarkTogether()
    {
        rt::Home home;
        const qint64 reg = addConsultation(QStringLiteral("周老伯"), 3);
        auto w = openReception();
        w->grid()->setCurrentRow(rt::rowWhere(w->grid(), "id", reg));
        click([&] { w->sb_turn->click(); });
        QCOMPARE(openRecords().size(), 1);
        // The single record now open, already tied to the consultation; name and channel come from
        // there, and the lines below fill in the contract, caregiver, bed and fee.
        TFelder *e = openRecords().first();
        e->e_contract->setText(QStringLiteral("HT-301"));
        e->setCaregivers(QStringLiteral("李护理"));
        e->setChosenBed({home.bedFree, QStringLiteral("颐康楼"), QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("A1")});
        e->e_fee->setText(QStringLiteral("1500"));
        // The log table is in the list as well, since its insert is the statement made to fail.
        const QStringList tables{"elder_base_info", "elder_health_info", "elder_handin_fee", "dict_bed", "rec_reg",
                                 "sys_op_log"};
        const QStringList before = rt::snapshot(tables);
        MessageLog log;
        // From here on the insert into the log fails. It comes last in the save, so the resident,
        // the bed and the mark have been written by then and must all be taken back.
        FailAt fail(QStringLiteral("insert into sys_op_log"));
        // The save breaks off at the failing statement, and click reports that by returning false.
        QVERIFY(!click([&] { e->save(); }));
        // The failure has to be switched off before the second try, which runs the same insert
        // again.
        fail.stop();
        QCOMPARE(rt::snapshot(tables), before);
        // The same window saves again without its fields being filled anew, so a failed save must
        // leave the input as typed and the record still an unsaved one, with the bed free to take.
        QVERIFY(e->save());
        QCOMPARE(DM.scalar("select sflag from rec_reg where id=:id", {{":id", reg}}).toInt(), 1);
    }
};

ARDVALE_TEST_MAIN(TestConsultations)
#include "test_consultations.moc"
