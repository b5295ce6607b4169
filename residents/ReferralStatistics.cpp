/*
 * Shows how many residents came through each channel, as a pie and as a bar chart, and saves both
 * as bitmaps. One list of counts feeds both charts: the constructor draws it for all dates, the
 * count button for the chosen range, and each drawing empties the series and the category axis
 * before filling them. Export renders the two chart views into images, so it saves what was last
 * drawn and not a new count.
 */
#include "ReferralStatistics.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/FileDialogs.h"
#include "ui/PageClose.h"
#include "ui/SearchPanel.h"
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
// Below this a view has not been laid out yet; the chart is drawn at a usual size instead.
const QSize kSmallest(200, 150);
const QSize kUsual(800, 400);
} // namespace

TFelder_introduce::TFelder_introduce(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("老人数量渠道统计"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期范围"), this));
    range = new DateRangeBox(DateRangeBox::All, QStringLiteral("全部"), false, this);
    range->toLabel()->setText(QStringLiteral("至"));
    top->addWidget(range);
    bt_count = new QPushButton(QStringLiteral("统计"), this);
    bt_export = new QPushButton(QStringLiteral("导出"), this);
    bt_exit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton *b : {bt_count, bt_export, bt_exit}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch(1);
    lay->addLayout(top);

    auto *pieChart = new QChart;
    pieChart->setTitle(QStringLiteral("老人数量渠道统计--饼图"));
    pie = new QPieSeries(pieChart);
    pie->setName(QStringLiteral("老人数量渠道统计"));
    pieChart->addSeries(pie);
    pieChart->legend()->setAlignment(Qt::AlignRight);
    pieView = new QChartView(pieChart, this);
    pieView->setRenderHint(QPainter::Antialiasing);
    pieView->setMinimumHeight(220);

    auto *barChart = new QChart;
    barChart->setTitle(QStringLiteral("老人数量渠道统计--柱状图"));
    barChart->setBackgroundBrush(Qt::white);
    bars = new QStackedBarSeries(barChart);
    barChart->addSeries(bars);
    m_axisX = new QBarCategoryAxis(barChart);
    m_axisY = new QValueAxis(barChart);
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    barChart->addAxis(m_axisX, Qt::AlignBottom);
    barChart->addAxis(m_axisY, Qt::AlignLeft);
    // A series can be attached to an axis only when both already belong to the chart, so this
    // follows addSeries and addAxis.
    bars->attachAxis(m_axisX);
    bars->attachAxis(m_axisY);
    barChart->legend()->setVisible(false);
    barView = new QChartView(barChart, this);
    barView->setRenderHint(QPainter::Antialiasing);
    barView->setMinimumHeight(220);
    lay->addWidget(pieView, 1);
    lay->addWidget(barView, 1);

    connect(bt_count, &QPushButton::clicked, this, &TFelder_introduce::count);
    connect(bt_export, &QPushButton::clicked, this, &TFelder_introduce::exportCharts);
    connect(bt_exit, &QPushButton::clicked, this, [this] { closeTabPage(this); });
    draw(ReferralReads::counts());
}

void TFelder_introduce::count()
{
    // An unrestricted range takes the call without dates instead of passing bounds.
    if (range->unrestricted())
        draw(ReferralReads::counts());
    else
        draw(ReferralReads::counts(range->from(), range->to()));
}

void TFelder_introduce::draw(const QList<ReferralReads::Count> &counts)
{
    m_counts = counts;
    // Without emptying first, a second count would add its slices, bars and categories to the old
    // ones.
    pie->clear();
    bars->clear();
    m_axisX->clear();
    qint64 total = 0;
    for (const ReferralReads::Count &c : counts)
        total += c.residents;
    QStringList categories;
    for (int k = 0; k < counts.size(); ++k) {
        const ReferralReads::Count &c = counts.at(k);
        QPieSlice *slice = pie->append(QStringLiteral("%1 %2").arg(c.channel).arg(c.residents), double(c.residents));
        slice->setLabelVisible(true);
        // One bar per channel, each in a colour of its own: a set of its own
        // that is empty at every other channel.
        auto *set = new QBarSet(c.channel);
        // Set k has its value at position k and 0 elsewhere. For counts 5 and 3 the sets are 5, 0
        // and 0, 3; stacked, the zeros add no height, so each channel stands as one bar.
        for (int i = 0; i < counts.size(); ++i)
            *set << (i == k ? double(c.residents) : 0.0);
        bars->append(set);
        // 3 residents of 12 give 25.0%; a total of 0 gives 0.0% for every channel instead of a
        // division by zero.
        const double percent = total > 0 ? 100.0 * double(c.residents) / double(total) : 0.0;
        // The bar's mark: its channel and its share of all residents counted.
        categories << QStringLiteral("%1 %2%").arg(c.channel, QString::number(percent, 'f', 1));
    }
    m_axisX->append(categories);
    qint64 most = 0;
    for (const ReferralReads::Count &c : counts)
        most = std::max(most, c.residents);
    // With no residents the axis still runs to at least 1, since a range from 0 to 0 has no height
    // to draw in.
    m_axisY->setRange(0, double(std::max<qint64>(most, 1)));
    m_axisY->applyNiceNumbers();
}

QImage TFelder_introduce::chartImage(QChartView *view)
{
    QSize size = view->size();
    if (size.width() < kSmallest.width() || size.height() < kSmallest.height()) {
        size = kUsual;
        view->resize(size);
    }
    // The chart takes the image's size, so the render below copies it one to one without
    // stretching.
    view->chart()->resize(size);
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    view->scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(size)), view->chart()->geometry());
    return img;
}

bool TFelder_introduce::saveChart(QChartView *view, const QString &proposed)
{
    const QString path = FileDialogs::saveFile(this, QStringLiteral("保存"), proposed, QStringLiteral("位图 (*.bmp)"));
    // Cancelling ends quietly with false, so false alone does not mean an error.
    if (path.isEmpty())
        return false;
    const QImage img = chartImage(view);
    // Written under a temporary name and put in place only when complete.
    QSaveFile file(path);
    // The steps run in order and stop at the first failure; without a commit the temporary file is
    // dropped and an earlier file at that path stays as it was.
    if (file.open(QIODevice::WriteOnly) && img.save(&file, "BMP") && file.commit())
        return true;
    Msg::warn(QStringLiteral("图表未能保存到“%1”：%2").arg(path, file.errorString()), this);
    return false;
}

void TFelder_introduce::exportCharts()
{
    saveChart(pieView, QStringLiteral("老人数量统计饼图.bmp"));
    // The bar chart is offered whatever became of the pie.
    if (saveChart(barView, QStringLiteral("老人数量统计柱状图.bmp")))
        Msg::info(QStringLiteral("导出成功"), this);
}
