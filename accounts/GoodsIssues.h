#pragma once
// Goods issues (出库): the issue list, the issue window with its lines and
// the stock picker that hands it stock rows.
#include "StoreParts.h"
#include "StoreStore.h"
#include <QDialog>
#include <QHash>
#include <QPointer>

class DateRangeBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "出库管理": every issued line, searched by date, category and name.
class TFoutware : public TVoucherList
{
    Q_OBJECT
public:
    explicit TFoutware(QWidget *parent = nullptr);
    static QString baseStatement();

public slots:
    // 出库: the issue window; after its save this list shows the voucher's lines.
    void issue();

protected:
    void openVoucher() override { issue(); }
};

// "物品出库": one issue, its lines kept in the window until 确定.
class TFn_outware : public TVoucherWindow
{
    Q_OBJECT
public:
    explicit TFn_outware(QWidget *parent = nullptr);

    // A stock row and how many of it, appended after the last line.
    void addLine(const StockRow &stock, qint64 cnt);
    QList<IssueLine> lines() const;
    // How much the lines take from each stock row.
    QHash<qint64, qint64> takenPerStockRow() const;

    QComboBox *cb_dept = nullptr;
    QComboBox *cb_name = nullptr;
    QLineEdit *e_superior = nullptr;
    QLineEdit *e_keeper = nullptr;

signals:
    void issued(const QString &voucher);

public slots:
    // 部门 chosen: 姓名 lists that department's staff.
    void deptChosen();
    void openPicker();
    void summarize() override;
    // 确定: the checks, the question, the save.
    bool save() override;
};

// "选择出库物品": the stock on hand, searched; a chosen row with its
// quantity becomes a line of the issue window. The quantities shown are
// what the issue window's lines leave of each row.
class TFdelmat : public QDialog
{
    Q_OBJECT
public:
    explicit TFdelmat(TFn_outware *issue, QWidget *parent = nullptr);

    ListGrid *grid = nullptr;
    QComboBox *cb_cat = nullptr;
    QLineEdit *e_name = nullptr;
    QComboBox *cb_supplier = nullptr;
    QComboBox *cb_whse = nullptr;
    DateRangeBox *range = nullptr;
    QPushButton *sb_search = nullptr;
    QPushButton *sb_all = nullptr;
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_exit = nullptr;

public slots:
    void search();
    void showAll();
    // 确定 or a double click: asks the quantity of the chosen row.
    void chooseRow();

private:
    // Runs the search (or lists every row) with the lines' quantities taken off.
    void load(bool filtered);
    QPointer<TFn_outware> m_issue;
    bool m_filtered = false;
};
