// Map datums: shifting positions between WGS 84 and a local datum (settings item 'SDTM') with
// the abridged Molodensky transformation and a table of three-parameter shifts.
#pragma once

#include "l_types.h"

// Fixed to 32 bits: the value comes from a settings item and may be out of range.
typedef enum : S32 {
  DATUM_WGS_84,  // 0
  DATUM_Chatham_1971,
  DATUM_European_1950_mean,
  DATUM_European_1979_mean,
  DATUM_Ireland_1965,
  DATUM_Ordnance_Survey_of_Great_Britain_36,
  DATUM_Rome_1940,
  DATUM_Australian_Geodetic_1966,
  DATUM_Australian_Geodetic_1984,
  DATUM_Swiss_CH_1903,
  DATUM_Bermuda_1957,
  DATUM_Cape_Canaveral_Mean,
  DATUM_Geodetic_Datum_1949,
  DATUM_LC_5_Astro,
  DATUM_North_American_1927_Alaska,
  DATUM_North_American_1927_Bahamas,
  DATUM_North_American_1927_Canada_Mean,
  DATUM_North_American_1927_Canal_Zone,
  DATUM_North_American_1927_Carribean,
  DATUM_North_American_1927_Central_America,
  DATUM_North_American_1927_Cuba,
  DATUM_North_American_1927_Greenland,
  DATUM_North_American_1927_Mean,
  DATUM_North_American_1927_Mexico,
  DATUM_North_American_1927_San_Salvador,
  DATUM_North_American_1983,
  DATUM_Old_Hawaiian_Mean,
  DATUM_Puerto_Rico,
  DATUM_South_American_1969_Mean,
  DATUM_Tokyo_Mean,
  DATUM_Custom_Datum,
  DATUM_AFG,
  DATUM_ARC_1950_mean,
  DATUM_ARC_1960_mean,
  DATUM_Adindan,
  DATUM_Ain_El_Abd_1970,
  DATUM_Alaska_Canada_NAD27,
  DATUM_Anna_1_Astro_1965,
  DATUM_Ascension_Island_58,
  DATUM_Astro_B4_Sor_Atoll,
  DATUM_Astro_Beacon_E,
  DATUM_Astro_Pos_71_4,
  DATUM_Astronomic_Stn_52,
  DATUM_Bellevue_IGN,
  DATUM_Bogota_Observatory,
  DATUM_Bukit_Rimpah,
  DATUM_Camp_Area_Astro,
  DATUM_Campo_Inchauspe,
  DATUM_Canton_Island_1966,
  DATUM_Cape,
  DATUM_Carthage,
  DATUM_Chua_Astro,
  DATUM_Corrego_Alegre,
  DATUM_Corrego_Alegre_Provisional,
  DATUM_Cyprus,
  DATUM_DOS_1968,
  DATUM_Djakarta_Batavia,
  DATUM_Easter_lsland_1967,
  DATUM_Egypt,
  DATUM_European_1950,
  DATUM_Finnish_Nautical_Chart,
  DATUM_GUX_1_Astro,
  DATUM_Gandajika_Base,
  DATUM_Ghana,
  DATUM_Guam_1963,
  DATUM_Gunung_Segara,
  DATUM_Gunung_Serindung_1962,
  DATUM_Herat_North,
  DATUM_Hjorsey_1955,
  DATUM_Hong_Kong_1963,
  DATUM_Hu_Tzu_Shan,
  DATUM_ISTS_073_Astro_69,
  DATUM_Indian,
  DATUM_Iran,
  DATUM_Johnston_Island_61,
  DATUM_Kandawala,
  DATUM_Kerguelen_Island,
  DATUM_Kertau_48,
  DATUM_La_Reunion,
  DATUM_Liberia_1964,
  DATUM_Luzon,
  DATUM_Mahe_1971,
  DATUM_Marco_Astro,
  DATUM_Masirah_Is_Nahrwan,
  DATUM_Massawa,
  DATUM_Merchich,
  DATUM_Midway_Astro_61,
  DATUM_Mindanao,
  DATUM_Minna,
  DATUM_Montjong_Lowe,
  DATUM_Nahrwan,
  DATUM_Naparima_BWI,
  DATUM_Observatorio_1966,
  DATUM_Old_Egyptian,
  DATUM_Old_Hawaiian_Kauai,
  DATUM_Old_Hawaiian_Maui,
  DATUM_Old_Hawaiian_Oahu,
  DATUM_Oman,
  DATUM_Pico_De_Las_Nieves,
  DATUM_Pitcairn_Astro_67,
  DATUM_Provisional_South_American_1956_mean,
  DATUM_Provisional_South_Chilean_1963,
  DATUM_Qornoq,
  DATUM_Quatar_National,
  DATUM_SE_Asia_Indian,
  DATUM_SAD69_Brazil,
  DATUM_Santa_Braz,
  DATUM_Santo_DOS,
  DATUM_Sapper_Hill_43,
  DATUM_Schwarzeck,
  DATUM_Sicily,
  DATUM_Sierra_Leone_1960,
  DATUM_South_Asia,
  DATUM_Southwest_Base,
  DATUM_Tananarive_Observatory_25,
  DATUM_Thai_Viet_Indian,
  DATUM_Timbalai_1948,
  DATUM_Tristan_Astro_1968,
  DATUM_Unites_Arab_Emirates_Nahrwan,
  DATUM_Viti_Levu_1916,
  DATUM_WGS_72,
  DATUM_Wake_Eniwetok_60,
  DATUM_Yacare,
  DATUM_Zanderij,
  NO_MORE_DATUMS  // 124
} DATUM_PLANE;

// Differences of a datum from WGS 84: da = WGS 84 semi-major axis minus the datum ellipsoid's
// (metres); df = WGS 84 flattening minus the datum ellipsoid's, stored times 10,000; dx, dy, dz
// the shift of the datum's centre to the WGS 84 centre (metres).
typedef struct {
  double da;
  double df;
  double dx;
  double dy;
  double dz;
} ELLIPSOID_DELTAS;

typedef struct {
  DATUM_PLANE datum;
  ELLIPSOID_DELTAS deltas;
} GEODETIC_DATUM;

typedef struct {
  double lat;  // radians
  double lon;  // radians
  double alt;  // metres
} GEODETIC_POSITION;

typedef struct {
  double d_phi;     // radians
  double d_lambda;  // radians
  double dh;        // metres
} POSITION_DELTAS;

typedef struct {
  ELLIPSOID_DELTAS deltas;
} DATUM_INFO;

// A WGS 84 position in degrees to the datum dp; longitudes come out in (-180, 180].
void WGS84_2_Datum(double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg, DATUM_PLANE dp);
// A position of the datum dp, in degrees, to WGS 84.
void Datum_2_WGS84(DATUM_PLANE dp, double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg);
// The shift from the datum to WGS 84 at one position (the datum ellipsoid derived from WGS 84
// and the deltas).
void datum_Molodensky(const DATUM_INFO* pInfo, const GEODETIC_POSITION* pPos, POSITION_DELTAS* pDeltas);
