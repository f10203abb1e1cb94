// Interpreting TE formats.
#include "TavS52TextFormat.h"

#include <cstdio>
#include <string>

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
  c.head = "%";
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

std::optional<std::string> Apply(const Conversion& c, TavS52TextFormat::Kind kind, const QVariant& value)
{
  using Kind = TavS52TextFormat::Kind;
  const std::string letter(1, c.letter);
  if (std::string("diuxXo").find(c.letter) != std::string::npos) {
    if (kind != Kind::Integer) return std::nullopt;
    const long long v = value.toLongLong();
    const bool isSigned = c.letter == 'd' || c.letter == 'i';
    if (c.length == 2) return isSigned ? Print(c.head + "ll" + letter, v) : Print(c.head + "ll" + letter, (unsigned long long)v);
    if (c.length == 1)
      return isSigned ? Print(c.head + "h" + letter, int(short(v))) : Print(c.head + "h" + letter, unsigned(ushort(v)));
    return isSigned ? Print(c.head + letter, int(v)) : Print(c.head + letter, unsigned(v));
  }
  if (c.letter == 's') {
    if (kind != Kind::Text || c.length != 0) return std::nullopt;
    const QByteArray text = value.toString().toLocal8Bit();
    return Print(c.head + "s", text.constData());
  }
  if (kind != Kind::Real || c.length == 1) return std::nullopt;
  return Print(c.head + letter, value.toDouble());
}

}  // namespace

std::optional<QString> TavS52TextFormat::Format(const QString& format, Kind kind, const QVariant& value)
{
  const std::string f = format.toLocal8Bit().toStdString();
  std::string out;
  bool converted = false;
  for (size_t i = 0; i < f.size();) {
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
    Conversion c;
    if (converted || !ReadConversion(f, i, c)) return std::nullopt;
    const std::optional<std::string> text = Apply(c, kind, value);
    if (!text) return std::nullopt;
    out += *text;
    converted = true;
  }
  if (!converted) return std::nullopt;
  return QString::fromLocal8Bit(out.data(), qsizetype(out.size()));
}

}  // namespace TavLib
