/*
 * Implements property lookup for class tables and the name-keyed class registry. Names match
 * ignoring ASCII case. When both sides are Latin-1, a raw byte compare runs first and a folded
 * compare follows only if it fails. Find starts at the caller's hint and wraps around, so members
 * read in declared order cost one comparison each. KyrVexPropertyNameLess defines the folded order
 * the tables are declared in. The registry is one function-local static holding class pointers
 * with no duplicates.
 */
#include "persistence/classinfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

char FoldAscii(char ACh)
{
    // Only a to z are folded; digits, punctuation and bytes of 128 and up pass through unchanged.
    return (ACh >= 'a' && ACh <= 'z') ? char(ACh - 'a' + 'A') : ACh;
}

char16_t UnitOf(QChar ACh)
{
    return ACh.unicode();
}

char16_t UnitOf(QLatin1Char ACh)
{
    // Going through unsigned char keeps Latin-1 bytes above 127 as units 128 to 255 instead of
    // sign-extending them.
    return char16_t(static_cast<unsigned char>(ACh.toLatin1()));
}

// Names are short: compared in place, a call to memcmp costs more than the bytes.
bool SameBytes(const char* A, const char* B, qsizetype ASize)
{
    // Eight bytes per step, copied into integers so no unaligned read is made; a 13-byte name
    // takes one block and five single bytes.
    for (; ASize >= 8; A += 8, B += 8, ASize -= 8) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, A, 8);
        std::memcpy(&b, B, 8);
        if (a != b)
            return false;
    }
    for (; ASize > 0; --ASize)
        if (*A++ != *B++)
            return false;
    return true;
}

// Property names are ASCII, so folding ASCII letters is the whole case rule.
template <class View>
bool SameNameIgnoringCase(QLatin1StringView AName, View AOther)
{
    // Folding keeps one unit per letter, so names of different lengths never match.
    if (AName.size() != AOther.size())
        return false;
    // Files written here spell every name as declared: one block compare settles most.
    if constexpr (std::is_same_v<View, QLatin1StringView>) {
        // Only an exact match is settled here; a mismatch may differ only in case, so it falls
        // through to the folded loop.
        if (SameBytes(AName.data(), AOther.data(), AName.size()))
            return true;
    }
    const char* name = AName.data();
    for (qsizetype i = 0; i < AName.size(); ++i) {
        const char16_t other = UnitOf(AOther[i]);
        // Any unit of 128 or more in the other name fails the match, since declared names are
        // ASCII.
        if (other >= 128 || FoldAscii(name[i]) != FoldAscii(char(other)))
            return false;
    }
    return true;
}

} // namespace

bool TKyrVexClassInfo::InheritsFrom(const TKyrVexClassInfo& AOther) const
{
    // The walk starts at this class itself, so every class inherits from itself.
    for (const TKyrVexClassInfo* cls = this; cls; cls = cls->FBase)
        if (cls == &AOther)
            return true;
    return false;
}

const TKyrVexPropertyInfo* TKyrVexClassInfo::FindProperty(QStringView AName, std::size_t& AHint) const
{
    return Find(AName, AHint);
}

const TKyrVexPropertyInfo* TKyrVexClassInfo::FindProperty(QLatin1StringView AName, std::size_t& AHint) const
{
    return Find(AName, AHint);
}

template <class View>
const TKyrVexPropertyInfo* TKyrVexClassInfo::Find(View AName, std::size_t& AHint) const
{
    const std::size_t count = FNames.size();
    // A hint at or past the end, such as count after the last member matched, restarts at the
    // first member.
    std::size_t index = AHint < count ? AHint : 0;
    // Each member is tried once, wrapping to index 0, so an out-of-order name is still found in at
    // most count comparisons.
    for (std::size_t step = 0; step < count; ++step) {
        if (SameNameIgnoringCase(FNames[index], AName)) {
            // With members A, B, C, finding B sets the hint to 2, so a following lookup of C
            // succeeds on its first comparison.
            AHint = index + 1;
            return &FProperties[index];
        }
        if (++index == count)
            index = 0;
    }
    return nullptr;
}

bool KyrVexPropertyNameLess(QLatin1StringView A, QLatin1StringView B)
{
    // A name that is a prefix of another sorts first, so Color precedes ColorMirror.
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                        [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

void TKyrVexClassRegistry::Register(const TKyrVexClassInfo& AClass)
{
    // Registering the same table twice keeps a single entry.
    if (std::find(FClasses.begin(), FClasses.end(), &AClass) == FClasses.end())
        FClasses.push_back(&AClass);
}

const TKyrVexClassInfo* TKyrVexClassRegistry::Find(QStringView AName) const
{
    // The first registered class whose name matches ignoring case is returned.
    for (const TKyrVexClassInfo* cls : FClasses)
        if (QLatin1StringView(cls->Name()).compare(AName, Qt::CaseInsensitive) == 0)
            return cls;
    return nullptr;
}

TKyrVexClassRegistry& KyrVexClassRegistry()
{
    static TKyrVexClassRegistry registry;
    return registry;
}
