// Imaging-beam bottom tracker.
#include "s_depthalgorithms.h"

// Chooses the bottom among the candidate echoes of a ping and carries a BOTTOMTRACKER from ping to
// ping. The window test accepts a candidate near a reference depth and passes its position to
// s_moveLockedDepth, which limits how fast an established lock may move. The second-return test
// looks for echoes at multiples of a candidate's depth instead. Candidates hold sample indexes and
// the tracker microseconds, so the sample period converts between them. Indexes are returned as a
// byte with 255 for no choice, so a list may hold at most 255 candidates.
static U32 s_pos(const TARGETCANDIDATE& c, BOOLEAN bUsePeak) { return bUsePeak ? c.u32PeakIndex : c.u32StartIndex; }
static U64 s_energy(const TARGETCANDIDATE& c, BOOLEAN bAbove) { return bAbove ? c.u64Energy : c.u64EnergyTotal; }

// Two-way echo time: ten feet at 1500 m/s give 4064 microseconds.
static U32 s_feetUs(double feet) { return (U32)(feet * 609600.0 / g_u32SpeedOfSoundInWater); }

static U32 s_halfWindowUs(U32 r, U32 e)
{
  double v = g_u32SpeedOfSoundInWater;
  U32 base;
  if (r < (U32)(3048000.0 / v)) base = (U32)(914400.0 / v);
  else if (r < (U32)(6096000.0 / v)) base = (U32)(1524000.0 / v);
  else if (r < (U32)(12192000.0 / v)) base = (U32)(3048000.0 / v);
  else base = (U32)(6096000.0 / v);
  // Adds 2 % of the depth and one foot per full 100 ms since the lock. At 1500 m/s, r = 5000 and e
  // = 250 give 2032 + 100 + 812 = 2944 microseconds.
  return base + r / 50 + (U32)((e / 100) * 609600.0 / v);
}

// The locked depth follows the choice at most ten feet per second of elapsed time.
static void s_moveLockedDepth(BOTTOMTRACKER* t, U32 newUs, U32 e)
{
  // At exactly 3 the depth is taken over without a limit; this gives the rate limit below its
  // starting point.
  if (t->u8LockedCounter == 3) {
    t->u32LastLockedDepthMicroseconds = newUs;
    return;
  }
  if (t->u8LockedCounter < 3) return;
  // At 1500 m/s and 500 ms since the last lock the step is at most 2032 microseconds.
  U32 m = (U32)((6096000.0 / g_u32SpeedOfSoundInWater) * e / 1000.0);
  U32 last = t->u32LastLockedDepthMicroseconds;
  U32 diff = newUs > last ? newUs - last : last - newUs;
  if (diff <= m) last = newUs;
  else if (newUs > last) last += m;
  else last = last > m ? last - m : 0;
  t->u32LastLockedDepthMicroseconds = last;
}

U8 S_DEPTHALGORITHMS_u8WindowTest(const TARGETCANDIDATE* c, U32 n, U32 p, BOTTOMTRACKER* t, BOOLEAN bUsePeak,
                                  U32 u32TimeStampMs, BOOLEAN bAbove)
{
  if (n == 0 || p == 0) return 255;
  U32 r = t->u8LockedCounter > 3 ? t->u32LastLockedDepthMicroseconds : t->u32PrevTallestDepthMicroseconds;
  U32 refIdx = r / p, e = u32TimeStampMs - t->u32LastLockTimeMs;
  t->u32DepthWindowSizeDividedBy2 = s_halfWindowUs(r, e);
  U32 half = t->u32DepthWindowSizeDividedBy2 / p;
  S64 lo = (S64)refIdx - half;
  if (lo < 0) lo = 0;
  S64 hi = (S64)refIdx + half;
  auto inside = [&](U32 i) { S64 x = s_pos(c[i], bUsePeak); return x > lo && x < hi; };
  if (t->u8LockedCounter <= 3) t->u64LockedEnergy = 0;
  // Stops at 255, since a wrap to 0 would drop the lock.
  U8 raised = t->u8LockedCounter == 255 ? 255 : (U8)(t->u8LockedCounter + 1);
  U8 choice = 255;
  if (inside(0)) {
    t->u8LockedCounter = raised;
    t->u64LockedEnergy = s_energy(c[0], bAbove);
    t->u8TallestLockedCounter = 0;
    t->u64TallestEnergy = 0;
    choice = 0;
  } else {
    for (U32 i = 1; i < n && choice == 255; i++) {
      if (!inside(i)) continue;
      t->u8LockedCounter = raised;
      t->u64LockedEnergy = s_energy(c[i], bAbove);
      choice = (U8)i;
    }
    U64 e0 = s_energy(c[0], bAbove);
    U32 tenFeet = s_feetUs(10) / p, prevIdx = t->u32PrevTallestDepthMicroseconds / p, pos0 = s_pos(c[0], bUsePeak);
    U32 moved = pos0 > prevIdx ? pos0 - prevIdx : prevIdx - pos0;
    // A strong first candidate takes over from a weak lock if it stayed within ten feet since the
    // previous ping. With a locked energy of 50 it needs more than 500. Setting the counter to 3
    // lets s_moveLockedDepth jump to it.
    if (t->u8LockedCounter > 3 && e0 > 100 && e0 > 10 * t->u64LockedEnergy && moved < tenFeet) {
      t->u8LockedCounter = 3;
      t->u64LockedEnergy = c[0].u64Energy;
      t->u8TallestLockedCounter = 0;
      choice = 0;
    }
  }
  if (choice == 255) {
    double lockedM = t->u32LastLockedDepthMicroseconds * (double)g_u32SpeedOfSoundInWater * 0.0000005;
    // Without a choice the lock survives 2.5 seconds, or 5 seconds beyond 600 m.
    if (e > (lockedM > 600.0 ? 5000u : 2500u)) t->u8LockedCounter = 0;
  } else {
    t->u32LastLockTimeMs = u32TimeStampMs;
    s_moveLockedDepth(t, s_pos(c[choice], bUsePeak) * p, e);
  }
  // Stored last, because the takeover test above compares with the previous ping's value.
  t->u32PrevTallestDepthMicroseconds = s_pos(c[0], bUsePeak) * p;
  return choice;
}

static U8 s_modifiedSecondReturn(const TARGETCANDIDATE* c, U32 n, U32 p, BOOLEAN bUsePeak)
{
  // The strongest echo must lie near twice a candidate's position and some echo near three times
  // it. With a period of 26 the window is 24 samples: a candidate at 100 matches a strongest echo
  // at 190 and another at 310. The tracker is left alone.
  U32 window = 624 / p, s = 0;
  for (U32 i = 1; i < n; i++)
    if (c[i].u64Energy > c[s].u64Energy) s = i;
  auto near = [&](U32 x, U32 target) { return (x > target ? x - target : target - x) < window; };
  for (U32 j = 0; j < n; j++) {
    U32 pj = s_pos(c[j], bUsePeak);
    if (!near(s_pos(c[s], bUsePeak), 2 * pj)) continue;
    for (U32 k = 0; k < n; k++)
      if (near(s_pos(c[k], bUsePeak), 3 * pj)) return (U8)j;
  }
  return 255;
}

U8 S_DEPTHALGORITHMS_u8SecondReturnTest(const TARGETCANDIDATE* c, U32 n, U32 p, BOTTOMTRACKER* t,
                                        BOOLEAN bUseModifiedSecondReturnTest, BOOLEAN bUsePeak)
{
  if (n == 0 || p == 0) return 255;
  if (bUseModifiedSecondReturnTest) return s_modifiedSecondReturn(c, n, p, bUsePeak);
  U8 choice = 255;
  for (U32 m = 0; m < n; m++) {
    U32 pm = s_pos(c[m], bUsePeak);
    U32 b = (U32)(pm * 0.075);
    // The tolerance is 7.5 % of the position, held to 12..48 samples: 100 gives 12, 400 gives 30
    // and 1000 gives 48.
    b = b < 12 ? 12 : b > 48 ? 48 : b;
    BOOLEAN qualifies = FALSE;
    for (U32 i = 0; i < n && !qualifies; i++) {
      U32 pi = s_pos(c[i], bUsePeak), target = 2 * pm;
      qualifies = c[i].u8RawPeak > 229 && (pi > target ? pi - target : target - pi) < b;
    }
    if (qualifies && (choice == 255 || pm < s_pos(c[choice], bUsePeak))) choice = (U8)m;
  }
  if (choice != 255) t->u32LastLockedDepthMicroseconds = s_pos(c[choice], bUsePeak) * p;
  return choice;
}
