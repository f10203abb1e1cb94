// The JSON reader and writer: the tree of each shape, the limits, the writer's layout and
// escapes, and the reader against python3's json module over a generated corpus.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <random>
#include <string>
#include <vector>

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
      {"[1e3, 2.5E3]", "[i1,r2.5]"},                      // exponents checked, then dropped
      {R"(["a\"b"])", "[s615c2262]"},                      // a, backslash, quote, b
      {R"(["\u0041"])", "[s5c31]"},                        // the backslash and the last digit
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

// name -> python3's canonical tree, "REJECT" or "SCALAR"; empty when python3 cannot be run.
std::map<std::string, std::string> JsonPython(const std::string& dir)
{
  const std::string script = dir + "/read.py";
  FILE* f = fopen(script.c_str(), "w");
  if (f == nullptr) return {};
  fputs("import json, os, sys\n"
        "def c(v):\n"
        "    if isinstance(v, bool): return 'T' if v else 'F'\n"
        "    if v is None: return 'N'\n"
        "    if isinstance(v, int): return 'i%d' % v\n"
        "    if isinstance(v, float): return 'r' + format(v, '.17g')\n"
        "    if isinstance(v, str): return 's' + v.encode('utf-8').hex()\n"
        "    if isinstance(v, list): return '[' + ','.join(c(x) for x in v) + ']'\n"
        "    return '{' + ','.join(k.encode('utf-8').hex() + ':' + c(x) for k, x in v.items()) + '}'\n"
        "def bad(x): raise ValueError(x)\n"
        "d = sys.argv[1]\n"
        "for n in sorted(os.listdir(d)):\n"
        "    if not n.startswith('t'): continue\n"
        "    try: v = json.loads(open(os.path.join(d, n), 'rb').read().decode('utf-8'), parse_constant=bad)\n"
        "    except Exception: print(n, 'REJECT'); continue\n"
        "    print(n, c(v) if isinstance(v, (list, dict)) else 'SCALAR')\n",
        f);
  fclose(f);
  std::map<std::string, std::string> out;
  FILE* p = popen(("/usr/bin/python3 '" + script + "' '" + dir + "' 2>/dev/null").c_str(), "r");
  if (p == nullptr) return {};
  char name[64], canon[65536];
  while (fscanf(p, "%63s %65535s", name, canon) == 2) out[name] = canon;
  if (pclose(p) != 0) return {};
  return out;
}

TEST(JsonReader, ReadsTheCorpusAsPythonsJsonModuleDoes)
{
  std::vector<std::string> agreed = {
      "{}", "[]", " [ ] ", "{\"a\":[]}", "[[[[[[1]]]]]]", "[\"\"]", "[0.5,-0.25,100.125]", "[1,2,3]",
      "{\"a\":{\"b\":{\"c\":null}}}", "[true,false,null]", "[-1,-0,0,9007199254740991]",
      // rejected by both
      "[1,]", "{\"a\":1,}", "[01]", "[1.]", "[.5]", "[-]", "[\"a\tb\"]", "{\"a\" 1}", "{1:2}", "[True]",
      "[nul]", "[\"\\x\"]", "[\"\\u00G0\"]", "[] x", "[][]", "]", "}", "[1 2]", "{\"a\":1 \"b\":2}", "[,1]",
      "[NaN]", "[Infinity]", "[+1]", "[0x10]", "[1e]", "[1e+]", "['a']", "[\"a\nb\"]", "[\x01]", "{\"a\":}",
      "{\"a\"}", "[\"a\"\"b\"]", "{\"a\":1}}", "[1]]", "[-01]", "[1.2.3]", "[tru]", "[truex]",
  };
  std::mt19937 rng(20261229);
  for (int i = 0; i < 300; i++) agreed.push_back(JsonRandomText(rng, 4));
  // Where this reader differs, as it means to: scalar roots rejected, empty and unended texts
  // taken, exponents dropped, escapes kept raw.
  const std::vector<std::pair<std::string, std::string>> deviations = {
      {"7", "REJECT"}, {"\"s\"", "REJECT"}, {"null", "REJECT"}, {"", "{}"}, {"   ", "{}"},
      {"[1,2", "[i1,{}]"}, {"{\"a\":[", "{61:[]}"}, {"[1e3]", "[i1]"}, {"[2.5E-1]", "[r2.5]"},
      {"[\"a\\\"b\"]", "[s615c2262]"}, {"[\"\\n\"]", "[s5c6e]"},
  };
  test_support::TempDir dir("json-corpus");
  for (size_t i = 0; i < agreed.size(); i++) {
    char name[32];
    snprintf(name, sizeof name, "t%05zu", i);
    FILE* f = fopen((dir.path() + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(agreed[i].data(), 1, agreed[i].size(), f);
    fclose(f);
  }
  const std::map<std::string, std::string> python = JsonPython(dir.path());
  if (python.empty()) GTEST_SKIP() << "python3 cannot be run";
  int accepted = 0;
  for (size_t i = 0; i < agreed.size(); i++) {
    char name[32];
    snprintf(name, sizeof name, "t%05zu", i);
    ASSERT_TRUE(python.count(name)) << name;
    EXPECT_EQ(JsonRead(agreed[i]), python.at(name)) << agreed[i];
    accepted += python.at(name) != "REJECT";
  }
  EXPECT_GT(accepted, 300);
  for (const auto& d : deviations) EXPECT_EQ(JsonRead(d.first), d.second) << d.first;
  // undecided: no answer owed, only no harm
  for (const char* text : {"[123456789012345678901234567890]", "[1e400]", "[-0.0]", "{\"a\":1,\"a\":2}",
                           "[\"\\ud800\"]"})
    JsonRead(text);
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
