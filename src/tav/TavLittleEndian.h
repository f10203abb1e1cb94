// Little-endian field readers of the chart engine: every number in a chart file is stored
// least significant byte first, whatever the processor, so records are decoded field by field,
// through the unit's byte-order header.
#pragma once

#include <cstring>

#include "TavTypes.h"
#include "l_bytes.h"

namespace TavLib {

class TavLittleEndian {
 public:
  static UInt16 U16(const byte* p) { return L_BYTES_u16GetLE(p); }
  static UInt32 U32(const byte* p) { return L_BYTES_u32GetLE(p); }
  static Int32 I32(const byte* p) { return Int32(U32(p)); }
  static Int64 I64(const byte* p) { return Int64(U64(p)); }

  // The low `bytes` bytes of v (1 to 8), least significant first.
  static void Put(byte* p, unsigned long long v, int bytes)
  {
    byte all[8];
    L_BYTES_vPut64LE(all, v);
    std::memcpy(p, all, std::size_t(bytes));
  }

  static float F32(const byte* p)
  {
    const UInt32 bits = U32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  static void PutF32(byte* p, float f)
  {
    UInt32 bits;
    std::memcpy(&bits, &f, 4);
    Put(p, bits, 4);
  }

  static UInt64 U64(const byte* p) { return L_BYTES_u64GetLE(p); }
  static double F64(const byte* p)
  {
    const UInt64 bits = U64(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  static void PutF64(byte* p, double d)
  {
    UInt64 bits;
    std::memcpy(&bits, &d, 8);
    Put(p, bits, 8);
  }

  static const byte* Bytes(const char* p) { return reinterpret_cast<const byte*>(p); }
};

}  // namespace TavLib
