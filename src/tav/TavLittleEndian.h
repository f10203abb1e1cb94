// Little-endian field readers of the chart engine: every number in a chart file is stored
// least significant byte first, whatever the processor, so records are decoded field by field.
#pragma once

#include <cstring>

#include "TavTypes.h"

namespace TavLib {

class TavLittleEndian {
 public:
  static UInt16 U16(const byte* p) { return UInt16(p[0] | p[1] << 8); }
  static UInt32 U32(const byte* p) { return UInt32(p[0]) | UInt32(p[1]) << 8 | UInt32(p[2]) << 16 | UInt32(p[3]) << 24; }
  static Int32 I32(const byte* p) { return Int32(U32(p)); }
  static Int64 I64(const byte* p) { return Int64(UInt64Of(p)); }

  static void Put(byte* p, unsigned long long v, int bytes)
  {
    for (int i = 0; i < bytes; ++i) p[i] = byte(v >> (8 * i));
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

  static UInt64 U64(const byte* p) { return UInt64(UInt64Of(p)); }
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

 private:
  static unsigned long long UInt64Of(const byte* p)
  {
    return (unsigned long long)U32(p) | (unsigned long long)U32(p + 4) << 32;
  }
};

}  // namespace TavLib
