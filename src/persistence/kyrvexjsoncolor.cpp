// Kept apart from the model headers: the graphics types share names with the model's.
#include "persistence/kyrvexjsoncolor.h"

#include "graphics/kyrvexgraphicscolor.h"

#include <cstring>

namespace {

// The value of one hexadecimal digit in either case, or -1 for any other character.
int HexDigit(QChar ACh)
{
    const char16_t ch = ACh.unicode();
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    return -1;
}

} // namespace

qsizetype KyrVexFormatJsonColor(qint64 AColor, char* ABuffer)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // gcNull is written as its name; every other value is first converted to RGB.
    if (AColor == gcNull) {
        std::memcpy(ABuffer, "gcNull", 6);
        return 6;
    }
    const TColor rgb = KyrVexColorToRGB(TColor(AColor));
    ABuffer[0] = '#';
    // Byte i of the RGB value fills characters 1+2i and 2+2i, lowest byte first, so an RGB of
    // 0xFF8000 writes #0080FF.
    for (int i = 0; i < 3; ++i) {
        const int component = (rgb >> (8 * i)) & 0xFF;
        ABuffer[1 + 2 * i] = digits[component >> 4];
        ABuffer[2 + 2 * i] = digits[component & 0xF];
    }
    return 7;
}

std::optional<qint64> KyrVexParseJsonColor(QStringView AText)
{
    // The name matches in any case, so "GCNULL" is accepted too.
    if (AText.compare(u"gcNull", Qt::CaseInsensitive) == 0)
        return gcNull;
    if (AText.size() != 7 || AText[0] != u'#')
        return std::nullopt;
    qint64 components[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(AText[1 + 2 * i]);
        const int low = HexDigit(AText[2 + 2 * i]);
        if (high < 0 || low < 0)
            return std::nullopt;
        components[i] = high * 16 + low;
    }
    // The packing is the reverse of the format: the first pair becomes the lowest byte, so #0080FF
    // gives 0xFF8000.
    return components[0] | (components[1] << 8) | (components[2] << 16);
}
