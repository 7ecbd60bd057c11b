/*
 * Class metadata lookups: ancestry by walking the base links, property lookup by case-insensitive
 * name starting from a rotating hint, case-folded name ordering, and a process-wide registry of
 * classes.
 */
#include "persistence/kyrvexproperties.h"

#include <algorithm>

namespace {

char FoldAscii(char ACh)
{
    return (ACh >= 'a' && ACh <= 'z') ? char(ACh - 'a' + 'A') : ACh;
}

} // namespace

bool TKyrVexClassInfo::InheritsFrom(const TKyrVexClassInfo& AOther) const
{
    // A class counts as inheriting from itself.
    for (const TKyrVexClassInfo* cls = this; cls; cls = cls->FBase)
        if (cls == &AOther)
            return true;
    return false;
}

const TKyrVexPropertyInfo* TKyrVexClassInfo::FindProperty(QStringView AName, std::size_t& AHint) const
{
    const std::size_t count = FProperties.size();
    for (std::size_t step = 0; step < count; ++step) {
        // The search starts at the hint and wraps around. With properties A, B, C and hint 0,
        // finding "b" sets the hint to 2, so a following "c" matches at once. With no properties
        // the result is nullptr.
        const std::size_t index = (AHint + step) % count;
        if (QLatin1StringView(FProperties[index].Name).compare(AName, Qt::CaseInsensitive) == 0) {
            AHint = index + 1;
            return &FProperties[index];
        }
    }
    return nullptr;
}

bool KyrVexPropertyNameLess(QLatin1StringView A, QLatin1StringView B)
{
    // Only a-z are folded, so "name" and "NAME" compare equal.
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                        [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

void TKyrVexClassRegistry::Register(const TKyrVexClassInfo& AClass)
{
    if (std::find(FClasses.begin(), FClasses.end(), &AClass) == FClasses.end())
        FClasses.push_back(&AClass);
}

const TKyrVexClassInfo* TKyrVexClassRegistry::Find(QStringView AName) const
{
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
