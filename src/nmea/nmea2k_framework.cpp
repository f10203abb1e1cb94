/*
 * Supplies what the gauge pages share: zeroed object memory, the slots that tie a view to data
 * ids, the values behind those ids, sensor offsets and the list of displayed views. A slot index
 * leads to a data id, which GetData turns into a value: fuel figures are worked out from database
 * items, other ids are read through GetData1. Missing data is marked by INVALID_VALUE in u32Val.
 * Values come back as references to function statics, so a caller must use or copy one before
 * asking for the next. Init loads the offsets into a table common to all instances.
 */
#include "nmea2k_framework.h"

#include <cmath>
#include <cstring>

#include "datamgr.h"
#include "g_truetype.h"
#include "h_memory.h"
#include "nmea2k_texts.h"

// ---- CObject

static void* s_pvZeroed(size_t size)
{
  void* p = H_MEMORY_pvMalloc(size);
  memset(p, 0, size);
  return p;
}

// Objects made with new start from zeroed memory, before their constructors run. Objects on the
// stack or in static storage do not pass through here.
void* CObject::operator new(size_t size) { return s_pvZeroed(size); }
void* CObject::operator new[](size_t size) { return s_pvZeroed(size); }
void CObject::operator delete(void* p) { H_MEMORY_vFree(p); }
void CObject::operator delete[](void* p) { H_MEMORY_vFree(p); }

// ---- CDataSource: slots

float CDataSource::s_Offset[NUMBER_OF_DATA_IDS];
CDataSource* CDataSource::m_pInstance = nullptr;

// Each list names the ids that share one offset. The closing DI_NULL is required: SetOffset walks
// until it meets it.
const DATA_ID CDataSource::s_Offset_Depth1DataIdList[] = {DI_DEPTH, DI_DEPTH1_MIN, DI_DEPTH1_MAX,
                                                          DI_DEPTH_BELOW_TRANSDUCER, DI_NULL};
const DATA_ID CDataSource::s_Offset_Depth2DataIdList[] = {DI_DEPTH2, DI_NULL};
const DATA_ID CDataSource::s_Offset_HeadingDataIdList[] = {DI_HEADING_TRUE, DI_HEADING_MAGNETIC, DI_NULL};
const DATA_ID CDataSource::s_Offset_TempWaterDataIdList[] = {DI_SEA_TEMPERATURE, DI_NULL};
const DATA_ID CDataSource::s_Offset_PitchRollDataIdList[] = {DI_PITCH, DI_ROLL, DI_NULL};
const DATA_ID CDataSource::s_Offset_STWDataIdList[] = {DI_SPEED_THROUGH_WATER, DI_SPEED_THROUGH_WATER_AVERAGE,
                                                       DI_SPEED_THROUGH_WATER_MAX, DI_NULL};
const DATA_ID CDataSource::s_Offset_WindAngleDataIdList[] = {DI_APPARENT_WIND_ANGLE, DI_TRUE_WIND_ANGLE,
                                                             DI_MINIMUM_APPARENT_WIND_ANGLE,
                                                             DI_MAXIMUM_APPARENT_WIND_ANGLE, DI_NULL};
const DATA_ID CDataSource::s_Offset_WindSpeedDataIdList[] = {
    DI_APPARENT_WIND_SPEED,         DI_TRUE_WIND_SPEED,         DI_MINIMUM_APPARENT_WIND_SPEED,
    DI_MAXIMUM_APPARENT_WIND_SPEED, DI_MINIMUM_TRUE_WIND_SPEED, DI_MAXIMUM_TRUE_WIND_SPEED,
    DI_NULL};

CDataSource::CDataSource()
{
  m_u32SourceCnt = 0;
  for (DATA_ID& id : m_DataId) id = DI_NULL;
}

// The cast turns a negative id into a huge number, so the upper limit rejects it too.
static bool s_bSlotDataId(DATA_ID dataid) { return (U32)dataid >= 1 && (U32)dataid <= 332; }

BOOLEAN CDataSource::SetSource(DATA_ID dataid, U32 index)
{
  if (index >= MAX_SOURCE_SLOT_CNT || !s_bSlotDataId(dataid)) return FALSE;
  m_DataId[index] = dataid;
  // The count is the highest slot used plus one, not the number of filled slots: setting only slot
  // 5 makes it 6.
  if (index + 1 > m_u32SourceCnt) m_u32SourceCnt = index + 1;
  return TRUE;
}

BOOLEAN CDataSource::SetSource(DATA_ID dataid, U32 index, FOURCHARID fcid)
{
  // Checked before the database write, so a rejected choice is not stored either.
  if (index >= MAX_SOURCE_SLOT_CNT || !s_bSlotDataId(dataid)) return FALSE;
  H_DATABASE_bUpdateValueU32(fcid, (U32)dataid, P_NORMAL);
  return SetSource(dataid, index);
}

// Only the slot index is checked; the id is stored as given and the other arguments are ignored.
BOOLEAN CDataSource::SetSource(const char*, const char*, U32, U32 index, DATA_ID dataid)
{
  if (index >= MAX_SOURCE_SLOT_CNT) return FALSE;
  m_DataId[index] = dataid;
  if (index + 1 > m_u32SourceCnt) m_u32SourceCnt = index + 1;
  return TRUE;
}

DATA_ID CDataSource::GetDataSourceID(U32 index) const
{
  // An index out of range looks the same as an empty slot.
  return index < MAX_SOURCE_SLOT_CNT ? m_DataId[index] : DI_NULL;
}

// ---- CDataSource: values

DB_DATA_TYPE& CDataSource::GetData1(DATA_ID id)
{
  // One static serves every call, so the next call overwrites the value a caller still refers to.
  static DB_DATA_TYPE s_value;
  DB_DATA_TYPE v = {};
  if (!DataMgr_bGetData((U32)id, &v, nullptr)) v.u32Val = INVALID_VALUE;
  s_value = v;
  return s_value;
}

// A fuel item, 0 when missing.
static F32 s_fFuel(const char (&key)[5])
{
  F32 f = 0.0f;
  if (!H_DATABASE_bFetchFloat(FCC(key), &f, nullptr, nullptr)) f = 0.0f;
  return f;
}

DB_DATA_TYPE& CDataSource::GetData(U32 index)
{
  static DB_DATA_TYPE s_result;
  const DATA_ID id = GetDataSourceID(index);
  DB_DATA_TYPE r = {};
  switch (id) {
    case DI_TOTAL_FUEL_LEVEL:
    case DI_TOTAL_FUEL_CAPACITY: {
      F32 capacity = 0.0f;
      const BOOLEAN bRead = H_DATABASE_bFetchFloat(FCC("FCTC"), &capacity, nullptr, nullptr);
      // The result tells only whether a capacity above 0.1 is stored: 0 for yes, INVALID_VALUE for
      // no. It does not carry the amount.
      r.u32Val = bRead && capacity > 0.1f ? 0u : INVALID_VALUE;
      s_result = r;
      return s_result;
    }
    case DI_TRIP_FUEL_USED: {
      U32 used = 0;
      if (!H_DATABASE_bFetchU32(FCC("SFUT"), &used, nullptr, nullptr)) used = 0;
      // Again a mark of presence, not the fuel used.
      r.u32Val = used != 0 ? 0u : INVALID_VALUE;
      s_result = r;
      return s_result;
    }
    case DI_TIME_TO_EMPTY: {
      const F32 left = s_fFuel("FCTF"), capacity = s_fFuel("FCTC"), rate = s_fFuel("FCFR");
      // Without a flow rate there is nothing to divide by, so the value stored under the id itself
      // is returned by GetData1 below.
      if (rate == 0.0f) break;
      // FCTC 200, FCTF 0.5 and FCFR 20 give 5 hours, or 18,000 seconds.
      const F32 seconds = capacity * left / rate * 3600.0f;
      // a time that is no number of seconds (negative, not finite, beyond 32 bits) is missing
      r.u32Val = std::isfinite(seconds) && seconds >= 0.0f && seconds < 4294967296.0f ? (U32)seconds : INVALID_VALUE;
      s_result = r;
      return s_result;
    }
    case DI_DISTANCE_TO_EMPTY: {
      const F32 left = s_fFuel("FCTF"), capacity = s_fFuel("FCTC"), rate = s_fFuel("FCFR"), sog = s_fFuel("ISOG");
      // A missing item also reads as 0, so a missing speed falls back to the stored value just as
      // a standstill does.
      if (rate == 0.0f || sog == 0.0f) break;
      const F32 hours = capacity * left / rate;
      // With the 5 hours above and an ISOG of 10 this is 10 * 3.6 * 5 = 180.
      r.fVal = (F32)((double)sog * 3.6 * (double)hours);
      s_result = r;
      return s_result;
    }
    case DI_FUEL_ECONOMY_MPG: {
      const F32 rate = s_fFuel("FCFR"), sog = s_fFuel("ISOG");
      if (rate == 0.0f) break;
      // ISOG 10 and FCFR 20 give 1.8. Speed 0 is a valid answer here, namely 0, unlike in the
      // distance case.
      r.fVal = (F32)((double)sog * 3.6 / (double)rate);
      s_result = r;
      return s_result;
    }
    default: break;
  }
  return GetData1(id);
}

CDataSource* CDataSource::pGetInstance(void)
{
  if (m_pInstance == nullptr) m_pInstance = new CDataSource();
  return m_pInstance;
}

// ---- CDataSource: offsets

BOOLEAN CDataSource::SetOffset(const DATA_ID* list) { return SetOffset(list, 0.0f); }

BOOLEAN CDataSource::SetOffset(const DATA_ID* list, float fOffset)
{
  if (!std::isfinite(fOffset)) fOffset = 0.0f;  // a NaN or infinite offset would spoil every value
  // A null list is accepted and changes nothing; ids outside the table are skipped.
  for (const DATA_ID* p = list; p && *p != DI_NULL; p++)
    if ((U32)*p < NUMBER_OF_DATA_IDS) s_Offset[*p] = fOffset;
  return TRUE;
}

namespace {
// Ties a stored offset to the ids it applies to and to the type it is written back with.
struct T_OFFSET_ITEM {
  FOURCHARID key;
  const DATA_ID* list;
  DATA_TYPE writeBack;  // D_UNKNOWN: not written back
};
}  // namespace

BOOLEAN CDataSource::Init(void)
{
  // The order matters where items share a list: SOAX, SOT0 to SOT3 and SOTP all set the water
  // temperature, and the last one with a valid value other than zero wins.
  static const T_OFFSET_ITEM items[] = {
      {FCC("SOD1"), s_Offset_Depth1DataIdList, D_DEPTH},
      {FCC("SOAX"), s_Offset_TempWaterDataIdList, D_TEMPERATURE_OFFSET},
      {FCC("SOT0"), s_Offset_TempWaterDataIdList, D_TEMPERATURE_OFFSET},
      {FCC("SOT1"), s_Offset_TempWaterDataIdList, D_TEMPERATURE_OFFSET},
      {FCC("SOT2"), s_Offset_TempWaterDataIdList, D_TEMPERATURE_OFFSET},
      {FCC("SOT3"), s_Offset_TempWaterDataIdList, D_TEMPERATURE_OFFSET},
      {FCC("SOD2"), s_Offset_Depth2DataIdList, D_DEPTH},
      {FCC("SOHD"), s_Offset_HeadingDataIdList, D_FLOAT},
      {FCC("SOTP"), s_Offset_TempWaterDataIdList, D_TEMPERATURE_OFFSET},
      {FCC("SOPR"), s_Offset_PitchRollDataIdList, D_UNKNOWN},
      {FCC("SOSW"), s_Offset_STWDataIdList, D_SPEED},
      {FCC("SOWA"), s_Offset_WindAngleDataIdList, D_UNKNOWN},
      {FCC("SOWS"), s_Offset_WindSpeedDataIdList, D_UNKNOWN},
  };
  memset(s_Offset, 0, sizeof s_Offset);
  for (const T_OFFSET_ITEM& it : items) {
    DB_DATA_TYPE v = {};
    BOOLEAN bValid = FALSE;
    const BOOLEAN bRead = H_DATABASE_bFetch(it.key, &v, &bValid, nullptr);
    if (!bRead) v.RawData = 0;
    // Skipping zero keeps an unset item from wiping an earlier one: with SOT0 at 1.5 and SOTP at 0
    // the offset stays 1.5.
    if (bRead && bValid && v.RawData != 0) SetOffset(it.list, v.fVal);
    // An item that could not be read is written as 0, so it exists from now on. One read but
    // flagged invalid is written back as read, though not applied.
    if (it.writeBack != D_UNKNOWN) H_DATABASE_bUpdateEverything(it.key, v, P_NORMAL, it.writeBack, nullptr, DB_NEVER_STALE);
  }
  return TRUE;
}

// The id is ignored: this class has no names or units of its own and answers with the None text of
// the current language.
const char* CDataSource::GetName(DATA_ID) { return n2k_text::None[nCurrentLanguage()]; }
const char* CDataSource::GetUnit(DATA_ID) { return n2k_text::None[nCurrentLanguage()]; }

// ---- CView, CNMEA2000NewView

void CView::Draw(BITMAP*, int, int) {}
void CView::UpdateDataSource(void) {}
void CView::vSetRedrawStaticPart(void) {}
void CView::vAdjustDIRange(void) {}

// Turns an anchor into the left edge of the text: x 400 and width 51 give 349 for right and 375
// for centred. A null string has width 0 and leaves x as it is.
U32 CNMEA2000NewView::u32JustfiedX(FONT_JUSTFIED eJustfied, U32 u32x, const char* pcString, U32 u32Size) const
{
  const U32 w = pcString ? G_TRUETYPE_u32GetWidth(pcString, u32Size, TTF_STYLE_REGULAR) : 0;
  switch (eJustfied) {
    case RIGHT_JUSTFIED: return u32x - w;
    case CENTER_JUSTFIED: return u32x - w / 2;
    default: return u32x;
  }
}

// ---- CViewMgr

CViewMgr* CViewMgr::s_instance = nullptr;

CViewMgr* CViewMgr::GetInstance(void)
{
  if (s_instance == nullptr) s_instance = new CViewMgr();
  return s_instance;
}

BOOLEAN CViewMgr::AddDisplayView(CView* p)
{
  // Nothing is added once the list is full. A view added twice is listed twice.
  if (m_cntDisplayView >= MAX_DISPLAYVIEW_CNT) return FALSE;
  m_DisplayViewList[m_cntDisplayView++] = p;
  return TRUE;
}

BOOLEAN CViewMgr::RemoveDisplayView(CView* p)
{
  for (S32 i = 0; i < m_cntDisplayView; i++) {
    if (m_DisplayViewList[i] != p) continue;
    // Closes the gap so that the remaining views keep their order, then clears the freed last
    // entry. Only the first match is removed, and the view itself is not deleted.
    for (S32 j = i; j + 1 < m_cntDisplayView; j++) m_DisplayViewList[j] = m_DisplayViewList[j + 1];
    m_DisplayViewList[--m_cntDisplayView] = nullptr;
    return TRUE;
  }
  return FALSE;
}

// ---- page layers

BOOLEAN N2K_bRegisterPageLayer(DRAW_FUNCTION* pfnDraw, U32 u32Layer, FOURCHARID fcidControl)
{
  return U_VIEW_bRegisterLayer(pfnDraw, (LAYER_ID)u32Layer, USED_BY_NONE, 0, fcidControl, TRUE, nullptr,
                               n2k_text::Simulation, n2k_text::Optional_Accessory);
}
