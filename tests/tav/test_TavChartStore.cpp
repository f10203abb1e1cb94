// The chart store over generated chart directories: what a scan lists, mount points by path,
// by symbolic link and through the host's SD-card mount, damaged files and the guards.
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "TavChartStore.h"
#include "TavException.h"
#include "hp_mount.h"
#include "hp_path.h"
#include "tav_tiled_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;

namespace {

// Each test works on the one process-wide store, so whatever a test mounts would still be listed
// in the next. The store is therefore emptied on both sides of a test, and the charts live in
// directories under the fixture's own m_dir.
class ChartStoreTest : public TavTest::TiledFixture {
 protected:
  void SetUp() override { store()->clear(); }
  void TearDown() override
  {
    // The store is emptied before the base fixture tears down, so no entry outlives the files it
    // names.
    store()->clear();
    TiledFixture::TearDown();
  }
  static QSharedPointer<TavChartStore> store() { return TavChartStore::instance(); }

  // Creates the directory when it is missing and returns its path. An existing one is no failure
  // for mkpath, so a test may ask for the same name again.
  QString Dir(const char* name)
  {
    QDir(m_dir.path()).mkpath(name);
    return m_dir.filePath(name);
  }
  // The fatal assertion leaves only this helper: after a failed write the calling test still runs
  // on, with the failure recorded.
  void WriteChart(const QString& directory, const char* name, const char* rev = "rev A")
  {
    GenTavChart::TiledOptions options;
    options.engineeringRev = rev;
    GenTavChart::Chart chart = GenTavChart::TiledChart(options);
    std::string error;
    ASSERT_TRUE(GenTavChart::Write(chart, (directory + "/" + name).toStdString(), "", error)) << error;
  }
  // The directory's "*.tav" files in the order the platform lists them.
  static std::vector<QString> Listed(const QString& directory)
  {
    // A directory iterator promises no sorted order, so the expected list is read through the same
    // iterator rather than written out. Its name filter ignores case, which lets b.TAV in.
    std::vector<QString> names;
    QDirIterator it(directory, {"*.tav"}, QDir::Files);
    while (it.hasNext()) names.push_back(it.nextFileInfo().absoluteFilePath());
    return names;
  }
};

}  // namespace

TEST_F(ChartStoreTest, ScanListsChartFilesOfAnyCaseButNothingElse)
{
  const QString dir = Dir("charts");
  WriteChart(dir, "a.tav");
  WriteChart(dir, "b.TAV");
  ASSERT_TRUE(QFile(dir + "/c.txt").open(QIODevice::WriteOnly));
  // A directory whose name fits the pattern, with a chart inside: neither it nor inner.tav may be
  // listed, as a scan takes files only and does not descend.
  QDir(dir).mkpath("d.tav");
  WriteChart(dir + "/d.tav", "inner.tav");
  EXPECT_TRUE(store()->chartFilenames().empty());
  EXPECT_TRUE(store()->addMountPoint(dir));
  EXPECT_EQ(store()->chartFilenames(), Listed(dir));
  EXPECT_EQ(store()->chartFileCount(), 2);
  // The scan returns how many charts it newly entered, so a second pass over the same two files
  // gives 0.
  EXPECT_EQ(store()->scanForTavFiles(TavMountPoint(dir)), 0) << "already entered";
  const QString a = QDir(dir).absoluteFilePath("a.tav");
  ASSERT_FALSE(store()->chartInfo(a).isNull());
  // Charts are looked up by the exact path string they were entered under; "./a.tav" names the
  // same file but finds nothing.
  EXPECT_TRUE(store()->chartInfo(QDir(dir).filePath("./a.tav")).isNull()) << "spelled differently";
  EXPECT_TRUE(store()->chartInfo(a)->toString().startsWith("MountPoint:  ():: Filename: " + a + "  -- Part Number: "));
  EXPECT_TRUE(store()->toString().endsWith("\n"));
}

TEST_F(ChartStoreTest, SameDirectoryByAnyPathIsOneMountPoint)
{
  const QString dir = Dir("charts");
  WriteChart(dir, "a.tav");
  ASSERT_TRUE(QFile::link(dir, m_dir.filePath("link")));
  store()->addMountPoint(dir);
  store()->addMountPoint(dir);
  // Adding a directory that is already mounted still answers true; only the counts below show that
  // no second entry was made.
  EXPECT_TRUE(store()->addMountPoint(m_dir.filePath("link")));
  EXPECT_EQ(store()->mountPointCount(), 1);
  EXPECT_EQ(store()->chartFileCount(), 1);
  EXPECT_EQ(store()->fileNamesByMountPoint(m_dir.filePath("link")).size(), 1u);
  EXPECT_FALSE(store()->remove(TavMountPoint(Dir("other"))));
  // Removal through the link takes away the mount point entered by its real path, and its charts
  // with it.
  EXPECT_TRUE(store()->remove(TavMountPoint(m_dir.filePath("link"))));
  EXPECT_EQ(store()->mountPointCount(), 0);
  EXPECT_EQ(store()->chartFileCount(), 0);
}

TEST_F(ChartStoreTest, CardMountedByTheHostIsTheSameMountPointAsItsDirectory)
{
  const std::string root = m_dir.filePath("root").toStdString();
  HP_SetRootWithTree(root.c_str());
  // The card's device is a plain directory under the root, so the chart can be written into it
  // before the mount.
  const QString card = QString::fromStdString(root + "/dev/mmcblk0p1");
  QDir().mkpath(card);
  WriteChart(card, "card.tav");
  ASSERT_EQ(HP_Mount("/dev/mmcblk0p1", "/mnt/mmc0", "msdos", 0, "check=r"), 0);
  // The same files are added first through the mount and then through the device directory; two
  // entries would also count card.tav twice.
  store()->addMountPoint(QString::fromStdString(root + "/mnt/mmc0"));
  store()->addMountPoint(card);
  EXPECT_EQ(store()->mountPointCount(), 1);
  ASSERT_EQ(store()->chartFileCount(), 1);
  // The mount is undone here so that it does not stay behind for later tests.
  EXPECT_EQ(HP_Umount("/mnt/mmc0"), 0);
}

TEST_F(ChartStoreTest, DamagedChartIsSkippedAndTheOthersStay)
{
  const QString first = Dir("first"), second = Dir("second");
  WriteChart(first, "a.tav");
  WriteChart(first, "b.tav");
  WriteChart(first, "c.tav");
  WriteChart(second, "a.tav");
  QFile damaged(first + "/b.tav");
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  damaged.resize(300);  // header whole, the dictionary gone
  damaged.close();
  QFile text(first + "/x.tav");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a chart at all, but long enough to read a header from. not a chart at all.");
  text.close();
  store()->addMountPoint(first);
  store()->addMountPoint(second);
  // The first directory gives a.tav and c.tav, since b.tav is cut short and x.tav is no chart; the
  // second gives one more. Equal file names in two directories are separate charts.
  EXPECT_EQ(store()->chartFileCount(), 3);
  EXPECT_EQ(store()->fileNamesByMountPoint(first).size(), 2u);
  EXPECT_EQ(store()->chartFilenames().back(), QDir(second).absoluteFilePath("a.tav")) << "second directory last";
}

TEST_F(ChartStoreTest, DirectoryThatAppearsLaterIsFoundAtTheNextRescan)
{
  // Only the path is built here, not the directory, so the mount point is entered with nothing
  // behind it.
  const QString later = m_dir.filePath("later");
  store()->addMountPoint(later);
  EXPECT_EQ(store()->mountPointCount(), 1);
  EXPECT_EQ(store()->chartFileCount(), 0);
  WriteChart(Dir("later"), "a.tav");
  // Adding a mount point scans the earlier ones again. This one is empty, so the single chart
  // counted must come from the directory that was missing before.
  store()->addMountPoint(Dir("other"));
  EXPECT_EQ(store()->chartFileCount(), 1);
}

TEST_F(ChartStoreTest, OnlyTheProcessWideStoreAnswers)
{
  // A store can be constructed directly, but these calls on it throw; only the shared instance
  // answers.
  TavChartStore other;
  ExpectThrow<TavException>([&] { other.chartFileCount(); }, "Must use instance() to access.");
  ExpectThrow<TavException>([&] { other.addMountPoint("x"); }, "Must use instance() to access.");
  ExpectThrow<TavException>([&] { other.clear(); }, "Must use instance() to access");
  EXPECT_EQ(store(), TavChartStore::instance());
}
