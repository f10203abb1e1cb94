// Drawing on a thread of Qt's global thread pool.
#include "TavPaintThread.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <exception>

namespace TavLib {

void PaintOnPoolThread(const std::function<void()>& paint)
{
  QThreadPool* pool = QThreadPool::globalInstance();
  if (pool == nullptr || pool->contains(QThread::currentThread())) {
    paint();
    return;
  }
  std::exception_ptr error;
  QSemaphore done;
  // Queued when the pool is busy: its other work is Qt's own pixel work, which needs no lock of ours.
  pool->start([&paint, &error, &done] {
    try {
      paint();
    } catch (...) {
      error = std::current_exception();
    }
    done.release();
  });
  done.acquire();
  if (error) std::rethrow_exception(error);
}

}  // namespace TavLib
