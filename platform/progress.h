#pragma once

#include <functional>

#include <QtGlobal>

namespace lum {

// How a long job that runs off the window thread reports: the work done and the whole, in
// bytes (the whole is 0 while it is not known yet). Returning false asks the job to stop; it
// then ends as soon as it can and reports that it was cancelled. Called on the job's thread,
// often enough for a progress bar and a prompt cancel, seldom enough to cost nothing.
using ProgressFunction = std::function<bool(qint64 done, qint64 total)>;

} // namespace lum
