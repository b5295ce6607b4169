/*
 * Lists the monthly fee standards of fix_charge and edits one of them in a modal dialog. The grid
 * reports its current row, whose id is kept in cur_id and handed to the dialog for an edit. The
 * dialog gathers its inputs through the shared field list, works out the total from the four fees,
 * and passes everything to FeeStandardStore. A save clears the mode and the id again, so the next
 * edit needs a row reported by the grid.
 */
#include "MonthCharge.h"
#include "FeeStandardStore.h"
#include "ui/Combos.h"
#include "core/Messages.h"
#include "core/Money.h"
#include "core/Text.h"
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <stdexcept>


namespace {
// Fee columns share one width and are right-aligned, so the digits of the amounts stand under each
// other.
ListColumn fee(const char *field, const char16_t *title)
{
    return {.field = QString::fromLatin1(field), .title = QString::fromUtf16(title), .width = 80,
            .align = Qt::AlignRight | Qt::AlignVCenter};
}
}

TFmonth_charge::TFmonth_charge(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("月收费标准设置"));
    addTool(ListTool::Add);
    addTool(ListTool::Delete);
    addTool(ListTool::Modify);
    addTool(ListTool::Refresh);
    addToolDivider();
    addTool(ListTool::Print);
    addTool(ListTool::Export);
    addTool(ListTool::Preview);
    addToolDivider();
    addTool(ListTool::Close);
    // The popup menu reads 增加, 修改, 删除, 刷新 whatever the toolbar's order.
    QMenu *menu = gridMenu();
    // Emptied first, so that entries already in the menu cannot stand beside these four. The
    // actions are the toolbar's own, so a menu entry does the same as its button.
    menu->clear();
    for (ListTool t : {ListTool::Add, ListTool::Modify, ListTool::Delete, ListTool::Refresh})
        menu->addAction(toolAction(t));
    setStatusCaption(QStringLiteral("操作内容："));
    setExportName(QStringLiteral("月收费标准"));
    watchTable(FeeStandardStore::table(FeeStandardStore::Kind::Monthly));
    // The question names the standard, so the operator sees which one goes.
    setDelete(
        [this](int row) {
            // Both values go into one arg() call, which fills %1 and %2 in a single pass. With two
            // chained calls, a care level that itself contains "%2" would be taken for a place
            // marker.
            return QStringLiteral("确定要删除此记录么?\n护理级别：%1，房间类型：%2")
                .arg(grid()->value(row, QStringLiteral("tend_level")).toString(),
                     grid()->value(row, QStringLiteral("room_type")).toString());
        },
        [](qint64 id) { return FeeStandardStore::remove(FeeStandardStore::Kind::Monthly, id); });

    grid()->setColumns({
        {.field = "id", .title = "id", .visible = false},
        {.field = "tend_level", .title = "护理级别", .width = 110, .footer = {FooterKind::Text, "合计："}},
        {.field = "room_type", .title = "房间类型", .width = 110, .footer = {FooterKind::Count}},
        fee("bed_fee", u"床位费"),
        fee("food_fee", u"伙食费"),
        fee("tend_fee", u"护理费"),
        fee("manage_fee", u"管理费"),
        fee("total_fee", u"合计"),
        {.field = "memo", .title = "说明", .width = 220, .sortable = false},
    });
    // The current id is always the id of the row the grid shows as current, so
    // "修改" changes the row the operator sees, and no row after a reload.
    connect(grid(), &ListGrid::rowChosen, this, [this](int row) {
        // A negative row yields an invalid QVariant, whose isNull() is true, so "no row" and "row
        // without an id" both end as 0.
        const QVariant id = row >= 0 ? grid()->value(row, QStringLiteral("id")) : QVariant();
        cur_id = id.isNull() ? 0 : id.toLongLong();
    });
    edit_mode = 0;
    cur_id = 0;
    // The table opens when the window is shown (and each time it is shown again).
}

TFmonth_charge::~TFmonth_charge() = default;

// No order is asked for, so the rows come in whatever order the database delivers them.
void TFmonth_charge::reopen() { grid()->setStatement(QStringLiteral("select * from fix_charge")); }

void TFmonth_charge::showEvent(QShowEvent *e)
{
    TListWindow::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the program opens the table anew.
    if (!e->spontaneous())
        reopen();
}

void TFmonth_charge::openDialog(int mode)
{
    edit_mode = mode;
    // The id is passed for mode 2 only, so adding cannot pick up the row that happens to be
    // current.
    TFadd_monthcharge dlg(mode, mode == 2 ? cur_id : 0, this);
    // Runs while exec() is still on the stack, so dlg exists. With cur_id at 0, modifyRecord()
    // refuses until the grid reports a row again.
    connect(&dlg, &TEntryDialog::saved, this, [this] {
        setResult(QStringLiteral("操作成功"));
        edit_mode = 0;
        cur_id = 0;
    });
    dlg.exec();
}

void TFmonth_charge::addRecord() { openDialog(1); }

void TFmonth_charge::modifyRecord()
{
    // Both tests are needed: cur_id is the id last reported, and currentRow() confirms that the
    // grid still has a current row.
    if (cur_id <= 0 || grid()->currentRow() < 0)
        Msg::info(QStringLiteral("没选中要修改的记录"), this);
    else
        openDialog(2);
}

// ---------------------------------------------------------------------------

TFadd_monthcharge::TFadd_monthcharge(int mode, qint64 id, QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("月费用编辑"));
    fields().setTable(FeeStandardStore::table(FeeStandardStore::Kind::Monthly));
    edit1 = new QComboBox(this);
    ComboBox1 = new QComboBox(this);
    for (QComboBox *c : {edit1, ComboBox1}) {
        // A text missing from the dictionary can be typed as well; NoInsert keeps Enter from
        // adding it to the list.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    Combos::fillFromDictionary(edit1, QStringLiteral("carelevel"));
    Combos::fillFromDictionary(ComboBox1, QStringLiteral("roomcat"));
    fields()
        .add({edit1, "tend_level", FieldKind::Text, QStringLiteral("护理级别"), QStringLiteral("请选择护理级别")})
        .add({ComboBox1, "room_type", FieldKind::Text, QStringLiteral("房间类型"), QStringLiteral("请选择房间类型")});
    // Entry i of the three arrays describes the same fee, so their order must match: index 2 joins
    // Edit4, tend_fee and 护理费. The first array holds the addresses of the members, because the
    // loop creates the boxes.
    QLineEdit **fees[] = {&Edit2, &Edit3, &Edit4, &Edit5};
    const char *columns[] = {"bed_fee", "food_fee", "tend_fee", "manage_fee"};
    const char16_t *labels[] = {u"床位费", u"伙食费", u"护理费", u"管理费"};
    for (int i = 0; i < 4; ++i) {
        *fees[i] = new QLineEdit(QStringLiteral("0"), this);
        fields().add({*fees[i], QLatin1String(columns[i]), FieldKind::Money, QString::fromUtf16(labels[i])});
    }
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(70);
    fields().add({Memo1, "memo", FieldKind::Text, QStringLiteral("说明")});
    layOut(bt_save = new QPushButton(QStringLiteral("保存"), this), bt_return = new QPushButton(QStringLiteral("返回"), this));
    // loadRecord() takes no arguments, so the fields, the mode and the id must all be set before
    // it is called.
    setMode(mode == 2 ? EntryMode::Edit : EntryMode::Add);
    setRecordId(mode == 2 ? id : 0);
    if (mode == 2 && loadRecord()) // the row's texts, each trimmed
        Memo1->setPlainText(Text::trim(Memo1->toPlainText()));
    setDialogFrame(this);
}

bool TFadd_monthcharge::checks(ColumnValues &values)
{
    // The room type list selects the entry that bears its text.
    if (const int i = ComboBox1->findText(ComboBox1->currentText()); i >= 0)
        ComboBox1->setCurrentIndex(i);
    // The total is the four fees added as whole numbers: an empty fee counts
    // (and is stored) as 0, and a fee with fen cannot be added into it.
    Money total;
    for (auto &[column, value] : values) {
        // Each column in values must belong to a registered field, as f is used at once. total_fee
        // has no field, so it may join the list only after this loop.
        const EntryField *f = fields().field(column);
        if (f->kind != FieldKind::Money)
            continue;
        if (value.isNull()) {
            // The box shows the 0 as well, so the operator sees what is stored. value refers to
            // the entry in values, so the assignment below changes the list itself.
            static_cast<QLineEdit *>(f->widget)->setText(QStringLiteral("0"));
            value = Money().toSql();
        }
        const Money fee = Money::fromSql(value);
        // An amount of 800.50 is 80050 fen and leaves 50, so it is refused; 800 leaves 0 and
        // passes. The focus is set first because the throw leaves the method at once.
        if (fee.fen() % 100 != 0) {
            f->widget->setFocus();
            throw std::runtime_error(QStringLiteral("%1“%2”不是整数，无法计入合计").arg(f->label, fieldText(f->widget)).toStdString());
        }
        total += fee;
    }
    // Fees of 800, 300, empty and 50 add up to 80000 + 30000 + 0 + 5000 = 115000 fen, stored as
    // 1150.
    values.append({QStringLiteral("total_fee"), total.fen() / 100});
    return true;
}

StoreResult TFadd_monthcharge::persist(const ColumnValues &values)
{
    // The constructor set the record id to 0 for an add and to the row's id for an edit. The mode
    // is not passed on, so the id is the only sign of which of the two this is.
    return FeeStandardStore::save(FeeStandardStore::Kind::Monthly, recordId(), values);
}
