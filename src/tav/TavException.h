// The chart engine's four exception classes. Each derives from std::exception alone, so a
// handler for one never catches another; the message is copied in, so a text built at run
// time outlives its builder.
#pragma once

#include <exception>
#include <string>

class QString;

namespace TavLib {

#define TAV_DECLARE_EXCEPTION(Name)                         \
  class Name : public std::exception {                      \
   public:                                                  \
    explicit Name(const char* message) : m_message(message) {} \
    explicit Name(const std::string& message) : m_message(message) {} \
    explicit Name(const QString& message);                  \
    const char* what() const noexcept override { return m_message.c_str(); } \
                                                            \
   private:                                                 \
    std::string m_message;                                  \
  };

TAV_DECLARE_EXCEPTION(TavException)
TAV_DECLARE_EXCEPTION(TavCryptoException)
TAV_DECLARE_EXCEPTION(TavNotImplementedException)
TAV_DECLARE_EXCEPTION(TavTideCurrentException)

#undef TAV_DECLARE_EXCEPTION

}  // namespace TavLib
