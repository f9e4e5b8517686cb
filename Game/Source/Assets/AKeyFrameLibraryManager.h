// The keyframe libraries by pooled name, with reference counts: a library is
// loaded once (from the symbol "<name>_keylib" of the given resource file,
// else from "data/models/<name>.kfb") and unloaded when its last user lets
// go. The engine's keyframe-library list does the reading. Made by the game
// renderer at start-up; main thread only.
#pragma once

#include "Vorlen/T2Map.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class PBPropertyValue;
namespace Vorlen {
class TKVZ;
class TKeyframeLibrary;
}

class AKeyFrameLibraryManager : public Vorlen::TObject, public Vorlen::TSingleton<AKeyFrameLibraryManager>
{
  TDECLARE_CLASS(AKeyFrameLibraryManager, Vorlen::TObject)

public:
  // Characters of a formatted file or symbol name.
  static constexpr Vorlen::TUINT32 NAME_SIZE = 256;

  AKeyFrameLibraryManager();
  ~AKeyFrameLibraryManager() override;
  AKeyFrameLibraryManager(const AKeyFrameLibraryManager&) = delete;
  AKeyFrameLibraryManager& operator=(const AKeyFrameLibraryManager&) = delete;

  // One more user of a loaded library, or the library loaded with a count of
  // 1. A library found nowhere is reported and stays absent (its count is
  // kept, so that a later load tries again). Always true.
  Vorlen::TBOOL LoadLibrary(const Vorlen::TPString8& a_rName, Vorlen::TKVZ* a_pKVZ);
  // One user less; the last one unloads the library. Names not loaded are
  // ignored. Always true.
  Vorlen::TBOOL UnrefLibrary(const Vorlen::TPString8& a_rName);
  // The names of an array value, in order (load-screen updates between).
  void LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, Vorlen::TKVZ* a_pKVZ);
  void UnloadLibrariesFromProperties(const PBPropertyValue* a_pValue);
  void UnloadAllLibraries();

  Vorlen::TKeyframeLibrary* GetLibrary(const Vorlen::TPString8& a_rName) const;
  // -1 when the name has no count.
  Vorlen::TINT32 GetRefCount(const Vorlen::TPString8& a_rName) const;
  Vorlen::TINT32 GetNumLibraries() const { return Vorlen::TINT32(m_Libraries.GetNumElements()); }
  Vorlen::TINT32 GetNumRefCounts() const { return Vorlen::TINT32(m_RefCounts.GetNumElements()); }

private:
  typedef Vorlen::T2Map<Vorlen::TPString8, Vorlen::TKeyframeLibrary*, Vorlen::TPString8::Comparator> t_Libraries;
  typedef Vorlen::T2Map<Vorlen::TPString8, Vorlen::TINT32, Vorlen::TPString8::Comparator> t_RefCounts;

  void UnloadLibrary(t_Libraries::Iterator a_itLibrary);

  t_Libraries m_Libraries;
  t_RefCounts m_RefCounts;
};
