// Byte images of the store's records (see the header).
#include "t_nav_twr_image.h"

#include <stddef.h>
#include <string.h>

#include <bit>
#include <initializer_list>

namespace {

// A write or read position in an image.
struct Put {
  // Each write moves the position on, so the order of calls is the layout of the image. Nothing
  // checks the end: the buffer must hold the whole record.
  U8* p;
  void u8(U32 v) { *p++ = (U8)v; }
  // Low byte first on any host: 0x1234 becomes 34 12. The wider writes are built from this one.
  void u16(U32 v) { u8(v), u8(v >> 8); }
  void u32(U32 v) { u16(v), u16(v >> 16); }
  void u64(U64 v) { u32((U32)v), u32((U32)(v >> 32)); }
  void pt(POINT v) { u32((U32)v.x), u32((U32)v.y); }
  void bytes(const void* s, size_t n) { memcpy(p, s, n), p += n; }
};

struct Get {
  const U8* p;
  U32 u8() { return *p++; }
  // The first byte is read in its own statement because C++ leaves the order of two calls within
  // one expression open; joined, the bytes could swap. The wider reads and pt keep to the same
  // pattern.
  U32 u16() { U32 v = u8(); return v | u8() << 8; }
  U32 u32() { U32 v = u16(); return v | u16() << 16; }
  U64 u64() { U64 v = u32(); return v | (U64)u32() << 32; }
  POINT pt() { S32 x = (S32)u32(); return POINT{x, (S32)u32()}; }
  void bytes(void* d, size_t n) { memcpy(d, p, n), p += n; }
};

// The image of a delta is its three words, low byte first: on a little-endian host the ring's
// own bytes.
constexpr bool DELTAS_AS_STORED = std::endian::native == std::endian::little && sizeof(TRACK_DELTA) == 6 &&
                                  offsetof(TRACK_DELTA, s16Dy) == 2 && offsetof(TRACK_DELTA, u16Depth) == 4;

}  // namespace

void T_NAV_TWR_vWaypointToImage(const WAYPOINT* w, U8* pImage)
{
  Put o{pImage};
  // The bits are placed by hand, since a compiler may lay out bit-fields its own way. Status 1,
  // hidden and not shared gives 1 + 64 + 128 = 0xC1.
  o.u8(w->u8Status | (w->bHide << 6) | (w->bWpNotShared << 7));
  o.u8(w->u8Icon);
  o.u16(w->u16Depth);
  o.u32(w->u32DateTime);
  o.pt(w->pt);
  // All 12 bytes go out, because a full name has no terminator to stop at.
  o.bytes(w->sName, sizeof w->sName);
}

void T_NAV_TWR_vWaypointFromImage(const U8* pImage, WAYPOINT* w)
{
  Get i{pImage};
  const U32 bits = i.u8();
  w->u8Status = bits & 0x3F;
  w->bHide = (bits >> 6) & 1;
  // No mask is needed: the value came from one byte, so only bit 7 is left after the shift.
  w->bWpNotShared = bits >> 7;
  w->u8Icon = (U8)i.u8();
  w->u16Depth = (U16)i.u16();
  w->u32DateTime = i.u32();
  w->pt = i.pt();
  i.bytes(w->sName, sizeof w->sName);
}

void T_NAV_TWR_vRouteToImage(const ROUTE* r, U8* pImage)
{
  Put o{pImage};
  // A one-bit field promotes to signed int, hence the casts before shifting into bit 31. Three
  // points, visible and not shared give 0x80000003.
  o.u32(r->nCount | (U32)r->bHide << 30 | (U32)r->bRtNotShared << 31);
  o.u32(r->u32DateTime);
  o.bytes(r->sName, sizeof r->sName);
  // All 50 places are written whatever nCount says, which keeps the image at 4 + 4 + 20 + 100 =
  // 128 bytes.
  for (U16 w : r->anWaypoint) o.u16(w);
}

void T_NAV_TWR_vRouteFromImage(const U8* pImage, ROUTE* r)
{
  Get i{pImage};
  const U32 bits = i.u32();
  r->nCount = bits & 0x3FFFFFFF;
  r->bHide = (bits >> 30) & 1;
  r->bRtNotShared = bits >> 31;
  r->u32DateTime = i.u32();
  i.bytes(r->sName, sizeof r->sName);
  for (U16& w : r->anWaypoint) w = (U16)i.u16();
}

void T_NAV_TWR_vTrackHeaderToImage(const TRACK_HEADER* h, U8* pImage)
{
  Put o{pImage};
  o.u16(h->u16Count);
  o.u16(h->u16FirstDelta);
  o.u32(h->u32DateTime);
  for (POINT p : {h->ptFirst, h->ptLast, h->ptLowerLeft, h->ptUpperRight}) o.pt(p);
  o.bytes(h->sName, sizeof h->sName);
}

void T_NAV_TWR_vTrackHeaderFromImage(const U8* pImage, TRACK_HEADER* h)
{
  Get i{pImage};
  h->u16Count = (U16)i.u16();
  h->u16FirstDelta = (U16)i.u16();
  h->u32DateTime = i.u32();
  // Pointers, because a list of the points themselves would hold copies and leave the header
  // unfilled.
  for (POINT* p : {&h->ptFirst, &h->ptLast, &h->ptLowerLeft, &h->ptUpperRight}) *p = i.pt();
  i.bytes(h->sName, sizeof h->sName);
}

void T_NAV_TWR_vTrackToImage(const TRACK* t, U8* pImage)
{
  T_NAV_TWR_vTrackHeaderToImage(&t->tHeader, pImage);
  // The header function advances a position of its own, so this one has to start past the header.
  Put o{pImage + NAV_TRACK_HEADER_IMAGE};
  if constexpr (DELTAS_AS_STORED) {
    // One copy of 21835 x 6 = 131010 bytes. The whole ring goes out, used or not, as the oldest
    // delta may sit at any index.
    o.bytes(t->aDeltas, sizeof t->aDeltas);
  } else {
    for (const TRACK_DELTA& d : t->aDeltas) {
      o.u16((U16)d.s16Dx);
      o.u16((U16)d.s16Dy);
      o.u16(d.u16Depth);
    }
  }
  o.u16(t->u16Reserved);
}

void T_NAV_TWR_vTrackFromImage(const U8* pImage, TRACK* t)
{
  T_NAV_TWR_vTrackHeaderFromImage(pImage, &t->tHeader);
  Get i{pImage + NAV_TRACK_HEADER_IMAGE};
  if constexpr (DELTAS_AS_STORED) {
    i.bytes(t->aDeltas, sizeof t->aDeltas);
  } else {
    for (TRACK_DELTA& d : t->aDeltas) {
      // The cast brings the sign back: 0x8000 becomes -32768, so the markers of a track break
      // survive the round trip.
      d.s16Dx = (S16)i.u16();
      d.s16Dy = (S16)i.u16();
      d.u16Depth = (U16)i.u16();
    }
  }
  t->u16Reserved = (U16)i.u16();
}

void T_NAV_TWR_vTrailixToImage(const TRAILIX* t, U8* pImage)
{
  const TRAILIX_HEADER& h = t->tHeader;
  Put o{pImage};
  o.u32(h.nCount);
  o.u32(h.u32DateTime);
  o.bytes(h.sName, sizeof h.sName);
  // The order in the list is the order in the image and must match the list in
  // T_NAV_TWR_vTrailixFromImage.
  for (U32 v : {h.pad1, h.u32Flags, h.u32TotalLengthFt, h.u32DateTimeLastUsed, h.u32Visible, h.u32Style, h.u32Color})
    o.u32(v);
  o.pt(h.ptLowerLeft);
  o.pt(h.ptUpperRight);
  // Low word first, from image offset 64, so the type in bits 44-47 is the upper half of byte 69.
  o.u64(h.u64UID);
  for (U32 v : {h.u32LastModifiedTimeNDate, h.u32DisplayedOnChart, h.u32ClosestTP, h.u32ClosestDTG, h.u32ClosestBRG,
                h.u32MMCToTrailixId})
    o.u32(v);
  o.pt(h.ptOriginPt);
  o.u32(h.u32PointsHash);
  o.bytes(h.pad, sizeof h.pad);
  // Unused points are written too, so the image is always 256 + 352 x 8 = 3072 bytes.
  for (POINT p : t->aTrackPoints) o.pt(p);
}

void T_NAV_TWR_vTrailixFromImage(const U8* pImage, TRAILIX* t)
{
  TRAILIX_HEADER& h = t->tHeader;
  Get i{pImage};
  h.nCount = i.u32();
  h.u32DateTime = i.u32();
  i.bytes(h.sName, sizeof h.sName);
  for (U32* v : {&h.pad1, &h.u32Flags, &h.u32TotalLengthFt, &h.u32DateTimeLastUsed, &h.u32Visible, &h.u32Style,
                 &h.u32Color})
    *v = i.u32();
  h.ptLowerLeft = i.pt();
  h.ptUpperRight = i.pt();
  h.u64UID = i.u64();
  for (U32* v : {&h.u32LastModifiedTimeNDate, &h.u32DisplayedOnChart, &h.u32ClosestTP, &h.u32ClosestDTG,
                 &h.u32ClosestBRG, &h.u32MMCToTrailixId})
    *v = i.u32();
  h.ptOriginPt = i.pt();
  h.u32PointsHash = i.u32();
  // The padding is restored as well, so a record read and written again gives the same bytes.
  i.bytes(h.pad, sizeof h.pad);
  for (POINT& p : t->aTrackPoints) p = i.pt();
}
