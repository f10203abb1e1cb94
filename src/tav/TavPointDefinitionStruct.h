// A point definition of the chart's own drawing: label text, icon, orientation and flags, names.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

// Describes one stored point style as four indexes and a flag word, and answers questions about it
// by testing those values. An index below 0 means that the part is absent, which is also the
// default state. The low four bits of Flags hold one orientation value, while the higher flags are
// independent bits.
enum TavPointFlags : Int32 {
  TavPointFlags_ORIENTATION_SCREEN_UP = 0,
  TavPointFlags_ORIENTATION_NORTH_UP = 1,
  TavPointFlags_ORIENTATION_DIRECTION_UP = 2,
  TavPointFlags_ORIENTATION_CONDITIONAL = 4,
  // Flags of 18 is 16 + 2: under the mask it gives 2, direction up, and the text link is set as
  // well.
  TavPointFlags_ORIENTATION_MASK = 15,
  TavPointFlags_LINK_TEXT = 16,
  TavPointFlags_SNAP_TO = 32,
  TavPointFlags_USE_SVG_ICON = 64,
};

struct TavPointDefinitionStruct {
  static constexpr int StoredSize = 20;

  Int32 TextIndex = -1;
  Int32 IconIndex = -1;
  Int32 Flags = 0;
  Int32 DisplayNameIndex = -1;
  Int32 VectorSymbolNameIndex = -1;

  TavPointDefinitionStruct() = default;
  // The sized read with the block's DefinitionSize; TavException "Error reading Point Definition.".
  TavPointDefinitionStruct(const QSharedPointer<QIODevice>& device, Int32 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int32 size);

  bool LinkTextAndIcon() const { return (Flags & TavPointFlags_LINK_TEXT) != 0; }
  bool HasText() const { return TextIndex >= 0; }
  bool HasIcon() const { return IconIndex >= 0 && !(Flags & TavPointFlags_USE_SVG_ICON); }
  // An SVG icon is marked by the flag together with a negative IconIndex, so this and HasIcon are
  // never both true.
  bool HasSvgIcon() const { return IconIndex < 0 && (Flags & TavPointFlags_USE_SVG_ICON); }
  bool HasDisplayName() const { return DisplayNameIndex >= 0; }
  bool HasVectorSymbolNameIndex() const { return VectorSymbolNameIndex >= 0; }
  bool isOrientationScreenUp() const { return (Flags & TavPointFlags_ORIENTATION_MASK) == 0; }
  bool isOrientationNorthUp() const { return (Flags & TavPointFlags_ORIENTATION_MASK) == 1; }
  bool isOrientationDirectionUp() const { return (Flags & TavPointFlags_ORIENTATION_MASK) == 2; }

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

}  // namespace TavLib
