// ornax-gen-art: draws the unit's built-in pictures from their SVG sources at build time and
// writes them as compiled-in picture icons (red, green, blue, alpha records, rows from the bottom
// up, runs of equal pixels packed with the run escape the image routines read).
// Usage: ornax-gen-art LIST SOURCE_DIR OUT.cpp [--preview PREFIX]
// LIST, one entry a line (a line beginning with '#' is a comment):
//   palette NAME #rrggbb ...        colours that a picture's palette= option puts into its source
//   NAME WIDTH HEIGHT SOURCE.svg [OPTION ...]
// Options of a picture:
//   under=OTHER.svg       drawn first, at the same size (a badge or frame shared by a family)
//   map=#from:#to,...     every #from of the sources' text becomes #to (a variant of a drawing;
//                         the pairs apply together, so that two colours may swap)
//   palette=NAME          slot colours #ff0001, #ff0002, ... of the sources take the palette's
//                         entries 1, 2, ...; slots beyond the palette take its last entry
//   scale=F               the drawing F times its size about the picture's centre (0 < F <= 4)
//   turn=DEG              the drawing turned DEG degrees clockwise about the picture's centre
//   whole                 every pixel recorded, no runs: a picture the unit turns through any
//                         angle (the turning routines read pixels at their places)
//   image32               written as a 32-bit picture (IMAGE32) in place of a picture icon
//   image16               written as a 16-bit picture (IMAGE, 5-6-5 colours, drawn over black:
//                         a full-page ground); neither kind goes into the icon table
// --preview PREFIX also writes review sheets PREFIX-1.png, ... of all pictures with their names.
// A source that is missing, is no valid SVG or leaves the picture empty stops the build.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include "tool_args.h"

namespace {

struct Picture {
  QString name;
  int width = 0, height = 0;
  QStringList sources;  // drawn in order: the under= ones first
  std::vector<std::pair<QString, QString>> maps;
  QString palette;
  double scale = 1, turn = 0;
  bool whole = false;
  enum Kind { Icon, Image32, Image16 } kind = Icon;
  int line = 0;
};

struct List {
  std::map<QString, QStringList> palettes;
  std::vector<Picture> pictures;
};

QString s_temp;  // the output being written, removed when the list is refused

[[noreturn]] void Fail(const QString& where, const QString& what)
{
  if (!s_temp.isEmpty()) QFile::remove(s_temp);
  fprintf(stderr, "ornax-gen-art: %s: %s\n", qPrintable(where), qPrintable(what));
  exit(1);
}

bool IsColour(const QString& s)
{
  static const QRegularExpression re("^#[0-9a-fA-F]{6}$");
  return re.match(s).hasMatch();
}

Picture ParsePicture(const QStringList& w, const QString& where)
{
  Picture p;
  bool okW = false, okH = false;
  if (w.size() < 4) Fail(where, "want NAME WIDTH HEIGHT SOURCE.svg [OPTION ...]");
  p.name = w[0];
  p.width = w[1].toInt(&okW);
  p.height = w[2].toInt(&okH);
  if (!okW || !okH || p.width < 1 || p.height < 1 || p.width > 800 || p.height > 480)
    Fail(where, "the size must be 1 to 800 by 1 to 480 pixels");
  static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
  if (!ident.match(p.name).hasMatch()) Fail(where, "'" + p.name + "' is no C++ name");
  QStringList unders;
  for (int i = 4; i < w.size(); i++) {
    const QString& o = w[i];
    if (o.startsWith("under=")) {
      unders << o.mid(6);
    } else if (o.startsWith("map=")) {
      for (const QString& pair : o.mid(4).split(',')) {
        const QStringList ft = pair.split(':');
        if (ft.size() != 2 || !IsColour(ft[0]) || !IsColour(ft[1])) Fail(where, "map wants #rrggbb:#rrggbb pairs");
        p.maps.emplace_back(ft[0].toLower(), ft[1].toLower());
      }
    } else if (o.startsWith("palette=")) {
      p.palette = o.mid(8);
    } else if (o.startsWith("scale=")) {
      bool ok = false;
      p.scale = o.mid(6).toDouble(&ok);
      if (!ok || p.scale <= 0 || p.scale > 4) Fail(where, "scale wants a number above 0 and up to 4");
    } else if (o == "whole") {
      p.whole = true;
    } else if (o == "image32" || o == "image16") {
      if (p.kind != Picture::Icon) Fail(where, "one of image32 and image16 only");
      p.kind = o == "image32" ? Picture::Image32 : Picture::Image16;
    } else if (o.startsWith("turn=")) {
      bool ok = false;
      p.turn = o.mid(5).toDouble(&ok);
      if (!ok) Fail(where, "turn wants degrees");
    } else {
      Fail(where, "unknown option '" + o + "'");
    }
  }
  p.sources = unders;
  p.sources << w[3];
  return p;
}

List ReadList(const QString& path)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) Fail(path, "cannot be read");
  List list;
  std::map<QString, int> seen;
  int number = 0;
  while (!f.atEnd()) {
    number++;
    QString line = QString::fromUtf8(f.readLine());
    if (line.trimmed().startsWith('#')) continue;  // colours begin with '#' too: comments are whole lines
    const QStringList w = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    if (w.isEmpty()) continue;
    const QString where = path + ":" + QString::number(number);
    if (w[0] == "palette") {
      if (w.size() < 3) Fail(where, "want palette NAME #rrggbb ...");
      for (int i = 2; i < w.size(); i++)
        if (!IsColour(w[i])) Fail(where, "'" + w[i] + "' is no #rrggbb colour");
      list.palettes[w[1]] = w.mid(2);
      continue;
    }
    Picture p = ParsePicture(w, where);
    p.line = number;
    if (seen.count(p.name)) Fail(where, p.name + " is listed twice (first on line " + QString::number(seen[p.name]) + ")");
    seen[p.name] = number;
    list.pictures.push_back(p);
  }
  for (const Picture& p : list.pictures)
    if (!p.palette.isEmpty() && !list.palettes.count(p.palette))
      Fail(path + ":" + QString::number(p.line), "no palette named " + p.palette);
  return list;
}

// The source's text with the picture's colour maps and palette put in.
QByteArray SourceText(const QString& dir, const QString& file, const Picture& p, const List& list)
{
  QFile f(dir + "/" + file);
  const QString where = "line " + QString::number(p.line) + " (" + p.name + ")";
  if (!f.open(QIODevice::ReadOnly)) Fail(where, file + " cannot be read");
  QString text = QString::fromUtf8(f.readAll());
  // All maps at once, so that a map may swap two colours.
  if (!p.maps.empty()) {
    QString out;
    int last = 0;
    static const QRegularExpression colour("#[0-9a-fA-F]{6}\\b");
    for (auto it = colour.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString c = m.captured(0).toLower();
      for (const auto& [from, to] : p.maps)
        if (c == from) {
          out += text.mid(last, m.capturedStart() - last) + to;
          last = m.capturedEnd();
          break;
        }
    }
    text = out + text.mid(last);
  }
  if (!p.palette.isEmpty()) {
    const QStringList& entries = list.palettes.at(p.palette);
    static const QRegularExpression slot("#ff00([0-9a-fA-F]{2})\\b");
    QString out;
    int last = 0;
    for (auto it = slot.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const int k = m.captured(1).toInt(nullptr, 16);
      out += text.mid(last, m.capturedStart() - last);
      out += entries[(k >= 1 ? k : 1) <= entries.size() ? (k >= 1 ? k : 1) - 1 : entries.size() - 1];
      last = m.capturedEnd();
    }
    text = out + text.mid(last);
  }
  return text.toUtf8();
}

// The drawn picture without its premultiplication: each channel c of alpha a becomes the whole
// number nearest c * 255 / a, a half rounded down. QImage's own conversion starts from the
// processor's estimate of 1 / a, whose last bits differ between makers of processors, so a
// channel that fell halfway (c odd under a = 170, say) came out one apart on different build
// machines; the pictures must be the same wherever they are built.
QImage Unpremultiplied(const QImage& drawn)
{
  QImage out(drawn.width(), drawn.height(), QImage::Format_ARGB32);
  for (int y = 0; y < drawn.height(); y++) {
    const QRgb* from = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < drawn.width(); x++) {
      const QRgb c = from[x];
      const unsigned a = qAlpha(c);
      if (a == 0 || a == 255) {
        to[x] = a == 0 ? 0 : c;
        continue;
      }
      const auto channel = [a](unsigned v) { return std::min(255u, (v * 255 + (a - 1) / 2) / a); };
      to[x] = qRgba(int(channel(qRed(c))), int(channel(qGreen(c))), int(channel(qBlue(c))), int(a));
    }
  }
  return out;
}

QImage Draw(const QString& dir, const Picture& p, const List& list)
{
  QImage img(p.width, p.height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter painter(&img);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(p.width / 2.0, p.height / 2.0);
  painter.rotate(p.turn);
  painter.scale(p.scale, p.scale);
  painter.translate(-p.width / 2.0, -p.height / 2.0);
  for (const QString& file : p.sources) {
    QSvgRenderer r(SourceText(dir, file, p, list));
    if (!r.isValid()) Fail("line " + QString::number(p.line) + " (" + p.name + ")", file + " is no valid SVG");
    r.render(&painter, QRectF(0, 0, p.width, p.height));
  }
  painter.end();
  img = Unpremultiplied(img);
  bool any = false;
  for (int y = 0; y < p.height && !any; y++)
    for (int x = 0; x < p.width && !any; x++) any = qAlpha(img.pixel(x, y)) != 0;
  if (!any) Fail("line " + QString::number(p.line) + " (" + p.name + ")", "the picture is empty");
  return img;
}

// Records red, green, blue, alpha from the bottom row up; a run of equal pixels in a row is one
// record and an escape (red 0x5A, alpha 0) counting the copies. Clear pixels are all zero, so
// that no pixel reads as an escape. A whole picture has no runs.
std::vector<unsigned char> Encode(const QImage& img, bool whole)
{
  std::vector<unsigned char> out;
  for (int y = img.height() - 1; y >= 0; y--) {
    int x = 0;
    while (x < img.width()) {
      QRgb c = img.pixel(x, y);
      if (qAlpha(c) == 0) c = 0;
      int n = 1;
      while (!whole && x + n < img.width() && n < 65536) {
        QRgb d = img.pixel(x + n, y);
        if (qAlpha(d) == 0) d = 0;
        if (d != c) break;
        n++;
      }
      out.insert(out.end(), {(unsigned char)qRed(c), (unsigned char)qGreen(c), (unsigned char)qBlue(c),
                             (unsigned char)qAlpha(c)});
      if (n > 1) out.insert(out.end(), {0x5A, (unsigned char)((n - 1) & 0xFF), (unsigned char)((n - 1) >> 8), 0});
      x += n;
    }
  }
  return out;
}

// 16-bit colours from the bottom row up; a run of equal colours is one word and an escape word
// 0xFFFF with a count of the further copies. White becomes 0xFFFE, so that no colour reads as an
// escape.
std::vector<unsigned short> Encode16(const QImage& img)
{
  std::vector<unsigned short> out;
  const auto word = [&](int x, int y) {
    const QRgb c = img.pixel(x, y);  // premultiplied over black: the page ground is opaque
    const unsigned short w = (unsigned short)((qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | (qBlue(c) >> 3));
    return w == 0xFFFF ? (unsigned short)0xFFFE : w;
  };
  for (int y = img.height() - 1; y >= 0; y--) {
    int x = 0;
    while (x < img.width()) {
      const unsigned short w = word(x, y);
      int n = 1;
      while (x + n < img.width() && n < 65536 && word(x + n, y) == w) n++;
      out.push_back(w);
      if (n > 1) out.insert(out.end(), {0xFFFF, (unsigned short)(n - 1)});
      x += n;
    }
  }
  return out;
}

void Write16(FILE* f, const Picture& p, const std::vector<unsigned short>& data)
{
  fprintf(f, "\n// %s: %d x %d from %s\nstatic const COLOR s_%s[%zu] = {", qPrintable(p.name), p.width, p.height,
          qPrintable(p.sources.join(" + ")), qPrintable(p.name), data.size());
  for (size_t i = 0; i < data.size(); i++) fprintf(f, "%s%u,", i % 16 ? "" : "\n  ", data[i]);
  fprintf(f, "\n};\nextern const IMAGE %s = {s_%s, nullptr, %d, %d, 0, %zu};\n", qPrintable(p.name), qPrintable(p.name),
          p.width, p.height, data.size() * 2);
}

void Write(FILE* f, const Picture& p, const std::vector<unsigned char>& data)
{
  fprintf(f, "\n// %s: %d x %d from %s\nstatic const U8 s_%s[%zu] = {", qPrintable(p.name), p.width, p.height,
          qPrintable(p.sources.join(" + ")), qPrintable(p.name), data.size());
  for (size_t i = 0; i < data.size(); i++) fprintf(f, "%s%u,", i % 24 ? "" : "\n  ", data[i]);
  if (p.kind == Picture::Image32)
    fprintf(f, "\n};\nextern const IMAGE32 %s = {s_%s, nullptr, %d, %d, 0, %zu};\n", qPrintable(p.name),
            qPrintable(p.name), p.width, p.height, data.size());
  else
    fprintf(f, "\n};\nextern const ICON %s = {s_%s, nullptr, %d, %d, ICON_PNG_IMAGE32, %zu, 0};\n", qPrintable(p.name),
            qPrintable(p.name), p.width, p.height, data.size());
}

// Review sheets PREFIX-1.png, PREFIX-2.png, ...: every picture three times its size over a dark
// and a light ground, with its name.
void WriteSheets(const QString& prefix, const std::vector<std::pair<QString, QImage>>& shown, int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int W = 1800, H = 1100, GAP = 8, LABEL = 14;
  int sheet = 0;
  size_t i = 0;
  while (i < shown.size()) {
    QImage page(W, H, QImage::Format_RGB32);
    page.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&page);
    QFont font;
    font.setPixelSize(11);
    painter.setFont(font);
    int x = GAP, y = GAP, row = 0;
    for (const size_t first = i; i < shown.size(); i++) {
      const QImage& img = shown[i].second;
      const int Z = img.width() * 6 + 2 * GAP <= W ? 3 : 1;  // a big picture at its own size
      const int w = std::max(img.width() * Z * 2 + 4, 120), h = img.height() * Z + LABEL;
      if (x + w > W) x = GAP, y += row + GAP, row = 0;
      if (y + h > H && i > first) break;  // every page shows at least one picture
      painter.fillRect(x, y, img.width() * Z + 2, img.height() * Z, QColor(0x20, 0x28, 0x30));
      painter.fillRect(x + img.width() * Z + 2, y, img.width() * Z + 2, img.height() * Z, QColor(0xE8, 0xE4, 0xD0));
      painter.drawImage(QRect(x + 1, y, img.width() * Z, img.height() * Z), img);
      painter.drawImage(QRect(x + img.width() * Z + 3, y, img.width() * Z, img.height() * Z), img);
      painter.setPen(Qt::black);
      painter.drawText(x, y + h - 3, shown[i].first);
      x += w + GAP;
      row = std::max(row, h);
    }
    painter.end();
    page.save(prefix + "-" + QString::number(++sheet) + ".png");
  }
}

}  // namespace

static const char USAGE[] =
    "usage: ornax-gen-art LIST SOURCE_DIR OUT.cpp [--preview PREFIX]\n"
    "Draws the pictures of LIST from their SVG sources in SOURCE_DIR and writes them into OUT.cpp;\n"
    "--preview also writes review sheets PREFIX-1.png, ...\n";

int main(int argc, char** argv)
{
  if (tool_args::Help(argc, argv, USAGE)) return 0;
  for (int i = 1; i < argc; i++)
    if (tool_args::IsOption(argv[i]) && !(i == 4 && strcmp(argv[i], "--preview") == 0))
      return tool_args::Unknown("ornax-gen-art", argv[i], USAGE);
  if (argc != 4 && !(argc == 6 && QString(argv[4]) == "--preview")) return tool_args::Usage(USAGE);
  const QString dir = argv[2], out = argv[3], preview = argc == 6 ? argv[5] : QString();
  const List list = ReadList(argv[1]);
  std::vector<std::pair<QString, QImage>> shown;
  const QString temp = out + ".tmp";
  FILE* f = fopen(qPrintable(temp), "w");
  if (!f) Fail(temp, "cannot be written");
  s_temp = temp;
  fprintf(f, "// Written by ornax-gen-art from the picture list and the SVG drawings of src/graphics/art.\n"
             "#include \"g_art.h\"\n");
  for (const Picture& p : list.pictures) {
    QImage img = Draw(dir, p, list);
    if (p.kind == Picture::Image16) {
      QImage ground(img.size(), QImage::Format_RGB32);
      ground.fill(Qt::black);
      QPainter(&ground).drawImage(0, 0, img);
      img = ground;
      Write16(f, p, Encode16(img));
    } else {
      Write(f, p, Encode(img, p.whole));
    }
    if (!preview.isEmpty()) shown.push_back({p.name, img});
  }
  fprintf(f, "\nextern const G_ART_PICTURE G_ART_aPictures[] = {\n");
  size_t icons = 0;
  for (const Picture& p : list.pictures)
    if (p.kind == Picture::Icon) fprintf(f, "    {\"%s\", &%s},\n", qPrintable(p.name), qPrintable(p.name)), icons++;
  fprintf(f, "};\nextern const U32 G_ART_u32Pictures = %zu;\n", icons);
  if (fclose(f) != 0 || rename(qPrintable(temp), qPrintable(out)) != 0) Fail(out, "cannot be written");
  if (!preview.isEmpty()) WriteSheets(preview, shown, argc, argv);
  return 0;
}
