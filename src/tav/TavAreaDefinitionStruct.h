// An area definition of the chart's own drawing: label text, fill colour and display name.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

struct TavAreaDefinitionStruct {
  static constexpr int StoredSize = 12;

  Int32 TextIndex = -1;
  Int32 ColorIndex = -1;
  Int32 DisplayNameIndex = -1;

  TavAreaDefinitionStruct() = default;
  // The sized read with the block's DefinitionSize; TavException "Error reading Area Definition.".
  TavAreaDefinitionStruct(const QSharedPointer<QIODevice>& device, Int32 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int32 size);

  bool HasText() const { return TextIndex >= 0; }
  bool HasDisplayName() const { return DisplayNameIndex >= 0; }

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

}  // namespace TavLib
