/*
 * Builds a model from a resource file: the skeleton is found first, then the collision records are
 * checked and turned into the model's own array, then the loader callback runs, and last the model
 * is marked loaded. Vertices and indices stay in the file's memory, so they are valid no longer
 * than the file. A file passed in together with a name is shared and its symbols carry a prefix;
 * otherwise the model owns the file and deletes it, unless the model is a copy.
 */
#include "Render/TModel.h"

#include <cstring>

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderInterface.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

TModel::t_ModelLoaderCallback TModel::ms_cbModelLoaderKVZ = TNULL;
TModel::t_ModelLoaderCallback TModel::ms_cbModelLoaderZMV = TNULL;

namespace {

const TFLOAT kDefaultLODDistances[TModel::NUM_LOD_DISTANCES] = {5.0f, 20.0f, 40.0f, 80.0f};
// Characters of a keyframe library's name in "SkeletonHeader".
constexpr TUINT32 kLibraryNameSize = sizeof(TSkeletonHeader::m_szKeyLibraryName);

// The caller owns the copy and frees it with delete[], as ReleaseKVZ does for the prefix.
char* CopyText(const char* a_szText)
{
  if (!a_szText) return TNULL;
  const size_t uiLength = strlen(a_szText);
  char* szCopy = new char[uiLength + 1];
  memcpy(szCopy, a_szText, uiLength + 1);
  return szCopy;
}

char ToLower(char a_cChar)
{
  return (a_cChar >= 'A' && a_cChar <= 'Z') ? char(a_cChar - 'A' + 'a') : a_cChar;
}

// Returns false so that a loader can log the problem and give up in one statement.
TBOOL Fail(const char* a_szProblem)
{
  TUtil::Log(TUtil::LogType_Error, "TModel: the model data has %s\n", a_szProblem);
  return TFALSE;
}

// What is wrong with one collision mesh record; null when nothing is.
const char* CheckCollisionMesh(const TKVZRange& a_rRange, const TModelCollisionFileMesh& a_rMesh, const TSkeleton* a_pSkeleton)
{
  const TINT32 iBone = a_rMesh.m_iBone;
  // -1 passes even without a skeleton; from 0 up the number must be a bone of it. With 20 bones, 0
  // to 19 pass.
  if (iBone < -1 || (iBone >= 0 && (!a_pSkeleton || iBone >= a_pSkeleton->GetBoneCount()))) return "a collision bone out of range";
  // A zero count skips the address check, so an empty array may have a null address.
  if (a_rMesh.m_uiNumVertices && !a_rRange.ContainsRecords(a_rMesh.m_pVertices.Get(), a_rMesh.m_uiNumVertices))
    return "collision vertices outside the file";
  // Three indices make a face: 12 are taken as four faces, 13 are refused.
  if (a_rMesh.m_uiNumIndices % 3 != 0) return "a collision index count that is no whole number of faces";
  if (a_rMesh.m_uiNumIndices)
  {
    const TUINT16* pIndices = a_rMesh.m_pIndices.Get();
    if (!a_rRange.ContainsRecords(pIndices, a_rMesh.m_uiNumIndices)) return "collision indices outside the file";
    // LoadCollision keeps the address of these indices and does not test them again. With 8
    // vertices, 0 to 7 pass.
    for (TUINT32 i = 0; i < a_rMesh.m_uiNumIndices; i++)
      if (pIndices[i] >= a_rMesh.m_uiNumVertices) return "a collision index out of range";
  }
  // LoadCollision casts this count, and the pair counts below, to TINT32; a larger value would
  // turn negative there.
  if (a_rMesh.m_uiNumGroups > TUINT32(0x7FFFFFFF)) return "a collision group count out of range";
  if (a_rMesh.m_uiNumGroups && !a_rRange.ContainsRecords(a_rMesh.m_pGroups.Get(), a_rMesh.m_uiNumGroups))
    return "collision groups outside the file";
  for (TUINT32 g = 0; g < a_rMesh.m_uiNumGroups; g++)
  {
    const TModelCollisionFileGroup& rGroup = a_rMesh.m_pGroups.Get()[g];
    if (!a_rRange.ContainsString(rGroup.m_szName.Get())) return "a collision group name outside the file";
    if (rGroup.m_uiNumPairs > TUINT32(0x7FFFFFFF)) return "a collision pair count out of range";
    if (rGroup.m_uiNumPairs && !a_rRange.ContainsRecords(rGroup.m_pPairs.Get(), rGroup.m_uiNumPairs)) return "collision pairs outside the file";
  }
  return TNULL;
}

}  // namespace

TModel::TModel()
    : m_eFlags(0),
      m_iInstanceCount(0),
      m_iLODCount(0),
      m_fRenderDistance(0.0f),
      m_pSkeleton(TNULL),
      m_iNumCollisionMeshes(0),
      m_pCollisionMeshes(TNULL),
      m_pKVZ(TNULL),
      m_szSymbolPrefix(TNULL),
      m_uiSymbolPrefixLength(0),
      m_bSharedKVZ(TFALSE)
{
  for (TINT32 i = 0; i < NUM_LOD_DISTANCES; i++) m_afLODDistances[i] = kDefaultLODDistances[i];
}

// A copy takes every value and reads the same file, skeleton and meshes, but
// frees none of them: it is marked Flags_Copy, and its prefix and collision
// meshes are copies of its own.
TModel::TModel(const TModel& a_rOther) : TModel()
{
  // The delegated constructor has set the pointers to null, which matters because CopyFrom
  // overwrites them without freeing.
  CopyFrom(a_rOther);
}

TModel& TModel::operator=(const TModel& a_rOther)
{
  if (this == &a_rOther) return *this;
  // What this model holds is let go of first, as by an unload.
  if (m_pKVZ || m_pSkeleton || m_pCollisionMeshes || IsLoaded()) Unload();
  DestroyCollisionMeshes();
  // This must see the old flags: once CopyFrom has set Flags_Copy, a file this model owned would
  // no longer be deleted.
  ReleaseKVZ();
  CopyFrom(a_rOther);
  return *this;
}

void TModel::CopyFrom(const TModel& a_rOther)
{
  // Flags_Copy makes ReleaseKVZ leave the file alone, so what the copy reads is valid just as long
  // as the file's owner keeps it.
  m_eFlags = a_rOther.m_eFlags | Flags_Copy;
  m_iInstanceCount = a_rOther.m_iInstanceCount;
  m_iLODCount = a_rOther.m_iLODCount;
  m_fRenderDistance = a_rOther.m_fRenderDistance;
  m_pSkeleton = a_rOther.m_pSkeleton;
  for (TINT32 i = 0; i < MAX_NUM_LODS; i++) m_aLODs[i] = a_rOther.m_aLODs[i];
  for (TINT32 i = 0; i < NUM_LOD_DISTANCES; i++) m_afLODDistances[i] = a_rOther.m_afLODDistances[i];
  if (a_rOther.m_iNumCollisionMeshes > 0 && a_rOther.m_pCollisionMeshes)
  {
    m_pCollisionMeshes = new TModelCollisionData[a_rOther.m_iNumCollisionMeshes];
    for (TINT32 i = 0; i < a_rOther.m_iNumCollisionMeshes; i++)
    {
      TModelCollisionData& rMesh = m_pCollisionMeshes[i];
      const TModelCollisionData& rSource = a_rOther.m_pCollisionMeshes[i];
      rMesh.m_iBone = rSource.m_iBone;
      // Only the addresses are taken over; the vertices and indices themselves stay in the file.
      rMesh.m_pVertices = rSource.m_pVertices;
      rMesh.m_uiNumVertices = rSource.m_uiNumVertices;
      rMesh.m_pIndices = rSource.m_pIndices;
      rMesh.m_uiNumIndices = rSource.m_uiNumIndices;
      rMesh.m_Groups = rSource.m_Groups;
    }
    m_iNumCollisionMeshes = a_rOther.m_iNumCollisionMeshes;
  }
  m_pKVZ = a_rOther.m_pKVZ;
  m_szSymbolPrefix = CopyText(a_rOther.m_szSymbolPrefix);
  m_uiSymbolPrefixLength = a_rOther.m_uiSymbolPrefixLength;
  m_bSharedKVZ = a_rOther.m_bSharedKVZ;
}

TModel::~TModel()
{
  DestroyCollisionMeshes();
  ReleaseKVZ();
}

TBOOL TModel::LoadKVZ(TKVZ* a_pKVZ)
{
  // A file taken over must not be deleted as the one held before.
  if (a_pKVZ && a_pKVZ == m_pKVZ) m_pKVZ = TNULL;
  if (m_pKVZ || m_pSkeleton || m_pCollisionMeshes || IsLoaded()) Unload();
  // When the same file is passed again, m_pKVZ is already null here, so this frees an old prefix
  // without touching the file.
  ReleaseKVZ();

  m_bSharedKVZ = TFALSE;
  m_pKVZ = a_pKVZ;
  return LoadKVZ();
}

TBOOL TModel::LoadKVZ(const char* a_szName, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength)
{
  if (a_pKVZ && a_pKVZ == m_pKVZ) m_pKVZ = TNULL;
  if (m_pKVZ || m_pSkeleton || m_pCollisionMeshes || IsLoaded()) Unload();
  ReleaseKVZ();
  // The old file and prefix are gone by now, so a null name leaves the model without either.
  if (!TVERIFY(a_szName != TNULL)) return TFALSE;

  if (!a_pKVZ)
  {
    // Without a file, the name is a path to load, and the new file becomes the model's own. Its
    // symbols are then looked up without a prefix.
    m_bSharedKVZ = TFALSE;
    TKVZ* pKVZ = new TKVZ();
    if (pKVZ->Load(TString8(a_szName), 0) != TKVZ::LOAD_OK)
    {
      delete pKVZ;
      return TFALSE;
    }
    m_pKVZ = pKVZ;
  }
  else
  {
    // A given file stays the caller's. The name is then a symbol name whose first a_uiPrefixLength
    // characters go in front of the names GetSymbol looks up; GetSkeletonAssetSymbolName yields
    // such a pair.
    m_pKVZ = a_pKVZ;
    m_bSharedKVZ = TTRUE;
    m_uiSymbolPrefixLength = a_uiPrefixLength;
    m_szSymbolPrefix = CopyText(a_szName);
  }
  return LoadKVZ();
}

TBOOL TModel::LoadKVZ()
{
  TASSERT(m_eFlags & Flags_Created);
  if (!m_pKVZ) return TFALSE;

  // The skeleton comes first because the collision check compares bone numbers with its bone
  // count.
  if (!LoadSkeleton()) return TFALSE;
  if (!LoadCollision())
  {
    // LoadSkeleton may have opened a window that holds a library reference. Without giving it
    // back, the library would still count as in use and could not be deleted.
    if (m_pSkeleton) m_pSkeleton->GetKeyLibraryInstance().Destroy();
    m_pSkeleton = TNULL;
    return TFALSE;
  }

  TASSERT_MSG(ms_cbModelLoaderKVZ != TNULL, "Loader callback is not specified");
  if (ms_cbModelLoaderKVZ) ms_cbModelLoaderKVZ(this);

  m_eFlags |= Flags_Loaded;
  return TTRUE;
}

TBOOL TModel::LoadSkeleton()
{
  const TSkeletonHeader* pHeader = static_cast<const TSkeletonHeader*>(GetSymbol("SkeletonHeader"));
  // A missing header means a model without a skeleton and counts as success; a missing "Collision"
  // symbol, by contrast, fails the load.
  if (!pHeader) return TTRUE;

  const TKVZRange oRange(*m_pKVZ);
  if (!oRange.ContainsRecords(pHeader, 1)) return Fail("a skeleton header outside the file");

  char szSymbol[SYMBOL_NAME_SIZE];
  // FromKVZ is given the complete symbol name, so the prefix that GetSymbol adds by itself has to
  // be put on here.
  if (!MakeSymbolName("Skeleton", szSymbol)) return TFALSE;
  // Logs what is missing or damaged.
  TSkeleton* pSkeleton = TSkeleton::FromKVZ(*m_pKVZ, szSymbol);
  if (!pSkeleton) return TFALSE;

  char szLibrary[kLibraryNameSize + 1];
  // The name may fill its field without a terminator, so it is copied to a buffer one character
  // longer and terminated there.
  memcpy(szLibrary, pHeader->m_szKeyLibraryName, kLibraryNameSize);
  szLibrary[kLibraryNameSize] = '\0';
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TKeyframeLibrary* pLibrary = pRenderer ? pRenderer->GetKeyframeLibraryManager().GetLibrary(szLibrary) : TNULL;
  // With no renderer, or no library of that name loaded, the skeleton is still accepted and its
  // window is left untouched.
  if (pLibrary)
  {
    TKeyframeLibraryInstance& rWindow = pSkeleton->GetKeyLibraryInstance();
    rWindow.CreateEx(pLibrary, pHeader->m_iTKeyCount, pHeader->m_iQKeyCount, pHeader->m_iSKeyCount, pHeader->m_iTKeyStart,
                     pHeader->m_iQKeyStart, pHeader->m_iSKeyStart);
    // A window the library cannot hold was refused.
    if (!rWindow.GetLibrary()) return Fail("a key window outside its keyframe library");
  }
  // Stored after the window was accepted, so a refusal leaves m_pSkeleton as it was.
  m_pSkeleton = pSkeleton;
  return TTRUE;
}

TBOOL TModel::LoadCollision()
{
  const TModelCollisionFileHeader* pCollisionHeader = static_cast<const TModelCollisionFileHeader*>(GetSymbol("Collision"));
  TASSERT(TNULL != pCollisionHeader);
  if (!pCollisionHeader) return TFALSE;

  const TKVZRange oRange(*m_pKVZ);
  if (!oRange.ContainsRecords(pCollisionHeader, 1)) return Fail("a collision header outside the file");
  const TINT32 iNumMeshes = pCollisionHeader->m_iNumMeshes;
  if (iNumMeshes < 0) return Fail("a collision mesh count out of range");
  const TModelCollisionFileMesh* pMeshes = pCollisionHeader->m_pMeshes.Get();
  if (iNumMeshes > 0 && !oRange.ContainsRecords(pMeshes, TUINT64(iNumMeshes))) return Fail("collision meshes outside the file");
  // The records are checked before the present meshes are dropped, so damaged data leaves those
  // meshes in place.
  for (TINT32 i = 0; i < iNumMeshes; i++)
  {
    if (const char* szProblem = CheckCollisionMesh(oRange, pMeshes[i], m_pSkeleton)) return Fail(szProblem);
  }

  DestroyCollisionMeshes();
  if (iNumMeshes == 0) return TTRUE;
  m_pCollisionMeshes = new TModelCollisionData[iNumMeshes];
  m_iNumCollisionMeshes = iNumMeshes;
  for (TINT32 i = 0; i < iNumMeshes; i++)
  {
    const TModelCollisionFileMesh& rRecord = pMeshes[i];
    TModelCollisionData& rMesh = m_pCollisionMeshes[i];
    rMesh.m_iBone = rRecord.m_iBone;
    rMesh.m_pVertices = rRecord.m_pVertices.Get();
    rMesh.m_uiNumVertices = rRecord.m_uiNumVertices;
    rMesh.m_pIndices = rRecord.m_pIndices.Get();
    rMesh.m_uiNumIndices = rRecord.m_uiNumIndices;

    const TINT32 iNumGroups = TINT32(rRecord.m_uiNumGroups);
    rMesh.m_Groups.Resize(iNumGroups);
    // The size shows whether Resize found the memory. On failure the meshes built so far stay in
    // m_pCollisionMeshes, where DestroyCollisionMeshes frees them later.
    if (rMesh.m_Groups.Size() != iNumGroups) return Fail("more collision groups than memory");
    for (TINT32 g = 0; g < iNumGroups; g++)
    {
      const TModelCollisionFileGroup& rGroupRecord = rRecord.m_pGroups.Get()[g];
      TModelCollisionGroup& rGroup = rMesh.m_Groups[g];
      rGroup.m_Name = rGroupRecord.m_szName.Get();
      rGroup.m_uiValue = rGroupRecord.m_uiValue;
      rGroup.m_uiNumFaces = rGroupRecord.m_uiNumFaces;
      const TINT32 iNumPairs = TINT32(rGroupRecord.m_uiNumPairs);
      rGroup.m_Pairs.Resize(iNumPairs);
      if (rGroup.m_Pairs.Size() != iNumPairs) return Fail("more collision pairs than memory");
      for (TINT32 p = 0; p < iNumPairs; p++) rGroup.m_Pairs[p] = rGroupRecord.m_pPairs.Get()[p];
      rGroup.m_uiReserved = 0;
      rGroup.m_iCollisionKind = 0;
    }
  }
  return TTRUE;
}

void TModel::UnloadKVZ()
{
  if (m_pCollisionMeshes)
  {
    // Their vertices and indices lie in the file.
    for (TINT32 i = 0; i < m_iNumCollisionMeshes; i++)
    {
      m_pCollisionMeshes[i].m_pVertices = TNULL;
      m_pCollisionMeshes[i].m_pIndices = TNULL;
    }
  }
  // The mesh array outlives the file by one step, which is why its addresses into the file were
  // cleared above.
  ReleaseKVZ();
  DestroyCollisionMeshes();
  m_eFlags &= ~TUINT32(Flags_Loaded);
}

void TModel::ReleaseKVZ()
{
  delete[] m_szSymbolPrefix;
  m_szSymbolPrefix = TNULL;
  m_uiSymbolPrefixLength = 0;
  // A shared file belongs to the caller and a copy's file is not the copy's to free; in both cases
  // the pointer is just dropped.
  if (m_pKVZ && !m_bSharedKVZ && !(m_eFlags & Flags_Copy))
  {
    m_pKVZ->Close();
    delete m_pKVZ;
  }
  m_pKVZ = TNULL;
  m_bSharedKVZ = TFALSE;
}

void TModel::DestroyCollisionMeshes()
{
  delete[] m_pCollisionMeshes;
  m_pCollisionMeshes = TNULL;
  m_iNumCollisionMeshes = 0;
}

// Puts the prefix of a shared file in front of a symbol name. With the stored name "hero_Skeleton"
// and a prefix length of 5, "Collision" becomes "hero_Collision"; in a file of the model's own it
// stays "Collision". The buffer is left unwritten on failure.
TBOOL TModel::MakeSymbolName(const char* a_szName, char (&a_rBuffer)[SYMBOL_NAME_SIZE]) const
{
  if (!a_szName) return TFALSE;
  size_t uiPrefixLength = 0;
  if (m_bSharedKVZ && m_szSymbolPrefix)
  {
    // Only the first characters of the stored name serve as the prefix.
    uiPrefixLength = strlen(m_szSymbolPrefix);
    if (uiPrefixLength > m_uiSymbolPrefixLength) uiPrefixLength = m_uiSymbolPrefixLength;
  }
  const size_t uiNameLength = strlen(a_szName);
  // The sum must stay below the buffer size, since the terminator takes one more character.
  if (!TVERIFY_MSG(uiPrefixLength + uiNameLength < SYMBOL_NAME_SIZE, "TModel::GetSymbol - symbol name too long")) return TFALSE;
  if (uiPrefixLength) memcpy(a_rBuffer, m_szSymbolPrefix, uiPrefixLength);
  memcpy(a_rBuffer + uiPrefixLength, a_szName, uiNameLength + 1);
  return TTRUE;
}

void* TModel::GetSymbol(const char* a_szName) const
{
  if (!m_pKVZ || !a_szName) return TNULL;
  if (!m_bSharedKVZ) return m_pKVZ->GetSymbolAddress(a_szName);
  char szSymbol[SYMBOL_NAME_SIZE];
  if (!MakeSymbolName(a_szName, szSymbol)) return TNULL;
  return m_pKVZ->GetSymbolAddress(szSymbol);
}

// Finds the skeleton symbol a path stands for in a packed file. "models/Hero.ext" is cut to
// "Hero", lowered and completed to "hero_Skeleton", with a prefix length of 5 because the
// underscore counts. The name handed out comes from the file, not from the local buffer, and both
// outputs stay untouched on failure.
TBOOL TModel::GetSkeletonAssetSymbolName(const char* a_szPath, const char*& a_rszName, TUINT8& a_ruiPrefixLength, TKVZ* a_pKVZ)
{
  static const char s_szSkeleton[] = "Skeleton";
  if (!a_szPath || !a_pKVZ) return TFALSE;

  const char* szFileName = a_szPath;
  for (const char* p = a_szPath; *p; p++)
    if (*p == '\\' || *p == '/') szFileName = p + 1;
  // The file name less its four-character extension.
  const size_t uiFileNameLength = strlen(szFileName);
  // Four characters or fewer would leave no name in front of the underscore.
  if (uiFileNameLength <= 4) return TFALSE;
  const size_t uiNameLength = uiFileNameLength - 4;
  // The sizeof includes the terminator: "hero" needs 4 + 1 + 9 = 14 characters.
  if (uiNameLength + 1 + sizeof(s_szSkeleton) > SYMBOL_NAME_SIZE) return TFALSE;

  char szSymbol[SYMBOL_NAME_SIZE];
  for (size_t i = 0; i < uiNameLength; i++) szSymbol[i] = ToLower(szFileName[i]);
  szSymbol[uiNameLength] = '_';
  memcpy(szSymbol + uiNameLength + 1, s_szSkeleton, sizeof(s_szSkeleton));

  const TKVZ::TKVZSymbol* pSymbol = a_pKVZ->GetSymbol(szSymbol);
  if (!pSymbol) return TFALSE;
  a_rszName = a_pKVZ->GetSymbolName(pSymbol);
  a_ruiPrefixLength = TUINT8(uiNameLength + 1);
  return TTRUE;
}

TModelInstance* TModel::CreateInstance()
{
  TModelInstance* pInstance = new TModelInstance(this);
  if (m_pSkeleton)
  {
    pInstance->m_pSkeletonInstance = m_pSkeleton->CreateInstance(TTRUE);
    if (!pInstance->m_pSkeletonInstance)
    {
      TASSERT(!"Couldn't create skeleton instance");
      // The model has not counted this instance yet, so the link is cut before the instance is
      // deleted.
      pInstance->m_pModel = TNULL;
      delete pInstance;
      return TNULL;
    }
  }
  // Counted last, so a failed creation leaves the count as it was.
  m_iInstanceCount++;
  return pInstance;
}

namespace {

// Handed out for a level the model does not have.
TModelLOD s_oNoLOD;

}  // namespace

const TModelLOD& TModel::GetLOD(TUINT32 a_uiLOD) const
{
  // The level is widened to 64 bits so that the signed count is not converted to unsigned. With
  // two levels set, 0 and 1 are in range.
  const TBOOL bInRange = a_uiLOD < TUINT32(MAX_NUM_LODS) && TINT64(a_uiLOD) < m_iLODCount;
  TASSERT_TEXT(bInRange, "a_uiLOD < MAX_NUM_LODS && a_uiLOD < m_iLODCount", "TASSERT");
  if (bInRange) return m_aLODs[a_uiLOD];
  // The overload below lets callers write to this object, so it is reset whenever a level is
  // missing. It is one object for the models together: a later miss clears what was written to it.
  s_oNoLOD = TModelLOD();
  return s_oNoLOD;
}

TModelLOD& TModel::GetLOD(TUINT32 a_uiLOD)
{
  // The cast only restores write access: this model is not const here, and neither is s_oNoLOD.
  return const_cast<TModelLOD&>(static_cast<const TModel*>(this)->GetLOD(a_uiLOD));
}

void TModel::SetNumLODs(TINT32 a_iNumLODs)
{
  // After the report the count is clamped: -1 becomes 0, and one above the limit becomes
  // MAX_NUM_LODS. The entries of m_aLODs are not cleared.
  if (!TVERIFY(a_iNumLODs >= 0 && a_iNumLODs <= MAX_NUM_LODS)) a_iNumLODs = a_iNumLODs < 0 ? 0 : MAX_NUM_LODS;
  m_iLODCount = a_iNumLODs;
}

TFLOAT TModel::GetLODDistance(TINT32 a_iIndex) const
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < NUM_LOD_DISTANCES)) return 0.0f;
  return m_afLODDistances[a_iIndex];
}

void TModel::SetLODDistance(TINT32 a_iIndex, TFLOAT a_fDistance)
{
  // The limit is NUM_LOD_DISTANCES, not the number of levels, so distances can be set before
  // SetNumLODs.
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < NUM_LOD_DISTANCES)) return;
  m_afLODDistances[a_iIndex] = a_fDistance;
}

}  // namespace Vorlen
