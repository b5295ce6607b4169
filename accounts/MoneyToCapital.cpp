/*
 * Writes an amount in Chinese capitals straight from its characters, without converting it to a
 * number. The whole part is built from the units upward, its runs of zeros are then reduced, and
 * the decimals are added last.
 */
#include "MoneyToCapital.h"
#include "core/Text.h"

namespace {
const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QString capital(QChar d)
{
    return Text::isDigit(d) ? QString(kDigits.at(d.unicode() - '0')) : QString();
}
bool above0(QChar d) { return Text::isDigit(d) && d != QLatin1Char('0'); }
} // namespace

QString MoneyToCapital(const QString &amount)
{
    const QString text = Text::trim(amount);
    const int point = int(text.indexOf(QLatin1Char('.')));
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Every leading zero goes, not just one: "0009" means nine.
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);

    QString out;
    const int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        const QChar d = whole.at(n - 1 - i);
        QString unit;
        if (above0(d)) {
            switch (i) {
            case 1: case 5: case 9: unit = QStringLiteral("拾"); break;
            case 2: case 6: case 10: unit = QStringLiteral("佰"); break;
            case 3: case 7: case 11: unit = QStringLiteral("仟"); break;
            case 4: case 12: unit = QStringLiteral("万"); break;
            default: break;
            }
            // A 0 in the ten-thousands place writes no 万, so the first nonzero digit above it
            // brings it: "100000" gives 壹拾万, while in "120000" the 贰 has it already.
            if (i >= 5 && i <= 7 && !out.contains(QStringLiteral("万")))
                unit += QStringLiteral("万");
        }
        out.prepend(capital(d) + unit);
        // A digit at this place has no unit of its own, so position 1 is right behind it. A 0 here
        // leaves 零亿, reduced below: "1000000000" ends as 壹拾亿元.
        if (i == 8)
            out.insert(1, QStringLiteral("亿"));
    }
    // One pass halves a run, so four zeros need two passes.
    while (out.contains(QStringLiteral("零零")))
        out.replace(QStringLiteral("零零"), QStringLiteral("零"));
    if (out.endsWith(QStringLiteral("零")))
        out.chop(1);
    const int yi = int(out.indexOf(QStringLiteral("零亿")));
    if (yi >= 0)
        out.replace(yi, 2, QStringLiteral("亿"));
    // A whole part of zero is empty by now and gets no 元.
    if (!out.isEmpty())
        out += QStringLiteral("元");

    if (fraction.isEmpty()) {
        out += QStringLiteral("整");
    } else if (fraction.size() == 1) {
        const QChar a = fraction.at(0);
        out += above0(a) ? capital(a) + QStringLiteral("角整") : QStringLiteral("整");
    } else {
        // "1.05" gives 壹元零伍分: the 零 fills the empty 角 place.
        const QChar a = fraction.at(0), b = fraction.at(1);
        if (!above0(a) && !above0(b))
            out += QStringLiteral("整");
        else if (above0(a) && above0(b))
            out += capital(a) + QStringLiteral("角") + capital(b) + QStringLiteral("分");
        else if (above0(a))
            out += capital(a) + QStringLiteral("角整");
        else
            out += QStringLiteral("零") + capital(b) + QStringLiteral("分");
    }
    return out;
}
