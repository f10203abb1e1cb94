// Restricted areas, shoreline constructions, coastlines and topmarks: RESARE04, RESCSP02,
// SLCONS03, QUALIN01 and TOPMAR01.
#include <algorithm>
#include <array>
#include <optional>

#include "TavEncAttribute.h"
#include "TavFeature.h"
#include "TavGeometryInterface.h"
#include "TavS52SymbologyAttributes.h"
#include "TavS52SymbologyCS.h"
#include "TavS52SymbologyLS.h"

namespace TavLib {

namespace {

// The groups are tested in this order, Entry first, and the first group a feature matches decides
// its symbol family. Every code listed here must stay below 64, because Codes keeps one bit per
// code in a 64-bit mask.
constexpr std::initializer_list<int> Entry = {7, 8, 14};
constexpr std::initializer_list<int> Anchoring = {1, 2};
constexpr std::initializer_list<int> Fishing = {3, 4, 5, 6, 24};
constexpr std::initializer_list<int> OtherRestriction = {13, 16, 17, 23, 25, 26, 27};
constexpr std::initializer_list<int> Information = {9, 10, 11, 12, 15, 18, 19, 20, 21, 22};
constexpr std::initializer_list<int> CatreaA = {1, 8, 9, 12, 14, 18, 19, 21, 24, 25, 26};
constexpr std::initializer_list<int> CatreaB = {4, 5, 6, 7, 10, 20, 22, 23};

// The codes below 64 of a feature's attribute, read once (every code these procedures ask is
// below 64); `held` false when the feature lacks it, which holds none.
struct Codes {
  // Kept apart from the mask because an attribute can be present with none of the listed codes.
  // Such a RESTRN still takes the held branch and ends on RSRDEF51, while an absent one is decided
  // by CATREA.
  bool held = false;
  UInt64 mask = 0;

  // S52HasAny's answer for these codes.
  bool any(std::initializer_list<int> codes) const
  {
    // With codes 7 and 9 the mask is 128 + 512 = 640. Asked for {7, 8, 14}, 640 >> 7 is 5, whose
    // lowest bit is set, so the answer is true. An empty list gives false.
    return std::any_of(codes.begin(), codes.end(), [&](int code) { return (mask >> code) & 1; });
  }
};

Codes CodesOf(const TavFeature& feature, TavEncAttributeAcronym acronym)
{
  Codes codes;
  feature.withEncAttribute(acronym, [&](TavAttributeBase& a) {
    codes.held = true;
    if (auto* enc = dynamic_cast<TavEncAttribute*>(&a)) {
      codes.mask = enc->codesBelow64();
      return;
    }
    // An attribute of another class has no ready mask, so each code is asked singly and its bit
    // set. The callers then need not know which kind of attribute they had.
    for (int code = 0; code < 64; ++code)
      if (S52HasAny(a, {code})) codes.mask |= UInt64(1) << code;
  });
  return codes;
}

// The symbol of a group: its 61 form for the stronger restrictions, its 71 form for the
// information list, else by CATREA.
// `names` holds the group's 51, 61 and 71 forms: copies share their text.
QString GroupSymbol(const Codes& restrn, const Codes& catrea, std::initializer_list<int> stronger,
                    const QString (&names)[3])
{
  // The order of the tests is the precedence: RESTRN beats CATREA, and CatreaA beats CatreaB when
  // both match. RESTRN {7, 9} with CATREA 1 gives ENTRES71, since 9 is in Information and CATREA
  // is never reached.
  if (restrn.any(stronger)) return names[1];
  if (restrn.any(Information)) return names[2];
  if (catrea.any(CatreaA)) return names[1];
  if (catrea.any(CatreaB)) return names[2];
  return names[0];
}
const QString EntresNames[3] = {QStringLiteral("ENTRES51"), QStringLiteral("ENTRES61"), QStringLiteral("ENTRES71")};
const QString AchresNames[3] = {QStringLiteral("ACHRES51"), QStringLiteral("ACHRES61"), QStringLiteral("ACHRES71")};
const QString FshresNames[3] = {QStringLiteral("FSHRES51"), QStringLiteral("FSHRES61"), QStringLiteral("FSHRES71")};

// RESARE04's symbol and line by RESTRN and CATREA.
void Resare04Symbols(const Codes& restrn, const Codes& catrea, QString& symbol, QString& line)
{
  if (restrn.held) {
    if (restrn.any(Entry)) {
      line = QStringLiteral("ENTRES51");
      // The list leaves out the Entry codes themselves: a lone 7 is not stronger than its own
      // group, and falls through to CATREA or to ENTRES51.
      symbol = GroupSymbol(restrn, catrea, {1, 2, 3, 4, 5, 6, 13, 16, 17, 23, 24, 25, 26, 27}, EntresNames);
    } else if (restrn.any(Anchoring)) {
      line = QStringLiteral("ACHRES51");
      symbol = GroupSymbol(restrn, catrea, {3, 4, 5, 6, 13, 16, 17, 23, 24, 25, 26, 27}, AchresNames);
    } else if (restrn.any(Fishing)) {
      line = QStringLiteral("FSHRES51");
      // Code 24 is both a Fishing code and in this list, so a lone 24 gives FSHRES61, whereas a
      // lone 3 without CATREA gives FSHRES51.
      symbol = GroupSymbol(restrn, catrea, {13, 16, 17, 23, 24, 25, 26, 27}, FshresNames);
    } else if (restrn.any(OtherRestriction)) {
      line = QStringLiteral("CTYARE51");
      // Either source is enough for the 71 form. CatreaA is not asked, as it would lead to the
      // same 51 form as no match.
      symbol = restrn.any(Information) || catrea.any(CatreaB) ? QStringLiteral("CTYARE71")
                                                              : QStringLiteral("CTYARE51");
    } else {
      // Reached when RESTRN is present but none of the four groups matches. CATREA plays no part
      // here.
      line = QStringLiteral("CTYARE51");
      symbol = restrn.any(Information) ? QStringLiteral("INFARE51") : QStringLiteral("RSRDEF51");
    }
  } else {
    // The line is set whatever CATREA holds, but the symbol is written only when CATREA matches a
    // list. Otherwise it keeps what the caller put in, so the caller must give it a start value.
    line = QStringLiteral("CTYARE51");
    if (catrea.any(CatreaA))
      symbol = catrea.any(CatreaB) ? QStringLiteral("CTYARE71") : QStringLiteral("CTYARE51");
    else if (catrea.any(CatreaB)) symbol = QStringLiteral("INFARE51");
  }
}

// RESCSP02's symbol by RESTRN.
QString Rescsp02Symbol(const Codes& restrn)
{
  // The same 51, 61 and 71 choice as GroupSymbol but from RESTRN alone. RESTRN {1, 9} matches
  // Anchoring, has no stronger code and gives ACHRES71.
  const auto pick = [&](std::initializer_list<int> stronger, const QString (&names)[3]) {
    if (restrn.any(stronger)) return names[1];
    return restrn.any(Information) ? names[2] : names[0];
  };
  if (restrn.any(Entry)) return pick({1, 2, 3, 4}, EntresNames);
  if (restrn.any(Anchoring)) return pick({3, 4, 5, 6, 13, 16, 17, 23, 24, 25, 26, 27}, AchresNames);
  if (restrn.any(Fishing)) return pick({13, 16, 17, 23, 25, 26, 27}, FshresNames);
  if (restrn.any(OtherRestriction))
    return restrn.any(Information) ? QStringLiteral("CTYARE71") : QStringLiteral("CTYARE51");
  return restrn.any(Information) ? QStringLiteral("INFARE51") : QStringLiteral("RSRDEF51");
}

}  // namespace

void TavS52SymbologyCS::processResare04(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                        const TavGeometryPtr&, const TavBaseVectorTilePtr&)
{
  // The start symbol stays for an area with neither RESTRN nor a known CATREA code, so such an
  // area still gets a picture.
  QString symbol = QStringLiteral("RSRDEF51"), line;
  Resare04Symbols(CodesOf(*feature, TavEncAttributeAcronym_RESTRN), CodesOf(*feature, TavEncAttributeAcronym_CATREA),
                  symbol, line);
  const float scale = S52SymbolScale(renderAssets);
  // The complex line's picture is the kept one shared between features, so it must not be painted
  // on. linePicture throws a TavException for a name the presentation lacks, while an unknown
  // symbol name below only leaves m_image null.
  if (!line.isEmpty()) m_lineImage = linePicture(renderAssets, line);
  if (!symbol.isEmpty()) m_image = renderSymbolSvg(symbol, renderAssets, scale);
}

QString TavS52SymbologyCS::processRescsp02(Int32, const TavRenderAssetsPtr&, const TavFeaturePtr& feature,
                                           const TavGeometryPtr&, const TavBaseVectorTilePtr&)
{
  const Codes restrn = CodesOf(*feature, TavEncAttributeAcronym_RESTRN);
  // An empty name means no RESTRN, and processDepare02 then leaves m_image as it was. A RESTRN
  // without any known code is not empty: it gives RSRDEF51.
  return restrn.held ? Rescsp02Symbol(restrn) : QString();
}

void TavS52SymbologyCS::processSlcons03(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                        const TavGeometryPtr& geometry, const TavBaseVectorTilePtr&)
{
  if (!geometry || (!geometry->isLine() && !geometry->isArea())) return;
  // The width becomes 4 only for the three wharf kinds of CATSLC and only when CONDTN is absent.
  // The mere presence of CONDTN, whatever its value, keeps 2.
  sbyte width = 2;
  // CONDTN 1 and 2 and WATLEV 2 to 4 keep the start style.
  // the codes read as numbers from their stored bytes, no attribute built for them
  if (!feature->hasEncAttribute(TavEncAttributeAcronym_CONDTN))
    if (const std::optional<int> kind = feature->encInt(TavEncAttributeAcronym_CATSLC))
      if (*kind == CatSlcValue_Wharf || *kind == CatSlcValue_SolidFaceWharf || *kind == CatSlcValue_OpenFaceWharf)
        width = 4;
  TavS52SymbologyLS line(renderAssets, LineStyle_Solid, width, QStringLiteral("CSTLN"));
  m_pen = PenOf(line, renderAssets);
}

void TavS52SymbologyCS::processQualin01(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                        const TavGeometryPtr& geometry, const TavBaseVectorTilePtr&)
{
  if (!geometry || !geometry->isLine()) return;
  const TavEncObjl objl = feature->EncObjl();
  // Leaving early keeps m_pen untouched, so other classes get no outline from this procedure.
  if (objl != TavEncObjl_COALNE && objl != TavEncObjl_LNDARE) return;
  TavS52SymbologyLS line(renderAssets, LineStyle_Solid, 1, QStringLiteral("CSTLN"));
  m_pen = PenOf(line, renderAssets);
}

void TavS52SymbologyCS::processTopmar01(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                        const TavGeometryPtr&, const TavBaseVectorTilePtr&)
{
  // A picture already made is kept, and the procedure works again only after m_image has been
  // cleared.
  if (!m_image.isNull()) return;
  const std::optional<int> topshp = feature->encInt(TavEncAttributeAcronym_TOPSHP);
  if (!topshp) return;
  const int shape = *topshp;
  // A missing tfloat counts as 0, so the fixed symbol is the default.
  const bool floating = feature->encInt(TavEncAttributeAcronym_tfloat).value_or(0) == 1;
  // By TOPSHP 1 .. 33: the floating and the fixed symbol, made once (the symbols are found by
  // their texts' addresses).
  static const char* const names[33][2] = {
      {"TOPMAR02", "TOPMAR22"}, {"TOPMAR04", "TOPMAR24"}, {"TOPMAR10", "TOPMAR30"}, {"TOPMAR12", "TOPMAR32"},
      {"TOPMAR13", "TOPMAR33"}, {"TOPMAR14", "TOPMAR34"}, {"TOPMAR65", "TOPMAR85"}, {"TOPMAR17", "TOPMAR86"},
      {"TOPMAR16", "TOPMAR36"}, {"TOPMAR08", "TOPMAR28"}, {"TOPMAR07", "TOPMAR27"}, {"TOPMAR14", "TOPMAR14"},
      {"TOPMAR05", "TOPMAR25"}, {"TOPMAR06", "TOPMAR26"}, {"TMARDEF2", "TOPMAR88"}, {"TMARDEF2", "TOPMAR87"},
      {"TMARDEF2", "TMARDEF1"}, {"TOPMAR10", "TOPMAR30"}, {"TOPMAR13", "TOPMAR33"}, {"TOPMAR14", "TOPMAR34"},
      {"TOPMAR13", "TOPMAR33"}, {"TOPMAR14", "TOPMAR34"}, {"TOPMAR14", "TOPMAR22"}, {"TOPMAR02", "TOPMAR22"},
      {"TOPMAR04", "TOPMAR24"}, {"TOPMAR10", "TOPMAR30"}, {"TOPMAR17", "TOPMAR86"}, {"TOPMAR18", "TOPMAR89"},
      {"TOPMAR02", "TOPMAR22"}, {"TOPMAR17", "TOPMAR86"}, {"TOPMAR14", "TOPMAR14"}, {"TOPMAR10", "TOPMAR30"},
      {"TMARDEF2", "TMARDEF1"}};
  // Built at the first call and never changed, so each symbol's text keeps one address for the
  // whole run. Building the strings per call would give new addresses and defeat the lookup by
  // address.
  static const auto symbols = [] {
    std::array<std::array<QString, 2>, 33> texts;
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = 0; j < 2; ++j) texts[i][j] = QString::fromLatin1(names[i][j]);
    return texts;
  }();
  static const QString defaults[2] = {QStringLiteral("TMARDEF2"), QStringLiteral("TMARDEF1")};
  // TOPSHP counts from 1 and the table from 0: shape 5 reads row 4, TOPMAR13 when floating and
  // TOPMAR33 when fixed. Shapes outside 1 to 33, such as 0 or 40, take the defaults. Both sides
  // are static strings, so the reference binds without a copy and stays valid.
  const QString& symbol =
      shape >= 1 && shape <= 33 ? symbols[size_t(shape - 1)][floating ? 0 : 1] : defaults[floating ? 0 : 1];
  m_image = renderSymbolSvg(symbol, renderAssets, S52SymbolScale(renderAssets));
}

}  // namespace TavLib
