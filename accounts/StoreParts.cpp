/*
 * Builds the search-and-list windows of the store and the save sequence of its voucher windows. A
 * list turns its Shape into tools and search fields, and a search turns those fields into a
 * filtered statement for the grid, whose rows then feed the detail window, printing and export. A
 * voucher window keeps its lines in the grid until the save, which hands them to a write callback
 * and closes the window once that succeeds. Subclasses supply the columns and remaining fields,
 * and finish the set-up by calling open() or finish().
 */
#include "StoreParts.h"
#include "codes/StoreCodes.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Clock.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/GridExport.h"
#include "ui/LineGrid.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include "ui/WindowPlace.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// NULL is kept apart from zero: it gives an empty string, while a stored value goes through
// StoreQuantity, the same form the quantities are calculated in.
QString StoreText::number(const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return {};
    return StoreQuantity::fromSql(stored).toString();
}

// Fen are hundredths of a yuan, so they pass straight into the hundredths of a StoreQuantity and
// share its shortest form: 3720 fen gives "37.2".
QString StoreText::money(Money m) { return StoreQuantity::fromHundredths(m.fen()).toString(); }

// The order matters: editability is settled before the fill, and the selection is cleared after
// it, because a combo box can select its first item as it is filled. An index of -1 is what
// TStoreList::search() reads as no category condition.
void StoreText::fillNames(QComboBox *box, const QString &category, bool typing)
{
    box->setEditable(typing);
    Combos::fillFromDictionary(box, category, false);
    box->setCurrentIndex(-1);
    if (typing)
        box->setEditText(QString());
}

TStoreDetail::TStoreDetail(const QString &caption, const ListGrid &grid, int row, const QList<Pair> &pairs,
                           QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *main = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    main->addLayout(form);
    int r = 0;
    for (const Pair &p : pairs) {
        form->addWidget(new QLabel(p.label, this), r, 0, Qt::AlignRight);
        // A field with no column in the grid is still shown: a negative column index switches to
        // the row's value by field name, in its plain string form instead of the grid's text.
        const int c = grid.columnOf(p.field);
        QString text = c >= 0 ? grid.text(row, c) : grid.value(row, p.field).toString();
        auto *value = new QLabel(text + p.after, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(200);
        form->addWidget(value, r, 1);
        m_values.append({p.label, value});
        ++r;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sb_ok = new QPushButton(QStringLiteral("确定"), this));
    main->addLayout(buttons);
    connect(sb_ok, &QPushButton::clicked, this, &QDialog::accept);
    setDialogFrame(this);
    placeOver(this, parent);
}

// Matches the label exactly, colon included, and takes the first if two are equal. The text
// includes the unit added after the value; an unknown label gives an empty string.
QString TStoreDetail::shown(const QString &label) const
{
    for (const auto &v : m_values)
        if (v.first == label)
            return v.second->text();
    return {};
}

TStoreList::TStoreList(const Shape &shape, const std::function<void()> &action, QWidget *parent)
    : TListWindow(parent), m_shape(shape)
{
    setWindowTitle(shape.caption);
    // Tools are added in the order they are to stand, so the list's own action has to come before
    // the refresh tool.
    if (!shape.action.isEmpty())
        addTool(shape.action, action);
    addTool(ListTool::Refresh);
    addOutputTools([this] { printList(); }, [this] { exportList(); });

    auto *s = searchLayout();
    s->addWidget(new QLabel(shape.dateLabel, this));
    s->addWidget(range = shape.everyDay ? new DateRangeBox(DateRangeBox::All, QStringLiteral("全部"), false, this)
                                        : new DateRangeBox(DateRangeBox::Period, QStringLiteral("本日"), false, this));
    s->addWidget(new QLabel(QStringLiteral("物资分类"), this));
    s->addWidget(cb_cat = new QComboBox(this));
    StoreText::fillNames(cb_cat, QStringLiteral("matcat"));
    s->addWidget(new QLabel(QStringLiteral("物资名称"), this));
    s->addWidget(e_name = new QLineEdit(this));
    s->addWidget(sb_search = new QPushButton(QStringLiteral("查询"), this));
    s->addStretch();
    connect(sb_search, &QPushButton::clicked, this, &TStoreList::search);
    connect(grid(), &ListGrid::rowDoubleClicked, this, &TStoreList::showDetail);
}

// Rebuilds the filter from the shape's statement each time, so conditions of an earlier search do
// not linger. A field left open adds no condition: an unrestricted range, no chosen category, or a
// name that is blank after trimming. The category is compared by its displayed text, since cat_id
// holds the name itself.
void TStoreList::search()
{
    SqlFilter f(m_shape.statement);
    if (!range->unrestricted())
        f.addDateRange(m_shape.dateColumn, *range);
    if (cb_cat->currentIndex() >= 0)
        f.addEquals(QStringLiteral("cat_id"), cb_cat->currentText());
    const QString name = Text::trim(e_name->text());
    if (!name.isEmpty())
        f.addContains(QStringLiteral("mat_name"), name, QStringLiteral("物资名称"));
    grid()->setStatement(f.sql(), f.params());
}

void TStoreList::printList()
{
    printGrid();
    Session::log(m_shape.record, QStringLiteral("打印%1成功").arg(m_shape.listName));
}

void TStoreList::exportList()
{
    // The log entry depends on the export reporting success, so an export that returns false
    // leaves no record.
    if (GridExport::exportGrid(*grid(), m_shape.record, this))
        Session::log(m_shape.record, QStringLiteral("导出%1成功").arg(m_shape.listName));
}

void TStoreList::showDetail(int row)
{
    // A double click may report a row outside the data, which has no fields to show.
    if (row < 0 || row >= grid()->rowCount())
        return;
    TStoreDetail d(m_shape.record, *grid(), row, m_shape.detail, this);
    d.exec();
}

// The callback only captures `this`; openVoucher() is still pure virtual while this constructor
// runs, so the action must not be triggered before the subclass is complete. everyDay is left at
// its default of false, which opens the date search on "本日".
TVoucherList::TVoucherList(const Shape &shape, QWidget *parent)
    : TStoreList({.caption = shape.caption,
                  .action = shape.action,
                  .dateLabel = shape.dateLabel,
                  .statement = shape.statement,
                  .dateColumn = shape.dateColumn,
                  .record = shape.record,
                  .listName = QStringLiteral("清单"),
                  .detail = shape.detail},
                 [this] { openVoucher(); }, parent),
      m_voucherColumn(shape.voucherColumn)
{
}

void TVoucherList::open(const QString &table)
{
    setExportName(storeShape().record);
    watchTable(table);
    search();
}

void TVoucherList::showVoucherLines(const QString &voucher)
{
    // The condition is appended as text, so the shape's statement must not end in a where, group
    // or order clause of its own. The column name comes from the shape, while the voucher number
    // is bound as a parameter.
    grid()->setStatement(storeShape().statement + QStringLiteral(" where %1=:no").arg(m_voucherColumn),
                         {{":no", voucher}});
}

// The number drawn here is a proposal: the store checks it again during the save and may write
// under another one.
TVoucherWindow::TVoucherWindow(const QString &voucherPrefix, QWidget *parent)
    : QDialog(parent), m_voucher(StoreVoucher::draw(voucherPrefix))
{
}

int TVoucherWindow::lineCount() const { return grid->rowCount(); }

QDateEdit *TVoucherWindow::dayEdit(QWidget *owner)
{
    de_date = new QDateEdit(Clock::today(), owner);
    de_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    de_date->setCalendarPopup(true);
    return de_date;
}

// Creates the grid that lineCount(), the summary and the delete and clear slots use, so a subclass
// has to call this before any of them.
QGroupBox *TVoucherWindow::linesBox(const QString &caption)
{
    auto *goods = new QGroupBox(caption, this);
    auto *gl = new QVBoxLayout(goods);
    auto *tools = new QHBoxLayout;
    tools->addWidget(sb_add = new QPushButton(QStringLiteral("添加物品"), goods));
    tools->addWidget(sb_del = new QPushButton(QStringLiteral("删除物品"), goods));
    tools->addWidget(sb_clear = new QPushButton(QStringLiteral("清空物品"), goods));
    tools->addWidget(sb_sum = new QPushButton(QStringLiteral("统计"), goods));
    tools->addStretch();
    gl->addLayout(tools);
    gl->addWidget(grid = new LineGrid(goods));
    return goods;
}

// sb_save and sb_exit are created by the subclass and must exist by now. Buttons added after this
// call would miss the loop below and keep the dialog's auto-default behaviour.
void TVoucherWindow::finish(QWidget *parent)
{
    connect(sb_del, &QPushButton::clicked, this, &TVoucherWindow::deleteLine);
    connect(sb_clear, &QPushButton::clicked, this, &TVoucherWindow::clearLines);
    connect(sb_sum, &QPushButton::clicked, this, &TVoucherWindow::summarize);
    connect(sb_save, &QPushButton::clicked, this, &TVoucherWindow::save);
    connect(sb_exit, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field presses no button: 删除物品 or 清空 is never a typed Enter away.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    setDialogFrame(this, QSize(860, 520));
    placeOver(this, parent);
}

void TVoucherWindow::deleteLine()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount())
        return;
    clearSummary();
    grid->removeRow(row);
    // Dropping the selection makes a second click harmless: without it the grid could settle on a
    // neighbouring line, which the next click would delete.
    grid->setCurrentRow(-1);
}

void TVoucherWindow::clearLines()
{
    clearSummary();
    grid->setRows(QList<QVariantList>());
}

void TVoucherWindow::clearSummary()
{
    // These are the four footers showSummary() fills; the two lists have to stay in step or an
    // outdated figure would remain.
    for (const char *f : {"mat_name", "cat_id", "size", "unit"})
        grid->setFooterText(QString::fromLatin1(f), QString());
}

void TVoucherWindow::showSummary(const QString &count, const QString &valueLabel, Money value)
{
    grid->setFooterText(QStringLiteral("mat_name"), QStringLiteral("统计"));
    // Counts lines, not distinct goods. With three lines, a count of "15", the label "花费:" and
    // 3720 fen, the footers read "种类:3", "数量:15" and "花费:37.2".
    grid->setFooterText(QStringLiteral("cat_id"), QStringLiteral("种类:") + QString::number(lineCount()));
    grid->setFooterText(QStringLiteral("size"), QStringLiteral("数量:") + count);
    grid->setFooterText(QStringLiteral("unit"), valueLabel + StoreText::money(value));
}

bool TVoucherWindow::saveVoucher(const SaveTexts &texts, const QList<Required> &required,
                                 const std::function<StoreResult()> &write,
                                 void (*tellRefusal)(const QString &, QWidget *), const std::function<void()> &saved)
{
    if (lineCount() == 0) {
        Msg::info(texts.noLines);
        return false;
    }
    for (const Required &r : required) {
        const auto *box = qobject_cast<QComboBox *>(r.field);
        const auto *edit = qobject_cast<QLineEdit *>(r.field);
        // A field that is neither a combo box nor a line edit yields an empty text here and would
        // block the save.
        const QString typed = box ? box->currentText() : edit ? edit->text() : QString();
        if (Text::trim(typed).isEmpty()) {
            Msg::info(r.message);
            r.field->setFocus();
            return false;
        }
    }
    if (!Msg::ask(texts.question, this))
        return false;
    // Stays empty when the write throws, which keeps a caught exception apart from a refusal the
    // store returned. Either way the window stays open with its lines, so the operator can correct
    // them and save again.
    std::optional<StoreResult> result;
    try {
        result = write();
    } catch (const SaveRefused &e) {
        Msg::warn(e.text(), this);
    } catch (const DbError &e) {
        Msg::error(texts.failure + QStringLiteral("，没有写入任何数据，可以再次保存。\n") + e.text(), this);
    }
    if (!result)
        return false;
    if (!*result) {
        tellRefusal(result->message(), this);
        return false;
    }
    // Runs before accept(), so the caller's follow-up is complete by the time the dialog reports
    // its result.
    saved();
    accept();
    return true;
}
