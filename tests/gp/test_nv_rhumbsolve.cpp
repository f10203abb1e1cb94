// Rhumb-line distances against GeographicLib's RhumbSolve (geographiclib-tools) on the sphere
// of 60 nautical miles a degree (radius 6,366,707 m): given the azimuth RhumbSolve finds, the
// library's distance agrees within 0.01 % away from east-west and within 0.5 % close to it.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "gp_navig.h"

namespace {

struct Pair {
  POSITION a, b;
};
struct Answer {
  double azimuth, metres;
};

// Runs RhumbSolve on the pairs (inverse problem), one answer a pair; empty when it is missing.
std::vector<Answer> Solve(const std::vector<Pair>& pairs)
{
  char path[] = "/tmp/ornax_rhumbXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  FILE* in = fdopen(fd, "w");
  for (const Pair& p : pairs) fprintf(in, "%.12f %.12f %.12f %.12f\n", p.a.lat, p.a.lon, p.b.lat, p.b.lon);
  fclose(in);
  const std::string command = std::string("RhumbSolve -i -e 6366707 0 -p 9 < ") + path;
  std::vector<Answer> answers;
  if (FILE* out = popen(command.c_str(), "r")) {
    Answer a{};
    double area = 0;
    while (fscanf(out, "%lf %lf %lf", &a.azimuth, &a.metres, &area) == 3) answers.push_back(a);
    pclose(out);
  }
  unlink(path);
  return answers;
}

TEST(RhumbSolveOracle, DistancesAgreeWithGeographicLib)
{
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> lat(-70, 70), lon(-180, 180), span(-3, 3), unit(0, 1);
  std::vector<Pair> pairs;
  for (int i = 0; i < 2000; i++) {
    Pair p{{lat(rng), lon(rng)}, {}};
    if (i % 2) {
      // Close to east-west: a small change of latitude over a long run of longitude.
      p.b = POSITION{p.a.lat + span(rng) * 0.02, p.a.lon + span(rng) * 3};
    } else {
      p.b = POSITION{p.a.lat + span(rng), p.a.lon + span(rng)};
    }
    p.b.lat = fmax(-79.5, fmin(79.5, p.b.lat));
    p.b.lon = nv_Coangle(p.b.lon);  // across the date line now and then
    pairs.push_back(p);
  }
  const std::vector<Answer> answers = Solve(pairs);
  ASSERT_EQ(pairs.size(), answers.size()) << "RhumbSolve (geographiclib-tools, scripts/deps.sh) did not answer";
  int nearEastWest = 0, checked = 0;
  for (size_t i = 0; i < pairs.size(); i++) {
    const Answer& r = answers[i];
    if (r.metres < 100) continue;
    // RhumbSolve gives -180 to 180; every other pair goes in as it came, negative bearings too.
    const double bearing = i % 4 < 2 ? nv_RoundTo360(r.azimuth) : r.azimuth;
    double nm = -1;
    ASSERT_EQ(GP_SUCCESS, nv_CalcDistance(&pairs[i].a, &pairs[i].b, bearing, &nm));
    const double want = r.metres / 1852.0;
    const bool eastWest = fabs(fabs(nv_RoundTo360(r.azimuth) - 180) - 90) <= 5;
    nearEastWest += eastWest;
    checked++;
    EXPECT_NEAR(want, nm, want * (eastWest ? 0.005 : 0.0001))
        << pairs[i].a.lat << "," << pairs[i].a.lon << " -> " << pairs[i].b.lat << "," << pairs[i].b.lon << " at " << bearing;
  }
  EXPECT_GT(nearEastWest, 200);
  EXPECT_GT(checked - nearEastWest, 200);
}

}  // namespace
