/*
 * Saves an object as compact JSON and loads it back. WriteObject opens every object with a "$type"
 * member and writes its properties in declared order through WriteProperty, which recurses into
 * owned objects and collections. For component classes, the exclusion list and the callbacks
 * filter the properties. Loading runs TObjectReader twice over the same text: a checking pass with
 * no object checks syntax, "$type" members and item classes, then an applying pass converts and
 * sets values, refills collections and records unfitting values as warnings. The public entry
 * points turn an EKyrVexJsonError into a failed result.
 */
#include "persistence/persistence.h"

#include "graphics/graphicscolor.h"
#include "model/ganttduration.h"
#include "model/textfile.h"
#include "persistence/jsonreader.h"
#include "persistence/jsonwriter.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// The value of one hexadecimal digit in either case, or -1.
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

// Writes the colour's text ("gcNull" or "#RRGGBB", red first) into ABuffer (7 characters at most)
// and returns its length.
qsizetype FormatJsonColor(qint64 AColor, char* ABuffer)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    if (AColor == gcNull) {
        std::memcpy(ABuffer, "gcNull", 6);
        return 6;
    }
    const TColor rgb = KyrVexColorToRGB(TColor(AColor));
    ABuffer[0] = '#';
    // Lowest byte first: an RGB of 0xFF8000 gives #0080FF.
    for (int i = 0; i < 3; ++i) {
        const int component = (rgb >> (8 * i)) & 0xFF;
        ABuffer[1 + 2 * i] = digits[component >> 4];
        ABuffer[2 + 2 * i] = digits[component & 0xF];
    }
    return 7;
}

// Case-insensitive "#RRGGBB" or "gcNull"; nothing for any other text.
template <class View>
std::optional<qint64> ParseJsonColor(View AText)
{
    // The template reads raw ASCII bytes and decoded text the same way. The size test comes before
    // the case-insensitive compare.
    if (AText.size() == 6 && AText.compare(QLatin1StringView("gcNull"), Qt::CaseInsensitive) == 0)
        return gcNull;
    if (AText.size() != 7 || QChar(AText[0]) != u'#')
        return std::nullopt;
    qint64 components[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(QChar(AText[1 + 2 * i]));
        const int low = HexDigit(QChar(AText[2 + 2 * i]));
        if (high < 0 || low < 0)
            return std::nullopt;
        components[i] = high * 16 + low;
    }
    // The first pair becomes the lowest byte, the reverse of FormatJsonColor.
    return components[0] | (components[1] << 8) | (components[2] << 16);
}

// Property names that are never saved or loaded for component classes, matched in any case.
// MaySave and MayLoad apply the list only to components.
constexpr std::array<QLatin1StringView, 53> ExclusionList = {
    QLatin1StringView("Align"), QLatin1StringView("AllowFocus"), QLatin1StringView("Anchors"),
    QLatin1StringView("BevelEdges"), QLatin1StringView("BevelInner"), QLatin1StringView("BevelKind"),
    QLatin1StringView("BevelOuter"), QLatin1StringView("BevelWidth"), QLatin1StringView("BiDiMode"),
    QLatin1StringView("BitmapContainer"), QLatin1StringView("BorderSpacing"), QLatin1StringView("CanParentFocus"),
    QLatin1StringView("ClipChildren"), QLatin1StringView("ClipParent"), QLatin1StringView("Constraints"),
    QLatin1StringView("Ctl3D"), QLatin1StringView("DisableFocusEffect"), QLatin1StringView("DoubleBuffered"),
    QLatin1StringView("DragCursor"), QLatin1StringView("DragKind"), QLatin1StringView("DragMode"),
    QLatin1StringView("Enabled"), QLatin1StringView("EnableDragHighLight"), QLatin1StringView("Height"),
    QLatin1StringView("Hint"), QLatin1StringView("HitTest"), QLatin1StringView("Locked"),
    QLatin1StringView("Margins"), QLatin1StringView("Name"), QLatin1StringView("Opacity"),
    QLatin1StringView("Padding"), QLatin1StringView("ParentBiDiMode"), QLatin1StringView("ParentColor"),
    QLatin1StringView("ParentCtl3D"), QLatin1StringView("ParentDoubleBuffered"), QLatin1StringView("ParentFont"),
    QLatin1StringView("ParentShowHint"), QLatin1StringView("PopupMenu"), QLatin1StringView("Position"),
    QLatin1StringView("RotationAngle"), QLatin1StringView("RotationCenter"), QLatin1StringView("Scale"),
    QLatin1StringView("ShowHint"), QLatin1StringView("Size"), QLatin1StringView("StyleElements"),
    QLatin1StringView("StyleName"), QLatin1StringView("TabOrder"), QLatin1StringView("TabStop"),
    QLatin1StringView("Tag"), QLatin1StringView("Touch"), QLatin1StringView("TouchTargetExpansion"),
    QLatin1StringView("Visible"), QLatin1StringView("Width")};

// Written in this case as the first member of every object; read in any case.
const QLatin1StringView TypeMember("$type");

[[noreturn]] void FailType()
{
    throw EKyrVexJsonError(QStringLiteral("\"$type\" property not found in Object descriptor."));
}

// Only these kinds are accepted for a collection item whose "$type" names a class other than the
// declared one.
bool IsPersistable(TKyrVexClassKind AKind)
{
    return AKind == TKyrVexClassKind::Component || AKind == TKyrVexClassKind::CollectionItem ||
           AKind == TKyrVexClassKind::Persistent;
}

// What a JSON token is, for messages.
QString DescribeToken(TKyrVexJsonToken AToken)
{
    // Names, the ends of objects and arrays, and the end of input all read as "no value".
    switch (AToken) {
    case TKyrVexJsonToken::StartObject: return QStringLiteral("an object");
    case TKyrVexJsonToken::StartArray: return QStringLiteral("an array");
    case TKyrVexJsonToken::Number: return QStringLiteral("a number");
    case TKyrVexJsonToken::String: return QStringLiteral("a text");
    case TKyrVexJsonToken::Boolean: return QStringLiteral("true or false");
    case TKyrVexJsonToken::Null: return QStringLiteral("null");
    default: return QStringLiteral("no value");
    }
}

// What a property takes, for messages.
QString DescribeKind(TKyrVexPropertyKind AKind)
{
    // Integer and Int64 share one description; Object, Collection and the other kinds fall to the
    // default.
    switch (AKind) {
    case TKyrVexPropertyKind::Integer:
    case TKyrVexPropertyKind::Int64: return QStringLiteral("a whole number");
    case TKyrVexPropertyKind::Enumeration: return QStringLiteral("one of its names or their number");
    case TKyrVexPropertyKind::Set: return QStringLiteral("a whole number of flags");
    case TKyrVexPropertyKind::Float: return QStringLiteral("a finite number");
    case TKyrVexPropertyKind::Boolean: return QStringLiteral("true or false");
    case TKyrVexPropertyKind::String: return QStringLiteral("a text");
    case TKyrVexPropertyKind::Color: return QStringLiteral("a colour like \"#RRGGBB\" or \"gcNull\"");
    case TKyrVexPropertyKind::Picture: return QStringLiteral("hexadecimal text");
    default: return QStringLiteral("another value");
    }
}

} // namespace

// One pass of reading: with FApply false nothing is created or set, every check runs.
// The apply pass reports what it skips in AWarnings.
class TKyrVexPersistence::TObjectReader
{
public:
    // The checking pass.
    TObjectReader(const TKyrVexPersistence& AOwner, QByteArrayView AText)
        : FOwner(AOwner), FReader(AText), FApply(false), FWarnings(nullptr)
    {
    }
    // The applying pass, over the text the checking pass read (its decoding is reused).
    TObjectReader(const TObjectReader& AChecked, QByteArrayView AText, TKyrVexLoadWarnings& AWarnings)
        : FOwner(AChecked.FOwner), FReader(AText, AChecked.FReader.Decoding()), FApply(true), FWarnings(&AWarnings)
    {
    }

    // Gives LoadFromBytes the decoding that the checking pass detected, so it can be reported.
    const TKyrVexJsonReader& Reader() const { return FReader; }

    // The root must be an object that opens with "$type". The checking pass passes no object, so
    // nothing is touched until the whole text has been walked.
    void ReadRoot(const TKyrVexClassInfo& AClass, void* AObject)
    {
        FReader.Expect(TKyrVexJsonToken::StartObject);
        ReadTypeMember();
        ReadMembers(AClass, FApply ? AObject : nullptr);
        FReader.Next(); // raises unless the input ends here
    }

private:
    // The "$type" member that must open every object; its value is left in Text().
    void ReadTypeMember()
    {
        // The first member must be named "$type" in any case and have a string value. Anything
        // else, an empty object included, raises FailType.
        if (FReader.Next() != TKyrVexJsonToken::Name || !IsTypeMember())
            FailType();
        if (FReader.Next() != TKyrVexJsonToken::String)
            FailType();
    }

    bool IsTypeMember() const
    {
        // The raw bytes are matched exactly first. A null ASCII view means the name has escapes or
        // non-ASCII bytes, so the decoded text is compared instead.
        const QLatin1StringView ascii = FReader.AsciiText();
        if (ascii == TypeMember) // as written here
            return true;
        return ascii.data() ? ascii.compare(TypeMember, Qt::CaseInsensitive) == 0
                            : FReader.Text().compare(TypeMember, Qt::CaseInsensitive) == 0;
    }

    const TKyrVexPropertyInfo* FindProperty(const TKyrVexClassInfo& AClass, std::size_t& AHint) const
    {
        // ASCII names are looked up on the raw bytes without decoding; other names use the decoded
        // text.
        const QLatin1StringView ascii = FReader.AsciiText();
        return ascii.data() ? AClass.FindProperty(ascii, AHint) : AClass.FindProperty(FReader.Text(), AHint);
    }

    void ReadMembers(const TKyrVexClassInfo& AClass, void* AObject)
    {
        // Only component classes filter their members through MayLoad.
        const bool component = AClass.Kind() == TKyrVexClassKind::Component;
        // One hint serves all members of this object: members in declared order are each found on
        // the first step.
        std::size_t hint = 0;
        // Each round consumes at least one token, so the loop ends with the input.
        for (;;) {
            // Next gives either a name or the end of the object; a missing name or a trailing
            // comma raises in the reader.
            if (FReader.Next() == TKyrVexJsonToken::EndObject)
                return;
            // The value's first token is read before deciding, so an unknown or refused member is
            // skipped whole, nested objects included, and the next member is still read.
            const TKyrVexPropertyInfo* property = FindProperty(AClass, hint);
            const TKyrVexJsonToken value = FReader.Next();
            if (!property || (component && !FOwner.MayLoad(AClass, *property))) {
                FReader.SkipValue(value);
                continue;
            }
            FPath.push_back({property->Name, -1});
            ReadProperty(*property, AObject, value);
            FPath.pop_back();
        }
    }

    // "Tasks[2].PlannedDuration", the member being read.
    QString Path() const
    {
        // FPath {Tasks,-1}, {{},2}, {PlannedDuration,-1} gives "Tasks", then "[2]", then
        // ".PlannedDuration". A name gets its dot only when something comes before it.
        QString path;
        for (const TPathPart& part : FPath) {
            if (part.Index >= 0)
                path += QStringLiteral("[%1]").arg(part.Index);
            else
                path += (path.isEmpty() ? QString() : QStringLiteral(".")) + part.Name;
        }
        return path;
    }

    // An owned object or collection cannot be skipped like a value: the file is refused.
    [[noreturn]] void FailStructure(TKyrVexJsonToken AExpected, TKyrVexJsonToken AFound) const
    {
        // This gives, for example, "Tasks[2]: an object was expected, not a text (byte offset
        // 812)", where the offset is where the wrong token began.
        throw EKyrVexJsonError(QStringLiteral("%1: %2 was expected, not %3 (byte offset %4)")
                                   .arg(Path(), DescribeToken(AExpected), DescribeToken(AFound))
                                   .arg(FReader.TokenOffset()));
    }

    // The value just read, as a person would see it in the file.
    QString ValueText(TKyrVexJsonToken AValue) const
    {
        switch (AValue) {
        case TKyrVexJsonToken::String: {
            // Long texts are cut to 40 characters plus "..." to keep one warning short.
            const QString text = FReader.TextString();
            return QStringLiteral("\"%1\"").arg(text.size() > 40 ? text.left(40) + QStringLiteral("...") : text);
        }
        // Seventeen significant digits show the number as read: 0.1 appears as
        // 0.10000000000000001.
        case TKyrVexJsonToken::Number: return QString::number(FReader.NumberValue(), 'g', 17);
        case TKyrVexJsonToken::Boolean: return FReader.BooleanValue() ? QStringLiteral("true") : QStringLiteral("false");
        default: return DescribeToken(AValue);
        }
    }

    void WarnSkipped(const TKyrVexPropertyInfo& AProperty, TKyrVexJsonToken AValue)
    {
        // Only the applying pass has a warnings list.
        if (FWarnings)
            FWarnings->Add(Path(), QStringLiteral("%1 is not %2; skipped, the value stays as it was")
                                       .arg(ValueText(AValue), DescribeKind(AProperty.Kind)));
    }

    void ReadProperty(const TKyrVexPropertyInfo& AProperty, void* AObject, TKyrVexJsonToken AValue)
    {
        // A wrong token for an owned object or collection is raised in the checking pass already,
        // before anything is applied.
        switch (AProperty.Kind) {
        case TKyrVexPropertyKind::Object:
            if (AValue != TKyrVexJsonToken::StartObject)
                FailStructure(TKyrVexJsonToken::StartObject, AValue);
            // The nested "$type" must be present, but the members are read with the property's
            // declared ObjectClass.
            ReadTypeMember();
            // The callback fills the sub-object that EditObject hands it. The checking pass walks
            // the same members with no object.
            if (AObject)
                AProperty.EditObject(AObject, [&](void* ASub) { ReadMembers(*AProperty.ObjectClass, ASub); });
            else
                ReadMembers(*AProperty.ObjectClass, nullptr);
            return;
        case TKyrVexPropertyKind::Collection:
            if (AValue != TKyrVexJsonToken::StartArray)
                FailStructure(TKyrVexJsonToken::StartArray, AValue);
            ReadCollection(AProperty, AObject);
            return;
        // Events and references are consumed and ignored on load, whatever their value.
        case TKyrVexPropertyKind::Event:
        case TKyrVexPropertyKind::Reference:
            FReader.SkipValue(AValue);
            return;
        default:
            break;
        }
        // The checking pass converts nothing: a value that does not fit is only a warning.
        if (!FApply || AProperty.IsReadOnly()) {
            FReader.SkipValue(AValue);
            return;
        }
        // Convert succeeds only for a number, text or true/false token, so a converted value never
        // needs skipping.
        const std::optional<TKyrVexPropertyValue> value = Convert(AProperty, AValue);
        if (!value) {
            WarnSkipped(AProperty, AValue);
            // A refused value may be an object or an array; skipping consumes it so the next token
            // is the following member.
            FReader.SkipValue(AValue);
        } else if (AObject) {
            AProperty.Set(AObject, *value);
        }
    }

    void ReadCollection(const TKyrVexPropertyInfo& AProperty, void* AObject)
    {
        // The collection is cleared lazily, at the first object element. An empty array empties
        // it, an array of nulls leaves it unchanged, and [null, {...}] replaces it with one item.
        bool cleared = false;
        bool anyElement = false;
        // The index counts nulls too, so a path index is the element's position in the array.
        for (int index = 0;; ++index) {
            const TKyrVexJsonToken element = FReader.Next();
            if (element == TKyrVexJsonToken::EndArray)
                break;
            anyElement = true;
            if (element == TKyrVexJsonToken::Null)
                continue;
            FPath.push_back({{}, index});
            if (element != TKyrVexJsonToken::StartObject)
                FailStructure(TKyrVexJsonToken::StartObject, element);
            ReadTypeMember();
            // When the type is the declared item class's own name, compared on the raw bytes, the
            // registry is not consulted; any other name must pass ItemClass.
            const TKyrVexClassInfo& itemClass = FReader.AsciiText() == AProperty.ObjectClass->Name()
                                                    ? *AProperty.ObjectClass
                                                    : ItemClass(FReader.Text(), *AProperty.ObjectClass);
            void* item = nullptr;
            if (AObject) {
                if (!cleared)
                    AProperty.ClearItems(AObject);
                cleared = true;
                // The element's members are read into the item that AddItem returns.
                item = AProperty.AddItem(AObject);
            }
            ReadMembers(itemClass, item);
            FPath.pop_back();
        }
        if (!anyElement && AObject)
            AProperty.ClearItems(AObject);
    }

    static const TKyrVexClassInfo& ItemClass(QStringView ATypeName, const TKyrVexClassInfo& AItemClass)
    {
        // The checks run in order: registered (in any case), a class at all, a descendant of the
        // declared item class, a persistable kind. The first check that fails raises an error
        // naming the type.
        if (ATypeName == AItemClass.Name())
            return AItemClass;
        const TKyrVexClassInfo* found = KyrVexClassRegistry().Find(ATypeName);
        const QString name = ATypeName.toString();
        if (!found)
            throw EKyrVexJsonError(QStringLiteral("Type \"%1\" not found").arg(name));
        if (found->Kind() == TKyrVexClassKind::NonClass)
            throw EKyrVexJsonError(QStringLiteral("Type \"%1\" is not an class type").arg(name));
        if (!found->InheritsFrom(AItemClass))
            throw EKyrVexJsonError(
                QStringLiteral("Type \"%1\" does not inherit from %2").arg(name, QString(AItemClass.Name())));
        if (!IsPersistable(found->Kind()))
            throw EKyrVexJsonError(QStringLiteral("Type \"%1\" not supported").arg(name));
        return *found;
    }

    // The value in the property's type, or nothing when the JSON value does not fit.
    std::optional<TKyrVexPropertyValue> Convert(const TKyrVexPropertyInfo& AProperty, TKyrVexJsonToken AValue) const
    {
        const bool number = AValue == TKyrVexJsonToken::Number;
        const bool text = AValue == TKyrVexJsonToken::String;
        switch (AProperty.Kind) {
        case TKyrVexPropertyKind::Integer:
        case TKyrVexPropertyKind::Int64: {
            if (!number)
                return std::nullopt;
            // A number written with a fraction or exponent goes through KyrVexRoundHalfEven.
            const qint64 value = FReader.IsInteger() ? FReader.IntegerValue() : KyrVexRoundHalfEven(FReader.NumberValue());
            if (AProperty.Kind == TKyrVexPropertyKind::Int64)
                return value;
            // Integer properties are clamped to the int range: 3000000000 becomes 2147483647 and
            // -3000000000 becomes -2147483648.
            return qint64(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        }
        case TKyrVexPropertyKind::Enumeration: {
            const qint64 count = qint64(AProperty.ValueNames.size());
            // An integer in range is taken as the index; otherwise a text is matched against the
            // names in any case. With three names, 3 and 1.0 are refused, while "SECOND" matches a
            // name "Second".
            if (number && FReader.IsInteger() && FReader.IntegerValue() >= 0 && FReader.IntegerValue() < count)
                return FReader.IntegerValue();
            if (text)
                for (qint64 i = 0; i < count; ++i)
                    if (AProperty.ValueNames[std::size_t(i)].compare(FReader.Text(), Qt::CaseInsensitive) == 0)
                        return i;
            return std::nullopt;
        }
        case TKyrVexPropertyKind::Set:
            if (!number || !FReader.IsInteger())
                return std::nullopt;
            // Bits beyond the named flags are dropped: with three names, 13 (binary 1101) becomes
            // 5 (binary 101).
            return FReader.IntegerValue() & ((qint64(1) << AProperty.ValueNames.size()) - 1);
        case TKyrVexPropertyKind::Float: {
            double value = 0;
            if (number) {
                value = FReader.NumberValue();
            } else if (text) {
                bool ok = false;
                // A text is accepted when it reads as a number after trimming, so " 2.5 " gives
                // 2.5.
                value = FReader.Text().trimmed().toDouble(&ok);
                if (!ok)
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
            // Non-finite values are refused, whether they came from a number or a text, so the
            // property keeps its value.
            if (!std::isfinite(value))
                return std::nullopt;
            return value;
        }
        case TKyrVexPropertyKind::Boolean:
            if (AValue != TKyrVexJsonToken::Boolean)
                return std::nullopt;
            return FReader.BooleanValue();
        case TKyrVexPropertyKind::String:
            if (!text)
                return std::nullopt;
            // Any text is accepted, fully decoded.
            return FReader.TextString();
        case TKyrVexPropertyKind::Color: {
            if (!text)
                return std::nullopt;
            // Colours are ASCII: most are read from the raw bytes, without decoding.
            const QLatin1StringView ascii = FReader.AsciiText();
            const std::optional<qint64> color = ascii.data() ? ParseJsonColor(ascii) : ParseJsonColor(FReader.Text());
            if (!color)
                return std::nullopt;
            return *color;
        }
        case TKyrVexPropertyKind::Picture:
            if (!text)
                return std::nullopt;
            // The text is read as hexadecimal, the form WriteProperty writes for pictures.
            return QByteArray::fromHex(FReader.Text().toLatin1());
        default:
            return std::nullopt;
        }
    }

    // One member name, or the index of an item in a collection.
    struct TPathPart {
        // Index is -1 for a member; for an item it is the array position, and Name stays empty.
        QLatin1StringView Name;
        int Index;
    };

    const TKyrVexPersistence& FOwner;
    TKyrVexJsonReader FReader;
    bool FApply;
    // Null in the checking pass.
    TKyrVexLoadWarnings* FWarnings;
    // Grows and shrinks with the nesting being read; Path joins it for messages.
    std::vector<TPathPart> FPath;
};

bool TKyrVexPersistence::IsExcluded(QLatin1StringView APropertyName)
{
    // A linear, case-insensitive search of the listed names.
    return std::any_of(ExclusionList.begin(), ExclusionList.end(), [APropertyName](QLatin1StringView AName) {
        return AName.compare(APropertyName, Qt::CaseInsensitive) == 0;
    });
}

bool TKyrVexPersistence::MaySave(const TKyrVexClassInfo& AClass, const TKyrVexPropertyInfo& AProperty) const
{
    // The callback is asked only about names that are not excluded, and it may clear allow;
    // MayLoad does the same for loading.
    bool allow = !IsExcluded(AProperty.Name);
    if (allow && OnCanSaveProperty)
        OnCanSaveProperty(AClass, AProperty.Name, allow);
    return allow;
}

bool TKyrVexPersistence::MayLoad(const TKyrVexClassInfo& AClass, const TKyrVexPropertyInfo& AProperty) const
{
    bool allow = !IsExcluded(AProperty.Name);
    if (allow && OnCanLoadProperty)
        OnCanLoadProperty(AClass, AProperty.Name, allow);
    return allow;
}

void TKyrVexPersistence::WriteObject(TKyrVexJsonWriter& AWriter, const TKyrVexClassInfo& AClass, const void* AObject,
                                     QLatin1StringView ATypeName) const
{
    // Component classes filter their properties; other classes write all of them.
    const bool component = AClass.Kind() == TKyrVexClassKind::Component;
    AWriter.BeginObject();
    AWriter.Name(TypeMember);
    // An explicit type name replaces the class name in "$type"; nested objects and items pass
    // none.
    AWriter.String(ATypeName.isEmpty() ? AClass.Name() : ATypeName);
    // Properties are written in declared order, which lets the reader's hint find each one on the
    // first step.
    for (const TKyrVexPropertyInfo& property : AClass.Properties()) {
        if (component && !MaySave(AClass, property))
            continue;
        AWriter.Name(property.Name);
        WriteProperty(AWriter, property, AObject);
    }
    AWriter.EndObject();
}

void TKyrVexPersistence::WriteProperty(TKyrVexJsonWriter& AWriter, const TKyrVexPropertyInfo& AProperty,
                                       const void* AObject) const
{
    switch (AProperty.Kind) {
    case TKyrVexPropertyKind::Integer:
    case TKyrVexPropertyKind::Int64:
    case TKyrVexPropertyKind::Enumeration:
    case TKyrVexPropertyKind::Set:
        // These four kinds are held as qint64, so the getter must return that alternative.
        AWriter.Integer(std::get<qint64>(AProperty.Get(AObject)));
        return;
    case TKyrVexPropertyKind::Float:
        AWriter.Float(std::get<double>(AProperty.Get(AObject)));
        return;
    case TKyrVexPropertyKind::Boolean:
        AWriter.Boolean(std::get<bool>(AProperty.Get(AObject)));
        return;
    case TKyrVexPropertyKind::String:
    case TKyrVexPropertyKind::Reference:
        // A property without a getter writes an empty string.
        AWriter.String(AProperty.Get ? QStringView(std::get<QString>(AProperty.Get(AObject))) : QStringView());
        return;
    case TKyrVexPropertyKind::Color: {
        // Room for the seven characters at most that FormatJsonColor writes.
        char buffer[8];
        AWriter.String(QLatin1StringView(buffer, FormatJsonColor(std::get<qint64>(AProperty.Get(AObject)), buffer)));
        return;
    }
    case TKyrVexPropertyKind::Event:
        // Events are written as null, and the reader skips them.
        AWriter.Null();
        return;
    case TKyrVexPropertyKind::Picture: {
        // Uppercase hexadecimal, which Convert reads back with QByteArray::fromHex.
        const QByteArray hex = std::get<QByteArray>(AProperty.Get(AObject)).toHex().toUpper();
        AWriter.String(QLatin1StringView(hex));
        return;
    }
    case TKyrVexPropertyKind::Object:
        // The callback writes the sub-object it receives with the property's declared class.
        AProperty.VisitObject(AObject, [&](const void* ASub) { WriteObject(AWriter, *AProperty.ObjectClass, ASub, {}); });
        return;
    case TKyrVexPropertyKind::Collection: {
        AWriter.BeginArray();
        // Every item is written with the declared item class's name as its "$type".
        const int count = AProperty.ItemCount(AObject);
        for (int i = 0; i < count; ++i)
            WriteObject(AWriter, *AProperty.ObjectClass, AProperty.ItemAt(AObject, i), {});
        AWriter.EndArray();
        return;
    }
    }
}

TKyrVexPersistenceResult TKyrVexPersistence::SaveToBytes(const TKyrVexObjectRef& AObject, QByteArray& AOut,
                                                         qsizetype AReserve) const
{
    try {
        TKyrVexJsonWriter writer(AReserve);
        WriteObject(writer, *AObject.Class, AObject.Instance, AObject.TypeName);
        // AOut is assigned only on success; after a failure it is left as it was.
        AOut = writer.Finish();
        return {};
    } catch (const EKyrVexJsonError& error) {
        return TKyrVexPersistenceResult::Failure(error.Message());
    }
}

TKyrVexPersistenceResult TKyrVexPersistence::SaveToStream(const TKyrVexObjectRef& AObject, QIODevice& AStream) const
{
    try {
        // Pieces already flushed stay on the device if a later call fails.
        TKyrVexJsonWriter writer(AStream);
        WriteObject(writer, *AObject.Class, AObject.Instance, AObject.TypeName);
        // The returned array is empty for a device writer and is dropped.
        writer.Finish();
        return {};
    } catch (const EKyrVexJsonError& error) {
        return TKyrVexPersistenceResult::Failure(error.Message());
    }
}

TKyrVexPersistenceResult TKyrVexPersistence::LoadFromBytes(const TKyrVexObjectRef& AObject, QByteArrayView AText) const
{
    try {
        // The checking pass walks the whole text with no object, so a syntax or structure error is
        // raised before anything changes.
        TObjectReader checked(*this, AText);
        checked.ReadRoot(*AObject.Class, nullptr);
        TKyrVexPersistenceResult result;
        // The applying pass reuses the decoding that the checking pass found.
        TObjectReader reader(checked, AText, result.Warnings);
        // Decoding warnings come before any property warnings.
        reader.Reader().Decoding().Report(result.Warnings);
        reader.ReadRoot(*AObject.Class, AObject.Instance);
        return result;
    } catch (const EKyrVexJsonError& error) {
        return TKyrVexPersistenceResult::Failure(error.Message());
    }
}

TKyrVexPersistenceResult TKyrVexPersistence::SaveSettingsToStream(const TKyrVexObjectRef& AObject,
                                                                  QIODevice& AStream) const
{
    // The whole document is built first, so the stream receives nothing when saving fails, and
    // then gets everything in one write.
    QByteArray bytes;
    if (TKyrVexPersistenceResult result = SaveToBytes(AObject, bytes); !result)
        return result;
    if (AStream.write(bytes) != bytes.size())
        return TKyrVexPersistenceResult::Failure(AStream.errorString());
    return {};
}

TKyrVexPersistenceResult TKyrVexPersistence::SaveSettingsToFile(const TKyrVexObjectRef& AObject,
                                                                const QString& AFileName) const
{
    QByteArray bytes;
    if (TKyrVexPersistenceResult result = SaveToBytes(AObject, bytes); !result)
        return result;
    return WriteFile(AFileName, bytes);
}

TKyrVexPersistenceResult TKyrVexPersistence::LoadSettingsFromStream(const TKyrVexObjectRef& AObject,
                                                                    QIODevice& AStream) const
{
    QByteArray bytes;
    if (TKyrVexPersistenceResult result = ReadAll(AStream, bytes); !result)
        return result;
    return LoadFromBytes(AObject, bytes);
}

TKyrVexPersistenceResult TKyrVexPersistence::LoadSettingsFromFile(const TKyrVexObjectRef& AObject,
                                                                  const QString& AFileName) const
{
    QByteArray bytes;
    if (TKyrVexPersistenceResult result = ReadFile(AFileName, bytes); !result)
        return result;
    // The file name is added to any error and set as the source of the warnings.
    return NameFile(LoadFromBytes(AObject, bytes), AFileName);
}

TKyrVexPersistenceResult TKyrVexPersistence::ReadAll(QIODevice& AStream, QByteArray& AOut)
{
    // A readable random-access device is read from its start; a sequential one is read from where
    // it stands.
    if (AStream.isReadable() && !AStream.isSequential() && !AStream.seek(0))
        return TKyrVexPersistenceResult::Failure(AStream.errorString());
    // Reading the bytes, and the error text on failure, is left to TKyrVexTextFile.
    if (const QString error = TKyrVexTextFile::ReadAll(AStream, {}, AOut); !error.isEmpty())
        return TKyrVexPersistenceResult::Failure(error);
    return {};
}

TKyrVexPersistenceResult TKyrVexPersistence::ReadFile(const QString& AFileName, QByteArray& AOut)
{
    if (const QString error = TKyrVexTextFile::ReadFile(AFileName, AOut); !error.isEmpty())
        return TKyrVexPersistenceResult::Failure(error);
    return {};
}

TKyrVexPersistenceResult TKyrVexPersistence::NameFile(TKyrVexPersistenceResult AResult, const QString& AFileName)
{
    if (!AResult)
        AResult.Error = QStringLiteral("%1: %2").arg(AFileName, AResult.Error);
    // The source is set on success and on failure alike.
    AResult.Warnings.SetSource(AFileName);
    return AResult;
}

TKyrVexPersistenceResult TKyrVexPersistence::WriteFile(const QString& AFileName, const QByteArray& AData)
{
    if (const QString error = TKyrVexTextFile::WriteFile(AFileName, AData); !error.isEmpty())
        return TKyrVexPersistenceResult::Failure(error);
    return {};
}
