// The depth alarm of the running unit in simulation, as a person meets it: seeded with a depth
// alarm set point below which the whole simulated bottom lies (6 to 16 m), chosen into
// Simulator, the unit shows the "Depth Alarm" box over the sonar picture and sounds the alarm's
// tone pattern; a key acknowledges it, the box goes and the tone stops.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

using Screen = unit_run::UnitScreen;
using Tone = unit_run::BuzzerLine;

// Set point 20 m, stored in metres as the settings keep depths: the saved set point alone, as a
// user leaves it (the unit forms its own identity, which its sonar source needs to take it).
// The chart + 2-D view off ('SVCO'), so that the unit settles in the full 2-D view.
const char* const kSeed = "SSDA=20.0 SVCO=0";
const unsigned kAlarmHz = 2070;  // the alarm tone at the medium pitch
const int kRemindersAfterTheKeySec = 15;  // more than three reminder periods

// The box is a bar across the top of the screen in one colour with its text in the middle: the
// colour of its left end covers nearly all of the bar's ends.
struct Bar {
  unsigned char colour[3] = {0, 0, 0};
  int share = 0;  // per cent of the bar's two ends in that colour
};

Bar TopBar(const Screen& s)
{
  Bar b;
  const unsigned char* p = s.at(4, 12);
  for (int i = 0; i < 3; ++i) b.colour[i] = p[i];
  int same = 0, all = 0;
  for (int y = 4; y < 28; ++y)
    for (int x : {4, 40, 80, 120, 160, 200, 560, 600, 640, 680, 720})
      same += s.Same(x, y, b.colour), ++all;
  b.share = 100 * same / all;
  return b;
}

// A saturated colour that neither the white water nor the grey scale lines give.
bool Coloured(const unsigned char* c) { return c[0] > 200 && c[1] > 120 && c[1] < 220 && c[2] < 100; }

bool AlarmBox(const Screen& s)
{
  const Bar b = TopBar(s);
  return b.share > 90 && Coloured(b.colour);
}

std::vector<Tone> AlarmTones(const std::vector<Tone>& all, size_t from = 0)
{
  std::vector<Tone> out;
  for (size_t i = from; i < all.size(); ++i)
    if (all[i].hz == kAlarmHz) out.push_back(all[i]);
  return out;
}

TEST(DepthAlarmUnit, BoxAndToneOverTheShallowSimulatedBottomUntilAKeyAcknowledges)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, kSeed, true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("view", "21")) << "the 2-D sonar view" << unit.Log();

  // The tone: three quick beeps of the alarm pitch first, each a whole pulse long.
  ASSERT_TRUE(unit_run::WaitForFileText(unit.root + "/dev/buzzer0", " " + std::to_string(kAlarmHz), 60))
      << "no alarm tone" << unit.Log();
  Screen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "alarm.png", &s, 60, AlarmBox)) << "no alarm box over the picture";
  std::vector<Tone> tones;
  for (int i = 0; i < 300 && tones.size() < 3; ++i, usleep(100 * 1000)) tones = AlarmTones(unit_run::ReadBuzzer(unit));
  ASSERT_GE(tones.size(), 3u) << "three beeps of the alarm pitch";
  const Bar box = TopBar(s);

  // Any key but power acknowledges: the box goes and the reminders stop.
  ASSERT_EQ(unit.Hostctl("key exit tap"), 0);
  Screen after;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "acknowledged.png", &after, 60, [&](const Screen& t) {
    const Bar b = TopBar(t);
    return !(b.share > 90 && b.colour[0] == box.colour[0] && b.colour[1] == box.colour[1] &&
             b.colour[2] == box.colour[2]);
  })) << "the box stays after the key";
  // For several reminder periods after the key (a reminder is two pulses 2.2 s apart and comes
  // round each 4.4 s), at most the pulse already asked for when the key came sounds after it.
  const size_t heard = unit_run::ReadBuzzer(unit).size();
  const auto reminded = [&] { return AlarmTones(unit_run::ReadBuzzer(unit), heard).size() > 1; };
  EXPECT_FALSE(unit_run::Within(kRemindersAfterTheKeySec, reminded)) << "a reminder after the acknowledgement";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_LE(AlarmTones(unit_run::ReadBuzzer(unit), heard).size(), 1u) << "the tone goes on after the acknowledgement";
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

// A key that acknowledges the box, held on: the box goes with its press, and the rest of that
// press (its repeats, its release) does not reach the view under the box. The 2-D view's cursor,
// which a held cursor key would put on ('ICAC'), stays off until the key is pressed again.
TEST(DepthAlarmUnit, AKeyHeldThroughTheAcknowledgementDoesNotGoOnToTheViewUnderTheBox)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, kSeed, true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("view", "21")) << "the 2-D sonar view" << unit.Log();
  Screen s;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "alarm.png", &s, 90, AlarmBox)) << "no alarm box over the picture";
  const auto cursorOn = [&] { return unit.Status("ICAC")["ICAC"] == "1"; };
  ASSERT_FALSE(cursorOn()) << "the sonar cursor is on before any key";

  ASSERT_EQ(unit.Key("south", "down"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(unit, "acknowledged.png", &s, 60, [](const Screen& t) { return !AlarmBox(t); }))
      << "the box stays under the held key";
  // Held on well past the first repeat of a cursor key (200 ms, then every 125 ms).
  EXPECT_FALSE(unit_run::Within(3, cursorOn)) << "the held key went on to the view once the box had gone";
  ASSERT_EQ(unit.Key("south", "up"), 0);
  EXPECT_FALSE(unit_run::Within(1, cursorOn)) << "the release went on to the view";

  // The view has the key from its next press, once the alarm task's release of the keys is taken.
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit_run::NoAlarmHoldsKeys(unit.root); })) << "an alarm holds the keys";
  EXPECT_TRUE(unit_run::PressOnce(unit, "south", cursorOn)) << "a new press does not reach the view";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace
