// libFuzzer target of the chart engine's file layer: any bytes as a one-segment chart. The
// header is checked, every chain walked (a bounded number of steps: the bytes may hold a
// cycle), every block read whole from the file and from the bytes with a test key, and
// encrypted payloads read through both decrypting streams. Exceptions of the engine are the
// expected answer to bad bytes; a crash, a leak or an out-of-bounds access is a fault.
#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <set>

#include "AesCbcDecryptor.h"
#include "AesCtsDecryptor.h"
#include "TavBlock.h"
#include "TavException.h"
#include "TavFileHeaderStruct.h"
#include "TavSegment.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;

namespace {

const int MAX_CHAIN_STEPS = 64;

const TavContentKeyPtr& TestKey()  // the test-chart writer's default key and IV
{
  static const TavContentKeyPtr key(new TavContentKey(QByteArray(32, '\x4b'), QByteArray(16, '\x17')));
  return key;
}

template <class F>
void GuardedBlock(F f)
{
  try {
    f();
  } catch (const TavException&) {
  } catch (const TavCryptoException&) {
  }
}

template <class Stream>
void ReadStream(const TavQFilePtr& file, Int64 payload, Int64 size)
{
  GuardedBlock([&] {
    Stream s(file, payload, TestKey(), size);
    const Int64 n = s.length();
    if (n <= 0) return;
    s.seek(0);
    s.read(n);
    for (Int64 at : {n / 3, n - 1, Int64(17) % n}) {
      s.seek(at);
      char c[20];
      s.Read(c, 0, int(std::min<Int64>(20, n - at)));
    }
  });
}

void Block(const TavQFilePtr& file, const QByteArray& bytes, Int64 offset)
{
  GuardedBlock([&] {
    if (!file->seek(offset)) return;
    TavBlock block(file, TestKey());
    block.Buffer()->readAll();
  });
  GuardedBlock([&] { TavBlock(bytes, offset, TestKey()); });
  GuardedBlock([&] {
    file->seek(offset);
    const TavBlockHeaderStruct h(file);
    if (!h.Encrypted() || h.DataSize() > bytes.size()) return;
    if (h.CipherTextStealing()) ReadStream<AesCtsDecryptor>(file, offset + h.HeaderSize(), h.DataSize());
    else ReadStream<AesCbcDecryptor>(file, offset + h.HeaderSize(), h.DataSize());
  });
}

void Chains(const TavQFilePtr& file, const QByteArray& bytes, const TavFileHeaderStruct& header)
{
  const Int64 heads[] = {header.TileOffset,          header.PresentationOffset,    header.FeatureOffset,
                         header.DictionaryOffset,    header.InfoOffset,            header.DownloadStateOffset,
                         header.EmbeddedFilesOffset, header.ReservedSegmentsOffset, header.TidesAndCurrentsOffset,
                         header.MetadataOffset};
  for (Int64 offset : heads) {
    std::set<Int64> seen;
    for (int step = 0; offset > 0 && step < MAX_CHAIN_STEPS && seen.insert(offset).second; ++step) {
      Int64 next = 0;
      GuardedBlock([&] {
        const TavSegment segment(offset, header.FileSegmentSize);
        if (segment.Index() != 0 || !file->seek(segment.Position())) return;
        next = TavBlockHeaderStruct(file).NextBlockOffset;
        Block(file, bytes, segment.Position());
      });
      offset = next;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = (qInstallMessageHandler(TavFuzz::Quiet), true);
  (void)quiet;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const int fd = memfd_create("chart", 0);
  if (fd < 0 || write(fd, data, size) != ssize_t(size)) abort();
  lseek(fd, 0, SEEK_SET);
  TavQFilePtr file(new QFile);
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) abort();

  TavFileSourceHeaderStruct source;
  if (!source.Read(file)) return 0;
  TavFileHeaderStruct header;
  // The stored header size is outside input: bounded in 64 bits before it becomes a count.
  const Int64 stored = std::clamp<Int64>(source.HeaderSize, 0, std::min<Int64>(bytes.size(), 272));
  header.Decode(reinterpret_cast<const byte*>(bytes.constData()), int(stored));
  header.ApplyBasemapRule();
  if (header.IsAccepted()) Chains(file, bytes, header);
  Block(file, bytes, TavFileHeaderStruct::StoredSize);  // whatever follows the header, accepted or not
  return 0;
}
