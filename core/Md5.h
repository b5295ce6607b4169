#pragma once
#include <QByteArray>
#include <QString>

// The password digest. It follows RFC 1321 except for the length it records
// (16 per full 64-byte block plus the rest) and for starting an extra block
// when 55 bytes remain. Stored passwords depend on exactly this, so it must
// never be replaced by a library MD5.
QString MD5Hex(const QString &text);       // over the text's code page 936 bytes
QString MD5HexBytes(const QByteArray &bytes);
