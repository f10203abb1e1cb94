// ornax-gen-hotspot: writes a hot-spot card directory, a lake-map card (TvaleMap/, as
// ornax-gen-lakecard writes it) with the fish search's lake package beside it (lakes/: the lake
// list, "Ornax Test Lake" of 200 x 100 m in 10 m cells round the lake card's lake, its species
// table and the card's key file), and prints the seed that starts the simulator on that lake.
//   ornax-gen-hotspot CARD_DIR
#include <stdio.h>

#include <stdexcept>
#include <string>

#include "gen_lakecard.h"
#include "gp_navig.h"
#include "lake_package.h"
#include "tool_args.h"

static const char USAGE[] =
    "usage: ornax-gen-hotspot CARD_DIR\n"
    "Writes a hot-spot card (a lake-map card and the fish search's lake package) into CARD_DIR and prints\n"
    "the korvel-hostctl seed items that start the simulator on its lake.\n";

namespace {

// The lake card's lake centre (UTM 500000 E, 5000000 N of zone 15).
const double kLat = 45.1534771834, kLon = -93.0;

std::string Condition(const std::string& row)
{
  return "<condition name=\"none\"><str name=\"r\">" + row + "</str></condition>";
}

// A species found in one season and time of day between two depths (feet).
std::string Species(const char* name, const char* season, const char* time, int fromFt, int toFt)
{
  return std::string("<species name=\"") + name + "\"><season name=\"" + season + "\"><time_of_day name=\"" + time +
         "\">" + Condition(std::to_string(fromFt) + "," + std::to_string(toFt) + ",0,15,0,15,0,15,99,0,0,15") +
         "</time_of_day></season></species>";
}

}  // namespace

int main(int argc, char** argv)
{
  if (tool_args::Help(argc, argv, USAGE)) return 0;
  if (argc != 2) return tool_args::Usage(USAGE);
  if (tool_args::IsOption(argv[1])) return tool_args::Unknown("ornax-gen-hotspot", argv[1], USAGE);
  const std::string card = argv[1];
  std::string error;
  if (!lakecard::Write(card + "/TvaleMap/", lakecard::Options{}, &error)) {
    fprintf(stderr, "ornax-gen-hotspot: %s\n", error.c_str());
    return 1;
  }
  lake_package::Lake lake;
  lake.name = "Ornax Test Lake", lake.dir = "ornaxtest";
  lake.originEasting = 499900, lake.originNorthing = 4999950, lake.zone = 15;
  lake.fishXml = "<fish>" + Species("Walleye", "Summer", "Morning", 0, 20) + Species("Zander", "Winter", "Night", 900, 1000) +
                 "</fish>";
  // shallow cells (5 ft) on every third diagonal, the rest 60 ft
  lake_package::FillAll(lake, [](uint32_t column, uint32_t row) { return (column + row) % 3 == 0 ? 5 : 60; });
  try {
    lake_package::WriteCard(card, {lake});
    lake_package::WriteFile(card + "/lakes/tkqzqw.bin", std::string("k"));
  } catch (const std::exception& e) {
    fprintf(stderr, "ornax-gen-hotspot: %s\n", e.what());
    return 1;
  }
  const POSITION pos{kLat, kLon};
  POINT mm{};
  nv_DegrToMeter(&pos, &mm);
  printf("ornax-gen-hotspot: hot-spot card written to %s\n", card.c_str());
  printf("to start the simulator on its lake, a new root: korvel-hostctl seed SNLT=%ld SNLN=%ld SNCS=12\n", (long)mm.y, (long)mm.x);
  return 0;
}
