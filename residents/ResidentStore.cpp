/*
 * Admits, edits, deletes and reads residents through DM and RecordStore. The three writing
 * operations open a Transaction first, do their checks and writes under it and commit as the last
 * step before reporting success, so a refusal returns with it uncommitted. The helpers open none
 * of their own and count on the caller's. The resident's id ties the tables together: an admission
 * gets it from its first insert and hands it on to the health row, the fee items and the
 * relatives.
 */
#include "ResidentStore.h"
#include "codes/ReadRules.h"
#include "AdmissionFees.h"
#include "codes/AccountTypes.h"
#include "codes/ResidentTypes.h"
#include "core/Database.h"
#include "core/Session.h"
#include "core/Text.h"
#include <QSqlRecord>

namespace {
// How many current residents hold the bed, leaving one resident out (0: nobody).
int currentOnBed(qint64 bed, qint64 exceptResident = 0)
{
    // Only the condition for a current resident is placed in the SQL text; the bed and the
    // excluded resident are bound as values.
    const QString sql = QStringLiteral("select count(*) from elder_base_info where bed_id=:b and %1 and id<>:e")
                            .arg(ResidentReads::currentCondition());
    return DM.scalar(sql, {{":b", bed}, {":e", exceptResident}}).toInt();
}

// Used both to write fee dates and to parse the stored ones, so the two directions must keep the
// same pattern.
const QString kDate = QStringLiteral("yyyy-MM-dd");


// Takes the id separately because s.id is still 0 during an admission. The name and contract are
// copied into the fee row as they are at that moment.
void insertFeeItem(qint64 elderId, const ResidentSave &s, int feeType, const QString &item, Money sum,
                   const QVariant &start, const QVariant &end, const QVariant &cycle)
{
    DM.insert(QStringLiteral("insert into elder_handin_fee(elder_id,fee_type,fee_item,fee_sum,input_id,elder_name,"
                             "con_code,start_date,end_date,cycle_fee) values(:e,:t,:i,:s,:op,:n,:c,:sd,:ed,:cy)"),
              {{":e", elderId},
               {":t", feeType},
               {":i", item},
               {":s", sum.toSql()},
               {":op", Session::opId()},
               {":n", s.name},
               {":c", s.contract},
               {":sd", start},
               {":ed", end},
               {":cy", cycle}});
}

// Removals run first, then rows with an id are updated and new ones inserted. A new row left blank
// is skipped, but a written row whose fields were all cleared is still updated to blanks; deleting
// it takes an entry in removedIds.
void saveRelatives(qint64 elderId, const RelativesBatch &batch)
{
    // Matching elder_id as well keeps a wrong id from deleting another resident's relative.
    for (qint64 id : batch.removedIds)
        DM.execute(QStringLiteral("delete from elder_relation where id=:id and elder_id=:e"), {{":id", id}, {":e", elderId}});
    for (const RelativeRow &r : batch.rows) {
        if (r.id > 0) {
            RecordStore::update(QStringLiteral("elder_relation"), r.id, r.columns());
        } else if (!r.isEmpty()) {
            // columns() leaves out the owner, so an insert has to add it, while an update leaves
            // it as stored.
            ColumnValues v = r.columns();
            v.prepend({QStringLiteral("elder_id"), elderId});
            RecordStore::insert(QStringLiteral("elder_relation"), v);
        }
    }
}

// A memo that is blank after trimming adds no row, so an edit without remarks leaves the change
// tables alone.
void storeMemo(const QString &table, qint64 elderId, const ResidentSave &s, const QString &memo)
{
    const QString m = Text::trim(memo);
    if (m.isEmpty())
        return;
    // A table name cannot be bound as a parameter and goes into the SQL text, so it is checked
    // before that.
    RecordStore::checkIdentifier(table);
    DM.insert(QStringLiteral("insert into %1(elder_id,elder_con,elder_name,chg_memo,input_id) values(:e,:c,:n,:m,:op)")
                  .arg(table),
              {{":e", elderId}, {":c", s.contract}, {":n", s.name}, {":m", m}, {":op", Session::opId()}});
}

} // namespace

// Spaces alone count as empty. The id is not looked at, so a written row can be empty too.
bool RelativeRow::isEmpty() const
{
    for (const QString &s : {name, gender, relation, idCode, telephone, workunit, addr, remark})
        if (!Text::trim(s).isEmpty())
            return false;
    return true;
}

// Gives the trimmed column values shared by insert and update. The id and elder_id are left out on
// purpose: the callers supply them.
ColumnValues RelativeRow::columns() const
{
    return {{QStringLiteral("name"), Text::trim(name)},          {QStringLiteral("gender"), Text::trim(gender)},
            {QStringLiteral("relation"), Text::trim(relation)},  {QStringLiteral("id_code"), Text::trim(idCode)},
            {QStringLiteral("telephone"), Text::trim(telephone)}, {QStringLiteral("workunit"), Text::trim(workunit)},
            {QStringLiteral("addr"), Text::trim(addr)},          {QStringLiteral("remark"), Text::trim(remark)}};
}

// Reads by column name, so a query feeding it must select all nine. A column left out reads as
// empty, and a missing id as 0, which would make a stored relative look new. Null texts become
// empty strings.
RelativeRow RelativeRow::fromRecord(const QSqlRecord &r)
{
    RelativeRow x;
    x.id = r.value("id").toLongLong();
    x.name = r.value("name").toString();
    x.gender = r.value("gender").toString();
    x.relation = r.value("relation").toString();
    x.idCode = r.value("id_code").toString();
    x.telephone = r.value("telephone").toString();
    x.workunit = r.value("workunit").toString();
    x.addr = r.value("addr").toString();
    x.remark = r.value("remark").toString();
    return x;
}

namespace {
// Shared by admission and edit, so both name the same message and field.
StoreResult contractRefused() { return StoreResult::refused(QStringLiteral("合同号重复"), QStringLiteral("contract")); }
}

// An edit passes its own id; otherwise the resident's unchanged contract would count as a
// duplicate and block the save. The comparison is exact, so callers should pass the trimmed
// number.
bool ResidentStore::contractTaken(const QString &contract, qint64 exceptId)
{
    return DM.scalar(QStringLiteral("select count(*) from elder_base_info where contract=:c and id<>:id"),
                     {{":c", contract}, {":id", exceptId}})
               .toInt() > 0;
}

// Looks at the bed's own state first and at the residents second; either one is enough.
// exceptResident matters only to the second test: a bed marked occupied is taken even for the
// resident who holds it.
bool ResidentStore::bedTaken(qint64 bedId, qint64 exceptResident)
{
    const QVariant state = DM.scalar(QStringLiteral("select state from dict_bed where id=:b"), {{":b", bedId}});
    if (BedState::occupied(state.toString()))
        return true;
    return currentOnBed(bedId, exceptResident) > 0;
}

// The order matters: checks come before the first write, and the resident is inserted before the
// rows that need the new id.
StoreResult ResidentStore::admit(const ResidentSave &s)
{
    Transaction t(QStringLiteral("入住登记"));
    // Checked again inside the save: another window may have taken the
    // contract or the bed since this one was filled in.
    if (contractTaken(s.contract))
        return contractRefused();
    // An invalid result means no such bed row. This comes before bedTaken(), which does not tell a
    // missing bed from a free one.
    if (!DM.scalar(QStringLiteral("select id from dict_bed where id=:b"), {{":b", s.bedId}}).isValid())
        return StoreResult::refused(QStringLiteral("请选择床位"), QStringLiteral("bed_id"));
    if (bedTaken(s.bedId))
        return StoreResult::refused(QStringLiteral("已经有人使用"), QStringLiteral("bed_id"));

    const qint64 id = RecordStore::insert(QStringLiteral("elder_base_info"), s.resident);

    // A consultation becomes one admission only: its flag is read here,
    // under the write lock, and set in this same save.
    if (s.receptionId > 0) {
        const QVariant flag = DM.scalar(QStringLiteral("select sflag from rec_reg where id=:id"), {{":id", s.receptionId}});
        // Both refusals here come after the resident was inserted, so they depend on the
        // transaction being left uncommitted to take that row back.
        if (!flag.isValid())
            return StoreResult::refused(QStringLiteral("该咨询记录已不存在，不能转入住"));
        // Only a flag of 0 goes through; null is refused like any other value.
        if (flag.isNull() || flag.toInt() != 0)
            return StoreResult::refused(QStringLiteral("已经转过，不能重复转"));
        DM.execute(QStringLiteral("update rec_reg set sflag=1 where id=:id"), {{":id", s.receptionId}});
    }

    DM.execute(QStringLiteral("update dict_bed set state=:s where id=:b"),
               {{":s", BedState::forResident(s.state)}, {":b", s.bedId}});

    // A copy, because s is const and its health columns come without the owner.
    ColumnValues health = s.health;
    health.prepend({QStringLiteral("elder_id"), id});
    RecordStore::insert(QStringLiteral("elder_health_info"), health);

    // The first month, for the days left of the admission month.
    insertFeeItem(id, s, FeeKind::Month, QStringLiteral("入住月费用"), AdmissionFees::firstMonth(s.admission, s.monthFee),
                  s.admission.toString(kDate), AdmissionFees::monthEnd(s.admission), s.monthFee.toSql());

    // One item per initial-fee standard, in one statement.
    DM.execute(QStringLiteral("insert into elder_handin_fee(elder_id,fee_type,fee_item,fee_sum,input_id,elder_name,con_code) "
                              "select :e,1,name,round(ifnull(price,0),2),:op,:n,:c from tini_fee_set order by id"),
               {{":e", id}, {":op", Session::opId()}, {":n", s.name}, {":c", s.contract}});

    // One item per phase standard that has not ended by the admission date.
    const auto phases = DM.rows(QStringLiteral("select name,price,start_date,end_date from tphase_fee_set order by id"));
    // The stored dates are cut to their first ten characters, so "2024-03-01 00:00:00" is parsed
    // as "2024-03-01".
    for (const QSqlRecord &p : phases) {
        const Money price = Money::fromSql(p.value("price"));
        const auto charge = AdmissionFees::phase(s.admission, QDate::fromString(p.value("start_date").toString().left(10), kDate),
                                                 QDate::fromString(p.value("end_date").toString().left(10), kDate), price);
        // No charge means that the standard adds no fee for this admission date.
        if (!charge)
            continue;
        // The amount charged is the one worked out for this stay, while the cycle fee is the
        // standard's price in whole yuan: 125050 fen / 100 gives 1250.
        insertFeeItem(id, s, FeeKind::Phase, p.value("name").toString(), charge->amount, charge->start.toString(kDate),
                      charge->end.toString(kDate), Money::fromYuan(price.fen() / 100).toSql());
    }

    Session::log(QStringLiteral("老人信息"), QStringLiteral("增加老人") + s.nameAsTyped + QStringLiteral("的记录"));
    saveRelatives(id, s.relatives);

    // Nothing may be written after this, or it would fall outside the all-or-nothing save.
    t.commit();
    return StoreResult::done(id);
}

// Compares the stored state with the new one to decide about the bed, then writes the memos, log
// row and relatives in the same transaction.
StoreResult ResidentStore::saveEdit(const ResidentSave &s)
{
    Transaction t(QStringLiteral("老人信息"));
    // Read before the update below, which may overwrite the state and bed needed for the later
    // comparison.
    const auto before = DM.rows(QStringLiteral("select instate,bed_id from elder_base_info where id=:id"), {{":id", s.id}});
    if (before.isEmpty())
        return StoreResult::gone();
    if (contractTaken(s.contract, s.id))
        return contractRefused();
    const int oldState = before.first().value(0).toInt();
    // A null bed_id reads as 0, which the bed > 0 test later treats as having no bed.
    const qint64 bed = before.first().value(1).toLongLong();

    RecordStore::update(QStringLiteral("elder_base_info"), s.id, s.resident);

    const bool hasHealth =
        DM.scalar(QStringLiteral("select count(*) from elder_health_info where elder_id=:e"), {{":e", s.id}}).toInt() > 0;
    if (hasHealth) {
        // The key here is elder_id, since the health row has an id of its own and s.id is the
        // resident's.
        RecordStore::update(QStringLiteral("elder_health_info"), s.id, s.health, QStringLiteral("elder_id"));
    } else {
        ColumnValues health = s.health;
        health.prepend({QStringLiteral("elder_id"), s.id});
        RecordStore::insert(QStringLiteral("elder_health_info"), health);
    }

    // Trial stay and admitted show on the bed: switching one to the other
    // moves the bed along, as long as the bed is still this resident's.
    if (oldState != s.state && ResidentState::isCurrent(oldState) && ResidentState::isCurrent(s.state) && bed > 0
        && s.bedId == bed
        && currentOnBed(bed, s.id) == 0) {
        // currentOnBed() was given s.id because the edited resident is still in the table and
        // would otherwise count as someone else on the bed.
        DM.execute(QStringLiteral("update dict_bed set state=:s where id=:b"),
                   {{":s", BedState::forResident(s.state)}, {":b", bed}});
    }

    // The memo rows carry the name and contract from this save, so after a rename they show the
    // new name.
    storeMemo(QStringLiteral("elder_chg"), s.id, s, s.basicMemo);
    storeMemo(QStringLiteral("elder_chg_health"), s.id, s, s.healthMemo);
    storeMemo(QStringLiteral("elder_chg_manage"), s.id, s, s.manageMemo);

    Session::log(QStringLiteral("老人信息"), QStringLiteral("修改老人") + s.nameAsTyped + QStringLiteral("的记录"));
    saveRelatives(s.id, s.relatives);

    t.commit();
    return StoreResult::done(s.id);
}

// State and bed are read first, because they are gone once the row is deleted. This method issues
// no delete for the health, fee or relative rows.
StoreResult ResidentStore::remove(qint64 id)
{
    Transaction t(QStringLiteral("删除老人"));
    const auto rows = DM.rows(QStringLiteral("select instate,bed_id from elder_base_info where id=:id"), {{":id", id}});
    if (rows.isEmpty())
        return StoreResult::gone();
    const int state = rows.first().value(0).toInt();
    const qint64 bed = rows.first().value(1).toLongLong();
    // Deleting before the count lets currentOnBed() run without an exception: 0 then means nobody
    // else is on the bed, and 1 means another current resident holds it and its state must stay.
    DM.execute(QStringLiteral("delete from elder_base_info where id=:id"), {{":id", id}});
    // A former resident's bed may be another's by now: it is freed only while
    // it is still this resident's.
    if (bed > 0 && ResidentState::isCurrent(state)
        && currentOnBed(bed) == 0) {
        DM.execute(QStringLiteral("update dict_bed set state=:s where id=:b"), {{":s", BedState::free()}, {":b", bed}});
    }
    t.commit();
    return StoreResult::done(id);
}

// The rows carry their stored ids, so passing them back in a save updates them instead of adding
// copies.
QList<RelativeRow> ResidentStore::relatives(qint64 elderId)
{
    QList<RelativeRow> out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name,gender,relation,id_code,telephone,workunit,addr,remark "
                                                      "from elder_relation where elder_id=:e order by id"),
                                       {{":e", elderId}}))
        out << RelativeRow::fromRecord(r);
    return out;
}

// Numbers shared by several relatives appear once for each of them.
QStringList ResidentStore::relativeTelephones()
{
    QStringList out;
    for (const QSqlRecord &r :
         DM.rows(QStringLiteral("select telephone from elder_relation where telephone is not null and telephone<>'' order by id")))
        out << r.value(0).toString();
    return out;
}

const QStringList &ResidentStore::admissionTables()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList t = {QStringLiteral("elder_base_info"), QStringLiteral("elder_health_info"),
                                  QStringLiteral("dict_bed"),        QStringLiteral("elder_handin_fee"),
                                  QStringLiteral("elder_relation"),  QStringLiteral("sys_op_log")};
    return t;
}
