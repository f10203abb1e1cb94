// The grid file reader (see the header).
#include "ReadGridFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "l_utils.h"

namespace {

const size_t kMaxKey = 20, kMinValue = 3, kMaxValue = 19, kMaxItemValue = 19;
const size_t kMaxGridFile = 1024 * 1024;  // a grid file is a few lines

long s_number(const std::string& text) { return strtol(text.c_str(), nullptr, 10); }

// The projection items: "+key=value" separated by blanks.
void s_projection(const std::string& line, CReadGridFile::Lake_Data& record)
{
  for (size_t plus = line.find('+'); plus != std::string::npos; plus = line.find('+', plus + 1)) {
    const size_t eq = line.find('=', plus);
    if (eq == std::string::npos) return;
    const std::string key = line.substr(plus + 1, eq - plus);  // with the '='
    size_t end = line.find_first_of(" \t\r\n", eq + 1);
    if (end == std::string::npos) end = line.size();  // the last item may end the line
    const std::string value = line.substr(eq + 1, end - eq - 1).substr(0, kMaxItemValue);
    if (key == "proj=" && value == "utm") record.bUtmProjection = true;
    if (key == "zone=") record.s32UtmZone = (int)s_number(value);
  }
}

void s_line(const std::string& line, std::string& lastValue, CReadGridFile::Lake_Data& record)
{
  const size_t comma = line.find(',');
  if (comma == std::string::npos || comma + 1 > kMaxKey) return;
  const std::string key = line.substr(0, comma + 1);
  const std::string value = line.substr(comma + 1);  // the line end stays part of it
  // A value of fewer than 3 characters (a single digit and a bare line feed) is not taken: the
  // key gets the value last taken.
  if (value.size() >= kMinValue && value.size() <= kMaxValue) lastValue = value;
  if (key == "g_numberRows,")
    record.iNumberRows = (int)s_number(lastValue);
  else if (key == "g_numberCols,")
    record.iNumberCols = (int)s_number(lastValue);
  else if (key == "g_xllCenter,")
    record.dUtmXCenter = (double)s_number(lastValue);
  else if (key == "g_yllCenter,")
    record.dUtmYCenter = (double)s_number(lastValue);
  else if (key == "g_cellSize,")
    record.s32CellSize = (int)s_number(lastValue);
  else if (key == "g_projeciton,")
    s_projection(line, record);
}

}  // namespace

void CReadGridFile::vInitLakeDataRecord(Lake_Data& record) { memset(&record, 0, sizeof record); }

void CReadGridFile::vParseGridText(const char* text, size_t size, Lake_Data& record)
{
  vInitLakeDataRecord(record);
  std::string lastValue;
  size_t start = 0;
  while (start < size) {
    const char* nl = (const char*)memchr(text + start, '\n', size - start);
    const size_t end = nl ? (size_t)(nl - text) + 1 : size;
    s_line(std::string(text + start, end - start), lastValue, record);
    start = end;
  }
}

bool CReadGridFile::bGetLakeDataFromGrid(const char* realPath, Lake_Data& record)
{
  const int fd = open(realPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (size_t)st.st_size > kMaxGridFile) {
    if (fd >= 0) close(fd);
    log_me("LakeGridFile file not found");
    return false;
  }
  std::string text((size_t)st.st_size, '\0');
  const ssize_t n = read(fd, text.data(), text.size());
  close(fd);
  vParseGridText(text.data(), n > 0 ? (size_t)n : 0, record);
  return true;
}
