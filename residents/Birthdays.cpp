/*
 * Lists the residents with a birthday in a span of days worked out from today's date, under a
 * label that tells the span and its limits. Each show event runs reload(), which reads the
 * look-ahead first, derives the window from it, writes the notes and gives the grid a statement
 * for that same window. Double-clicking a row leads from the grid to the resident's record.
 */
#include "Birthdays.h"
#include "ResidentList.h"
#include "ResidentRecord.h"
#include "core/ArdvaleApplication.h"
#include "core/Clock.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The field stays readable through value() although it is not shown; viewRow() gets its id this
// way.
ListColumn hiddenColumn(const char *field)
{
    ListColumn c = listColumn(field, u"", 40);
    c.visible = false;
    return c;
}

const QString kDay = QStringLiteral("yyyy-MM-dd");
} // namespace

TFelder_birth::TFelder_birth(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("老人生日提醒"));
    l_window = new QLabel(this);
    l_window->setWordWrap(true);
    DBGridEh1 = new ListGrid(this);
    QList<ListColumn> cols;
    cols << hiddenColumn("id") << hiddenColumn("bed_id") << hiddenColumn("bed_type") << hiddenColumn("bed_code");
    cols << TFolder_manage::personColumns(QStringLiteral("合计："));
    cols << listColumn("zone_name", u"大厦", 80);
    cols << listColumn("floor_cnt", u"楼层", 45);
    // cols.last() is the column appended just before, so this line has to follow floor_cnt
    // directly.
    cols.last().align = Qt::AlignRight | Qt::AlignVCenter;
    cols << listColumn("room_code", u"房间", 55) << listColumn("remark", u"备注", 140)
         << listColumn("in_date", u"入住日期", 85);
    DBGridEh1->setColumns(cols);
    TFolder_manage::setPersonPickLists(DBGridEh1);
    connect(DBGridEh1, &ListGrid::rowDoubleClicked, this, &TFelder_birth::viewRow);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(l_window);
    lay->addWidget(DBGridEh1, 1);
    // Wide enough for every column where the screen has the room (the
    // frame, the row numbers and the scroll bar take the rest).
    int columnsWidth = 0;
    // Hidden columns carry a width of 40 but take no room, so they are not counted. Visible widths
    // of 1000 ask for 1080; up to 900 the dialog keeps 980.
    for (const ListColumn &c : cols)
        if (c.visible)
            columnsWidth += c.width;
    setDialogFrame(this, QSize(qMax(980, columnsWidth + 80), 520));
}

void TFelder_birth::showEvent(QShowEvent *e)
{
    // Qt also sends a show event when a minimised window is restored, so the list can be read
    // again without a new opening.
    QDialog::showEvent(e);
    // A failed read is shown and leaves the last list in place.
    ArdvaleApplication::guarded([this] { reload(); });
}

void TFelder_birth::reload()
{
    m_lookAhead = BirthdayReads::lookAhead();
    m_window = BirthdayReads::window(Clock::today(), m_lookAhead.days);
    QStringList notes;
    notes << QStringLiteral("提醒范围：%1 至 %2（%3天）")
                 .arg(m_window.from.toString(kDay), m_window.to.toString(kDay))
                 .arg(m_lookAhead.days);
    if (m_lookAhead.source == BirthdayReads::LookAhead::NotWhole)
        notes << QStringLiteral("系统参数“生日提醒天数”（elder_birth）的值“%1”不是整数，按%2天提醒。")
                     .arg(m_lookAhead.value)
                     .arg(m_lookAhead.days);
    else if (m_lookAhead.source == BirthdayReads::LookAhead::Missing)
        notes << QStringLiteral("系统参数“生日提醒天数”（elder_birth）未设置或不唯一，按%1天提醒。").arg(m_lookAhead.days);
    if (!m_window.lunarKnown() && !m_window.coversYear())
        notes << QStringLiteral("无法计算这段日期的农历日期（超出农历表的范围），过阴历生日的老人未列出。");
    l_window->setText(notes.join(QLatin1Char('\n')));
    const StoreStatement s = BirthdayReads::statement(m_window);
    DBGridEh1->setStatement(s.sql, s.params);
}

void TFelder_birth::viewRow(int row)
{
    if (row < 0 || row >= DBGridEh1->rowCount())
        return;
    // A null or unreadable id becomes 0 and opens nothing.
    const qint64 id = DBGridEh1->value(row, QStringLiteral("id")).toLongLong();
    if (id > 0)
        ResidentRecord::view(id, this);
}
