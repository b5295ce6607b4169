#pragma once

#include "PrintTestKit.h"
#include "ReceiptFixture.h"
#include "LayoutStore.h"
#include "PixelsPerMm.h"
#include "RunPrintJob.h"

#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace printtest {

// A small stand-in for the fee payment window: its caption is the module,
// and it holds the two receipt grids, titles in row 0, named by tool tip.
class FeeWindow : public QWidget {
public:
    FeeWindow()
    {
        setWindowTitle(QStringLiteral("老人费用交费"));
        auto *l = new QVBoxLayout(this);
        items = grid(QStringLiteral("打印单"), receiptRows());
        info = grid(QStringLiteral("基本信息"),
                    {{QStringLiteral("老人姓名"), QStringLiteral("合同号"), QStringLiteral("应收金额"),
                      QStringLiteral("实收金额"), QStringLiteral("收款人"), QStringLiteral("大写")},
                     {QStringLiteral("张三"), QStringLiteral("HT-01"), QStringLiteral("153"), QStringLiteral("153"),
                      QStringLiteral("李四"), QStringLiteral("壹佰伍拾叁元")}});
        l->addWidget(items);
        l->addWidget(info);
    }
    std::array<const QTableWidget *, 7> grids() const { return {items, info, nullptr, nullptr, nullptr, nullptr, nullptr}; }
    void run(int mode, const QString &dll = QStringLiteral("qvPrintcrt.dll"))
    {
        ardvale::RunPrintJob(dll, qApp, nullptr, grids(), windowTitle(), mode);
    }
    QTableWidget *items = nullptr;
    QTableWidget *info = nullptr;

private:
    QTableWidget *grid(const QString &name, const QList<QStringList> &rows)
    {
        auto *g = new QTableWidget(int(rows.size()), int(rows.first().size()), this);
        g->setToolTip(name);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c)
                g->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
        }
        return g;
    }
};

// The default receipt layout of the fee window's module, with the
// resident's name from the second grid, stored in the folder.
inline void storeFeeReceipt(const QString &folder)
{
    qvprint::TLayoutStore store(folder);
    store.Open();
    ReceiptFixture f;
    auto *name = new qvprint::TptText(&f.holder);
    name->SetTextSource(qvprint::tsData);
    name->SetGrid(QStringLiteral("基本信息"));
    name->SetField(QStringLiteral("老人姓名"));
    placeMm(name, 100, 10, 50, 10);
    f.layout.Items.Add(name);
    store.SaveLayout(f.layout, QStringLiteral("老人费用交费"), QStringLiteral("收据"), qvprint::PixelsPerMmAtDpi(96, 96),
                     true);
}

} // namespace printtest
