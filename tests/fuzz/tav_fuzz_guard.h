// What every libFuzzer target of the chart engine shares: silence for the engine's log lines,
// and a call whose engine exceptions, the expected answer to bad bytes, are dropped. The debug
// lines stay on, so that their formatting of bad bytes is fuzzed too.
#pragma once

#include <QLoggingCategory>
#include <QtGlobal>

#include "TavException.h"

namespace TavFuzz {

inline void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Called by the target before its first input (not a global's initialiser: in the test build a
// program holds several targets, and this is the choice of those that call it).
inline bool QuietWithDebugLines()
{
  QLoggingCategory::setFilterRules(QStringLiteral("ornax.tav.debug=true"));
  qInstallMessageHandler(Quiet);
  return true;
}

template <class F>
void Guarded(F f)
{
  try {
    f();
  } catch (const TavLib::TavException&) {
  } catch (const TavLib::TavCryptoException&) {
  } catch (const TavLib::TavNotImplementedException&) {
  } catch (const TavLib::TavTideCurrentException&) {
  }
}

}  // namespace TavFuzz
