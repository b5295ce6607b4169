/*
 * Shows residents in a grid window that serves three openings: keeping records, looking residents
 * up and taking fees. The constructor picks tools, context menu and delete rule by the opening,
 * then starts the grid on baseStatement without a filter. search wraps that same statement in the
 * conditions read from the search panel and hands it to the grid. The menu handlers take the
 * resident from the current row, test what would make the action pointless, and open the window
 * for it through WindowRegistry.
 */
#include "ResidentList.h"
#include "ResidentRecord.h"
#include "ResidentStore.h"
#include "codes/AccountTypes.h"
#include "codes/ResidentTypes.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "shell/WindowRegistry.h"
#include "ui/Combos.h"
#include "ui/FileDialogs.h"
#include "ui/GridExport.h"
#include "ui/PopupMenu.h"
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlRecord>

QString TFolder_manage::baseStatement()
{
    // Residents without a bed, or whose bed is gone, are listed too. A bed
    // shows only with its room and building: a bed whose room or building is
    // gone shows as no bed. The tables are joined one by one (each by its
    // key), so a search reads only the residents it finds.
    return QStringLiteral(
        "select * from (select a.id,a.contract,a.oldername,a.lunar_month,a.gender,a.birth_date,a.ident,a.care_level,"
        "a.month_fee,a.instate,a.introduce,a.care_people,a.remark,a.in_date,"
        "case when z.id is null then null else m.code end as room_code,"
        "case when z.id is null then null else m.floor_cnt end as floor_cnt,"
        "case when z.id is null then null else z.name end as zone_name,"
        "case when z.id is null then null else b.room_id end as room_id,"
        "case when z.id is null then null else b.id end as bed_id,"
        "case when z.id is null then null else b.name end as bed_code,"
        "case when z.id is null then null else b.bed_type end as bed_type"
        " from elder_base_info a left join dict_bed b on b.id=a.bed_id left join dict_room m on m.id=b.room_id"
        " left join dict_zone z on z.id=m.zone_id) r");
}

// cols.last() is the column appended just before, so each footer or alignment must directly follow
// its column. The caller's total text goes under the name and the row count under the gender
// beside it, which reads as one phrase.
QList<ListColumn> TFolder_manage::personColumns(const QString &total)
{
    QList<ListColumn> cols;
    cols << listColumn("contract", u"合同编号", 90);
    cols << listColumn("oldername", u"老人姓名", 80);
    cols.last().footer = {FooterKind::Text, total};
    cols << listColumn("gender", u"性别", 45);
    cols.last().footer = {FooterKind::Count, {}};
    cols << listColumn("birth_date", u"出生日期", 85) << listColumn("lunar_month", u"阴历生日", 65)
         << listColumn("ident", u"身份证号", 150) << listColumn("care_people", u"护理员", 100)
         << listColumn("care_level", u"护理级别", 75);
    cols << listColumn("month_fee", u"月费用", 70);
    cols.last().align = Qt::AlignRight | Qt::AlignVCenter;
    cols << listColumn("instate", u"入住状态", 65) << listColumn("introduce", u"媒介渠道", 75);
    return cols;
}

void TFolder_manage::setPersonPickLists(ListGrid *grid)
{
    grid->setPickList(QStringLiteral("gender"), pickListOfPositions({QStringLiteral("男"), QStringLiteral("女")}));
    grid->setPickList(QStringLiteral("instate"), pickListOfPositions(ResidentState::texts()));
}

TFolder_manage::TFolder_manage(Opening opening, QWidget *parent) : TListWindow(parent), m_opening(opening)
{
    // The opening is used as the index, so the captions must keep the order of the Opening values,
    // and a new opening needs a caption here.
    static const QString captions[] = {QStringLiteral("老人管理"), QStringLiteral("查询老人资料"),
                                       QStringLiteral("老人费用交费")};
    setWindowTitle(captions[opening]);
    addStandardTools();
    toolAction(ListTool::Add)->setToolTip(QStringLiteral("增加老人"));
    toolAction(ListTool::Modify)->setToolTip(QStringLiteral("修改老人档案"));
    addToolDivider();
    addTool(QStringLiteral("查找"), [this] { search(); });
    if (opening == Records)
        addTool(QStringLiteral("导出所有老人亲属电话"), [this] { exportRelativePhones(); });
    setExportName(QStringLiteral("老人信息表"));
    if (opening == Records)
        setDelete({}, ResidentStore::remove);

    // The context menu: the records menu, the fee menu, or none.
    QMenu *menu = gridMenu();
    // actions() returns a copy of the list, so removing from the menu doesn't disturb the loop.
    // The inherited entries go first because the ones below are appended.
    for (QAction *a : menu->actions())
        menu->removeAction(a);
    if (opening == Records) {
        addGuardedAction(menu, QStringLiteral("变更床位"), [this] { changeBed(); });
        addGuardedAction(menu, QStringLiteral("退住申请"), [this] { applyMoveOut(); });
    } else if (opening == Fees) {
        // The mode is captured by value, since the action runs long after this call has ended.
        // Entries appear in the order of the calls, which is why the settlement stands between two
        // payments.
        auto pay = [this, menu](int mode) {
            addGuardedAction(menu, PayMode::caption(mode), [this, mode] { openPayment(mode); });
        };
        pay(PayMode::Deposit);
        pay(PayMode::Admission);
        addGuardedAction(menu, QStringLiteral("退住结款"), [this] { openSettlement(); });
        pay(PayMode::Renewal);
        menu->addSeparator();
        pay(PayMode::SpecialCare);
        pay(PayMode::Phase);
        addGuardedAction(menu, QStringLiteral("试住交费"), [this] { openTrialStayCharge(); });
    }
    setGridMenuEnabled(opening != Query);
    if (opening != Query) {
        // A right click anywhere on the page opens the menu.
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &pos) { gridMenu()->popup(mapToGlobal(pos)); });
    }
    if (opening == Query) {
        toolAction(ListTool::Add)->setEnabled(false);
        toolAction(ListTool::Modify)->setEnabled(false);
        // Looking residents up never removes one.
        toolAction(ListTool::Delete)->setEnabled(false);
    } else if (opening == Fees) {
        toolAction(ListTool::Delete)->setEnabled(false);
    }

    QList<ListColumn> cols;
    // A hidden column can still be read through grid()->value: viewRecord gets its resident from
    // "id" this way.
    auto hidden = [&](const char *field) {
        cols << listColumn(field, u"", 40);
        cols.last().visible = false;
    };
    hidden("id");
    hidden("bed_id");
    hidden("bed_type");
    cols << personColumns(QStringLiteral("合计(人)："));
    cols << listColumn("zone_name", u"楼宇", 80) << listColumn("floor_cnt", u"楼层", 45)
         << listColumn("room_code", u"房间", 55) << listColumn("bed_code", u"床位号", 70)
         << listColumn("remark", u"备注", 140) << listColumn("in_date", u"入住日期", 85);
    grid()->setColumns(cols);
    setPersonPickLists(grid());
    // Trial stays stand out; former residents are greyed.
    grid()->setRowColourRule([g = grid()](int row) -> std::optional<QColor> {
        // Null is tested first because toInt would turn it into 0 and pass it off as a real state.
        // The second test relies on every former state being numbered from MovedOut upwards.
        const QVariant s = g->value(row, QStringLiteral("instate"));
        if (!s.isNull() && s.toInt() == ResidentState::Trial)
            return delphiColor(0x00FFFF00);
        if (!s.isNull() && s.toInt() >= ResidentState::MovedOut)
            return delphiColor(0x00D1D1D1);
        return std::nullopt;
    });

    buildSearchPanel();
    // These are the four tables baseStatement joins; a table added there belongs here too.
    for (const char *t : {"elder_base_info", "dict_bed", "dict_room", "dict_zone"})
        watchTable(QString::fromLatin1(t));
    grid()->setStatement(baseStatement());
}

void TFolder_manage::buildSearchPanel()
{
    QHBoxLayout *s = searchLayout();
    editname = new QLineEdit(this);
    editname->setMaximumWidth(90);
    cb_people = new QComboBox(this);
    cb_people->setEditable(true);
    cb_instate = new QComboBox(this);
    cb_instate->addItems(ResidentState::texts());
    cb_tend = new QComboBox(this);
    cb_room = new QComboBox(this);
    ComboBox1 = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), true, this);
    ComboBox1->toLabel()->setText(QStringLiteral("至"));
    auto labelled = [s, this](const QString &text, QWidget *w) {
        s->addWidget(new QLabel(text, this));
        s->addWidget(w);
    };
    labelled(QStringLiteral("姓名"), editname);
    labelled(QStringLiteral("护理员"), cb_people);
    labelled(QStringLiteral("入住状态"), cb_instate);
    labelled(QStringLiteral("护理级别"), cb_tend);
    labelled(QStringLiteral("房间编号"), cb_room);
    labelled(QStringLiteral("入住日期"), ComboBox1);
    s->addStretch(1);
    // In an editable list the keys go to its inner line edit and not to the combo box, so the
    // filter is installed on both.
    for (QComboBox *c : {cb_people, cb_instate, cb_tend, cb_room}) {
        c->setMinimumWidth(80);
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    fillChoices();
}

// Leaves every list without a choice. Filling an empty combo box selects its first item, and
// search would then filter by a value nobody picked; the index is therefore set to -1 after each
// filling.
void TFolder_manage::fillChoices()
{
    // Caregivers are the staff, those who left included.
    cb_people->clear();
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select name from emp_base_info order by id")))
        cb_people->addItem(r.value(0).toString());
    cb_people->setCurrentIndex(-1);
    cb_people->setEditText(QString());
    cb_instate->setCurrentIndex(-1);
    Combos::fillFromDictionary(cb_tend, QStringLiteral("carelevel"), false);
    cb_tend->setCurrentIndex(-1);
    Combos::fillFromQuery(cb_room, QStringLiteral("select id,code from dict_room order by id"));
    cb_room->setCurrentIndex(-1);
}

// Compares the whole caption and gives null when this opening's menu has no such entry.
QAction *TFolder_manage::menuAction(const QString &caption) const
{
    for (QAction *a : gridMenu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

bool TFolder_manage::eventFilter(QObject *o, QEvent *e)
{
    // Backspace in a search list clears it.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Backspace) {
        // One key press clears the whole entry, typed text included, rather than a single
        // character. Returning true keeps the key from the control; Backspace elsewhere goes on to
        // the base class.
        for (QComboBox *c : {cb_people, cb_instate, cb_tend, cb_room})
            if (o == c || (c->lineEdit() && o == c->lineEdit())) {
                c->setCurrentIndex(-1);
                if (c->isEditable())
                    c->setEditText(QString());
                return true;
            }
    }
    return TListWindow::eventFilter(o, e);
}

// Starts from baseStatement each time, so conditions replace those of the last search instead of
// piling up. Blank fields add no condition, and with none set the full list returns. Name and
// caregiver match on a part of the text, the care level on the whole.
void TFolder_manage::search()
{
    SqlFilter f(baseStatement());
    const QString name = Text::trim(editname->text());
    if (!name.isEmpty())
        f.addContains(QStringLiteral("oldername"), name);
    const QString people = Text::trim(cb_people->currentText());
    if (!people.isEmpty())
        f.addContains(QStringLiteral("care_people"), people);
    // The position in the list is compared with the stored state, so ResidentState::texts() must
    // follow the numbering: choosing the entry at index 1 filters on instate = 1.
    if (cb_instate->currentIndex() >= 0)
        f.addEquals(QStringLiteral("instate"), cb_instate->currentIndex());
    const QString level = Text::trim(cb_tend->currentText());
    if (!level.isEmpty())
        f.addEquals(QStringLiteral("care_level"), level);
    // An id of 0 means no room was chosen. room_id is null for a resident whose building is gone,
    // so such a resident isn't found by room.
    if (const qint64 room = Combos::chosenId(cb_room))
        f.addEquals(QStringLiteral("room_id"), room);
    f.addDateRange(QStringLiteral("in_date"), *ComboBox1);
    grid()->setStatement(f.sql(), f.params());
}

// -1 for no current row is below Admitted and would pass for a current resident. Callers therefore
// test currentId first.
int TFolder_manage::currentState() const
{
    const int row = grid()->currentRow();
    return row < 0 ? -1 : grid()->value(row, QStringLiteral("instate")).toInt();
}

void TFolder_manage::addRecord()
{
    if (m_opening == Query)
        return;
    ResidentRecord::openForAdmission(this);
}

void TFolder_manage::modifyRecord()
{
    // No current row ends silently, while a current row without a resident id gets the message
    // below.
    if (m_opening == Query || grid()->currentRow() < 0)
        return;
    if (currentId() <= 0) {
        Msg::info(QStringLiteral("没选中老人"), this);
        return;
    }
    ResidentRecord::openForEdit(currentId(), this);
}

// Uses the row it is given, not the current one, and works in all three openings.
void TFolder_manage::viewRecord(int row)
{
    const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong();
    if (id > 0)
        ResidentRecord::view(id, this);
}

void TFolder_manage::exportRelativePhones()
{
    // The numbers come from the store, not from the grid, so the search in force has no effect on
    // them.
    const QStringList phones = ResidentStore::relativeTelephones();
    const QString path = FileDialogs::saveFile(this, QStringLiteral("导出亲属号码"), QStringLiteral("亲属号码.xlsx"),
                                               QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return;
    GridSheet sheet;
    sheet.sheetName = QStringLiteral("亲属号码");
    sheet.titles = {QStringLiteral("序号"), QStringLiteral("联系电话")};
    sheet.rowCount = int(phones.size());
    // Holds phones by reference, which works because the sheet is written before this function
    // returns. Row 0 gives sequence number 1 and the first telephone.
    sheet.cell = [&phones](int row, int column) -> QVariant {
        return column == 0 ? QVariant(row + 1) : QVariant(phones.at(row));
    };
    try {
        // A failed write arrives as ExportError and returns from the handler, so the success
        // message is reached only after a complete write.
        GridExport::writeXlsx(GridExport::xlsxName(path), sheet);
    } catch (const ExportError &e) {
        Msg::error(e.text(), this);
        return;
    }
    Msg::info(QStringLiteral("导出成功"), this);
}

void TFolder_manage::changeBed()
{
    if (currentId() < 1) {
        Msg::info(QStringLiteral("没选中老人"), this);
        return;
    }
    // Judged by the state in the grid, which may be older than the database;
    // ResidentLifeStore::changeBed tests it again inside its transaction.
    if (currentState() > ResidentState::Admitted) {
        Msg::info(QStringLiteral("老人的状态不是入住或试住"), this);
        return;
    }
    WindowRegistry::viewRecord(WindowKeys::bedChange(), currentId(), this);
}

void TFolder_manage::applyMoveOut()
{
    if (currentId() <= 0)
        return;
    // Stops a second move-out early. ResidentLifeStore::moveOut repeats the test on the stored
    // state.
    if (currentState() > ResidentState::Admitted) {
        Msg::info(QStringLiteral("不能重复申请退住"), this);
        return;
    }
    WindowRegistry::viewRecord(WindowKeys::moveOut(), currentId(), this);
}

void TFolder_manage::openPayment(int payMode)
{
    if (currentId() <= 0)
        return;
    // The payment mode travels in the window key, so one handler serves every payment entry of the
    // menu.
    WindowRegistry::viewRecord(WindowKeys::payment(payMode), currentId(), this);
}

void TFolder_manage::openSettlement()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    // The reverse of the test in applyMoveOut: a settlement needs a resident who has already left
    // the current states.
    if (currentState() <= ResidentState::Admitted) {
        Msg::info(QStringLiteral("没办理退住手续，不能结算"), this);
        return;
    }
    // Asked of the database rather than the grid, which has no column for it. One elder_bank row
    // with hand_flag 3 is enough to count as settled.
    if (DM.scalar(QStringLiteral("select count(*) from elder_bank where elder_id=:e and hand_flag=3"), {{":e", id}}).toInt() > 0) {
        Msg::info(QStringLiteral("已经结算过了，不能重复结算"), this);
        return;
    }
    WindowRegistry::viewRecord(WindowKeys::moveOutSettlement(), id, this);
}

void TFolder_manage::openTrialStayCharge()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    // One row with fee_type 5 counts as the trial stay being paid, and the charge window then
    // stays closed.
    if (DM.scalar(QStringLiteral("select count(*) from elder_handin_all where elder_id=:e and fee_type=5"), {{":e", id}})
            .toInt() > 0) {
        Msg::info(QStringLiteral("老人已经交过试住费用了!"), this);
        return;
    }
    WindowRegistry::viewRecord(WindowKeys::trialStayCharge(), id, this);
}
