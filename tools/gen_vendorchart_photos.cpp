// The harbour card's aerial photos (see the header).
#include "gen_vendorchart_photos.h"

#include <math.h>

#include <algorithm>

#include "gen_tpg.h"

namespace vendorchart {

namespace {

enum : int { TYPE_HEADER = 16, TYPE_DIRECTORY = 4, TYPE_PHOTO = 17, TYPE_GROUP = 19 };
const uint32_t PHOTO_SIGNATURE = 0x1103EF70;
// Zoom levels of the photos: every scale a chart view shows the harbour at.
const uint32_t LOWER_LEVEL = 0, UPPER_LEVEL = 30;

// The harbour map's corner and metres a unit, as the harbour card places it (square in chart
// metres from 45.2 N, 85.1 W to 45.3 N).
struct HarbourMap {
  int32_t left = 0, bottom = 0;
  double metresPerUnit = 0;
  HarbourMap()
  {
    int32_t x = 0, top = 0;
    DegreesToMetres(45.2, -85.1, &left, &bottom);
    DegreesToMetres(45.3, -85.0, &x, &top);
    metresPerUnit = ((double)top - bottom) / 4096.0;
  }
  int32_t X(int u) const { return left + (int32_t)lround(u * metresPerUnit); }
  int32_t Y(int v) const { return bottom + (int32_t)lround(v * metresPerUnit); }
};

Bytes PhotoBody(const HarbourMap& m, const AerialPhoto& p)
{
  Bytes name(p.name.begin(), p.name.end());
  return Cat({B32(0), B32((uint32_t)m.X(p.u0)), B32((uint32_t)m.Y(p.v0)), B32((uint32_t)m.X(p.u1)), B32((uint32_t)m.Y(p.v1)),
              B32(0), B32((uint32_t)p.width), B32((uint32_t)p.height), B32(0), B32(UPPER_LEVEL), B32(LOWER_LEVEL), Bytes(8, 0),
              B8(0), B8((uint32_t)name.size()), name});
}

// A group of photos: its box round theirs, its skip address patched past its members.
void Group(File& f, const HarbourMap& m, const std::vector<AerialPhoto>& photos)
{
  int u0 = photos[0].u0, v0 = photos[0].v0, u1 = photos[0].u1, v1 = photos[0].v1;
  for (const AerialPhoto& p : photos) u0 = std::min(u0, p.u0), v0 = std::min(v0, p.v0), u1 = std::max(u1, p.u1), v1 = std::max(v1, p.v1);
  const uint32_t at = f.Record(TYPE_GROUP, Cat({B32((uint32_t)m.X(u0)), B32((uint32_t)m.Y(v0)), B32((uint32_t)m.X(u1)),
                                                B32((uint32_t)m.Y(v1)), B32(0)}));
  for (const AerialPhoto& p : photos) f.Record(TYPE_PHOTO, PhotoBody(m, p));
  f.Patch32(f.Body(at) + 16, f.Here());
}

}  // namespace

std::vector<AerialPhoto> HarbourAerialPhotos()
{
  std::vector<AerialPhoto> out;
  for (int row = 0; row < 4; row++)
    for (int col = 0; col < 2; col++)
      out.push_back({"HBR" + std::to_string(col) + std::to_string(row) + ".tpg", col * 700, row * 1024, col * 700 + 700,
                     row * 1024 + 1024, 350, 512, true});
  out.push_back({"HBRGONE.tpg", 0, 1500, 700, 2500, 350, 512, false});
  out.push_back({"LAKE00.tpg", 6000, 1000, 7000, 2000, 512, 512, false});
  return out;
}

Bytes HarbourAerialPhotoFile()
{
  const HarbourMap m;
  File f;
  // the header's body: a byte, then the signature at address 4
  Bytes header(130, 0);
  for (int i = 0; i < 4; i++) header[1 + i] = (uint8_t)(PHOTO_SIGNATURE >> (8 * i));
  f.Record(TYPE_HEADER, header);
  const uint32_t directory = f.Record(TYPE_DIRECTORY, B32(0));
  f.Patch32(f.Body(directory), f.Here());
  std::vector<AerialPhoto> land, lake;
  for (const AerialPhoto& p : HarbourAerialPhotos()) (p.u0 < 4096 ? land : lake).push_back(p);
  Group(f, m, land);
  Group(f, m, lake);
  f.Link(0xFFFFFFFF);
  return f.bytes;
}

bool WriteHarbourAerialPhotos(const std::string& dir, std::string* error)
{
  int seed = 0;
  for (const AerialPhoto& p : HarbourAerialPhotos()) {
    if (!p.onCard) continue;
    gen_tpg::Options o;
    o.width = p.width, o.height = p.height, o.seed = seed++;
    if (!gen_tpg::Write(dir + "/" + p.name, o, error)) return false;
  }
  return true;
}

}  // namespace vendorchart
