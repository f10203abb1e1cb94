// Interpreting TE formats.
#include "TavS52TextFormat.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include <QHash>

namespace TavLib {

namespace {

struct Conversion {
  std::string head;  // rebuilt from the checked parts: "%", flags, width, precision
  int length = 0;    // 0 none, 1 h, 2 l or ll
  char letter = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one conversion after its "%"; false when it is not one the engine formats.
bool ReadConversion(const std::string& f, size_t& i, Conversion& c)
{
  c.head.assign(1, '%');
  while (i < f.size() && std::string("-+ 0#").find(f[i]) != std::string::npos) c.head += f[i++];
  for (int n = 0; n < 3 && i < f.size() && IsDigit(f[i]); ++n) {
    if (n == 2) return false;
    c.head += f[i++];
  }
  if (i < f.size() && f[i] == '.') {
    c.head += f[i++];
    for (int n = 0; n < 3 && i < f.size() && IsDigit(f[i]); ++n) {
      if (n == 2) return false;
      c.head += f[i++];
    }
  }
  if (i < f.size() && f[i] == 'h') {
    c.length = 1;
    ++i;
  } else if (i < f.size() && f[i] == 'l') {
    c.length = 2;
    ++i;
    if (i < f.size() && f[i] == 'l') ++i;
  }
  if (i >= f.size()) return false;
  c.letter = f[i++];
  return std::string("diuxXofFeEgGs").find(c.letter) != std::string::npos;
}

std::string Print(const std::string& format, auto value)
{
  char shortText[64];  // most texts: printed once
  const int n = std::snprintf(shortText, sizeof shortText, format.c_str(), value);
  if (n < 0) return {};
  if (size_t(n) < sizeof shortText) return std::string(shortText, size_t(n));
  std::string out(size_t(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), value);
  out.resize(size_t(n));
  return out;
}

// A format read once: the text around its one conversion ("%%" already one "%") and the
// printf forms of that conversion for each kind it accepts; `valid` false when Format gives
// nothing for any value.
struct Parsed {
  bool valid = false;
  std::string before, after;
  Conversion c;
  std::string spec;  // the conversion as printf takes it for the value's kind
  // the texts of the numbers given so far, by kind and value (a chart's features repeat a few)
  QHash<quint64, std::optional<QString>> integers, reals;
};

Parsed Parse(const QString& format)
{
  Parsed p;
  const std::string f = format.toLocal8Bit().toStdString();
  bool converted = false;
  for (size_t i = 0; i < f.size();) {
    std::string& out = converted ? p.after : p.before;
    if (f[i] != '%') {
      out += f[i++];
      continue;
    }
    ++i;
    if (i < f.size() && f[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (converted || !ReadConversion(f, i, p.c)) return {};
    converted = true;
  }
  if (!converted) return {};
  const Conversion& c = p.c;
  const std::string letter(1, c.letter);
  if (std::string("diuxXo").find(c.letter) != std::string::npos)
    p.spec = c.head + (c.length == 2 ? "ll" : c.length == 1 ? "h" : "") + letter;
  else if (c.letter == 's')
    p.spec = c.head + "s";
  else
    p.spec = c.head + letter;
  p.valid = true;
  return p;
}

std::optional<std::string> Apply(const Parsed& p, TavS52TextFormat::Kind kind, const QVariant& value)
{
  using Kind = TavS52TextFormat::Kind;
  const Conversion& c = p.c;
  if (std::string("diuxXo").find(c.letter) != std::string::npos) {
    if (kind != Kind::Integer) return std::nullopt;
    const long long v = value.toLongLong();
    const bool isSigned = c.letter == 'd' || c.letter == 'i';
    if (c.length == 2) return isSigned ? Print(p.spec, v) : Print(p.spec, (unsigned long long)v);
    if (c.length == 1) return isSigned ? Print(p.spec, int(short(v))) : Print(p.spec, unsigned(ushort(v)));
    return isSigned ? Print(p.spec, int(v)) : Print(p.spec, unsigned(v));
  }
  if (c.letter == 's') {
    if (kind != Kind::Text || c.length != 0) return std::nullopt;
    const QByteArray text = value.toString().toLocal8Bit();
    return Print(p.spec, text.constData());
  }
  if (kind != Kind::Real || c.length == 1) return std::nullopt;
  return Print(p.spec, value.toDouble());
}

}  // namespace

std::optional<QString> TavS52TextFormat::Format(const QString& format, Kind kind, const QVariant& value)
{
  // A chart uses a few formats for thousands of features: each is read once per thread.
  constexpr qsizetype MostFormats = 256;
  thread_local QHash<QString, Parsed> parsed;
  auto found = parsed.find(format);
  if (found == parsed.end()) {
    if (parsed.size() >= MostFormats) parsed.clear();
    found = parsed.insert(format, Parse(format));
  }
  Parsed& p = *found;
  if (!p.valid) return std::nullopt;
  // a number's text depends on its value as Apply reads it only: kept per format and value
  QHash<quint64, std::optional<QString>>* kept = nullptr;
  quint64 key = 0;
  if (kind == Kind::Integer) {
    kept = &p.integers;
    key = quint64(value.toLongLong());
  } else if (kind == Kind::Real) {
    kept = &p.reals;
    key = std::bit_cast<quint64>(value.toDouble());
  }
  if (kept != nullptr)
    if (const auto known = kept->constFind(key); known != kept->constEnd()) return *known;
  const auto make = [&]() -> std::optional<QString> {
    const std::optional<std::string> text = Apply(p, kind, value);
    if (!text) return std::nullopt;
    const std::string out = p.before + *text + p.after;
    // most texts are ASCII, which every local encoding decodes alike; the decoder is the costlier
    if (std::all_of(out.begin(), out.end(), [](char c) { return uchar(c) < 0x80; }))
      return QString::fromLatin1(out.data(), qsizetype(out.size()));
    return QString::fromLocal8Bit(out.data(), qsizetype(out.size()));
  };
  std::optional<QString> made = make();
  if (kept != nullptr) {
    constexpr qsizetype MostNumbers = 64;
    if (kept->size() >= MostNumbers) kept->clear();
    kept->insert(key, made);
  }
  return made;
}

}  // namespace TavLib
