// ornax-gen-sonarsim: writes the unit's simulation files "SONARSIM/HDSI.SON", "HDSI.IDX",
// "2D_ICE.SON" and "2D_ICE.IDX" into the data directory of the host root (KORVEL_HOST_ROOT,
// KORVEL_CWD), from a synthetic scene: a rolling bottom, a few fish arches, surface clutter
// and receiver noise, drawn as display levels and turned into raw samples through the inverse
// of the unit's time-varied gain. Records alternate the 200 kHz and the 83 kHz beam; in the
// open-water pair every fourth 2-D record is followed by the imaging of the same water: the
// down-looking beam (a brush pile on the bottom), the two side beams (a rough seabed with rocks
// and their shadows, sand ripples and a log) and the two side beams of a 360-degree sweep.
// Beside them, in the data directory itself, the played chirp radar's recording
// "ChirpRadarRecording": scans of the radar stand-in's scene (tools/radar_scene.h: a coast to the
// north-east, three targets, a rain cell) at the 1.5 nm range, one spoke a record.
// Usage: ornax-gen-sonarsim [--if-missing]
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "h_ping.h"
#include "hp_path.h"
#include "radar_recording.h"
#include "s_tvg.h"

namespace {

const unsigned PINGS = 240;
const unsigned SAMPLE_PERIOD_US = 26;
const double SOUND_MPS = 1463;
const double LISTEN_METRES = 30;
// The imaging beams listen less far: the simulation waits out every record it plays.
const double DOWN_METRES = 15;
const double SIDE_METRES = 30;
const double SWEEP_METRES = 25;
const unsigned IMAGING_EVERY = 4;  // 2-D records
const unsigned IMAGING_HZ = 455000;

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
// The imaging records draw on a sequence of their own: the 2-D records stay as they were.
unsigned s_imagingSeed = 54321;
unsigned ImagingRandom(unsigned range)
{
  s_imagingSeed = s_imagingSeed * 1103515245u + 12345u;
  return (s_imagingSeed >> 16) % range;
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

U8 Level(int v) { return (U8)(v < 1 ? 1 : v > 255 ? 255 : v); }

// A smooth random texture over (a, b) in 0..255: the seabed's grain, the same at every call.
int Grain(unsigned a, unsigned b)
{
  unsigned h = a * 73856093u ^ b * 19349663u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (int)((h ^ (h >> 16)) & 0xFF);
}

// The bottom under the imaging records: one swell and a ripple over the file, so that the loop
// back to its start is seamless.
const unsigned COLUMNS = PINGS / IMAGING_EVERY;
double ImagingBottomMetres(unsigned column)
{
  const double a = 2 * M_PI * column / COLUMNS;
  return 9.0 + 2.5 * sin(a) + 0.6 * sin(3 * a);
}

// Down-looking imaging: a thin hard bottom line over a grainy seabed, a few fish as small marks
// and a brush pile standing on the bottom.
std::vector<U8> DownScene(unsigned column, unsigned n)
{
  static const Fish FISH_DOWN[] = {{8, 5.0, 3}, {22, 7.0, 5}, {23, 6.8, 5}, {40, 4.0, 2}};
  std::vector<U8> v(n);
  for (auto& x : v) x = (U8)(4 + ImagingRandom(10));
  const unsigned clutter = SampleOf(0.6);
  for (unsigned i = 0; i < clutter && i < n; ++i)
    v[i] = Level(150 - 130 * (int)i / (int)clutter + (int)ImagingRandom(20));
  for (const Fish& f : FISH_DOWN) {
    if (f.ping != column) continue;
    const unsigned top = SampleOf(f.depth);
    for (unsigned i = top; i < top + 2 + f.size / 2 && i < n; ++i) v[i] = Level(200 + 5 * (int)f.size);
  }
  const double bottom = ImagingBottomMetres(column);
  const unsigned b = SampleOf(bottom);
  for (unsigned i = b; i < n; ++i) {
    const unsigned into = i - b;
    v[i] = into < 4 ? Level(245 + (int)ImagingRandom(10)) : Level(150 - (int)into + Grain(column, i) / 4);
    if (into > 60) v[i] = Level(20 + Grain(column / 2, i / 3) / 6);
  }
  if (column >= 44 && column < 53) {  // branches rising up to 3 m from the bottom
    const unsigned top = SampleOf(bottom - 3.0 * sin((column - 43) * M_PI / 10));
    for (unsigned i = top; i < b && i < n; ++i)
      if ((i + column * 5) % 11 < 3 || Grain(column, i) > 200) v[i] = Level(190 + (int)ImagingRandom(40));
  }
  return v;
}

struct Rock {
  unsigned column;  // of the imaging records
  double metres;    // along the seabed from below the boat
  double size;
};
const Rock LEFT_ROCKS[] = {{6, 6, 1.2}, {15, 14, 2.0}, {26, 9, 0.8}, {38, 17, 1.5}, {50, 5, 1.0}};
const Rock RIGHT_ROCKS[] = {{10, 10, 1.5}, {22, 4, 0.9}, {33, 15, 2.2}, {45, 8, 1.0}, {55, 13, 1.2}};
const Rock SWEEP_ROCKS[] = {{4, 7, 1.5}, {20, 12, 2.5}, {35, 5, 1.0}, {48, 15, 2.0}};
const double TRACK_METRES = 0.5;  // between two imaging records

// One side beam: dark water down to the bottom, the first return, then the seabed along the
// ground with its grain, bright rocks and the shadows they throw away from the boat, ripples of
// sand on one side and a log across the other.
std::vector<U8> SideScene(unsigned column, unsigned n, const Rock* rocks, size_t nRocks, bool ripples, unsigned salt)
{
  std::vector<U8> v(n);
  const double depth = ImagingBottomMetres(column);
  for (unsigned i = 0; i < n; ++i) {
    const double r = i * SAMPLE_PERIOD_US * SOUND_MPS / 2000000.0;
    if (r < depth) {
      v[i] = (U8)(2 + ImagingRandom(8));
      continue;
    }
    const double g = sqrt(r * r - depth * depth);
    int level = (int)(60 + 150 * exp(-g / 14.0)) + (Grain(column + salt, i / 3) - 128) / 3;
    if (r < depth + 0.25) level = 235;
    if (ripples) level += (int)(28 * sin(g * 4.0 + column * 0.3));
    if (!ripples && column >= 28 && column < 48 && fabs(g - (7 + 0.4 * (column - 28))) < 0.3) level = 240;
    for (size_t k = 0; k < nRocks; ++k) {
      const Rock& rk = rocks[k];
      const double across = ((int)column - (int)rk.column) * TRACK_METRES;
      if (fabs(across) > rk.size) continue;
      const double half = sqrt(rk.size * rk.size - across * across);
      const double shadow = half * g / depth;
      if (fabs(g - rk.metres) < half) level = 245;
      else if (g > rk.metres && g < rk.metres + half + shadow) level = 3;
    }
    v[i] = Level(level);
  }
  return v;
}

// Samples shown as display levels turned into the raw record of one beam.
void PutRecord(std::string& data, std::string& index, U8 beam, unsigned hz, U8 cycles, const std::vector<U8>& shown)
{
  static std::vector<U8> raw(PING_SAMPLE_BUFFER_BYTES);
  PING_DESCRIPTOR d{};
  d.Beam = beam > BEAM_DOWN_IMAGING ? (BEAM)(beam - 3) : (BEAM)beam;  // a sweep's side beams as the side beams
  d.u32TransmitFrequencyHertz = hz;
  d.u32NumberOfSamples = (U32)shown.size();
  d.u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  S_TVG_ReverseTvgSonar(&d, shown.data(), raw.data());
  Put32(index, (unsigned)data.size());
  data += (char)beam;
  Put32(data, hz);
  Put32(data, 0);  // longitude, replaced by the live position on playback
  Put32(data, 0);  // latitude
  data += (char)cycles;  // transmit cycles
  data += (char)3;       // transmit power
  Put32(data, d.u32NumberOfSamples);
  Put32(data, SAMPLE_PERIOD_US);
  data.append((const char*)raw.data(), shown.size());
}

bool WritePair(const std::string& dir, const char* base, bool ice)
{
  std::string data, index;
  for (unsigned p = 0; p < PINGS; ++p) {
    const bool low = p % 2 == 1;
    PutRecord(data, index, low ? BEAM_LOW_FREQUENCY : BEAM_HIGH_FREQUENCY, low ? 83000 : 200000, low ? 8 : 12,
              Scene(p, low, ice, SampleOf(LISTEN_METRES)));
    if (ice || p % IMAGING_EVERY != IMAGING_EVERY - 1) continue;
    const unsigned column = p / IMAGING_EVERY;
    const unsigned down = SampleOf(DOWN_METRES), side = SampleOf(SIDE_METRES), sweep = SampleOf(SWEEP_METRES);
    PutRecord(data, index, BEAM_DOWN_IMAGING, IMAGING_HZ, 20, DownScene(column, down));
    PutRecord(data, index, BEAM_SIDE_LEFT, IMAGING_HZ, 20, SideScene(column, side, LEFT_ROCKS, 5, true, 0));
    PutRecord(data, index, BEAM_SIDE_RIGHT, IMAGING_HZ, 20, SideScene(column, side, RIGHT_ROCKS, 5, false, 7));
    // the sweep's records: beams 5 and 6
    PutRecord(data, index, 5, IMAGING_HZ, 20, SideScene(column, sweep, SWEEP_ROCKS, 4, false, 13));
    PutRecord(data, index, 6, IMAGING_HZ, 20, SideScene((column + COLUMNS / 2) % COLUMNS, sweep, SWEEP_ROCKS, 4, true, 29));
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

// The played chirp radar's recording (radar_recording.h).
bool WriteRadarRecording(const std::string& path)
{
  const std::string file = radar_recording::Chirp();
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) {
    fprintf(stderr, "ornax-gen-sonarsim: cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
  if (fclose(f) != 0 || !ok) {
    fprintf(stderr, "ornax-gen-sonarsim: cannot write %s\n", path.c_str());
    return false;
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
          "KORVEL_CWD) and the played radar's recording ChirpRadarRecording into that directory;\n"
          "--if-missing writes only those that are not there (a pair of SON and IDX files when neither is).\n");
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
  const std::string radar = std::string(HP_DataDir()) + "/ChirpRadarRecording";
  // With --if-missing a file that is there is the user's and stays: a pair is written when
  // neither of its files is there (a new index would not fit a data file of the user's own, nor
  // a new data file an index), the radar's recording when it is not there.
  bool wrote = false;
  mkdir(dir.c_str(), 0755);
  for (const auto& [name, ice] : {std::pair<const char*, bool>{"HDSI", false}, {"2D_ICE", true}}) {
    const std::string base = dir + "/" + name;
    const bool son = Exists(base + ".SON"), idx = Exists(base + ".IDX");
    if (ifMissing && son && idx) continue;
    if (ifMissing && son != idx) {
      fprintf(stderr, "ornax-gen-sonarsim: %s.%s is there without %s.%s: both left as they are\n", base.c_str(),
              son ? "SON" : "IDX", name, son ? "IDX" : "SON");
      continue;
    }
    if (!WritePair(dir, name, ice)) return 1;
    wrote = true;
  }
  if (!ifMissing || !Exists(radar)) {
    if (!WriteRadarRecording(radar)) return 1;
    wrote = true;
  }
  if (!wrote) {
    printf("ornax-gen-sonarsim: the simulation files in %s are there already\n", dir.c_str());
    return 0;
  }
  printf("ornax-gen-sonarsim: simulation files written to %s\n", dir.c_str());
  return 0;
}
