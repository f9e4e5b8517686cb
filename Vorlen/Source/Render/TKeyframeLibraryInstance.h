// A skeleton's window onto a keyframe library: a first key and a count in
// each of the library's three key pools. It lives inside the skeleton record
// of a resource file, so its addresses are 32-bit fields.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"

namespace Vorlen {

class TKeyframeLibrary;

class TKeyframeLibraryInstance
{
public:
  TKeyframeLibraryInstance();
  // The window must be closed first.
  ~TKeyframeLibraryInstance();
  TKeyframeLibraryInstance(const TKeyframeLibraryInstance&) = delete;
  TKeyframeLibraryInstance& operator=(const TKeyframeLibraryInstance&) = delete;

  // Closes the open window and opens one on a_pLibrary; returns the library
  // bound before. A null library leaves the window closed with the other
  // fields as they were. A window that does not fit the library's pools is
  // refused (reported) and leaves it closed too.
  TKeyframeLibrary* CreateEx(TKeyframeLibrary* a_pLibrary, TINT32 a_iTKeyCount, TINT32 a_iQKeyCount, TINT32 a_iSKeyCount,
                             TINT32 a_iTKeyStart, TINT32 a_iQKeyStart, TINT32 a_iSKeyStart);
  // A window over the whole library.
  TKeyframeLibrary* Create(TKeyframeLibrary* a_pLibrary);
  void Destroy();

  TKeyframeLibrary* GetLibrary() const { return m_pLibrary; }

  // Window key number a_iIndex; null (reported) outside the window, and null
  // while no library is bound.
  TQuaternion* GetQKey(TINT32 a_iIndex) const;
  TVector3* GetTKey(TINT32 a_iIndex) const;

  // The same without a report, for the samplers.
  const TQuaternion* FindQKey(TUINT32 a_uiIndex) const
  {
    return m_pLibrary && a_uiIndex < TUINT32(m_iQKeyCount) ? m_pQKeys.Get() + a_uiIndex : TNULL;
  }
  const TVector3* FindTKey(TUINT32 a_uiIndex) const
  {
    return m_pLibrary && a_uiIndex < TUINT32(m_iTKeyCount) ? m_pTKeys.Get() + a_uiIndex : TNULL;
  }

  TINT32 GetTKeyStart() const { return m_iTKeyStart; }
  TINT32 GetQKeyStart() const { return m_iQKeyStart; }
  TINT32 GetSKeyStart() const { return m_iSKeyStart; }
  TINT32 GetTKeyCount() const { return m_iTKeyCount; }
  TINT32 GetQKeyCount() const { return m_iQKeyCount; }
  TINT32 GetSKeyCount() const { return m_iSKeyCount; }
  TVector3* GetTKeys() const { return m_pTKeys; }
  TQuaternion* GetQKeys() const { return m_pQKeys; }
  TFLOAT* GetSKeys() const { return m_pSKeys; }

private:
  TPtr32<TKeyframeLibrary> m_pLibrary;
  TINT32 m_iTKeyStart;
  TINT32 m_iQKeyStart;
  TINT32 m_iSKeyStart;
  TINT32 m_iTKeyCount;
  TINT32 m_iQKeyCount;
  TINT32 m_iSKeyCount;
  TPtr32<TVector3> m_pTKeys;
  TPtr32<TQuaternion> m_pQKeys;
  TPtr32<TFLOAT> m_pSKeys;
};

static_assert(sizeof(TKeyframeLibraryInstance) == 40 && alignof(TKeyframeLibraryInstance) == 4);

}  // namespace Vorlen
