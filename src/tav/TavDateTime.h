// An instant as milliseconds since 1970-01-01 00:00 UTC. An instant before 2000 means that no
// time is known.
#pragma once

#include "TavTypes.h"

#include <QString>

class QDateTime;

namespace TavLib {

class TavDateTime {
 public:
  TavDateTime() = default;
  explicit TavDateTime(Int64 msecSinceEpoch) : m_msecSinceEpoch(msecSinceEpoch) {}

  Int64 msecSinceEpoch() const { return m_msecSinceEpoch; }
  QDateTime toQDateTime() const;
  // "yyyy-MM-dd hh:mm:ss" in UTC.
  QString toString() const;

  bool operator==(const TavDateTime& other) const { return m_msecSinceEpoch == other.m_msecSinceEpoch; }
  bool operator!=(const TavDateTime& other) const { return m_msecSinceEpoch != other.m_msecSinceEpoch; }
  bool operator<(const TavDateTime& other) const { return m_msecSinceEpoch < other.m_msecSinceEpoch; }
  bool operator>(const TavDateTime& other) const { return m_msecSinceEpoch > other.m_msecSinceEpoch; }
  bool operator<=(const TavDateTime& other) const { return m_msecSinceEpoch <= other.m_msecSinceEpoch; }
  bool operator>=(const TavDateTime& other) const { return m_msecSinceEpoch >= other.m_msecSinceEpoch; }

 private:
  Int64 m_msecSinceEpoch = 0;
};

// The stored form in chart files.
struct TavDateTimeStruct {
  Int64 MSecsSinceEpoch;
  TavDateTime ToTavDateTime() const { return TavDateTime(MSecsSinceEpoch); }
};

}  // namespace TavLib
