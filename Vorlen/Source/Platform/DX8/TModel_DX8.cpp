/*
 * Creates, loads and tears down a model. Each Create sets the created mark, returns at once when
 * no load is wanted, and takes the mark back if the load fails. Data comes in solely through
 * LoadKVZ, reached from the Create that takes a resource file. Unload drops the skeleton and the
 * mesh tables before UnloadKVZ; Delete runs it and then triggers the destructor, which runs it
 * again, so it has to leave nothing behind that a second pass could release twice.
 */
#include "Platform/DX8/TModelHAL.h"

#include "Render/TMesh.h"
#include "Render/TSkeleton.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

TModelHAL::~TModelHAL()
{
  Unload();
}

TBOOL TModelHAL::Create(const char* a_szName, TBOOL a_bLoad, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength)
{
  m_eFlags |= Flags_Created;
  if (!a_bLoad) return TTRUE;
  if (LoadZMVHAL(a_szName, a_pKVZ, a_uiPrefixLength)) return TTRUE;
  m_eFlags &= ~TUINT32(Flags_Created);
  return TFALSE;
}

TBOOL TModelHAL::Create(const char* a_szName, TBOOL a_bLoad)
{
  m_eFlags |= Flags_Created;
  if (!a_bLoad) return TTRUE;
  if (LoadFromFile(a_szName)) return TTRUE;
  m_eFlags &= ~TUINT32(Flags_Created);
  return TFALSE;
}

TBOOL TModelHAL::Create(TZMV* a_pZMV, TBOOL a_bLoad)
{
  m_eFlags |= Flags_Created;
  if (!a_bLoad) return TTRUE;
  if (LoadZMVHAL(a_pZMV)) return TTRUE;
  m_eFlags &= ~TUINT32(Flags_Created);
  return TFALSE;
}

TBOOL TModelHAL::LoadZMVHAL(const char* a_szName, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength)
{
  if (IsLoaded()) return TTRUE;
  if (!LoadKVZ(a_szName, a_pKVZ, a_uiPrefixLength)) return TFALSE;
  m_eFlags |= Flags_Loaded;
  return TTRUE;
}

TBOOL TModelHAL::LoadZMVHAL(TZMV*)
{
  if (IsLoaded()) return TTRUE;
  TASSERT_MSG(TFALSE, "Deprecated!");
  return TFALSE;
}

TBOOL TModelHAL::LoadFromFile(const char*)
{
  if (IsLoaded()) return TTRUE;
  TASSERT_MSG(TFALSE, "Deprecated!");
  return TFALSE;
}

void TModelHAL::Unload()
{
  const TBOOL bCopy = (m_eFlags & Flags_Copy) != 0;
  if (m_pSkeleton)
  {
    if (!bCopy) m_pSkeleton->GetKeyLibraryInstance().Destroy();
    m_pSkeleton = TNULL;
  }

  // Never past the level records, whatever the count says.
  const TINT32 iNumLODs = m_iLODCount < MAX_NUM_LODS ? m_iLODCount : MAX_NUM_LODS;
  for (TINT32 i = 0; i < iNumLODs; i++)
  {
    TModelLOD& rLOD = m_aLODs[i];
    if (!rLOD.m_ppMeshes) continue;
    if (!bCopy)
    {
      for (TINT32 j = 0; j < rLOD.m_iNumMeshes; j++)
      {
        if (rLOD.m_ppMeshes[j]) rLOD.m_ppMeshes[j]->DestroyResource();
        rLOD.m_ppMeshes[j] = TNULL;
      }
      delete[] rLOD.m_ppMeshes;
    }
    // Cleared for a copy as well: the null table makes the next Unload skip this level.
    rLOD.m_ppMeshes = TNULL;
    rLOD.m_iNumMeshes = 0;
  }

  UnloadKVZ();
}

void TModelHAL::Delete()
{
  Unload();
  // Requires an object made with new, and the caller must not touch it afterwards.
  delete this;
}

TBOOL TModelHAL::GetUnknownFlag(void*, void*)
{
  return TTRUE;
}

}  // namespace Vorlen
