#!/usr/bin/env python3
"""Writes src/ch2/xp_S57texts.cpp, the English names the object descriptions show: the short
description of each object class (codes 0 to 216) and the name of each vendor attribute code
(0 to 227).

The vendor's numbering of classes and attributes is that of tools/gen_ch2_catalogue.py. The
S-57 classes and attributes take their names from the IHO S-57 catalogue as Debian's gdal-data
package ships it (/usr/share/gdal); the vendor's own classes and attributes, and the rows the
vendor fixes, are given below. The generated file is checked in; run this only when the tables
change:

    apt-get install gdal-data
    python3 tools/gen_xp_texts.py [GDAL_DIR] > src/ch2/xp_S57texts.cpp
"""
import csv
import os
import re
import sys

USAGE = "usage: python3 tools/gen_xp_texts.py [GDAL_DIR] > src/ch2/xp_S57texts.cpp\n"
if any(a in ("--help", "-h") for a in sys.argv[1:]):
    sys.stdout.write(USAGE + __doc__)
    sys.exit(0)
if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
    sys.stderr.write(("unknown option %s\n" % sys.argv[1] if sys.argv[1].startswith("-") else "") + USAGE)
    sys.exit(2)
GDAL = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/gdal"
HERE = os.path.dirname(os.path.abspath(__file__))

# The vendor's numbering, read from the catalogue generator without running it.
_source = open(os.path.join(HERE, "gen_ch2_catalogue.py"), encoding="utf-8").read()
_names = {}
exec(compile(re.search(r'^ATTRIBUTES = """.*?"""', _source, re.S | re.M).group(0), "attributes", "exec"), _names)
exec(compile(re.search(r'^CLASSES = """.*?"""', _source, re.S | re.M).group(0), "classes", "exec"), _names)

CLASS_TEXTS = {
    0: "Invalid feature", 2: "Anchor Berth",
    200: "Address area", 201: "Annotation", 202: "Buildings", 203: "Mast", 204: "Traffic feature", 205: "General navaid",
    206: "Manoeuvre", 207: "Restriction", 208: "Road edge", 209: "Settlement", 210: "Traffic line",
    211: "Transportation", 212: "Navigation purpose", 213: "Point of interest", 214: "Port Service Guide",
    215: "Panoramic Photo", 216: "Route Marker",
}
CLASS_UNKNOWN = "Unknown code"

ATTRIBUTE_TEXTS = {
    "abrchr": "Abbreviated characteristic", "admnam": "Administrative name", "admtyp": "Administrative type",
    "avrspd": "Average speed", "catbld": "Category of building", "catman": "Category of manoeuvre",
    "catroa": "Category of road", "catrwy": "Category of railway", "catstt": "Category of settlement",
    "cattrn": "Category of transportation", "cldend": "Closed end", "cldstr": "Closed start",
    "dspcnt": "Display control", "fertyp": "Ferry type", "frclas": "Functional road class", "fropen": "Open from",
    "grnend": "Ground end", "grnmai": "Ground main", "grnstr": "Ground start", "istoll": "Toll", "lftfnr": "Left first number",
    "lftlnr": "Left last number", "lfttpe": "Left type", "lftzip": "Left zip code", "lftzp4": "Left zip code extension",
    "negrst": "Negative restriction", "netcls": "Network class", "posrst": "Positive restriction", "rdopen": "Road open",
    "rdunit": "Road unit", "realen": "Real length", "rghfnr": "Right first number", "rghlnr": "Right last number",
    "rghtpe": "Right type", "rghzip": "Right zip code", "rghzp4": "Right zip code extension", "sourid": "Source identifier",
    "spcrst": "Special restriction", "spdlim": "Speed limit", "uniqid": "Unique identifier", "wayfrm": "Form of way",
    "atrb1": "Attribute 1", "atrb2": "Attribute 2", "gpsacc": "GPS accuracy", "gpsqty": "GPS quality", "gpssou": "GPS source",
    "navpur": "Navigation purpose", "subcat": "Subcategory", "yrsunk": "Year sunk", "surnam": "Surname",
    "zipcde": "Zip code", "brands": "Brands", "catser": "Category of service", "catsub": "Subcategory of service",
    "celnum": "Cellular number", "cloday": "Closing days", "close1": "Closing time 1", "close2": "Closing time 2",
    "e_mail": "E-mail", "faxnum": "Fax number", "frenum": "Free number", "imgfil": "Image file", "flpath": "File path",
    "ofsetx": "Offset x", "ofsety": "Offset y", "open_1": "Opening time 1", "open_2": "Opening time 2",
    "prclst": "Price list", "refnam": "Reference name", "telnum": "Telephone number", "websit": "Web site",
    "strnam": "Street name", "citynm": "City name", "county": "County", "stanam": "State Name",
    "onstrn": "Street name", "onstrd": "Street direction",
}
ATTRIBUTE_NAMES = 228


def c_string(s):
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
    s57_classes = {r["Acronym"]: r["ObjectClass"] for r in csv.DictReader(open(os.path.join(GDAL, "s57objectclasses.csv"), encoding="latin-1"))}
    s57_attributes = {r["Acronym"]: r["Attribute"] for r in csv.DictReader(open(os.path.join(GDAL, "s57attributes.csv"), encoding="latin-1"))}
    classes = {}
    for item in _names["CLASSES"].split(";"):
        m = re.match(r"(\d+)(?: to (\d+))? (.+)$", item.strip().rstrip("."))
        first, last, name = int(m.group(1)), int(m.group(2) or m.group(1)), m.group(3)
        for n in range(first, last + 1):
            classes[n] = "ACHBRT" if name.startswith("the S-57 anchor-berth class") else name
    attributes = {}
    for item in _names["ATTRIBUTES"].split(";"):
        m = re.match(r"(\d+) (\S+)", item.strip())
        attributes[int(m.group(1))] = m.group(2)

    out = ["// Generated by tools/gen_xp_texts.py from the IHO S-57 catalogue (gdal-data); do not edit.",
           '#include "xp_nlstr.h"', "",
           "const char* const xp_apcClassShortText[XP_CLASS_TEXTS] = {"]
    for c in range(217):
        text = CLASS_TEXTS.get(c) or s57_classes.get(classes.get(c, ""), CLASS_UNKNOWN)
        out.append("    %s,  // %d %s" % (c_string(text), c, classes.get(c, "").strip()))
    out += ["};", "", "const char* const xp_EnglishAttributeTable[XP_ATTRIBUTE_NAMES] = {", '    "",']
    for code in range(1, ATTRIBUTE_NAMES):
        acr = attributes.get(code, "")
        text = s57_attributes.get(acr) or ATTRIBUTE_TEXTS.get(acr, acr)
        out.append("    %s,  // %d %s" % (c_string(text), code, acr))
    out.append("};")
    print("\n".join(out))


main()
