// A small S-52 scene: a presentation whose one dictionary holds instruction texts, symbol, line
// and pattern names and plain SVG pictures (reached through vector symbol tables), a colour
// table with S-52 colour tokens, view options and render assets; ENC features of any object
// class and attributes over the same dictionary; a geometry of given render positions that
// records its ENC drawing; and a vector tile of any id that keeps the items added to it.
#pragma once

#include <QImage>
#include <QPainter>

#include <vector>

#include "TavBaseVectorTile.h"
#include "TavColorTable.h"
#include "TavFeature.h"
#include "TavPresentation.h"
#include "TavRenderItem.h"
#include "TavSettings.h"
#include "TavVectorSymbolTables.h"
#include "TavViewOptions.h"
#include "gen_tavchart_present.h"
#include "tav_chart_fixture.h"
#include "tav_feature_fixture.h"
#include "tav_present_fixture.h"

namespace TavTest {

class S52Texts : public TavLib::TavDictionaryInterface {
 public:
  TavLib::UInt32 Add(const QString& text)
  {
    m_texts.append(text);
    return TavLib::UInt32(m_texts.size() - 1);
  }
  QString Lookup(TavLib::Int32 index) override
  {
    return index >= 0 && index < m_texts.size() ? m_texts[index] : QString();
  }
  TavLib::Int32 Count() override { return TavLib::Int32(m_texts.size()); }
  TavLib::DictionaryLanguage Language() override { return TavLib::DictionaryLanguage_Unknown; }
  QString GetText(TavLib::Int32 index) override { return Lookup(index); }
  QString GetText(TavLib::UInt32 index) override { return Lookup(TavLib::Int32(index)); }
  QByteArray GetBytes(TavLib::Int32 index) override { return Lookup(index).toUtf8(); }
  QByteArray GetBytes(TavLib::UInt32 index) override { return Lookup(TavLib::Int32(index)).toUtf8(); }

 private:
  QStringList m_texts{QString()};
};

// A w × h picture of a filled rectangle of the colour.
inline QString RectSvg(int w, int h, const char* colour)
{
  return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
                 "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
      .arg(w)
      .arg(h)
      .arg(colour);
}

// Records the ENC drawing it is asked for.
class S52Geometry : public TavLib::TavGeometryInterface {
 public:
  S52Geometry(TavLib::TavGeometryType type, TavLib::TavRenderPositionVector positions)
      : m_type(type), m_positions(std::make_shared<TavLib::TavRenderPositionVector>(std::move(positions)))
  {
  }
  TavLib::TavGeometryType Type() const override { return m_type; }
  TavLib::TavRenderPositionVectorPtr GetRenderPositions() const override { return m_positions; }
  bool Render(QPainter&, double, const TavLib::TavRenderAssetsPtr&, const TavLib::TavFeaturePtr&,
              const TavLib::TavTileRenderAssetsPtr&, const TavLib::TavContextPtr&, int pass) override
  {
    plainPasses.push_back(pass);
    return true;
  }
  bool Render(QPainter&, double scaleFactor, const TavLib::TavEncRenderAssets& assets, const TavLib::TavFeaturePtr&,
              const TavLib::TavTileRenderAssetsPtr&, const TavLib::TavContextPtr&) override
  {
    enc.push_back(assets);
    scales.push_back(scaleFactor);
    return true;
  }
  std::vector<TavLib::TavEncRenderAssets> enc;
  std::vector<double> scales;
  std::vector<int> plainPasses;

 private:
  TavLib::TavGeometryType m_type;
  TavLib::TavRenderPositionVectorPtr m_positions;
};

class S52Tile : public TavLib::TavBaseVectorTile {
 public:
  explicit S52Tile(TavLib::TavTileId id, QWeakPointer<TavLib::TavFile> file = {})
      : TavLib::TavBaseVectorTile(id, file, 0.0, true)
  {
  }
  void Render(QPainter&, int, double, bool, bool, bool, QTransform) override {}
  void Render(QPainter&, double, const TavLib::TavTileId&, bool, bool, bool, QTransform) override {}
  void PreRender(const TavLib::TavTileId&, double) override {}
  TavLib::TavTileId TileId() override { return m_tileId; }
  TavLib::TavRenderItemVectorPtr GetRenderItems() override { return {}; }
  TavLib::TavRenderItemVectorPtr GetRenderItems(TavLib::TileIdPtr) override { return {}; }
  TavLib::TavRenderItemVectorPtr GetEncRenderItems() override { return {}; }
  TavLib::Int64 getDecodeMSecs() override { return 0; }
  void SetRenderAssets(TavLib::TavRenderAssetsPtr) override {}
  void SetTavTileRenderAssets(TavLib::TavTileRenderAssetsPtr) override {}
  void RenderZOrder(QPainter&, int, double, double, bool, QTransform) override {}
  void RenderZOrder(QPainter&, double, double, const TavLib::TavTileId&, bool, QTransform) override {}
  void AddEncRenderItem(TavLib::TavRenderItem&& item, const TavLib::TavFeaturePtr&) override { items.push_back(item); }
  std::vector<TavLib::TavRenderItem> items;
};

struct S52Scene {
  S52Scene()
  {
    EnsurePinnedFontsGui();
    presentation->m_dictionary = texts;
    presentation->m_svgDictionary = texts;
    Colour("NODTA", 0xFF000000);  // index 0: what an unknown token gets
    Colour("CHBLK", 0xFF000000);
    Colour("CHGRD", 0xFF7D8A8C);
    Colour("CHGRF", 0xFFA3B4B7);
    Colour("LANDA", 0xFFAF9650);
    Colour("DEPVS", 0xFF97C7F3);
    Colour("CSTLN", 0xFF525A5C);
    Colour("CHBRN", 0xFFA0804A);
    view->setSymbolScaleFactor(1.0);
    assets->m_viewOptions = view;
    Tables();
  }
  void Colour(const char* token, TavLib::UInt32 argb)
  {
    presentation->m_encColourNameIndex.insert(token, int(colours.size()));
    colours.push_back(argb);
    presentation->m_colorTable =
        TavLib::TavColorTablePtr::create(Blk(768, GenTavChart::ColorTablePayload(0, colours)));
  }
  // A named picture of the kind (1 symbol, 2 line, 3 pattern).
  void Picture(int kind, const QString& name, const QString& svg)
  {
    records[kind - 1].push_back({texts->Add(name), texts->Add(svg)});
    Tables();
  }
  void Tables()
  {
    presentation->m_vectorSymbolTables = TavLib::TavVectorSymbolTablesPtr::create();
    for (int kind = 1; kind <= 3; ++kind)
      presentation->m_vectorSymbolTables->Add(
          Blk(779, GenTavChart::VectorSymbolTablePayload(0, uint8_t(kind), records[kind - 1])), texts);
  }
  TavLib::TavS52SymbologyStruct Instruction(TavLib::byte command, const QString& text)
  {
    TavLib::TavS52SymbologyStruct s;
    s.Command = command;
    s.InstructionIndex = texts->Add(text);
    return s;
  }
  // An ENC feature of the object class (and definition type) with the attributes.
  TavLib::TavFeaturePtr Feature(TavLib::UInt16 objl, std::vector<GenTavChart::Attribute> attributes,
                                int32_t type = TavLib::TavFeatureTypes_ENC_Point,
                                std::vector<GenTavChart::S52Instruction> s52 = {{5, 1}})
  {
    GenTavChart::FeatureDefinition d;
    d.featureType = type;
    d.sourceId = objl;
    d.zOrder = 3.0f;
    d.lineDefinitionIndex = -1;
    d.attributes = std::move(attributes);
    d.s52 = std::move(s52);
    return TavTest::Feature(d, texts);
  }
  // ENC attributes: integers, reals (single) and texts (put in the dictionary).
  static GenTavChart::Attribute Int(TavLib::UInt16 code, int32_t value)
  {
    return {code, 0x8000 | 0x0002, 0, GenTavChart::LE(uint32_t(value), 4)};
  }
  static GenTavChart::Attribute Real(TavLib::UInt16 code, float value)
  {
    return {code, 0x8000 | 0x0004, 0, GenTavChart::Single(value)};
  }
  GenTavChart::Attribute Text(TavLib::UInt16 code, const QString& value)
  {
    return {code, 0x8000 | 0x0001, 0, GenTavChart::LE(texts->Add(value), 4)};
  }
  static std::shared_ptr<S52Geometry> Geometry(TavLib::TavGeometryType type, float angle = 0.3f)
  {
    return std::make_shared<S52Geometry>(type, TavLib::TavRenderPositionVector{{{0.5, 0.5}, angle}});
  }
  static QSharedPointer<S52Tile> Tile(int x = 3, int y = 4, int level = 5)
  {
    return QSharedPointer<S52Tile>::create(TavLib::TavTileId(x, y, level));
  }

  QSharedPointer<S52Texts> texts = QSharedPointer<S52Texts>::create();
  std::vector<uint32_t> colours;
  std::vector<std::pair<uint32_t, uint32_t>> records[3];
  TavLib::TavPresentationPtr presentation = TavLib::TavPresentationPtr::create(TavLib::TavDictionaryPtr());
  TavLib::TavViewOptionsPtr view = TavLib::TavViewOptionsPtr::create();
  TavLib::TavSettingsPtr settings = TavLib::TavSettingsPtr::create();
  TavLib::TavRenderAssetsPtr assets = TavLib::TavRenderAssetsPtr::create(presentation, settings, UnitDpiImage());

  // The resolution image a frame of the unit's chart gives its assets (4634 dots a metre). The
  // engine's ENC font takes its size from the first assets that ask for it and keeps it for the
  // process, so every scene asks as the unit does, and the suites' order does not matter.
  static QImage UnitDpiImage()
  {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(4634);
    image.setDotsPerMeterY(4634);
    return image;
  }
};

}  // namespace TavTest
