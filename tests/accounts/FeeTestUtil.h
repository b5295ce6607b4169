#pragma once
// A resident with outstanding fee items of every kind, for the payment tests.
#include "GridHands.h"
#include "ResidentTestUtil.h"
#include "core/Money.h"

namespace ft {
using namespace rt;

inline qint64 addItem(qint64 elder, int type, const QString &item, qint64 fen, const QVariant &flag = QVariant(),
                      const QString &start = QString(), const QString &name = QStringLiteral("李入住"))
{
    return DM.insert("insert into elder_handin_fee(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,hand_flag,"
                     "start_date,end_date,cycle_fee,remark,input_id) values(:e,:n,'HT-2',:t,:i,:s,:f,:sd,null,0,'',1)",
                     {{":e", elder}, {":n", name}, {":t", type}, {":i", item}, {":s", Money::fromFen(fen).toSql()},
                      {":f", flag}, {":sd", start.isEmpty() ? QVariant() : QVariant(start)}});
}

// The tables a payment may write.
inline QStringList moneyTables()
{
    return {QStringLiteral("elder_handin_fee"), QStringLiteral("elder_handin_all"), QStringLiteral("elder_bank")};
}

// A resident admitted on 30 March 2024 at 2000 a month, with one item of
// each kind (the month undecided), and a neighbour with an item of his own.
struct Payer
{
    qint64 elder, other;
    qint64 month, deposit, goods, phase, special;
    Payer()
    {
        elder = addElder(QStringLiteral("李入住"), "HT-2", 9999, 1, "2024-03-30");
        other = addElder(QStringLiteral("张邻居"), "HT-9", 9998, 1, "2024-01-05");
        month = addItem(elder, 0, QStringLiteral("入住月费用"), 12903, QVariant(), QStringLiteral("2024-03-30"));
        deposit = addItem(elder, 1, QStringLiteral("押金"), 100000);
        goods = addItem(elder, 1, QStringLiteral("生活用品"), 12050);
        phase = addItem(elder, 3, QStringLiteral("阶段护理"), 30000, QVariant(), QStringLiteral("2024-03-30"));
        special = addItem(elder, 2, QStringLiteral("鼻饲"), 8000);
        addItem(other, 1, QStringLiteral("押金"), 100000, QVariant(), QString(), QStringLiteral("张邻居"));
    }
};

} // namespace ft
