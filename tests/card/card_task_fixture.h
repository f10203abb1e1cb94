// Cards as the card task announces them, for the card module's tests: the slot's flags and
// 'CSD0' / 'CSD1', and a card directory of the host put in a slot as korvel-hostctl puts it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "card_fixture.h"
#include "dd_sd.h"
#include "u_mmc.h"

namespace card_test {

// The slot's card present (write-enabled unless its switch is on) or gone.
inline void Announce(int slot, bool bIn)
{
  const U8 f = bIn ? (U8)(CARD_PRESENT_BIT | (DD_SD_bIsHardwareWriteEnabled((U8)slot) ? CARD_WRITE_ENABLED : CARD_HARDWARE_WP))
                   : (U8)(CARD_HARDWARE_WP | CARD_VAVUDIZIZ_WP);
  U_MMC_vSetCardFlags(slot, f);
  SetCardPresent((U8)slot, bIn ? TRUE : FALSE);
}

// The host entries of a card in the slot (its files in ROOT/dev/mmcblkNp1), the device node
// last; the card is not mounted yet. bProtected: its write-protect switch is on.
inline void PutCard(int slot, bool bProtected = false)
{
  namespace fs = std::filesystem;
  const std::string root = HP_Root();
  const std::string host = slot == 0 ? "mmc0" : "mmc2", block = slot == 0 ? "mmcblk0" : "mmcblk2";
  DD_SD_vUmount((U8)slot);
  fs::remove_all(root + "/dev/" + block + "p1");
  fs::create_directories(root + "/sys/class/mmc_host/" + host + "/" + host + ":0001/block/" + block);
  fs::create_directories(root + "/dev/" + block + "p1");
  if (bProtected) WriteBytes("/dev/" + block + "p1/.write-protect", {});
  WriteBytes("/sys/class/mmc_host/" + host + "/" + host + ":0001/cid", {'0', '1', '\n'});
  WriteBytes("/sys/class/mmc_host/" + host + "/" + host + ":0001/type", {'S', 'D', '\n'});
  WriteBytes("/dev/" + block, {});
}

// Takes the card out: the host entries go, the node first.
inline void TakeCard(int slot)
{
  namespace fs = std::filesystem;
  const std::string root = HP_Root();
  const std::string host = slot == 0 ? "mmc0" : "mmc2", block = slot == 0 ? "mmcblk0" : "mmcblk2";
  fs::remove(root + "/dev/" + block);
  fs::remove_all(root + "/sys/class/mmc_host/" + host + "/" + host + ":0001");
}

// The files of the card in the slot, as a host path.
inline std::string CardFiles(int slot) { return std::string(HP_Root()) + (slot == 0 ? "/dev/mmcblk0p1" : "/dev/mmcblk2p1"); }

// A host file's bytes as text, empty when it is not there.
inline std::string FileText(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The host's command journal (ROOT/tmp/host-commands.log).
inline std::string Journal() { return FileText(std::string(HP_Root()) + "/tmp/host-commands.log"); }

}  // namespace card_test
