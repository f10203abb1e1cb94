// libFuzzer target of attribute decoding and enumerations: any bytes as a feature's value
// stream, its first values decoded under definitions of every flag word (own and ENC) one after
// another with every conversion, the whole stream under a definition taken from the bytes
// themselves, and any bytes as an ENC attribute enumerations block whose texts the ENC
// attributes are then shown with. (Every value of the stream under all 147 definitions made an
// input take a seventh of a second, a few hundred inputs a minute.)
// Exceptions of the engine are the expected answer to bad bytes; a crash, a leak or an
// out-of-bounds access is a fault.
#include <QBuffer>
#include <QDataStream>

#include "TavAttributeFactory.h"
#include "TavEnumCollection.h"
#include "TavException.h"
#include "TavLittleEndian.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;

namespace {

// Texts for any index, like a chart's dictionary but without a file.
class Texts : public TavDictionaryInterface {
 public:
  QString Lookup(Int32 index) override { return index >= 0 && index < 4096 ? QString("%1,%2").arg(index % 7).arg(index) : QString(); }
  Int32 Count() override { return 4096; }
  DictionaryLanguage Language() override { return DictionaryLanguage_Unknown; }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32) override { return {}; }
  QByteArray GetBytes(UInt32) override { return {}; }
};

const UInt16 FLAGS[] = {0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0102, 0x0602, 0x0604, 0x0702, 0x0704, 0x0B01,
                        0x0D01, 0x0F02, 0x1002, 0x0204, 0x1502, 0x1503, 0x1602, 0x1603, 0x1802, 0x1804};
const UInt32 ENC_NAMES[] = {56, 75, 113, 131, 87, 65535};

void Use(const TavAttributePtr& a, const TavEnumCollectionPtr& enums)
{
  a->name();
  a->toString();
  a->toString(enums);
  a->toInt64();
  a->toDouble();
  a->isNaN();
  a->includes(3);
  a->contains(1);
  a->toIntQSet();
  a->toQSet(a->toString());
  a->toTavDepth();
  a->toTavHeight();
  try {
    std::vector<byte> bytes;
    a->toBytes(bytes);
    a->attributeAcronym();
  } catch (const TavNotImplementedException&) {
  }
}

// The first `values` values of the stream, each used every way.
void Decode(const QByteArray& bytes, const TavAttributeStruct& definition, const TavEnumCollectionPtr& enums, int values)
{
  static const TavDictionaryPtr texts(new Texts);
  QDataStream stream(bytes);
  for (int i = 0; i < values && !stream.atEnd(); ++i) {
    try {
      Use(TavAttributeFactory::Create(definition, stream, texts, texts), enums);
    } catch (const TavException&) {
      return;
    }
  }
}

TavEnumCollectionPtr Enumerations(const QByteArray& bytes)
{
  try {
    const TavBlockPtr block(new TavBlock(bytes, TavBlockId_EncAttributeEnums, TavBlockFlags_None, 0));
    return TavEnumCollectionPtr(new TavEnumCollection(block, TavDictionaryPtr(new Texts)));
  } catch (const TavException&) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = (qInstallMessageHandler(TavFuzz::Quiet), true);
  (void)quiet;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const TavEnumCollectionPtr enums = Enumerations(bytes);
  for (UInt16 flags : FLAGS) {
    TavAttributeStruct own;
    own.NameIndex = 3;
    own.Flags = flags;
    Decode(bytes, own, enums, 4);
    for (UInt32 name : ENC_NAMES) {
      TavAttributeStruct enc = own;
      enc.NameIndex = name;
      enc.Flags = UInt16(flags | 0x8000);
      Decode(bytes, enc, enums, 4);
    }
  }
  if (size >= 8) {  // a definition from the bytes, decoding what follows it
    TavAttributeStruct definition;
    definition.NameIndex = TavLittleEndian::U32(data) % 200;
    definition.Flags = TavLittleEndian::U16(data + 4);
    definition.ProcessingFlags = data[7];
    Decode(bytes.mid(8), definition, enums, 64);
  }
  return 0;
}
