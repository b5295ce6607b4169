#pragma once
#include "FeeStandardList.h"
#include "ui/EntryDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "入住初始费设定": the fees charged once at admission, each refunded at
// move-out ("退还") or not ("不退").
class TFini_fee_set : public TFeeStandardList
{
    Q_OBJECT
public:
    explicit TFini_fee_set(QWidget *parent = nullptr);
};

// "初始费编辑": one initial fee. Adding stays open for the next item after each
// confirmed one; every confirmed item is written at once.
class TFini_fee_add : public TFeeStandardEntry
{
    Q_OBJECT
public:
    explicit TFini_fee_add(QWidget *parent = nullptr);

    QLineEdit *e_name = nullptr;
    QLineEdit *e_price = nullptr;
    QComboBox *cb_state = nullptr;
    QLineEdit *e_remark = nullptr;
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr;
};
