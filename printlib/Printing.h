#pragma once

#include "PageRender.h"

#include <QList>
#include <QString>

#include <functional>

class QPrinter;

namespace qvprint {

// What the print dialog hands to the printing: pages from .. to (0 and 0
// mean all), the printer (empty: the current one), the scale in percent,
// the page filter (0 all, 1 odd, 2 even) and the number of copies.
struct TPrintSettings {
    int FromPage = 0;
    int ToPage = 0;
    QString PrinterName;
    int ScalePercent = 100;
    int PageFilter = 0;
    int Copies = 1;
    // Where a job on the "save as PDF" entry goes (no printer installed).
    QString PdfFile;
};

// The pages printed for a range and filter, in order.
QList<int> PagesToPrint(int from, int to, int pageCount, int pageFilter);

// Prints the layout's pages on the chosen printer, the paper matched among
// that printer's forms to the layout's page size. afterPage runs after each
// page. Fails with TPrintError, having ended the document, when no printer
// can be chosen or a page cannot be output.
void PrintLayoutPages(TPrintScene &layout, const TRenderContext &context, const TPrintSettings &settings,
                      const std::function<void()> &afterPage = {});

// Prints the pages onto a printer the caller has set up.
void PrintLayoutPagesOn(QPrinter &printer, TPrintScene &layout, const TRenderContext &context,
                        const QList<int> &pages, int scalePercent, int copies,
                        const std::function<void()> &afterPage = {});

} // namespace qvprint
