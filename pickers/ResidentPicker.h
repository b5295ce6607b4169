#pragma once
// "选择老人": the modal list from which an entry window chooses one resident
// (a leave, a special service, a visit, a care or accident record, the elder
// bank, a shift handover, the payment report). The picker writes nothing and
// touches no other window: it hands over one row — the id and every text of
// that same row, with what the caller asks for besides (the bank balance, the
// relatives, the caregivers) — and the caller fills its own inputs:
//
//   const auto c = TFelder_select::choose(ResidentNeed::Balance | ResidentNeed::Relatives, this);
//   if (c) { cur_elder_id = c->id; Edit2->setText(c->contract); Edit4->setText(c->balance.toShortString()); ... }
#include "core/Money.h"
#include <QDialog>
#include <QFlags>
#include <QStringList>
#include <optional>

class ListGrid;
class QLineEdit;
class QPushButton;
class QShowEvent;

// What a caller asks of the picker besides the row's own texts.
enum class ResidentNeed {
    Balance = 0x1,     // the elder bank balance
    Relatives = 0x2,   // the names of the resident's relatives
    Caregivers = 0x4,  // the caregivers, one name each
    MovedOutToo = 0x8, // the list offers moved-out residents too
};
Q_DECLARE_FLAGS(ResidentNeeds, ResidentNeed)
Q_DECLARE_OPERATORS_FOR_FLAGS(ResidentNeeds)

// One resident as the picker's grid shows it, and what the caller needs besides.
struct ResidentChoice
{
    qint64 id = 0;
    QString contract;
    QString name;
    int gender = 0;
    QString genderText;     // "男" / "女", as shown
    QString ident;          // the ID number
    QString zoneName;       // building; empty without a bed
    int floor = 0;          // 0 without a bed
    QString roomCode;       // empty without a bed
    QString carePeople;     // the caregivers' text as stored
    Money monthFee;
    QString careLevel;
    QString inDate;
    // Filled only when asked for:
    Money balance;          // Balance: the elder bank balance (0 without a movement)
    QStringList relatives;  // Relatives: the names of the resident's relatives, in table order
    QStringList caregivers; // Caregivers: care_people split at ",", empty pieces skipped

    // "合同号 姓名" as the care and accident records show the resident.
    QString contractAndName() const { return contract + QLatin1Char(' ') + name; }
};

class TFelder_select : public QDialog
{
    Q_OBJECT
public:
    explicit TFelder_select(QWidget *parent = nullptr);

    // What the caller asks for; unset on creation. choose() sets it.
    std::optional<ResidentNeeds> needs;
    // Who opened the picker, as the callers are numbered (1 the leave … 9 the
    // payment report); 0 on creation. Read only while needs is unset: a
    // caller that names itself gets what that caller needs, any other value
    // hands nothing over.
    int caller_kind = 0;
    // The resident of the row the operator chose; 0 on creation and after each search.
    qint64 chosen_elder_id = 0;

    // Opens a picker asking for what is wanted, modal; the chosen resident, or nothing when closed without one.
    static std::optional<ResidentChoice> choose(ResidentNeeds wanted, QWidget *parent = nullptr);
    // The caregivers of a care_people text: split at ",", empty pieces skipped.
    static QStringList splitCaregivers(const QString &carePeople);
    // The names of the resident's relatives, in table order.
    static QStringList relativeNames(qint64 elderId);

    QLineEdit *Edit1 = nullptr;      // 合同号
    QLineEdit *Edit2 = nullptr;      // 姓名
    QLineEdit *Edit3 = nullptr;      // 身份证号
    QPushButton *sb_search = nullptr; // 查询
    ListGrid *grid = nullptr;
    QPushButton *sb_ok = nullptr;    // 确定
    QPushButton *sb_cancel = nullptr; // 取消

signals:
    // The chosen resident, handed over once; the picker closes after it.
    void residentChosen(const ResidentChoice &choice);

public slots:
    void search();
    // "确定" and a double-click: hands over the chosen row.
    void confirm();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void load();
    // What is asked for: needs, else what caller_kind's caller needs; nothing for no caller.
    std::optional<ResidentNeeds> asked() const;
    ResidentChoice rowChoice(int row, ResidentNeeds wanted) const;
    bool m_allResidents = false;
};

using TFsel_elder = TFelder_select;
