// The presentation chain's blocks as far as the engine reads them.
#include "TavPresentation.h"

#include <stdexcept>

#include <QBuffer>
#include <QDebug>

#include "TavBlock.h"
#include "TavDictionaryReader.h"
#include "TavException.h"

namespace TavLib {

bool TavPresentation::CheckBlockId(TavBlockId id)
{
  const int i = int(id);
  return (i >= 768 && i <= 781 && i != 770 && i != 775) || (i >= 784 && i <= 792) || i == 800;
}

bool TavPresentation::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                                   QSharedPointer<TavLib::TavFileSource>)
{
  if (!block.isNull() && block->blockId() == TavBlockId_ContourIntervals) {
    readContourIntervals(block, offset);
    return true;
  }
  if (block.isNull() || block->blockId() != TavBlockId_EncAttributeAcronyms) return true;
  try {
    const TavQBufferPtr buffer = block->Buffer();
    m_encAttributeAcronymDictionary.reset(new TavDictionaryReader(buffer, 0, buffer->size()));
  } catch (const TavException& e) {
    qWarning() << "tav: the ENC attribute acronyms at" << offset << "are unreadable:" << e.what();
  }
  return true;
}

// A damaged block leaves the chart without contour intervals (every contour drawn).
void TavPresentation::readContourIntervals(const TavBlockPtr& block, Int64 offset)
{
  try {
    m_contourIntervals.reset(new TavContourIntervalSetCollection(block));
  } catch (const TavException& e) {
    qWarning() << "tav: the contour intervals at" << offset << "are unreadable:" << e.what();
  } catch (const std::out_of_range& e) {
    qWarning() << "tav: the contour intervals at" << offset << "are unreadable:" << e.what();
  }
}

// No theme blocks are read yet; a switch that returns normally answers true.
bool TavPresentation::SelectTheme(const QString&, TavFileSourcePtr) { return true; }

QSet<QUuid> TavPresentation::GetAllIconTableUuids(TavFileSourcePtr) { return {}; }

QUuid TavPresentation::GetQueryIconTableUuid(TavFileSourcePtr) { return {}; }

}  // namespace TavLib
