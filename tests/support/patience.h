#pragma once

// How long a test waits for what should happen at once: long enough for a machine whose every core is busy.
// Every wait ends as soon as its condition holds, so the length costs nothing when all is well.
inline constexpr int patience_ms = 60000;

// Wait with ASSERT_TRUE(QTest::qWaitFor(condition, patience_ms)), never with the QTRY_ macros: those report a
// time-out to QTest's own log, which GoogleTest never reads, so the test would pass.
