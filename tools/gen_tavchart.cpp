// The test-chart writer: layout, chains, payload encoding, segment files and the manifest.
#include "gen_tavchart.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace GenTavChart {

namespace {

// Also the logical offset of the first block and the smallest segment size Build accepts. Since no
// block can start below it, offset 0 is free to mean "no block" in the chain fields.
const int HEADER_BYTES = 272;
const int64_t FORMAT_ID = 0x004272656E6D6172;
// The order is shared: entry f here belongs to chainHeads[f] and to names[f] in Manifest, so a new
// field goes into both lists at the same place. A field that ChainField returns but this list
// lacks would never be linked.
const int CHAIN_FIELDS[] = {88, 96, 104, 112, 120, 192, 200, 208, 216, 232};

// Overwrites bytes in place, so `b` must already reach at + n. The low byte goes first: 0x1234
// with n = 2 is stored as 34 12. n may be at most 8, since a shift by 64 bits is undefined.
void PutLE(Bytes& b, size_t at, uint64_t v, int n)
{
  for (int i = 0; i < n; ++i) b[at + i] = char(v >> (8 * i));
}

void AppendLE(Bytes& b, uint64_t v, int n)
{
  b.resize(b.size() + n);
  PutLE(b, b.size() - n, v, n);
}

const unsigned char* U(const Bytes& b) { return reinterpret_cast<const unsigned char*>(b.data()); }

// Shared by both cipher modes. On success `out` is cut to the exact ciphertext length; on failure
// it is emptied.
bool Encrypt(const char* cipherName, const OSSL_PARAM* params, const Bytes& clear, const Bytes& key, const Bytes& iv,
             Bytes& out)
{
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, cipherName, nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // CBC padding adds 1 to 16 bytes, so 32 spare bytes cover it; the surplus is trimmed below.
  out.assign(clear.size() + 32, '\0');
  int n = 0, last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // The order matters: the && chain stops before a null cipher or context is used. The length
  // tests come before the init call because OpenSSL takes the key and IV as bare pointers and
  // reads 32 and 16 bytes from them.
  const bool ok = cipher && ctx && key.size() == 32 && iv.size() == 16 &&
                  EVP_EncryptInit_ex2(ctx, cipher, U(key), U(iv), params) > 0 &&
                  EVP_EncryptUpdate(ctx, o, &n, U(clear), int(clear.size())) > 0 &&
                  EVP_EncryptFinal_ex(ctx, o + n, &last) > 0;
  // Reached on success and failure alike; both free functions accept null.
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  out.resize(ok ? n + last : 0);
  return ok;
}

// Its length must equal the headerSize Encode computes, because Place lays blocks out with that
// number and Build overwrites exactly that many bytes. Flag 4 drops the next-block offset and flag
// 32 adds the uuid.
Bytes BlockHeader(const Block& b)
{
  Bytes h;
  AppendLE(h, b.id, 2);
  AppendLE(h, b.flags, 1);
  AppendLE(h, b.revision, 1);
  // The stored length sits at byte 4 of the header, where Build's dataSize mutation patches it.
  AppendLE(h, b.stored.size(), 4);
  if (!(b.flags & 4)) AppendLE(h, uint64_t(b.nextBlockOffset), 8);
  if (b.flags & 32) h.append(reinterpret_cast<const char*>(b.uuid.data()), 16);
  return h;
}

// Compresses before encrypting, as ciphertext hardly compresses. Flag 1 compresses, flag 8
// encrypts, and flag 16 picks ciphertext stealing but has no effect without flag 8.
bool Encode(const Chart& chart, Block& b, std::string& error)
{
  Bytes data = (b.flags & 1) ? Compress(b.payload) : b.payload;
  if (b.flags & 8) {
    const Bytes iv = b.path == ReadPath::Whole ? chart.iv : Bytes(16, '\0');
    const bool cts = b.flags & 16;
    // Tests the length after compression, which is what the cipher gets. Empty data passes, as
    // EncryptCts returns it empty.
    if (cts && !data.empty() && data.size() < 16) {
      error = "a ciphertext-stealing payload needs 16 bytes or more";
      return false;
    }
    data = cts ? EncryptCts(data, chart.key, iv) : EncryptCbc(data, chart.key, iv);
  }
  b.stored = data;
  // Flags 56 (8 + 16 + 32) give 8 + 8 + 16 = 32 bytes; flags 4 alone give 8.
  b.headerSize = 8 + ((b.flags & 4) ? 0 : 8) + ((b.flags & 32) ? 16 : 0);
  return true;
}

// Each block is encoded first because its offset depends on the stored sizes of those before it.
// Blocks keep their order in chart.blocks.
bool Place(Chart& chart, std::string& error)
{
  int64_t cursor = HEADER_BYTES;
  for (Block& b : chart.blocks) {
    if (!Encode(chart, b, error)) return false;
    const int64_t size = b.headerSize + int64_t(b.stored.size());
    if (size > chart.segmentSize) {
      error = "a block is larger than a segment";
      return false;
    }
    // No block crosses a segment boundary. With 1000-byte segments, a 200-byte block at cursor 900
    // moves to 1000, and the 100 bytes skipped stay zero in the image. A block that ends exactly
    // on the boundary stays where it is.
    if (cursor % chart.segmentSize + size > chart.segmentSize) cursor += chart.segmentSize - cursor % chart.segmentSize;
    b.offset = cursor;
    cursor += size;
  }
  chart.logicalSize = cursor;
  return true;
}

// Needs the offsets from Place. Makes one pass over the blocks per chain, so chain order is the
// order in chart.blocks.
void Link(Chart& chart)
{
  chart.chainHeads.assign(std::size(CHAIN_FIELDS), 0);
  for (size_t f = 0; f < std::size(CHAIN_FIELDS); ++f) {
    Block* previous = nullptr;
    for (Block& b : chart.blocks) {
      // chainId lets a block join a chain its own id would not give it: id 1152 has no field, but
      // chainId 1024 puts it in the chain at 120.
      if (ChainField(b.chainId ? b.chainId : b.id) != CHAIN_FIELDS[f]) continue;
      // Set even for a predecessor with flag 4, whose stored header has no room for it; the value
      // then shows only in the manifest.
      if (previous) previous->nextBlockOffset = b.offset;
      else chart.chainHeads[f] = b.offset;
      previous = &b;
    }
  }
}

// One forward pass is enough because Link points each block at a later one in the list. Returns
// null if no block starts at `head`.
Block* ChainTail(Chart& chart, int64_t head)
{
  Block* tail = nullptr;
  for (Block& b : chart.blocks)
    if (b.offset == head || (tail && tail->nextBlockOffset == b.offset)) tail = &b;
  return tail;
}

// Takes the first chain, in CHAIN_FIELDS order, that has blocks and whose tail stores a next
// offset; a tail with flag 4 could not carry the loop. A chain of one block ends up pointing at
// itself.
void ApplyCycle(Chart& chart)
{
  for (int64_t head : chart.chainHeads) {
    Block* tail = head ? ChainTail(chart, head) : nullptr;
    if (tail && !(tail->flags & 4)) {
      tail->nextBlockOffset = head;
      return;
    }
  }
}

// Reads the segment count and chain heads, so Build calls it after Place and Link. Bytes not set
// here, such as 72 to 79, stay zero.
Bytes FileHeader(const Chart& c)
{
  const Mutations& m = c.mutations;
  Bytes h(HEADER_BYTES, '\0');
  // The XOR changes the top byte from 00 to 01, which in little-endian order is the byte at offset
  // 7; the other seven stay valid.
  PutLE(h, 0, m.wrongFormatId ? FORMAT_ID ^ 0x0100000000000000 : FORMAT_ID, 8);
  PutLE(h, 8, m.storedHeaderSize.value_or(HEADER_BYTES), 8);
  PutLE(h, 16, c.blockHeaderSize, 8);
  PutLE(h, 24, m.storedSegmentSize.value_or(c.segmentSize), 8);
  PutLE(h, 32, c.segmentCount, 8);
  h.replace(40, 16, reinterpret_cast<const char*>(c.uuid.data()), 16);
  PutLE(h, 56, c.version, 8);
  PutLE(h, 64, c.minimumVersion, 8);
  PutLE(h, 80, c.tileSize, 8);
  for (size_t f = 0; f < std::size(CHAIN_FIELDS); ++f) PutLE(h, CHAIN_FIELDS[f], c.chainHeads[f], 8);
  const Metadata& d = c.metadata;
  PutLE(h, 128, uint32_t(d.softwareVersionMajor), 4);  // software version 3.1.7.2 unless told
  PutLE(h, 132, uint32_t(d.softwareVersionMinor), 4);
  PutLE(h, 136, 7, 4);
  PutLE(h, 140, 2, 4);
  PutLE(h, 144, d.buildNumberIndex, 4);
  PutLE(h, 148, d.engineeringRevIndex, 4);
  PutLE(h, 152, d.partNumberTextIndex, 4);
  PutLE(h, 156, d.buildNumber, 4);
  PutLE(h, 160, d.partNumberMinor, 4);
  PutLE(h, 164, d.partNumberMajor, 4);
  PutLE(h, 240, c.productFamily, 4);
  PutLE(h, 248, uint64_t(d.creationTime), 8);
  PutLE(h, 256, uint64_t(d.modificationTime), 8);
  PutLE(h, 264, d.chartNameIndex, 4);
  PutLE(h, 268, d.partNameIndex, 4);
  return h;
}

QString Hex(const Bytes& b) { return QString::fromLatin1(QByteArray(b.data(), qsizetype(b.size())).toHex()); }

Bytes Sha256(const Bytes& b)
{
  Bytes digest(32, '\0');
  unsigned int n = 0;
  EVP_Digest(b.data(), b.size(), reinterpret_cast<unsigned char*>(digest.data()), &n, EVP_sha256(), nullptr);
  return digest;
}

}  // namespace

// Ranges include both ends and leave gaps: 516 falls between 512..515 and 517..518, so it yields 0
// and such a block is stored without being linked.
int ChainField(uint16_t id)
{
  struct Range {
    uint16_t first, last;
    int field;
  };
  static const Range ranges[] = {{3, 3, 112},       {2048, 2048, 112}, {4, 4, 88},        {6, 6, 88},
                                 {512, 515, 104},   {517, 518, 104},   {528, 530, 104},   {752, 754, 104},
                                 {768, 781, 96},    {784, 793, 96},    {800, 800, 96},    {1024, 1031, 120},
                                 {1279, 1279, 120}, {1536, 1536, 192}, {1792, 1793, 200}, {2304, 2307, 216},
                                 {2816, 2816, 232}, {65025, 65025, 208}};
  for (const Range& r : ranges)
    if (id >= r.first && id <= r.last) return r.field;
  return 0;
}

// 26 gives "t1a", 255 "tff", 256 "tx0", 271 "txf", 272 "tx10" and 511 "txff". Two hex digits end
// there, which matches Build's limit of 512 segments.
std::string SegmentKey(int n)
{
  static const char* hex = "0123456789abcdef";
  if (n < 256) return std::string("t") + hex[n / 16] + hex[n % 16];
  const int m = n - 256;
  return m < 16 ? std::string("tx") + hex[m] : std::string("tx") + hex[m / 16] + hex[m % 16];
}

std::string SegmentFileName(const std::string& chartPath, int n)
{
  if (n == 0) return chartPath;
  const size_t dot = chartPath.rfind('.'), slash = chartPath.rfind('/');
  // A dot counts as a suffix only after the last slash: "a.b/chart" becomes "a.b/chart.t01", while
  // "a/chart.img" becomes "a/chart.t01".
  const bool suffix = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return suffix ? chartPath.substr(0, dot + 1) + SegmentKey(n) : chartPath + "." + SegmentKey(n);
}

Bytes Compress(const Bytes& clear)
{
  // `n` goes in as the worst-case size and comes back from compress2 as the real one, which then
  // sets the final length.
  uLongf n = compressBound(uLong(clear.size()));
  Bytes out(4 + n, '\0');
  // Big-endian, unlike the numbers PutLE writes: a 21-byte input starts with 00 00 00 15.
  for (int i = 0; i < 4; ++i) out[i] = char(uint32_t(clear.size()) >> (24 - 8 * i));
  compress2(reinterpret_cast<Bytef*>(&out[4]), &n, U(clear), uLong(clear.size()), Z_DEFAULT_COMPRESSION);
  out.resize(4 + n);
  return out;
}

// Padding is added even to whole blocks: 21 bytes become 32, 16 become 32, and empty input becomes
// 16.
Bytes EncryptCbc(const Bytes& clear, const Bytes& key, const Bytes& iv)
{
  Bytes out;
  Encrypt("AES-256-CBC", nullptr, clear, key, iv, out);
  return out;
}

// Keeps the length: 21 bytes in, 21 out. Empty input returns early, since the mode needs at least
// one full block.
Bytes EncryptCts(const Bytes& clear, const Bytes& key, const Bytes& iv)
{
  if (clear.empty()) return Bytes();
  // The parameter holds a pointer to this array, not a copy, so both must live until Encrypt
  // returns.
  char mode[] = "CS2";
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_CIPHER_PARAM_CTS_MODE, mode, 0),
                               OSSL_PARAM_construct_end()};
  Bytes out;
  Encrypt("AES-256-CBC-CTS", params, clear, key, iv, out);
  return out;
}

// The steps depend on each other: Place sets sizes and offsets, Link turns offsets into chains,
// ApplyCycle bends a finished chain, and FileHeader records the result.
bool Build(Chart& chart, Bytes& image, std::string& error)
{
  if (chart.segmentSize < HEADER_BYTES) {
    error = "the segment size must hold the 272-byte header";
    return false;
  }
  if (!Place(chart, error)) return false;
  // Rounds up: 1001 bytes in 1000-byte segments make 2.
  chart.segmentCount = int((chart.logicalSize + chart.segmentSize - 1) / chart.segmentSize);
  if (chart.segmentCount > 512) {
    error = "a chart has at most 512 segments";
    return false;
  }
  Link(chart);
  if (chart.mutations.chainCycle) ApplyCycle(chart);
  image.assign(size_t(chart.logicalSize), '\0');
  image.replace(0, HEADER_BYTES, FileHeader(chart));
  for (const Block& b : chart.blocks) image.replace(size_t(b.offset), b.headerSize + b.stored.size(), BlockHeader(b) + b.stored);
  // Only the stored number changes; the block's bytes and later offsets stay as laid out. An index
  // outside the block list is ignored.
  if (const auto& d = chart.mutations.dataSize; d && d->first >= 0 && size_t(d->first) < chart.blocks.size())
    PutLE(image, size_t(chart.blocks[d->first].offset) + 4, uint32_t(d->second), 4);
  // Last, because the writes above need the full image. The header keeps the segment count and
  // offsets of the uncut chart.
  if (const auto& t = chart.mutations.truncateAt; t && *t >= 0 && *t < int64_t(image.size())) image.resize(size_t(*t));
  return true;
}

bool Write(Chart& chart, const std::string& chartPath, const std::string& manifestPath, std::string& error)
{
  Bytes image;
  if (!Build(chart, image, error)) return false;
  // Counted from the image, so a truncated chart may have fewer files than its header states. A
  // chart cut to 0 bytes still gets an empty first file.
  const int files = std::max<int64_t>(1, (int64_t(image.size()) + chart.segmentSize - 1) / chart.segmentSize);
  for (int s = 0; s < files; ++s) {
    QFile f(QString::fromStdString(SegmentFileName(chartPath, s)));
    const size_t from = size_t(s * chart.segmentSize);
    // The last file is short: 2300 bytes in 1000-byte segments give 1000, 1000 and 300. The inner
    // min keeps the unsigned subtraction from wrapping.
    const size_t n = std::min<size_t>(size_t(chart.segmentSize), image.size() - std::min(from, image.size()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(image.data() + from, qint64(n)) != qint64(n)) {
      error = "cannot write " + f.fileName().toStdString();
      return false;
    }
  }
  if (manifestPath.empty()) return true;
  QFile m(QString::fromStdString(manifestPath));
  if (!m.open(QIODevice::WriteOnly | QIODevice::Truncate) || m.write(QByteArray::fromStdString(Manifest(chart, chartPath))) < 0) {
    error = "cannot write " + manifestPath;
    return false;
  }
  return true;
}

// Call after Build, which fills the offsets, sizes and chain heads. Block entries describe the
// layout before truncation and the dataSize patch; those appear under "mutations". The hash and
// payloadSize cover the clear payload, so they can be compared with decoded data.
std::string Manifest(const Chart& c, const std::string& chartPath)
{
  QJsonArray blocks;
  for (const Block& b : c.blocks) {
    const int segment = int(b.offset / c.segmentSize);
    blocks.append(QJsonObject{{"id", b.id},
                              {"flags", b.flags},
                              {"revision", b.revision},
                              {"offset", qint64(b.offset)},
                              {"segmentFile", QString::fromStdString(SegmentFileName(chartPath, segment))},
                              {"position", qint64(b.offset % c.segmentSize)},
                              {"headerSize", b.headerSize},
                              {"dataSize", qint64(b.stored.size())},
                              {"nextBlockOffset", qint64(b.nextBlockOffset)},
                              {"payloadSize", qint64(b.payload.size())},
                              {"payloadSha256", Hex(Sha256(b.payload))},
                              {"readPath", b.path == ReadPath::Whole ? "whole" : "stream"}});
  }
  QJsonObject chains;
  // Same order as CHAIN_FIELDS.
  static const char* names[] = {"tile", "presentation", "feature", "dictionary", "info",
                                "downloadState", "embeddedFiles", "reservedSegments", "tidesAndCurrents", "metadata"};
  for (size_t f = 0; f < c.chainHeads.size(); ++f) chains[names[f]] = qint64(c.chainHeads[f]);
  const Mutations& m = c.mutations;
  QJsonObject mutations{{"wrongFormatId", m.wrongFormatId}, {"chainCycle", m.chainCycle}};
  if (m.truncateAt) mutations["truncateAt"] = qint64(*m.truncateAt);
  if (m.dataSize) mutations["dataSize"] = QJsonObject{{"block", m.dataSize->first}, {"value", m.dataSize->second}};
  if (m.storedSegmentSize) mutations["fileSegmentSize"] = qint64(*m.storedSegmentSize);
  if (m.storedHeaderSize) mutations["headerSize"] = qint64(*m.storedHeaderSize);
  const QJsonObject root{{"chart", QString::fromStdString(chartPath)},
                         {"segmentSize", qint64(c.segmentSize)},
                         {"segmentCount", c.segmentCount},
                         {"logicalSize", qint64(c.logicalSize)},
                         {"version", qint64(c.version)},
                         {"minimumVersion", qint64(c.minimumVersion)},
                         {"chains", chains},
                         {"blocks", blocks},
                         {"mutations", mutations}};
  return QJsonDocument(root).toJson().toStdString();
}

Bytes DictionaryPayload(const Dictionary& d)
{
  Bytes b(reinterpret_cast<const char*>(d.uuid.data()), 16);
  AppendLE(b, uint32_t(d.count.value_or(int32_t(d.entries.size()))), 4);
  AppendLE(b, d.flags, 2);
  AppendLE(b, d.language, 2);
  AppendLE(b, 0, 8);
  std::vector<int32_t> offsets = d.offsets;
  // Offsets count from the first entry, and the extra one marks the end of the last. Entries of 7,
  // 0 and 5 bytes give 0, 7, 7, 12, so an empty entry shows as two equal offsets. A caller's own
  // offsets are stored unchecked.
  if (offsets.empty()) {
    int32_t at = 0;
    offsets.push_back(0);
    for (const Bytes& e : d.entries) offsets.push_back(at += int32_t(e.size()));
  }
  for (int32_t o : offsets) AppendLE(b, uint32_t(o), 4);
  for (const Bytes& e : d.entries) b += e;
  return b;
}

Chart SampleChart()
{
  Chart chart;
  Bytes text;
  for (int i = 0; i < 400; ++i) text += "depth " + std::to_string(i % 37) + " m; ";
  const Bytes shortText = "buoy, light, sounding";
  struct Sample {
    uint16_t id;
    uint8_t flags;
    ReadPath path;
    const Bytes* payload;
  };
  // Flags 16 without 8 are stored in the clear, and 25 is compressed and then encrypted with
  // stealing. The 21-byte short text is long enough for stealing uncompressed.
  const Sample samples[] = {
      {1024, 0, ReadPath::Whole, &shortText},  {1025, 1, ReadPath::Whole, &text},
      {1026, 8, ReadPath::Whole, &shortText},  {1027, 9, ReadPath::Whole, &text},
      {1028, 16, ReadPath::Whole, &shortText}, {1029, 24, ReadPath::Whole, &shortText},
      {1030, 25, ReadPath::Whole, &text},      {1031, 32, ReadPath::Whole, &shortText},
      {1024 + 128, 0, ReadPath::Whole, &shortText}, {3, 56, ReadPath::Stream, &text},
      {3, 40, ReadPath::Stream, &text},        {6, 24, ReadPath::Stream, &text},
      {516, 4, ReadPath::Whole, &shortText},   {2305, 36, ReadPath::Whole, &shortText},
  };
  for (const Sample& s : samples) {
    Block b;
    b.id = s.id;
    b.flags = s.flags;
    b.path = s.path;
    b.payload = *s.payload;
    // The last byte is the block's index, so each uuid differs.
    b.uuid = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe, 1, 2, 3, 4, 5, 6, 7, uint8_t(chart.blocks.size())};
    if (s.id == 1024 + 128) b.chainId = 1024;  // a disabled block stays in its chain
    if (s.id == 3) {
      Dictionary d;
      // The two dictionaries sit at indexes 9 and 10, which gives them languages 1 and 0.
      d.language = uint16_t(chart.blocks.size() % 2);
      // The zero byte is added as a separate string because a literal converted to a string ends
      // at its first zero. The other entries cover empty text, 3-byte and 4-byte UTF-8 characters
      // and a long text.
      d.entries = {"abc" + Bytes(1, '\0') + "def", "", "Tiefe", "\xe2\x82\xac", "\xf0\x9d\x84\x9e", text};
      b.payload = DictionaryPayload(d);
    }
    chart.blocks.push_back(b);
  }
  return chart;
}

// Fills a full 64-byte record first and resizes it last, so the field writes stay in bounds for
// any `size`.
Bytes TideStationRecord(int32_t size, uint32_t nameIndex, double latitude)
{
  Bytes r(64, '\0');
  PutLE(r, 0, uint32_t(size), 4);
  PutLE(r, 8, nameIndex, 4);
  uint64_t bits;
  std::memcpy(&bits, &latitude, 8);
  PutLE(r, 16, bits, 8);
  // Six indexes, at 36, 40 and so on up to 56.
  for (size_t at = 36; at < 60; at += 4) PutLE(r, at, 0xFFFFFFFF, 4);
  // A negative size also ends as 4 bytes: -1 leaves just FF FF FF FF.
  r.resize(size_t(std::max(size, 4)), '\0');
  return r;
}

}  // namespace GenTavChart
