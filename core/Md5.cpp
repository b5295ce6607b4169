/*
 * Digests a byte string into 32 upper-case hex digits. MD5Hex converts the text to GBK and hands
 * the bytes to MD5HexBytes, which feeds 64-byte blocks through transform, then a padded tail with
 * the length in its last 8 bytes. The four state words carry the result from block to block, so
 * blocks must go in order. Nothing is kept between calls.
 */
#include "Md5.h"
#include "Text.h"
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 64> K = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::array<int, 64> S = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// c comes from S, 4 to 23, so neither shift reaches 32, which would be undefined.
inline uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

void transform(uint32_t st[4], const unsigned char block[64])
{
    uint32_t M[16];
    // Built byte by byte, low byte first, so the result doesn't depend on the machine's byte order
    // or alignment.
    for (int i = 0; i < 16; ++i)
        M[i] = uint32_t(block[i * 4]) | (uint32_t(block[i * 4 + 1]) << 8) | (uint32_t(block[i * 4 + 2]) << 16)
             | (uint32_t(block[i * 4 + 3]) << 24);
    uint32_t a = st[0], b = st[1], c = st[2], d = st[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each round visits all 16 words in another order: here i = 16, 17, 18 read words 1,
            // 6, 11.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old d must be saved before the shuffle overwrites it; it becomes the next a.
        const uint32_t tmp = d;
        d = c;
        c = b;
        b = b + rotl(a + f + K[i] + M[g], S[i]);
        a = tmp;
    }
    st[0] += a;
    st[1] += b;
    st[2] += c;
    st[3] += d;
}

} // namespace

QString MD5HexBytes(const QByteArray &bytes)
{
    // Empty input gives an empty string, not a digest.
    if (bytes.isEmpty())
        return QString();
    uint32_t st[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint64_t counted = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype left = bytes.size();
    while (left >= 64) {
        counted += 16; // the recorded length grows by 16 per full block, not 64
        transform(st, p);
        p += 64;
        left -= 64;
    }
    counted += uint64_t(left);
    unsigned char block[64] = {};
    std::memcpy(block, p, size_t(left));
    // left is 0 to 63 here, so the marker always fits.
    block[left] = 0x80;
    if (left + 1 >= 56) { // one block earlier than RFC 1321 (from 55 remaining bytes)
        transform(st, block);
        std::memset(block, 0, sizeof block);
    }
    // For 100 bytes: 16 for the full block plus 36 left is 52, recorded as 416 bits.
    const uint64_t bits = counted * 8;
    for (int i = 0; i < 8; ++i)
        block[56 + i] = static_cast<unsigned char>(bits >> (8 * i));
    transform(st, block);

    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(32);
    for (uint32_t w : st)
        for (int i = 0; i < 4; ++i) {
            // Low byte first again: 0x67452301 would print as "01234567".
            const unsigned byte = (w >> (8 * i)) & 0xFF;
            out += QLatin1Char(hex[byte >> 4]);
            out += QLatin1Char(hex[byte & 0xF]);
        }
    return out;
}

QString MD5Hex(const QString &text) { return MD5HexBytes(Text::toGbk(text)); }
