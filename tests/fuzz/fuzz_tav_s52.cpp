// libFuzzer target of the S-52 instructions: the first byte picks a command, the rest is an
// instruction text handed to the factory over a small presentation (colour tokens, symbol, line
// and pattern names with plain pictures); every object made is pre-rendered and drawn for point,
// line and area features with attributes taken from the same bytes. The text also goes through
// the TE format interpreter and the light-description composer. Engine exceptions are the
// expected answer to bad texts; a crash, a leak or a sanitizer report is a fault.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <vector>

#include "LITDSN01.h"
#include "TavBaseVectorTile.h"
#include "TavColorTable.h"
#include "TavFeature.h"
#include "TavPresentation.h"
#include "TavRenderItem.h"
#include "TavS52SymbologyFactory.h"
#include "TavS52TextFormat.h"
#include "TavSettings.h"
#include "TavVectorSymbolTables.h"
#include "TavViewOptions.h"
#include "gen_tavchart.h"
#include "gen_tavchart_present.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;

namespace {

// An append-only dictionary: Add returns the position of the new text and nothing is removed, so
// indexes written into records stay valid for the life of the scene. Equal texts are not merged.
class AddedTexts : public TavDictionaryInterface {
 public:
  UInt32 Add(const QString& text)
  {
    m_texts.append(text);
    return UInt32(m_texts.size() - 1);
  }
  QString Lookup(Int32 index) override { return index >= 0 && index < m_texts.size() ? m_texts[index] : QString(); }
  Int32 Count() override { return Int32(m_texts.size()); }
  DictionaryLanguage Language() override { return DictionaryLanguage_Unknown; }
  QString GetText(Int32 index) override { return Lookup(index); }
  // An index above 0x7FFFFFFF turns negative in the cast, 0xFFFFFFFF becoming -1, and Lookup
  // answers it with a null string like any other index out of range.
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32 index) override { return Lookup(index).toUtf8(); }
  QByteArray GetBytes(UInt32 index) override { return Lookup(Int32(index)).toUtf8(); }

 private:
  // Entry 0 is an empty text, so the first Add returns 1.
  QStringList m_texts{QString()};
};

// Stands in for decoded tile geometry with a type and a single position. Its Render paints nothing
// and reports success, so what reaches the image comes from the instruction object.
class Geometry : public TavGeometryInterface {
 public:
  explicit Geometry(TavGeometryType type) : m_type(type) {}
  TavGeometryType Type() const override { return m_type; }
  TavRenderPositionVectorPtr GetRenderPositions() const override { return m_positions; }
  bool Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&, const TavTileRenderAssetsPtr&,
              const TavContextPtr&, int) override
  {
    return true;
  }

 private:
  TavGeometryType m_type;
  TavRenderPositionVectorPtr m_positions =
      std::make_shared<TavRenderPositionVector>(TavRenderPositionVector{{{0.5, 0.5}, 0.2f}});
};

// A tile that draws nothing and accepts the render items an instruction object adds during
// PreRender. The copies stay in m_items until the tile goes; the item getters return empty
// pointers even then.
class Tile : public TavBaseVectorTile {
 public:
  Tile() : TavBaseVectorTile(TavTileId(3, 4, 5), QWeakPointer<TavFile>(), 0.0, true) {}
  void Render(QPainter&, int, double, bool, bool, bool, QTransform) override {}
  void Render(QPainter&, double, const TavTileId&, bool, bool, bool, QTransform) override {}
  void PreRender(const TavTileId&, double) override {}
  TavTileId TileId() override { return m_tileId; }
  TavRenderItemVectorPtr GetRenderItems() override { return {}; }
  TavRenderItemVectorPtr GetRenderItems(TileIdPtr) override { return {}; }
  TavRenderItemVectorPtr GetEncRenderItems() override { return {}; }
  Int64 getDecodeMSecs() override { return 0; }
  void SetRenderAssets(TavRenderAssetsPtr) override {}
  void SetTavTileRenderAssets(TavTileRenderAssetsPtr) override {}
  void RenderZOrder(QPainter&, int, double, double, bool, QTransform) override {}
  void RenderZOrder(QPainter&, double, double, const TavTileId&, bool, QTransform) override {}
  void AddEncRenderItem(TavRenderItem&& item, const TavFeaturePtr&) override { m_items.push_back(item); }
  std::vector<TavRenderItem> m_items;
};

// The members are initialised in the order they are declared, before the constructor body runs:
// assets is built from presentation and has to stay below it. The body then fills that same
// presentation through the shared pointer.
struct Scene {
  Scene()
  {
    // Names and pictures go into one list, so both dictionaries of the presentation have to be the
    // same object for the indexes in the symbol records to resolve.
    presentation->m_dictionary = texts;
    presentation->m_svgDictionary = texts;
    const char* tokens[] = {"NODTA", "CHBLK", "CHGRD", "DEPVS", "LANDA"};
    std::vector<uint32_t> colours;
    for (const char* token : tokens) {
      // The index is taken before the colour is appended, so it is the colour's place in the
      // table: NODTA is 0 with 0xFF102030, LANDA is 4 with 0xFF102034.
      presentation->m_encColourNameIndex.insert(token, int(colours.size()));
      colours.push_back(0xFF102030u + uint32_t(colours.size()));
    }
    presentation->m_colorTable =
        TavColorTablePtr::create(TavBlockPtr(new TavBlock(Q(GenTavChart::ColorTablePayload(0, colours)),
                                                          TavBlockId(768), TavBlockFlags_None, 0)));
    const QString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"6\" viewBox=\"0 0 9 6\">"
                        "<rect width=\"9\" height=\"6\" fill=\"#f00\"/></svg>";
    std::vector<std::pair<uint32_t, uint32_t>> records;
    // Each record pairs the index of a name with the index of its picture. Braces evaluate from
    // left to right, so BOYLAT13 gets 1 and 2, ISODGR01 gets 3 and 4, and RSRDEF51 ends at 11 and
    // 12.
    for (const char* name : {"BOYLAT13", "ISODGR01", "DANGER01", "LIGHTS_WHITE", "ENTRES51", "RSRDEF51"})
      records.push_back({texts->Add(name), texts->Add(svg)});
    presentation->m_vectorSymbolTables = TavVectorSymbolTablesPtr::create();
    // All three kinds get the same records, so a name known to one table is known to the others
    // too.
    for (uint8_t kind = 1; kind <= 3; ++kind)
      presentation->m_vectorSymbolTables->Add(
          TavBlockPtr(new TavBlock(Q(GenTavChart::VectorSymbolTablePayload(0, kind, records)), TavBlockId(779),
                                   TavBlockFlags_None, 0)),
          texts);
    view->enableNatureOfSeabed();
    view->enableSymbolHighlight();
    assets->m_viewOptions = view;
  }
  static QByteArray Q(const GenTavChart::Bytes& b) { return QByteArray(b.data(), qsizetype(b.size())); }
  QSharedPointer<AddedTexts> texts = QSharedPointer<AddedTexts>::create();
  TavPresentationPtr presentation = TavPresentationPtr::create(TavDictionaryPtr());
  TavViewOptionsPtr view = TavViewOptionsPtr::create();
  TavRenderAssetsPtr assets = TavRenderAssetsPtr::create(presentation, TavSettingsPtr::create(), QImage());
};

// An ENC feature of the object class whose attributes of common codes take the text.
TavFeaturePtr Feature(Scene& scene, UInt16 objl, int32_t type, const QString& text)
{
  GenTavChart::FeatureDefinition d;
  d.featureType = type;
  d.sourceId = objl;
  d.lineDefinitionIndex = -1;
  d.s52 = {{8, 1}};
  // The attributes carry this index as four little-endian bytes, not the text itself. After the
  // scene's own twelve entries the first feature gets index 13, and later features add the text
  // again.
  const uint32_t value = scene.texts->Add(text.left(64));
  for (UInt16 code : {116, 113, 131, 56, 141, 149, 37})
    d.attributes.push_back({code, 0x8000 | 0x0001, 0, GenTavChart::LE(value, 4)});
  // The half keeps the value off zero while both signs occur: three characters give -0.5, four
  // give 0.5.
  d.attributes.push_back({181, 0x8000 | 0x0004, 0, GenTavChart::Single(float(text.size()) - 3.5f)});
  // The product spreads a small length over all four bytes: length 2 gives 0x0206080A. The cast
  // keeps the low 32 bits.
  d.attributes.push_back({75, 0x8000 | 0x1502, 0, GenTavChart::LE(uint32_t(text.size() * 0x01030405u), 4)});
  d.attributes.push_back({187, 0x8000 | 0x0002, 0, GenTavChart::LE(uint32_t(text.size() % 8), 4)});
  // Values and definition record are both written from d.attributes, so they agree in order and
  // number; an attribute added after this line would be in the definition but not in the values.
  const QByteArray values = Scene::Q(GenTavChart::FeatureValues(d.attributes));
  TavQBufferPtr buffer(new QBuffer);
  buffer->setData(Scene::Q(GenTavChart::FeatureDefinitionRecord(d)));
  buffer->open(QIODevice::ReadOnly);
  return TavFeature::Create(TavFeatureDefinitionPtr::create(buffer, scene.texts), values, scene.texts, scene.texts);
}

// Declared here because the entry point calls it before its definition; both unnamed namespace
// blocks are the same namespace within this source file.
void Run(const uint8_t* data, size_t size);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = [] {
    TavFuzz::QuietWithDebugLines();
    // Qt picks its platform plugin while the application object is built, so this has to come
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are static and live as long as
    // the application, which is never deleted.
    static int argc = 1;
    static char name[] = "fuzz_tav_s52";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // the fonts of the text instructions
    // The font matching caches are filled once, before any input is counted.
    static const char text[] = "\x07TX(OBJNAM,1,2,3,'15110',2,0,CHBLK,26)";
    // The first byte, 7, is the command, and the minus one drops the terminating zero, so the text
    // arrives as a fuzzed input would.
    Run(reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
    return true;
  }();
  (void)quiet;
  Run(data, size);
  return 0;
}

namespace {

void Run(const uint8_t* data, size_t size)
{
  if (size < 1) return;
  const byte command = data[0];
  // Invalid UTF-8 becomes replacement characters, so the text's length can differ from size - 1.
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  // A new scene for each input keeps added texts and prepared symbols from carrying over to the
  // next.
  Scene scene;
  TavS52SymbologyPtr object;
  // If the factory throws, object stays null and the drawing loop is skipped, but the text still
  // goes through the formatter and the light composer below.
  TavFuzz::Guarded([&] { object = TavS52SymbologyFactory::Create(command, text, scene.assets); });
  QImage image(16, 16, QImage::Format_ARGB32);
  QPainter painter(&image);
  // Entry i goes with entry i of types, so point, line and area have to keep the same order in
  // both arrays.
  const std::pair<UInt16, int32_t> kinds[] = {{TavEncObjl_BOYLAT, TavFeatureTypes_ENC_Point},
                                              {TavEncObjl_BRIDGE, TavFeatureTypes_ENC_LINE},
                                              {TavEncObjl_RESARE, TavFeatureTypes_ENC_AREA}};
  const TavGeometryType types[] = {TavGeometryType_Point, TavGeometryType_Line, TavGeometryType_Area};
  for (int i = 0; i < 3 && !object.isNull(); ++i) {
    TavFuzz::Guarded([&] {
      const TavFeaturePtr feature = Feature(scene, kinds[i].first, kinds[i].second, text);
      const TavGeometryPtr geometry(new Geometry(types[i]));
      const QSharedPointer<Tile> tile(new Tile);
      // PreRender comes first because Render may use what it prepared, and the clearing makes the
      // shared object ready for the next feature. A throw in either call skips the clearing, and
      // the next feature then meets whatever was left.
      object->PreRender(1, scene.assets, feature, geometry, tile, 1.0);
      object->Render(painter, 1.0, scene.assets, feature, geometry, {}, {});
      object->ClearPrerenderedAssets();
    });
  }
  using Kind = TavS52TextFormat::Kind;
  // The value's type follows the kind: an input of 10 bytes gives the integer 10, the real 3.33
  // and the text itself. These calls are unguarded, so they must cope with any format without
  // throwing.
  TavS52TextFormat::Format(text, Kind::Integer, int(size));
  TavS52TextFormat::Format(text, Kind::Real, double(size) / 3.0);
  TavS52TextFormat::Format(text, Kind::Text, text);
  // Characters outside Latin-1 are replaced, and the composer gets plain C strings, so a zero byte
  // in the text ends them early.
  const QByteArray bytes = text.toLatin1();
  // The remainder keeps the code within 0 to 31; command 200 gives 8.
  const int litchr = int(command % 32);
  const float number = float(size) / 7.0f;
  // One more than LitdsnLength leaves room for the terminator, and the buffer starts zeroed.
  char litdsn[LitdsnLength + 1] = {};
  litdsn01(bytes.constData(), &litchr, bytes.constData(), bytes.constData(), &number, &number, &number,
           bytes.constData(), litdsn);
}

}  // namespace
