#pragma once
// Goods receipts (入库): the receipt list, the receipt window with its lines,
// the line dialog and the detail of one received line.
#include "StoreParts.h"
#include "StoreStore.h"
#include <QDialog>
#include <QPointer>

class DateRangeBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "入库管理": every received line, searched by date, category and name.
class TFinware : public TVoucherList
{
    Q_OBJECT
public:
    explicit TFinware(QWidget *parent = nullptr);
    static QString baseStatement();

public slots:
    // 入库: the receipt window; after its save this list shows the voucher's lines.
    void receive();

protected:
    void openVoucher() override { receive(); }
};

// "物品入库": one receipt, its lines kept in the window until 确定入库.
class TFn_inware : public TVoucherWindow
{
    Q_OBJECT
public:
    explicit TFn_inware(QWidget *parent = nullptr);

    // A checked line from the line dialog, appended after the last line.
    void addLine(const ReceiptLine &line);
    // The lines as the grid holds them.
    QList<ReceiptLine> lines() const;

    QLineEdit *e_buyer = nullptr;
    QLineEdit *e_delivery = nullptr;
    QComboBox *cb_payway = nullptr;
    QComboBox *cb_whse = nullptr;
    QLineEdit *e_check = nullptr;

signals:
    // The receipt is saved under this voucher.
    void received(const QString &voucher);

public slots:
    void openLineDialog();
    void summarize() override;
    // 确定入库: the checks, the question, the save.
    bool save() override;
};

// "添加物品": one line at a time into the receipt window; stays open.
class TFaddmat : public QDialog
{
    Q_OBJECT
public:
    explicit TFaddmat(TFn_inware *receipt, QWidget *parent = nullptr);

    QLineEdit *e_name = nullptr;
    QComboBox *cb_cat = nullptr;
    QLineEdit *e_spec = nullptr;
    QLineEdit *e_unit = nullptr;
    QLineEdit *e_price = nullptr;
    QLineEdit *e_cnt = nullptr;
    QLineEdit *e_cost = nullptr;
    QComboBox *cb_supplier = nullptr;
    QPushButton *sb_clear = nullptr;
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_exit = nullptr;

public slots:
    // Price × quantity into the cost; `tell` shows a message when they are no numbers.
    void computeCost(bool tell = false);
    // 确定: the line into the receipt window.
    bool addLine();
    // 清空: the five typed fields emptied.
    void clearFields();

protected:
    void done(int result) override;

private:
    QPointer<TFn_inware> m_receipt;
    bool m_closing = false;
};
