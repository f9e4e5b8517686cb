// A loaded keyframe library: pools of translation, rotation and scale keys
// that many skeletons share. The keys stay in the resource file's memory;
// the library copies only its header's fields. Skeletons open windows on a
// library (TKeyframeLibraryInstance), which the reference count counts.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "Vorlen/TGenericDList.h"

namespace Vorlen {

class TKVZ;

class TKeyframeLibrary : public TGenericDList::TNode
{
public:
  static constexpr TUINT32 NAMESIZE = 31;

  // The library header inside a resource file (a ".kfb" file's symbol
  // "keylib", or a symbol of a file that packs several libraries).
  struct Header
  {
    TPtr32<const char> m_szName;
    TVector3 m_vecUnknown;
    TINT32 m_iTKeyCount;
    TINT32 m_iQKeyCount;
    TINT32 m_iSKeyCount;
    TUINT32 m_auiUnknown[3];
    TPtr32<TVector3> m_pTKeys;
    TPtr32<TQuaternion> m_pQKeys;
    TPtr32<TFLOAT> m_pSKeys;
  };

  // The header of the symbol a_szSymbolName of a_pKVZ; null (logged) when
  // the symbol is missing or its header, name or key pools do not lie in
  // the file. The file stays the caller's.
  static TKeyframeLibrary* CreateFromKVZ(TKVZ* a_pKVZ, const char* a_szSymbolName);
  // A header in memory; null (logged) for a header without a name, with a
  // name longer than NAMESIZE characters or with a negative key count.
  static TKeyframeLibrary* CreateFromHeader(const Header* a_pKVZHeader);

  // Closes and deletes the resource file the library owns, then deletes the
  // library (unlinking it). A library with open windows is not deleted
  // (reported): its skeletons still read its keys. True when deleted.
  TBOOL Delete();

  // The library owns a_pKVZ from now on.
  void SetKVZ(TKVZ* a_pKVZ) { m_pKVZ = a_pKVZ; }
  TKVZ* GetKVZ() const { return m_pKVZ; }

  void IncRefCount() { m_iReferenceCount++; }
  void DecRefCount() { m_iReferenceCount--; }
  TINT32 GetReferenceCount() const { return m_iReferenceCount; }

  // The first GetNameLength() characters are the name; a terminator always
  // follows them.
  const char* GetName() const { return m_szName; }
  TUINT8 GetNameLength() const { return m_uiNameLength; }

  TINT32 GetTKeyCount() const { return m_iTKeyCount; }
  TINT32 GetQKeyCount() const { return m_iQKeyCount; }
  TINT32 GetSKeyCount() const { return m_iSKeyCount; }
  TVector3* GetTKeys() const { return m_pTKeys; }
  TQuaternion* GetQKeys() const { return m_pQKeys; }
  TFLOAT* GetSKeys() const { return m_pSKeys; }

private:
  TKeyframeLibrary();
  ~TKeyframeLibrary();
  TKeyframeLibrary(const TKeyframeLibrary&) = delete;
  TKeyframeLibrary& operator=(const TKeyframeLibrary&) = delete;

  TUINT8 m_uiNameLength;
  // One more than the stored characters: the name is always terminated.
  char m_szName[NAMESIZE + 1];
  TVector3 m_vecUnknown;
  TINT32 m_iReferenceCount;
  TINT32 m_iTKeyCount;
  TINT32 m_iQKeyCount;
  TINT32 m_iSKeyCount;
  TUINT32 m_auiUnknown[3];
  TVector3* m_pTKeys;
  TQuaternion* m_pQKeys;
  TFLOAT* m_pSKeys;
  TKVZ* m_pKVZ;
};

static_assert(sizeof(TKeyframeLibrary::Header) == 52 && offsetof(TKeyframeLibrary::Header, m_vecUnknown) == 4 &&
              offsetof(TKeyframeLibrary::Header, m_iTKeyCount) == 16 && offsetof(TKeyframeLibrary::Header, m_iQKeyCount) == 20 &&
              offsetof(TKeyframeLibrary::Header, m_iSKeyCount) == 24 && offsetof(TKeyframeLibrary::Header, m_auiUnknown) == 28 &&
              offsetof(TKeyframeLibrary::Header, m_pTKeys) == 40 && offsetof(TKeyframeLibrary::Header, m_pQKeys) == 44 &&
              offsetof(TKeyframeLibrary::Header, m_pSKeys) == 48);

}  // namespace Vorlen
