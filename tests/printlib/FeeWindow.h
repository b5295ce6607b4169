#pragma once

#include "PrintTestKit.h"
#include "ReceiptFixture.h"
#include "LayoutStore.h"
#include "PixelsPerMm.h"
#include "RunPrintJob.h"

#include <QWidget>

namespace printtest {

// A small stand-in for the fee payment window: its caption is the module,
// and it hands the print job the two receipt tables, titles in row 0.
class FeeWindow : public QWidget {
public:
    FeeWindow()
    {
        setWindowTitle(QStringLiteral("老人费用交费"));
        items = ardvale::PrintTable::fromRows(QStringLiteral("打印单"), receiptRows());
        info = ardvale::PrintTable::fromRows(
            QStringLiteral("基本信息"),
            {{QStringLiteral("老人姓名"), QStringLiteral("合同号"), QStringLiteral("应收金额"), QStringLiteral("实收金额"),
              QStringLiteral("收款人"), QStringLiteral("大写")},
             {QStringLiteral("张三"), QStringLiteral("HT-01"), QStringLiteral("153"), QStringLiteral("153"),
              QStringLiteral("李四"), QStringLiteral("壹佰伍拾叁元")}});
    }
    void run(ardvale::PrintJobMode mode, const QString &dll = QStringLiteral("qvPrintcrt.dll"))
    {
        ardvale::RunPrintJob(dll, qApp, nullptr, {items, info}, windowTitle(), mode);
    }
    ardvale::PrintTable items;
    ardvale::PrintTable info;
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
