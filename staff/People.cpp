/*
 * Shows the staff list, searches it by one field at a time and opens the employee dialog for
 * adding, editing or viewing. The grid is bound to the shared StaffQuery, so find() hands its
 * filter to that query and not to the grid. m_values maps a field to its pairs of key and text; it
 * feeds the value box and the key lookup of the search, and part of it the grid's display. A
 * read-only window keeps searching and viewing but refuses changes, both at its tools and in the
 * methods themselves.
 */
#include "People.h"
#include "AddPeople.h"
#include "codes/StaffCodes.h"
#include "StaffQuery.h"
#include "StaffStore.h"
#include "codes/ReadRules.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kEntryDate = QStringLiteral("entry_date");
const QString kBirthDate = QStringLiteral("birth_date");

// The key of each text is its position in the list, so the order of the texts must match the
// stored numbers.
PickList codes(const QStringList &texts)
{
    PickList p;
    for (int i = 0; i < texts.size(); ++i)
        p.append({i, texts.at(i)});
    return p;
}

PickList dictionary(const QString &category)
{
    return pickListFromQuery(DictionaryReads::statement(), {{QStringLiteral(":cat"), category}});
}

// Key and text are both the name, because these columns store the name itself and not a dictionary
// id.
PickList names(const QString &category)
{
    PickList p;
    for (const auto &item : dictionary(category))
        p.append({item.second, item.second});
    return p;
}

// Columns whose search compares the stored key of the chosen item.
bool isCoded(const QString &field)
{
    // These are the eight fields whose pick lists the constructor also gives to the grid. A new
    // coded column belongs in both places, or its search would compare the shown text with the
    // stored key.
    static const QStringList coded{"gender", "pos", "dept", "marriage", "political_status", "health", "state", "tend_flag"};
    return coded.contains(field);
}

// Columns that hold a dictionary name: the search trims the value.
bool isDictionaryName(const QString &field)
{
    // The four fields that the constructor fills through names().
    static const QStringList named{"edu", "tech_title", "native_place", "nation"};
    return named.contains(field);
}
}

QList<ListColumn> TFpeople::staffColumns()
{
    QList<ListColumn> c;
    c << listColumn("id", u"id", 40);
    // Hidden but needed: currentId() and viewRecord() read the employee's key from this column.
    c.last().visible = false;
    c << listColumn("file_no", u"档案编号", 80) << listColumn("card_no", u"卡号", 70) << listColumn("name", u"姓名", 70)
      << listColumn("gender", u"性别", 40) << listColumn("tend_flag", u"员工类别", 70) << listColumn("dept", u"所在部门", 80)
      << listColumn("tel", u"电话", 100) << listColumn("pos", u"职位", 80) << listColumn("entry_date", u"入职日期", 80)
      << listColumn("birth_date", u"出生日期", 80) << listColumn("id_no", u"身份证号", 150) << listColumn("height", u"身高", 50)
      << listColumn("marriage", u"婚姻状况", 60) << listColumn("political_status", u"政治面貌", 80)
      << listColumn("addr", u"现住地址", 150) << listColumn("domicile_place", u"户口所在地", 120)
      << listColumn("native_place", u"籍贯", 80) << listColumn("nation", u"民族", 60) << listColumn("health", u"健康状况", 60)
      << listColumn("tech_title", u"执业证书", 120) << listColumn("edu", u"学历", 60) << listColumn("specialty", u"专业", 80)
      << listColumn("computer_literacy", u"计算机水平", 80) << listColumn("state", u"入职状态", 60)
      << listColumn("weight", u"体重", 50) << listColumn("remark", u"备注", 150);
    return c;
}

TFpeople::TFpeople(Opening opening, QWidget *parent) : TListWindow(parent), m_readOnly(opening == Opening::ReadOnly)
{
    setWindowTitle(m_readOnly ? QStringLiteral("查询员工资料") : QStringLiteral("人事管理"));
    addStandardTools();
    toolAction(ListTool::Add)->setToolTip(QStringLiteral("增加员工资料"));
    toolAction(ListTool::Modify)->setToolTip(QStringLiteral("修改员工资料"));
    // addRecord(), modifyRecord() and deleteRecord() test m_readOnly again, so a call that does
    // not come from these tools changes nothing either.
    if (m_readOnly) {
        for (ListTool t : {ListTool::Add, ListTool::Modify, ListTool::Delete})
            toolAction(t)->setEnabled(false);
        setGridMenuEnabled(false);
    }

    QHBoxLayout *s = searchLayout();
    cb_field = new QComboBox(this);
    cb_field->setMinimumWidth(110);
    cb_value = new QComboBox(this);
    cb_value->setEditable(true);
    cb_value->setMinimumWidth(140);
    dt_value = new QDateEdit(this);
    dt_value->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dt_value->setCalendarPopup(true);
    // The date box shares the place of the value box; fieldChosen() shows one and hides the other.
    dt_value->hide();
    sb_find = new QPushButton(QStringLiteral("查找"), this);
    s->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    s->addWidget(cb_field);
    s->addWidget(new QLabel(QStringLiteral("值"), this));
    s->addWidget(cb_value);
    s->addWidget(dt_value);
    s->addWidget(sb_find);
    s->addStretch();

    const QList<ListColumn> cols = staffColumns();
    grid()->setColumns(cols);
    m_values.insert(QStringLiteral("gender"), codes(StaffCodes::genderTexts()));
    m_values.insert(QStringLiteral("tend_flag"), codes(StaffCodes::categoryTexts()));
    m_values.insert(QStringLiteral("marriage"), codes(StaffCodes::marriageTexts()));
    m_values.insert(QStringLiteral("state"), codes(StaffCodes::stateTexts()));
    m_values.insert(QStringLiteral("dept"), dictionary(QStringLiteral("dept")));
    m_values.insert(QStringLiteral("political_status"), dictionary(QStringLiteral("politicalstatus")));
    m_values.insert(QStringLiteral("health"), dictionary(QStringLiteral("health")));
    m_values.insert(QStringLiteral("pos"), dictionary(QStringLiteral("pos")));
    // Must run before the name lists below are added: those columns already hold readable names
    // and need no translation in the grid.
    for (const QString &f : m_values.keys())
        grid()->setPickList(f, m_values.value(f));
    m_values.insert(QStringLiteral("edu"), names(QStringLiteral("edu")));
    m_values.insert(QStringLiteral("tech_title"), names(QStringLiteral("certif")));
    // The category is not always called like the field: native_place reads "nation", while nation
    // reads "nationality".
    m_values.insert(QStringLiteral("native_place"), names(QStringLiteral("nation")));
    m_values.insert(QStringLiteral("nation"), names(QStringLiteral("nationality")));
    // The title is shown and the field name travels as item data, from which fieldChosen() and
    // find() take it. The hidden id is left out of the choice.
    for (const ListColumn &c : cols)
        if (c.visible)
            cb_field->addItem(c.title, c.field);
    cb_field->setCurrentIndex(-1);

    setExportName(QStringLiteral("员工资料"));
    watchTable(StaffStore::Table);

    // activated comes only from a person's choice, so the setCurrentIndex() call inside
    // fieldChosen() does not trigger it again.
    connect(cb_field, &QComboBox::activated, this, &TFpeople::fieldChosen);
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    StaffQuery::instance().bind(grid());
}

// Returns 0 when no row is current, which the callers rule out by testing for a positive id.
qint64 TFpeople::currentId() const
{
    const int row = grid()->currentRow();
    return row < 0 ? 0 : grid()->value(row, QStringLiteral("id")).toLongLong();
}

void TFpeople::fieldChosen(int index)
{
    // Changes nothing after a choice in the box, but lets a direct call with an index select the
    // field as well.
    cb_field->setCurrentIndex(index);
    const QString field = cb_field->itemData(index).toString();
    const bool date = field == kEntryDate || field == kBirthDate;
    cb_value->clear();
    // A field without an entry in m_values yields an empty list, and the box then serves as a
    // plain text field.
    for (const auto &item : m_values.value(field))
        cb_value->addItem(item.second, item.first);
    cb_value->setCurrentIndex(-1);
    cb_value->setEditText(QString());
    cb_value->setVisible(!date);
    dt_value->setVisible(date);
    if (date) {
        const QDate today = Clock::today();
        // A birth date search starts 25 years back: on 2024-06-15 the box shows 1999-06-15. An
        // entry date search starts today.
        dt_value->setDate(field == kBirthDate ? today.addYears(-25) : today);
    }
}

// Compares the whole text and takes the first match. No match is an invalid QVariant and not 0,
// because 0 is the key of the first code.
QVariant TFpeople::keyOf(const QString &field, const QString &text) const
{
    for (const auto &item : m_values.value(field))
        if (item.second == text)
            return item.first;
    return {};
}

void TFpeople::find()
{
    SqlFilter f(StaffQuery::baseStatement());
    const QString field = cb_field->currentIndex() >= 0 ? cb_field->currentData().toString() : QString();
    const QString value = cb_value->currentText();
    // Date fields are handled first, as their value sits in dt_value while cb_value is hidden and
    // empty.
    if (field == kEntryDate || field == kBirthDate) {
        // The whole day, as a text: dates are stored as "yyyy-MM-dd".
        f.add(QStringLiteral("date(%1)=:day").arg(field),
              {{QStringLiteral(":day"), dt_value->date().toString(QStringLiteral("yyyy-MM-dd"))}});
    } else if (!field.isEmpty() && !value.isEmpty()) {
        if (isCoded(field)) {
            // A typed text that names no item of the list adds no condition.
            const QVariant key = keyOf(field, Text::trim(value));
            if (key.isValid())
                f.addEquals(field, key);
        } else if (isDictionaryName(field)) {
            f.addContains(field, Text::trim(value));
        } else {
            // Taken as typed, so blanks at either end are part of the searched text.
            f.addContains(field, value);
        }
    }
    // Set even when no condition was added, so a search without a field or value takes the
    // previous filter off.
    StaffQuery::instance().setFilter(f.sql(), f.params());
}

void TFpeople::openDialog(EntryMode mode, qint64 id)
{
    TFaddpeople dlg(this);
    // open() fails when the record is gone; the list is then refreshed, as it still shows the row.
    if (!dlg.open(mode, id)) {
        Msg::info(QStringLiteral("该记录已不存在，请刷新后重试"), this);
        refresh();
        return;
    }
    dlg.exec();
}

void TFpeople::addRecord()
{
    if (m_readOnly)
        return;
    openDialog(EntryMode::Add, 0);
}

void TFpeople::modifyRecord()
{
    if (m_readOnly)
        return;
    const qint64 id = currentId();
    if (id > 0)
        openDialog(EntryMode::Edit, id);
}

// Works on the row it is given, not the current one, and has no read-only test because viewing is
// allowed in both openings.
void TFpeople::viewRecord(int row)
{
    if (row < 0)
        return;
    const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong();
    if (id > 0)
        openDialog(EntryMode::View, id);
}

// The id is checked before the question, so nobody is asked to confirm a delete with no row
// chosen.
void TFpeople::deleteRecord()
{
    if (m_readOnly)
        return;
    const qint64 id = currentId();
    if (id <= 0)
        return;
    if (!Msg::ask(QStringLiteral("确定要删除此记录么?"), this))
        return;
    StaffStore::remove(id);
    setResult(QStringLiteral("删除成功"));
}
