// Value decoding, conversions and predicates shared by both kinds of attribute.
#include "TavAttributeBase.h"

#include <algorithm>
#include <cmath>

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

namespace {

using LE = TavLittleEndian;

// count raw bytes; false (and zeros) when the stream ends first.
bool ReadRaw(QDataStream& stream, byte* bytes, int count)
{
  if (stream.readRawData(reinterpret_cast<char*>(bytes), count) == count) return true;
  // A short read may have filled some bytes already. Clearing them all keeps a cut-off value from
  // decoding as a mix of real and stale bytes.
  std::fill(bytes, bytes + count, byte(0));
  return false;
}

}  // namespace

TavAttributeBase::TavAttributeBase(const TavAttributeStruct& definition)
    : m_flags(TavAttributeFlag(definition.Flags)),
      m_processingFlags(TavAttributeProcessingFlag(definition.ProcessingFlags))
{
}

bool TavAttributeBase::IsListFlag(UInt16 flags)
{
  // The ENC bit is masked off first, so a list is recognised in both kinds of attribute.
  const UInt16 w = flags & ~UInt16(TavAttributeFlag_EncAttribute);
  return w == TavAttributeFlag_ByteList32 || w == TavAttributeFlag_ByteList64 || w == TavAttributeFlag_NibbleList32 ||
         w == TavAttributeFlag_NibbleList64;
}

int TavAttributeValue::Size(UInt16 flags)
{
  // Just the value-type bits decide the size, for lists too. A string takes 4 bytes because its
  // dictionary index is stored, not its text.
  switch (flags & TavAttributeFlag_ValueType) {
    case TavAttributeFlag_String:
    case TavAttributeFlag_Integer:
    case TavAttributeFlag_Single: return 4;
    case TavAttributeFlag_Int64:
    case TavAttributeFlag_Double: return 8;
    default: return 0;
  }
}

TavAttributeValue TavAttributeValue::Read(UInt16 flags, QDataStream& stream)
{
  const int size = Size(flags);
  // Thrown before anything is read: without a size there is no telling where the next value in the
  // stream begins.
  if (size == 0) throw TavException("Unrecognized attribute value type");
  TavAttributeValue value;
  value.complete = ReadRaw(stream, value.bytes, size);
  return value;
}

Int32 TavAttributeBase::ReadIndex(const TavAttributeValue& value) { return LE::I32(value.bytes); }

QVariant TavAttributeBase::decodeAttributeValue(const TavAttributeValue& value, const TavDictionaryPtr& dictionary)
{
  const byte* b = value.bytes;
  // Lists are matched on the whole flag word, before the switch on the value type below, which
  // would decode their bytes as one plain value.
  switch (flags() & ~UInt16(TavAttributeFlag_EncAttribute)) {
    case TavAttributeFlag_ByteList32: return takeEntries(LE::U32(b), 8, 4);
    case TavAttributeFlag_ByteList64:
      m_listCount = 8;
      // Whole bytes need no unpacking: stored order is already entry order, as it is for the
      // 32-bit list, whose lowest byte comes first.
      std::copy(b, b + 8, m_listEntries);
      return QVariant();
    case TavAttributeFlag_NibbleList32: return takeEntries(LE::U32(b), 4, 8);
    case TavAttributeFlag_NibbleList64: return takeEntries(LE::U64(b), 4, 16);
    default: break;
  }
  switch (valueType()) {
    case TavAttributeFlag_Integer: return int(LE::I32(b));
    case TavAttributeFlag_Int64: return qlonglong(LE::I64(b));
    // The bytes of a cut-off value are zeros and would read as a genuine 0.0; NaN lets isNaN()
    // report it as missing.
    case TavAttributeFlag_Single: return value.complete ? LE::F32(b) : std::numeric_limits<float>::quiet_NaN();
    case TavAttributeFlag_Double: return LE::F64(b);
    case TavAttributeFlag_String: {
      const Int32 index = ReadIndex(value);
      // These two ENC attributes carry comma-separated codes in their text; the flag is what makes
      // toQSet() parse them.
      if (isEnc() && (NameIndex() == TavEncAttributeAcronym_CATREA || NameIndex() == TavEncAttributeAcronym_RESTRN))
        m_hasQSet = true;
      return dictionary.isNull() ? QString() : dictionary->Lookup(index);
    }
    default: throw TavException("Unrecognized attribute value type");
  }
}

QVariant TavAttributeBase::takeEntries(UInt64 word, int bits, int count)
{
  m_listCount = byte(count);
  // Entries come out lowest bits first. With bits 4 and count 8, the word 0x4321 gives 1, 2, 3, 4
  // and then four zeros. The word is 64 bits wide because the sixteenth nibble is shifted down by
  // 60.
  for (int i = 0; i < count; ++i) m_listEntries[i] = byte((word >> (bits * i)) & ((1u << bits) - 1));
  return QVariant();
}

QVariant TavAttributeBase::listValue() const
{
  QVariantList entries;
  entries.reserve(m_listCount);
  // Zero entries are kept, so the length follows from the list kind (4, 8 or 16) and not from how
  // many are in use.
  for (int i = 0; i < m_listCount; ++i) entries.append(int(m_listEntries[i]));
  return entries;
}

QList<int> TavAttributeBase::listEntries() const
{
  return QList<int>(m_listEntries, m_listEntries + m_listCount);
}

bool TavAttributeBase::listIncludes(int entry) const
{
  // Compared as int, so an entry outside 0 to 255 matches nothing instead of wrapping round to a
  // byte.
  return std::find(m_listEntries, m_listEntries + m_listCount, entry) != m_listEntries + m_listCount;
}

// The conversions go through the virtual value(), so they trigger a pending text lookup. A list
// arrives as a QVariantList, which converts to an empty string or zero.
QString TavAttributeBase::toString() { return value().toString(); }
int TavAttributeBase::toInt() { return value().toInt(); }
Int64 TavAttributeBase::toInt64() { return value().toLongLong(); }
float TavAttributeBase::toFloat() { return value().toFloat(); }
double TavAttributeBase::toDouble() { return value().toDouble(); }

bool TavAttributeBase::isTavDepth()
{
  const UInt16 f = flags();
  return f == TavAttributeFlag_TavDepth || f == TavAttributeFlag_TavShallowDepth || f == TavAttributeFlag_TavDeepDepth;
}

bool TavAttributeBase::isNaN()
{
  // Floating types are tested by value type, so a depth held in metres is caught here by its NaN;
  // integer depths and heights have their own invalid state instead.
  if (valueType() == TavAttributeFlag_Double) return std::isnan(toDouble());
  if (valueType() == TavAttributeFlag_Single) return std::isnan(toFloat());
  if (isTavDepth()) return toTavDepth().IsInvalid();
  if (flags() == TavAttributeFlag_TavHeight) return toTavHeight().IsInvalid();
  return false;
}

QSet<int> TavAttributeBase::toQSet(const QString& text) const
{
  QSet<int> codes;
  // Without the flag the set is empty whatever the text holds.
  if (!m_hasQSet) return codes;
  for (const QString& part : text.split(',')) {
    bool ok = false;
    const int code = part.toInt(&ok, 10);
    // Parts that are not whole numbers are skipped and repeats merge: "1,,4,x,4" gives the set 1
    // and 4.
    if (ok) codes.insert(code);
  }
  return codes;
}

}  // namespace TavLib
