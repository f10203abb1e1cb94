// Reading a line-patterns block.
#include "TavDashLinePatternDefinition.h"

#include <QBuffer>

#include <QDebug>

#include "TavException.h"
#include "TavLogging.h"

namespace TavLib {

namespace {

// Reads dash patterns one after another from a block and later applies them to pens by index. The
// constructor walks the buffer by offset: ParseSinglePatternDefinition reads the definition at
// that offset and reports its length, which leads to the next one. Each parse also overwrites the
// type, flags and reserved fields, so after construction they describe the last definition read.
const char* const DASH_HEADER_ERROR = "Error reading Line Pattern Header.";

// Being noreturn, it lets operator[] and at end without a return statement. The line is a
// parameter so that the log names the caller's line.
[[noreturn]] void NotImplemented(const char* operation, int line)
{
  qCCritical(TavLib::tavLog) << operation << "Not Implemented." << __FILE__ << line;
  throw TavNotImplementedException("Not implemented yet!");
}

}  // namespace

TavDashLinePatternDefinition::TavDashLinePatternDefinition(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_LinePatterns) throw TavException("Not a line definition block");
  const TavQBufferPtr buffer = block->Buffer();
  const Int64 size = buffer->size();
  for (Int64 s = 0; s < size;) {
    Int64 processed = 0;
    TavLinePatternDashPtr dash = ParseSinglePatternDefinition(block, buffer, s, processed);
    if (!dash.isNull()) m_linePatterns.push_back(dash);
    s += processed;
  }
}

TavLinePatternDashPtr TavDashLinePatternDefinition::ParseSinglePatternDefinition(const TavBlockPtr& block,
                                                                                 const TavQBufferPtr& buffer,
                                                                                 Int64 startOffset,
                                                                                 Int64& processedBytes)
{
  if (block.isNull() || block->blockId() != TavBlockId_LinePatterns) throw TavException("Not a line definition block");
  // Seeking to an absolute offset makes each definition independent of where the previous
  // pattern's reader left the buffer.
  if (!buffer->seek(startOffset)) throw TavException(DASH_HEADER_ERROR);
  const TavLinePatternDefinitionHeaderStruct header(buffer, TavLinePatternDefinitionHeaderStruct::StoredSize);
  m_patternType = header.Type;
  m_Flags = header.Flags;
  m_reserved = header.reserved;
  if (header.Type != TavLinePatternType_Dash) throw TavException("Unknown pattern.");
  // Widened before adding, so two large 32-bit sizes cannot overflow. With a header of 12 and a
  // pattern of 20 bytes at offset 0, the pattern data starts at 12 and the next definition at 32.
  processedBytes = Int64(header.HeaderSize) + Int64(header.PatternSize);
  // A definition of no bytes would be read again and again.
  if (processedBytes <= 0) throw TavException(DASH_HEADER_ERROR);
  return TavLinePatternDashPtr(new TavLinePatternDash(header, buffer, startOffset + header.HeaderSize));
}

void TavDashLinePatternDefinition::SetPatternToPen(int index, QPenPtr pen)
{
  // An index outside the list is ignored and leaves the pen as it was.
  if (index < 0 || index >= Count()) return;
  m_linePatterns[size_t(index)]->SetPatternToPen(pen);
}

TavLinePatternDashPtr TavDashLinePatternDefinition::operator[](int) const { NotImplemented("operator[]", __LINE__); }

TavLinePatternDashPtr TavDashLinePatternDefinition::at(int) const { NotImplemented("at", __LINE__); }

}  // namespace TavLib
