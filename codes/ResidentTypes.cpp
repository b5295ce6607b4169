/*
 * Holds the resident texts, found by position, so the order of each list is part of the data's
 * meaning.
 */
#include "codes/ResidentTypes.h"

const QStringList &ResidentState::texts()
{
    static const QStringList t = {QStringLiteral("试住"), QStringLiteral("入住"), QStringLiteral("退住"),
                                  QStringLiteral("转院"), QStringLiteral("死亡")};
    return t;
}

QString ResidentState::text(int state)
{
    // The range is tested first because at() requires a valid index; -1 or 5 gives an empty
    // string.
    return state >= 0 && state < texts().size() ? texts().at(state) : QString();
}

const QStringList &SelfCareLevel::texts()
{
    static const QStringList t = {QStringLiteral("自理"), QStringLiteral("半自理"), QStringLiteral("完全不能自理")};
    return t;
}

const QStringList &Illness::names()
{
    // A name's position is that of its "ill" flag. Illness::Count is a separate constant, so
    // adding a name means raising it from 14 as well.
    static const QStringList n = {QStringLiteral("糖尿病"), QStringLiteral("骨质疏松"), QStringLiteral("冠心病"),
                                  QStringLiteral("高血压"), QStringLiteral("中风"),     QStringLiteral("胃癌"),
                                  QStringLiteral("直肠癌"), QStringLiteral("结肠癌"),   QStringLiteral("肺癌"),
                                  QStringLiteral("乳腺癌"), QStringLiteral("宫颈癌"),   QStringLiteral("子宫癌"),
                                  QStringLiteral("卵巢癌"), QStringLiteral("偏头疼")};
    return n;
}
