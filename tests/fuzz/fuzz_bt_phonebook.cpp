// libFuzzer target of the phone book's contact files as the phone-book client leaves them from
// the phone's channel: the bytes before the first 0xFF as contact_names.txt, those after it as
// contact_numbers.txt, imported, then looked up as a caller's number and as a "+CLIP" line would
// be. Nothing may read or write out of bounds, leak or hang, whatever the phone's contacts hold.
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dd_bluetooth_int.h"
#include "fuzz_support.h"

static void s_writeContacts(const std::string& path, const uint8_t* bytes, size_t n)
{
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (n > 0 && write(fd, bytes, n) != (ssize_t)n) {
  }
  close(fd);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static std::string sbin;
  static bool ready = (fuzz_support::InitServices(), sbin = fuzz_support::MakeRoot("bt-phonebook") + "/usr/korvel/sbin",
                       mkdir(sbin.c_str(), 0755), true);
  (void)ready;
  const uint8_t* cut = (const uint8_t*)memchr(data, 0xFF, size);
  const size_t names = cut ? (size_t)(cut - data) : size;
  s_writeContacts(sbin + "/contact_names.txt", data, names);
  s_writeContacts(sbin + "/contact_numbers.txt", cut ? cut + 1 : data, cut ? size - names - 1 : 0);
  DD_BT_bImportPhoneBook();
  // the numbers file's digits as a caller's number (its first 40, and their first seven)
  std::string digits;
  for (size_t i = names; i < size && digits.size() < 40; ++i)
    if (data[i] >= '0' && data[i] <= '9') digits += (char)data[i];
  char name[100];
  DD_BT_bPhoneBookName(digits.c_str(), name, sizeof name);
  DD_BT_bPhoneBookName(digits.substr(0, 7).c_str(), name, sizeof name);
  const std::string clip = "+CLIP: \"" + digits + "\",129";
  DD_Bluetooth_handle_clip(clip.c_str(), (int)clip.size());
  return 0;
}
