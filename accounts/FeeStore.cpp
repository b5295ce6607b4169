#include "FeeStore.h"
#include "codes/AccountTypes.h"
#include "ElderBankStore.h"
#include "MoneyToCapital.h"
#include "core/Clock.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Session.h"
#include "core/Text.h"
#include <QSqlRecord>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");
const QString kFee = QStringLiteral("elder_handin_fee");
const QString kPaid = QStringLiteral("elder_handin_all");

QVariant textOrNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }


} // namespace


std::optional<FeeResident> FeeStore::resident(qint64 elderId)
{
    const auto rows = DM.rows(QStringLiteral("select id,oldername,contract,care_level,month_fee,in_date from elder_base_info "
                                             "where id=:id"),
                              {{":id", elderId}});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    FeeResident out;
    out.id = r.value("id").toLongLong();
    out.name = Text::trim(r.value("oldername").toString());
    out.contract = Text::trim(r.value("contract").toString());
    out.careLevel = r.value("care_level").toString();
    out.monthFee = Money::fromSql(r.value("month_fee"));
    out.admission = QDate::fromString(r.value("in_date").toString().left(10), kDate);
    return out;
}

QList<FeeItemRow> FeeStore::items(qint64 elderId, std::optional<int> feeType)
{
    QString sql = QStringLiteral("select id,fee_type,fee_item,fee_sum,hand_flag,start_date,end_date,cycle_fee,remark,"
                                 "print_flag,spec_id from elder_handin_fee where elder_id=:e");
    SqlParams params{{":e", elderId}};
    if (feeType) {
        sql += QStringLiteral(" and fee_type=:t");
        params << SqlParam{":t", *feeType};
    }
    sql += QStringLiteral(" order by id");
    QList<FeeItemRow> out;
    for (const QSqlRecord &r : DM.rows(sql, params)) {
        FeeItemRow row;
        row.id = r.value("id").toLongLong();
        row.feeType = r.value("fee_type").toInt();
        row.feeItem = r.value("fee_item").toString();
        row.sum = Money::fromSql(r.value("fee_sum"));
        if (!r.isNull("hand_flag"))
            row.flag = r.value("hand_flag").toInt();
        row.startDate = r.value("start_date").toString();
        row.endDate = r.value("end_date").toString();
        row.cycleFee = Money::fromSql(r.value("cycle_fee"));
        row.remark = r.value("remark").toString();
        row.print = r.value("print_flag").toInt() == 1;
        row.specId = r.value("spec_id").toLongLong();
        out << row;
    }
    return out;
}

QDate FeeStore::nextMonth(qint64 elderId)
{
    const QString latest =
        DM.scalar(QStringLiteral("select max(d) from (select max(start_date) d from elder_handin_fee where elder_id=:e and "
                                 "fee_type=0 union all select max(start_date) from elder_handin_all where elder_id=:e "
                                 "and fee_type=0)"),
                  {{":e", elderId}})
            .toString();
    const QDate start = QDate::fromString(latest.left(10), kDate);
    if (start.isValid()) {
        const QDate next = start.addMonths(1);
        return QDate(next.year(), next.month(), 1);
    }
    // No monthly item yet: the admission month, not a month counted from nowhere.
    const auto r = resident(elderId);
    const QDate from = r && r->admission.isValid() ? r->admission : Clock::today();
    return QDate(from.year(), from.month(), 1);
}

qint64 FeeStore::appendMonth(const FeeResident &r, const QDate &monthStart)
{
    const QDate first(monthStart.year(), monthStart.month(), 1);
    const QDate last(first.year(), first.month(), first.daysInMonth());
    Transaction t;
    const qint64 id = DM.insert(
        QStringLiteral("insert into elder_handin_fee(elder_id,fee_type,fee_item,fee_sum,hand_flag,start_date,end_date,"
                       "remark,elder_name,con_code,cycle_fee,input_id) values(:e,0,'入住月费用',:s,3,:sd,:ed,:rm,:n,:c,:s,:op)"),
        {{":e", r.id},
         {":s", r.monthFee.toSql()},
         {":sd", first.toString(kDate)},
         {":ed", last.toString(kDate) + QStringLiteral(" 23:59:59.999")},
         {":rm", first.toString(kDate).left(7) + QStringLiteral("月份入住费")},
         {":n", r.name},
         {":c", r.contract},
         {":op", Session::opId()}});
    DataBus::notifyChanged(kFee);
    t.commit();
    return id;
}

FeeReceipt FeeStore::pay(const FeePayment &p, const QString &operatorName)
{
    FeeReceipt receipt;
    Transaction t;
    // The decisions, only on rows of this resident.
    for (const FeeDecision &d : p.decisions) {
        DM.execute(QStringLiteral("update elder_handin_fee set hand_flag=:f,remark=:r,print_flag=:p where id=:id and elder_id=:e"),
                   {{":f", d.flag ? QVariant(*d.flag) : QVariant()},
                    {":r", d.remark},
                    {":p", d.print ? 1 : 0},
                    {":id", d.id},
                    {":e", p.elderId}});
    }

    receipt.balanceAfter = ElderBankStore::balance(p.elderId);
    if (p.means == PayMeans::ElderBank) {
        BankMoveDetails b;
        b.elderName = p.elderName;
        b.conCode = p.contract;
        b.cashType = PayMeans::ElderBank;
        b.feeSum = p.due;
        receipt.balanceAfter = ElderBankStore::book(p.elderId, BankMoveKind::FeePaid, p.received, b);
        DataBus::notifyChanged(QStringLiteral("elder_bank"));
    }

    if (p.payMode == PayMode::SpecialCare) {
        DM.execute(QStringLiteral("update elder_spec_service set valid_flag=1 where id in (select spec_id from "
                                  "elder_handin_fee where elder_id=:e and fee_type=2 and hand_flag in (0,1))"),
                   {{":e", p.elderId}});
        DataBus::notifyChanged(QStringLiteral("elder_spec_service"));
    }

    receipt.info << QStringList{QStringLiteral("老人姓名"), QStringLiteral("合同号"), QStringLiteral("应收金额"),
                                QStringLiteral("实收金额"), QStringLiteral("收款人"), QStringLiteral("大写")};
    receipt.info << QStringList{p.elderName, p.contract, p.dueText, p.receivedText, operatorName,
                                MoneyToCapital(Text::trim(p.receivedText))};

    receipt.items << QStringList{QStringLiteral("序号"), QStringLiteral("交费项目"), QStringLiteral("交费金额"),
                                 QStringLiteral("交费状态"), QStringLiteral("备注")};
    int serial = 0;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select fee_item,fee_sum,hand_flag,remark from elder_handin_fee "
                                                      "where elder_id=:e and print_flag=1 order by id"),
                                       {{":e", p.elderId}})) {
        QString status = QStringLiteral("无");
        if (!r.isNull("hand_flag")) {
            const int f = r.value("hand_flag").toInt();
            if (f >= 0 && f <= 2)
                status = FeeItemFlag::text(f);
        }
        receipt.items << QStringList{QString::number(++serial), r.value("fee_item").toString(),
                                     Money::fromSql(r.value("fee_sum")).toShortString(), status,
                                     r.value("remark").toString()};
    }

    // The paid items move; the trial-stay item was entered as paid when it was
    // charged and stays outstanding, so it is never copied a second time.
    DM.execute(QStringLiteral("insert into elder_handin_all(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,remark,"
                              "start_date,end_date,cycle_fee,input_id,cash_type) select elder_id,:n,:c,fee_type,fee_item,"
                              "fee_sum,remark,start_date,end_date,cycle_fee,:op,:m from elder_handin_fee where elder_id=:e "
                              "and hand_flag=0 and fee_type<>5 order by id"),
               {{":n", p.elderName}, {":c", p.contract}, {":op", Session::opId()}, {":m", p.means}, {":e", p.elderId}});
    DM.execute(QStringLiteral("delete from elder_handin_fee where elder_id=:e and hand_flag=0 and fee_type<>5"),
               {{":e", p.elderId}});
    DataBus::notifyChanged(kFee);
    DataBus::notifyChanged(kPaid);
    t.commit();
    return receipt;
}

void FeeStore::clearPrintMarks(qint64 elderId)
{
    DM.execute(QStringLiteral("update elder_handin_fee set print_flag=0 where elder_id=:e and print_flag<>0"), {{":e", elderId}});
}

bool FeeStore::hasTrialStay(qint64 elderId)
{
    return DM.scalar(QStringLiteral("select (select count(*) from elder_handin_fee where elder_id=:e and fee_type=5) + "
                                    "(select count(*) from elder_handin_all where elder_id=:e and fee_type=5)"),
                     {{":e", elderId}})
               .toInt() > 0;
}

QString FeeStore::trialStayRemark(const QDate &first, const QDate &last)
{
    return first.toString(kDate) + QStringLiteral("到") + last.toString(kDate) + QStringLiteral("的试住费用");
}

bool FeeStore::chargeTrialStay(const TrialStayCharge &c)
{
    Transaction t;
    if (hasTrialStay(c.elderId))
        return false;
    const QString remark = trialStayRemark(c.first, c.last);
    const SqlParams params{{":e", c.elderId},         {":s", c.charged.toSql()},          {":rm", remark},
                           {":op", Session::opId()},  {":n", c.elderName},                {":c", textOrNull(c.contract)},
                           {":sd", c.first.toString(kDate)}, {":ed", c.last.toString(kDate)}, {":cy", c.rate.toSql()}};
    DM.insert(QStringLiteral("insert into elder_handin_fee(elder_id,fee_type,fee_item,fee_sum,hand_flag,remark,input_id,"
                             "elder_name,con_code,start_date,end_date,cycle_fee,spec_id,print_flag) values(:e,5,'试住交费',:s,0,"
                             ":rm,:op,:n,:c,:sd,:ed,:cy,0,0)"),
              params);
    SqlParams paid = params;
    paid << SqlParam{":m", c.means};
    DM.insert(QStringLiteral("insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum,remark,input_id,elder_name,"
                             "con_code,start_date,end_date,cycle_fee,cash_type) values(:e,5,'试住交费',:s,:rm,:op,:n,:c,:sd,"
                             ":ed,:cy,:m)"),
              paid);
    DataBus::notifyChanged(kFee);
    DataBus::notifyChanged(kPaid);
    t.commit();
    return true;
}
