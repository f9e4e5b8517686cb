// The keyframe-library manager owned by the render interface. Only its
// construction and destruction are used here.
#pragma once

namespace Vorlen {

class TKeyframeLibraryManager
{
public:
  TKeyframeLibraryManager() = default;
  ~TKeyframeLibraryManager() = default;
  TKeyframeLibraryManager(const TKeyframeLibraryManager&) = delete;
  TKeyframeLibraryManager& operator=(const TKeyframeLibraryManager&) = delete;
};

}  // namespace Vorlen
