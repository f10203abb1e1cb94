// Opening a chart file and its segments, walking block chains, reading blocks, dictionaries
// and the readers built over them.
#include "TavFileSourceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QtDebug>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "AesCbcDecryptor.h"
#include "AesCtsDecryptor.h"
#include "TavDictionaryReader.h"
#include "TavException.h"
#include "TavFeatureDefinitionTable.h"
#include "TavLogging.h"
#include "TavQuadTree.h"
#include "TavSegment.h"

namespace TavLib {

namespace {

using SourceFileLock = QMutexLocker<QRecursiveMutex>;

// Offsets met on one walk: a chain that comes back to an offset ends there. The first few
// are kept in place, so that a one-block lookup allocates nothing.
class ChainWalk {
 public:
  explicit ChainWalk(const QString& file) : m_file(file) {}
  bool Visit(Int64 offset)
  {
    if (offset <= 0) return false;
    if (!Seen(offset)) {
      Remember(offset);
      return true;
    }
    qCWarning(TavLib::tavLog) << "tav: the chain of" << m_file << "comes back to offset" << offset << "and ends there";
    return false;
  }

 private:
  static constexpr int InPlace = 8;
  bool Seen(Int64 offset) const
  {
    return std::find(m_first, m_first + m_count, offset) != m_first + m_count || m_more.contains(offset);
  }
  void Remember(Int64 offset)
  {
    if (m_count < InPlace) m_first[m_count++] = offset;
    else m_more.insert(offset);
  }

  Int64 m_first[InPlace] = {};
  int m_count = 0;
  QSet<Int64> m_more;
  const QString& m_file;
};

// Up to n bytes at position through the handle's descriptor: one positional read, which
// leaves the handle's own position and buffer as they were. Fewer at the file's end.
Int64 ReadAt(QFile& file, Int64 position, char* out, Int64 n)
{
  const int fd = file.handle();
  Int64 done = 0;
  if (fd < 0) {  // not a plain file: through the handle
    if (!file.seek(position)) return 0;
    return std::max<Int64>(file.read(out, n), 0);
  }
  while (done < n) {
    const ssize_t got = ::pread(fd, out + done, size_t(n - done), off_t(position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  return done;
}

// An offset moved on by delta; a stored offset so large that the sum overflows is refused.
Int64 Advanced(Int64 offset, Int64 delta)
{
  Int64 sum = 0;
  if (__builtin_add_overflow(offset, delta, &sum)) {
    qCWarning(TavLib::tavLog) << "tav: offset" << offset << "+" << delta << "lies outside any chart";
    throw TavException("Invalid offset");
  }
  return sum;
}

}  // namespace

bool dirExists(const QString& path) { return QFileInfo(path).isDir(); }

bool TavFileSourceFile::IsValid(const QString& path)
{
  const QFileInfo info(path);
  if (!info.exists() || info.isDir()) return false;
  TavQFilePtr file(new QFile(path));
  if (!file->open(QIODevice::ReadOnly)) return false;
  const TavFileSourceHeaderStruct header(file);  // throws for a file under 72 bytes
  file->close();
  if (const char* failed = header.FailedCheck()) {
    qCWarning(TavLib::tavLog) << "tav:" << path << "is refused:" << failed;
    return false;
  }
  return true;
}

QSharedPointer<TavFileSourceFile> TavFileSourceFile::Create(const QString& path)
{
  QSharedPointer<TavFileSourceFile> source(new TavFileSourceFile(path));
  source->m_self = source;
  return source;
}

QSharedPointer<TavFileSourceFile> TavFileSourceFile::Create(const TavFileSourceFile& other)
{
  QSharedPointer<TavFileSourceFile> source(new TavFileSourceFile(other));
  source->m_self = source;
  return source;
}

TavFileSourceFile::TavFileSourceFile(const QString& path)
    : m_fileMutex(new QRecursiveMutex), m_tavSettings(new TavSettings)
{
  if (!IsValid(path)) throw TavException("File/Version error.");
  open(path);
}

TavFileSourceFile::TavFileSourceFile(const TavFileSourceFile& other)
    : TavFileSource(), m_fileMutex(new QRecursiveMutex), m_tavSettings(new TavSettings)
{
  open(other.m_fileName);
}

TavFileSourceFile::~TavFileSourceFile()
{
  for (const TavQFilePtr& file : std::as_const(m_segments)) file->close();
}

void TavFileSourceFile::open(const QString& path)
{
  m_fileName = path;
  m_headerSize = TavFileSourceHeaderStruct::StoredSize;
  TavQFilePtr file(new QFile(path));
  TavFileSourceHeaderPtr header(new TavFileSourceHeaderStruct);
  if (!file->exists() || !file->open(QIODevice::ReadOnly) || !header->Read(file) ||
      header->FormatId != TavFileSourceHeaderStruct::FormatIdValue)
    throw TavException("can't open tav file");
  m_psourceHeader = header;
  m_segments.insert(FIRST_SEGMENT_KEY, file);
  GetFileHeader(&m_fileHeader, TavFileHeaderStruct::StoredSize);
  m_tavSettings->load(m_fileName);
}

void TavFileSourceFile::GetFileHeader(TavFileHeaderStruct* destination, int size)
{
  SourceFileLock lock(m_fileMutex.data());
  TavQFilePtr file = m_segments.value(FIRST_SEGMENT_KEY);
  if (file.isNull() || (!file->isOpen() && !file->open(QIODevice::ReadOnly))) throw TavException("Error opening file");
  TavFileSourceHeaderStruct source;
  if (!file->seek(0) || !source.Read(file) || source.FormatId != TavFileSourceHeaderStruct::FormatIdValue)
    throw TavException("Error retrieving header");
  // A negative stored size copies nothing; no more than the record holds is ever copied.
  const Int64 count = std::clamp<Int64>(std::min<Int64>(source.HeaderSize, size), 0, TavFileHeaderStruct::StoredSize);
  byte bytes[TavFileHeaderStruct::StoredSize] = {};
  file->seek(0);
  const qint64 got = count > 0 ? file->read(reinterpret_cast<char*>(bytes), count) : 0;
  if (destination != nullptr && got > 0) destination->Decode(bytes, int(got));
  if (source.HeaderSize >= 0) file->seek(source.HeaderSize);
  if (destination != nullptr) destination->ApplyBasemapRule();
}

QString TavFileSourceFile::offsetToSegmentKey(Int64 offset) const { return TavSegment(offset, segmentSize()).Key(); }

QString TavFileSourceFile::offsetToSegmentFileName(Int64 offset) const
{
  return TavSegment(offset, segmentSize()).FileName(m_fileName);
}

TavQFilePtr TavFileSourceFile::segmentFile(Int64 offset)
{
  if (offset == 0) throw TavException("Invalid offset");
  if (offset < 0 || segmentSize() <= 0 || offset / segmentSize() >= TavSegment::MaxSegments) {
    qCWarning(TavLib::tavLog) << "tav: offset" << offset << "lies outside the segments of" << m_fileName;
    throw TavException("Invalid offset");
  }
  const TavSegment segment(offset, segmentSize());
  // Blocks read one after another mostly lie in one segment: its handle is kept at hand.
  if (segment.Index() == m_lastSegment && !m_lastSegmentFile.isNull()) return m_lastSegmentFile;
  TavQFilePtr file = m_segments.value(segment.Key());
  if (file.isNull()) {
    const QString name = segment.FileName(m_fileName);
    if (!QFileInfo::exists(name)) {
      qCWarning(TavLib::tavLog) << "tav: offset" << offset << "lies in the missing segment" << name;
      throw TavException("can't open " + name);
    }
    file.reset(new QFile(name));
    m_segments.insert(segment.Key(), file);
  }
  if (!file->isOpen() && !file->open(QIODevice::ReadOnly)) throw TavException("seek() failed");
  m_lastSegment = segment.Index();
  m_lastSegmentFile = file;
  m_lastSegmentSize = file->size();
  return file;
}

TavQFilePtr TavFileSourceFile::seek(Int64 offset)
{
  const TavQFilePtr file = segmentFile(offset);
  file->seek(TavSegment(offset, segmentSize()).Position());
  return file;
}

// The header at offset and, in the same read, up to FirstRead::Size bytes of what follows it,
// read at the segment file's position without moving its shared handle.
void TavFileSourceFile::readFirst(FirstRead& first, Int64 offset)
{
  first.file = segmentFile(offset);
  first.fileSize = m_lastSegmentSize;
  first.position = TavSegment(offset, segmentSize()).Position();
  first.got = ReadAt(*first.file, first.position, first.bytes, FirstRead::Size);
  first.header = TavBlockHeaderStruct();
  if (!first.header.Decode(reinterpret_cast<const byte*>(first.bytes), first.got)) {
    qCWarning(TavLib::tavLog) << "tav: no block header at offset" << offset << "of" << m_fileName;
    throw TavException("Error reading block header");
  }
}

// The whole block of a first read: the payload's start comes from the first read, the rest in
// one more read straight into the payload.
TavBlockPtr TavFileSourceFile::blockOf(const FirstRead& first, Int64 offset)
{
  const int headerSize = first.header.HeaderSize();
  const Int64 size = first.header.DataSize();
  const Int64 inFirst = std::max<Int64>(first.got - headerSize, 0);
  // Checked against the file before anything is allocated: a corrupt size must not reserve memory.
  // The size the segment had when its handle was taken is asked again before a block is refused.
  const auto fits = [&](Int64 fileSize) { return headerSize + size <= fileSize - first.position; };
  if (first.got < headerSize || size < 0 || (size > inFirst && !fits(first.fileSize) && !fits(first.file->size()))) {
    qCWarning(TavLib::tavLog) << "tav: block at" << offset << "of" << first.file->fileName() << "declares" << size
               << "payload bytes, its file holds" << first.file->size() - first.position - headerSize
               << "after the header";
    throw TavException("Error reading block");
  }
  QByteArray stored(size, Qt::Uninitialized);
  const Int64 copied = std::min(size, inFirst);
  std::memcpy(stored.data(), first.bytes + headerSize, size_t(copied));
  if (size > copied &&
      ReadAt(*first.file, first.position + headerSize + copied, stored.data() + copied, size - copied) != size - copied)
    throw TavException("Error reading block");
  rememberSize(offset, first.header, first.position, first.fileSize);
  return TavBlockPtr(new TavBlock(first.header, std::move(stored), m_key, first.file->fileName(), offset));
}

// Only sizes that fit the segment file are kept: a corrupt size must not reserve memory later.
void TavFileSourceFile::rememberSize(Int64 offset, const TavBlockHeaderStruct& header, Int64 position, Int64 fileSize)
{
  const Int64 total = header.HeaderSize() + Int64(header.DataSize());
  if (total > FirstRead::Size && header.DataSize() >= 0 && total <= fileSize - position)
    knownSize(offset) = {offset, total, header.BlockId()};
}

template <class Takes>
TavBlockPtr TavFileSourceFile::knownBlock(Int64 offset, Takes takes)
{
  KnownSize& known = knownSize(offset);
  if (known.offset != offset || !takes(known.id)) return {};
  const TavQFilePtr file = segmentFile(offset);
  QByteArray stored(known.total, Qt::Uninitialized);
  const Int64 got = ReadAt(*file, TavSegment(offset, segmentSize()).Position(), stored.data(), known.total);
  TavBlockHeaderStruct header;
  if (got != known.total || !header.Decode(reinterpret_cast<const byte*>(stored.constData()), got) ||
      header.HeaderSize() + Int64(header.DataSize()) != known.total || header.BlockId() != known.id) {
    known = {};
    return {};
  }
  stored.remove(0, header.HeaderSize());  // from the front: moves the array's start, not its bytes
  return TavBlockPtr(new TavBlock(header, std::move(stored), m_key, file->fileName(), offset));
}

// The header at offset, read into a zeroed record without moving the shared handle.
void TavFileSourceFile::readHeaderAt(TavBlockHeaderStruct& header, Int64 offset)
{
  const TavQFilePtr file = segmentFile(offset);
  const Int64 position = TavSegment(offset, segmentSize()).Position();
  byte bytes[TavBlockHeaderStruct::MaxStoredSize];
  const Int64 got = ReadAt(*file, position, reinterpret_cast<char*>(bytes), TavBlockHeaderStruct::MaxStoredSize);
  header = TavBlockHeaderStruct();
  if (!header.Decode(bytes, got)) {
    qCWarning(TavLib::tavLog) << "tav: no block header at offset" << offset << "of" << m_fileName;
    throw TavException("Error reading block header");
  }
  rememberSize(offset, header, position, m_lastSegmentSize);
}

TavQFilePtr TavFileSourceFile::getBlockQFilePtr(Int64 offset)
{
  SourceFileLock lock(m_fileMutex.data());
  if (offset <= 0) return {};
  const TavQFilePtr shared = seek(offset);
  TavQFilePtr file(new QFile(shared->fileName()));
  if (!file->open(QIODevice::ReadOnly)) throw TavException("Cannot open segment");
  file->seek(TavSegment(offset, segmentSize()).Position());
  return file;
}

TavQFilePtr TavFileSourceFile::createSegmentFile(Int64 offset, QIODevice::OpenMode extraMode) const
{
  if (offset <= 0) return {};
  const TavSegment segment(offset, segmentSize());
  const QFileInfo info(segment.FileName(m_fileName));
  if (!info.isFile() || info.size() < segment.Position()) return {};
  TavQFilePtr file(new QFile(info.filePath()));
  if (!file->open(QIODevice::ReadOnly | extraMode) || !file->seek(segment.Position())) return {};
  return file;
}

TavFileSourceFile::BlockPlace TavFileSourceFile::getOffset(Int64 offset, TavBlockId id)
{
  SourceFileLock lock(m_fileMutex.data());
  ChainWalk walk(m_fileName);
  for (Int64 at = offset; walk.Visit(at);) {
    TavBlockHeaderStruct header;
    readHeaderAt(header, at);
    if (id == TavBlockId_ANY || header.BlockId() == id)
      return {at, header.Encrypted(), header.Encrypted() && header.CipherTextStealing(), header.DataSize(),
              header.HeaderSize()};
    at = header.NextBlockOffset;
  }
  return {};
}

TavQFilePtr TavFileSourceFile::findBlockHeader(TavBlockHeaderStruct& header, Int64 offset, TavBlockId id, Int64* found)
{
  ChainWalk walk(m_fileName);
  for (Int64 at = offset; walk.Visit(at);) {
    readHeaderAt(header, at);
    if (found != nullptr) *found = at;
    if (id == TavBlockId_ANY || header.BlockId() == id) return seek(Advanced(at, header.HeaderSize()));
    at = header.NextBlockOffset;
  }
  return {};
}

TavBlockHeaderStruct TavFileSourceFile::GetBlockHeader(Int64 offset, TavBlockId id)
{
  SourceFileLock lock(m_fileMutex.data());
  TavBlockHeaderStruct header;
  findBlockHeader(header, offset, id);
  return header;
}

TavBlockPtr TavFileSourceFile::GetBlock(Int64 offset, TavBlockId id)
{
  SourceFileLock lock(m_fileMutex.data());
  ChainWalk walk(m_fileName);
  FirstRead first;
  const auto takes = [id](TavBlockId found) { return id == TavBlockId_ANY || found == id; };
  for (Int64 at = offset; walk.Visit(at);) {
    if (TavBlockPtr block = knownBlock(at, takes)) return block;
    readFirst(first, at);
    if (takes(first.header.BlockId())) return blockOf(first, at);
    at = first.header.NextBlockOffset;
  }
  return {};
}

void TavFileSourceFile::GetBlocks(Int64 offset, TavBlockProcessorPtr processor)
{
  SourceFileLock lock(m_fileMutex.data());
  if (processor.isNull()) return;
  ChainWalk walk(m_fileName);
  FirstRead first;
  const auto takes = [&processor](TavBlockId id) { return processor->CheckBlockId(id); };
  for (Int64 at = offset; walk.Visit(at);) {
    TavBlockPtr block = knownBlock(at, takes);
    if (block.isNull()) {
      readFirst(first, at);
      if (!takes(first.header.BlockId())) {
        at = first.header.NextBlockOffset;
        continue;
      }
      block = blockOf(first, at);
    }
    if (!processor->ProcessBlock(block, at, m_self.toStrongRef())) return;
    at = block->NextBlockOffset();
  }
}

TavQuadTreePtr TavFileSourceFile::GetQuadTree(QWeakPointer<TavLib::TavFile> file, Int64 offset)
{
  SourceFileLock lock(m_fileMutex.data());
  ChainWalk walk(m_fileName);
  for (Int64 at = offset; walk.Visit(at);) {
    TavBlockHeaderStruct header;
    readHeaderAt(header, at);
    if (header.BlockId() != TavBlockId_QuadTree) {
      at = header.NextBlockOffset;
      continue;
    }
    const Int64 payload = Advanced(at, header.HeaderSize());
    // nodes are a few dozen bytes at scattered positions: unbuffered, each read reads only them
    const TavQFilePtr handle = createSegmentFile(payload, QIODevice::Unbuffered);
    if (handle.isNull()) return {};
    const Int64 dataSize = Int64(header.DataSize());
    if (!header.Encrypted()) return TavQuadTreePtr(new TavQuadTree(file, handle, dataSize));
    const DecryptorPtr stream = streamOver(handle, TavSegment(payload, segmentSize()).Position(),
                                           header.CipherTextStealing(), dataSize);
    return TavQuadTreePtr(new TavQuadTree(file, stream, dataSize));
  }
  return {};
}

Int64 TavFileSourceFile::tileIndex(const TavTileId& tileId, int layer, Int64 offset)
{
  if (offset <= 0 || tileId.GetLevel() > TavTileId::MaxLevel) return 0;  // each step is one level: at most 30
  if (tileId.GetLevel() <= 0) return offset;
  const TavTileIndex index(GetBlock(offset, TavBlockId_TileIndex));
  if (!index.ContainsLayer(layer)) return 0;
  return tileIndex(*tileId.RelativeTileId(1), layer, index.Child(tileId.GetRootQuadrant()));
}

QByteArray TavFileSourceFile::GetBlockData(Int64 offset, int count, int delta)
{
  SourceFileLock lock(m_fileMutex.data());
  const TavQFilePtr file = seek(Advanced(offset, delta));
  if (!file->isOpen()) throw TavException("can't open file");
  // no more than the segment file holds from there: a stored count must not reserve memory
  const Int64 n = std::clamp<Int64>(count, 0, std::max<Int64>(file->size() - file->pos(), 0));
  return file->read(n);
}

DecryptorPtr TavFileSourceFile::streamOver(const TavQFilePtr& file, Int64 position, bool cipherTextStealing,
                                           Int64 dataSize)
{
  if (m_key.isNull()) throw TavException("Decryption key is missing!");
  if (cipherTextStealing) return DecryptorPtr(new AesCtsDecryptor(file, position, m_key, dataSize));
  return DecryptorPtr(new AesCbcDecryptor(file, position, m_key, dataSize));
}

// Each stream reads through a handle of its own: the shared handles move with every other read.
DecryptorPtr TavFileSourceFile::getBlockDecryptor(Int64 payloadOffset, bool cipherTextStealing, Int64 dataSize)
{
  SourceFileLock lock(m_fileMutex.data());
  if (payloadOffset <= 0) return {};
  if (m_key.isNull()) throw TavException("Decryption key is missing!");
  const TavQFilePtr file = getBlockQFilePtr(payloadOffset);
  return streamOver(file, TavSegment(payloadOffset, segmentSize()).Position(), cipherTextStealing, dataSize);
}

DecryptorPtr TavFileSourceFile::getDecryptor(Int64 offset, TavBlockId id, TavQFilePtr& file)
{
  const BlockPlace place = getOffset(offset, id);
  file = place.offset > 0 ? getBlockQFilePtr(place.offset) : TavQFilePtr();
  if (file.isNull()) throw TavException("Error loading decryptor");
  if (!place.encrypted) return {};
  const DecryptorPtr stream = getBlockDecryptor(Advanced(place.offset, place.headerSize), place.cipherTextStealing, place.dataSize);
  if (stream.isNull()) throw TavException("Error loading decryptor.");
  return stream;
}

DictionaryHeaderStruct TavFileSourceFile::readDictionaryHeader(const TavQFilePtr& shared,
                                                               const TavBlockHeaderStruct& header)
{
  if (!header.Encrypted()) return DictionaryHeaderStruct(shared);
  if (m_key.isNull()) throw TavException("Decryption key is missing!");
  TavQFilePtr own(new QFile(shared->fileName()));
  if (!own->open(QIODevice::ReadOnly)) throw TavException("Cannot open dictionary");
  const DecryptorPtr stream = streamOver(own, shared->pos(), header.CipherTextStealing(), header.DataSize());
  return DictionaryHeaderStruct(stream.data(), DictionaryHeaderStruct::StoredSize);
}

TavFileSourceFile::DictionaryPlace TavFileSourceFile::findDictionary(Int64 offset, TavBlockId id,
                                                                     DictionaryLanguage language)
{
  SourceFileLock lock(m_fileMutex.data());
  if (offset <= 0) throw TavException("Dictionary not found");
  DictionaryPlace taken;
  bool found = false;
  ChainWalk walk(m_fileName);
  for (Int64 at = offset; walk.Visit(at);) {
    TavBlockHeaderStruct header;
    const TavQFilePtr file = findBlockHeader(header, at, id);
    if (file.isNull()) break;
    const DictionaryPlace place{file->fileName(), file->pos(), header.DataSize(), header.Encrypted(),
                                header.Encrypted() && header.CipherTextStealing()};
    const DictionaryHeaderStruct dictionary = readDictionaryHeader(file, header);
    if (!found) taken = place;  // the first one is the fallback
    found = true;
    if (dictionary.Language == language) {
      taken = place;
      break;
    }
    at = header.NextBlockOffset;
  }
  if (!found) throw TavException("Dictionary not found");
  return taken;
}

TavDictionaryPtr TavFileSourceFile::GetDictionary(Int64 offset, TavBlockId id, DictionaryLanguage language)
{
  const DictionaryPlace place = findDictionary(offset, id, language);
  TavQFilePtr file(new QFile(place.segmentFile));
  if (!file->open(QIODevice::ReadOnly)) throw TavException("Cannot open dictionary");
  if (!place.encrypted) return TavDictionaryPtr(new TavDictionaryReader(file, place.payload, place.dataSize));
  const DecryptorPtr stream = streamOver(file, place.payload, place.cipherTextStealing, place.dataSize);
  return TavDictionaryPtr(new TavDictionaryReader(stream, -1));
}

TavDictionaryPtr TavFileSourceFile::GetDictionary(Int64 offset, DictionaryLanguage language)
{
  return TavFileSourceFile::GetDictionary(offset, TavBlockId_Dictionary, language);
}

TavDictionaryPtr TavFileSourceFile::GetDictionary(TavBlockId id, DictionaryLanguage language)
{
  qCDebug(TavLib::tavLog) << "GetDictionary" << "Not Implemented: " << id << language;
  throw TavNotImplementedException("Not implemented yet!");
}

DictionaryLanguage TavFileSourceFile::SetLanguage(Int64 offset, DictionaryLanguage language)
{
  const TavDictionaryPtr dictionary = GetDictionary(offset, TavBlockId_Dictionary, language);
  m_dictionary = dictionary;
  return dictionary->Language();
}

QString TavFileSourceFile::GetDictionaryEntry(Int32 index)
{
  const TavDictionaryPtr dictionary = m_dictionary;
  return dictionary.isNull() ? QString() : dictionary->Lookup(index);
}

template <class Table>
TavFeatureTablePtr TavFileSourceFile::buildFeatureTable(Int64 offset, TavBlockId tableId, TavBlockId valuesId,
                                                        TavDictionaryPtr encDictionary)
{
  TavQFilePtr tableFile, valuesFile;
  const DecryptorPtr tableStream = getDecryptor(offset, tableId, tableFile);
  const DecryptorPtr valuesStream = getDecryptor(offset, valuesId, valuesFile);
  const QSharedPointer<Table> table(new Table(m_dictionary, tableFile, valuesFile, tableStream, valuesStream,
                                              m_psourceHeader->BlockHeaderSize, encDictionary));
  // The plain and the ENC table read the same definitions block: it is decoded once.
  SourceFileLock lock(m_fileMutex.data());
  if (m_definitionsOffset == offset) {
    table->adoptDefinitions(m_definitions);
    return table;
  }
  GetBlocks(offset, table);
  m_definitions = table->definitions();
  m_definitionsOffset = offset;
  return table;
}

TavFeatureTablePtr TavFileSourceFile::GetFeatureTable(Int64 offset, TavDictionaryPtr encDictionary)
{
  if (m_dictionary.isNull()) throw TavException("Dictionary has not been loaded");
  return buildFeatureTable<TavFeatureDefinitionTable>(offset, TavBlockId_FeatureTable, TavBlockId_FeatureValues,
                                                      encDictionary);
}

// The plain table class over the ENC blocks, as the chart file expects of it.
TavFeatureTablePtr TavFileSourceFile::GetEncFeatureTable(Int64 offset, TavDictionaryPtr encDictionary)
{
  if (encDictionary.isNull()) throw TavException("Dictionary has not been loaded");
  try {
    return buildFeatureTable<TavFeatureDefinitionTable>(offset, TavBlockId_EncFeatureTable,
                                                        TavBlockId_EncFeatureValues, encDictionary);
  } catch (const TavException& e) {
    qCWarning(TavLib::tavLog) << "tav: no ENC feature table in" << m_fileName << ":" << e.what();
    return {};
  }
}

QSharedPointer<TavLib::TavTideStationReader> TavFileSourceFile::GetTideStationReader(Int64 offset)
{
  if (m_psourceHeader.isNull() || m_psourceHeader->Version < 8) return {};
  const QSharedPointer<TavTideStationReader> reader = TavTideStationReader::Create();
  GetBlocks(offset, reader);
  return reader;
}

QSharedPointer<TavLib::TavMoonPhasePredictor> TavFileSourceFile::GetMoonPhases(Int64 offset)
{
  if (m_psourceHeader.isNull() || m_psourceHeader->Version < 8) return {};
  const QSharedPointer<TavMoonPhasePredictor> predictor = TavMoonPhasePredictor::Create();
  GetBlocks(offset, predictor);
  return predictor;
}

TavEncMarinerSettingsPtr TavFileSourceFile::GetTavEncMarinerSettings(TavBlockPtr block)
{
  return TavEncMarinerSettingsPtr(new TavEncMarinerSettings(block));
}

TavEnumCollectionPtr TavFileSourceFile::GetTavEnumCollection(TavBlockPtr block, TavDictionaryPtr dictionary)
{
  return TavEnumCollectionPtr(new TavEnumCollection(block, dictionary));
}

QString TavFileSourceFile::PartNumber()
{
  return QString("%1-%2").arg(PartNumberMajor(), 6, 10, QChar(' ')).arg(PartNumberMinor());
}

Int64 TavFileSourceFile::ChartDataSize()
{
  const Int64 count = std::clamp<Int64>(m_fileHeader.FileSegmentCount, 0, TavSegment::MaxSegments);
  Int64 total = 0;
  for (int i = 0; i < count; ++i) {
    const QFileInfo info(TavSegment::FileName(m_fileName, i));
    if (info.isFile()) total += info.size();
  }
  return total;
}

}  // namespace TavLib
