#pragma once

// The one limit of the tests' waits.
namespace testsupport {

// How long a test waits for what must happen (a process to end, a server to
// start, a thread to answer) before it calls that a failure. A test waits
// for its condition, never for a time, and must hold on a machine that other
// runs load: the limit is generous, so that only a hang reaches it, and the
// test that hangs then says what it waited for.
inline constexpr int kWaitLimitMs = 10 * 60 * 1000;

} // namespace testsupport
