// ornax-gen-vendorchart: writes vendor chart files. --out FILE writes the sample card's chart
// file; --card DIR writes it as DIR/VAVUDIZIZ/CHARTS/SAMPLE.nv2, the card layout the chart task
// scans, with --twins each broken twin beside it (BRK<name>.nv2), and with --search the search
// card (SEARCH.nv2), and with --harbour the harbour card (HARBOUR.nv2), and with --photos its
// aerial photos (HARBOUR.AP and TOPDOWN/).
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gen_vendorchart.h"
#include "gen_vendorchart_photos.h"
#include "tool_args.h"

static bool s_write(const std::string& path, const vendorchart::Bytes& b)
{
  std::ofstream o(path, std::ios::binary);
  o.write((const char*)b.data(), (std::streamsize)b.size());
  return (bool)o;
}

static const char USAGE[] =
    "usage: ornax-gen-vendorchart --out FILE | --card DIR [--twins] [--search] [--harbour] [--photos]\n"
    "Writes the sample vendor chart file into FILE, or a card under DIR (VAVUDIZIZ/CHARTS/SAMPLE.nv2)\n"
    "with the broken twins, the search card, the harbour card and its aerial photos as asked.\n";

int main(int argc, char** argv)
{
  if (tool_args::Help(argc, argv, USAGE)) return 0;
  std::string out, card;
  bool twins = false, search = false, harbour = false, photos = false;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!strcmp(argv[i], "--card") && i + 1 < argc) card = argv[++i];
    else if (!strcmp(argv[i], "--twins")) twins = true;
    else if (!strcmp(argv[i], "--search")) search = true;
    else if (!strcmp(argv[i], "--harbour")) harbour = true;
    else if (!strcmp(argv[i], "--photos")) photos = true;
    else return tool_args::Unknown("ornax-gen-vendorchart", argv[i], USAGE);
  }
  if (out.empty() && card.empty()) return tool_args::Usage(USAGE);
  if (!out.empty() && !s_write(out, vendorchart::SampleCard())) return 1;
  if (!card.empty()) {
    const std::string dir = card + "/VAVUDIZIZ/CHARTS/";
    std::filesystem::create_directories(dir);
    if (!s_write(dir + "SAMPLE.nv2", vendorchart::SampleCard())) return 1;
    if (search && !s_write(dir + "SEARCH.nv2", vendorchart::SearchCard())) return 1;
    if (harbour && !s_write(dir + "HARBOUR.nv2", vendorchart::HarbourCard())) return 1;
    if (photos) {
      std::string error;
      std::filesystem::create_directories(dir + "TOPDOWN");
      if (!s_write(dir + "HARBOUR.AP", vendorchart::HarbourAerialPhotoFile())) return 1;
      if (!vendorchart::WriteHarbourAerialPhotos(dir + "TOPDOWN", &error)) return fprintf(stderr, "%s\n", error.c_str()), 1;
    }
    if (twins)
      for (const std::string& n : vendorchart::BrokenNames())
        if (!s_write(dir + "BRK" + n + ".nv2", vendorchart::BrokenCard(n))) return 1;
  }
  return 0;
}
