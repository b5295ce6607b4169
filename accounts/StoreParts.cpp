#include "StoreParts.h"
#include "codes/StoreCodes.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/GridExport.h"
#include "ui/LineGrid.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include "ui/WindowPlace.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString StoreText::number(const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return {};
    return StoreQuantity::fromSql(stored).toString();
}

QString StoreText::money(Money m) { return StoreQuantity::fromHundredths(m.fen()).toString(); }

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

QString TStoreDetail::shown(const QString &label) const
{
    for (const auto &v : m_values)
        if (v.first == label)
            return v.second->text();
    return {};
}

TVoucherList::TVoucherList(const Shape &shape, QWidget *parent) : TListWindow(parent), m_shape(shape)
{
    setWindowTitle(shape.caption);
    addTool(shape.action, [this] { openVoucher(); });
    addTool(ListTool::Refresh);
    addOutputTools([this] { printList(); }, [this] { exportList(); });

    auto *s = searchLayout();
    s->addWidget(new QLabel(shape.dateLabel, this));
    s->addWidget(range = new DateRangeBox(DateRangeBox::Period, QStringLiteral("本日"), false, this));
    s->addWidget(new QLabel(QStringLiteral("物资分类"), this));
    s->addWidget(cb_cat = new QComboBox(this));
    StoreText::fillNames(cb_cat, QStringLiteral("matcat"));
    s->addWidget(new QLabel(QStringLiteral("物资名称"), this));
    s->addWidget(e_name = new QLineEdit(this));
    s->addWidget(sb_search = new QPushButton(QStringLiteral("查询"), this));
    s->addStretch();
    connect(sb_search, &QPushButton::clicked, this, &TVoucherList::search);
    connect(grid(), &ListGrid::rowDoubleClicked, this, &TVoucherList::showDetail);
}

void TVoucherList::open(const QString &table)
{
    setExportName(m_shape.record);
    watchTable(table);
    search();
}

void TVoucherList::search()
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

void TVoucherList::showVoucherLines(const QString &voucher)
{
    grid()->setStatement(m_shape.statement + QStringLiteral(" where %1=:no").arg(m_shape.voucherColumn),
                         {{":no", voucher}});
}

void TVoucherList::printList()
{
    printGrid();
    Session::log(m_shape.record, QStringLiteral("打印清单成功"));
}

void TVoucherList::exportList()
{
    if (GridExport::exportGrid(*grid(), m_shape.record, this))
        Session::log(m_shape.record, QStringLiteral("导出清单成功"));
}

void TVoucherList::showDetail(int row)
{
    if (row < 0 || row >= grid()->rowCount())
        return;
    TStoreDetail d(m_shape.record, *grid(), row, m_shape.detail, this);
    d.exec();
}

void VoucherLines::deleteChosen(LineGrid *grid)
{
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount())
        return;
    clearSummary(grid);
    grid->removeRow(row);
    grid->setCurrentRow(-1);
}

void VoucherLines::clearAll(LineGrid *grid)
{
    clearSummary(grid);
    grid->setRows(QList<QVariantList>());
}

void VoucherLines::clearSummary(LineGrid *grid)
{
    for (const char *f : {"mat_name", "cat_id", "size", "unit"})
        grid->setFooterText(QString::fromLatin1(f), QString());
}

std::optional<StoreResult> VoucherLines::save(QWidget *window, const QString &failure, const std::function<StoreResult()> &write)
{
    try {
        return write();
    } catch (const SaveRefused &e) {
        Msg::warn(e.text(), window);
    } catch (const DbError &e) {
        Msg::error(failure + QStringLiteral("，没有写入任何数据，可以再次保存。\n") + e.text(), window);
    }
    return std::nullopt;
}
