/*
 * Collects the home's figures as texts from system parameters and row counts, and writes them to
 * the upload log once an upload was accepted. The Figure enum is the shared index: gather() fills
 * an array by it, kNames gives key and column for the same position, and recordUpload() walks both
 * together. gather() sets defaults first and overwrites them query by query.
 */
#include "UploadStore.h"
#include "core/Clock.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Session.h"
#include "core/Text.h"
#include "codes/ResidentTypes.h"
#include "codes/StaffCodes.h"

namespace UploadStore {

namespace {
// The key and the column differ for two figures, "fixed_proerty" and "wubao_fee_hightest", so
// neither text can stand in for the other.
struct FigureNames
{
    const char *key;
    const char *column;
};
// Indexed by Figure, so the rows must stay in the enum's order; a row out of place would file a
// figure under another's name without a compile error.
constexpr FigureNames kNames[FigureCount] = {
    {"building_area", "building_area"},
    {"area", "area"},
    {"fixed_property", "fixed_proerty"},
    {"bed_num", "bed_num"},
    {"doctor_num", "doctor_num"},
    {"nurse_num", "nurse_num"},
    {"zili_num", "zili_num"},
    {"banzili_num", "banzili_num"},
    {"notzili_num", "notzili_num"},
    {"wubao_num", "wubao_num"},
    {"otherperson_num", "otherperson_num"},
    {"leader_num", "leader_num"},
    {"zili_fee_lowest", "zili_fee_lowest"},
    {"zili_fee_highest", "zili_fee_highest"},
    {"banzili_fee_lowest", "banzili_fee_lowest"},
    {"banzili_fee_highest", "banzili_fee_highest"},
    {"fee_num", "fee_num"},
    {"notzili_fee_lowest", "notzili_fee_lowest"},
    {"notzili_fee_highest", "notzili_fee_highest"},
    {"wubao_fee_lowest", "wubao_fee_lowest"},
    {"wubao_fee_highest", "wubao_fee_hightest"},
};

// An area or asset parameter: its whole number when it is one above 0, else
// empty. A value that is no whole number ("12.5", "约一万") shows as empty
// rather than keeping the window from opening.
QString wholeAboveZero(const QString &value)
{
    QString t = Text::trim(value);
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (!Text::isAllDigits(t))
        return QString();
    // More digits than a qint64 holds make ok false and give empty. Leading zeros vanish: "0350"
    // becomes "350", and "0" gives empty.
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n > 0 ? QString::number(n) : QString();
}

// The counts of rows grouped by one column: code -> count.
QHash<int, int> countsBy(const QString &sql, const SqlParams &params = {})
{
    QHash<int, int> out;
    // A NULL group is skipped because toInt() would turn it into 0 and mix it with a real code 0.
    for (const QSqlRecord &r : DM.rows(sql, params))
        if (!r.value(0).isNull())
            out.insert(r.value(0).toInt(), r.value(1).toInt());
    return out;
}

// Grouping yields no row for a code nobody has, so a missing code reads as "0".
QString count(const QHash<int, int> &counts, int code) { return QString::number(counts.value(code, 0)); }

// Current residents: on trial or admitted.
const QString kCurrentResident = QStringLiteral("instate in (%1,%2)").arg(ResidentState::Trial).arg(ResidentState::Admitted);
// Staff still employed: regular or on probation.
const QString kActiveStaff =
    QStringLiteral("state in (%1,%2)").arg(int(StaffState::Regular)).arg(int(StaffState::Probation));
}

QString key(Figure f) { return QString::fromLatin1(kNames[f].key); }
QString logColumn(Figure f) { return QString::fromLatin1(kNames[f].column); }

Home gather()
{
    Home home;
    // Stays where no row follows: a missing area parameter shows "0", while one present as "12.5"
    // becomes empty.
    home.figures.fill(QStringLiteral("0"));

    // The built-in parameters, told apart by the first letter of their names.
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select value,name from dict_sysparam where cat_id=1 order by id"))) {
        const QString value = r.value(0).toString();
        const QString name = r.value(1).toString();
        // An empty name takes the default branch, since front() needs at least one character. Rows
        // come in id order, so of two names with the same first letter the higher id wins;
        // "wsdl_address" matches no case.
        switch (name.isEmpty() ? u'\0' : name.front().unicode()) {
        case u'b': home.figures[BuildingArea] = wholeAboveZero(value); break;
        case u'a': home.figures[Area] = wholeAboveZero(value); break;
        case u'f': home.figures[FixedProperty] = wholeAboveZero(value); break;
        case u'c': home.name = value; break;
        case u'u': home.userName = value; break;
        case u'p': home.password = value; break;
        case u'n': home.institutionNo = value; break;
        default: break;
        }
    }

    home.figures[BedNum] = DM.scalar(QStringLiteral("select count(1) from dict_bed")).toString();

    // One grouped query serves all four staff figures; staff whose tend_flag is NULL count in none
    // of them.
    const QHash<int, int> staff =
        countsBy(QStringLiteral("select tend_flag,count(1) from emp_base_info where %1 group by tend_flag").arg(kActiveStaff));
    home.figures[DoctorNum] = count(staff, int(StaffCategory::Medical));
    home.figures[NurseNum] = count(staff, int(StaffCategory::Nursing));
    home.figures[OtherpersonNum] = count(staff, int(StaffCategory::Other));
    home.figures[LeaderNum] = count(staff, int(StaffCategory::Administrative));

    const QHash<int, int> residents =
        countsBy(QStringLiteral("select state,count(1) from elder_base_info where %1 group by state").arg(kCurrentResident));
    home.figures[ZiliNum] = count(residents, SelfCareLevel::SelfCare);
    home.figures[BanziliNum] = count(residents, SelfCareLevel::Partial);
    home.figures[NotziliNum] = count(residents, SelfCareLevel::None);
    // Counted apart from the care levels, so the same resident can be in this figure and in one of
    // those above.
    home.figures[WubaoNum] =
        DM.scalar(QStringLiteral("select count(1) from elder_base_info where %1 and elder_type=0").arg(kCurrentResident)).toString();
    home.figures[FeeNum] =
        DM.scalar(QStringLiteral("select count(1) from elder_base_info where %1 and fee_type=:t").arg(kCurrentResident),
                  {{QStringLiteral(":t"), QStringLiteral("自费")}})
            .toString();

    // One row per care level and total, cheapest first: the first row is the
    // 五保 fee, then 自理, 半自理 and 完全不能自理; rows after the fourth are not used.
    const QList<QSqlRecord> fees = DM.rows(QStringLiteral(
        "select min(total_fee) as minsum,max(total_fee) as maxsum,tend_level,total_fee from fix_charge "
        "group by tend_level,total_fee order by total_fee,tend_level"));
    // Both arrays run by the row's rank. With three rows of 1000, 1500 and 2000, 五保 gets 1000, 自理
    // 1500 and 半自理 2000, while 完全不能自理 keeps "0".
    const Figure lowest[] = {WubaoFeeLowest, ZiliFeeLowest, BanziliFeeLowest, NotziliFeeLowest};
    const Figure highest[] = {WubaoFeeHighest, ZiliFeeHighest, BanziliFeeHighest, NotziliFeeHighest};
    for (int i = 0; i < 4 && i < fees.size(); ++i) {
        // A standard without a total leaves its figures empty.
        home.figures[lowest[i]] = fees[i].isNull(0) ? QString() : fees[i].value(0).toString();
        home.figures[highest[i]] = fees[i].isNull(1) ? QString() : fees[i].value(1).toString();
    }
    return home;
}

QString serviceAddress()
{
    // The lowest id counts when several rows bear the name; blanks around the address are cut off.
    return Text::trim(DM.scalar(QStringLiteral("select value from dict_sysparam where name='wsdl_address' order by id limit 1")).toString());
}

void recordUpload(const Figures &figures)
{
    // The three lists grow in step, so the nth column, placeholder and value belong together:
    // BuildingArea adds building_area, ":f0" and its text.
    QStringList columns{QStringLiteral("date")};
    QStringList holders{QStringLiteral(":date")};
    SqlParams params{{QStringLiteral(":date"), Clock::today().toString(QStringLiteral("yyyy-MM-dd"))}};
    for (int f = 0; f < FigureCount; ++f) {
        columns << logColumn(Figure(f));
        holders << QStringLiteral(":f%1").arg(f);
        // A figure is stored as text even when emptied: "" is not NULL.
        params.append({holders.last(), figures[f].isNull() ? QStringLiteral("") : figures[f]});
    }
    Transaction tx;
    Session::log(QStringLiteral("上报数据"), QStringLiteral("上报数据成功"));
    DM.insert(QStringLiteral("insert into zuploadlog(%1) values(%2)").arg(columns.join(QLatin1Char(',')), holders.join(QLatin1Char(','))),
              params);
    DataBus::notifyChanged(QStringLiteral("zuploadlog"));
    tx.commit();
}

} // namespace UploadStore
