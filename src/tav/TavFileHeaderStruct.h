// The 272-byte chart file header: the file source header, then the chain offsets, the build
// and part-number data, times and the name indexes. Fields beyond a shorter stored header keep
// the defaults given here.
#pragma once

#include "TavBlockId.h"
#include "TavDateTime.h"
#include "TavFileSourceHeaderStruct.h"
#include "TavTypes.h"

namespace TavLib {

enum TavProductFamily : UInt32 {
  TavProductFamily_InternalBaseMap = 0,
  TavProductFamily_Test = 0x00010001,
  TavProductFamily_ChartProductionFile = 0x00020001,
  TavProductFamily_ChartCard = 0x00030001,
  TavProductFamily_Plotvault = 0x00030002,
  TavProductFamily_GroupMask = 0xFFFF0000,
};

// The one base-map file, recognised by its identifier, whatever family it stores.
extern const Guid basemapV2010id;

struct TavFileHeaderStruct : TavFileSourceHeaderStruct {
  static constexpr int StoredSize = 272;
  static constexpr UInt32 InvalidIndex = 0xFFFFFFFF;

  Int64 Flags = 0;
  Int64 TileSize = 0;
  Int64 TileOffset = 0;
  Int64 PresentationOffset = 0;
  Int64 FeatureOffset = 0;
  Int64 DictionaryOffset = 0;
  Int64 InfoOffset = 0;
  Int32 SoftwareVersionMajor = 0;
  Int32 SoftwareVersionMinor = 0;
  Int32 SoftwareVersionBuild = 0;
  Int32 SoftwareVersionRevision = 0;
  UInt32 BuildNumberIndex = 0;
  UInt32 EngineeringRevIndex = 0;
  UInt32 PartNumberTextIndex = InvalidIndex;
  UInt32 BuildNumber = 0;
  UInt32 PartNumberMinor = 0;
  UInt32 PartNumberMajor = 0;
  Int64 DownloadStateOffset = 0;
  Int64 EmbeddedFilesOffset = 0;
  Int64 ReservedSegmentsOffset = 0;
  Int64 TidesAndCurrentsOffset = 0;
  Int64 BuildInfoOffset = 0;
  Int64 MetadataOffset = 0;
  UInt32 ProductFamily = 0;
  UInt32 Reserved = 0;
  TavDateTimeStruct CreationTime{0};
  TavDateTimeStruct ModificationTime{0};
  UInt32 ChartNameIndex = InvalidIndex;
  UInt32 PartNameIndex = InvalidIndex;

  TavFileHeaderStruct();

  // Decodes the fields that lie wholly inside the first count bytes (count up to 272); the
  // others keep their values.
  void Decode(const byte* bytes, int count);
  // A base-map header reports the internal base-map family.
  void ApplyBasemapRule();

  // The chain offset field for a block id; TavException "Unrecognized block ID" when the id
  // belongs to no chain.
  Int64 getChainOffset(TavBlockId id) const;
};

}  // namespace TavLib
