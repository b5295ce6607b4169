/*
 * Builds the SQL for change logs, birthdays and resident statistics, and runs the counting queries
 * that return plain numbers. Log searches, the birthday list and the statistics tabs are handed
 * back as SQL for the caller to run; the look-ahead, referral and period reads go through DM at
 * once. For birthdays, lookAhead() gives the number of days, window() turns it into month-day
 * texts, and statement() turns those into conditions. SqlFilter collects conditions together with
 * their parameters, so its sql() and params() must be used as a pair.
 */
#include "StatisticsStore.h"
#include "calendar/SolarLunar.h"
#include "codes/ReadRules.h"
#include "core/Text.h"
#include "ui/SearchPanel.h"
#include <QSqlRecord>

// ---------------------------------------------------------------------------
// Change logs

namespace {
const QString kMemoColumns = QStringLiteral("id,elder_id,elder_con,elder_name,chg_memo,input_id,input_date");
const QString kBedColumns = QStringLiteral("id,elder_id,elder_name,elder_code,oldbedcode,newbedcode,oldroom,newroom,"
                                           "oldfloor,newfloor,oldzone,newzone,input_id,input_date");

// A place matches a change that left it or reached it.
void addEitherSide(SqlFilter &f, const QString &before, const QString &after, const QString &text, int &n)
{
    // The counter gives each place its own parameter name. With a zone and a bed typed but no
    // room, the zone gets :place1 and the bed :place2. The single value is bound once and used
    // twice in the condition.
    const QString p = QStringLiteral(":place%1").arg(++n);
    f.add(QStringLiteral("(%1=%3 or %2=%3)").arg(before, after, p), {{p, text}});
}
} // namespace

// A new Log value needs a case here; without one the name is empty and all() builds a select with
// no table.
QString ChangeLogReads::table(Log log)
{
    switch (log) {
    case Log::Basic:
        return QStringLiteral("elder_chg");
    case Log::Health:
        return QStringLiteral("elder_chg_health");
    case Log::Manage:
        return QStringLiteral("elder_chg_manage");
    case Log::Bed:
        return QStringLiteral("chg_bed");
    }
    return {};
}

StoreStatement ChangeLogReads::all(Log log)
{
    return {QStringLiteral("select %1 from %2").arg(log == Log::Bed ? kBedColumns : kMemoColumns, table(log)), {}};
}

StoreStatement ChangeLogReads::search(Log log, const Search &s)
{
    SqlFilter f(all(log).sql);
    if (s.useDates)
        f.addDateRange(QStringLiteral("input_date"), s.from, s.to);
    // The memo logs end here because their columns hold no zone, room or bed. They also keep the
    // contract number in elder_con, where the bed log has elder_code.
    if (log != Log::Bed) {
        if (!s.contract.isEmpty())
            f.addContains(QStringLiteral("elder_con"), s.contract, QStringLiteral("合同编号"));
        if (!s.name.isEmpty())
            f.addContains(QStringLiteral("elder_name"), s.name, QStringLiteral("老人姓名"));
        if (s.operatorId > 0)
            f.addEquals(QStringLiteral("input_id"), s.operatorId);
        return {f.sql(), f.params()};
    }
    // A contract number names one resident: the name is not asked as well.
    if (!s.contract.isEmpty())
        f.addContains(QStringLiteral("elder_code"), s.contract, QStringLiteral("合同编号"));
    else if (!s.name.isEmpty())
        f.addContains(QStringLiteral("elder_name"), s.name, QStringLiteral("老人姓名"));
    int n = 0;
    if (!s.zone.isEmpty())
        addEitherSide(f, QStringLiteral("oldzone"), QStringLiteral("newzone"), s.zone, n);
    if (!s.room.isEmpty())
        addEitherSide(f, QStringLiteral("oldroom"), QStringLiteral("newroom"), s.room, n);
    if (!s.bed.isEmpty())
        addEitherSide(f, QStringLiteral("oldbedcode"), QStringLiteral("newbedcode"), s.bed, n);
    return {f.sql(), f.params()};
}

QString ChangeLogReads::operatorsStatement() { return QStringLiteral("select id,name from dict_op "); }

// ---------------------------------------------------------------------------
// Birthdays

BirthdayReads::LookAhead BirthdayReads::lookAheadOf(const QStringList &values)
{
    // Starts out as 3 days and Missing, which is what the early return hands back.
    LookAhead a;
    if (values.size() != 1)
        return a; // none, or more than one: the reminder cannot tell which is meant
    a.value = values.first();
    const QString t = Text::trim(a.value);
    // Five digits at most, so toInt() cannot overflow: "99999" is accepted, while "100000" falls
    // back to 7 days just as a text with letters does.
    if (!t.isEmpty() && Text::isAllDigits(t) && t.size() <= 5) {
        a.days = t.toInt();
        a.source = LookAhead::Parameter;
    } else {
        a.days = 7;
        a.source = LookAhead::NotWhole;
    }
    return a;
}

// Hands over every row found, not just the first, so that lookAheadOf() can see a duplicate. A
// NULL value arrives as an empty text and gives 7 days.
BirthdayReads::LookAhead BirthdayReads::lookAhead()
{
    QStringList values;
    for (const QSqlRecord &r :
         DM.rows(QStringLiteral("select value from dict_sysparam where name=:n"), {{":n", QStringLiteral("elder_birth")}}))
        values << r.value(0).toString();
    return lookAheadOf(values);
}

QString BirthdayReads::lunarMonthDay(const QDate &day)
{
    int y = 0, m = 0, d = 0, leap = 0;
    // An empty result makes lunarKnown() false, and statement() then leaves the lunar condition
    // out.
    if (!day.isValid() || !SolarToLunar(day.year(), day.month(), day.day(), y, m, d, leap))
        return {};
    // The year is padded to four digits so that the month starts at offset 5: year 2024, month 1,
    // day 5 gives "2024-01-05" and then "01-05".
    return QString::asprintf("%.4d-%.2d-%.2d", y, m, d).mid(5, 5);
}

// With 7 days from 2024-12-28 the window ends on 2025-01-04, so the solar texts are "12-28" and
// "01-04". The smaller end text is how statement() notices the new year. Zero days gives a window
// of today alone.
BirthdayReads::Window BirthdayReads::window(const QDate &today, int days)
{
    Window w;
    w.from = today;
    w.to = today.addDays(days);
    w.solarFrom = w.from.toString(QStringLiteral("MM-dd"));
    w.solarTo = w.to.toString(QStringLiteral("MM-dd"));
    w.lunarFrom = lunarMonthDay(w.from);
    w.lunarTo = lunarMonthDay(w.to);
    return w;
}

namespace {
// A month-day text within a window; past a year's end the window is the
// texts from its start on and those up to its end.
QString withinWindow(const QString &column, const QString &a, const QString &b, bool wraps)
{
    // For "12-28" to "01-04", "12-30" passes the first test, "01-02" the second and "06-15"
    // neither. A plain between would match nothing here. Comparing as text works because month and
    // day both have two digits.
    if (wraps)
        return QStringLiteral("(%1>=%2 or %1<=%3)").arg(column, a, b);
    return QStringLiteral("%1 between %2 and %3").arg(column, a, b);
}
} // namespace

StoreStatement BirthdayReads::statement(const Window &w)
{
    StoreStatement s;
    // The base already ends in a where condition, so anything further is joined with "and". The
    // prefix "a." is glued to the shared condition, which must therefore start with a column name.
    // The inner join drops residents whose bed is not in v_bed.
    const QString base = QStringLiteral(
        "select a.id,a.contract,a.oldername,a.lunar_month,a.gender,a.birth_date,a.ident,a.care_level,"
        "a.month_fee,a.instate,a.introduce,a.care_people,a.remark,a.in_date,"
        "b.room_code,b.floor_cnt,b.zone_name,b.room_id,b.bed_id,b.bed_code,b.bed_type"
        " from elder_base_info a join v_bed b on a.bed_id=b.bed_id where a.") + ResidentReads::currentCondition();
    // Must come before the text comparison: 365 days from 2024-03-10 end on 2025-03-10, both texts
    // read "03-10", and only that one day would match. Lunar residents are listed here even if the
    // lunar texts are unknown.
    if (w.coversYear()) {
        s.sql = base;
        return s;
    }
    // A NULL lunar flag counts as solar; without ifnull the comparison would yield NULL and lose
    // the resident. SQLite's substr counts from 1, so position 6 of "1940-05-17" gives "05-17".
    QString cond = QStringLiteral("(ifnull(a.lunar,0)<>1 and ") +
                   withinWindow(QStringLiteral("substr(date(a.birth_date),6,5)"), QStringLiteral(":s1"), QStringLiteral(":s2"), w.solarTo < w.solarFrom) +
                   QStringLiteral(")");
    s.params << SqlParam{QStringLiteral(":s1"), w.solarFrom} << SqlParam{QStringLiteral(":s2"), w.solarTo};
    if (w.lunarKnown()) {
        // The outer brackets hold both calendars together; without them the "or" would let lunar
        // residents past the current-resident condition in the base. The lunar parameters are
        // added only along with the text that names them.
        cond = QStringLiteral("(") + cond + QStringLiteral(" or (a.lunar=1 and ") +
               withinWindow(QStringLiteral("a.lunar_month"), QStringLiteral(":l1"), QStringLiteral(":l2"), w.lunarTo < w.lunarFrom) +
               QStringLiteral("))");
        s.params << SqlParam{QStringLiteral(":l1"), w.lunarFrom} << SqlParam{QStringLiteral(":l2"), w.lunarTo};
    }
    s.sql = base + QStringLiteral(" and ") + cond;
    return s;
}

// ---------------------------------------------------------------------------
// Resident statistics

QList<ResidentStatReads::Tab> ResidentStatReads::tabs()
{
    const QString current = ResidentReads::currentCondition();
    // The window matches its columns to this order and to the aliases, so change both together. In
    // SQLite a comparison yields 1 or 0, so sum(a.instate=0) counts the rows in that state.
    return {
        {QStringLiteral("按老人状态统计"),
         QStringLiteral("select count(1) as statsum,case instate when 0 then '试住' when 1 then '入住' when 2 then '退住' "
                        "when 3 then '转院' else '死亡' end as instatei from elder_base_info group by instate")},
        {QStringLiteral("按护理级别统计"),
         QStringLiteral("select count(1) as statsum,care_level from elder_base_info where %1 group by care_level").arg(current)},
        {QStringLiteral("楼宇入住人数统计"),
         QStringLiteral("select count(a.id) as statsum,b.zone_name from elder_base_info a join v_bed b on a.bed_id=b.bed_id "
                        "where a.%1 group by b.zone_name")
             .arg(current)},
        {QStringLiteral("按老人业务变化统计"),
         QStringLiteral("select sum(a.instate=0) as trial,sum(a.instate=1) as admitted,sum(a.instate=2) as moved_out,"
                        "sum(a.instate=3) as transferred,sum(a.instate=4) as deceased,b.zone_name "
                        "from elder_base_info a join v_bed b on a.bed_id=b.bed_id group by b.zone_name")},
    };
}

// ---------------------------------------------------------------------------
// Referral channels

namespace {
// Expects the count in the first column and the channel in the second. A NULL channel becomes an
// empty text, and since SQL groups NULL apart from '', two entries with an empty channel are
// possible.
QList<ReferralReads::Count> referralCounts(const QString &sql, const SqlParams &params)
{
    QList<ReferralReads::Count> out;
    for (const QSqlRecord &r : DM.rows(sql, params))
        out << ReferralReads::Count{r.value(1).toString(), r.value(0).toLongLong()};
    return out;
}
} // namespace

QList<ReferralReads::Count> ReferralReads::counts()
{
    return referralCounts(QStringLiteral("select count(1) as num,introduce from elder_base_info group by introduce"), {});
}

QList<ReferralReads::Count> ReferralReads::counts(const QDate &from, const QDate &to)
{
    SqlFilter f(QStringLiteral("select count(1) as num,introduce from elder_base_info"));
    f.addDateRange(QStringLiteral("in_date"), from, to);
    // The grouping is appended after the filter's text because SQL wants it behind the where
    // conditions.
    return referralCounts(f.sql() + QStringLiteral(" group by introduce"), f.params());
}

// ---------------------------------------------------------------------------
// Period statistics

namespace {
// Looks for real tables only; a view of that name does not count.
bool tableExists(const QString &table)
{
    return DM.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=:t"), {{":t", table}})
               .toInt() > 0;
}

// The rows of a table whose column lies within the days, both included.
qint64 countWithin(const QString &table, const QString &column, const QDate &from, const QDate &to,
                   const QString &extra, QStringList &missing)
{
    // Asked first because selecting from an absent table would throw and lose the whole set of
    // counts. The zero is told apart from a true zero by the name in the missing list.
    if (!tableExists(table)) {
        missing << table;
        return 0;
    }
    SqlFilter f(QStringLiteral("select count(*) from ") + table);
    if (!extra.isEmpty())
        f.add(extra);
    f.addDateRange(column, from, to);
    return DM.scalar(f.sql(), f.params()).toLongLong();
}
} // namespace

PeriodStatReads::Counts PeriodStatReads::counts(const QDate &from, const QDate &to)
{
    Counts c;
    {
        SqlFilter f(QStringLiteral("select count(1) as num,care_level from elder_base_info"));
        f.addDateRange(QStringLiteral("input_date"), from, to);
        for (const QSqlRecord &r : DM.rows(f.sql() + QStringLiteral(" group by care_level"), f.params())) {
            // Residents without a care level form a group of their own with an empty level, so
            // they are part of the total as well.
            c.careLevels << CareLevelCount{r.value(1).toString(), r.value(0).toLongLong()};
            c.newResidents += r.value(0).toLongLong();
        }
    }
    {
        // A sum without grouping returns one row even when no resident matches, but its values are
        // NULL. Those are skipped below, so selfCare stays unset instead of reading 0.
        SqlFilter f(QStringLiteral("select sum(state=0),sum(state=1),sum(state=2) from elder_base_info"));
        f.addDateRange(QStringLiteral("input_date"), from, to);
        const QList<QSqlRecord> rows = DM.rows(f.sql(), f.params());
        for (int i = 0; i < 3 && !rows.isEmpty(); ++i)
            if (!rows.first().value(i).isNull())
                c.selfCare[i] = rows.first().value(i).toLongLong();
    }
    {
        QStringList sums;
        // Each character of ill is a yes/no mark for one illness. SQL positions run from 1 and the
        // array from 0, so a "1" in second place, as in "0100", counts in illnesses[1].
        for (int i = 1; i <= 14; ++i)
            sums << QStringLiteral("sum(substr(ill,%1,1)='1')").arg(i);
        SqlFilter f(QStringLiteral("select ") + sums.join(QLatin1Char(',')) + QStringLiteral(" from elder_health_info"));
        f.addDateRange(QStringLiteral("input_date"), from, to);
        const QList<QSqlRecord> rows = DM.rows(f.sql(), f.params());
        // No NULL check is needed here: an empty period gives NULL sums, which convert to 0.
        for (int i = 0; i < 14 && !rows.isEmpty(); ++i)
            c.illnesses[i] = rows.first().value(i).toLongLong();
    }
    // States from 2 up take in transfers and deaths along with move-outs. Only the four counts
    // from here on tolerate a missing table; the reads above throw DbError instead.
    c.moveOuts = countWithin(QStringLiteral("elder_base_info"), QStringLiteral("update_date"), from, to,
                             QStringLiteral("instate>=2"), c.tablesMissing);
    c.leaves = countWithin(QStringLiteral("elder_leave"), QStringLiteral("leave_date"), from, to, {}, c.tablesMissing);
    c.consultations = countWithin(QStringLiteral("rec_reg"), QStringLiteral("input_date"), from, to, {}, c.tablesMissing);
    c.visits = countWithin(QStringLiteral("rec_visit_reg"), QStringLiteral("input_date"), from, to, {}, c.tablesMissing);
    return c;
}
