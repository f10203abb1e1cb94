// The small class frame the NMEA 2000 gauge pages are built on: objects from the program
// allocator that start zero-filled (CObject), the readout slots of a page with the fetch of a
// slot's current value and the user offsets of every data id (CDataSource), a page with its view
// id (the layer number) and the operations the rest of the unit drives it by (CView), the root of
// the drawing elements (CWnd), the adapter that makes a page a layer of the view task
// (DisplayView), and the manager that holds the pages (CViewMgr). Everything runs in the view
// task; only the offset table is also read by the data store (task 57), entry by entry.
#pragma once

#include "g_bmp.h"
#include "h_database.h"
#include "l_types.h"
#include "u_dataid.h"
#include "u_view.h"

class CObject {
 public:
  CObject() = default;
  virtual ~CObject() = default;
  // From the program allocator (which waits for a block rather than failing), zero-filled.
  static void* operator new(size_t size);
  static void* operator new[](size_t size);
  static void operator delete(void* p);
  static void operator delete[](void* p);
};

class CDataSource : public CObject {
 public:
  enum { MAX_SOURCE_SLOT_CNT = 18, MAX_SOURCE_INFO_LEN = 64 };
  // The raw word of a value the store does not have.
  static constexpr U32 INVALID_VALUE = 0xFFFFFFFFu;

  CDataSource();
  ~CDataSource() override = default;

  // FALSE (nothing changed) for a slot above 17 or a data id outside 1 to 332; else the slot
  // takes the data id and the count covers it.
  virtual BOOLEAN SetSource(DATA_ID dataid, U32 index);
  // The same checks; then the data id is written into item fcid first.
  BOOLEAN SetSource(DATA_ID dataid, U32 index, FOURCHARID fcid);
  // Only the slot is checked; the name, unit and source are not used.
  BOOLEAN SetSource(const char* pName, const char* pUnit, U32 datasource, U32 index, DATA_ID dataid);
  // DI_NULL for a slot not set (or above 17).
  DATA_ID GetDataSourceID(U32 index) const;
  // One more than the highest slot set, 0 when none.
  U32 u32GetSourceCount(void) const { return m_u32SourceCnt; }
  // The current value of a slot: the stored value of its data id, or what the fuel items give
  // for the fuel data ids (0 for "available", INVALID_VALUE for "missing", or the computed
  // time or distance to empty and fuel economy). A shared word, valid until the next call.
  DB_DATA_TYPE& GetData(U32 index);
  // The stored value of a data id (INVALID_VALUE without one); a shared word.
  static DB_DATA_TYPE& GetData1(DATA_ID id);

  static CDataSource* pGetInstance(void);
  // Loads the offsets from their settings items and gives the items their data types; TRUE.
  static BOOLEAN Init(void);
  // Every data id of a list ended by DI_NULL gets offset 0, or fOffset (0 for a value that is
  // not finite).
  static BOOLEAN SetOffset(const DATA_ID* list);
  static BOOLEAN SetOffset(const DATA_ID* list, float fOffset);
  static DATA_ID GetDataID(FOURCHARID) { return DI_NULL; }
  // "None" in the current language.
  static const char* GetName(DATA_ID);
  static const char* GetUnit(DATA_ID);

  // The user offset of every data id, added by the store to each new value (0: none).
  static float s_Offset[NUMBER_OF_DATA_IDS];
  static const DATA_ID s_Offset_Depth1DataIdList[];
  static const DATA_ID s_Offset_Depth2DataIdList[];
  static const DATA_ID s_Offset_HeadingDataIdList[];
  static const DATA_ID s_Offset_TempWaterDataIdList[];
  static const DATA_ID s_Offset_PitchRollDataIdList[];
  static const DATA_ID s_Offset_STWDataIdList[];
  static const DATA_ID s_Offset_WindAngleDataIdList[];
  static const DATA_ID s_Offset_WindSpeedDataIdList[];

 protected:
  U32 m_u32SourceCnt = 0;
  DATA_ID m_DataId[MAX_SOURCE_SLOT_CNT] = {};

 private:
  static CDataSource* m_pInstance;
};

// A page: its view id is its layer number.
class CView : public CDataSource {
 public:
  explicit CView(U32 u32ViewID) : m_u32ViewID(u32ViewID) {}
  ~CView() override = default;
  // Draws the page into the bitmap.
  virtual void Draw(BITMAP* pBitmap, int x, int y);
  // Loads the slots' data ids again after a readout slot item changed.
  virtual void UpdateDataSource(void);
  // The titles, units and scales are drawn again on the next draw.
  virtual void vSetRedrawStaticPart(void);
  // The scales follow a unit change.
  virtual void vAdjustDIRange(void);
  U32 u32GetViewID(void) const { return m_u32ViewID; }
  U32 u32GetDataWndCount(void) const { return m_u32DataWndCnt; }

 protected:
  U32 m_u32DataWndCnt = 0;
  U32 m_u32ViewID;
};

// The root of the drawing elements, from the ordinary allocator.
class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd() = default;
  virtual void Draw(BITMAP*, int, int) {}

 protected:
  POINT m_pt = {0, 0};
};

// Two page bases the unit defines but never makes.
class CDisplayView : public virtual CView {
 public:
  explicit CDisplayView(U32 u32ViewID) : CView(u32ViewID) {}
  ~CDisplayView() override = default;
};

typedef enum { RIGHT_JUSTFIED = 0, CENTER_JUSTFIED = 1, LEFT_JUSTFIED = 2 } FONT_JUSTFIED;

class CNMEA2000NewView : public virtual CView {
 public:
  explicit CNMEA2000NewView(U32 u32ViewID) : CView(u32ViewID) {}
  ~CNMEA2000NewView() override = default;
  void Draw(BITMAP*, int, int) override {}
  void UpdateDataSource(void) override {}
  // The left edge of a text anchored at x: x - width, x - width / 2 or x, by the justification,
  // the width that of the regular scalable font at the size.
  U32 u32JustfiedX(FONT_JUSTFIED eJustfied, U32 u32x, const char* pcString, U32 u32Size) const;

 private:
  void vRenderingGauge(BITMAP*, int) {}
  void vRenderingSingleBar(BITMAP*, int) {}
  void vRenderingDualBar(BITMAP*, int, FOURCHARID, FOURCHARID) {}
  BOOLEAN bFindDualFcid(FOURCHARID, FOURCHARID&, FOURCHARID&) { return FALSE; }
  float fGetMin(FOURCHARID) { return 0; }
  float fGetMax(FOURCHARID) { return 0; }
};

// Holds the pages in the order they were added; its tick raises the source-lost alarms and
// runs the value-limit alarms.
class CViewMgr : public CObject {
 public:
  enum { MAX_DISPLAYVIEW_CNT = 60 };
  static CViewMgr* GetInstance(void);
  // FALSE when 60 pages are held.
  BOOLEAN AddDisplayView(CView* p);
  // Removes the first entry equal to p, the later ones moving down; FALSE when p is not held.
  BOOLEAN RemoveDisplayView(CView* p);
  virtual BOOLEAN OnTick(void);
  ~CViewMgr() override;
  S32 s32Count(void) const { return m_cntDisplayView; }
  CView* pView(S32 i) const { return i >= 0 && i < m_cntDisplayView ? m_DisplayViewList[i] : nullptr; }

 private:
  CViewMgr() = default;
  CView* m_DisplayViewList[MAX_DISPLAYVIEW_CNT] = {};
  S32 m_cntDisplayView = 0;
  static CViewMgr* s_instance;
};

// Layer registration of a page for the adapter below.
BOOLEAN N2K_bRegisterPageLayer(DRAW_FUNCTION* pfnDraw, U32 u32Layer, FOURCHARID fcidControl);

// The adapter that makes page class VIEW a layer of the view task: while the object exists its
// layer is registered (control item FCID, shown by default) and it is held by the view manager.
template <class VIEW>
class DisplayView : public VIEW {
 public:
  DisplayView(U32 ID, U32 FCID) : CView(ID), VIEW(ID)
  {
    N2K_bRegisterPageLayer(DrawCallback, ID, (FOURCHARID)FCID);
    CViewMgr::GetInstance()->AddDisplayView(this);
    s_pInstance = this;
  }
  ~DisplayView() override
  {
    CViewMgr::GetInstance()->RemoveDisplayView(this);
    U_VIEW_bUnRegisterLayer((LAYER_ID)this->m_u32ViewID);
    s_pInstance = nullptr;
  }
  void Draw(BITMAP* pBitmap, int x, int y) override { VIEW::Draw(pBitmap, x, y); }
  // The layer's draw function; nothing while the page does not exist.
  static void DrawCallback(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
  {
    if (s_pInstance != nullptr) s_pInstance->Draw(pBitmap, 0, 0);
  }
  static DisplayView* s_pInstance;
};

template <class VIEW>
DisplayView<VIEW>* DisplayView<VIEW>::s_pInstance = nullptr;
