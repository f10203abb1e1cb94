// A random-access, read-only device over an encrypted payload that decrypts only the 16-byte
// blocks a read needs. Readable with the ordinary QIODevice calls, also inside a QDataStream.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

class DecryptorInterface : public QIODevice {
 public:
  qint64 pos() const override = 0;
  // Positions in 0 .. size - 1; TavCryptoException "Tried to read past end of stream." otherwise.
  bool seek(qint64 offset) override = 0;

  // Copies count cleartext bytes from the position to buffer + offset and advances; returns
  // count or throws. A failed read leaves the position where it was.
  virtual int Read(char* buffer, int offset, int count) = 0;
  // count bytes; TavCryptoException "Error reading data" when fewer come.
  virtual QByteArray read(qint64 count);
  virtual qint64 read(char* buffer, qint64 count);
  virtual Int64 length() = 0;

  ~DecryptorInterface() override = default;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }
  void openUnbuffered() { QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  // Keeps QIODevice's own position with the stream's on a seek (QIODevice::read advances it
  // itself after readData).
  void syncPosition(qint64 position) { QIODevice::seek(position); }
};

using DecryptorPtr = QSharedPointer<DecryptorInterface>;

}  // namespace TavLib
