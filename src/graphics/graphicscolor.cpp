/*
 * Converts between the packed TColor value and Qt colours, resolves system colours, and parses and
 * prints colours as hex strings and names. Every public function first passes its input through
 * KyrVexColorToRGB. That turns system colours and the none value into a plain RGB, with red in the
 * low byte, green in the next and blue in the third. System colours come from the running GUI
 * application's palette when there is one, and from the fixed SystemColorFallback table otherwise,
 * so results can differ between a GUI process and one without a QGuiApplication.
 */
#include "graphics/graphicscolor.h"

#include "graphics/graphics.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>

#include <array>
#include <optional>

namespace {

// Classic desktop colours, used when no application palette exists.
constexpr std::array<TColor, 31> SystemColorFallback{
    KyrVexRGB(200, 200, 200), KyrVexRGB(0, 0, 0),       KyrVexRGB(153, 180, 209), KyrVexRGB(191, 205, 219), KyrVexRGB(240, 240, 240),
    KyrVexRGB(255, 255, 255), KyrVexRGB(100, 100, 100), KyrVexRGB(0, 0, 0),       KyrVexRGB(0, 0, 0),       KyrVexRGB(0, 0, 0),
    KyrVexRGB(180, 180, 180), KyrVexRGB(244, 247, 252), KyrVexRGB(171, 171, 171), KyrVexRGB(0, 120, 215),   KyrVexRGB(255, 255, 255),
    KyrVexRGB(240, 240, 240), KyrVexRGB(160, 160, 160), KyrVexRGB(109, 109, 109), KyrVexRGB(0, 0, 0),       KyrVexRGB(0, 0, 0),
    KyrVexRGB(255, 255, 255), KyrVexRGB(105, 105, 105), KyrVexRGB(227, 227, 227), KyrVexRGB(0, 0, 0),       KyrVexRGB(255, 255, 225),
    KyrVexRGB(0, 0, 0),       KyrVexRGB(0, 102, 204),   KyrVexRGB(185, 209, 234), KyrVexRGB(215, 228, 242), KyrVexRGB(0, 120, 215),
    KyrVexRGB(240, 240, 240)};

// Maps a system-colour index to a palette role, and several indices share a role, e.g. 4 and 30
// both read Window. Indices without a case give nullopt, so the caller uses SystemColorFallback. A
// process whose application object is not a QGuiApplication also gives nullopt; qobject_cast of a
// null instance is null, so so does a process with no application object.
std::optional<QColor> PaletteColor(int AIndex)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QPalette palette = QGuiApplication::palette();
    switch (AIndex) {
    case 4: case 30: return palette.color(QPalette::Window);
    case 5: return palette.color(QPalette::Base);
    case 7: case 8: return palette.color(QPalette::WindowText);
    case 13: case 29: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 16: return palette.color(QPalette::Dark);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 21: return palette.color(QPalette::Shadow);
    case 22: return palette.color(QPalette::Midlight);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return std::nullopt;
    }
}

// One entry of the name table: a lowercase name that TextToColor compares exactly with its
// lowered, trimmed candidates.
struct TNamedColor {
    const char* Name;
    TColor Color;
};

// Basic names (identical in both worlds), the desktop extras, and a few system names.
constexpr TNamedColor NamedColors[] = {
    {"black", KyrVexRGB(0, 0, 0)},         {"maroon", KyrVexRGB(128, 0, 0)},         {"green", KyrVexRGB(0, 128, 0)},
    {"olive", KyrVexRGB(128, 128, 0)},     {"navy", KyrVexRGB(0, 0, 128)},           {"purple", KyrVexRGB(128, 0, 128)},
    {"teal", KyrVexRGB(0, 128, 128)},      {"gray", KyrVexRGB(128, 128, 128)},       {"silver", KyrVexRGB(192, 192, 192)},
    {"red", KyrVexRGB(255, 0, 0)},         {"lime", KyrVexRGB(0, 255, 0)},           {"yellow", KyrVexRGB(255, 255, 0)},
    {"blue", KyrVexRGB(0, 0, 255)},        {"fuchsia", KyrVexRGB(255, 0, 255)},      {"aqua", KyrVexRGB(0, 255, 255)},
    {"white", KyrVexRGB(255, 255, 255)},   {"moneygreen", KyrVexRGB(192, 220, 192)}, {"skyblue", KyrVexRGB(166, 202, 240)},
    {"cream", KyrVexRGB(255, 251, 240)},   {"medgray", KyrVexRGB(160, 160, 164)},    {"ltgray", KyrVexRGB(192, 192, 192)},
    {"dkgray", KyrVexRGB(128, 128, 128)},  {"btnface", clBtnFace},             {"window", clWindow},
    {"windowtext", clWindowText},    {"highlight", clHighlight},         {"highlighttext", clHighlightText},
    {"btntext", clBtnText},          {"graytext", clGrayText},           {"none", gcNull}};

// Value of one hex digit in either case, or -1 for any other character, which HTMLToColor rejects.
int HexDigit(QChar ACharacter)
{
    const char16_t c = ACharacter.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Three cases by value. gcNull gives 0, which is black. Non-negative values are plain RGB and keep
// only their low 24 bits. Other negative values are system colours whose low byte is the index: a
// low byte of 5 reads the palette's Base role, or entry 5 of SystemColorFallback without a GUI
// application.
TColor KyrVexColorToRGB(TColor AColor)
{
    if (AColor == gcNull)
        return 0;
    if (AColor >= 0)
        return AColor & 0xFFFFFF;
    const int index = AColor & 0xFF;
    if (const auto color = PaletteColor(index))
        return KyrVexFromQColor(*color);
    // Indices from 31 to 255 have neither a palette case nor a table entry and end as 0.
    return index < static_cast<int>(SystemColorFallback.size()) ? SystemColorFallback[index] : 0;
}

QColor KyrVexToQColor(TColor AColor, qreal AOpacity)
{
    const TColor rgb = KyrVexColorToRGB(AColor);
    QColor result(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    // Opacity of 1 or more stays opaque; smaller values are clamped to 0..1, so a negative opacity
    // is fully transparent.
    if (AOpacity < 1.0)
        result.setAlphaF(static_cast<float>(qBound(0.0, AOpacity, 1.0)));
    return result;
}

TColor KyrVexFromQColor(const QColor& AColor)
{
    return KyrVexRGB(AColor.red(), AColor.green(), AColor.blue());
}

// Per-channel weighted average after clamping AFactor to 0..100, truncated by integer division.
// With AFactor 25, reds of 200 and 100 give (200*25 + 100*75) / 100 = 125.
TColor KyrVexBlendColor(TColor AColor1, TColor AColor2, int AFactor)
{
    const TColor c1 = KyrVexColorToRGB(AColor1);
    const TColor c2 = KyrVexColorToRGB(AColor2);
    const int f = qBound(0, AFactor, 100);
    const auto mix = [f](int AShift, TColor A, TColor B) {
        return (((A >> AShift) & 0xFF) * f + ((B >> AShift) & 0xFF) * (100 - f)) / 100;
    };
    return KyrVexRGB(mix(0, c1, c2), mix(8, c1, c2), mix(16, c1, c2));
}

int TKyrVexGraphics::GetColorRed(TColor AColor)
{
    return KyrVexColorToRGB(AColor) & 0xFF;
}

int TKyrVexGraphics::GetColorGreen(TColor AColor)
{
    return (KyrVexColorToRGB(AColor) >> 8) & 0xFF;
}

int TKyrVexGraphics::GetColorBlue(TColor AColor)
{
    return (KyrVexColorToRGB(AColor) >> 16) & 0xFF;
}

TColor TKyrVexGraphics::HTMLToColor(const QString& AHTML)
{
    // Never raises: anything but "#" and 3 or at least 6 hex digits gives no colour.
    if (AHTML.size() < 4 || AHTML.at(0) != QLatin1Char('#'))
        return gcNull;
    std::array<int, 6> digits{};
    // Exactly four characters is the short form, and five or six are rejected. From seven on, only
    // the first six digits are read, so "#FF000080" is red and the rest is ignored.
    const bool shortForm = AHTML.size() == 4;
    if (!shortForm && AHTML.size() < 7)
        return gcNull;
    for (int i = 0; i < 6; ++i) {
        // In short form i / 2 reads each digit twice: "#F80" gives F,F,8,8,0,0, that is red 255,
        // green 136, blue 0.
        const int digit = HexDigit(AHTML.at(shortForm ? 1 + i / 2 : 1 + i));
        if (digit < 0)
            return gcNull;
        digits[i] = digit;
    }
    return KyrVexRGB(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
}

// Prints resolved RGB, so gcNull prints as "#000000" and a system colour prints its current
// palette value.
QString TKyrVexGraphics::ColorToHTML(TColor AColor)
{
    const TColor rgb = KyrVexColorToRGB(AColor);
    return QStringLiteral("#%1%2%3")
        .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Each prefix-stripped reading, then the whole text, is tried against NamedColors and then against
// Qt's colour names, and the first hit wins. Anything else, empty text included, gives gcBlack.
// System names such as "clBtnFace" return the system TColor unresolved.
TColor TKyrVexGraphics::TextToColor(const QString& AText)
{
    const QString name = AText.trimmed().toLower();
    // "cla" is tried before "cl" (else "claRed" would become "ared"); a name
    // such as "clAqua" still falls back to the "cl" reading.
    QStringList candidates;
    for (const char* prefix : {"cla", "cl", "gc"}) {
        if (name.startsWith(QLatin1String(prefix)))
            candidates << name.mid(static_cast<int>(qstrlen(prefix)));
    }
    candidates << name;
    for (const QString& candidate : std::as_const(candidates)) {
        for (const auto& named : NamedColors) {
            if (candidate == QLatin1String(named.Name))
                return named.Color;
        }
        // Requiring a leading letter keeps "#RRGGBB" strings out of this path. "transparent" is
        // excluded because dropping its alpha would leave black.
        if (!candidate.isEmpty() && candidate.at(0).isLetter() && candidate != QLatin1String("transparent")
            && QColor::isValidColorName(candidate))
            return KyrVexFromQColor(QColor::fromString(candidate));
    }
    return gcBlack;
}
