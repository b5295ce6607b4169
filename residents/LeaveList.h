#pragma once
// "老人请假外出": every leave of absence, those still away shaded. From here
// a leave is entered, edited, looked at, returned ("销假"), deleted, and its
// food fee refunded ("退费") once it is back and long enough. The leaves of a
// resident whose bed no longer exists are not listed.
#include "ui/ListWindow.h"
#include <functional>

class QComboBox;
class TFelderleave_add;
class QLineEdit;
class QPushButton;

class TFelder_leave : public TListWindow
{
    Q_OBJECT
public:
    explicit TFelder_leave(QWidget *parent = nullptr);
    static QString baseStatement();

    QLineEdit *Edit1 = nullptr;        // "老人姓名"
    DateRangeBox *ComboBox1 = nullptr; // "请假日期范围"
    QComboBox *ComboBox2 = nullptr;    // "状态": 请假, 已销假
    QPushButton *btnQuery = nullptr;   // "查询"
    QAction *menuAction(const QString &caption) const;

public slots:
    void search();                     // "查询"
    void addRecord() override;         // "请假"
    void modifyRecord() override;      // "修改"
    void viewRecord(int row) override; // double-click: the leave, to look at
    void returnLeave();                // "销假"
    void refund();                     // "退费" / "退伙食费"

private:
    // Opens the entry dialog on a leave in the way given, modal.
    void openOnLeave(qint64 id, const std::function<bool(TFelderleave_add &)> &open);
};
