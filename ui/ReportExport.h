#pragma once
// A report's table to the file a home asks for: an .xlsx workbook, an .odt
// text document or a .csv text in UTF-8 with a byte-order mark (so that
// spreadsheet programs read the Chinese texts right). Every format is written
// under a temporary name beside the target and put in its place only when
// complete: a failed export leaves an earlier file whole.
#include "ui/GridExport.h"
#include <optional>

class QWidget;

namespace ReportExport {

enum class Format { Xlsx, Odt, Csv };

// The format a file name asks for by its suffix (case ignored); none for another suffix.
std::optional<Format> formatOf(const QString &path);

// The file type filter of the save dialog: the three formats, .xlsx first.
QString dialogFilter();

// Writes the sheet: its title row, its column titles ("group|name" as two
// title rows), its rows and its footer rows. Throws ExportError with the
// reason when the file could not be written.
void write(const QString &path, const GridSheet &sheet, Format format);

// The "导出" of a report: asks for the file (proposing defaultStem.xlsx), asks
// before a file in use or an existing file is replaced, writes it and reports
// a failure in a box. Returns the path written; empty when the user cancelled
// or the file could not be written, so a caller logs an export only when a
// file exists.
QString exportSheet(const GridSheet &sheet, const QString &defaultStem, QWidget *parent = nullptr);

} // namespace ReportExport
