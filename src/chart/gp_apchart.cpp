// The aerial-photo catalogue of the vendor chart files (see the header).
#include "gp_apchart.h"

#include <math.h>
#include <string.h>

#include "gp_appriv.h"
#include "gp_navig.h"  // nv_AllAround

namespace {

// Pages through the photo records of a chart file and fills the caller's array with those that
// pass the requested tests. The public queries differ only in the Walk they set up; s_walk finds
// the section through s_directory, jumps over groups outside the view and has s_readPhoto test and
// copy each photo. The place reached is kept in the caller's AP_SECTIONCONTEXT, so the first call
// needs bFirst set, and after AP_MORE_PHOTOS the same context is passed again with bFirst clear.
// ap_ChartInfo stands apart and decodes the chart header.
enum { TYPE_LINK = 0, TYPE_DIRECTORY = 4, TYPE_HEADER = 16, TYPE_PHOTO = 17, TYPE_GROUP = 19 };

// level matters only with zoom, and maxCount only with handles. A handles walk ignores the box and
// takes photos from anywhere.
struct Walk {
  bool zoom, device, handles;
  SINT level;
  SINT x0, y0, x1, y1;
  SINT maxCount;
};

// The side code of a corner against box B (see ap_CheckBoundingBoxesInMeters).
int s_code(SINT x, SINT y, SINT bx0, SINT by0, SINT bx1, SINT by1)
{
  int c = 0;
  // A right edge smaller than the left means the box crosses the longitude wrap; the point and
  // both edges are then mapped alike before they are compared.
  if (bx1 < bx0) x = nv_AllAround(x), bx0 = nv_AllAround(bx0), bx1 = nv_AllAround(bx1);
  if (y > by1) c |= 1;
  if (y < by0) c |= 2;
  if (x > bx1) c |= 4;
  if (x < bx0) c |= 8;
  return c;
}

// The file address of the context's address.
U64 s_absolute(const RECORDCONTEXT2* c, const AP_CHARTCONFIG* cfg)
{
  // Reading type 1 counts addresses from ulEBSA. The sum is made in 64 bits so that it cannot
  // wrap.
  return c->sChartContext.ReadingType == 1 ? (U64)cfg->sAddressBlock.ulEBSA + c->sChartContext.Address : c->sChartContext.Address;
}

// Step 1 of the walks: the chart header, then the section directory; the directory's first u32.
SINT s_directory(RECORDCONTEXT2* c, SINT iChartId, UINT32* section)
{
  ap_SetRecordContext(c, iChartId, 0);
  if (ap_FindRecord(c, TYPE_HEADER) != TYPE_HEADER) return AP_BAD_RECORD;
  const UINT32 header = c->ulRecordAddress;
  // The directory must directly follow the header, at a higher address.
  if (ap_GetNextRecordTypeAndLength(c) != TYPE_DIRECTORY || c->ulRecordAddress <= header) return AP_BAD_RECORD;
  *section = ch2_ReadLong(&c->sChartContext);
  return AP_OK;
}

// Reads the rest of a photo record from its resolutions on into entry k (the box already read);
// FALSE when the zoom, name or file test refuses it.
bool s_readPhoto(RECORDCONTEXT2* c, const Walk& w, SINT iChartId, AP_TOPDOWN_INFO* e, const AP_VIEW_CORNERS& box)
{
  CHARTCONTEXT2* r = &c->sChartContext;
  // The reads follow the record's layout and each moves the pointer, so none can be left out or
  // reordered, even for a value that is not used.
  ap_MoveRecordPointer(c, 4);
  const UINT32 xres = ch2_ReadLong(r), yres = ch2_ReadLong(r);
  ap_MoveRecordPointer(c, 4);
  const UINT32 upper = ch2_ReadLong(r), lower = ch2_ReadLong(r);
  // Both ends of the zoom range count as inside.
  if (w.zoom && !((SINT)lower <= w.level && w.level <= (SINT)upper)) return false;
  ap_MoveRecordPointer(c, 8);
  const int n = ch2_ReadByte(r);
  ap_MoveRecordPointer(c, (UINT32)n * 16);
  const int L = ch2_ReadByte(r);
  char name[256];
  ch2_ReadBlock(name, L, r);
  name[L] = 0;
  // names become card paths under the photo folder
  if (strchr(name, '/') != nullptr || strchr(name, '\\') != nullptr || strstr(name, "..") != nullptr) return false;
  if (w.device && !ap_CheckFile(iChartId, name)) return false;
  // The entry is written only after every test has passed, so a refused photo leaves the slot
  // untouched for the next one.
  memcpy(e->ucFilePath, name, (size_t)L + 1);
  e->sAreaCovered = box;
  e->usXResolution = xres, e->usYResolution = yres;
  e->usLowerRange = lower, e->usUpperRange = upper;
  return true;
}

SINT s_walk(const Walk& w, SINT iChartId, AP_CHARTCONFIG* cfg, BOOL bFirst, AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* out)
{
  RECORDCONTEXT2 c = {};
  out->iNoOfPhotos = 0;
  UINT32 section = 0;
  const SINT d = s_directory(&c, iChartId, &section);
  if (d != AP_OK) return d;
  const UINT32 S = cfg->sAddressBlock.ulEBSA, E = cfg->sAddressBlock.ulEBEA;
  if (bFirst) {
    c.sChartContext.Address = section;
    // With S 1000 and E 5000, a section at 1800 is read in type 1 at address 800.
    if (S <= section && section < E) ap_SetRecordReadingType(&c, 1), c.sChartContext.Address = section - S;
    sec->usNextEntryIndex = 0;
  } else {
    // The saved address does not say which reading type it belongs to, so its size decides. With S
    // 1000 and E 5000, 800 is an offset in the block, 4500 becomes file address 5500, and 6000 is
    // taken as a file address already.
    const UINT32 a = sec->usNextEntryAddress;
    if ((U64)S + a <= 0xFFFFFFFFu && S + a < E) {
      ap_SetRecordReadingType(&c, 1), c.sChartContext.Address = a;
    } else if (E > S && a < E) {
      c.sChartContext.Address = S + a;
    } else {
      c.sChartContext.Address = a;
    }
  }
  CHARTCONTEXT2* r = &c.sChartContext;
  for (;;) {
    // usNextEntryIndex runs on over all pages since bFirst, so maxCount limits the whole walk and
    // not one page.
    if (w.handles && sec->usNextEntryIndex >= w.maxCount) return AP_OK;
    // Past the end of the block the walk changes to file addresses: offset 4000 with S 1000 and E
    // 5000 goes on at 5000.
    if (r->ReadingType == 1 && (U64)S + r->Address >= E) {
      if ((U64)S + r->Address > 0xFFFFFFFFu) return AP_BAD_RECORD;
      ap_SetRecordReadingType(&c, 0), r->Address += S;
    }
    const U64 at = s_absolute(&c, cfg);
    const UINT32 here = r->Address;
    const SINT t = ap_GetRecordTypeAndLength(&c);
    // next and at are both file addresses, so the forward checks hold in either reading type.
    U64 next = (U64)c.ulNextRecordAddress + (r->ReadingType == 1 ? S : 0);
    if (t == TYPE_LINK) {
      sec->usNextEntryAddress = here;
      // AP_NO_PHOTO means that no page since bFirst found a photo; a last page that is merely
      // empty gives AP_OK.
      return sec->usNextEntryIndex > 0 ? AP_OK : AP_NO_PHOTO;
    } else if (t == TYPE_GROUP && !w.handles) {
      const SINT gx0 = (SINT)ch2_ReadLong(r), gy0 = (SINT)ch2_ReadLong(r), gx1 = (SINT)ch2_ReadLong(r), gy1 = (SINT)ch2_ReadLong(r);
      const UINT32 skip = ch2_ReadLong(r);
      if (ap_CheckBoundingBoxesInMeters(w.x0, w.y0, w.x1, w.y1, gx0, gy0, gx1, gy1) == 0) {
        // The group's skip address is a file address beyond its members, and must lie ahead or the
        // walk could loop. A group that meets the view is simply stepped into, its records being
        // read one by one.
        next = skip;
        if (next <= at) return AP_BAD_RECORD;
        r->Address = r->ReadingType == 1 ? (UINT32)(skip - S) : skip;
        if (r->ReadingType == 1 && skip < S) return AP_BAD_RECORD;
        continue;
      }
    } else if (t == TYPE_PHOTO) {
      ap_MoveRecordPointer(&c, 4);
      AP_VIEW_CORNERS box;
      box.sLowerLeft.ilongitude = (SINT)ch2_ReadLong(r), box.sLowerLeft.ilatitude = (SINT)ch2_ReadLong(r);
      box.sUpperRight.ilongitude = (SINT)ch2_ReadLong(r), box.sUpperRight.ilatitude = (SINT)ch2_ReadLong(r);
      // A box crossing the longitude wrap never gives 0 as the first argument, so a photo is left
      // out only when neither box crosses it and the two lie apart.
      bool in = true;
      if (!w.handles) {
        const SINT px0 = box.sLowerLeft.ilongitude, py0 = box.sLowerLeft.ilatitude, px1 = box.sUpperRight.ilongitude,
                   py1 = box.sUpperRight.ilatitude;
        in = ap_CheckBoundingBoxesInMeters(w.x0, w.y0, w.x1, w.y1, px0, py0, px1, py1) != 0 ||
             ap_CheckBoundingBoxesInMeters(px0, py0, px1, py1, w.x0, w.y0, w.x1, w.y1) != 0;
      }
      if (in && s_readPhoto(&c, w, iChartId, &out->sAp_TopDown_Info[out->iNoOfPhotos], box)) {
        out->iNoOfPhotos++, sec->usNextEntryIndex++;
        if (out->iNoOfPhotos == AP_MAX_PHOTOS) {
          if (next <= at) return AP_BAD_RECORD;
          // A full page reports more photos without looking for one, so the following call may
          // return none.
          sec->usNextEntryAddress = c.ulNextRecordAddress;
          return AP_MORE_PHOTOS;
        }
      }
    } else if (!w.handles && t != TYPE_GROUP) {
      // A view walk takes only link, group and photo records, whereas a handles walk steps over
      // other types.
      return AP_BAD_RECORD;
    }
    if (next <= at) return AP_BAD_RECORD;  // a record end that does not move forward
    ap_NextRecord(&c);
  }
}

SINT s_view(bool zoom, bool device, double dScale, SINT iChartId, AP_CHARTCONFIG* cfg, BOOL bFirst, SINT x0, SINT y0, SINT x1,
            SINT y1, AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* out)
{
  Walk w = {zoom, device, false, 0, x0, y0, x1, y1, 0};
  // A scale without a zoom level ends like a walk that finds nothing more, and the chart is not
  // read.
  if (zoom && !ap_ZoomLevel(dScale, &w.level)) {
    out->iNoOfPhotos = 0;
    return bFirst || sec->usNextEntryIndex == 0 ? AP_NO_PHOTO : AP_OK;
  }
  return s_walk(w, iChartId, cfg, bFirst, sec, out);
}

}  // namespace

BOOL ap_ZoomLevel(double dScale, SINT* pLevel)
{
  // Written as a negation so that a NaN is refused too; pLevel then stays unset.
  if (!(dScale > 0) || !isfinite(dScale)) return FALSE;
  *pLevel = (SINT)floor(log2(dScale) + 3.5);
  // This rounds the base-2 logarithm to the nearest whole number and adds 3: scale 1 gives 3,
  // scale 8 gives 6, and 1.5 gives 4.
  return TRUE;
}

SINT ap_CheckBoundingBoxesInMeters(SINT ax0, SINT ay0, SINT ax1, SINT ay1, SINT bx0, SINT by0, SINT bx1, SINT by1)
{
  // Only two opposite corners of A are coded. Against B from 0,0 to 10,10, A from 4,4 to 20,20
  // gives codes 0 and 5, so 1 for a partial overlap; A from 12,4 to 20,6 gives 4 twice, a shared
  // side, so 0.
  const int c0 = s_code(ax0, ay0, bx0, by0, bx1, by1), c1 = s_code(ax1, ay1, bx0, by0, bx1, by1);
  if (c0 == 0 && c1 == 0) return 2;
  if (c0 & c1) return ax1 < ax0 ? 1 : 0;
  return 1;
}

SINT ap_GetBestTopdownPhotosInfoInViewInDevice(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, double dScale, SINT x0,
                                               SINT y0, SINT x1, SINT y1, AP_SECTIONCONTEXT* pSection,
                                               AP_TOPDOWN_INFO_PHOTOS* pPhotos)
{
  return s_view(true, true, dScale, iChartId, pConfig, bFirst, x0, y0, x1, y1, pSection, pPhotos);
}

SINT ap_GetBestTopdownPhotosInfoInView(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, double dScale, SINT x0, SINT y0,
                                       SINT x1, SINT y1, AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos)
{
  return s_view(true, false, dScale, iChartId, pConfig, bFirst, x0, y0, x1, y1, pSection, pPhotos);
}

SINT ap_GetTopdownPhotosInfoInViewInDevice(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, SINT x0, SINT y0, SINT x1,
                                           SINT y1, AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos)
{
  // The scale of 1 is a filler, as it is not looked at without the zoom test.
  return s_view(false, true, 1, iChartId, pConfig, bFirst, x0, y0, x1, y1, pSection, pPhotos);
}

SINT ap_GetTopdownPhotosInfoInView(SINT iChartId, AP_CHARTCONFIG* pConfig, BOOL bFirst, SINT x0, SINT y0, SINT x1, SINT y1,
                                   AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos)
{
  return s_view(false, false, 1, iChartId, pConfig, bFirst, x0, y0, x1, y1, pSection, pPhotos);
}

SINT ap_GetTopDownHandlesInDevice(SINT iChartId, AP_CHARTCONFIG* pConfig, SINT maxCount, BOOL bFirst,
                                  AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos)
{
  const Walk w = {false, true, true, 0, 0, 0, 0, 0, maxCount};
  return s_walk(w, iChartId, pConfig, bFirst, pSection, pPhotos);
}

SINT ap_GetAllTopDownHandles(SINT iChartId, AP_CHARTCONFIG* pConfig, SINT maxCount, BOOL bFirst, AP_SECTIONCONTEXT* pSection,
                             AP_TOPDOWN_INFO_PHOTOS* pPhotos)
{
  const Walk w = {false, false, true, 0, 0, 0, 0, 0, maxCount};
  return s_walk(w, iChartId, pConfig, bFirst, pSection, pPhotos);
}

SINT ap_ChartInfo(SINT iChartId, AP_CHARTINFO* p)
{
  const SINT presence = ap_ChartPresence(iChartId);
  if (presence != AP_OK) return presence;
  RECORDCONTEXT2 c = {};
  ap_SetRecordContext(&c, iChartId, 0);
  // The header is tried at the start of the file first; a search follows only if another record or
  // a deleted one lies there.
  if (ap_GetRecordTypeAndLength(&c) != TYPE_HEADER || ap_IsRecordDeleted(&c)) {
    ap_SetRecordPointer(&c, 0);
    if (ap_FindRecord(&c, TYPE_HEADER) != TYPE_HEADER) return AP_NO_CHART_HEADER;
  }
  // This is the last error return and *p is first written below it, so a failed call leaves the
  // caller's record as it was.
  if (c.ulRecordLength < 130) return AP_SHORT_HEADER;
  CHARTCONTEXT2* r = &c.sChartContext;
  ap_MoveRecordPointer(&c, 4);
  *p = AP_CHARTINFO{};
  // The fields are read in the order they are stored, each read advancing the pointer. The comma
  // operators guarantee left-to-right order within a line, so these reads must not become
  // arguments of one call.
  p->b0 = (U8)ch2_ReadByte(r), p->w0 = (U16)ch2_ReadWord(r), p->l0 = ch2_ReadLong(r);
  for (U16& v : p->w1) v = (U16)ch2_ReadWord(r);
  ch2_ReadBlock(p->acText1, 8, r), ch2_ReadBlock(p->acText2, 8, r);
  for (UINT32& v : p->l1) v = ch2_ReadLong(r);
  for (U16& v : p->w2) v = (U16)ch2_ReadWord(r);
  p->b1 = (U8)ch2_ReadByte(r);
  for (U16& v : p->w3) v = (U16)ch2_ReadWord(r);
  for (U8& v : p->b2) v = (U8)ch2_ReadByte(r);
  p->w4 = (U16)ch2_ReadWord(r);
  for (UINT32& v : p->l2) v = ch2_ReadLong(r);
  p->w5 = (U16)ch2_ReadWord(r), p->l3 = ch2_ReadLong(r), p->w6 = (U16)ch2_ReadWord(r);
  return AP_OK;
}
