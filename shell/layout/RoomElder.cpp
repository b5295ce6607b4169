/*
 * Lists the residents whose bed lies in one room or one building. The constructor sets up the
 * columns and how stored codes are shown; the rows come later, when showEvent() calls load().
 * scope_kind and scope_id therefore have to be set before the dialog is shown.
 */
#include "RoomElder.h"
#include "core/Database.h"
#include "listwindow/ListGrid.h"
#include <QHash>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// Turns a stored code into the text at that position: with {男, 女}, 1 gives 女. A number outside the
// list is shown as stored, so 5 stays 5, and a null or empty value gives an empty text.
QString fromList(const QVariant &v, std::initializer_list<const char16_t *> names)
{
    if (v.isNull() || v.toString().isEmpty())
        return QString();
    const int i = v.toInt();
    return (i >= 0 && i < int(names.size())) ? QString::fromUtf16(names.begin()[i]) : v.toString();
}
}

TFroom_elder::TFroom_elder(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("房间老人信息"));
    resize(960, 420);

    // Caregivers stored as staff ids show the staff's name; the resident record
    // stores names, and those show as they are.
    QHash<QString, QString> staff;
    // The staff table may be absent, and selecting from it would then fail. Without it the map
    // stays empty and care_people is shown as stored.
    if (DM.scalar(QStringLiteral("select 1 from sqlite_master where type='table' and name='emp_base_info'")).isValid())
        for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name from emp_base_info")))
            staff.insert(r.value(0).toString(), r.value(1).toString());

    DBGridEh1 = new ListGrid(this);
    auto col = [](const char *field, const char16_t *title, int width = 80) {
        ListColumn c;
        c.field = QLatin1String(field);
        c.title = QString::fromUtf16(title);
        c.width = width;
        c.sortable = false;
        return c;
    };
    QList<ListColumn> cols;
    cols << col("contract", u"合同编号", 90);
    cols << col("oldername", u"老人姓名");
    cols.last().footer = {FooterKind::Text, QStringLiteral("合计(人)：")};
    cols << col("gender", u"性别", 50);
    cols.last().footer = {FooterKind::Count, {}};
    cols.last().format = [](const QVariant &v) { return fromList(v, {u"男", u"女"}); };
    cols << col("birth_date", u"出生日期", 90) << col("nativeplace", u"籍贯", 110) << col("nation", u"民族", 60);
    cols << col("care_people", u"护理员", 100);
    cols.last().format = [staff](const QVariant &v) { return staff.value(v.toString(), v.toString()); };
    cols << col("care_level", u"护理级别");
    cols << col("month_fee", u"月费用", 70);
    cols.last().align = Qt::AlignRight | Qt::AlignVCenter;
    cols << col("instate", u"入住状态", 70);
    cols.last().format = [](const QVariant &v) { return fromList(v, {u"试住", u"入住", u"退住", u"转院", u"死亡"}); };
    cols << col("introduce", u"媒介渠道") << col("edu_level", u"文化程度") << col("hobby", u"爱好", 100)
         << col("remark", u"备注", 120) << col("in_date", u"入住日期", 90);
    DBGridEh1->setColumns(cols);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(DBGridEh1);
}

void TFroom_elder::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    load();
}

void TFroom_elder::load()
{
    // An id of 0 means that no room or building was set; the grid is left as it is.
    if (scope_id == 0)
        return;
    // A bed names only its room, so the beds of a building are found through the room's zone_id.
    // Any scope_kind other than 2 is taken as a room.
    const QString beds = scope_kind == 2
        ? QStringLiteral("select a.id from dict_bed a, dict_room b where a.room_id=b.id and b.zone_id=:id")
        : QStringLiteral("select id from dict_bed where room_id=:id");
    DBGridEh1->setStatement(QStringLiteral("select * from elder_base_info where bed_id in (%1)").arg(beds),
                            {{":id", scope_id}});
}
