/*
 * Runs a modal dialog that charges one resident for a trial stay. The two dates give the number of
 * days, days times the daily rate gives the amount due, and that amount is copied into the sum
 * charged, which the operator may then overtype. Saving checks the fields again, fills a charge
 * and hands it to the fee store. The dialog closes as accepted only when the store reports
 * success; a refusal or an error leaves it open with its contents.
 */
#include "TrialStay.h"
#include "codes/AccountTypes.h"
#include "FeeStore.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void TFhandin_tryfee::open(qint64 elderId, QWidget *parent)
{
    if (elderId <= 0)
        return;
    // The dialog lives on the stack: exec() blocks until it closes, and it is destroyed on return.
    TFhandin_tryfee w(elderId, parent);
    w.exec();
}

TFhandin_tryfee::TFhandin_tryfee(qint64 elderId, QWidget *parent) : QDialog(parent), m_elderId(elderId)
{
    setWindowTitle(QStringLiteral("试住收费"));
    Lname = new QLabel(this);
    Lcare = new QLabel(this);
    auto edit = [this](const QString &text) {
        auto *e = new QLineEdit(text, this);
        NumberKeys::install(e, NumberKeys::Digits);
        return e;
    };
    Edays = edit(QStringLiteral("0"));
    Erate = edit(QStringLiteral("50"));
    Edue = edit(QString());
    Echarged = edit(QString());
    auto dateEdit = [this] {
        auto *d = new QDateEdit(this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    Dfirst = dateEdit();
    Dlast = dateEdit();

    auto *means = new QGroupBox(QStringLiteral("付款方式"), this);
    auto *meansRow = new QHBoxLayout(means);
    // The three buttons share the group box as parent, which makes them exclude one another.
    rbCash = new QRadioButton(QStringLiteral("现金"), means);
    rbCard = new QRadioButton(QStringLiteral("刷卡"), means);
    rbTransfer = new QRadioButton(QStringLiteral("银行转账"), means);
    for (QRadioButton *b : {rbCash, rbCard, rbTransfer})
        meansRow->addWidget(b);
    rbCash->setChecked(true);

    FieldList rows;
    rows.add({.widget = Lname, .label = "老人姓名:"})
        .add({.widget = Lcare, .label = "护理级别:"})
        .add({.widget = Edays, .label = "试住时间:", .unit = "天"})
        .add({.widget = Erate, .label = "收费标准:", .unit = "元/天"})
        .add({.widget = Edue, .label = "应收费用:", .unit = "元"})
        .add({.widget = Echarged, .label = "实际收费:", .unit = "元"})
        .add({.widget = Dfirst, .label = "入住时间:"})
        .add({.widget = Dlast, .label = "退住日期:"})
        .add({.widget = means});

    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(btnOk, &QPushButton::clicked, this, &TFhandin_tryfee::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layOutWithButtons(this, rows.form(this), btnOk, btnCancel);

    // The opening's values: the admission day to today at 50 a day.
    const auto r = FeeStore::resident(elderId);
    // For a resident who is not found the name label stays empty, and save() stops on that empty
    // name.
    if (r) {
        Lname->setText(r->name);
        Lcare->setText(r->careLevel);
        m_contract = r->contract;
    }
    const QDate today = Clock::today();
    // Without a valid admission date both dates are today, so the window opens with 0 days and 0
    // due.
    Dfirst->setDate(r && r->admission.isValid() ? r->admission : today);
    Dlast->setDate(today);
    // Called by hand because the date signals are connected only below; connected earlier, they
    // would run the calculation while the dates are still being filled in.
    datesChanged();
    connect(Dfirst, &QDateEdit::dateChanged, this, [this] { datesChanged(); });
    connect(Dlast, &QDateEdit::dateChanged, this, [this] { datesChanged(); });
    // textEdited fires for the operator's typing but not for setText(), so the texts written by
    // the code do not start the calculation again.
    connect(Edays, &QLineEdit::textEdited, this, [this] { amountsFromDays(Edays); });
    connect(Erate, &QLineEdit::textEdited, this, [this] { amountsFromDays(Erate); });
}

void TFhandin_tryfee::datesChanged()
{
    // Counts the days between the dates, not both end days: the 1st to the 11th gives 10, the same
    // day 0. qAbs makes the order of the dates irrelevant.
    Edays->setText(QString::number(qAbs(Dfirst->date().daysTo(Dlast->date()))));
    amountsFromDays();
}

void TFhandin_tryfee::amountsFromDays(QLineEdit *typed)
{
    // A field emptied while typing leaves the amounts as they were.
    bool daysOk = false, rateOk = false;
    const QString daysText = Text::trim(Edays->text()), rateText = Text::trim(Erate->text());
    const qint64 days = daysText.toLongLong(&daysOk);
    const qint64 rate = rateText.toLongLong(&rateOk);
    // A text that is not empty yet does not read as a number has too many digits for 64 bits. It
    // must be told apart from an empty field, which also fails to convert but is no error.
    const bool tooLong = (!daysOk && !daysText.isEmpty()) || (!rateOk && !rateText.isEmpty());
    if (!tooLong && (!daysOk || !rateOk))
        return;
    // The amount due is counted in whole fen and must stay an amount: a
    // product past the largest amount is refused, never wrapped.
    qint64 yuan = 0;
    // The order matters: the multiplication stores its product in yuan, which the later tests
    // read. 10 days at 50 give 500, written as the amount due. The limit is divided by 100 because
    // it is held in fen.
    const bool fits = !tooLong && !__builtin_mul_overflow(days, rate, &yuan) && yuan >= 0
                      && yuan <= Money::MaxFen / 100;
    if (!fits) {
        // After a date change no field was typed in, so the day count takes the message and the
        // focus. The amounts are cleared then, and save() refuses them as incomplete until a
        // product fits again.
        QLineEdit *field = typed ? typed : Edays;
        const QString name = field == Erate ? QStringLiteral("收费标准") : QStringLiteral("试住时间");
        if (typed) {
            typed->setText(typed == Erate ? m_goodRate : m_goodDays);
        } else {
            Edue->clear();
            Echarged->clear();
        }
        Msg::warn(QStringLiteral("“%1”过大：试住时间 × 收费标准超出金额范围（最多 %2 元），请重新输入")
                      .arg(name, QString::number(Money::MaxFen / 100)),
                  this);
        field->setFocus();
        return;
    }
    // Both texts are stored together, and only once their product fits, so a refused entry can be
    // put back to one that worked.
    m_goodDays = daysText;
    m_goodRate = rateText;
    Edue->setText(QString::number(yuan));
    // Overwrites a sum typed by hand: a differing charge has to be entered after the days, rate
    // and dates are settled.
    Echarged->setText(Edue->text());
}

void TFhandin_tryfee::save()
{
    if (!Msg::ask(QStringLiteral("确定交费吗?"), this))
        return;
    const QString days = Text::trim(Edays->text()), rate = Text::trim(Erate->text()), due = Text::trim(Edue->text()),
                  charged = Text::trim(Echarged->text());
    if (days.isEmpty() || rate.isEmpty() || due.isEmpty() || charged.isEmpty()) {
        Msg::info(QStringLiteral("信息不完整!"), this);
        return;
    }
    if (Text::trim(Lname->text()).isEmpty()) {
        Msg::info(QStringLiteral("老人姓名为空!"), this);
        return;
    }
    // Digits only reach these fields; what does not read as an amount is
    // past the largest one, and is refused at its field.
    const auto rateMoney = Money::parse(rate), chargedMoney = Money::parse(charged);
    // The loop proves that the rate and the sum charged can be parsed, so the two optionals taken
    // from the same texts may be dereferenced further down.
    const std::pair<QLineEdit *, QString> bounds[] = {{Erate, QStringLiteral("收费标准")},
                                                      {Edue, QStringLiteral("应收费用")},
                                                      {Echarged, QStringLiteral("实际收费")}};
    for (const auto &[field, name] : bounds) {
        if (!Money::parse(Text::trim(field->text()))) {
            Msg::warn(QStringLiteral("“%1”超出金额范围（最多 %2 元）").arg(name, QString::number(Money::MaxFen / 100)), this);
            field->setFocus();
            return;
        }
    }
    bool daysOk = false;
    const qint64 dayCount = days.toLongLong(&daysOk);
    // 0 days is accepted, and so is 3000000; 3000001 is refused.
    if (!daysOk || dayCount < 0 || dayCount > 3'000'000) {
        Msg::warn(QStringLiteral("“试住时间”超出范围"), this);
        Edays->setFocus();
        return;
    }
    TrialStayCharge c;
    c.elderId = m_elderId;
    c.elderName = Text::trim(Lname->text());
    c.contract = m_contract;
    c.first = Dfirst->date();
    c.last = Dlast->date();
    c.rate = *rateMoney;
    c.charged = *chargedMoney;
    // Cash is the fallback when neither of the other two is checked.
    c.means = rbCard->isChecked() ? PayMeans::Card : rbTransfer->isChecked() ? PayMeans::Transfer : PayMeans::Cash;
    // This starting value is never reported: the call replaces it, or one of the handlers returns.
    StoreResult written = StoreResult::gone();
    try {
        written = FeeStore::chargeTrialStay(c);
    } catch (const SaveRefused &e) {
        Msg::warn(e.text(), this);
        return;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("试住收费没有保存，没有写入任何数据，窗口内容保持不变。\n%1").arg(e.text()), this);
        return;
    }
    // The store can also decline without throwing; its message is shown and the window stays open
    // for another try.
    if (!written) {
        Msg::info(written.message(), this);
        return;
    }
    accept();
}
