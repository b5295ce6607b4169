#pragma once
// Prints a list grid, or previews it, with Qt Print Support: the title, the
// visible columns' titles on every page, all rows, the footer row at the end,
// and the page number. Sizes are in millimetres.
#include <QString>
#include <functional>

class ListGrid;
class QPrinter;
class QWidget;

namespace GridPrinter {
// Draws the grid onto the printer's pages (what both print and preview show).
void render(const ListGrid &grid, const QString &title, QPrinter &printer);
// "打印": at once on the default printer (a message when there is none).
void print(const ListGrid &grid, const QString &title, QWidget *parent = nullptr);
// "预览": the print preview window, modal.
void preview(const ListGrid &grid, const QString &title, QWidget *parent = nullptr);
// The same printer and preview for a page a window draws itself (a report
// laid out by its own rules): `draw` paints the pages onto the printer. The
// title names the print job, and the preview window.
using PageDraw = std::function<void(QPrinter &printer)>;
void printDrawn(const PageDraw &draw, const QString &title, QWidget *parent = nullptr);
void previewDrawn(const PageDraw &draw, const QString &title, QWidget *parent = nullptr);
// Sends "打印" into a PDF file instead of the default printer (tests; empty: off).
void setPdfOutput(const QString &path);
}
