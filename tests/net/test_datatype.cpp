// The typed-data serializer: exact byte images, rebuilding and freeing, the faults of bytes a
// peer chose, versions, compatibility and unit conversion.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "datatype.h"
#include "gmsg.h"
#include "net_records.h"

using namespace net_records;

namespace {

// Writes two digits a byte, the high half first: 0x5A gives "5a". The digits are lower case, as in
// the expected images, which are compared as text.
std::string Hex(const U8* p, int n)
{
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string{digits[p[i] >> 4], digits[p[i] & 15]};
  return s;
}

// The reverse of Hex: "0500" gives the bytes 5 and 0. A last digit without a partner is dropped,
// and std::stoi throws on a pair that does not start as a number.
std::vector<U8> Bytes(const std::string& hex)
{
  std::vector<U8> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back((U8)std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Serializes into an allocated buffer: the hex image, or "error N".
std::string Image(void* pv, const G_DATA_TYPE* d)
{
  // A null output pointer makes the serializer allocate the buffer itself. It then belongs to this
  // function, which frees it once the hex text is made.
  void* out = nullptr;
  int remaining = 0, size = 0;
  const int n = d->pfSerialize(pv, &out, &remaining, &size, d);
  if (n < 0) return "error " + std::to_string(n);
  EXPECT_EQ(size, n);
  EXPECT_EQ(remaining, 0);
  const std::string hex = Hex((const U8*)out, n);
  H_MEMORY_vFree(out);
  return hex;
}

// Rebuilds from bytes into new storage: the result code, the record in *ppv (freed by caller).
int Rebuild(const std::vector<U8>& bytes, const G_DATA_TYPE* d, void** ppv, int* pnRemaining = nullptr)
{
  *ppv = nullptr;
  // With *ppv null the deserializer provides the storage. A failed rebuild can leave a partly
  // filled record there, so callers pass *ppv to Free whatever the result was.
  int remaining = (int)bytes.size(), size = 0;
  const int r = d->pfDeserialize(ppv, (void*)bytes.data(), &remaining, &size, d);
  // On success the result is the number of bytes used, and both counters have to agree with it.
  // After a failure only the code is of interest.
  if (r >= 0) {
    EXPECT_EQ(size, r);
    EXPECT_EQ(remaining, (int)bytes.size() - r);
  }
  if (pnRemaining) *pnRemaining = remaining;
  return r;
}

void Free(void* pv, const G_DATA_TYPE* d)
{
  // A rebuild that failed early may have left no record, so null is accepted.
  if (pv) {
    EXPECT_EQ(d->pfDeallocate(pv, TRUE, d), 0);
  }
}

// A rebuilt record serializes to the bytes it came from.
void ExpectRoundTrip(const std::string& hex, const G_DATA_TYPE* d)
{
  // An ASSERT leaves only this helper, not the test that called it, so the caller's loop goes on
  // with its next case. The type's name in the message tells which one failed.
  void* rebuilt;
  ASSERT_EQ(Rebuild(Bytes(hex), d, &rebuilt), (int)hex.size() / 2) << d->pTypeId;
  EXPECT_EQ(Image(rebuilt, d), hex) << d->pTypeId;
  Free(rebuilt, d);
}

}  // namespace

TEST(DatatypeImages, ExactBytesAndRoundTrips)
{
  GMSG_STATUS status = {1, 2, 3};
  U8U64 small = {1, 3};
  char abc[] = "abc";
  // A pointer descriptor works on the address of the pointer, so the cases need a variable that
  // holds it, and another that holds null.
  char* toAbc = abc;
  char* none = nullptr;
  G_DYNAMIC_ARRAY empty = {0, nullptr};
  void* somewhere = &status;
  // Images are little-endian, and a struct starts with its version word. The status {1, 2, 3}
  // gives 4 bytes of version, two U32 and a U64, 20 bytes in all. A pointer that is set is
  // announced by the word 21436587 and followed by its target; a null one is a zero word alone.
  struct Case {
    void* value;
    const G_DATA_TYPE* type;
    const char* hex;
  } cases[] = {
      {&status, &DT_GMSG_STATUS, "01000000" "01000000" "02000000" "0300000000000000"},
      {&small, &DT_U8U64, "01000000" "01" "0300000000000000"},
      {&toAbc, &DT_PTR_TO_STRING, "21436587" "61626300"},
      {&none, &DT_PTR_TO_STRING, "00000000"},
      {&empty, &DT_U32_ARRAY, "00000000"},
      {&somewhere, &DT_POINTER, "00000000"},  // no pointer value leaves the unit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Image(c.value, c.type), c.hex) << c.type->pTypeId;
    // The next test rebuilds DT_POINTER instead, from a word that is not zero.
    if (c.type != &DT_POINTER) ExpectRoundTrip(c.hex, c.type);
  }
  EXPECT_EQ(sizeof(U8U64), 16u) << "the U64 lies at an 8-byte boundary in memory, not on the wire";
}

TEST(DatatypeImages, EmptyArrayAndVoidPointerRebuildAsNull)
{
  void* rebuilt;
  ASSERT_EQ(Rebuild(Bytes("00000000"), &DT_U32_ARRAY, &rebuilt), 4);
  EXPECT_EQ(((G_DYNAMIC_ARRAY*)rebuilt)->pData, nullptr);
  Free(rebuilt, &DT_U32_ARRAY);
  // The four bytes are used up but their value is dropped, so a number sent by a peer does not
  // become an address here.
  ASSERT_EQ(Rebuild(Bytes("78563412"), &DT_POINTER, &rebuilt), 4);
  EXPECT_EQ(*(void**)rebuilt, nullptr);
  Free(rebuilt, &DT_POINTER);
}

TEST(DatatypeImages, EveryFormatRoundTripsAndKeepsItsValues)
{
  AllRecord r;
  const std::string hex = Image(&r.all, &DT_ALL);
  // The 173 bytes are: version 4, u64 to s32 32, colour 2, f 4, vp 4, b 1, u16 to s8 6, text 8,
  // wide 20, buffer 9, opaque 3, excluded 0, fixed 6, list 16, values 20, one 8, inner 13 and
  // nested 17. Pointers count 4 bytes for their word, and the arrays of variable length and the
  // buffer 4 for their count or size.
  ASSERT_EQ(hex.size(), 173u * 2) << hex;
  void* pv;
  ASSERT_EQ(Rebuild(Bytes(hex), &DT_ALL, &pv), 173);
  const All* a = (const All*)pv;
  EXPECT_EQ(a->u64, r.all.u64);
  EXPECT_EQ(a->s64, -2);
  EXPECT_EQ(a->d, 1.5);
  EXPECT_EQ(a->colour, Colour::BLUE);
  EXPECT_EQ(a->vp, nullptr);
  EXPECT_STREQ(a->text, "abc");
  EXPECT_EQ(a->wide[2], 0x1F600u);
  EXPECT_EQ(a->wide[3], 0u);
  ASSERT_EQ(a->buffer.nSize, 5);
  EXPECT_EQ(((U8*)a->buffer.pData)[4], 5);
  EXPECT_EQ(a->excluded, 0u) << "an excluded value is rebuilt as zero bytes";
  EXPECT_EQ(a->fixed[2], 3);
  ASSERT_EQ(a->list.nCount, 3);
  EXPECT_EQ(((U32*)a->list.pData)[2], 9u);
  ASSERT_NE(a->values, nullptr);
  EXPECT_EQ(*a->values[1], 12u);
  EXPECT_EQ(a->values[2], nullptr);
  EXPECT_EQ(*a->one, 0xCAFEF00Du);
  EXPECT_EQ(a->inner.value, 3.25);
  EXPECT_EQ(a->nested->value, -2.5);
  r.all.excluded = 0;
  // The first image was made while excluded held 77, and the rebuilt record holds 0. Equal images
  // show that the field adds nothing to the wire.
  EXPECT_EQ(Image(pv, &DT_ALL), hex);
  Free(pv, &DT_ALL);
}

TEST(DatatypeImages, CallerBufferMustHoldTheWholeImage)
{
  GMSG_STATUS status = {1, 2, 3};
  // One byte more than the 20 of the image: the last one keeps its 0xAA and so shows that nothing
  // is written past the end.
  U8 buffer[21];
  for (int offered : {19, 20}) {
    memset(buffer, 0xAA, sizeof buffer);
    void* out = buffer;
    int remaining = offered, size = 0;
    const int r = DT_GMSG_STATUS.pfSerialize(&status, &out, &remaining, &size, &DT_GMSG_STATUS);
    if (offered == 19) {
      EXPECT_EQ(r, -10);
      // A refused call leaves the caller's pointer where it was; a successful one moves it behind
      // the image, ready for the next value.
      EXPECT_EQ(out, (void*)buffer);
      EXPECT_EQ(Hex(buffer, 21), std::string(42, 'a')) << "nothing written";
    } else {
      EXPECT_EQ(r, 20);
      EXPECT_EQ(remaining, 0);
      EXPECT_EQ(out, (void*)(buffer + 20));
      EXPECT_EQ(buffer[20], 0xAA);
    }
  }
}

TEST(DatatypeVersions, OlderVersionsConvertAndUnknownOnesFail)
{
  void* pv;
  // All 8 bytes are used, the length of a version 1 image; one of version 2 would take 12.
  ASSERT_EQ(Rebuild(Bytes("01000000" "05000000"), &DT_VERSIONED, &pv), 8);
  EXPECT_EQ(((Versioned*)pv)->first, 5u);
  EXPECT_EQ(((Versioned*)pv)->second, 99u);
  Free(pv, &DT_VERSIONED);
  // Two whole fields follow the version word, so the failure comes from the unknown version (-2)
  // and not from a lack of bytes (-10).
  ASSERT_EQ(Rebuild(Bytes("03000000" "05000000" "06000000"), &DT_VERSIONED, &pv), -2);
  Free(pv, &DT_VERSIONED);
  ASSERT_EQ(Rebuild(Bytes("02000000" "01000000" "02000000" "0300000000000000"), &DT_GMSG_STATUS, &pv), -2)
      << "version 2 against a version-1 descriptor without older ones";
  Free(pv, &DT_GMSG_STATUS);
}

// Bytes a peer chose: every cut of a valid image, and counts and sizes larger than the rest,
// fail where the bytes run out (-10), allocate nothing they do not justify and leak nothing.
TEST(DatatypeBadInput, CutImagesFailWhereTheBytesRunOut)
{
  AllRecord r;
  const std::vector<U8> whole = Bytes(Image(&r.all, &DT_ALL));
  // The cuts run from 0 bytes, an empty input, to 172, one byte short of the whole.
  for (size_t n = 0; n < whole.size(); ++n) {
    std::vector<U8> cut(whole.begin(), whole.begin() + (long)n);
    void* pv;
    const int result = Rebuild(cut, &DT_ALL, &pv);
    // Whatever was built before the bytes ran out is freed here, or each cut would leak its part.
    Free(pv, &DT_ALL);
    EXPECT_EQ(result, -10) << "cut at " << n;
  }
}

TEST(DatatypeBadInput, CountsAndSizesAreCheckedBeforeAllocating)
{
  struct Case {
    const G_DATA_TYPE* type;
    std::vector<U8> bytes;
    int expected;
  } cases[] = {
      {&DT_U32_ARRAY, Bytes("ffffff7f" "01000000"), -10},             // 2^31 - 1 elements announced
      {&DT_U32_ARRAY, Bytes("03000000" "0100000002000000"), -10},     // one element short
      {&DT_U32_PTRS, Bytes("00000040"), -10},                          // 2^30 pointers
      {&DT_U32_PTRS, Bytes("02000000" "21436587" "07000000" "00000000"), -10},  // a null inside
      {&DT_BUFFER, Bytes("ffffffff"), -10},                            // size -1
      {&DT_BUFFER, Bytes("05000000" "01020304"), -10},
      {&DT_PTR_TO_STRING, Bytes("21436587" "616263"), -10},            // no terminator
      {&DT_PTR_TO_WSTRING, Bytes("21436587" "61000000" "000000"), -10},
      {&DT_GMSG_STATUS, Bytes("010000"), -10},                         // not even a version word
  };
  for (const Case& c : cases) {
    void* pv;
    EXPECT_EQ(Rebuild(c.bytes, c.type, &pv), c.expected) << c.type->pTypeId;
    Free(pv, c.type);
  }
}

TEST(DatatypeBadInput, PeerSizesBeyondTheLargestBlockFailWithoutMemory)
{
  // A buffer of 900,000 bytes that are all there: more than the allocator's largest block.
  std::vector<U8> bytes(4 + 900000, 0x5A);
  // The size word, low byte first: 0x000DBBA0 is 900,000, exactly the bytes that follow it.
  bytes[0] = 0xA0, bytes[1] = 0xBB, bytes[2] = 0x0D, bytes[3] = 0x00;
  void* pv;
  // The announced size is covered by the input, so the check for missing bytes passes and it is
  // the allocation that fails: -3, not -10.
  EXPECT_EQ(Rebuild(bytes, &DT_BUFFER, &pv), -3);
  Free(pv, &DT_BUFFER);
}

TEST(DatatypeBadInput, UnsupportedFormatsAndMisplacedValues)
{
  int value = 0;
  void* out = nullptr;
  int remaining = 0, size = 0;
  EXPECT_EQ(DT_DEFAULT.pfSerialize(&value, &out, &remaining, &size, &DT_DEFAULT), -4);
  // An array that ends at a null pointer makes no sense with plain U32 elements, and the length
  // function refuses it with -4 even for an empty value.
  static const G_DATA_TYPE* const notPointers[] = {&DT_UNSIGNED32, nullptr};
  static const G_DATA_TYPE badArray = G_DATATYPE_STANDARD(badArray, G_DF_NULL_TERM_PTR_ARRAY, G_DU_NONE, 0,
                                                          sizeof(void*), alignof(void*), notPointers);
  void* none = nullptr;
  EXPECT_EQ(badArray.pfLength(&none, &badArray), -4);
  alignas(8) U8 raw[16] = {};
  // raw is aligned to 8, so raw + 1 is certain to be misplaced for a U32.
  EXPECT_EQ(DT_UNSIGNED32.pfSerialize(raw + 1, &out, &remaining, &size, &DT_UNSIGNED32), -8);
  EXPECT_EQ(DT_UNSIGNED32.pfXmlWrite(raw, nullptr, "x", &DT_UNSIGNED32), -6);
  EXPECT_EQ(DT_UNSIGNED32.pfXmlRead(&none, nullptr, &DT_UNSIGNED32), -7);
}

TEST(DatatypeAlignment, StructureMembersFollowTheBuild)
{
  // ALIGN_MEMORY gives a U64 4 bytes whatever the compiler does, while ALIGN_STRUCT has to match
  // the compiler's own layout, or members would be looked for at wrong offsets.
  EXPECT_EQ(DT_UNSIGNED64.pfAlignment(ALIGN_MEMORY, &DT_UNSIGNED64), 4);
  EXPECT_EQ(DT_UNSIGNED64.pfAlignment(ALIGN_STRUCT, &DT_UNSIGNED64), (int)alignof(U64));
  EXPECT_EQ(DT_PTR_TO_STRING.pfAlignment(ALIGN_STRUCT, &DT_PTR_TO_STRING), (int)alignof(void*));
  EXPECT_EQ(DT_BUFFER.nSizeofType, (int)sizeof(C_BUFFER));
  EXPECT_EQ(DT_ALL.pfAlignment(ALIGN_STRUCT, &DT_ALL), (int)alignof(All));
  EXPECT_EQ(DT_OPAQUE3.pfAlignment(ALIGN_STRUCT, &DT_OPAQUE3), 1);
}

TEST(DatatypeCompatibility, SameWireFormsOnly)
{
  // The same sequence as in GMSG_STATUS (U32, U32, U64) under another name and in another list, so
  // the types can match only by their shape.
  static const G_DATA_TYPE* const otherMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED64, nullptr};
  static const G_DATA_TYPE sameShape = G_DATATYPE_STRUCT(sameShape, GMSG_STATUS, otherMembers);
  EXPECT_TRUE(DATATYPE_bCompatibleTypes(&DT_GMSG_STATUS, &sameShape));
  EXPECT_TRUE(DATATYPE_bCompatibleTypes(&DT_DISTANCE, &DT_FLOAT)) << "units are not compared";
  EXPECT_FALSE(DATATYPE_bCompatibleTypes(&DT_GMSG_STATUS, &DT_U8U64));
  // Equal width is not enough: the signed and unsigned formats differ. For pointers the target
  // types are compared as well, as the last line shows.
  EXPECT_FALSE(DATATYPE_bCompatibleTypes(&DT_UNSIGNED32, &DT_SIGNED32));
  EXPECT_FALSE(DATATYPE_bCompatibleTypes(&DT_COLOUR, &DT_OPAQUE3));
  EXPECT_TRUE(DATATYPE_bCompatibleTypes(&DT_PTR_TO_STRING, &DT_PTR_TO_STRING));
  EXPECT_FALSE(DATATYPE_bCompatibleTypes(&DT_PTR_TO_STRING, &DT_PTR_TO_WSTRING));
}

TEST(DatatypeUnits, ConversionWithinADimensionOnly)
{
  EXPECT_NEAR(DATATYPE_dConvertUnitToUnit(32, G_DU_FAHRENHEIT, G_DU_CELSIUS), 0.0, 1e-5);
  EXPECT_NEAR(DATATYPE_dConvertUnitToData(212, G_DU_FAHRENHEIT, &DT_TEMPERATURE), 100.0, 1e-4);
  // Distances are kept in metres: 1852 of them are one nautical mile.
  EXPECT_NEAR(DATATYPE_dConvertDataToUnit(1852, &DT_DISTANCE, G_DU_NAUT_MILES), 1.0, 1e-9);
  EXPECT_NEAR(DATATYPE_dConvertUnitToUnit(1, G_DU_KNOTS, G_DU_MPS), 0.5144456, 1e-6);
  // 0.0 is also a valid result of a conversion, so the refusal of metres to knots can be told only
  // by the line it prints.
  testing::internal::CaptureStdout();
  const double d = DATATYPE_dConvertDataToUnit(5, &DT_DISTANCE, G_DU_KNOTS);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(d, 0.0);
  EXPECT_NE(out.find("DATATYPE_dConvertDataToUnit: Incompatible unit conversion - returning 0.0"), std::string::npos);
  EXPECT_EQ(DATATYPE_eDimension(G_DU_FATHOMS), G_DD_DISTANCE);
  EXPECT_STREQ(gDATATYPE_DataUnitString[G_DU_CELSIUS], "DegreesCelcius");
  EXPECT_STREQ(gDATATYPE_DataFormatString[G_DF_NULL_TERM_PTR_ARRAY], "NullTermPtrArray");
}
