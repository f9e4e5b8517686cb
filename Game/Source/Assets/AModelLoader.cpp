/*
 * Turns a model's KVZ data into engine meshes and materials, checking that the data lie inside the
 * file before using them. Constructing the loader fills a pool of material nodes, takes the
 * material-properties tables and registers two callbacks with TModel. A load then enters through
 * the KVZ callback, which numbers the collision groups, copies the model's material records to
 * static storage and builds the levels as skin, world or grass meshes. Those builders ask
 * CreateMaterial for reference-counted materials shared by shader kind and name. The copied
 * records are static, so one model must finish loading before the next begins.
 */
#include "Assets/AModelLoader.h"

#include <cstring>

#include "AOptions.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibraryManager.h"
#include "File/TFileManager.h"
#include "File/TKVZRange.h"
#include "Platform/DX8/AGrassMeshHAL.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/TD3DAdapter.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/AFOBMaterial.h"
#include "Render/AFOBShader.h"
#include "Render/AFXMaterial.h"
#include "Render/AFXShader.h"
#include "Render/AGrassMaterial.h"
#include "Render/AGrassShader.h"
#include "Render/ASkinMesh.h"
#include "Render/ASkinShader.h"
#include "Render/AStaticInstanceMaterial.h"
#include "Render/AStaticInstanceShader.h"
#include "Render/AWorldMesh.h"
#include "Render/AWorldShader.h"
#include "Render/TIndexFactoryResourceInterface.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TModel.h"
#include "Render/TRenderInterface.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Render/TVertexPoolResourceInterface.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"
#include "World/AWorldDatabase.h"

using namespace Vorlen;

TDEFINE_CLASS(AModelLoader, TObject, 0, 1)

AModelLoader::MaterialNode AModelLoader::ms_oNodesAlloc[MAX_NUM_ALLOCATED_MATERIALS];
// A node is moved between these two lists as its material is made and destroyed: free nodes have
// no material, used nodes hold one.
T2DList<AModelLoader::MaterialNode> AModelLoader::ms_oFreeMaterials;
T2DList<AModelLoader::MaterialNode> AModelLoader::ms_oUsedMaterials;
// The first ms_iNumCreatedMaterials entries are indices into ms_oNodesAlloc, kept in strcmp order
// of the nodes' keys. SearchMaterial bisects this array, so a key in use must not change without
// moving its entry.
TUINT16 AModelLoader::ms_oMaterialIds[MAX_NUM_ALLOCATED_MATERIALS];
TINT32 AModelLoader::ms_iNumCreatedMaterials = 0;

// The table pointers from here to ms_pWorldUVOffsetsPerSec point into the loaded properties file
// and own nothing. They hold only as long as that file stays loaded.
const TPtr32<const char>* AModelLoader::ms_pGlowMaterials = TNULL;
TINT32 AModelLoader::ms_iNumGlowMaterials = 0;
const TPtr32<const char>* AModelLoader::ms_pDoubleSidedMaterials = TNULL;
TINT32 AModelLoader::ms_iNumDoubleSidedMaterials = 0;
const AModelLoader::ClampedMaterial* AModelLoader::ms_pClampedMaterials = TNULL;
TINT32 AModelLoader::ms_iNumClampedMaterials = 0;
const AModelLoader::AlphaRefMaterial* AModelLoader::ms_pAlphaRefMaterials = TNULL;
TINT32 AModelLoader::ms_iNumAlphaRefMaterials = 0;
const AModelLoader::MaterialNameList* AModelLoader::ms_pWorldEndRender = TNULL;
const AModelLoader::MaterialNameList* AModelLoader::ms_pWorldStartRender = TNULL;
const AModelLoader::UVOffsetsPerSecList* AModelLoader::ms_pWorldUVOffsetsPerSec = TNULL;

// Copy of the material records of the model loaded last. CopyModelMaterials overwrites it at the
// start of a load and CreateMaterial reads texture names from it.
TZMVBase::MaterialsHeader AModelLoader::ms_oCurrentModelMaterialsHeader;
TZMVBase::Material AModelLoader::ms_oCurrentModelMaterials[MAX_NUM_MODEL_MATERIALS];
TINT32 AModelLoader::ms_iNumCurrentModelMaterials = 0;

// Filled by InitialiseGrassLayersTextures from the library below and set back to null by
// DestroyStatic.
T2Texture* g_aGrassLayers[AModelLoader::NUM_GRASS_LAYERS] = {};
AMaterialLibrary* g_pGrassLayersMatLib = TNULL;

namespace {

// GetCollisionGroup returns the position in this array as the surface number, so the order is part
// of the data's meaning: "coll_support" is 0, "coll" is 13, "collision_camera" is 19. Inserting a
// name in the middle would renumber the ones after it.
const char* const s_aCollisionGroups[AModelLoader::NUM_COLLISION_GROUPS] = {
    "coll_support", "coll_player", "coll_raccoons", "coll_grass",      "coll_tin",        "coll_timber",     "coll_stone",
    "coll_dirt",    "coll_water",  "coll_sand",     "coll_mud",        "coll_hay",        "coll_wood",       "coll",
    "coll_nofriction", "coll_liquid", "coll_waterwall", "coll_deepwater", "water",         "collision_camera"};

// The chicken range's surfaces, found by the game by their group's name.
const char* const s_aChickenRangeGroups[] = {"board",     "collision_barn", "col_power", "col_tower", "success",   "success_2", "success_3",
                                             "success_4", "success_5",      "success_6", "success_7", "success_8", "success_9", "success_10"};

// Direct3D 8 formats that carry alpha: A8R8G8B8, A4R4G4B4, A8R3G3B2.
constexpr TUINT32 kFormatA8R8G8B8 = 21;
constexpr TUINT32 kFormatA4R4G4B4 = 26;
constexpr TUINT32 kFormatA8R3G3B2 = 29;
// Four-character code with the first letter in the lowest byte: 'D' 0x44, 'X' 0x58, 'T' 0x54 and
// '5' 0x35 give 0x35545844.
constexpr TUINT32 kFormatDXT5 = TUINT32('D') | (TUINT32('X') << 8) | (TUINT32('T') << 16) | (TUINT32('5') << 24);
// The world shader's order table of materials drawn last.
constexpr TUINT32 kWorldEndRenderOrderTable = 5;
constexpr TINT32 kWorldStartRenderBlendMode = 7;
// Entries a zero-terminated name list may hold.
constexpr TINT32 kMaxListEntries = 1 << 16;

// Returns false so that a check can log and fail in a single return statement. The text passed in
// completes the sentence "the model data has ...".
TBOOL ModelLoaderFail(const char* a_szProblem)
{
  TUtil::Log(TUtil::LogType_Error, "AModelLoader: the model data has %s\n", a_szProblem);
  return TFALSE;
}

// Copies at most a_uiSize - 1 characters and terminates.
void CopyName(char* a_pDst, const char* a_szSrc, TUINT32 a_uiSize)
{
  // A null source is copied as an empty string.
  T2String8::CopySafe(a_pDst, a_szSrc ? a_szSrc : "", a_uiSize);
}

// Decides between Create(1) and Create(0) for several material kinds. The class is tested before
// the cast because the image format is known only for TTextureResourceHAL; null or another class
// counts as opaque, and so does a format outside the four listed, DXT3 for instance.
TBOOL IsAlphaFormat(TTexture* a_pTexture)
{
  if (!a_pTexture || !a_pTexture->IsA(&TGetClass(TTextureResourceHAL))) return TFALSE;
  const TUINT32 uiFormat = TUINT32(static_cast<TTextureResourceHAL*>(a_pTexture)->GetImageInfo().Format);
  return uiFormat == kFormatA8R8G8B8 || uiFormat == kFormatA4R4G4B4 || uiFormat == kFormatA8R3G3B2 || uiFormat == kFormatDXT5;
}

// Null both when there is no manager and when the name is not registered; callers either
// substitute the invalid texture or leave the material as it was.
TTexture* FindRegisteredTexture(const char* a_szName)
{
  AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton();
  return pManager ? pManager->FindTexture(a_szName) : TNULL;
}

TTexture* GetInvalidTexture()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetInvalidTexture() : TNULL;
}

// The number of entries of a zero-terminated list of names in the file;
// -1 when the list or a name leaves the file first.
TINT32 CountNameList(const TKVZRange& a_rRange, const TPtr32<const char>* a_pList)
{
  // The slot is checked before it is read, and the string before it is accepted, so a list without
  // a terminator ends with -1 at the file's edge. For the entries "a", "b", 0 the result is 2: the
  // terminator is not counted. The entry limit bounds the loop in a very large file.
  for (TINT32 i = 0; i < kMaxListEntries; i++)
  {
    if (!a_rRange.ContainsRecords(a_pList + i, 1)) return -1;
    if (a_pList[i].GetRaw() == 0) return i;
    if (!a_rRange.ContainsString(a_pList[i].Get())) return -1;
  }
  return -1;
}

// The same for records with a name first, ended by a null name.
template <typename T>
TINT32 CountRecords(const TKVZRange& a_rRange, const T* a_pRecords)
{
  for (TINT32 i = 0; i < kMaxListEntries; i++)
  {
    if (!a_rRange.ContainsRecords(a_pRecords + i, 1)) return -1;
    if (a_pRecords[i].szName.GetRaw() == 0) return i;
    if (!a_rRange.ContainsString(a_pRecords[i].szName.Get())) return -1;
  }
  return -1;
}

// These lists store their count instead of ending with zero. The count is limited first, then the
// pointer array is checked, then the strings; an empty list passes without its pointer being
// looked at. IsNameInList later reads the list without checks and relies on this result.
TBOOL IsNameListInside(const TKVZRange& a_rRange, const AModelLoader::MaterialNameList* a_pList)
{
  if (!a_rRange.ContainsRecords(a_pList, 1)) return TFALSE;
  const TINT32 iCount = a_pList->iNumNames;
  if (iCount < 0 || iCount > kMaxListEntries) return TFALSE;
  if (iCount == 0) return TTRUE;
  const TPtr32<const char>* pNames = a_pList->ppNames.Get();
  if (!a_rRange.ContainsRecords(pNames, TUINT64(iCount))) return TFALSE;
  for (TINT32 i = 0; i < iCount; i++)
    if (!a_rRange.ContainsString(pNames[i].Get())) return TFALSE;
  return TTRUE;
}

// Same order of checks as IsNameListInside, for records that carry two speeds beside the name.
// WorldMaterialApplyUVOffsets relies on it when it walks the list.
TBOOL IsUVListInside(const TKVZRange& a_rRange, const AModelLoader::UVOffsetsPerSecList* a_pList)
{
  if (!a_rRange.ContainsRecords(a_pList, 1)) return TFALSE;
  const TINT32 iCount = a_pList->iNumOffsets;
  if (iCount < 0 || iCount > kMaxListEntries) return TFALSE;
  if (iCount == 0) return TTRUE;
  const AModelLoader::UVOffsetsPerSec* pOffsets = a_pList->pOffsets.Get();
  if (!a_rRange.ContainsRecords(pOffsets, TUINT64(iCount))) return TFALSE;
  for (TINT32 i = 0; i < iCount; i++)
    if (!a_rRange.ContainsString(pOffsets[i].szName.Get())) return TFALSE;
  return TTRUE;
}

// A null list, meaning the table was absent or damaged, contains no names. The comparison ignores
// case.
TBOOL IsNameInList(const AModelLoader::MaterialNameList* a_pList, const char* a_szName)
{
  if (!a_pList) return TFALSE;
  for (TINT32 i = 0; i < a_pList->iNumNames; i++)
    if (T2String8::CompareNoCase(a_pList->ppNames.Get()[i].Get(), a_szName) == 0) return TTRUE;
  return TFALSE;
}

}  // namespace

// The nodes are static: at exit the lists only let go of them.
struct AModelLoader::StaticListsGuard
{
  ~StaticListsGuard()
  {
    while (!ms_oUsedMaterials.IsEmpty()) ms_oUsedMaterials.PopFront();
    while (!ms_oFreeMaterials.IsEmpty()) ms_oFreeMaterials.PopFront();
  }
};

// Defined after the nodes and both lists, so it is destroyed before them and the lists are already
// empty when their own destructors run.
static AModelLoader::StaticListsGuard s_oMaterialListsGuard;

AModelLoader::AModelLoader()
{
  // The nodes outlive a loader, so a second loader can find some still linked in the used list
  // with live materials. Those are left there, and just the unlinked ones join the free list. The
  // index stored here must equal the node's place in the array, because the sorted index refers to
  // nodes by it.
  for (TINT32 i = 0; i < MAX_NUM_ALLOCATED_MATERIALS; i++)
  {
    MaterialNode& rNode = ms_oNodesAlloc[i];
    rNode.m_uiIndex = TUINT16(i);
    if (!rNode.IsLinked()) ms_oFreeMaterials.PushBack(&rNode);
  }

  ForgetMaterialProperties();
  // The shared library asset is preferred, and there the tables are looked up under the
  // "materialproperties" prefix. The separate properties file is loaded when that asset is not
  // available; without either, the tables stay empty and materials get no special properties.
  if (TKVZ* pAssetFile = AAssetLoader::GetAssetKVZ(AAssetType_Library))
  {
    TakeMaterialProperties(*pAssetFile, TTRUE);
  }
  else if (TFileManager::GetSingleton() && m_oKVZ.Load(MATERIAL_PROPERTIES_FILE, 0) == TKVZ::LOAD_OK)
  {
    TakeMaterialProperties(m_oKVZ, TFALSE);
    // The tables are held as direct pointers by now, so lookups by name are finished. The file
    // itself stays open, since those pointers lead into its data.
    m_oKVZ.DeleteSymbolTable();
  }

  // From here on TModel calls back into this class to load a model, which is why the node pool and
  // the tables are prepared first.
  TModel::SetLoaderZMVCallback(&AModelLoader::AModelLoaderLoadZMVCallback);
  TModel::SetLoaderKVZCallback(&AModelLoader::AModelLoaderLoadKVZCallback);
}

// Materials still in use keep their nodes, their keys and their entries in the sorted index; just
// the free list is emptied, and a later constructor fills it again.
AModelLoader::~AModelLoader()
{
  while (!ms_oFreeMaterials.IsEmpty()) ms_oFreeMaterials.PopFront();
  // Must come before Close: the table pointers may lead into m_oKVZ.
  ForgetMaterialProperties();
  m_oKVZ.Close();
}

// Material-properties tables

void AModelLoader::ForgetMaterialProperties()
{
  // A zero count or a null pointer makes the matching lookup find nothing, so the lookups need no
  // separate test for whether a properties file was loaded.
  ms_pGlowMaterials = TNULL;
  ms_iNumGlowMaterials = 0;
  ms_pDoubleSidedMaterials = TNULL;
  ms_iNumDoubleSidedMaterials = 0;
  ms_pClampedMaterials = TNULL;
  ms_iNumClampedMaterials = 0;
  ms_pAlphaRefMaterials = TNULL;
  ms_iNumAlphaRefMaterials = 0;
  ms_pWorldEndRender = TNULL;
  ms_pWorldStartRender = TNULL;
  ms_pWorldUVOffsetsPerSec = TNULL;
}

// The seven tables are taken independently: a damaged one is logged and left as it was, and the
// others still work. An absent table leaves its members untouched too, without a message, so
// ForgetMaterialProperties has to run first for absent to mean empty.
void AModelLoader::TakeMaterialProperties(const TKVZ& a_rFile, TBOOL a_bPrefixed)
{
  // In the shared asset file the symbols carry a prefix and are found through AAssetLoader; in the
  // separate file they are found by their plain names. Both ways give null for a table that is not
  // there, which skips its block below.
  auto Table = [&a_rFile, a_bPrefixed](const char* a_szName) -> const void* {
    if (!a_bPrefixed) return a_rFile.GetSymbolAddress(a_szName);
    return AAssetLoader::GetSymbolAddress("materialproperties", a_szName, AAssetType_Library);
  };
  auto Damaged = [](const char* a_szName) {
    TUtil::Log(TUtil::LogType_Error, "AModelLoader: the material properties \"%s\" are damaged\n", a_szName);
  };
  // Built from the file the symbols come from, since the tables are checked against that file's
  // bounds.
  const TKVZRange oRange(a_rFile);

  // A zero-terminated list: its length is counted once here and kept, so later lookups loop by
  // count and do not test for the terminator.
  if (const auto* pList = static_cast<const TPtr32<const char>*>(Table("GlowMaterials")))
  {
    const TINT32 iCount = CountNameList(oRange, pList);
    if (iCount >= 0)
    {
      ms_pGlowMaterials = pList;
      ms_iNumGlowMaterials = iCount;
    }
    else
      Damaged("GlowMaterials");
  }
  if (const auto* pList = static_cast<const TPtr32<const char>*>(Table("DoubleSidedMaterials")))
  {
    const TINT32 iCount = CountNameList(oRange, pList);
    if (iCount >= 0)
    {
      ms_pDoubleSidedMaterials = pList;
      ms_iNumDoubleSidedMaterials = iCount;
    }
    else
      Damaged("DoubleSidedMaterials");
  }
  // Records instead of bare names; a record with a null name ends the table and is not counted.
  if (const auto* pRecords = static_cast<const ClampedMaterial*>(Table("ClampedMaterials")))
  {
    const TINT32 iCount = CountRecords(oRange, pRecords);
    if (iCount >= 0)
    {
      ms_pClampedMaterials = pRecords;
      ms_iNumClampedMaterials = iCount;
    }
    else
      Damaged("ClampedMaterials");
  }
  if (const auto* pRecords = static_cast<const AlphaRefMaterial*>(Table("AlphaRefMaterials")))
  {
    const TINT32 iCount = CountRecords(oRange, pRecords);
    if (iCount >= 0)
    {
      ms_pAlphaRefMaterials = pRecords;
      ms_iNumAlphaRefMaterials = iCount;
    }
    else
      Damaged("AlphaRefMaterials");
  }
  // The world lists carry their own count, so the pointer alone is stored, and null stands for no
  // list.
  if (const auto* pList = static_cast<const MaterialNameList*>(Table("WorldEndRender")))
  {
    if (IsNameListInside(oRange, pList))
      ms_pWorldEndRender = pList;
    else
      Damaged("WorldEndRender");
  }
  if (const auto* pList = static_cast<const MaterialNameList*>(Table("WorldStartRender")))
  {
    if (IsNameListInside(oRange, pList))
      ms_pWorldStartRender = pList;
    else
      Damaged("WorldStartRender");
  }
  if (const auto* pList = static_cast<const UVOffsetsPerSecList*>(Table("WorldUVOffsetsPerSec")))
  {
    if (IsUVListInside(oRange, pList))
      ms_pWorldUVOffsetsPerSec = pList;
    else
      Damaged("WorldUVOffsetsPerSec");
  }
}

// Compares the plain material name, without the shader prefix, ignoring case. A name found in both
// tables gets both flags; a name found in neither leaves the flags as the material's creation set
// them.
void AModelLoader::MaterialApplyFlags(TMaterial* a_pMaterial, const char* a_szName)
{
  for (TINT32 i = 0; i < ms_iNumGlowMaterials; i++)
  {
    if (T2String8::CompareNoCase(ms_pGlowMaterials[i].Get(), a_szName) != 0) continue;
    a_pMaterial->SetFlags(TMaterial::FLAGS_GLOW, TTRUE);
    break;
  }
  for (TINT32 i = 0; i < ms_iNumDoubleSidedMaterials; i++)
  {
    if (T2String8::CompareNoCase(ms_pDoubleSidedMaterials[i].Get(), a_szName) != 0) continue;
    a_pMaterial->SetFlags(TMaterial::FLAGS_DOUBLESIDED, TTRUE);
    break;
  }
}

// The addressing modes are set on the texture object and not on the material, so other materials
// that use the same texture object are affected as well. The first record with the name decides,
// even if it clamps neither direction.
void AModelLoader::MaterialApplyClamp(TMaterial* a_pMaterial, TTexture* a_pTexture, const char* a_szName)
{
  for (TINT32 i = 0; i < ms_iNumClampedMaterials; i++)
  {
    const ClampedMaterial& rRecord = ms_pClampedMaterials[i];
    if (T2String8::CompareNoCase(rRecord.szName.Get(), a_szName) != 0) continue;
    // The material must already have its texture count and texture when this is called, or the
    // record has no effect.
    if (a_pMaterial->GetTextureNum() < 1 || !a_pTexture || !a_pTexture->IsA(&TGetClass(TTextureResourceHAL))) return;
    // The engine's clamp mode (Direct3D 8 itself numbers 2 as mirror).
    TTextureResourceHAL* pTexture = static_cast<TTextureResourceHAL*>(a_pTexture);
    if (rRecord.uiClampU) pTexture->SetAddressUState(ADDRESSINGMODE_CLAMP);
    if (rRecord.uiClampV) pTexture->SetAddressVState(ADDRESSINGMODE_CLAMP);
    return;
  }
}

void AModelLoader::MaterialApplyAlphaRef(TMaterial*, const char* a_szName)
{
  // The table is looked up; nothing of its value is applied.
  for (TINT32 i = 0; i < ms_iNumAlphaRefMaterials; i++)
    if (T2String8::CompareNoCase(ms_pAlphaRefMaterials[i].szName.Get(), a_szName) == 0) return;
}

TBOOL AModelLoader::IsWorldEndRenderMaterial(const char* a_szName)
{
  return IsNameInList(ms_pWorldEndRender, a_szName);
}

TBOOL AModelLoader::IsWorldStartRenderMaterial(const char* a_szName)
{
  return IsNameInList(ms_pWorldStartRender, a_szName);
}

// The material must belong to the world shader, as the casts do not check it. The end list has
// priority: a name in both lists gets the order table and not the blend mode. The UV animation is
// applied in either case.
void AModelLoader::WorldMaterialApplyProperties(TMaterial* a_pMaterial, const char* a_szName)
{
  AWorldMaterial* pMaterial = static_cast<AWorldMaterial*>(a_pMaterial);
  if (IsWorldEndRenderMaterial(a_szName))
  {
    AWorldShader* pShader = AWorldShader::GetSingleton();
    // Order tables exist on the HAL classes, so both shader and material are tested before the
    // casts. If either is of another class, the material keeps its default order.
    if (pShader && pShader->IsA(&TGetClass(AWorldShaderHAL)) && a_pMaterial->IsA(&TGetClass(AWorldMaterialHAL)))
      static_cast<AWorldMaterialHAL*>(a_pMaterial)->SetOrderTable(static_cast<AWorldShaderHAL*>(pShader)->GetOrderTable(kWorldEndRenderOrderTable));
  }
  else if (IsWorldStartRenderMaterial(a_szName))
  {
    pMaterial->SetBlendMode(kWorldStartRenderBlendMode);
  }
  WorldMaterialApplyUVOffsets(a_pMaterial, a_szName);
}

// The first record with the name sets the U and V speeds; later duplicates are ignored.
void AModelLoader::WorldMaterialApplyUVOffsets(TMaterial* a_pMaterial, const char* a_szName)
{
  if (!ms_pWorldUVOffsetsPerSec) return;
  for (TINT32 i = 0; i < ms_pWorldUVOffsetsPerSec->iNumOffsets; i++)
  {
    const UVOffsetsPerSec& rRecord = ms_pWorldUVOffsetsPerSec->pOffsets.Get()[i];
    if (T2String8::CompareNoCase(rRecord.szName.Get(), a_szName) != 0) continue;
    static_cast<AWorldMaterial*>(a_pMaterial)->SetUVAnimationSpeed(rRecord.fU, rRecord.fV);
    return;
  }
}

// Materials

TINT32 AModelLoader::SearchMaterial(const char* a_szKey, TBOOL& a_rbFound)
{
  // Bisects the half-open range from iLow up to, not including, iHigh. When the key is absent, the
  // result is the place where it belongs: with "ss_a", "ss_c", "ss_d" and the key "ss_b", the
  // middle 1 is too large, the middle 0 too small, and 1 is returned. The comparison is
  // case-sensitive, unlike that of the property tables, and must match the order AddMaterial
  // keeps.
  TINT32 iLow = 0;
  TINT32 iHigh = ms_iNumCreatedMaterials;
  a_rbFound = TFALSE;
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iCompare = strcmp(ms_oNodesAlloc[ms_oMaterialIds[iMiddle]].m_szKey, a_szKey);
    if (iCompare == 0)
    {
      a_rbFound = TTRUE;
      return iMiddle;
    }
    if (iCompare < 0)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  return iLow;
}

// The node's address stays the same while entries of the sorted index shift, because the index
// stores numbers and the nodes themselves do not move. After the material is destroyed, the node
// may be reused for another key.
AModelLoader::MaterialNode* AModelLoader::FindMaterial(const char* a_szKey)
{
  TBOOL bFound;
  const TINT32 iPosition = SearchMaterial(a_szKey, bFound);
  return bFound ? &ms_oNodesAlloc[ms_oMaterialIds[iPosition]] : TNULL;
}

void AModelLoader::AddMaterial(const char* a_szKey, MaterialNode* a_pNode)
{
  // Checked before the shift below, which writes one entry past the current count.
  if (!TVERIFY(ms_iNumCreatedMaterials < MAX_NUM_ALLOCATED_MATERIALS)) return;
  TBOOL bFound;
  TINT32 iPosition = SearchMaterial(a_szKey, bFound);
  // After the equal keys.
  while (iPosition < ms_iNumCreatedMaterials && strcmp(ms_oNodesAlloc[ms_oMaterialIds[iPosition]].m_szKey, a_szKey) <= 0) iPosition++;
  // Opens a gap: with 5 entries and position 2, entries 2 to 4 move to 3 to 5. The ranges overlap,
  // so memmove is needed. The node's key must already be filled in, as the next search reads it
  // through this index.
  memmove(&ms_oMaterialIds[iPosition + 1], &ms_oMaterialIds[iPosition], sizeof(TUINT16) * TUINT32(ms_iNumCreatedMaterials - iPosition));
  ms_oMaterialIds[iPosition] = a_pNode->m_uiIndex;
  ms_iNumCreatedMaterials++;
}

// Searches the records copied for the model loaded last. Case is ignored, and with duplicate names
// the first record supplies the texture.
const TZMVBase::Material* AModelLoader::FindMaterialInModel(const char* a_szName)
{
  for (TINT32 i = 0; i < ms_iNumCurrentModelMaterials; i++)
    if (T2String8::CompareNoCase(ms_oCurrentModelMaterials[i].m_szName, a_szName) == 0) return &ms_oCurrentModelMaterials[i];
  return TNULL;
}

// A linear walk, because the index is sorted by key and cannot be bisected by pointer. Null means
// that the material has no node in the table.
const AModelLoader::MaterialNode* AModelLoader::FindMaterialNode(const TMaterial* a_pMaterial)
{
  if (!a_pMaterial) return TNULL;
  for (TINT32 i = 0; i < ms_iNumCreatedMaterials; i++)
    if (ms_oNodesAlloc[ms_oMaterialIds[i]].m_pMaterial == a_pMaterial) return &ms_oNodesAlloc[ms_oMaterialIds[i]];
  return TNULL;
}

// Expects the full key with its prefix, such as "ss_body", in the exact case.
const AModelLoader::MaterialNode* AModelLoader::FindMaterialNode(const char* a_szKey)
{
  return a_szKey ? FindMaterial(a_szKey) : TNULL;
}

// Returns a material shared by callers who ask for the same shader kind and name, so each
// successful call needs its own DestroyMaterial. A key that exists already returns the existing
// material, even if the current model's record names another texture. Null is returned without a
// shader, for an unknown shader class, when the node pool is used up, or when the shader cannot
// make a material.
TMaterial* AModelLoader::CreateMaterial(TShader* a_pShader, const char* a_szName)
{
  if (!a_pShader) return TNULL;
  if (!a_szName) a_szName = "";
  const char* szPrefix = TNULL;
  if (a_pShader->IsA(&TGetClass(ASkinShader)))
    szPrefix = "ss_";
  else if (a_pShader->IsA(&TGetClass(AStaticInstanceShader)))
    szPrefix = "si_";
  else if (a_pShader->IsA(&TGetClass(AWorldShader)))
    szPrefix = "ws_";
  else if (a_pShader->IsA(&TGetClass(AFOBShader)))
    szPrefix = "fo_";
  else if (a_pShader->IsA(&TGetClass(AGrassShader)))
    szPrefix = "gs_";
  else if (a_pShader->IsA(&TGetClass(AFXShader)))
    szPrefix = "fx_";
  if (!szPrefix)
  {
    TASSERT_TEXT(TFALSE, "!\"Unknown shader\"", "TASSERT");
    return TNULL;
  }

  // Keys are kept to KEY_SIZE - 1 characters.
  char szKey[KEY_SIZE];
  // The name is written over the prefix's terminator: "ss_" and "body" become "ss_body". The
  // prefix keeps a skin and a world material of the same name apart. Names alike in their first
  // KEY_SIZE - 4 characters share a key.
  T2String8::CopySafe(szKey, szPrefix, sizeof(szKey));
  T2String8::CopySafe(szKey + 3, a_szName, sizeof(szKey) - 3);
  if (MaterialNode* pNode = FindMaterial(szKey))
  {
    pNode->m_uiRefCount++;
    return pNode->m_pMaterial;
  }

  // Tested before anything is created, so a full pool leaves nothing to undo. The node itself is
  // taken off the list further down, once the material exists.
  const TBOOL bFreeNode = !ms_oFreeMaterials.IsEmpty();
  TASSERT(!ms_oFreeMaterials.IsEmpty());
  if (!bFreeNode) return TNULL;

  // "invalid" is stored in the node when the model has no record of this name. When a record
  // exists but its texture is not registered yet, the real name is stored and the invalid texture
  // is used for now, so UpdateMaterials can find the texture later.
  const char* szTextureName = "invalid";
  TTexture* pTexture = TNULL;
  if (const TZMVBase::Material* pRecord = FindMaterialInModel(a_szName))
  {
    szTextureName = pRecord->m_szTextureName;
    pTexture = FindRegisteredTexture(szTextureName);
  }
  if (!pTexture) pTexture = GetInvalidTexture();
  TASSERT(TDebug_IsValidAddress( pTexture ));
  // Judged by the texture in use now, which may be the invalid texture; the choice made from it is
  // not revisited when the texture is changed later.
  const TBOOL bAlpha = IsAlphaFormat(pTexture);

  TMaterial* pMaterial = TNULL;
  if (a_pShader->IsA(&TGetClass(ASkinShader)))
  {
    pMaterial = static_cast<ASkinShader*>(a_pShader)->CreateMaterial(TNULL);
    if (!pMaterial) return TNULL;
    ASkinMaterial* pSkin = static_cast<ASkinMaterial*>(pMaterial);
    // Create takes the alpha choice and comes before the texture is set. The world,
    // static-instance and other branches follow the same order.
    pSkin->Create(bAlpha ? 1 : 0);
    pSkin->SetTexture(pTexture);
  }
  else if (a_pShader->IsA(&TGetClass(AStaticInstanceShader)))
  {
    pMaterial = static_cast<AStaticInstanceShader*>(a_pShader)->CreateMaterial(TNULL);
    if (!pMaterial) return TNULL;
    AStaticInstanceMaterial* pInstance = static_cast<AStaticInstanceMaterial*>(pMaterial);
    pInstance->Create(bAlpha ? 1 : 0);
    pInstance->SetTextureNum(1);
    pInstance->SetTexture(0, pTexture);
  }
  else if (a_pShader->IsA(&TGetClass(AWorldShader)))
  {
    pMaterial = static_cast<AWorldShader*>(a_pShader)->CreateMaterial(TNULL);
    if (!pMaterial) return TNULL;
    AWorldMaterial* pWorld = static_cast<AWorldMaterial*>(pMaterial);
    pWorld->Create(bAlpha ? 1 : 0);
    pWorld->SetTexture(0, pTexture);
    pWorld->SetTextureNum(1);
    // Just world materials have start and end lists and UV speeds; the tables applied after this
    // chain concern all the kinds.
    WorldMaterialApplyProperties(pMaterial, a_szName);
  }
  else if (a_pShader->IsA(&TGetClass(AFOBShader)))
  {
    pMaterial = static_cast<AFOBShader*>(a_pShader)->CreateMaterial(TNULL);
    if (!pMaterial) return TNULL;
    AFOBMaterial* pFOB = static_cast<AFOBMaterial*>(pMaterial);
    pFOB->Create(bAlpha ? 1 : 0);
    pFOB->SetTextureNum(1);
    pFOB->SetTexture(0, pTexture);
  }
  else if (a_pShader->IsA(&TGetClass(AGrassShader)))
  {
    pMaterial = static_cast<AGrassShader*>(a_pShader)->CreateMaterial(TNULL);
    if (!pMaterial) return TNULL;
    AGrassMaterial* pGrass = static_cast<AGrassMaterial*>(pMaterial);
    // This kind and the last one below pass 0 whatever the texture's format.
    pGrass->Create(0);
    pGrass->SetTexture(0, pTexture);
    pGrass->SetTextureNum(1);
  }
  else
  {
    // The prefix test above has already turned away other classes, so what reaches this branch is
    // an AFXShader and the cast holds.
    pMaterial = static_cast<AFXShader*>(a_pShader)->CreateMaterial(TNULL);
    if (!pMaterial) return TNULL;
    AFXMaterial* pFX = static_cast<AFXMaterial*>(pMaterial);
    pFX->Create(0);
    pFX->SetTextureNum(1);
    pFX->SetTexture(0, pTexture);
  }

  // The plain name is used here, since the property tables hold names without the prefix. The
  // clamp step reads the material's texture count, so these calls must follow the branch that set
  // the texture.
  MaterialApplyFlags(pMaterial, a_szName);
  MaterialApplyClamp(pMaterial, pTexture, a_szName);
  MaterialApplyAlphaRef(pMaterial, a_szName);

  // The last point of failure is behind, so a failed creation has not cost a node. One reference
  // belongs to the caller.
  MaterialNode* pNode = ms_oFreeMaterials.PopFront();
  pNode->m_pMaterial = pMaterial;
  pNode->m_uiRefCount = 1;
  CopyName(pNode->m_szTextureName, szTextureName, TEXTURE_NAME_SIZE);
  CopyName(pNode->m_szKey, szKey, KEY_SIZE);
  // The engine name is the prefixed key, cut to what TMaterial accepts. Lookups use the node's
  // key, so a cut name does not affect them.
  char szMaterialName[TMaterial::NAMESIZELIMIT + 1];
  CopyName(szMaterialName, szKey, sizeof(szMaterialName));
  pMaterial->SetName(szMaterialName);
  ms_oUsedMaterials.PushFront(pNode);
  // Must follow the copy of the key into the node, because the sorted index compares the nodes'
  // own keys.
  AddMaterial(pNode->m_szKey, pNode);
  return pMaterial;
}

// Gives back one reference taken by CreateMaterial. The material is destroyed when the last one
// goes: with two users, the first call just lowers the count from 2 to 1. Null is ignored, and a
// material without a node ends in the assertion.
void AModelLoader::DestroyMaterial(TMaterial* a_pMaterial)
{
  if (!a_pMaterial) return;
  for (TINT32 i = 0; i < ms_iNumCreatedMaterials; i++)
  {
    MaterialNode& rNode = ms_oNodesAlloc[ms_oMaterialIds[i]];
    if (rNode.m_pMaterial != a_pMaterial) continue;
    // Guards the unsigned count against wrapping below zero.
    if (rNode.m_uiRefCount > 0) rNode.m_uiRefCount--;
    if (rNode.m_uiRefCount > 0) return;

    // The node has to leave the used list before it can be linked into the free one. Clearing the
    // pointer and strings keeps the old material from being reached through the node.
    rNode.Remove();
    rNode.m_pMaterial->Destroy();
    rNode.m_pMaterial = TNULL;
    rNode.m_szKey[0] = '\0';
    rNode.m_szTextureName[0] = '\0';
    ms_oFreeMaterials.PushFront(&rNode);
    // Closes the gap while keeping the order: with 5 entries and i = 1, entries 2 to 4 move to 1
    // to 3. The loop must end after this, as its positions no longer match.
    memmove(&ms_oMaterialIds[i], &ms_oMaterialIds[i + 1], sizeof(TUINT16) * TUINT32(ms_iNumCreatedMaterials - i - 1));
    ms_iNumCreatedMaterials--;
    return;
  }
  TASSERT_TEXT(TFALSE, "!\"Trying to destroy some unknown material\"", "TASSERT");
}

// Looks up the stored texture name of each used material again, for use after the registered
// textures have changed. A name no longer registered gives the invalid texture, so a material does
// not keep a pointer to one that is gone; the name stays in the node for the next update.
void AModelLoader::UpdateMaterials()
{
  for (auto it = ms_oUsedMaterials.Begin(); it != ms_oUsedMaterials.End(); ++it)
  {
    MaterialNode& rNode = *it;
    TMaterial* pMaterial = rNode.m_pMaterial;
    if (!pMaterial) continue;
    TTexture* pTexture = FindRegisteredTexture(rNode.m_szTextureName);
    if (!pTexture) pTexture = GetInvalidTexture();
    if (pMaterial->IsA(&TGetClass(ASkinMaterial)))
      static_cast<ASkinMaterial*>(pMaterial)->SetTexture(pTexture);
    else if (pMaterial->IsA(&TGetClass(AStaticInstanceMaterial)))
      static_cast<AStaticInstanceMaterial*>(pMaterial)->SetTexture(0, pTexture);
    else if (pMaterial->IsA(&TGetClass(AWorldMaterial)))
      static_cast<AWorldMaterial*>(pMaterial)->SetTexture(0, pTexture);
    else if (pMaterial->IsA(&TGetClass(AFOBMaterial)))
      static_cast<AFOBMaterial*>(pMaterial)->SetTexture(0, pTexture);
    else if (pMaterial->IsA(&TGetClass(AGrassMaterial)))
      static_cast<AGrassMaterial*>(pMaterial)->SetTexture(0, pTexture);
    else if (pMaterial->IsA(&TGetClass(AFXMaterial)))
      static_cast<AFXMaterial*>(pMaterial)->SetTexture(0, pTexture);
  }
}

// An unregistered texture name leaves the material unchanged, where UpdateMaterials would fall
// back to the invalid texture. The material is shared, so the change shows on whatever else uses
// it.
void AModelLoader::ChangeMaterialTexture(TMaterial* a_pMaterial, const char* a_szTextureName)
{
  MaterialNode* pNode = const_cast<MaterialNode*>(FindMaterialNode(a_pMaterial));
  if (!pNode) return;
  TTexture* pTexture = FindRegisteredTexture(a_szTextureName);
  if (!pTexture) return;
  // Stored so that a later UpdateMaterials looks up the new texture and does not bring back the
  // old one.
  CopyName(pNode->m_szTextureName, a_szTextureName, TEXTURE_NAME_SIZE);
  if (a_pMaterial->IsA(&TGetClass(ASkinMaterial)))
    static_cast<ASkinMaterial*>(a_pMaterial)->SetTexture(pTexture);
  else if (a_pMaterial->IsA(&TGetClass(AStaticInstanceMaterial)))
    static_cast<AStaticInstanceMaterial*>(a_pMaterial)->SetTexture(0, pTexture);
  else if (a_pMaterial->IsA(&TGetClass(AWorldMaterial)))
    static_cast<AWorldMaterial*>(a_pMaterial)->SetTexture(0, pTexture);
  else if (a_pMaterial->IsA(&TGetClass(AGrassMaterial)))
    static_cast<AGrassMaterial*>(a_pMaterial)->SetTexture(0, pTexture);
}

TBOOL AModelLoader::IsDartPlateGroup(const char* a_szType)
{
  // "coll_", 'y' or 'b', any character, two digits: as the board reads it.
  if (!a_szType || strncmp(a_szType, "coll_", 5) != 0) return TFALSE;
  const auto IsDigit = [](char c) { return c >= '0' && c <= '9'; };
  // "coll_y_12" passes, "coll_yellow" does not, since its eighth character is no digit. The tests
  // run left to right and stop at a terminator, so a short name is not read past its end.
  // Characters after the second digit are not looked at.
  return (a_szType[5] == 'y' || a_szType[5] == 'b') && a_szType[6] != 0 && IsDigit(a_szType[7]) && IsDigit(a_szType[8]);
}

// Exact, case-sensitive match: "coll_grass" gives 3, and "coll_grass2" gives -1 with an error
// logged. "default", dart plates and null give -1 without a message.
TINT32 AModelLoader::GetCollisionGroup(const char* a_szType)
{
  if (!a_szType) return -1;
  for (TINT32 i = 0; i < NUM_COLLISION_GROUPS; i++)
    if (strcmp(s_aCollisionGroups[i], a_szType) == 0) return i;
  // Like "default", a dart plate's group has no surface of its own.
  if (strcmp(a_szType, "default") != 0 && !IsDartPlateGroup(a_szType))
    TUtil::Log(TUtil::LogType_Error, "AModelLoader::GetCollisionGroup: Asked for an unknown collision type '%s'\n", a_szType);
  return -1;
}

// Levels of detail

namespace {

// The index factory in its system slot, or null.
TIndexFactoryResourceInterface* GetIndexFactory()
{
  // A slot holding a resource of another class counts as empty, which protects the cast.
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pFactory = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_IFSYS) : TNULL;
  if (!pFactory || !pFactory->IsA(&TGetClass(TIndexFactoryResourceInterface))) return TNULL;
  return static_cast<TIndexFactoryResourceInterface*>(pFactory);
}

// Copies a_uiCount vertices of a_uiSize bytes into the locked pool; false
// when the pool cannot take them.
TBOOL CopyVertices(TVertexPoolResourceInterface* a_pPool, const TVertexPoolResourceInterface::LockBuffer& a_rLock, const TUINT8* a_pVertices,
                   TUINT32 a_uiCount, TUINT32 a_uiSize)
{
  // The copy is raw, so the pool's vertex size in stream 0 must equal the file's exactly; a
  // different format would shift the fields of the vertices after the first. The count is held to
  // the pool's capacity.
  if (!a_pPool || !a_pPool->GetFactory() || !a_rLock.apStreams[0]) return TFALSE;
  if (a_pPool->GetFactory()->GetVertexFormat().GetVertexSize(0) != a_uiSize || a_uiCount > a_pPool->GetMaxVertices()) return TFALSE;
  memcpy(a_rLock.apStreams[0], a_pVertices, size_t(a_uiCount) * a_uiSize);
  return TTRUE;
}

// A new index pool of a_uiSize indices with the given indices; null when
// it cannot hold them.
TIndexPoolResourceInterface* CreateIndexPool(TUINT16 a_uiSize, const TUINT16* a_pIndices, TUINT32 a_uiCount)
{
  // a_uiSize is the capacity and a_uiCount the number of indices copied, which may be smaller.
  // Without indices an empty pool is returned and no lock is taken. The caller owns the pool.
  TIndexFactoryResourceInterface* pIndexFactory = GetIndexFactory();
  TASSERT(TDebug_IsValidAddress( pIndexFactory ));
  if (!pIndexFactory) return TNULL;
  TIndexPoolResourceInterface* pIndexPool = pIndexFactory->CreatePoolResource(a_uiSize, 9);
  TASSERT(TDebug_IsValidAddress( pIndexPool ));
  if (!pIndexPool) return TNULL;
  if (a_uiCount == 0) return pIndexPool;
  TBOOL bCopied = TFALSE;
  TIndexPoolResourceInterface::LockBuffer oLock;
  if (pIndexPool->Lock(&oLock) && oLock.pBuffer && a_uiCount <= pIndexPool->GetMaxIndices())
  {
    memcpy(oLock.pBuffer, a_pIndices, sizeof(TUINT16) * a_uiCount);
    bCopied = TTRUE;
  }
  // Unlock is told how many indices were written, 0 when the copy did not take place. In that case
  // the pool is destroyed, so a caller gets either a filled pool or null.
  pIndexPool->Unlock(bCopied ? TUINT16(a_uiCount) : 0);
  if (bCopied) return pIndexPool;
  pIndexPool->DestroyResource();
  return TNULL;
}

// Destroys the meshes of a level of detail and empties it.
void DestroyLODMeshes(TModelLOD& a_rLOD)
{
  // Also used on half-built levels: the array starts out zeroed, so slots that were not reached
  // are null and skipped. Pointer and count are reset together, which makes a second call
  // harmless.
  for (TINT32 i = 0; i < a_rLOD.m_iNumMeshes && a_rLOD.m_ppMeshes; i++)
    if (a_rLOD.m_ppMeshes[i]) a_rLOD.m_ppMeshes[i]->DestroyResource();
  delete[] a_rLOD.m_ppMeshes;
  a_rLOD.m_ppMeshes = TNULL;
  a_rLOD.m_iNumMeshes = 0;
}

// What is wrong with a skin mesh record; null when nothing is.
const char* CheckSkinMesh(const TKVZRange& a_rRange, const TZMVSkinMesh& a_rMesh)
{
  // Runs over the whole record before LoadSkinLOD creates anything from it, so the copies there
  // need no bounds tests of their own. The text returned is meant for ModelLoaderFail.
  if (!a_rRange.ContainsString(a_rMesh.m_szMaterialName.Get())) return "a skin mesh's material name outside the file";
  // The count is the low 16 bits: 0x00010003 means 3 sub-meshes. LoadSkinLOD masks in the same
  // way, and the two must agree or unchecked records would be read.
  const TUINT32 uiNumSubMeshes = a_rMesh.m_uiNumSubMeshes & 0xFFFF;
  if (uiNumSubMeshes && !a_rRange.ContainsRecords(a_rMesh.m_pSubMeshes.Get(), uiNumSubMeshes)) return "skin sub-meshes outside the file";
  for (TUINT32 j = 0; j < uiNumSubMeshes; j++)
  {
    const TZMVSkinSubMesh& rSubMesh = a_rMesh.m_pSubMeshes.Get()[j];
    // The bones are copied into a fixed array of MAX_BONES entries in the engine's sub-mesh.
    if (rSubMesh.m_uiNumBones > ASkinSubMesh::MAX_BONES) return "a skin sub-mesh with too many bones";
    if (rSubMesh.m_uiNumBones && !a_rRange.ContainsRecords(rSubMesh.m_pBones.Get(), rSubMesh.m_uiNumBones)) return "bones outside the file";
    const TUINT32 uiNumVertices = rSubMesh.m_uiNumVertices & 0xFFFF;
    // The mesh is created with m_uiMaxVertices, which makes it the limit for its sub-meshes. The
    // byte size below is computed in 64 bits so that the product cannot wrap.
    if (uiNumVertices > a_rMesh.m_uiMaxVertices) return "a skin sub-mesh with more vertices than its mesh";
    if (uiNumVertices && !a_rRange.Contains(rSubMesh.m_pVertices.Get(), TUINT64(uiNumVertices) * ASkinMesh::VERTEX_SIZE))
      return "skin vertices outside the file";
    // m_uiMaxIndices is the capacity LoadSkinLOD gives to the index pool of each sub-mesh.
    if (rSubMesh.m_uiNumIndices > a_rMesh.m_uiMaxIndices) return "a skin sub-mesh with more indices than its index pool";
    if (rSubMesh.m_uiNumIndices && !a_rRange.ContainsRecords(rSubMesh.m_pIndices.Get(), rSubMesh.m_uiNumIndices))
      return "skin indices outside the file";
  }
  return TNULL;
}

// What is wrong with a world mesh definition; null when nothing is.
const char* CheckWorldMesh(const TKVZRange& a_rRange, const TZMVWorldMesh* a_pMesh)
{
  if (!a_rRange.ContainsRecords(a_pMesh, 1)) return "a world mesh outside the file";
  if (!a_rRange.ContainsString(a_pMesh->m_szMaterialName.Get())) return "a world mesh's material name outside the file";
  // The loaders pass these counts on as 16-bit values; 0x10001 vertices would become 1 without
  // this limit.
  if (a_pMesh->m_uiNumVertices > 0xFFFF || a_pMesh->m_uiNumIndices > 0xFFFF) return "a world mesh too large";
  if (a_pMesh->m_uiNumVertices && !a_rRange.Contains(a_pMesh->m_pVertices.Get(), TUINT64(a_pMesh->m_uiNumVertices) * AWorldMesh::VERTEX_SIZE))
    return "world vertices outside the file";
  if (a_pMesh->m_uiNumIndices && !a_rRange.ContainsRecords(a_pMesh->m_pIndices.Get(), a_pMesh->m_uiNumIndices))
    return "world indices outside the file";
  return TNULL;
}

// Calls a_fnMesh (CellMeshSphere) for every mesh index of every leaf of every
// render-group tree of "Database", in order; false (logged) when the data
// leave the file or a_fnMesh refuses.
template <typename F>
TBOOL ForEachDatabaseMesh(TModel* a_pModel, F a_fnMesh)
{
  // Visits database, cells, nodes and trees, checking each record before following its pointers.
  // The order of visits is fixed, and the loaders depend on it, as they number a level's meshes by
  // it.
  const TKVZRange oRange(*a_pModel->GetKVZ());
  const AWorldDatabase* pDatabase = static_cast<const AWorldDatabase*>(a_pModel->GetSymbol("Database"));
  if (!oRange.ContainsRecords(pDatabase, 1)) return ModelLoaderFail("no \"Database\" or one outside the file");
  const TINT32 iNumCells = pDatabase->m_iNumCells;
  if (iNumCells < 0) return ModelLoaderFail("a cell count out of range");
  if (iNumCells && !oRange.ContainsRecords(pDatabase->m_ppCells.Get(), TUINT64(iNumCells))) return ModelLoaderFail("cells outside the file");

  // Groups a tree may visit: a following group can point anywhere, also
  // back up the tree.
  TUINT64 uiFileSize = 0;
  // A group takes at least FRONT_OFFSET bytes, so a tree of separate groups cannot have more of
  // them than the file size divided by that. A longer walk must be going round in a loop and is
  // refused. The count starts anew for each node's tree.
  for (TINT32 s = 0; s < a_pModel->GetKVZ()->GetNumSections(); s++) uiFileSize += a_pModel->GetKVZ()->GetSectionInfo(s)->m_uiSize;
  const TUINT64 uiMaxGroups = uiFileSize / ARenderGroup::FRONT_OFFSET + 1;

  for (TINT32 c = 0; c < iNumCells; c++)
  {
    const AWorldCell* pCell = pDatabase->m_ppCells.Get()[c].Get();
    if (!oRange.ContainsRecords(pCell, 1)) return ModelLoaderFail("a cell outside the file");
    const TINT32 iNumNodes = pCell->m_iNumNodes;
    if (iNumNodes < 0) return ModelLoaderFail("a node count out of range");
    if (iNumNodes && !oRange.ContainsRecords(pCell->m_ppNodes.Get(), TUINT64(iNumNodes))) return ModelLoaderFail("nodes outside the file");
    for (TINT32 n = 0; n < iNumNodes; n++)
    {
      const AWorldCellNode* pNode = pCell->m_ppNodes.Get()[n].Get();
      if (!oRange.ContainsRecords(pNode, 1)) return ModelLoaderFail("a node outside the file");
      const TPtr32<const CellMeshSphere>* ppSpheres = pNode->m_ppMeshSpheres.Get();

      // An explicit stack replaces recursion, so damaged data cannot exhaust the program's own
      // stack.
      const ARenderGroup* aStack[64];
      TINT32 iStackSize = 0;
      aStack[iStackSize++] = &pNode->m_oRenderGroup;
      TUINT64 uiVisited = 0;
      while (iStackSize > 0)
      {
        const ARenderGroup* pRenderGroup = aStack[--iStackSize];
        if (++uiVisited > uiMaxGroups) return ModelLoaderFail("a render-group tree that does not end");
        // An inner group is checked just up to FRONT_OFFSET; the full record is checked further
        // down, once the group is known to be a leaf.
        if (!oRange.Contains(pRenderGroup, ARenderGroup::FRONT_OFFSET, 4)) return ModelLoaderFail("a render group outside the file");
        if (!pRenderGroup->IsLeaf())
        {
          // Two entries are about to be pushed: with 62 left on the stack they fill it to 64, with
          // 63 the tree is refused.
          if (iStackSize + 2 > TINT32(sizeof(aStack) / sizeof(aStack[0]))) return ModelLoaderFail("a render-group tree too deep");
          // The front group is pushed last and so taken first: its whole subtree is visited before
          // the next group.
          aStack[iStackSize++] = pRenderGroup->m_pNextGroup.Get();
          aStack[iStackSize++] = pRenderGroup->GetFrontGroup();
          continue;
        }
        TASSERT(pRenderGroup->IsLeaf());
        if (!oRange.ContainsRecords(pRenderGroup, 1)) return ModelLoaderFail("a render group outside the file");
        const TUINT32 uiNumMeshes = pRenderGroup->m_uiNumMeshes;
        if (uiNumMeshes && !oRange.ContainsRecords(pRenderGroup->m_pMeshIndices.Get(), uiNumMeshes)) return ModelLoaderFail("mesh indices outside the file");
        for (TUINT32 m = 0; m < uiNumMeshes; m++)
        {
          const TUINT16 uiIndex = pRenderGroup->m_pMeshIndices.Get()[m];
          // The slot array has no stored length here, so the chosen slot is checked against the
          // file, then the sphere it points to.
          const TPtr32<const CellMeshSphere>* pSlot = ppSpheres + uiIndex;
          if (!ppSpheres || !oRange.ContainsRecords(pSlot, 1)) return ModelLoaderFail("a mesh index out of range");
          const CellMeshSphere* pSphere = pSlot->Get();
          if (!oRange.ContainsRecords(pSphere, 1)) return ModelLoaderFail("a mesh sphere outside the file");
          // A refusal ends the whole walk. Nothing is logged here, so the callback has to report
          // its own reason.
          if (!a_fnMesh(*pSphere)) return TFALSE;
        }
      }
    }
  }
  return TTRUE;
}

// The mesh definition of a sphere, checked; null (logged) when damaged.
TZMVWorldMesh* GetWorldMesh(const TKVZRange& a_rRange, const CellMeshSphere& a_rSphere)
{
  // Not const, because the loaders write the created engine mesh back into the definition.
  TZMVWorldMesh* pMesh = a_rSphere.m_pMesh.Get();
  if (const char* szProblem = CheckWorldMesh(a_rRange, pMesh))
  {
    ModelLoaderFail(szProblem);
    return TNULL;
  }
  return pMesh;
}

// Fills a world or grass sub-mesh and the vertex pool from the definition.
template <class TMeshType>
TBOOL FillWorldMesh(TMeshType* a_pMesh, const TZMVWorldMesh& a_rDefinition)
{
  // Serves AWorldMesh and AGrassMeshHAL, which both hand out an AWorldMesh::SubMesh. The mesh must
  // already be created for the definition's vertex count, and the definition must have passed
  // CheckWorldMesh. The single sub-mesh 0 takes the whole definition.
  AWorldMesh::SubMesh* pSubMesh = a_pMesh->GetSubMesh(0);
  if (!pSubMesh) return TFALSE;
  pSubMesh->pMesh = a_pMesh;
  pSubMesh->uiValue = a_rDefinition.m_uiValue;
  // A sub-mesh that already has an index pool keeps it, contents included.
  if (!pSubMesh->pIndexPool)
  {
    pSubMesh->pIndexPool = CreateIndexPool(TUINT16(a_rDefinition.m_uiNumIndices & 0xFFFF), a_rDefinition.m_pIndices.Get(), a_rDefinition.m_uiNumIndices);
    if (!pSubMesh->pIndexPool) return ModelLoaderFail("world indices that do not fit their index pool");
  }
  // Without vertices the pool is not locked and the mesh counts as filled.
  if (a_rDefinition.m_uiNumVertices)
  {
    TVertexPoolResourceInterface::LockBuffer oLock;
    if (!a_pMesh->Lock(oLock))
    {
      TASSERT_TEXT(TFALSE, "!\"Couldn't lock buffer\"", "TASSERT");
      return TFALSE;
    }
    const TBOOL bCopied = CopyVertices(a_pMesh->GetVertexPool(), oLock, a_rDefinition.m_pVertices.Get(), a_rDefinition.m_uiNumVertices,
                                       AWorldMesh::VERTEX_SIZE);
    // Reports the vertices written, or 0 when the copy was refused, so the lock is released on
    // both paths before the error returns.
    a_pMesh->Unlock(bCopied ? TUINT16(a_rDefinition.m_uiNumVertices) : 0);
    if (!bCopied) return ModelLoaderFail("world vertices that do not fit their vertex pool");
  }
  return TTRUE;
}

TINT32 GetPixelShaderMajorVersion()
{
  // Returns 0 without a renderer or device, the same as for hardware without pixel shaders, so the
  // caller needs one test. Pixel shader 1.1 is reported as 0xFFFF0101, whose major version is 1.
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  TRenderAdapter::Mode::Device* pDevice = pRenderer ? pRenderer->GetCurrentDevice() : TNULL;
  if (!pDevice) return 0;
  return TINT32(D3DSHADER_VERSION_MAJOR(static_cast<TD3DAdapter::Mode::Device*>(pDevice)->GetD3DCaps().PixelShaderVersion));
}

}  // namespace

TBOOL AModelLoader::AModelLoaderLoadZMVCallback(TModel*)
{
  // Refuses whatever model it is given: this class builds levels from KVZ data through the other
  // callback.
  return TFALSE;
}

TBOOL AModelLoader::IsChickenRangeGroup(const char* a_szName)
{
  // Exact, case-sensitive match; a null name is not in the list.
  for (const char* szGroup : s_aChickenRangeGroups)
    if (a_szName && strcmp(szGroup, a_szName) == 0) return TTRUE;
  return TFALSE;
}

TBOOL AModelLoader::AModelLoaderLoadKVZCallback(TModel* a_pModel)
{
  // Gives the collision groups their surface numbers and then builds the levels, whose result is
  // returned. The groups are numbered even if the levels fail afterwards.
  if (!a_pModel) return TFALSE;
  TModelCollisionData* pMeshes = a_pModel->GetCollisionMeshes();
  for (TINT32 i = 0; pMeshes && i < a_pModel->GetNumCollisionMeshes(); i++)
  {
    T2DynamicVector<TModelCollisionGroup>& rGroups = pMeshes[i].m_Groups;
    for (TINT32 g = 0; g < rGroups.Size(); g++)
    {
      const char* szName = rGroups[g].m_Name.GetString();
      // The chicken range names are sorted out first because GetCollisionGroup would log them as
      // unknown. They get -1, as an unknown name would.
      rGroups[g].m_iCollisionKind = IsChickenRangeGroup(szName) ? -1 : GetCollisionGroup(szName);
    }
  }
  return LoadKVZModelLODs(a_pModel);
}

// Has to run before a level is built, since CreateMaterial finds texture names in this copy. A
// model without a "Materials" symbol is accepted and its materials get the invalid texture;
// materials outside the file make the load fail.
TBOOL AModelLoader::CopyModelMaterials(TModel* a_pModel)
{
  // Cleared before the checks, so that an early return leaves no records of the previous model to
  // be found.
  ms_iNumCurrentModelMaterials = 0;
  memset(&ms_oCurrentModelMaterialsHeader, 0, sizeof(ms_oCurrentModelMaterialsHeader));
  const TKVZRange oRange(*a_pModel->GetKVZ());
  const TZMVBase::MaterialsHeader* pHeader = static_cast<const TZMVBase::MaterialsHeader*>(a_pModel->GetSymbol("Materials"));
  if (!pHeader) return TTRUE;
  if (!oRange.ContainsRecords(pHeader, 1)) return ModelLoaderFail("its materials outside the file");
  ms_oCurrentModelMaterialsHeader = *pHeader;

  TUINT32 uiNumMaterials = pHeader->m_uiNumMaterials;
  // Takes the smaller of the stated count and what the stated size holds: a count of 10 with room
  // for 8 records gives 8.
  if (pHeader->m_uiSizeOfMaterials / sizeof(TZMVBase::Material) < uiNumMaterials)
    uiNumMaterials = pHeader->m_uiSizeOfMaterials / sizeof(TZMVBase::Material);
  if (uiNumMaterials > TUINT32(MAX_NUM_MODEL_MATERIALS))
  {
    TUtil::Log(TUtil::LogType_Warning, "AModelLoader: a model has %u materials; the %u past the first %d are not used\n", uiNumMaterials,
               uiNumMaterials - MAX_NUM_MODEL_MATERIALS, MAX_NUM_MODEL_MATERIALS);
    uiNumMaterials = MAX_NUM_MODEL_MATERIALS;
  }
  // The records follow the header directly.
  const TZMVBase::Material* pRecords = reinterpret_cast<const TZMVBase::Material*>(pHeader + 1);
  if (uiNumMaterials && !oRange.Contains(pRecords, TUINT64(uiNumMaterials) * sizeof(TZMVBase::Material))) return ModelLoaderFail("material records outside the file");
  memcpy(ms_oCurrentModelMaterials, pRecords, uiNumMaterials * sizeof(TZMVBase::Material));
  for (TUINT32 i = 0; i < uiNumMaterials; i++)
  {
    // A name that fills its whole field in the file would have no terminator, and the searches
    // compare these as strings.
    ms_oCurrentModelMaterials[i].m_szName[TZMVBase::Material::NAME_SIZE - 1] = '\0';
    ms_oCurrentModelMaterials[i].m_szTextureName[TZMVBase::Material::TEXTURE_NAME_SIZE - 1] = '\0';
  }
  // Set last, so the count covers just records that are copied and terminated.
  ms_iNumCurrentModelMaterials = TINT32(uiNumMaterials);
  return TTRUE;
}

// Copies the materials, checks the header, then builds the levels in order. Levels are all or
// nothing one by one: a failure drops the level at hand and those after it, keeps the earlier ones
// and returns false.
TBOOL AModelLoader::LoadKVZModelLODs(TModel* a_pModel)
{
  if (!a_pModel || !a_pModel->GetKVZ()) return TFALSE;
  if (!CopyModelMaterials(a_pModel)) return TFALSE;

  const TKVZRange oRange(*a_pModel->GetKVZ());
  const TZMVWin* pHeader = static_cast<const TZMVWin*>(a_pModel->GetSymbol("Header"));
  if (!oRange.ContainsRecords(pHeader, 1)) return ModelLoaderFail("no \"Header\" or one outside the file");
  const TINT32 iNumLODs = pHeader->m_iNumLODs;
  if (iNumLODs < 0 || iNumLODs > TModel::MAX_NUM_LODS) return ModelLoaderFail("a level count out of range");
  if (iNumLODs && !oRange.ContainsRecords(pHeader->GetLODHeaders(), TUINT64(iNumLODs))) return ModelLoaderFail("level headers outside the file");
  a_pModel->SetNumLODs(iNumLODs);
  a_pModel->SetRenderDistance(pHeader->m_fRenderDistance);

  for (TINT32 i = 0; i < iNumLODs; i++)
  {
    const KVZLODHeader& rLODHeader = pHeader->GetLODHeaders()[i];
    TModelLOD& rLOD = a_pModel->GetLOD(TUINT32(i));
    // Added in 64 bits so that the limit below sees the true sum; in 32 bits, 0xFFFFFFFF and 1
    // would come to 0 and pass.
    const TUINT64 uiNumMeshes = TUINT64(rLODHeader.m_uiNumMeshes1) + rLODHeader.m_uiNumMeshes2;
    TBOOL bLoaded = TFALSE;
    if (uiNumMeshes > MAX_NUM_LOD_MESHES)
    {
      ModelLoaderFail("a level with too many meshes");
    }
    else
    {
      rLOD.m_iNumMeshes = TINT32(uiNumMeshes);
      // The trailing parentheses zero the array. DestroyLODMeshes depends on that when a level
      // fails halfway.
      rLOD.m_ppMeshes = uiNumMeshes ? new TMesh*[uiNumMeshes]() : TNULL;
      rLOD.m_BoundingSphere = rLODHeader.m_BoundingSphere;
      if (rLODHeader.m_eShader == KVZLODHeader::ShaderKind_Skin)
        bLoaded = LoadSkinLOD(a_pModel, i, rLOD, rLODHeader);
      else if (rLODHeader.m_eShader == KVZLODHeader::ShaderKind_World)
        bLoaded = LoadWorldMeshKVZ(a_pModel, i, rLOD, rLODHeader);
      else if (rLODHeader.m_eShader == KVZLODHeader::ShaderKind_Grass)
      {
        AOptions* pOptions = AOptions::GetSingleton();
        // Detailed grass needs pixel shaders and the option switched on. Otherwise the same
        // definitions are loaded as plain world meshes, which works because both loaders read the
        // same database.
        if (GetPixelShaderMajorVersion() != 0 && pOptions && pOptions->IsHighDetailGrassEnabled())
          bLoaded = LoadGrassMeshKVZ(a_pModel, i, rLOD, rLODHeader);
        else
          bLoaded = LoadWorldMeshKVZ(a_pModel, i, rLOD, rLODHeader);
      }
      else
      {
        TASSERT_TEXT(TFALSE, "!\"The model is using an unknown shader\"", "TASSERT");
      }
    }
    if (!bLoaded)
    {
      // If level 2 fails, its meshes are destroyed and the count becomes 2, so levels 0 and 1
      // remain.
      DestroyLODMeshes(rLOD);
      a_pModel->SetNumLODs(i);
      return TFALSE;
    }
  }
  return TTRUE;
}

// Finds its meshes by symbol name, where the world and grass loaders walk the database. A failure
// returns at once and leaves the meshes made so far to the caller, which destroys them.
TBOOL AModelLoader::LoadSkinLOD(TModel* a_pModel, TINT32 a_iLOD, TModelLOD& a_rLOD, const KVZLODHeader&)
{
  ASkinShader* pShader = ASkinShader::GetSingleton();
  if (!TVERIFY(pShader != TNULL)) return TFALSE;
  const TKVZRange oRange(*a_pModel->GetKVZ());
  for (TINT32 i = 0; i < a_rLOD.m_iNumMeshes; i++)
  {
    char szSymbol[32];
    // Level 0, mesh 2 is looked up as "LOD0_Mesh_2".
    T2String8::Format(szSymbol, TINT32(sizeof(szSymbol)), "LOD%d_Mesh_%d", a_iLOD, i);
    const TZMVSkinMesh* pRecord = static_cast<const TZMVSkinMesh*>(a_pModel->GetSymbol(szSymbol));
    if (!pRecord)
    {
      TUtil::Log(TUtil::LogType_Error, "AModelLoader: the model has no \"%s\"\n", szSymbol);
      return TFALSE;
    }
    if (!oRange.ContainsRecords(pRecord, 1)) return ModelLoaderFail("a skin mesh outside the file");
    // The record is checked in full before the mesh exists; the copies below rely on the limits
    // tested there.
    if (const char* szProblem = CheckSkinMesh(oRange, *pRecord)) return ModelLoaderFail(szProblem);

    const TUINT16 uiNumSubMeshes = TUINT16(pRecord->m_uiNumSubMeshes & 0xFFFF);
    ASkinMesh* pMesh = static_cast<ASkinMesh*>(pShader->CreateMesh(TNULL));
    if (!pMesh) return TFALSE;
    // Stored as soon as it exists, so that a failure in a later step still lets the caller destroy
    // it.
    a_rLOD.m_ppMeshes[i] = pMesh;
    pMesh->Create(0, pRecord->m_uiMaxVertices, uiNumSubMeshes);
    pMesh->SetMaterial(CreateMaterial(pShader, pRecord->m_szMaterialName.Get()));

    for (TUINT32 j = 0; j < uiNumSubMeshes; j++)
    {
      const TZMVSkinSubMesh& rRecord = pRecord->m_pSubMeshes.Get()[j];
      ASkinSubMesh* pSubMesh = pMesh->GetSubMesh(TUINT16(j));
      if (!pSubMesh) return TFALSE;
      if (rRecord.m_uiNumBones) memcpy(pSubMesh->auiBones, rRecord.m_pBones.Get(), sizeof(TUINT32) * rRecord.m_uiNumBones);
      pSubMesh->uiNumBones = rRecord.m_uiNumBones;
      if (!pSubMesh->pIndexPool)
      {
        // The capacity is the mesh record's maximum, while the count copied is the sub-mesh's own.
        pSubMesh->pIndexPool = CreateIndexPool(pRecord->m_uiMaxIndices, rRecord.m_pIndices.Get(), rRecord.m_uiNumIndices);
        if (!pSubMesh->pIndexPool) return ModelLoaderFail("skin indices that do not fit their index pool");
      }
      pSubMesh->uiVertexRangeEnd = rRecord.m_uiValue;
      memcpy(pSubMesh->auiValues, rRecord.m_auiValues, sizeof(pSubMesh->auiValues));

      const TUINT16 uiNumVertices = TUINT16(rRecord.m_uiNumVertices & 0xFFFF);
      if (uiNumVertices)
      {
        TVertexPoolResourceInterface* pPool = pMesh->GetVertexPool();
        TVertexPoolResourceInterface::LockBuffer oLock;
        const TBOOL bLocked = pPool && pPool->Lock(&oLock);
        TASSERT_TEXT(bLocked, "bLocked && \"Couldn't lock vertex buffer\"", "TASSERT");
        const TBOOL bCopied = bLocked && CopyVertices(pPool, oLock, rRecord.m_pVertices.Get(), uiNumVertices, ASkinMesh::VERTEX_SIZE);
        // Given 0 when the copy failed, so the pool does not count vertices that were not written.
        if (pPool) pPool->Unlock(bCopied ? uiNumVertices : 0);
        if (!bCopied) return ModelLoaderFail("skin vertices that do not fit their vertex pool");
      }
    }
  }
  return TTRUE;
}

// Makes one engine mesh for each sphere the database walk visits and stores them in that order.
// The callback's false stops the walk, and the caller then destroys what was stored.
TBOOL AModelLoader::LoadWorldMeshKVZ(TModel* a_pModel, TINT32, TModelLOD& a_rLOD, const KVZLODHeader&)
{
  TASSERT(TDebug_IsValidAddress( a_pModel ));
  TASSERT(TDebug_IsValidAddress( &a_rLOD ));
  AWorldShader* pShader = AWorldShader::GetSingleton();
  if (!TVERIFY(pShader != TNULL)) return TFALSE;
  const TKVZRange oRange(*a_pModel->GetKVZ());
  TINT32 iMeshIndex = 0;
  return ForEachDatabaseMesh(a_pModel, [&](const CellMeshSphere& a_rSphere) -> TBOOL {
    TZMVWorldMesh* pDefinition = GetWorldMesh(oRange, a_rSphere);
    if (!pDefinition) return TFALSE;
    // The array was sized from the level header, while the meshes are found by walking the
    // database, so the two can disagree. More meshes than counted are refused; with fewer, the
    // remaining slots stay null.
    if (iMeshIndex >= a_rLOD.m_iNumMeshes) return ModelLoaderFail("more world meshes than its level counts");
    AWorldMesh* pMesh = static_cast<AWorldMesh*>(pShader->CreateMesh(TNULL));
    if (!pMesh) return TFALSE;
    a_rLOD.m_ppMeshes[iMeshIndex++] = pMesh;
    pMesh->Create(0, TUINT16(pDefinition->m_uiNumVertices));
    // Written into the loaded model data, which links the definition to its engine mesh.
    pDefinition->m_pMesh = pMesh;
    pMesh->SetMaterial(CreateMaterial(pShader, pDefinition->m_szMaterialName.Get()));
    return FillWorldMesh(pMesh, *pDefinition);
  });
}

// The counterpart of LoadWorldMeshKVZ for detailed grass, with the same walk, numbering and limit.
// It differs in the mesh class and in having a substitute material.
TBOOL AModelLoader::LoadGrassMeshKVZ(TModel* a_pModel, TINT32, TModelLOD& a_rLOD, const KVZLODHeader&)
{
  TASSERT(TDebug_IsValidAddress( a_pModel ));
  TASSERT(TDebug_IsValidAddress( &a_rLOD ));
  AGrassShader* pShader = AGrassShader::GetSingleton();
  if (!TVERIFY(pShader != TNULL)) return TFALSE;
  const TKVZRange oRange(*a_pModel->GetKVZ());
  TINT32 iMeshIndex = 0;
  return ForEachDatabaseMesh(a_pModel, [&](const CellMeshSphere& a_rSphere) -> TBOOL {
    TZMVWorldMesh* pDefinition = GetWorldMesh(oRange, a_rSphere);
    if (!pDefinition) return TFALSE;
    if (iMeshIndex >= a_rLOD.m_iNumMeshes) return ModelLoaderFail("more grass meshes than its level counts");
    AGrassMeshHAL* pMesh = static_cast<AGrassMeshHAL*>(pShader->CreateMesh(TNULL));
    if (!pMesh) return TFALSE;
    a_rLOD.m_ppMeshes[iMeshIndex++] = pMesh;
    // Grass meshes are also given the address of their sphere, which lies in the model's file
    // data.
    pMesh->CreateHAL(0, TUINT16(pDefinition->m_uiNumVertices), &a_rSphere);
    pDefinition->m_pMesh = pMesh;
    TMaterial* pMaterial = CreateMaterial(pShader, pDefinition->m_szMaterialName.Get());
    // When the named material cannot be had, the grass shader makes a plain one without texture.
    // It has no node in the material table, so it is not shared by name and UpdateMaterials does
    // not reach it.
    if (!pMaterial && (pMaterial = pShader->CreateMaterial(TNULL)))
    {
      AGrassMaterial* pGrass = static_cast<AGrassMaterial*>(pMaterial);
      pGrass->Create(0);
      pGrass->SetFlags(TMaterial::FLAGS_DOUBLESIDED, TFALSE);
      pGrass->SetTexture(0, TNULL);
      pGrass->SetTextureNum(1);
    }
    pMesh->SetMaterial(pMaterial);
    return FillWorldMesh(pMesh, *pDefinition);
  });
}

void AModelLoader::InitialiseGrassLayersTextures()
{
  AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton();
  // The library is created on the first call and reused by later ones, which then just look the
  // textures up again.
  if (pList && !g_pGrassLayersMatLib) g_pGrassLayersMatLib = pList->CreateLibrary(GRASS_LAYERS_LIBRARY, AAssetLoader::GetAssetKVZ(AAssetType_Startup));
  TASSERT(TDebug_IsValidAddress( g_pGrassLayersMatLib ));
  if (!g_pGrassLayersMatLib) return;

  static const char* const s_aLayerTextures[3] = {"treeb3.tga", "treeb2.tga", "treeb1.tga"};
  for (TINT32 i = 0; i < 3; i++)
  {
    const TINT32 iIndex = g_pGrassLayersMatLib->FindTextureIndex(s_aLayerTextures[i]);
    T2Texture* pTexture = iIndex >= 0 ? g_pGrassLayersMatLib->GetTexture(TUINT32(iIndex))->m_pTexture : TNULL;
    // Each texture fills two neighbouring entries: i = 0 sets 1 and 2, i = 1 sets 3 and 4, i = 2
    // sets 5 and 6. Entry 0 is not set here. A texture that is not in the library leaves null in
    // its pair.
    g_aGrassLayers[1 + 2 * i] = pTexture;
    g_aGrassLayers[2 + 2 * i] = pTexture;
  }
}

void AModelLoader::DestroyStatic()
{
  if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton())
  {
    if (g_pGrassLayersMatLib) pList->DestroyLibrary(g_pGrassLayersMatLib);
    g_pGrassLayersMatLib = TNULL;
  }
  // The entries point to textures of the library, so they are cleared along with it.
  // InitialiseGrassLayersTextures can fill them again afterwards.
  for (T2Texture*& rpLayer : g_aGrassLayers) rpLayer = TNULL;
}
