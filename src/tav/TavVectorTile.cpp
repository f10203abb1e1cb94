// Vector tiles: loading a vector or ENC tile block (header, the six vertex encodings, spot
// soundings, feature pre-load, objects and their z-order runs), render items, drawing whole or
// run by run, and object selection.
#include "TavLogging.h"
#include "TavVectorTile.h"

#include <QDebug>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "TavAreaDefinition.h"
#include "TavAttributeBase.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFeatureCategories.h"
#include "TavFile.h"
#include "TavIconTable.h"
#include "TavLineDefinition.h"
#include "TavLineGeometry.h"
#include "TavLittleEndian.h"
#include "TavPainterStateSaver.h"
#include "TavPointDefinition.h"
#include "TavPresentation.h"
#include "TavRenderItemFactory.h"
#include "TavSoundingGeometry.h"
#include "TavTextDefinitionTable.h"
#include "TavVectorOptionsStruct.h"

namespace TavLib {

namespace {

using LE = TavLittleEndian;

// Stride of the object table. buildObjects takes the object count from the table's length divided
// by it, so a change in VectorObjectStruct's stored layout changes how many objects a tile is read
// to have.
constexpr Int64 ObjectRecordSize = VectorObjectStruct::StoredSize;
// Stride of the ring table, used by buildObjects to turn the bytes left after the table's start
// into the highest number of rings an index may name: 800 bytes give 100.
constexpr Int64 TileRingRecordSize = 8;

[[noreturn]] void outOfRange() { throw TavException("Vector tile index out of range"); }

// Objects ahead of the one at hand whose feature and geometry a pass brings into the caches: a
// cold frame's passes over thousands of features, made long before, otherwise wait on memory
// at each feature's first touch (its lock, its fields).
constexpr size_t PrefetchAhead = 4;

// Asks the processor for the object's feature, with the count the pool made beside it, and the
// first line of its geometry.
void prefetchObject(const TavVectorObject& object)
{
  // A null feature is passed over. The steps of 64 bytes start at the feature, not at a cache
  // line, so they can miss its last line: a 100-byte object lying 60 bytes into a line is asked
  // for at 60 and 124, while its last byte, at 159, is in the third line. The extra request for
  // the last byte covers that.
  if (const char* feature = reinterpret_cast<const char*>(object.feature().get())) {
    for (size_t at = 0; at < sizeof(TavFeature); at += 64) __builtin_prefetch(feature + at);
    __builtin_prefetch(feature + sizeof(TavFeature) - 1);
    PrefetchSharedCount(feature);
  }
  if (const TavGeometryInterface* geometry = object.geometry().get()) __builtin_prefetch(geometry);
}

// Bytes of one x, y pair, which the table lengths are divided by to get counts. The cases must
// match those of decodePoints: an encoding added to one only would throw in the other. A delta
// encoding takes as much room as its plain counterpart.
int bytesPerVertex(byte encoding)
{
  switch (encoding) {
    case TavVertexEncoding_U8:
    case TavVertexEncoding_Delta8:
      return 2;
    case TavVertexEncoding_U16:
    case TavVertexEncoding_Delta16:
      return 4;
    case TavVertexEncoding_U32:
    case TavVertexEncoding_Delta32:
      return 8;
    default:
      throw TavNotImplementedException("Unsupported vertex encoding");
  }
}

// A sounding record is four bytes longer than a vertex of the same encoding, so 8 bytes for U16.
// It throws for an unsupported encoding as bytesPerVertex does, which is why decodeSoundings tests
// the encoding first.
int bytesPerSounding(byte encoding) { return bytesPerVertex(encoding) + 4; }

// The top b bits copied into the empty low bits of both coordinates, when both low parts are
// empty; width w is 16 or 32. Made once per table: 0 bits or the whole width fill nothing.
template <class T>
class InsignificantFill {
 public:
  // The range test on b comes first because shifting a 32-bit value by 32 is undefined. For b = 4
  // and w = 16 the mask is 0x000F and the shift 12: 0xFFF0 becomes 0xFFFF, so a coordinate cut to
  // 12 bits still reaches the tile's far edge.
  InsignificantFill(int b, int w) : m_on(b >= 1 && b <= w - 1), m_mask(m_on ? T((T(1) << b) - 1) : T(0)), m_shift(w - b)
  {
  }
  // For four at a time: off fills nothing, as an all-zero vertex filled stays zero.
  T mask() const { return m_on ? m_mask : T(~T(0)); }
  // Goes with mask(): a shift of 0 when off makes the filled value the value itself, so
  // decodeDelta16Four needs no branch for the fill being off.
  int shift() const { return m_on ? m_shift : 0; }
  void operator()(T& x, T& y) const
  {
    // Both coordinates are tested together: with b = 4, x = 0xABC0 and y = 0x1230 become 0xABCA
    // and 0x1231, but with y = 0x1231 neither changes, not even x, whose low bits are empty.
    if (!m_on || ((x | y) & m_mask) != 0) return;
    x = T(x | (x >> m_shift));
    y = T(y | (y >> m_shift));
  }

 private:
  // Must stay declared ahead of m_mask: members are initialised in order of declaration, and the
  // mask's initialiser reads this flag.
  bool m_on;
  T m_mask;
  int m_shift;
};

// The decoded vertices of the tile being loaded, kept per thread from load to load: a large
// tile's table then takes no fresh pages from the kernel each time. A table of more than
// MaxKeptVertices is given back after its load.
constexpr size_t MaxKeptVertices = 1 << 17;

// The most points one shared block of a tile's chain points holds (256 KB); the blocks grow to it
// from a small first one, so a tile loaded with only some of its objects keeps little unused.
constexpr qsizetype MaxChainPointBlock = 1 << 14;

// About the bytes of one geometry and its shared count (a point's, the most common): the first
// block of a tile's geometry arena holds that many a selected object.
constexpr size_t GeometryBytes = 160;

// One vector for each thread, handed out by reference. Its points hold only until the next load on
// the same thread resizes and overwrites them, so nothing may keep a pointer into it past
// buildObjects.
std::vector<QPointF>& vertexScratch()
{
  thread_local std::vector<QPointF> points;
  return points;
}

#if defined(__SSE2__)
// Four vertices at a time: the running sums of their 16-bit deltas within the register, plus the
// last vertex before them, filled where both low parts are empty; the same float products as one
// vertex at a time. The tail goes one at a time.
size_t decodeDelta16Four(const byte* buffer, size_t count, QPointF* points, float scale,
                         const InsignificantFill<UInt16>& fill, UInt16& x, UInt16& y)
{
  // The last vertex so far, x in the low and y in the high half of a 32-bit lane, repeated in all
  // four lanes so that one addition carries it into the next four sums.
  __m128i last = _mm_set1_epi32(int(UInt32(x) | UInt32(y) << 16));
  const __m128 scales = _mm_set1_ps(scale);
  const __m128i zero = _mm_setzero_si128();
  const __m128i mask = _mm_set1_epi16(short(fill.mask()));
  const __m128i shift = _mm_cvtsi32_si128(fill.shift());
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    // An unaligned load, since the vertex table may start at any byte of the payload. The values
    // are little-endian in the payload and in the register alike, so no swap is needed.
    __m128i sums = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + 4 * i));
    // Two shifted additions make the running sums. From deltas d0, d1, d2, d3 this one gives d0,
    // d0+d1, d1+d2, d2+d3, and the next one adds the first two lanes to the last two, giving the
    // sums of one to four deltas. Adding in 16-bit units keeps a carry of x out of y and wraps as
    // the one-at-a-time loop does.
    sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 4));
    sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 8));
    sums = _mm_add_epi16(sums, last);
    // Taken before the fill: the next deltas count from the raw sum, and a filled value carried on
    // would shift every vertex after it.
    last = _mm_shuffle_epi32(sums, 0xFF);
    // The comparison is 32 bits wide on purpose: a lane comes out all ones only when the masked
    // low bits of both x and y are empty, the same joint test as InsignificantFill makes.
    const __m128i empty = _mm_cmpeq_epi32(_mm_and_si128(sums, mask), zero);
    const __m128i filled = _mm_or_si128(sums, _mm_srl_epi16(sums, shift));
    // Chooses lane by lane without a branch: the filled value where the low bits were empty, the
    // raw sum elsewhere.
    const __m128i v = _mm_or_si128(_mm_and_si128(empty, filled), _mm_andnot_si128(empty, sums));
    // Interleaving with zero widens each 16-bit value to 32 bits without a sign, so 65535 stays
    // 65535 in the signed conversion to float that follows.
    const __m128 low = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(v, zero)), scales);
    const __m128 high = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(v, zero)), scales);
    // Writes the points as plain doubles, two to a point in the order x, y. It depends on QPointF
    // being exactly two doubles, as it is where qreal is double.
    double* out = reinterpret_cast<double*>(points + i);
    _mm_storeu_pd(out, _mm_cvtps_pd(low));
    _mm_storeu_pd(out + 2, _mm_cvtps_pd(_mm_movehl_ps(low, low)));
    _mm_storeu_pd(out + 4, _mm_cvtps_pd(high));
    _mm_storeu_pd(out + 6, _mm_cvtps_pd(_mm_movehl_ps(high, high)));
  }
  // Hands the raw running sums back, so the caller's loop for the remaining vertices goes on from
  // the right place. With fewer than four vertices x and y come back unchanged and the result is
  // 0.
  const UInt32 sums = UInt32(_mm_cvtsi128_si32(last));
  x = UInt16(sums);
  y = UInt16(sums >> 16);
  return i;
}
#else
// Without SSE2 it decodes nothing and leaves x and y alone, so the caller's one-at-a-time loop
// takes the whole table from vertex 0.
size_t decodeDelta16Four(const byte*, size_t, QPointF*, float, const InsignificantFill<UInt16>&, UInt16&, UInt16&)
{
  return 0;
}
#endif

// Vertices of the table decoded into points; count set by the caller.
size_t vertexCount(const VectorTileHeaderStruct& header)
{
  // The count comes from the distance to the next table, worked out in 64 bits. checkTables does
  // not compare these two offsets with each other, so a reversed or empty pair ends here as no
  // vertices. A rest shorter than a vertex is dropped: 10 bytes of U16 give 2 vertices.
  const Int64 extent = Int64(header.m_textHintTableOffset) - header.m_vertexTableOffset;
  if (extent <= 0) return 0;
  return size_t(extent / bytesPerVertex(header.m_vertexEncoding));
}

constexpr Int32 DefaultLineDefinitionIndex = 6;  // the contour line of a contour without one

// Covers the plain sounding and contour types as well as the ENC ones. Their point items are made
// from the feature's depth, and they take the ordinary point definition even when hazardous.
// TavVectorObject has a method of the same name, used by PreRender, which is a separate test.
bool isEncPoint(int featureType)
{
  return featureType == TavFeatureTypes_DepthSounding || featureType == TavFeatureTypes_ENC_SOUNDG ||
         featureType == TavFeatureTypes_DepthContour || featureType == TavFeatureTypes_ENC_DEPCNT;
}

// The types whose hazard line item uses the ordinary line definition. Only two of the three,
// TarnvaleContour and ENC_DEPCNT, fall back to DefaultLineDefinitionIndex; a DepthContour without
// a definition gives no item.
bool isContourType(int featureType)
{
  return featureType == TavFeatureTypes_DepthContour || featureType == TavFeatureTypes_TarnvaleContour ||
         featureType == TavFeatureTypes_ENC_DEPCNT;
}

bool isStationType(int type)
{
  return type == TavFeatureTypes_TideStation || type == TavFeatureTypes_CurrentStation ||
         type == TavFeatureTypes_TideCurrentStation;
}

// Takes a missing table or a negative index, such as the -1 of a feature without a definition, as
// not found, so callers can ask without testing either first.
template <typename Table>
bool inTable(const QSharedPointer<Table>& table, Int32 index)
{
  return !table.isNull() && index >= 0 && index < table->Count();
}

// Whether the object's point, line or area items could hold anything: each takes its content
// from a definition of the presentation (its own, its hazard's, a contour's default) or, for
// a point, from its depth or its station. An object none of these can give one is passed over
// before the filters, which cost more than the items' making (an ENC tile's objects, drawn
// from their symbology, mostly name no definition).
bool mayGiveItem(const TavVectorObject& object, const TavPresentation* presentation)
{
  // This test must let through at least everything the add...RenderItem methods could make
  // something of. If one of them gains a new source of content, it has to be added here too, or
  // objects with that source alone never reach it. Returning false for a null geometry also lets
  // the caller's switch use the geometry untested.
  if (!object.geometry()) return false;
  const TavFeature& feature = *object.feature();
  const int type = feature.featureType();
  switch (object.geometry()->Type()) {
    case TavGeometryType_Point:
    case TavGeometryType_VirtualPoint:
      if (isStationType(type) || (isEncPoint(type) && feature.hasDepth())) return true;
      return presentation != nullptr &&
             (inTable(presentation->m_pointDefinitions, feature.pointDefinitionIndex()) ||
              inTable(presentation->m_pointDefinitions, feature.hazardPointDefinitionIndex()));
    case TavGeometryType_Line:
    case TavGeometryType_VirtualLine:
      return presentation != nullptr &&
             (inTable(presentation->m_lineDefinitions, feature.lineDefinitionIndex()) ||
              inTable(presentation->m_lineDefinitions, feature.hazardLineDefinitionIndex()) ||
              ((type == TavFeatureTypes_TarnvaleContour || type == TavFeatureTypes_ENC_DEPCNT) &&
               inTable(presentation->m_lineDefinitions, DefaultLineDefinitionIndex)));
    case TavGeometryType_Area:
    case TavGeometryType_VirtualArea:
      return presentation != nullptr &&
             (inTable(presentation->m_areaDefinitionTable, feature.areaDefinitionIndex()) ||
              inTable(presentation->m_areaDefinitionTable, feature.hazardAreaDefinitionIndex()));
    case TavGeometryType_Sounding:
    case TavGeometryType_VirtualSounding: return true;
    default: return false;
  }
}

}  // namespace

// ---- factories and construction ----------------------------------------------------------

template <class... A>
static TavVectorTilePtr s_make(A&&... args)
{
  // The weak reference to itself can be set only once a shared pointer owns the tile, which is
  // after the constructor and so after Load. Code that runs during loading can't rely on it;
  // PreRender, which hands out the tile's strong pointer, runs later.
  TavVectorTilePtr tile(new TavVectorTile(std::forward<A>(args)...));
  tile->SetSelf(tile.toWeakRef());
  return tile;
}

TavVectorTilePtr TavVectorTile::Create()
{
  // Nothing is loaded here: the tile has its reference to itself but no header, objects or
  // presentation until Load runs.
  TavVectorTilePtr tile(new TavVectorTile());
  tile->SetSelf(tile.toWeakRef());
  return tile;
}

TavVectorTilePtr TavVectorTile::Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                                       bool isLeaf, TavTileOptions loadOptions)
{
  return s_make(tileId, layer, block, tavFile, isLeaf, loadOptions);
}

TavVectorTilePtr TavVectorTile::Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                                       TavRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf,
                                       TavTileOptions loadOptions)
{
  return s_make(tileId, layer, block, tavFile, renderAssets, loadTimeNSec, isLeaf, loadOptions);
}

TavVectorTilePtr TavVectorTile::Create(TavTileId tileId, int layer, QWeakPointer<TavFile> tavFile, Int64 offset,
                                       bool isLeaf)
{
  return s_make(tileId, layer, tavFile, offset, isLeaf);
}

TavVectorTile::TavVectorTile(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                             bool isLeaf, TavTileOptions loadOptions)
    : TavBaseVectorTile(tileId, tavFile, 0.0, isLeaf), m_layer(layer)
{
  // Throws ahead of any work when the file is gone. Load runs within the constructor, so an
  // exception from it leaves no tile at all, and Create returns nothing half built.
  resolveFile(tavFile);
  Load(tileId, layer, block, tavFile, loadOptions);
}

TavVectorTile::TavVectorTile(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                             TavRenderAssetsPtr renderAssets, Int64 loadTimeMSec, bool, TavTileOptions loadOptions)
    : TavBaseVectorTile(tileId, tavFile, renderAssets, loadTimeMSec, 0.0, true), m_layer(layer)
{
  resolveFile(tavFile);
  Load(tileId, layer, block, tavFile, loadOptions);
}

// Makes a tile without decoding a block. What Load would otherwise set, the tile size,
// presentation, settings and the two empty item lists, is set here, so the tile can be used before
// it has content; until it is loaded, rendering for a target tile draws its background and tile
// information only.
TavVectorTile::TavVectorTile(TavTileId tileId, int layer, QWeakPointer<TavFile> tavFile, Int64 offset, bool isLeaf)
    : TavBaseVectorTile(tileId, tavFile, 0.0, isLeaf), m_layer(layer)
{
  const TavFilePtr file = resolveFile(tavFile);
  prepareTile(file);
  m_presentation = file->GetPresentation();
  m_tavSettings = file->GetTavSettings();
  m_renderItems.reset(new TavRenderItemVector());
  m_encRenderItems.reset(new TavRenderItemVector());
  file->GetBlock(offset, TavBlockId_ANY);
}

TavVectorTile::~TavVectorTile()
{
  m_contourLabelRenderItems.clear();
  m_encRenderItems.reset();
  m_zOrders.clear();
  m_self.clear();
}

TavFilePtr TavVectorTile::resolveFile(const QWeakPointer<TavFile>& file) const
{
  // The returned strong pointer keeps the file alive for as long as the caller holds it, so
  // methods that use the file several times take it once at the start.
  TavFilePtr strong = file.toStrongRef();
  if (strong.isNull()) throw TavException("file lost");
  return strong;
}

TavViewOptionsPtr TavVectorTile::viewOptions() const
{
  // Null when the tile has no render assets. Callers must test for that, as Load does before it
  // asks whether soundings are wanted.
  return m_renderAssets.isNull() ? TavViewOptionsPtr() : m_renderAssets->viewOptions();
}

// ---- loading ---------------------------------------------------------------------------

void TavVectorTile::Load(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                         TavTileOptions loadOptions)
{
  // a block the file could not read gives no header
  if (block.isNull()) throw TavException("Error decrypting Vector Tile Header");
  // Has to be known before the buffer is loaded: buildObjects reads the flag to choose between the
  // plain and the ENC feature table.
  if (block->blockId() == TavBlockId_EncTile) m_useEnc = true;
  m_opaque = block->Opaque();
  Load(tileId, layer, block->Buffer(), tavFile, loadOptions);
}

// Sets the tile size first, as the render assets' origin is worked out from it: a column of 3 and
// a size of 256 give 768. Both Load and the constructor without a block depend on it.
void TavVectorTile::prepareTile(const TavFilePtr& file)
{
  m_tileSize = file->TileSize();
  m_productFamily = file->ProductFamily();
  m_tileRenderAssets.reset(
      new TavTileRenderAssets(m_tileId.GetX(true) * m_tileSize, m_tileId.GetY() * m_tileSize, 1.0));
}

void TavVectorTile::Load(TavTileId, int, TavQBufferPtr buffer, QWeakPointer<TavFile> a_tavFile,
                         TavTileOptions loadOptions)
{
  // A tile loads once. Objects and z-order runs are appended, so a second load would double them.
  // The flag is set as the last step, and a load that throws partway leaves the tile counted as
  // not loaded.
  if (m_loaded) throw TavException("Tile already loaded");
  const TavFilePtr file = resolveFile(a_tavFile);
  prepareTile(file);
  if (!m_header.Read(buffer)) throw TavException("Error decrypting Vector Tile Header");
  const QByteArray& bytes = buffer->data();
  // Must come before the first pointer is formed from a header offset: the decoding below adds
  // these offsets to the data without testing them again.
  checkTables(bytes.size());
  const byte* data = LE::Bytes(bytes.constData());

  std::vector<QPointF>& points = vertexScratch();
  decodePoints(data + m_header.m_vertexTableOffset, points);
  std::vector<TavSounding> soundings;
  const TavViewOptionsPtr options = viewOptions();
  // Soundings are decoded only when items are wanted and the view shows spot soundings or forced
  // hazards. Otherwise the objects are built with an empty sounding list, and turning either
  // option on later doesn't bring the soundings into a tile already loaded.
  if (renderItems(loadOptions) && !options.isNull() && (options->GetSpotSounding() || options->forcedHazards()))
    decodeSoundings(buffer, soundings);

  buildObjects(data, bytes.size(), file, points, soundings, loadOptions);
  // Swapping with an empty vector frees the memory, where clear() would keep it. The limit of
  // 131072 points is about 2 MB at 16 bytes a point. It has to follow buildObjects, which reads
  // the points.
  if (points.capacity() > MaxKeptVertices) std::vector<QPointF>().swap(points);
  // Presentation and settings go in before the items are made, because createRenderItems looks up
  // its definitions and contour settings through these members.
  m_presentation = file->GetPresentation();
  m_tavSettings = file->GetTavSettings();
  createRenderItems(renderItems(loadOptions));
  m_loaded = true;
}

// Every table the load reads lies inside the payload: offsets from 0 to the payload's size,
// each table's end at or after its start where the load takes a count from the difference.
void TavVectorTile::checkTables(Int64 payloadSize) const
{
  // An offset equal to the payload's size is allowed, since it marks an empty table at the end.
  // The two order checks guard differences used without a test of their own: buildObjects casts
  // the object table's length to unsigned, where -8 would become 4294967288, and gives the
  // attribute table's length to a QByteArray. The vertex and sounding tables handle a reversed
  // pair themselves.
  const VectorTileHeaderStruct& h = m_header;
  for (Int32 offset : {h.m_objectTableOffset, h.m_ringTableOffset, h.m_chainTableOffset, h.m_vertexTableOffset,
                       h.m_textHintTableOffset, h.m_soundingTablesOffset, h.m_featureTableOffset,
                       h.m_attributeValueTableOffset, h.m_endOfTablesOffset})
    if (offset < 0 || offset > payloadSize) outOfRange();
  if (h.m_ringTableOffset < h.m_objectTableOffset) outOfRange();
  if (h.m_endOfTablesOffset < h.m_attributeValueTableOffset) outOfRange();
}

void TavVectorTile::buildObjects(const byte* data, Int64 payloadSize, const TavFilePtr& file,
                                 const std::vector<QPointF>& points, const std::vector<TavSounding>& soundings,
                                 TavTileOptions loadOptions)
{
  const VectorTileHeaderStruct& h = m_header;
  // A rest shorter than one record is dropped by the division. The order of the offsets was tested
  // by checkTables, so the cast to unsigned loses nothing.
  const size_t objectCount = size_t(UInt32(h.m_ringTableOffset - h.m_objectTableOffset) / UInt32(ObjectRecordSize));
  std::vector<VectorObjectStruct> records(objectCount);
  for (size_t i = 0; i < objectCount; ++i)
    records[i].Decode(data + h.m_objectTableOffset + Int64(i) * ObjectRecordSize);
  m_objects.reserve(objectCount);
  std::vector<VectorObjectStruct> selected;
  selected.reserve(objectCount);
  // Held until the objects are built: the cache may evict what the pre-load fetched.
  std::vector<TavFeaturePtr> held;
  held.reserve(objectCount);

  // Without the filter flag the options stay null in all three selecting calls below. They may be
  // null with the flag too, when the tile has no render assets.
  const bool filter = (loadOptions & TavTileOptions_FilterObjects) != 0;
  const TavViewOptionsPtr options = filter ? viewOptions() : TavViewOptionsPtr();
  // For an ENC tile the pre-load must not fill held: that list is filled further down from the ENC
  // table and is paired with selected by index, so entries put in here would attach features to
  // the wrong objects.
  std::vector<TavFeaturePtr>* keep = m_useEnc ? nullptr : &held;
  // Feature records of 8 bytes each are used only when there is exactly one for every object, as
  // they're matched by index: 100 objects need 800 bytes between the two offsets. That equality
  // also bounds the reads, since the attribute table's offset lies inside the payload. Any other
  // length falls through to the branches that go without these records.
  if (Int64(h.m_attributeValueTableOffset) - h.m_featureTableOffset == Int64(objectCount) * 8) {
    std::vector<TavFeatureStruct> featureRecords(objectCount);
    for (size_t i = 0; i < objectCount; ++i) featureRecords[i].Decode(data + h.m_featureTableOffset + Int64(i) * 8);
    // This constructor copies the bytes, so the attribute values don't depend on the tile's buffer
    // staying alive.
    const QByteArray attributes(reinterpret_cast<const char*>(data) + h.m_attributeValueTableOffset,
                                qsizetype(h.m_endOfTablesOffset - h.m_attributeValueTableOffset));
    file->LoadFeatureCache(records.data(), int(objectCount), selected, featureRecords.data(), attributes,
                           options.data(), keep);
  } else if (m_useEnc) {
    // the ENC features come from their own table below: the plain table only selects
    file->SelectObjects(records.data(), int(objectCount), selected, options.data());
  } else {
    file->LoadFeatureCache(records.data(), int(objectCount), selected, options.data(), keep);
  }

  // Rings and chains are addressed by index: any record up to the payload's end may be named.
  // The chains' points share a few blocks of the tile's: a block each was a third of a load.
  TavChainPointBlocks pointBlocks(std::min<qsizetype>(qsizetype(points.size()), MaxChainPointBlock));
  // The geometries come from one arena of the tile's: a block each was as many blocks as objects.
  const TavSettingsPtr settings = file->GetTavSettings();
  // The table starts, together with counts that bound the ring and chain indices. They reach to
  // the payload's end, not the table's, so they are upper limits and not the real numbers of rings
  // and chains. It points at the local pointBlocks and into the payload, so it's valid only during
  // this call. The arena's first block allows for at least 8 objects: 3 selected give 1280 bytes,
  // 1000 give 160000.
  const TavVectorTables tables{data + h.m_ringTableOffset, Int32((payloadSize - h.m_ringTableOffset) / TileRingRecordSize),
                               data + h.m_chainTableOffset,
                               Int32((payloadSize - h.m_chainTableOffset) / ChainStruct::StoredSize), &pointBlocks,
                               TavArena::Monotonic(std::max<size_t>(selected.size(), 8) * GeometryBytes),
                               h.m_vertexEncoding, settings.isNull() ? -1 : settings->defaultLineOffset(),
                               file->TileSize()};
  // The pre-load fills the plain table's cache only: the ENC features, already selected by the
  // filter above, are read from their own table whether cached or not, all in one visit.
  if (m_useEnc)
    if (const TavFeatureTablePtr encTable = file->GetEncFeatureTable())
      encTable->getFeatures(selected.data(), selected.size(), held);
  // held[i] belongs to selected[i], but the list may be shorter or have gaps. A plain tile then
  // asks the file for the feature by its id; an ENC tile doesn't, so without an ENC table all its
  // objects are left out. Dropping objects without a feature is what lets the rest of the class
  // dereference object.feature() untested.
  for (size_t i = 0; i < selected.size(); ++i) {
    const VectorObjectStruct& record = selected[i];
    TavFeaturePtr feature = i < held.size() ? std::move(held[i]) : TavFeaturePtr();
    if (!feature && !m_useEnc) feature = file->GetFeature(record.FeatureId, filter);
    if (!feature) continue;
    addObject(std::move(feature), record, tables, points, soundings);
  }
  // Only the opening of a run closes the one before it, so the last is closed here. Where there
  // are objects there is a run, because the first object opens one.
  if (!m_objects.empty()) m_zOrders.back().m_end = m_objects.size();
}

// The object is made in its place in the list, not moved there. A run opens at the first object
// and at each object whose z-order is above its run's.
void TavVectorTile::addObject(TavFeaturePtr feature, const VectorObjectStruct& record, const TavVectorTables& tables,
                              const std::vector<QPointF>& points, const std::vector<TavSounding>& soundings)
{
  // Taken before the object is appended, so it is the object's own index. For z-orders 1, 1, 3, 2,
  // 5 the runs are 0 to 2 at 1, 2 to 4 at 3, and 4 to 5 at 5: the 2 joins the run at 3. The run
  // values thus rise strictly, which GetNextObjectZOrder and RenderZOrder depend on.
  const size_t index = m_objects.size();
  const float z = m_objects.emplace_back(std::move(feature), record, tables, points, soundings).zOrder();
  if (m_zOrders.empty() || z > m_zOrders.back().zOrder()) {
    if (!m_zOrders.empty()) m_zOrders.back().m_end = index;
    m_zOrders.push_back({double(z), index, index});
  }
}

void TavVectorTile::decodePoints(const byte* buffer, std::vector<QPointF>& points)
{
  // Picks the decoder by the header's encoding. Each one sizes the vector itself and gives
  // coordinates from 0 to 256 across the tile, whatever the stored width, so the code after it
  // needn't know the encoding.
  switch (m_header.m_vertexEncoding) {
    case TavVertexEncoding_U8: return decodePoints_U8(buffer, points);
    case TavVertexEncoding_U16: return decodePoints_U16(buffer, points);
    case TavVertexEncoding_U32: return decodePoints_U32(buffer, points);
    case TavVertexEncoding_Delta8: return decodePoints_Delta8(buffer, points);
    case TavVertexEncoding_Delta16: return decodePoints_Delta16(buffer, points);
    case TavVertexEncoding_Delta32: return decodePoints_Delta32(buffer, points);
    default: throw TavNotImplementedException("Unsupported vertex encoding");
  }
}

void TavVectorTile::decodePoints_U8(const byte* buffer, std::vector<QPointF>& points)
{
  const size_t count = vertexCount(m_header);
  points.resize(count);
  // Stretches 0 to 255 over the whole tile: 255 becomes 256, the far edge, and 51 becomes 51.2.
  // Insignificant bits play no part in the 8-bit encodings.
  const float scale = float(256.0 / 255.0);
  for (size_t i = 0; i < count; ++i)
    points[i] = QPointF(float(buffer[2 * i]) * scale, float(buffer[2 * i + 1]) * scale);
}

void TavVectorTile::decodePoints_U16(const byte* buffer, std::vector<QPointF>& points)
{
  const size_t count = vertexCount(m_header);
  points.resize(count);
  const InsignificantFill<UInt16> fill(m_header.m_insignificantBits, 16);
  // one product in place of a product and a quotient: the same float for every 16-bit value
  constexpr double scale = 256.0 / 65535.0;
  // Each vertex stands alone here, so the fill can change x and y in place. The product is made in
  // double and cut to float once; 65535 gives 256.
  for (size_t i = 0; i < count; ++i) {
    UInt16 x = LE::U16(buffer + 4 * i), y = LE::U16(buffer + 4 * i + 2);
    fill(x, y);
    points[i] = QPointF(float(double(x) * scale), float(double(y) * scale));
  }
}

void TavVectorTile::decodePoints_U32(const byte* buffer, std::vector<QPointF>& points)
{
  const size_t count = vertexCount(m_header);
  points.resize(count);
  const InsignificantFill<UInt32> fill(m_header.m_insignificantBits, 32);
  // The conversion goes through double because a float has 24 significant bits and can't hold a
  // 32-bit coordinate. The value is first brought to 0 to 1 and then stretched: 4294967295 gives 1
  // and then 256.
  const double scale = 1.0 / 4294967295.0;
  for (size_t i = 0; i < count; ++i) {
    UInt32 x = LE::U32(buffer + 8 * i), y = LE::U32(buffer + 8 * i + 4);
    fill(x, y);
    points[i] = QPointF(float(double(x) * scale) * 256.0f, float(double(y) * scale) * 256.0f);
  }
}

void TavVectorTile::decodePoints_Delta8(const byte* buffer, std::vector<QPointF>& points)
{
  const size_t count = vertexCount(m_header);
  points.resize(count);
  const float scale = float(256.0 / 255.0);
  // The sums start at 0, so the first delta is the first vertex itself. They wrap at 256, which is
  // how an unsigned delta steps back: 10 plus 255 gives 9.
  byte x = 0, y = 0;
  for (size_t i = 0; i < count; ++i) {
    x = byte(x + buffer[2 * i]);
    y = byte(y + buffer[2 * i + 1]);
    points[i] = QPointF(float(x) * scale, float(y) * scale);
  }
}

void TavVectorTile::decodePoints_Delta16(const byte* buffer, std::vector<QPointF>& points)
{
  const size_t count = vertexCount(m_header);
  points.resize(count);
  const InsignificantFill<UInt16> fill(m_header.m_insignificantBits, 16);
  const float scale = float(256.0 / 65535.0);
  UInt16 x = 0, y = 0;
  // The groups of four go first and leave x and y at the last raw sums, from which the loop takes
  // the rest: of 10 vertices, 8 go there and 2 here. Both paths multiply by the same float, so a
  // vertex gets the same value whichever path decodes it.
  size_t i = decodeDelta16Four(buffer, count, points.data(), scale, fill, x, y);
  for (; i < count; ++i) {
    x = UInt16(x + LE::U16(buffer + 4 * i));
    y = UInt16(y + LE::U16(buffer + 4 * i + 2));
    // Copies are filled, never x and y themselves, since the next delta adds to the raw sum.
    UInt16 fx = x, fy = y;
    fill(fx, fy);
    points[i] = QPointF(float(fx) * scale, float(fy) * scale);
  }
}

void TavVectorTile::decodePoints_Delta32(const byte* buffer, std::vector<QPointF>& points)
{
  const size_t count = vertexCount(m_header);
  points.resize(count);
  const InsignificantFill<UInt32> fill(m_header.m_insignificantBits, 32);
  // Divides by 2 to the 24th, so the full 32-bit range covers 256 units: 0x80000000 gives 128. The
  // largest value rounds up to 2 to the 32nd as a float and so gives exactly 256.
  const float scale = 1.0f / 16777216.0f;
  UInt32 x = 0, y = 0;
  for (size_t i = 0; i < count; ++i) {
    // The unsigned sums wrap at 2 to the 32nd, so a delta of 0xFFFFFFFF steps back by one. As in
    // the 16-bit form, the fill works on copies.
    x += LE::U32(buffer + 8 * i);
    y += LE::U32(buffer + 8 * i + 4);
    UInt32 fx = x, fy = y;
    fill(fx, fy);
    points[i] = QPointF(float(fx) * scale, float(fy) * scale);
  }
}

void TavVectorTile::decodeSoundings(TavQBufferPtr buffer, std::vector<TavSounding>& soundings)
{
  const byte encoding = m_header.m_vertexEncoding;
  // Leaves quietly for encodings without a sounding size, ahead of bytesPerSounding, which would
  // throw. The list then stays empty and the load goes on.
  if (encoding == TavVertexEncoding_Root63 || encoding > TavVertexEncoding_Delta32) return;
  // The count comes from the distance to the feature table: 80 bytes of U16 soundings at 8 bytes
  // each give 10. Reversed or equal offsets give none.
  const Int64 count = (Int64(m_header.m_featureTableOffset) - m_header.m_soundingTablesOffset) /
                      bytesPerSounding(encoding);
  if (count <= 0) return;
  soundings.clear();
  soundings.reserve(size_t(count));
  // Places the buffer at the first record; the soundings are then made from it one after another,
  // so nothing else may move the buffer's position during the loop.
  buffer->seek(m_header.m_soundingTablesOffset);
  for (Int64 i = 0; i < count; ++i) soundings.emplace_back(buffer, m_header, TileVertexRange);
}

// ---- render items ------------------------------------------------------------------------

// What one item creation takes once for all objects.
struct TavVectorTile::ItemBuild {
  // Held strongly for the whole pass, so the file can't go away between objects. It is null when
  // the file is already gone, which is tested before each category lookup.
  TavFilePtr file;
  TavViewOptionsPtr options;
  // The offset is added to a feature's depth before it is compared with the safety depth. Both are
  // taken once from the view, so all objects of a pass are judged by the same values.
  TavDepth safety;
  TavDepth offset;
  TavContextPtr context;
  std::optional<UInt32> categoryMask;  // the view's display categories as the file's mask, once asked
  QSet<int> hazardTypes;               // the view's, taken once: its getter hands out a copy
  size_t room = 0;                     // the list's first reservation: the tile's objects
  // The list takes room for every object at its first item only: a tile whose objects give
  // none (an ENC tile's, drawn from their symbology) allocates nothing.
  void add(TavRenderItemVector& items, TavRenderItem&& item) const
  {
    if (items.capacity() == 0) items.reserve(room);
    items.push_back(std::move(item));
  }
};

void TavVectorTile::createRenderItems(bool create)
{
  // Both lists are replaced by empty ones before anything can return, so they are never null after
  // a load, even when no items are wanted or there are no view options.
  m_renderItems.reset(new TavRenderItemVector());
  m_encRenderItems.reset(new TavRenderItemVector());
  if (!create || m_renderAssets.isNull() || viewOptions().isNull()) return;
  m_renderItems = createRenderItems(m_objects);
}

TavRenderItemVectorPtr TavVectorTile::createRenderItems(const TavVectorObjects& objects)
{
  TavRenderItemVectorPtr items(new TavRenderItemVector());
  // Labels of an earlier pass go first, as contour labels are kept in this member and not in the
  // returned list. The placer is made anew too; one placer then serves every contour of the pass.
  // Levels beyond the tile's own are asked for only on a leaf tile.
  m_contourLabelRenderItems.clear();
  const TavSettingsPtr settings = m_tavSettings.isNull() ? TavSettingsPtr::create() : m_tavSettings;
  m_contourLabel = TavContourLabel(settings->contourGridSize(), settings->contourGridDeadspace(),
                                   settings->contourChainsPerFeature(), settings->contourLabelsPerChain(),
                                   settings->contourDistanceBetween(),
                                   m_isLeaf ? settings->contourOverzoomLevels() : 0);
  ItemBuild build{m_tavFile.toStrongRef(), viewOptions(), {}, {}, {}, {}, {}, objects.size()};
  if (build.options.isNull()) return items;
  build.hazardTypes = build.options->getHazardTypes();
  build.safety = build.options->safetyDepth();
  build.offset = build.options->offset();
  // The context has the tile's own level, whereas RenderObjectRange makes one for the target's
  // level. Visibility is therefore judged here as at the level the tile was made for.
  build.context.reset(new TavContext(m_presentation, build.options,
                                     m_renderAssets->settings().isNull() ? settings : m_renderAssets->settings(),
                                     m_tileId.GetLevel()));
  int index = 0;
  for (const TavVectorObject& object : objects) {
    if (!mayGiveItem(object, m_presentation.data())) continue;
    bool hazard = false;
    QList<TavDepthRange> ranges;
    if (!passes(object, build, hazard, ranges)) continue;
    switch (object.geometry()->Type()) {
      case TavGeometryType_Point:
      case TavGeometryType_VirtualPoint: {
        const int type = object.feature()->featureType();
        // A hazardous point can give two items, the highlight first and then the ordinary one.
        // Sounding and contour points don't get the second, so they have an item only if the
        // feature has a hazard point and highlighting is on.
        if (hazard) {
          if (object.feature()->hasHazardPoint() && build.options->symbolHighlightEnabled())
            addPointRenderItem(object, index, items, true, build);
          if (!isEncPoint(type)) addPointRenderItem(object, index, items, false, build);
        } else {
          addPointRenderItem(object, index, items, false, build);
        }
        break;
      }
      case TavGeometryType_Line:
      case TavGeometryType_VirtualLine:
        if (hazard && (object.feature()->hasHazardLine() || isContourType(object.feature()->featureType())))
          addLineRenderItem(object, index, items, true, build);
        addLineRenderItem(object, index, items, false, build);
        break;
      case TavGeometryType_Area:
      case TavGeometryType_VirtualArea:
        // The ordinary item comes first for areas, the other way round from points and lines. The
        // hazard item is added only for an area that also has a line.
        addAreaRenderItem(object, index, items, false, build);
        if (hazard && object.feature()->hasAreaLine()) addAreaRenderItem(object, index, items, true, build);
        break;
      case TavGeometryType_Sounding:
      case TavGeometryType_VirtualSounding:
        addSoundingRenderItem(object, items, ranges, build);
        break;
      default:
        break;
    }
    ++index;
  }
  return items;
}

// The filters of item creation: visibility, spot-sounding switches, display categories and
// depth filters; sets whether the object is a hazard and its depth-filter ranges.
bool TavVectorTile::passes(const TavVectorObject& object, ItemBuild& build, bool& hazard,
                           QList<TavDepthRange>& ranges) const
{
  const TavFeature& feature = *object.feature();
  const TavViewOptions& options = *build.options;
  if (!object.geometry()) return false;
  // Ranges set for the feature type and, for an ENC feature, for its object class are joined in
  // one list; lying within any one of them is enough.
  ranges = options.getDepthFilters(feature.featureType());
  if (feature.hasEncObjl()) ranges.append(options.getEncDepthFilters(UInt16(feature.EncObjl())));
  // Depths are read only for features that need them: possible hazards and those with depth
  // filters. The test for ranges must stay in, because the range test further down reads the same
  // depths, which would otherwise be invalid and let everything pass.
  const bool candidate = build.hazardTypes.contains(feature.featureType()) ||
                         (feature.categories() & options.getHazardCategories()) != 0 || options.forcedHazards() ||
                         !ranges.isEmpty();
  TavDepth depth, shallow, deep;
  if (candidate) {
    if (feature.hasTavDepth() || feature.hasHazardTavDepth())
      depth = feature.tavDepth();
    else if (feature.hasDepth() || feature.hasHazardDepth())
      depth = TavDepth::FromMeters(feature.depth());
    if (depth.IsValid()) depth = depth + build.offset;
    if (feature.hasTavShallowDepth()) shallow = feature.tavShallowDepth() + build.offset;
    if (feature.hasTavDeepDepth()) deep = feature.tavDeepDepth() + build.offset;
    // A stored TavDepth is preferred to the depth in metres. With an offset of 1 and a safety
    // depth of 5, a depth of 3 counts as 4 and is a hazard; 4.5 counts as 5.5 and isn't. The
    // shallow depth of a range can make a hazard, the deep one can't. Without a valid safety depth
    // there are no hazards.
    hazard = build.safety.IsValid() &&
             ((depth.IsValid() && depth <= build.safety) || (shallow.IsValid() && shallow <= build.safety));
  }
  // Comes after the hazard test but isn't overruled by it: a feature that isn't visible gets no
  // item even when hazardous.
  if (!feature.isVisible(build.context, object.geometry())) return false;
  bool addItem = true;
  // A plain depth sounding never counts as a hazard here and follows the spot-sounding switch
  // alone.
  if (feature.featureType() == TavFeatureTypes_DepthSounding) {
    addItem = options.GetSpotSounding();
    hazard = false;
  }
  // The mask is looked up at the first feature with categories and kept for the pass. A feature
  // without categories isn't filtered by them, and a hazard is let through even when its category
  // is switched off.
  if (feature.categories() != 0 && !build.file.isNull()) {
    if (!build.categoryMask)
      build.categoryMask =
          build.file->GetFeatureCategoryMaskByCategories(TavQuilbaFeatureCategories(options.getDisplayCategories()));
    if ((feature.categories() & *build.categoryMask) == 0 && !hazard) return false;
  }
  const TavGeometryType type = object.geometry()->Type();
  // Sounding geometries hold many depths, so only the switches are tested for the object as a
  // whole. Each sounding is compared with the ranges and the safety depth in
  // addSoundingRenderItem, which is why ranges is handed back to the caller.
  if (type == TavGeometryType_Sounding || type == TavGeometryType_VirtualSounding) {
    if (!options.forcedHazards() && !options.GetSpotSounding()) return false;
  } else if (!hazard) {
    if (!addItem) return false;
    // Applies to objects that aren't hazards. One valid depth of the three inside one range is
    // enough. An object with no valid depth passes, as there is nothing to compare.
    if (!ranges.isEmpty() && (depth.IsValid() || shallow.IsValid() || deep.IsValid())) {
      bool contained = false;
      for (const TavDepthRange& range : ranges)
        if ((depth.IsValid() && range.contains(depth)) || (shallow.IsValid() && range.contains(shallow)) ||
            (deep.IsValid() && range.contains(deep))) {
          contained = true;
          break;
        }
      if (!contained) return false;
    }
  }
  return addItem || (hazard && options.forcedHazards());
}

namespace {

// The presentation must not be null, as it's dereferenced without a test; callers ask only after
// finding a definition in it. A false result means the item goes without text.
bool hasTextDefinition(const TavPresentationPtr& presentation, Int32 index)
{
  return index >= 0 && !presentation->m_textDefinitionTable.isNull() &&
         index < presentation->m_textDefinitionTable->Count();
}

// The sounding text scale: a theme whose texts have a fixed size draws them at 1.
float soundingTextScale(const TavPresentation& presentation, const TavViewOptions& options)
{
  return (presentation.themeType() & TavThemeType_Text) != 0 ? 1.0f : options.textScaleFactor();
}

// The theme's text style for soundings, or -1 when the theme has no vector options. The point item
// takes it both for the texture of its digits and as its text style.
Int32 soundingTextIndex(const TavPresentation& presentation)
{
  return presentation.m_vectorOptions.isNull() ? -1 : presentation.m_vectorOptions->SoundingTextIndex;
}

}  // namespace

void TavVectorTile::addPointRenderItem(const TavVectorObject& object, int, TavRenderItemVectorPtr& items, bool hazard,
                                       const ItemBuild& build)
{
  const TavFeature& feature = *object.feature();
  const int type = feature.featureType();
  const Int32 sources = build.options->getDepthSources();
  // The two contour types take turns by depth source, so the same depth isn't labelled twice. With
  // ENC alone the ENC_DEPCNT points show; with HD on, TarnvaleContour shows and ENC_DEPCNT gives
  // way, even when ENC is on as well.
  if (type == TavFeatureTypes_TarnvaleContour && (sources & TavDepthSource_HD) == 0) return;
  if (type == TavFeatureTypes_ENC_DEPCNT && ((sources & TavDepthSource_ENC) == 0 || (sources & TavDepthSource_HD) != 0))
    return;
  const Int32 index = hazard && !isEncPoint(type) ? feature.hazardPointDefinitionIndex() : feature.pointDefinitionIndex();
  TavRenderItem item(object, build.file, m_tileId);
  item.SetHazard(hazard);
  const TavPresentationPtr& presentation = m_presentation;
  if (!presentation.isNull() && !presentation->m_pointDefinitions.isNull() && index >= 0 &&
      index < presentation->m_pointDefinitions->Count()) {
    const TavPointDefinitionStruct d = presentation->m_pointDefinitions->at(index);
    // A definition that names no text, icon or symbol leaves only the feature's depth as content.
    // Without that either, the method ends here, before the category lookup.
    if (!d.HasText() && !d.HasIcon() && !d.HasSvgIcon() && !d.HasVectorSymbolNameIndex() && !feature.hasDepth()) return;
    bool pointOfInterest = false;
    // Points of interest have two switches: the first takes away the whole item, the second only
    // its label, so the icon stays.
    if (feature.categories() != 0 && !build.file.isNull() &&
        (feature.categories() & build.file->GetFeatureCategoryMaskByCategories(TavQuilbaFeatureCategories_POI)) != 0) {
      if (!build.options->pointsOfInterestVisible()) return;
      pointOfInterest = true;
    }
    if (hasTextDefinition(presentation, d.TextIndex) &&
        !(pointOfInterest && !build.options->pointsOfInterestLabelsVisible())) {
      item.SetTextStyleIndex(d.TextIndex);
      item.SetText(feature.textLabel());
    }
    // At most one picture is set, in this order: table icon, SVG icon, named vector symbol. For an
    // SVG icon the index is stored with its sign turned, so -12 means symbol 12.
    if (d.HasIcon()) {
      item.SetIconIndex(d.IconIndex);
      if (!presentation->m_iconTable.isNull()) {
        item.SetTextureMapUuid(presentation->m_iconTable->uuid());
        const TextureInfoStruct icon = presentation->m_iconTable->Icon(d.IconIndex);
        item.SetIconPixelOffset(TavPixelPoint{int(0.5f - icon.DeltaX), int(0.5f - icon.DeltaY)});
      }
    } else if (d.HasSvgIcon()) {
      item.SetSvgSymbolIndex(-d.IconIndex);
    } else if (d.HasVectorSymbolNameIndex()) {
      item.SetSvgSymbolIndex(presentation->GetSvgVectorSymbol(d.VectorSymbolNameIndex));
    }
    item.SetLinkTextAndIcon(d.LinkTextAndIcon());
    item.SetPointFlags(d.Flags);
  }
  // Replaces any text style taken from the definition, so a sounding always uses the theme's
  // sounding style. The offset is added for all of these types but the plain depth sounding.
  if (isEncPoint(type) && feature.hasDepth() && !presentation.isNull()) {
    const float scale = soundingTextScale(*presentation, *build.options);
    TavDepth depth = TavDepth::FromMeters(feature.depth());
    if (type != TavFeatureTypes_DepthSounding) depth = depth + build.offset;
    item.SetTextureMapUuid(hazard ? presentation->GetHazardSoundingTextureUuid(scale)
                                  : presentation->GetSoundingTextureUuid(soundingTextIndex(*presentation), scale, QColor()));
    item.SetDepth(depth);
    item.SetTextStyleIndex(soundingTextIndex(*presentation));
  }
  if (isStationType(type))
    for (int i = 0; i < feature.attributeCount(); ++i)  // decoded only where the flags match
      if ((feature.definition()->attributes()[i].Flags & TavAttributeFlag_ObjectIndex) == TavAttributeFlag_ObjectIndex)
        item.SetTideStationId(feature.attribute(i)->toInt());
  // Nothing to draw ends the method before the positions are asked for. An item without positions
  // is dropped as well, so every point item in the list has at least one place.
  if (!item.GetRender() || !item.hasContent()) return;
  const TavRenderPositionVectorPtr positions = object.geometry()->GetRenderPositions();
  if (!positions || positions->empty()) return;
  item.SetRenderPositions(positions);
  build.add(*items, std::move(item));
}

// Lines yield labels only, from their line definition's text; contour lines hand theirs to the
// tile's contour-label placer, level by level.
void TavVectorTile::addLineRenderItem(const TavVectorObject& object, int, TavRenderItemVectorPtr& items, bool hazard,
                                      const ItemBuild& build)
{
  const TavFeature& feature = *object.feature();
  const int type = feature.featureType();
  // A hazardous contour ends up with its ordinary definition, not the hazard one: a
  // TarnvaleContour without a definition gets index 6 either way. Other lines use the hazard
  // definition when hazardous, and no fallback.
  Int32 index = hazard ? feature.hazardLineDefinitionIndex() : feature.lineDefinitionIndex();
  const bool contour = isContourType(type) || feature.hasEncDepthContours();
  if ((type == TavFeatureTypes_TarnvaleContour || type == TavFeatureTypes_ENC_DEPCNT) && index == -1)
    index = DefaultLineDefinitionIndex;
  if (hazard && isContourType(type)) {
    index = feature.lineDefinitionIndex();
    if ((type == TavFeatureTypes_TarnvaleContour || type == TavFeatureTypes_ENC_DEPCNT) && index == -1)
      index = DefaultLineDefinitionIndex;
  }
  const TavPresentationPtr& presentation = m_presentation;
  if (index < 0 || presentation.isNull() || presentation->m_lineDefinitions.isNull() ||
      index >= presentation->m_lineDefinitions->Count())
    return;
  const TavLineDefinitionStruct d = presentation->m_lineDefinitions->at(index);
  // A definition without text ends it here, since the line itself is drawn by RenderObjectRange
  // and not through an item.
  if (!d.HasText()) return;
  TavRenderItem item(object, build.file, m_tileId);
  item.SetHazard(hazard);
  if (!object.hideLabel() && hasTextDefinition(presentation, d.TextIndex)) {
    item.SetTextStyleIndex(d.TextIndex);
    item.SetText(feature.textLabel());
    // The depth in metres goes in first and a valid TavDepth replaces it. A DepthContour takes no
    // offset in either form, while the other types do. The texture is chosen afterwards because it
    // depends on whether a depth was set.
    if (feature.hasDepth()) {
      TavDepth depth = TavDepth::FromMeters(feature.depth());
      if (type != TavFeatureTypes_DepthContour) depth = depth + build.offset;
      item.SetDepth(depth);
    }
    if (feature.hasTavDepth() && feature.tavDepth().IsValid())
      item.SetDepth(type == TavFeatureTypes_DepthContour ? feature.tavDepth() : feature.tavDepth() + build.offset);
    if (item.HasDepth())
      item.SetTextureMapUuid(presentation->GetSoundingTextureUuid(
          d.TextIndex, soundingTextScale(*presentation, *build.options), QColor()));
    item.SetTextStyleIndex(d.TextIndex);
  }
  if (!item.GetRender() || !item.hasContent()) return;
  if (contour) {
    // Only a real line geometry can be labelled along its chains. A contour with a virtual line
    // gives no label, though other lines of that kind do.
    auto* line = dynamic_cast<TavLineGeometry*>(object.geometry().get());
    if (object.geometry()->Type() != TavGeometryType_Line || line == nullptr) return;
    item.SetContourLabel(true);
    m_contourLabel.InitRenderPositions();
    m_contourLabel.Add(*line);
    TavRenderItemVector labels;
    // Each placer level stands for one zoom level: a tile at level 10 with three placer levels
    // makes labels for 10, 11 and 12. A level below the object's own minimum, or without a place,
    // gives none. The copies share text and style and differ in positions and minimum level.
    for (int i = 0; i < m_contourLabel.GetLevelCount(); ++i) {
      const int level = m_tileId.GetLevel() + i;
      const TavRenderPositionVectorPtr positions = m_contourLabel.GetRenderPositions(i);
      if (object.minLevel() <= level && positions != nullptr && !positions->empty()) {
        TavRenderItem label(item);
        label.SetRenderPositions(positions);
        label.SetMinLevel(level);
        labels.push_back(std::move(label));
      }
      if (!labels.empty()) m_contourLabelRenderItems.insert(object.featureId(), labels);
    }
    return;
  }
  const TavRenderPositionVectorPtr positions = object.geometry()->GetRenderPositions();
  if (!positions || positions->empty()) return;
  item.SetRenderPositions(positions);
  build.add(*items, std::move(item));
}

void TavVectorTile::addAreaRenderItem(const TavVectorObject& object, int, TavRenderItemVectorPtr& items, bool hazard,
                                      const ItemBuild& build)
{
  const TavFeature& feature = *object.feature();
  const Int32 index = hazard ? feature.hazardAreaDefinitionIndex() : feature.areaDefinitionIndex();
  const TavPresentationPtr& presentation = m_presentation;
  if (index < 0 || presentation.isNull() || presentation->m_areaDefinitionTable.isNull() ||
      index >= presentation->m_areaDefinitionTable->Count())
    return;
  const TavAreaDefinitionStruct d = presentation->m_areaDefinitionTable->at(index);
  // As for lines, items exist only for the label; an area without text in its definition has none,
  // and its fill doesn't depend on this method.
  if (!d.HasText()) return;
  TavRenderItem item(object, build.file, m_tileId);
  item.SetHazard(hazard);
  if (feature.hasDepth()) item.SetDepth(TavDepth::FromMeters(feature.depth()) + build.offset);
  if (!object.hideLabel() && hasTextDefinition(presentation, d.TextIndex)) {
    item.SetTextStyleIndex(d.TextIndex);
    item.SetText(feature.textLabel());
  }
  if (!item.GetRender() || !item.hasContent()) return;
  const TavRenderPositionVectorPtr positions = object.geometry()->GetRenderPositions();
  if (!positions || positions->empty()) return;
  item.SetRenderPositions(positions);
  build.add(*items, std::move(item));
}

void TavVectorTile::addSoundingRenderItem(const TavVectorObject& object, TavRenderItemVectorPtr& items,
                                          const QList<TavDepthRange>& depthRanges, const ItemBuild& build)
{
  // An object may be of a sounding type and yet have another geometry class; it then gives no
  // items.
  const auto* geometry = dynamic_cast<const TavSoundingGeometry*>(object.geometry().get());
  if (geometry == nullptr) return;
  const TavViewOptions& options = *build.options;
  for (const TavSounding& sounding : geometry->soundings()) {
    const TavDepth d = sounding.m_depth + build.offset;
    // With forced hazards, a sounding at or above the safety depth shows even when spot soundings
    // are off or no range holds it. With an offset of 1 and a safety depth of 5, a sounding of 3
    // counts as 4 and is shown. Others need the spot-sounding switch and, where there are ranges,
    // one that contains them.
    const bool forced = options.forcedHazards() && build.safety.IsValid() && d <= build.safety;
    bool shown = forced;
    if (!shown && options.GetSpotSounding()) {
      shown = depthRanges.isEmpty();
      for (const TavDepthRange& range : depthRanges) shown = shown || range.contains(d);
    }
    if (shown)
      build.add(*items, TavRenderItemFactory::CreateFromSounding(object, sounding, build.file, m_tileId, m_presentation,
                                                                 m_renderAssets));
  }
}

void TavVectorTile::AddEncRenderItem(TavRenderItem&& item, const TavFeaturePtr&)
{
  // The list is made on demand, so an item can be added before a load or PreRender has made one.
  // The item is moved in and must not be used by the caller afterwards.
  if (m_encRenderItems.isNull()) m_encRenderItems.reset(new TavRenderItemVector());
  m_encRenderItems->push_back(std::move(item));
}

void TavVectorTile::PreRender(const TavTileId& targetTileId, double encScaleFactor)
{
  // Maps this tile's unit square to the target's, so the code below can tell which points lie in
  // the target. The strong pointer handed to the features is null when the tile was never given
  // its reference to itself.
  const QTransform transform = m_tileId.GetTransform(targetTileId);
  const TavBaseVectorTilePtr self = m_self.toStrongRef();
  // room for two items of every ENC point, most of which give a symbol, many a text as well, and
  // lights more (lines and areas seldom give any): the list grows by moves of whole items
  // otherwise, each growth a fresh allocation of the whole list (a list already filled grows
  // as it did)
  if (m_encRenderItems.isNull()) m_encRenderItems.reset(new TavRenderItemVector());
  if (m_encRenderItems->empty()) {
    const auto encPoints =
        std::count_if(m_objects.begin(), m_objects.end(), [](const TavVectorObject& o) { return o.isEncPoint(); });
    m_encRenderItems->reserve(2 * size_t(encPoints));
  }
  for (size_t i = 0; i < m_objects.size(); ++i) {
    if (i + PrefetchAhead < m_objects.size()) prefetchObject(m_objects[i + PrefetchAhead]);
    const TavVectorObject& object = m_objects[i];
    if (targetTileId.GetLevel() < object.minLevel()) continue;
    const TavGeometryPtr& geometry = object.geometry();
    // At another scale the target covers only part of this tile, so an ENC point outside it is
    // left out by its first position: under a scale of 2 without a shift, x = 0.75 maps to 1.5 and
    // is dropped. Points exactly on the edge are kept. At the tile's own scale all points belong,
    // and the mapping is spared.
    if (object.isEncPoint() && transform.m11() != 1.0) {
      const TavRenderPositionVectorPtr positions = geometry->GetRenderPositions();
      if (positions != nullptr && !positions->empty()) {
        const QPointF p = transform.map(QPointF(positions->front().location.x, positions->front().location.y));
        if (p.x() < 0 || p.x() > 1 || p.y() < 0 || p.y() > 1) continue;
      }
    }
    const TavFeaturePtr& feature = object.feature();
    feature->PreRender(feature, object.featureId(), m_renderAssets, geometry, self, transform, encScaleFactor);
  }
}

double TavVectorTile::GetNextObjectZOrder(double currentObjectZOrder)
{
  // The runs rise in z-order, so the first one above the given value is the next. With runs at 1,
  // 3 and 5, the value 3 gives 5 and 5 gives 5 again; an unchanged result means there is nothing
  // further to draw.
  for (const VectorTileZOrderTracker& run : m_zOrders)
    if (run.zOrder() > currentObjectZOrder) return run.zOrder();
  return currentObjectZOrder;
}

// ---- drawing -----------------------------------------------------------------------------

// The painter's unit square is the target tile; the tile's own drawing units (m_tileSize
// across) are mapped onto it.
void TavVectorTile::Render(QPainter& painter, double scaleFactor, const TavTileId& targetTileId, bool debug,
                           bool hideTileId, bool, QTransform)
{
  if (!m_tileId.isChild(targetTileId)) throw TavException("Target tile is not a child of this tile!");
  const double units = m_tileSize > 0 ? double(m_tileSize) : 256.0;
  if (!m_loaded) {
    renderBackground(painter, scaleFactor);
  } else {
    // QTransform products apply from left to right: the unit square is scaled up to tile units,
    // the sub-tile mapping is applied there, and the result is scaled back to the unit square the
    // painter works in.
    const QTransform subTile = QTransform::fromScale(units, units) * getSubTileTransform(QTransform(), targetTileId) *
                               QTransform::fromScale(1.0 / units, 1.0 / units);
    painter.save();
    painter.setTransform(subTile * painter.transform());
    // The painter now magnifies by this factor, so the scale factor is divided by it to keep
    // strokes and symbols at their size: a level 12 target of a level 10 tile gives 4. The tile
    // information is held back in the inner call and drawn once below, outside the magnified
    // transform and with the target's id.
    const double shrink = std::ldexp(1.0, targetTileId.GetLevel() - m_tileId.GetLevel());
    Render(painter, targetTileId.GetLevel(), scaleFactor / shrink, debug, true, false, QTransform());
    painter.restore();
  }
  painter.save();
  painter.scale(1.0 / units, 1.0 / units);
  displayTileInfo(painter, scaleFactor, targetTileId, hideTileId);
  painter.restore();
}

// Background and boundary over the painter's unit square; objects and the tile's information in
// the tile's drawing units.
void TavVectorTile::Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
                           bool, QTransform)
{
  const double units = m_tileSize > 0 ? double(m_tileSize) : 256.0;
  painter.save();
  if (debug) renderBackgroundTestPattern(painter, scaleFactor);
  else renderBackground(painter, scaleFactor);
  painter.save();
  painter.scale(1.0 / units, 1.0 / units);
  // A state of its own for the objects, so that antialiasing and whatever else they set is undone
  // before the tile information is drawn.
  painter.save();
  if (!m_tavSettings.isNull() && m_tavSettings->antiAlias()) painter.setRenderHint(QPainter::Antialiasing, true);
  if (!m_objects.empty()) RenderObjectRange(painter, 0, m_objects.size(), targetTileLevel, scaleFactor);
  painter.restore();
  displayTileInfo(painter, scaleFactor, m_tileId, hideTileId);
  painter.restore();
  if (!m_tavSettings.isNull() && m_tavSettings->drawBoundaryPen()) renderTileBoundary(painter, scaleFactor);
  painter.restore();
}

void TavVectorTile::RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const TavTileId& targetTileId,
                                 bool directRender, QTransform tileTransform)
{
  if (!m_tileId.isChild(targetTileId)) throw TavException("Target tile is not a child of this tile!");
  if (!m_loaded) {
    renderBackground(painter, scaleFactor);
    return;
  }
  painter.save();
  const double m11 = tileTransform.m11();
  // translate() counts in the transform's scaled units, so dividing by m11 cancels the scale, and
  // the shift grows by m_tileSize times dx and dy. When drawing directly, a magnified tile is
  // clipped to the unit square instead, so it doesn't paint over neighbouring tiles. The clip is
  // set before the transform changes, hence in the painter's own units.
  if (!directRender && m11 > 1.0)
    tileTransform.translate(m_tileSize * tileTransform.dx() / m11, m_tileSize * tileTransform.dy() / m11);
  else if (directRender && m11 > 1.0)
    painter.setClipRect(QRect(0, 0, 1, 1), Qt::ReplaceClip);
  const double shrink = std::ldexp(1.0, targetTileId.GetLevel() - m_tileId.GetLevel());
  RenderZOrder(painter, targetTileId.GetLevel(), scaleFactor / shrink, zOrder, directRender, tileTransform);
  painter.restore();
}

void TavVectorTile::RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder,
                                 bool directRender, QTransform transform)
{
  // The runs' z-orders began as floats, so the wanted value is cut to float before the exact
  // comparison: a double 0.1 would never equal a stored 0.1f. A value without a run draws nothing.
  const float wanted = float(zOrder);
  for (const VectorTileZOrderTracker& run : m_zOrders) {
    if (run.zOrder() != wanted) continue;
    // Drawn directly, the tile's transform is put ahead of the painter's and the objects' units
    // are scaled down to the unit square. Otherwise the given transform replaces the painter's
    // altogether. The painter is not put back here; the overload that takes a target tile saves
    // and restores it around this call.
    if (directRender) {
      transform = transform * painter.transform();
      transform.scale(1.0 / m_tileSize, 1.0 / m_tileSize);
    }
    painter.setTransform(transform);
    RenderObjectRange(painter, run.m_begin, run.m_end, targetTileLevel, scaleFactor);
    return;
  }
}

// Features that draw themselves do so; the geometries of the others are drawn in groups of
// one line definition, all of a group's pass 0 before any of its pass 1.
void TavVectorTile::RenderObjectRange(QPainter& painter, size_t begin, size_t end, int targetTileLevel,
                                      double scaleFactor) const
{
  if (m_renderAssets.isNull() || m_renderAssets->viewOptions().isNull() || m_presentation.isNull()) return;
  const TavSettingsPtr settings = m_tavSettings.isNull() ? TavSettingsPtr::create() : m_tavSettings;
  const TavContextPtr context(new TavContext(
      m_presentation, m_renderAssets->viewOptions(),
      m_renderAssets->settings().isNull() ? settings : m_renderAssets->settings(), targetTileLevel));
  const TavFilePtr file = m_tavFile.toStrongRef();
  // Without the file every category bit is set, so no feature with categories is left out for want
  // of a mask.
  const UInt32 categoryMask =
      file.isNull() ? 0xFFFFFFFFu
                    : file->GetFeatureCategoryMaskByCategories(
                          TavQuilbaFeatureCategories(m_renderAssets->viewOptions()->getDisplayCategories()));
  // Consecutive lines leave their pen on the painter; it is put back before anything else draws.
  TavPainterPenKeeper linePens(painter);
  // Draws one geometry and tells whether it is complete or needs another pass. The context holds
  // the pen keeper only during the call for a line; any other geometry gets the painter with its
  // own pen put back first.
  const auto drawGeometry = [&](const TavVectorObject& o, TavGeometryType type, int pass) {
    if (type != TavGeometryType_Line) {
      linePens.restore();
      return o.geometry()->Render(painter, scaleFactor, m_renderAssets, o.feature(), m_tileRenderAssets, context, pass);
    }
    context->setLinePens(&linePens);
    const bool complete =
        o.geometry()->Render(painter, scaleFactor, m_renderAssets, o.feature(), m_tileRenderAssets, context, pass);
    context->setLinePens(nullptr);
    return complete;
  };
  // Ids of features found hidden, kept so that drawGroup can leave them out without repeating the
  // visibility and category tests.
  QSet<int> skipped;
  int lastLineDefinitionIndex = -1;
  bool groupSet = false;
  size_t groupStart = 0;
  bool allRendered = true;
  const auto levelPasses = [&](const TavVectorObject& o) {
    return o.minLevel() <= targetTileLevel && o.feature()->minLevel() <= targetTileLevel;
  };
  // Pass `pass` over [from, to): true when every geometry drawn answered it is complete.
  const auto drawGroup = [&](size_t from, size_t to, int pass) {
    bool complete = true;
    for (size_t i = from; i < to; ++i) {
      const TavVectorObject& o = m_objects[i];
      if (!levelPasses(o) || skipped.contains(o.featureId()) || !o.geometry()) continue;
      const TavGeometryType type = o.geometry()->Type();
      if (type != TavGeometryType_Line && type != TavGeometryType_Area) continue;
      if (!drawGeometry(o, type, pass)) complete = false;
    }
    return complete;
  };
  for (size_t i = begin; i < end; ++i) {
    if (i + PrefetchAhead < end) prefetchObject(m_objects[i + PrefetchAhead]);
    const TavVectorObject& object = m_objects[i];
    const TavFeaturePtr& feature = object.feature();
    if (!levelPasses(object)) continue;
    if ((!feature->hasEnc() && !settings->m_renderTKvector) || (feature->hasEnc() && !settings->renderENC())) continue;
    if (!feature->isVisible(context, object.geometry()) ||
        (feature->categories() != 0 && (feature->categories() & categoryMask) == 0)) {
      skipped.insert(object.featureId());
      continue;
    }
    // a feature that draws itself strokes through the keeper too; its fills and pictures set
    // what they draw with
    context->setLinePens(&linePens);
    const bool drewItself = feature->Render(feature, painter, scaleFactor, m_renderAssets, object.geometry(),
                                            m_tileRenderAssets, context);
    context->setLinePens(nullptr);
    if (drewItself) continue;
    // A change of line definition closes the open group. Pass 0 was already drawn as each object
    // came up, so a group whose geometries were all complete isn't visited again; otherwise it is
    // drawn over with pass 0 and, if still incomplete, with pass 1. This must happen before the
    // new object draws, or the old group's later pass would cover it.
    if (feature->lineDefinitionIndex() != lastLineDefinitionIndex) {
      for (int pass = 0; !allRendered && pass < 2; ++pass)
        allRendered = groupSet && i > groupStart ? drawGroup(groupStart, i, pass) : true;
      allRendered = true;
      lastLineDefinitionIndex = feature->lineDefinitionIndex();
      groupStart = i;
      groupSet = true;
    }
    const TavGeometryType type = !object.geometry() ? TavGeometryType_None : object.geometry()->Type();
    if ((type == TavGeometryType_Line || type == TavGeometryType_Area) && !drawGeometry(object, type, 0))
      allRendered = false;
  }
  // The last group has no following change of definition to close it, so its passes are made here,
  // up to the end of the range. A pass that leaves everything complete ends them.
  if (!allRendered && groupSet)
    for (int pass = 0; pass < 2; ++pass)
      if (drawGroup(groupStart, end, pass)) break;
}

void TavVectorTile::RenderBackground(QPainter& painter, double scaleFactor, const TavTileId& targetTileId)
{
  renderBackground(painter, scaleFactor);
  displayTileInfo(painter, scaleFactor, targetTileId, false);
}

// ---- selection ---------------------------------------------------------------------------

bool TavVectorTile::belongsToLevel(const TavVectorObject& object, Int32 level) const
{
  // Both the object and its feature must have started by this level; the same rule decides what
  // RenderObjectRange draws.
  return object.minLevel() <= level && object.feature()->minLevel() <= level;
}

TavVectorObjects TavVectorTile::SelectObjects(Int32 level, const std::vector<byte>& geometryTypes,
                                              const std::vector<int>& featureTypes) const
{
  // An empty list of types means no restriction. An object without geometry counts as
  // TavGeometryType_None, so it is left out only when geometry types are given that don't include
  // that one. The result holds copies of the objects.
  TavVectorObjects selected;
  selected.reserve(m_objects.size());
  for (const TavVectorObject& object : m_objects) {
    if (!belongsToLevel(object, level)) continue;
    const byte type = !object.geometry() ? byte(TavGeometryType_None) : byte(object.geometry()->Type());
    if (!geometryTypes.empty() && std::find(geometryTypes.begin(), geometryTypes.end(), type) == geometryTypes.end())
      continue;
    const int featureType = object.feature()->featureType();
    if (!featureTypes.empty() && std::find(featureTypes.begin(), featureTypes.end(), featureType) == featureTypes.end())
      continue;
    selected.push_back(object);
  }
  return selected;
}

TavVectorObjects TavVectorTile::SelectObjects(Int32 level, TavGeometryType geometryType, TavEncObjl objl) const
{
  TavVectorObjects selected;
  for (const TavVectorObject& object : m_objects) {
    const TavFeature& feature = *object.feature();
    // An objl of 0xFFFF matches every object, with or without ENC data; any other value leaves
    // only ENC features of that class.
    if (UInt16(objl) != 0xFFFF && (!feature.hasEnc() || feature.EncObjl() != objl)) continue;
    if (!belongsToLevel(object, level) || !object.geometry() || object.geometry()->Type() != geometryType)
      continue;
    if (geometryType == TavGeometryType_Line) {
      selected.push_back(object);
    } else if (geometryType == TavGeometryType_Point) {
      // Points are kept only for these feature types, so a point of another type is passed over
      // without an error. A geometry type other than line or point throws, but only once an object
      // matches it; a tile without such objects gives an empty list.
      switch (feature.featureType()) {
        case TavFeatureTypes_General:
        case TavFeatureTypes_DepthSounding:
        case TavFeatureTypes_TideStation:
        case TavFeatureTypes_CurrentStation:
        case TavFeatureTypes_TideCurrentStation:
        case TavFeatureTypes_ENC_Point:
        case TavFeatureTypes_ENC:
          selected.push_back(object);
          break;
        default:
          break;
      }
    } else {
      qCDebug(TavLib::tavLog) << "SelectObjects" << "Not Implemented." << __FILE__ << __LINE__;
      throw TavNotImplementedException("Not implemented yet!");
    }
  }
  return selected;
}

bool TavVectorTile::RefineObjectLocation(TavVectorObject& object, QPointF& location, TavObjectFilterPtr filter,
                                         Int32& vertexIndexOut, Int32& chainIndexOut, Int32& ringIndexOut) const
{
  // A location outside the tile leaves all arguments untouched, and so does a search that finds
  // nothing. The filter must not be null.
  if (!m_tileId.Contains(location)) return false;
  // Every candidate is measured from the caller's location, so the closest distance compares
  // like with like and the nearest point of all candidates wins.
  const QPointF from = location;
  const Int32 featureId = object.featureId();
  const TileIdPtr tileId(new TavTileId(m_tileId));
  QPointF closest(0, 0);
  // Carried from candidate to candidate, so each is weighed against the best so far; 1.0 is the
  // starting limit. Several objects may share the feature id, which is why the loop goes on after
  // a find and the outputs are overwritten by each candidate the filter accepts.
  double closestSqr = 1.0;
  bool found = false;
  for (const TavVectorObject& candidate : m_objects) {
    if (candidate.featureId() != featureId) continue;
    Int32 vertex = -1, chain = -1, ring = -1;
    if (!filter->FindObjectDistance(tileId, from, candidate, closest, closestSqr, vertex, chain, ring)) continue;
    object = candidate;
    location = closest;
    vertexIndexOut = vertex;
    chainIndexOut = chain;
    ringIndexOut = ring;
    found = true;
  }
  return found;
}

}  // namespace TavLib
