// The radar stand-in's scene: a coastline to the north-east, point targets moving on known
// tracks and a rain cell, seen at a range, as the 4-bit samples of one sweep. A pure function of
// its arguments, so that a picture made from it can be checked against a golden.
#pragma once

#include <stdint.h>

namespace radar_scene {

struct Target {
  double x0, y0;    // metres east and north of the radar at time 0
  double vx, vy;    // metres a second
};

// Three targets: one heading west, one north, one standing.
inline const Target kTargets[3] = {{1200, 300, -5, 0}, {-400, -900, 0, 4}, {-700, 600, 0, 0}};

// The sample (0 .. 15) at `metres` along bearing `turn` (0 .. 1, clockwise from north) at time t.
inline uint8_t Sample(double turn, double metres, double t)
{
  if (turn >= 1) turn -= 1;
  const double pi = 3.14159265358979323846;
  const double a = turn * 2 * pi;
  const double x = metres * __builtin_sin(a), y = metres * __builtin_cos(a);
  // The coast: land beyond the line x + y = 2500 (north-east), a bright edge along it.
  const double coast = x + y - 2500;
  if (coast > 0) return coast < 60 ? 15 : 9;
  for (const Target& g : kTargets) {
    const double dx = x - (g.x0 + g.vx * t), dy = y - (g.y0 + g.vy * t);
    if (dx * dx + dy * dy < 40 * 40) return 14;
  }
  // The rain cell: a soft disc 500 m across, south-east.
  const double rx = x - 900, ry = y + 900;
  const double r2 = rx * rx + ry * ry;
  if (r2 < 250 * 250) return (uint8_t)(6 - (int)(r2 * 5 / (250.0 * 250)));
  return 0;
}

// One sweep of `samples` samples (an even number) over `rangeMetres`, packed two to a byte, the
// high nibble first: samples / 2 bytes into out.
inline void Sweep(uint32_t sweep, uint32_t sweepsPerRotation, uint32_t samples, double rangeMetres, double t,
                  uint8_t* out)
{
  const double turn = (double)sweep / sweepsPerRotation;
  for (uint32_t i = 0; i < samples; i += 2) {
    const uint8_t hi = Sample(turn, rangeMetres * (i + 0.5) / samples, t);
    const uint8_t lo = Sample(turn, rangeMetres * (i + 1.5) / samples, t);
    out[i / 2] = (uint8_t)(hi << 4 | lo);
  }
}

// One chirp spoke: `samples` 8-bit samples (0 .. 255, the pulse samples x 17), of which the first
// `samplesForRange` span `rangeMetres`; spoke 0 of `spokesPerScan` points astern (south), as the
// chirp radar numbers them, the spokes running clockwise.
inline void ChirpSpoke(uint32_t spoke, uint32_t spokesPerScan, uint32_t samples, uint32_t samplesForRange,
                       double rangeMetres, double t, uint8_t* out)
{
  const double turn = 0.5 + (double)spoke / spokesPerScan;
  for (uint32_t i = 0; i < samples; ++i) out[i] = (uint8_t)(Sample(turn, rangeMetres * (i + 0.5) / samplesForRange, t) * 17);
}

}  // namespace radar_scene
