// A dictionary read in place from its block's payload: header, offset table, entry area. An
// entry is read when first asked for and kept in one of two caches (texts, raw entries) of
// 524288 cost units each. Every lookup is bounded by the payload: an index at or past Count,
// an offset pair running backwards or an entry reaching past the payload gives an empty value
// and a log line, never a read or an allocation beyond it. Safe to call from any thread.
#pragma once

#include <QCache>
#include <QIODevice>
#include <QMutex>

#include "DictionaryHeaderStruct.h"
#include "TavDictionaryInterface.h"

namespace TavLib {

class TavDictionaryReader : public TavDictionaryInterface {
 public:
  static constexpr int CacheCapacity = 524288;

  // Reads the header at offset of the open device (at its position for a negative offset);
  // payloadSize bounds every later read (negative: up to the device's end). Throws TavException
  // "File access error" for a null or closed device, "Error reading Dictionary." for a header
  // that cannot be read or an offset table larger than the payload.
  TavDictionaryReader(QSharedPointer<QIODevice> device, Int64 offset, Int64 payloadSize = -1);
  ~TavDictionaryReader() override;

  QString Lookup(Int32 index) override;
  Int32 Count() override { return m_header.Count; }
  DictionaryLanguage Language() override { return DictionaryLanguage(m_header.Language); }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32 index) override;
  QByteArray GetBytes(UInt32 index) override { return GetBytes(Int32(index)); }

 private:
  bool entryRange(Int32 index, Int64& start, Int64& length);

  QSharedPointer<QIODevice> m_devicePtr;
  Int64 m_indexOffset = 0;
  Int64 m_textOffset = 0;
  Int64 m_end = 0;  // device position just past the payload
  DictionaryHeaderStruct m_header;
  QMutex m_dictionaryMutex;
  QCache<int, QString> m_stringCache;
  QCache<int, QByteArray> m_bytesCache;
};

}  // namespace TavLib
