/*
 * Turns a print item into the text it shows: its caption, a grid cell, a column total, the result
 * of a condition, or a formatted date. ItemText chooses the source and hands the work to the other
 * functions. Totals pass through whole fen on their way to Chinese capital numerals, conditions
 * are evaluated by SQLite on a one-row scratch table in memory, and dates are built by a recursive
 * pattern reader. Refusals and failures come back as ordinary text, so a caller prints whatever it
 * gets.
 */
#include "ItemValues.h"

#include "NumberText.h"
#include "ttext.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <cmath>

namespace qvprint {

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Units from the lowest digit upwards, one for each of the 14 digits an amount below kFenLimit can
// have. CapitalAmount indexes this by digit position, so the string and the limit must change
// together.
const QString kUnits = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟");
constexpr qint64 kFenLimit = 100000000000000LL; // 10^12 yuan in fen

// The amount's absolute value in whole fen: taken to six decimals first, so
// that an amount such as 0.29, held as 0.28999..., reads as 29 fen, then
// rounded half up. False when it is 10^12 or more, or no number.
bool absoluteFen(double amount, qint64 *fen)
{
    const double a = std::fabs(amount);
    if (!std::isfinite(a) || a >= 1e12)
        return false;
    // Rounded once to fen, from the amount itself.
    const qint64 f = std::llround(static_cast<long double>(a) * 100.0L);
    // An amount just under 10^12 can still round up to the limit, which would need a fifteenth
    // digit.
    if (f >= kFenLimit)
        return false;
    *fen = f;
    return true;
}

QString valueText(const QVariant &v)
{
    // A NULL result, such as from a condition that divides by zero, shows as empty text. A
    // comparison yields an SQLite integer and so shows as 1 or 0.
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble());
    default:
        return v.toString();
    }
}

QString quotedIdentifier(const QString &name)
{
    QString q = name;
    // Doubling inner quotes is how SQL keeps a quote as part of a quoted name: the header a"b
    // becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// How a cell goes into the scratch table. A cell that spells a whole or
// decimal number goes in as that number, so that "金额 > 100" compares
// numbers. A digit string with a leading zero ("0101") or too long for a whole
// number is a code rather than a count: it keeps its text, so a condition that
// shows it shows it as typed.
QVariant cellValue(const QString &cell)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression whole(QStringLiteral("^(0|-?[1-9][0-9]*)$"));
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (digits.match(cell).hasMatch()) {
        bool ok = false;
        const qlonglong v = cell.toLongLong(&ok);
        // Examples: "120" becomes the integer 120, while "007", "-0" and a 20-digit string match
        // the digit pattern but stay text.
        if (ok && whole.match(cell).hasMatch())
            return v;
        return cell;
    }
    if (decimal.match(cell).hasMatch()) {
        bool ok = false;
        const double v = cell.toDouble(&ok);
        // "1.50" and "+5" arrive here and become the doubles 1.5 and 5. A value that overflows a
        // double, such as "1e999", falls through and stays text.
        if (ok && std::isfinite(v))
            return v;
    }
    return cell;
}

QString conditionError()
{
    return QStringLiteral("条件错误");
}

QString evaluateOn(QSqlDatabase db, const TTextGrid &grid, const QString &condition, int row)
{
    if (!db.open())
        return conditionError();

    // The columns the condition can name; each header once (SQLite column
    // names ignore case), the first column of a header winning.
    QStringList headers, cells;
    QSet<QString> taken;
    for (int c = 0; c < grid.ColCount(); ++c) {
        const QString header = grid.Cells(c, 0);
        // The test is a plain substring search, so a header that is part of a longer word in the
        // condition is also added. That only costs an extra column.
        if (header.isEmpty() || !condition.contains(header) || taken.contains(header.toLower()))
            continue;
        taken.insert(header.toLower());
        headers << header;
        cells << grid.Cells(c, row);
    }
    // A constant column keeps the table a table when the condition names no column.
    const bool constantColumn = !taken.contains(QStringLiteral("a"));

    const QString table = quotedIdentifier(
        QStringLiteral("print_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    QStringList columns, marks;
    QVariantList values;
    // Columns, marks and values are filled in step, since the INSERT names no columns and matches
    // them by position.
    if (constantColumn) {
        columns << QStringLiteral("\"a\" TEXT");
        marks << QStringLiteral("?");
        values << QStringLiteral(" ");
    }
    for (int i = 0; i < headers.size(); ++i) {
        // No declared type: each cell keeps the kind cellValue gives it.
        columns << quotedIdentifier(headers.at(i));
        marks << QStringLiteral("?");
        values << cellValue(cells.at(i));
    }

    // The error text stands until the SELECT has delivered a row, so a failure at any earlier step
    // returns it.
    QString result = conditionError();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(", ")))) {
        bool filled = q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(", ")));
        for (const QVariant &v : values)
            q.addBindValue(v);
        filled = filled && q.exec();
        // The line break ends a trailing comment in the condition.
        if (filled && q.exec(QStringLiteral("SELECT (%1\n) AS \"aa\" FROM %2").arg(condition, table)) && q.next())
            result = valueText(q.value(0));
        // Ends the SELECT first, because SQLite refuses to drop a table that a statement is still
        // reading.
        q.finish();
        QSqlQuery drop(db);
        drop.exec(QStringLiteral("DROP TABLE %1").arg(table)); // a failed drop changes nothing
    }
    return result;
}

// ---- Date and time patterns ---------------------------------------------------

const QStringList kMonthNames = {QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"),
                                 QStringLiteral("四月"), QStringLiteral("五月"), QStringLiteral("六月"),
                                 QStringLiteral("七月"), QStringLiteral("八月"), QStringLiteral("九月"),
                                 QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
const QStringList kDayNames = {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
                               QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
                               QStringLiteral("星期六")};
// Fixed forms for the pattern letters that stand for whole formats; never
// the machine's locale.
const QString kShortDate = QStringLiteral("yyyy-mm-dd");
const QString kLongDate = QStringLiteral("yyyy'年'm'月'd'日'");
const QString kShortTime = QStringLiteral("h:nn");
const QString kLongTime = QStringLiteral("h:nn:ss");

QString pad(int v, int width)
{
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}

bool startsWithCI(const QString &text, qsizetype at, const QString &what)
{
    return text.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

void appendFormatted(QString &out, const QString &pattern, const QDateTime &m, int depth)
{
    // Letters such as c and t expand to fixed patterns through a nested call. The depth bound
    // stops the recursion should one of those patterns ever lead back to itself.
    if (depth > 2)
        return;
    const QDate d = m.date();
    const QTime t = m.time();
    // The hour may come before its marker, as in "h:nn am/pm", so the whole pattern is searched
    // before the first token is read.
    const bool twelveHour = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    QChar lastToken;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // Text in quotes is copied unchanged without the quotes. When the closing quote is
            // absent, the rest of the pattern counts as quoted.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        QChar token = c.toUpper();
        if (token.unicode() < 'A' || token.unicode() > 'Z') {
            if (c == QLatin1Char('/'))
                out += QLatin1Char('/');
            else if (c == QLatin1Char(':'))
                out += QLatin1Char(':');
            else
                out += c;
            ++i;
            continue;
        }
        if (token == QLatin1Char('A')) {
            const bool pm = t.hour() >= 12;
            if (startsWithCI(pattern, i, QStringLiteral("am/pm"))) {
                // The marker is cut from the pattern itself, which keeps its letter case: at 15:00
                // "AM/PM" gives "PM" and "am/pm" gives "pm".
                const QString s = pattern.mid(pm ? i + 3 : i, 2);
                out += s;
                i += 5;
            } else if (startsWithCI(pattern, i, QStringLiteral("a/p"))) {
                out += pattern.at(pm ? i + 2 : i);
                i += 3;
            } else if (startsWithCI(pattern, i, QStringLiteral("ampm"))) {
                out += pm ? QStringLiteral("下午") : QStringLiteral("上午");
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern.at(i + count).toUpper() == token)
            ++count;
        // An m directly after an hour token means minutes, so "hh:mm" reads as hour and minute
        // while "yyyy-mm-dd" keeps the month. Separators and am/pm markers leave lastToken alone,
        // and the minute is recorded as N, so a second m after it is a month again.
        if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
            token = QLatin1Char('N');
        lastToken = token;
        switch (token.unicode()) {
        case 'Y':
            out += count <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            break;
        case 'M':
            if (count == 1) out += QString::number(d.month());
            else if (count == 2) out += pad(d.month(), 2);
            else out += kMonthNames.at(d.month() - 1);
            break;
        case 'D':
            if (count == 1) out += QString::number(d.day());
            else if (count == 2) out += pad(d.day(), 2);
            else if (count <= 4) out += kDayNames.at(d.dayOfWeek() % 7);
            else appendFormatted(out, count == 5 ? kShortDate : kLongDate, m, depth + 1);
            break;
        case 'H': {
            int h = t.hour();
            if (twelveHour) {
                // On the twelve-hour clock 0 and 12 both show as 12, and 15 shows as 3.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += count == 1 ? QString::number(h) : pad(h, 2);
            break;
        }
        case 'N':
            out += count == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            break;
        case 'S':
            out += count == 1 ? QString::number(t.second()) : pad(t.second(), 2);
            break;
        case 'Z':
            out += count < 3 ? QString::number(t.msec()) : pad(t.msec(), 3);
            break;
        case 'T':
            appendFormatted(out, count == 1 ? kShortTime : kLongTime, m, depth + 1);
            break;
        case 'C':
            appendFormatted(out, kShortDate, m, depth + 1);
            out += QLatin1Char(' ');
            appendFormatted(out, kLongTime, m, depth + 1);
            break;
        default:
            out += pattern.mid(i, count);
            break;
        }
        i += count;
    }
}

} // namespace

QString CapitalRefusal()
{
    return QStringLiteral("金额超出范围（须小于一万亿元）");
}

QString EmptyDigitMark()
{
    return QStringLiteral("¤");
}

QString CapitalDigit(double amount, int power)
{
    qint64 fen = 0;
    if (!absoluteFen(amount, &fen))
        return CapitalRefusal();
    // Power is the decimal place in yuan: -2 is fen, 0 is yuan and 11 is the highest place below
    // the limit.
    if (power < -2 || power > 11)
        return QString();
    qint64 q = fen;
    // Divides power + 2 times to bring the wanted digit to the units place. For 123.45 and power
    // 1, 12345 becomes 12 after three divisions, and its last digit gives 贰.
    for (int k = -2; k < power; ++k)
        q /= 10;
    // Nothing is left at or above this place, so it lies before the leading digit and gets the
    // mark. A zero inside the number still prints as 零: 100.00 gives 零 at power 0 and the mark at
    // power 3.
    if (q == 0)
        return EmptyDigitMark();
    return kDigits.at(int(q % 10));
}

QString CapitalAmount(double amount)
{
    qint64 fen = 0;
    if (!absoluteFen(amount, &fen))
        return CapitalRefusal();
    if (fen == 0)
        return QStringLiteral("零元零角零分");
    QString text;
    // Works from the fen digit up, putting each digit and its unit in front. Zeros are written out
    // too, so 10.05 becomes 壹拾零元零角伍分.
    for (int u = 0; fen > 0; ++u, fen /= 10)
        text.prepend(QString(kDigits.at(int(fen % 10))) + kUnits.at(u));
    if (amount < 0)
        text.prepend(QStringLiteral("负"));
    return text;
}

QString ComputeSum(const TTextGrid &grid, const TptCustomText &item, int page, int pageCount)
{
    // The code packs two choices. Its block of sixteen sets the range: 0 to 15 sums the rows of
    // one page, 16 to 31 all rows, 32 to 47 all rows and then halves the sum. The remainder within
    // the block sets the form of the result.
    const int sumType = item.SumType();
    if (sumType < 0 || sumType > 47 || item.PageRows() < 1)
        return QString();
    // Totals show on the last page only.
    if (sumType > 15 && page != pageCount)
        return QString();
    const int col = ColumnIndex(grid, item.Field());
    if (col < 0)
        return QString();

    const qint64 lastRow = grid.RowCount() - 1;
    qint64 from = 1, to = lastRow;
    if (sumType < 16) {
        // With 10 rows a page and 25 data rows, page 3 covers rows 21 to 25. The 64-bit arithmetic
        // keeps a large page or row count from overflowing the product.
        from = qint64(page - 1) * item.PageRows() + 1;
        to = qMin(qint64(page) * item.PageRows(), lastRow);
    }
    double sum = 0;
    int decimals = 0;
    for (qint64 r = qMax<qint64>(from, 1); r <= to; ++r) {
        const QString cell = grid.Cells(col, int(r));
        bool ok = false;
        sum += TextToFloat(cell, &ok);
        if (ok)
            decimals = qMax(decimals, DecimalsOf(cell));
    }
    if (sumType >= 32)
        sum /= 2;

    const int form = sumType % 16;
    if (form == 0)
        return FormatFixed(sum, decimals);
    if (form == 1)
        return CapitalAmount(sum);
    // Forms 2 to 15 each give one digit, for powers -2 to 11, which is the full range CapitalDigit
    // accepts. Type 20, for example, is form 4 and gives the yuan digit of the whole total.
    return CapitalDigit(sum, form - 4);
}

QString EvaluateCondition(const TTextGrid &grid, const QString &condition, int row)
{
    // Qt keeps connections in one process-wide list by name, so each evaluation takes a new
    // number. The counter is atomic to keep names distinct across threads.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("qvprint_condition_%1").arg(++counter);
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        result = evaluateOn(db, grid, condition, row);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QString FormatDateTimeText(const QString &pattern, const QDateTime &moment)
{
    QString out;
    // An empty pattern counts as "c", the short date followed by the long time.
    appendFormatted(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, moment, 0);
    return out;
}

QString ItemText(const TptCustomText &item, int page, const TItemTextContext &context)
{
    const TTextGrid *grid = context.Grids ? context.Grids->FindGrid(item.Grid()) : nullptr;
    switch (item.TextSource()) {
    case tsConst:
        return item.Caption();
    case tsData: {
        if (!grid)
            return QString();
        // Row 0 is the header and never shown as data, so a display mode other than 0 or 1 leaves
        // the row at 0 and yields empty text.
        int row = 0;
        if (item.DisplayMode() == 0)
            row = 1;
        else if (item.DisplayMode() == 1)
            row = item.CurRow();
        if (row < 1 || row > grid->RowCount() - 1)
            return QString();
        return CellByName(*grid, item.Field(), row);
    }
    case tsSum:
        return grid ? ComputeSum(*grid, item, page, context.PageCount) : QString();
    case tsCondition:
        if (!grid)
            return QStringLiteral("没有找到数据表");
        // CurRow is not checked here. A row outside the grid gives empty cells, and the condition
        // is evaluated on those.
        return EvaluateCondition(*grid, item.Condition(), item.CurRow());
    case tsDateTime:
        // A caller that sets Now gets the same moment for every item; otherwise the clock is read
        // anew on each call.
        return FormatDateTimeText(item.DateFormat(),
                                  context.Now.isValid() ? context.Now : QDateTime::currentDateTime());
    }
    return QString();
}

} // namespace qvprint
