// The one rule for the bytes of a text file that should be UTF-8, shared by the CSV and the
// JSON reader:
//   - valid UTF-8 reads as UTF-8;
//   - text with valid multi-byte sequences and some invalid bytes is UTF-8 with one stray
//     byte too many: it reads as UTF-8, each invalid byte becoming U+FFFD;
//   - text with invalid bytes and no valid multi-byte sequence at all is an older export
//     in windows-1252 and reads as such.
// The last two are reported as a load warning naming the first invalid byte's offset, so
// that one stray byte never turns every correct name into mojibake without a word.
#pragma once

#include <QByteArrayView>
#include <QString>

class TKyrVexLoadWarnings;

class TKyrVexTextDecoding
{
public:
    enum class TKind { Utf8, RepairedUtf8, Windows1252 };

    // Examines the bytes. offsetBase is added to the offsets reported (the size of a
    // byte-order mark skipped before them).
    static TKyrVexTextDecoding Detect(QByteArrayView bytes, qsizetype offsetBase = 0);

    TKind Kind() const { return FKind; }
    // The offset of the first invalid byte; -1 for valid UTF-8.
    qsizetype FirstInvalidOffset() const { return FFirstInvalid; }

    // Decodes a piece of the examined bytes that does not cut a valid sequence into out,
    // which must have room for (to - from) units; returns the end of what was written.
    char16_t* Decode(const unsigned char* from, const unsigned char* to, char16_t* out) const;
    QString Decode(QByteArrayView bytes) const;
    // Adds the warning for a repair or a fallback; nothing for valid UTF-8.
    void Report(TKyrVexLoadWarnings& warnings) const;

    // The length of the well-formed UTF-8 sequence at p (1 for ASCII), 0 when there is none.
    static int Utf8SequenceLength(const unsigned char* p, const unsigned char* end);

private:
    TKind FKind = TKind::Utf8;
    qsizetype FFirstInvalid = -1;
    qsizetype FInvalidCount = 0;
};
