// Service directories: adding, the plain-text filters, containment and set difference, and the
// global directory's lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "l_mutex.h"
#include "lsvc_fixture.h"
#include "u_service_directory.h"

namespace {

// Checks service directories, lists of attribute text that are built, searched, compared and freed
// through U_SERVICE_DIRECTORY calls. Most tests build their input with Of, run a filter or set
// difference, and read the result back with Lists as plain strings, so both content and order are
// compared. Results are directories of their own that the tests free apart from their sources. One
// directory can also be installed globally; it is reached by obtaining it under a mutex, and each
// successful obtain needs a matching release.
const char* kChirpDI = "(service=sonarDIChirpStream),(instance=base),(address=127.82.0.2),(port=50688),(unitname=B),";
const char* kDI = "(service=sonarDIStream),(instance=base),(address=127.82.0.2),(port=50688),(unitname=B),";
const char* kGps = "(service=gpsStream),(instance=base),(address=127.82.0.3),(port=50560),(unitname=Cbase),";

// Builds a directory with the lists in the given order; the caller frees it or hands it on. A
// refused list is reported as a test failure, but the remaining ones are still added and the
// directory is still returned.
ServiceDirectoryType* Of(const std::vector<std::string>& lists)
{
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  for (const std::string& l : lists) EXPECT_TRUE(U_SERVICE_DIRECTORY_bAddElement(d, l.c_str()));
  return d;
}

std::vector<std::string> Lists(const ServiceDirectoryType* d)
{
  std::vector<std::string> out;
  // The item call returns text in spite of its name. The strings are copied here, so the result
  // outlives the directory.
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(d); ++i) out.push_back(U_SERVICE_DIRECTORY_u32GetItem(d, i));
  return out;
}

class ServiceDirectory : public testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  // Uninstalls the global directory even when an assertion ended the test early, so the next test
  // starts with none.
  void TearDown() override { U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr); }
};

TEST_F(ServiceDirectory, FiltersMatchPlainTextAnywhereAndKeepTheSourceOrder)
{
  ServiceDirectoryType* d = Of({kChirpDI, kDI, kGps});
  struct Case {
    std::vector<const char*> attributes;
    std::vector<std::string> lists;  // empty: NULL
  } cases[] = {
      {{"(service=sonarDIStream)"}, {kDI}},  // not the CHIRP service, whose name holds it
      {{"base"}, {kChirpDI, kDI, kGps}},     // in a longer value too
      {{"(address=127.82.0.2)", "(port=50688)"}, {kChirpDI, kDI}},
      {{"(address=127.82.0.2)", "(service=gpsStream)"}, {}},
      {{"(service=radarMaster)"}, {}},
  };
  for (const Case& c : cases) {
    // The call for several attributes reads its arguments up to a NULL, and this one passes
    // exactly two, so a case with three would lose its last. All attributes must occur in the same
    // list: the address in the fourth case fits two lists and the service fits the third, so
    // nothing matches.
    ServiceDirectoryType* found =
        c.attributes.size() == 1
            ? U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(d, c.attributes[0])
            : U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(d, c.attributes[0], c.attributes[1], nullptr);
    // A filter without a match gives NULL, whereas a set difference with nothing left gives an
    // empty directory.
    if (c.lists.empty()) EXPECT_EQ(found, nullptr) << c.attributes[0];
    else EXPECT_EQ(Lists(found), c.lists) << c.attributes[0];
    U_SERVICE_DIRECTORY_vFree(found);
  }
  // The leading NULL ends the attributes at once, so "base", which would match all three lists, is
  // not considered.
  EXPECT_EQ(U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(d, nullptr, "base", nullptr), nullptr);
  EXPECT_EQ(U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(nullptr, "base"), nullptr);
  EXPECT_TRUE(U_SERVICE_DIRECTORY_pcContainsItem(d, kDI));
  // Containment compares the whole list, so a fragment that the filter finds is not an item.
  EXPECT_FALSE(U_SERVICE_DIRECTORY_pcContainsItem(d, "(service=sonarDIStream)"));
  EXPECT_FALSE(U_SERVICE_DIRECTORY_bRemoveElement(d, kDI));
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetItem(d, 3), nullptr);
  U_SERVICE_DIRECTORY_vFree(d);
}

TEST_F(ServiceDirectory, DifferenceKeepsWhatOnlyTheFirstHoldsAndTwoEqualDirectoriesGiveAnEmptyOne)
{
  // kDI is in twice, and the single kDI in b takes out both: the difference goes by membership,
  // not by count.
  ServiceDirectoryType* a = Of({kChirpDI, kDI, kDI, kGps});
  ServiceDirectoryType* b = Of({kDI});
  ServiceDirectoryType* onlyA = U_SERVICE_DIRECTORY_pcSetDifference(a, b);
  EXPECT_EQ(Lists(onlyA), (std::vector<std::string>{kChirpDI, kGps}));
  ServiceDirectoryType* none = U_SERVICE_DIRECTORY_pcSetDifference(a, a);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetNumberOfItems(none), 0u);
  ServiceDirectoryType* empty = U_SERVICE_DIRECTORY_pNew();
  ServiceDirectoryType* fromEmpty = U_SERVICE_DIRECTORY_pcSetDifference(empty, a);
  ASSERT_NE(fromEmpty, nullptr);
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetNumberOfItems(fromEmpty), 0u);
  EXPECT_EQ(U_SERVICE_DIRECTORY_pcSetDifference(a, nullptr), nullptr);
  EXPECT_EQ(Lists(U_SERVICE_DIRECTORY_pcSetDifference(b, empty)), (std::vector<std::string>{kDI}));
  for (ServiceDirectoryType* d : {a, b, onlyA, none, empty, fromEmpty}) U_SERVICE_DIRECTORY_vFree(d);
}

TEST_F(ServiceDirectory, AnElementLongerThan511CharactersKeepsItsFirst511)
{
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  // The prefix has 10 characters, so the text has 600 and loses its last 89.
  const std::string long600 = "(unitname=" + std::string(590, 'x');
  ASSERT_TRUE(U_SERVICE_DIRECTORY_bAddElement(d, long600.c_str()));
  // Nine more lists take indexes 1 to 9; item 0 is read afterwards to show that growing kept it.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(U_SERVICE_DIRECTORY_bAddElement(d, kGps));  // grows past its first slots
  EXPECT_EQ(std::string(U_SERVICE_DIRECTORY_u32GetItem(d, 0)), long600.substr(0, 511));
  EXPECT_STREQ(U_SERVICE_DIRECTORY_u32GetItem(d, 9), kGps);
  EXPECT_FALSE(U_SERVICE_DIRECTORY_bAddElement(nullptr, kGps));
  U_SERVICE_DIRECTORY_vFree(d);
  U_SERVICE_DIRECTORY_vFree(nullptr);
}

TEST_F(ServiceDirectory, TheGlobalDirectoryIsObtainedUnderANestedLockThatNoneInstalledLeavesFree)
{
  EXPECT_EQ(U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory(), nullptr);
  // An obtain that gives NULL leaves nothing to release, so the lock must already have no owner,
  // shown as 0.
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_GLOBAL_SERVICE_DIRECTORY), 0);
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(Of({kGps}));
  ServiceDirectoryType* held = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  ASSERT_NE(held, nullptr);
  ServiceDirectoryType* again = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();  // the holder takes it again
  EXPECT_EQ(again, held);
  EXPECT_EQ(Lists(again), (std::vector<std::string>{kGps}));
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(again);
  // Two obtains need two releases: after the first the task still owns the lock.
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_GLOBAL_SERVICE_DIRECTORY), 0);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(held);
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_GLOBAL_SERVICE_DIRECTORY), 0);
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  EXPECT_EQ(U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory(), nullptr);
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_GLOBAL_SERVICE_DIRECTORY), 0);
}

// The lists a peer flooding discovery makes: each its own text.
std::string Numbered(int i) { return "(service=gpsStream),(instance=base),(x=" + std::to_string(i) + ")"; }

TEST_F(ServiceDirectory, ADirectoryHoldsItsMostListsAndRefusesFurtherOnesWithoutEndingTheUnit)
{
  // 1,700 lists once asked the allocator for more than its largest block, which ends the unit.
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  int refused = 0;
  // Each text is a temporary that is gone after its call, so reading the last kept list back also
  // shows that the directory holds its own copy.
  for (int i = 0; i < 1700; ++i)
    if (!U_SERVICE_DIRECTORY_bAddElement(d, Numbered(i).c_str())) ++refused;
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetNumberOfItems(d), (U32)SERVICE_DIRECTORY_MAX_LISTS);
  EXPECT_EQ(refused, 1700 - SERVICE_DIRECTORY_MAX_LISTS);
  EXPECT_EQ(std::string(U_SERVICE_DIRECTORY_u32GetItem(d, SERVICE_DIRECTORY_MAX_LISTS - 1)),
            Numbered(SERVICE_DIRECTORY_MAX_LISTS - 1));
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetItem(d, SERVICE_DIRECTORY_MAX_LISTS), nullptr);
  U_SERVICE_DIRECTORY_vFree(d);
}

TEST_F(ServiceDirectory, FiltersAndDifferencesOfAFullDirectoryTakeRoomForWhatTheyHoldOnly)
{
  // Results sized for the whole source took the allocator's few large blocks, and the next
  // filter of any task waited for ever for one.
  std::vector<std::string> all, allButOne;
  for (int i = 0; i < SERVICE_DIRECTORY_MAX_LISTS; ++i) all.push_back(Numbered(i));
  // Only Numbered(0) is left out, so full minus most is that one list and most minus full is
  // empty.
  allButOne.assign(all.begin() + 1, all.end());
  ServiceDirectoryType* full = Of(all);
  ServiceDirectoryType* most = Of(allButOne);
  // Results are kept until the loop is over, 60 directories at once. Freeing them on each pass
  // would let the same blocks be reused and hide results that take too much room.
  std::vector<ServiceDirectoryType*> held;
  for (int i = 0; i < 30; ++i) {
    // The closing parenthesis keeps the match to one list: "(x=1" would also find 10 to 19.
    const std::string attribute = "(x=" + std::to_string(i) + ")";
    ServiceDirectoryType* one = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(full, attribute.c_str());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(Lists(one), (std::vector<std::string>{Numbered(i)}));
    held.push_back(one);
    ServiceDirectoryType* diff = U_SERVICE_DIRECTORY_pcSetDifference(full, most);
    ASSERT_NE(diff, nullptr);
    EXPECT_EQ(Lists(diff), (std::vector<std::string>{Numbered(0)}));
    held.push_back(diff);
  }
  ServiceDirectoryType* none = U_SERVICE_DIRECTORY_pcSetDifference(most, full);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetNumberOfItems(none), 0u);
  for (ServiceDirectoryType* h : held) U_SERVICE_DIRECTORY_vFree(h);
  U_SERVICE_DIRECTORY_vFree(none);
  U_SERVICE_DIRECTORY_vFree(full);
  U_SERVICE_DIRECTORY_vFree(most);
}

}  // namespace
