/*
 * Builds the class tables that describe the model's fill, stroke and font values member by member,
 * so the generic writer and reader can save and load them. Each Describe function feeds a typed
 * builder for its value type. Each public accessor constructs its table once in a function-local
 * static, with the Describe function run inside the constructor. Colours, integers, enumerations
 * and sets travel as qint64. Enumeration setters drop ordinals they cannot name, and the font's
 * IsFMX member rescales a size already read.
 */
#include "persistence/graphicsvalues.h"

#include "persistence/classinfo.h"

#include <cmath>

namespace {

using K = TKyrVexPropertyKind;
using L = QLatin1StringView;

// A setter of an enumeration member that ignores ordinals beyond the last value.
template <class V, class E>
auto SetEnum(E V::*AMember, E ALast)
{
    // Negative ordinals are dropped as well as those past ALast; with gfkTexture last, a read of 7
    // leaves Kind as it was instead of casting to a value the enumeration does not name.
    return [AMember, ALast](V& AValue, qint64 AOrdinal) {
        if (AOrdinal >= 0 && AOrdinal <= qint64(ALast))
            AValue.*AMember = E(AOrdinal);
    };
}

void DescribeFill(TKyrVexClassInfo& AClass)
{
    using V = TKyrVexFillValue;
    // Members are added in call order, which is the written order: Color, ColorMirror,
    // ColorMirrorTo, ColorTo, Kind, OnChanged, Orientation, Texture, TextureMode. OnChanged is an
    // Event with no getter or setter, so the table only names it. Texture is kept as raw bytes of
    // kind Picture.
    TKyrVexClassBuilder<V>(AClass)
        .Scalar<qint64>("Color", K::Color, [](const V& v) { return qint64(v.Color); }, [](V& v, qint64 x) { v.Color = TColor(x); })
        .Scalar<qint64>("ColorMirror", K::Color, [](const V& v) { return qint64(v.ColorMirror); },
                        [](V& v, qint64 x) { v.ColorMirror = TColor(x); })
        .Scalar<qint64>("ColorMirrorTo", K::Color, [](const V& v) { return qint64(v.ColorMirrorTo); },
                        [](V& v, qint64 x) { v.ColorMirrorTo = TColor(x); })
        .Scalar<qint64>("ColorTo", K::Color, [](const V& v) { return qint64(v.ColorTo); },
                        [](V& v, qint64 x) { v.ColorTo = TColor(x); })
        .Named("Kind", K::Enumeration, {L("gfkNone"), L("gfkSolid"), L("gfkGradient"), L("gfkTexture")},
               [](const V& v) { return qint64(v.Kind); }, SetEnum(&V::Kind, gfkTexture))
        .Event("OnChanged")
        .Named("Orientation", K::Enumeration, {L("gfoHorizontal"), L("gfoVertical"), L("gfoCustom")},
               [](const V& v) { return qint64(v.Orientation); }, SetEnum(&V::Orientation, gfoCustom))
        .Scalar<QByteArray>("Texture", K::Picture, [](const V& v) { return v.Texture; },
                            [](V& v, const QByteArray& x) { v.Texture = x; })
        .Named("TextureMode", K::Enumeration,
               {L("gtmOriginal"), L("gtmFit"), L("gtmStretch"), L("gtmCenter"), L("gtmTile")},
               [](const V& v) { return qint64(v.TextureMode); }, SetEnum(&V::TextureMode, gtmTile));
}

void DescribeStroke(TKyrVexClassInfo& AClass)
{
    using V = TKyrVexStrokeValue;
    // Width is the one Float member and travels as a double, not a qint64, so its setter takes the
    // double alternative of the value variant.
    TKyrVexClassBuilder<V>(AClass)
        .Scalar<qint64>("Color", K::Color, [](const V& v) { return qint64(v.Color); }, [](V& v, qint64 x) { v.Color = TColor(x); })
        .Named("Kind", K::Enumeration,
               {L("gskNone"), L("gskSolid"), L("gskDash"), L("gskDot"), L("gskDashDot"), L("gskDashDotDot")},
               [](const V& v) { return qint64(v.Kind); }, SetEnum(&V::Kind, gskDashDotDot))
        .Event("OnChanged")
        .Scalar<double>("Width", K::Float, [](const V& v) { return v.Width; }, [](V& v, double x) { v.Width = x; });
}

void DescribeFont(TKyrVexClassInfo& AClass)
{
    using V = TKyrVexFontValue;
    // Pitch and Quality store plain ints, so unlike the SetEnum setters they accept any ordinal.
    // Style is a set whose mask is cut to its low four bits, one per named flag.
    TKyrVexClassBuilder<V>(AClass)
        .Scalar<qint64>("Charset", K::Integer, [](const V& v) { return qint64(v.Charset); },
                        [](V& v, qint64 x) { v.Charset = int(x); })
        .Scalar<qint64>("Color", K::Color, [](const V& v) { return qint64(v.Color); }, [](V& v, qint64 x) { v.Color = TColor(x); })
        .Scalar<qint64>("Height", K::Integer, [](const V& v) { return qint64(v.Height); },
                        [](V& v, qint64 x) { v.Height = int(x); })
        .Scalar<QString>("Name", K::String, [](const V& v) { return v.Name; }, [](V& v, const QString& x) { v.Name = x; })
        .Scalar<qint64>("Orientation", K::Integer, [](const V& v) { return qint64(v.Orientation); },
                        [](V& v, qint64 x) { v.Orientation = int(x); })
        .Named("Pitch", K::Enumeration, {L("fpDefault"), L("fpVariable"), L("fpFixed")},
               [](const V& v) { return qint64(v.Pitch); }, [](V& v, qint64 x) { v.Pitch = int(x); })
        .Named("Quality", K::Enumeration,
               {L("fqDefault"), L("fqDraft"), L("fqProof"), L("fqNonAntialiased"), L("fqAntialiased"),
                L("fqClearType"), L("fqClearTypeNatural")},
               [](const V& v) { return qint64(v.Quality); }, [](V& v, qint64 x) { v.Quality = int(x); })
        .Scalar<qint64>("Size", K::Integer, [](const V& v) { return qint64(v.Size); },
                        [](V& v, qint64 x) { v.Size = int(x); })
        // Written after Size: a file from the other framework gives its size in pixels.
        .Scalar<bool>("IsFMX", K::Boolean, [](const V&) { return false; },
                      [](V& v, bool x) {
                          // The getter always writes false, so files saved here never take this
                          // branch. When true, Size has already been read and is converted from 96
                          // pixels per inch to 72 points per inch: 16 becomes 12, and 15 becomes
                          // 11.25, which lround rounds to 11.
                          if (x)
                              v.Size = int(std::lround(double(v.Size) * 72.0 / 96.0));
                      })
        .Named("Style", K::Set, {L("fsBold"), L("fsItalic"), L("fsUnderline"), L("fsStrikeOut")},
               [](const V& v) { return qint64(v.Style.toInt()); },
               [](V& v, qint64 x) { v.Style = TKyrVexFontStyles::fromInt(int(x & 0xF)); });
}

} // namespace

// Built on the first call with DescribeFill run in the constructor; later calls return the same
// table. It has the Persistent kind and no base class.
const TKyrVexClassInfo& KyrVexFillClass()
{
    static const TKyrVexClassInfo cls(L("TKyrVexGraphicsFill"), TKyrVexClassKind::Persistent, nullptr, DescribeFill);
    return cls;
}

const TKyrVexClassInfo& KyrVexStrokeClass()
{
    // Same pattern as the fill table, described by DescribeStroke.
    static const TKyrVexClassInfo cls(L("TKyrVexGraphicsStroke"), TKyrVexClassKind::Persistent, nullptr,
                                      DescribeStroke);
    return cls;
}

const TKyrVexClassInfo& KyrVexFontClass()
{
    // Same pattern as the fill table, described by DescribeFont.
    static const TKyrVexClassInfo cls(L("TKyrVexGraphicsFont"), TKyrVexClassKind::Persistent, nullptr, DescribeFont);
    return cls;
}
