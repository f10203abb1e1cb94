// The vector options of a chart file (block 0x306): the colour index of its background, the
// sounding radius, the query icons' theme name and the text styles of soundings and of text
// without a style of its own. Built once by the presentation, never changed.
#pragma once

#include <QSharedPointer>
#include <QString>

#include "TavBlock.h"
#include "TavDictionaryInterface.h"
#include "TavVectorOptionsStruct.h"

namespace TavLib {

class TavVectorOptions {
 public:
  // TavException "Not a vector options block" for another block type, "Error reading Vector
  // Options Block Header." or "Error reading Vector Options." for a payload cut short.
  explicit TavVectorOptions(const TavBlockPtr& block);

  Int32 BackgroundColorIndex() const { return m_vectorOptions.BackgroundColorIndex; }
  Int32 SoundingRadius() const { return m_vectorOptions.SoundingRadius; }
  UInt32 QueryThemeNameIndex() const { return m_vectorOptions.QueryThemeName; }
  Int32 SoundingTextIndex() const { return m_vectorOptions.SoundingTextIndex; }
  Int32 DefaultTextIndex() const { return m_vectorOptions.DefaultTextIndex; }
  // Index 0 counts as none.
  bool hasDefaultTextIndex() const { return m_vectorOptions.DefaultTextIndex > 0; }
  QString QueryThemeName(const TavDictionaryPtr& dictionary) const;

  TavVectorOptionsStruct m_vectorOptions;
};

using TavVectorOptionsPtr = QSharedPointer<TavVectorOptions>;

}  // namespace TavLib
