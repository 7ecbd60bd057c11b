/*
 * Implements the streaming writer. Every value call first runs BeginValue, which checks the open
 * scope and writes the comma, then copies its text through Room, which makes sure the space is
 * there so the bytes can be stored without further checks. In memory Room grows the buffer; with a
 * device it flushes the buffered bytes and grows only when one piece is larger than the whole
 * buffer. Strings are escaped in runs, and floats go through KyrVexFormatJsonFloat. Finish checks
 * that the root was written and every scope is closed, then returns the trimmed buffer or flushes
 * the rest to the device.
 */
#include "persistence/jsonwriter.h"

#include "persistence/jsonerror.h"
#include "persistence/jsonscan.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

[[noreturn]] void Fail(const char* AMessage)
{
    throw EKyrVexJsonError(QString::fromLatin1(AMessage));
}

constexpr char HexDigits[] = "0123456789ABCDEF";

// The size of the pieces a device receives.
constexpr qsizetype DevicePiece = qsizetype(1) << 20;

// Copies a short run in place: most runs are names and numbers of a few bytes, for which a
// call to memcpy costs more than the copy.
inline char* CopyRun(char* AOut, const char* AFrom, std::size_t ACount)
{
    // Eight bytes per fixed-size memcpy, then single bytes: a 13-byte run is one 8-byte copy and
    // five byte copies.
    for (; ACount >= 8; ACount -= 8, AFrom += 8, AOut += 8)
        std::memcpy(AOut, AFrom, 8);
    for (; ACount > 0; --ACount)
        *AOut++ = *AFrom++;
    return AOut;
}

// Written as it is: printable ASCII but the quotation mark and the backslash.
inline bool IsPlain(char16_t AUnit)
{
    return AUnit >= 32 && AUnit < 128 && AUnit != u'"' && AUnit != u'\\';
}

// Writes the escape of one UTF-16 unit (or the unit itself) and returns the new end.
inline char* EscapeUnit(char16_t AUnit, char* AOut)
{
    // Printable ASCII is written as it is, with a backslash put before the quotation mark and the
    // backslash; 127 counts as printable here.
    if (AUnit >= 32 && AUnit < 128) {
        if (AUnit == u'"' || AUnit == u'\\')
            *AOut++ = '\\';
        *AOut++ = char(AUnit);
        return AOut;
    }
    *AOut++ = '\\';
    switch (AUnit) {
    case 8: *AOut++ = 'b'; return AOut;
    case 9: *AOut++ = 't'; return AOut;
    case 10: *AOut++ = 'n'; return AOut;
    case 12: *AOut++ = 'f'; return AOut;
    case 13: *AOut++ = 'r'; return AOut;
    default: break;
    }
    *AOut++ = 'u';
    *AOut++ = HexDigits[(AUnit >> 12) & 0xF];
    *AOut++ = HexDigits[(AUnit >> 8) & 0xF];
    *AOut++ = HexDigits[(AUnit >> 4) & 0xF];
    *AOut++ = HexDigits[AUnit & 0xF];
    return AOut;
}

} // namespace

qsizetype KyrVexFormatJsonFloat(double AValue, char* ABuffer)
{
    // Zero of either sign, NaN and both infinities all give "0".
    if (!std::isfinite(AValue) || AValue == 0) {
        ABuffer[0] = '0';
        return 1;
    }
    // A whole number of at most 15 digits is its digits: the common case, without the
    // scientific round trip below.
    if (std::abs(AValue) < 1e15 && AValue == std::trunc(AValue))
        return std::to_chars(ABuffer, ABuffer + KyrVexJsonFloatBufferSize, qint64(AValue)).ptr - ABuffer;
    // d.ddddddddddddde±XX: the 15 significant digits and the decimal exponent.
    char scientific[40];
    // Precision 14 after the point gives 15 significant digits, rounded. The exponent has at least
    // two digits: 0.1 gives 1.00000000000000e-01.
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, AValue,
                                      std::chars_format::scientific, 14);
    const char* p = scientific;
    char* out = ABuffer;
    if (*p == '-')
        *out++ = *p++;
    // The digits without the point: 15 at most, as the precision fixes.
    char digits[15];
    int digitCount = 0;
    for (; p < result.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[digitCount++] = *p;
    int exponent = 0;
    const char* exponentText = p + 1;
    // from_chars takes a leading minus but not a plus, so the plus is stepped over: "e-01" gives
    // -1 and "e+02" gives 2.
    if (exponentText < result.ptr && *exponentText == '+')
        ++exponentText;
    std::from_chars(exponentText, result.ptr, exponent);
    // Trailing zeros are dropped, but one digit always stays: for 0.1 the fifteen digits
    // 100000000000000 become 1.
    while (digitCount > 1 && digits[digitCount - 1] == '0')
        --digitCount;

    // Exponents from -5 to 14 are written in fixed notation. For 123.456 the digits are 123456 and
    // the exponent is 2, so the loop writes 123 and the rest adds .456. For 0.1 the exponent is
    // -1, so the output is 0. with no zeros before the 1.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            *out++ = '0';
            *out++ = '.';
            for (int i = -1; i > exponent; --i)
                *out++ = '0';
            std::memcpy(out, digits, std::size_t(digitCount));
            out += digitCount;
        } else {
            // Positions past the digits are padded with zeros. A non-whole value that rounds to a
            // whole one, such as 99999999999999.99 (digits 1, exponent 14), is written as 1
            // followed by fourteen zeros.
            for (int i = 0; i <= exponent; ++i)
                *out++ = i < digitCount ? digits[i] : '0';
            if (digitCount > exponent + 1) {
                *out++ = '.';
                std::memcpy(out, digits + exponent + 1, std::size_t(digitCount - exponent - 1));
                out += digitCount - exponent - 1;
            }
        }
    } else {
        *out++ = digits[0];
        if (digitCount > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, std::size_t(digitCount - 1));
            out += digitCount - 1;
        }
        *out++ = 'E';
        out = std::to_chars(out, out + 8, exponent).ptr;
    }
    return out - ABuffer;
}

// The buffer is sized at once and all of it counts as room. FCursor marks the end of the written
// bytes, so FOut.size() is not the output length until Finish truncates it.
TKyrVexJsonWriter::TKyrVexJsonWriter(qsizetype AReserve)
{
    FOut.resize(std::max<qsizetype>(AReserve, 256));
    FCursor = FOut.data();
    FLimit = FCursor + FOut.size();
}

// The device writer keeps a buffer of DevicePiece bytes, handed to the device whenever it fills.
TKyrVexJsonWriter::TKyrVexJsonWriter(QIODevice& ADevice)
    : TKyrVexJsonWriter(DevicePiece)
{
    FDevice = &ADevice;
}

void TKyrVexJsonWriter::Flush()
{
    const qsizetype used = FCursor - FOut.data();
    // A short write counts as a failure and is reported with the device's error text.
    if (used > 0 && FDevice->write(FOut.constData(), used) != used)
        throw EKyrVexJsonError(FDevice->errorString());
    // FLimit stays at the buffer's end, so after a flush the whole buffer is room again.
    FCursor = FOut.data();
}

void TKyrVexJsonWriter::Grow(qsizetype ACount)
{
    // With a device, flushing usually makes enough room. The buffer grows only for a single piece
    // longer than it, such as a string whose reserved escape space exceeds DevicePiece.
    if (FDevice) {
        Flush();
        if (FLimit - FCursor >= ACount)
            return;
    }
    const qsizetype used = FCursor - FOut.data();
    // Doubling keeps the number of reallocations small. The cursor and limit are rebuilt because
    // resizing can move the data.
    FOut.resize(std::max(FOut.size() * 2, used + ACount));
    FCursor = FOut.data() + used;
    FLimit = FOut.data() + FOut.size();
}

void TKyrVexJsonWriter::Put(const char* AText, qsizetype ACount)
{
    // Room makes sure ACount bytes are free, so the copy needs no check of its own.
    FCursor = CopyRun(Room(ACount), AText, std::size_t(ACount));
}

void TKyrVexJsonWriter::BeginValue(bool AContainer)
{
    // At the top level only one value may come, and it must be an object or an array.
    if (FDepth == 0) {
        if (FRootWritten)
            Fail("Multiple root values not allowed");
        if (!AContainer)
            Fail("Object or array expected as top-level value");
        FRootWritten = true;
        return;
    }
    // In an object, Name has already written any comma, so a value only uses up the pending name.
    if (FScopes[FDepth - 1].Scope == TScope::Object) {
        if (!FNamePending)
            Fail("Json value missing");
        FNamePending = false;
        return;
    }
    // In an array, every element after the first is preceded by a comma.
    if (FScopes[FDepth - 1].HasElement)
        Put(',');
    FScopes[FDepth - 1].HasElement = true;
}

void TKyrVexJsonWriter::BeginObject()
{
    BeginValue(true);
    // The cap keeps the nesting inside the fixed FScopes array.
    if (FDepth >= MaxDepth)
        Fail("Maximum level of nested structured reached.");
    FScopes[FDepth++] = {TScope::Object, false};
    Put('{');
}

void TKyrVexJsonWriter::BeginArray()
{
    BeginValue(true);
    if (FDepth >= MaxDepth)
        Fail("Maximum level of nested structured reached.");
    FScopes[FDepth++] = {TScope::Array, false};
    Put('[');
}

void TKyrVexJsonWriter::EndObject()
{
    // Closing must match the innermost open scope, and an object whose last name still waits for
    // its value is refused.
    if (FDepth == 0 || FScopes[FDepth - 1].Scope != TScope::Object)
        Fail("Invalid nesting. Not all arrays/objects were properly closed.");
    if (FNamePending)
        Fail("Json value missing");
    --FDepth;
    Put('}');
}

void TKyrVexJsonWriter::EndArray()
{
    if (FDepth == 0 || FScopes[FDepth - 1].Scope != TScope::Array)
        Fail("Invalid nesting. Not all arrays/objects were properly closed.");
    --FDepth;
    Put(']');
}

void TKyrVexJsonWriter::Name(QLatin1StringView AName)
{
    if (AName.isEmpty())
        Fail("Cannot write empty name");
    // A name is allowed only directly inside an object, and only once the previous name has its
    // value.
    if (FDepth == 0 || FScopes[FDepth - 1].Scope != TScope::Object || FNamePending)
        Fail("Cannot write name in current Json scope");
    if (FScopes[FDepth - 1].HasElement)
        Put(',');
    FScopes[FDepth - 1].HasElement = true;
    // Names go through the same escaping as string values.
    PutEscaped(AName);
    Put(':');
    FNamePending = true;
}

// Both overloads give a UTF-16 unit. A char is read unsigned, so the Latin-1 byte 0xE9 gives
// 0x00E9 rather than a negative value.
inline char16_t UnitOf(QChar ACh)
{
    return ACh.unicode();
}

inline char16_t UnitOf(char ACh)
{
    return char16_t(static_cast<unsigned char>(ACh));
}

template <class View>
void TKyrVexJsonWriter::PutEscaped(View AValue)
{
    // At most six bytes per unit, plus the quotation marks.
    char* out = Room(2 + AValue.size() * 6);
    *out++ = '"';
    const auto* const end = AValue.data() + AValue.size();
    // Each round copies a run of plain units, then escapes the one unit that stopped the run.
    for (const auto* ch = AValue.data(); ch < end;) {
        const auto* const runStart = ch;
        // Latin-1 text is scanned eight bytes at a time and also stops at control characters.
        // UTF-16 text is checked one unit at a time.
        if constexpr (std::is_same_v<View, QLatin1StringView>) {
            const auto* const bytes = reinterpret_cast<const unsigned char*>(ch);
            ch += KyrVexJsonFindStop<true>(bytes, reinterpret_cast<const unsigned char*>(end)) - bytes;
            out = CopyRun(out, runStart, std::size_t(ch - runStart));
        } else {
            while (ch < end && IsPlain(UnitOf(*ch)))
                ++ch;
            for (const auto* plain = runStart; plain < ch; ++plain)
                *out++ = char(plain->unicode());
        }
        if (ch < end)
            out = EscapeUnit(UnitOf(*ch++), out);
    }
    *out++ = '"';
    // Room reserved the worst case, so the cursor is moved to the real end only now.
    FCursor = out;
}

void TKyrVexJsonWriter::String(QStringView AValue)
{
    BeginValue(false);
    PutEscaped(AValue);
}

void TKyrVexJsonWriter::String(QLatin1StringView AValue)
{
    BeginValue(false);
    PutEscaped(AValue);
}

void TKyrVexJsonWriter::Integer(qint64 AValue)
{
    BeginValue(false);
    char buffer[24];
    // 24 bytes hold any qint64 with its sign, which takes at most 20 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, AValue);
    Put(buffer, result.ptr - buffer);
}

void TKyrVexJsonWriter::Float(double AValue)
{
    BeginValue(false);
    char buffer[KyrVexJsonFloatBufferSize];
    Put(buffer, KyrVexFormatJsonFloat(AValue, buffer));
}

void TKyrVexJsonWriter::Boolean(bool AValue)
{
    BeginValue(false);
    if (AValue)
        Put("true", 4);
    else
        Put("false", 5);
}

void TKyrVexJsonWriter::Null()
{
    BeginValue(false);
    Put("null", 4);
}

QByteArray TKyrVexJsonWriter::Finish()
{
    if (!FRootWritten)
        Fail("Json is still empty. Cannot perform operation.");
    // A scope still open is refused. When a name is still waiting for its value, the error reports
    // the missing value instead.
    if (!FDepth == 0)
        Fail(FNamePending ? "Json value missing" : "Invalid nesting. Not all arrays/objects were properly closed.");
    // With a device, the rest is flushed and an empty array is returned. In memory, the buffer is
    // cut to the written length.
    if (FDevice) {
        Flush();
        FOut.clear();
    } else {
        FOut.truncate(FCursor - FOut.data());
    }
    // The cursor and limit are cleared because FOut is moved out.
    FCursor = FLimit = nullptr;
    return std::move(FOut);
}
