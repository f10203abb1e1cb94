// Writer of test charts for the chart engine: a chart header, blocks in chains, payloads
// compressed (32-bit big-endian length + zlib) and encrypted with AES-256 in padded CBC or in
// CBC with ciphertext stealing (CS2), cut into segment files, and a JSON manifest of what was
// written. Built on zlib and OpenSSL alone, apart from the engine it tests; mutations make the
// malformed charts of bad-input tests and fuzz seeds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace GenTavChart {

using Bytes = std::string;

enum class ReadPath {
  Whole,   // read as one block: encrypted from the key's IV
  Stream,  // read through a decrypting stream: encrypted from a zero IV
};

struct Block {
  uint16_t id = 0;
  uint8_t flags = 0;
  uint8_t revision = 0;
  Bytes payload;  // the clear payload, before compression and encryption
  ReadPath path = ReadPath::Whole;
  std::array<uint8_t, 16> uuid{};
  uint16_t chainId = 0;  // the chain the block is linked into; 0: its own id's chain

  // Filled in by Write.
  int64_t offset = 0;
  int headerSize = 0;
  Bytes stored;  // the payload as stored
  int64_t nextBlockOffset = 0;
};

struct Mutations {
  std::optional<int64_t> truncateAt;  // the logical file ends here
  bool wrongFormatId = false;
  bool chainCycle = false;  // the last block of the first chain points back at its head
  std::optional<std::pair<int, int32_t>> dataSize;  // block index, stored DataSize
  std::optional<int64_t> storedSegmentSize;  // FileSegmentSize as stored (layout keeps the real one)
  std::optional<int64_t> storedHeaderSize;
};

// The header's metadata: dictionary indexes of its texts and the part number.
struct Metadata {
  uint32_t buildNumberIndex = 0;
  uint32_t engineeringRevIndex = 0;
  uint32_t partNumberTextIndex = 5;
  uint32_t chartNameIndex = 1;
  uint32_t partNameIndex = 2;
  uint32_t partNumberMajor = 1234;
  uint32_t partNumberMinor = 5;
  uint32_t buildNumber = 12000;
  int64_t creationTime = 0;
  int64_t modificationTime = 0;
  int32_t softwareVersionMajor = 3;
  int32_t softwareVersionMinor = 1;
};

struct Chart {
  int64_t segmentSize = 16ll << 20;
  Bytes key = Bytes(32, '\x4b');
  Bytes iv = Bytes(16, '\x17');
  int64_t version = 8;
  int64_t minimumVersion = 12;
  int64_t blockHeaderSize = 32;
  std::array<uint8_t, 16> uuid{};
  uint32_t productFamily = 0x00010001;
  int64_t tileSize = 256;
  std::vector<Block> blocks;
  Mutations mutations;
  Metadata metadata;

  // Filled in by Write.
  std::vector<int64_t> chainHeads;  // by header field offset (88, 96, ...), 0 when empty
  int64_t logicalSize = 0;
  int segmentCount = 0;
};

// The header byte offset of the chain field for a block id, or 0 for an id without a chain.
int ChainField(uint16_t id);
// Segment key and file name (segment 0 is the chart path itself).
std::string SegmentKey(int segment);
std::string SegmentFileName(const std::string& chartPath, int segment);

Bytes Compress(const Bytes& clear);
Bytes EncryptCbc(const Bytes& clear, const Bytes& key, const Bytes& iv);  // PKCS#7 padding
Bytes EncryptCts(const Bytes& clear, const Bytes& key, const Bytes& iv);  // CS2, 0 or >= 16 bytes

// Lays the chart out and returns its logical byte image, mutations applied; false with a
// reason when a block does not fit a segment or cannot be encrypted.
bool Build(Chart& chart, Bytes& image, std::string& error);
// Builds and writes the segment files, and the manifest when manifestPath is not empty.
bool Write(Chart& chart, const std::string& chartPath, const std::string& manifestPath, std::string& error);
std::string Manifest(const Chart& chart, const std::string& chartPath);

// A dictionary block's payload: the 32-byte header, Count + 1 offsets, then the entries.
struct Dictionary {
  std::array<uint8_t, 16> uuid{};
  uint16_t flags = 1;  // UTF-8
  uint16_t language = 1;
  std::vector<Bytes> entries;
  std::optional<int32_t> count;  // stored instead of the number of entries
  std::vector<int32_t> offsets;  // stored instead of the computed offset table
};
Bytes DictionaryPayload(const Dictionary& dictionary);

// A tide station record as a tide station block holds it: the stored size (its first field),
// the name index at 8, the latitude at 16 and every series index 0xFFFFFFFF, then cut or
// zero-padded to `size` bytes (a size below 4 still stores its whole size field).
Bytes TideStationRecord(int32_t size, uint32_t nameIndex, double latitude);

// A chart with a block of every flag combination and every read path, as the tool writes it.
Chart SampleChart();

// Little-endian bytes of a number, and the bit images of floats.
Bytes LE(uint64_t value, int bytes);
Bytes Single(float value);
Bytes Double(double value);

// One attribute of a feature definition (8 bytes: name index, flags, value size, processing
// flags) with its value as the feature's value stream holds it.
struct Attribute {
  uint32_t nameIndex = 0;
  uint16_t flags = 0;
  uint8_t processingFlags = 0;
  Bytes value;
};
Bytes AttributeDefinition(const Attribute& attribute);
// An attribute of every value kind and list kind (engine's own and ENC), dictionary indexes
// pointing into SourceDictionary.
std::vector<Attribute> SampleAttributes();

// An ENC attribute enumerations block's payload: the 12-byte collection header, one 16-byte
// header per position (the position is the S-57 attribute code), then the code tables.
struct Enumeration {
  uint32_t nameIndex = 0xFFFFFFFF;
  uint32_t descriptionIndex = 0xFFFFFFFF;
  std::vector<uint32_t> textIndexes;  // by code; 0xFFFFFFFF: no text
  std::optional<int32_t> count;       // stored instead of the number of codes
  std::optional<int32_t> offset;      // stored instead of the table's offset
};
Bytes EnumerationsPayload(const std::vector<std::pair<int, Enumeration>>& byCode, int positions);

// A colour table's payload: the name index, then each 0xAARRGGBB colour as blue, green, red, alpha.
Bytes ColorTablePayload(int32_t nameIndex, const std::vector<uint32_t>& argb);

// An area-definitions payload: header size 8, the definition size, then the definitions,
// each zero-padded (or cut) to the definition size.
struct AreaDefinition {
  int32_t textIndex = -1;
  int32_t colorIndex = -1;
  int32_t displayNameIndex = -1;
};
Bytes AreaDefinitionsPayload(const std::vector<AreaDefinition>& definitions, int32_t definitionSize);

// Feature blocks: a feature table of (vector source index, attribute offset) pairs, the
// attribute values, and one feature definition (72-byte header and its attribute records).
Bytes FeatureTablePayload(const std::vector<std::pair<uint32_t, uint32_t>>& features);
Bytes FeatureDefinitionPayload(uint32_t nameIndex, int32_t featureType, const std::vector<Attribute>& attributes);

// A feature definition record in full: the header (every field, stored to `headerSize` bytes,
// zero-padded past 80), its attribute records and its S-52 instruction records.
struct S52Instruction {
  uint8_t command = 0;
  uint32_t instructionIndex = 0;
};
struct FeatureDefinition {
  uint16_t headerSize = 72;
  uint32_t nameIndex = 0;
  uint32_t attributionIndex = 0;
  float priority = 0.0f;
  int32_t featureType = 0;
  int32_t pointDefinitionIndex = 0;
  int32_t lineDefinitionIndex = 0;
  int32_t areaDefinitionIndex = 0;
  int8_t minLevel = -1;
  int8_t maxLevel = -1;
  uint8_t queryFlags = 0;
  uint32_t categories = 0;
  int32_t featureNameIndex = -1;
  float zOrder = 0.0f;
  int32_t hazardPointDefinitionIndex = -1;
  int32_t hazardLineDefinitionIndex = -1;
  int32_t hazardAreaDefinitionIndex = -1;
  uint8_t renderFlags = 0;
  uint8_t definitionFlags = 0;
  uint16_t sourceId = 0;
  uint32_t findNearestCategories = 0;
  uint32_t dataCreditIndex = 0xFFFFFFFF;
  std::vector<Attribute> attributes;
  std::vector<S52Instruction> s52;
  std::optional<uint16_t> storedAttributesSize;  // stored instead of 8 per attribute
  std::optional<uint8_t> storedS52Count;         // stored instead of the number of instructions
};
Bytes FeatureDefinitionRecord(const FeatureDefinition& definition);
// The values of one feature, back to back in the attributes' order.
Bytes FeatureValues(const std::vector<Attribute>& attributes);
// Definitions blocks of sample classes with every attribute kind, header sizes 36, 48, 72 and
// 80 and S-52 instructions: the plain block (0x203) and the ENC block (0x210).
std::vector<FeatureDefinition> SampleFeatureDefinitions(bool enc);
Bytes FeatureDefinitionsPayload(const std::vector<FeatureDefinition>& definitions);

// The texts SourceChart's dictionaries hold (language 0, and language 1 with the metadata).
Dictionary SourceDictionary(uint16_t language);
// A chart as a file source reads it: two dictionaries, metadata texts, colour tables, area
// definitions, ENC enumerations, plain and ENC feature blocks, tide stations and moon phases.
Chart SourceChart();
// The engine settings file "tav.ini" of a chart directory.
Bytes TavIni();
bool WriteTavIni(const std::string& directory, std::string& error);

// Quad trees. A node is a 20-byte header (four child positions relative to the root node, the
// key count) and 8-byte keys (layer id in bits 48..63, tile block offset in bits 0..47).
struct QuadNode {
  std::array<int, 4> children{-1, -1, -1, -1};          // indexes into the node list; -1: none
  std::array<std::optional<int32_t>, 4> storedChildren;  // stored instead of the computed position
  std::vector<std::pair<uint16_t, int64_t>> keys;        // layer id, tile block offset
};
// The payload of a quad-tree block; nodes[0] is the root.
Bytes QuadTreePayload(const std::vector<QuadNode>& nodes);
// The tile offset a grid tree gives a tile: level, row and column packed into 48 bits.
int64_t GridTileOffset(int x, int y, int level, uint16_t layer);
// A tree with a node for the root and for every tile down to `depth` that `covers` accepts
// (a tile whose parent is refused is not visited), each with a key for every layer.
using TileCover = bool (*)(int x, int y, int level);
std::vector<QuadNode> QuadTreeGrid(int depth, const std::vector<uint16_t>& layers, TileCover covers = nullptr);

// Layer blocks: records of a 60-byte layer header (its stored size first), each followed by
// `coverage` when coverageSize is above 0.
struct Layer {
  uint32_t idIndex = 0;
  uint32_t versionIndex = 0xFFFFFFFF;
  uint32_t nameIndex = 0;
  uint32_t descriptionIndex = 0xFFFFFFFF;
  uint8_t type = 1;  // 1 vector, 2 raster, 3 ENC
  float zOrder = 0.0f;
  int32_t coverageSize = 0;
  Bytes coverage;
  uint16_t headerSize = 60;
};
Bytes LayerInfoPayload(const std::vector<Layer>& layers);
struct ZOrderEntry {
  uint32_t nameIndex = 0;
  uint32_t descriptionIndex = 0;
  float zOrder = 0.0f;
  int32_t id = 0;
};
// The z-order table: header (header size, entry size, count as stored), then each entry cut or
// zero-padded to the entry size.
Bytes LayerZOrdersPayload(uint16_t headerSize, uint16_t entrySize, uint16_t count, const std::vector<ZOrderEntry>& entries);

// A tiled chart: a dictionary, a quad tree over a tile grid and, when layers are given, the
// information chain with the layer dictionary, the layer block and a z-order table.
struct TiledOptions {
  int depth = 3;
  TileCover covers = nullptr;
  std::vector<Layer> layers;          // empty: no information chain
  std::vector<Bytes> layerTexts;      // the layer dictionary's entries
  bool basemap = false;               // the base-map identifier and the internal base-map family
  bool encryptedTree = false;         // the tree read through a decrypting stream
  std::string engineeringRev = "rev A";
  int32_t softwareVersionMinor = 1;
};
Chart TiledChart(const TiledOptions& options);
// Tile-index trees. A tile-index block's payload: four Int64 child offsets (quadrants 0 .. 3, the
// child blocks' file offsets; 0 or negative: none), then 16-byte tile pointers (layer Int32,
// flags UInt32, tile block offset Int64).
struct TilePointer {
  int32_t layer = 0;
  uint32_t flags = 0;
  int64_t offset = 0;
};
Bytes TileIndexPayload(const std::array<int64_t, 4>& children, const std::vector<TilePointer>& pointers);
struct IndexNode {
  std::array<int, 4> children{-1, -1, -1, -1};           // indexes into the node list; -1: none
  std::array<std::optional<int64_t>, 4> storedChildren;  // stored instead of the child's offset
  std::vector<TilePointer> pointers;
};
// A node for the root and every tile down to `depth` that `covers` accepts, each with a pointer
// for every layer at GridTileOffset.
std::vector<IndexNode> TileIndexGrid(int depth, const std::vector<int32_t>& layers, TileCover covers = nullptr);
// A tiled chart whose tile chain holds one tile-index block per node, the root (nodes[0]) first,
// in place of the quad tree; child offsets are filled in from the chart's layout.
Chart TileIndexChart(const std::vector<IndexNode>& nodes, const TiledOptions& options = {});
// A stored tile map: width, height and depth (Int32 each), then the node bytes.
Bytes TileMapBytes(int32_t width, int32_t height, int32_t depth, const Bytes& nodes);

// A chart directory's worth of charts: a basemap, two charts overlapping each other over the
// basemap, and a damaged chart, by file name.
std::vector<std::pair<std::string, Chart>> ChartSet();

// Feature catalogue, categories and contours (feature tables and their cache, category
// blocks, contour intervals, a lake chart).
// A category block's payload (0x205 or 0x206): the dictionary index of each name, in bit order.
Bytes CategoriesPayload(const std::vector<uint32_t>& nameIndexes);
// A contour-intervals block (0x30D): the collection header, then each set's header and its
// bands, each record stored with the given size (cut or zero-padded).
struct ContourBand {
  int32_t minDepth = 0;  // 1/10000 m
  int32_t maxDepth = 0;
  int32_t interval = 0;
};
struct ContourIntervalSet {
  uint8_t units = 1;
  int32_t minLevel = 0;
  int32_t maxLevel = 0;
  int32_t shallowDepth = 0;
  std::vector<ContourBand> bands;
};
Bytes ContourIntervalsPayload(const std::vector<ContourIntervalSet>& sets, int32_t headerSize = 16,
                              int32_t setHeaderSize = 20, int32_t intervalSize = 12);
// A chart of the sample definitions, a feature table of `count` records (record i names
// definition i % 4 and values at i % 4 times the definition's values) and its values, the
// display categories "Ports", "Rocks", "Wrecks" and the find-nearest categories "Navaids",
// "Wrecks"; with `encrypted` the table and values blocks are encrypted and read as streams.
Chart FeatureChart(bool encrypted, int count = 16);
// The lake of the lake chart: a round lake of radius `LakeRadius` tile units about the tile's
// centre (128, 128), `depth` = 30 x (1 - r^2 / R^2) m, with a contour every 2 m from 2 to 28 m.
constexpr double LakeRadius = 100.0;
constexpr int LakeContourCount = 14;
double LakeDepth(double r);
double LakeContourRadius(double depthMeters);
// The contour of that depth as a closed polyline of `points` + 1 points in tile units.
std::vector<std::pair<double, double>> LakeContourPoints(double depthMeters, int points);
// The lake chart: features 0..13 lake contours (type 5) at 2, 4, ... 28 m, features 14..27 ENC
// depth contours (DEPCNT, VALDCO) at the same depths, and a contour-intervals block of one set
// for levels 0 to 30 with spacing 2 m from 2 m to 30 m (initial spacing 2 m).
Chart LakeChart();

}  // namespace GenTavChart
