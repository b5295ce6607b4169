/*
 * Shows one leave with its calculated refund and pays that refund out. open() builds the dialog,
 * has preset() load the leave, and runs it only if the leave was found. preset() keeps the leave
 * id and contract in members, which pay() later joins with the two amounts and the chosen means
 * into one record for LeaveRefundStore::pay. The dialog closes as accepted only after the store
 * reports success.
 */
#include "LeaveRefund.h"
#include "ElderBankStore.h"
#include "codes/AccountTypes.h"
#include "codes/LeaveRules.h"
#include "codes/ReadRules.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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
    // The days away and the balance are shown, not typed: the focus starts
    // on the amount to refund.
    for (QLineEdit *shown : {Edit1, Edit4})
        shown->setFocusPolicy(Qt::ClickFocus);
    auto *means = new QGroupBox(QStringLiteral("退款方式"), this);
    auto *meansRow = new QHBoxLayout(means);
    rbCash = new QRadioButton(PayMeans::text(PayMeans::Cash), means);
    rbCard = new QRadioButton(PayMeans::text(PayMeans::Card), means);
    rbBank = new QRadioButton(PayMeans::text(PayMeans::ElderBank), means);
    rbTransfer = new QRadioButton(PayMeans::text(PayMeans::Transfer), means);
    for (QRadioButton *b : {rbCash, rbCard, rbBank, rbTransfer})
        meansRow->addWidget(b);
    // The buttons share one parent, so Qt lets only one of them be checked. Starting with cash
    // means a means of payment is chosen from the outset.
    rbCash->setChecked(true);

    FieldList rows;
    rows.add({.widget = Label1, .label = "老人姓名"})
        .add({.widget = Edit1, .label = "离开时间", .unit = "天"})
        .add({.widget = Edit2, .label = "需要退款", .unit = "元"})
        .add({.widget = Edit3, .label = "实际退款", .unit = "元"})
        .add({.widget = Edit4, .label = "老人银行余额", .unit = "元"})
        .add({.widget = means});
    btnRefund = new QPushButton(QStringLiteral("退款"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    layOutWithButtons(this, rows.form(this), btnRefund, btnCancel);
    connect(btnRefund, &QPushButton::clicked, this, &TFleave_refund::pay);
    setDialogFrame(this);
}

void TFleave_refund::open(qint64 leaveId, QWidget *parent)
{
    TFleave_refund d(parent);
    // Loading comes before exec(), so for a leave that is gone the user sees just the message,
    // never an empty dialog.
    if (!d.preset(leaveId)) {
        Msg::info(StoreResult::goneText(), parent);
        return;
    }
    d.exec();
}

bool TFleave_refund::preset(qint64 leaveId)
{
    const auto l = LeaveRefundStore::leave(leaveId);
    // Tested before any member or field is set, so a failed call leaves the dialog unchanged.
    if (!l)
        return false;
    cur_leave_id = leaveId;
    cur_elder_id = l->elderId;
    cur_contract = l->contract;
    Label1->setText(l->name);
    const int days = l->days;
    Edit1->setText(QString::number(days));
    const QString refund =
        LeaveRules::refundText(days, l->start);
    // Both amounts start from the same text. Either can then be edited, and pay() reads each from
    // its own field.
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
    // The empty test stands beside the parse, so a blank field is refused whatever parse makes of
    // it. Zero is not negative and passes.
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
    // Cash is the fallback of the chain, so a radio button added to the group needs its own branch
    // here or it would be saved as cash.
    r.means = rbCard->isChecked() ? PayMeans::Card
              : rbBank->isChecked() ? PayMeans::ElderBank
              : rbTransfer->isChecked() ? PayMeans::Transfer
                                        : PayMeans::Cash;
    const StoreResult s = LeaveRefundStore::pay(r);
    // A leave that is gone cannot be paid on a second try, so the dialog closes after the message.
    // After other failures it stays open with the amounts kept.
    if (!s) {
        Msg::info(s.message(), this);
        if (s.isGone())
            reject();
        return false;
    }
    accept();
    return true;
}
