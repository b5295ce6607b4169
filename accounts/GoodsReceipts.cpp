/*
 * Lists received goods and enters new receipts through two stacked modal dialogs. TFinware shows
 * the rows of bom_in_d, and its receive() runs a TFn_inware. That window in turn runs a TFaddmat,
 * which checks one typed line at a time and hands it over as a ReceiptLine. Until the save the
 * lines live in the receipt window's grid: addLine() writes them there, and lines() reads them
 * back for both the totals and the save. save() gathers the header fields and those lines into one
 * GoodsReceipt for StoreStore::receive, and the received signal carries the voucher back to the
 * list.
 */
#include "GoodsReceipts.h"
#include "StoreParts.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/GridExport.h"
#include "ui/GridPrinter.h"
#include "ui/LineGrid.h"
#include "ui/SearchPanel.h"
#include "ui/WindowPlace.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The cost as the line dialog shows it: thousands separators and two decimals ("1,234.50").
QString groupedMoney(Money m)
{
    // Works on the text and splits it at the decimal point, so toString() has to give one.
    // "-1234.50" becomes the sign, "1234" and ".50", and the parts join again as "-1,234.50".
    const QString plain = m.toString(); // "-1234.50"
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = plain.mid(negative ? 1 : 0);
    const int point = int(digits.indexOf(QLatin1Char('.')));
    QString whole = digits.left(point);
    // Commas go in from the right, so an insert never shifts the positions still to come:
    // "1234567" takes one at 4, then one at 1. Stopping before 0 keeps "123456" from starting with
    // a comma.
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + digits.mid(point);
}

// Reads back what groupedMoney() wrote: "1,234.50" loses its comma and is parsed as "1234.50". The
// result is empty when Money::parse refuses the remaining text.
std::optional<Money> typedMoney(const QString &text)
{
    QString t = Text::trim(text);
    t.remove(QLatin1Char(','));
    return Money::parse(t);
}

} // namespace

// ------------------------------------------------------------------ the list

QString TFinware::baseStatement()
{
    // Each grid column set in the constructor, and each field of the detail, takes its value from
    // a column named here, so a name changed or dropped here must change there too.
    return QStringLiteral("select id,buyer,cat_id,mat_name,size,unit,price,whse_id,cnt,sum,payway,supplier,"
                          "inware_date,in_no from bom_in_d");
}

TFinware::TFinware(QWidget *parent)
    : TVoucherList({.caption = QStringLiteral("入库管理"),
                    .action = QStringLiteral("入库"),
                    .dateLabel = QStringLiteral("入库日期"),
                    .statement = baseStatement(),
                    .dateColumn = QStringLiteral("inware_date"),
                    .voucherColumn = QStringLiteral("in_no"),
                    .record = QStringLiteral("入库记录"),
                    .detail = {{"采购员:", "buyer", {}},
                               {"物资名称:", "mat_name", {}},
                               {"物资分类:", "cat_id", {}},
                               {"规格:", "size", {}},
                               {"单位:", "unit", {}},
                               {"数量:", "cnt", {}},
                               {"总金额:", "sum", "元"},
                               {"所在仓库:", "whse_id", {}},
                               {"供应商:", "supplier", {}},
                               {"入库时间:", "inware_date", {}}}},
                   parent)
{
    const auto number = [](const QVariant &v) { return StoreText::number(v); };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // id and in_no are loaded but hidden. in_no is also the voucherColumn named to the base class
    // above, so it has to stay in the statement although nobody sees it.
    grid()->setColumns({
        {.field = "id", .title = "id", .visible = false},
        {.field = "buyer", .title = "采购员", .width = 80, .footer = {FooterKind::Text, "合计"}},
        {.field = "cat_id", .title = "物资分类", .width = 80, .footer = {FooterKind::Count}},
        {.field = "mat_name", .title = "物资名称", .width = 120},
        {.field = "size", .title = "规格", .width = 80},
        {.field = "unit", .title = "单位", .width = 50},
        {.field = "price", .title = "单价", .width = 70, .align = right, .format = number},
        {.field = "cnt", .title = "数量", .width = 70, .align = right, .format = number},
        {.field = "sum", .title = "总金额", .width = 90, .align = right, .footer = {FooterKind::Sum}, .format = number},
        {.field = "whse_id", .title = "仓库名", .width = 90},
        {.field = "supplier", .title = "供应商", .width = 110},
        {.field = "payway", .title = "付款方式", .width = 70},
        {.field = "inware_date", .title = "入库时间", .width = 90},
        {.field = "in_no", .title = "in_no", .visible = false},
    });
    open(QStringLiteral("bom_in_d"));
}

void TFinware::receive()
{
    // The window lives on the stack and exec() blocks until it closes, so the connection has to be
    // made first. The signal is emitted from within save(), while the window still exists.
    TFn_inware w(this);
    connect(&w, &TFn_inware::received, this, &TFinware::showVoucherLines);
    w.exec();
}

// -------------------------------------------------------- the receipt window

TFn_inware::TFn_inware(QWidget *parent) : TVoucherWindow(StoreVoucher::ReceiptPrefix, parent)
{
    setWindowTitle(QStringLiteral("物品入库"));
    auto *main = new QVBoxLayout(this);

    auto *buy = new QGroupBox(QStringLiteral("采办信息"), this);
    e_buyer = new QLineEdit(buy);
    QDateEdit *day = dayEdit(buy);
    e_delivery = new QLineEdit(buy);
    cb_payway = new QComboBox(buy);
    // Editable, so a payway outside StorePayway::texts() can be typed. save() therefore takes the
    // trimmed text and not an index.
    cb_payway->setEditable(true);
    cb_payway->addItems(StorePayway::texts());
    cb_payway->setCurrentIndex(0);
    FieldList buyFields;
    buyFields.add({.widget = e_buyer, .label = "采购人员"})
        .add({.widget = day, .label = "入库日期"})
        .add({.widget = e_delivery, .label = "送货单号"})
        .add({.widget = cb_payway, .label = "付款方式"});
    buy->setLayout(buyFields.form(buy, 2));
    main->addWidget(buy);

    main->addWidget(linesBox(QStringLiteral("入库物品列表")), 1);
    // No column is sortable, so the lines stay in the order they were entered. lines() finds the
    // cells by these field names, while addLine() fills them by position.
    grid->setColumns({
        {.field = "mat_name", .title = "物资名称", .width = 120, .sortable = false, .footer = {FooterKind::Text, ""}},
        {.field = "cat_id", .title = "物资分类", .width = 90, .sortable = false, .footer = {FooterKind::Text, ""}},
        {.field = "size", .title = "规格", .width = 90, .sortable = false, .footer = {FooterKind::Text, ""}},
        {.field = "unit", .title = "单位", .width = 90, .sortable = false, .footer = {FooterKind::Text, ""}},
        {.field = "price", .title = "入库单价", .kind = LineKind::Money, .width = 80, .sortable = false},
        {.field = "cnt", .title = "数量", .width = 70, .align = Qt::AlignRight | Qt::AlignVCenter, .sortable = false},
        {.field = "sum", .title = "花费", .kind = LineKind::Money, .width = 90, .sortable = false},
        {.field = "supplier", .title = "供应商", .width = 110, .sortable = false, .stretch = true},
    });

    auto *audit = new QGroupBox(QStringLiteral("审核信息"), this);
    auto *al = new QHBoxLayout(audit);
    al->addWidget(new QLabel(QStringLiteral("仓库"), audit));
    al->addWidget(cb_whse = new QComboBox(audit));
    StoreText::fillNames(cb_whse, QStringLiteral("warename"), true);
    cb_whse->setMinimumWidth(110);
    al->addWidget(new QLabel(QStringLiteral("验收人员"), audit));
    al->addWidget(e_check = new QLineEdit(audit));
    al->addWidget(new QLabel(QStringLiteral("审核人员"), audit));
    al->addWidget(e_audit = new QLineEdit(audit));
    al->addWidget(sb_save = new QPushButton(QStringLiteral("确定入库"), audit));
    al->addWidget(sb_exit = new QPushButton(QStringLiteral("退出"), audit));
    main->addWidget(audit);

    connect(sb_add, &QPushButton::clicked, this, &TFn_inware::openLineDialog);
    finish(parent);
}

void TFn_inware::addLine(const ReceiptLine &l)
{
    // Totals put up by an earlier summarize() would leave out the new row, so they are cleared
    // first.
    clearSummary();
    // The eight values must follow the column order set in the constructor; a column added or
    // moved there needs the same change here. Price and cost go in as Money, the quantity as text
    // that lines() parses again.
    grid->appendRow({l.name, l.category, l.size, l.unit, QVariant::fromValue(l.price), l.cnt.toString(),
                     QVariant::fromValue(l.cost), l.supplier});
}

QList<ReceiptLine> TFn_inware::lines() const
{
    QList<ReceiptLine> out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        ReceiptLine l;
        l.name = grid->text(r, QStringLiteral("mat_name"));
        l.category = grid->text(r, QStringLiteral("cat_id"));
        l.size = grid->text(r, QStringLiteral("size"));
        l.unit = grid->text(r, QStringLiteral("unit"));
        l.price = grid->money(r, QStringLiteral("price"));
        // The cell holds text, so it is parsed again. A text that is no quantity gives a default
        // StoreQuantity and does not stop the reading of the other lines.
        l.cnt = StoreQuantity::parse(grid->text(r, QStringLiteral("cnt"))).value_or(StoreQuantity());
        l.cost = grid->money(r, QStringLiteral("sum"));
        l.supplier = grid->text(r, QStringLiteral("supplier"));
        out << l;
    }
    return out;
}

void TFn_inware::openLineDialog()
{
    // This window is passed twice: as the receipt that gets the lines and as the parent the dialog
    // is placed over. An accepted line does not close the dialog, so one exec() can bring several
    // lines or none.
    TFaddmat d(this, this);
    d.exec();
}

void TFn_inware::summarize()
{
    StoreQuantity count;
    Money cost;
    // Adds the cost stored with each line and does not work out price × quantity again, because
    // the cost can be changed by hand in the line dialog. Two lines costing 37.50 and 12.00 give
    // 49.50.
    for (const ReceiptLine &l : lines()) {
        count += l.cnt;
        cost += l.cost;
    }
    showSummary(count.toString(), QStringLiteral("花费:"), cost);
}

bool TFn_inware::save()
{
    // Shared by the two lambdas below: write fills it, the last one reads the voucher from it.
    // Both capture by reference, so they must run before save() returns.
    GoodsReceipt r;
    // The widgets are read when this is called, not when it is defined, so the record holds what
    // the window shows at the moment of saving.
    const auto write = [&] {
        r.voucher = m_voucher;
        r.buyer = Text::trim(e_buyer->text());
        r.date = de_date->date();
        r.deliveryNo = Text::trim(e_delivery->text());
        r.payway = Text::trim(cb_payway->currentText());
        r.warehouse = Text::trim(cb_whse->currentText());
        r.checker = Text::trim(e_check->text());
        r.auditor = Text::trim(e_audit->text());
        r.lines = lines();
        return StoreStore::receive(r);
    };
    // Buyer, warehouse, checker and auditor are handed over as required, each with its own
    // message. The delivery number and the payway are not in that list.
    return saveVoucher({.noLines = QStringLiteral("当前没有需要入库的商品!"),
                        .question = QStringLiteral("确定要入库吗(看不到结果请刷新)?"),
                        .failure = QStringLiteral("入库保存失败")},
                       {{e_buyer, QStringLiteral("请输入采购人员!")},
                        {cb_whse, QStringLiteral("请选择仓库!")},
                        {e_check, QStringLiteral("请输入验收人员!")},
                        {e_audit, QStringLiteral("请输入审核人员!")}},
                       write, Msg::warn, [&] {
                           // Taken back from the record before the signal goes out, so the window
                           // and the list work with the same voucher.
                           m_voucher = r.voucher;
                           emit received(m_voucher);
                       });
}

// ----------------------------------------------------------- the line dialog

TFaddmat::TFaddmat(TFn_inware *receipt, QWidget *parent) : QDialog(parent), m_receipt(receipt)
{
    setWindowTitle(QStringLiteral("添加物品"));
    auto *main = new QVBoxLayout(this);
    auto *info = new QGroupBox(QStringLiteral("物资信息"), this);
    e_name = new QLineEdit(info);
    cb_cat = new QComboBox(info);
    StoreText::fillNames(cb_cat, QStringLiteral("matcat"));
    e_spec = new QLineEdit(info);
    e_unit = new QLineEdit(info);
    e_price = new QLineEdit(info);
    e_cnt = new QLineEdit(info);
    e_cost = new QLineEdit(info);
    cb_supplier = new QComboBox(info);
    StoreText::fillNames(cb_supplier, QStringLiteral("supplier"));
    // The line is read and checked by the dialog itself: the field list lays it out.
    FieldList lineFields;
    lineFields.add({.widget = e_name, .label = "物资名称"})
        .add({.widget = cb_cat, .label = "物资分类"})
        .add({.widget = e_spec, .label = "规格"})
        .add({.widget = e_unit, .label = "单位"})
        .add({.widget = e_price, .label = "入库单价"})
        .add({.widget = e_cnt, .label = "数量"})
        .add({.widget = e_cost, .label = "花费", .unit = "元"})
        .add({.widget = cb_supplier, .label = "供应商"});
    info->setLayout(lineFields.form(info, 2));
    cb_cat->setMinimumWidth(140);
    cb_supplier->setMinimumWidth(140);
    main->addWidget(info);

    auto *ops = new QGroupBox(QStringLiteral("操作"), this);
    auto *ol = new QHBoxLayout(ops);
    ol->addStretch();
    ol->addWidget(sb_clear = new QPushButton(QStringLiteral("清空"), ops));
    ol->addWidget(sb_ok = new QPushButton(QStringLiteral("确定"), ops));
    ol->addWidget(sb_exit = new QPushButton(QStringLiteral("退出"), ops));
    main->addWidget(ops);

    // textEdited fires for typing but not for setText() or clear(), so fields changed by code
    // start no calculation. Typing recalculates silently; leaving the field or pressing Enter
    // recalculates and may show the message.
    for (QLineEdit *e : {e_price, e_cnt}) {
        NumberKeys::install(e, NumberKeys::Point);
        connect(e, &QLineEdit::textEdited, this, [this] { computeCost(false); });
        // Leaving the field tells a number that is none, but not while the dialog closes.
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (!m_closing)
                computeCost(true);
        });
    }
    // The cost gets the key filter but no link to computeCost(). A cost typed by hand stands until
    // the price or quantity field triggers the next calculation.
    NumberKeys::install(e_cost, NumberKeys::Point);
    connect(sb_clear, &QPushButton::clicked, this, &TFaddmat::clearFields);
    connect(sb_ok, &QPushButton::clicked, this, &TFaddmat::addLine);
    connect(sb_exit, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field presses no button: 删除物品 or 清空 is never a typed Enter away.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    setDialogFrame(this);
    placeOver(this, parent);
}

void TFaddmat::done(int result)
{
    // Must be set before the base call: hiding the dialog can take the focus from a field and fire
    // editingFinished, which would put a message over a closing dialog. accept() and reject() both
    // pass through here. The flag is not reset, as openLineDialog() builds a new dialog each time.
    m_closing = true;
    QDialog::done(result);
}

void TFaddmat::computeCost(bool tell)
{
    const QString p = Text::trim(e_price->text());
    const QString q = Text::trim(e_cnt->text());
    // With either field empty there is nothing to multiply yet: no message is shown, even with
    // tell set, and the cost keeps its text.
    if (p.isEmpty() || q.isEmpty())
        return;
    const auto price = Money::parse(p);
    const auto cnt = StoreQuantity::parse(q);
    // Empty when the price or the quantity does not parse, or when times() gives no result, so the
    // single test below covers all three cases.
    const auto cost = price && cnt ? cnt->times(*price) : std::nullopt;
    if (!cost) {
        // While a number is still being typed ("12.") the cost waits; leaving
        // the field with no number in it is told.
        if (tell)
            Msg::info(QStringLiteral("请输入正确的数量和单价!"), this);
        return;
    }
    // Replaces whatever cost stands there, including one typed by hand. A price of 411.50 and a
    // quantity of 3 give "1,234.50".
    e_cost->setText(groupedMoney(*cost));
}

// The checks go from missing fields to numbers, cost and texts. The first that fails shows its
// message and returns false before the receipt is touched. After success the fields keep their
// contents, so a similar line needs few changes.
bool TFaddmat::addLine()
{
    const QString name = Text::trim(e_name->text());
    const QString cnt = Text::trim(e_cnt->text());
    const QString size = Text::trim(e_spec->text());
    const QString unit = Text::trim(e_unit->text());
    const QString price = Text::trim(e_price->text());
    const QString cost = Text::trim(e_cost->text());
    if (name.isEmpty() || cnt.isEmpty() || size.isEmpty() || unit.isEmpty() || cb_cat->currentText().isEmpty()
        || cb_supplier->currentText().isEmpty() || price.isEmpty() || cost.isEmpty()) {
        Msg::info(QStringLiteral("请完成基本信息!"), this);
        return false;
    }
    ReceiptLine l;
    const auto p = Money::parse(price);
    const auto q = StoreQuantity::parse(cnt);
    // (A pasted text can bring a sign the keys would not let through.)
    if (!p || !q || p->isNegative()) {
        Msg::info(QStringLiteral("请输入正确的数量和单价!"), this);
        (p ? e_cnt : e_price)->setFocus();
        return false;
    }
    // Needs typedMoney() because computeCost() writes the cost with commas. The amount is not
    // compared with price × quantity, so a cost set by hand is kept.
    const auto c = typedMoney(cost);
    if (!c || c->isNegative()) {
        Msg::info(QStringLiteral("请输入正确的花费!"), this);
        e_cost->setFocus();
        return false;
    }
    // Covers the texts typed freely; category and supplier are taken from their combo boxes. The
    // loop stops at the first problem, so one message is shown at a time.
    for (const auto &[label, text] : {std::pair{QStringLiteral("物资名称"), name}, {QStringLiteral("规格"), size},
                                      {QStringLiteral("单位"), unit}}) {
        const QString problem = Text::typedTextProblem(label, text, 200);
        if (!problem.isEmpty()) {
            Msg::info(problem, this);
            return false;
        }
    }
    l.name = name;
    l.category = cb_cat->currentText();
    l.size = size;
    l.unit = unit;
    l.price = *p;
    l.cnt = *q;
    l.cost = *c;
    l.supplier = cb_supplier->currentText();
    // The QPointer turns null once the receipt window is destroyed, so this test prevents a call
    // on a deleted object.
    if (m_receipt)
        m_receipt->addLine(l);
    return true;
}

void TFaddmat::clearFields()
{
    // The cost and both combo choices stay as they are. clear() emits no textEdited, so emptying
    // price and quantity does not run computeCost() through that signal.
    for (QLineEdit *e : {e_name, e_spec, e_unit, e_price, e_cnt})
        e->clear();
}
