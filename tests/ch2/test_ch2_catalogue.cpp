// The built-in catalogues against the vendor's numbering, its attribute table and its fully
// described classes, entry by entry.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ch2_catalogue.h"
#include "gp2chart.h"

namespace ch2_catalogue_test {

// The vendor's attribute table: code, acronym, storage type and, in brackets, unit, divisor and
// further byte (numeric types), the first text (E and L), or the last field (others).
const char* const kAttributes =
    "1 BCNSHP E (text 3); 2 BOYSHP E (text 10); 3 BUISHP E (text 18); 4 BURDEP J (unit 2, div 10, b 1); 5 CALSGN T; "
    "6 CAT_TS E (text 105); 7 CATACH L (text 110); 8 CATAIR L (text 119); 9 CATBRG L (text 142); 10 CATBUA E (text "
    "177); 11 CATCAM E (text 191); 12 CATCAN E (text 195); 13 CATCBL E (text 199); 14 CATCHP E (text 205); 15 "
    "CATCOA E (text 206); 16 CATCON E (text 216); 17 CATCOV E (text 226); 18 CATCRN E (text 228); 19 CATCTR E (text "
    "233); 20 CATDAM E (text 251); 21 CATDIS E (text 254); 22 CATDOC E (text 258); 23 CATDPG L (text 260); 24 "
    "CATFIF E (text 266); 25 CATFNC E (text 270); 26 CATFOG E (text 274); 27 CATFOR E (text 284); 28 CATFRY E (text "
    "289); 29 CATGAT E (text 292); 30 CATHAF L (text 297); 31 CATHLK L (text 308); 32 CATICE E (text 313); 33 "
    "CATINB E (text 321); 34 CATLAM E (text 323); 35 CATLIT L (text 327); 36 CATLMK L (text 347); 37 CATLND L (text "
    "368); 38 CATMFA E (text 389); 39 CATMOR E (text 393); 40 CATMPA L (text 400); 41 CATNAV E (text 406); 42 "
    "CATOBS E (text 409); 43 CATOFP L (text 418); 44 CATOLB E (text 428); 45 CATPIL E (text 430); 46 CATPIP E (text "
    "433); 47 CATPLE E (text 440); 48 CATPRA E (text 444); 49 CATPYL E (text 453); 50 CATQUA E (text 458); 51 "
    "CATRAS E (text 464); 52 CATREA L (text 466); 53 CATROS L (text 491); 54 CATRSC L (text 505); 55 CATRTB E (text "
    "511); 56 CATRUN E (text 514); 57 CATSCF L (text 516); 58 CATSEA E (text 547); 59 CATSIL E (text 600); 60 "
    "CATSIT L (text 604); 61 CATSIW L (text 613); 62 CATSLC E (text 627); 63 CATSLO E (text 643); 64 CATSPM L (text "
    "650); 65 CATTRK E (text 702); 66 CATTSS E (text 108); 67 CATVEG L (text 704); 68 CATWAT E (text 781); 69 "
    "CATWED E (text 786); 70 CATWRK E (text 790); 71 CATZOC E (text 795); 72 COLOUR L (text 801); 73 COLPAT L (text "
    "814); 74 COMCHA B; 75 CONDTN E (text 820); 76 CONRAD E (text 825); 77 CONVIS E (text 828); 78 CSCALE P (unit "
    "0, div 1); 79 CURVEL J (unit 8, div 10); 80 DATEND A; 81 DATSTA A; 82 DRVAL1 M (unit 2, div 10, b 2); 83 "
    "DRVAL2 M (unit 2, div 10, b 2); 84 DUNITS E (text 830); 85 ELEVAT K (unit 2, div 10, b 1); 86 ESTRNG J (unit "
    "7, div 10); 87 EXCLIT E (text 834); 88 EXPSOU E (text 838); 89 FUNCTN L (text 841); 90 HEIGHT J (unit 2, div "
    "10, b 1); 91 HORACC J (unit 2, div 10, b 1); 92 HORCLR J (unit 2, div 10, b 1); 93 HORDAT E (text 998); 94 "
    "HORLEN J (unit 2, div 10, b 1); 95 HORWID J (unit 2, div 10, b 1); 96 HUNITS E (text 1129); 97 ICEFAC J (unit "
    "2, div 10, b 1); 98 INFORM T; 99 JRSDTN E (text 1131); 100 LIFCAP J (unit 9, div 10); 101 LITCHR E (text "
    "1134); 102 LITVIS L (text 1163); 103 MARSYS E (text 1171); 104 MLTYLT O (unit 0, div 1); 105 NATCON L (text "
    "1181); 106 NATION A; 107 NATQUA L (text 1307); 108 NATSUR L (text 1317); 109 OBJNAM T; 110 ORIENT J (unit 5, "
    "div 100); 111 PEREND A; 112 PERSTA A; 113 PILDST T; 114 POSACC K (unit 11, div 10, b 3); 115 PRODCT L (text "
    "1415); 116 PUNITS E (text 1568); 117 QUASOU L (text 1572); 118 RADIUS J (unit 2, div 10, b 1); 119 RADWAL A; "
    "120 RESTRN L (text 1583); 121 RYRMGV A; 122 SECTR1 J (unit 5, div 100); 123 SECTR2 J (unit 5, div 100); 124 "
    "SHIPAM A; 125 SIGFRQ P (unit 12, div 1); 126 SIGGEN E (text 1598); 127 SIGGRP B; 128 SIGPER J (unit 10, div "
    "100); 129 SIGSEQ B (unit 10); 130 SOUACC J (unit 2, div 10); 131 STATUS L (text 1602); 132 SURSTA A; 133 "
    "SUREND A; 134 TECSOU L (text 1628); 135 TOPSHP E (text 1642); 136 TRAFIC E (text 1675); 137 VALACM H (unit 1, "
    "div 10); 138 VALDCO M (unit 2, div 10, b 2); 139 VALLMA J (unit 1, div 10); 140 VALMAG H (unit 5, div 100); "
    "141 VALMXR J (unit 7, div 10); 142 VALNMR J (unit 7, div 10); 143 VALSOU M (unit 2, div 100, b 2); 144 VERACC "
    "J (unit 2, div 10, b 1); 145 VERCCL J (unit 2, div 10, b 1); 146 VERCLR J (unit 2, div 10, b 1); 147 VERCOP J "
    "(unit 2, div 10, b 1); 148 VERCSA J (unit 2, div 10, b 1); 149 VERDAT E (text 1679); 150 VERLEN J (unit 2, div "
    "10, b 1); 151 WATLEV E (text 1708); 152 abrchr T; 153 admnam T; 154 admtyp E (text 1714); 155 avrspd O (unit "
    "0, div 1); 156 catbld E (text 1727); 157 catman E (text 1787); 158 catroa E (text 1792); 159 catrwy E (text "
    "1802); 160 catstt E (text 1820); 161 cattrn E (text 1829); 162 cldend L (text 1838); 163 cldstr L (text 1843); "
    "164 dspcnt D (1); 165 fertyp E (text 1848); 166 frclas E (text 1850); 167 fropen S; 168 grnend N (unit 0, div "
    "1); 169 grnmai N (unit 0, div 1); 170 grnstr N (unit 0, div 1); 171 istoll E (text 1860); 172 lftfnr S; 173 "
    "lftlnr S; 174 lfttpe E (text 1862); 175 lftzip P (unit 0, div 1); 176 lftzp4 P (unit 0, div 1); 177 negrst L "
    "(text 1868); 178 netcls E (text 1873); 179 posrst L (text 1877); 180 rdopen S; 181 rdunit E (text 1882); 182 "
    "realen F (1000); 183 rghfnr S; 184 rghlnr S; 185 rghtpe E (text 1885); 186 rghzip P (unit 0, div 1); 187 "
    "rghzp4 P (unit 0, div 1); 188 sourid O (unit 0, div 1); 189 spcrst E (text 1891); 190 spdlim O (unit 0, div "
    "1); 191 uniqid P (unit 0, div 1); 192 wayfrm E (text 1893); 193 atrb1 G; 194 atrb2 G; 195 gpsacc T; 196 gpsqty "
    "T; 197 gpssou T; 198 navpur E (text 1919); 199 subcat E (text 1923); 200 yrsunk T; 201 surnam T; 202 zipcde A; "
    "203 brands T; 204 catser E (text 1924); 205 catsub L (text 2018); 206 celnum S; 207 cloday L (text 2045); 208 "
    "close1 P (unit 0, div 1); 209 close2 P (unit 0, div 1); 210 e_mail S; 211 faxnum S; 212 frenum S; 213 imgfil P "
    "(unit 0, div 1); 214 flpath T; 215 ofsetx I (unit 0, div 1); 216 ofsety I (unit 0, div 1); 217 open_1 P (unit "
    "0, div 1); 218 open_2 P (unit 0, div 1); 219 prclst T; 220 refnam T; 221 telnum S; 222 websit S; 223 strnam T; "
    "224 citynm T; 225 county T; 226 stanam T; 227 onstrn T; 228 onstrd P (unit 0, div 1); 229 onstdr P (unit 0, "
    "div 1); 230 onstrt L (text 2052); 231 onstry L (text 2073); 232 onsnm2 T; 233 onsnm3 T; 234 onsnm4 T; 235 "
    "onslng E (text 2086); 236 onslg2 E (text 2086); 237 onslg3 E (text 2086); 238 onslg4 E (text 2086); 239 onsexs "
    "L (text 2104); 240 onswtc E (text 2184); 241 onsuse L (text 2191); 242 rounit E (text 1882); 243 roalen K "
    "(unit 2, div 1000, b 4); 244 onsnos N (unit 0, div 1); 245 onsohc H (unit 2, div 10); 246 onstuc L (text "
    "2377); 247 onswid H (unit 2, div 10); 248 onslen H (unit 2, div 10); 249 onswft E (text 2419); 250 onsscc E "
    "(text 2428); 251 onsftc L (text 2439); 252 onsmin E (text 2451); 253 onsltn N (unit 0, div 1); 254 onsfau L "
    "(text 2463); 255 onsrtn T; 256 onstri E (text 2476); 257 catmrk E (text 2496).";

// The test reads this text by its punctuation: items end at a semicolon, and each is a number and
// a name, or a range such as "160 to 199 undef". Only the first word of a name is used, so class
// 2, given here by a description, is read as "the" and needs its acronym filled in by the test.
// Changing the wording can therefore change what is compared.
const char* const kClasses =
    "0 undef; 1 ACHARE; 2 the S-57 anchor-berth class; 3 ADMARE; 4 AIRARE; 5 BCNCAR; 6 BCNISD; 7 BCNLAT; 8 BCNSAW; "
    "9 BCNSPP; 10 BERTHS; 11 BOYCAR; 12 BOYINB; 13 BOYISD; 14 BOYLAT; 15 BOYSAW; 16 BOYSPP; 17 BRIDGE; 18 BUAARE; "
    "19 BUISGL; 20 C_ASSO; 21 C_AGGR; 22 CANALS; 23 CAUSWY; 24 CBLARE; 25 CBLOHD; 26 CBLSUB; 27 CGUSTA; 28 CHKPNT; "
    "29 COALNE; 30 CONVYR; 31 CONZNE; 32 COSARE; 33 CRANES; 34 CTNARE; 35 CTRPNT; 36 CTSARE; 37 CURENT; 38 CUSZNE; "
    "39 DAMCON; 40 DAYMAR; 41 DEPARE; 42 DEPCNT; 43 DISMAR; 44 DMPGRD; 45 DOCARE; 46 DRGARE; 47 DRYDOC; 48 DWRTCL; "
    "49 DWRTPT; 50 DYKCON; 51 EXEZNE; 52 FAIRWY; 53 FERYRT; 54 FLODOC; 55 FNCLNE; 56 FOGSIG; 57 FORSTC; 58 FRPARE; "
    "59 FSHFAC; 60 FSHGRD; 61 FSHZNE; 62 GATCON; 63 GRIDRN; 64 HRBARE; 65 HRBFAC; 66 HULKES; 67 ICEARE; 68 ICNARE; "
    "69 ISTZNE; 70 LAKARE; 71 LIGHTS; 72 LITFLT; 73 LITVES; 74 LNDARE; 75 LNDELV; 76 LNDMRK; 77 LNDRGN; 78 LOCMAG; "
    "79 LOGPON; 80 LOKBSN; 81 M_ACCY; 82 M_COVR; 83 M_CSCL; 84 M_HDAT; 85 M_HOPA; 86 M_NSYS; 87 M_QUAL; 88 M_SDAT; "
    "89 M_UNIT; 90 M_VDAT; 91 MAGVAR; 92 MARCUL; 93 MIPARE; 94 MORFAC; 95 NAVLNE; 96 OBSTRN; 97 OFSPLF; 98 OILBAR; "
    "99 OSPARE; 100 PILBOP; 101 PILPNT; 102 PIPARE; 103 PIPOHD; 104 PIPSOL; 105 PONTON; 106 PRCARE; 107 PRDARE; 108 "
    "PYLONS; 109 RADLNE; 110 RADRFL; 111 RADRNG; 112 RADSTA; 113 RAILWY; 114 RAPIDS; 115 RCRTCL; 116 RCTLPT; 117 "
    "RDOCAL; 118 RDOSTA; 119 RECTRC; 120 RESARE; 121 RETRFL; 122 RIVERS; 123 RSCSTA; 124 RTPBCN; 125 RUNWAY; 126 "
    "SBDARE; 127 SEAARE; 128 SILTNK; 129 SISTAT; 130 SISTAW; 131 SLCONS; 132 SLOGRD; 133 SLOTOP; 134 SMCFAC; 135 "
    "SNDWAV; 136 SOUNDG; 137 SPLARE; 138 SPRING; 139 STSLNE; 140 SUBTLN; 141 SWPARE; 142 TESARE; 143 TOPMAR; 144 "
    "TS_FEB; 145 TSELNE; 146 TSEZNE; 147 TSSBND; 148 TSSCRS; 149 TSSLPT; 150 TSSRON; 151 TUNNEL; 152 TWRTPT; 153 "
    "UNSARE; 154 UWTROC; 155 VEGATN; 156 WATFAL; 157 WATTUR; 158 WEDKLP; 159 WRECKS; 160 to 199 undef; 200 addare; "
    "201 annota; 202 builds; 203 c_mast; 204 enctrf; 205 gennav; 206 manvre; 207 restrc; 208 roaedg; 209 setlmt; "
    "210 trflne; 211 trnspr; 212 m_nvpr; 213 poiwrk; 214 psgiio; 215 panpho; 216 rutmrk; 217 vlybot; 218 to 255 "
    "undef.";

// One class as it must stand in the catalogue, found there by its acronym and not by its number.
struct Row {
  const char* acronym;
  // Whether the class occurs as point, line and area, in that order; DEPARE with 0, 1, 1 has no
  // point form.
  int flags[3];
  int layer;
  // Acronyms in catalogue order, separated by spaces. The order is part of the format, because a
  // feature's mask bits refer to positions in this list: putting one name in front of VALSOU in
  // OBSTRN would move it from position 16 to 17 and make existing data decode wrongly.
  const char* list;
};
// Acronyms keep their case here, since both the class search and the list comparison are
// case-sensitive: ACHARE and addare come from differently written parts of the numbering.
const Row kFullRows[] = {
    {"ACHARE", {1, 1, 1}, 12, "uniqid CATACH OBJNAM STATUS DATEND DATSTA PEREND PERSTA RESTRN INFORM sourid atrb1 atrb2"},
    {"BCNCAR", {1, 0, 0}, 88, "uniqid BCNSHP CATCAM COLOUR COLPAT CONDTN CONRAD CONVIS DATEND DATSTA ELEVAT HEIGHT HUNITS MARSYS "
                              "NATCON OBJNAM PEREND PERSTA STATUS VERACC VERDAT VERLEN INFORM abrchr sourid atrb1 atrb2"},
    {"DEPARE", {0, 1, 1}, 36, "uniqid DRVAL1 DRVAL2 DUNITS QUASOU SOUACC VERDAT INFORM sourid atrb1 atrb2"},
    {"DEPCNT", {0, 1, 0}, 36, "uniqid VALDCO VERDAT DUNITS INFORM sourid atrb1 atrb2"},
    {"LIGHTS", {1, 0, 0}, 88, "uniqid CATLIT COLOUR DATEND DATSTA EXCLIT HEIGHT HUNITS LITCHR LITVIS MARSYS MLTYLT OBJNAM ORIENT "
                              "SECTR1 SECTR2 SIGGRP SIGPER SIGSEQ STATUS VALNMR VERACC VERDAT INFORM abrchr sourid atrb1 atrb2"},
    {"LNDARE", {1, 1, 1}, 60, "uniqid CONDTN OBJNAM STATUS INFORM sourid atrb1 atrb2"},
    {"OBSTRN", {1, 1, 1}, 92, "uniqid CATOBS CONDTN DUNITS EXPSOU HEIGHT HUNITS NATCON NATQUA NATSUR OBJNAM PRODCT QUASOU SOUACC "
                              "STATUS TECSOU VALSOU VERACC VERDAT VERLEN WATLEV INFORM sourid atrb1 atrb2"},
    {"SOUNDG", {1, 0, 0}, 140, "uniqid DUNITS EXPSOU OBJNAM QUASOU SOUACC STATUS TECSOU VERDAT INFORM sourid atrb1 atrb2"},
    {"WRECKS", {1, 0, 1}, 176, "uniqid CATWRK CONRAD CONVIS DUNITS EXPSOU HEIGHT HUNITS OBJNAM QUASOU SOUACC STATUS TECSOU VALSOU "
                               "VERACC VERDAT WATLEV INFORM sourid atrb1 atrb2"},
    {"addare", {0, 0, 1}, 4, "uniqid OBJNAM INFORM lftfnr lftlnr lfttpe lftzip lftzp4 rghfnr rghlnr rghtpe rghzip rghzp4 sourid "
                             "atrb1 atrb2"},
    {"panpho", {1, 1, 1}, 184, "uniqid OBJNAM INFORM ORIENT RADIUS sourid imgfil flpath ELEVAT HUNITS atrb1 atrb2"},
};

// Cuts a text at a separator and trims each piece. Spaces go from both ends and full stops from
// the end, so the last item of a table, such as "undef.", comes out like the others. Pieces left
// empty are dropped, which also makes repeated separators harmless. A name that really ends in a
// space loses it here, and the caller has to put it back.
std::vector<std::string> Split(const std::string& s, char c)
{
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, c);) {
    while (!item.empty() && (item[0] == ' ')) item.erase(0, 1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '.')) item.pop_back();
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

TEST(ChartCatalogue, TheTablesHaveTheirSizes)
{
  // The size of an entry is checked along with the count, since the product covers both. Of the
  // 140 bytes of a class, 128 are its 64 attribute codes of two bytes each.
  EXPECT_EQ(256u * 140u, sizeof ch2_asObjectClasses);
  // 259 entries cover codes 0 to 258, of which 0 and 258 are empty. The 16 bytes are 8 for the
  // acronym, 2 for the code, 4 single-byte fields and 2 for the divisor or first text.
  EXPECT_EQ(259u * 16u, sizeof ch2_asAttributes);
  // This counts pointers, so the last valid text index is 2856.
  EXPECT_EQ(2857u, sizeof ch2_apcEnumTexts / sizeof *ch2_apcEnumTexts);
}

TEST(ChartCatalogue, EveryAttributeEntryAsTheVendorGivesIt)
{
  // Counts the items compared, because a loop over a badly split table would otherwise pass with
  // few or no checks made.
  int n = 0;
  for (const std::string& item : Split(kAttributes, ';')) {
    SCOPED_TRACE(item);
    std::stringstream in(item);
    int code = 0;
    std::string acronym, type, rest;
    in >> code >> acronym >> type;
    // Takes what follows the storage type, for example " (unit 2, div 10, b 1)", or nothing for a
    // type without details.
    std::getline(in, rest);
    int unit = 0, further = 0, field = 0;
    // When there is no bracket, find returns npos, and npos + 1 wraps to 0. The condition catches
    // this and starts at the end of the text, so Split gets an empty string and all three numbers
    // stay 0. Without it the whole rest would be parsed as details.
    for (const std::string& p : Split(rest.substr(rest.find('(') + 1 == 0 ? rest.size() : rest.find('(') + 1), ',')) {
      // Drops the closing bracket from the last detail; for the others find returns npos, and
      // substr then keeps the whole piece.
      const std::string q = p.substr(0, p.find(')'));
      // rfind with position 0 can match at the start only, so it tests for a prefix. The first
      // text and the divisor share one field of the entry and so go into the same variable. DRVAL1
      // with "unit 2, div 10, b 2" gives unit 2, field 10 and further 2; a bare number, as in
      // "dspcnt D (1)", falls through to the last branch and is the field itself.
      if (!q.rfind("text ", 0)) field = std::stoi(q.substr(5));
      else if (!q.rfind("unit ", 0)) unit = std::stoi(q.substr(5));
      else if (!q.rfind("div ", 0)) field = std::stoi(q.substr(4));
      else if (!q.rfind("b ", 0)) further = std::stoi(q.substr(2));
      else field = std::stoi(q);
    }
    // The range is asserted before the code is used as an index, so a badly parsed item ends the
    // test and doesn't read outside the table.
    ASSERT_GE(code, 1);
    ASSERT_LE(code, 257);
    const CH2_ATTRIBUTEENTRY2& e = ch2_asAttributes[code];
    // The acronym field has a fixed width of 8 bytes and is filled up with zeros. Comparing all 8
    // checks the filling as well, so a six-letter name must be followed by two zero bytes. The
    // copy is limited to the width of the buffer.
    char want[8] = {};
    memcpy(want, acronym.data(), acronym.size() < 8 ? acronym.size() : 8);
    EXPECT_EQ(0, memcmp(want, e.acAcronym, 8));
    EXPECT_EQ(code, e.usCode);
    EXPECT_EQ(type[0], e.cStorageType);
    EXPECT_EQ(unit, e.ucUnit);
    EXPECT_EQ(further, e.ucFurther);
    // Holds for every entry from 1 to 257, whatever its storage type.
    EXPECT_EQ(0, e.ucZero);
    // What this number means depends on the storage type: a divisor for numeric types such as J or
    // M, an index into the value texts for E and L.
    EXPECT_EQ(field, e.sDivisorOrText);
    n++;
  }
  // Codes 1 to 257 make 257 items, so one lost in parsing shows up here.
  EXPECT_EQ(257, n);
  // The unused entries at both ends still carry their own code, but their acronym starts with a
  // space. A search by code can therefore land on them without finding a name.
  for (int empty : {0, 258}) {
    EXPECT_EQ(' ', ch2_asAttributes[empty].acAcronym[0]);
    EXPECT_EQ(empty, ch2_asAttributes[empty].usCode);
  }
}

TEST(ChartCatalogue, ClassesByNumberAndTheFullRows)
{
  // Undefined classes are stored with a space behind "undef", filling the name to six characters.
  // All 256 places start that way, so a number the list leaves out is expected to be undefined.
  std::vector<std::string> names(256, "undef ");
  for (const std::string& item : Split(kClasses, ';')) {
    std::stringstream in(item);
    int first = 0, last = 0;
    std::string word, name;
    in >> first >> word;
    // In "160 to 199 undef" the word after the number is "to", so a second number and the name
    // follow. In all other items that word is the name and the range has a single member.
    if (word == "to") {
      in >> last >> name;
    } else {
      last = first;
      name = word;
    }
    // Stands in for the class the list describes in words; its first word is what the parser took
    // as the name.
    if (name == "the") name = "ACHBRT";
    // Split removed the trailing space of the undefined name, so it is added again here. The upper
    // end of a range belongs to it: 199 is still undefined and 200 is addare.
    for (int i = first; i <= last; i++) names[(size_t)i] = name == "undef" ? "undef " : name;
  }
  for (int i = 0; i < 256; i++) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(names[(size_t)i].c_str(), ch2_asObjectClasses[i].acAcronym);
    // The class number is stored in the entry as well as given by its index, and the two must
    // agree, because readers take the index straight from a feature's type.
    EXPECT_EQ(i, ch2_asObjectClasses[i].ucClass);
    // every defined class with attributes lists uniqid first
    if (ch2_asObjectClasses[i].ausAttributes[0]) {
      // 191 is the code of uniqid. Position 0 is thus the same attribute in each class that has a
      // list.
      EXPECT_EQ(191, ch2_asObjectClasses[i].ausAttributes[0]);
    }
  }
  for (const Row& r : kFullRows) {
    SCOPED_TRACE(r.acronym);
    // Stays -1 if no class has the acronym, which the assertion below turns into a clear failure
    // before the value can serve as an index.
    int cls = -1;
    for (int i = 0; i < 256; i++)
      if (!strcmp(ch2_asObjectClasses[i].acAcronym, r.acronym)) cls = i;
    ASSERT_GE(cls, 0);
    const CH2_OBJECTCLASS2& c = ch2_asObjectClasses[cls];
    // The bytes are widened to int and compared as one vector, so a failure prints all four as
    // numbers and not as characters.
    EXPECT_EQ((std::vector<int>{r.flags[0], r.flags[1], r.flags[2], r.layer}), (std::vector<int>{c.ucPoint, c.ucLine, c.ucArea, c.ucLayerId}));
    std::vector<std::string> got;
    // A code of 0 ends the list. The limit of 64 is needed for a list that fills its array, as
    // that would have no 0 behind it.
    for (int k = 0; k < 64 && c.ausAttributes[k]; k++) got.push_back(ch2_GetAttributeCodeTextPointer(c.ausAttributes[k]));
    // Comparing whole vectors checks names, order and length at once, so an extra attribute at the
    // end fails too.
    EXPECT_EQ(Split(r.list, ' '), got);
  }
}

TEST(ChartCatalogue, TheFixedValueTexts)
{
  // Picked from both ends of the table, where an entry added or lost in between shows up as a
  // shift. Texts 1 and 2 serve all enumerations for the values 254 and 255. From 3 on the texts
  // belong to attributes, starting with BCNSHP, whose value 1 is text 3 and value 2 is text 4.
  // Equal texts may stand twice, as 2853 and 2854 do.
  const std::pair<int, const char*> rows[] = {{0, "ERROR TEXT (ENGLISH)"}, {1, "Data not available"}, {2, "Unknown"},
                                              {3, "Stake, pole, perch, post"}, {4, "Withy"}, {9, "Buoyant beacon"},
                                              {2849, "Panoramic Photo"},
                                              {2850, "A point representing the camera position of a Panoramic photo"},
                                              {2851, "Route Marker"}, {2852, "Point Route Marker"}, {2853, "Valley Bottom"},
                                              {2854, "Valley Bottom"}, {2855, "Unknown code"}, {2856, "UNKNOWN S57 CODE"}};
  for (auto [i, text] : rows) EXPECT_STREQ(text, ch2_apcEnumTexts[i]) << i;
  // shared ranges: the road-unit texts and the language texts
  EXPECT_EQ(ch2_GetAttributeEnumText(181, 1), ch2_GetAttributeEnumText(242, 1));
  // The pointers are compared and not the characters, so both attributes must lead to the same
  // table entry. Codes 235 and 238 both start at text 2086, which makes their value 2 text 2087.
  EXPECT_EQ(ch2_GetAttributeEnumText(235, 2), ch2_GetAttributeEnumText(238, 2));
  // A null result from the text lookup means that a value has no text, so a null inside the table
  // would be taken for that.
  for (const char* t : ch2_apcEnumTexts) EXPECT_NE(nullptr, t);
}

}  // namespace ch2_catalogue_test
