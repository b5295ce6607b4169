/*
 * Turns a GridSheet into a file, from the save dialog to the finished export. exportSheet settles
 * the path, the format and the operator's consent, then write checks the target and hands over to
 * GridExport for workbooks or to a writer here for the other two. Both writers here emit the
 * title, the column titles, the body read through CellTexts and the footers, in that order.
 * Failures travel up as ExportError, which exportSheet turns into a message box and an empty
 * result.
 */
#include "ReportExport.h"
#include "core/Messages.h"
#include "ui/FileDialogs.h"
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <cmath>

namespace ReportExport {

namespace {

QString numberText(double v)
{
    // The finite test comes first and the bound keeps the value well inside qint64, because
    // casting NaN, infinity or an oversized double is undefined. So 12.0 gives 12 and 1e15 gives
    // 1e+15; fifteen digits also hide binary noise, turning 0.30000000000000004 into 0.3.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

// Every cell of a sheet as text, whichever way the sheet hands its cells over.
class CellTexts
{
public:
    explicit CellTexts(const GridSheet &sheet) : m_sheet(sheet), m_row(size_t(sheet.titles.size())) {}

    QStringList row(int r)
    {
        // The number of titles fixes the width of each body row; a source is never asked for a
        // column without a title.
        const int n = int(m_sheet.titles.size());
        QStringList out;
        out.reserve(n);
        if (m_sheet.rowInto) {
            // The same buffer serves each row and is not cleared in between, so rowInto has to set
            // its empty cells too, or the previous row's values would show there.
            m_sheet.rowInto(r, m_row.data());
            for (int c = 0; c < n; ++c)
                out << text(m_row[size_t(c)]);
        } else {
            for (int c = 0; c < n; ++c) {
                if (m_sheet.cellInto) {
                    // A new cell each time, so nothing carries over from the column before.
                    ExportCell cell;
                    m_sheet.cellInto(r, c, cell);
                    out << text(cell);
                } else {
                    out << variantText(m_sheet.cell(r, c));
                }
            }
        }
        return out;
    }

private:
    static QString text(const ExportCell &c)
    {
        switch (c.kind) {
        case ExportCell::Empty: return {};
        case ExportCell::Number: return numberText(c.number);
        case ExportCell::Utf8: return QString::fromUtf8(c.utf8, c.size);
        case ExportCell::Text: return c.text;
        }
        return {};
    }
    static QString variantText(const QVariant &v)
    {
        if (!v.isValid() || v.isNull())
            return {};
        switch (v.typeId()) {
        // Floating values take the same route as ExportCell numbers, so a sheet reads alike
        // whichever callback supplies it.
        case QMetaType::Double:
        case QMetaType::Float: return numberText(v.toDouble());
        default: return v.toString();
        }
    }

    // Held by reference: the sheet must outlive this reader.
    const GridSheet &m_sheet;
    std::vector<ExportCell> m_row;
};

// The column titles as rows: one row, or two where a title names its group.
QList<QStringList> titleRows(const QStringList &titles)
{
    bool grouped = false;
    for (const QString &t : titles)
        grouped = grouped || t.contains(QLatin1Char('|'));
    if (!grouped)
        return {titles};
    QStringList groups, names;
    for (const QString &t : titles) {
        // Only the first bar splits. Titles No and Cost|Net become the rows No, Cost and (empty),
        // Net; a title without a bar stays in the upper row, and both rows keep the full column
        // count.
        const qsizetype bar = t.indexOf(QLatin1Char('|'));
        groups << (bar < 0 ? t : t.left(bar));
        names << (bar < 0 ? QString() : t.mid(bar + 1));
    }
    return {groups, names};
}

QString csvField(const QString &text)
{
    // Only a comma, a quote or a line break calls for quoting. Inner quotes are doubled before the
    // outer pair is added, so a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("导出失败：无法写入 %1（%2）").arg(path, reason);
}

void checkTarget(const QString &path)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw ExportError(QStringLiteral("导出失败：文件夹不存在 %1").arg(target.absolutePath()));
    if (target.isDir())
        throw ExportError(QStringLiteral("导出失败：%1 是一个文件夹").arg(path));
}

void commit(QSaveFile &file, const QString &path)
{
    // This is the step that replaces the target. A QSaveFile destroyed without it discards its
    // temporary file, so each check that may throw has to come before it.
    if (!file.commit())
        throw ExportError(failure(path, file.errorString()));
}

void writeCsv(const QString &path, const GridSheet &sheet)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(failure(path, file.errorString()));
    QByteArray out("\xEF\xBB\xBF");
    auto line = [&](const QStringList &cells) {
        QStringList fields;
        fields.reserve(cells.size());
        for (const QString &c : cells)
            fields << csvField(c);
        out += fields.join(QLatin1Char(',')).toUtf8();
        out += "\r\n";
        // Lines gather in memory and go out once they pass 1 MiB, so a long sheet never sits in
        // memory whole. A failed write here is remembered by QSaveFile and makes commit() fail.
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    };
    if (!sheet.titleRow.isEmpty())
        line({sheet.titleRow});
    for (const QStringList &t : titleRows(sheet.titles))
        line(t);
    CellTexts cells(sheet);
    for (int r = 0; r < sheet.rowCount; ++r) {
        line(cells.row(r));
        // Progress counts finished body rows, from 1 to rowCount; titles and footers are not
        // included.
        if (sheet.progress)
            sheet.progress(r + 1);
    }
    for (const QStringList &f : sheet.footers)
        line(f);
    // Writes what is left since the last flush. That may be nothing, and then both sides are 0.
    if (file.write(out) != out.size())
        throw ExportError(failure(path, file.errorString()));
    commit(file, path);
}

void writeOdt(const QString &path, const GridSheet &sheet)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    if (!sheet.titleRow.isEmpty()) {
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextCharFormat big;
        big.setFontPointSize(14);
        big.setFontWeight(QFont::Bold);
        cursor.setBlockFormat(centred);
        cursor.insertText(sheet.titleRow, big);
        // The default formats are passed explicitly because a new block would otherwise inherit
        // the heading's centring and bold type.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    const QList<QStringList> titles = titleRows(sheet.titles);
    // insertTable makes no table for zero columns, so a sheet without titles still gets one.
    const int columns = std::max(1, int(sheet.titles.size()));
    const int rows = int(titles.size()) + sheet.rowCount + int(sheet.footers.size());
    QTextTableFormat tableFormat;
    tableFormat.setBorder(0.5);
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    tableFormat.setHeaderRowCount(int(titles.size()));
    QTextTable *table = cursor.insertTable(std::max(1, rows), columns, tableFormat);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Shared by the fill calls below: each call uses up one table row, even for an empty list. Two
    // title rows, 40 body rows and one footer must add up to the 43 rows asked for above.
    int r = 0;
    auto fill = [&](const QStringList &cells, const QTextCharFormat &format) {
        // A short list leaves the rest of its row blank; cells beyond the last column are dropped,
        // whereas writeCsv writes a long footer whole.
        for (int c = 0; c < columns && c < cells.size(); ++c)
            if (!cells.at(c).isEmpty()) {
                // A line break, not a new paragraph: the document writer puts
                // each paragraph of a cell into a cell of its own.
                QString text = cells.at(c);
                // The pair is replaced first; the other way round, each CRLF would leave a stray
                // carriage return in the cell.
                text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
                text.replace(QLatin1Char('\n'), QChar::LineSeparator);
                table->cellAt(r, c).firstCursorPosition().insertText(text, format);
            }
        ++r;
    };
    for (const QStringList &t : titles)
        fill(t, bold);
    CellTexts cells(sheet);
    for (int i = 0; i < sheet.rowCount; ++i) {
        fill(cells.row(i), QTextCharFormat());
        if (sheet.progress)
            sheet.progress(i + 1);
    }
    for (const QStringList &f : sheet.footers)
        fill(f, bold);

    // The document's zip writer closes its device when done, which a save file
    // must not be: the document goes to memory first.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&doc))
        throw ExportError(failure(path, QStringLiteral("文档无法生成")));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.data().size())
        throw ExportError(failure(path, file.errorString()));
    commit(file, path);
}

} // namespace

std::optional<Format> formatOf(const QString &path)
{
    // Only the part after the last dot counts: may.2024.CSV is a CSV file, and a name without a
    // dot has no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (suffix == QLatin1String("odt"))
        return Format::Odt;
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    return std::nullopt;
}

QString dialogFilter()
{
    return QStringLiteral("Excel文件 (*.xlsx);;OpenDocument文本 (*.odt);;CSV文件 (*.csv)");
}

void write(const QString &path, const GridSheet &sheet, Format format)
{
    checkTarget(path);
    switch (format) {
    case Format::Xlsx: GridExport::writeXlsx(path, sheet); return;
    case Format::Odt: writeOdt(path, sheet); return;
    case Format::Csv: writeCsv(path, sheet); return;
    }
}

QString exportSheet(const GridSheet &sheet, const QString &defaultStem, QWidget *parent)
{
    QString path = FileDialogs::saveFile(parent, QStringLiteral("导出"), defaultStem + QStringLiteral(".xlsx"),
                                         dialogFilter(), false);
    if (path.isEmpty())
        return {};
    std::optional<Format> format = formatOf(path);
    // Settled before the questions below, so that they concern the file really written: may.txt
    // becomes may.txt.xlsx.
    if (!format) {
        // A name without one of the three suffixes becomes a workbook.
        path += QStringLiteral(".xlsx");
        format = Format::Xlsx;
    }
    // OK tests the file again, so the loop ends only when the file is free or the operator
    // cancels.
    while (GridExport::fileInUse(path)) {
        const auto answer = Msg::show({QMessageBox::Warning, QStringLiteral("注意"),
                                       QStringLiteral("目标文件使用中，请退出目标文件后点击确定继续！"),
                                       QMessageBox::Ok | QMessageBox::Cancel},
                                      parent);
        if (answer != QMessageBox::Ok)
            return {};
    }
    if (!GridExport::confirmReplace(path, parent))
        return {};
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        write(path, sheet, *format);
        QApplication::restoreOverrideCursor();
    } catch (const ExportError &e) {
        // Override cursors stack, so this takes off the one set above, before the box opens and
        // waits for an answer.
        QApplication::restoreOverrideCursor();
        Msg::show({QMessageBox::Warning, QStringLiteral("提示"), e.text(), QMessageBox::Ok}, parent);
        return {};
    }
    return path;
}

} // namespace ReportExport
