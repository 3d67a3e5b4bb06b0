// digits — the commonest forms of a number field and of a memo reference, read eight bytes
// at a time: a run of spaces, then up to eight digits.
//
// Owns: finding a run of spaces and converting right-aligned digits a word at a time.
// Does not own: any other form of a number (dbf's readNumber reads those byte by byte), what
// a field means.
// Calls below: nothing.
//
// A pass over a base reads millions of number fields and memo references, nearly all of them
// blank or a small whole number behind spaces; these readers are inline so that such a pass
// pays a few instructions for each.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace platform::dbf {

// How many spaces p[0..n) starts with, found eight bytes at a time: a number stands
// right-aligned behind a run of them, a memo reference too.
inline int leadingSpaces(const char* p, int n) {
    constexpr uint64_t kSpaces = 0x2020202020202020;
    constexpr bool kLittle = std::endian::native == std::endian::little;
    int i = 0;
    for (uint64_t word = 0; i + 8 <= n; i += 8) {
        std::memcpy(&word, p + i, 8);
        uint64_t other = word ^ kSpaces;  // the bytes that are not spaces
        if (other) return i + (kLittle ? std::countr_zero(other) : std::countl_zero(other)) / 8;
    }
    while (i < n && p[i] == ' ') ++i;
    return i;
}

// Whether p[0..n) holds spaces only.
inline bool spacesOnly(const char* p, int n) { return leadingSpaces(p, n) == n; }

// Spaces only (0), or one to eight digits right-aligned behind spaces, in a field of at least
// eight bytes. The field's last eight bytes are read as one word, the spaces in it taken for
// zeros, checked to be digits and converted together; the bytes before them must all be
// spaces (up to 16 bytes, as every number and memo reference of a base is, one more word
// checks them). False for any other form, which the callers read byte by byte.
inline bool shortWholeDigits(const char* p, int n, uint64_t& out) {
    if constexpr (std::endian::native != std::endian::little) return false;
    constexpr uint64_t kSpaces = 0x2020202020202020, kZeros = 0x3030303030303030,
                       kHigh = 0xF0F0F0F0F0F0F0F0;
    if (n < 8) return false;
    if (n > 16) {
        if (!spacesOnly(p, n - 8)) return false;
    } else if (n > 8) {
        uint64_t head;
        std::memcpy(&head, p, 8);
        uint64_t before = n == 16 ? ~uint64_t(0) : (uint64_t(1) << (8 * (n - 8))) - 1;
        if (((head ^ kSpaces) & before) != 0) return false;
    }
    uint64_t w;
    std::memcpy(&w, p + n - 8, 8);  // the first byte, the most significant digit, lowest
    uint64_t other = w ^ kSpaces;
    if (other == 0) {
        out = 0;
        return true;
    }
    int spaces = std::countr_zero(other) / 8;  // in front of the digits
    if (spaces > 0) {
        uint64_t front = (uint64_t(1) << (8 * spaces)) - 1;
        w = (w & ~front) | (kZeros & front);
    }
    // every byte 0x30..0x3F, and 0x30..0x39 as adding 6 keeps it below 0x40
    if ((w & kHigh) != kZeros || ((w + 0x0606060606060606) & kHigh) != kZeros) return false;
    w -= kZeros;
    w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FF;    // pairs of digits
    w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFF;  // fours
    out = (w * 10000 + (w >> 32)) & 0xFFFFFFFF;
    return true;
}

}  // namespace platform::dbf
