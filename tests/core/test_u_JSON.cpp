// The JSON reader and writer: the tree of each shape, the limits, the writer's layout and
// escapes, and the reader against python3's json module over a generated corpus.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "source_path.h"
#include "temp_dir.h"
#include "u_JSON_decoder.h"
#include "u_JSON_encoder.h"

namespace {

struct JsonTree {
  explicit JsonTree(const std::string& text) : root(new_JSON_decoder(text.c_str())) {}
  ~JsonTree() { JSON_decoder_done(root); }
  JsonTree(const JsonTree&) = delete;
  JsonTree& operator=(const JsonTree&) = delete;
  JSON_decoder root;
};

std::string JsonHex(const std::string& s)
{
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// One form for a tree that python3 prints alike: i<int> r<%.17g> s<hex> T F N [..] {key:..}.
std::string JsonCanon(JSON_decoder jo)
{
  char number[40];
  switch (JSON_util_get_type(jo)) {
    case JSON_TYPE_INT: return "i" + std::to_string(JSON_util_get_int64(jo));
    case JSON_TYPE_REAL: snprintf(number, sizeof number, "r%.17g", JSON_util_get_real(jo)); return number;
    case JSON_TYPE_STRING: return "s" + JsonHex(JSON_util_get_string(jo));
    case JSON_TYPE_BOOLEAN_TRUE: return "T";
    case JSON_TYPE_BOOLEAN_FALSE: return "F";
    case JSON_TYPE_NULL: return "N";
    case JSON_TYPE_ARRAY:
    case JSON_TYPE_OBJECT: {
      const bool object = JSON_util_get_type(jo) == JSON_TYPE_OBJECT;
      std::string out = object ? "{" : "[";
      for (int i = 0; i < JSON_util_get_child_count(jo); i++) {
        JSON_decoder child = JSON_util_get_child(jo, i);
        if (i > 0) out += ",";
        if (object) out += JsonHex(JSON_util_get_key(child)) + ":";
        out += JsonCanon(child);
      }
      return out + (object ? "}" : "]");
    }
    default: return "?";
  }
}

std::string JsonRead(const std::string& text)
{
  JsonTree tree(text);
  return tree.root == nullptr ? "REJECT" : JsonCanon(tree.root);
}

TEST(JsonReader, CasesOfTheReader)
{
  {
    JsonTree t(R"({"a": 1, "b": "x", "c": true})");
    ASSERT_NE(t.root, nullptr);
    ASSERT_EQ(JSON_util_get_child_count(t.root), 3);
    JSON_decoder a = JSON_util_get_child(t.root, 0), b = JSON_util_get_child(t.root, 1), c = JSON_util_get_child(t.root, 2);
    EXPECT_STREQ(JSON_util_get_key(a), "a");
    EXPECT_EQ(JSON_util_get_type(a), JSON_TYPE_INT);
    EXPECT_EQ(JSON_util_get_int(a), 1);
    EXPECT_STREQ(JSON_util_get_key(b), "b");
    EXPECT_STREQ(JSON_util_get_string(b), "x");
    EXPECT_EQ(JSON_util_get_type(c), JSON_TYPE_BOOLEAN_TRUE);
    EXPECT_EQ(JSON_util_get_child_count(c), 1);
    EXPECT_EQ(c->value[0], nullptr);
    EXPECT_EQ(c->iDepth, 2);
  }
  const struct {
    const char* text;
    const char* canon;
  } cases[] = {
      {"[-12.50]", "[r-12.5]"},
      {"[0, -0]", "[i0,i0]"},
      {"[1e3, 2.5E3, 1]", "[r1000,r2500,i1]"},            // an exponent makes a real
      {R"(["a\"b"])", "[s615c2262]"},                      // a, backslash, quote, b
      {R"(["\u0041"])", "[s41]"},                          // its character
      {"[01]", "REJECT"},
      {"[\"a\tb\"]", "REJECT"},                            // a raw tab in a string
      {"", "{}"},                                          // an empty text: a root without children
      {"7", "REJECT"},                                     // only an object or an array is a document
      {"[1] ", "[i1]"},
      {"[1] x", "REJECT"},
      {"{\"a\":1}}", "REJECT"},
      {"[\"\xc3\xa9\xff\"]", "[sc3a9ff]"},                 // bytes of 128 and above as they are
  };
  for (const auto& c : cases) EXPECT_EQ(JsonRead(c.text), c.canon) << c.text;
  EXPECT_EQ(new_JSON_decoder(nullptr), nullptr);
  JsonTree big("[4294967297]");
  ASSERT_NE(big.root, nullptr);
  EXPECT_EQ(JSON_util_get_int(JSON_util_get_child(big.root, 0)), 1);
  EXPECT_EQ(JSON_util_get_int64(JSON_util_get_child(big.root, 0)), 4294967297LL);
}

// A number past the signed 64-bit range would wrap to the other sign: the text is refused;
// fraction digits past that precision are dropped.
TEST(JsonReader, IntegersPast64BitsAreRefusedNeverWrapped)
{
  const struct {
    const char* text;
    const char* canon;
  } cases[] = {
      {"[9223372036854775807]", "[i9223372036854775807]"},
      {"[-9223372036854775808]", "[i-9223372036854775808]"},
      {"[9223372036854775808]", "REJECT"},
      {"[-9223372036854775809]", "REJECT"},
      {"[18446744073709551617]", "REJECT"},  // wrapped to 1 before
      {"[27670116110564327424]", "REJECT"},  // 1.5 * 2^64: wrapped to -9223372036854775808 before
      {"{\"n\":99999999999999999999,\"m\":1}", "REJECT"},
      {"[0.12345678901234567890123]", "[r0.12345678901234568]"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonRead(c.text), c.canon) << c.text;
}

TEST(JsonReader, EveryShapeGivesItsTrueTree)
{
  const struct {
    const char* text;
    const char* canon;
  } cases[] = {
      // an empty container as a value leaves no node behind; what follows goes to its own container
      {R"({"a":{},"b":1})", "{61:{},62:i1}"},
      {R"({"a":[],"b":[[],{}],"c":2})", "{61:[],62:[[],{}],63:i2}"},
      {R"({"o":{"x":[1,2],"y":3},"z":4})", "{6f:{78:[i1,i2],79:i3},7a:i4}"},
      {R"([[1,[2]],3,{"k":[4]},5])", "[[i1,[i2]],i3,{6b:[i4]},i5]"},
      {R"({"a":true,"b":false,"c":null})", "{61:T,62:F,63:N}"},
      {R"([ 1 , "s" , null ])", "[i1,s73,N]"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonRead(c.text), c.canon) << c.text;
}

TEST(JsonReader, TextsPastTheLimitsAreRejectedWhole)
{
  EXPECT_NE(JsonRead(std::string(199, '[') + std::string(199, ']')), "REJECT");
  EXPECT_EQ(JsonRead(std::string(200, '[') + std::string(200, ']')), "REJECT");
  EXPECT_EQ(JsonRead("{\"" + std::string(63, 'k') + "\":1}"), "{" + JsonHex(std::string(63, 'k')) + ":i1}");
  EXPECT_EQ(JsonRead("{\"" + std::string(64, 'k') + "\":1}"), "REJECT");
  EXPECT_NE(JsonRead("[\"" + std::string(1023, 's') + "\"]"), "REJECT");
  EXPECT_EQ(JsonRead("[\"" + std::string(1024, 's') + "\"]"), "REJECT");
  // the limits count what is stored: an escape's character, a pair's four bytes, what stays as written
  const struct {
    size_t before;
    const char* escape;
    bool fits;
  } stored[] = {
      {1019, "\\ud83d\\ude00", true}, {1020, "\\ud83d\\ude00", false}, {1021, "\\u00e9", true},
      {1022, "\\u00e9", false},         {1017, "\\u0001", true},        {1018, "\\u0001", false},
      {1017, "\\ud83d", true},          {1018, "\\ud83d", false},       {1013, "\\ud83d\\u0041", true},
      {1021, "\\n", true},              {1022, "\\n", false},
  };
  for (const auto& c : stored) {
    EXPECT_EQ(JsonRead("[\"" + std::string(c.before, 's') + c.escape + "\"]") != "REJECT", c.fits) << c.before << c.escape;
    EXPECT_EQ(JsonRead("{\"" + std::string(c.before - 960, 'k') + c.escape + "\":1}") != "REJECT", c.fits) << c.before << c.escape;
  }
  auto members = [](int n) {
    std::string text = "{";
    for (int i = 0; i < n; i++) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
  };
  EXPECT_NE(JsonRead(members(200)), "REJECT");
  EXPECT_EQ(JsonRead(members(201)), "REJECT");
  std::string elements = "[";
  for (int i = 0; i < 201; i++) elements += i ? ",0" : "0";
  EXPECT_EQ(JsonRead(elements + "]"), "REJECT");
}

// --- The corpus read by the reader and by python3.

std::string JsonRandomText(std::mt19937& rng, int depth);

std::string JsonRandomString(std::mt19937& rng)
{
  static const char* pieces[] = {"a", "Z", "0", " ", "~", "#", "\xc3\xa9", "\xe2\x82\xac", "{", "}", "[", ":", ","};
  std::string s;
  const int n = (int)(rng() % 8);
  for (int i = 0; i < n; i++) s += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
  return "\"" + s + "\"";
}

std::string JsonBlank(std::mt19937& rng)
{
  static const char* blanks[] = {"", "", " ", "\n", "\t", "\r\n  "};
  return blanks[rng() % 6];
}

std::string JsonRandomValue(std::mt19937& rng, int depth)
{
  switch (rng() % (depth > 0 ? 9 : 7)) {
    case 0: return std::to_string((long long)(rng() % 2000000000000ULL) - 1000000000000LL);
    case 1: return std::to_string((int)(rng() % 100000) - 50000) + "." + std::to_string(rng() % 1000);
    case 2: return JsonRandomString(rng);
    case 3: return "true";
    case 4: return "false";
    case 5: return "null";
    case 6: return std::to_string(rng() % 10);
    default: return JsonRandomText(rng, depth - 1);
  }
}

std::string JsonRandomText(std::mt19937& rng, int depth)
{
  const bool object = rng() % 2 == 0;
  const int n = (int)(rng() % 6);
  std::string text = object ? "{" : "[";
  for (int i = 0; i < n; i++) {
    text += JsonBlank(rng) + (i ? "," : "") + JsonBlank(rng);
    if (object) text += "\"k" + std::to_string(i) + "\"" + JsonBlank(rng) + ":" + JsonBlank(rng);
    text += JsonRandomValue(rng, depth);
  }
  return text + JsonBlank(rng) + (object ? "}" : "]") + JsonBlank(rng);
}

// What python3 makes of the texts of dir whose names start with "t": name -> its canonical tree,
// "REJECT" or "SCALAR"; false, with what went wrong, when the helper ran and failed.
bool JsonPython(const std::string& dir, std::map<std::string, std::string>* out, std::string* error)
{
  const std::string script = dir + "/read.py", errors = dir + "/read.err";
  FILE* f = fopen(script.c_str(), "w");
  if (f == nullptr) return *error = "cannot write " + script, false;
  fputs("import json, os, sys\n"
        "def c(v):\n"
        "    if isinstance(v, bool): return 'T' if v else 'F'\n"
        "    if v is None: return 'N'\n"
        "    if isinstance(v, int): return 'i%d' % v\n"
        "    if isinstance(v, float): return 'r' + format(v, '.17g')\n"
        "    if isinstance(v, str): return 's' + v.encode('utf-8', 'surrogatepass').hex()\n"
        "    if isinstance(v, list): return '[' + ','.join(c(x) for x in v) + ']'\n"
        "    return '{' + ','.join(k.encode('utf-8', 'surrogatepass').hex() + ':' + c(x) for k, x in v.items()) + '}'\n"
        "def bad(x): raise ValueError(x)\n"
        "d = sys.argv[1]\n"
        "for n in sorted(os.listdir(d)):\n"
        "    if not n.startswith('t'): continue\n"
        "    try: v = json.loads(open(os.path.join(d, n), 'rb').read().decode('utf-8'), parse_constant=bad)\n"
        "    except ValueError: print(n, 'REJECT'); continue\n"
        "    print(n, c(v) if isinstance(v, (list, dict)) else 'SCALAR')\n",
        f);
  fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' '" + dir + "' 2>'" + errors + "'").c_str(), "r");
  if (p == nullptr) return *error = "popen failed", false;
  char name[64], canon[65536];
  while (fscanf(p, "%63s %65535s", name, canon) == 2) (*out)[name] = canon;
  const int status = pclose(p);
  std::string stderrText;
  if (FILE* e = fopen(errors.c_str(), "r")) {
    for (int ch; (ch = fgetc(e)) != EOF;) stderrText += (char)ch;
    fclose(e);
  }
  if (status != 0) return *error = "python3 ended with status " + std::to_string(status) + ": " + stderrText, false;
  return true;
}

// The texts as files t00000, t00001, ... of a new directory, read by python3 (skipped only where
// python3 is missing; a helper that runs and fails fails the test).
class PythonJson {
 public:
  explicit PythonJson(const std::vector<std::string>& texts) : dir_("json-corpus"), texts_(texts)
  {
    for (size_t i = 0; i < texts.size(); i++) {
      FILE* f = fopen((dir_.path() + "/" + Name(i)).c_str(), "wb");
      if (f == nullptr) continue;
      fwrite(texts[i].data(), 1, texts[i].size(), f);
      fclose(f);
    }
  }
  static bool Missing() { return access("/usr/bin/python3", X_OK) != 0; }
  // python3's canon of each text, in order; empty when the helper failed (error says why).
  std::vector<std::string> Read(std::string* error)
  {
    std::map<std::string, std::string> by;
    if (!JsonPython(dir_.path(), &by, error)) return {};
    std::vector<std::string> out;
    for (size_t i = 0; i < texts_.size(); i++) {
      if (by.count(Name(i)) == 0) return *error = "python3 gave no answer for " + Name(i), std::vector<std::string>{};
      out.push_back(by.at(Name(i)));
    }
    return out;
  }

 private:
  static std::string Name(size_t i)
  {
    char name[32];
    snprintf(name, sizeof name, "t%05zu", i);
    return name;
  }
  test_support::TempDir dir_;
  std::vector<std::string> texts_;
};

std::string JsonFixture(const std::string& name)
{
  std::ifstream in(source_path::Source(ORNAX_FIXTURES_DIR) + "/json/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(JsonReader, ReadsTheCorpusAsPythonsJsonModuleDoes)
{
  std::vector<std::string> agreed = {
      "{}", "[]", " [ ] ", "{\"a\":[]}", "[[[[[[1]]]]]]", "[\"\"]", "[0.5,-0.25,100.125]", "[1,2,3]",
      "{\"a\":{\"b\":{\"c\":null}}}", "[true,false,null]", "[-1,-0,0,9007199254740991]",
      // numbers with their exponents, the nearest double, beyond a double's least
      "[1e3,2.5E-2,1E+2,-1.5e-3,0e0,1E0,-0.0]", "[1.7976931348623157e308,2.2250738585072014e-308,4.9e-324]",
      "[1e-400,-1e-400,0.1e1,12345678901234567890123.5,0.30000000000000004,9007199254740993.0]",
      "[123456789012.345678e-3,1.23456789012345678901234567890e25,5e22,5e-23,1e23]",
      // \uXXXX escapes as their characters, of one to four bytes, in keys too
      R"(["caf\u00e9","\u00E9t\u00e9","\u0041\u0042","\u20ac 5","\ud83d\ude00","a\uD834\uDD1Eb","\u007f\u0080"])",
      R"({"\u00e9":1,"k\u20ac":"\u00e9"})",
      // rejected by both
      "[1,]", "{\"a\":1,}", "[01]", "[1.]", "[.5]", "[-]", "[\"a\tb\"]", "{\"a\" 1}", "{1:2}", "[True]",
      "[nul]", "[\"\\x\"]", "[\"\\u00G0\"]", "[] x", "[][]", "]", "}", "[1 2]", "{\"a\":1 \"b\":2}", "[,1]",
      "[NaN]", "[Infinity]", "[+1]", "[0x10]", "[1e]", "[1e+]", "['a']", "[\"a\nb\"]", "[\x01]", "{\"a\":}",
      "{\"a\"}", "[\"a\"\"b\"]", "{\"a\":1}}", "[1]]", "[-01]", "[1.2.3]", "[tru]", "[truex]", "[\"\\u12\"]",
      // texts that end inside their document
      "[1,2", "{\"a\":[", "{\"a\": 1, \"b\": [1, 2", "[\"abc", "[\"a\\", "[1.5e", "{\"a\"", "{\"a\":", "{", "[",
      "{\"a\":{\"b\":1}", "[\"\\u00e", "[1", "[-", "[tr",
  };
  std::mt19937 rng(20261229);
  for (int i = 0; i < 300; i++) agreed.push_back(JsonRandomText(rng, 4));
  // the texts found after the reader was first built, as python3 reads them
  for (const char* name : {"01_exponent.json", "07_uescape.json", "09_surrogates.json", "10_reals.json", "18_truncated.json"}) {
    agreed.push_back(JsonFixture(name));
    ASSERT_GT(agreed.back().size(), 0u) << name;
  }
  // Where this reader differs, as it means to: scalar roots rejected, empty texts taken, the
  // two-character escapes and the \u escapes of what the writer would not write as it stands
  // kept as written, numbers beyond a double or over 1023 characters refused.
  const std::vector<std::pair<std::string, std::string>> deviations = {
      {"7", "REJECT"}, {"\"s\"", "REJECT"}, {"null", "REJECT"}, {"", "{}"}, {"   ", "{}"},
      {"[\"a\\\"b\"]", "[s615c2262]"}, {"[\"\\n\"]", "[s5c6e]"}, {JsonFixture("08_escapes.json"), "{73:s615c22625c5c635c2f645c6e5c74}"},
      {R"(["\u0022\u005C\u0001\u0000"])", "[s" + JsonHex(R"(\u0022\u005C\u0001\u0000)") + "]"},
      {R"(["\ud800","\ude00x","\ude00\ud83d","\ud83d\u0041","\ud83d\n\ude00"])",
       "[s" + JsonHex(R"(\ud800)") + ",s" + JsonHex(R"(\ude00x)") + ",s" + JsonHex(R"(\ude00\ud83d)") + ",s" +
           JsonHex(R"(\ud83dA)") + ",s" + JsonHex(R"(\ud83d\n\ude00)") + "]"},
      {"[1e400]", "REJECT"}, {"[-1e309]", "REJECT"}, {JsonFixture("22_huge_exponent.json"), "REJECT"},
      {"[123456789012345678901234567890]", "REJECT"}, {"[0." + std::string(1100, '1') + "]", "REJECT"},
  };
  if (PythonJson::Missing()) GTEST_SKIP() << "python3 is not installed (scripts/deps.sh installs it)";
  PythonJson python(agreed);
  std::string error;
  const std::vector<std::string> canon = python.Read(&error);
  ASSERT_EQ(canon.size(), agreed.size()) << error;
  int accepted = 0;
  for (size_t i = 0; i < agreed.size(); i++) {
    EXPECT_EQ(JsonRead(agreed[i]), canon[i]) << agreed[i];
    accepted += canon[i] != "REJECT";
  }
  EXPECT_GT(accepted, 300);
  for (const auto& d : deviations) EXPECT_EQ(JsonRead(d.first), d.second) << d.first;
  // undecided: no answer owed, only no harm
  for (const char* text : {"{\"a\":1,\"a\":2}"}) JsonRead(text);
}

// A string read and written back by the writer is the same string to python3: what the reader
// decodes, the writer writes as it stands, and what it keeps as written stays a valid escape.
TEST(JsonReader, StringsReadAndWrittenBackAreTheSameToPython)
{
  const std::string text = R"({"a":"caf\u00e9","b":"\ud83d\ude00 \u20ac","c":"\u0022q\u005c\u0001\u001f","d":"\"\\\/\b\f\n\r\t",)"
                           R"("e":"\ud800 \udfff","f":"\u00E9\u0041","\u00e9k":"x"})";
  JsonTree tree(text);
  ASSERT_NE(tree.root, nullptr);
  char* written = nullptr;
  size_t size = 0;
  FILE* fp = open_memstream(&written, &size);
  JSON_encoder jc = new_JSON_encoder(fp, JSON_TYPE_OBJECT);
  for (int i = 0; i < JSON_util_get_child_count(tree.root); i++) {
    JSON_decoder m = JSON_util_get_child(tree.root, i);
    ASSERT_EQ(JSON_util_get_type(m), JSON_TYPE_STRING) << JSON_util_get_key(m);
    JSON_encode(jc, JSON_TYPE_STRING, JSON_util_get_key(m), JSON_util_get_string(m), fp);
  }
  JSON_encoder_done(jc, fp, JSON_TYPE_OBJECT);
  fclose(fp);
  const std::string back(written, size);
  free(written);
  EXPECT_NE(back.find("caf\xc3\xa9"), std::string::npos) << back;
  if (PythonJson::Missing()) GTEST_SKIP() << "python3 is not installed (scripts/deps.sh installs it)";
  PythonJson python({text, back});
  std::string error;
  const std::vector<std::string> canon = python.Read(&error);
  ASSERT_EQ(canon.size(), 2u) << error;
  EXPECT_NE(canon[0], "REJECT");
  EXPECT_EQ(canon[1], canon[0]) << back;
}

// --- The writer.

std::string JsonWrite(void (*body)(JSON_encoder, FILE*), JSON_type_t kind = JSON_TYPE_OBJECT)
{
  char* text = nullptr;
  size_t size = 0;
  FILE* fp = open_memstream(&text, &size);
  JSON_encoder jc = new_JSON_encoder(fp, kind);
  body(jc, fp);
  JSON_encoder_done(jc, fp, kind);
  fclose(fp);
  std::string out(text, size);
  free(text);
  return out;
}

TEST(JsonWriter, LaysItemsOutOneALine)
{
  EXPECT_EQ(JsonWrite([](JSON_encoder jc, FILE* fp) {
              const S32 two = 2;
              JSON_encode(jc, JSON_TYPE_INT, "apiver", &two, fp);
              JSON_encode(jc, JSON_TYPE_OBJECT, "input", nullptr, fp);
              JSON_encode(jc, JSON_TYPE_STRING, "mode", "varekModeStandard", fp);
              JSON_encode(jc, JSON_TYPE_OBJECT_END, nullptr, nullptr, fp);
            }),
            "{\n   \"apiver\" : 2,\n   \"input\" : {\n      \"mode\" : \"varekModeStandard\"\n   }\n}\n");
  EXPECT_EQ(JsonWrite([](JSON_encoder, FILE*) {}, JSON_TYPE_ARRAY), "[\n]\n");
  EXPECT_EQ(JsonWrite([](JSON_encoder jc, FILE* fp) {
              const float real = 1.5f;
              const S64 big = -5000000000LL;
              JSON_encode(jc, JSON_TYPE_REAL, nullptr, &real, fp);
              JSON_encode(jc, JSON_TYPE_INT64, nullptr, &big, fp);
              JSON_encode(jc, JSON_TYPE_BOOLEAN_TRUE, nullptr, nullptr, fp);
              JSON_encode(jc, JSON_TYPE_NULL, nullptr, nullptr, fp);
            }, JSON_TYPE_ARRAY),
            "[\n   1.5000,\n   -5000000000,\n   true,\n   null\n]\n");
  // a closer that does not match pops nothing but is written at the current level
  EXPECT_EQ(JsonWrite([](JSON_encoder jc, FILE* fp) {
              JSON_encode(jc, JSON_TYPE_ARRAY_END, nullptr, nullptr, fp);
            }),
            "{\n   ]\n}\n");
  // containers left open are closed, innermost first
  EXPECT_EQ(JsonWrite([](JSON_encoder jc, FILE* fp) {
              JSON_encode(jc, JSON_TYPE_OBJECT, "a", nullptr, fp);
              JSON_encode(jc, JSON_TYPE_ARRAY, "b", nullptr, fp);
            }),
            "{\n   \"a\" : {\n      \"b\" : [\n      ]\n   }\n}\n");
}

TEST(JsonWriter, EscapesWhatWouldBreakTheTextAndKeepsValidEscapes)
{
  const std::string text = JsonWrite([](JSON_encoder jc, FILE* fp) {
    JSON_encode(jc, JSON_TYPE_STRING, "name", "Boat \"One\"\x01 C:\\dir", fp);
    JSON_encode(jc, JSON_TYPE_STRING, "kept", "a\\\"b \\n \\u0041", fp);
    JSON_encode(jc, JSON_TYPE_STRING, "q\"k", "v", fp);
  });
  EXPECT_EQ(text, "{\n   \"name\" : \"Boat \\\"One\\\"\\u0001 C:\\\\dir\",\n   \"kept\" : \"a\\\"b \\n \\u0041\",\n"
                  "   \"q\\\"k\" : \"v\"\n}\n");
  // the text is one object of three members, as the reader and python3 read it
  JsonTree tree(text);
  ASSERT_NE(tree.root, nullptr);
  EXPECT_EQ(JSON_util_get_child_count(tree.root), 3);
}

TEST(JsonWriter, WritesAnItemPastItsBuffersWhole)
{
  static std::string s_long(600, 'x');
  const std::string text = JsonWrite([](JSON_encoder jc, FILE* fp) {
    for (int i = 0; i < 100; i++) JSON_encode(jc, JSON_TYPE_ARRAY, nullptr, nullptr, fp);
    JSON_encode(jc, JSON_TYPE_STRING, nullptr, s_long.c_str(), fp);
  }, JSON_TYPE_ARRAY);
  EXPECT_NE(text.find(std::string(301, ' ') + "\"" + s_long + "\""), std::string::npos);
  EXPECT_EQ(JsonRead(text).size(), 2 + 2 * 100 + 1 + 2 * 600);
}

}  // namespace
