// Integer names of the chart engine and its 16-byte identifier.
#pragma once

#include <array>
#include <cstdint>

namespace TavLib {

using Int64 = std::int64_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using UInt16 = std::uint16_t;
using Int16 = std::int16_t;
using UInt64 = std::uint64_t;
using sbyte = std::int8_t;
using byte = std::uint8_t;
using Guid = std::array<byte, 16>;

}  // namespace TavLib
