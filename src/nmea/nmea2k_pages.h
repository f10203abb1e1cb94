// The four NMEA 2000 gauge pages: the data view (159), the two-engine view (158), the gauge view
// (156) and the one-engine view (157), with their readout slots: the settings item that holds
// each slot's data id and its factory default (fixed slots have no item).
#pragma once

#include "nmea2k_digital.h"
#include "nmea2k_framework.h"

typedef struct {
  FOURCHARID item;  // 0: a fixed slot
  DATA_ID def;      // the factory default, or the fixed data id
} N2K_PAGE_SLOT;

typedef struct {
  U32 layer;
  FOURCHARID live, user;  // the layer's control item, the user's choice in "Views"
  U32 count;
  const N2K_PAGE_SLOT* slots;
} N2K_PAGE;

// The pages in the order they are made: data, two-engine, gauge, one-engine.
enum { N2K_PAGE_DATA = 0, N2K_PAGE_TWO_ENGINE = 1, N2K_PAGE_GAUGE = 2, N2K_PAGE_ONE_ENGINE = 3, N2K_PAGE_COUNT = 4 };
extern const N2K_PAGE g_aN2kPages[N2K_PAGE_COUNT];
const N2K_PAGE* N2K_pPageOfLayer(U32 layer);

// Loads slots 0 to count - 1 of the page from their items: a valid item holding 1 to 332 sets the
// slot, any other keeps the slot's data id.
void N2K_vLoadSlots(CView* pView, const N2K_PAGE* pPage, U32 count);

// Nine large readouts in a three-by-three grid. The static part (background, titles, units and
// their spacers) is kept in the readout windows' shared off-screen picture and drawn again only
// when something changed; every frame copies that picture and draws the nine values over it.
class Q500NMEA2KDataView : public virtual CView {
 public:
  explicit Q500NMEA2KDataView(U32 id);
  ~Q500NMEA2KDataView() override = default;
  void Draw(BITMAP* pBitmap, int x, int y) override;
  // Slots 0 to 17 take the data id with its name and unit texts; FALSE and nothing written above.
  BOOLEAN SetSource(DATA_ID dataid, U32 index) override;
  using CDataSource::SetSource;
  void UpdateDataSource(void) override;
  void vSetRedrawStaticPart(void) override;
  void vAdjustDIRange(void) override;

 private:
  void vDrawStaticPart(void);
  char s_TitleArray[MAX_SOURCE_SLOT_CNT][MAX_SOURCE_INFO_LEN] = {};
  char s_UnitArray[MAX_SOURCE_SLOT_CNT][MAX_SOURCE_INFO_LEN] = {};
  CDigitalGauge m_DigitalGauge;
  CDigitalWnd m_DigitalWnd;
  BOOLEAN bNeedDrawStaticPart = TRUE;
};

// TRUE with the flag set for the fuel levels and the humidity; otherwise the flag cleared.
BOOLEAN bIsDataTypePercent(DATA_ID id, BOOLEAN& bPercent);

// Two level bars (slots 0 and 1), two small arc gauges (2, 5), two readouts (3, 4), the engine
// speeds of engines 1 and 2 as concentric arcs with needles (6, 7) and the warning lamps.
class Q500NMEA2KEngineView : public virtual CView {
 public:
  explicit Q500NMEA2KEngineView(U32 id);
  ~Q500NMEA2KEngineView() override = default;
  void Draw(BITMAP* pBitmap, int x, int y) override;
  // Slots 0 to 5 take their dial's range from the data table; the speed dials keep 0 to 7.
  BOOLEAN SetSource(DATA_ID dataid, U32 index) override;
  using CDataSource::SetSource;
  void UpdateDataSource(void) override;
  void vAdjustDIRange(void) override;

 private:
  CDigitalGauge m_DigitalGauge;
  CDigitalWnd m_DigitalWnd;
};

// Ten readouts: four large windows on the left (slots 0 to 3), four arc gauges (4 to 7) and two
// dials whose card turns under a fixed needle (8 and 9).
class Q500NMEA2KGaugeView : public virtual CView {
 public:
  explicit Q500NMEA2KGaugeView(U32 id);
  ~Q500NMEA2KGaugeView() override = default;
  // The whole page into the full-screen bitmap (x and y are not used).
  void Draw(BITMAP* pBitmap, int x, int y) override;
  // Slots 0 to 9 with the dial's range from the data table; FALSE and nothing changed above.
  BOOLEAN SetSource(DATA_ID dataid, U32 index) override;
  using CDataSource::SetSource;
  void UpdateDataSource(void) override;
  void vAdjustDIRange(void) override;
  void vSetRedrawStaticPart(void) override;

 private:
  BOOLEAN bDrawReading(BITMAP* pBitmap, U32 slot, float* pfValue);
  CDigitalWnd m_DigitalWnd;
  CDigitalGauge m_DigitalGauge;
  BOOLEAN bNeedDrawStaticPart = TRUE;
};

// The engine view of one engine: one large speed arc (slot 6) and the check-engine lamp.
class Q500NMEA2KOneEngineView : public virtual CView {
 public:
  explicit Q500NMEA2KOneEngineView(U32 id);
  ~Q500NMEA2KOneEngineView() override = default;
  void Draw(BITMAP* pBitmap, int x, int y) override;
  // Slots 0 to 6 with their dial's range from the data table; FALSE and nothing changed above.
  BOOLEAN SetSource(DATA_ID dataid, U32 index) override;
  using CDataSource::SetSource;
  void UpdateDataSource(void) override;
  void vAdjustDIRange(void) override;

 private:
  CDigitalGauge m_DigitalGauge;
  CDigitalWnd m_DigitalWnd;
};
