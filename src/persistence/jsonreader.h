// A pull parser over JSON text held in memory: Next() returns one token at a time,
// without building a document. Malformed input raises EKyrVexJsonError with the
// fixed messages of the format:
//
//   input                                         message
//   empty, or ends inside a string or literal     "End of JSON input reached."
//   ends inside an object / array                 "Unterminated object" / "Unterminated array"
//   wrong character after a member / element      "Unterminated object" / "Unterminated array"
//   no name (or a trailing comma) in an object    "Name expected"
//   no ":" after a name                           "Colon expected"
//   no valid value where one must come            "Value expected but invalid character found"
//   a top-level value that is not {...} or [...]  "Object or array expected as top-level value"
//   anything but white space after the root       "Multiple root values not allowed"
//   more than 256 nested objects and arrays       "Maximum level of nested structured reached."
//   a token of the wrong kind for the reader      "Invalid Json parser state. Expected state: %d"
//
// Text: UTF-8 (a byte-order mark is skipped), invalid bytes decoded by the text decoding
// rule of every reader. Raw control characters inside strings are accepted, for old files.
#pragma once

#include "model/textdecoding.h"

#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <vector>

// The numbers are those of the "Expected state" message.
enum class TKyrVexJsonToken {
    None = 0,
    StartObject = 1,
    StartArray = 2,
    Name = 4,
    Number = 8,
    String = 9,
    Boolean = 10,
    Null = 11,
    EndObject = 13,
    EndArray = 14,
    EndOfInput = 18,
};

class TKyrVexJsonReader
{
public:
    static constexpr int MaxDepth = 256;

    // The text must outlive the reader.
    explicit TKyrVexJsonReader(QByteArrayView AText);
    // Over a text whose decoding an earlier reader has detected: not examined again.
    TKyrVexJsonReader(QByteArrayView AText, const TKyrVexTextDecoding& ADecoding);

    TKyrVexJsonToken Next();
    // Next(), which must give AExpected; otherwise the invalid-state error.
    void Expect(TKyrVexJsonToken AExpected);
    // After the first token of a value: skips the rest of it.
    void SkipValue(TKyrVexJsonToken AFirst);
    [[noreturn]] static void InvalidState(TKyrVexJsonToken AExpected);

    // The decoded text of the last Name or String token (valid until the next call).
    QStringView Text() const;
    QString TextString() const;
    // The same text when it is plain ASCII without escapes (most names and values, read
    // without decoding); a null view otherwise.
    QLatin1StringView AsciiText() const;
    // The last number, converted when first asked (a pass that only checks never asks).
    double NumberValue() const { return Number().Value; }
    // The last number, exactly, when it was written as an integer in range.
    bool IsInteger() const { return Number().IsInteger; }
    qint64 IntegerValue() const { return Number().Integer; }
    bool BooleanValue() const { return FBoolean; }

    const TKyrVexTextDecoding& Decoding() const { return FDecoding; }
    // The byte offset in the text where the last token began.
    qsizetype TokenOffset() const { return FTokenStart - FBegin; }

private:
    void SkipByteOrderMark();

    enum class TExpect { TopValue, NameOrEnd, Value, ValueOrEnd, CommaOrEnd, Done };

    [[noreturn]] void Fail(const char* AMessage) const;
    [[noreturn]] void FailUnterminated() const;
    void SkipWhiteSpace()
    {
        // Files written here have none: one test settles the common case.
        if (FPos < FEnd && *FPos > ' ')
            return;
        SkipWhiteSpaceRun();
    }
    void SkipWhiteSpaceRun();
    bool AtEnd() const { return FPos >= FEnd; }
    TKyrVexJsonToken ReadValue();
    TKyrVexJsonToken ReadName();
    TKyrVexJsonToken ValueDone(TKyrVexJsonToken AToken);
    TKyrVexJsonToken Push(bool AObject);
    TKyrVexJsonToken Pop();
    void ReadString();
    // Moves to the next quotation mark or backslash inside a string; false when a byte on
    // the way was not ASCII.
    bool SkipStringBytes();
    void ReadEscape();
    void ReadNumber();
    void ReadLiteral(const char* AWord);
    void AppendText(const unsigned char* AFrom, const unsigned char* ATo) const;

    const unsigned char* FBegin;
    const unsigned char* FPos;
    const unsigned char* FEnd;
    const unsigned char* FTokenStart = nullptr;
    TKyrVexTextDecoding FDecoding;
    TExpect FExpect = TExpect::TopValue;
    // The open scopes, innermost last: true for an object, false for an array.
    std::array<bool, MaxDepth> FScopes{};
    int FDepth = 0;
    // The last string: raw bytes when it had no escapes, decoded on demand into FText.
    const unsigned char* FRawBegin = nullptr;
    const unsigned char* FRawEnd = nullptr;
    bool FRawAscii = false;
    mutable bool FDecoded = true;
    mutable std::vector<char16_t> FText;
    struct TNumber {
        double Value = 0;
        qint64 Integer = 0;
        bool IsInteger = false;
    };
    const TNumber& Number() const;
    // The last number's text and whether it has no fraction or exponent.
    const unsigned char* FNumberBegin = nullptr;
    const unsigned char* FNumberEnd = nullptr;
    bool FNumberIntegral = false;
    mutable bool FNumberConverted = true;
    mutable TNumber FNumber;
    bool FBoolean = false;
};
