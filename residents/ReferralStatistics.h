#pragma once
// "老人数量渠道统计": the residents by the channel through which they came,
// for every resident or those admitted within a range, drawn as a pie and as
// bars; each chart can be saved as a bitmap.
#include "StatisticsStore.h"
#include <QWidget>

class DateRangeBox;
class QChart;
class QChartView;
class QPieSeries;
class QPushButton;
class QStackedBarSeries;
class QBarCategoryAxis;
class QValueAxis;

class TFelder_introduce : public QWidget
{
    Q_OBJECT
public:
    explicit TFelder_introduce(QWidget *parent = nullptr);

    DateRangeBox *range = nullptr; // "日期范围", starting at "全部"
    QPushButton *bt_count = nullptr;
    QPushButton *bt_export = nullptr;
    QPushButton *bt_exit = nullptr;
    QChartView *pieView = nullptr;
    QChartView *barView = nullptr;
    QPieSeries *pie = nullptr;
    QStackedBarSeries *bars = nullptr;

    // The counts the charts show, in their order.
    const QList<ReferralReads::Count> &counts() const { return m_counts; }
    // The chart as it is saved: drawn at its view's size on white.
    static QImage chartImage(QChartView *view);

public slots:
    void count();      // "统计"
    void exportCharts(); // "导出"

private:
    void draw(const QList<ReferralReads::Count> &counts);
    // Saves a chart under a name the operator chooses; true when a file was written.
    bool saveChart(QChartView *view, const QString &proposed);
    QList<ReferralReads::Count> m_counts;
    QBarCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
};
