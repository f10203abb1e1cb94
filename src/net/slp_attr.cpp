// Attribute lists and search predicates of the service-location agent (see slp_int.h).
// Comparisons follow the protocol's rules: tags and strings compare without regard to case and
// with runs of blanks folded to one, integers compare as numbers, and unescaped '*' in a
// predicate's value is a wildcard.
#include <stdlib.h>

#include "slp_int.h"

namespace slp {

enum { MAX_PREDICATE_DEPTH = 16 };

static std::string_view s_trim(std::string_view s)
{
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

static bool s_hasAny(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }

// ---------------------------------------------------------------------------------------------
// Attribute lists

static bool s_readParenthesised(std::string_view inner, Attribute* a)
{
  const size_t eq = inner.find('=');
  if (eq == std::string_view::npos) return false;
  a->tag = s_trim(inner.substr(0, eq));
  if (a->tag.empty() || s_hasAny(a->tag, "(),")) return false;
  std::string_view values = inner.substr(eq + 1);
  if (s_hasAny(values, "(")) return false;
  size_t at = 0;
  while (at <= values.size()) {
    size_t comma = values.find(',', at);
    if (comma == std::string_view::npos) comma = values.size();
    a->values.push_back(s_trim(values.substr(at, comma - at)));
    at = comma + 1;
  }
  return true;
}

bool ReadAttributes(std::string_view list, std::vector<Attribute>* out)
{
  out->clear();
  size_t i = 0;
  while (i < list.size()) {
    const char c = list[i];
    if (c == ',' || c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    Attribute a;
    if (c == '(') {
      const size_t close = list.find(')', i + 1);
      if (close == std::string_view::npos || !s_readParenthesised(list.substr(i + 1, close - i - 1), &a)) return false;
      i = close + 1;
      while (i < list.size() && (list[i] == ' ' || list[i] == '\t')) ++i;
      if (i < list.size() && list[i] != ',') return false;
    } else {
      size_t comma = list.find(',', i);
      if (comma == std::string_view::npos) comma = list.size();
      a.tag = s_trim(list.substr(i, comma - i));
      a.keyword = true;
      if (s_hasAny(a.tag, "()=")) return false;
      i = comma;
    }
    out->push_back(a);
  }
  return true;
}

static char s_lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Case-insensitive glob with '*'.
static bool s_glob(std::string_view pattern, std::string_view text)
{
  size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && s_lower(pattern[p]) == s_lower(text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string SelectAttributes(std::string_view list, std::string_view tags)
{
  if (ListItems(tags).empty()) return std::string(list);
  std::vector<Attribute> attributes;
  if (!ReadAttributes(list, &attributes)) return "";
  std::string out;
  for (const Attribute& a : attributes) {
    bool wanted = false;
    for (std::string_view t : ListItems(tags)) wanted = wanted || s_glob(t, a.tag);
    if (!wanted) continue;
    if (!out.empty()) out += ',';
    if (a.keyword) {
      out.append(a.tag);
      continue;
    }
    out += '(';
    out.append(a.tag);
    out += '=';
    for (size_t v = 0; v < a.values.size(); ++v) {
      if (v) out += ',';
      out.append(a.values[v]);
    }
    out += ')';
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Predicates

// Lower case, blanks around trimmed, inner runs of blanks one space.
static std::string s_fold(std::string_view s, bool trim)
{
  if (trim) s = s_trim(s);
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += s_lower(c);
  }
  if (blank) out += ' ';
  return out;
}

static bool s_integer(const std::string& s, long long* v)
{
  if (s.empty() || s.size() > 18) return false;
  size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  *v = strtoll(s.c_str(), nullptr, 10);
  return true;
}

enum Operator { OP_EQUAL, OP_APPROX, OP_GREATER, OP_LESS };

// One predicate value against one attribute value (both still escaped).
static int s_compare(Operator op, std::string_view pattern, std::string_view value)
{
  std::string plain;
  if (!Unescape(value, &plain)) return 0;
  const std::string have = s_fold(plain, true);
  if (op == OP_EQUAL && pattern.find('*') != std::string_view::npos) {
    std::string glob;  // unescaped pieces joined by the wildcards that were not escaped
    size_t at = 0;
    while (at <= pattern.size()) {
      size_t star = pattern.find('*', at);
      if (star == std::string_view::npos) star = pattern.size();
      std::string piece;
      if (!Unescape(pattern.substr(at, star - at), &piece)) return -1;
      for (char c : s_fold(piece, false)) glob += c == '*' ? '?' : c;  // a literal star never matches a wildcard
      if (star < pattern.size()) glob += '*';
      at = star + 1;
    }
    return s_glob(glob, have) ? 1 : 0;
  }
  std::string wantedPlain;
  if (!Unescape(pattern, &wantedPlain)) return -1;
  const std::string want = s_fold(wantedPlain, true);
  long long a = 0, b = 0;
  const bool numbers = s_integer(have, &a) && s_integer(want, &b);
  switch (op) {
    case OP_EQUAL:
    case OP_APPROX: return numbers ? a == b : have == want;
    case OP_GREATER: return numbers ? a >= b : have >= want;
    case OP_LESS: return numbers ? a <= b : have <= want;
  }
  return 0;
}

class PredicateReader {
 public:
  PredicateReader(std::string_view text, const std::vector<Attribute>& attributes) : s_(text), attributes_(attributes) {}

  int Whole()
  {
    const int r = Filter(0);
    Blanks();
    return r < 0 || at_ != s_.size() ? -1 : r;
  }

 private:
  void Blanks()
  {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
  }
  bool Take(char c)
  {
    Blanks();
    if (at_ >= s_.size() || s_[at_] != c) return false;
    ++at_;
    return true;
  }

  int Filter(int depth)
  {
    if (depth > MAX_PREDICATE_DEPTH || !Take('(')) return -1;
    Blanks();
    int r;
    if (at_ < s_.size() && (s_[at_] == '&' || s_[at_] == '|')) {
      const bool all = s_[at_++] == '&';
      r = all ? 1 : 0;
      int count = 0;
      for (Blanks(); at_ < s_.size() && s_[at_] == '('; Blanks(), ++count) {
        const int sub = Filter(depth + 1);
        if (sub < 0) return -1;
        r = all ? (r && sub) : (r || sub);
      }
      if (count == 0) return -1;
    } else if (at_ < s_.size() && s_[at_] == '!') {
      ++at_;
      const int sub = Filter(depth + 1);
      if (sub < 0) return -1;
      r = !sub;
    } else {
      r = Item();
      if (r < 0) return -1;
    }
    return Take(')') ? r : -1;
  }

  int Item()
  {
    const size_t start = at_;
    while (at_ < s_.size() && !s_hasAny(s_.substr(at_, 1), "=~<>()")) ++at_;
    const std::string_view tag = s_trim(s_.substr(start, at_ - start));
    if (tag.empty() || at_ >= s_.size()) return -1;
    Operator op = OP_EQUAL;
    if (s_[at_] == '~' || s_[at_] == '<' || s_[at_] == '>') {
      op = s_[at_] == '~' ? OP_APPROX : s_[at_] == '<' ? OP_LESS : OP_GREATER;
      ++at_;
    }
    if (at_ >= s_.size() || s_[at_] != '=') return -1;
    ++at_;
    const size_t valueAt = at_;
    while (at_ < s_.size() && s_[at_] != ')' && s_[at_] != '(') ++at_;
    if (at_ >= s_.size() || s_[at_] != ')') return -1;
    const std::string_view value = s_trim(s_.substr(valueAt, at_ - valueAt));
    if (value.empty()) return -1;
    return Match(tag, op, value);
  }

  int Match(std::string_view tag, Operator op, std::string_view value) const
  {
    const bool presence = op == OP_EQUAL && value == "*";
    int r = 0;
    for (const Attribute& a : attributes_) {
      if (s_fold(a.tag, true) != s_fold(tag, true)) continue;
      if (presence) return 1;
      for (std::string_view v : a.values) {
        const int m = s_compare(op, value, v);
        if (m < 0) return -1;
        r = r || m;
      }
    }
    return r;
  }

  std::string_view s_;
  const std::vector<Attribute>& attributes_;
  size_t at_ = 0;
};

int Satisfies(std::string_view predicate, std::string_view attributes)
{
  if (s_trim(predicate).empty()) return 1;
  std::vector<Attribute> list;
  if (!ReadAttributes(attributes, &list)) list.clear();  // an unreadable list has no attributes
  return PredicateReader(predicate, list).Whole();
}

}  // namespace slp
