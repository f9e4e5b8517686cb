// The keyframe libraries.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class PBPropertyValue;
namespace Vorlen {
class TKVZ;
}

class AKeyFrameLibraryManager : public Vorlen::TObject, public Vorlen::TSingleton<AKeyFrameLibraryManager>
{
  TDECLARE_CLASS(AKeyFrameLibraryManager, Vorlen::TObject)

public:
  AKeyFrameLibraryManager() = default;
  ~AKeyFrameLibraryManager() override = default;

  // Loads the libraries the property names, from the resource file.
  static Vorlen::TBOOL LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, Vorlen::TKVZ* a_pKVZ);
};
