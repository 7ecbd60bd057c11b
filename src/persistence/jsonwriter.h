// A streaming JSON writer: compact output, ASCII only (every character above 127 and
// below 32 is escaped), members in the order written. It writes into one growing byte
// buffer, or through a buffer of about a megabyte onto a device, so that a file of a
// million tasks is never held whole. A text that needs no escapes is copied in one run.
// Misuse (a name outside an object, an unclosed array, ...) raises EKyrVexJsonError
// with the fixed messages of the format, since it is a defect of the caller; a device
// that refuses a piece raises it with the device's error.
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>

#include <array>

class QIODevice;

class TKyrVexJsonWriter
{
public:
    static constexpr int MaxDepth = 256;

    explicit TKyrVexJsonWriter(qsizetype AReserve = 0);
    // Writes onto the device (which must outlive the writer); Finish writes the rest.
    explicit TKyrVexJsonWriter(QIODevice& ADevice);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Name(QLatin1StringView AName);
    void String(QStringView AValue);
    void String(QLatin1StringView AValue);
    void Integer(qint64 AValue);
    // 15 significant digits, "." as separator; NaN and infinities are written as 0.
    void Float(double AValue);
    void Boolean(bool AValue);
    void Null();

    // The finished document (empty when written onto a device); raises when it is empty or
    // not properly closed.
    QByteArray Finish();

private:
    enum class TScope : char { Object, Array };
    // Comma and scope checks before any value.
    void BeginValue(bool AContainer);
    // Output goes straight into the buffer; Room makes space for ACount more bytes.
    char* Room(qsizetype ACount)
    {
        if (FLimit - FCursor < ACount)
            Grow(ACount);
        return FCursor;
    }
    void Grow(qsizetype ACount);
    // Hands the buffered bytes to the device.
    void Flush();
    void Put(char ACh) { *Room(1) = ACh; ++FCursor; }
    void Put(const char* AText, qsizetype ACount);
    template <class View>
    void PutEscaped(View AValue);

    QByteArray FOut;
    QIODevice* FDevice = nullptr;
    char* FCursor = nullptr;
    char* FLimit = nullptr;
    // The open scopes, innermost last, each with whether it already holds an element (a comma
    // goes first); fixed room, as nesting is capped.
    struct TOpenScope {
        TScope Scope;
        bool HasElement;
    };
    std::array<TOpenScope, MaxDepth> FScopes{};
    int FDepth = 0;
    bool FNamePending = false;
    bool FRootWritten = false;
};

// The float text of the format: fixed notation for 1e-5 <= |v| < 1e15, else d.dddE±x;
// 15 significant digits without trailing zeros; NaN and infinities give "0".
qsizetype KyrVexFormatJsonFloat(double AValue, char* ABuffer);
inline constexpr int KyrVexJsonFloatBufferSize = 32;
