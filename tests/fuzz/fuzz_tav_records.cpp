// libFuzzer target of the chart records: any bytes through every reading form of every record
// (sized with the sizes the bytes give and with edge sizes, fixed, peeked-size, byte-array),
// from a block buffer and, taken as ciphertext, from a decrypting stream. Exceptions of the
// engine are the expected answer; a crash or an out-of-bounds access is a fault.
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

// Three exception types end here; anything else, such as std::bad_alloc, passes through and stops
// the run. Wrapping records one at a time keeps a throw in one from skipping those after it.
template <class F>
void GuardedRecord(F f)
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
  // Nothing rewinds the device between these records, so each starts wherever the one before left
  // it, even if that one threw. Changing the order changes which bytes a record meets.
  TavQuadTreeNodeHeader node;
  GuardedRecord([&] { node.Read(d, Int64(size)); });
  // The braces matter for records built from the device alone: with parentheses the statement
  // would declare a new variable named d instead of reading from the device.
  GuardedRecord([&] { TavQuadTreeTileKey{d}; });
  GuardedRecord([&] { TilePointerStruct{d}; });
  VectorTileHeaderStruct tile{};
  GuardedRecord([&] { tile.Read(d); });
  GuardedRecord([&] { VectorObjectStruct{d}; });
  GuardedRecord([&] { TavFeatureStruct{d}; });
  GuardedRecord([&] { TavVectorSourceHeaderStruct(d, Int64(size)); });
  GuardedRecord([&] { TavFeatureDefinitionHeaderStruct{d}; });
  GuardedRecord([&] { TavAttributeStruct{d}; });
  GuardedRecord([&] { DictionaryIndexStruct{d}; });
  GuardedRecord([&] { TavMoonSunEventsHeaderStruct(d, size); });
  GuardedRecord([&] { TavEnumCollectionHeaderStruct{d}; });
  GuardedRecord([&] { TavEnumHeaderStruct(d, size); });
  GuardedRecord([&] { TavContourIntervalSetCollectionHeaderStruct{d}; });
  GuardedRecord([&] { TavContourIntervalSetHeaderStruct(d, size); });
  GuardedRecord([&] { TavContourIntervalStruct(d, size); });
}

// The records read in three flavours, from one of them.
template <class Device>
void FlavouredRecords(const Device& d)
{
  // Device stays the caller's own pointer type instead of becoming a QIODevice pointer, so
  // overload resolution can pick the constructor written for that type. The entry point calls this
  // with the block buffer, the decrypting stream and the file.
  GuardedRecord([&] { TavLayerInfoHeader{d}; });
  GuardedRecord([&] { TavLayerZOrderHeaderStruct{d}; });
  GuardedRecord([&] { TavEmbeddedFilesHeaderStruct{d}; });
  GuardedRecord([&] { TavS52SymbologyStruct{d}; });
  GuardedRecord([&] { EncSvgSymbolTableStruct{d}; });
  GuardedRecord([&] { EncSvgSymbolStruct{d}; });
  GuardedRecord([&] { EncMarinerSettingsStruct{d}; });
  // Built outside the guard, so that ReadDataSize is tried on a default object whether or not the
  // full read above threw.
  EncMarinerSettingsStruct m;
  GuardedRecord([&] { m.ReadDataSize(d); });
}

// Every record read once from the device's position, with a size taken from the bytes.
void AllRecords(const QSharedPointer<QIODevice>& d, Int32 size)
{
  GuardedRecord([&] { TavPointDefinitionBlockHeaderStruct(d, Int64(size)); });
  GuardedRecord([&] { TavLineDefinitionBlockHeaderStruct(d, 8); });
  // The size is widened before it is negated, so the smallest Int32, -2147483648, becomes
  // 2147483648 without overflow. The area record further down takes an Int32 and has to negate in
  // unsigned arithmetic, where the same value stays -2147483648 and 12 becomes -12.
  GuardedRecord([&] { TavAreaDefinitionBlockHeaderStruct(d, -Int64(size)); });
  GuardedRecord([&] { TavPointDefinitionStruct(d, size); });
  GuardedRecord([&] { TavLineDefinitionStruct(d, size); });
  GuardedRecord([&] { TavAreaDefinitionStruct(d, Int32(0u - UInt32(size))); });  // -size, wrapping at the smallest
  GuardedRecord([&] { DictionaryHeaderStruct(d.data(), 32); });
  GuardedRecord([&] { TextureMapHeaderStruct(d, Int64(size)); });
  GuardedRecord([&] { TextureInfoStruct{d}; });
  GuardedRecord([&] { VectorOptionsBlockHeaderStruct(d, 8); });
  GuardedRecord([&] { TavVectorOptionsStruct(d, size); });
  GuardedRecord([&] { TavVectorSymbolTableHeaderStruct{d}; });
  GuardedRecord([&] { TavVectorSymbolRecordStruct(d, size); });
  GuardedRecord([&] { TavLinePatternDefinitionHeaderStruct(d, Int64(size)); });
  GuardedRecord([&] { TavLinePatternDefinitionStruct{d}; });
  GuardedRecord([&] { TextHintStruct{d}; });
  GuardedRecord([&] { TavTextDefinitionStruct(d, size); });
  // Here the header is default-built and filled through Read, a different path from the
  // constructors that the entry point uses.
  TavTextDefinitionBlockHeaderStruct h;
  GuardedRecord([&] { h.Read(d, Int64(size)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // The first four bytes are the record size, so shorter inputs hold nothing to read; exactly four
  // give an empty payload.
  if (size < 4) return 0;
  // The size is little-endian: 2C 00 00 00 gives 44 and FF FF FF FF gives -1. The top byte is made
  // unsigned before the shift, because 0x80 or more shifted by 24 does not fit a signed int.
  const Int32 recordSize = Int32(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
  const QByteArray bytes(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
  GuardedRecord([&] { TextureMapHeaderStruct(bytes, recordSize); });
  GuardedRecord([&] { TavTextDefinitionBlockHeaderStruct(bytes, recordSize); });
  const TavBlock block(bytes, TavBlockId_Test, TavBlockFlags_None, 0);
  GuardedRecord([&] { TavTextDefinitionBlockHeaderStruct{block.Buffer()}; });
  // The fixed sizes follow the one from the input, so zero, negative and small sizes are tried on
  // every payload without the fuzzer having to find them.
  for (Int32 s : {recordSize, 0, 7, 8, 12, 20, 28, 40, 44, -1}) {
    AllRecords(block.Buffer(), s);
    TileAndTideRecords(block.Buffer(), s);
    GuardedRecord([&] { TavTideStationStruct(block.Buffer(), s); });
    TavTideStationStruct station;
    GuardedRecord([&] { station.Read(block.Buffer(), Int64(s)); });
    GuardedRecord([&] { TavTidePredictionHeaderStruct(bytes, s); });
    GuardedRecord([&] { TavTidePredictionHeaderStruct(block.Buffer(), s); });
    GuardedRecord([&] { TavCurrentPredictionHeaderStruct(bytes, s); });
    GuardedRecord([&] { TavMoonSunEventsHeaderStruct(bytes, s); });
    // These four Read calls stand outside the guard: they have to handle bad bytes and sizes
    // without throwing, since an exception would leave the target.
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
  // The reader takes a shared pointer, so it gets a heap copy; the local block is on the stack and
  // must not be owned by one.
  GuardedRecord([&] { TavTideStationReader::Create()->ProcessBlock(QSharedPointer<TavBlock>(new TavBlock(block)), 0, {}); });

  // An anonymous memory file gives QFile a real descriptor without writing to disk for every
  // input.
  const int fd = memfd_create("records", 0);
  // A failed or short write is a failure of the set-up, not of the engine, so it aborts instead of
  // passing as a finished input.
  if (fd < 0 || write(fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size())) abort();
  QSharedPointer<QFile> file(new QFile);
  // AutoCloseHandle hands the descriptor to the QFile; without it each input would leave one open.
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) abort();
  // The outer guard covers the stream's constructor and the seeks, while the records inside have
  // their own.
  GuardedRecord([&] {
    static const TavContentKeyPtr key(new TavContentKey(QByteArray(32, '\x4b'), QByteArray()));
    DecryptorPtr stream(new AesCtsDecryptor(file, 0, key, bytes.size()));
    GuardedRecord([&] { TavTextDefinitionBlockHeaderStruct(stream, 12); });
    // Each group starts again at offset 0, so it meets the first decrypted bytes and not what the
    // group before left over.
    stream->seek(0);
    AllRecords(stream, recordSize);
    stream->seek(0);
    TileAndTideRecords(stream, recordSize);
    stream->seek(0);
    FlavouredRecords(stream);
  });
  // The write left the descriptor at its end and the stream reads through the same file, so the
  // position is set again before the undecrypted bytes are read.
  file->seek(0);
  FlavouredRecords(file);
  return 0;
}
