#pragma once

// The bytes of a host state chunk (the framework's binary XML: magic "VC2!",
// 32-bit little-endian text length, the text, a zero byte), for tests that
// build or read chunks by hand. Header only, so that the host tests can use
// it too.

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta::test
{
using Bytes = std::vector<std::uint8_t>;

// A chunk around arbitrary text.
inline Bytes chunkAround (const std::string& text)
{
    Bytes chunk { 0x56, 0x43, 0x32, 0x21 };
    const auto n = static_cast<std::uint32_t> (text.size());
    for (int shift = 0; shift < 32; shift += 8)
        chunk.push_back (static_cast<std::uint8_t> ((n >> shift) & 0xff));
    chunk.insert (chunk.end(), text.begin(), text.end());
    chunk.push_back (0);
    return chunk;
}

// The text of a chunk (empty when there is none).
inline std::string textOf (const Bytes& chunk)
{
    return chunk.size() > 9 ? std::string (chunk.begin() + 8, chunk.end() - 1) : std::string();
}
} // namespace orvanta::test
