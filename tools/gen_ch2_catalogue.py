#!/usr/bin/env python3
"""Writes src/ch2/ch2_catalogue.cpp, the vendor chart access's built-in catalogues: the
object-class table (256 entries of 140 bytes), the attribute table (259 entries of 16 bytes)
and the English texts of enumerated values (2,857 texts).

The vendor's numbering of classes and attributes, its attribute table, the rows of the
classes it describes in full and the texts it fixes are given below. Every other class takes
its point, line and area flags and its attribute list from the IHO S-57 object catalogue, and
every other value text comes from the S-57 expected-input catalogue, both as Debian's
gdal-data package ships them (/usr/share/gdal). The generated file is checked in; run this
only when the tables change:

    apt-get install gdal-data
    python3 tools/gen_ch2_catalogue.py [GDAL_DIR] > src/ch2/ch2_catalogue.cpp

Rules for the catalogue's rows:
- a class's list is uniqid, then those of its S-57 attributes (sets A, then B) that the
  vendor's attribute table holds, then sourid, atrb1, atrb2; its layer id is 0;
- classes of the vendor's own with no full row keep their acronym and no attributes;
- an attribute's value v has the text at its first text index + v - 1, the S-57 meaning with
  its first letter in upper case; indexes its catalogue does not fill hold "Unknown code", and
  the ranges of the vendor's own attributes hold empty texts.
"""
import csv
import os
import re
import sys

USAGE = "usage: python3 tools/gen_ch2_catalogue.py [GDAL_DIR] > src/ch2/ch2_catalogue.cpp\n"
if any(a in ("--help", "-h") for a in sys.argv[1:]):
    sys.stdout.write(USAGE + __doc__)
    sys.exit(0)
if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
    sys.stderr.write(("unknown option %s\n" % sys.argv[1] if sys.argv[1].startswith("-") else "") + USAGE)
    sys.exit(2)
GDAL = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/gdal"

ATTRIBUTES = """1 BCNSHP E (text 3); 2 BOYSHP E (text 10); 3 BUISHP E (text 18); 4 BURDEP J (unit 2, div 10, b 1); 5 CALSGN T; 6 CAT_TS E (text 105); 7 CATACH L (text 110); 8 CATAIR L (text 119); 9 CATBRG L (text 142); 10 CATBUA E (text 177); 11 CATCAM E (text 191); 12 CATCAN E (text 195); 13 CATCBL E (text 199); 14 CATCHP E (text 205); 15 CATCOA E (text 206); 16 CATCON E (text 216); 17 CATCOV E (text 226); 18 CATCRN E (text 228); 19 CATCTR E (text 233); 20 CATDAM E (text 251); 21 CATDIS E (text 254); 22 CATDOC E (text 258); 23 CATDPG L (text 260); 24 CATFIF E (text 266); 25 CATFNC E (text 270); 26 CATFOG E (text 274); 27 CATFOR E (text 284); 28 CATFRY E (text 289); 29 CATGAT E (text 292); 30 CATHAF L (text 297); 31 CATHLK L (text 308); 32 CATICE E (text 313); 33 CATINB E (text 321); 34 CATLAM E (text 323); 35 CATLIT L (text 327); 36 CATLMK L (text 347); 37 CATLND L (text 368); 38 CATMFA E (text 389); 39 CATMOR E (text 393); 40 CATMPA L (text 400); 41 CATNAV E (text 406); 42 CATOBS E (text 409); 43 CATOFP L (text 418); 44 CATOLB E (text 428); 45 CATPIL E (text 430); 46 CATPIP E (text 433); 47 CATPLE E (text 440); 48 CATPRA E (text 444); 49 CATPYL E (text 453); 50 CATQUA E (text 458); 51 CATRAS E (text 464); 52 CATREA L (text 466); 53 CATROS L (text 491); 54 CATRSC L (text 505); 55 CATRTB E (text 511); 56 CATRUN E (text 514); 57 CATSCF L (text 516); 58 CATSEA E (text 547); 59 CATSIL E (text 600); 60 CATSIT L (text 604); 61 CATSIW L (text 613); 62 CATSLC E (text 627); 63 CATSLO E (text 643); 64 CATSPM L (text 650); 65 CATTRK E (text 702); 66 CATTSS E (text 108); 67 CATVEG L (text 704); 68 CATWAT E (text 781); 69 CATWED E (text 786); 70 CATWRK E (text 790); 71 CATZOC E (text 795); 72 COLOUR L (text 801); 73 COLPAT L (text 814); 74 COMCHA B; 75 CONDTN E (text 820); 76 CONRAD E (text 825); 77 CONVIS E (text 828); 78 CSCALE P (unit 0, div 1); 79 CURVEL J (unit 8, div 10); 80 DATEND A; 81 DATSTA A; 82 DRVAL1 M (unit 2, div 10, b 2); 83 DRVAL2 M (unit 2, div 10, b 2); 84 DUNITS E (text 830); 85 ELEVAT K (unit 2, div 10, b 1); 86 ESTRNG J (unit 7, div 10); 87 EXCLIT E (text 834); 88 EXPSOU E (text 838); 89 FUNCTN L (text 841); 90 HEIGHT J (unit 2, div 10, b 1); 91 HORACC J (unit 2, div 10, b 1); 92 HORCLR J (unit 2, div 10, b 1); 93 HORDAT E (text 998); 94 HORLEN J (unit 2, div 10, b 1); 95 HORWID J (unit 2, div 10, b 1); 96 HUNITS E (text 1129); 97 ICEFAC J (unit 2, div 10, b 1); 98 INFORM T; 99 JRSDTN E (text 1131); 100 LIFCAP J (unit 9, div 10); 101 LITCHR E (text 1134); 102 LITVIS L (text 1163); 103 MARSYS E (text 1171); 104 MLTYLT O (unit 0, div 1); 105 NATCON L (text 1181); 106 NATION A; 107 NATQUA L (text 1307); 108 NATSUR L (text 1317); 109 OBJNAM T; 110 ORIENT J (unit 5, div 100); 111 PEREND A; 112 PERSTA A; 113 PILDST T; 114 POSACC K (unit 11, div 10, b 3); 115 PRODCT L (text 1415); 116 PUNITS E (text 1568); 117 QUASOU L (text 1572); 118 RADIUS J (unit 2, div 10, b 1); 119 RADWAL A; 120 RESTRN L (text 1583); 121 RYRMGV A; 122 SECTR1 J (unit 5, div 100); 123 SECTR2 J (unit 5, div 100); 124 SHIPAM A; 125 SIGFRQ P (unit 12, div 1); 126 SIGGEN E (text 1598); 127 SIGGRP B; 128 SIGPER J (unit 10, div 100); 129 SIGSEQ B (unit 10); 130 SOUACC J (unit 2, div 10); 131 STATUS L (text 1602); 132 SURSTA A; 133 SUREND A; 134 TECSOU L (text 1628); 135 TOPSHP E (text 1642); 136 TRAFIC E (text 1675); 137 VALACM H (unit 1, div 10); 138 VALDCO M (unit 2, div 10, b 2); 139 VALLMA J (unit 1, div 10); 140 VALMAG H (unit 5, div 100); 141 VALMXR J (unit 7, div 10); 142 VALNMR J (unit 7, div 10); 143 VALSOU M (unit 2, div 100, b 2); 144 VERACC J (unit 2, div 10, b 1); 145 VERCCL J (unit 2, div 10, b 1); 146 VERCLR J (unit 2, div 10, b 1); 147 VERCOP J (unit 2, div 10, b 1); 148 VERCSA J (unit 2, div 10, b 1); 149 VERDAT E (text 1679); 150 VERLEN J (unit 2, div 10, b 1); 151 WATLEV E (text 1708); 152 abrchr T; 153 admnam T; 154 admtyp E (text 1714); 155 avrspd O (unit 0, div 1); 156 catbld E (text 1727); 157 catman E (text 1787); 158 catroa E (text 1792); 159 catrwy E (text 1802); 160 catstt E (text 1820); 161 cattrn E (text 1829); 162 cldend L (text 1838); 163 cldstr L (text 1843); 164 dspcnt D (1); 165 fertyp E (text 1848); 166 frclas E (text 1850); 167 fropen S; 168 grnend N (unit 0, div 1); 169 grnmai N (unit 0, div 1); 170 grnstr N (unit 0, div 1); 171 istoll E (text 1860); 172 lftfnr S; 173 lftlnr S; 174 lfttpe E (text 1862); 175 lftzip P (unit 0, div 1); 176 lftzp4 P (unit 0, div 1); 177 negrst L (text 1868); 178 netcls E (text 1873); 179 posrst L (text 1877); 180 rdopen S; 181 rdunit E (text 1882); 182 realen F (1000); 183 rghfnr S; 184 rghlnr S; 185 rghtpe E (text 1885); 186 rghzip P (unit 0, div 1); 187 rghzp4 P (unit 0, div 1); 188 sourid O (unit 0, div 1); 189 spcrst E (text 1891); 190 spdlim O (unit 0, div 1); 191 uniqid P (unit 0, div 1); 192 wayfrm E (text 1893); 193 atrb1 G; 194 atrb2 G; 195 gpsacc T; 196 gpsqty T; 197 gpssou T; 198 navpur E (text 1919); 199 subcat E (text 1923); 200 yrsunk T; 201 surnam T; 202 zipcde A; 203 brands T; 204 catser E (text 1924); 205 catsub L (text 2018); 206 celnum S; 207 cloday L (text 2045); 208 close1 P (unit 0, div 1); 209 close2 P (unit 0, div 1); 210 e_mail S; 211 faxnum S; 212 frenum S; 213 imgfil P (unit 0, div 1); 214 flpath T; 215 ofsetx I (unit 0, div 1); 216 ofsety I (unit 0, div 1); 217 open_1 P (unit 0, div 1); 218 open_2 P (unit 0, div 1); 219 prclst T; 220 refnam T; 221 telnum S; 222 websit S; 223 strnam T; 224 citynm T; 225 county T; 226 stanam T; 227 onstrn T; 228 onstrd P (unit 0, div 1); 229 onstdr P (unit 0, div 1); 230 onstrt L (text 2052); 231 onstry L (text 2073); 232 onsnm2 T; 233 onsnm3 T; 234 onsnm4 T; 235 onslng E (text 2086); 236 onslg2 E (text 2086); 237 onslg3 E (text 2086); 238 onslg4 E (text 2086); 239 onsexs L (text 2104); 240 onswtc E (text 2184); 241 onsuse L (text 2191); 242 rounit E (text 1882); 243 roalen K (unit 2, div 1000, b 4); 244 onsnos N (unit 0, div 1); 245 onsohc H (unit 2, div 10); 246 onstuc L (text 2377); 247 onswid H (unit 2, div 10); 248 onslen H (unit 2, div 10); 249 onswft E (text 2419); 250 onsscc E (text 2428); 251 onsftc L (text 2439); 252 onsmin E (text 2451); 253 onsltn N (unit 0, div 1); 254 onsfau L (text 2463); 255 onsrtn T; 256 onstri E (text 2476); 257 catmrk E (text 2496)."""

CLASSES = """0 undef; 1 ACHARE; 2 the S-57 anchor-berth class; 3 ADMARE; 4 AIRARE; 5 BCNCAR; 6 BCNISD; 7 BCNLAT; 8 BCNSAW; 9 BCNSPP; 10 BERTHS; 11 BOYCAR; 12 BOYINB; 13 BOYISD; 14 BOYLAT; 15 BOYSAW; 16 BOYSPP; 17 BRIDGE; 18 BUAARE; 19 BUISGL; 20 C_ASSO; 21 C_AGGR; 22 CANALS; 23 CAUSWY; 24 CBLARE; 25 CBLOHD; 26 CBLSUB; 27 CGUSTA; 28 CHKPNT; 29 COALNE; 30 CONVYR; 31 CONZNE; 32 COSARE; 33 CRANES; 34 CTNARE; 35 CTRPNT; 36 CTSARE; 37 CURENT; 38 CUSZNE; 39 DAMCON; 40 DAYMAR; 41 DEPARE; 42 DEPCNT; 43 DISMAR; 44 DMPGRD; 45 DOCARE; 46 DRGARE; 47 DRYDOC; 48 DWRTCL; 49 DWRTPT; 50 DYKCON; 51 EXEZNE; 52 FAIRWY; 53 FERYRT; 54 FLODOC; 55 FNCLNE; 56 FOGSIG; 57 FORSTC; 58 FRPARE; 59 FSHFAC; 60 FSHGRD; 61 FSHZNE; 62 GATCON; 63 GRIDRN; 64 HRBARE; 65 HRBFAC; 66 HULKES; 67 ICEARE; 68 ICNARE; 69 ISTZNE; 70 LAKARE; 71 LIGHTS; 72 LITFLT; 73 LITVES; 74 LNDARE; 75 LNDELV; 76 LNDMRK; 77 LNDRGN; 78 LOCMAG; 79 LOGPON; 80 LOKBSN; 81 M_ACCY; 82 M_COVR; 83 M_CSCL; 84 M_HDAT; 85 M_HOPA; 86 M_NSYS; 87 M_QUAL; 88 M_SDAT; 89 M_UNIT; 90 M_VDAT; 91 MAGVAR; 92 MARCUL; 93 MIPARE; 94 MORFAC; 95 NAVLNE; 96 OBSTRN; 97 OFSPLF; 98 OILBAR; 99 OSPARE; 100 PILBOP; 101 PILPNT; 102 PIPARE; 103 PIPOHD; 104 PIPSOL; 105 PONTON; 106 PRCARE; 107 PRDARE; 108 PYLONS; 109 RADLNE; 110 RADRFL; 111 RADRNG; 112 RADSTA; 113 RAILWY; 114 RAPIDS; 115 RCRTCL; 116 RCTLPT; 117 RDOCAL; 118 RDOSTA; 119 RECTRC; 120 RESARE; 121 RETRFL; 122 RIVERS; 123 RSCSTA; 124 RTPBCN; 125 RUNWAY; 126 SBDARE; 127 SEAARE; 128 SILTNK; 129 SISTAT; 130 SISTAW; 131 SLCONS; 132 SLOGRD; 133 SLOTOP; 134 SMCFAC; 135 SNDWAV; 136 SOUNDG; 137 SPLARE; 138 SPRING; 139 STSLNE; 140 SUBTLN; 141 SWPARE; 142 TESARE; 143 TOPMAR; 144 TS_FEB; 145 TSELNE; 146 TSEZNE; 147 TSSBND; 148 TSSCRS; 149 TSSLPT; 150 TSSRON; 151 TUNNEL; 152 TWRTPT; 153 UNSARE; 154 UWTROC; 155 VEGATN; 156 WATFAL; 157 WATTUR; 158 WEDKLP; 159 WRECKS; 160 to 199 undef; 200 addare; 201 annota; 202 builds; 203 c_mast; 204 enctrf; 205 gennav; 206 manvre; 207 restrc; 208 roaedg; 209 setlmt; 210 trflne; 211 trnspr; 212 m_nvpr; 213 poiwrk; 214 psgiio; 215 panpho; 216 rutmrk; 217 vlybot; 218 to 255 undef."""

# The classes described in full: point, line, area; layer id; attribute list.
FULL_ROWS = {
    "ACHARE": ((1, 1, 1), 12, "uniqid CATACH OBJNAM STATUS DATEND DATSTA PEREND PERSTA RESTRN INFORM sourid atrb1 atrb2"),
    "BCNCAR": ((1, 0, 0), 88, "uniqid BCNSHP CATCAM COLOUR COLPAT CONDTN CONRAD CONVIS DATEND DATSTA ELEVAT HEIGHT HUNITS "
               "MARSYS NATCON OBJNAM PEREND PERSTA STATUS VERACC VERDAT VERLEN INFORM abrchr sourid atrb1 atrb2"),
    "DEPARE": ((0, 1, 1), 36, "uniqid DRVAL1 DRVAL2 DUNITS QUASOU SOUACC VERDAT INFORM sourid atrb1 atrb2"),
    "DEPCNT": ((0, 1, 0), 36, "uniqid VALDCO VERDAT DUNITS INFORM sourid atrb1 atrb2"),
    "LIGHTS": ((1, 0, 0), 88, "uniqid CATLIT COLOUR DATEND DATSTA EXCLIT HEIGHT HUNITS LITCHR LITVIS MARSYS MLTYLT OBJNAM "
               "ORIENT SECTR1 SECTR2 SIGGRP SIGPER SIGSEQ STATUS VALNMR VERACC VERDAT INFORM abrchr sourid atrb1 atrb2"),
    "LNDARE": ((1, 1, 1), 60, "uniqid CONDTN OBJNAM STATUS INFORM sourid atrb1 atrb2"),
    "OBSTRN": ((1, 1, 1), 92, "uniqid CATOBS CONDTN DUNITS EXPSOU HEIGHT HUNITS NATCON NATQUA NATSUR OBJNAM PRODCT QUASOU "
               "SOUACC STATUS TECSOU VALSOU VERACC VERDAT VERLEN WATLEV INFORM sourid atrb1 atrb2"),
    "SOUNDG": ((1, 0, 0), 140, "uniqid DUNITS EXPSOU OBJNAM QUASOU SOUACC STATUS TECSOU VERDAT INFORM sourid atrb1 atrb2"),
    "WRECKS": ((1, 0, 1), 176, "uniqid CATWRK CONRAD CONVIS DUNITS EXPSOU HEIGHT HUNITS OBJNAM QUASOU SOUACC STATUS TECSOU "
               "VALSOU VERACC VERDAT WATLEV INFORM sourid atrb1 atrb2"),
    "addare": ((0, 0, 1), 4, "uniqid OBJNAM INFORM lftfnr lftlnr lfttpe lftzip lftzp4 rghfnr rghlnr rghtpe rghzip rghzp4 sourid "
               "atrb1 atrb2"),
    "panpho": ((1, 1, 1), 184, "uniqid OBJNAM INFORM ORIENT RADIUS sourid imgfil flpath ELEVAT HUNITS atrb1 atrb2"),
}

# Texts the vendor fixes.
FIXED_TEXTS = {
    0: "ERROR TEXT (ENGLISH)", 1: "Data not available", 2: "Unknown",
    3: "Stake, pole, perch, post", 4: "Withy", 5: "Beacon tower", 6: "Lattice beacon", 7: "Pile beacon", 8: "Cairn",
    9: "Buoyant beacon",
    2849: "Panoramic Photo", 2850: "A point representing the camera position of a Panoramic photo", 2851: "Route Marker",
    2852: "Point Route Marker", 2853: "Valley Bottom", 2854: "Valley Bottom", 2855: "Unknown code", 2856: "UNKNOWN S57 CODE",
}
TEXTS = 2857
LAST_RANGE_END = 2855  # the last attribute's range ends before the two closing texts


def parse_attributes():
    out = {}
    for item in ATTRIBUTES.split(";"):
        item = item.strip().rstrip(".")
        m = re.match(r"(\d+) (\S+) ([A-Z])(?: \((.*)\))?$", item)
        if not m:
            raise SystemExit("attribute entry not understood: " + item)
        code, acr, typ, extra = int(m.group(1)), m.group(2), m.group(3), m.group(4) or ""
        unit = further = field = 0
        for part in [p.strip() for p in extra.split(",") if p.strip()]:
            if part.startswith("text "):
                field = int(part[5:])
            elif part.startswith("unit "):
                unit = int(part[5:])
            elif part.startswith("div "):
                field = int(part[4:])
            elif part.startswith("b "):
                further = int(part[2:])
            else:
                field = int(part)
        out[code] = (acr, typ, unit, further, field)
    return out


def parse_classes():
    names = ["undef "] * 256
    for item in CLASSES.split(";"):
        item = item.strip().rstrip(".")
        m = re.match(r"(\d+)(?: to (\d+))? (.+)$", item)
        first, last, name = int(m.group(1)), int(m.group(2) or m.group(1)), m.group(3)
        if name.startswith("the S-57 anchor-berth class"):
            name = "ACHBRT"
        for n in range(first, last + 1):
            names[n] = "undef " if name == "undef" else name
    return names


def c_string(s):
    """A C string of the text's 8-bit (Latin-1) characters, others as octal escapes."""
    out = '"'
    for ch in s:
        if ch in '\\"':
            out += "\\" + ch
        elif 32 <= ord(ch) < 127:
            out += ch
        else:
            out += "\\%03o" % ord(ch)
    return out + '"'


def main():
    attrs = parse_attributes()
    by_acronym = {a[0]: code for code, a in attrs.items()}
    names = parse_classes()
    s57_classes = {r["Acronym"]: r for r in csv.DictReader(open(os.path.join(GDAL, "s57objectclasses.csv"), encoding="latin-1"))}
    s57_attrs = {r["Acronym"]: int(r["Code"]) for r in csv.DictReader(open(os.path.join(GDAL, "s57attributes.csv"), encoding="latin-1"))}
    meanings = {}
    for r in csv.DictReader(open(os.path.join(GDAL, "s57expectedinput.csv"), encoding="latin-1")):
        meanings.setdefault(int(r["Code"]), {})[int(r["ID"])] = r["Meaning"]

    out = []
    w = out.append
    w("// Generated by tools/gen_ch2_catalogue.py from the vendor's numbering and the IHO S-57")
    w("// catalogue of Debian's gdal-data: do not edit. The vendor chart access's object-class table,")
    w("// attribute table and English value texts (see ch2_catalogue.h).")
    w('#include "ch2_catalogue.h"')
    w("")
    w("// clang-format off")
    w("const CH2_OBJECTCLASS2 ch2_asObjectClasses[CH2_OBJECT_CLASSES] = {")
    for n, name in enumerate(names):
        flags, layer, codes = (0, 0, 0), 0, []
        if name in FULL_ROWS:
            flags, layer, lst = FULL_ROWS[name]
            codes = [by_acronym[a] for a in lst.split()]
        elif name != "undef " and name in s57_classes:
            r = s57_classes[name]
            prims = r["Primitives"]
            flags = (int("Point" in prims), int("Line" in prims), int("Area" in prims))
            lst = ["uniqid"] + [a for a in (r["Attribute_A"] + r["Attribute_B"]).split(";") if a in by_acronym]
            lst += ["sourid", "atrb1", "atrb2"]
            seen = []
            for a in lst:
                if a not in seen:
                    seen.append(a)
            codes = [by_acronym[a] for a in seen][:64]
        codes += [0] * (64 - len(codes))
        w("  {%s, %d, %d, %d, %d, %d, {%s}}," % (c_string(name), flags[0], flags[1], flags[2], n, layer,
                                                 ", ".join(str(c) for c in codes)))
    w("};")
    w("")
    w("const CH2_ATTRIBUTEENTRY2 ch2_asAttributes[CH2_ATTRIBUTE_ENTRIES] = {")
    w('  {" ", 0, 0, 0, 0, 0, 0},')
    for code in range(1, 258):
        acr, typ, unit, further, field = attrs[code]
        w("  {%s, %d, '%s', %d, %d, 0, %d}," % (c_string(acr), code, typ, unit, further, field))
    w('  {" ", 258, 0, 0, 0, 0, 0},')
    w("};")
    w("")
    # value texts: each distinct first index begins a range that ends at the next one
    starts = {}
    for code, (acr, typ, unit, further, field) in attrs.items():
        if typ in "EL" and field:
            starts.setdefault(field, acr)
    order = sorted(starts)
    texts = [None] * TEXTS
    for i, first in enumerate(order):
        end = order[i + 1] if i + 1 < len(order) else LAST_RANGE_END
        acr = starts[first]
        values = meanings.get(s57_attrs.get(acr, -1), {}) if acr.isupper() else None
        for v in range(1, end - first + 1):
            if values is None:
                t = ""
            else:
                m = values.get(v)
                t = m[0].upper() + m[1:] if m else "Unknown code"
            texts[first + v - 1] = t
    for k, t in FIXED_TEXTS.items():
        texts[k] = t
    w("const char* const ch2_apcEnumTexts[CH2_ENUM_TEXTS] = {")
    for k, t in enumerate(texts):
        w("  %s,  // %d" % (c_string(t if t is not None else ""), k))
    w("};")
    w("// clang-format on")
    print("\n".join(out))


main()
