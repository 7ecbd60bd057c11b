// Checks that class tables, and every table they reach, are declared in written order.
#pragma once

#include "persistence/classinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Returns how many distinct tables were reached from the roots.
inline std::size_t ExpectTablesInWrittenOrder(std::vector<const TKyrVexClassInfo*> ARoots)
{
    std::vector<const TKyrVexClassInfo*> pending = std::move(ARoots);
    std::vector<const TKyrVexClassInfo*> seen;
    while (!pending.empty()) {
        const TKyrVexClassInfo* cls = pending.back();
        pending.pop_back();
        if (std::find(seen.begin(), seen.end(), cls) != seen.end())
            continue;
        seen.push_back(cls);
        std::vector<QLatin1StringView> names;
        for (const TKyrVexPropertyInfo& property : cls->Properties()) {
            // The font's IsFMX member follows Size by rule.
            if (property.Name != QLatin1StringView("IsFMX"))
                names.push_back(property.Name);
            if (property.ObjectClass)
                pending.push_back(property.ObjectClass);
        }
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), KyrVexPropertyNameLess)) << cls->Name().data();
    }
    return seen.size();
}
