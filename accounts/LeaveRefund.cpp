#include "LeaveRefund.h"
#include "ElderBankStore.h"
#include "codes/AccountTypes.h"
#include "codes/LeaveRules.h"
#include "codes/ReadRules.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>

StoreResult LeaveRefundStore::pay(const Refund &r)
{
    Transaction t(QStringLiteral("退伙食费"));
    const auto rows = DM.rows(QStringLiteral("select elder_id,leave_flag,back_flag,leave_num from elder_leave where id=:id"),
                              {{":id", r.leaveId}});
    if (rows.isEmpty())
        return StoreResult::gone();
    const QSqlRecord &l = rows.first();
    const QString no = LeaveRules::refusal(l.value("leave_flag").toInt(), l.value("back_flag").toInt(),
                                           l.value("leave_num").toInt());
    if (!no.isEmpty())
        return StoreResult::refused(no);
    if (r.actual.isNegative() || r.needed.isNegative())
        return StoreResult::refused(QStringLiteral("金额不对!"));
    const qint64 elderId = l.value("elder_id").toLongLong();
    const QString now = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const int n = DM.execute(QStringLiteral("update elder_leave set back_flag=1,back_sum=:s,back_id=:op,back_time=:t "
                                            "where id=:id and back_flag=0"),
                             {{":s", r.actual.toSql()}, {":op", Session::opId()}, {":t", now}, {":id", r.leaveId}});
    if (n == 0)
        return StoreResult::refused(QStringLiteral("已经退过款了!"));
    BankMoveDetails d;
    d.elderName = r.elderName;
    d.conCode = r.contract;
    d.cashType = r.means;
    d.actDate = Clock::today();
    d.feeSum = r.needed;
    ElderBankStore::book(elderId, BankMoveKind::FoodRefund, r.actual, d);
    Session::log(QStringLiteral("长假退伙食费"),
                 QStringLiteral("给老人") + r.elderName + QStringLiteral("退伙食费") + r.actual.toString() + QStringLiteral("元"));
    t.commit();
    return StoreResult::done(r.leaveId);
}

TFleave_refund::TFleave_refund(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("长假退伙食费"));
    Label1 = new QLabel(this);
    auto edit = [this](bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setReadOnly(readOnly);
        e->setMinimumWidth(140);
        return e;
    };
    Edit1 = edit(true);
    Edit2 = edit(false);
    Edit3 = edit(false);
    NumberKeys::install(Edit3, NumberKeys::Point);
    Edit4 = edit(true);
    auto *means = new QGroupBox(QStringLiteral("退款方式"), this);
    auto *meansRow = new QHBoxLayout(means);
    rbCash = new QRadioButton(PayMeans::text(PayMeans::Cash), means);
    rbCard = new QRadioButton(PayMeans::text(PayMeans::Card), means);
    rbBank = new QRadioButton(PayMeans::text(PayMeans::ElderBank), means);
    rbTransfer = new QRadioButton(PayMeans::text(PayMeans::Transfer), means);
    for (QRadioButton *b : {rbCash, rbCard, rbBank, rbTransfer})
        meansRow->addWidget(b);
    rbCash->setChecked(true);

    FormRows rows(this);
    rows.add(QStringLiteral("老人姓名"), Label1);
    rows.add(QStringLiteral("离开时间"), Edit1, QStringLiteral("天"));
    rows.add(QStringLiteral("需要退款"), Edit2, QStringLiteral("元"));
    rows.add(QStringLiteral("实际退款"), Edit3, QStringLiteral("元"));
    rows.add(QStringLiteral("老人银行余额"), Edit4, QStringLiteral("元"));
    rows.addWide(means);
    btnRefund = new QPushButton(QStringLiteral("退款"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    layOutWithButtons(this, rows.layout(), btnRefund, btnCancel);
    connect(btnRefund, &QPushButton::clicked, this, &TFleave_refund::pay);
    setDialogFrame(this);
}

void TFleave_refund::open(qint64 leaveId, QWidget *parent)
{
    TFleave_refund d(parent);
    if (!d.preset(leaveId)) {
        Msg::info(StoreResult::goneText(), parent);
        return;
    }
    d.exec();
}

bool TFleave_refund::preset(qint64 leaveId)
{
    const auto rows = DM.rows(QStringLiteral("select a.elder_id,a.leave_num,a.leave_date,b.oldername,b.contract "
                                             "from elder_leave a left join elder_base_info b on a.elder_id=b.id where a.id=:id"),
                              {{":id", leaveId}});
    if (rows.isEmpty())
        return false;
    const QSqlRecord &r = rows.first();
    cur_leave_id = leaveId;
    cur_elder_id = r.value("elder_id").toLongLong();
    cur_contract = r.value("contract").toString();
    Label1->setText(r.value("oldername").toString());
    const int days = r.value("leave_num").toInt();
    Edit1->setText(QString::number(days));
    const QString refund =
        LeaveRules::refundText(days, QDate::fromString(r.value("leave_date").toString().left(10), QStringLiteral("yyyy-MM-dd")));
    Edit2->setText(refund);
    Edit3->setText(refund);
    Edit4->setText(BankReads::balance(cur_elder_id).toShortString());
    return true;
}

bool TFleave_refund::pay()
{
    // Both amounts are read before anything is written.
    const QString actualText = Text::trim(Edit3->text());
    const auto actual = Money::parse(actualText);
    if (actualText.isEmpty() || !actual || actual->isNegative()) {
        Msg::info(QStringLiteral("金额不对!"), this);
        Edit3->setFocus();
        return false;
    }
    const auto needed = Money::parse(Text::trim(Edit2->text()));
    if (!needed || needed->isNegative()) {
        Msg::info(QStringLiteral("金额不对!"), this);
        Edit2->setFocus();
        return false;
    }
    LeaveRefundStore::Refund r;
    r.leaveId = cur_leave_id;
    r.elderName = Text::trim(Label1->text());
    r.contract = cur_contract;
    r.needed = *needed;
    r.actual = *actual;
    r.means = rbCard->isChecked() ? PayMeans::Card
              : rbBank->isChecked() ? PayMeans::ElderBank
              : rbTransfer->isChecked() ? PayMeans::Transfer
                                        : PayMeans::Cash;
    const StoreResult s = LeaveRefundStore::pay(r);
    if (!s) {
        Msg::info(s.message(), this);
        if (s.isGone())
            reject();
        return false;
    }
    accept();
    return true;
}
