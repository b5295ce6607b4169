#pragma once
// The stock on hand and the store reports: the stock list, and the receipt,
// issue and stock reports by month or ISO week of the year. Read only.
#include "StoreParts.h"
#include <QWidget>

class DateRangeBox;
class ListGrid;
class PeriodChooser;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "库存管理": every stock row, searched by receipt date, category and name.
class TFstock : public TStoreList
{
    Q_OBJECT
public:
    explicit TFstock(QWidget *parent = nullptr);
    static QString baseStatement();
};

// What the three reports share: the period chooser with 统计, 预览, 打印,
// 导出 and 退出 above a white panel with the title, the subtitle, a row of
// figures and the grid.
class TStoreReport : public QWidget
{
    Q_OBJECT
public:
    PeriodChooser *period = nullptr;
    QPushButton *sb_count = nullptr;
    QPushButton *sb_preview = nullptr;
    QPushButton *sb_print = nullptr;
    QPushButton *sb_export = nullptr;
    QPushButton *sb_exit = nullptr;
    QLabel *l_title = nullptr;
    QLabel *l_subtitle = nullptr;
    QLabel *l_from = nullptr; // after "时间:"
    QLabel *l_to = nullptr;   // after "到"
    ListGrid *grid = nullptr;

    // The figure after a caption ("入库次数:" gives "2次"); empty when there is none.
    QString figure(const QString &caption) const;

public slots:
    // 统计: the figures and the grid for the pickers' range.
    virtual void compute() = 0;
    void preview();
    void print();
    void exportGrid();

protected:
    TStoreReport(const QString &caption, const QString &title, const QStringList &figureCaptions, QWidget *parent);
    void setFigure(const QString &caption, const QString &text);
    void showEvent(QShowEvent *e) override;

private:
    QString m_title;
    QList<QPair<QString, QLabel *>> m_figures;
    bool m_shown = false;
};

// "入库报表": the lines received in the period.
class TFreport_inware : public TStoreReport
{
    Q_OBJECT
public:
    explicit TFreport_inware(QWidget *parent = nullptr);
    void compute() override;
};

// "出库报表": the lines issued in the period.
class TFreport_outware : public TStoreReport
{
    Q_OBJECT
public:
    explicit TFreport_outware(QWidget *parent = nullptr);
    void compute() override;
};

// "库存报表": the whole stock on hand; no period.
class TFreport_stock : public TStoreReport
{
    Q_OBJECT
public:
    explicit TFreport_stock(QWidget *parent = nullptr);
    void compute() override;
};
