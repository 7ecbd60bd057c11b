#pragma once
// The checked state of each cell of a row: one bit per column, kept inline for up to
// 64 columns so that a structure of a million rows allocates nothing for them.

#include <cstddef>
#include <cstdint>
#include <vector>

class TKyrVexGanttListCheckStates {
public:
    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    // Resizes to count columns, all unchecked.
    void Reset(std::size_t count)
    {
        FSize = count;
        FInline = 0;
        if (count > InlineBits)
            FMore.assign((count - InlineBits + 63) / 64, 0);
        else
            FMore.clear();
    }
    bool operator[](std::size_t column) const
    {
        return column < InlineBits ? (FInline >> column) & 1u : (FMore[(column - InlineBits) / 64] >> ((column - InlineBits) % 64)) & 1u;
    }
    void Set(std::size_t column, bool checked)
    {
        std::uint64_t& word = column < InlineBits ? FInline : FMore[(column - InlineBits) / 64];
        const std::uint64_t bit = std::uint64_t{1} << ((column < InlineBits ? column : column - InlineBits) % 64);
        word = checked ? word | bit : word & ~bit;
    }
    bool operator==(const TKyrVexGanttListCheckStates&) const = default;

private:
    static constexpr std::size_t InlineBits = 64;
    std::uint64_t FInline = 0;
    std::vector<std::uint64_t> FMore; // columns beyond the first 64
    std::size_t FSize = 0;
};
