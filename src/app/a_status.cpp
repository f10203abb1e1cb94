#include "a_status.h"

#if KORVEL_HOST

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "h_database.h"
#include "hp_path.h"

static const char* const FIFO = "/tmp/korvel-status";

static bool s_isKey(const std::string& w)
{
  if (w.size() != 4) return false;
  for (char c : w)
    if (!isalnum((unsigned char)c)) return false;
  return true;
}

// One item as text: its value in the form its data type stores, "-" when not held.
static std::string s_value(FOURCHARID id)
{
  DB_DATA_TYPE v = {};
  BOOLEAN valid = FALSE;
  DB_ATTRIBUTES a = {};
  if (!H_DATABASE_bFetch(id, &v, &valid, &a)) return "-";
  char text[64];
  switch (H_DATABASE_DataType(a.DataType)) {
    case DF_FLOAT: snprintf(text, sizeof text, "%g", (double)v.fVal); break;
    case DF_SIGNED32: snprintf(text, sizeof text, "%d", (int)v.s32Val); break;
    case DF_VOID_POINTER: snprintf(text, sizeof text, "%s", v.vpPointer ? "pointer" : "null"); break;
    default: snprintf(text, sizeof text, "%u", (unsigned)v.u32Val); break;
  }
  return valid ? text : std::string(text) + " stale";
}

// The answer to one request line; the id names the answer file, so only digits are taken.
static void s_answer(const std::string& line)
{
  std::istringstream words(line);
  std::string id;
  words >> id;
  if (id.empty() || id.size() > 12 || id.find_first_not_of("0123456789") != std::string::npos) return;
  std::string out = "running\nstate " + s_value(FCC("CCST")) + "\nview " + s_value(FCC("CVEW")) + "\n";
  for (std::string w; words >> w;)
    if (s_isKey(w)) out += w + " " + s_value(FOURCC(w[0], w[1], w[2], w[3])) + "\n";
  const std::string path = HP_Path(FIFO) + "." + id;
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "w");
  if (f == nullptr) return;
  const bool whole = fputs(out.c_str(), f) >= 0;
  if (fclose(f) == 0 && whole) rename(tmp.c_str(), path.c_str());
  else unlink(tmp.c_str());
}

void A_STATUS_vServe(void)
{
  const std::string path = HP_Path(FIFO);
  unlink(path.c_str());
  if (mkfifo(path.c_str(), 0600) != 0) return;
  // Open for reading and writing: the FIFO always has a reader while the unit runs, and reads
  // wait for the next request rather than seeing an end.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  std::string pending;
  char buf[512];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, (size_t)n);
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
      s_answer(pending.substr(0, nl));
    if (pending.size() > 4096) pending.clear();  // no line end in sight: not a request
  }
  close(fd);
}

#else

void A_STATUS_vServe(void) {}

#endif
