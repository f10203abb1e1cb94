// The ENC test chart.
#include "gen_tavchart_enc.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "gen_tavchart_poi.h"
#include "gen_tavchart_present.h"
#include "gen_tavchart_vtiles.h"

namespace GenTavChart {

namespace {

constexpr uint8_t Encoding32 = 6;  // 32-bit stored values of 2^-24 tile units
constexpr uint16_t EncTileBlock = 531;
constexpr uint16_t Enc = 0x8000;

Block Of(uint16_t id, const Bytes& payload)
{
  Block b;
  b.id = id;
  b.payload = payload;
  return b;
}

// The themes, named so that the flat interface's theme texts ("Small-Icons_Small-Text_Day_USA"
// and the like) end with them, and plain day and night themes (no text theme).
const char* const DayTheme = "Day_USA";
const char* const NightTheme = "Night_USA";

// The main dictionary, built once: the tiled chart's texts, the theme names, then every text
// the chart needs, each added once.
struct Texts {
  std::vector<Bytes> entries = {"rev A", "Tiled chart", "Part one", "", "", "TL-100", DayTheme, NightTheme};
  std::map<Bytes, uint32_t> index;
  uint32_t operator()(const Bytes& text)
  {
    const auto found = index.find(text);
    if (found != index.end()) return found->second;
    entries.push_back(text);
    return index[text] = uint32_t(entries.size() - 1);
  }
};
constexpr uint32_t DayText = 6, NightText = 7;

// Plain shapes of the chart's own drawing: each name gets a shape and a colour of its family.
Bytes Shape(const std::string& name, int kind, const char* colour, double w, double h)
{
  std::ostringstream s;
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
    << " " << h << "\"><title>" << name << "</title><g fill=\"" << colour << "\" stroke=\"#202020\" stroke-width=\"0.5\">";
  switch (kind % 6) {
    case 0: s << "<circle cx=\"" << w / 2 << "\" cy=\"" << h / 2 << "\" r=\"" << std::min(w, h) / 2 - 0.5 << "\"/>"; break;
    case 1: s << "<rect x=\"1\" y=\"1\" width=\"" << w - 2 << "\" height=\"" << h - 2 << "\"/>"; break;
    case 2: s << "<polygon points=\"" << w / 2 << ",0.5 " << w - 0.5 << "," << h - 0.5 << " 0.5," << h - 0.5 << "\"/>"; break;
    case 3:
      s << "<polygon points=\"" << w / 2 << ",0.5 " << w - 0.5 << "," << h / 2 << " " << w / 2 << "," << h - 0.5
        << " 0.5," << h / 2 << "\"/>";
      break;
    case 4:
      s << "<rect x=\"" << w / 2 - 1.5 << "\" y=\"0.5\" width=\"3\" height=\"" << h - 1 << "\"/><rect x=\"0.5\" y=\""
        << h / 2 - 1.5 << "\" width=\"" << w - 1 << "\" height=\"3\"/>";
      break;
    default:
      s << "<polygon points=\"0.5,0.5 " << w - 0.5 << ",0.5 " << w / 2 << "," << h - 0.5 << "\"/>";
      break;
  }
  s << "</g></svg>";
  return s.str();
}

const char* FamilyColour(const std::string& name)
{
  if (name.rfind("LIGHTS_RED", 0) == 0) return "#e03030";
  if (name.rfind("LIGHTS_GREEN", 0) == 0) return "#30c030";
  if (name.rfind("LIGHTS", 0) == 0) return "#f0d040";
  if (name.rfind("DANGER", 0) == 0 || name == "ISODGR01") return "#c040c0";
  if (name.rfind("TOP", 0) == 0 || name.rfind("TMAR", 0) == 0) return "#303030";
  if (name.rfind("BOY", 0) == 0) return "#d04040";
  return "#8040c0";
}

// A complex line's symbol: a short dash and a tick, 20 × 8 units.
Bytes LineShape(const std::string& name)
{
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"8\" viewBox=\"0 0 20 8\"><title>" + name +
         "</title><rect x=\"0\" y=\"3\" width=\"12\" height=\"2\" fill=\"#c040c0\"/><rect x=\"15\" y=\"1\" width=\"2\" "
         "height=\"6\" fill=\"#c040c0\"/></svg>";
}

// An area pattern's tile: a small cross or dot of 12 × 12 units.
Bytes PatternShape(const std::string& name, int kind)
{
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"12\" viewBox=\"0 0 12 12\"><title>" + name +
         "</title>" +
         (kind == 0 ? std::string("<rect x=\"5\" y=\"2\" width=\"2\" height=\"8\" fill=\"#606060\"/><rect x=\"2\" "
                                  "y=\"5\" width=\"8\" height=\"2\" fill=\"#606060\"/>")
                    : std::string("<circle cx=\"6\" cy=\"6\" r=\"2\" fill=\"#405080\"/>")) +
         "</svg>";
}

Attribute Int(uint32_t code, int32_t value) { return {code, uint16_t(Enc | 2), 0, LE(uint32_t(value), 4)}; }
Attribute Real(uint32_t code, float value) { return {code, uint16_t(Enc | 4), 0, Single(value)}; }
// COLOUR: a list of up to four byte codes.
Attribute Colours(std::vector<uint8_t> codes)
{
  uint32_t packed = 0;
  for (size_t i = 0; i < codes.size() && i < 4; ++i) packed |= uint32_t(codes[i]) << (8 * i);
  return {75, uint16_t(Enc | 0x1502), 0, LE(packed, 4)};
}

struct Model {
  Texts texts;
  std::vector<EncFeature> features;
};

std::vector<std::pair<double, double>> Box(double x0, double y0, double x1, double y1)
{
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

const Model& TheModel()
{
  static const Model model = [] {
    Model m;
    Texts& t = m.texts;
    for (const std::string& n : EncSymbolNames()) t(n);
    const auto text = [&](uint32_t code, const char* value) {
      return Attribute{code, uint16_t(Enc | 1), 0, LE(t(value), 4)};
    };
    using F = EncFeature;
    const uint8_t P = 1, L = 2, A = 3;
    const int32_t point = 10, line = 11, area = 12, depare = 16;
    std::vector<F>& f = m.features;
    // depth areas: deep, shallow, drying, dredged; land with its coastline
    f.push_back({42, depare, A, Box(0, 0, 256, 256), {Real(87, 10), Real(88, 20)}, {{8, "CS(DEPARE02)"}}});
    f.push_back({42, depare, A, Box(0, 150, 120, 256), {Real(87, 2), Real(88, 3)}, {{8, "CS(DEPARE02)"}}});
    f.push_back({42, depare, A, Box(0, 200, 60, 256), {Real(87, -0.5f), Real(88, 1)}, {{8, "CS(DEPARE02)"}}});
    f.push_back({46, area, A, Box(130, 150, 250, 200), {Real(87, 5)}, {{8, "CS(DEPARE02)"}}});
    f.push_back({71, area, A, Box(0, 0, 70, 60), {}, {{1, "AC(LANDA)"}}});
    f.push_back({30, line, L, {{0, 60}, {70, 60}, {70, 0}}, {}, {{8, "CS(QUALIN01)"}}});
    // a buoy turned by its orientation, a cardinal buoy, a named harbour, a seabed text
    f.push_back({17, point, P, {{100, 40}}, {Real(117, 45), text(116, "Red 2")},
                 {{5, "SY(BOYLAT13,ORIENT)"}, {7, "TX(OBJNAM,3,2,0,'15110',1,0,CHBLK,21)"}}});
    f.push_back({14, point, P, {{130, 40}}, {}, {{5, "SY(BOYCAR01)"}}});
    // the harbour (HRBARE) covers more than half the tile, the least area whose name is placed at
    // its centroid; that centroid (100, 109) lies in open water between the lines and the hazards
    f.push_back({63, area, A, Box(0, 25, 200, 193), {text(116, "Harbour")},
                 {{7, "TX(OBJNAM,1,2,3,'15110',0,0,CHBLK,26)"}}});
    f.push_back({121, point, P, {{180, 120}}, {text(113, "4,1")}, {{7, "TX(NATSUR,1,2,3,'15110',0,0,CHGRD,25)"}}});
    // solid, dashed, dotted and complex lines; a pattern fill; a bridge with its clearance
    f.push_back({20, line, L, {{80, 70}, {250, 70}}, {}, {{3, "LS(SOLD,2,CHBLK)"}}});
    f.push_back({20, line, L, {{80, 80}, {250, 80}}, {}, {{3, "LS(DASH,2,CHMGD)"}}});
    f.push_back({20, line, L, {{80, 90}, {250, 90}}, {}, {{3, "LS(DOTT,1,CHGRD)"}}});
    f.push_back({112, line, L, {{80, 100}, {250, 100}}, {}, {{4, "LC(ENTRES51)"}}});
    f.push_back({4, area, A, Box(200, 10, 250, 60), {}, {{2, "AP(HATCH01)"}, {3, "LS(DASH,1,CHGRD)"}}});
    f.push_back({11, line, L, {{150, 110}, {200, 110}}, {Real(181, 12.5f)},
                 {{3, "LS(SOLD,3,CHGRD)"}, {6, "TE('clr %4.1lf','VERCLR',1,1,2,'15110',0,-1,CHBLK,11)"}}});
    // obstructions, rocks and wrecks
    f.push_back({86, point, P, {{30, 120}}, {Real(179, 3), Int(187, 3)}, {{8, "CS(OBSTRN06)"}}});
    f.push_back({86, point, P, {{50, 120}}, {Real(179, 8), Int(187, 3)}, {{8, "CS(OBSTRN06)"}}});
    f.push_back({153, point, P, {{70, 120}}, {Int(187, 3)}, {{8, "CS(OBSTRN06)"}}});
    f.push_back({153, point, P, {{90, 120}}, {Int(187, 4)}, {{8, "CS(OBSTRN06)"}}});
    f.push_back({159, point, P, {{110, 120}}, {Int(71, 2), Int(187, 3)}, {{8, "CS(WRECKS04)"}}});
    f.push_back({159, area, A, Box(140, 125, 170, 145), {Int(187, 2)}, {{8, "CS(WRECKS04)"}}});
    f.push_back({86, line, L, {{10, 140}, {120, 140}}, {Real(179, 25)}, {{8, "CS(OBSTRN06)"}}});
    f.push_back({86, area, A, Box(180, 125, 210, 145), {Real(179, 4)}, {{8, "CS(OBSTRN06)"}}});
    // a restricted area, a shoreline construction, a topmark on a buoy
    f.push_back({112, area, A, Box(80, 210, 250, 250), {text(131, "7")}, {{8, "CS(RESARE04)"}}});
    f.push_back({122, line, L, {{70, 30}, {95, 30}}, {Int(63, 6)}, {{8, "CS(SLCONS03)"}}});
    f.push_back({144, point, P, {{100, 34}}, {Int(171, 3), Int(65001, 1)}, {{8, "CS(TOPMAR01)"}}});
    // lights: all-round white, a red and white sector light, a directional light
    f.push_back({75, point, P, {{220, 120}}, {Colours({1})}, {{8, "CS(LIGHTS05)"}}});
    f.push_back({75, point, P, {{150, 175}},
                 {Colours({3, 1}), Real(136, 90), Real(137, 180), Int(107, 2), text(141, "(3)"), Real(142, 10),
                  Real(95, 12), Real(178, 15)},
                 {{8, "CS(LIGHTS05)"}}});
    f.push_back({75, point, P, {{40, 170}}, {Colours({1}), Int(37, 1), Real(117, 45)}, {{8, "CS(LIGHTS05)"}}});
    for (const F& feature : f)
      for (const auto& [command, instruction] : feature.instructions) t(instruction);
    for (const std::string& n : EncLineNames()) t(n);
    for (const std::string& n : EncPatternNames()) t(n);
    return m;
  }();
  return model;
}

}  // namespace

const std::vector<S52Colour>& S52Colours()
{
  // S-52 colour tokens, DAY and NIGHT, in sRGB.
  static const std::vector<S52Colour> colours = {
      {"NODTA", 0xFFA3B4B7, 0xFF292929}, {"CHBLK", 0xFF070707, 0xFF525A5C}, {"CHGRD", 0xFF7D898C, 0xFF292D2E},
      {"CHGRF", 0xFFA3B4B7, 0xFF2E3234}, {"CHRED", 0xFFF15469, 0xFF501C23}, {"CHGRN", 0xFF68E456, 0xFF224C1D},
      {"CHYLW", 0xFFF4DA48, 0xFF514918}, {"CHMGD", 0xFFC545C3, 0xFF421741}, {"CHMGF", 0xFFD3A6E9, 0xFF46374D},
      {"CHBRN", 0xFFB19139, 0xFF3B3013}, {"CHWHT", 0xFFD4EAEE, 0xFF464E4F}, {"LITRD", 0xFFF15469, 0xFF501C23},
      {"LITGN", 0xFF68E456, 0xFF224C1D}, {"LITYW", 0xFFF4DA48, 0xFF514918}, {"ISDNG", 0xFFC545C3, 0xFF421741},
      {"DNGHL", 0xFFF15469, 0xFF501C23}, {"LANDA", 0xFFC9B97A, 0xFF2F2A1E}, {"LANDF", 0xFF8B661F, 0xFF2E220A},
      {"CSTLN", 0xFF525A5C, 0xFF414847}, {"SNDG1", 0xFF7D898C, 0xFF292D2E}, {"SNDG2", 0xFF070707, 0xFF525A5C},
      {"DEPSC", 0xFF525A5C, 0xFF414847}, {"DEPCN", 0xFF7D898C, 0xFF292D2E}, {"DEPDW", 0xFFD4EAEE, 0xFF000000},
      {"DEPMD", 0xFFBAD5E1, 0xFF060B0F}, {"DEPMS", 0xFF98C5F2, 0xFF07111E}, {"DEPVS", 0xFF73B6EF, 0xFF0C1B2C},
      {"DEPIT", 0xFF83B295, 0xFF1B2A22}, {"RESBL", 0xFF3A78F0, 0xFF13284F}, {"CHCOR", 0xFFEB7D29, 0xFF4E2A0E},
      {"SCLBR", 0xFFEB7D29, 0xFF4E2A0E}, {"TRFCD", 0xFFC545C3, 0xFF421741}, {"TRFCF", 0xFFD3A6E9, 0xFF46374D},
  };
  return colours;
}

std::vector<std::string> EncSymbolNames()
{
  return {"BOYLAT13", "BOYCAR01", "ISODGR01", "DANGER01", "DANGER02", "DANGER03", "OBSTRN01", "OBSTRN03",
          "OBSTRN11", "UWTROC03", "UWTROC04", "WRECKS01", "WRECKS04", "WRECKS05", "TOPMAR10", "TOPMAR30",
          "TMARDEF1", "TMARDEF2", "LIGHTS_WHITE", "LIGHTS_RED", "LIGHTS_GREEN", "LIGHTS_WHITE_RED",
          "LIGHTS_WHITE_GREEN", "LIGHTS_ORANGE", "LIGHTS_YELLOW", "LIGHTS_GENERAL", "LIGHTS81", "LIGHTS82",
          "RSRDEF51", "ENTRES51", "ENTRES61", "ENTRES71", "ACHRES51", "ACHRES61", "ACHRES71", "FSHRES51",
          "FSHRES61", "FSHRES71", "CTYARE51", "CTYARE71", "INFARE51"};
}

std::vector<std::string> EncLineNames() { return {"ENTRES51", "ACHRES51", "FSHRES51", "CTYARE51"}; }

std::vector<std::string> EncPatternNames() { return {"DRGARE01", "FOULAR01", "HATCH01"}; }

std::vector<EncFeature> EncFeatures() { return TheModel().features; }

std::vector<Bytes> EncTexts()
{
  Texts texts = TheModel().texts;
  // the pictures after the names, so that every index above stays
  const std::vector<std::string> symbols = EncSymbolNames();
  for (size_t i = 0; i < symbols.size(); ++i)
    texts(Shape(symbols[i], int(i), FamilyColour(symbols[i]), symbols[i].rfind("LIGHTS", 0) == 0 ? 10 : 14, 14));
  for (const std::string& n : EncLineNames()) texts(LineShape(n));
  const std::vector<std::string> patterns = EncPatternNames();
  for (size_t i = 0; i < patterns.size(); ++i) texts(PatternShape(patterns[i], int(i % 2)));
  return texts.entries;
}

Chart EncGridChart(int columns, int rows, int copies)
{
  const Model& model = TheModel();
  const std::vector<Bytes> all = EncTexts();
  std::map<Bytes, uint32_t> indexOf;
  for (size_t i = all.size(); i-- > 0;) indexOf[all[i]] = uint32_t(i);
  const auto at = [&](const Bytes& text) {
    const auto found = indexOf.find(text);
    return found == indexOf.end() ? 0xFFFFFFFFu : found->second;
  };
  // the tiles: one object per feature, each copy of the model a feature of its own
  std::vector<TileBlock> tiles;
  std::vector<FeatureDefinition> definitions;
  Bytes table, values;
  const double cell = 256.0 / copies;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      VectorTile tile;
      tile.encoding = Encoding32;
      const auto vertex = [&](double x, double y) {
        tile.vertices.emplace_back(VertexValue(Encoding32, 0, x), VertexValue(Encoding32, 0, y));
        return int32_t(tile.vertices.size() - 1);
      };
      for (int copy = 0; copy < copies * copies; ++copy) {
        const double ox = cell * (copy % copies), oy = cell * (copy / copies);
        for (const EncFeature& f : model.features) {
          const size_t id = definitions.size();
          const auto point = [&](size_t i) { return vertex(ox + f.points[i].first / copies, oy + f.points[i].second / copies); };
          const int32_t first = point(0);
          for (size_t i = 1; i < f.points.size(); ++i) point(i);
          if (f.geometry == 1) {
            tile.objects.push_back({int32_t(id), first, uint16_t(f.points.size()), 0, 1});
          } else {
            tile.chains.push_back({0, 0, int32_t(f.points.size()), first, 0, 0});
            if (f.geometry == 2) {
              tile.objects.push_back({int32_t(id), int32_t(tile.chains.size() - 1), 1, 0, 2});
            } else {
              tile.rings.push_back({1, int32_t(tile.chains.size() - 1)});
              tile.objects.push_back({int32_t(id), int32_t(tile.rings.size() - 1), 1, 0, 3});
            }
          }
          FeatureDefinition d;
          d.featureType = f.type;
          d.sourceId = f.objl;
          d.zOrder = float(f.geometry) + 0.01f * float(id % model.features.size());
          d.lineDefinitionIndex = -1;
          d.areaDefinitionIndex = -1;
          d.pointDefinitionIndex = -1;
          d.attributes = f.attributes;
          for (const auto& [command, instruction] : f.instructions) d.s52.push_back({command, at(instruction)});
          definitions.push_back(d);
          table += LE(id, 4) + LE(values.size(), 4);
          values += FeatureValues(f.attributes);
        }
      }
      tiles.push_back({EncTileX + column, EncTileY + row, EncTileLevel, tile});
    }
  Chart chart = VectorTileChart(tiles, false, all);
  for (Block& b : chart.blocks)
    if (b.id == 0x204 && b.payload.size() > VectorTilePayload(VectorTile{}).size()) b.id = EncTileBlock;
  // ENC features: the acronym dictionary, the table and values, and the definitions in the
  // definitions block that the engine's feature table reads for both kinds
  Dictionary acronyms;
  acronyms.entries.assign(188, "");
  for (const auto& [code, name] : std::vector<std::pair<int, const char*>>{
           {37, "CATLIT"}, {63, "CATSLC"}, {71, "CATWRK"}, {75, "COLOUR"}, {87, "DRVAL1"}, {88, "DRVAL2"},
           {95, "HEIGHT"}, {107, "LITCHR"}, {113, "NATSUR"}, {116, "OBJNAM"}, {117, "ORIENT"}, {131, "RESTRN"},
           {136, "SECTR1"}, {137, "SECTR2"}, {141, "SIGGRP"}, {142, "SIGPER"}, {171, "TOPSHP"}, {178, "VALNMR"},
           {179, "VALSOU"}, {181, "VERCLR"}, {187, "WATLEV"}})
    acronyms.entries[size_t(code)] = name;
  chart.blocks.push_back(Of(791, DictionaryPayload(acronyms)));
  chart.blocks.push_back(Of(529, table));
  chart.blocks.push_back(Of(530, values.empty() ? Bytes(4, '\0') : values));
  // the plain table over the same features, which the tile's feature pre-load reads
  chart.blocks.push_back(Of(513, table));
  chart.blocks.push_back(Of(514, values.empty() ? Bytes(4, '\0') : values));
  chart.blocks.push_back(Of(515, FeatureDefinitionsPayload(definitions)));
  // the presentation: DAY and NIGHT colour tables in colour-name order, the colour names,
  // vector options, symbol, line and pattern tables of both themes, the SVG dictionary
  std::vector<uint32_t> day, night;
  Dictionary names;
  for (const S52Colour& c : S52Colours()) {
    names.entries.push_back(c.token);
    day.push_back(c.day);
    night.push_back(c.night);
  }
  chart.blocks.push_back(Of(768, ColorTablePayload(DayText, day)));
  chart.blocks.push_back(Of(768, ColorTablePayload(NightText, night)));
  chart.blocks.push_back(Of(778, DictionaryPayload(names)));
  const auto colour = [](const char* token) {
    return int16_t(std::find_if(S52Colours().begin(), S52Colours().end(),
                                [&](const S52Colour& c) { return std::string(c.token) == token; }) -
                   S52Colours().begin());
  };
  // text definition 0 draws the hazards' depth figures (the sounding digits); no halo, which
  // would blot out the danger symbol under the figure
  chart.blocks.push_back(Of(774, VectorOptionsPayload(colour("DEPDW"), 0)));
  for (uint32_t theme : {DayText, NightText})
    chart.blocks.push_back(Of(776, TextDefinitionsPayload(theme, {{.sarnovaFont = 1, .colorIndex = colour("SNDG2"),
                                                                   .dovraFontSize = 10}},
                                                          28)));
  const std::vector<std::string> symbols = EncSymbolNames(), lines = EncLineNames(), patterns = EncPatternNames();
  for (uint32_t theme : {DayText, NightText}) {
    std::vector<std::pair<uint32_t, uint32_t>> point, line, pattern;
    for (size_t i = 0; i < symbols.size(); ++i)
      point.push_back({at(symbols[i]), at(Shape(symbols[i], int(i), FamilyColour(symbols[i]),
                                               symbols[i].rfind("LIGHTS", 0) == 0 ? 10 : 14, 14))});
    for (const std::string& n : lines) line.push_back({at(n), at(LineShape(n))});
    for (size_t i = 0; i < patterns.size(); ++i) pattern.push_back({at(patterns[i]), at(PatternShape(patterns[i], int(i % 2)))});
    chart.blocks.push_back(Of(779, VectorSymbolTablePayload(theme, 1, point)));
    chart.blocks.push_back(Of(779, VectorSymbolTablePayload(theme, 2, line)));
    chart.blocks.push_back(Of(779, VectorSymbolTablePayload(theme, 3, pattern)));
  }
  Dictionary svg;
  svg.entries = {"svg"};
  chart.blocks.push_back(Of(784, DictionaryPayload(svg)));
  return chart;
}

Chart EncChart() { return EncGridChart(1, 1, 1); }

}  // namespace GenTavChart
