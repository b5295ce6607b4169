/*
 * Trims, tests and converts text, and turns a BBGGRR number into a colour. Each function works
 * only on what it is passed, so there is no shared state and no order of calls. Where a character
 * may lie outside the basic plane, the loops step over surrogate pairs as one character, because
 * QString counts UTF-16 units.
 */
#include "Text.h"
#include <QStringEncoder>

namespace Text {
QString trim(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

QString typedTextProblem(const QString &label, const QString &text, int maxChars)
{
    // Spaces within the label go too, ASCII and full-width, so a label spaced out as "备 注" is
    // quoted as “备注”.
    const QString name = trim(label).remove(QLatin1Char(' ')).remove(QChar(0x3000));
    const QString field = name.isEmpty() ? QStringLiteral("输入的文字") : QStringLiteral("“%1”").arg(name);
    if (text.size() > maxChars)
        return QStringLiteral("%1太长：最多%2个字，现有%3个字，请缩短后再试").arg(field).arg(maxChars).arg(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A proper pair takes two units, so the index skips its second half; a half that gets past
        // this test stands alone. Positions in the messages count units from 1.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("%1含有无法保存的字符（不成对的代理字符，第%2个字），请删除后再试").arg(field).arg(i + 1);
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7f)
            return QStringLiteral("%1含有无法保存的控制字符（第%2个字），请删除后再试").arg(field).arg(i + 1);
    }
    return {};
}

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool isAllDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!isDigit(c))
            return false;
    return true;
}

QByteArray toGbk(const QString &s)
{
    QStringEncoder enc("GBK");
    QByteArray out = enc.encode(s);
    return out;
}

QStringList notInGbk(const QString &s)
{
    QStringList out;
    {
        // The encoder converts only when its result is taken.
        QStringEncoder whole("GBK");
        const QByteArray bytes = whole.encode(s);
        if (!whole.hasError())
            return out;
    }
    // Whole code points (a surrogate pair is one character), each tried alone:
    // the encoder only says that something failed, not what.
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype n = (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString c = s.mid(i, n);
        i += n;
        // ASCII has the same bytes in GBK, so only other characters need a trial.
        if (c.at(0).unicode() < 0x80 || out.contains(c))
            continue;
        // A new encoder for each character: the error flag stays set once raised and would blame
        // the characters after it.
        QStringEncoder enc("GBK");
        const QByteArray bytes = enc.encode(c);
        if (enc.hasError())
            out << c;
    }
    return out;
}
}

QColor delphiColor(quint32 bbggrr)
{
    // Red sits in the lowest byte, and the top byte is ignored.
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}
