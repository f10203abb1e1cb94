// The text styles of one theme of a chart's presentation, from its text-definitions block:
// per definition the font (a built-in size or an explicit one, weight and style), the text
// pen and the outline pen.
#pragma once

#include <QFont>
#include <QSharedPointer>

#include <vector>

#include "TavBlock.h"
#include "TavColorTable.h"
#include "TavQtPointers.h"
#include "TavTextDefinitionBlockHeaderStruct.h"

namespace TavLib {

using QFontPtr = QSharedPointer<QFont>;

enum TavTextStyle : byte {
  TavTextStyle_Light = 0,
  TavTextStyle_Normal = 1,
  TavTextStyle_DemiBold = 2,
  TavTextStyle_Bold = 3,
  TavTextStyle_Black = 4,
  TavTextStyle_WeightMask = 7,
  TavTextStyle_Italic = 0x10,
  TavTextStyle_Underline = 0x20,
  TavTextStyle_Overline = 0x40,
  TavTextStyle_Dovra = 0x80,
};

enum TavTextJustificationType : byte {
  TavTextJustificationType_Left = 0,
  TavTextJustificationType_Centered = 1,
  TavTextJustificationType_Right = 2,
};

enum TavTextVerticalJustificationType : byte {
  TavTextVerticalJustificationType_Bottom = 0,
  TavTextVerticalJustificationType_Centered = 1,
  TavTextVerticalJustificationType_Top = 2,
};

using TavTextLayoutType = byte;

class TavTextDefinitionTable {
 public:
  // Pixels per typographic point of one pixel per metre.
  static constexpr double PointsPerMeter = 0.00035277758727788065;
  static constexpr int FontCount = 30;

  // TavException "Not a text definitions table block" for another block id; "Error reading
  // Text Definition Block Header." for a short header, a HeaderSize below 4 or a
  // TextDefinitionSize of 0 or less; "Error reading Text Definition." for a short record.
  explicit TavTextDefinitionTable(const TavBlockPtr& block);

  // Null outside 0 .. Count - 1. A built-in font index outside the table uses entry 0;
  // TavException "Bad font style: %1" for the weight codes 5 to 7 of an explicit style.
  QFontPtr GetFont(Int32 index, int displayPixelsPerMeter) const;
  // Null outside the table; a colour index outside the colour table gives a transparent pen.
  QPenPtr GetPen(Int32 index, const TavColorTablePtr& colors) const;
  // Null outside the table or without an outline.
  QPenPtr GetOutlinePen(Int32 index, const TavColorTablePtr& colors) const;

  Int32 HeaderSize() const { return m_header.HeaderSize; }
  UInt32 NameIndex() const { return m_header.ThemeNameIndex; }
  UInt32 GetNameIndex() const { return m_header.ThemeNameIndex; }
  Int32 TextDefinitionSize() const { return m_header.TextDefinitionSize; }
  Int32 Count() const { return Int32(m_definitions.size()); }
  // TavException "Index is out of bounds." outside 0 .. Count - 1.
  TavTextDefinitionStruct TextDefinition(Int32 index) const;
  // The theme name index of a text-definitions block without building the table (the Int32
  // at offset 4); -1 under 8 bytes.
  static Int32 GetNameIndex(const TavBlockPtr& block);
  // Pixels per typographic point of the default image resolution.
  static double getDotsPerInch();

 private:
  TavTextDefinitionBlockHeaderStruct m_header;
  std::vector<TavTextDefinitionStruct> m_definitions;
  Int32 m_definitionsCount = 0;
};

using TavTextDefinitionTablePtr = QSharedPointer<TavTextDefinitionTable>;

}  // namespace TavLib
