// libFuzzer target of the service card's instruction and the card object it names: the input
// is the card's "movinand.inf"; a valid instruction's method (copy, compare or image) runs
// against a small card (a tree, an image, a link out of the card) and the internal store. The
// files outside the card and the store stay as they were.
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "h_database.h"
#include "u_movinand.h"

static std::string s_mvnRoot;
static const char s_mvnSentinel[] = "outside the card";

static void s_mvnWrite(const std::string& path, const std::string& text)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

static std::string s_mvnRead(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The card as a service card holds it, made anew for each input.
static void s_mvnCard(void)
{
  const std::string card = s_mvnRoot + "/mnt/mmc0";
  std::filesystem::remove_all(card);
  s_mvnWrite(card + "/tree/maps/a.dat", std::string(3000, 'a'));
  s_mvnWrite(card + "/tree/maps/sub/b.dat", "b");
  s_mvnWrite(card + "/map.img", std::string(5000, 'm') + "MOVINAND_SIGNATURE_OMNIVEL");
  symlink((s_mvnRoot + "/mnt").c_str(), (card + "/out").c_str());
  symlink((s_mvnRoot + "/mnt/x.img").c_str(), (card + "/link.img").c_str());
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_mvnRoot = fuzz_support::MakeRoot("movinand_paths");
  H_DATABASE_vInit();
  s_mvnWrite(s_mvnRoot + "/mnt/x.img", s_mvnSentinel);
  s_mvnWrite(s_mvnRoot + "/mnt/mmc1/keep", s_mvnSentinel);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 4096) return 0;
  s_mvnCard();
  std::ofstream(s_mvnRoot + "/mnt/mmc0/movinand.inf", std::ios::binary).write((const char*)data, (std::streamsize)size);
  // the marker of the store: the instruction's own signature or another, by the input's last byte
  s_mvnWrite(s_mvnRoot + "/usr/korvel/movinand.sig", size && (data[size - 1] & 1) ? "MOVINAND_SIGNATURE_OMNIVEL" : "OTHER");
  U_MOVINAND_vForgetStateForTest();
  MOVINAND_INF_DATA inf;
  if (U_MOVINAND_bInstructionApplies(0, &inf)) U_MOVINAND_vFreeInf(&inf);
  if (U_MOVINAND_bParseMovinandInf("/mnt/mmc0/movinand.inf", &inf)) {
    const BOOLEAN ok = U_MOVINAND_bRunMethod(0, &inf);
    const char* shown = U_MOVINAND_pcMessage();
    if (strncmp(shown, ok ? "DONE: " : "ERROR: ", ok ? 6 : 7) != 0) __builtin_trap();
    U_MOVINAND_vFreeInf(&inf);
  }
  if (s_mvnRead(s_mvnRoot + "/mnt/x.img") != s_mvnSentinel || s_mvnRead(s_mvnRoot + "/mnt/mmc1/keep") != s_mvnSentinel)
    __builtin_trap();
  std::filesystem::remove_all(s_mvnRoot + "/usr/korvel/maps");
  return 0;
}
