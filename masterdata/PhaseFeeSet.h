#pragma once
#include "FeeStandardList.h"
#include "ui/EntryDialog.h"
#include "ui/OptionalDateEdit.h"

class QLineEdit;
class QPushButton;

// "阶段性费用设定": fees charged for admissions within a period.
class Tfphase_fee_set : public TFeeStandardList
{
    Q_OBJECT
public:
    explicit Tfphase_fee_set(QWidget *parent = nullptr);
};

// "阶段性费用编辑": one phase fee, written when confirmed. Adding stays open for
// the next item. Whenever the dialog closes, rows stored without a start or an
// end date are removed, since no reader can place them in time.
class TFphase_fee_add : public TFeeStandardEntry
{
    Q_OBJECT
public:
    explicit TFphase_fee_add(QWidget *parent = nullptr);

    QLineEdit *e_name = nullptr;
    QLineEdit *e_price = nullptr;
    TOptionalDateEdit *dt_start = nullptr; // blank until a date is chosen
    TOptionalDateEdit *dt_end = nullptr;
    QLineEdit *e_remark = nullptr;
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr;

public slots:
    void done(int result) override;
};
