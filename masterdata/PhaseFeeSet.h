#pragma once
#include "FeeStandardList.h"
#include "ui/EntryDialog.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

// "阶段性费用设定": fees charged for admissions within a period.
class Tfphase_fee_set : public TFeeStandardList
{
    Q_OBJECT
public:
    explicit Tfphase_fee_set(QWidget *parent = nullptr);

public slots:
    void addRecord() override;
    void modifyRecord() override;
};

// "阶段性费用编辑": one phase fee, written when confirmed. Adding stays open for
// the next item. Whenever the dialog closes, rows stored without a start or an
// end date are removed, since no reader can place them in time.
class TFphase_fee_add : public TEntryDialog
{
    Q_OBJECT
public:
    explicit TFphase_fee_add(QWidget *parent = nullptr);

    QLineEdit *e_name = nullptr;
    QLineEdit *e_price = nullptr;
    QDateEdit *dt_start = nullptr; // empty until a date is chosen
    QDateEdit *dt_end = nullptr;
    QLineEdit *e_remark = nullptr;
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr;

    static bool isEmptyDate(const QDateEdit *edit);
    static void setDate(QDateEdit *edit, const QDate &date); // an invalid date empties it

public slots:
    void confirm();
    void done(int result) override;

private:
    bool checkDates(ColumnValues &values);
};
