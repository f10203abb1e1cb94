// libFuzzer target of the AIS decoder: any text, cut into lines, as VDM sentences, each once as
// it stands and once with its checksum made right (so that the fuzzer reaches the fields, the
// armour and the assembly of parts). The table must stay consistent: at most 150 rows, used
// rows contiguous and valid, texts ended within their fields.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "ais.h"

static AISPOOL s_table;
static bool s_bStarted = false;

static void s_vCheckTable(void)
{
  if (s_table.NumOfTargets > AIS_MAX_TARGETS) abort();
  for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
    const aisTargetINFO& t = s_table.TargetStruct[i].aisInfo;
    if ((i < s_table.NumOfTargets) != (t.validTarget != 0)) abort();
    if (!t.validTarget) continue;
    if (t.MMSI == 0 || t.MMSI >= 1u << 30) abort();
    if (!memchr(t.Name, 0, sizeof t.Name) || !memchr(t.CallSign, 0, sizeof t.CallSign) ||
        !memchr(t.Destination, 0, sizeof t.Destination))
      abort();
    for (U32 j = 0; j < i; j++)
      if (s_table.TargetStruct[j].aisInfo.MMSI == t.MMSI) abort();
  }
}

// The line with the two characters after its '*' replaced by the right checksum.
static std::string s_RightChecksum(const std::string& line)
{
  size_t star = line.find('*');
  if (line.empty() || star == std::string::npos) return line;
  U8 sum = 0;
  for (size_t i = 1; i < star; i++) sum ^= (U8)line[i];
  static const char hex[] = "0123456789ABCDEF";
  return line.substr(0, star + 1) + hex[sum >> 4] + hex[sum & 15];
}

static void s_vFeed(const std::string& line, S32 now)
{
  U32 good = 0, bad = 0;
  U32 r = ais_DecodeVDM(&s_table, &good, &bad, line.c_str(), &now);
  if (r != AIS_OK && r != AIS_PART_PENDING && r != AIS_NOT_USED && !(r >= AIS_ERR_FORMAT && r <= AIS_ERR_MMSI)) abort();
  if (good + bad != 1 || (bad == 1) != (r < 0x10000000u)) abort();
  s_vCheckTable();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (!s_bStarted || (size && data[0] == '#')) {  // a leading '#' starts from an empty table
    ais_InitStruct(&s_table);
    s_bStarted = true;
  }
  std::string text((const char*)data, size);
  S32 now = (S32)size * 7;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    s_vFeed(line.c_str(), now);  // the text up to any NUL, as a C caller would hand it
    s_vFeed(s_RightChecksum(line.c_str()), now);
    at = end + 1;
    now += 31;
  }
  // rows are removed at either end and in the middle without breaking the table
  if (size > 2) ais_RemoveTarget(&s_table, data[1] % (AIS_MAX_TARGETS + 2) - 1);
  s_vCheckTable();
  return 0;
}
