/*
 * Compares a record's texts and illness flags before and after an edit and words the differences
 * as phrases.
 */
#include "ChangeMemo.h"
#include "codes/ResidentTypes.h"
#include "core/Text.h"

QString ChangeMemo::build(const QList<MemoField> &fields, const QString &beforeLast)
{
    QString memo;
    for (int i = 0; i < fields.size(); ++i) {
        const MemoField &f = fields.at(i);
        const bool last = i == fields.size() - 1;
        // Added even when the last field itself is unchanged. With no fields at all the loop never
        // runs and beforeLast is dropped.
        if (last)
            memo += beforeLast;
        if (f.before == f.after)
            continue;
        memo += f.word + f.before + QStringLiteral("改变为") + f.after;
        if (!last)
            memo += QLatin1Char(',');
    }
    return Text::trim(memo);
}

QString ChangeMemo::illnesses(const QString &before, const QString &after)
{
    QString out;
    const QStringList &names = Illness::names();
    for (int i = 0; i < names.size(); ++i) {
        // Before "10" and after "011" report the first illness as gone and the second and third as
        // new.
        const QChar b = i < before.size() && before.at(i) == QLatin1Char('1') ? QLatin1Char('1') : QLatin1Char('0');
        const QChar a = i < after.size() && after.at(i) == QLatin1Char('1') ? QLatin1Char('1') : QLatin1Char('0');
        if (a == b)
            continue;
        out += names.at(i) + (b == QLatin1Char('1') ? QStringLiteral("由有到无,") : QStringLiteral("由无到有,"));
    }
    return out;
}
