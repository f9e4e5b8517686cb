/*
 * Builds a type from a property block, or from its name alone, and releases it again. Create
 * stores the name and loads the model first, because the animation sets are read against the
 * model's skeleton; then it walks the blocks in file order and hands each to the reader for sets,
 * controller types or skins. The queries read what was stored and answer missing items with null
 * or an empty reference. A bunch is a type that reads a few more values and, when told of a new
 * object, asks the manager for further objects of itself and attaches them to the first.
 */
#include "Animation/AAnimatableObjectType.h"

#include <new>

#include "AMemory.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectTypeBunch.h"
#include "Animation/AAnimationDataReader.h"
#include "ARandom.h"
#include "Assets/AModel.h"
#include "Assets/AModelRepos.h"
#include "Math/TMath.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr const char* kAnimatableObjectTypeReader = "AAnimatableObjectType";
// Put in front of the model name as it stands; unlike the path of a type file, no extension is
// added here.
constexpr const char* kModelFolder = "data\\models\\";

// A property of that name whose value is a block; one of that name with
// another kind of value is skipped with a log line.
TBOOL IsBlockNamed(const PBProperties::PBProperty& a_rProperty, const char* a_szName)
{
  const PBPropertyName* pName = a_rProperty.GetName();
  const PBPropertyValue* pValue = a_rProperty.GetValue();
  // A property with another name leaves here without a log line, so Create can try one property
  // against several names and at most the matching one reports a wrong kind.
  if (!pName || !pName->GetString() || T2String8::Compare(pName->GetString(), a_szName) != 0) return TFALSE;
  if (pValue && pValue->GetType() == PBPropertyValue::Type::Properties) return TTRUE;
  AAnimationDataReader::LogWrongKind(kAnimatableObjectTypeReader, a_szName, "a block");
  return TFALSE;
}

// A copy on the engine heap; null for null.
char* CopyString(const char* a_szText)
{
  // The copy does not depend on the property file staying open; DeleteTextureSwaps frees it with
  // delete[].
  return a_szText ? T2String8::CreateCopy(a_szText) : TNULL;
}

}  // namespace

AAnimatableObjectType::AAnimatableObjectType() : m_pAModel(TNULL), m_pTextureSwaps(TNULL) {}

AAnimatableObjectType::~AAnimatableObjectType()
{
  Destroy();
}

// Leaves everything it releases empty or null, so a further run, such as the one from the base
// destructor after a bunch's own, finds nothing left to do.
void AAnimatableObjectType::Destroy()
{
  m_vecAnimationSets.Clear();
  while (AAnimControllerType* pControllerType = m_llAnimControllerTypes.Head())
  {
    pControllerType->Remove();
    // Controller types come from TClass::CreateObject and go back through their own Delete, not
    // through a delete expression.
    pControllerType->Delete();
  }
  if (m_pAModel)
  {
    // The name is copied and the pointer cleared before the unload, since the model may be gone
    // once UnloadModel returns.
    const TPString8 strModel = m_pAModel->GetName();
    m_pAModel = TNULL;
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->UnloadModel(strModel, TFALSE);
  }
  DeleteTextureSwaps();
}

// Reading

void AAnimatableObjectType::LoadModel(const char* a_szModelName)
{
  TString8 oPath;
  oPath.Format("%s%s", kModelFolder, a_szModelName ? a_szModelName : "");
  const TPString8 strPath(oPath.GetString());
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (pRepos)
  {
    pRepos->LoadModel(strPath, TNULL);
    // The result of LoadModel is not looked at; what counts is whether GetModel then knows the
    // path. Later code has to cope with a null model, as CreateAnimationSet and InstantiateModel
    // do.
    m_pAModel = pRepos->GetModel(strPath);
  }
  TASSERT(TDebug_IsValidAddress( m_pAModel ));
}

TBOOL AAnimatableObjectType::Create(const PBProperties* a_pProperties, const TPString8& a_rName)
{
  TASSERT(TDebug_IsValidAddress( a_pProperties ));
  m_strName = a_rName;
  // Without properties the type has a name but neither a model nor a set, and the call still
  // reports success.
  if (!a_pProperties) return TTRUE;

  // "Model" names the model; "Name" when it is absent.
  const char* szModel = TNULL;
  if (!AAnimationDataReader::ReadString(a_pProperties->GetProperty("Model"), kAnimatableObjectTypeReader, "Model", szModel))
    AAnimationDataReader::ReadString(a_pProperties->GetProperty("Name"), kAnimatableObjectTypeReader, "Name", szModel);
  // Has to come before the loop: CreateAnimationSet takes the skeleton from this model.
  LoadModel(szModel);

  TBOOL bSetRead = TFALSE;
  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    if (IsBlockNamed(*pProperty, "NamedAnimationSet"))
    {
      CreateAnimationSet(pProperty->GetValue()->GetProperties());
      // Marks that a set block was seen, even if CreateAnimationSet refused it or failed to read
      // it.
      bSetRead = TTRUE;
    }
    else if (IsBlockNamed(*pProperty, "AnimControllerType"))
    {
      CreateAnimControllerType(pProperty->GetValue()->GetProperties());
    }
    else if (IsBlockNamed(*pProperty, "Skins"))
    {
      CreateTextureSwaps(pProperty->GetValue()->GetProperties());
    }
  }
  // Gives the type an empty set when the file describes none, so that GetAnimationSet has a set 0
  // to fall back on.
  if (!bSetRead) CreateAnimationSet(TNULL);
  return TTRUE;
}

TBOOL AAnimatableObjectType::Create(const TPString8& a_rName)
{
  m_strName = a_rName;
  LoadModel(a_rName.GetString());
  CreateAnimationSet(TNULL);
  return TTRUE;
}

TBOOL AAnimatableObjectType::CreateAnimationSet(const PBProperties* a_pProperties)
{
  TASSERT(TDebug_IsValidAddress( m_pAModel ));
  TSkeleton* pSkeleton = m_pAModel ? m_pAModel->GetSkeleton() : TNULL;

  // Blocks of one name fill one set.
  ANamedAnimationSet* pAnimationSet = TNULL;
  if (a_pProperties)
  {
    TPString8 strName;
    AAnimationDataReader::ReadString(a_pProperties, kAnimatableObjectTypeReader, "Name", strName);
    // The returned reference is temporary; the one in m_vecAnimationSets keeps the set alive while
    // the raw pointer is used.
    pAnimationSet = FindAnimationSet(strName).Get();
  }
  // The limit below concerns new sets only. With six sets present, a block that names one of them
  // is still read into it.
  if (!pAnimationSet)
  {
    // A seventh set is refused.
    if (!TVERIFY_TEXT(m_vecAnimationSets.Size() < MAX_ANIMATION_SETS, "m_iNumElements < CAPACITY", "TASSERT"))
    {
      TUtil::Log(TUtil::LogType_Warning, "AAnimatableObjectType: '%s' has more than %d named-animation sets; the rest are skipped\n",
                 m_strName.GetString(), MAX_ANIMATION_SETS);
      return TFALSE;
    }
    T2Allocator* pAllocator = AMemory::GetAllocator(AMemory::POOL_Misc);
    void* pMem = pAllocator ? pAllocator->Malloc(sizeof(ANamedAnimationSet), alignof(ANamedAnimationSet)) : TNULL;
    // A failed allocation returns before the vector is touched, so no empty reference is added.
    if (!pMem) return TFALSE;
    pAnimationSet = new (pMem) ANamedAnimationSet(pAllocator);
    m_vecAnimationSets.PushBack(TObjectRef<ANamedAnimationSet>(pAnimationSet));
  }
  TASSERT(TDebug_IsValidAddress( pAnimationSet ));
  TASSERT(TDebug_IsValidAddress( pSkeleton ));
  // Called without properties, the method stops after adding an empty set.
  if (!a_pProperties) return TTRUE;
  return pAnimationSet->Create(a_pProperties, pSkeleton);
}

TBOOL AAnimatableObjectType::CreateAnimControllerType(const PBProperties* a_pProperties)
{
  const char* szType = TNULL;
  AAnimationDataReader::ReadString(a_pProperties->GetProperty("Type"), kAnimatableObjectTypeReader, "Type", szType);
  TClass* pTypeClass = szType ? TClass::Find(szType, &TGetClass(AAnimControllerType)) : TNULL;
  // The search accepts the base class as well, but the base is no particular controller, so its
  // name is treated like an unknown one.
  if (pTypeClass == &TGetClass(AAnimControllerType)) pTypeClass = TNULL;
  TASSERT(TNULL != pTypeClass);
  if (!pTypeClass)
  {
    TUtil::Log(TUtil::LogType_Warning, "AAnimatableObjectType: unknown controller type '%s'; skipped\n", szType ? szType : "");
    return TFALSE;
  }
  TObject* pCreated = pTypeClass->CreateObject();
  // The kind is confirmed before the cast; an object of another kind is deleted below instead of
  // being listed.
  AAnimControllerType* pControllerType = (pCreated && pCreated->IsA(&TGetClass(AAnimControllerType))) ? static_cast<AAnimControllerType*>(pCreated) : TNULL;
  TASSERT(TDebug_IsValidAddress( pControllerType ));
  if (!pControllerType)
  {
    if (pCreated) pCreated->Delete();
    return TFALSE;
  }
  // Listed before Create, so a controller type whose reading fails stays in the list and is
  // released by Destroy.
  m_llAnimControllerTypes.PushBack(pControllerType);
  return pControllerType->Create(a_pProperties);
}

TBOOL AAnimatableObjectType::CreateTextureSwaps(const PBProperties* a_pProperties)
{
  const PBPropertyValue* pTex = a_pProperties->GetProperty("Tex");
  if (!pTex) return TTRUE;
  if (pTex->GetType() != PBPropertyValue::Type::Array)
  {
    AAnimationDataReader::LogWrongKind(kAnimatableObjectTypeReader, "Tex", "an Array");
    return TTRUE;
  }
  const PBPropertyValueArray* pArray = pTex->GetArray();
  // The array holds one material, then n textures, then n lights, which makes 2n + 1 values. Five
  // values give (5 - 1) / 2 = 2 pairs; a sixth would be ignored, because 5 / 2 is also 2.
  const TINT32 iCount = pArray->GetSize() >= 1 ? TINT32((pArray->GetSize() - 1) / 2) : 0;
  // Fewer than three values make no pair. This return comes before the old table is deleted, so an
  // earlier table stays in use.
  if (iCount < 1) return TFALSE;

  // A second table replaces the first, which is freed.
  DeleteTextureSwaps();
  TextureSwaps* pSwaps = new (std::nothrow) TextureSwaps;
  if (!pSwaps) return TFALSE;
  pSwaps->iCount = iCount;
  pSwaps->ppszTextures = new char*[TUINT32(iCount)];
  pSwaps->ppszLights = new char*[TUINT32(iCount)];
  m_pTextureSwaps = pSwaps;

  // Values of another kind than String leave their places empty.
  auto Copy = [pArray](TUINT32 a_uiIndex) -> char* {
    const char* szText = TNULL;
    AAnimationDataReader::ReadString(pArray->GetValue(a_uiIndex), kAnimatableObjectTypeReader, "Tex", szText);
    return CopyString(szText);
  };
  pSwaps->pszMaterial = Copy(0);
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (pSwaps->ppszTextures) pSwaps->ppszTextures[i] = Copy(TUINT32(i + 1));
    // The lights start right after the textures. With two pairs the textures are values 1 and 2,
    // and the lights are values 3 and 4.
    if (pSwaps->ppszLights) pSwaps->ppszLights[i] = Copy(TUINT32(iCount + 1 + i));
  }
  return TTRUE;
}

void AAnimatableObjectType::DeleteTextureSwaps()
{
  TextureSwaps* pSwaps = m_pTextureSwaps;
  if (!pSwaps) return;
  // The member is cleared first, so the queries report no swaps from here on. The strings are
  // freed before the arrays that hold their pointers.
  m_pTextureSwaps = TNULL;
  for (TINT32 i = 0; i < pSwaps->iCount; i++)
  {
    if (pSwaps->ppszTextures) delete[] pSwaps->ppszTextures[i];
    if (pSwaps->ppszLights) delete[] pSwaps->ppszLights[i];
  }
  delete[] pSwaps->ppszTextures;
  delete[] pSwaps->ppszLights;
  delete[] pSwaps->pszMaterial;
  delete pSwaps;
}

// Queries

AModelInstance* AAnimatableObjectType::InstantiateModel() const
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  return (pRepos && m_pAModel) ? pRepos->InstantiateModel(m_pAModel) : TNULL;
}

TObjectRef<ANamedAnimationSet> AAnimatableObjectType::FindAnimationSet(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_vecAnimationSets.Size(); i++)
    if (m_vecAnimationSets[i] && m_vecAnimationSets[i]->GetName() == a_rName) return m_vecAnimationSets[i];
  return TObjectRef<ANamedAnimationSet>();
}

// An unknown name gives the first set instead of nothing; the reference is empty only when there
// is no set to give. Use FindAnimationSet to learn whether the name exists.
TObjectRef<ANamedAnimationSet> AAnimatableObjectType::GetAnimationSet(const TPString8& a_rName) const
{
  TObjectRef<ANamedAnimationSet> oSet = FindAnimationSet(a_rName);
  if (!oSet && m_vecAnimationSets.Size() > 0) oSet = m_vecAnimationSets[0];
  return oSet;
}

TObjectRef<ANamedAnimationSet> AAnimatableObjectType::GetAnimationSetAt(TINT32 a_iIndex) const
{
  TASSERT(a_iIndex < MAX_ANIMATION_SETS);
  // A negative index passes the first comparison without an assertion and is caught by the second
  // one, so both are needed before the vector is indexed.
  if (!TVERIFY_TEXT(a_iIndex < m_vecAnimationSets.Size(), "a_iIndex < m_iNumElements", "TASSERT") || a_iIndex < 0) return TObjectRef<ANamedAnimationSet>();
  return m_vecAnimationSets[a_iIndex];
}

TINT32 AAnimatableObjectType::GetNumTextureSwaps() const
{
  return m_pTextureSwaps ? m_pTextureSwaps->iCount : 0;
}

const char* AAnimatableObjectType::GetTextureSwapMaterial() const
{
  return m_pTextureSwaps ? m_pTextureSwaps->pszMaterial : TNULL;
}

const char* AAnimatableObjectType::GetTextureSwapTexture(TINT32 a_iIndex) const
{
  // The index is checked against the pair count. A valid index can still give null, because a
  // value that was not a String left its place empty.
  if (!m_pTextureSwaps || a_iIndex < 0 || a_iIndex >= m_pTextureSwaps->iCount) return TNULL;
  return m_pTextureSwaps->ppszTextures ? m_pTextureSwaps->ppszTextures[a_iIndex] : TNULL;
}

const char* AAnimatableObjectType::GetTextureSwapLight(TINT32 a_iIndex) const
{
  if (!m_pTextureSwaps || a_iIndex < 0 || a_iIndex >= m_pTextureSwaps->iCount) return TNULL;
  return m_pTextureSwaps->ppszLights ? m_pTextureSwaps->ppszLights[a_iIndex] : TNULL;
}

// Bunches

AAnimatableObjectTypeBunch::AAnimatableObjectTypeBunch() : m_iBunchCount(1), m_fRange(0.0f), m_bNoCopies(0) {}

AAnimatableObjectTypeBunch::~AAnimatableObjectTypeBunch()
{
  Destroy();
}

TBOOL AAnimatableObjectTypeBunch::Create(const PBProperties* a_pProperties, const TPString8& a_rName)
{
  // The shared part runs first and stores the name even when there are no properties; the bunch
  // then keeps the values from its constructor.
  AAnimatableObjectType::Create(a_pProperties, a_rName);
  if (!a_pProperties) return TTRUE;
  const char* szReader = "AAnimatableObjectTypeBunch";
  // The count includes the object that is already there: 4 means three copies, and 1 or less means
  // none.
  AAnimationDataReader::ReadInt(a_pProperties, szReader, "BunchCount", m_iBunchCount);
  m_bNoCopies = 0;
  // "Type" is read and compared with "Bunch"; either way copies are made.
  const char* szType = TNULL;
  AAnimationDataReader::ReadString(a_pProperties->GetProperty("Type"), szReader, "Type", szType);
  AAnimationDataReader::ReadString(a_pProperties, szReader, "ChildBone", m_strChildBone);
  AAnimationDataReader::ReadString(a_pProperties, szReader, "ParentBone", m_strParentBone);
  // A missing range reads as 0.
  m_fRange = 0.0f;
  AAnimationDataReader::ReadFloat(a_pProperties, szReader, "range", m_fRange);
  return TTRUE;
}

void AAnimatableObjectTypeBunch::OnObjectCreated(AAnimatableObject* a_pObject)
{
  if (m_bNoCopies != 0 || !a_pObject) return;
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  ARandom* pRandom = ARandom::GetSingleton();
  // The count is tested first, so a bunch without copies returns quietly even when the manager or
  // the random source does not exist.
  if (m_iBunchCount <= 1 || !TVERIFY(pManager && pRandom)) return;

  // The copies make no copies of their own.
  const TINT32 iBunchCount = m_iBunchCount;
  // The copies are made from this same type, so a call of this method for one of them sees a count
  // of 1 and returns above. Without this each copy would spawn its own copies without end.
  m_iBunchCount = 1;
  for (TINT32 i = 1; i < iBunchCount; i++)
  {
    TQuaternion oRotation = TQuaternion::IDENTITY;
    // Each tilt is drawn between -range and range, so a range of 0 leaves the copies upright; the
    // turn about the third axis below always spans a full circle.
    const TFLOAT fTiltX = pRandom->m_oRandom.GetFloatMinMax(-m_fRange, m_fRange);
    oRotation.RotateAroundAxis(TVector4::VEC_NEGX.AsVector3(), fTiltX);
    const TFLOAT fTiltY = pRandom->m_oRandom.GetFloatMinMax(-m_fRange, m_fRange);
    oRotation.RotateAroundAxis(TVector4::VEC_NEGY.AsVector3(), fTiltY);
    const TFLOAT fTurn = pRandom->m_oRandom.GetFloatMinMax(-TMath::PI, TMath::PI);
    oRotation.RotateAroundAxis(TVector4::VEC_NEGZ.AsVector3(), fTurn);

    AAnimatableObject* pCopy = pManager->CreateAnimatableObject(this, a_pObject->GetUnit(), 0);
    // A copy that cannot be created is skipped. The loop has no return in it, so the count is put
    // back in any case.
    if (!pCopy) continue;
    // With no bone named, both sides use bone 0. AttachObjectToBone would turn empty names into
    // -1, which is what the unnamed side gets when only one bone is given.
    if (m_strChildBone.IsEmpty() && m_strParentBone.IsEmpty())
      pManager->AttachObject(pCopy, a_pObject, 0, 0, TVector4::VEC_ZERO, oRotation, 1.0f);
    else
      pManager->AttachObjectToBone(pCopy, a_pObject, m_strChildBone, m_strParentBone, TVector4::VEC_ZERO, oRotation, 1.0f);
  }
  // The count belongs to the type and not to the object, so it has to be restored for the next
  // object created from this type.
  m_iBunchCount = iBunchCount;
}
