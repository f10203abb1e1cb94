// libFuzzer target of the dictionary reader: any bytes as a dictionary payload, read plain
// from a buffer and, taken as ciphertext, through both decrypting streams, with lookups of
// indexes inside and outside the entry count. Exceptions of the engine are the expected
// answer to bad bytes; a crash, a leak, an out-of-bounds access or an allocation beyond the
// payload is a fault.
#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>

#include "AesCbcDecryptor.h"
#include "AesCtsDecryptor.h"
#include "TavDictionaryReader.h"
#include "TavException.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;

namespace {

const TavContentKeyPtr& WriterKey()  // the test-chart writer's default key
{
  static const TavContentKeyPtr key(new TavContentKey(QByteArray(32, '\x4b'), QByteArray(16, '\x17')));
  return key;
}

void Lookups(const QSharedPointer<QIODevice>& device, Int64 offset, Int64 size)
{
  try {
    TavDictionaryReader d(device, offset, size);
    const Int32 count = d.Count();
    for (Int32 i : {0, 1, 2, count - 1, count, count + 1, 0x7FFFFFFF, -1, Int32(0x80000000)}) {
      d.Lookup(i);
      d.GetBytes(i);
      d.GetText(UInt32(i));
    }
    for (Int32 i = 3; i < std::min(count, 40); ++i) d.Lookup(i);
    d.Lookup(0);  // from the cache
  } catch (const TavException&) {
  } catch (const TavCryptoException&) {
  }
}

template <class Stream>
void ThroughStream(const QSharedPointer<QFile>& file, Int64 size)
{
  try {
    QSharedPointer<QIODevice> stream(new Stream(file, 0, WriterKey(), size));
    Lookups(stream, -1, size);
  } catch (const TavException&) {
  } catch (const TavCryptoException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = (qInstallMessageHandler(TavFuzz::Quiet), true);
  (void)quiet;
  QSharedPointer<QBuffer> buffer(new QBuffer);
  buffer->setData(reinterpret_cast<const char*>(data), qsizetype(size));
  buffer->open(QIODevice::ReadOnly);
  Lookups(buffer, 0, Int64(size));

  const int fd = memfd_create("dictionary", 0);
  if (fd < 0 || write(fd, data, size) != ssize_t(size)) abort();
  lseek(fd, 0, SEEK_SET);
  QSharedPointer<QFile> file(new QFile);
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) abort();
  ThroughStream<AesCtsDecryptor>(file, Int64(size));
  ThroughStream<AesCbcDecryptor>(file, Int64(size));
  return 0;
}
