#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

namespace Text {
// Trims characters up to U+0020 at both ends, and nothing else: the full-width
// space U+3000 stays, so stored password digests keep matching.
QString trim(const QString &s);
// ASCII '0'..'9' only; full-width digits are not digits here.
bool isDigit(QChar c);
bool isAllDigits(const QString &s);
// Text in code page 936 (GBK), as the stored digests and exported texts expect.
QByteArray toGbk(const QString &s);
// The characters of a text that code page 936 (GBK) cannot hold, each once,
// in the order they first occur; empty when the whole text converts. A file
// written in GBK checks this first instead of letting "?" stand in for them.
QStringList notInGbk(const QString &s);

// The longest text a typed field keeps (a memo included), and the longest a
// search condition takes (the engine refuses longer "like" patterns).
constexpr int MaxFieldChars = 4000;
constexpr int MaxSearchChars = 200;
// Why a typed text cannot be stored or searched as it is, naming the field
// by its label; empty when it can. Refused: more than `maxChars` characters,
// a NUL or other control character (tab and line breaks excepted), and a
// lone surrogate, which the database would store altered.
QString typedTextProblem(const QString &label, const QString &text, int maxChars = MaxFieldChars);
}

// Colours written as Delphi $00BBGGRR values.
QColor delphiColor(quint32 bbggrr);
