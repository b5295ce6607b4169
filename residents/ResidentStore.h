#pragma once
// The tables of a resident and their rules: the admission with its first fee
// items, the edit save with its change logs, the relatives and the delete.
// Every save runs in one transaction with its operator-log row inside it and
// announces its tables after the commit; a refusal writes nothing.
//
//   ResidentSave s; s.resident = {...}; s.health = {...}; s.bedId = 7; ...
//   StoreResult r = ResidentStore::admit(s);
//   if (!r) Msg::info(r.message()); else open(r.id());
#include "core/Money.h"
#include "core/RecordStore.h"
#include "core/StoreResult.h"
#include <QDate>
#include <QList>
#include <QString>

// One relative as the record window keeps it until the resident is saved.
struct RelativeRow
{
    qint64 id = 0; // 0 until written
    QString name, gender, relation, idCode, telephone, workunit, addr, remark;
    bool isEmpty() const;
    ColumnValues columns() const;
    static RelativeRow fromRecord(const QSqlRecord &r);
};

// The relatives of one record window: its rows (new ones with id 0) and the
// ids of written rows it removed. They are written with the resident's id.
struct RelativesBatch
{
    QList<RelativeRow> rows;
    QList<qint64> removedIds;
};

struct ResidentSave
{
    qint64 id = 0;         // the resident edited; 0 for an admission
    ColumnValues resident; // columns of "elder_base_info" (card to lunar_month)
    ColumnValues health;   // columns of "elder_health_info" without elder_id
    QString name;          // trimmed
    QString nameAsTyped;   // for the operator log
    QString contract;      // trimmed
    qint64 bedId = 0;
    int state = 0;         // ResidentState
    QDate admission;
    Money monthFee;
    qint64 receptionId = 0; // the consultation admitted, 0 for none
    RelativesBatch relatives;
    // Edit save: the three change memos (empty: nothing stored).
    QString basicMemo, healthMemo, manageMemo;
};

namespace ResidentStore {

// Another resident (not exceptId) already has this contract number.
bool contractTaken(const QString &contract, qint64 exceptId = 0);
// The bed cannot take a new resident: it is "使用" or "试住", or a current
// resident other than exceptResident holds it.
bool bedTaken(qint64 bedId, qint64 exceptResident = 0);

// The admission: resident, consultation, bed state, health row, the first
// month, the initial and the phase fees, the operator-log row and the
// relatives, all or nothing. The contract and the bed are checked again
// inside: refused with "合同号重复" (field "contract"), "请选择床位" or
// "已经有人使用" (field "bed_id"); done with the new resident's id.
StoreResult admit(const ResidentSave &s);
// The edit save: resident, health row (inserted when missing), the change
// memos, the operator-log row and the relatives; a switch between trial stay
// and admitted sets the bed's state to match while the bed is still this resident's.
// Gone when the resident is no longer there; refused when the contract is taken.
StoreResult saveEdit(const ResidentSave &s);
// Deletes the resident's row; frees the bed only while it is still this
// resident's (a current resident, and no other current resident holds it).
StoreResult remove(qint64 id);

QList<RelativeRow> relatives(qint64 elderId);
// The relatives' telephone numbers that are neither null nor empty, in table order.
QStringList relativeTelephones();

// The table names the admission writes, for tests.
const QStringList &admissionTables();

} // namespace ResidentStore
