#include <string>

#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsQueue.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/WallClock.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

int changes = 0;
void Count() { ++changes; }

// The web build copies the user data folder to browser storage on this signal: a save or an event
// that reaches the folder must raise it, and one that changes nothing need not.
TEST(StorageChangeTest, SavesAndEventsThatReachTheFolderTellTheListener) {
  TestSupport::TempAssets folder;
  FixedWallClock clock{1767225600000};
  changes = 0;
  SetStorageChangeListener(&Count);
  {
    PreferencesStore store(folder.root(), clock);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(changes, 0) << "nothing to save";
    store.SetInt("level", 2);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(changes, 1);
    store.DeleteAll();
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(changes, 2);

    AnalyticsQueue queue(folder.root(), clock);
    const int before = changes;
    queue.ReportEvent("level_start", AnalyticsParameters().Add("level_number", 1));
    EXPECT_GT(changes, before);
  }
  SetStorageChangeListener(nullptr);
}

}  // namespace
