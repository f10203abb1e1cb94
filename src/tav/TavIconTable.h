// The icon table of a texture map block: the pixel rectangle and anchor offset of every icon
// packed into the block's texture image, and the uuid that names the table among the file's
// texture maps (the block's own, or a new one when the block carries none).
#pragma once

#include <QSharedPointer>
#include <QUuid>

#include <vector>

#include "TavBlock.h"
#include "TavQtPointers.h"
#include "TextureInfoStruct.h"
#include "TextureMapHeaderStruct.h"

namespace TavLib {

class TavIconTable {
 public:
  // TavException "Not a texture map table block" for another block id; "Error reading
  // Texture Map Header." for a payload under 8 bytes, a negative IconCount or icon records
  // that do not fit the payload.
  explicit TavIconTable(const TavBlockPtr& block);

  // The texture image after the icon records, its format found from its bytes; a null image
  // (never a null pointer) when they do not decode. The same exceptions as the constructor.
  static TavQImagePtr GetIconTextureMap(const TavBlockPtr& block);
  // The theme name index of a texture map block without building the table; -1 under 4 bytes.
  static Int32 GetNameIndex(const TavBlockPtr& block);

  UInt32 NameIndex() const { return m_header.ThemeNameIndex; }
  Int32 IconCount() const { return Int32(m_icons.size()); }
  // TavException "Index is out of bounds." outside 0 .. IconCount - 1.
  TextureInfoStruct Icon(Int32 index) const;
  QUuid uuid() const { return m_uuid; }
  bool uuidWasGenerated() const { return m_uuidWasGenerated; }
  void setUuid(const QUuid& uuid) { m_uuid = uuid; }

 private:
  TextureMapHeaderStruct m_header;
  std::vector<TextureInfoStruct> m_icons;
  QUuid m_uuid;
  bool m_uuidWasGenerated = false;
};

using TavIconTablePtr = QSharedPointer<TavIconTable>;

}  // namespace TavLib
