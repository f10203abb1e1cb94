// The sized read every chart record follows: a record of stored size N replaces the first N
// bytes of its structure's S-byte image (fields it does not reach keep their values, one it
// ends inside has only its first bytes replaced); a longer record has its excess skipped.
// A record type R gives its image size (R::StoredSize) and encodes and decodes its fields
// little-endian (R::Encode, R::Decode), so the board and the PC read the same bytes alike.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "TavException.h"
#include "TavTypes.h"
#include "l_bytes.h"

namespace TavLib {

template <class R, class Size>
bool ReadStruct(R& record, const Size& size, QIODevice* device)
{
  static_assert(std::is_integral_v<Size>);
  if (device == nullptr || !device->isOpen()) return false;
  constexpr int S = R::StoredSize;
  // Narrow sizes compare unsigned (a negative Int32 counts as very large); Int64 signed.
  using Compared = std::conditional_t<sizeof(Size) == 8, Int64, std::make_unsigned_t<Size>>;
  const Compared n = Compared(size);
  byte image[S];
  record.Encode(image);
  const qint64 wanted = n <= Compared(S) ? qint64(n) : S;
  if (wanted < 0) return false;  // a negative Int64 size reads nothing
  const qint64 got = wanted > 0 ? device->read(reinterpret_cast<char*>(image), wanted) : 0;
  if (got > 0) record.Decode(image);  // a failed read still leaves the bytes that came
  if (got != wanted) return false;
  if (n > Compared(S)) {
    const qint64 excess = sizeof(Size) == 4 ? qint64(UInt32(n - Compared(S))) : qint64(n - Compared(S));
    try {
      device->seek(device->pos() + excess);  // not checked: the record has been read
    } catch (const TavCryptoException&) {
      // a decrypting stream refuses its own end as a position; the record is read all the same
    }
  }
  return true;
}

template <class R, class Size>
bool ReadStruct(R& record, const Size& size, const QSharedPointer<QIODevice>& device)
{
  return ReadStruct(record, size, device.data());
}

// The sized read from bytes in memory, as ReadStruct reads them from a buffer of `size` bytes
// standing at `at`: `at` moves past the bytes read, and past a longer record's excess when the
// bytes hold it (a buffer refuses a position past its end and stays where it is).
template <class R>
bool DecodeStruct(R& record, qint64 n, const byte* bytes, qint64 size, qint64& at)
{
  constexpr int S = R::StoredSize;
  if (n < 0) return false;
  byte image[S];
  const qint64 wanted = std::min<qint64>(n, S);
  const qint64 got = std::clamp<qint64>(size - at, 0, wanted);
  if (got < S) record.Encode(image);  // the fields the bytes do not reach keep their values
  if (got > 0) std::memcpy(image, bytes + at, size_t(got));
  at += got;
  if (got > 0) record.Decode(image);
  if (got != wanted) return false;
  if (n > S && n - S <= size - at) at += n - S;
  return true;
}

// The fixed read of a record without a size field: exactly R::StoredSize bytes.
template <class R>
bool ReadFixed(R& record, QIODevice* device)
{
  if (device == nullptr || !device->isOpen()) return false;
  byte image[R::StoredSize];
  if (device->read(reinterpret_cast<char*>(image), R::StoredSize) != R::StoredSize) return false;
  record.Decode(image);
  return true;
}

// The peeked-size read of a record whose first field, of type Size, is its own stored size:
// the size is read, the position restored, then the sized read runs with it.
template <class R, class Size>
bool ReadPeekedSize(R& record, QIODevice* device)
{
  if (device == nullptr || !device->isOpen()) return false;
  const qint64 at = device->pos();
  byte bytes[sizeof(Size)];
  if (device->read(reinterpret_cast<char*>(bytes), sizeof(Size)) != qint64(sizeof(Size))) return false;
  device->seek(at);
  unsigned long long v = 0;
  for (size_t i = 0; i < sizeof(Size); ++i) v |= (unsigned long long)bytes[i] << (8 * i);
  return ReadStruct(record, Size(v), device);
}

// The leading-size read of a record whose first field is a UInt16 counting the whole record:
// N bytes replace the record's image (a record without Encode is zeroed first, R::Zero()); a
// longer record reads R::StoredSize bytes and, with `skip`, moves past the rest, the outcome of
// that move being the outcome of the read. A decrypting stream is not asked whether it is open.
template <class R>
bool ReadLeadingSize(R& record, QIODevice* device, bool skip, bool askOpen = true)
{
  constexpr int S = R::StoredSize;
  byte image[S] = {};
  if constexpr (requires { record.Encode(image); })
    record.Encode(image);
  else
    record = R::Zero();
  if (device == nullptr || (askOpen && !device->isOpen())) return false;
  if (device->read(reinterpret_cast<char*>(image), 2) != 2) return false;
  const int n = L_BYTES_u16GetLE(image);
  if (n < 2) return false;
  const int rest = (n <= S ? n : S) - 2;
  const qint64 got = rest > 0 ? device->read(reinterpret_cast<char*>(image) + 2, rest) : 0;
  record.Decode(image);
  if (got != rest) return false;
  if (n <= S || !skip) return true;
  try {
    return device->seek(device->pos() + (n - S));
  } catch (const TavCryptoException&) {
    return false;  // a decrypting stream refuses a position at or past its end
  }
}

}  // namespace TavLib
