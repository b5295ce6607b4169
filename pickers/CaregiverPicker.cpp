/*
 * Fills a check-box list with the staff whose state is not 2 and emits the ticked rows' names and
 * ids on confirmation. The constructor and each search both go through fill, which rebuilds the
 * rows from a query and starts them unticked, so ticks from before a search are lost. Confirming
 * reads only the rows in the grid at that moment. Department and position ids become names through
 * two maps held by the dialog.
 */
#include "pickers/CaregiverPicker.h"
#include "pickers/StaffSearchLine.h"
#include "core/Database.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/LineGrid.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// Staff who have left (state 2) are never offered; the rest in table order.
const QString kActiveStaff =
    QStringLiteral("select id,file_no,name,gender,id_no,dept,pos,entry_date,state from emp_base_info where state<>2");

// Maps the ids of one dict_comm category to their names. Should an id repeat, the later row wins,
// as QHash::insert replaces the value.
QHash<qint64, QString> dictionaryNames(const QString &category)
{
    QHash<qint64, QString> out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name from dict_comm where cat_code=:cat order by ordernum,id"),
                                       {{QStringLiteral(":cat"), category}}))
        out.insert(r.value(0).toLongLong(), r.value(1).toString());
    return out;
}
}

TFmultpeople_select::TFmultpeople_select(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择护理员"));
    m_line = StaffSearchLine::build(this);
    const StaffSearchLine &line = m_line;
    ComboBox1 = line.field;
    ComboBox2 = line.value;
    sb_search = line.button;
    QHBoxLayout *search = line.layout;

    AdvStringGrid1 = new LineGrid(this);
    // The order here must match both the Column enum and the order in which fill writes its
    // values, because cells are addressed by number. The name column draws its box from the hidden
    // "ticked" column.
    AdvStringGrid1->setColumns({
        {.field = "id", .title = "", .visible = false},
        {.field = "name", .title = "姓名", .width = 110, .check = "ticked"},
        {.field = "file_no", .title = "档案编号"},
        {.field = "gender", .title = "性别", .width = 50},
        {.field = "dept", .title = "部门"},
        {.field = "pos", .title = "职务"},
        {.field = "ticked", .title = "", .kind = LineKind::Check, .visible = false, .editable = true},
    });
    AdvStringGrid1->view()->verticalHeader()->hide();

    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    auto *fields = new QVBoxLayout;
    fields->addLayout(search);
    fields->addWidget(AdvStringGrid1, 1);
    layOutWithButtons(this, fields, sb_ok, sb_back);

    // Both maps must be loaded before the first fill below, which looks names up in them;
    // otherwise the department and position cells would start empty.
    m_positions = dictionaryNames(QStringLiteral("pos"));
    m_depts = dictionaryNames(QStringLiteral("dept"));

    // activated fires only on a choice by the user, so setting the index from code does not reach
    // fieldChosen.
    connect(ComboBox1, &QComboBox::activated, this, &TFmultpeople_select::fieldChosen);
    connect(sb_search, &QPushButton::clicked, this, &TFmultpeople_select::search);
    connect(sb_ok, &QPushButton::clicked, this, &TFmultpeople_select::confirm);

    fill(kActiveStaff, {});
    setDialogFrame(this, QSize(560, 420));
}

void TFmultpeople_select::fill(const QString &sql, const SqlParams &params)
{
    QList<QVariantList> rows;
    QSqlQuery q = DM.exec(sql, params);
    const QSqlRecord names = q.record();
    // Columns are found by name, so the statement may list them in any order. For gender, 0 gives
    // "男" and any other number "女"; a NULL converts to 0 and so also reads "男".
    const int id = names.indexOf("id"), name = names.indexOf("name"), fileNo = names.indexOf("file_no"),
              gender = names.indexOf("gender"), dept = names.indexOf("dept"), pos = names.indexOf("pos");
    while (q.next()) {
        // An id no dictionary entry carries shows an empty name.
        rows << QVariantList{q.value(id).toLongLong(),
                             q.value(name).toString(),
                             q.value(fileNo).toString(),
                             q.value(gender).toInt() == 0 ? QStringLiteral("男") : QStringLiteral("女"),
                             m_depts.value(q.value(dept).toLongLong()),
                             m_positions.value(q.value(pos).toLongLong()),
                             false};
    }
    // At least one row, empty and with no tick box, when nobody is found.
    if (rows.isEmpty())
        rows << QVariantList{QVariant(), QString(), QString(), QString(), QString(), QString(), QVariant()};
    AdvStringGrid1->setRows(std::move(rows));
}

void TFmultpeople_select::fieldChosen(int index) { m_line.chooseField(index); }

void TFmultpeople_select::search()
{
    // The base statement already has its where clause, so the filter is told to extend that clause
    // rather than start one.
    SqlFilter f(kActiveStaff, SqlFilter::BaseWithWhere);
    m_line.addCondition(f);
    fill(f.sql(), f.params());
}

// With rows 0 and 2 ticked and holding ids 5 and 9, the result is 5, 9; tickedNames walks the same
// rows, so the two results match by position.
QList<qint64> TFmultpeople_select::tickedIds() const
{
    QList<qint64> out;
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r) {
        if (AdvStringGrid1->checked(r, QStringLiteral("ticked")))
            out << AdvStringGrid1->value(r, IdColumn).toLongLong();
    }
    return out;
}

QString TFmultpeople_select::tickedNames() const
{
    QStringList names;
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r) {
        if (AdvStringGrid1->checked(r, QStringLiteral("ticked")))
            names << AdvStringGrid1->value(r, NameColumn).toString();
    }
    return names.join(QLatin1Char(','));
}

void TFmultpeople_select::confirm()
{
    // Names and ids from the same ticked rows, read once.
    const QString names = tickedNames();
    const QList<qint64> ids = tickedIds();
    // With nothing ticked this still emits, with an empty text and an empty list, so a receiver
    // must accept an empty selection as an answer. A directly connected receiver runs before the
    // dialog closes.
    emit caregiversChosen(names, ids);
    accept();
}
