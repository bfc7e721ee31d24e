// The optional peers, where they were found at configure time.
#pragma once

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif
#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
