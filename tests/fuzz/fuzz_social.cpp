// libFuzzer target of shared depth data as a card may carry it: the input is unpacked as a
// package in the shared-data directory and read as a tile file of the load walk; neither may
// write outside that directory, read astray or append past the sample buffer.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "fuzz_support.h"
#include "u_socialdatamng.h"

static std::string s_base;

static void s_write(const std::string& path, const uint8_t* p, size_t n)
{
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (n && fwrite(p, 1, n, f) != n) abort();
  fclose(f);
}

static void s_empty(void)
{
  DIR* d = opendir(s_base.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d))
    if (e->d_name[0] != '.') remove((s_base + "/" + e->d_name).c_str());
  closedir(d);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  const std::string root = fuzz_support::MakeRoot("social");
  s_base = root + "/usr/korvel/dqsocial";
  mkdir(s_base.c_str(), 0755);
  mkdir((root + "/etc").c_str(), 0755);
  mkdir((root + "/etc/korvel").c_str(), 0755);
  const char* key = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
  s_write(root + "/etc/korvel/dqsocial.key", (const uint8_t*)key, 64);
  strcpy(SocialDataMng.cBasePath, "/usr/korvel/dqsocial/");
  if (!U_SOCIALDATAMNG_bHasDQSocialData()) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  s_empty();
  s_write(s_base + "/dqs00000.zip", data, size);
  U_SOCIALDATAMNG_s32UnzipAndWipe("dqs00000.zip");
  s_empty();
  // The same bytes as tile (16384, 10000) of zoom 15, read into a small buffer.
  s_write(s_base + "/40002710.dqs", data, size);
  double n, w, s, e;
  U_SOCIALDATAMNG_XY2LatLong(16384, 10000, 15, &n, &w);
  U_SOCIALDATAMNG_XY2LatLong(16385, 10001, 15, &s, &e);
  U_SOCIALDATAMNG_s32EnumerateTiles(s, n - 1e-9, w, e - 1e-9);
  double lat[16], lon[16];
  float dpt[16], bt[16];
  S32 at = 0;
  U_SOCIALDATAMNG_bLoadNextTileFile(lat, lon, dpt, bt, &at, 16, (BOOLEAN)(size & 1));
  if (at < 0 || at > 16) abort();
  return 0;
}
