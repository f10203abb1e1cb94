// libFuzzer target of the chart records: any bytes through every reading form of every record
// (sized with the sizes the bytes give and with edge sizes, fixed, peeked-size, byte-array),
// from a block buffer and, taken as ciphertext, from a decrypting stream. Exceptions of the
// engine are the expected answer; a crash or an out-of-bounds access is a fault.
// Compiled alone: its helpers (F, Guarded) have the names of another target's of its program.
#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>

#include "AesCtsDecryptor.h"
#include "DictionaryHeaderStruct.h"
#include "TavAreaDefinitionStruct.h"
#include "TavBlock.h"
#include "TavDefinitionBlockHeaderBase.h"
#include "TavEnumCollectionHeaderStruct.h"
#include "TavException.h"
#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavLayerInfoHeader.h"
#include "TavLineDefinitionStruct.h"
#include "TavLinePatternDefinitionHeaderStruct.h"
#include "TavPointDefinitionStruct.h"
#include "TavQuadTreeNodeHeader.h"
#include "TavS52SymbologyStruct.h"
#include "TavTextDefinitionBlockHeaderStruct.h"
#include "TavTideStationReader.h"
#include "TavTideStationStruct.h"
#include "TavVectorOptionsStruct.h"
#include "TavVectorSymbolTableHeaderStruct.h"
#include "TextureInfoStruct.h"
#include "TextureMapHeaderStruct.h"
#include "VectorTileHeaderStruct.h"

using namespace TavLib;

namespace {

template <class F>
void Guarded(F f)
{
  try {
    f();
  } catch (const TavException&) {
  } catch (const TavCryptoException&) {
  } catch (const TavTideCurrentException&) {
  }
}

// The records of tiles, features, tides, enumerations and contour intervals from any device.
void TileAndTideRecords(const QSharedPointer<QIODevice>& d, Int32 size)
{
  TavQuadTreeNodeHeader node;
  Guarded([&] { node.Read(d, Int64(size)); });
  Guarded([&] { TavQuadTreeTileKey{d}; });
  Guarded([&] { TilePointerStruct{d}; });
  VectorTileHeaderStruct tile{};
  Guarded([&] { tile.Read(d); });
  Guarded([&] { VectorObjectStruct{d}; });
  Guarded([&] { TavFeatureStruct{d}; });
  Guarded([&] { TavVectorSourceHeaderStruct(d, Int64(size)); });
  Guarded([&] { TavFeatureDefinitionHeaderStruct{d}; });
  Guarded([&] { TavAttributeStruct{d}; });
  Guarded([&] { DictionaryIndexStruct{d}; });
  Guarded([&] { TavMoonSunEventsHeaderStruct(d, size); });
  Guarded([&] { TavEnumCollectionHeaderStruct{d}; });
  Guarded([&] { TavEnumHeaderStruct(d, size); });
  Guarded([&] { TavContourIntervalSetCollectionHeaderStruct{d}; });
  Guarded([&] { TavContourIntervalSetHeaderStruct(d, size); });
  Guarded([&] { TavContourIntervalStruct(d, size); });
}

// The records read in three flavours, from one of them.
template <class Device>
void FlavouredRecords(const Device& d)
{
  Guarded([&] { TavLayerInfoHeader{d}; });
  Guarded([&] { TavLayerZOrderHeaderStruct{d}; });
  Guarded([&] { TavEmbeddedFilesHeaderStruct{d}; });
  Guarded([&] { TavS52SymbologyStruct{d}; });
  Guarded([&] { EncSvgSymbolTableStruct{d}; });
  Guarded([&] { EncSvgSymbolStruct{d}; });
  Guarded([&] { EncMarinerSettingsStruct{d}; });
  EncMarinerSettingsStruct m;
  Guarded([&] { m.ReadDataSize(d); });
}

// Every record read once from the device's position, with a size taken from the bytes.
void AllRecords(const QSharedPointer<QIODevice>& d, Int32 size)
{
  Guarded([&] { TavPointDefinitionBlockHeaderStruct(d, Int64(size)); });
  Guarded([&] { TavLineDefinitionBlockHeaderStruct(d, 8); });
  Guarded([&] { TavAreaDefinitionBlockHeaderStruct(d, -Int64(size)); });
  Guarded([&] { TavPointDefinitionStruct(d, size); });
  Guarded([&] { TavLineDefinitionStruct(d, size); });
  Guarded([&] { TavAreaDefinitionStruct(d, Int32(0u - UInt32(size))); });  // -size, wrapping at the smallest
  Guarded([&] { DictionaryHeaderStruct(d.data(), 32); });
  Guarded([&] { TextureMapHeaderStruct(d, Int64(size)); });
  Guarded([&] { TextureInfoStruct{d}; });
  Guarded([&] { VectorOptionsBlockHeaderStruct(d, 8); });
  Guarded([&] { TavVectorOptionsStruct(d, size); });
  Guarded([&] { TavVectorSymbolTableHeaderStruct{d}; });
  Guarded([&] { TavVectorSymbolRecordStruct(d, size); });
  Guarded([&] { TavLinePatternDefinitionHeaderStruct(d, Int64(size)); });
  Guarded([&] { TavLinePatternDefinitionStruct{d}; });
  Guarded([&] { TextHintStruct{d}; });
  Guarded([&] { TavTextDefinitionStruct(d, size); });
  TavTextDefinitionBlockHeaderStruct h;
  Guarded([&] { h.Read(d, Int64(size)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 4) return 0;
  const Int32 recordSize = Int32(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
  const QByteArray bytes(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
  Guarded([&] { TextureMapHeaderStruct(bytes, recordSize); });
  Guarded([&] { TavTextDefinitionBlockHeaderStruct(bytes, recordSize); });
  const TavBlock block(bytes, TavBlockId_Test, TavBlockFlags_None, 0);
  Guarded([&] { TavTextDefinitionBlockHeaderStruct{block.Buffer()}; });
  for (Int32 s : {recordSize, 0, 7, 8, 12, 20, 28, 40, 44, -1}) {
    AllRecords(block.Buffer(), s);
    TileAndTideRecords(block.Buffer(), s);
    Guarded([&] { TavTideStationStruct(block.Buffer(), s); });
    TavTideStationStruct station;
    Guarded([&] { station.Read(block.Buffer(), Int64(s)); });
    Guarded([&] { TavTidePredictionHeaderStruct(bytes, s); });
    Guarded([&] { TavTidePredictionHeaderStruct(block.Buffer(), s); });
    Guarded([&] { TavCurrentPredictionHeaderStruct(bytes, s); });
    Guarded([&] { TavMoonSunEventsHeaderStruct(bytes, s); });
    TavTideExtremes001Prediction extremes;
    extremes.Read(bytes, s);
    TavTideCurrent001Prediction current;
    current.Read(bytes, s);
    TavMoonSun001Prediction moon;
    moon.Read(bytes, s);
    TavMoonPhase001Prediction phase;
    phase.Read(bytes, s);
  }
  FlavouredRecords(block.Buffer());
  Guarded([&] { TavTideStationReader::Create()->ProcessBlock(QSharedPointer<TavBlock>(new TavBlock(block)), 0, {}); });

  const int fd = memfd_create("records", 0);
  if (fd < 0 || write(fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size())) abort();
  QSharedPointer<QFile> file(new QFile);
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) abort();
  Guarded([&] {
    static const TavContentKeyPtr key(new TavContentKey(QByteArray(32, '\x4b'), QByteArray()));
    DecryptorPtr stream(new AesCtsDecryptor(file, 0, key, bytes.size()));
    Guarded([&] { TavTextDefinitionBlockHeaderStruct(stream, 12); });
    stream->seek(0);
    AllRecords(stream, recordSize);
    stream->seek(0);
    TileAndTideRecords(stream, recordSize);
    stream->seek(0);
    FlavouredRecords(stream);
  });
  file->seek(0);
  FlavouredRecords(file);
  return 0;
}
