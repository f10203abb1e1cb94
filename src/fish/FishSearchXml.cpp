// The search condition file "fish.xml" parsed into the engine's condition store.
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FishSearch.h"
#include "l_utils.h"

namespace {

// An attribute or the text of an element, released with xmlFree when it goes.
class XmlText {
 public:
  // Takes ownership of a string libxml2 allocated; null stands for a missing attribute or text and
  // is allowed.
  explicit XmlText(xmlChar* text) : m_text(text) {}
  ~XmlText()
  {
    if (m_text) xmlFree(m_text);
  }
  // A copy would free the same string twice. Returning one by value, as s_name does, still works
  // because the object is built directly in the caller's variable.
  XmlText(const XmlText&) = delete;
  XmlText& operator=(const XmlText&) = delete;
  // The pointer dies with the object, so callers keep the XmlText in a local while they use it.
  const char* c() const { return (const char*)m_text; }
  bool is(const char* s) const { return m_text && strcmp(c(), s) == 0; }

 private:
  xmlChar* m_text;
};

XmlText s_name(xmlNode* node) { return XmlText(xmlGetProp(node, (const xmlChar*)"name")); }

// Child lists also hold the blank text and comments between elements; the type check skips these.
// Names are compared with case.
bool s_isElement(xmlNode* node, const char* name)
{
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, (const xmlChar*)name) == 0;
}

// Copies a name of 1 to limit characters, cut to leave room for its NUL; FALSE for another length.
bool s_copyName(char* dest, size_t destSize, const char* name, size_t limit)
{
  const size_t n = strlen(name);
  // The limit may equal the buffer size: a species name of 50 characters is accepted and stored as
  // its first 49, while one of 51 is refused.
  if (n < 1 || n > limit) return false;
  snprintf(dest, destSize, "%.*s", (int)(destSize - 1), name);
  return true;
}

}  // namespace

// Matches the whole name without regard to case: "walleye7" is a placeholder, "Walleye" and
// "Walleye16" are not.
bool bCheckInvalidSpecies(const char* name)
{
  char placeholder[24];
  for (int i = 1; i <= 15; i++) {
    snprintf(placeholder, sizeof placeholder, "Walleye%d", i);
    if (strcasecmp(name, placeholder) == 0) return true;
  }
  return false;
}

// The store keeps no cursor: the entry being filled is the last one at each level, found at count
// - 1. Null when a level is still empty, in which case the condition adders drop their input.
FISH_INFO_TIME_OF_DAY* CFishSearch::pCurrentTimeOfDay()
{
  VUSK_FISH_SEARCH_INFO& s = m_sFishSearchInfo;
  if (s.s32MaxFishInfo < 1) return nullptr;
  SINGLE_FISH_INFO& fish = s.sFishInfo[s.s32MaxFishInfo - 1];
  if (fish.s32FishSeason < 1) return nullptr;
  FISH_INFO_SEASON& season = fish.sFishSeason[fish.s32FishSeason - 1];
  return season.s32FishTimeofDay < 1 ? nullptr : &season.sFishTimeofDay[season.s32FishTimeofDay - 1];
}

// Fills the slot behind the last species and raises the count once the name is accepted, so a
// refused name leaves the list as it was. The season count starts at 0 for the adders that follow.
void CFishSearch::vAddSpeciesName(const char* name)
{
  VUSK_FISH_SEARCH_INFO& s = m_sFishSearchInfo;
  if (s.s32MaxFishInfo >= FISH_MAX_SPECIES) return;
  SINGLE_FISH_INFO& fish = s.sFishInfo[s.s32MaxFishInfo];
  if (!s_copyName(fish.cFishSpeciesName, sizeof fish.cFishSpeciesName, name, FISH_SPECIES_NAME_SIZE)) return;
  fish.s32FishSeason = 0;
  s.s32MaxFishInfo++;
}

// Appends to the last species; without a species, or with 20 seasons already there, the name is
// dropped.
void CFishSearch::vAddSeasonName(const char* name)
{
  VUSK_FISH_SEARCH_INFO& s = m_sFishSearchInfo;
  if (s.s32MaxFishInfo < 1) return;
  SINGLE_FISH_INFO& fish = s.sFishInfo[s.s32MaxFishInfo - 1];
  if (fish.s32FishSeason >= FISH_MAX_SEASONS) return;
  FISH_INFO_SEASON& season = fish.sFishSeason[fish.s32FishSeason];
  if (!s_copyName(season.cFishInfoSeasonName, sizeof season.cFishInfoSeasonName, name, FISH_SEASON_NAME_SIZE)) return;
  season.s32FishTimeofDay = 0;
  fish.s32FishSeason++;
}

void CFishSearch::vAddTimeofDayName(const char* name)
{
  VUSK_FISH_SEARCH_INFO& s = m_sFishSearchInfo;
  if (s.s32MaxFishInfo < 1) return;
  SINGLE_FISH_INFO& fish = s.sFishInfo[s.s32MaxFishInfo - 1];
  if (fish.s32FishSeason < 1) return;
  FISH_INFO_SEASON& season = fish.sFishSeason[fish.s32FishSeason - 1];
  if (season.s32FishTimeofDay >= FISH_MAX_TIMES_OF_DAY) return;
  FISH_INFO_TIME_OF_DAY& time = season.sFishTimeofDay[season.s32FishTimeofDay];
  if (!s_copyName(time.cFishInfoTimeofDay, sizeof time.cFishInfoTimeofDay, name, FISH_SEASON_NAME_SIZE)) return;
  // Clears both condition counts before the entry becomes current, since the adders append at
  // those counts.
  memset(&time.sSpeciesCondition, 0, sizeof time.sSpeciesCondition);
  season.s32FishTimeofDay++;
}

// Copies the row into the current time of day. A ninth row is dropped silently, which keeps the
// count within the range the search accepts.
void CFishSearch::vAddRegularCondition(const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO& row)
{
  FISH_INFO_TIME_OF_DAY* time = pCurrentTimeOfDay();
  if (!time) return;
  FISH_INFO_SPECIES_SEARCH_INFO& rows = time->sSpeciesCondition.sFishSpeciesSearchInfo;
  if (rows.s32SearchInfo >= FISH_MAX_SEARCH_ROWS) return;
  rows.sSearchInfo[rows.s32SearchInfo++] = row;
}

void CFishSearch::vAddOtherConditionMsg(const char* name, int changeInDepth)
{
  FISH_INFO_TIME_OF_DAY* time = pCurrentTimeOfDay();
  // Unlike the other names, one that does not fit is dropped, not cut: 39 characters are the most.
  if (!time || strlen(name) > FISH_OTHER_NAME_SIZE - 1) return;
  FISH_INFO_SPECIES_CONDITION& c = time->sSpeciesCondition;
  if (c.s32SearchInfoOthers >= FISH_MAX_OTHER_CONDITIONS) return;
  FISH_INFO_SPECIES_SEARCH_INFO_OTHERS& other = c.sOtherInfo[c.s32SearchInfoOthers++];
  snprintf(other.cSearchInfoName, sizeof other.cSearchInfoName, "%s", name);
  other.s32ChangeInDepth = changeInDepth;
  other.cMsg = nullptr;
}

void CFishSearch::vParseSearchCondition(void* doc, void* node)
{
  (void)doc;
  FISH_INFO_SPECIES_SINGLE_SEARCH_INFO row = {};  // a value a row leaves out keeps the row before's
  for (xmlNode* str = ((xmlNode*)node)->children; str; str = str->next) {
    if (!s_isElement(str, "str")) continue;
    const XmlText name = s_name(str);
    // Other "str" elements, also unnamed ones, are read as condition rows.
    if (name.is("message")) continue;
    const XmlText text(xmlNodeGetContent(str));
    if (!text.c()) continue;
    // The numbers stand in the order of the struct's fields, and scanning stops at the first one
    // it cannot read. After a full row, the text "5,9" gives a row with depths 5 to 9 and the ten
    // other values unchanged. In the first row the values left out are 0.
    sscanf(text.c(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &row.m_minDepth, &row.m_maxDepth, &row.m_minPlaniform,
           &row.m_maxPlaniform, &row.m_minProfile, &row.m_maxProfile, &row.m_minSlope, &row.m_maxSlope,
           &row.m_minProximityType, &row.m_maxProximityValue, &row.m_minRegion, &row.m_maxRegion);
    vAddRegularCondition(row);
  }
}

// Stores one adjustment per condition: if several "changeInDepth" values can be read, the last one
// counts. A readable 0 is stored as well; without a readable number nothing is added.
void CFishSearch::vParseSearchAdjustCondition(void* doc, void* node, const char* conditionName)
{
  (void)doc;
  bool found = false;
  int change = 0;
  for (xmlNode* str = ((xmlNode*)node)->children; str; str = str->next) {
    if (!s_isElement(str, "str") || !s_name(str).is("changeInDepth")) continue;
    const XmlText text(xmlNodeGetContent(str));
    if (text.c() && sscanf(text.c(), "%d", &change) == 1) found = true;
  }
  if (found) vAddOtherConditionMsg(conditionName, change);
}

// The name "none", in exactly this spelling, marks a condition that holds search rows; any other
// name becomes the label of a depth adjustment.
void CFishSearch::vParseCondition(void* doc, void* node, const char* conditionName)
{
  if (strcmp(conditionName, "none") == 0)
    vParseSearchCondition(doc, node);
  else
    vParseSearchAdjustCondition(doc, node, conditionName);
}

void CFishSearch::vParseTimeofDay(void* doc, void* node)
{
  for (xmlNode* time = ((xmlNode*)node)->children; time; time = time->next) {
    if (!s_isElement(time, "time_of_day")) continue;
    const XmlText name = s_name(time);
    if (!name.c()) continue;
    // Must come before the conditions are parsed, because they attach to the last time of day in
    // the store and not to an XML node.
    vAddTimeofDayName(name.c());
    for (xmlNode* condition = time->children; condition; condition = condition->next) {
      if (!s_isElement(condition, "condition")) continue;
      const XmlText conditionName = s_name(condition);
      if (conditionName.c()) vParseCondition(doc, condition, conditionName.c());  // unnamed: no condition
    }
  }
}

void CFishSearch::vParseSpecies(void* doc, void* node)
{
  VUSK_FISH_SEARCH_INFO& s = m_sFishSearchInfo;
  for (xmlNode* season = ((xmlNode*)node)->children; season; season = season->next) {
    if (!s_isElement(season, "season")) continue;
    const XmlText name = s_name(season);
    if (!name.c()) continue;
    vAddSeasonName(name.c());
    vParseTimeofDay(doc, season);
    if (s.s32MaxFishInfo < 1) continue;
    SINGLE_FISH_INFO& fish = s.sFishInfo[s.s32MaxFishInfo - 1];
    // This can be judged only after the season's children are parsed. A season without a time of
    // day is taken back: a count of 3 falls to 2, and slot 2, the one just given up, is cleared
    // for reuse.
    if (fish.s32FishSeason > 0 && fish.sFishSeason[fish.s32FishSeason - 1].s32FishTimeofDay == 0) {
      fish.s32FishSeason--;
      memset(&fish.sFishSeason[fish.s32FishSeason], 0, sizeof fish.sFishSeason[0]);
    }
  }
}

void CFishSearch::vParseFishSearchInfoMemory(const char* bytes, int size)
{
  // No network, no entity substitution and no DTD: the file is outside input.
  xmlDoc* doc =
      xmlReadMemory(bytes, size, "fish.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // Text that is not well-formed XML gives no document, and the store stays as the caller prepared
  // it.
  if (!doc) return;
  xmlNode* root = xmlDocGetRootElement(doc);
  VUSK_FISH_SEARCH_INFO& s = m_sFishSearchInfo;
  if (root && s_isElement(root, "fish")) {
    for (xmlNode* species = root->children; species; species = species->next) {
      if (!s_isElement(species, "species")) continue;
      const XmlText name = s_name(species);
      if (!name.c()) continue;
      vAddSpeciesName(name.c());
      vParseSpecies(doc, species);
      if (s.s32MaxFishInfo < 1) continue;
      SINGLE_FISH_INFO& last = s.sFishInfo[s.s32MaxFishInfo - 1];
      // Checked after parsing, when the number of seasons that remained is known. Placeholder
      // species and those without a season are removed; the reference taken before the count drops
      // still points at the slot to clear.
      if (bCheckInvalidSpecies(last.cFishSpeciesName) || last.s32FishSeason == 0) {
        s.s32MaxFishInfo--;
        memset(&last, 0, sizeof last);
      }
    }
  }
  // The names were copied into the store, so nothing there points into the document.
  xmlFreeDoc(doc);
}

// Returns TRUE on each path: a lake without a usable "fish.xml" simply offers no conditions.
bool CFishSearch::bParseXmlFile(const char* realPath)
{
  auto guard = lock();
  // Done before the file is opened, so that a missing or unreadable file does not leave the
  // previous lake's conditions in place.
  vZeroReleasing(&m_sFishSearchInfo, sizeof m_sFishSearchInfo);
  const int fd = open(realPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd < 0) return true;
  // The size limit comes before the read because the whole file goes into a fixed buffer;
  // directories and devices are turned away as well.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > VUSK_MAX_COPY) {
    close(fd);
    return true;
  }
  // VuskResult is borrowed as the read buffer, which overwrites what it held; the lock covers its
  // use. Short reads are continued until the size from fstat is reached, and an end of file or an
  // error hands on what has arrived.
  char* scratch = (char*)&VuskResult[0][0];
  ssize_t total = 0, n;
  while (total < st.st_size && (n = read(fd, scratch + total, (size_t)(st.st_size - total))) > 0) total += n;
  close(fd);
  vParseFishSearchInfoMemory(scratch, (int)total);
  return true;
}
