// Writes the vendor library's checked-in tables and the navigation overlay's pictures:
//   src/gp/gl_glyphs.cpp     the glyph tables of the six built-in fonts, rasterised from DejaVu
//                            Sans Mono (fonts-dejavu-core) and fitted to each cell;
//   src/gp/plt_symbols.cpp   the presentation's symbol tables and pivot tables, drawn here as
//                            plain labelled shapes after the meaning the drawing rules give each
//                            symbol (a can, a cone, a flare, a wreck);
//   src/gp/plt_patterns.cpp  the fill pattern tables 1, 3, 4 and 5: hatches and dot fills;
//   src/nav/t_nav_pictures.cpp  the navigation task's bitmaps (track points, boats, ports, tides
//                            and currents).
// Usage: ornax-gen-gptables <source root> [<preview.ppm>]. The output depends only on this file
// and the font, so running it again writes the same bytes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tool_args.h"

namespace {

// ---- pictures

// Palette entries 0 to 15 of the unit's cartography palette.
enum {
  BLACK = 0, DARK_RED = 1, PALE_GREEN = 2, KHAKI = 3, NAVY = 4, PURPLE = 5, TEAL = 6, CLEAR = 7, GREY = 8,
  RED = 9, GREEN = 10, YELLOW = 11, BLUE = 12, MAGENTA = 13, PALE_CYAN = 14, WHITE = 15,
};

struct Pic {
  int w, h;
  std::vector<uint8_t> v;  // row 0 at the top
  Pic(int w_, int h_, uint8_t fill = CLEAR) : w(w_), h(h_), v((size_t)w_ * h_, fill) {}
  void set(int x, int y, int c)
  {
    if (x >= 0 && y >= 0 && x < w && y < h) v[(size_t)y * w + x] = (uint8_t)c;
  }
  int get(int x, int y) const { return v[(size_t)y * w + x]; }
};

struct Pt {
  double x, y;
};

// Even-odd fill of a polygon at pixel centres (coordinates continuous, y down); the colour may
// depend on the pixel.
void fillPoly(Pic& p, const std::vector<Pt>& q, const std::function<int(int, int)>& colour)
{
  for (int y = 0; y < p.h; y++) {
    const double cy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < q.size(); i++) {
      const Pt a = q[i], b = q[(i + 1) % q.size()];
      if ((a.y <= cy) != (b.y <= cy)) xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = (int)ceil(xs[i] - 0.5); x + 0.5 < xs[i + 1]; x++) p.set(x, y, colour(x, y));
  }
}
void fillPoly(Pic& p, const std::vector<Pt>& q, int c)
{
  fillPoly(p, q, [c](int, int) { return c; });
}

void line(Pic& p, double x0, double y0, double x1, double y1, int c)
{
  int ax = (int)floor(x0), ay = (int)floor(y0), bx = (int)floor(x1), by = (int)floor(y1);
  const int dx = abs(bx - ax), dy = -abs(by - ay), sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int e = dx + dy;
  for (;;) {
    p.set(ax, ay, c);
    if (ax == bx && ay == by) break;
    const int e2 = 2 * e;
    if (e2 >= dy) e += dy, ax += sx;
    if (e2 <= dx) e += dx, ay += sy;
  }
}

void outline(Pic& p, const std::vector<Pt>& q, int c)
{
  for (size_t i = 0; i < q.size(); i++) {
    const Pt a = q[i], b = q[(i + 1) % q.size()];
    line(p, a.x, a.y, b.x, b.y, c);
  }
}

void disc(Pic& p, double cx, double cy, double r, int c)
{
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++)
      if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) p.set(x, y, c);
}

void ring(Pic& p, double cx, double cy, double r, int c, double width = 1.0)
{
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const double d = sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
      if (d <= r && d > r - width) p.set(x, y, c);
    }
}

void box(Pic& p, int x0, int y0, int x1, int y1, int c)
{
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) p.set(x, y, c);
}

// A 3 x 5 label alphabet of our own.
const char* microGlyph(char ch)
{
  static const struct {
    char c;
    const char* rows;
  } k[] = {
      {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"}, {'3', "###..#.##..####"},
      {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"}, {'7', "###..#.#..#..#."},
      {'8', "####.#####.####"}, {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
      {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
      {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."},
      {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"},
      {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
      {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."},
      {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"},
      {'-', "......###......"}, {'+', "....#.###.#...."}, {'?', "##...#.#.....#."}, {'!', ".#..#..#.....#."},
  };
  for (const auto& e : k)
    if (e.c == ch) return e.rows;
  return "...............";
}

// A label with its top-left corner at (x, y), each dot s by s pixels.
void label(Pic& p, int x, int y, const std::string& s, int c, int scale = 1)
{
  for (size_t i = 0; i < s.size(); i++) {
    const char* g = microGlyph(s[i]);
    for (int r = 0; r < 5; r++)
      for (int col = 0; col < 3 && g[r * 3 + col]; col++)
        if (g[r * 3 + col] == '#') box(p, x + (int)i * 4 * scale + col * scale, y + r * scale, x + (int)i * 4 * scale + col * scale + scale - 1, y + r * scale + scale - 1, c);
  }
}
int labelWidth(const std::string& s, int scale) { return s.empty() ? 0 : ((int)s.size() * 4 - 1) * scale; }

// Design coordinates: units of the base size, y up, relative to the pivot.
struct Frame {
  Pic& p;
  double px, py, k;  // pivot (from the lower-left corner, y up) and scale
  double X(double dx) const { return px + 0.5 + dx * k; }
  double Y(double dy) const { return (p.h - 1 - py) + 0.5 - dy * k; }
  Pt at(double dx, double dy) const { return Pt{X(dx), Y(dy)}; }
  std::vector<Pt> poly(std::initializer_list<Pt> q) const
  {
    std::vector<Pt> r;
    for (const Pt& a : q) r.push_back(at(a.x, a.y));
    return r;
  }
};

// Colour bands of a mark: horizontal from the top, or vertical stripes.
struct Marking {
  std::vector<int> bands;
  bool vertical;
  std::string name;
};

Marking mark(const std::string& m)
{
  if (m == "R") return {{RED}, false, "R"};
  if (m == "G") return {{GREEN}, false, "G"};
  if (m == "Y") return {{YELLOW}, false, "Y"};
  if (m == "B") return {{BLACK}, false, "B"};
  if (m == "O") return {{DARK_RED}, false, "O"};
  if (m == "GY") return {{GREY}, false, "GY"};
  if (m == "RGR") return {{RED, GREEN, RED}, false, "RGR"};
  if (m == "GRG") return {{GREEN, RED, GREEN}, false, "GRG"};
  if (m == "RG") return {{RED, GREEN}, false, "RG"};
  if (m == "GR") return {{GREEN, RED}, false, "GR"};
  if (m == "N") return {{BLACK, YELLOW}, false, "N"};
  if (m == "S") return {{YELLOW, BLACK}, false, "S"};
  if (m == "E") return {{BLACK, YELLOW, BLACK}, false, "E"};
  if (m == "W") return {{YELLOW, BLACK, YELLOW}, false, "W"};
  if (m == "ID") return {{BLACK, RED, BLACK}, false, "ID"};
  if (m == "SW") return {{WHITE, RED, WHITE, RED}, true, "SW"};
  return {{WHITE}, false, ""};
}

// Fills a shape with its marking's bands over the shape's extent (design top t, bottom b,
// left l, right r), then outlines it.
void markedShape(const Frame& f, const std::vector<Pt>& q, const Marking& m, double l, double r, double b, double t)
{
  const double x0 = f.X(l), x1 = f.X(r), y0 = f.Y(t), y1 = f.Y(b);
  const int n = (int)m.bands.size();
  fillPoly(f.p, q, [&](int x, int y) {
    const double u = m.vertical ? (x + 0.5 - x0) / (x1 - x0) : (y + 0.5 - y0) / (y1 - y0);
    return m.bands[std::clamp((int)floor(u * n), 0, n - 1)];
  });
  outline(f.p, q, BLACK);
}

// The position mark under a floating or fixed aid: a small ring at the pivot.
void positionRing(const Frame& f) { ring(f.p, f.X(0), f.Y(0), std::max(1.6, 2.2 * f.k), BLACK, 1.0); }

void labelRight(const Frame& f, const std::string& s, double dx, double dy)
{
  if (s.empty() || f.k < 0.9) return;
  const int scale = f.k >= 1.6 ? 2 : 1;
  const int x = std::min((int)f.X(dx), f.p.w - labelWidth(s, scale));
  label(f.p, x, (int)f.Y(dy), s, BLACK, scale);
}

// ---- navaids

enum Shape { CONICAL, CAN, SPHERICAL, PILLAR, SPAR, BARREL, SUPER, STAKE, TOWER, LATTICE, CAIRN, BEACON };

void buoy(const Frame& f, Shape s, const std::string& m)
{
  const Marking mk = mark(m);
  positionRing(f);
  switch (s) {
    case CONICAL: markedShape(f, f.poly({{-6, 2}, {6, 2}, {0, 16}}), mk, -6, 6, 2, 16); break;
    case CAN: markedShape(f, f.poly({{-5, 2}, {5, 2}, {6, 13}, {-6, 13}}), mk, -6, 6, 2, 13); break;
    case SPHERICAL: {
      std::vector<Pt> q;
      for (int i = 0; i < 24; i++) q.push_back(f.at(6.5 * cos(i * M_PI / 12), 8.5 + 6.5 * sin(i * M_PI / 12)));
      markedShape(f, q, mk, -6.5, 6.5, 2, 15);
      break;
    }
    case PILLAR: markedShape(f, f.poly({{-6, 2}, {6, 2}, {3, 18}, {-3, 18}}), mk, -6, 6, 2, 18); break;
    case SPAR: markedShape(f, f.poly({{-2, 2}, {2, 2}, {2, 20}, {-2, 20}}), mk, -2, 2, 2, 20); break;
    case BARREL: markedShape(f, f.poly({{-5, 2}, {5, 2}, {7, 5}, {7, 7}, {5, 10}, {-5, 10}, {-7, 7}, {-7, 5}}), mk, -7, 7, 2, 10); break;
    case SUPER:
      markedShape(f, f.poly({{-9, 2}, {9, 2}, {9, 10}, {-9, 10}}), mk, -9, 9, 2, 10);
      line(f.p, f.X(0), f.Y(10), f.X(0), f.Y(17), BLACK);
      break;
    default: break;
  }
  labelRight(f, mk.name, 8, 17);
}

void beacon(const Frame& f, Shape s, const std::string& m)
{
  const Marking mk = mark(m);
  line(f.p, f.X(-6), f.Y(0), f.X(6), f.Y(0), BLACK);
  switch (s) {
    case TOWER: markedShape(f, f.poly({{-4, 0}, {4, 0}, {2, 20}, {-2, 20}}), mk, -4, 4, 0, 20); break;
    case LATTICE: {
      const auto q = f.poly({{-6, 0}, {6, 0}, {0, 20}});
      outline(f.p, q, BLACK);
      line(f.p, f.X(-4), f.Y(7), f.X(3), f.Y(13), BLACK);
      line(f.p, f.X(4), f.Y(7), f.X(-3), f.Y(13), BLACK);
      break;
    }
    case CAIRN:
      for (const Pt c : {Pt{-4, 3}, Pt{4, 3}, Pt{0, 9}}) {
        disc(f.p, f.X(c.x), f.Y(c.y), 3.2 * f.k, mk.bands[0]);
        ring(f.p, f.X(c.x), f.Y(c.y), 3.2 * f.k, BLACK);
      }
      break;
    case STAKE:
      line(f.p, f.X(0), f.Y(0), f.X(0), f.Y(20), BLACK);
      line(f.p, f.X(0) + 1, f.Y(0), f.X(0) + 1, f.Y(20), mk.bands[0] == WHITE ? BLACK : mk.bands[0]);
      break;
    default:  // a stake with a marked board
      line(f.p, f.X(0), f.Y(0), f.X(0), f.Y(12), BLACK);
      markedShape(f, f.poly({{-4, 12}, {4, 12}, {4, 20}, {-4, 20}}), mk, -4, 4, 12, 20);
      break;
  }
  labelRight(f, mk.name, 8, 17);
}

// US buoys: a marked diamond standing on the position ring.
void diamondBuoy(const Frame& f, const std::string& m)
{
  const Marking mk = mark(m);
  positionRing(f);
  markedShape(f, f.poly({{0, 2}, {5, 10}, {0, 18}, {-5, 10}}), mk, -5, 5, 2, 18);
  labelRight(f, mk.name, 8, 17);
}

void topmark(const Frame& f, const std::string& shape, int colour)
{
  line(f.p, f.X(0), f.Y(0), f.X(0), f.Y(8), BLACK);
  auto solid = [&](std::vector<Pt> q) {
    fillPoly(f.p, q, colour);
    outline(f.p, q, BLACK);
  };
  auto sphere = [&](double y) {
    disc(f.p, f.X(0), f.Y(y), 3.5 * f.k, colour);
    ring(f.p, f.X(0), f.Y(y), 3.5 * f.k, BLACK);
  };
  if (shape == "cone up") solid(f.poly({{-5, 8}, {5, 8}, {0, 16}}));
  else if (shape == "cone down") solid(f.poly({{-5, 16}, {5, 16}, {0, 8}}));
  else if (shape == "sphere") sphere(12);
  else if (shape == "spheres") sphere(11), sphere(18);
  else if (shape == "cylinder") solid(f.poly({{-4, 8}, {4, 8}, {4, 16}, {-4, 16}}));
  else if (shape == "board") solid(f.poly({{-6, 8}, {6, 8}, {6, 14}, {-6, 14}}));
  else if (shape == "x") {
    line(f.p, f.X(-5), f.Y(8), f.X(5), f.Y(18), colour == WHITE ? BLACK : colour);
    line(f.p, f.X(5), f.Y(8), f.X(-5), f.Y(18), colour == WHITE ? BLACK : colour);
  } else if (shape == "points together") solid(f.poly({{-5, 8}, {5, 8}, {0, 13}})), solid(f.poly({{-5, 18}, {5, 18}, {0, 13}}));
  else if (shape == "bases together") solid(f.poly({{0, 8}, {5, 13}, {-5, 13}})), solid(f.poly({{0, 18}, {5, 13}, {-5, 13}}));
  else if (shape == "both up") solid(f.poly({{-5, 8}, {5, 8}, {0, 13}})), solid(f.poly({{-5, 13}, {5, 13}, {0, 18}}));
  else if (shape == "both down") solid(f.poly({{-5, 13}, {5, 13}, {0, 8}})), solid(f.poly({{-5, 18}, {5, 18}, {0, 13}}));
}

// A buoy numbered s in the small (INT) numbering: the shape by range, the marking by offset.
bool intBuoy(const Frame& f, int s)
{
  static const struct {
    int base, last;
    Shape shape;
  } ranges[] = {{20, 32, BARREL}, {33, 55, CAN}, {56, 72, CONICAL}, {73, 89, PILLAR}, {90, 106, SPHERICAL},
                {107, 123, SPAR}, {124, 130, SUPER}};
  static const char* offsets[] = {"", "R", "G", "Y", "B", "O", "GY", "RGR", "GRG", "N", "S", "E", "W", "ID", "SW", "RG", "GR"};
  for (const auto& r : ranges)
    if (s >= r.base && s <= r.last) {
      const int o = s - r.base;
      buoy(f, r.shape, o < 17 ? offsets[o] : "");
      return true;
    }
  if (s >= 131 && s <= 136) {  // single-coloured buoys of other shapes
    static const char* c[] = {"R", "G", "Y", "", "O", "GY"};
    buoy(f, PILLAR, c[s - 131]);
    return true;
  }
  return false;
}

// Beacons share their numbers in both sizes.
bool intBeacon(const Frame& f, int n)
{
  static const char* marks[] = {"", "R", "G", "Y", "", "O", "GY", "RGR", "GRG", "N", "S", "E", "W", "ID", "SW", "RG", "GR"};
  if (n >= 1 && n <= 16) {
    beacon(f, BEACON, marks[n]);
    return true;
  }
  if (n == 17) return beacon(f, LATTICE, ""), true;
  if (n == 18) return beacon(f, STAKE, ""), true;
  if (n == 19 || n == 23) return beacon(f, TOWER, ""), true;
  return false;
}

void lightVessel(const Frame& f, bool vessel)
{
  positionRing(f);
  const auto hull = vessel ? f.poly({{-9, 2}, {9, 2}, {11, 6}, {-11, 6}}) : f.poly({{-6, 2}, {6, 2}, {8, 6}, {-8, 6}});
  fillPoly(f.p, hull, RED);
  outline(f.p, hull, BLACK);
  line(f.p, f.X(0), f.Y(6), f.X(0), f.Y(15), BLACK);
  disc(f.p, f.X(0), f.Y(17), 2.5 * f.k, MAGENTA);
  labelRight(f, vessel ? "LV" : "LF", 9, 19);
}

void roundLabel(const Frame& f, const std::string& s, int colour)
{
  ring(f.p, f.X(0), f.Y(8), 7.5 * f.k, colour, std::max(1.0, f.k));
  disc(f.p, f.X(0), f.Y(0), std::max(1.0, 1.2 * f.k), BLACK);
  if (f.k >= 0.9) {
    const int scale = f.k >= 1.6 ? 2 : 1;
    label(f.p, (int)(f.X(0) - labelWidth(s, scale) / 2.0), (int)(f.Y(8) - 2.5 * scale), s, colour, scale);
  }
}

void fogSignal(const Frame& f)
{
  disc(f.p, f.X(0), f.Y(0), std::max(1.0, 1.2 * f.k), BLACK);
  for (double r : {5.0, 9.0, 13.0})
    for (int i = -8; i <= 8; i++) {
      const double a = M_PI / 4 + i * M_PI / 64;
      f.p.set((int)f.X(r * cos(a)), (int)f.Y(r * sin(a)), MAGENTA);
    }
  labelRight(f, "FOG", 2, 19);
}

void daymark(const Frame& f, int kind)
{
  line(f.p, f.X(0), f.Y(0), f.X(0), f.Y(8), BLACK);
  const auto q = kind == 0 ? f.poly({{-5, 8}, {5, 8}, {5, 17}, {-5, 17}}) : kind == 1 ? f.poly({{-6, 8}, {6, 8}, {0, 18}})
                                                                                   : f.poly({{0, 8}, {6, 13}, {0, 18}, {-6, 13}});
  fillPoly(f.p, q, WHITE);
  outline(f.p, q, BLACK);
  labelRight(f, "DM", 8, 17);
}

void questionMark(const Frame& f, int n)
{
  disc(f.p, f.X(0), f.Y(0), std::max(1.0, 1.5 * f.k), BLACK);
  labelRight(f, std::to_string(n), -3, 12);
}

// Large navaid numbers (tables 53 and 52), in the US meaning where the US rules name one.
void navaidLarge(const Frame& f, int n)
{
  if (n >= 19 && n <= 22) return beacon(f, BEACON, n == 19 || n == 21 ? "R" : "G");
  if (intBeacon(f, n)) return;
  if (n >= 141 && n <= 150) {
    static const char* m[] = {"", "R", "G", "Y", "RGR", "GRG", "ID", "SW", "RG", "GR"};
    return diamondBuoy(f, m[n - 141]);
  }
  switch (n) {
    case 151: return roundLabel(f, "RA", MAGENTA);
    case 152: return beacon(f, CAIRN, "");
    case 153: return daymark(f, 0);
    case 154: return daymark(f, 1);
    case 155: return daymark(f, 2);
    case 156: return fogSignal(f);
    case 157: return lightVessel(f, false);
    case 158: return lightVessel(f, true);
    case 159: return roundLabel(f, "RF", MAGENTA);
    case 160: return roundLabel(f, "R", MAGENTA);
    case 161: return roundLabel(f, "RC", MAGENTA);
    case 162: return roundLabel(f, "RR", MAGENTA);
    default: break;
  }
  static const struct {
    int n;
    const char* shape;
    int colour;
  } tops[] = {{163, "cone up", BLACK}, {164, "cone down", BLACK}, {165, "both up", BLACK}, {166, "both down", BLACK},
              {167, "bases together", BLACK}, {168, "points together", BLACK}, {169, "sphere", BLACK},
              {170, "spheres", BLACK}, {171, "cylinder", BLACK}, {172, "board", WHITE}, {173, "x", YELLOW},
              {174, "cylinder", RED}, {175, "cylinder", GREEN}, {176, "cone up", GREEN}, {177, "cone up", GREEN},
              {178, "sphere", RED}};
  for (const auto& t : tops)
    if (t.n == n) return topmark(f, t.shape, n == 176 ? RED : t.colour);
  if (n >= 24 && intBuoy(f, n - 4)) return;
  questionMark(f, n);
}

// Small navaid numbers (table 60).
void navaidSmall(const Frame& f, int s)
{
  if (s == 77) return buoy(f, PILLAR, "N");  // the US cardinal buoy far out
  if (intBeacon(f, s) || intBuoy(f, s)) return;
  if (s == 137) return beacon(f, CAIRN, "");
  if (s == 138 || s == 139) return lightVessel(f, s == 139);
  if (s >= 140 && s <= 155) return navaidLarge(f, s + 23);  // topmarks
  questionMark(f, s);
}

// ---- lights

// A flare from the pivot towards angle a (degrees, y up), of length len units.
void flare(const Frame& f, double a, double len, int colour)
{
  const double r = a * M_PI / 180, c = cos(r), s = sin(r), w = len * 0.22;
  // A point near the pivot, then the round end as a half circle about the flare's axis.
  std::vector<Pt> q;
  q.push_back(f.at(c * 2, s * 2));
  for (int i = 0; i <= 12; i++) {
    const double t = -M_PI / 2 + i * M_PI / 12;
    const double ux = cos(t) * w, uy = sin(t) * w;  // in the flare's frame: along, across
    q.push_back(f.at(c * (len - w + ux) - s * uy, s * (len - w + ux) + c * uy));
  }
  fillPoly(f.p, q, colour);
  outline(f.p, q, colour == WHITE || colour == YELLOW ? BLACK : colour);
  disc(f.p, f.X(0), f.Y(0), std::max(0.8, 1.0 * f.k), BLACK);
}

int lightColour(int offset) { return offset == 1 ? RED : offset == 2 ? GREEN : offset == 3 ? YELLOW : MAGENTA; }

// Table 57 and its large counterpart 51: 0 a floodlight, 1 to 4 flares (white, red, green,
// yellow), 9 a strip light, 10 to 13 lights on buoys; 5 to 8 further flares.
void lightsTable(const Frame& f, int n)
{
  if (n == 0) {
    disc(f.p, f.X(0), f.Y(0), std::max(0.8, f.k), BLACK);
    for (double a = -80; a <= -10; a += 35) flare(f, a, 9, YELLOW);
    return;
  }
  if (n == 9) {
    box(f.p, (int)f.X(-1), (int)f.Y(1), (int)f.X(9), (int)f.Y(-1), MAGENTA);
    disc(f.p, f.X(0), f.Y(0), std::max(0.8, f.k), BLACK);
    return;
  }
  if (n >= 10) return flare(f, -60, 9, lightColour(n - 10));
  if (n == 5) return flare(f, -30, 11, MAGENTA);
  flare(f, -45, 17, lightColour((n - 1) % 4));
}

// Table 64: 0 to 3 flares far, 4 and 12 sector lights, 5 to 8 and 13 to 16 long-range flares,
// 17 to 20 and 21 to 24 coloured flares near and far.
void smallLightsTable(const Frame& f, int n)
{
  if (n == 4 || n == 12) {
    disc(f.p, f.X(0), f.Y(0), std::max(1.0, 1.5 * f.k), MAGENTA);
    ring(f.p, f.X(0), f.Y(0), 6 * f.k, MAGENTA);
    return;
  }
  int offset = n < 4 ? n : n <= 8 ? n - 5 : n <= 16 ? n - 13 : n <= 20 ? n - 17 : n <= 24 ? n - 21 : 0;
  if (n >= 9 && n <= 11) offset = 0;
  const double len = (n >= 5 && n <= 8) || (n >= 13 && n <= 16) ? 28 : 20;
  flare(f, 80, len, lightColour(offset == 0 ? 0 : offset));
}

// ---- points

void anchor(Pic& p, double cx, double cy, double k, int c)
{
  ring(p, cx, cy - 7 * k, 2 * k, c, std::max(1.0, 0.8 * k));
  for (double y = cy - 5 * k; y <= cy + 6 * k; y += 0.5) box(p, (int)(cx - 0.5 * k), (int)y, (int)(cx + 0.5 * k), (int)y, c);
  for (double x = -4; x <= 4; x += 0.25) {
    const double y = 6 - 0.25 * (16 - x * x) * 0.5;
    p.set((int)(cx + x * k), (int)(cy + y * k), c);
  }
  line(p, cx - 3 * k, cy - 3 * k, cx + 3 * k, cy - 3 * k, c);
}

// Point symbols by number: a pictogram or a badge with a label. Symbols 3, 35, 38, 39 and 40 are
// flags whose position is their lower-right corner on the chart.
void pointTable(Pic& p, int n, double k)
{
  const double cx = p.w / 2.0, cy = p.h / 2.0;
  const int scale = k >= 1.6 ? 2 : 1;
  auto badge = [&](const std::string& s, int fill, int ink) {
    const int bw = labelWidth(s, scale) + 4 * scale, bh = 5 * scale + 4 * scale;
    const int x0 = (int)(cx - bw / 2.0), y0 = (int)(cy - bh / 2.0);
    box(p, x0, y0, x0 + bw - 1, y0 + bh - 1, fill);
    outline(p, {{(double)x0, (double)y0}, {(double)x0 + bw - 1, (double)y0}, {(double)x0 + bw - 1, (double)y0 + bh - 1}, {(double)x0, (double)y0 + bh - 1}}, BLACK);
    label(p, x0 + 2 * scale, y0 + 2 * scale, s, ink, scale);
  };
  auto flagSymbol = [&](const std::string& s) {
    const int x1 = p.w - 1, y1 = p.h - 1 - (int)(3 * k);
    const int bw = labelWidth(s, scale) + 4 * scale, bh = 9 * scale;
    box(p, x1 - bw - 2, y1 - bh - 6 * scale, x1 - 2, y1 - 6 * scale, WHITE);
    outline(p, {{(double)x1 - bw - 2, (double)y1 - bh - 6 * scale}, {(double)x1 - 2, (double)y1 - bh - 6 * scale}, {(double)x1 - 2, (double)y1 - 6 * scale}, {(double)x1 - bw - 2, (double)y1 - 6 * scale}}, BLACK);
    label(p, x1 - bw, y1 - bh - 4 * scale, s, MAGENTA, scale);
    line(p, x1 - 2, y1 - 6 * scale, x1, y1, BLACK);
  };
  auto tower = [&](int fill) {
    std::vector<Pt> q = {{cx - 4 * k, cy + 10 * k}, {cx + 4 * k, cy + 10 * k}, {cx + 1.5 * k, cy - 10 * k}, {cx - 1.5 * k, cy - 10 * k}};
    fillPoly(p, q, fill);
    outline(p, q, BLACK);
    ring(p, cx, cy + 10 * k, 2 * k, BLACK);
  };
  switch (n) {
    case 0: return anchor(p, cx, cy, k, MAGENTA);
    case 3: return flagSymbol("CG");
    case 4:  // a place of worship
      line(p, cx, cy - 9 * k, cx, cy + 9 * k, BLACK), line(p, cx - 5 * k, cy - 4 * k, cx + 5 * k, cy - 4 * k, BLACK);
      return ring(p, cx, cy + 9 * k, 2 * k, BLACK);
    case 5: return tower(GREY);  // a chimney
    case 7: return tower(WHITE);  // a cairn or monument
    case 10: return disc(p, cx, cy, 2 * k, BLACK), ring(p, cx, cy, 5 * k, BLACK);
    case 13: return tower(RED);  // a flare stack
    case 14: return line(p, cx, cy - 10 * k, cx, cy + 10 * k, BLACK), badge("F", WHITE, BLACK);
    case 16: return badge("FSH", WHITE, MAGENTA);
    case 17: return disc(p, cx, cy, 2.5 * k, MAGENTA);
    case 21: return ring(p, cx, cy, 6 * k, BLACK, std::max(1.0, k)), disc(p, cx, cy, 1.5 * k, BLACK);
    case 23: return badge("MF", WHITE, MAGENTA);
    case 29: case 30: return line(p, cx, cy - 11 * k, cx, cy + 10 * k, BLACK), ring(p, cx, cy + 10 * k, 2 * k, BLACK), label(p, (int)(cx + 2 * k), (int)(cy - 10 * k), "M", BLACK, scale);
    case 35: return flagSymbol("3");
    case 38: return flagSymbol("SS");
    case 39: return flagSymbol("2");
    case 40: return flagSymbol("1");
    case 43: case 44: case 47: case 48:
      disc(p, cx, cy, 6 * k, GREY), ring(p, cx, cy, 6 * k, BLACK);
      return label(p, (int)(cx - 1.5 * scale), (int)(cy - 2.5 * scale), n == 44 ? "S" : "T", WHITE, scale);
    case 46: return tower(WHITE);
    case 49: return badge("TC", WHITE, BLUE);
    case 52: case 53: {
      disc(p, cx, cy, 1.5 * k, MAGENTA);
      ring(p, cx, cy, 8 * k, MAGENTA);
      return;
    }
    default: break;
  }
  static const char* labels[54] = {"", "CP", "B", "", "", "", "CG", "", "CP", "CF", "", "DA", "WL", "", "", "FT", "", "",
                                   "MA", "WA", "L", "", "MG", "", "Q", "MN", "MB", "SC", "MQ", "", "", "CP", "OS", "PB",
                                   "SL", "", "RS", "NS", "", "", "", "PA", "TP", "", "", "TR", "", "", "", "", "WM",
                                   "WT", "", ""};
  badge(labels[n], WHITE, BLACK);
}

// ---- wrecks, rocks and obstructions

// Small table 56: 0 obstruction, 1 to 4 rocks (other, awash, covers, awash again), 5 to 7
// wrecks (other, dangerous, showing), 8 to 11 the night forms.
// Large tables 58 and 61: 0 obstruction, 1 a wreck of interest, 2 to 5 rocks, 6 to 8 wrecks,
// 9 to 12 the night forms.
void wroTable(const Frame& f, int n, bool small)
{
  const bool night = small ? n >= 8 : n >= 9;
  const int ink = night ? WHITE : BLACK;
  int kind;  // 0 obstruction, 1 rock, 2 awash rock, 3 covering rock, 4 wreck, 5 dangerous wreck, 6 showing wreck
  if (small) {
    static const int k[12] = {0, 1, 2, 3, 2, 4, 5, 6, 0, 2, 2, 5};
    kind = k[n];
  } else {
    static const int k[13] = {0, 4, 1, 2, 3, 2, 4, 5, 6, 0, 2, 2, 5};
    kind = k[n];
  }
  if (night) disc(f.p, f.X(0), f.Y(0), 5.5 * f.k, NAVY);
  switch (kind) {
    case 0:
      for (int i = 0; i < 16; i++) {
        const double a = i * M_PI / 8;
        f.p.set((int)f.X(4.5 * cos(a)), (int)f.Y(4.5 * sin(a)), ink);
      }
      disc(f.p, f.X(0), f.Y(0), std::max(0.8, 0.8 * f.k), ink);
      break;
    case 1: case 2: case 3:
      line(f.p, f.X(-4), f.Y(0), f.X(4), f.Y(0), ink);
      line(f.p, f.X(0), f.Y(-4), f.X(0), f.Y(4), ink);
      if (kind >= 2) line(f.p, f.X(-3), f.Y(-3), f.X(3), f.Y(3), ink), line(f.p, f.X(-3), f.Y(3), f.X(3), f.Y(-3), ink);
      if (kind == 3)
        for (const Pt d : {Pt{-3, 2}, Pt{3, 2}, Pt{-3, -2}, Pt{3, -2}}) f.p.set((int)f.X(d.x * 1.6), (int)f.Y(d.y * 1.6), ink);
      break;
    default: {
      line(f.p, f.X(-6), f.Y(0), f.X(6), f.Y(0), ink);
      for (double x : {-3.0, 0.0, 3.0}) line(f.p, f.X(x), f.Y(-2), f.X(x), f.Y(2), ink);
      if (kind == 5) ring(f.p, f.X(0), f.Y(0), 7 * f.k, ink);
      if (kind == 6) {
        const auto hull = f.poly({{-6, 0}, {6, 0}, {4, -3}, {-4, -3}});
        fillPoly(f.p, hull, ink);
      }
      break;
    }
  }
}

// ---- track and route points, panoramic photos, port services

void arrow(const Frame& f, double bearing, bool twoWay)
{
  const double a = (90 - bearing) * M_PI / 180, c = cos(a), s = sin(a);
  auto P = [&](double along, double across) { return f.at(along * c - across * s, along * s + across * c); };
  const Pt t = P(11, 0), b = P(-11, 0);
  line(f.p, b.x, b.y, t.x, t.y, MAGENTA);
  fillPoly(f.p, {P(11, 0), P(5, 3.5), P(5, -3.5)}, MAGENTA);
  if (twoWay) fillPoly(f.p, {P(-11, 0), P(-5, 3.5), P(-5, -3.5)}, MAGENTA);
}

void trackRouteTable(const Frame& f, int n)
{
  if (n == 0) return ring(f.p, f.X(0), f.Y(0), 5 * f.k, MAGENTA, std::max(1.0, f.k)), disc(f.p, f.X(0), f.Y(0), f.k, MAGENTA);
  if (n <= 16) return arrow(f, (n - 1) * 22.5, false);
  if (n <= 24) return arrow(f, (n - 17) * 22.5, true);
  line(f.p, f.X(-5), f.Y(-5), f.X(5), f.Y(5), MAGENTA);
  line(f.p, f.X(-5), f.Y(5), f.X(5), f.Y(-5), MAGENTA);
}

void panoramicTable(const Frame& f, int n)
{
  const auto body = f.poly({{-4, -3}, {4, -3}, {4, 3}, {-4, 3}});
  fillPoly(f.p, body, BLACK);
  ring(f.p, f.X(0), f.Y(0), 1.8 * f.k, WHITE);
  const double a = (90 - n * 22.5) * M_PI / 180;
  const Pt tip = f.at(10 * cos(a), 10 * sin(a));
  line(f.p, f.X(5 * cos(a)), f.Y(5 * sin(a)), tip.x, tip.y, MAGENTA);
  fillPoly(f.p, {tip, f.at(7 * cos(a) - 2.5 * sin(a), 7 * sin(a) + 2.5 * cos(a)), f.at(7 * cos(a) + 2.5 * sin(a), 7 * sin(a) - 2.5 * cos(a))}, MAGENTA);
}

void portServiceTable(Pic& p, int n, int scale)
{
  box(p, 1, 1, p.w - 2, p.h - 2, BLUE);
  const std::string s = std::to_string(n);
  label(p, (p.w - labelWidth(s, scale)) / 2, (p.h - 5 * scale) / 2, s, WHITE, scale);
}

// ---- the tables

std::vector<uint8_t> packPicture(const Pic& p, int bytes)
{
  const int rowBytes = bytes / p.h;
  std::vector<uint8_t> out((size_t)bytes, 0x77);
  for (int i = 0; i < p.h; i++)  // stored row i is the picture's row i from the bottom
    for (int j = 0; j < p.w; j++) {
      uint8_t& b = out[(size_t)i * rowBytes + j / 2];
      const uint8_t v = p.get(j, p.h - 1 - i);
      b = (j & 1) ? (uint8_t)((b & 0xF0) | v) : (uint8_t)((b & 0x0F) | v << 4);
    }
  return out;
}

// One bit a pixel, rows from the top, least significant bit first.
std::vector<uint8_t> packPattern(const Pic& p)
{
  const int rowBytes = (p.w + 7) / 8;
  std::vector<uint8_t> out((size_t)rowBytes * p.h, 0);
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++)
      if (p.get(x, y)) out[(size_t)y * rowBytes + x / 8] |= (uint8_t)(1u << (x % 8));
  return out;
}

// ---- output

bool printable(uint8_t c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?'; }

// A string literal of the bytes: printable ones as themselves, others as octal escapes, written
// short unless an octal digit follows.
std::string literal(const std::vector<uint8_t>& b)
{
  std::string s = "    \"";
  size_t col = 5;
  for (size_t i = 0; i < b.size(); i++) {
    char chunk[8];
    const uint8_t c = b[i];
    const bool digitNext = i + 1 < b.size() && printable(b[i + 1]) && b[i + 1] >= '0' && b[i + 1] <= '7';
    if (printable(c)) chunk[0] = (char)c, chunk[1] = 0;
    else snprintf(chunk, sizeof chunk, digitNext ? "\\%03o" : "\\%o", c);
    if (col + strlen(chunk) > 99) s += "\"\n    \"", col = 5;
    s += chunk, col += strlen(chunk);
  }
  return s + "\"";
}

struct Out {
  std::string text;
  void add(const std::string& s) { text += s; }
  void bytes(const std::string& decl, const std::vector<uint8_t>& b)
  {
    // One byte more for the literal's terminating zero, which is never read.
    text += decl + "[" + std::to_string(b.size()) + " + 1] =\n" + literal(b) + ";\n";
  }
  bool write(const std::string& path) const
  {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
  }
};

std::string pivotList(const char* name, const std::vector<std::pair<int, int>>& pv)
{
  std::string s = std::string("const PIXELPOS ") + name + "[" + std::to_string(pv.size()) + "] = {";
  for (size_t i = 0; i < pv.size(); i++) {
    if (i % 8 == 0) s += "\n   ";
    s += " {" + std::to_string(pv[i].first) + ", " + std::to_string(pv[i].second) + "},";
  }
  return s + "\n};\n";
}

const char* kBanner =
    "// Generated by tools/gen_gptables.cpp; do not edit. Run ornax-gen-gptables <source root> to\n"
    "// write it again.\n";

// ---- fonts

struct FontSpec {
  const char* name;
  int w, h, block, rowSize, descender;
  bool fullSet;
};

bool inFullSet(int c)
{
  if (c == 24 || c == 25 || (c >= 33 && c <= 127)) return true;
  for (int k : {130, 138, 140, 154, 156, 167, 169, 176, 177, 181, 182})
    if (c == k) return true;
  return (c >= 161 && c <= 165) || c >= 191;
}
bool inDigitSet(int c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ':' || c == 127; }

// The character a code stands for: ASCII, the arrows and the house of the old PC set below 32
// and at 127, Windows Latin above 127.
FT_ULong unicodeOf(int c)
{
  switch (c) {
    case 24: return 0x2191;
    case 25: return 0x2193;
    case 127: return 0x2302;
    case 130: return 0x201A;
    case 138: return 0x0160;
    case 140: return 0x0152;
    case 154: return 0x0161;
    case 156: return 0x0153;
    default: return (FT_ULong)c;
  }
}

// One glyph rasterised to fit a cell: rows from the top, true for ink.
std::vector<std::vector<bool>> rasterise(FT_Face face, const FontSpec& fs, int code, int basePixels)
{
  std::vector<std::vector<bool>> cell(fs.h, std::vector<bool>(fs.w, false));
  const int ascent = fs.h - fs.descender;  // rows above the baseline
  for (int px = basePixels; px >= 4; px--) {
    FT_Set_Pixel_Sizes(face, 0, px);
    if (FT_Load_Char(face, unicodeOf(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return cell;
    const FT_Bitmap& b = face->glyph->bitmap;
    const int top = face->glyph->bitmap_top, rows = (int)b.rows, width = (int)b.width;
    const bool fits = (top <= ascent && rows - top <= fs.descender && width <= fs.w) || px == 4;
    if (!fits) continue;
    // Centred across the cell, on the baseline; what still does not fit is cut.
    const int x0 = (fs.w - width) / 2, y0 = ascent - top;
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < width; c++) {
        const bool ink = (b.buffer[r * b.pitch + c / 8] >> (7 - c % 8)) & 1;
        const int y = y0 + r, x = x0 + c;
        if (ink && y >= 0 && y < fs.h && x >= 0 && x < fs.w) cell[y][x] = true;
      }
    return cell;
  }
  return cell;
}

// The largest pixel size whose digits and capitals fit the cell.
int basePixelsFor(FT_Face face, const FontSpec& fs)
{
  for (int px = fs.h + 4; px > 4; px--) {
    FT_Set_Pixel_Sizes(face, 0, px);
    bool ok = true;
    for (int c : {'0', '8', 'H', 'M', 'W', 'g', 'y', 'p'}) {
      if (FT_Load_Char(face, (FT_ULong)c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return px;
      const FT_Bitmap& b = face->glyph->bitmap;
      const int top = face->glyph->bitmap_top;
      if (top > fs.h - fs.descender || (int)b.rows - top > fs.descender || (int)b.width > fs.w) ok = false;
    }
    if (ok) return px;
  }
  return 4;
}

std::vector<uint8_t> glyphTable(FT_Face face, const FontSpec& fs)
{
  std::vector<uint8_t> t(1028, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) t[at + i] = (uint8_t)(v >> (8 * i));
  };
  put32(1024, 0xFFFFFFFFu);
  auto record = [&](const std::vector<std::vector<bool>>& cell) {
    const size_t at = t.size();
    t.resize(at + fs.block, 0);
    t[at] = (uint8_t)fs.w;
    for (int k = 0; k < fs.h; k++)  // stored row k is the cell's row k from the bottom
      for (int j = 0; j < fs.w; j++)
        if (cell[fs.h - 1 - k][j]) t[at + 1 + (size_t)k * fs.rowSize + j / 8] |= (uint8_t)(1u << (j % 8));
    return (uint32_t)at;
  };
  // The first record, blank, serves every code without a glyph of its own.
  const uint32_t blank = record(std::vector<std::vector<bool>>(fs.h, std::vector<bool>(fs.w, false)));
  const int base = basePixelsFor(face, fs);
  for (int c = 0; c < 256; c++) {
    const bool listed = fs.fullSet ? inFullSet(c) : inDigitSet(c);
    put32(4 * (size_t)c, listed ? record(rasterise(face, fs, c, base)) : blank);
  }
  return t;
}

}  // namespace

static const char USAGE[] =
    "usage: ornax-gen-gptables SOURCE_ROOT [PREVIEW.ppm]\n"
    "Writes the vendor library's glyph, symbol and pattern tables and the navigation task's pictures\n"
    "into the source tree at SOURCE_ROOT, and a preview picture when named.\n";

int main(int argc, char** argv)
{
  if (tool_args::Help(argc, argv, USAGE)) return 0;
  for (int i = 1; i < argc; i++)
    if (tool_args::IsOption(argv[i])) return tool_args::Unknown("ornax-gen-gptables", argv[i], USAGE);
  if (argc < 2 || argc > 3) return tool_args::Usage(USAGE);
  const std::string root = argv[1];
  std::vector<Pic> preview;

  // ---- fonts
  FT_Library ft;
  FT_Face face;
  const char* facePath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  const char* boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
  if (FT_Init_FreeType(&ft)) return 1;
  const FontSpec fonts[] = {
      {"glyphs06x09", 6, 9, 10, 1, 2, false},  {"glyphs06x11", 6, 11, 12, 1, 2, true},
      {"glyphs09x15", 9, 15, 31, 2, 3, true},  {"glyphs12x17", 12, 17, 35, 2, 4, false},
      {"glyphs12x21", 12, 21, 43, 2, 4, true}, {"glyphs18x29", 18, 29, 88, 3, 6, true},
  };
  Out glyphs;
  glyphs.add(kBanner);
  glyphs.add("// The glyph tables of the six built-in fonts: DejaVu Sans Mono (fonts-dejavu-core) rasterised\n"
             "// by FreeType, fitted to each cell.\n#include \"gl_int.h\"\n\nnamespace gl {\n\n");
  for (const FontSpec& fs : fonts) {
    const char* path = fs.w >= 9 ? boldPath : facePath;
    if (FT_New_Face(ft, path, 0, &face)) {
      fprintf(stderr, "cannot open %s (fonts-dejavu-core)\n", path);
      return 1;
    }
    glyphs.bytes(std::string("extern const UCHAR ") + fs.name + "[];\nconst UCHAR " + fs.name, glyphTable(face, fs));
    glyphs.add("\n");
    FT_Done_Face(face);
  }
  glyphs.add("}  // namespace gl\n");
  FT_Done_FreeType(ft);
  if (!glyphs.write(root + "/src/gp/gl_glyphs.cpp")) return 1;

  // ---- symbols
  struct Table {
    const char* icons;
    const char* pivots;
    int w, h, bytes, count;
    std::function<std::pair<int, int>(int)> pivot;  // of symbol i
    std::function<void(Pic&, int, std::pair<int, int>)> draw;
  };
  auto frame = [](double k) {
    return [k](std::function<void(const Frame&, int)> d) {
      return [k, d](Pic& p, int i, std::pair<int, int> pv) { d(Frame{p, (double)pv.first, (double)pv.second, k}, i); };
    };
  };
  auto fixed = [](int x, int y) { return [x, y](int) { return std::make_pair(x, y); }; };
  // The light pivots begin as the drawing rules give them; further flares share the tail at the
  // upper left.
  auto lightPivot = [](double k) {
    return [k](int i) {
      static const int given[6][2] = {{5, 11}, {2, 16}, {2, 16}, {2, 16}, {2, 16}, {4, 13}};
      if (i < 6) return std::make_pair((int)lround(given[i][0] * k), (int)lround(given[i][1] * k));
      if (i == 9) return std::make_pair((int)lround(2 * k), (int)lround(9 * k));
      if (i >= 10) return std::make_pair((int)lround(4 * k), (int)lround(14 * k));
      return std::make_pair((int)lround(2 * k), (int)lround(16 * k));
    };
  };
  auto wroPivot = [](double k) {
    return [k](int i) {
      static const int given[4][2] = {{8, 12}, {10, 13}, {5, 15}, {6, 14}};
      const int* g = i < 4 ? given[i] : given[0];
      return std::make_pair((int)lround(g[0] * k), (int)lround(g[1] * k));
    };
  };
  // Point symbols stand centred on their position; the five flags on their lower-right corner.
  auto pointPivot = [](int w, int h, double k, bool chart) {
    return [w, h, k, chart](int i) {
      const bool flag = i == 3 || i == 35 || i == 38 || i == 39 || i == 40;
      if (flag && chart) return std::make_pair(w - 1, (int)lround(3 * k));
      if (flag) return std::make_pair((int)lround(11 * k), (int)lround(15 * k));
      return std::make_pair(w / 2, h / 2);
    };
  };
  auto pointDraw = [](double k) { return [k](Pic& p, int i, std::pair<int, int>) { pointTable(p, i, k); }; };
  auto psDraw = [](int scale) { return [scale](Pic& p, int i, std::pair<int, int>) { portServiceTable(p, i, scale); }; };
  const double kWro = 44.0 / 28.0;
  std::vector<Table> tables = {
      {"Icon_Table_Lights", "Pivot_Table_Lights", 18, 18, 216, 14, lightPivot(1.0), frame(1.0)(lightsTable)},
      {"Icon_Table_Small_Lights", "Pivot_Table_Small_Lights", 21, 33, 396, 25, fixed(10, 2), frame(1.0)(smallLightsTable)},
      {"Icon_Table_Navaids", "Pivot_Table_Navaids", 32, 28, 448, 179, fixed(12, 4), frame(1.0)(navaidLarge)},
      {"Icon_Table_Point", "Pivot_Table_Point_PLTK", 29, 33, 528, 54, pointPivot(29, 33, 1.0, true), pointDraw(1.0)},
      {"Icon_Table_SmallWRO", "Pivot_Table_SmallWRO", 14, 12, 96, 12, fixed(7, 6),
       frame(0.75)([](const Frame& f, int i) { wroTable(f, i, true); })},
      {"Icon_Table_SMNavaids", "Pivot_Table_SMNavaids", 24, 15, 180, 156, fixed(9, 2), frame(0.6)(navaidSmall)},
      {"Icon_Table_TrackRoute", "Pivot_Table_TrackRoute", 30, 29, 464, 26, fixed(15, 14), frame(1.2)(trackRouteTable)},
      {"Icon_Table_WRO", "Pivot_Table_WRO", 28, 21, 336, 13, wroPivot(1.0),
       frame(1.0)([](const Frame& f, int i) { wroTable(f, i, false); })},
      {"OE_Icon_Table_WRO", "OE_Pivot_Table_WRO", 44, 36, 864, 13, wroPivot(kWro),
       frame(kWro)([](const Frame& f, int i) { wroTable(f, i, false); })},
      {"OE_Icon_Table_TrackRoute_CO", "OE_Pivot_Table_TrackRoute_CO", 52, 52, 1456, 26, fixed(26, 26), frame(2.2)(trackRouteTable)},
      {"OE_Icon_Table_Lights", "OE_Pivot_Table_Lights", 36, 34, 680, 14, lightPivot(1.9), frame(1.9)(lightsTable)},
      {"OE_Icon_Table_New_Lights", "OE_Pivot_Table_New_Lights", 36, 59, 1180, 6, fixed(18, 3),
       frame(1.8)([](const Frame& f, int i) { smallLightsTable(f, i == 4 ? 4 : i == 5 ? 5 : i); })},
      {"OE_Icon_Table_Navaids_CO", "OE_Pivot_Table_Navaids_CO", 54, 54, 1512, 179, fixed(20, 8), frame(1.75)(navaidLarge)},
      {"OE_Icon_Table_Point_CO", "OE_Pivot_Table_Point_CO", 58, 62, 1984, 54, pointPivot(58, 62, 2.0, true), pointDraw(2.0)},
      {"Icon_Table_Panoromic", "Pivot_Table_Panoromic", 23, 23, 276, 16, fixed(11, 11), frame(1.0)(panoramicTable)},
      {"Icon_Table_PSGII", "Pivot_Table_PSGII", 20, 20, 240, 29, fixed(10, 10), psDraw(1)},
      {"OE_Icon_Table_Panoromic", "OE_Pivot_Table_Panoromic", 46, 46, 1104, 16, fixed(23, 23), frame(2.0)(panoramicTable)},
      {"OE_Icon_Table_PSGII", "OE_Pivot_Table_PSGII", 34, 34, 680, 29, fixed(17, 17), psDraw(2)},
  };
  Out symbols;
  symbols.add(kBanner);
  symbols.add("// The presentation's symbol tables and their pivots: the project's own pictures, plain labelled\n"
              "// shapes after each symbol's meaning in the drawing rules. Value 7 is transparent.\n"
              "#include \"gp_plt.h\"\n\n");
  std::string sizes = "const UINT32 plt_au32SymbolTableBytes[PLT_SYMBOL_TABLES] = {";
  for (const Table& t : tables) {
    std::vector<uint8_t> all;
    std::vector<std::pair<int, int>> pivots;
    for (int i = 0; i < t.count; i++) {
      Pic p(t.w, t.h);
      const auto pv = t.pivot(i);
      t.draw(p, i, pv);
      const auto b = packPicture(p, t.bytes);
      all.insert(all.end(), b.begin(), b.end());
      pivots.push_back(pv);
      preview.push_back(p);
    }
    symbols.bytes(std::string("const UCHAR ") + t.icons, all);
    symbols.add(pivotList(t.pivots, pivots));
    if (std::string(t.icons) == "Icon_Table_Point") {
      const auto obj = pointPivot(29, 33, 1.0, false);
      std::vector<std::pair<int, int>> o;
      for (int i = 0; i < t.count; i++) o.push_back(obj(i));
      symbols.add(pivotList("Pivot_Table_Point_ObjInfo", o));
    }
    symbols.add("\n");
    sizes += (sizes.back() == '{' ? "" : ", ") + std::to_string(all.size());
  }
  symbols.add(sizes + "};\n");
  if (!symbols.write(root + "/src/gp/plt_symbols.cpp")) return 1;

  // ---- patterns: hatches and dot fills that tile without seams
  struct PatternTable {
    const char* name;
    int size, count;
  };
  const PatternTable patterns[] = {{"PL_Pattern_Table16x16", 16, 12},
                                   {"PL_Pattern_Table64x64", 64, 3},
                                   {"PL_Pattern_Table104x104", 104, 3},
                                   {"PL_Pattern_Table105x105", 105, 34}};
  Out fills;
  fills.add(kBanner);
  fills.add("// The fill pattern tables 1, 3, 4 and 5: hatches and dot fills of the project's own.\n"
            "#include \"gp_plt.h\"\n\n");
  std::string psizes = "const UINT32 plt_au32PatternTableBytes[PLT_PATTERN_TABLES - 1] = {";
  for (const PatternTable& t : patterns) {
    const int n = t.size;
    // Spacings that divide the tile, so that lines and dots meet their copies.
    std::vector<int> steps;
    for (int s = 2; s <= n / 2; s++)
      if (n % s == 0) steps.push_back(s);
    std::vector<uint8_t> all;
    for (int i = 0; i < t.count; i++) {
      Pic p(n, n, 0);
      const int kind = i % 6, step = steps[std::min(steps.size() - 1, (size_t)(i / 6 + (steps.size() > 2 ? 1 : 0)))];
      for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
          bool on = false;
          switch (kind) {
            case 0: on = x % step == 0 && y % step == 0; break;                             // dots
            case 1: on = (x + y) % step == 0; break;                                        // hatch /
            case 2: on = (x - y + n) % step == 0; break;                                    // hatch \ .
            case 3: on = x % step == 0 || y % step == 0; break;                             // grid
            case 4: on = (x + y) % step == 0 || (x - y + n) % step == 0; break;             // diagonal grid
            default: on = (x % step == 0 && y % step == 0) || ((x + step / 2) % step == 0 && (y + step / 2) % step == 0 && 2 * (step / 2) == step); break;  // staggered dots
          }
          p.set(x, y, on ? 1 : 0);
        }
      const auto b = packPattern(p);
      all.insert(all.end(), b.begin(), b.end());
      Pic shown(n, n, WHITE);
      for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) shown.set(x, y, p.get(x, y) ? BLACK : WHITE);
      preview.push_back(shown);
    }
    fills.bytes(std::string("const UCHAR ") + t.name, all);
    fills.add("\n");
    psizes += (psizes.back() == '{' ? "" : ", ") + std::to_string(all.size());
  }
  fills.add(psizes + "};\n");
  if (!fills.write(root + "/src/gp/plt_patterns.cpp")) return 1;

  // ---- the navigation task's pictures: rows padded to whole bytes
  struct NavPicture {
    const char* name;
    int w, h, count;
    std::function<void(Pic&, int)> draw;
  };
  auto boat = [](Pic& p, double heading, int fill) {
    const double cx = p.w / 2.0, cy = p.h / 2.0, k = p.w / 21.0, a = heading * M_PI / 180;
    auto P = [&](double along, double across) {
      return Pt{cx + (along * sin(a) + across * cos(a)) * k, cy - (along * cos(a) - across * sin(a)) * k};
    };
    const std::vector<Pt> hull = {P(9, 0), P(4, 4), P(-8, 4), P(-8, -4), P(4, -4)};
    fillPoly(p, hull, fill);
    outline(p, hull, BLACK);
  };
  auto badge = [](Pic& p, int fill) { box(p, 0, 0, p.w - 1, p.h - 1, fill); };
  const NavPicture nav[] = {
      {"g_NAV_au8TrackPointPicture", 3, 3, 1, [](Pic& p, int) { box(p, 0, 0, 2, 2, RED); }},
      {"g_NAV_au8SavedTrackPointPicture", 3, 3, 1,
       [](Pic& p, int) {
         box(p, 0, 0, 2, 2, GREY);
         p.set(1, 1, WHITE);
       }},
      {"g_NAV_au8BoatPictures", 21, 21, 9,
       [&](Pic& p, int i) {
         box(p, 0, 0, 20, 20, WHITE);
         if (i < 8) return boat(p, i * 45.0, RED);
         disc(p, 10.5, 10.5, 6, RED);
         ring(p, 10.5, 10.5, 6, BLACK);
       }},
      {"g_NAV_au8StationaryBoatPicture", 16, 16, 1,
       [&](Pic& p, int) {
         box(p, 0, 0, 15, 15, WHITE);
         boat(p, 0, GREY);
         disc(p, 8, 8, 1.6, BLACK);
       }},
      {"g_NAV_au8PortPicture", 25, 25, 1,
       [&](Pic& p, int) {
         badge(p, BLUE);
         anchor(p, 12.5, 12.5, 1.0, WHITE);
       }},
      {"g_NAV_au8TidePicture", 20, 20, 1,
       [&](Pic& p, int) {
         badge(p, BLUE);
         label(p, 4, 3, "T", WHITE, 2);
         for (int x = 2; x < 18; x++) p.set(x, 16 + (int)lround(sin(x * 0.8)), WHITE);
       }},
      {"g_NAV_au8CurrentPicture", 20, 20, 1,
       [&](Pic& p, int) {
         badge(p, BLUE);
         box(p, 9, 6, 10, 16, WHITE);
         fillPoly(p, {{10, 2}, {15.5, 8}, {4.5, 8}}, WHITE);
       }},
  };
  Out navOut;
  navOut.add(kBanner);
  navOut.add("// The navigation task's bitmaps (4 bits a pixel, rows bottom first, padded to whole bytes): the\n"
             "// track points, the boat in eight headings and stopped, the stationary boat, the port, tide and\n"
             "// current symbols.\n#include \"t_nav_pictures.h\"\n\n");
  for (const NavPicture& n : nav) {
    const int bytes = (n.w + 1) / 2 * n.h;
    std::vector<uint8_t> all;
    for (int i = 0; i < n.count; i++) {
      Pic p(n.w, n.h);
      n.draw(p, i);
      const auto b = packPicture(p, bytes);
      all.insert(all.end(), b.begin(), b.end());
      preview.push_back(p);
    }
    navOut.bytes(std::string("const U8 ") + n.name, all);
    navOut.add("\n");
  }
  if (!navOut.write(root + "/src/nav/t_nav_pictures.cpp")) return 1;

  // ---- preview: the pictures side by side in rows of 1200 pixels, palette as RGB565
  if (argc > 2) {
    static const uint16_t pal[16] = {0x0000, 0x8000, 0xA710, 0xE710, 0x0008, 0x8008, 0x6718, 0xC618,
                                     0x4208, 0xF800, 0x07E0, 0xFFE0, 0x001F, 0xA210, 0xA718, 0xFFFF};
    const int W = 1200;
    std::vector<std::pair<int, int>> at;
    int x = 0, y = 0, rowH = 0;
    for (const Pic& p : preview) {
      if (x + p.w > W) x = 0, y += rowH + 2, rowH = 0;
      at.push_back({x, y});
      x += p.w + 2, rowH = std::max(rowH, p.h);
    }
    const int H = y + rowH;
    std::vector<uint8_t> rgb((size_t)W * H * 3, 255);
    for (size_t i = 0; i < preview.size(); i++)
      for (int r = 0; r < preview[i].h; r++)
        for (int c = 0; c < preview[i].w; c++) {
          const uint16_t v = pal[preview[i].get(c, r)];
          uint8_t* o = &rgb[(((size_t)at[i].second + r) * W + at[i].first + c) * 3];
          o[0] = (uint8_t)((v >> 11) * 255 / 31), o[1] = (uint8_t)(((v >> 5) & 63) * 255 / 63), o[2] = (uint8_t)((v & 31) * 255 / 31);
        }
    FILE* f = fopen(argv[2], "wb");
    if (!f) return 1;
    fprintf(f, "P6\n%d %d\n255\n", W, H);
    fwrite(rgb.data(), 1, rgb.size(), f);
    fclose(f);
  }
  return 0;
}
