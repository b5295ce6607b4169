#pragma once
// 退住结算 (TFback_fee): the move-out settlement of one resident, and
// 退住老人结算清单 (TFelder_balance): the rows of a saved settlement, read only.
#include "SettlementStore.h"
#include <QDialog>

class LineGrid;
class ListGrid;
class QLineEdit;
class QPushButton;

class TFback_fee : public QDialog
{
    Q_OBJECT
public:
    // The grid's columns (ColStanding, hidden: the action whose amount stands).
    enum Column { ColId, ColType, ColItem, ColSum, ColStatus, ColStart, ColEnd, ColCycle, ColRemark, ColAction, ColBackFee,
                  ColStanding, ColCount };

    explicit TFback_fee(qint64 elderId, QWidget *parent = nullptr);

    // The resident list's "退住结款": refuses a resident not moved out or
    // settled already, else shows the settlement modal.
    static void open(qint64 elderId, QWidget *parent);

    qint64 elderId() const { return m_draft.resident.id; }
    // The row of a settlement row id in the grid, -1 when not listed.
    int rowOf(qint64 id) const;
    // What choosing an action in the "退款操作" column does (its pick list ends here).
    void chooseAction(int row, int action);

    QLineEdit *Econtract = nullptr;
    QLineEdit *Ename = nullptr;
    QLineEdit *Edue = nullptr;
    QLineEdit *Epaid = nullptr;
    QLineEdit *Ebalance = nullptr;
    LineGrid *grid = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnAppend = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void appendMonth(); // "追加月费用"
    void save();        // "结算保存"

protected:
    void done(int r) override;

private:
    void actionEdited(int row);
    void showDue();
    QVariantList gridRow(const SettlementItem &item) const;
    SettlementItem itemAt(int row) const;

    SettlementDraft m_draft;
};

class TFelder_balance : public QDialog
{
    Q_OBJECT
public:
    explicit TFelder_balance(qint64 elderId, QWidget *parent = nullptr);
    // The moved-out list's double click: the resident's settlement, modal.
    static void open(qint64 elderId, QWidget *parent);

    QLineEdit *Edit1 = nullptr; // 合同号
    QLineEdit *Edit2 = nullptr; // 老人姓名
    QLineEdit *Edit3 = nullptr; // 退住日期
    ListGrid *grid = nullptr;
    QPushButton *btnOk = nullptr;
};
