/*
 * Turns a price-list record into a shop item that owns its animatable model. CreateFromRecord
 * copies the values, settles which name the model is looked up by, and only then creates the
 * model; the carousel later positions it through PlaceModel. The same item answers whether its
 * quest condition is met and copies its state out as a purchase.
 */
#include "MiniGame/GopherShop/AGopherShopItem.h"

#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMatrix44.h"
#include "Quests/AQuestManager.h"
#include "Render/TModel.h"

using namespace Vorlen;

AGopherShopItem::~AGopherShopItem()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // The manager created the model and so destroys it; once the manager itself is gone, the pointer
  // is merely dropped.
  if (m_pModel && pObjects) pObjects->DestroyAnimatableObject(m_pModel);
  m_pModel = TNULL;
}

AGopherShopItem* AGopherShopItem::CreateFromRecord(AGopherCostRecord& a_rRecord)
{
  if (a_rRecord.m_iKey == -1) a_rRecord.m_iKey = DEFAULT_KEY;
  AGopherShopItem* pItem = new AGopherShopItem();
  pItem->SetKey(TPString8(a_rRecord.m_pszName.Get() ? a_rRecord.m_pszName.Get() : ""), a_rRecord.m_iKey);
  pItem->m_iCost = a_rRecord.m_iCost;
  pItem->m_iStockLimit = a_rRecord.m_iStockLimit;
  pItem->m_fScale = a_rRecord.m_fScale;
  pItem->m_iKind = a_rRecord.m_iKind;
  // The record holds degrees, the item radians: 90 becomes about 1.5708.
  pItem->m_vRotation = TVector4(a_rRecord.m_afRotation[0] * DEGREES_TO_RADIANS, a_rRecord.m_afRotation[1] * DEGREES_TO_RADIANS,
                                a_rRecord.m_afRotation[2] * DEGREES_TO_RADIANS, 1.0f);
  if (const char* szAdd = a_rRecord.m_pszAddModel.Get())
  {
    // For this kind the added model's name replaces the item's name, and m_strAddModel stays
    // empty. CreateModel looks the type up by m_strName, so this has to happen before it runs.
    if (a_rRecord.m_iKind == AGopherCostRecord::KIND_HELD)
      pItem->m_strName = TPString8(szAdd);
    else
      pItem->m_strAddModel = TPString8(szAdd);
  }
  if (const char* szSub = a_rRecord.m_pszSubModel.Get()) pItem->m_strSubModel = TPString8(szSub);
  if (const char* szQuest = a_rRecord.m_pszUnlockQuest.Get()) pItem->m_strUnlockQuest = TPString8(szQuest);
  if (const char* szArea = a_rRecord.m_pszReplacedArea.Get()) pItem->m_strReplacedArea = TPString8(szArea);
  pItem->SetRequirements(a_rRecord.m_pszRequirements.Get());
  pItem->CreateModel();
  return pItem;
}

void AGopherShopItem::SetKey(const TPString8& a_rName, TINT32 a_iKey)
{
  m_iKey = a_iKey;
  m_wszNameText = ALocaleManager::FindString(a_iKey);
  m_strName = a_rName;
}

void AGopherShopItem::SetRequirements(const char* a_szText)
{
  // Reset first, so that a null or empty text leaves no requirements from an earlier call.
  m_iNumRequirements = 0;
  if (!a_szText || !a_szText[0]) return;
  // A longer text stops at the buffer: 127 characters and 11 names.
  char szText[REQUIREMENTS_TEXT_SIZE];
  std::strncpy(szText, a_szText, sizeof(szText) - 1);
  szText[sizeof(szText) - 1] = '\0';
  const size_t uiLength = std::strlen(szText);
  size_t uiStart = 0;
  for (size_t i = 0; i < uiLength && m_iNumRequirements < MAX_REQUIREMENTS; i++)
  {
    // For "a,b" the comma at 1 ends "a" and the next name starts at 2; the last character then
    // ends "b". Spaces are kept, and "a,,b" yields an empty name in the middle.
    const TBOOL bLast = i + 1 == uiLength;
    if (szText[i] != ',' && !bLast) continue;
    // The last character ends the last name, a comma there included.
    const size_t uiEnd = bLast ? uiLength : i;
    char szName[REQUIREMENTS_TEXT_SIZE];
    std::memcpy(szName, szText + uiStart, uiEnd - uiStart);
    szName[uiEnd - uiStart] = '\0';
    m_astrRequirements[m_iNumRequirements++] = TPString8(szName);
    uiStart = i + 1;
  }
}

TBOOL AGopherShopItem::IsUnlocked() const
{
  // No quest means unlocked, while a missing quest manager or an unknown quest means locked. A
  // quest not completed still unlocks the item when its tier lies below the current one; an equal
  // tier does not.
  if (m_strUnlockQuest.IsEmpty()) return TTRUE;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return TFALSE;
  if (pQuests->IsQuestComplete(m_strUnlockQuest, 1)) return TTRUE;
  TINT32 iAct = 0;
  TINT32 iTier = 0;
  if (!pQuests->FindQuestTier(m_strUnlockQuest.GetCString(), &iAct, &iTier)) return TFALSE;
  return pQuests->GetAbsQuestTier(iAct, iTier) < pQuests->GetCurAbsQuestTier();
}

void AGopherShopItem::MakePurchase(AGopherShopPurchase& a_rOut) const
{
  a_rOut.m_iKey = m_iKey;
  a_rOut.m_iNumBought = m_iBought;
  a_rOut.m_iKind = m_iKind;
  a_rOut.m_iStockLimit = m_iStockLimit;
  a_rOut.m_strName = m_strName;
  a_rOut.m_strAddModel = m_strAddModel;
  a_rOut.m_strSubModel = m_strSubModel;
  a_rOut.m_strUnlockQuest = m_strUnlockQuest;
  a_rOut.m_strReplacedArea = m_strReplacedArea;
}

void AGopherShopItem::CreateModel()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // The type is null whenever the manager is, so the next line may use the manager after testing
  // only the type.
  AAnimatableObjectType* pType = pObjects && !m_strName.IsEmpty() ? pObjects->FindAnimatableObjectType(m_strName) : TNULL;
  m_pModel = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  if (!m_pModel) return;
  // Models start hidden, and no method of the item shows them again; whoever displays the item has
  // to.
  m_pModel->SetVisible(TFALSE, TTRUE);
  m_pModel->SetModelInstanceFlag1(TTRUE);
  if (AModelInstance* pInstance = m_pModel->GetModelInstance().Get())
  {
    pInstance->ClearFlag0x04();
    pInstance->DisableSkinHDLighting();
  }
}

void AGopherShopItem::PlaceModel(TBOOL a_bSetPosition, const TVector4& a_rPosition, const TVector4& a_rRotation, TFLOAT a_fScale)
{
  AModelInstance* pInstance = m_pModel ? m_pModel->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // A quarter turn about X comes first, then the caller's rotation, then the item's own; rotations
  // do not commute, so reordering these calls changes the pose.
  oMatrix.RotateX(1.5707964f);
  oMatrix.Rotate(a_rRotation.x, a_rRotation.y, a_rRotation.z);
  oMatrix.Rotate(m_vRotation.x, m_vRotation.y, m_vRotation.z);
  oMatrix.Scale(m_fScale * a_fScale);
  TVector4 vTranslation = a_bSetPosition ? TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f) : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  vTranslation.y += GetLift();
  oMatrix.SetTranslation(vTranslation);
  const TModel* pLoaded = pInstance->GetLoadedModel();
  // Moves the model so that the centre of its first LOD's bounding sphere, not its origin, lands
  // on the wanted point. The matrix must already hold rotation, scale and translation, because the
  // negated centre is transformed by all three. Without a loaded LOD the origin stays on the
  // point.
  if (pLoaded && pLoaded->GetNumLODs() > 0)
  {
    const TVector3& rCentre = pLoaded->GetLOD(0).m_BoundingSphere.GetOrigin();
    TMatrix44::TransformVector(vTranslation, oMatrix, TVector4(-rCentre.x, -rCentre.y, -rCentre.z, 1.0f));
    oMatrix.SetTranslation(vTranslation);
  }
  pInstance->SetTransform(oMatrix);
}
