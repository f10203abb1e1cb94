// Test support for the record readers' tests: bytes served by an open read-only buffer.
#pragma once

#include <QBuffer>

#include "TavPointers.h"

inline TavLib::TavQBufferPtr Buffer(const QByteArray& bytes)
{
  TavLib::TavQBufferPtr b(new QBuffer);
  b->setData(bytes);
  b->open(QIODevice::ReadOnly);
  return b;
}
