// Decoding the chart file header and mapping block ids to their chains.
#include "TavFileHeaderStruct.h"

#include <algorithm>

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

const Guid basemapV2010id = {0xC9, 0x28, 0x50, 0xE4, 0x9D, 0x7C, 0xBF, 0x43,
                             0xBF, 0x32, 0x5A, 0xC4, 0x13, 0x74, 0xC1, 0x92};

namespace {

using LE = TavLittleEndian;

struct Range {
  UInt16 first, last;
  Int64 TavFileHeaderStruct::*field;
};

const Range CHAINS[] = {
    {3, 3, &TavFileHeaderStruct::DictionaryOffset},
    {2048, 2048, &TavFileHeaderStruct::DictionaryOffset},
    {4, 4, &TavFileHeaderStruct::TileOffset},
    {6, 6, &TavFileHeaderStruct::TileOffset},
    {512, 515, &TavFileHeaderStruct::FeatureOffset},
    {517, 518, &TavFileHeaderStruct::FeatureOffset},
    {528, 530, &TavFileHeaderStruct::FeatureOffset},
    {752, 754, &TavFileHeaderStruct::FeatureOffset},
    {768, 781, &TavFileHeaderStruct::PresentationOffset},
    {784, 793, &TavFileHeaderStruct::PresentationOffset},
    {800, 800, &TavFileHeaderStruct::PresentationOffset},
    {1024, 1031, &TavFileHeaderStruct::InfoOffset},
    {1279, 1279, &TavFileHeaderStruct::InfoOffset},
    {1536, 1536, &TavFileHeaderStruct::DownloadStateOffset},
    {1792, 1793, &TavFileHeaderStruct::EmbeddedFilesOffset},
    {2304, 2307, &TavFileHeaderStruct::TidesAndCurrentsOffset},
    {2816, 2816, &TavFileHeaderStruct::MetadataOffset},
    {65025, 65025, &TavFileHeaderStruct::ReservedSegmentsOffset},
};

// Field decoders that stop at the stored header's end.
class Fields {
 public:
  Fields(const byte* bytes, int count) : m_bytes(bytes), m_count(count) {}
  void I64(int at, Int64& v) const { if (at + 8 <= m_count) v = LE::I64(m_bytes + at); }
  void I32(int at, Int32& v) const { if (at + 4 <= m_count) v = LE::I32(m_bytes + at); }
  void U32(int at, UInt32& v) const { if (at + 4 <= m_count) v = LE::U32(m_bytes + at); }

 private:
  const byte* m_bytes;
  int m_count;
};

}  // namespace

TavFileHeaderStruct::TavFileHeaderStruct()
{
  FormatId = FormatIdValue;
  HeaderSize = StoredSize;
}

void TavFileHeaderStruct::Decode(const byte* b, int count)
{
  count = std::min(count, StoredSize);
  if (count >= TavFileSourceHeaderStruct::StoredSize) TavFileSourceHeaderStruct::Decode(b);
  const Fields f(b, count);
  f.I64(72, Flags);
  f.I64(80, TileSize);
  f.I64(88, TileOffset);
  f.I64(96, PresentationOffset);
  f.I64(104, FeatureOffset);
  f.I64(112, DictionaryOffset);
  f.I64(120, InfoOffset);
  f.I32(128, SoftwareVersionMajor);
  f.I32(132, SoftwareVersionMinor);
  f.I32(136, SoftwareVersionBuild);
  f.I32(140, SoftwareVersionRevision);
  f.U32(144, BuildNumberIndex);
  f.U32(148, EngineeringRevIndex);
  f.U32(152, PartNumberTextIndex);
  f.U32(156, BuildNumber);
  f.U32(160, PartNumberMinor);
  f.U32(164, PartNumberMajor);
  f.I64(192, DownloadStateOffset);
  f.I64(200, EmbeddedFilesOffset);
  f.I64(208, ReservedSegmentsOffset);
  f.I64(216, TidesAndCurrentsOffset);
  f.I64(224, BuildInfoOffset);
  f.I64(232, MetadataOffset);
  f.U32(240, ProductFamily);
  f.U32(244, Reserved);
  f.I64(248, CreationTime.MSecsSinceEpoch);
  f.I64(256, ModificationTime.MSecsSinceEpoch);
  f.U32(264, ChartNameIndex);
  f.U32(268, PartNameIndex);
}

void TavFileHeaderStruct::ApplyBasemapRule()
{
  if (Uuid == basemapV2010id) ProductFamily = TavProductFamily_InternalBaseMap;
}

Int64 TavFileHeaderStruct::getChainOffset(TavBlockId id) const
{
  for (const Range& r : CHAINS)
    if (id >= r.first && id <= r.last) return this->*r.field;
  throw TavException("Unrecognized block ID");
}

}  // namespace TavLib
