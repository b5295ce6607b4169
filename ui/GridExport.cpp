#include "GridExport.h"
#include "core/Clock.h"
#include "ui/FileDialogs.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/ListGrid.h"
#include <QApplication>
#include <cstdlib>
#include <string>
#include <string_view>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <utility>
#include <vector>
#include <xlsxwriter.h>

namespace {

// A libxlsxwriter call that failed ends the export with the library's reason.
void check(lxw_error err, const QString &where)
{
    if (err != LXW_NO_ERROR)
        throw ExportError(QStringLiteral("导出失败（%1）：%2").arg(where, QString::fromUtf8(lxw_strerror(err))));
}

QByteArray utf8(const QString &s) { return s.toUtf8(); }

QString cellName(int row, int col) { return QStringLiteral("第%1行第%2列").arg(row + 1).arg(col + 1); }

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Owns the half-written workbook and its temporary file until the export is complete.
struct PendingWorkbook
{
    lxw_workbook *wb = nullptr;
    QString tempPath;
    bool done = false;
    ~PendingWorkbook()
    {
        if (wb)
            lxw_workbook_free(wb);
        if (!done && !tempPath.isEmpty())
            QFile::remove(tempPath);
    }
};

// The progress window of a titled export.
class ExportProgress : public QWidget
{
public:
    explicit ExportProgress(int maximum)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("ExportProgress"));
        setFixedSize(300, 30);
        setFont(QFont(QStringLiteral("宋体"), 10));
        setStyleSheet(QStringLiteral("#ExportProgress { border: 1px solid black; }"));
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(1, 1, 1, 1);
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, std::max(0, maximum));
        m_bar->setValue(0);
        m_bar->setTextVisible(true);
        m_bar->setAlignment(Qt::AlignCenter);
        m_bar->setFormat(QStringLiteral("正在导出Excel，请稍候......"));
        QPalette pal = m_bar->palette();
        pal.setColor(QPalette::Base, delphiColor(0x00E9E5E0));
        pal.setColor(QPalette::Window, delphiColor(0x00E9E5E0));
        m_bar->setPalette(pal);
        lay->addWidget(m_bar);
        if (QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        m_clock.start();
    }

    void step(int done)
    {
        // Repainting for every row would cost more than writing it.
        if (m_clock.elapsed() < 100 && done < m_bar->maximum())
            return;
        m_clock.restart();
        m_bar->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressBar *m_bar;
    QElapsedTimer m_clock;
};

// Puts things back however the export ends: the cursor, the grid, the progress window.
struct BusyState
{
    QPointer<QWidget> grid;
    ExportProgress *progress = nullptr;
    bool cursor = false;
    ~BusyState()
    {
        delete progress;
        if (grid)
            grid->setEnabled(true);
        if (cursor)
            QApplication::restoreOverrideCursor();
    }
};

// What a file created by the program gets: read and write for all, less the process's umask.
QFileDevice::Permissions newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QFileDevice::Permissions p;
    const std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner}, {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup}, {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto &[bit, perm] : bits)
        if (!(mask & bit))
            p |= perm;
    return p;
}

} // namespace

namespace GridExport {

QString validSheetName(const QString &name)
{
    QString s;
    for (QChar c : name)
        s += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    s = Text::trim(s);
    // Excel also refuses a name that begins or ends with an apostrophe.
    while (s.startsWith(QLatin1Char('\'')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\'')))
        s.chop(1);
    s = s.left(31);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

QString xlsxName(const QString &name)
{
    const QFileInfo fi(name);
    const QString dir = fi.path();
    const QString file = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString base = fi.suffix().isEmpty() ? fi.fileName() : file;
    const QString out = base + QStringLiteral(".xlsx");
    return (dir == QLatin1String(".") && !name.startsWith(QLatin1String("./"))) ? out : dir + QLatin1Char('/') + out;
}

bool fileInUse(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    // An office suite that has the workbook open keeps a lock file beside it.
    if (QFileInfo::exists(fi.absolutePath() + QStringLiteral("/.~lock.") + fi.fileName() + QLatin1Char('#')))
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return true;
    return false;
}

GridSheet fromGrid(const ListGrid &grid)
{
    GridSheet s;
    const QList<int> cols = grid.visibleColumns();
    for (int c : cols) {
        s.titles << grid.columns().at(c).title;
        // Amounts and counts are the columns laid out to the right.
        s.numeric << bool(grid.columns().at(c).align & Qt::AlignRight);
    }
    s.rowCount = grid.rowCount();
    const ListGrid *g = &grid;
    s.cell = [g, cols](int row, int col) { return g->exportValue(row, cols.at(col)); };
    s.cellInto = [g, cols](int row, int col, ExportCell &out) { g->exportCell(row, cols.at(col), out); };
    s.rowInto = [g, cols](int row, ExportCell *out) { g->exportRow(row, cols, out); };
    bool anyFooter = false;
    QStringList footer;
    for (int c : cols) {
        footer << grid.footerText(c);
        anyFooter = anyFooter || grid.columns().at(c).footer.kind != FooterKind::None;
    }
    if (anyFooter)
        s.footers << footer;
    return s;
}

QString fitCell(const QString &text)
{
    if (text.size() <= kCellCharacters)
        return text;
    qsizetype keep = kCellCharacters - 1;
    if (text.at(keep - 1).isHighSurrogate())
        --keep; // never half a character
    return text.left(keep) + QChar(0x2026);
}

void writeXlsx(const QString &path, const GridSheet &sheet)
{
    const QFileInfo target(path);
    const QString dir = target.absolutePath();
    if (!QDir(dir).exists())
        throw ExportError(QStringLiteral("导出失败：文件夹不存在 %1").arg(dir));
    if (target.isDir())
        throw ExportError(QStringLiteral("导出失败：%1 是一个文件夹").arg(path));

    PendingWorkbook pending;
    {
        QTemporaryFile tmp(dir + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        tmp.setAutoRemove(false);
        if (!tmp.open())
            throw ExportError(QStringLiteral("导出失败：无法在 %1 中写入文件（%2）").arg(dir, tmp.errorString()));
        pending.tempPath = tmp.fileName();
    }
    const QByteArray tempName = QFile::encodeName(pending.tempPath);
    // Constant memory: each row goes to disk once the next one starts, so a
    // million rows take no more memory than one. Rows must then be written in
    // order, the titles and their merges before the data.
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    pending.wb = workbook_new_opt(tempName.constData(), &options);
    if (!pending.wb)
        throw ExportError(QStringLiteral("导出失败：无法创建工作簿 %1").arg(path));
    const QByteArray sheetName = utf8(validSheetName(sheet.sheetName));
    lxw_worksheet *ws = workbook_add_worksheet(pending.wb, sheetName.constData());
    if (!ws)
        throw ExportError(QStringLiteral("导出失败：无法创建工作表"));

    lxw_format *titleFmt = workbook_add_format(pending.wb);
    format_set_bold(titleFmt);
    format_set_font_size(titleFmt, 14);
    format_set_align(titleFmt, LXW_ALIGN_CENTER);
    format_set_align(titleFmt, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format *headFmt = workbook_add_format(pending.wb);
    format_set_bold(headFmt);
    format_set_align(headFmt, LXW_ALIGN_CENTER);
    format_set_align(headFmt, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(headFmt, LXW_BORDER_THIN);

    const int n = int(sheet.titles.size());
    lxw_row_t row = 0;

    // A cell is named only when it could not be written.
    auto checkCell = [](lxw_error err, lxw_row_t r, lxw_col_t c) {
        if (err != LXW_NO_ERROR)
            check(err, cellName(int(r), int(c)));
    };
    auto writeText = [&](lxw_row_t r, lxw_col_t c, const QString &text, lxw_format *fmt) {
        const QByteArray b = utf8(fitCell(text));
        checkCell(worksheet_write_string(ws, r, c, b.constData(), fmt), r, c);
    };

    // Column titles: "group|name" puts the group above the name; neighbours with
    // the same group share one merged group cell; a title with fewer levels
    // reaches down over the rows below it.
    QList<QStringList> parts;
    int depth = n > 0 ? 1 : 0;
    for (const QString &t : sheet.titles) {
        parts << t.split(QLatin1Char('|'));
        depth = std::max(depth, int(parts.last().size()));
    }
    struct Range
    {
        int r1, c1, r2, c2;
        QString text;
    };
    QList<Range> ranges; // in title rows, counted from the first title row
    for (int level = 0; level < depth; ++level) {
        int c = 0;
        while (c < n) {
            const QStringList &p = parts[c];
            const int k = int(p.size());
            if (level < k - 1) {
                // A group cell: spans the following columns with the same groups down to this level.
                const QStringList prefix = p.mid(0, level + 1);
                int end = c;
                while (end + 1 < n && parts[end + 1].size() - 1 > level && parts[end + 1].mid(0, level + 1) == prefix)
                    ++end;
                ranges.append({level, c, level, end, p.at(level)});
                c = end + 1;
            } else if (level == k - 1) {
                ranges.append({level, c, depth - 1, c, p.at(level)});
                ++c;
            } else {
                ++c; // covered by a range above
            }
        }
    }

    // Widths and the title row's height go before any row is written.
    for (int c = 0; c < n; ++c) {
        int width = 0;
        for (const QString &p : parts[c])
            width = std::max(width, int(p.size()));
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(10, width * 2 + 4), nullptr);
    }

    if (!sheet.titleRow.isEmpty() && n > 0) {
        worksheet_set_row(ws, 0, 24, nullptr);
        if (n == 1) {
            writeText(0, 0, sheet.titleRow, titleFmt); // libxlsxwriter refuses a merge of one cell
        } else {
            const QByteArray b = utf8(fitCell(sheet.titleRow));
            check(worksheet_merge_range(ws, 0, 0, 0, lxw_col_t(n - 1), b.constData(), titleFmt),
                  QStringLiteral("标题行"));
        }
        row = 1;
    }

    // Title rows one after the other: each row's texts and the framed blanks
    // its ranges cover; then the merges that end on that row are declared
    // (what they would write above it is already there).
    for (int level = 0; level < depth; ++level) {
        const lxw_row_t r = row + lxw_row_t(level);
        for (const Range &g : ranges) {
            if (g.r1 > level || g.r2 < level)
                continue;
            for (int c = g.c1; c <= g.c2; ++c) {
                if (g.r1 == level && c == g.c1)
                    writeText(r, lxw_col_t(c), g.text, headFmt);
                else
                    checkCell(worksheet_write_blank(ws, r, lxw_col_t(c), headFmt), r, lxw_col_t(c));
            }
        }
        for (const Range &g : ranges) {
            if (g.r2 != level || (g.r1 == g.r2 && g.c1 == g.c2))
                continue;
            const QByteArray b = utf8(fitCell(g.text));
            check(worksheet_merge_range(ws, row + lxw_row_t(g.r1), lxw_col_t(g.c1), row + lxw_row_t(g.r2),
                                        lxw_col_t(g.c2), b.constData(), headFmt),
                  cellName(int(row) + g.r1, g.c1));
        }
    }
    row += lxw_row_t(depth);

    std::vector<ExportCell> rowCells(size_t(std::max(n, 1)));
    ExportCell cell;
    // A plain decimal ("1500.00", "-3", "8") in a numeric column: its value.
    // Anything else (a caption, a code with leading zeros kept as text, more
    // digits than a double holds exactly) stays text.
    auto numberIn = [&](lxw_col_t c, std::string_view s, double *out) {
        if (c >= lxw_col_t(sheet.numeric.size()) || !sheet.numeric.at(int(c)) || s.empty() || s.size() > 16)
            return false;
        size_t i = s.front() == '-' ? 1 : 0;
        size_t digits = 0, points = 0;
        for (size_t k = i; k < s.size(); ++k) {
            if (s[k] == '.')
                ++points;
            else if (s[k] >= '0' && s[k] <= '9')
                ++digits;
            else
                return false;
        }
        if (digits == 0 || points > 1 || s[i] == '.' || s.back() == '.'
            || (s.size() > i + 1 && s[i] == '0' && s[i + 1] != '.'))
            return false;
        *out = std::strtod(std::string(s).c_str(), nullptr);
        return true;
    };
    auto writeCell = [&](const ExportCell &x, lxw_row_t r, lxw_col_t c) {
        double number = 0;
        if (x.kind == ExportCell::Utf8 && numberIn(c, std::string_view(x.utf8, size_t(x.size)), &number)) {
            checkCell(worksheet_write_number(ws, r, c, number, nullptr), r, c);
            return;
        }
        if (x.kind == ExportCell::Text) {
            const QByteArray b = x.text.toUtf8();
            if (numberIn(c, std::string_view(b.constData(), size_t(b.size())), &number)) {
                checkCell(worksheet_write_number(ws, r, c, number, nullptr), r, c);
                return;
            }
        }
        switch (x.kind) {
        case ExportCell::Empty:
            break;
        case ExportCell::Number:
            checkCell(worksheet_write_number(ws, r, c, x.number, nullptr), r, c);
            break;
        case ExportCell::Utf8:
            if (x.size == 0)
                break;
            // A text of at most 32,767 bytes has at most that many characters.
            if (x.size <= kCellCharacters)
                checkCell(worksheet_write_string(ws, r, c, x.utf8, nullptr), r, c);
            else
                writeText(r, c, QString::fromUtf8(x.utf8, x.size), nullptr);
            break;
        case ExportCell::Text:
            if (!x.text.isEmpty())
                writeText(r, c, x.text, nullptr);
            break;
        }
    };
    auto fromVariant = [&](const QVariant &v) {
        cell.kind = ExportCell::Empty;
        if (!v.isValid() || v.isNull())
            return;
        if (isNumber(v)) {
            cell.kind = ExportCell::Number;
            cell.number = v.toDouble();
            return;
        }
        cell.kind = ExportCell::Text;
        cell.text = v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                    : v.typeId() == QMetaType::QDateTime
                        ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        : v.toString();
    };

    for (int r = 0; r < sheet.rowCount; ++r, ++row) {
        if (sheet.rowInto) {
            sheet.rowInto(r, rowCells.data());
            for (int c = 0; c < n; ++c)
                writeCell(rowCells[size_t(c)], row, lxw_col_t(c));
        } else {
            for (int c = 0; c < n; ++c) {
                if (sheet.cellInto)
                    sheet.cellInto(r, c, cell);
                else
                    fromVariant(sheet.cell(r, c));
                writeCell(cell, row, lxw_col_t(c));
            }
        }
        if (sheet.progress)
            sheet.progress(r + 1);
    }

    for (const QStringList &footer : sheet.footers) {
        for (int c = 0; c < n && c < footer.size(); ++c)
            if (!footer.at(c).isEmpty()) {
                ExportCell x;
                x.kind = ExportCell::Text;
                x.text = footer.at(c);
                writeCell(x, row, lxw_col_t(c));
            }
        ++row;
    }

    worksheet_activate(ws);
    worksheet_set_selection(ws, 0, 0, 0, 0);
    lxw_workbook *wb = pending.wb;
    pending.wb = nullptr; // workbook_close frees it whatever it returns
    check(workbook_close(wb), QStringLiteral("保存文件"));

    // The temporary file was made private; the workbook takes the old file's
    // permissions, or those of any new file, so others who could read it still can.
    QFile::setPermissions(pending.tempPath,
                          QFileInfo::exists(path) ? QFileInfo(path).permissions() : newFilePermissions());

    // Only a complete workbook takes the old file's place.
    if (std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0)
        throw ExportError(QStringLiteral("导出失败：无法写入 %1（%2）").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    pending.done = true;
}

// Asks before an existing file is replaced; No is the default answer.
bool confirmReplace(const QString &path, QWidget *parent)
{
    if (!QFileInfo::exists(path))
        return true;
    return Msg::show({QMessageBox::Question, QStringLiteral("提示"),
                      QStringLiteral("已存在文件（") + path + QStringLiteral("），是否覆盖？"),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
                     parent)
        == QMessageBox::Yes;
}

bool exportGrid(const ListGrid &grid, const QString &defaultStem, QWidget *parent)
{
    QString path = FileDialogs::saveFile(parent, QStringLiteral("导出"), xlsxName(defaultStem),
                                         QStringLiteral("Excel文件 (*.xlsx)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty()) {
        // The dialog asked about the name as typed; the name written is another.
        path += QStringLiteral(".xlsx");
        if (!confirmReplace(path, parent))
            return false;
    }
    GridSheet sheet = fromGrid(grid);
    sheet.sheetName = QFileInfo(path).completeBaseName();
    BusyState busy;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy.cursor = true;
    writeXlsx(path, sheet);
    return true;
}

} // namespace GridExport

bool TDBGridEhToExcel::ExportToExcel()
{
    if (!DBGridEh || !DBGridEh->isOpen())
        return false;
    const QString proposed = TitleName + QStringLiteral("_") + Clock::now().toString(QStringLiteral("yyMMddHHmmss"))
                             + QStringLiteral(".xlsx");
    // This export asks its own overwrite question below, after the file-in-use check.
    QString path = FileDialogs::saveFile(DBGridEh->window(), QStringLiteral("导出Excel"), proposed,
                                         QStringLiteral("Excel文件 (*.xlsx)"), false);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");

    while (GridExport::fileInUse(path)) {
        const auto answer = Msg::show({QMessageBox::Warning, QStringLiteral("注意"),
                                       QStringLiteral("目标文件使用中，请退出目标文件后点击确定继续！"),
                                       QMessageBox::Ok | QMessageBox::Cancel},
                                      DBGridEh->window());
        if (answer != QMessageBox::Ok)
            return false;
    }
    // The old file stays until the new one is complete, then is replaced.
    if (!GridExport::confirmReplace(path, DBGridEh->window()))
        return false;

    QCoreApplication::processEvents();
    BusyState busy;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy.cursor = true;
    busy.grid = DBGridEh.data();
    DBGridEh->setEnabled(false);

    GridSheet sheet = GridExport::fromGrid(*DBGridEh);
    sheet.titleRow = TitleName;
    sheet.sheetName = TitleName;
    if (ShowProgress) {
        busy.progress = new ExportProgress(sheet.rowCount);
        busy.progress->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ExportProgress *bar = busy.progress;
        sheet.progress = [bar](int done) { bar->step(done); };
    }
    GridExport::writeXlsx(path, sheet);
    return true;
}
