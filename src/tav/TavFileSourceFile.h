// A chart file source over the segment files of one chart file on disk. It keeps the segment
// files open, the headers, the installed dictionary, the engine settings and the content key;
// it keeps no block data, only the sizes of the last large blocks it met (a block read again
// then takes one read): every block request reads the file again. One recursive mutex covers
// each block read, header read and chain walk, block processors' callbacks included, so a
// processor may call back into the source. Chains that loop back on themselves end at the
// first offset met twice. Decrypting streams and dictionaries read through handles of their own.
#pragma once

#include <QMap>
#include <QRecursiveMutex>
#include <QWeakPointer>

#include "DecryptorInterface.h"
#include "TavFeatureDefinitionTable.h"
#include "TavFileSource.h"
#include "TavPointers.h"
#include "TavTileIndex.h"

namespace TavLib {

class TavFeatureDefinition;

using TavSegments = QMap<QString, QSharedPointer<QFile>>;
// Qt 6 keeps recursion in a class of its own.
using TavQRecursiveMutexPtr = QSharedPointer<QRecursiveMutex>;

class TavFileSourceFile : public TavFileSource {
 public:
  // False for nothing at the path, a directory, a file that cannot be opened, or a header
  // that fails the format checks. TavException "Unable to read TavFileSourceHeaderStruct" for
  // a file shorter than 72 bytes.
  static bool IsValid(const QString& path);
  // TavException "File/Version error." when IsValid refuses the path, else the open errors.
  static QSharedPointer<TavFileSourceFile> Create(const QString& path);
  // Opens the other source's file again, with nothing shared and without the IsValid test.
  static QSharedPointer<TavFileSourceFile> Create(const TavFileSourceFile& other);

  explicit TavFileSourceFile(const QString& path);
  TavFileSourceFile(const TavFileSourceFile& other);
  TavFileSourceFile& operator=(const TavFileSourceFile&) = delete;
  ~TavFileSourceFile() override;

  TavBlockPtr GetBlock(Int64 offset, TavBlockId id) override;
  QByteArray GetBlockData(Int64 offset, int count, int delta) override;
  void GetBlocks(Int64 offset, TavBlockProcessorPtr processor) override;
  // A tree over an encrypted block reads through a decrypting stream of the block's DataSize.
  TavQuadTreePtr GetQuadTree(QWeakPointer<TavLib::TavFile> file, Int64 offset) override;
  TavBlockHeaderStruct GetBlockHeader(Int64 offset, TavBlockId id) override;
  void GetFileHeader(TavFileHeaderStruct* destination, int size) override;
  DictionaryLanguage SetLanguage(Int64 offset, DictionaryLanguage language) override;
  TavDictionaryPtr GetDictionary(Int64 offset, DictionaryLanguage language) override;
  TavDictionaryPtr GetDictionary(Int64 offset, TavBlockId id, DictionaryLanguage language) override;
  TavDictionaryPtr GetDictionary(TavBlockId id, DictionaryLanguage language) override;
  TavDictionaryPtr GetDictionary() override { return m_dictionary; }
  QString GetDictionaryEntry(Int32 index) override;
  TavFeatureTablePtr GetFeatureTable(Int64 offset, TavDictionaryPtr encDictionary) override;
  TavFeatureTablePtr GetEncFeatureTable(Int64 offset, TavDictionaryPtr encDictionary) override;
  QSharedPointer<TavLib::TavTideStationReader> GetTideStationReader(Int64 offset) override;
  QSharedPointer<TavLib::TavMoonPhasePredictor> GetMoonPhases(Int64 offset) override;
  void SetKey(TavContentKeyPtr key) override { m_key = key; }
  TavSettingsPtr GetTavSettings() override { return m_tavSettings; }
  TavEncMarinerSettingsPtr GetTavEncMarinerSettings(TavBlockPtr block) override;
  TavEnumCollectionPtr GetTavEnumCollection(TavBlockPtr block, TavDictionaryPtr dictionary) override;
  QString GetFilename() override { return m_fileName; }
  Int32 SoftwareVersionMajor() override { return m_fileHeader.SoftwareVersionMajor; }
  Int32 SoftwareVersionMinor() override { return m_fileHeader.SoftwareVersionMinor; }
  Int32 SoftwareVersionBuild() override { return m_fileHeader.SoftwareVersionBuild; }
  Int32 SoftwareVersionRevision() override { return m_fileHeader.SoftwareVersionRevision; }
  QString BuildNumber() override { return GetDictionaryEntry(Int32(m_fileHeader.BuildNumberIndex)); }
  QString EngineeringRev() override { return GetDictionaryEntry(Int32(m_fileHeader.EngineeringRevIndex)); }
  QString PartNumberText() override { return GetDictionaryEntry(Int32(m_fileHeader.PartNumberTextIndex)); }
  QString PartNumber() override;
  UInt32 BuildNumberTimes1000() override { return m_fileHeader.BuildNumber; }
  UInt32 PartNumberMajor() override { return m_fileHeader.PartNumberMajor; }
  UInt32 PartNumberMinor() override { return m_fileHeader.PartNumberMinor; }
  TavProductFamily ProductFamily() override { return TavProductFamily(m_fileHeader.ProductFamily); }
  TavDateTimeStruct CreationTime() override { return m_fileHeader.CreationTime; }
  TavDateTimeStruct ModificationTime() override { return m_fileHeader.ModificationTime; }
  QString CardType() override { return QStringLiteral("Veltrane VX"); }
  QString ChartName() override { return GetDictionaryEntry(Int32(m_fileHeader.ChartNameIndex)); }
  QString PartName() override { return GetDictionaryEntry(Int32(m_fileHeader.PartNameIndex)); }
  // The sizes of the segment files 0 .. FileSegmentCount - 1 (512 at most) that exist.
  Int64 ChartDataSize() override;

 private:
  // A tile index of a tile-index tree, with its tile id and distance.
  struct TileIdIndex {
    TavTileIndexPtr index;
    TavTileId tileId;
    double distance = 0.0;
  };
  static bool compareTileIdIndex(const TileIdIndex& left, const TileIdIndex& right)
  {
    return left.distance < right.distance;
  }
  // The offset of the index block holding the tile of a layer under the index at offset, or 0.
  Int64 tileIndex(const TavTileId& tileId, int layer, Int64 offset);

  struct BlockPlace {
    Int64 offset = -1;
    bool encrypted = false;
    bool cipherTextStealing = false;
    Int64 dataSize = 0;
    int headerSize = 0;
  };
  struct DictionaryPlace {
    QString segmentFile;
    Int64 payload = 0;
    Int64 dataSize = 0;
    bool encrypted = false;
    bool cipherTextStealing = false;
  };

  void open(const QString& path);
  Int64 segmentSize() const { return m_fileHeader.FileSegmentSize; }
  QString offsetToSegmentKey(Int64 offset) const;
  QString offsetToSegmentFileName(Int64 offset) const;
  // The open handle of the segment holding offset; TavException "Invalid offset" outside the
  // segments, "can't open ..." for a missing segment file.
  TavQFilePtr segmentFile(Int64 offset);
  // segmentFile, with the shared handle moved to offset.
  TavQFilePtr seek(Int64 offset);
  void readHeaderAt(TavBlockHeaderStruct& header, Int64 offset);
  // A block's header with as much as one read of a page brings of its payload.
  struct FirstRead {
    static constexpr Int64 Size = 4096;
    TavQFilePtr file;
    Int64 fileSize = 0;  // of the segment file, when its handle was taken
    Int64 position = 0;  // the header's, in its segment file
    Int64 got = 0;
    TavBlockHeaderStruct header;
    char bytes[Size];
  };
  void readFirst(FirstRead& first, Int64 offset);
  TavBlockPtr blockOf(const FirstRead& first, Int64 offset);
  // The stored sizes (header and payload) of blocks larger than a first read, met before and
  // checked against their file, by offset: such a block is read again in one positional read.
  struct KnownSize {
    Int64 offset = 0;  // 0: an empty entry
    Int64 total = 0;
    TavBlockId id = TavBlockId_ANY;
  };
  static constexpr int KnownSizeBits = 6;
  static constexpr int KnownSizes = 1 << KnownSizeBits;
  KnownSize& knownSize(Int64 offset)  // a multiplicative hash of the offset
  {
    return m_knownSizes[(UInt64(offset) * 0x9E3779B97F4A7C15ull) >> (64 - KnownSizeBits)];
  }
  void rememberSize(Int64 offset, const TavBlockHeaderStruct& header, Int64 position, Int64 fileSize);
  // The block at offset in one read when its size is known and its identifier is taken; null
  // when it is not known or its header read now disagrees (the entry is then dropped).
  template <class Takes>
  TavBlockPtr knownBlock(Int64 offset, Takes takes);
  TavQFilePtr getBlockQFilePtr(Int64 offset);
  TavQFilePtr createSegmentFile(Int64 offset, QIODevice::OpenMode extraMode = {}) const;
  BlockPlace getOffset(Int64 offset, TavBlockId id);
  TavQFilePtr findBlockHeader(TavBlockHeaderStruct& header, Int64 offset, TavBlockId id, Int64* found = nullptr);
  DecryptorPtr getBlockDecryptor(Int64 payloadOffset, bool cipherTextStealing, Int64 dataSize);
  DecryptorPtr getDecryptor(Int64 offset, TavBlockId id, TavQFilePtr& file);
  DecryptorPtr streamOver(const TavQFilePtr& file, Int64 position, bool cipherTextStealing, Int64 dataSize);
  DictionaryPlace findDictionary(Int64 offset, TavBlockId id, DictionaryLanguage language);
  DictionaryHeaderStruct readDictionaryHeader(const TavQFilePtr& shared, const TavBlockHeaderStruct& header);
  template <class Table>
  TavFeatureTablePtr buildFeatureTable(Int64 offset, TavBlockId tableId, TavBlockId valuesId, TavDictionaryPtr encDictionary);

  const QString KEY_PREFIX_T = "t";
  const QString KEY_PREFIX_TX = "tx";
  const QString FIRST_SEGMENT_KEY = "t00";
  TavQRecursiveMutexPtr m_fileMutex;
  QString m_fileName;
  TavSegments m_segments;
  int m_lastSegment = -1;  // the segment of the last block read, and its handle
  TavQFilePtr m_lastSegmentFile;
  Int64 m_lastSegmentSize = 0;
  KnownSize m_knownSizes[KnownSizes];
  TavFileSourceHeaderPtr m_psourceHeader;
  TavFileHeaderStruct m_fileHeader;
  int m_headerSize = TavFileSourceHeaderStruct::StoredSize;
  QWeakPointer<TavLib::TavFileSourceFile> m_self;
  TavDictionaryPtr m_dictionary;
  TavSettingsPtr m_tavSettings;
  TavContentKeyPtr m_key;
  TavFeatureDefinitionList m_definitions;  // the feature definitions decoded at m_definitionsOffset
  Int64 m_definitionsOffset = -1;
};

// True when path names an existing directory.
bool dirExists(const QString& path);

}  // namespace TavLib
