// seed, the charts: the internal chart store as the unit leaves the factory, with the base map
// of the simulator's waters where the in-house engine's discovery looks for it.
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gen_tavchart_basemap.h"
#include "hostctl.h"
#include "hp_path.h"

namespace {

bool s_writeFile(const std::string& path, const GenTavChart::Bytes& image)
{
  FILE* f = fopen(path.c_str(), "wb");
  bool written = f && fwrite(image.data(), 1, image.size(), f) == image.size();
  if (f && fclose(f) != 0) written = false;
  return written;
}

// Making the base map takes a second or two of processor time and gives the same bytes every
// time, while the tests seed hundreds of roots: it is made once beside this program
// (korvel-hostctl.basemap, made again when the program is newer) and copied into each root.
// Written under a name of its own and renamed, so that seeds at the same time never read half.
// A chart made here is handed back in image too, for a seed whose copy cannot be kept.
std::string s_madeBaseMap(GenTavChart::Bytes& image)
{
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return std::string();
  exe[n] = 0;
  const std::string cache = std::string(exe) + ".basemap";
  struct stat program, made;
  if (stat(exe, &program) == 0 && stat(cache.c_str(), &made) == 0 && made.st_size > 0 &&
      (made.st_mtim.tv_sec > program.st_mtim.tv_sec ||
       (made.st_mtim.tv_sec == program.st_mtim.tv_sec && made.st_mtim.tv_nsec >= program.st_mtim.tv_nsec)))
    return cache;
  GenTavChart::Chart chart = GenTavChart::BaseMapChart();
  std::string error;
  // a chart of several segment files is written in place, as the generator writes it
  if (!GenTavChart::Build(chart, image, error) || image.empty() || (int64_t)image.size() > chart.segmentSize) {
    image.clear();
    return std::string();
  }
  const std::string part = cache + "." + std::to_string(getpid());
  if (!s_writeFile(part, image) || rename(part.c_str(), cache.c_str()) != 0) {
    unlink(part.c_str());
    return std::string();
  }
  return cache;
}

}  // namespace

bool HOSTCTL_bSeedCharts(void)
{
  const std::string store = HP_Path("/usr/korvel/Brenmar");
  if (!HP_bMayWrite(store.c_str()) || (mkdir(store.c_str(), 0755) != 0 && errno != EEXIST)) {
    fprintf(stderr, "korvel-hostctl seed: cannot make the chart store %s\n", store.c_str());
    return false;
  }
  const std::string path = store + "/" + GenTavChart::BaseMapFileName;
  GenTavChart::Bytes image;
  const std::string made = s_madeBaseMap(image);
  std::error_code copyError;
  if (!made.empty() &&
      std::filesystem::copy_file(made, path, std::filesystem::copy_options::overwrite_existing, copyError))
    return true;
  if (!image.empty() && s_writeFile(path, image)) return true;
  GenTavChart::Chart chart = GenTavChart::BaseMapChart();
  std::string error;
  if (!GenTavChart::Write(chart, path, "", error)) {
    fprintf(stderr, "korvel-hostctl seed: cannot write the base map into %s: %s\n", store.c_str(), error.c_str());
    return false;
  }
  return true;
}
