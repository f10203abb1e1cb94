// Test records of the typed-data serializer: small descriptors of the byte-image cases and one
// record that holds every format, shared by the unit tests and the fuzz target.
#pragma once

#include <string.h>

#include "datatype.h"
#include "h_memory.h"

namespace net_records {

// The U64 needs an 8-byte boundary, so seven padding bytes follow a in memory. The image has no
// padding: 4 bytes of version, 1 for a and 8 for b make 13 bytes, against a sizeof of 16.
struct U8U64 {
  U8 a;
  U64 b;
};
// A member list names the field types in declaration order and ends with nullptr. It holds no
// offsets, so an entry that is missing or out of order would describe another layout than the
// struct's.
inline const G_DATA_TYPE* const kU8U64Members[] = {&DT_UNSIGNED8, &DT_UNSIGNED64, nullptr};
inline const G_DATA_TYPE DT_U8U64 = G_DATATYPE_STRUCT(DT_U8U64, U8U64, kU8U64Members);

// A dynamic array of U32.
inline const G_DATA_TYPE* const kU32List[] = {&DT_UNSIGNED32, nullptr};
// The size and alignment are those of the G_DYNAMIC_ARRAY head (count and pointer), not of the
// elements, whose type is the one entry of kU32List. On the wire a 4-byte count comes first, then
// the elements.
inline const G_DATA_TYPE DT_U32_ARRAY =
    G_DATATYPE_STANDARD(DT_U32_ARRAY, G_DF_DYNAMIC_ARRAY, G_DU_NONE, 0, sizeof(G_DYNAMIC_ARRAY),
                        alignof(G_DYNAMIC_ARRAY), kU32List);

// Version 2 of a record whose version 1 had only the first field.
struct Versioned {
  U32 first;
  U32 second;
};
struct VersionedV1 {
  U32 first;
};
// Takes a rebuilt version 1 record into version 2 storage and returns 0 for success. The image
// 01000000 05000000 becomes {5, 99}: the 99 comes from here and not from the bytes, so a test can
// tell that the conversion ran.
inline int ConvertV1(void* pvNew, void* pvOld, const G_DATA_TYPE*, const G_DATA_TYPE*)
{
  Versioned* n = (Versioned*)pvNew;
  n->first = ((VersionedV1*)pvOld)->first;
  n->second = 99;
  return 0;
}
inline const G_DATA_TYPE* const kV1Members[] = {&DT_UNSIGNED32, nullptr};
// The converter belongs to the older descriptor: it leads from this version to the newer one. The
// nullptr before it ends the chain, as there is no version below 1.
inline const G_DATA_TYPE DT_VERSIONED_V1 = {"DT_VERSIONED_V1", G_DF_STRUCT, G_DU_NONE, 1, nullptr, ConvertV1,
                                            sizeof(VersionedV1), alignof(VersionedV1),
                                            DATATYPE_nStandardSerializer, DATATYPE_nStandardDeserializer,
                                            DATATYPE_nStandardSerializedLength, DATATYPE_nStandardDeallocator,
                                            DATATYPE_nStandardAlignment, DATATYPE_nStandardXmlWriter,
                                            DATATYPE_nStandardXmlReader, nullptr, kV1Members};
inline const G_DATA_TYPE* const kV2Members[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
// The newest version heads the chain and links to DT_VERSIONED_V1. An image with version word 1 is
// therefore still read, while word 3 is found nowhere in the chain and fails.
inline const G_DATA_TYPE DT_VERSIONED = {"DT_VERSIONED", G_DF_STRUCT, G_DU_NONE, 2, &DT_VERSIONED_V1, nullptr,
                                         sizeof(Versioned), alignof(Versioned),
                                         DATATYPE_nStandardSerializer, DATATYPE_nStandardDeserializer,
                                         DATATYPE_nStandardSerializedLength, DATATYPE_nStandardDeallocator,
                                         DATATYPE_nStandardAlignment, DATATYPE_nStandardXmlWriter,
                                         DATATYPE_nStandardXmlReader, nullptr, kV2Members};

// Every format in one record.
enum class Colour : U16 { RED = 1, BLUE = 0x0302 };
struct Inner {
  U8 tag;
  double value;
};
// The order of the fields must stay that of kAllMembers. A new field needs its entry at the same
// place there, a value in AllRecord and a new image length in the round-trip test.
struct All {
  U64 u64;
  S64 s64;
  double d;
  U32 u32;
  S32 s32;
  Colour colour;
  float f;
  void* vp;
  BOOLEAN b;
  U16 u16;
  S16 s16;
  U8 u8;
  S8 s8;
  char* text;
  U32* wide;
  C_BUFFER buffer;
  U8 opaque[3];
  U32 excluded;
  U16 fixed[3];
  G_DYNAMIC_ARRAY list;  // of U32
  U32** values;          // null-terminated, of pointers to U32
  U32* one;
  Inner inner;
  Inner* nested;
};

inline const G_DATA_TYPE DT_COLOUR =
    G_DATATYPE_STANDARD(DT_COLOUR, G_DF_ENUM, G_DU_NONE, 0, sizeof(Colour), alignof(Colour), nullptr);
inline const G_DATA_TYPE DT_OPAQUE3 = G_DATATYPE_STANDARD(DT_OPAQUE3, G_DF_OPAQUE, G_DU_NONE, 0, 3, 1, nullptr);
// The size and alignment still count although the value is not sent: the field takes its place in
// the struct, and the fields after it are found behind it.
inline const G_DATA_TYPE DT_EXCLUDED_U32 =
    G_DATATYPE_STANDARD(DT_EXCLUDED_U32, G_DF_EXCLUDED, G_DU_NONE, 0, sizeof(U32), alignof(U32), nullptr);
inline const G_DATA_TYPE* const kU16Element[] = {&DT_UNSIGNED16, nullptr};
// The number of elements shows only in the total size: 6 bytes of 2-byte elements are 3.
inline const G_DATA_TYPE DT_U16_X3 =
    G_DATATYPE_STANDARD(DT_U16_X3, G_DF_FIXED_ARRAY, G_DU_NONE, 0, 3 * sizeof(U16), alignof(U16), kU16Element);
inline const G_DATA_TYPE* const kPtrU32Element[] = {&DT_PTR_TO_UNSIGNED32, nullptr};
// The element has to be a pointer type, because a null pointer is what ends such an array in
// memory.
inline const G_DATA_TYPE DT_U32_PTRS =
    G_DATATYPE_STANDARD(DT_U32_PTRS, G_DF_NULL_TERM_PTR_ARRAY, G_DU_NONE, 0, sizeof(void*), alignof(void*),
                        kPtrU32Element);
inline const G_DATA_TYPE* const kInnerMembers[] = {&DT_UNSIGNED8, &DT_DOUBLE, nullptr};
inline const G_DATA_TYPE DT_INNER = G_DATATYPE_STRUCT(DT_INNER, Inner, kInnerMembers);
inline const G_DATA_TYPE* const kInnerPointee[] = {&DT_INNER, nullptr};
inline const G_DATA_TYPE DT_PTR_TO_INNER = G_DATATYPE_STANDARD(DT_PTR_TO_INNER, G_DF_POINTER_TO_TYPE, G_DU_NONE, 0,
                                                              sizeof(void*), alignof(void*), kInnerPointee);
// There are 24 entries for the 24 fields of All, then the terminator.
inline const G_DATA_TYPE* const kAllMembers[] = {
    &DT_UNSIGNED64, &DT_SIGNED64,      &DT_DOUBLE,       &DT_UNSIGNED32,     &DT_SIGNED32,     &DT_COLOUR,
    &DT_FLOAT,      &DT_POINTER,       &DT_BOOLEAN,      &DT_UNSIGNED16,     &DT_SIGNED16,     &DT_UNSIGNED8,
    &DT_SIGNED8,    &DT_PTR_TO_STRING, &DT_PTR_TO_WSTRING, &DT_BUFFER,       &DT_OPAQUE3,      &DT_EXCLUDED_U32,
    &DT_U16_X3,     &DT_U32_ARRAY,     &DT_U32_PTRS,     &DT_PTR_TO_UNSIGNED32, &DT_INNER,     &DT_PTR_TO_INNER,
    nullptr};
inline const G_DATA_TYPE DT_ALL = G_DATATYPE_STRUCT(DT_ALL, All, kAllMembers);

// The descriptors a fuzzer feeds bytes to, one of every format among them.
inline const G_DATA_TYPE* const kEveryFormat[] = {
    &DT_ALL,        &DT_U8U64,    &DT_VERSIONED, &DT_U32_ARRAY,       &DT_U32_PTRS, &DT_PTR_TO_INNER,
    &DT_STRING,     &DT_WSTRING,  &DT_BUFFER,    &DT_PTR_TO_STRING,   &DT_PTR_TO_BUFFER, &DT_U16_X3,
    &DT_COLOUR,     &DT_OPAQUE3,  &DT_EXCLUDED_U32, &DT_POINTER,      &DT_DOUBLE,   &DT_SIGNED8};

// A record of every format, filled from the program allocator as a rebuild would fill it.
struct AllRecord {
  // The pointers in all lead to the other members of this object, not to blocks of their own. A
  // copy would still point into the original, and the record must not go to the descriptor's
  // deallocator.
  All all{};
  // 0x1F600 needs more than 16 bits, so it survives only if each character keeps its full 32 bits.
  U32 w[4] = {0x263A, 'a', 0x1F600, 0};
  U32 listValues[3] = {7, 8, 9};
  U32 v0 = 11, v1 = 12;
  U32* valuePtrs[3] = {&v0, &v1, nullptr};
  U32 oneValue = 0xCAFEF00D;
  Inner nestedValue = {5, -2.5};
  char text[4] = "abc";
  U8 bytes[5] = {1, 2, 3, 4, 5};
  AllRecord()
  {
    all.u64 = 0x0102030405060708ull;
    all.s64 = -2;
    all.d = 1.5;
    all.u32 = 0xA1B2C3D4;
    all.s32 = -3;
    all.colour = Colour::BLUE;
    all.f = 0.25f;
    all.vp = this;  // never leaves the unit
    all.b = TRUE;
    all.u16 = 0x1234;
    all.s16 = -4;
    all.u8 = 0xEE;
    all.s8 = -5;
    all.text = text;
    all.wide = w;
    all.buffer = {5, bytes};
    memcpy(all.opaque, "xyz", 3);
    // Not zero, so that the zero in a rebuilt record shows that the value was not carried over.
    all.excluded = 77;
    all.fixed[0] = 1;
    all.fixed[1] = 2;
    all.fixed[2] = 3;
    all.list = {3, listValues};
    all.values = valuePtrs;
    all.one = &oneValue;
    all.inner = {9, 3.25};
    all.nested = &nestedValue;
  }
};

}  // namespace net_records
