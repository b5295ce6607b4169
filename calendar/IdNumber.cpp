#include "calendar/IdNumber.h"
#include "core/Text.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// The one region table of the program, empty until LoadRegionCodes fills it.
TRegionCodeTransArray g_regions;

bool digitsAt(const QString &s, qsizetype from, qsizetype count)
{
    return Text::isAllDigits(s.mid(from, count));
}

TStrArray splitFields(const QString &line, QChar separator)
{
    // Keeps empty pieces: a trailing separator gives a last empty field.
    return line.split(separator, Qt::KeepEmptyParts);
}

// Bisection by the numeric value of the code; the table must be in ascending order.
QString lookupRegion(const QString &key)
{
    const int wanted = key.toInt();
    qsizetype low = 0, high = g_regions.size() - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        const int code = g_regions.at(middle).Code.toInt();
        if (code == wanted)
            return g_regions.at(middle).Name;
        if (wanted < code)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return {};
}

// Placeholder rows of the standard that name no place of their own.
bool isPlaceholder(const QString &name)
{
    return name == QStringLiteral("市辖区") || name == QStringLiteral("县");
}

} // namespace

QChar IdCheckChar(const QString &number)
{
    static constexpr int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char checks[11] = {'1', '0', 'X', '9', '8', '7', '6', '5', '4', '3', '2'};
    if (number.size() != 18 || !digitsAt(number, 0, 17))
        return QLatin1Char(' ');
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (number.at(i).unicode() - '0') * weights[i];
    return QLatin1Char(checks[sum % 11]);
}

bool ParseIdNumber(const QString &number, TIDNumInfo &info)
{
    info = TIDNumInfo{};
    bool acceptable = false;
    if (number.size() == 15) {
        acceptable = digitsAt(number, 0, 15);
        info.IDKind = 0;
    } else if (number.size() == 18) {
        const QChar last = number.at(17);
        acceptable = digitsAt(number, 0, 17)
            && (Text::isDigit(last) || last == QLatin1Char('X') || last == QLatin1Char('x'));
        info.IDKind = 1;
    } else {
        return false;
    }
    if (!acceptable) {
        info = TIDNumInfo{};
        return false;
    }

    info.RegionCode = number.left(6);
    const bool longForm = info.IDKind == 1;
    const int year = longForm ? number.mid(6, 4).toInt() : (QStringLiteral("19") + number.mid(6, 2)).toInt();
    const int month = number.mid(longForm ? 10 : 8, 2).toInt();
    const int day = number.mid(longForm ? 12 : 10, 2).toInt();
    const QDate birth(year, month, day);
    if (year < 1 || !birth.isValid())
        return false;
    info.BirthDate = birth;

    const int sexDigit = number.at(longForm ? 16 : 14).unicode() - '0';
    info.Sex = sexDigit % 2 == 1 ? 1 : 2;

    if (!longForm)
        return true;
    if (IdCheckChar(number) != number.at(17).toUpper())
        return false;
    info.CheckResult = 2;
    return true;
}

bool LoadRegionCodes(const QString &fileName)
{
    g_regions.clear();
    QFile file(fileName);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file is in code page 936, as the program's own texts were.
    QStringDecoder gbk("GBK");
    const QString content = gbk.decode(file.readAll());
    // A line ends at CR LF, LF or a lone CR, whichever editor wrote the file.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : content.split(lineEnd)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const TStrArray fields = splitFields(line, QLatin1Char(','));
        if (fields.size() != 2)
            continue;
        if (fields.at(0).size() != 6 || !Text::isAllDigits(fields.at(0)) || fields.at(1).isEmpty())
            continue;
        g_regions.append({fields.at(0), fields.at(1)});
    }
    return !g_regions.isEmpty();
}

bool GetIdRegionName(TIDNumInfo &info)
{
    const QString code = info.RegionCode;
    if (code.size() != 6 || !Text::isAllDigits(code) || g_regions.isEmpty())
        return false;
    const TSepRegionCode sep{code.mid(0, 2), code.mid(2, 2), code.mid(4, 2)};
    if (sep.Province.toInt() <= 10)
        return false;
    const QString province = lookupRegion(sep.Province + QStringLiteral("0000"));
    if (province.isEmpty())
        return false;

    // A city or county part "00" names no level of its own: looking it up would
    // find the level above again and name it twice.
    QString name = province;
    bool cityFound = true;
    if (sep.City != QStringLiteral("00")) {
        const QString city = lookupRegion(sep.Province + sep.City + QStringLiteral("00"));
        cityFound = !city.isEmpty();
        if (cityFound && !isPlaceholder(city))
            name += city;
    }
    if (cityFound && sep.County != QStringLiteral("00")) {
        const QString county = lookupRegion(code);
        if (!county.isEmpty() && !isPlaceholder(county))
            name += county;
    }
    info.RegionName = name;
    return true;
}
