#pragma once
// "退住老人列表": every former resident (moved out, transferred or deceased)
// with the last bed they had. A double-click opens the resident's
// settlements. Former residents whose bed no longer exists are not listed.
#include "ui/ListWindow.h"

class QLineEdit;
class QPushButton;

class TFelder_backlist : public TListWindow
{
    Q_OBJECT
public:
    explicit TFelder_backlist(QWidget *parent = nullptr);
    static QString baseStatement();

    DateRangeBox *ComboBox1 = nullptr; // "退住日期"
    QLineEdit *Edit1 = nullptr;        // "老人姓名"
    QPushButton *btnQuery = nullptr;   // "查询"

public slots:
    void search();                     // "查询"
    void viewRecord(int row) override; // double-click: the resident's settlements
};
