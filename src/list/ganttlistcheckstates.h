#pragma once
// The checked state of each cell of a row: one bit per column, kept inline for up to
// 64 columns so that a structure of a million rows allocates nothing for them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

class TKyrVexGanttListCheckStates {
public:
    TKyrVexGanttListCheckStates() = default;
    TKyrVexGanttListCheckStates(const TKyrVexGanttListCheckStates& other) { *this = other; }
    TKyrVexGanttListCheckStates& operator=(const TKyrVexGanttListCheckStates& other)
    {
        if (this == &other)
            return *this;
        Reset(other.FSize);
        FInline = other.FInline;
        std::copy_n(other.FMore.get(), MoreWords(), FMore.get());
        return *this;
    }

    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    // Resizes to count columns, all unchecked.
    void Reset(std::size_t count)
    {
        FSize = static_cast<std::uint32_t>(count);
        FInline = 0;
        FMore = MoreWords() > 0 ? std::make_unique<std::uint64_t[]>(MoreWords()) : nullptr;
    }
    bool operator[](std::size_t column) const { return (Word(column) >> (column % 64)) & 1u; }
    void Set(std::size_t column, bool checked)
    {
        std::uint64_t& word = Word(column);
        const std::uint64_t bit = std::uint64_t{1} << (column % 64);
        word = checked ? word | bit : word & ~bit;
    }

private:
    std::size_t MoreWords() const { return FSize > 64 ? (FSize - 64 + 63) / 64 : 0; }
    std::uint64_t& Word(std::size_t column) { return column < 64 ? FInline : FMore[column / 64 - 1]; }
    const std::uint64_t& Word(std::size_t column) const { return column < 64 ? FInline : FMore[column / 64 - 1]; }

    std::uint64_t FInline = 0;
    std::unique_ptr<std::uint64_t[]> FMore; // columns from 64 on
    std::uint32_t FSize = 0;
};
