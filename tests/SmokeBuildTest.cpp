/*
 * Checks that log capture holds only lines written after it starts, with their arguments filled
 * in.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace vorlix {
TEST(Log, CaptureKeepsLinesWrittenAfterItStarts) {
  Log log("test");
  log.SetQuiet(true);
  log.Info("before");
  log.StartCapture();
  log.Warn("after {}", 1);
  EXPECT_FALSE(log.Contains("before"));
  EXPECT_EQ(log.Count("after 1"), 1);
}
}  // namespace vorlix
