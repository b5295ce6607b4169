#pragma once
// 交费 (备用金交费 / 入住交费 / 续费管理 / 阶段性交费 / 特殊护理交费): TFhandin_fee.
// The operator decides each outstanding item (交付, 免除, 挂账), enters the
// amount received and the means, and saves; the receipt then prints through
// the print library with the tables "打印单" and "基本信息" the save built.
#include "FeeStore.h"
#include "ui/printjob/RunPrintJob.h"
#include <QDialog>
#include <QMap>

class LineGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFhandin_fee : public QDialog
{
    Q_OBJECT
public:
    // The grid's columns (ColStored, hidden: the flag as stored when listed).
    enum Column { ColId, ColType, ColItem, ColSum, ColFlag, ColStart, ColEnd, ColCycle, ColRemark, ColPrint, ColStored,
                  ColCount };

    explicit TFhandin_fee(int payMode, qint64 elderId, QWidget *parent = nullptr);

    // The resident list's fee opening: a payment window of the mode, modal.
    static void open(int payMode, qint64 elderId, QWidget *parent);
    // "备用金交费" ... for modes 1, 2, 4, 5, 6; empty for any other.
    static QString caption(int payMode);

    int payMode() const { return m_payMode; }
    qint64 elderId() const { return m_resident.id; }

    // What choosing a status in the grid does (the status pick list ends here).
    void setFlag(int row, int flag);
    // The row of an item id in the grid, -1 when not listed.
    int rowOf(qint64 itemId) const;

    QLineEdit *Econtract = nullptr;
    QLineEdit *Ename = nullptr;
    QLineEdit *Eoperator = nullptr;
    QLineEdit *Edue = nullptr;
    QLineEdit *Ereceived = nullptr;
    QLineEdit *Etotal = nullptr;
    QLineEdit *Ebalance = nullptr;
    QRadioButton *rbCash = nullptr;
    QRadioButton *rbCard = nullptr;
    QRadioButton *rbBank = nullptr;
    QRadioButton *rbTransfer = nullptr;
    LineGrid *grid = nullptr;
    QPushButton *btnAppend = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDesign = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPrintNow = nullptr;
    // What the last save wrote, for the receipt: "打印单" and "基本信息".
    const FeeReceipt &receipt() const { return m_receipt; }
    // The tables a print job of this window hands to the print library.
    QList<ardvale::PrintTable> printTables() const;

public slots:
    void appendMonth();  // "追加月费用"
    void save();         // "交费保存"
    void printJob(ardvale::PrintJobMode mode);

protected:
    void done(int r) override;

private:
    void load(const QMap<qint64, FeeDecision> &keep = {});
    void dueEdited();
    Money decisionsSum() const;
    void showDue();
    QList<FeeDecision> decisions() const;
    int means() const;

    int m_payMode = 0;
    FeeResident m_resident;
    FeeReceipt m_receipt;
    // The due amount is the items switched to "交付" here, less those switched
    // away from a stored "交付", plus what the operator typed on top.
    Money m_typedDifference;
};
