#pragma once
#include <QColor>
#include <QString>

namespace Text {
// Trims characters up to U+0020 at both ends, and nothing else: the full-width
// space U+3000 stays, so stored password digests keep matching.
QString trim(const QString &s);
// ASCII '0'..'9' only; full-width digits are not digits here.
bool isDigit(QChar c);
bool isAllDigits(const QString &s);
// Text in code page 936 (GBK), as the stored digests and exported texts expect.
QByteArray toGbk(const QString &s);
}

// Colours written as Delphi $00BBGGRR values.
QColor delphiColor(quint32 bbggrr);
