#include "FeeStore.h"
#include "codes/AccountTypes.h"
#include "ElderBankStore.h"
#include "MoneyToCapital.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Session.h"
#include "core/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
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
    out.monthFeeOutOfRange = out.monthFee.isZero() && r.value("month_fee").toDouble() != 0.0;
    out.admission = QDate::fromString(r.value("in_date").toString().left(10), kDate);
    return out;
}

QList<FeeItemRow> FeeStore::items(qint64 elderId, std::optional<int> feeType)
{
    QString sql = QStringLiteral("select id,fee_type,fee_item,fee_sum,hand_flag,start_date,end_date,cycle_fee,remark,"
                                 "print_flag,spec_id from elder_handin_fee where elder_id=:e");
    SqlParams params{{":e", elderId}};
    // The trial stay is paid when it is charged: it stands among the paid
    // items only, and a row of it that an older file still keeps among the
    // outstanding ones is never offered, counted or moved again.
    sql += QStringLiteral(" and fee_type<>5");
    if (feeType) {
        sql += QStringLiteral(" and fee_type=:t");
        params << SqlParam{":t", *feeType};
    }
    sql += QStringLiteral(" order by id");
    // Read by position straight off the statement: no record copied per row.
    QList<FeeItemRow> out;
    QSqlQuery q = DM.exec(sql, params);
    while (q.next()) {
        FeeItemRow row;
        row.id = q.value(0).toLongLong();
        row.feeType = q.value(1).toInt();
        row.feeItem = q.value(2).toString();
        row.sum = Money::fromSql(q.value(3));
        if (const QVariant flag = q.value(4); !flag.isNull())
            row.flag = flag.toInt();
        row.startDate = q.value(5).toString();
        row.endDate = q.value(6).toString();
        row.cycleFee = Money::fromSql(q.value(7));
        row.remark = q.value(8).toString();
        row.print = q.value(9).toInt() == 1;
        row.specId = q.value(10).toLongLong();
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

StoreResult FeeStore::appendMonth(const FeeResident &r, const QDate &monthStart)
{
    if (r.monthFeeOutOfRange)
        throw SaveRefused(QStringLiteral("老人的“月费用”超出金额范围，不能追加月费用，请先在老人信息中改正"), QStringLiteral("月费用"));
    const QDate first(monthStart.year(), monthStart.month(), 1);
    const QDate last(first.year(), first.month(), first.daysInMonth());
    Transaction t(QStringLiteral("追加月费用"));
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
    t.commit();
    return StoreResult::done(id);
}

FeePaid FeeStore::pay(const FeePayment &p, const QString &operatorName)
{
    const auto refused = [](const QString &message, const QString &field = QString()) {
        return FeePaid{StoreResult::refused(message, field), {}};
    };
    if (p.due.fen() > Money::MaxFen || p.due.isNegative())
        return refused(QStringLiteral("“应收金额”超出范围，交费没有保存"), QStringLiteral("应收金额"));
    if (p.received.fen() > Money::MaxFen || p.received.isNegative())
        return refused(QStringLiteral("“实收”超出范围，交费没有保存"), QStringLiteral("实收"));
    FeeReceipt receipt;
    Transaction t(QStringLiteral("交费"));
    // The decisions, only on rows of this resident that are still outstanding.
    // Each must find its row: an item another program paid (moved away) or
    // deleted since this window listed it refuses the whole payment, so one
    // set of items is never taken twice.
    // One statement for every decision: a payment of a few hundred items
    // costs one step, not one statement per item. The decisions are read
    // once into a table of their own and each finds its item by its key;
    // left to the planner, the resident's items would be scanned and the
    // decisions parsed again for each of them.
    QJsonArray rows;
    QSet<qint64> ids;
    for (const FeeDecision &d : p.decisions) {
        rows.append(QJsonArray{d.id, d.flag ? QJsonValue(*d.flag) : QJsonValue(QJsonValue::Null), d.remark,
                               d.print ? 1 : 0});
        ids.insert(d.id);
    }
    int gone = 0;
    if (!ids.isEmpty()) {
        const int matched = DM.execute(
            QStringLiteral("with d as materialized (select value->>0 as id,value->>1 as flag,value->>2 as remark,"
                           "value->>3 as print from json_each(:d)) update elder_handin_fee as f set hand_flag=d.flag,"
                           "remark=d.remark,print_flag=d.print from d where f.id=d.id and f.elder_id=:e and f.fee_type<>5"),
            {{":d", QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))}, {":e", p.elderId}});
        gone = int(ids.size()) - matched;
    }
    if (gone > 0)
        return refused(QStringLiteral("有%1个交费项目已被其他程序交费或删除，本次交费没有保存，没有收取任何费用。\n"
                                      "请关闭交费窗口后重新打开，再按最新的项目交费。")
                           .arg(gone));

    // Paid from the elder bank, the booking reads the balance under the
    // write lock and answers the new one; any other means leaves it as it is.
    if (p.means == PayMeans::ElderBank) {
        BankMoveDetails b;
        b.elderName = p.elderName;
        b.conCode = p.contract;
        b.cashType = PayMeans::ElderBank;
        b.feeSum = p.due;
        // The bank's own refusal (a balance past the money range) refuses the
        // payment; the transaction rolls the decisions back.
        try {
            receipt.balanceAfter = ElderBankStore::book(p.elderId, BankMoveKind::FeePaid, p.received, b);
        } catch (const SaveRefused &e) {
            return refused(e.text(), e.field());
        }
    } else {
        receipt.balanceAfter = ElderBankStore::balance(p.elderId);
    }

    // Whatever the entry (the special-care one or "入住交费", which lists every
    // kind), a special-care item paid or waived marks its service paid, so it
    // can no longer be deleted or re-priced.
    {
        DM.execute(QStringLiteral("update elder_spec_service set valid_flag=1 where id in (select spec_id from "
                                  "elder_handin_fee where elder_id=:e and fee_type=2 and hand_flag in (0,1))"),
                   {{":e", p.elderId}});
    }

    receipt.info << QStringList{QStringLiteral("老人姓名"), QStringLiteral("合同号"), QStringLiteral("应收金额"),
                                QStringLiteral("实收金额"), QStringLiteral("收款人"), QStringLiteral("大写")};
    receipt.info << QStringList{p.elderName, p.contract, p.dueText, p.receivedText, operatorName,
                                MoneyToCapital(Text::trim(p.receivedText))};

    receipt.items << QStringList{QStringLiteral("序号"), QStringLiteral("交费项目"), QStringLiteral("交费金额"),
                                 QStringLiteral("交费状态"), QStringLiteral("备注")};
    // Read by position straight off the statement: no record copied per row.
    int serial = 0;
    QSqlQuery printed = DM.exec(QStringLiteral("select fee_item,fee_sum,hand_flag,remark from elder_handin_fee "
                                               "where elder_id=:e and print_flag=1 order by id"),
                                {{":e", p.elderId}});
    while (printed.next()) {
        QString status = QStringLiteral("无");
        if (const QVariant flag = printed.value(2); !flag.isNull()) {
            const int f = flag.toInt();
            if (f >= 0 && f <= 2)
                status = FeeItemFlag::text(f);
        }
        receipt.items << QStringList{QString::number(++serial), printed.value(0).toString(),
                                     Money::fromSql(printed.value(1)).toShortString(), status,
                                     printed.value(3).toString()};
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
    t.commit();
    return FeePaid{StoreResult::done(), std::move(receipt)};
}

StoreResult FeeStore::clearPrintMarks(qint64 elderId)
{
    DM.execute(QStringLiteral("update elder_handin_fee set print_flag=0 where elder_id=:e and print_flag<>0"), {{":e", elderId}});
    return StoreResult::done();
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

StoreResult FeeStore::chargeTrialStay(const TrialStayCharge &c)
{
    if (c.rate.isNegative() || c.rate.fen() > Money::MaxFen)
        throw SaveRefused(QStringLiteral("“收费标准”超出范围，试住收费没有保存"), QStringLiteral("收费标准"));
    if (c.charged.isNegative() || c.charged.fen() > Money::MaxFen)
        throw SaveRefused(QStringLiteral("“实际收费”超出范围，试住收费没有保存"), QStringLiteral("实际收费"));
    Transaction t(QStringLiteral("试住收费"));
    // Read inside the transaction, under the write lock: a second program
    // charging the same resident meanwhile is found here.
    if (hasTrialStay(c.elderId))
        return StoreResult::refused(QStringLiteral("错误,数据库中已经存在记录!"));
    // The charge is paid at once, so the item stands among the paid items
    // only: no payment after it lists it as due, counts it or moves it, and
    // the settlement and the payment queries find it there once.
    DM.insert(QStringLiteral("insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum,remark,input_id,elder_name,"
                             "con_code,start_date,end_date,cycle_fee,cash_type) values(:e,5,'试住交费',:s,:rm,:op,:n,:c,:sd,"
                             ":ed,:cy,:m)"),
              {{":e", c.elderId},
               {":s", c.charged.toSql()},
               {":rm", trialStayRemark(c.first, c.last)},
               {":op", Session::opId()},
               {":n", c.elderName},
               {":c", textOrNull(c.contract)},
               {":sd", c.first.toString(kDate)},
               {":ed", c.last.toString(kDate)},
               {":cy", c.rate.toSql()},
               {":m", c.means}});
    t.commit();
    return StoreResult::done();
}
