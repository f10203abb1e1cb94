// The two drawing classes of the NMEA 2000 gauge pages: CDigitalWnd draws the texts of a page's
// readout windows (title, unit, formatted value, dashes for missing data, static labels) from a
// layout table, CDigitalGauge draws dials (tick marks, scale labels, moving needles, turning
// cards, filled arcs) from a second one. A page owns one of each and hands them its own tables,
// which they do not own; they write only the tables' cache fields and ranges. Layout positions
// are screen pixels from the top-left corner of the 800 x 480 page (y downward); the drawing
// routines take y upward, so every layout y is drawn at 480 - y. View task only.
#pragma once

#include "g_image.h"
#include "h_database.h"
#include "l_types.h"
#include "nmea2k_framework.h"
#include "u_dataid.h"

// One static label.
typedef struct _tag_Text {
  U32 u32tfont;  // pixel size
  U32 u32tx, u32ty;
  FONT_JUSTFIED tJustified;
  COLOR tColor;
} t_TEXT;

// One readout window: title, unit and value ("d"), each with size, layout point, justification
// and colour; the last four fields are the class's cache of fitted sizes (0: not fitted).
typedef struct _tag_GaugeText {
  U32 u32tfont, u32tx, u32ty;
  FONT_JUSTFIED tJustified;
  COLOR tColor;
  U32 u32ufont, u32ux, u32uy;
  FONT_JUSTFIED uJustified;
  COLOR uColor;
  U32 u32dfont, u32dx, u32dy;
  FONT_JUSTFIED dJustified;
  COLOR dColor;
  float fAdditionalUnitLenPercent;  // added to the height fraction of the unit spacer picture
  U32 u32tfontreal, u32ufontreal, u32dfontreal;
  U32 u32dvalstrcnt;  // the value length u32dfontreal was fitted for
} tGAUGE_TEXT;

// One dial. Dial angle phi (degrees) puts a point of radius R at x = cx - cos(phi) R and, upward,
// y = (480 - cy) - d sin(phi) R: phi 0 is 9 o'clock, d the rotation direction (+1 or -1).
typedef struct {
  float fStartAngle;   // dial angle of grid step 0
  float fTotalAngle;   // dial angle the whole grid covers
  U32 u32TotalGrid;    // grid steps over fTotalAngle
  U32 u32MinorGrid;    // every this-many-th step is a major one
  U32 u32LastGridNum, u32FirstGridNum;  // the steps drawn
  S32 s32RotationDirection;
} GAUGEPROPERTYMARK;
typedef struct {
  U32 u32FontSize;
  BOOLEAN bRotation;  // labels turned with the dial
} GAUGEPROPERTYTEXT;
typedef struct {
  POINT CirclePoint;  // the dial centre, layout coordinates
  U32 u32TextRadius, u32TickRadius, u32PointerRadius;
} GAUGEPROPERTYRADIUS;
typedef struct {
  const IMAGE32* Image32Pointer;
  const IMAGE32* Image32Major;
  const IMAGE32* Image32Minor;
  const IMAGE* Image24Pointer;
} GAUGEPROPERTYPOINTER;
typedef struct {
  S32 s32MaxScaleValue, s32MaxTrueValue;  // the scale values label the grid,
  S32 s32MinScaleValue, s32MinTrueValue;  // the true values bound needle and fill
} GAUGEPROPERTYRANGE;
typedef struct {
  S32 s32MajorTickRadius, s32MinorTickRadius;
  float fFillStartAngle;  // above 0: where the filled arc starts (else fStartAngle)
} GAUGEADDITIONINFO;
typedef struct _tag_GaugeProperty {
  GAUGEPROPERTYMARK mark;
  GAUGEPROPERTYTEXT text;
  GAUGEPROPERTYRADIUS radius;
  GAUGEPROPERTYPOINTER pointer;
  GAUGEPROPERTYRANGE range;
  GAUGEADDITIONINFO moreinfo;
} GAUGEPROPERTY;

class CDigitalWnd : public CWnd {
 public:
  CDigitalWnd() = default;
  ~CDigitalWnd() override;

  // Nothing when both tables are null; else keeps them, makes the shared off-screen picture and
  // clears every window's fitted sizes.
  void Initiaze(tGAUGE_TEXT* pGaugeText, U32 u32Count, t_TEXT* pText, U32 u32TextCount);
  BOOLEAN CreateFlag(void) const { return m_bCreated; }

  // An index not below the count, or a missing table, draws nothing.
  void DrawText(BITMAP* pBmp, const char* pText, U32 index);
  // At the title size; a centred title longer than 5 characters shrinks to at most 77 pixels.
  void DrawTitle(BITMAP* pBmp, const char* pText, U32 index);
  // At the size given; moved down by size / 7 + 1 in a wide-character language.
  void DrawTitle(BITMAP* pBmp, const char* pText, U32 index, U32 u32Size);
  void DrawUnit(BITMAP* pBmp, const char* pText, U32 index);
  void DrawUnit(BITMAP* pBmp, const char* pText, U32 index, U32 u32Size);
  // Title and unit fitted into one line (the title shrinks); cached.
  void CalcFontSize(U32 index, const char* pTitle, const char* pUnit, U32* pu32TitleSize, U32* pu32UnitSize);
  // The value size fitted (lowered by 2 at a time, never below 1), again whenever the length of
  // the value text changes; a window with a centred title is never fitted.
  void CalcFontSize(U32 index, const char* pValue);

  // A converted value of the data table formatted by its type and data id and drawn; a value the
  // store does not have, NaN or infinite shows the dashes.
  void DrawValue(BITMAP* pBmp, const DB_DATA_TYPE* pData, DATA_TYPE eType, U32 index, DATA_ID dataId);
  // A value text with fixed-width digits at the fitted size (the size given is not used).
  void DrawValue(BITMAP* pBmp, const char* pText, U32 u32Size, U32 index);
  void DrawValue(BITMAP* pBmp, U32 u32Value, U32 index);
  void DrawValue(BITMAP* pBmp, float fValue, U32 index);
  // With characters, the text is drawn with the ordinary text routine at the fitted size.
  void DrawValue(BITMAP* pBmp, const char* pText, U32 u32Size, U32 index, BOOLEAN bHasChar);
  // The text at the value size, unfitted.
  void DrawValue(BITMAP* pBmp, const char* pText, U32 index);
  // Longitude at the value position, latitude (size + 10) pixels above.
  void DrawPositionValue(BITMAP* pBmp, const char* pLat, const char* pLon, U32 u32Size, U32 index);
  void DrawDashForInvalidData(BITMAP* pBmp, U32 index);
  // Spacer pictures left of the unit (either may be null), the unit moved up by extra y.
  void DrawUnitSpacer(BITMAP* pBmp, const IMAGE32* pImage32, const IMAGE* pImage, const char* pUnit, U32 index,
                      U32 u32UnitSize, S32 s32ExtraY);
  // Every window's title, unit and value fitted again.
  void RecalcTUVFontSizeEnable(void);
  // Up to 384,000 pixels of the shared off-screen picture into the same place of the destination.
  void CopyBitmap(BITMAP* pDest, S32 s32Width, S32 s32Height);

  // Tests only: 1 AM, 2 PM, 0 none drawn yet.
  static U8 u8AmPmState(void);
  static BITMAP* pScreenBitmap;

 private:
  tGAUGE_TEXT* pWindow(U32 index) const { return m_pGaugeTextArray && index < m_u32TotalCount ? &m_pGaugeTextArray[index] : nullptr; }
  void vDrawPosition(BITMAP* pBmp, U32 index);
  void vDrawDate(BITMAP* pBmp, U32 u32Seconds, U32 index);
  void vDrawTime(BITMAP* pBmp, U32 u32Seconds, U32 index, DATA_ID dataId);

  BOOLEAN m_bCreated = FALSE;
  U32 m_u32TotalCount = 0;
  U32 m_u32TotalTextCount = 0;
  tGAUGE_TEXT* m_pGaugeTextArray = nullptr;
  t_TEXT* m_pTextArray = nullptr;
};

class CDigitalGauge : public CWnd {
 public:
  CDigitalGauge() = default;
  ~CDigitalGauge() override { m_pGaugeProgertyArray = nullptr; }

  void Initialize(GAUGEPROPERTY* pTable, U32 u32Count);
  BOOLEAN CreateFlag(void) const { return m_bCreated; }

  // An index not below the count, or a missing table, draws nothing.
  void DrawMark(BITMAP* pBmp, U32 index);
  void DrawText(BITMAP* pBmp, U32 index);
  // The dial's needle at the value, then its marks and labels over it.
  void DrawFloatPointer(BITMAP* pBmp, U32 index, float fValue);
  // The needle given, turned about (width / 2, -radius) or (width / 2, 0).
  void DrawOnlyFloatPointer(BITMAP* pBmp, const IMAGE32* pNeedle, S32 s32Radius, U32 index, float fValue);
  void DrawOnlyFloatPointer(BITMAP* pBmp, const IMAGE32* pNeedle, U32 index, float fValue);
  // The card (marks and labels) turned under a needle fixed in the background.
  void DrawFixedPointer(BITMAP* pBmp, U32 index, float fValue);
  // The disc picture's sector from the fill start to the value.
  void DrawDynamicFill(BITMAP* pBmp, const IMAGE32* pFill, U32 index, float fValue);
  // The dial's scale and true ranges from the data table (0 where it has none).
  void SetSourceFromCSV(DATA_ID dataId, U32 index);

 private:
  GAUGEPROPERTY* pDial(U32 index) const { return m_pGaugeProgertyArray && index < m_u32TotalCount ? &m_pGaugeProgertyArray[index] : nullptr; }
  void vNeedle(BITMAP* pBmp, const IMAGE32* pNeedle, S32 s32CentreY, const GAUGEPROPERTY* p, float fValue);

  BOOLEAN m_bCreated = FALSE;
  U32 m_u32TotalCount = 0;
  GAUGEPROPERTY* m_pGaugeProgertyArray = nullptr;
};

// The drawing routines the two classes call, replaceable by tests that record the calls.
typedef struct {
  void (*pfnText)(BITMAP*, const char* pText, const POINT* pAnchor, COLOR color, U32 u32Size);
  void (*pfnNumber)(BITMAP*, const char* pText, const POINT* pAnchor, COLOR color, U32 u32Size);
  void (*pfnRotatedText)(BITMAP*, const char* pText, const POINT* pAnchor, const POINT* pCentre, double dRadians,
                         COLOR color, U32 u32Size);
  void (*pfnRotated)(BITMAP*, const IMAGE32* pImage, const POINT* pAnchor, const POINT* pCentre, double dRadians);
  void (*pfnSector)(BITMAP*, const IMAGE32* pImage, const POINT* pLowerLeft, U32 u32Radius, float fStart, float fEnd,
                    const POINT* pCentre, S32 s32Direction);
  void (*pfnPart32)(BITMAP*, const IMAGE32* pImage, const POINT* pLowerLeft, float fWidth, float fHeight);
  void (*pfnPart16)(BITMAP*, const IMAGE* pImage, const POINT* pLowerLeft, float fWidth, float fHeight);
  void (*pfnPut32)(BITMAP*, const IMAGE32* pImage, const POINT* pLowerLeft);
} N2K_DRAW_CALLS;
// The pages' own pictures (bars, lamps) through the same routines.
void N2K_DIGITAL_vPutPart32(BITMAP* pBmp, const IMAGE32* pImage, const POINT* pLowerLeft, float fWidth, float fHeight);
void N2K_DIGITAL_vPut32(BITMAP* pBmp, const IMAGE32* pImage, const POINT* pLowerLeft);
// Tests only: null puts the graphics routines back.
void N2K_DIGITAL_vSetDrawCallsForTest(const N2K_DRAW_CALLS* pCalls);
