#include "Printing.h"

#include "CvPrinter.h"
#include "PrintError.h"

#include <cstdio>

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace qvprint {

QList<int> PagesToPrint(int from, int to, int pageCount, int pageFilter)
{
    if (from != 0 || to != 0) {
        from = qMax(from, 1);
        to = qMin(to, pageCount);
    } else {
        from = 1;
        to = pageCount;
    }
    QList<int> pages;
    for (int page = from; page <= to; ++page) {
        if (pageFilter == 1 && page % 2 == 0)
            continue;
        if (pageFilter == 2 && page % 2 == 1)
            continue;
        pages << page;
    }
    return pages;
}

void PrintLayoutPages(TPrintScene &layout, const TRenderContext &context, const TPrintSettings &settings,
                      const std::function<void()> &afterPage)
{
    const QList<int> pages = PagesToPrint(settings.FromPage, settings.ToPage, context.PageCount, settings.PageFilter);
    TCvPrinter cv;
    if (!cv.SelectPrinter(settings.PrinterName))
        cv.PrinterIndex(); // the default printer, or the error that there is none
    // A PDF file the user named is written beside its place and moved there
    // once complete, so a failed job leaves an existing file as it was.
    const bool toFile = cv.PrinterName() == TCvPrinter::SaveAsPdfName() && !settings.PdfFile.isEmpty();
    if (toFile && pages.isEmpty())
        return;
    const QString partial = toFile ? settings.PdfFile + QStringLiteral(".part") : QString();
    cv.SetSaveAsPdfFile(partial);
    // The paper is matched among the forms of the printer the job goes to.
    const TPaperFormItem paper = MatchPaper(cv.PaperForms(), layout.PageWidth, layout.PageHeight);
    std::unique_ptr<QPrinter> printer = cv.MakePrinter();
    printer->setFullPage(true);
    printer->setPageSize(paper.PageSize);
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer->setDocName(layout.LayoutName);
    if (!toFile) {
        PrintLayoutPagesOn(*printer, layout, context, pages, settings.ScalePercent, settings.Copies, afterPage);
        return;
    }
    try {
        PrintLayoutPagesOn(*printer, layout, context, pages, settings.ScalePercent, settings.Copies, afterPage);
        printer.reset(); // closes the file
        if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(settings.PdfFile).constData()) != 0)
            throw TPrintError(QStringLiteral("无法写入文件“%1”，打印内容未保存。").arg(settings.PdfFile));
    } catch (...) {
        printer.reset();
        QFile::remove(partial);
        throw;
    }
}

void PrintLayoutPagesOn(QPrinter &printer, TPrintScene &layout, const TRenderContext &context,
                        const QList<int> &pages, int scalePercent, int copies, const std::function<void()> &afterPage)
{
    copies = qBound(1, copies, 1000);
    // A printer that makes copies itself is told how many; for one that does
    // not (a PDF file), the pages are drawn that many times, collated.
    printer.setCopyCount(copies);
    const int passes = printer.supportsMultipleCopies() ? 1 : copies;
    if (pages.isEmpty())
        return;

    QPainter painter;
    if (!painter.begin(&printer))
        throw TPrintError(QStringLiteral("打印机“%1”无法开始打印，打印作业已取消。").arg(printer.printerName()));
    const double tx = printer.logicalDpiX() / 25.4;
    const double ty = printer.logicalDpiY() / 25.4;
    const QRect pageRect(0, 0, printer.width(), printer.height());
    const double zoom = scalePercent / 100.0;
    bool first = true;
    int current = 0;
    try {
        for (int pass = 0; pass < passes; ++pass) {
            for (int page : pages) {
                current = page;
                if (!first && !printer.newPage())
                    throw TPrintError(QString());
                first = false;
                SetPageCounters(layout, page);
                RenderPage(layout, painter, tx, ty, zoom, page, pageRect, context);
                if (printer.printerState() == QPrinter::Error || !painter.isActive())
                    throw TPrintError(QString());
                if (afterPage)
                    afterPage();
            }
        }
    } catch (const std::exception &) {
        printer.abort();
        painter.end();
        throw TPrintError(QStringLiteral("第%1页打印失败，打印作业已取消。").arg(current));
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw TPrintError(QStringLiteral("打印作业未能完成，打印机“%1”报告了错误。").arg(printer.printerName()));
}

} // namespace qvprint
