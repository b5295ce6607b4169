/*
 * Shows the residents whose stored bed lies in one room or one building. The static open() builds
 * the window, sets the scope and runs it modally; the show event then loads the grid with a query
 * chosen by the scope. The scope must therefore be set before the window is shown.
 */
#include "RoomElder.h"
#include "core/Database.h"
#include "ui/ListGrid.h"
#include <QHash>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// Uses the stored number as a position: with 男 and 女, 0 gives 男 and 1 gives 女. A null or empty
// value stays blank, and a number outside the list is shown as stored.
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
    // Asks for the table first, as selecting from a missing one would fail. The map then stays
    // empty and the stored values show unchanged.
    if (DM.scalar(QStringLiteral("select 1 from sqlite_master where type='table' and name='emp_base_info'")).isValid())
        for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name from emp_base_info")))
            staff.insert(r.value(0).toString(), r.value(1).toString());

    DBGridEh1 = new ListGrid(this);
    QList<ListColumn> cols;
    cols << listColumn("contract", u"合同编号", 90, false);
    cols << listColumn("oldername", u"老人姓名", 80, false);
    cols.last().footer = {FooterKind::Text, QStringLiteral("合计(人)：")};
    cols << listColumn("gender", u"性别", 50, false);
    cols.last().footer = {FooterKind::Count, {}};
    cols.last().format = [](const QVariant &v) { return fromList(v, {u"男", u"女"}); };
    cols << listColumn("birth_date", u"出生日期", 90, false) << listColumn("nativeplace", u"籍贯", 110, false) << listColumn("nation", u"民族", 60, false);
    cols << listColumn("care_people", u"护理员", 100, false);
    // The map is captured by value because the local one ends with the constructor, while the
    // format is called later. A value that is no known id serves as its own default.
    cols.last().format = [staff](const QVariant &v) { return staff.value(v.toString(), v.toString()); };
    cols << listColumn("care_level", u"护理级别", 80, false);
    cols << listColumn("month_fee", u"月费用", 70, false);
    cols.last().align = Qt::AlignRight | Qt::AlignVCenter;
    cols << listColumn("instate", u"入住状态", 70, false);
    cols.last().format = [](const QVariant &v) { return fromList(v, {u"试住", u"入住", u"退住", u"转院", u"死亡"}); };
    cols << listColumn("introduce", u"媒介渠道", 80, false) << listColumn("edu_level", u"文化程度", 80, false) << listColumn("hobby", u"爱好", 100, false)
         << listColumn("remark", u"备注", 120, false) << listColumn("in_date", u"入住日期", 90, false);
    DBGridEh1->setColumns(cols);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(DBGridEh1);
}

void TFroom_elder::open(Scope scope, qint64 id, QWidget *parent)
{
    if (id <= 0)
        return;
    // Lives on the stack: exec() returns when the window closes, and the window is destroyed after
    // that.
    TFroom_elder w(parent);
    w.scope_kind = scope;
    w.scope_id = int(id);
    if (scope == Building)
        w.setWindowTitle(QStringLiteral("楼宇老人信息"));
    w.exec();
}

void TFroom_elder::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    load();
}

void TFroom_elder::load()
{
    // Without a scope, as when the window is shown other than through open(), the grid gets no
    // statement.
    if (scope_id == 0)
        return;
    // A bed row holds only its room, so a building's beds are found through dict_room. Both forms
    // use the same :id, which lets one binding below serve either.
    const QString beds = scope_kind == 2
        ? QStringLiteral("select a.id from dict_bed a, dict_room b where a.room_id=b.id and b.zone_id=:id")
        : QStringLiteral("select id from dict_bed where room_id=:id");
    DBGridEh1->setStatement(QStringLiteral("select * from elder_base_info where bed_id in (%1)").arg(beds),
                            {{":id", scope_id}});
}
