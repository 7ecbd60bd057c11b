// The byte scan shared by the JSON reader and writer: the first byte of a string's text
// that is not plain, eight bytes at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the first byte in memory is the lowest");

// The first quotation mark, backslash or non-ASCII byte from AFrom on (and, with AControls,
// the first control character), or ATo. In a word the lowest flagged byte is exact: a false
// flag only ever follows a true one.
template <bool AControls>
inline const unsigned char* KyrVexJsonFindStop(const unsigned char* AFrom, const unsigned char* ATo)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = ones * 0x80;
    for (; ATo - AFrom >= 8; AFrom += 8) {
        std::uint64_t word;
        std::memcpy(&word, AFrom, 8);
        const std::uint64_t quote = word ^ (ones * '"');
        const std::uint64_t backslash = word ^ (ones * '\\');
        std::uint64_t stop = ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | word;
        if constexpr (AControls)
            stop |= (word - ones * 0x20) & ~word;
        if (stop & highs)
            return AFrom + std::countr_zero(stop & highs) / 8;
    }
    for (; AFrom < ATo; ++AFrom) {
        const unsigned char ch = *AFrom;
        if (ch == '"' || ch == '\\' || ch >= 0x80 || (AControls && ch < 0x20))
            return AFrom;
    }
    return ATo;
}
