#pragma once
// The change memos of a resident's edit save: one phrase per field whose text
// changed since the record was loaded, in the order of the fields,
//   word + before + "改变为" + after + ","
// with the last field of a memo ending without the ",".
#include <QList>
#include <QString>

struct MemoField
{
    QString word;   // "姓名由"
    QString before; // the text shown right after loading
    QString after;  // the trimmed text at saving
};

namespace ChangeMemo {
// The memo of the fields; `beforeLast` goes in front of the last field's phrase
// (the illness phrases of the health memo).
QString build(const QList<MemoField> &fields, const QString &beforeLast = QString());
// "糖尿病由有到无," for each illness whose flag changed; flags missing from a
// short text count as '0'.
QString illnesses(const QString &before, const QString &after);
}
