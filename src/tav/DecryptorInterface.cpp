// Reads shared by both decrypting streams.
#include "DecryptorInterface.h"

#include <climits>

#include "TavException.h"

namespace TavLib {

namespace {

int CountOf(qint64 count) { return int(std::min<qint64>(count, INT_MAX)); }

}  // namespace

QByteArray DecryptorInterface::read(qint64 count)
{
  // A count past the end is refused by Read with the stream's own message before anything is
  // allocated for it.
  if (count > length() - pos()) {
    char none;
    Read(&none, 0, CountOf(count));
  }
  QByteArray bytes(count, Qt::Uninitialized);
  if (Read(bytes.data(), 0, int(count)) != count) throw TavCryptoException("Error reading data");
  return bytes;
}

qint64 DecryptorInterface::read(char* buffer, qint64 count) { return Read(buffer, 0, CountOf(count)); }

qint64 DecryptorInterface::readData(char* data, qint64 maxSize) { return read(data, maxSize); }

}  // namespace TavLib
