// The flag word of a feature attribute: its value type (bits 0-3), its usage (bits 8-14) and
// whether it is an attribute of the S-57 data model (bit 15). Each usage names its bits
// together with the value type that goes with it.
#pragma once

#include "TavTypes.h"

namespace TavLib {

enum TavAttributeFlag : UInt16 {
  TavAttributeFlag_None = 0,
  TavAttributeFlag_String = 1,
  TavAttributeFlag_Integer = 2,
  TavAttributeFlag_Int64 = 3,
  TavAttributeFlag_Single = 4,
  TavAttributeFlag_Double = 5,
  TavAttributeFlag_ValueType = 0x000F,
  TavAttributeFlag_UsageMask = 0x7F00,
  TavAttributeFlag_EncAttribute = 0x8000,

  TavAttributeFlag_Color = 0x0102,
  TavAttributeFlag_Point = 0x0202,
  TavAttributeFlag_Line = 0x0302,
  TavAttributeFlag_Area = 0x0402,
  TavAttributeFlag_Text = 0x0502,
  TavAttributeFlag_TavDepth = 0x0602,
  TavAttributeFlag_Depth = 0x0604,
  TavAttributeFlag_TavHeight = 0x0702,
  TavAttributeFlag_Height = 0x0704,
  TavAttributeFlag_Distance = 0x0804,
  TavAttributeFlag_Speed = 0x0904,
  TavAttributeFlag_Direction = 0x0A04,
  TavAttributeFlag_Description = 0x0B01,
  TavAttributeFlag_TextLabel = 0x0C01,
  TavAttributeFlag_Name = 0x0D01,
  TavAttributeFlag_AttachmentName = 0x0E01,
  TavAttributeFlag_TavShallowDepth = 0x0F02,
  TavAttributeFlag_ShallowDepth = 0x0F04,
  TavAttributeFlag_TavDeepDepth = 0x1002,
  TavAttributeFlag_DeepDepth = 0x0204,  // stored with the usage bits of Point, as charts carry it
  TavAttributeFlag_CompilationScale = 0x1102,
  TavAttributeFlag_EncCellName = 0x1201,
  TavAttributeFlag_ObjectIndex = 0x1302,
  TavAttributeFlag_ByteList32 = 0x1502,
  TavAttributeFlag_ByteList64 = 0x1503,
  TavAttributeFlag_NibbleList32 = 0x1602,
  TavAttributeFlag_NibbleList64 = 0x1603,
  TavAttributeFlag_DepthSources = 0x1702,
  TavAttributeFlag_HazardTavDepth = 0x1802,
  TavAttributeFlag_HazardDepth = 0x1804,
};

}  // namespace TavLib
