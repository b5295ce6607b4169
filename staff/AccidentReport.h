#pragma once
// "事故报表" (tab 事故统计): the accidents registered in a month or an ISO
// week, two rows each: where, when, what kind, who was responsible and the
// resident, then the cause. The cells can be corrected on screen before a
// preview, a print or an export; corrections are never stored.
#include <QWidget>

class LineGrid;
class PeriodChooser;
class QLabel;
class QPrinter;
class QPushButton;
class QShowEvent;

class TFaccident : public QWidget
{
    Q_OBJECT
public:
    explicit TFaccident(QWidget *parent = nullptr);

    // The grid's columns, and the cells that hold labels (drawn on the button face).
    static constexpr int Columns = 15;
    static bool isLabelCell(int row, int column);

    QLabel *l_title = nullptr;    // 事故统计
    QLabel *l_subtitle = nullptr; // the period, "2026年12月"
    PeriodChooser *period = nullptr;
    QPushButton *sb_count = nullptr;   // 统计
    QPushButton *sb_preview = nullptr; // 预览
    QPushButton *sb_print = nullptr;   // 打印
    QPushButton *sb_export = nullptr;  // 导出
    QPushButton *sb_close = nullptr;   // 退出
    LineGrid *grid = nullptr;

public slots:
    // 统计: the accidents registered between the two pickers' days.
    void compute();
    void preview();
    void print();
    // Asks for the file and writes .xlsx, .odt or .csv; true when a file was written.
    bool exportReport();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void draw(QPrinter &printer) const;
    QString subtitle() const;
};
