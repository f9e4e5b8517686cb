/*
 * Reads the effect types, their materials and their emitter records from a library file and serves
 * them by index or name. Read checks the version, then the materials, then the types, and a
 * failure on the way leaves the library empty. Nothing in the file is believed before it is
 * checked: first that the records lie within the file, then the values in them. Types can also be
 * added from code, each with a material of its own. The newest library registers itself in
 * g_pParticleLibrary, through which the effects reach it.
 */
#include "FX/AParticleLibrary.h"

#include <string.h>

#include "Assets/AMaterialLibraryManager.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "FX/AParticleEmitter.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

AParticleLibrary* g_pParticleLibrary = TNULL;

namespace {

const TUINT8 kParticleLibraryVersion[4] = {1, 0, 0, 3};

// A name of the file: its bytes end within the field.
TBOOL ParticleLibraryNameFits(const char (&a_rName)[AParticleLibrary::NAME_SIZE])
{
  // Without a zero inside the field, the string functions that take the name later would read past
  // it.
  return memchr(a_rName, 0, AParticleLibrary::NAME_SIZE) != TNULL;
}

TBOOL ParticleLibraryFail(const char* a_szWhat)
{
  TUtil::Log(TUtil::LogType_Error, "AParticleLibrary: %s\n", a_szWhat);
  return TFALSE;
}

// Every number of an emitter can be used as it stands.
TBOOL ParticleLibraryEmitterFits(const AParticleLibrary::EmitterRecord& a_rRecord)
{
  const TFLOAT afValues[] = {a_rRecord.fRate, a_rRecord.fLife, a_rRecord.fSpeed, a_rRecord.fSpread, a_rRecord.fGravity, a_rRecord.fSizeStart,
                             a_rRecord.fSizeEnd, a_rRecord.fDuration, a_rRecord.afOffset[0], a_rRecord.afOffset[1], a_rRecord.afOffset[2],
                             a_rRecord.fJitter};
  // The test is negated so that a value that is not a number, for which both comparisons are
  // false, is refused along with the infinite ones.
  for (TFLOAT fValue : afValues)
    if (!(fValue >= -1.0e6f && fValue <= 1.0e6f)) return TFALSE;
  const TBOOL bKind = a_rRecord.iKind == AParticleLibrary::EMITTER_CONTINUOUS || a_rRecord.iKind == AParticleLibrary::EMITTER_BURST;
  // The motion picks the function that AgeParticles calls for each particle, so it must be one of
  // the known ones. A life of 0 is refused, while a duration of 0 is allowed and means no end.
  return bKind && (a_rRecord.iRepeat == 0 || a_rRecord.iRepeat == 1) && a_rRecord.iMotion >= 0 && a_rRecord.iMotion < AParticleEmitter::NUM_MOTIONS && a_rRecord.fRate >= 0.0f &&
         a_rRecord.fLife > 0.0f && a_rRecord.fDuration >= 0.0f;
}

}  // namespace

// The table of types is allocated once at its full size and does not move, so pointers into it
// keep their place while types are added.
AParticleLibrary::AParticleLibrary(const char* a_szName)
    : m_oName(a_szName ? a_szName : ""), m_bLoaded(TFALSE), m_iNumMaterials(0), m_pEffectTypes(new EffectType[MAX_EFFECT_TYPES]),
      m_iNumEffectTypes(0), m_iNumCullPlanes(0)
{
  TASSERT_TEXT(g_pParticleLibrary == TNULL, "g_pParticleLibrary == TNULL", "TASSERT");
  g_pParticleLibrary = this;
}

AParticleLibrary::~AParticleLibrary()
{
  delete[] m_pEffectTypes;
  // Cleared only if it still points to this library.
  if (g_pParticleLibrary == this) g_pParticleLibrary = TNULL;
}

// Resets the slots counted as in use and then the counts. The cull planes do not come from the
// file and stay as they are.
void AParticleLibrary::Clear()
{
  for (TINT32 i = 0; i < m_iNumMaterials; i++) m_aMaterials[i] = Material();
  for (TINT32 i = 0; i < m_iNumEffectTypes; i++) m_pEffectTypes[i] = EffectType();
  m_iNumMaterials = 0;
  m_iNumEffectTypes = 0;
  m_bLoaded = TFALSE;
}

TBOOL AParticleLibrary::Read(const TKVZ& a_rFile)
{
  Clear();
  const TKVZRange oRange(a_rFile);
  const TUINT8* pHeader = static_cast<const TUINT8*>(a_rFile.GetSymbolAddress("Header"));
  if (!oRange.Contains(pHeader, sizeof(kParticleLibraryVersion))) return ParticleLibraryFail("no header");
  if (memcmp(pHeader, kParticleLibraryVersion, sizeof(kParticleLibraryVersion)) != 0)
    return ParticleLibraryFail("the header is not version 1, 0, 0, 3");
  // The materials must be read first, because ReadType checks each type's material index against
  // their number.
  if (!ReadMaterials(a_rFile) || !ReadTypes(a_rFile))
  {
    Clear();
    return TFALSE;
  }
  m_bLoaded = TTRUE;
  return TTRUE;
}

TBOOL AParticleLibrary::ReadMaterials(const TKVZ& a_rFile)
{
  const TKVZRange oRange(a_rFile);
  const TINT32* pCount = static_cast<const TINT32*>(a_rFile.GetSymbolAddress("MaterialManager"));
  // The address is checked before the count behind it is read; the records follow the count
  // directly.
  if (!oRange.ContainsRecords(pCount, 1)) return ParticleLibraryFail("no MaterialManager");
  const MaterialRecord* pRecords = reinterpret_cast<const MaterialRecord*>(pCount + 1);
  // The order of the tests matters: a negative count is refused before the cast to an unsigned
  // number would turn it into a huge one.
  if (*pCount < 0 || *pCount > MAX_MATERIALS || !oRange.ContainsRecords(pRecords, TUINT64(*pCount)))
    return ParticleLibraryFail("the material count is out of range");
  AMaterialLibraryManager* pTextures = AMaterialLibraryManager::GetSingleton();
  for (TINT32 i = 0; i < *pCount; i++)
  {
    const MaterialRecord& rRecord = pRecords[i];
    if (!ParticleLibraryNameFits(rRecord.szTexture)) return ParticleLibraryFail("a texture name does not end");
    if (rRecord.iBlend != BLEND_OPAQUE && rRecord.iBlend != BLEND_ALPHA && rRecord.iBlend != BLEND_ADDITIVE)
      return ParticleLibraryFail("a material has an unknown blend mode");
    Material& rMaterial = m_aMaterials[i];
    rMaterial.oTexture = rRecord.szTexture;
    rMaterial.iBlend = rRecord.iBlend;
    // A material without a texture name, or read while there is no texture manager, keeps a null
    // texture and still takes its index, so the types' indices stay right.
    rMaterial.pTexture = pTextures && rRecord.szTexture[0] ? pTextures->RequireTexture(rRecord.szTexture) : TNULL;
  }
  // Set only after the whole table has passed, so a failure above leaves the count at 0.
  m_iNumMaterials = *pCount;
  return TTRUE;
}

TBOOL AParticleLibrary::ReadTypes(const TKVZ& a_rFile)
{
  const TKVZRange oRange(a_rFile);
  const TINT32* pCounts = static_cast<const TINT32*>(a_rFile.GetSymbolAddress("ModelManager"));
  // Two counts stand in front: the types, then the emitters. The type records follow, and behind
  // the last of them one table of emitters that all types share.
  if (!oRange.ContainsRecords(pCounts, 2)) return ParticleLibraryFail("no ModelManager");
  const TINT32 iNumTypes = pCounts[0];
  const TINT32 iNumEmitters = pCounts[1];
  // Both counts are bounded before they are used to work out where the emitters begin.
  if (iNumTypes < 0 || iNumTypes > MAX_EFFECT_TYPES || iNumEmitters < 0 || iNumEmitters > MAX_EMITTERS)
    return ParticleLibraryFail("the type or emitter count is out of range");
  const TypeRecord* pTypes = reinterpret_cast<const TypeRecord*>(pCounts + 2);
  const EmitterRecord* pEmitters = reinterpret_cast<const EmitterRecord*>(pTypes + iNumTypes);
  if (!oRange.ContainsRecords(pTypes, TUINT64(iNumTypes)) || !oRange.ContainsRecords(pEmitters, TUINT64(iNumEmitters)))
    return ParticleLibraryFail("the records run past the file");
  // Types are taken in file order, so a type's index in the library is its place in the file.
  for (TINT32 i = 0; i < iNumTypes; i++)
    if (!ReadType(pTypes[i], pEmitters, iNumEmitters)) return TFALSE;
  return TTRUE;
}

TBOOL AParticleLibrary::ReadType(const TypeRecord& a_rRecord, const EmitterRecord* a_pEmitters, TINT32 a_iNumEmitters)
{
  if (!ParticleLibraryNameFits(a_rRecord.szName) || !a_rRecord.szName[0]) return ParticleLibraryFail("a type name does not end");
  if (a_rRecord.iKind != TYPE_EMITTERS && a_rRecord.iKind != TYPE_QUAD) return ParticleLibraryFail("a type has an unknown kind");
  // -1 is let through and stands for no material; GetMaterial then gives null for it.
  if (a_rRecord.iMaterial < -1 || a_rRecord.iMaterial >= m_iNumMaterials) return ParticleLibraryFail("a type names no material");
  if (!(a_rRecord.fSize >= 0.0f && a_rRecord.fSize <= 1.0e6f)) return ParticleLibraryFail("a quad size is out of range");
  const TINT32 iFirst = a_rRecord.iFirstEmitter;
  // The emitter fields of a flat quad are ignored, whatever they hold.
  const TINT32 iCount = a_rRecord.iKind == TYPE_EMITTERS ? a_rRecord.iNumEmitters : 0;
  // Compared by subtraction because iFirst + iCount could overflow with a wild value from the
  // file. With 10 emitters and a count of 3, the first may be at most 7.
  if (iCount < 0 || iCount > MAX_EMITTERS_PER_TYPE || (iCount > 0 && (iFirst < 0 || iFirst > a_iNumEmitters - iCount)))
    return ParticleLibraryFail("a type's emitters are out of range");
  // Fills the next free slot, which does not count as a type until the number is raised at the
  // end; a refused emitter therefore leaves no half-read type to be found.
  EffectType& rType = m_pEffectTypes[m_iNumEffectTypes];
  rType.oName = a_rRecord.szName;
  rType.iKind = a_rRecord.iKind;
  rType.iMaterial = a_rRecord.iMaterial;
  rType.fSize = a_rRecord.fSize;
  rType.iNumEmitters = iCount;
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (!ParticleLibraryEmitterFits(a_pEmitters[iFirst + i])) return ParticleLibraryFail("an emitter is out of range");
    // Copied out of the file's table. Running emitters keep pointers to these copies, so the types
    // must not be cleared while effects are alive.
    rType.aEmitters[i] = a_pEmitters[iFirst + i];
  }
  m_iNumEffectTypes++;
  return TTRUE;
}

TINT32 AParticleLibrary::AddEffectType(const char* a_szName, TTexture* a_pTexture)
{
  EffectType oType;
  oType.oName = a_szName ? a_szName : "";
  Material oMaterial;
  oMaterial.pTexture = a_pTexture;
  return AddEffectType(oType, oMaterial);
}

// Appends the type together with its material and returns the type's index, or -1 for an empty
// name or a full table. Both tables are tested before either is written, so a refusal changes
// nothing.
TINT32 AParticleLibrary::AddEffectType(const EffectType& a_rType, const Material& a_rMaterial)
{
  if (a_rType.oName.Length() == 0 || !TVERIFY(m_iNumEffectTypes < MAX_EFFECT_TYPES) || !TVERIFY(m_iNumMaterials < MAX_MATERIALS)) return -1;
  m_aMaterials[m_iNumMaterials] = a_rMaterial;
  EffectType& rType = m_pEffectTypes[m_iNumEffectTypes];
  rType = a_rType;
  // Replaces whatever material index the caller's type carried with that of the material just
  // added.
  rType.iMaterial = m_iNumMaterials++;
  return m_iNumEffectTypes++;
}

TINT32 AParticleLibrary::FindEffectType(const char* a_szName) const
{
  if (!a_szName) return -1;
  // Upper and lower case count as the same. Names are not checked for duplicates when added, so
  // the first of two equal ones is found.
  for (TINT32 i = 0; i < m_iNumEffectTypes; i++)
    if (T2String8::CompareNoCase(m_pEffectTypes[i].oName.GetString(), a_szName) == 0) return i;
  // An unknown name is reported as missing data; a null name returns -1 without a report.
  TMissingData::Report(TMissingData::EFFECT_TYPE, a_szName);
  return -1;
}

const AParticleLibrary::EffectType* AParticleLibrary::GetEffectType(TINT32 a_iType) const
{
  return a_iType >= 0 && a_iType < m_iNumEffectTypes ? &m_pEffectTypes[a_iType] : TNULL;
}

const AParticleLibrary::Material* AParticleLibrary::GetMaterial(TINT32 a_iMaterial) const
{
  return a_iMaterial >= 0 && a_iMaterial < m_iNumMaterials ? &m_aMaterials[a_iMaterial] : TNULL;
}

// Null at any step, be it an unknown type, a type without a material or a material without a
// texture, comes out as null.
TTexture* AParticleLibrary::GetEffectTexture(TINT32 a_iType) const
{
  const EffectType* pType = GetEffectType(a_iType);
  const Material* pMaterial = pType ? GetMaterial(pType->iMaterial) : TNULL;
  return pMaterial ? pMaterial->pTexture : TNULL;
}

// Copies the planes, so the caller's array need not last. Planes beyond MAX_CULL_PLANES are
// dropped, and a null array or a count of 0 or less removes them all.
void AParticleLibrary::SetCullPlanes(const TPlane* a_pPlanes, TINT32 a_iNumPlanes)
{
  if (a_iNumPlanes > MAX_CULL_PLANES) a_iNumPlanes = MAX_CULL_PLANES;
  m_iNumCullPlanes = a_pPlanes && a_iNumPlanes > 0 ? a_iNumPlanes : 0;
  for (TINT32 i = 0; i < m_iNumCullPlanes; i++) m_aCullPlanes[i] = a_pPlanes[i];
}
