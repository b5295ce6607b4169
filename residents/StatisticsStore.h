#pragma once
// The reads behind the residents' change logs, the birthday reminder and the
// statistics windows. Nothing here writes: every function builds a statement
// (with its parameters) or reads counts, and throws DbError like any read.
#include "core/Database.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct StoreStatement
{
    QString sql;
    SqlParams params;
};

// The four change logs: the three change memos a record's edit save writes,
// and the bed changes.
namespace ChangeLogReads {
enum class Log { Basic, Health, Manage, Bed };
QString table(Log log);
// Every row of the log, in the table's own order.
StoreStatement all(Log log);

// What the search panel of a log holds. Texts are taken as typed (the window
// trims them); an empty text sets no condition.
struct Search
{
    bool useDates = true; // false for "不限"
    QDate from, to;       // the days of entry, both included
    QString contract, name;
    qint64 operatorId = 0; // memo logs: 0 for any operator
    QString zone, room, bed; // the bed log: a place before or after the change
};
// The memo logs need contract and name both to match; the bed log searches
// by the contract alone when one is typed, and finds a place on either side
// of a change (moved out of it or into it).
StoreStatement search(Log log, const Search &s);

// The operators the logs name ("select id,name from dict_op").
QString operatorsStatement();
}

// The birthday reminder: current residents whose birthday falls within the
// next days, by the solar or the lunar calendar as each resident keeps it.
namespace BirthdayReads {
// How many days ahead the reminder looks, from the "elder_birth" parameter:
// its value when exactly one row holds it and it is a whole number from 0;
// 3 without one such row; 7 when the value is no whole number.
struct LookAhead
{
    int days = 3;
    enum Source { Parameter, Missing, NotWhole } source = Missing;
    QString value; // the parameter's text as stored
};
LookAhead lookAhead();
LookAhead lookAheadOf(const QStringList &values);

// The lunar "MM-DD" of a day, as a record stores a lunar birthday; empty when
// the lunar table does not cover the day.
QString lunarMonthDay(const QDate &day);

// The window from a day to `days` days later, both included, as month-day
// texts. A window whose end text is smaller runs past a year's end.
struct Window
{
    QDate from, to;
    QString solarFrom, solarTo;
    QString lunarFrom, lunarTo; // empty when the lunar date cannot be computed
    bool lunarKnown() const { return !lunarFrom.isEmpty() && !lunarTo.isEmpty(); }
    // A window of a year or more holds every birthday, whatever the texts of its ends.
    bool coversYear() const { return to >= from.addYears(1).addDays(-1); }
};
Window window(const QDate &today, int days);

// The residents listed for a window, with their bed. Residents whose
// birthday is lunar are left out when the window's lunar texts are unknown.
StoreStatement statement(const Window &w);
}

// The resident statistics: four fixed counts over every resident recorded.
namespace ResidentStatReads {
struct Tab
{
    QString caption;
    QString sql;
};
// By state (every resident; a state beyond 3 reads "死亡"), by care level
// (current residents), current residents by building, and every resident by
// building and state. A resident counts under the building of the bed kept
// in the record (a moved-out resident's last bed); one whose bed is gone
// counts in neither building count.
QList<Tab> tabs();
}

// The residents counted by the channel through which they came ("introduce").
namespace ReferralReads {
struct Count
{
    QString channel; // empty when none was recorded
    qint64 residents = 0;
};
// Every resident ever recorded, whatever the state; with a range, those
// admitted (by admission day) within it, both ends included. In the order
// the groups come.
QList<Count> counts();
QList<Count> counts(const QDate &from, const QDate &to);
}

// What happened in one period: residents admitted (by the moment their
// record was entered) by care level, by self-care level and by the illnesses
// of their health records; move-outs (by move-out day), leaves of absence (by
// leave day), reception consultations and visits (by the moment of entry).
// A log whose table this database does not hold counts as none and is named.
namespace PeriodStatReads {
struct CareLevelCount
{
    QString level;
    qint64 residents = 0;
};
struct Counts
{
    QList<CareLevelCount> careLevels; // in the order the groups come
    qint64 newResidents = 0;          // the sum of careLevels
    // By self-care level 0, 1, 2; none when the period has no new residents.
    std::optional<qint64> selfCare[3];
    qint64 illnesses[14] = {};
    qint64 moveOuts = 0, leaves = 0, consultations = 0, visits = 0;
    QStringList tablesMissing;
};
Counts counts(const QDate &from, const QDate &to);
}
