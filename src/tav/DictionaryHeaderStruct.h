// The 32-byte header of a dictionary block: identifier, entry count, text marks and language.
#pragma once

#include <QSharedPointer>

#include "TavTypes.h"

class QFile;
class QIODevice;

namespace TavLib {

enum DictionaryLanguage : UInt16 {
  DictionaryLanguage_Unknown = 0,
  DictionaryLanguage_English = 1,
  DictionaryLanguage_Any = 65535,
};

enum DictionaryFlags : UInt16 {
  DictionaryFlags_None = 0,
  DictionaryFlags_Utf8 = 1,
  DictionaryFlags_Latin1 = 2,
};

constexpr Int32 Dictionary_InvalidIndex = -1;

struct DictionaryHeaderStruct {
  static constexpr int StoredSize = 32;

  Guid Uuid{};
  Int32 Count = 0;
  UInt16 Flags = 0;
  UInt16 Language = 0;
  unsigned long long Reserved = 0;

  DictionaryHeaderStruct() = default;
  explicit DictionaryHeaderStruct(const Guid& uuid) : Uuid(uuid) {}
  // 32 bytes from a chart file; TavException "Error reading dictionary header".
  explicit DictionaryHeaderStruct(const QSharedPointer<QFile>& file);
  // The sized read from a device (callers pass 32); TavException "Error reading Dictionary.".
  DictionaryHeaderStruct(QIODevice* device, Int64 size);

  bool Read(const QSharedPointer<QFile>& file);
  bool isUtf8() const { return (Flags & DictionaryFlags_Utf8) != 0; }
  bool isLatine1() const { return (Flags & DictionaryFlags_Latin1) != 0; }

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

// One entry of a dictionary's index: the byte range of the entry's text.
struct DictionaryIndexStruct {
  static constexpr int StoredSize = 8;

  UInt32 startOffset = 0;
  UInt32 endOffset = 0;

  DictionaryIndexStruct() = default;
  // TavException "Error reading dictionary index".
  explicit DictionaryIndexStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);
  void Decode(const byte* image);
};

}  // namespace TavLib
