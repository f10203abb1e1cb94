// Typed records and their byte images (see the header).
#include "datatype.h"

#include <string.h>

#include "h_memory.h"
#include "l_utils.h"
#include "l_bytes.h"

// Written ahead of a pointee to say that one follows; a null pointer is written as 0 instead. The
// reader takes any non-zero value as "present".
enum : U32 { POINTER_MARKER = 0x87654321u };
// Rebuilding follows pointers a peer's bytes choose: a chain deeper than this is refused
// instead of exhausting the task's stack.
enum { MAX_REBUILD_DEPTH = 64 };

// Nesting level of DATATYPE_nStandardDeserializer on this thread. It is per thread so that
// rebuilds running at the same time don't use up each other's limit.
static thread_local int s_depth;

// One name per G_DF value, in the enum's order. Adding a format without a name here shifts or
// empties entries without a compile error.
const char* const gDATATYPE_DataFormatString[G_DF_COUNT] = {
    "Undefined", "Unsigned64", "Signed64",    "Double",     "Unsigned32", "Signed32",    "Enum",
    "Float",     "VoidPointer", "Boolean",    "Unsigned16", "Signed16",   "Unsigned8",   "Signed8",
    "String",    "WideString", "Buffer",      "Opaque",     "Excluded",   "FixedArray",  "DynamicArray",
    "NullTermPtrArray", "PointerToType", "Struct", "Custom"};

const char* const gDATATYPE_DataUnitString[G_DU_COUNT] = {
    "Scalar",       "Meters",         "StatuteMiles",   "NauticalMiles",   "Kilometers",
    "Inches",       "Feet",           "Fathoms",        "MetersPerSecond", "Knots",
    "MilesPerHour", "KilometersPerHour", "Seconds",     "Minutes",         "Hours",
    "Days",         "Hectopascals",   "Millibars",      "InchesOfMercury", "MillimetersOfMercury",
    "Cubic_Meters", "Liters",         "GallonsUS",      "GallonsUK",       "Volts",
    "Amperes",      "Milliamperes",   "DegreesCelcius", "DegreesFahrenheit", "DegreesTrue",
    "DegreesPerMinute", "DegreesLatitude", "DegreesLongitude"};

const char* const gDATATYPE_DataDimensionString[G_DD_COUNT] = {
    "Scalar",      "DistanceDepthAltitude", "Speed",      "Time",     "Pressure", "Volume",   "Potential",
    "Current",     "Temperature",           "Heading",    "RateOfTurn", "Latitude", "Longitude"};

// The unit each dimension converts through, in G_DD order. Each of these units must have factor 1
// and offset 0 in s_DataConversionTable.
const G_DATA_UNIT gDATATYPE_BaseDataUnit[G_DD_COUNT] = {
    G_DU_NONE,  G_DU_METERS,   G_DU_MPS,     G_DU_SECONDS,        G_DU_HECTOPASCALS,   G_DU_M3,
    G_DU_VOLTS, G_DU_AMPERES,  G_DU_CELSIUS, G_DU_DEG_TRUE,       G_DU_DEG_PER_MINUTE, G_DU_DEG_LATITUDE,
    G_DU_DEG_LONGITUDE};

// Indexed by unit, in the same order as the unit names and s_DataConversionTable; a new unit needs
// an entry at the same place in all three.
static const G_DATA_DIMENSION s_DataDimensionTable[G_DU_COUNT] = {
    G_DD_SCALAR,      G_DD_DISTANCE,    G_DD_DISTANCE,    G_DD_DISTANCE,   G_DD_DISTANCE,     G_DD_DISTANCE,
    G_DD_DISTANCE,    G_DD_DISTANCE,    G_DD_SPEED,       G_DD_SPEED,      G_DD_SPEED,        G_DD_SPEED,
    G_DD_TIME,        G_DD_TIME,        G_DD_TIME,        G_DD_TIME,       G_DD_PRESSURE,     G_DD_PRESSURE,
    G_DD_PRESSURE,    G_DD_PRESSURE,    G_DD_VOLUME,      G_DD_VOLUME,     G_DD_VOLUME,       G_DD_VOLUME,
    G_DD_POTENTIAL,   G_DD_CURRENT,     G_DD_CURRENT,     G_DD_TEMPERATURE, G_DD_TEMPERATURE, G_DD_HEADING,
    G_DD_RATEOFTURN,  G_DD_LATITUDE,    G_DD_LONGITUDE};

// Turns a value into the base unit of its dimension: base = value * dFactor + dOffset. The offset
// is already in base units, so 212 degrees Fahrenheit gives 212 * 0.5555556 - 17.777779 = 100
// Celsius.
typedef struct {
  double dFactor;
  double dOffset;
} CONVERSION;

// Single-precision constants, as the tables have always held them.
static const CONVERSION s_DataConversionTable[G_DU_COUNT] = {
    {1, 0},          {1, 0},           {1609.3472f, 0}, {1852, 0},       {1000, 0},       {0.0254f, 0},
    {0.3048f, 0},    {1.8288037f, 0},  {1, 0},          {0.5144456f, 0}, {0.44704f, 0},   {0.2777778f, 0},
    {1, 0},          {60, 0},          {3600, 0},       {86400, 0},      {1, 0},          {1, 0},
    {33.8639f, 0},   {1.33322f, 0},    {1, 0},          {0.001f, 0},     {0.0037854118f, 0}, {0.004546092f, 0},
    {1, 0},          {1, 0},           {0.001f, 0},     {1, 0},          {0.5555556f, -17.777779f}, {1, 0},
    {1, 0},          {1, 0},           {1, 0}};

// ---------------------------------------------------------------------------------------------
// Descriptor facts

static const G_DATA_TYPE* s_first(const G_DATA_TYPE* d) { return d->DataTypes ? d->DataTypes[0] : nullptr; }

static int s_min(int a, int b) { return a < b ? a : b; }

// Bytes on the wire of a value of fixed wire size; -1 for the other formats.
static int s_fixedWire(const G_DATA_TYPE* d)
{
  switch (d->eDataFormat) {
    case G_DF_UNSIGNED64: case G_DF_SIGNED64: case G_DF_DOUBLE: return 8;
    // A void pointer takes 4 bytes here whatever its size in memory, because just a zero is sent
    // in its place.
    case G_DF_UNSIGNED32: case G_DF_SIGNED32: case G_DF_FLOAT: case G_DF_VOID_POINTER: return 4;
    case G_DF_UNSIGNED16: case G_DF_SIGNED16: return 2;
    case G_DF_UNSIGNED8: case G_DF_SIGNED8: case G_DF_BOOLEAN: return 1;
    // The size in memory is also the size on the wire, so both ends must agree on it.
    case G_DF_ENUM: case G_DF_OPAQUE: return d->nSizeofType > 0 ? d->nSizeofType : 0;
    case G_DF_EXCLUDED: return 0;
    default: return -1;
  }
}

// The fewest wire bytes a value of this type can take (bounds counts read from a peer).
static int s_minWire(const G_DATA_TYPE* d, int depth = 0)
{
  const int fixed = s_fixedWire(d);
  if (fixed >= 0) return fixed;
  switch (d->eDataFormat) {
    // An empty string is its terminator alone.
    case G_DF_STRING: return 1;
    // Four bytes are the terminator of an empty wide string, the zero length or count of an empty
    // container, or the marker of a null pointer.
    case G_DF_WSTRING: case G_DF_BUFFER: case G_DF_DYNAMIC_ARRAY: case G_DF_NULL_TERM_PTR_ARRAY:
    case G_DF_POINTER_TO_TYPE: return 4;
    case G_DF_FIXED_ARRAY: {
      const G_DATA_TYPE* e = s_first(d);
      // Past 16 levels the answer is 0. That ends the recursion for descriptors that refer to
      // themselves and only loosens the bound.
      if (!e || e->nSizeofType <= 0 || depth > 16) return 0;
      return (d->nSizeofType / e->nSizeofType) * s_minWire(e, depth + 1);
    }
    case G_DF_STRUCT: {
      // The version number that precedes the members.
      int n = 4;
      for (const G_DATA_TYPE* const* m = d->DataTypes; m && *m && depth <= 16; ++m) n += s_minWire(*m, depth + 1);
      return n;
    }
    default: return 0;
  }
}

// Asked through the descriptor, not the standard function directly, so a type with its own
// alignment function is honoured.
static int s_alignmentOf(const G_DATA_TYPE* d, ALIGN_TYPE t) { return d->pfAlignment(t, d); }

// Offset 5 with alignment 4 gives (5 + 3) / 4 * 4 = 8; an offset already on a boundary stays put.
static size_t s_roundUp(size_t offset, int alignment) { return alignment > 1 ? (offset + alignment - 1) / alignment * alignment : offset; }

// 0 when the value lies where its type may, else the error to return.
static int s_checkAlignment(const void* pv, const G_DATA_TYPE* d)
{
  // ALIGN_MEMORY asks at most 4 of the standard formats, so an 8-byte value standing alone may lie
  // on a 4-byte boundary.
  const int a = s_alignmentOf(d, ALIGN_MEMORY);
  if (a < 0) return a;
  return a > 1 && (uintptr_t)pv % (uintptr_t)a != 0 ? DATATYPE_ERR_ALIGNMENT : 0;
}

// Calls f(member address, member descriptor) for each member at its aligned place; stops at
// the first negative answer and returns it, else the sum of the answers.
template <typename F>
static int s_forMembers(void* pvStruct, const G_DATA_TYPE* d, F f)
{
  if (!d->DataTypes) return DATATYPE_ERR_FORMAT;
  // Offsets are recomputed the way the compiler lays out a struct, so the list must name the
  // fields in order with their true sizes. With 8-byte pointers, GMSG_DATABASE_NEW_DATA gives
  // pointer at 0, U32 at 8, then 12 rounded up to 16 for the buffer.
  size_t offset = 0;
  long long total = 0;
  for (const G_DATA_TYPE* const* m = d->DataTypes; *m; ++m) {
    const int a = s_alignmentOf(*m, ALIGN_STRUCT);
    if (a < 0) return a;
    offset = s_roundUp(offset, a);
    const int r = f((U8*)pvStruct + offset, *m);
    if (r < 0) return r;
    total += r;
    // Summed in 64 bits so that a total beyond the int result is refused instead of wrapping into
    // a negative or small length.
    if (total > 0x7FFFFFFF) return DATATYPE_ERR_TOO_SMALL;
    offset += (size_t)(*m)->nSizeofType;
  }
  return (int)total;
}

// Calls f(element address) for each of n elements of the element type; as above.
template <typename F>
static int s_forElements(void* pvFirst, int n, const G_DATA_TYPE* e, F f)
{
  long long total = 0;
  for (int i = 0; i < n; ++i) {
    // The stride is the element's size alone, as in a C array, so nSizeofType has to include any
    // tail padding.
    const int r = f((U8*)pvFirst + (size_t)i * (size_t)e->nSizeofType);
    if (r < 0) return r;
    total += r;
    if (total > 0x7FFFFFFF) return DATATYPE_ERR_TOO_SMALL;
  }
  return (int)total;
}

// A fixed array's descriptor holds the size of the whole array: 12 bytes of 4-byte elements make
// 3. Elements without a size give 0, which also avoids dividing by zero.
static int s_fixedCount(const G_DATA_TYPE* d, const G_DATA_TYPE* e) { return e->nSizeofType > 0 ? d->nSizeofType / e->nSizeofType : 0; }

// ---------------------------------------------------------------------------------------------
// Alignment

int DATATYPE_nStandardAlignment(ALIGN_TYPE eAlignType, const G_DATA_TYPE* d)
{
  // Inside a struct the answer must equal the compiler's alignment, or s_forMembers would compute
  // wrong offsets. For a value on its own the limit is 4 for the built-in formats.
  const bool inStruct = eAlignType == ALIGN_STRUCT;
  switch (d->eDataFormat) {
    case G_DF_UNSIGNED64: case G_DF_SIGNED64: return inStruct ? (int)alignof(U64) : 4;
    case G_DF_DOUBLE: return inStruct ? (int)alignof(double) : 4;
    case G_DF_UNSIGNED32: case G_DF_SIGNED32: case G_DF_FLOAT: case G_DF_WSTRING: return 4;
    case G_DF_ENUM: return d->nSizeofType < 1 ? 1 : s_min(inStruct ? 8 : 4, d->nSizeofType);
    case G_DF_VOID_POINTER: case G_DF_NULL_TERM_PTR_ARRAY: case G_DF_POINTER_TO_TYPE:
      return inStruct ? (int)alignof(void*) : 4;
    // A string aligns as its characters; the char* that leads to it is a separate pointer type
    // with pointer alignment.
    case G_DF_BOOLEAN: case G_DF_UNSIGNED8: case G_DF_SIGNED8: case G_DF_STRING: return 1;
    case G_DF_UNSIGNED16: case G_DF_SIGNED16: return 2;
    case G_DF_BUFFER: return inStruct ? (int)alignof(C_BUFFER) : 4;
    case G_DF_DYNAMIC_ARRAY: return inStruct ? (int)alignof(G_DYNAMIC_ARRAY) : 4;
    case G_DF_OPAQUE: case G_DF_EXCLUDED: return d->nAlignment < 1 ? 1 : s_min(inStruct ? 8 : 4, d->nAlignment);
    case G_DF_FIXED_ARRAY: {
      // An array sits where its element may sit; its total size plays no part.
      const G_DATA_TYPE* e = s_first(d);
      return e ? s_alignmentOf(e, eAlignType) : DATATYPE_ERR_FORMAT;
    }
    case G_DF_STRUCT: {
      if (!d->DataTypes) return DATATYPE_ERR_FORMAT;
      // The strictest member decides: U8 and U64 together give alignof(U64) inside a struct and 4
      // in memory.
      int a = 1;
      for (const G_DATA_TYPE* const* m = d->DataTypes; *m; ++m) {
        const int ma = s_alignmentOf(*m, eAlignType);
        if (ma < 0) return ma;
        if (ma > a) a = ma;
      }
      return a;
    }
    default: return DATATYPE_ERR_FORMAT;
  }
}

// ---------------------------------------------------------------------------------------------
// Length

static int s_wstrlen(const U32* p)
{
  // Counts 4-byte units up to the zero one, not bytes; the terminator is left out.
  int n = 0;
  while (p[n]) ++n;
  return n;
}

// Computes exactly the number of bytes s_write will produce. The two switches must change
// together, because DATATYPE_nStandardSerializer sizes its block from this answer and rejects a
// value when they differ.
int DATATYPE_nStandardSerializedLength(void* pv, const G_DATA_TYPE* d)
{
  const int fixed = s_fixedWire(d);
  if (fixed >= 0) return fixed;
  const G_DATA_TYPE* e = s_first(d);
  switch (d->eDataFormat) {
    case G_DF_STRING: return (int)strlen((const char*)pv) + 1;
    // Two wide characters take (2 + 1) * 4 = 12 bytes.
    case G_DF_WSTRING: return (s_wstrlen((const U32*)pv) + 1) * 4;
    case G_DF_BUFFER: {
      const C_BUFFER* b = (const C_BUFFER*)pv;
      // A size without data counts as empty and leaves just the 4-byte length.
      return 4 + (b->nSize > 0 && b->pData ? b->nSize : 0);
    }
    case G_DF_FIXED_ARRAY:
      if (!e) return DATATYPE_ERR_FORMAT;
      // No count is sent, since both sides take it from the descriptor.
      return s_forElements(pv, s_fixedCount(d, e), e, [e](void* p) { return e->pfLength(p, e); });
    case G_DF_DYNAMIC_ARRAY: {
      if (!e) return DATATYPE_ERR_FORMAT;
      const G_DYNAMIC_ARRAY* a = (const G_DYNAMIC_ARRAY*)pv;
      if (a->nCount < 1 || !a->pData) return 4;
      const int r = s_forElements(a->pData, a->nCount, e, [e](void* p) { return e->pfLength(p, e); });
      return r < 0 ? r : 4 + r;
    }
    case G_DF_NULL_TERM_PTR_ARRAY: {
      // Elements must be pointers, because the end of the array is found by a null entry.
      if (!e || e->eDataFormat != G_DF_POINTER_TO_TYPE) return DATATYPE_ERR_FORMAT;
      // pv is the address of the field that holds the array, hence the extra dereference. Strings
      // "a" and "bc" give 4 for the count, 4 + 2 and 4 + 3, so 17. A null array is measured like
      // an empty one.
      void** arr = *(void***)pv;
      long long n = 4;
      for (int i = 0; arr && arr[i]; ++i) {
        const int r = e->pfLength(&arr[i], e);
        if (r < 0) return r;
        n += r;
        if (n > 0x7FFFFFFF) return DATATYPE_ERR_TOO_SMALL;
      }
      return (int)n;
    }
    case G_DF_POINTER_TO_TYPE: {
      if (!e) return DATATYPE_ERR_FORMAT;
      void* p = *(void**)pv;
      if (!p) return 4;
      // Marker plus pointee: a pointer to "ab" takes 4 + 3 = 7 bytes.
      const int r = e->pfLength(p, e);
      return r < 0 ? r : 4 + r;
    }
    case G_DF_STRUCT: {
      // Padding isn't sent, just the members. GMSG_DATABASE_REGISTER with the id "ab" takes 4 for
      // the version, 7 for the pointer and string and 4 for the flags, 15 in all.
      const int r = s_forMembers(pv, d, [](void* p, const G_DATA_TYPE* m) { return m->pfLength(p, m); });
      return r < 0 ? r : 4 + r;
    }
    default: return DATATYPE_ERR_FORMAT;
  }
}

// ---------------------------------------------------------------------------------------------
// Serializing

typedef struct {
  // Write position of one nesting level. The two counters belong to the outermost caller and are
  // shared by pointer, so each level's output is counted once.
  U8* pu8;
  int* pnRemaining;
  int* pnSize;
} OUT;

// Does no bounds check of its own: DATATYPE_nStandardSerializer has to compare the measured length
// with the room left before any byte is emitted.
static int s_emit(OUT* o, const void* pv, int n)
{
  if (n > 0) memcpy(o->pu8, pv, (size_t)n);
  o->pu8 += n;
  *o->pnRemaining -= n;
  *o->pnSize += n;
  return n;
}

static int s_emit32(OUT* o, U32 v)
{
  U8 b[4];
  L_BYTES_vPut32LE(b, v);
  return s_emit(o, b, 4);
}

// A host integer of width bytes at pv, written little-endian.
static int s_emitInteger(OUT* o, const void* pv, int width)
{
  // Values pass through memcpy because pv may be aligned more loosely than the integer type asks,
  // and because floats and enumerations travel through the same path.
  U8 b[8];
  switch (width) {
    case 1: return s_emit(o, pv, 1);
    case 2: { U16 v; memcpy(&v, pv, 2); L_BYTES_vPut16LE(b, v); break; }
    case 4: { U32 v; memcpy(&v, pv, 4); L_BYTES_vPut32LE(b, v); break; }
    case 8: { U64 v; memcpy(&v, pv, 8); L_BYTES_vPut64LE(b, v); break; }
    default: return s_emit(o, pv, width);  // an enumeration of unusual size: its bytes
  }
  return s_emit(o, b, width);
}

// Each nested value goes through its own descriptor's serializer at the current position.
static int s_nested(OUT* o, void* pv, const G_DATA_TYPE* m)
{
  // A non-null position makes the nested serializer write in place and move the pointer past its
  // output. It updates the shared counters itself, so only the position is copied back, and only
  // on success.
  void* at = o->pu8;
  const int r = m->pfSerialize(pv, &at, o->pnRemaining, o->pnSize, m);
  if (r >= 0) o->pu8 = (U8*)at;
  return r;
}

static int s_writeWide(OUT* o, const U32* p)
{
  int n = 0;
  for (; *p; ++p) n += s_emit32(o, *p);
  return n + s_emit32(o, 0);
}

static int s_writeElements(OUT* o, void* pvFirst, int count, const G_DATA_TYPE* e)
{
  return s_forElements(pvFirst, count, e, [o, e](void* p) { return s_nested(o, p, e); });
}

static int s_write(OUT* o, void* pv, const G_DATA_TYPE* d)
{
  // May be null. The standard length pass has already refused pointer types and arrays without an
  // element descriptor, which the pointer cases below rely on.
  const G_DATA_TYPE* e = s_first(d);
  switch (d->eDataFormat) {
    case G_DF_UNSIGNED64: case G_DF_SIGNED64: case G_DF_DOUBLE: return s_emitInteger(o, pv, 8);
    case G_DF_UNSIGNED32: case G_DF_SIGNED32: case G_DF_FLOAT: return s_emitInteger(o, pv, 4);
    case G_DF_UNSIGNED16: case G_DF_SIGNED16: return s_emitInteger(o, pv, 2);
    case G_DF_UNSIGNED8: case G_DF_SIGNED8: case G_DF_BOOLEAN: return s_emit(o, pv, 1);
    case G_DF_ENUM: return s_emitInteger(o, pv, d->nSizeofType);
    case G_DF_OPAQUE: return s_emit(o, pv, d->nSizeofType);
    case G_DF_EXCLUDED: return 0;
    // The 4 zero bytes keep the length in step with s_fixedWire.
    case G_DF_VOID_POINTER: return s_emit32(o, 0);  // no pointer value leaves the unit
    case G_DF_STRING: return s_emit(o, pv, (int)strlen((const char*)pv) + 1);
    case G_DF_WSTRING: return s_writeWide(o, (const U32*)pv);
    case G_DF_BUFFER: {
      const C_BUFFER* b = (const C_BUFFER*)pv;
      const int n = b->nSize > 0 && b->pData ? b->nSize : 0;
      return s_emit32(o, (U32)n) + s_emit(o, b->pData, n);
    }
    case G_DF_FIXED_ARRAY: return e ? s_writeElements(o, pv, s_fixedCount(d, e), e) : DATATYPE_ERR_FORMAT;
    case G_DF_DYNAMIC_ARRAY: {
      if (!e) return DATATYPE_ERR_FORMAT;
      const G_DYNAMIC_ARRAY* a = (const G_DYNAMIC_ARRAY*)pv;
      // Must normalize the count as the length function does: a negative count or missing data is
      // sent as 0.
      const int count = a->nCount > 0 && a->pData ? a->nCount : 0;
      const int prefix = s_emit32(o, (U32)count);
      const int r = s_writeElements(o, a->pData, count, e);
      return r < 0 ? r : prefix + r;
    }
    case G_DF_NULL_TERM_PTR_ARRAY: {
      void** arr = *(void***)pv;
      // The count goes out ahead of the entries, so the array is walked to its null once before
      // anything is written.
      int count = 0;
      while (arr && arr[count]) ++count;
      int n = s_emit32(o, (U32)count);
      for (int i = 0; i < count; ++i) {
        const int r = s_nested(o, &arr[i], e);
        if (r < 0) return r;
        n += r;
      }
      return n;
    }
    case G_DF_POINTER_TO_TYPE: {
      void* p = *(void**)pv;
      if (!p) return s_emit32(o, 0);
      // The marker comes first, so the reader knows whether to allocate a pointee before it meets
      // the pointee's bytes.
      const int marker = s_emit32(o, POINTER_MARKER);
      const int r = s_nested(o, p, e);
      return r < 0 ? r : marker + r;
    }
    case G_DF_STRUCT: {
      // The version leads the members, because the reader picks the descriptor for the rest by it.
      const int version = s_emit32(o, (U32)d->nVersion);
      const int r = s_forMembers(pv, d, [o](void* p, const G_DATA_TYPE* m) { return s_nested(o, p, m); });
      return r < 0 ? r : version + r;
    }
    default: return DATATYPE_ERR_FORMAT;
  }
}

// Measures first, then writes, and returns the length or a negative error. With *ppvSerialized
// null it allocates the exact size and leaves the pointer at the start for the caller to free.
// With a buffer supplied it writes there and moves the pointer past the output, which is how
// nested values follow one another. Nested calls measure their own part again.
int DATATYPE_nStandardSerializer(void* pv, void** ppvSerialized, int* pnRemaining, int* pnSize,
                                 const G_DATA_TYPE* d)
{
  int r = s_checkAlignment(pv, d);
  if (r < 0) return r;
  const int length = d->pfLength(pv, d);
  if (length < 0) return length;
  // Has to be noted before the allocation changes *ppvSerialized; both the failure path and the
  // final pointer depend on it.
  const bool allocated = *ppvSerialized == nullptr;
  // The room is checked before the first byte, so a buffer that is too small stays untouched.
  if (!allocated && *pnRemaining < length) return DATATYPE_ERR_TOO_SMALL;
  if (allocated) {
    *ppvSerialized = H_MEMORY_pvMallocNoWait(length > 0 ? (size_t)length : 1);
    if (!*ppvSerialized) return DATATYPE_ERR_MEMORY;
    *pnRemaining = length;
    *pnSize = 0;
  }
  OUT o = {(U8*)*ppvSerialized, pnRemaining, pnSize};
  r = s_write(&o, pv, d);
  // Catches a descriptor whose length and serializer functions disagree, such as a custom member
  // type that writes fewer bytes than it announced.
  if (r >= 0 && r != length) r = DATATYPE_ERR_LENGTH;
  if (r < 0) {
    // Only a block allocated here is freed. A supplied buffer keeps its pointer, but its counters
    // may already have moved, so they can't be relied on after an error.
    if (allocated) {
      H_MEMORY_vFree(*ppvSerialized);
      *ppvSerialized = nullptr;
    }
    return r;
  }
  // For an allocated block the start is kept, since that is the address to free.
  if (!allocated) *ppvSerialized = o.pu8;
  return length;
}

// ---------------------------------------------------------------------------------------------
// Rebuilding

typedef struct {
  // Read position of one nesting level; the counters are shared with the outer levels, as in OUT.
  const U8* pu8;
  int* pnRemaining;
  int* pnSize;
} IN;

// Takes n bytes: FALSE (nothing taken) when fewer remain.
static bool s_take(IN* in, int n, const U8** ppu8)
{
  // A negative n is refused too, since it would move the position backwards and raise the count of
  // bytes left.
  if (n < 0 || *in->pnRemaining < n) return false;
  *ppu8 = in->pu8;
  in->pu8 += n;
  *in->pnRemaining -= n;
  *in->pnSize += n;
  return true;
}

static bool s_take32(IN* in, U32* pu32)
{
  const U8* p = nullptr;
  if (!s_take(in, 4, &p)) return false;
  *pu32 = L_BYTES_u32GetLE(p);
  return true;
}

// Inverse of s_emitInteger: widths 2, 4 and 8 are little-endian on the wire, other widths are
// copied byte for byte.
static void s_storeInteger(void* pv, const U8* p, int width)
{
  switch (width) {
    case 2: { U16 v = L_BYTES_u16GetLE(p); memcpy(pv, &v, 2); break; }
    case 4: { U32 v = L_BYTES_u32GetLE(p); memcpy(pv, &v, 4); break; }
    case 8: { U64 v = L_BYTES_u64GetLE(p); memcpy(pv, &v, 8); break; }
    default: memcpy(pv, p, (size_t)width); break;
  }
}

static int s_readNested(IN* in, void** ppv, const G_DATA_TYPE* m)
{
  // The nested deserializer lowers the shared counters itself and returns the bytes it used; the
  // position moves by that result. A custom deserializer must do both, or the next value is read
  // from the wrong place.
  const int r = m->pfDeserialize(ppv, (void*)in->pu8, in->pnRemaining, in->pnSize, m);
  if (r >= 0) in->pu8 += r;
  return r;
}

static int s_readNestedAt(IN* in, void* pv, const G_DATA_TYPE* m)
{
  // A non-null target means "fill in place". The local copy is passed because the deserializer
  // expects the address of a pointer.
  void* at = pv;
  return s_readNested(in, &at, m);
}

// Zeroed storage for a value whose size a peer's bytes decided: never waits, never the fatal
// too-large path (the allocator's largest block bounds it).
static void* s_allocate(U64 bytes)
{
  // One byte at least, so that null can mean failure alone.
  if (bytes == 0) bytes = 1;
  if (bytes > 0x7FFFFFFFu) return nullptr;
  void* p = H_MEMORY_pvMallocNoWait((size_t)bytes);
  // Zeroing makes pointers and counts not yet read look empty, so a rebuild that stops halfway can
  // be freed with the normal deallocator.
  if (p) memset(p, 0, (size_t)bytes);
  return p;
}

static bool s_fitsAllocator(U64 bytes) { return bytes <= H_MEMORY_LARGEST_BLOCK; }

// A block the allocator could not give is answered with null, and callers report it like an
// ordinary lack of memory.
static void* s_allocateChecked(U64 bytes) { return s_fitsAllocator(bytes) ? s_allocate(bytes) : nullptr; }

// A string or wide string: the terminator must lie within the bytes left.
static int s_readString(void** ppv, IN* in, const G_DATA_TYPE* d, int unit)
{
  const int left = *in->pnRemaining;
  int n = 0;
  // Moves by whole units and only while a full one is left. With 6 bytes left and no wide
  // terminator in the first 4, n stops at 4 and 4 + 4 > 6 is an error.
  for (; n + unit <= left; n += unit)
    if (unit == 1 ? in->pu8[n] == 0 : L_BYTES_u32GetLE(in->pu8 + n) == 0) break;
  if (n + unit > left) return DATATYPE_ERR_TOO_SMALL;
  const int bytes = n + unit;  // wire bytes = in-memory bytes (4 per wide character)
  // A null target, as behind a pointer, gets a block of the string's exact size including its
  // terminator.
  if (*ppv == nullptr) {
    *ppv = s_allocateChecked((U64)bytes);
    if (!*ppv) return DATATYPE_ERR_MEMORY;
  } else if (bytes > d->nSizeofType) {
    return DATATYPE_ERR_TOO_SMALL;  // held in place: no room beyond the value's own size
  }
  const U8* p = nullptr;
  s_take(in, bytes, &p);
  if (unit == 1) {
    memcpy(*ppv, p, (size_t)bytes);
  } else {
    // Converted unit by unit, because the wire is little-endian whatever the host uses.
    for (int i = 0; i < bytes / 4; ++i) ((U32*)*ppv)[i] = L_BYTES_u32GetLE(p + 4 * i);
  }
  return bytes;
}

static int s_readBuffer(C_BUFFER* b, IN* in)
{
  U32 n;
  if (!s_take32(in, &n)) return DATATYPE_ERR_TOO_SMALL;
  // Compared as unsigned before allocating, so a huge length is refused here instead of turning
  // negative in the int cast further down.
  if (n > (U32)*in->pnRemaining) return DATATYPE_ERR_TOO_SMALL;
  b->pData = nullptr;
  b->nSize = 0;
  const U8* p = nullptr;
  if (n > 0) {
    b->pData = s_allocateChecked(n);
    if (!b->pData) return DATATYPE_ERR_MEMORY;
    s_take(in, (int)n, &p);
    memcpy(b->pData, p, n);
    // Set after the copy, so nSize is non-zero only when the data is in place. An empty buffer
    // ends up with null data and size 0.
    b->nSize = (int)n;
  }
  return 4 + (int)n;
}

// Count read from the peer, checked against the bytes left before anything is allocated.
static int s_readCount(IN* in, const G_DATA_TYPE* e, int* pnCount)
{
  U32 count;
  if (!s_take32(in, &count)) return DATATYPE_ERR_TOO_SMALL;
  *pnCount = (S32)count < 1 ? 0 : (int)count;
  // Types whose minimum is 0 count as 1, which keeps the division defined and the count within the
  // bytes left.
  const int each = s_minWire(e) > 0 ? s_minWire(e) : 1;
  // With 40 bytes left and elements of at least 8, a count of 5 passes and 6 is refused. Dividing
  // avoids the overflow that count * each could bring.
  if (*pnCount > *in->pnRemaining / each) return DATATYPE_ERR_TOO_SMALL;
  return 0;
}

static int s_readDynamic(G_DYNAMIC_ARRAY* a, IN* in, const G_DATA_TYPE* e)
{
  // Emptied before the count is read, so an early error leaves an array that can be freed.
  a->nCount = 0;
  a->pData = nullptr;
  int count;
  int r = s_readCount(in, e, &count);
  if (r < 0 || count == 0) return r < 0 ? r : 4;
  // Multiplied in 64 bits, since a count that passed the wire check may still be large once
  // multiplied by the size in memory.
  a->pData = s_allocateChecked((U64)count * (U64)(e->nSizeofType > 0 ? e->nSizeofType : 1));
  if (!a->pData) return DATATYPE_ERR_MEMORY;
  a->nCount = count;  // elements are zeroed: freeing after a partial rebuild is safe
  r = s_forElements(a->pData, count, e, [in, e](void* p) { return s_readNestedAt(in, p, e); });
  return r < 0 ? r : 4 + r;
}

static int s_readPointerArray(void*** parr, IN* in, const G_DATA_TYPE* e)
{
  *parr = nullptr;
  int count;
  int r = s_readCount(in, e, &count);
  if (r < 0 || count == 0) return r < 0 ? r : 4;
  // One slot more than the count: the storage is zeroed, so the last slot is the terminating null.
  void** arr = (void**)s_allocateChecked((U64)(count + 1) * sizeof(void*));
  if (!arr) return DATATYPE_ERR_MEMORY;
  *parr = arr;
  int n = 4;
  for (int i = 0; i < count; ++i) {
    // Entries are filled from the front and the array is already attached to its field. After an
    // error the deallocator frees the entries up to the first null and then the array.
    r = s_readNestedAt(in, &arr[i], e);
    if (r < 0) return r;
    if (!arr[i]) return DATATYPE_ERR_TOO_SMALL;  // a null inside would end the array early
    n += r;
  }
  return n;
}

static int s_readPointer(void** pp, IN* in, const G_DATA_TYPE* e)
{
  *pp = nullptr;
  U32 marker;
  if (!s_take32(in, &marker)) return DATATYPE_ERR_TOO_SMALL;
  if (marker == 0) return 4;
  // The pointee is stored in the parent's field even when its rebuild fails, so freeing the parent
  // releases the partial pointee as well.
  const int r = s_readNested(in, pp, e);  // *pp null: the pointee's storage is allocated
  return r < 0 ? r : 4 + r;
}

// A structure that arrived in an older version: rebuilt under that version's descriptor and
// converted into the current record.
static int s_readOlder(void* pvNew, IN* in, const G_DATA_TYPE* d, int version)
{
  // Walks from the current descriptor back to the version received. A version newer than d isn't
  // in this chain and ends as DATATYPE_ERR_VERSION.
  const G_DATA_TYPE* o = d->pPreviousVersionType;
  while (o && o->nVersion != version) o = o->pPreviousVersionType;
  if (!o) return DATATYPE_ERR_VERSION;
  if (!o->pfVersionConvert) return DATATYPE_ERR_FORMAT;
  void* old = nullptr;
  // The version number hasn't been consumed yet, so the older descriptor's deserializer reads it
  // again, finds its own version and allocates the old record.
  int r = s_readNested(in, &old, o);
  if (r >= 0) {
    // Converts in one step from the received version to the current one, so each older
    // descriptor's converter must be able to fill the record described by d.
    const int c = o->pfVersionConvert(pvNew, old, d, o);
    if (c >= 0) {
      H_MEMORY_vFree(old);  // its contents now belong to the new record
      return r;
    }
    r = c;
  }
  // After a failed rebuild or conversion the old record still owns its contents, so everything it
  // holds is freed, not just its block.
  if (old) o->pfDeallocate(old, TRUE, o);
  return r;
}

static int s_readStruct(void* pv, IN* in, const G_DATA_TYPE* d)
{
  if (*in->pnRemaining < 4) return DATATYPE_ERR_TOO_SMALL;
  // Only peeked at, because s_readOlder has to pass these 4 bytes on to the older descriptor.
  const int version = (int)L_BYTES_u32GetLE(in->pu8);
  if (version != d->nVersion) return s_readOlder(pv, in, d, version);
  U32 ignored;
  s_take32(in, &ignored);
  const int r = s_forMembers(pv, d, [in](void* p, const G_DATA_TYPE* m) { return s_readNestedAt(in, p, m); });
  return r < 0 ? r : 4 + r;
}

static int s_read(void* pv, IN* in, const G_DATA_TYPE* d)
{
  const int fixed = s_fixedWire(d);
  const G_DATA_TYPE* e = s_first(d);
  const U8* p = nullptr;
  switch (d->eDataFormat) {
    case G_DF_UNSIGNED64: case G_DF_SIGNED64: case G_DF_DOUBLE: case G_DF_UNSIGNED32: case G_DF_SIGNED32:
    case G_DF_FLOAT: case G_DF_UNSIGNED16: case G_DF_SIGNED16: case G_DF_UNSIGNED8: case G_DF_SIGNED8:
    case G_DF_BOOLEAN: case G_DF_ENUM: case G_DF_OPAQUE:
      if (!s_take(in, fixed, &p)) return DATATYPE_ERR_TOO_SMALL;
      // Opaque data keeps its byte order at any size, while a 4-byte integer is converted to the
      // host's order.
      if (d->eDataFormat == G_DF_OPAQUE) memcpy(pv, p, (size_t)fixed);
      else s_storeInteger(pv, p, fixed);
      return fixed;
    case G_DF_EXCLUDED:
      // Nothing arrives for an excluded member, so it gets a defined zero value instead of
      // whatever the target held.
      memset(pv, 0, (size_t)(d->nSizeofType > 0 ? d->nSizeofType : 0));
      return 0;
    case G_DF_VOID_POINTER:
      if (!s_take(in, 4, &p)) return DATATYPE_ERR_TOO_SMALL;
      *(void**)pv = nullptr;  // no pointer value comes in from outside
      return 4;
    case G_DF_BUFFER: return s_readBuffer((C_BUFFER*)pv, in);
    case G_DF_FIXED_ARRAY:
      if (!e) return DATATYPE_ERR_FORMAT;
      return s_forElements(pv, s_fixedCount(d, e), e, [in, e](void* q) { return s_readNestedAt(in, q, e); });
    case G_DF_DYNAMIC_ARRAY: return e ? s_readDynamic((G_DYNAMIC_ARRAY*)pv, in, e) : DATATYPE_ERR_FORMAT;
    case G_DF_NULL_TERM_PTR_ARRAY:
      // Each entry must carry a marker and be pointer-sized, as s_readPointerArray assumes.
      if (!e || e->eDataFormat != G_DF_POINTER_TO_TYPE) return DATATYPE_ERR_FORMAT;
      return s_readPointerArray((void***)pv, in, e);
    case G_DF_POINTER_TO_TYPE: return e ? s_readPointer((void**)pv, in, e) : DATATYPE_ERR_FORMAT;
    case G_DF_STRUCT: return d->DataTypes ? s_readStruct(pv, in, d) : DATATYPE_ERR_FORMAT;
    default: return DATATYPE_ERR_FORMAT;
  }
}

static int s_deserialize(void** ppv, IN* in, const G_DATA_TYPE* d)
{
  // Strings are handled apart, because their storage can be sized only after the terminator is
  // found; the other formats have their size in the descriptor.
  if (d->eDataFormat == G_DF_STRING || d->eDataFormat == G_DF_WSTRING) {
    if (*ppv && s_checkAlignment(*ppv, d) < 0) return s_checkAlignment(*ppv, d);
    return s_readString(ppv, in, d, d->eDataFormat == G_DF_STRING ? 1 : 4);
  }
  if (*ppv) {
    const int a = s_checkAlignment(*ppv, d);
    if (a < 0) return a;
  } else {
    // Asked before allocating, so a format without a standard alignment fails with nothing to
    // free.
    if (s_alignmentOf(d, ALIGN_MEMORY) < 0) return s_alignmentOf(d, ALIGN_MEMORY);
    *ppv = s_allocate((U64)(d->nSizeofType > 0 ? d->nSizeofType : 1));
    if (!*ppv) return DATATYPE_ERR_MEMORY;
  }
  return s_read(*ppv, in, d);
}

// Fills *ppvStruct, or allocates it when null, and returns the wire bytes used or a negative
// error. pvSerialized isn't advanced, so the caller moves by the result. On failure an allocated
// record may remain in *ppvStruct, partly filled, and the caller has to free it with the type's
// deallocator.
int DATATYPE_nStandardDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                   const G_DATA_TYPE* d)
{
  // Every nested value counts one level, not just pointers. A linked list uses two per node, the
  // pointer and the struct behind it, so with a struct node outermost 32 nodes fit and the 33rd is
  // refused.
  if (s_depth >= MAX_REBUILD_DEPTH) return DATATYPE_ERR_TOO_SMALL;
  ++s_depth;
  IN in = {(const U8*)pvSerialized, pnRemaining, pnSize};
  const int r = s_deserialize(ppvStruct, &in, d);
  // Must run for failures too, or the thread would lose a level for good; that is why
  // s_deserialize's result is stored before returning.
  --s_depth;
  return r;
}

// ---------------------------------------------------------------------------------------------
// Freeing

static int s_freeContents(void* pv, const G_DATA_TYPE* d)
{
  const G_DATA_TYPE* e = s_first(d);
  // Elements lie inside the array's block, so FALSE frees what they own and not the elements
  // themselves. Positive answers become 0 to keep them out of the sum.
  auto element = [e](void* p) {
    const int r = e->pfDeallocate(p, FALSE, e);
    return r < 0 ? r : 0;
  };
  switch (d->eDataFormat) {
    case G_DF_BUFFER: {
      C_BUFFER* b = (C_BUFFER*)pv;
      H_MEMORY_vFree(b->pData);
      // Cleared after freeing, so freeing the same record's contents again doesn't meet the old
      // pointer.
      b->pData = nullptr;
      b->nSize = 0;
      return 0;
    }
    case G_DF_FIXED_ARRAY: return e ? s_forElements(pv, s_fixedCount(d, e), e, element) : DATATYPE_ERR_FORMAT;
    case G_DF_DYNAMIC_ARRAY: {
      if (!e) return DATATYPE_ERR_FORMAT;
      G_DYNAMIC_ARRAY* a = (G_DYNAMIC_ARRAY*)pv;
      // Elements go before the block that holds them. The block is freed even if an element
      // reports an error, which is then returned.
      const int r = a->pData && a->nCount > 0 ? s_forElements(a->pData, a->nCount, e, element) : 0;
      H_MEMORY_vFree(a->pData);
      a->pData = nullptr;
      a->nCount = 0;
      return r < 0 ? r : 0;
    }
    case G_DF_NULL_TERM_PTR_ARRAY: {
      if (!e) return DATATYPE_ERR_FORMAT;
      void** arr = *(void***)pv;
      int r = 0;
      for (int i = 0; arr && arr[i]; ++i) {
        const int ri = e->pfDeallocate(&arr[i], FALSE, e);
        // Keeps the first error but goes on with the remaining entries.
        if (ri < 0 && r == 0) r = ri;
      }
      H_MEMORY_vFree(arr);
      *(void***)pv = nullptr;
      return r;
    }
    case G_DF_POINTER_TO_TYPE: {
      void* p = *(void**)pv;
      *(void**)pv = nullptr;
      // TRUE, because a pointee has a block of its own, unlike a struct member or array element.
      // The pointer was cleared beforehand, so it doesn't linger in the record.
      return p && e ? e->pfDeallocate(p, TRUE, e) : 0;
    }
    case G_DF_STRUCT: {
      const int r = s_forMembers(pv, d, [](void* p, const G_DATA_TYPE* m) { return m->pfDeallocate(p, FALSE, m); });
      return r < 0 ? r : 0;
    }
    // Scalars and strings own nothing further; a string's characters are the block itself, which
    // the caller of this function frees.
    default: return 0;
  }
}

int DATATYPE_nStandardDeallocator(void* pv, BOOLEAN bTypeAllocated, const G_DATA_TYPE* d)
{
  // Nothing to free counts as success.
  if (!pv) return 0;
  const int a = s_checkAlignment(pv, d);
  if (a < 0) return a;
  const int r = s_freeContents(pv, d);
  // Comes after the contents, whose pointers are read from this block, and happens even when they
  // reported an error. A misaligned pointer has already returned above with nothing freed.
  if (bTypeAllocated) H_MEMORY_vFree(pv);
  return r;
}

int DATATYPE_nStandardXmlWriter(void*, GXML_WRITER*, const char*, const G_DATA_TYPE*) { return DATATYPE_ERR_XML_WRITE; }
int DATATYPE_nStandardXmlReader(void**, GXML_READER*, const G_DATA_TYPE*) { return DATATYPE_ERR_XML_READ; }

// ---------------------------------------------------------------------------------------------
// Compatibility and units

static BOOLEAN s_compatible(const G_DATA_TYPE* a, const G_DATA_TYPE* b, int depth)
{
  // The same descriptor matches itself whatever its format, and two missing element descriptors
  // match as well.
  if (a == b) return TRUE;
  if (!a || !b || a->eDataFormat != b->eDataFormat) return FALSE;
  if (depth > 32) return TRUE;  // a self-referring pair of the same shape
  switch (a->eDataFormat) {
    case G_DF_UNDEFINED: case G_DF_CUSTOM: return FALSE;
    // The format alone doesn't fix the size here, so the sizes must agree too.
    case G_DF_ENUM: case G_DF_OPAQUE: case G_DF_EXCLUDED: return a->nSizeofType == b->nSizeofType;
    case G_DF_FIXED_ARRAY: case G_DF_DYNAMIC_ARRAY: case G_DF_NULL_TERM_PTR_ARRAY: case G_DF_POINTER_TO_TYPE:
      return s_compatible(s_first(a), s_first(b), depth + 1);
    case G_DF_STRUCT: {
      if (!a->DataTypes || !b->DataTypes) return a->DataTypes == b->DataTypes;
      int i = 0;
      for (; a->DataTypes[i] && b->DataTypes[i]; ++i)
        if (!s_compatible(a->DataTypes[i], b->DataTypes[i], depth + 1)) return FALSE;
      // Both lists must end together; a struct with one extra trailing member is not compatible.
      return a->DataTypes[i] == nullptr && b->DataTypes[i] == nullptr;
    }
    // Units aren't compared: DT_DEPTH and DT_SPEED are both floats and count as compatible.
    default: return TRUE;
  }
}

BOOLEAN DATATYPE_bCompatibleTypes(const G_DATA_TYPE* pDataType1, const G_DATA_TYPE* pDataType2)
{
  return s_compatible(pDataType1, pDataType2, 0);
}

G_DATA_DIMENSION DATATYPE_eDimension(G_DATA_UNIT eUnit)
{
  // The unsigned cast turns a negative unit into a large number, so one comparison covers both
  // ends of the table. G_DD_COUNT means "no such unit".
  return (unsigned)eUnit < G_DU_COUNT ? s_DataDimensionTable[eUnit] : G_DD_COUNT;
}

double DATATYPE_dConvertUnitToUnit(double dValue, G_DATA_UNIT eUnitFrom, G_DATA_UNIT eUnitTo)
{
  const G_DATA_DIMENSION from = DATATYPE_eDimension(eUnitFrom);
  // An unknown target also yields G_DD_COUNT, which differs from a valid source dimension, so the
  // second test covers it.
  if (from == G_DD_COUNT || from != DATATYPE_eDimension(eUnitTo)) {
    log_me("DATATYPE_dConvertDataToUnit: Incompatible unit conversion - returning 0.0");
    // Callers can't tell this from a real result of 0, so compare dimensions first where that
    // matters.
    return 0.0;
  }
  const CONVERSION& f = s_DataConversionTable[eUnitFrom];
  const CONVERSION& t = s_DataConversionTable[eUnitTo];
  // Goes to the base unit, then backwards through the target's factor and offset. 10 knots to
  // km/h: 10 * 0.5144456 / 0.2777778, about 18.52. 100 Celsius to Fahrenheit: (100 + 17.777779) /
  // 0.5555556 = 212.
  return (dValue * f.dFactor + f.dOffset - t.dOffset) / t.dFactor;
}

double DATATYPE_dConvertDataToUnit(double dValue, const G_DATA_TYPE* pDataTypeFrom, G_DATA_UNIT eUnitTo)
{
  return DATATYPE_dConvertUnitToUnit(dValue, pDataTypeFrom->eDataUnit, eUnitTo);
}

double DATATYPE_dConvertUnitToData(double dValue, G_DATA_UNIT eUnitFrom, const G_DATA_TYPE* pDataTypeTo)
{
  return DATATYPE_dConvertUnitToUnit(dValue, eUnitFrom, pDataTypeTo->eDataUnit);
}

// ---------------------------------------------------------------------------------------------
// Standard descriptors

#define SCALAR(name, format, unit, ctype) \
  const G_DATA_TYPE name = G_DATATYPE_STANDARD(name, format, unit, 0, sizeof(ctype), alignof(ctype), nullptr)

// Has no usable format: the standard alignment answers with an error, so serializing or rebuilding
// with this descriptor fails at the first check.
SCALAR(DT_DEFAULT, G_DF_UNDEFINED, G_DU_NONE, U8);
SCALAR(DT_UNSIGNED64, G_DF_UNSIGNED64, G_DU_NONE, U64);
SCALAR(DT_UNSIGNED32, G_DF_UNSIGNED32, G_DU_NONE, U32);
SCALAR(DT_UNSIGNED16, G_DF_UNSIGNED16, G_DU_NONE, U16);
SCALAR(DT_UNSIGNED8, G_DF_UNSIGNED8, G_DU_NONE, U8);
SCALAR(DT_SIGNED64, G_DF_SIGNED64, G_DU_NONE, S64);
SCALAR(DT_SIGNED32, G_DF_SIGNED32, G_DU_NONE, S32);
SCALAR(DT_SIGNED16, G_DF_SIGNED16, G_DU_NONE, S16);
SCALAR(DT_SIGNED8, G_DF_SIGNED8, G_DU_NONE, S8);
SCALAR(DT_DOUBLE, G_DF_DOUBLE, G_DU_NONE, double);
SCALAR(DT_FLOAT, G_DF_FLOAT, G_DU_NONE, float);
SCALAR(DT_POINTER, G_DF_VOID_POINTER, G_DU_NONE, void*);
SCALAR(DT_BOOLEAN, G_DF_BOOLEAN, G_DU_NONE, BOOLEAN);
// The size is that of a char*, and it also limits a string rebuilt in place: with 8-byte pointers,
// 7 characters and the terminator. Strings of free length go through DT_PTR_TO_STRING.
SCALAR(DT_STRING, G_DF_STRING, G_DU_NONE, char*);
// Size 8 leaves room in place for one 4-byte character and its terminator.
const G_DATA_TYPE DT_WSTRING = G_DATATYPE_STANDARD(DT_WSTRING, G_DF_WSTRING, G_DU_NONE, 0, 8, 4, nullptr);
SCALAR(DT_BUFFER, G_DF_BUFFER, G_DU_NONE, C_BUFFER);

// Makes the one-entry, null-ended list that s_first reads the pointee from, then the descriptor of
// the pointer field itself.
#define POINTER_TO(name, pointee)                                         \
  static const G_DATA_TYPE* const s_##name[] = {&pointee, nullptr};     \
  const G_DATA_TYPE name = G_DATATYPE_STANDARD(name, G_DF_POINTER_TO_TYPE, G_DU_NONE, 0, sizeof(void*), \
                                               alignof(void*), s_##name)

POINTER_TO(DT_PTR_TO_UNSIGNED64, DT_UNSIGNED64);
POINTER_TO(DT_PTR_TO_UNSIGNED32, DT_UNSIGNED32);
POINTER_TO(DT_PTR_TO_UNSIGNED16, DT_UNSIGNED16);
POINTER_TO(DT_PTR_TO_UNSIGNED8, DT_UNSIGNED8);
POINTER_TO(DT_PTR_TO_SIGNED64, DT_SIGNED64);
POINTER_TO(DT_PTR_TO_SIGNED32, DT_SIGNED32);
POINTER_TO(DT_PTR_TO_SIGNED16, DT_SIGNED16);
POINTER_TO(DT_PTR_TO_SIGNED8, DT_SIGNED8);
POINTER_TO(DT_PTR_TO_DOUBLE, DT_DOUBLE);
POINTER_TO(DT_PTR_TO_FLOAT, DT_FLOAT);
POINTER_TO(DT_PTR_TO_POINTER, DT_POINTER);
POINTER_TO(DT_PTR_TO_BOOLEAN, DT_BOOLEAN);
// Describes a char* field, such as the item ids of the database messages; a null one travels as 4
// zero bytes.
POINTER_TO(DT_PTR_TO_STRING, DT_STRING);
POINTER_TO(DT_PTR_TO_WSTRING, DT_WSTRING);
POINTER_TO(DT_PTR_TO_BUFFER, DT_BUFFER);

// From here on the descriptors differ from plain numbers just in their unit, which the conversion
// functions read and the wire format ignores. Each uses its dimension's base unit.
SCALAR(DT_DISTANCE, G_DF_FLOAT, G_DU_METERS, float);
SCALAR(DT_DEPTH, G_DF_FLOAT, G_DU_METERS, float);
SCALAR(DT_ALTITUDE, G_DF_FLOAT, G_DU_METERS, float);
SCALAR(DT_SPEED, G_DF_FLOAT, G_DU_MPS, float);
SCALAR(DT_TIME, G_DF_FLOAT, G_DU_SECONDS, float);
// An integer, unlike DT_TIME: a float holds each whole second exactly only up to 16777216.
SCALAR(DT_DATETIME, G_DF_UNSIGNED32, G_DU_SECONDS, U32);
SCALAR(DT_PRESSURE, G_DF_FLOAT, G_DU_HECTOPASCALS, float);
SCALAR(DT_VOLUME, G_DF_FLOAT, G_DU_M3, float);
SCALAR(DT_POTENTIAL, G_DF_FLOAT, G_DU_VOLTS, float);
SCALAR(DT_CURRENT, G_DF_FLOAT, G_DU_AMPERES, float);
SCALAR(DT_TEMPERATURE, G_DF_FLOAT, G_DU_CELSIUS, float);
SCALAR(DT_HEADING, G_DF_FLOAT, G_DU_DEG_TRUE, float);
SCALAR(DT_MAGVAR, G_DF_FLOAT, G_DU_DEG_TRUE, float);
SCALAR(DT_RATEOFTURN, G_DF_FLOAT, G_DU_DEG_PER_MINUTE, float);
SCALAR(DT_LATITUDE, G_DF_FLOAT, G_DU_DEG_LATITUDE, float);
SCALAR(DT_LONGITUDE, G_DF_FLOAT, G_DU_DEG_LONGITUDE, float);
