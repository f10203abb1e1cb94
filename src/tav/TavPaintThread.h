// Drawing on a thread of Qt's global thread pool, where the raster engine fills in line.
#pragma once

#include <functional>

namespace TavLib {

// Runs `paint` on a thread of Qt's global thread pool and waits for it; on the calling thread
// when that is a pool thread already. Qt's raster engine hands the span fills of every polygon
// taller than about a hundred rows to that pool and waits for them, unless it paints on one of
// the pool's own threads: on one core that is two thread switches a polygon and no gain.
// Blocks the caller until `paint` has returned, behind any work queued on that pool before it
// (long jobs belong on a pool of their own); an exception of `paint` reaches the caller.
// `paint` must not wait for the calling thread.
void PaintOnPoolThread(const std::function<void()>& paint);

}  // namespace TavLib
