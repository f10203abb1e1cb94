// ornax-gen-sonarsim: writes the unit's simulation files "SONARSIM/HDSI.SON", "HDSI.IDX",
// "2D_ICE.SON" and "2D_ICE.IDX" into the data directory of the host root (KORVEL_HOST_ROOT,
// KORVEL_CWD), from a synthetic scene: a rolling bottom, a few fish arches, surface clutter
// and receiver noise, drawn as display levels and turned into raw samples through the inverse
// of the unit's time-varied gain. Records alternate the 200 kHz and the 83 kHz beam.
// Usage: ornax-gen-sonarsim [--if-missing]
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "h_ping.h"
#include "hp_path.h"
#include "s_tvg.h"

namespace {

const unsigned PINGS = 240;
const unsigned SAMPLE_PERIOD_US = 26;
const double SOUND_MPS = 1463;
const double LISTEN_METRES = 30;

struct Fish {
  unsigned ping;
  double depth;
  unsigned size;
};
const Fish FISH[] = {{30, 5.5, 3}, {70, 8.0, 6}, {95, 3.2, 2}, {150, 9.5, 8}, {200, 6.0, 4}};

unsigned s_seed = 12345;
unsigned Random(unsigned range)
{
  s_seed = s_seed * 1103515245u + 12345u;
  return (s_seed >> 16) % range;
}

double BottomMetres(unsigned ping, bool ice) { return (ice ? 7.0 : 11.0) + 4.0 * sin(ping * 0.045) + sin(ping * 0.17); }

unsigned SampleOf(double metres) { return (unsigned)(metres * 2000000.0 / SOUND_MPS / SAMPLE_PERIOD_US + 0.5); }

void Put32(std::string& s, unsigned v)
{
  for (int sh = 24; sh >= 0; sh -= 8) s += (char)(v >> sh);
}

// Display levels of one ping: noise, clutter near the surface, fish arches, bottom and its echo.
std::vector<U8> Scene(unsigned ping, bool lowBeam, bool ice, unsigned n)
{
  std::vector<U8> v(n);
  for (auto& x : v) x = (U8)(8 + Random(12));
  const unsigned clutter = SampleOf(1.0);
  for (unsigned i = 0; i < clutter && i < n; ++i) v[i] = (U8)(180 - 140 * i / clutter + Random(20));
  for (const Fish& f : FISH) {
    const int dist = (int)ping - (int)f.ping;
    if (dist < -6 || dist > 6) continue;
    const unsigned top = SampleOf(sqrt(f.depth * f.depth + 0.04 * dist * dist));
    for (unsigned i = top; i < top + 4 + f.size && i < n; ++i) v[i] = (U8)(150 + 10 * f.size - 6 * abs(dist));
  }
  const unsigned bottom = SampleOf(BottomMetres(ping, ice));
  const unsigned width = lowBeam ? 40 : 25;
  for (unsigned i = bottom; i < n; ++i) {
    const unsigned into = i - bottom;
    if (into < width) v[i] = (U8)(230 - into * 2 + Random(10));
    else if (i >= 2 * bottom && i < 2 * bottom + width / 2) v[i] = (U8)(90 + Random(20));  // second echo
    else if (into < 4 * width) v[i] = (U8)(60 + Random(15));
  }
  return v;
}

bool WritePair(const std::string& dir, const char* base, bool ice)
{
  std::string data, index;
  std::vector<U8> raw(PING_SAMPLE_BUFFER_BYTES);
  for (unsigned p = 0; p < PINGS; ++p) {
    const bool low = p % 2 == 1;
    const unsigned n = SampleOf(LISTEN_METRES);
    std::vector<U8> shown = Scene(p, low, ice, n);
    PING_DESCRIPTOR d{};
    d.Beam = low ? BEAM_LOW_FREQUENCY : BEAM_HIGH_FREQUENCY;
    d.u32TransmitFrequencyHertz = low ? 83000 : 200000;
    d.u32NumberOfSamples = n;
    d.u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
    S_TVG_ReverseTvgSonar(&d, shown.data(), raw.data());
    Put32(index, (unsigned)data.size());
    data += (char)d.Beam;
    Put32(data, d.u32TransmitFrequencyHertz);
    Put32(data, 0);  // longitude, replaced by the live position on playback
    Put32(data, 0);  // latitude
    data += (char)(low ? 8 : 12);  // transmit cycles
    data += (char)3;               // transmit power
    Put32(data, n);
    Put32(data, SAMPLE_PERIOD_US);
    data.append((const char*)raw.data(), n);
  }
  for (auto [ext, bytes] : {std::pair{".SON", &data}, {".IDX", &index}}) {
    const std::string path = dir + "/" + base + ext;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(bytes->data(), 1, bytes->size(), f) != bytes->size() || fclose(f) != 0) {
      fprintf(stderr, "ornax-gen-sonarsim: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

bool Exists(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

static int Usage(FILE* out, int status)
{
  fprintf(out,
          "usage: ornax-gen-sonarsim [--if-missing]\n"
          "Writes the simulation files into SONARSIM of the host root's data directory (KORVEL_HOST_ROOT,\n"
          "KORVEL_CWD); --if-missing leaves them when all four are there.\n");
  return status;
}

int main(int argc, char** argv)
{
  const bool ifMissing = argc == 2 && strcmp(argv[1], "--if-missing") == 0;
  if (argc == 2 && strcmp(argv[1], "--help") == 0) return Usage(stdout, 0);
  if (argc > 2 || (argc == 2 && !ifMissing)) {
    fprintf(stderr, "ornax-gen-sonarsim: unknown option %s\n", argv[1]);
    return Usage(stderr, 2);
  }
  const std::string dir = HP_Path("/usr/korvel/SONARSIM");
  if (ifMissing && Exists(dir + "/HDSI.SON") && Exists(dir + "/HDSI.IDX") && Exists(dir + "/2D_ICE.SON") &&
      Exists(dir + "/2D_ICE.IDX")) {
    printf("ornax-gen-sonarsim: the simulation files in %s are there already\n", dir.c_str());
    return 0;
  }
  mkdir(dir.c_str(), 0755);
  if (!WritePair(dir, "HDSI", false) || !WritePair(dir, "2D_ICE", true)) return 1;
  printf("ornax-gen-sonarsim: simulation files written to %s\n", dir.c_str());
  return 0;
}
