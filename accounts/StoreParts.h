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
class QDateEdit;
class QGroupBox;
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

// The window of one voucher ("物品入库", "物品出库"): its lines kept in a
// line grid under 添加物品 删除物品 清空物品 统计 until the save, the summary
// row 统计 writes under the first four columns' footers, and the save's
// checks, question and answer. A receipt or an issue adds its own fields, the
// columns of its lines, what 添加物品 opens, its summary and its store call.
class TVoucherWindow : public QDialog
{
    Q_OBJECT
public:
    QString voucherNo() const { return m_voucher; }
    int lineCount() const;

    QDateEdit *de_date = nullptr;
    LineGrid *grid = nullptr;
    QPushButton *sb_add = nullptr;
    QPushButton *sb_del = nullptr;
    QPushButton *sb_clear = nullptr;
    QPushButton *sb_sum = nullptr;
    QLineEdit *e_audit = nullptr;
    QPushButton *sb_save = nullptr;
    QPushButton *sb_exit = nullptr;

public slots:
    // 删除物品: the line the operator chose, and only that one; none chosen
    // (or the summary below the last line), nothing goes.
    void deleteLine();
    // 清空物品: every line.
    void clearLines();
    virtual void summarize() = 0;
    // 确定: the checks, the question, the save.
    virtual bool save() = 0;

protected:
    // The voucher number is drawn with this prefix when the window opens.
    TVoucherWindow(const QString &voucherPrefix, QWidget *parent);
    // The voucher's day, today unless changed.
    QDateEdit *dayEdit(QWidget *owner);
    // The group of the lines: the four buttons above the line grid (its columns are the caller's).
    QGroupBox *linesBox(const QString &caption);
    // Once every widget stands: the buttons but 添加物品 wired, none of them a
    // typed Enter away, the frame set and placed over `parent`.
    void finish(QWidget *parent);
    // The summary is out of date once a line comes or goes.
    void clearSummary();
    // 统计's footers: 种类 (the line count), 数量 and the value under its label ("花费:", "价值:").
    void showSummary(const QString &count, const QString &valueLabel, Money value);

    // What the save checks before it asks.
    struct Required
    {
        QWidget *field; // a line edit or a combo box; its trimmed text must not be empty
        QString message;
    };
    struct SaveTexts
    {
        QString noLines;  // told when there is no line
        QString question; // asked before the write
        QString failure;  // a failed statement: "<failure>，没有写入任何数据，可以再次保存。"
    };
    // The save: no lines or an empty required field is told (the field then
    // has the focus); the question; the store's write. A refusal raised inside
    // the write is shown as a warning and a failed statement with the engine's
    // words, both giving nothing; a refusal the store answers is shown by
    // `tellRefusal`. On success `saved` runs and the window closes accepted.
    bool saveVoucher(const SaveTexts &texts, const QList<Required> &required, const std::function<StoreResult()> &write,
                     void (*tellRefusal)(const QString &, QWidget *), const std::function<void()> &saved);

    QString m_voucher;
};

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

// A list of the store's rows ("入库管理", "出库管理", "库存管理"): 刷新,
// 打印, 预览, 导出 and 关闭, after a list's own action where it has one; the
// search by a date, category and name; the detail of a row on a double click.
class TStoreList : public TListWindow
{
    Q_OBJECT
public:
    struct Shape
    {
        QString caption;    // "库存管理"
        QString action;     // a tool before 刷新 (empty: none)
        QString dateLabel;  // "入库日期"
        QString statement;  // every row, its columns
        QString dateColumn; // "in_date"
        QString record;     // the detail's caption, the export's name and the log's menu text: "库存记录"
        QString listName;   // what the log says was printed or exported: "库存清单"
        bool everyDay = false; // the date search opens on "全部" rather than "本日"
        QList<TStoreDetail::Pair> detail;
    };

    DateRangeBox *range = nullptr;
    QComboBox *cb_cat = nullptr;
    QLineEdit *e_name = nullptr;
    QPushButton *sb_search = nullptr;

public slots:
    void search();
    void printList();
    void exportList();
    // The detail window of a row (a double click).
    void showDetail(int row);

protected:
    // `action` runs the shape's action tool.
    TStoreList(const Shape &shape, const std::function<void()> &action, QWidget *parent);
    const Shape &storeShape() const { return m_shape; }

private:
    Shape m_shape;
};

// The lines of one voucher table ("入库管理" over the received lines,
// "出库管理" over the issued ones): the action that opens the voucher window
// and, after its save, the lines of that voucher.
class TVoucherList : public TStoreList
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

public slots:
    // Every line of one voucher, without the search's conditions.
    void showVoucherLines(const QString &voucher);

protected:
    TVoucherList(const Shape &shape, QWidget *parent);
    // The voucher window of the list's action.
    virtual void openVoucher() = 0;
    // Once the columns are set: the list watches its table and opens on what
    // its search panel says ("本日": today's lines), as "查询" would show it.
    void open(const QString &table);

private:
    QString m_voucherColumn;
};
