// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Runs work on Qt's global thread pool, then done on the application's main thread through its
// event loop. done must check for itself that what it touches still exists. The application
// waits for the pool before it ends (QThreadPool::waitForDone), so no work outlives it.
void RunOnThreadPool(std::function<void()> work, std::function<void()> done);
