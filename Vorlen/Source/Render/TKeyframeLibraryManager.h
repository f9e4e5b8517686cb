// The keyframe libraries loaded by the render interface, newest first: loads
// them from ".kfb" files or from symbols of resource files already loaded,
// finds them by name (case ignored) and unloads them.
//
// No lock is taken: a loader thread may run LoadLibrary while the caller
// keeps the other users of the list away.
#pragma once

#include "Core/Types.h"
#include "Render/TKeyframeLibrary.h"
#include "Vorlen/TGenericDList.h"

namespace Vorlen {

class TKVZ;

class TKeyframeLibraryManager
{
public:
  TKeyframeLibraryManager();
  // Unloads the libraries still loaded (a library with open windows is
  // reported and left alone).
  ~TKeyframeLibraryManager();
  TKeyframeLibraryManager(const TKeyframeLibraryManager&) = delete;
  TKeyframeLibraryManager& operator=(const TKeyframeLibraryManager&) = delete;

  // Loads the resource file and makes a library of its symbol "keylib"; the
  // library owns the file. Null when the file does not load or holds no
  // valid library (the file is then released).
  TKeyframeLibrary* LoadLibrary(const char* a_szFilePath);
  // A library of a symbol of a file the caller keeps owning.
  TKeyframeLibrary* LoadLibraryFromKVZ(TKVZ* a_pKVZ, const char* a_szSymbolName);
  TKeyframeLibrary* LoadLibraryFromHeader(const TKeyframeLibrary::Header* a_pHeader);

  // The newest library whose name is a_szName, case ignored; null if none.
  TKeyframeLibrary* GetLibrary(const char* a_szName) const;

  // Unlinks and deletes the library (and the file it owns). A library with
  // open windows stays loaded (reported).
  void UnloadLibrary(TKeyframeLibrary* a_pLibrary);

  TINT32 GetNumLibraries() const { return m_iNumLibraries; }

private:
  TKeyframeLibrary* Add(TKeyframeLibrary* a_pLibrary);

  TGenericDList m_List;
  TINT32 m_iNumLibraries;
};

}  // namespace Vorlen
