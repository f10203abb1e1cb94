// Test support for the tide tests: the times the series are laid out in, and a dictionary of
// station texts read from its bytes.
#pragma once

#include <QBuffer>

#include "TavDictionaryReader.h"
#include "gen_tavchart_tides.h"
#include "tav_chart_fixture.h"

namespace TavTide {

constexpr TavLib::Int64 Min = 60000;
constexpr TavLib::Int64 Hour = 3600000;
constexpr TavLib::Int64 Day = 86400000;
constexpr TavLib::Int64 T0 = 1718409600000;  // 2024-06-15 00:00 UTC

inline TavLib::TavDictionaryPtr TideDictionary(const std::vector<GenTavChart::Bytes>& entries)
{
  GenTavChart::Dictionary d;
  d.entries = entries;
  QSharedPointer<QBuffer> buffer(new QBuffer);
  buffer->setData(TavTest::Q(GenTavChart::DictionaryPayload(d)));
  buffer->open(QIODevice::ReadOnly);
  return TavLib::TavDictionaryPtr(new TavLib::TavDictionaryReader(buffer, 0, buffer->size()));
}

}  // namespace TavTide
