#pragma once
// "财物出纳报表": the cashier journal's entries of a month or an ISO week, with
// the current balances (tab page "出纳报表").
#include "ui/ListWindow.h"

class PeriodChooser;
class QLabel;
class QPushButton;

class TFreport_cashier : public TListWindow
{
    Q_OBJECT
public:
    explicit TFreport_cashier(QWidget *parent = nullptr);

    PeriodChooser *period = nullptr; // 年, 周期, the periods, 日期范围
    QPushButton *sb_count = nullptr;   // 统计
    QPushButton *sb_preview = nullptr; // 预览
    QPushButton *sb_exit = nullptr;    // 退出
    QPushButton *sb_export = nullptr;  // 导出
    QPushButton *sb_print = nullptr;   // 打印
    QLabel *l_title = nullptr;    // 财物出纳统计
    QLabel *l_subtitle = nullptr; // 2011年3月
    QLabel *l_from = nullptr;
    QLabel *l_to = nullptr;
    QLabel *l_entries = nullptr;  // 记帐次数
    QLabel *l_cash = nullptr;     // 现金余额
    QLabel *l_bank = nullptr;     // 银行余额

public slots:
    // "统计": the balances, the range and the entries of the range.
    void count();
    void exportReport();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_prepared = false;
};
