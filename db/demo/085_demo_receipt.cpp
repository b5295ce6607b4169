// Writes the demo home's print layouts into a folder: the receipt, one per
// payment entry, and the resident's payment report ("老人交费统计"), in the
// print library's layout file "qvPrint.mdb" with their defaults in
// "parameter/printcfg.ini". Run at build time into the demo folder, so the
// payment windows and the payment report preview and print real pages on the
// demo's first start.
//
//   demo_receipt <folder>
#include "LayoutStore.h"
#include "PixelsPerMm.h"
#include "ttext.h"
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cmath>
#include <cstdio>

namespace {
using namespace qvprint;
constexpr double kPx = 96.0 / 25.4;

void place(TCustomTool *item, double x, double y, double w, double h)
{
    item->SetBounds(int(std::lround(x * kPx)) - GripMargin, int(std::lround(y * kPx)) - GripMargin,
                    int(std::lround(w * kPx)) + 2 * GripMargin, int(std::lround(h * kPx)) + 2 * GripMargin);
}

TptText *label(QWidget *holder, TPrintScene &layout, const QString &text, double x, double y, double w)
{
    auto *t = new TptText(holder);
    t->SetCaption(text);
    place(t, x, y, w, 7);
    layout.Items.Add(t);
    return t;
}

void field(QWidget *holder, TPrintScene &layout, const QString &name, double x, double y, double w,
           const QString &grid = QStringLiteral("基本信息"))
{
    auto *t = new TptText(holder);
    t->SetTextSource(tsData);
    t->SetGrid(grid);
    t->SetField(name);
    place(t, x, y, w, 7);
    layout.Items.Add(t);
}

void buildReceipt(QWidget *holder, TPrintScene &layout)
{
    layout.LayoutName = QStringLiteral("收据");
    layout.PageWidth = 210;
    layout.PageHeight = 140;
    label(holder, layout, QStringLiteral("养老院收费收据"), 80, 8, 60);
    const QStringList info{QStringLiteral("老人姓名"), QStringLiteral("合同号"), QStringLiteral("应收金额"),
                           QStringLiteral("实收金额"), QStringLiteral("收款人")};
    for (int i = 0; i < info.size(); ++i) {
        const double x = 12 + (i % 3) * 62, y = 20 + (i / 3) * 9;
        label(holder, layout, info.at(i) + QStringLiteral("："), x, y, 22);
        field(holder, layout, info.at(i), x + 22, y, 38);
    }
    label(holder, layout, QStringLiteral("大写："), 12, 38, 22);
    field(holder, layout, QStringLiteral("大写"), 34, 38, 120);

    auto *grid = new TptGrid(holder);
    grid->SetGrid(QStringLiteral("打印单"));
    grid->SetRowCount(9);
    grid->SetColCount(5);
    const QStringList columns{QStringLiteral("序号"), QStringLiteral("交费项目"), QStringLiteral("交费金额"),
                              QStringLiteral("交费状态"), QStringLiteral("备注")};
    const double widths[] = {14, 56, 30, 24, 62};
    for (int i = 0; i < columns.size(); ++i) {
        grid->Column(i).Field = columns.at(i);
        grid->Column(i).Caption = columns.at(i);
        grid->Column(i).Width = widths[i];
    }
    grid->SetShowHead(true);
    place(grid, 12, 48, 186, 80);
    layout.Items.Add(grid);
}
// The payment report: its rows come as they stand in the window (the
// resident, "亲属情况" with the relatives, "交费情况" with the year's payments
// and their total), eight cells a row under the field names 第1列 to 第8列;
// the operator and the day of the report come in "报表信息".
void buildPaymentReport(QWidget *holder, TPrintScene &layout)
{
    layout.LayoutName = QStringLiteral("交费统计");
    layout.PageWidth = 210;
    layout.PageHeight = 297;
    TptText *title = label(holder, layout, QStringLiteral("老人交费统计"), 75, 10, 60);
    TItemFont big = title->Font();
    big.Size = 16;
    big.Bold = true;
    title->SetFont(big);
    place(title, 75, 10, 60, 10);
    const QString info = QStringLiteral("报表信息");
    label(holder, layout, QStringLiteral("操作员："), 12, 24, 20);
    field(holder, layout, QStringLiteral("操作员"), 32, 24, 60, info);
    label(holder, layout, QStringLiteral("操作日期："), 140, 24, 22);
    field(holder, layout, QStringLiteral("操作日期"), 162, 24, 36, info);

    auto *grid = new TptGrid(holder);
    grid->SetGrid(QStringLiteral("老人交费统计"));
    grid->SetShowHead(false);
    // Room for a resident with a few relatives and a year of monthly
    // payments on one page; longer reports run on to further pages.
    grid->SetRowCount(36);
    grid->SetColCount(8);
    // The rows carry texts of several kinds in one column: the widths take
    // the widest of each (a relative's phone number in the third, a work unit
    // or a fee item in the fourth, a remark in the sixth, the ID number last).
    const double widths[] = {22, 20, 22, 34, 16, 28, 16, 32};
    for (int i = 0; i < 8; ++i) {
        grid->Column(i).Field = QStringLiteral("第%1列").arg(i + 1);
        grid->Column(i).Width = widths[i];
    }
    place(grid, 10, 33, 190, 252);
    layout.Items.Add(grid);
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_receipt <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder + QStringLiteral("/parameter"));
    const QStringList modules{QStringLiteral("备用金交费"), QStringLiteral("入住交费"), QStringLiteral("续费管理"),
                              QStringLiteral("阶段性交费"), QStringLiteral("特殊护理交费")};
    try {
        TLayoutStore store(folder);
        store.Open();
        for (const QString &module : modules) {
            QWidget holder;
            TPrintScene layout(module);
            buildReceipt(&holder, layout);
            store.SaveLayout(layout, module, QStringLiteral("收据"), PixelsPerMmAtDpi(96, 96), true);
        }
        {
            QWidget holder;
            const QString module = QStringLiteral("老人交费统计");
            TPrintScene layout(module);
            buildPaymentReport(&holder, layout);
            store.SaveLayout(layout, module, QStringLiteral("交费统计"), PixelsPerMmAtDpi(96, 96), true);
        }
        store.Close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "demo_receipt: %s\n", e.what());
        return 1;
    }
    return 0;
}
