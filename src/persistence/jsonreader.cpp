/*
 * Implements a pull tokenizer over a byte buffer. Each Next call returns one token and sets
 * FExpect to say what may follow, while a fixed array of scope flags records whether each open
 * level is an object or an array. A string with no escapes is kept as a raw byte range and decoded
 * to UTF-16 only when Text is asked for it. An escaped string is decoded at once into FText.
 * Numbers are kept as a byte range and converted lazily by Number. Every error throws
 * EKyrVexJsonError, so callers read tokens in order and let the exception end a load.
 */
#include "persistence/jsonreader.h"

#include "persistence/jsonerror.h"
#include "persistence/jsonscan.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int HexValue(unsigned char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

bool IsDigit(unsigned char ch)
{
    return ch >= '0' && ch <= '9';
}

} // namespace

// A leading UTF-8 byte order mark is skipped before detection, and its length, 3 or 0, is passed
// to Detect.
TKyrVexJsonReader::TKyrVexJsonReader(QByteArrayView AText)
    : FBegin(reinterpret_cast<const unsigned char*>(AText.data()))
    , FPos(FBegin)
    , FEnd(FPos + AText.size())
{
    SkipByteOrderMark();
    FDecoding = TKyrVexTextDecoding::Detect(QByteArrayView(FPos, FEnd), FPos - FBegin);
}

// A given decoding replaces detection, but a UTF-8 mark is still skipped.
TKyrVexJsonReader::TKyrVexJsonReader(QByteArrayView AText, const TKyrVexTextDecoding& ADecoding)
    : FBegin(reinterpret_cast<const unsigned char*>(AText.data()))
    , FPos(FBegin)
    , FEnd(FPos + AText.size())
    , FDecoding(ADecoding)
{
    SkipByteOrderMark();
}

void TKyrVexJsonReader::SkipByteOrderMark()
{
    if (FEnd - FPos >= 3 && FPos[0] == 0xEF && FPos[1] == 0xBB && FPos[2] == 0xBF)
        FPos += 3;
    // FTokenStart points at the first content byte, so a token position is defined before the
    // first Next.
    FTokenStart = FPos;
}

void TKyrVexJsonReader::Fail(const char* AMessage) const
{
    throw EKyrVexJsonError(QString::fromLatin1(AMessage));
}

void TKyrVexJsonReader::FailUnterminated() const
{
    // FDepth is at least 1 here: the states that reach this are set only by Push or by ValueDone
    // below the root.
    Fail(FScopes[FDepth - 1] ? "Unterminated object" : "Unterminated array");
}

void TKyrVexJsonReader::InvalidState(TKyrVexJsonToken AExpected)
{
    // The message carries the numeric value of the expected token.
    throw EKyrVexJsonError(QStringLiteral("Invalid Json parser state. Expected state: %1").arg(int(AExpected)));
}

void TKyrVexJsonReader::SkipWhiteSpaceRun()
{
    // Only the four JSON whitespace bytes count.
    while (FPos < FEnd && (*FPos == ' ' || *FPos == '\t' || *FPos == '\n' || *FPos == '\r'))
        ++FPos;
}

TKyrVexJsonToken TKyrVexJsonReader::Next()
{
    SkipWhiteSpace();
    FTokenStart = FPos;
    switch (FExpect) {
    // After a value inside a container. A trailing comma fails at the following step: with [1,]
    // ReadValue meets ']', and with {"a":1,} ReadName reports a missing name.
    case TExpect::CommaOrEnd:
        if (AtEnd())
            FailUnterminated();
        if (*FPos == ',') {
            ++FPos;
            SkipWhiteSpace();
            FTokenStart = FPos;
            if (FScopes[FDepth - 1])
                return ReadName();
            if (AtEnd())
                FailUnterminated();
            return ReadValue();
        }
        // The wrong bracket, such as '}' inside an array, does not match and ends in
        // FailUnterminated.
        if (*FPos == (FScopes[FDepth - 1] ? '}' : ']')) {
            ++FPos;
            return Pop();
        }
        // Fail throws, so control never falls into the next case.
        FailUnterminated();
    case TExpect::NameOrEnd:
        // Reached only right after '{', so {} closes here; otherwise a name must follow.
        if (FPos < FEnd && *FPos == '}') {
            ++FPos;
            return Pop();
        }
        return ReadName();
    case TExpect::Value:
        if (AtEnd())
            FailUnterminated();
        return ReadValue();
    case TExpect::ValueOrEnd:
        if (AtEnd())
            FailUnterminated();
        if (*FPos == ']') {
            ++FPos;
            return Pop();
        }
        return ReadValue();
    // A bare scalar as the root is rejected.
    case TExpect::TopValue:
        if (AtEnd())
            Fail("End of JSON input reached.");
        if (*FPos != '{' && *FPos != '[')
            Fail("Object or array expected as top-level value");
        return ReadValue();
    // After the root closes, only whitespace may remain, and each further call returns EndOfInput.
    case TExpect::Done:
        if (!AtEnd())
            Fail("Multiple root values not allowed");
        return TKyrVexJsonToken::EndOfInput;
    }
    return TKyrVexJsonToken::None;
}

TKyrVexJsonToken TKyrVexJsonReader::ReadName()
{
    if (AtEnd())
        FailUnterminated();
    if (*FPos != '"')
        Fail("Name expected");
    ReadString();
    SkipWhiteSpace();
    if (AtEnd())
        FailUnterminated();
    if (*FPos != ':')
        Fail("Colon expected");
    ++FPos;
    // The member's value is the next token.
    FExpect = TExpect::Value;
    return TKyrVexJsonToken::Name;
}

void TKyrVexJsonReader::Expect(TKyrVexJsonToken AExpected)
{
    // The token is consumed whether or not it matches.
    if (Next() != AExpected)
        InvalidState(AExpected);
}

void TKyrVexJsonReader::SkipValue(TKyrVexJsonToken AFirst)
{
    // A scalar first token is already the whole value.
    if (AFirst != TKyrVexJsonToken::StartObject && AFirst != TKyrVexJsonToken::StartArray)
        return;
    // Every token read moves forward, so this ends at the closing token or raises.
    int depth = 1;
    // For {"a":[1]} starting at StartObject, depth runs 1, 2 at StartArray, 1 at EndArray and 0 at
    // EndObject.
    while (depth > 0) {
        const TKyrVexJsonToken token = Next();
        if (token == TKyrVexJsonToken::StartObject || token == TKyrVexJsonToken::StartArray)
            ++depth;
        else if (token == TKyrVexJsonToken::EndObject || token == TKyrVexJsonToken::EndArray)
            --depth;
    }
}

TKyrVexJsonToken TKyrVexJsonReader::ValueDone(TKyrVexJsonToken AToken)
{
    // A value finishing at depth 0 is the root, so only the end of input may follow it.
    FExpect = FDepth == 0 ? TExpect::Done : TExpect::CommaOrEnd;
    return AToken;
}

TKyrVexJsonToken TKyrVexJsonReader::Push(bool AObject)
{
    // Checked before the bracket is consumed, so MaxDepth levels may be open and opening one more
    // throws.
    if (FDepth >= MaxDepth)
        Fail("Maximum level of nested structured reached.");
    ++FPos;
    FScopes[FDepth++] = AObject;
    FExpect = AObject ? TExpect::NameOrEnd : TExpect::ValueOrEnd;
    return AObject ? TKyrVexJsonToken::StartObject : TKyrVexJsonToken::StartArray;
}

TKyrVexJsonToken TKyrVexJsonReader::Pop()
{
    // Decrementing first makes FScopes[FDepth] the scope just closed.
    const bool object = FScopes[--FDepth];
    return ValueDone(object ? TKyrVexJsonToken::EndObject : TKyrVexJsonToken::EndArray);
}

TKyrVexJsonToken TKyrVexJsonReader::ReadValue()
{
    // Callers have checked FPos < FEnd, so the first byte picks the value kind.
    switch (*FPos) {
    case '{':
        return Push(true);
    case '[':
        return Push(false);
    case '"':
        ReadString();
        return ValueDone(TKyrVexJsonToken::String);
    case 't':
        ReadLiteral("true");
        FBoolean = true;
        return ValueDone(TKyrVexJsonToken::Boolean);
    case 'f':
        ReadLiteral("false");
        FBoolean = false;
        return ValueDone(TKyrVexJsonToken::Boolean);
    case 'n':
        ReadLiteral("null");
        return ValueDone(TKyrVexJsonToken::Null);
    default:
        // A leading '+' or '.' is rejected; only '-' or a digit may start a number.
        if (*FPos == '-' || IsDigit(*FPos)) {
            ReadNumber();
            return ValueDone(TKyrVexJsonToken::Number);
        }
        Fail("Value expected but invalid character found");
    }
}

void TKyrVexJsonReader::ReadLiteral(const char* AWord)
{
    // The literal "tru" at end of input fails as end reached and "trux" as an invalid character.
    // Bytes after the word, as in "truex", are left for the next Next.
    const std::size_t length = std::strlen(AWord);
    for (std::size_t i = 0; i < length; ++i) {
        if (FPos + i >= FEnd)
            Fail("End of JSON input reached.");
        if (FPos[i] != static_cast<unsigned char>(AWord[i]))
            Fail("Value expected but invalid character found");
    }
    FPos += length;
}

void TKyrVexJsonReader::ReadNumber()
{
    const unsigned char* start = FPos;
    const unsigned char* p = FPos;
    auto digits = [&p, this] {
        const unsigned char* first = p;
        while (p < FEnd && IsDigit(*p))
            ++p;
        return p > first;
    };
    if (*p == '-')
        ++p;
    if (p >= FEnd)
        Fail("End of JSON input reached.");
    // A leading 0 takes one digit only, so with 012 the number ends at 0 and the following 1 is
    // rejected by the next token check.
    if (*p == '0')
        ++p;
    else if (!digits())
        Fail("Value expected but invalid character found");
    // Any fraction or exponent makes the number non-integral, so 1.0 and 1e2 convert as doubles.
    bool integral = true;
    if (p < FEnd && *p == '.') {
        ++p;
        integral = false;
        if (!digits())
            Fail(p >= FEnd ? "End of JSON input reached." : "Value expected but invalid character found");
    }
    if (p < FEnd && (*p == 'e' || *p == 'E')) {
        ++p;
        integral = false;
        if (p < FEnd && (*p == '+' || *p == '-'))
            ++p;
        if (!digits())
            Fail(p >= FEnd ? "End of JSON input reached." : "Value expected but invalid character found");
    }
    // Only the range is stored; clearing FNumberConverted keeps Number from returning a cached
    // earlier value.
    FNumberBegin = start;
    FNumberEnd = p;
    FNumberIntegral = integral;
    FNumberConverted = false;
    FPos = p;
}

const TKyrVexJsonReader::TNumber& TKyrVexJsonReader::Number() const
{
    if (FNumberConverted)
        return FNumber;
    FNumberConverted = true;
    const char* first = reinterpret_cast<const char*>(FNumberBegin);
    const char* last = reinterpret_cast<const char*>(FNumberEnd);
    // Integral text that overflows Integer, such as twenty digits, makes from_chars fail and falls
    // through to the double path.
    FNumber.IsInteger = FNumberIntegral && std::from_chars(first, last, FNumber.Integer).ec == std::errc();
    if (FNumber.IsInteger) {
        FNumber.Value = double(FNumber.Integer);
    } else {
        // Out of range gives the infinity or zero of the sign, never garbage.
        const auto result = std::from_chars(first, last, FNumber.Value);
        // The range is copied into a std::string because strtod needs a terminated string.
        if (result.ec == std::errc::result_out_of_range)
            FNumber.Value = std::strtod(std::string(first, last).c_str(), nullptr);
    }
    return FNumber;
}

QStringView TKyrVexJsonReader::Text() const
{
    // FDecoded is already true for escaped strings, whose text was built while reading.
    if (!FDecoded) {
        FText.clear();
        AppendText(FRawBegin, FRawEnd);
        FDecoded = true;
    }
    return QStringView(FText.data(), qsizetype(FText.size()));
}

QString TKyrVexJsonReader::TextString() const
{
    // Pure ASCII raw text converts straight from Latin-1 without filling FText.
    if (const QLatin1StringView ascii = AsciiText(); ascii.data())
        return QString(ascii);
    return Text().toString();
}

QLatin1StringView TKyrVexJsonReader::AsciiText() const
{
    // A null view means the string was escaped or held a byte of 128 or more. An empty unescaped
    // string still has non-null data.
    if (!FRawAscii)
        return {};
    return QLatin1StringView(reinterpret_cast<const char*>(FRawBegin), FRawEnd - FRawBegin);
}

void TKyrVexJsonReader::AppendText(const unsigned char* AFrom, const unsigned char* ATo) const
{
    // Never more UTF-16 units than bytes: size once, write, then trim.
    const std::size_t start = FText.size();
    // For UTF-8, héllo takes 6 bytes and decodes to 5 units, so the buffer is sized for 6 and
    // trimmed to 5.
    FText.resize(start + std::size_t(ATo - AFrom));
    char16_t* out = FDecoding.Decode(AFrom, ATo, FText.data() + start);
    FText.resize(std::size_t(out - FText.data()));
}

void TKyrVexJsonReader::ReadString()
{
    ++FPos; // the opening quotation mark
    const unsigned char* start = FPos;
    // Any stop other than a quote is handled below as the start of an escape.
    const bool ascii = SkipStringBytes();
    if (*FPos == '"') {
        // No escapes: keep the bytes, decode only when asked.
        FRawBegin = start;
        FRawEnd = FPos++;
        FRawAscii = ascii;
        FDecoded = false;
        return;
    }
    // From here the text is built eagerly: the run before the first escape, then each escape and
    // the run after it, up to the closing quote.
    FRawAscii = false;
    FDecoded = true;
    FText.clear();
    AppendText(start, FPos);
    for (;;) {
        ReadEscape();
        const unsigned char* run = FPos;
        SkipStringBytes();
        AppendText(run, FPos);
        if (*FPos == '"') {
            ++FPos;
            return;
        }
    }
}

bool TKyrVexJsonReader::SkipStringBytes()
{
    bool ascii = true;
    for (;;) {
        // Bytes of 0x80 and above are stepped over and mark the string non-ASCII, so the loop
        // returns only on an ASCII stop byte.
        FPos = KyrVexJsonFindStop<false>(FPos, FEnd);
        if (FPos >= FEnd)
            Fail("End of JSON input reached.");
        if (*FPos < 0x80)
            return ascii;
        ascii = false;
        ++FPos;
    }
}

void TKyrVexJsonReader::ReadEscape()
{
    ++FPos; // the backslash
    if (AtEnd())
        Fail("End of JSON input reached.");
    const unsigned char ch = *FPos++;
    switch (ch) {
    case '"': FText.push_back(u'"'); return;
    case '\\': FText.push_back(u'\\'); return;
    case '/': FText.push_back(u'/'); return;
    case 'b': FText.push_back(u'\b'); return;
    case 'f': FText.push_back(u'\f'); return;
    case 'n': FText.push_back(u'\n'); return;
    case 'r': FText.push_back(u'\r'); return;
    case 't': FText.push_back(u'\t'); return;
    case 'u': {
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (AtEnd())
                Fail("End of JSON input reached.");
            const int digit = HexValue(*FPos++);
            if (digit < 0)
                Fail("Value expected but invalid character found");
            unit = char16_t((unit << 4) | digit);
        }
        FText.push_back(unit);
        return;
    }
    default:
        // Any other escape letter, such as \x, is rejected.
        Fail("Value expected but invalid character found");
    }
}
