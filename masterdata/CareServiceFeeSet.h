#pragma once
#include "FeeStandardList.h"
#include "ui/EntryDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "特殊护理收费设定": the prices of the special care services.
class Tfspecific_fee_set : public TFeeStandardList
{
    Q_OBJECT
public:
    explicit Tfspecific_fee_set(QWidget *parent = nullptr);
};

// "添加特殊护理收费标准" (adding) or "修改特殊护理收费设定" (editing): one price.
// A new price carries the logged-in operator.
class TFaddspecific_fee : public TFeeStandardEntry
{
    Q_OBJECT
public:
    explicit TFaddspecific_fee(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;     // 项目
    QLineEdit *Edit2 = nullptr;     // 金额
    QPlainTextEdit *Memo1 = nullptr; // 备注
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr;

protected:
    void modeChanged() override;
    void showEvent(QShowEvent *e) override;
};
