// Object search and chart information entries of the flat interface.
#include "TavSarnovaInterfaceSearch.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "TavChartStore.h"
#include "TavFeatureTypes.h"
#include "TavLogging.h"
#include "TavSarnovaInterfaceState.h"
#include "TavSarnovaInterfaceTide.h"
#include "WebMercator.h"

using namespace TavLib;
using TavSarnova::Lock;
using TavSarnova::State;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr size_t TextSize = 256;
constexpr U32 ResultTextMax = 254;  // characters of a result text, its prefix included
constexpr double MercatorCircumference = 40075016.68557849;
constexpr int SearchLayer = 0;
constexpr int SearchResults = 10;
constexpr U32 UnknownFamily = 0xFFFFFFFF;

using TavFeatureCategoriesPtr = QSharedPointer<TavFeatureCategories>;

bool isStation(Int32 featureType)
{
  return featureType == TavFeatureTypes_TideStation || featureType == TavFeatureTypes_CurrentStation ||
         featureType == TavFeatureTypes_TideCurrentStation;
}

// Appends at most max characters of text after what the buffer holds, within the buffer and
// its terminator; returns the new length.
U32 append(char* buffer, const QByteArray& text, U32 max = TextSize - 1)
{
  const size_t length = strnlen(buffer, TextSize - 1);
  const size_t n = std::min({size_t(text.size()), size_t(max), TextSize - 1 - length});
  std::memcpy(buffer + length, text.constData(), n);
  buffer[length + n] = '\0';
  return U32(length + n);
}

// The value after the prefix already in the buffer, the two together at most 254 characters.
U32 appendResultText(char* buffer, const QByteArray& value)
{
  const U32 prefix = U32(strnlen(buffer, TextSize - 1));
  return append(buffer, value, prefix < ResultTextMax ? ResultTextMax - prefix : 0);
}

QByteArray ascii(const QString& text) { return text.toLatin1(); }

// The result of the last search at index, null past the count or before any search.
const TavQueryItem* result(U32 index)
{
  const TavQueryItemsPtr& items = State().m_QueryResult;
  if (!items || index >= items->size()) return nullptr;
  return &(*items)[index];
}

// The entry's buffer, cleared, with the length cleared too.
char* cleared(char* buffer, U32* pu32Len)
{
  std::memset(buffer, 0, TextSize);
  if (pu32Len) *pu32Len = 0;
  return buffer;
}

// A result text: the prefix and the value under the 254-character rule, and its log line with
// the whole value; empty for an empty value.
char* resultText(char* buffer, U32* pu32Len, const QString& value, const char* prefix, const char* logFormat)
{
  cleared(buffer, pu32Len);
  if (value.isEmpty()) return buffer;
  const QByteArray text = ascii(value);
  append(buffer, prefix);
  const U32 length = appendResultText(buffer, text);
  if (pu32Len) *pu32Len = length;
  std::printf(logFormat, text.constData());
  return buffer;
}

void resetIcons(TavSarnova::ModuleState& s)
{
  s.m_QueryIconIndex = 0;
  for (TavSarnova::QueryIcon& entry : s.m_QueryIcons) {
    entry.pixels.clear();
    entry.pixels.shrink_to_fit();
    entry.icon = ICON{nullptr, nullptr, 0, 0, ICON_PNG_IMAGE32, 0, 0};
  }
}

void runSearch(TavSarnova::ModuleState& s, double lat, double lon, double radiusMeters, double mmPerPixel)
{
  const double radius = radiusMeters / (WebMercator::MetersPerMercatorMeter(lat) * MercatorCircumference);
  s.m_pTavView->SetMMPerPixel(mmPerPixel);
  if (s.m_viewOptions) {
    s.m_viewOptions->setTextScaleFactor(1.0f);
    s.m_viewOptions->setSymbolScaleFactor(1.0f);
  }
  if (!s.m_pRenderAssets) vUpdateSearchViewAssets();
  s.m_pRenderAssets->SetViewOptions(s.m_viewOptions);
  TavLocation location{lat, lon};
  s.m_QueryResult = s.m_pTavFileWithBackground->Query(radius, s.m_pTavView->MaxLevel(), location, SearchLayer,
                                                      SearchResults, TavQueryFlags_ChartInfo, 0, {},
                                                      s.m_pRenderAssets);
}

TavFeatureCategoriesPtr categories(bool findNearest)
{
  const TavFileWithBackgroundPtr& set = State().m_pTavFileWithBackground;
  if (!set || set->GetFileCount() == 0) return {};
  const TavFilePtr file = set->GetFile(set->GetFileCount() - 1);
  return findNearest ? file->GetFindNearestCategories() : file->GetFeatureCategories();
}

S32 categoryCount(bool findNearest)
{
  Guard g(Lock());
  try {
    const TavFeatureCategoriesPtr table = categories(findNearest);
    return table ? S32(table->Count()) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

char* categoryName(char* buffer, bool findNearest, S32 index)
{
  Guard g(Lock());
  cleared(buffer, nullptr);
  if (index < 0) return buffer;
  try {
    if (const TavFeatureCategoriesPtr table = categories(findNearest)) append(buffer, ascii(table->at(index)));
  } catch (const std::exception&) {
  }
  return buffer;
}

U32 categoryMask(S32 index)
{
  Guard g(Lock());
  if (!State().m_pTavFileWithBackground || index < 0) return 0;
  return TavFeatureCategories::mask(index);
}

U32 categoryMaskByName(bool findNearest, const char* name)
{
  Guard g(Lock());
  if (name == nullptr) return 0;
  try {
    const TavFeatureCategoriesPtr table = categories(findNearest);
    return table ? table->mask(QString::fromLatin1(name)) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// The chart store's information on a file, cached; a missing entry is asked again next time.
TavChartInfoPtr chartInfo(const char* pFileName)
{
  if (pFileName == nullptr) return {};
  const QString name = QString::fromLatin1(pFileName);
  QHash<QString, TavChartInfoPtr>& cache = State().m_chartInfo;
  if (const TavChartInfoPtr known = cache.value(name)) return known;
  TavChartInfoPtr info;
  try {
    info = TavChartStore::instance()->chartInfo(name);
  } catch (const std::exception&) {
  }
  cache.insert(name, info);
  return info;
}

}  // namespace

BOOLEAN bProximitySearch(double dLatitude, double dLongitude, double dRadiusInMeter, double dMMPerPixel,
                         int s32TimeZoneShiftInSeconds)
{
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  if (s.m_QueryResult) s.m_QueryResult->clear();
  resetIcons(s);
  eSelectTideStation({}, s32TimeZoneShiftInSeconds);
  s.m_s32TimeZoneShiftinSeconds = s32TimeZoneShiftInSeconds;
  if (!s.m_pTavFileWithBackground || !s.m_pTavView) return FALSE;
  try {
    runSearch(s, dLatitude, dLongitude, dRadiusInMeter, dMMPerPixel);
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d search failed: %s", __FILE__, __LINE__, e.what());
    if (s.m_QueryResult) s.m_QueryResult->clear();
  }
  const size_t count = s.m_QueryResult ? s.m_QueryResult->size() : 0;
  std::printf("bProximitySearch pos %f, %f, radius in meter %f, resolution %f result %zd\n", dLatitude, dLongitude,
              dRadiusInMeter, dMMPerPixel, count);
  if (count == 0) return FALSE;
  std::vector<TavTideSearchResult> found;
  for (const TavQueryItem& item : *s.m_QueryResult)
    found.push_back({TavFeatureTypes(item.featureType), item.objectIndex});
  eSelectTideStation(found, s32TimeZoneShiftInSeconds);
  return TRUE;
}

U32 u32GetQueryResultCount(void)
{
  Guard g(Lock());
  return State().m_QueryResult ? U32(State().m_QueryResult->size()) : 0;
}

BOOLEAN bFindTideStation(BOOLEAN* bTide)
{
  Guard g(Lock());
  const TavFeatureTypes type = eGetChosenTideStationType();
  if (bTide) *bTide = type == TavFeatureTypes_TideStation || type == TavFeatureTypes_TideCurrentStation;
  return type == TavFeatureTypes_Unknown ? FALSE : TRUE;
}

ICON* pGetBrenmarInfoAtIndex(U32 u32Index, U32* u32AttribCnt, double* fLat, double* fLon)
{
  Guard g(Lock());
  const TavQueryItem* item = result(u32Index);
  if (!item) return nullptr;
  if (u32AttribCnt) *u32AttribCnt = U32(item->attributes.size());
  if (fLat) *fLat = item->latitude;
  if (fLon) *fLon = item->longitude;
  return pGetIcon(int(u32Index));
}

ICON* pGetIcon(int s32IconIndex)
{
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  const TavQueryItem* item = result(U32(s32IconIndex));
  if (!item || !item->icon || item->icon->width() < 1 || item->icon->height() < 1) return nullptr;
  if (s.m_QueryIconIndex >= TavSarnova::QueryIconCount) return nullptr;  // the table is full until the next search
  TavSarnova::QueryIcon& entry = s.m_QueryIcons[size_t(s.m_QueryIconIndex++)];
  // 32-bit pixels with red and blue exchanged: the bytes red, green, blue, alpha of each
  const QImage source = item->icon->depth() == 32 ? *item->icon : item->icon->convertToFormat(QImage::Format_ARGB32);
  const QImage image = source.mirrored(false, true).rgbSwapped();
  const int width = image.width(), height = image.height();
  entry.pixels.resize(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    std::memcpy(entry.pixels.data() + size_t(y) * size_t(width) * 4, image.constScanLine(y), size_t(width) * 4);
  entry.icon.pBitmap = entry.pixels.data();
  entry.icon.nWidth = width;
  entry.icon.nHeight = height;
  entry.icon.u32BitmapSize = U32(entry.pixels.size());
  return &entry.icon;
}

char* bGetBrenmarInfoAttrib(U32 u32Index, U32 u32AttribIndex, U32* pu32Len)
{
  static char buffer[TextSize];
  Guard g(Lock());
  cleared(buffer, pu32Len);
  const TavQueryItem* item = result(u32Index);
  if (!item || isStation(item->featureType) || u32AttribIndex >= item->attributes.size()) return buffer;
  const TavQueryItemAttribute& attribute = item->attributes[u32AttribIndex];
  if (!attribute.title.isEmpty()) append(buffer, ascii(attribute.title + ": "), ResultTextMax);
  const U32 length = appendResultText(buffer, ascii(attribute.description));
  if (pu32Len) *pu32Len = length;
  return buffer;
}

char* bGetBrenmarInfoFeatureType(U32 u32Index, U32* pu32Len)
{
  static char buffer[TextSize];
  Guard g(Lock());
  cleared(buffer, pu32Len);
  const TavQueryItem* item = result(u32Index);
  if (!item) return buffer;
  const char* text = item->featureType == TavFeatureTypes_TideStation      ? "TIDE STATION"
                     : item->featureType == TavFeatureTypes_CurrentStation ? "CURRENT STATION"
                                                                           : "";
  if (*text == '\0') return buffer;
  const U32 length = append(buffer, text);
  if (pu32Len) *pu32Len = length;
  std::printf("FeatureType: %s\n", buffer);
  return buffer;
}

char* bGetBrenmarInfoName(U32 u32Index, U32* pu32Len)
{
  static char buffer[TextSize];
  Guard g(Lock());
  const TavQueryItem* item = result(u32Index);
  const char* prefix = item && isStation(item->featureType) ? "Station ID: " : "Name: ";
  return resultText(buffer, pu32Len, item ? item->name : QString(), prefix, "name: %s\n");
}

char* bGetBrenmarInfoDescription(U32 u32Index, U32* pu32Len)
{
  static char buffer[TextSize];
  Guard g(Lock());
  const TavQueryItem* item = result(u32Index);
  return resultText(buffer, pu32Len, item ? item->description : QString(), "Description: ", "description: %s\n");
}

char* bGetBrenmarInfoCredit(U32 u32Index, U32* pu32Len)
{
  static char buffer[TextSize];
  Guard g(Lock());
  const TavQueryItem* item = result(u32Index);
  return resultText(buffer, pu32Len, item ? item->dataCredit : QString(), "", "credit: %s\n");
}

S32 s32GetBrenmarFeatureCategoryCount(void) { return categoryCount(false); }
S32 s32GetBrenmarFindNearestCategoryCount(void) { return categoryCount(true); }

char* pGetBrenmarFeatureCategoryName(S32 index)
{
  static char buffer[TextSize];
  return categoryName(buffer, false, index);
}

char* pGetBrenmarFindNearestCategoryName(S32 index)
{
  static char buffer[TextSize];
  return categoryName(buffer, true, index);
}

U32 u32GetBrenmarFeatureCategoryMask(S32 index) { return categoryMask(index); }
U32 u32GetBrenmarFindNearestCategoryMask(S32 index) { return categoryMask(index); }
U32 u32GetBrenmarFeatureCategoryMaskByName(const char* name) { return categoryMaskByName(false, name); }
U32 u32GetBrenmarFindNearestCategoryMaskByName(const char* name) { return categoryMaskByName(true, name); }

char* pGetBrenmarChartLayerNames(const char* pFileName)
{
  static char buffer[TextSize];
  Guard g(Lock());
  cleared(buffer, nullptr);
  const TavFileWithBackgroundPtr& set = State().m_pTavFileWithBackground;
  if (!set || pFileName == nullptr) return buffer;
  try {
    for (int i = 0; i < set->GetFileCount(); ++i) {
      const TavFilePtr file = set->GetFile(i);
      if (file->GetFilename() != QString::fromLatin1(pFileName)) continue;
      QStringList names;
      for (const QString& name : file->GetTileLayerNames()) names << name;
      append(buffer, ascii(names.join(", ")));
      break;
    }
  } catch (const std::exception&) {
  }
  return buffer;
}

U32 pGetBrenmarChartFamily(const char* pFileName)
{
  Guard g(Lock());
  const TavChartInfoPtr info = chartInfo(pFileName);
  return info ? U32(info->productFamily()) : UnknownFamily;
}

U32 pGetBrenmarChartFamilyGroup(const char* pFileName)
{
  Guard g(Lock());
  const TavChartInfoPtr info = chartInfo(pFileName);
  return info ? U32(info->productFamily()) & 0xFFFF0000u : UnknownFamily;
}

char* pGetBrenmarChartVersion(const char* pFileName)
{
  static char buffer[TextSize];
  Guard g(Lock());
  cleared(buffer, nullptr);
  if (const TavChartInfoPtr info = chartInfo(pFileName)) append(buffer, ascii(info->chartVersionNumber()));
  return buffer;
}

char* pGetBrenmarChartPartName(const char* pFileName)
{
  static char buffer[TextSize];
  Guard g(Lock());
  cleared(buffer, nullptr);
  if (const TavChartInfoPtr info = chartInfo(pFileName)) append(buffer, ascii(info->partName()));
  return buffer;
}

void vUpdateSearchViewAssets(void)
{
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  s.m_pRenderAssets.reset();
  std::vector<QString> names;
  try {
    if (s.m_pTavFileWithBackground) names = TavChartStore::instance()->chartFilenames();
    if (names.empty() || !s.m_pTavFileWithBackground || s.m_pTavFileWithBackground->GetFileCount() == 0) {
      s.m_pRenderAssets.reset(new TavRenderAssets());
      return;
    }
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(1);
    image.setDotsPerMeterY(1);
    s.m_pRenderAssets.reset(new TavRenderAssets(s.m_pTavFileWithBackground->GetPresentation(0),
                                                s.m_pTavFileWithBackground->GetTavSettings(), image));
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d search assets without a presentation: %s", __FILE__, __LINE__, e.what());
    s.m_pRenderAssets.reset(new TavRenderAssets());
  }
}
