// Segments and simple polygons in bulk against python3-shapely as outside oracle: crossing or
// not and where, nearest point, distance, and odd-even containment.
#include "TavLine.h"
#include "TavPolygon.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace TavLib;

namespace {

// Reads the query lines and answers each from shapely, one line per query.
const char* const kOracle = R"PY(
import sys
from shapely.geometry import LineString, Point, Polygon
out = []
for line in open(sys.argv[1]):
    f = line.split()
    kind, v = f[0], [float(x) for x in f[1:]]
    if kind == 'S':
        a = LineString([(v[0], v[1]), (v[2], v[3])])
        b = LineString([(v[4], v[5]), (v[6], v[7])])
        g = a.intersection(b)
        if g.is_empty:
            out.append('0')
        else:
            c = g.centroid
            out.append('1 %r %r' % (c.x, c.y))
    elif kind == 'N':
        s = LineString([(v[0], v[1]), (v[2], v[3])])
        p = Point(v[4], v[5])
        q = s.interpolate(s.project(p))
        out.append('%r %r %r' % (q.x, q.y, s.distance(p)))
    else:
        n = int(v[0])
        pts = [(v[1 + 2 * i], v[2 + 2 * i]) for i in range(n)]
        poly = Polygon(pts)
        p = Point(v[1 + 2 * n], v[2 + 2 * n])
        if not poly.is_valid:
            out.append('x')
        else:
            out.append('1' if poly.contains(p) else '0')
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

// The Debian interpreter first: python3-shapely installs into its dist-packages.
QString findPythonWithShapely()
{
  QStringList candidates = {"/usr/bin/python3"};
  QString onPath = QStandardPaths::findExecutable("python3");
  if (!onPath.isEmpty()) candidates << onPath;
  for (const QString& python : candidates) {
    // The probe runs the import itself, so an interpreter that exists but lacks shapely is passed
    // over. One that fails to start makes waitForFinished return false and the loop goes on to the
    // next candidate.
    QProcess probe;
    probe.start(python, {"-c", "import shapely.geometry"});
    if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
      return python;
  }
  // An empty string means no usable interpreter; the constructor then stops before any query is
  // made, and SetUp turns it into a skip.
  return QString();
}

struct SegmentPair {
  TavLine a, b;
};
struct NearestQuery {
  TavLine segment;
  TavVertex point;
};
struct PolygonQuery {
  std::vector<TavVertex> ring;  // open: the closing vertex is added for the engine
  TavVertex point;
};

// The queries and shapely's answers, made once for the whole suite.
class OracleRun {
 public:
  OracleRun()
  {
    m_python = findPythonWithShapely();
    if (m_python.isEmpty()) return;
    build();
    m_ok = m_dir.isValid() && runOracle();
  }

  void build()
  {
    // A fixed seed lets one build ask the same queries on every run, so the index printed by a
    // failing check leads back to the same case.
    std::mt19937 rng(20261215);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    auto vertex = [&] { return TavVertex(coord(rng), coord(rng)); };
    for (int i = 0; i < 3000; ++i) m_pairs.push_back({TavLine(vertex(), vertex()), TavLine(vertex(), vertex())});
    for (int i = 0; i < 3000; ++i) m_nearest.push_back({TavLine(vertex(), vertex()), vertex()});
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 400; ++i) {
      // star-shaped about a centre: sorted angles, random radii, so the ring is simple
      int n = 3 + static_cast<int>(unit(rng) * 20);
      // n runs from 3 to 22: unit stays below 1, so the cast gives at most 19.
      std::vector<double> angles(n);
      for (double& a : angles) a = unit(rng) * 2 * M_PI;
      std::sort(angles.begin(), angles.end());
      TavVertex centre = vertex();
      PolygonQuery q;
      for (double a : angles) {
        double r = 5 + unit(rng) * 40;
        q.ring.push_back(TavVertex(centre.m_x + r * std::cos(a), centre.m_y + r * std::sin(a)));
      }
      for (int k = 0; k < 10; ++k) {
        // The offsets reach 45 either way, the same as the largest radius, so points fall both
        // inside and outside the ring.
        q.point = TavVertex(centre.m_x + (unit(rng) - 0.5) * 90, centre.m_y + (unit(rng) - 0.5) * 90);
        m_polygons.push_back(q);
      }
    }
  }

  // 17 significant digits bring a double back exactly when Python parses it. With fewer, shapely
  // would work on slightly different inputs and the 1e-9 comparisons would lose their meaning.
  static QString num(double v) { return QString::number(v, 'g', 17); }

  bool runOracle()
  {
    QFile in(m_dir.filePath("queries.txt"));
    if (!in.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream s(&in);
    // The order pairs, nearest, polygons is a contract with the tests: answers carry no label and
    // are found by position alone, 0 to 2999, 3000 to 5999 and 6000 to 9999.
    for (const SegmentPair& p : m_pairs)
      s << "S " << num(p.a.Start().m_x) << ' ' << num(p.a.Start().m_y) << ' ' << num(p.a.End().m_x) << ' '
        << num(p.a.End().m_y) << ' ' << num(p.b.Start().m_x) << ' ' << num(p.b.Start().m_y) << ' '
        << num(p.b.End().m_x) << ' ' << num(p.b.End().m_y) << '\n';
    for (const NearestQuery& q : m_nearest)
      s << "N " << num(q.segment.Start().m_x) << ' ' << num(q.segment.Start().m_y) << ' ' << num(q.segment.End().m_x)
        << ' ' << num(q.segment.End().m_y) << ' ' << num(q.point.m_x) << ' ' << num(q.point.m_y) << '\n';
    for (const PolygonQuery& q : m_polygons) {
      // The vertex count tells the script where the ring ends. For n = 3 it finds the ring in v[1]
      // to v[6] and the point in v[7] and v[8].
      s << "P " << q.ring.size();
      for (const TavVertex& v : q.ring) s << ' ' << num(v.m_x) << ' ' << num(v.m_y);
      s << ' ' << num(q.point.m_x) << ' ' << num(q.point.m_y) << '\n';
    }
    // The text must be in the file, and the file closed, before python starts and opens it by
    // name.
    s.flush();
    in.close();
    QFile script(m_dir.filePath("oracle.py"));
    if (!script.open(QIODevice::WriteOnly)) return false;
    script.write(kOracle);
    script.close();
    QProcess python;
    python.start(m_python, {script.fileName(), in.fileName(), m_dir.filePath("answers.txt")});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
      m_error = python.readAllStandardError().toStdString();
      return false;
    }
    QFile out(m_dir.filePath("answers.txt"));
    if (!out.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    while (!out.atEnd()) m_answers << QString::fromUtf8(out.readLine()).trimmed().split(' ');
    // One answer per query, 10000 in all; a missing or extra line would shift every later lookup.
    // m_error stays empty when this check fails.
    return m_answers.size() == static_cast<int>(m_pairs.size() + m_nearest.size() + m_polygons.size());
  }

  bool m_ok = false;
  std::string m_error;
  QString m_python;
  // Holds the queries, the script and the answers, and removes them when the run is destroyed.
  QTemporaryDir m_dir;
  std::vector<SegmentPair> m_pairs;
  std::vector<NearestQuery> m_nearest;
  std::vector<PolygonQuery> m_polygons;
  // Each entry is one answer line split at spaces: "0" or "1 x y" for a pair, "x y distance" for a
  // nearest query, "0", "1" or "x" for a polygon.
  QList<QStringList> m_answers;
};

class GeometryOracle : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Built by the first test to get here and shared by the later ones, so python answers once per
    // process. Being static, it outlives each fixture that points to it.
    static OracleRun run;
    if (run.m_python.isEmpty())
      GTEST_SKIP() << "python3-shapely is not installed (scripts/deps.sh installs it); oracle comparison skipped";
    // Comes after the skip, because m_ok is also false when no interpreter was found. Past that
    // point a false m_ok is a real failure.
    ASSERT_TRUE(run.m_ok) << "the shapely oracle did not answer: " << run.m_error;
    o = &run;
  }
  // Stays null after a skip or a failed assertion in SetUp, but googletest then does not run the
  // test body, so the tests use it unchecked.
  const OracleRun* o = nullptr;
};

}  // namespace

TEST_F(GeometryOracle, SegmentCrossingsAgree)
{
  int crossings = 0;
  for (size_t i = 0; i < o->m_pairs.size(); ++i) {
    const QStringList& a = o->m_answers[static_cast<int>(i)];
    TavVertex at;
    IntersectType type = o->m_pairs[i].a.intersect(o->m_pairs[i].b, at);
    ASSERT_NE(type, NoIntersection) << i;  // random segments are never parallel
    ASSERT_EQ(type == BoundedIntersection, a[0] == "1") << "pair " << i;
    // Must come before the coordinates are read: a miss is answered with "0" alone, so a[1] and
    // a[2] do not exist.
    if (type != BoundedIntersection) continue;
    ++crossings;
    EXPECT_NEAR(at.m_x, a[1].toDouble(), 1e-9) << i;
    EXPECT_NEAR(at.m_y, a[2].toDouble(), 1e-9) << i;
  }
  EXPECT_GT(crossings, 300);  // both outcomes are exercised
  EXPECT_LT(crossings, 2700);
}

TEST_F(GeometryOracle, NearestPointsAndDistancesAgree)
{
  for (size_t i = 0; i < o->m_nearest.size(); ++i) {
    const QStringList& a = o->m_answers[static_cast<int>(o->m_pairs.size() + i)];
    const NearestQuery& q = o->m_nearest[i];
    TavVertex c = q.segment.Closest(q.point);
    EXPECT_NEAR(c.m_x, a[0].toDouble(), 1e-9) << i;
    EXPECT_NEAR(c.m_y, a[1].toDouble(), 1e-9) << i;
    EXPECT_NEAR(q.segment.Distance(q.point), a[2].toDouble(), 1e-9) << i;
    // The tolerance is wider because squaring magnifies the error by twice the distance: 1e-9 at
    // distance 50 becomes about 1e-7.
    EXPECT_NEAR(q.segment.DistanceSquared(q.point), a[2].toDouble() * a[2].toDouble(), 1e-7) << i;
  }
}

TEST_F(GeometryOracle, OddEvenContainmentAgreesForSimplePolygons)
{
  int inside = 0, compared = 0;
  for (size_t i = 0; i < o->m_polygons.size(); ++i) {
    const QStringList& a = o->m_answers[static_cast<int>(o->m_pairs.size() + o->m_nearest.size() + i)];
    // Sorted angles do not suffice when they leave a gap of more than half a turn. With angles 0,
    // 30, 60, 90 degrees and radii 40, 5, 40, 5, the closing edge from (0, 5) to (40, 0) cuts the
    // edge between the second and third vertices.
    if (a[0] == "x") continue;  // a degenerate ring shapely rejects
    TavPolygon p;
    for (const TavVertex& v : o->m_polygons[i].ring) p.push_back(v);
    // Shapely closes the ring by itself, containsPoint does not: the unclosed triangle in the
    // TavLine tests contains nothing.
    p.push_back(o->m_polygons[i].ring.front());
    bool contains = p.containsPoint(o->m_polygons[i].point, OddEvenFill);
    EXPECT_EQ(contains, a[0] == "1") << "polygon " << i;
    inside += contains;
    ++compared;
  }
  // Of 4000 queries at most 499 may be rejected. A ring's ten queries share its validity, so that
  // allows 49 bad rings.
  EXPECT_GT(compared, 3500);
  // These bounds keep a containsPoint that gives one constant answer from passing on a lopsided
  // sample.
  EXPECT_GT(inside, compared / 10);
  EXPECT_LT(inside, compared * 9 / 10);
}
