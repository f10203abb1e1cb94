// A thread's own object, made on the thread's first ask. A thread_local object of the program
// lies in every thread's static block, which each of the unit's threads clears and so makes
// resident when it starts; kept behind a pointer, only the threads that ask pay for it.
#pragma once

#include <memory>

namespace TavLib {

// One object for each type T and thread; T is usually a struct local to the asking function.
template <typename T>
T& TavThreadOwn()
{
  thread_local std::unique_ptr<T> own;
  if (!own) own = std::make_unique<T>();
  return *own;
}

}  // namespace TavLib
