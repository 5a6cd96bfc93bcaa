#include "support_leak.h"

#include <gtest/gtest.h>

#include "sys/sys_mem.h"

namespace {

class LeakCheck : public testing::EmptyTestEventListener {
 public:
  explicit LeakCheck(std::string InPrefix) : Prefix(std::move(InPrefix)) {}
  void OnTestStart(const testing::TestInfo &) override { Before = vrk_SysLiveBlockCntWithPrefix(Prefix.c_str()); }
  void OnTestEnd(const testing::TestInfo &) override {
    long After = vrk_SysLiveBlockCntWithPrefix(Prefix.c_str());
    if (After == Before) return;
    std::string Live;
    for (const std::string &Line : vrk_SysLiveBlockReport())
      if (Line.compare(0, Prefix.size(), Prefix) == 0) Live += "\n  " + Line;
    ADD_FAILURE() << "blocks of " << Prefix << " alive after the test: " << After - Before << Live;
  }

 private:
  std::string Prefix;
  long Before = 0;
};

}  // namespace

void vrk_TestInstallLeakCheck(const std::string &Prefix) {
  // End events run in reverse order: appended after the printer, the check
  // runs before it, so a leak shows as this test's failure.
  testing::UnitTest::GetInstance()->listeners().Append(new LeakCheck(Prefix));
}
