#pragma once
// Grids to .xlsx workbooks (libxlsxwriter). One writer serves every list
// window's "导出" and the titled export of TDBGridEhToExcel. A workbook is
// written under a temporary name in the target folder and renamed into place
// only when complete, so a failed export never harms the file it was to replace.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

class ListGrid;

class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// One cell on its way to the workbook without a QVariant: a number, UTF-8
// bytes that stay valid until the next cell is asked for (NUL-terminated), or
// a text. An empty text is written as an empty cell.
struct ExportCell
{
    enum Kind { Empty, Number, Utf8, Text };
    Kind kind = Empty;
    double number = 0;
    const char *utf8 = nullptr;
    qsizetype size = 0;
    QString text;
};

// What a sheet holds: column titles ("group|name" for two levels), typed cells
// (numbers as numbers, texts as texts, invalid as empty) and footer rows.
// A text longer than a cell holds (32,767 characters) is cut and ends in "…".
struct GridSheet
{
    QString titleRow;  // row 1 across all columns when not empty
    QString sheetName; // made valid for Excel (31 characters, no []:*?/\)
    QStringList titles;
    int rowCount = 0;
    std::function<QVariant(int row, int column)> cell;
    // Quicker ways to the same cells, used instead of `cell` when set: one
    // cell, or a whole row at once (out holds one cell per title).
    std::function<void(int row, int column, ExportCell &out)> cellInto;
    std::function<void(int row, ExportCell *out)> rowInto;
    QList<QStringList> footers;
    std::function<void(int rowsDone)> progress;
    // Columns of amounts and counts (true at their index): a text there that
    // is a plain decimal number, as money is stored and footers are shown,
    // goes into the workbook as a number, so a spreadsheet can sum it.
    QList<bool> numeric;
};

namespace GridExport {
// The sheet of a list grid: its visible columns, all rows, its footer row.
GridSheet fromGrid(const ListGrid &grid);
// Writes the workbook row by row in constant memory (libxlsxwriter's
// constant-memory mode); throws ExportError naming the cell that could not be
// written, and leaves any old file as it was.
void writeXlsx(const QString &path, const GridSheet &sheet);
// A sheet name Excel accepts.
QString validSheetName(const QString &name);
// Excel's limit on the characters of one cell.
constexpr int kCellCharacters = 32767;
// A text cut to what a cell holds, its end marked with "…"; shorter texts as they are.
QString fitCell(const QString &text);
// A file name with its stem kept and ".xlsx" for its suffix.
QString xlsxName(const QString &name);
// True while a program (an office suite's lock file, or no write access) holds the file.
bool fileInUse(const QString &path);
// Asks before an existing file is replaced ("是否覆盖？", No by default); true to go on.
bool confirmReplace(const QString &path, QWidget *parent = nullptr);
// The save dialog of a list window's "导出"; false when cancelled.
bool exportGrid(const ListGrid &grid, const QString &defaultStem, QWidget *parent = nullptr);
}

// The titled export of a grid: title row, column titles in one or two levels,
// all rows and the footer row, with a progress window, after asking about a
// file in use and about overwriting.
class TDBGridEhToExcel
{
public:
    QPointer<ListGrid> DBGridEh;
    QString TitleName;
    bool ShowProgress = true;

    // True when the workbook was written (false: cancelled, or the grid has no rows read).
    bool ExportToExcel();
};
