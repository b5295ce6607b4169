#pragma once
// What the store's windows share: the detail window that shows one row as
// label pairs, the list of a voucher table's lines, the number form of
// quantities and amounts, and the lists of dictionary names the store keeps
// by name.
#include "core/Money.h"
#include "core/StoreResult.h"
#include "ui/ListWindow.h"
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class DateRangeBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class LineGrid;
class ListGrid;

namespace StoreText {
// A stored quantity or amount in its shortest form with at most two
// decimals ("15", "12.4", "0.05"); empty for NULL.
QString number(const QVariant &stored);
// An amount in its shortest form ("80", "37.2").
QString money(Money m);
// Fills a drop-down with the item names of a dictionary category, in their
// order, none chosen; `typing` lets the operator type a name of his own.
void fillNames(QComboBox *box, const QString &category, bool typing = false);
}

// The lines of a voucher window (a receipt or an issue), kept in its line
// grid until the save; the summary row 统计 writes sits under the first four
// columns' footers.
namespace VoucherLines {
// 删除物品: the line the operator chose, and only that one; none chosen (or
// the summary below the last line), nothing goes.
void deleteChosen(LineGrid *grid);
// 清空物品: every line.
void clearAll(LineGrid *grid);
// The summary is out of date once a line comes or goes.
void clearSummary(LineGrid *grid);
// Runs a voucher's save. A refusal raised inside it is shown as a warning, a
// failed statement as "<failure>，没有写入任何数据，可以再次保存。" with the
// engine's words; both give nothing. Otherwise the store's answer.
std::optional<StoreResult> save(QWidget *window, const QString &failure, const std::function<StoreResult()> &write);
}

// The detail window of a store list ("入库记录", "出库记录", "库存记录"):
// the current row's fields as label pairs and 确定, which closes it.
class TStoreDetail : public QDialog
{
    Q_OBJECT
public:
    // Each pair: the label ("物资名称:") and the field of the row shown after
    // it, optionally followed by a unit ("元").
    struct Pair
    {
        QString label;
        QString field;
        QString after;
    };
    TStoreDetail(const QString &caption, const ListGrid &grid, int row, const QList<Pair> &pairs,
                 QWidget *parent = nullptr);
    // The text shown after a label.
    QString shown(const QString &label) const;
    QPushButton *sb_ok = nullptr;

private:
    QList<QPair<QString, QLabel *>> m_values;
};

// The lines of one voucher table ("入库管理" over the received lines,
// "出库管理" over the issued ones): the action that opens the voucher window,
// 刷新, 打印, 预览, 导出 and 关闭; the search by date, category and name; the
// lines of one voucher after its save; the detail of a row on a double click.
class TVoucherList : public TListWindow
{
    Q_OBJECT
public:
    // What tells one voucher list from the other.
    struct Shape
    {
        QString caption;       // "入库管理"
        QString action;        // the tool that opens the voucher window: "入库"
        QString dateLabel;     // "入库日期"
        QString statement;     // every line of the table, its columns
        QString dateColumn;    // "inware_date"
        QString voucherColumn; // "in_no"
        QString record;        // the detail's caption, the export's name and the log's menu text: "入库记录"
        QList<TStoreDetail::Pair> detail;
    };

    DateRangeBox *range = nullptr;
    QComboBox *cb_cat = nullptr;
    QLineEdit *e_name = nullptr;
    QPushButton *sb_search = nullptr;

public slots:
    void search();
    // Every line of one voucher, without the search's conditions.
    void showVoucherLines(const QString &voucher);
    void printList();
    void exportList();
    // The detail window of a row (a double click).
    void showDetail(int row);

protected:
    TVoucherList(const Shape &shape, QWidget *parent);
    // The voucher window of the list's action.
    virtual void openVoucher() = 0;
    // Once the columns are set: the list watches its table and opens on what
    // its search panel says ("本日": today's lines), as "查询" would show it.
    void open(const QString &table);

private:
    Shape m_shape;
};
