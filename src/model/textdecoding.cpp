/*
 * Decides how a byte buffer should be read as text and converts it to UTF-16. Detect walks the
 * bytes once, counting invalid UTF-8 sequences and noting where the first one sits. With no errors
 * the default kind stands. Errors after some valid multi-byte sequence mean repaired UTF-8, and
 * errors with none mean windows-1252. Decode follows that kind, and Report turns it into at most
 * one load warning.
 */
#include "model/textdecoding.h"

#include "model/loadwarnings.h"

#include <cstdint>
#include <cstring>

namespace {

// Bytes 0x80-0x9F of windows-1252; the rest of the upper half equals Latin-1.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t Replacement = 0xFFFD;

// Most files are ASCII: scan eight bytes at a time.
const unsigned char* FirstNonAscii(const unsigned char* p, const unsigned char* end)
{
    // memcpy avoids unaligned loads; the mask tests the top bit of all eight bytes at once, and
    // the byte loop then finds the exact byte and handles the tail.
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            break;
        p += 8;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

} // namespace

int TKyrVexTextDecoding::Utf8SequenceLength(const unsigned char* p, const unsigned char* end)
{
    // Returns the byte count of a valid sequence at p, or 0 for a stray continuation or bad lead
    // byte, a truncated sequence, an overlong form, a value above U+10FFFF or a surrogate.
    // Example: C0 80 decodes to 0, below the two-byte minimum 0x80, so it is rejected.
    const unsigned char lead = p[0];
    int length = 0;
    char32_t min = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

TKyrVexTextDecoding TKyrVexTextDecoding::Detect(QByteArrayView bytes, qsizetype offsetBase)
{
    TKyrVexTextDecoding decoding;
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = begin + bytes.size();
    bool multiByte = false;
    // Scanning starts at the first non-ASCII byte, since ASCII bytes are always valid single-byte
    // sequences; an invalid byte advances by one so the next byte is tried as a lead.
    for (const unsigned char* p = FirstNonAscii(begin, end); p < end;) {
        const int length = Utf8SequenceLength(p, end);
        if (length == 0) {
            if (decoding.FFirstInvalid < 0)
                decoding.FFirstInvalid = offsetBase + (p - begin);
            ++decoding.FInvalidCount;
            ++p;
            continue;
        }
        multiByte = multiByte || length > 1;
        p += length;
    }
    if (decoding.FInvalidCount > 0)
        decoding.FKind = multiByte ? TKind::RepairedUtf8 : TKind::Windows1252;
    return decoding;
}

char16_t* TKyrVexTextDecoding::Decode(const unsigned char* from, const unsigned char* to, char16_t* out) const
{
    while (from < to) {
        const unsigned char lead = *from;
        if (lead < 0x80) {
            *out++ = char16_t(lead);
            ++from;
            continue;
        }
        if (FKind == TKind::Windows1252) {
            *out++ = lead < 0xA0 ? Windows1252High[lead - 0x80] : char16_t(lead);
            ++from;
            continue;
        }
        const int length = Utf8SequenceLength(from, to);
        if (length == 0) {
            *out++ = Replacement;
            ++from;
            continue;
        }
        char32_t code = lead & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            code = (code << 6) | (from[i] & 0x3F);
        if (code >= 0x10000) {
            *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            *out++ = char16_t(code);
        }
        from += length;
    }
    return out;
}

QString TKyrVexTextDecoding::Decode(QByteArrayView bytes) const
{
    // One output unit per input byte is enough: a four-byte sequence yields two units and every
    // other case one, so the string is truncated to what was written.
    QString text(bytes.size(), Qt::Uninitialized);
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    char16_t* begin = reinterpret_cast<char16_t*>(text.data());
    text.truncate(Decode(from, from + bytes.size(), begin) - begin);
    return text;
}

void TKyrVexTextDecoding::Report(TKyrVexLoadWarnings& warnings) const
{
    switch (FKind) {
    case TKind::Utf8:
        return;
    case TKind::RepairedUtf8:
        // The place is left empty, so the line is about the source as a whole.
        warnings.Add({}, QStringLiteral("not valid UTF-8 at byte offset %1; %2 invalid byte(s) replaced by U+FFFD")
                             .arg(FFirstInvalid)
                             .arg(FInvalidCount));
        return;
    case TKind::Windows1252:
        warnings.Add({}, QStringLiteral("not UTF-8 (first invalid byte at offset %1); read as windows-1252")
                             .arg(FFirstInvalid));
        return;
    }
}
