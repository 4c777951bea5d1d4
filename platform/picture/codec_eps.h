#pragma once

#include <QString>

#include "platform/picture/codec.h"

namespace lum::pic {

// How EPS files without a preview of their own are rendered. Ghostscript runs as a separate
// process (never linked) in safe mode, with a time limit after which it is killed and an
// address-space limit set in the child.
struct EpsOptions {
    bool useGhostscript = true;
    QString ghostscript;                        // program path; empty: "gs" found on PATH
    int timeoutMs = 10000;
    qint64 memoryLimitBytes = 1024LL * 1024 * 1024;
};

// The options decodeEps uses: the defaults above, except that the environment variable
// LUM_EPS_NO_GHOSTSCRIPT set to anything but "0" turns Ghostscript off (fuzzing, tests).
EpsOptions defaultEpsOptions();

// decodeEps with explicit options. Order: TIFF preview of a DOS EPS (through decodeTiff),
// EPSI hex preview, Ghostscript. Without any of them: NotAPicture. A Ghostscript run that
// exceeds the time limit: TooLarge; one that fails or delivers nothing usable: Damaged.
// The picture's size is that of %%HiResBoundingBox, or %%BoundingBox without one, one point
// to a pixel; whatever the source, the image delivered has that size (fitted when asked).
// Only a preview without a usable box keeps its own size.
PictureResult decodeEpsWith(const Input &in, const EpsOptions &options);

} // namespace lum::pic
