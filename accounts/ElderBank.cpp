/*
 * Books deposits and withdrawals on a resident's account and lists the movements, in a dialog, a
 * detail window for one resident and a searchable list; the two grids share setBankColumns(). In
 * the dialog a resident comes from the combo box or the picker, and both routes end in
 * setResident(), which keeps the id, the name and the balance together. Typing a different name
 * clears that choice. save() checks the choices, reads the fields, lets ElderBankStore write the
 * movement and shows the balance it returns.
 */
#include "ElderBank.h"
#include "codes/ReadRules.h"
#include "codes/AccountTypes.h"
#include "ElderBankStore.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/GridExport.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include "ui/WindowPlace.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

// A text's place in the list is its code: the third text gets code 2. The lists must therefore
// stay in the order of the stored codes.
PickList codes(const QStringList &texts)
{
    PickList p;
    for (int i = 0; i < texts.size(); ++i)
        p.append({i, texts.at(i)});
    return p;
}

ListColumn moneyColumn(const char *field, const char16_t *title)
{
    ListColumn c = listColumn(field, title, 80);
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    c.format = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromSql(v).toString(); };
    return c;
}
}

void setBankColumns(ListGrid *grid)
{
    QList<ListColumn> cols;
    cols << listColumn("id", u"id", 40) << listColumn("elder_id", u"elder_id", 40)
         << listColumn("elder_name", u"老人姓名", 70) << listColumn("con_code", u"合同号", 90)
         << listColumn("hand_flag", u"清单类型", 70) << moneyColumn("fee_sum", u"金额")
         << moneyColumn("real_fee", u"实际金额") << moneyColumn("else_fee", u"剩余金额")
         << listColumn("cash_type", u"结算方式", 70) << listColumn("act_man", u"存取款人", 70)
         << listColumn("relation", u"与老人关系", 70) << listColumn("act_date", u"存取款日期", 80)
         << listColumn("remark", u"备注", 100) << listColumn("input_id", u"操作员", 70)
         << listColumn("input_date", u"登记日期", 140);
    // A moment is stored with its milliseconds: the column shows it whole in the grid's font.
    const QFontMetrics fm(grid->view()->font());
    cols.last().width = std::max(cols.last().width, fm.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00.000")) + 16);
    // The columns are addressed by position from here on: 0 and 1 are the two ids, 3 the contract
    // number and 4 the kind of movement. A column put in before them would move these settings to
    // the wrong ones.
    cols[0].visible = false;
    cols[1].visible = false;
    cols[3].footer = {FooterKind::Text, QStringLiteral("合计：")};
    cols[4].footer = {FooterKind::Count, {}};
    grid->setColumns(cols);
    grid->setPickList(QStringLiteral("hand_flag"), codes(BankMoveKinds::texts()));
    grid->setPickList(QStringLiteral("cash_type"), codes(PayMeans::texts()));
    grid->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,name from dict_op")));
}

// ---------------------------------------------------------------- the dialog

TFelder_bank::TFelder_bank(QWidget *parent) : TEntryForm(parent)
{
    setWindowTitle(QStringLiteral("老人银行"));
    cb_elder = new QComboBox(this);
    cb_elder->setEditable(true);
    cb_elder->setMinimumWidth(140);
    sb_pick = new QPushButton(QStringLiteral("..."), this);
    sb_pick->setAutoDefault(false);
    sb_pick->setFixedWidth(30);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    // An 18-character ID number shows whole.
    Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000000X")) + 16);
    Edit2 = new QLineEdit(this);
    Edit2->setReadOnly(true);
    Edit4 = new QLineEdit(this);
    Edit4->setReadOnly(true);
    Edit3 = new QComboBox(this);
    Edit3->setEditable(true);
    cb_relation = new QComboBox(this);
    Combos::fillFromDictionary(cb_relation, QStringLiteral("relation"), false);
    dt_date = new QDateEdit(this);
    dt_date->setDisplayFormat(kDate);
    dt_date->setCalendarPopup(true);
    dt_date->setDate(Clock::today());
    Edit5 = new QLineEdit(this);
    Edit6 = new QLineEdit(this);
    Edit6->setReadOnly(true);

    // Radio buttons exclude each other within one parent, so the two group boxes make two
    // independent choices. None is checked here, and save() insists on one from each.
    auto *kindBox = new QGroupBox(QStringLiteral("存/取款"), this);
    rb_deposit = new QRadioButton(QStringLiteral("存款"), kindBox);
    rb_withdraw = new QRadioButton(QStringLiteral("取款"), kindBox);
    auto *kl = new QHBoxLayout(kindBox);
    kl->addWidget(rb_deposit);
    kl->addWidget(rb_withdraw);
    auto *meansBox = new QGroupBox(QStringLiteral("资金类型"), this);
    rb_cash = new QRadioButton(QStringLiteral("现金"), meansBox);
    rb_card = new QRadioButton(QStringLiteral("刷卡"), meansBox);
    rb_transfer = new QRadioButton(QStringLiteral("转账"), meansBox);
    auto *ml = new QHBoxLayout(meansBox);
    ml->addWidget(rb_cash);
    ml->addWidget(rb_card);
    ml->addWidget(rb_transfer);

    // The movement's own columns; the amount must be a money text above 0.
    // The resident's texts, the operator and the two choices are the window's
    // own: they are shown, not saved from the fields.
    fields().setTable(QStringLiteral("elder_bank"));
    // The limits of the amount are in yuan: 0.01 is one fen, and MaxFen is divided by 100 to
    // match. Entries without a column are there for the form layout and their captions.
    fields()
        .add({Edit3, QStringLiteral("act_man"), FieldKind::Text, QStringLiteral("存取款人")})
        .add({cb_relation, QStringLiteral("relation"), FieldKind::Text, QStringLiteral("与老人关系")})
        .add({.widget = dt_date, .column = "act_date", .kind = FieldKind::Date, .label = "日期", .caption = "日     期"})
        .add({Edit5, QStringLiteral("real_fee"), FieldKind::Money, QStringLiteral("存取款金额"),
              QStringLiteral("请输入存取款金额"), 0.01, double(Money::MaxFen) / 100})
        .add({.widget = cb_elder, .label = "老人姓名", .beside = sb_pick})
        .add({.widget = Edit1, .label = "身份证号"})
        .add({.widget = Edit2, .label = "合同号"})
        .add({.widget = Edit4, .label = "余        款"})
        .add({.widget = Edit6, .label = "操作员"})
        .add({.widget = kindBox})
        .add({.widget = meansBox});
    QGridLayout *form = fields().form(this, 1, {cb_elder, Edit1, Edit2, Edit4, Edit3, cb_relation, dt_date, Edit5, Edit6,
                                                kindBox, meansBox});

    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消"), this);
    sb_detail = new QPushButton(QStringLiteral("查看明细"), this);
    sb_detail->setAutoDefault(false);
    form->addWidget(sb_detail, form->rowCount(), 0, 1, form->columnCount(), Qt::AlignLeft);
    layOutWithButtons(this, form, sb_ok, sb_cancel);

    // activated comes from the user's choice and not from setCurrentIndex() in the code, so
    // refilling the list doesn't run elderChosen().
    connect(cb_elder, &QComboBox::activated, this, &TFelder_bank::elderChosen);
    // A typed name that is not the chosen resident's drops the choice, so a
    // movement can never go to one resident under another's name.
    connect(cb_elder, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // Picking another resident from the list changes the text first, so this clears the old
        // choice and elderChosen() then sets the new one. The id test keeps further typing from
        // clearing again what is already clear.
        if (cur_elder_id > 0 && text != m_chosenName)
            setResident(0, QString(), QString(), Money());
    });
    connect(sb_pick, &QPushButton::clicked, this, &TFelder_bank::pickElder);
    connect(sb_ok, &QPushButton::clicked, this, &TFelder_bank::save);
    connect(sb_detail, &QPushButton::clicked, this, &TFelder_bank::showDetail);

    fillElders();
    reset();
    setDialogFrame(this);
}

void TFelder_bank::fillElders()
{
    // clear() would lose the text in the edit field, so it is kept and put back. With signals
    // blocked, the emptied field doesn't pass for a typed name and drop the chosen resident.
    const QString keep = cb_elder->currentText();
    cb_elder->blockSignals(true);
    cb_elder->clear();
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,oldername,contract,ident from elder_base_info "
                                                      "where %1 order by id").arg(ResidentReads::currentCondition()))) {
        cb_elder->addItem(r.value(1).toString(), r.value(0));
        const int i = cb_elder->count() - 1;
        cb_elder->setItemData(i, r.value(2).toString(), Qt::UserRole + 1);
        cb_elder->setItemData(i, r.value(3).toString(), Qt::UserRole + 2);
    }
    // The first item added to an empty combo box becomes current, so the selection is taken back
    // before the kept text is restored; the other way round the text would be cleared.
    cb_elder->setCurrentIndex(-1);
    cb_elder->setEditText(keep);
    cb_elder->blockSignals(false);
}

// A spontaneous showing, such as restoring the minimised window, leaves a half-entered movement
// alone.
void TFelder_bank::showEvent(QShowEvent *e)
{
    if (!e->spontaneous()) {
        // The residents current now (the dialog is kept between showings).
        fillElders();
        reset();
    }
    TEntryForm::showEvent(e);
}

void TFelder_bank::reset()
{
    cb_elder->blockSignals(true);
    cb_elder->setCurrentIndex(-1);
    cb_elder->setEditText(QString());
    cb_elder->blockSignals(false);
    setResident(0, QString(), QString(), Money());
    // 0 lies below the smallest amount allowed, so a movement can't be saved until an amount is
    // typed.
    Edit5->setText(QStringLiteral("0"));
    Edit6->setText(Session::opName());
}

// The combo box must already show the resident's name when this is called with an id: the text is
// remembered as the chosen name, against which later typing is compared. An id of 0 means no
// resident. The relatives are emptied here, so callers add theirs afterwards.
void TFelder_bank::setResident(qint64 id, const QString &contract, const QString &ident, Money balance)
{
    cur_elder_id = id;
    cur_balance = balance;
    m_chosenName = id > 0 ? cb_elder->currentText() : QString();
    Edit1->setText(ident);
    Edit2->setText(contract);
    Edit4->setText(balance.toShortString());
    Edit3->clear();
    Edit3->setEditText(QString());
    cb_relation->setCurrentIndex(-1);
}

void TFelder_bank::elderChosen(int index)
{
    if (index < 0)
        return;
    cb_elder->setCurrentIndex(index);
    // An item without a stored id gives 0, which save() turns away as no choice.
    const qint64 id = cb_elder->itemData(index).toLongLong();
    setResident(id, cb_elder->itemData(index, Qt::UserRole + 1).toString(),
                cb_elder->itemData(index, Qt::UserRole + 2).toString(), ElderBankStore::balance(id));
    // Adding names to the empty box selects the first of them. Clearing index and text again keeps
    // a relative from being recorded as the person acting without having been chosen.
    Edit3->addItems(TFelder_select::relativeNames(id));
    Edit3->setCurrentIndex(-1);
    Edit3->setEditText(QString());
}

void TFelder_bank::pickElder()
{
    TFelder_select picker(this);
    // takeResident() uses the balance and the relatives, so both are asked for before the picker
    // runs. The picker lives on the stack, and its connection ends with it.
    picker.needs = ResidentNeed::Balance | ResidentNeed::Relatives;
    connect(&picker, &TFelder_select::residentChosen, this, &TFelder_bank::takeResident);
    picker.exec();
}

void TFelder_bank::takeResident(const ResidentChoice &c)
{
    cb_elder->blockSignals(true);
    // A resident missing from the list gives -1 and no selected item; the name is still shown and
    // the id comes from the picker. Signals are blocked so that the changing text doesn't clear
    // the choice on the way.
    const int i = cb_elder->findData(c.id);
    cb_elder->setCurrentIndex(i);
    cb_elder->setEditText(c.name);
    cb_elder->blockSignals(false);
    setResident(c.id, c.contract, c.ident, c.balance);
    Edit3->addItems(c.relatives);
    Edit3->setCurrentIndex(-1);
    Edit3->setEditText(QString());
}

void TFelder_bank::save()
{
    if (!Msg::ask(QStringLiteral("确定此操作吗?"), this))
        return;
    // Each check ends the save before anything is written. The id decides who is booked; the name
    // alone isn't enough, as text typed without choosing leaves the id at 0.
    const QString name = Text::trim(cb_elder->currentText());
    if (!require(!name.isEmpty() && cur_elder_id > 0, cb_elder, QStringLiteral("请选择老人")))
        return;
    if (!require(rb_deposit->isChecked() || rb_withdraw->isChecked(), rb_deposit, QStringLiteral("请选择存取款")))
        return;
    if (!require(rb_cash->isChecked() || rb_card->isChecked() || rb_transfer->isChecked(), rb_cash,
                 QStringLiteral("请选择资金类型")))
        return;
    ColumnValues v;
    if (!fields().read(&v))
        return;
    auto value = [&v](const QString &column) {
        for (const auto &c : v)
            if (c.first == column)
                return c.second;
        return QVariant();
    };
    const bool deposit = rb_deposit->isChecked();
    BankMoveDetails d;
    d.elderName = name;
    d.conCode = Text::trim(Edit2->text());
    // Transfer is what remains: the check above has made sure that one of the three buttons is
    // down.
    d.cashType = rb_cash->isChecked() ? PayMeans::Cash : rb_card->isChecked() ? PayMeans::Card : PayMeans::Transfer;
    d.actMan = value(QStringLiteral("act_man")).toString();
    d.actDate = dt_date->date();
    d.relation = cb_relation->currentText();
    const Money amount = Money::fromSql(value(QStringLiteral("real_fee")));
    // The amount is above 0 for both kinds, and the kind carries the direction. The new balance
    // comes back from the store and isn't worked out from cur_balance, which dates from the moment
    // the resident was chosen or last booked.
    const Money after = ElderBankStore::depositOrWithdraw(
        cur_elder_id, deposit ? BankMoveKind::Deposit : BankMoveKind::Withdrawal, amount, d);
    // Written: only now the dialog shows the new balance.
    cur_balance = after;
    Edit4->setText(after.toShortString());
    if (deposit)
        Msg::info(QStringLiteral("操作成功"), this);
    else
        Msg::show({QMessageBox::NoIcon, Msg::appTitle(), QStringLiteral("操作成功")}, this);
}

void TFelder_bank::showDetail()
{
    TFq_elder_bank detail(cur_elder_id, this);
    detail.exec();
}

// ------------------------------------------------------- the account detail

TFq_elder_bank::TFq_elder_bank(qint64 elderId, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查看老人银行明细"));
    grid = new ListGrid(this);
    setBankColumns(grid);
    auto *l = new QVBoxLayout(this);
    l->addWidget(grid);
    // Nothing without a chosen resident.
    grid->setStatement(QStringLiteral("select * from elder_bank where elder_id=:e and :e>0"), {{":e", elderId}});
    // As wide as the grid's columns (and its scroll bar), so none lies out of sight.
    int width = 2 * grid->view()->frameWidth() + grid->view()->verticalHeader()->sizeHint().width()
        + grid->view()->verticalScrollBar()->sizeHint().width();
    for (int c : grid->visibleColumns())
        width += grid->view()->columnWidth(c);
    const QMargins m = l->contentsMargins();
    setDialogFrame(this, QSize(width + m.left() + m.right(), 420));
    placeOver(this, parent);
}

// --------------------------------------------------------- the movement list

QString TFelder_bank_menu::baseStatement() { return QStringLiteral("select * from elder_bank"); }

TFelder_bank_menu::TFelder_bank_menu(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("老人银行清单"));
    addTool(ListTool::Refresh);
    addOutputTools({}, [this] { exportList(); });

    auto *s = searchLayout();
    s->addWidget(new QLabel(QStringLiteral("登记日期"), this));
    s->addWidget(range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, this));
    s->addWidget(new QLabel(QStringLiteral("老人姓名"), this));
    s->addWidget(e_name = new QLineEdit(this));
    s->addWidget(new QLabel(QStringLiteral("结算方式"), this));
    s->addWidget(cb_means = new QComboBox(this));
    // The list position is the code stored in cash_type, so search() can use currentIndex()
    // directly; -1, set here, means no condition.
    cb_means->addItems(PayMeans::texts());
    cb_means->setCurrentIndex(-1);
    s->addWidget(new QLabel(QStringLiteral("清单类型"), this));
    s->addWidget(cb_kind = new QComboBox(this));
    // The first four kinds are offered. Taking them from the start keeps position and code equal;
    // a cut that began later would shift them.
    cb_kind->addItems(BankMoveKinds::texts().mid(0, 4));
    cb_kind->setCurrentIndex(-1);
    s->addWidget(sb_search = new QPushButton(QStringLiteral("查询"), this));
    s->addStretch();
    connect(sb_search, &QPushButton::clicked, this, &TFelder_bank_menu::search);

    setBankColumns(grid());
    setExportName(QStringLiteral("老人银行清单"));
    watchTable(QStringLiteral("elder_bank"));
    grid()->setStatement(baseStatement());
}

void TFelder_bank_menu::search()
{
    SqlFilter f(baseStatement());
    const QString name = Text::trim(e_name->text());
    if (!name.isEmpty())
        f.addContains(QStringLiteral("elder_name"), name, QStringLiteral("老人姓名"));
    if (cb_means->currentIndex() >= 0)
        f.addEquals(QStringLiteral("cash_type"), cb_means->currentIndex());
    if (cb_kind->currentIndex() >= 0)
        f.addEquals(QStringLiteral("hand_flag"), cb_kind->currentIndex());
    // The range applies to the registration, not to the day of the movement: a withdrawal of 3
    // March entered on 5 March is found under 5 March.
    f.addDateRange(QStringLiteral("input_date"), *range);
    grid()->setStatement(f.sql(), f.params());
}

void TFelder_bank_menu::exportList()
{
    // When exportGrid() returns false, nothing is logged.
    if (!GridExport::exportGrid(*grid(), QStringLiteral("老人银行清单"), this))
        return;
    const int row = grid()->currentRow();
    const QString name = row < 0 ? QString() : grid()->value(row, QStringLiteral("elder_name")).toString();
    Session::log(QStringLiteral("老人银行清单"), QStringLiteral("导出老人") + name + QStringLiteral("的清单成功"));
}
