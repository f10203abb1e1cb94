// The 50 kinds of NMEA 2000 value the gauge pages show, and how each is shown: label, unit text,
// data type and display unit, dial range and tick marks, and the readout slots of each page that
// may show it; with the conversion of a value from the unit the store keeps it in into the
// user's unit and the matching unit text, following the unit settings. One object, used in the
// view task only.
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "nmea2k_map.h"
#include "u_dataid.h"
#include "u_wstring.h"

typedef struct _tag_DATA_SOURCE_PROPERTY {
  DATA_ID DataId;
  DATA_TYPE DataType;
  const ARRAY_OF_STRING_PTRS* pName;
  const ARRAY_OF_STRING_PTRS* pUnit;  // the default unit text, or none
  S32 s32DefaultMax, s32DefaultMin;   // the dial range
  U32 u32MajorMark, u32MinorMark;     // major ticks of a dial, minor ticks between two majors
  U32 UnitType;                       // the unit the value is shown in
  U32 fRatio;                         // the unit the store keeps it in
  U64 u64Q500TemplateViewMask;        // the readout slots that may show it (bGetViewShift)
} DATA_SOURCE_PROPERTY;

class CNMEA2kDataInfo {
 public:
  explicit CNMEA2kDataInfo(const DATA_SOURCE_PROPERTY* p);
  DATA_ID m_DataId;
  DATA_TYPE m_DataType;
  const ARRAY_OF_STRING_PTRS* m_pName;
  const ARRAY_OF_STRING_PTRS* m_pUnit;
  S32 m_s32DefaultMax, m_s32DefaultMin;
  U32 m_u32MajorMark, m_u32MinorMark;
  U32 m_UnitType;  // the current display unit
  float m_fRatio;  // the storage unit
  U64 m_u64TemplateViewMask;
};

// Bytes a text from the table may take, its end included (a wide text of 31 characters).
enum { N2K_TEXT_BYTES = 64 };

class CNMEA2kData {
 public:
  typedef void (*UNIT_FUNC_V)(CNMEA2kData*, U32 dataId, float* pValue);
  typedef void (*UNIT_FUNC_U)(CNMEA2kData*, U32 dataId, char* pText);

  static CNMEA2kData* pGetInstance(void);
  // Fills the table and the converter and unit-text tables (once).
  void vInitiaze(void);

  // Every accessor answers FALSE for a data id not in the table or a null result.
  // Texts are copied with their end into at most N2K_TEXT_BYTES bytes.
  BOOLEAN bGetName(U32 id, char* pText);
  BOOLEAN bGetUnit(U32 id, char* pText);
  BOOLEAN bGetMax(U32 id, S32* p);
  BOOLEAN bGetMin(U32 id, S32* p);
  BOOLEAN bGetMajorMarkNum(U32 id, U32* p);
  BOOLEAN bGetMinorMarkNum(U32 id, U32* p);
  BOOLEAN bGetDataType(U32 id, U32* p);
  // Converts *pValue in place from the storage unit into the display unit.
  BOOLEAN bGetValue(U32 id, float* pValue);
  // FALSE for INVALID_VALUE; else the raw word as a float, converted.
  BOOLEAN bGetValue(U32 id, const DB_DATA_TYPE& data, float* pValue);
  BOOLEAN bGetValue(U32 id, DB_DATA_TYPE* pData);
  BOOLEAN bGetViewMaskValue(U32 id, U64* p);
  // The slot mask and bit offset of a page in the view masks (156 to 159); FALSE for others.
  BOOLEAN bGetViewMask(U32 view, U32* p);
  BOOLEAN bGetViewShift(U32 view, U32* p);
  // Every item of the data type takes the unit, and its dial range where the gauge range
  // table has a row for the pair.
  void vHandleUnitChanged(U32 dataType, U32 unitType);
  BOOLEAN bEraseData(U32 id);

  // The item's record (tests and the pages), or none.
  const CNMEA2kDataInfo* pInfo(U32 id) const;
  // The unit the last conversion of the data id ended in.
  static U32 eCurrentUnit(U32 id) { return id < NUMBER_OF_DATA_IDS ? m_CurrentUnit[id] : (U32)U_NONE; }

 private:
  CNMEA2kData();
  CNMEA2kDataInfo* pFind(U32 id) const;
  static void vSetCurrentUnit(U32 id, U32 unit);

  CN2kMap<unsigned int, CNMEA2kDataInfo*> m_DataMap;
  CN2kMap<unsigned int, UNIT_FUNC_V, NUMBER_OF_DATA_TYPES> m_pUnitFuncV;
  CN2kMap<unsigned int, UNIT_FUNC_U, NUMBER_OF_DATA_TYPES> m_pUnitFuncU;
  static U32 m_CurrentUnit[NUMBER_OF_DATA_IDS];  // a UNIT_TYPE, or what a unit setting held
  static CNMEA2kData* m_pInstance;

  friend struct N2K_DATA_FUNCS;
};
