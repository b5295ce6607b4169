#pragma once
// "选择老人": the modal list from which an entry window chooses one resident
// (a leave, a special service, a visit, a care or accident record, the elder
// bank, a shift handover, the payment report). The picker writes nothing and
// touches no other window: it hands over one row — the id and every text of
// that same row, with what the caller needs of the resident besides (the bank
// balance, the relatives, the caregivers) — and the caller fills its own inputs:
//
//   TFelder_select picker(this);
//   picker.caller_kind = int(ResidentCallerKind::ElderBank);
//   connect(&picker, &TFelder_select::residentChosen, this, [this](const ResidentChoice &c) {
//       cur_elder_id = c.id; Edit2->setText(c.contract); Edit4->setText(c.balance.toShortString()); ...
//   });
//   picker.exec();
#include "core/Money.h"
#include <QDialog>
#include <QStringList>
#include <optional>

class ListGrid;
class QLineEdit;
class QPushButton;
class QShowEvent;

// Who opened the picker; any other value hands nothing over.
enum class ResidentCallerKind {
    None = 0,
    Leave = 1,          // the leave entry
    CareService = 2, // the special service entry
    Visit = 3,          // the visit entry: also the relatives
    CareRecord = 4,     // the care record entry
    Accident = 5,       // the accident record entry
    ElderBank = 6,      // the deposit and withdrawal dialog: also the balance and the relatives
    DayShift = 7,       // the day shift handover: also the caregivers
    NightShift = 8,     // the night shift handover: also the caregivers
    PaymentReport = 9,  // the payment query report: lists moved-out residents too
};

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
    // Filled for the callers that take them:
    Money balance;          // ElderBank: the elder bank balance (0 without a movement)
    QStringList relatives;  // Visit, ElderBank: the names of the resident's relatives, in table order
    QStringList caregivers; // DayShift, NightShift: care_people split at ",", empty pieces skipped

    // "合同号 姓名" as the care and accident records show the resident.
    QString contractAndName() const { return contract + QLatin1Char(' ') + name; }
};

class TFelder_select : public QDialog
{
    Q_OBJECT
public:
    explicit TFelder_select(QWidget *parent = nullptr);

    // Set by the caller after creating the picker (ResidentCallerKind); 0 on creation.
    int caller_kind = 0;
    // The resident of the row the operator chose; 0 on creation and after each search.
    qint64 chosen_elder_id = 0;

    // Opens a picker for the caller, modal; the chosen resident, or nothing when closed without one.
    static std::optional<ResidentChoice> choose(ResidentCallerKind kind, QWidget *parent = nullptr);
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
    ResidentChoice rowChoice(int row) const;
    bool m_allResidents = false;
};

using TFsel_elder = TFelder_select;
