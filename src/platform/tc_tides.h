// Tide and current predictions of the port-services tables' stations, from the harmonic
// constants of a station's details (bp_portservices.h). Times are seconds since 1970 UTC; a
// station's local times are UTC plus the table's HarmonicInfoTable.LocalTimeOffset. Every call
// returns TC_OK on success, another value on failure.
//
// Tide constants (item 6), little-endian: S16 mean level (mm), U8 count (1 to 8), then each
// constituent: U32 period (ms), U16 amplitude (mm), U16 phase (tenths of a degree at
// 2000-01-01 00:00 UTC). Height = mean + sum of amplitude x cos(2 pi (t - epoch) / period - phase).
// Current constants (item 7): U16 flood direction, U16 ebb direction (degrees), S16 mean flow
// (hundredths of a knot), U8 count, then the constituents as above with amplitudes in
// hundredths of a knot. A positive flow floods, a negative one ebbs.
#pragma once

#include <stdint.h>

#include "bp_portservices.h"

enum : uint32_t { TC_OK = 0x80000000u, TC_ERROR = 0x00000001u, TC_NO_STATION = 0x00000002u };
enum { TC_SERIES_MAX = 100, TC_MAX_CONSTITUENTS = 8, TC_SERIES_STEP = 900 };

// Types of a tide sample or event: 0 high water, 1 low water, 4 rising, 5 falling.
enum { TC_TIDE_HIGH = 0, TC_TIDE_LOW = 1, TC_TIDE_RISING = 4, TC_TIDE_FALLING = 5 };
// Types of a current sample or event: 0 greatest flood, 1 greatest ebb, 2 slack before flood,
// 3 slack before ebb, 4 flooding, 5 ebbing.
enum {
  TC_CURRENT_MAX_FLOOD = 0, TC_CURRENT_MAX_EBB = 1, TC_CURRENT_SLACK_BEFORE_FLOOD = 2, TC_CURRENT_SLACK_BEFORE_EBB = 3,
  TC_CURRENT_FLOOD = 4, TC_CURRENT_EBB = 5
};

typedef struct {
  int32_t s32Type;
  int32_t s32Time;  // a series sample's UTC time; an event's local time packed hhmmss
  double dHeight;   // metres
} TC_TIDE;

typedef struct {
  int32_t s32Type;
  int32_t s32Time;
  double dDirection;  // degrees true; -1 at slack water
  double dSpeed;      // knots
} TC_CURRENT;

// The series from s32Start: one sample every 15 minutes over u32Hours hours (at most
// TC_SERIES_MAX), values rounded to u32Decimals decimals (at most 6); *pu32Count the samples.
uint32_t tc_GetTidesByPortCode(BPTABLE* pTable, int32_t s32Site, int32_t s32Start, uint32_t u32Hours, uint32_t u32Decimals,
                               TC_TIDE* pSamples, uint32_t* pu32Count);
uint32_t tc_GetCurrentsByPortCode(BPTABLE* pTable, int32_t s32Site, int32_t s32Start, uint32_t u32Hours,
                                  uint32_t u32Decimals, TC_CURRENT* pSamples, uint32_t* pu32Count);
// The high and low waters (or the greatest flows and slacks) of the station's local day that
// holds s32Time, to the minute, in time order; at most u32Max.
uint32_t tc_DailyTidesByPortCode(BPTABLE* pTable, int32_t s32Site, int32_t s32Time, TC_TIDE* pEvents, uint32_t u32Max,
                                 uint32_t* pu32Count);
uint32_t tc_DailyCurrentsByPortCode(BPTABLE* pTable, int32_t s32Site, int32_t s32Time, TC_CURRENT* pEvents, uint32_t u32Max,
                                    uint32_t* pu32Count);
