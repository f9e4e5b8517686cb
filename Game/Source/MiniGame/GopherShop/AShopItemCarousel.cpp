/*
 * Keeps a shelf's items in order and shows them through three places, left, current and right,
 * sliding and cross-fading when the shelf is turned. Items are added first, then Arrange hands
 * their models to the renderer and picks the starting places. Turn moves the indices at once and
 * sets the models at their starting points; Update then glides them a little each frame until
 * FinishTurn puts them exactly in place. The indices are the source of truth, and FollowIndices
 * must run after they change to refresh the item pointers.
 */
#include "MiniGame/GopherShop/AShopItemCarousel.h"

#include "GUI/AGUI2ModelRenderer.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/GopherShop/AGopherShopItem.h"
#include "Vorlen/TUtil.h"

#include <initializer_list>

using namespace Vorlen;

namespace {

const TVector4 s_vCarouselLight(1.0f, 1.0f, 1.0f, 1.0f);
const TVector4 s_vCarouselAmbient(0.2f, 0.2f, 0.2f, 0.0f);

// Rises fast and then levels off: 0.5 gives 1 - 0.5^4 = 0.9375.
TFLOAT CarouselEase(TFLOAT a_fT)
{
  const TFLOAT fRest = 1.0f - a_fT;
  return 1.0f - fRest * fRest * fRest * fRest;
}

// Covers a fraction of the remaining distance, so repeated calls close in ever more slowly; Update
// therefore ends a turn by a threshold.
TFLOAT CarouselApproach(TFLOAT a_fFrom, TFLOAT a_fTo, TFLOAT a_fFraction)
{
  return a_fFrom + (a_fTo - a_fFrom) * a_fFraction;
}

void CarouselGrow(AGopherShopItem* a_pItem, TFLOAT a_fDeltaTime)
{
  a_pItem->m_fCarouselProgress += a_fDeltaTime;
  if (a_pItem->m_fCarouselProgress > 1.0f) a_pItem->m_fCarouselProgress = 1.0f;
}

}  // namespace

// On success the shelf takes over the item, which DeleteItems later deletes, so add each item only
// once. On failure it stays with the caller. The item gets no model in the renderer until Arrange
// runs.
TBOOL AShopItemCarousel::Add(AGopherShopItem* a_pItem)
{
  if (m_iCount >= MAX_ITEMS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AShopItemCarousel: a shelf holds at most %d items\n", MAX_ITEMS);
    return TFALSE;
  }
  m_apItems[m_iCount++] = a_pItem;
  m_iSelected = 0;
  return TTRUE;
}

// Closes the gap and keeps the order: A, B, C without B becomes A, C. The item is not deleted, and
// the place indices and renderer are left as they were, which is why Park calls Arrange
// afterwards.
TBOOL AShopItemCarousel::Remove(AGopherShopItem* a_pItem)
{
  for (TINT32 i = 0; i < m_iCount; i++)
  {
    if (m_apItems[i] != a_pItem) continue;
    for (TINT32 j = i + 1; j < m_iCount; j++) m_apItems[j - 1] = m_apItems[j];
    m_apItems[--m_iCount] = TNULL;
    return TTRUE;
  }
  return TFALSE;
}

// Takes an item off the shelf but keeps it in a second list, so that DeleteItems still frees it.
// The remaining items are arranged afresh, which returns the shelf to its starting position.
void AShopItemCarousel::Park(AGopherShopItem* a_pItem)
{
  if (!Remove(a_pItem)) return;
  if (m_iNumParked < MAX_ITEMS) m_apParked[m_iNumParked++] = a_pItem;
  if (m_iCount > 0) Arrange();
}

// Forgets the items without deleting them; DeleteItems is the call that frees them. FollowIndices
// comes last because it reads the indices reset here.
void AShopItemCarousel::Clear()
{
  for (AGopherShopItem*& rpItem : m_apItems) rpItem = TNULL;
  for (AGopherShopItem*& rpItem : m_apParked) rpItem = TNULL;
  m_iCount = m_iNumParked = 0;
  m_iCurrent = m_iLeft = m_iRight = -1;
  m_iSelected = 0;
  m_iMode = MODE_REST;
  FollowIndices();
}

void AShopItemCarousel::DeleteItems()
{
  // The renderer drops the models while the items that supply them still exist.
  if (m_pRenderer) m_pRenderer->RemoveAllModels();
  for (TINT32 i = 0; i < m_iCount; i++) delete m_apItems[i];
  for (TINT32 i = 0; i < m_iNumParked; i++) delete m_apParked[i];
  Clear();
}

AGopherShopItem* AShopItemCarousel::GetCurrent() const
{
  // Uses m_iSelected because m_iCurrent is still -1 when items have been added after Clear but not
  // yet arranged; the first item is returned then.
  return m_iCount > 0 ? ItemAt(m_iSelected) : TNULL;
}

// Searches only the items on the shelf, not the parked ones, and gives the first match or null.
AGopherShopItem* AShopItemCarousel::FindByModelName(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_iCount; i++)
    if (m_apItems[i]->GetName() == a_rName) return m_apItems[i];
  return TNULL;
}

AGopherShopItem* AShopItemCarousel::FindByRecord(const AGopherShopPurchase& a_rRecord) const
{
  for (TINT32 i = 0; i < m_iCount; i++)
    if (m_apItems[i]->GetKey() == a_rRecord.m_iKey) return m_apItems[i];
  return TNULL;
}

void AShopItemCarousel::SetTitle(TINT32 a_iTextId)
{
  m_iTitleId = a_iTextId;
  // A negative id means no title and leaves the text null.
  m_wszTitle = a_iTextId >= 0 ? ALocaleManager::FindString(a_iTextId) : TNULL;
}

void AShopItemCarousel::FollowIndices()
{
  m_pCurrent = ItemAt(m_iCurrent);
  m_pLeft = ItemAt(m_iLeft);
  m_pRight = ItemAt(m_iRight);
  // An empty current place leaves the selection as it was, so m_iSelected never becomes -1 here.
  if (m_iCurrent >= 0) m_iSelected = m_iCurrent;
}

// Item and renderer indices can differ, since Arrange skips items without a model: if item 0 has
// none, item 1 may be model 0. The lookup therefore goes by the model itself. A result of 0 or
// more also proves that m_pRenderer is set, which SetOpacity and Show rely on.
TINT32 AShopItemCarousel::ModelIndex(TINT32 a_iIndex) const
{
  AGopherShopItem* pItem = ItemAt(a_iIndex);
  return m_pRenderer && pItem && pItem->GetModel() ? m_pRenderer->FindModel(pItem->GetModel()) : -1;
}

void AShopItemCarousel::SetOpacity(TINT32 a_iIndex, TFLOAT a_fOpacity)
{
  const TINT32 iModel = ModelIndex(a_iIndex);
  if (iModel >= 0) m_pRenderer->SetModelOpacity(iModel, a_fOpacity);
}

void AShopItemCarousel::Show(TINT32 a_iIndex, TFLOAT a_fOpacity, TFLOAT a_fX)
{
  AGopherShopItem* pItem = ItemAt(a_iIndex);
  if (!pItem) return;
  if (const TINT32 iModel = ModelIndex(a_iIndex); iModel >= 0) m_pRenderer->SetModelEnabled(iModel, TTRUE);
  SetOpacity(a_iIndex, a_fOpacity);
  Place(pItem, a_fX);
}

void AShopItemCarousel::Place(AGopherShopItem* a_pItem, TFLOAT a_fX)
{
  if (!a_pItem) return;
  // Update reads this position back as the start of its next step.
  a_pItem->m_fCarouselX = a_fX;
  a_pItem->PlaceModel(TTRUE, TVector4(a_fX, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
}

void AShopItemCarousel::Arrange()
{
  if (m_pRenderer) m_pRenderer->RemoveAllModels();
  m_iMode = MODE_REST;
  m_iLeft = m_iRight = -1;
  m_iCurrent = m_iCount > 0 ? 0 : -1;
  if (m_iCount == 2) m_iRight = 1;
  // From three items on, the shelf starts at the second one, so that there is a neighbour on both
  // sides.
  if (m_iCount >= 3)
  {
    m_iLeft = 0;
    m_iCurrent = 1;
    m_iRight = 2;
  }
  for (TINT32 i = 0; i < m_iCount; i++)
  {
    if (!m_pRenderer || !m_apItems[i]->GetModel()) continue;
    m_pRenderer->AddModel(m_apItems[i]->GetModel(), &s_vCarouselLight, &s_vCarouselAmbient);
    // Every model starts disabled; Show enables just those in the three places. The models must be
    // added before that, or ModelIndex could not find them.
    m_pRenderer->SetModelEnabled(m_pRenderer->GetNumModels() - 1, TFALSE);
  }
  Show(m_iCurrent, 1.0f, 0.0f);
  Show(m_iLeft, 0.0f, -SLOT_X);
  Show(m_iRight, 0.0f, SLOT_X);
  FollowIndices();
}

// Moves the three places by one item, or returns false and changes nothing at the end of a short
// shelf. With five items, 3, 4, 0 becomes 4, 0, 1 on next.
TBOOL AShopItemCarousel::StepIndices(TBOOL a_bNext)
{
  if (m_iCount <= 1) return TFALSE;
  // Wrapping needs four items. With three at 0, 1, 2, a step to the next would bring item 0 in on
  // the right just as it drops off the left.
  const TBOOL bWraps = m_iCount >= 4;
  if (!bWraps && a_bNext && m_iCurrent >= m_iCount - 1) return TFALSE;
  if (!bWraps && !a_bNext && m_iCurrent <= 0) return TFALSE;
  if (a_bNext)
  {
    m_iLeft = m_iCurrent;
    m_iCurrent = m_iRight;
    m_iRight = (m_iRight + 1) % m_iCount;
    // On a shelf that does not wrap, the last item has no right neighbour, so the index that the
    // modulo brought round to 0 is emptied.
    if (m_iCount == 2 || (m_iCount == 3 && m_iCurrent == 2)) m_iRight = -1;
  }
  else
  {
    m_iRight = m_iCurrent;
    m_iCurrent = m_iLeft;
    m_iLeft = m_iLeft - 1 < 0 ? m_iCount - 1 : m_iLeft - 1;
    if (m_iCount == 2 || (m_iCount == 3 && m_iCurrent == 0)) m_iLeft = -1;
  }
  return TTRUE;
}

void AShopItemCarousel::Turn(TBOOL a_bNext)
{
  // This and the two old indices must be taken before StepIndices and the new mode overwrite what
  // they are read from.
  const TBOOL bReversing = (m_iMode == MODE_NEXT && !a_bNext) || (m_iMode == MODE_PREVIOUS && a_bNext);
  const TINT32 iOldCurrent = m_iCurrent;
  const TINT32 iFarSide = a_bNext ? m_iLeft : m_iRight;
  // The neighbours of a move under way are where they were; a reversed
  // move keeps every model where it stands.
  if (!StepIndices(a_bNext)) return;
  // A second turn in the same direction can catch this item still fading out. Update no longer
  // handles it after the step, so it is hidden here.
  if (!bReversing && m_iMode != MODE_REST) SetOpacity(iFarSide, 0.0f);
  m_iMode = a_bNext ? MODE_NEXT : MODE_PREVIOUS;
  FollowIndices();
  const TFLOAT fSide = a_bNext ? SLOT_X : -SLOT_X;
  if (bReversing)
  {
    if (m_pCurrent) m_pCurrent->m_fCarouselProgress = 0.0f;
    if (AGopherShopItem* pOld = ItemAt(iOldCurrent)) pOld->m_fCarouselProgress = 0.0f;
    return;
  }
  const TINT32 iEntering = a_bNext ? m_iRight : m_iLeft;
  // Everything starts one slot away from its goal: on next, the entering item goes from two slots
  // to one, the new current from one to 0, and the old current from 0 to minus one.
  Show(iEntering, 0.0f, 2.0f * fSide);
  Show(iOldCurrent, 1.0f, 0.0f);
  Show(m_iCurrent, 0.0f, fSide);
  for (AGopherShopItem* pItem : {ItemAt(iEntering), ItemAt(iOldCurrent), m_pCurrent})
    if (pItem) pItem->m_fCarouselProgress = 0.0f;
}

void AShopItemCarousel::FinishTurn()
{
  m_iMode = MODE_REST;
  Show(m_iCurrent, 1.0f, 0.0f);
  Show(m_iLeft, 0.0f, -SLOT_X);
  Show(m_iRight, 0.0f, SLOT_X);
}

void AShopItemCarousel::Update(TFLOAT a_fDeltaTime)
{
  if (m_iMode == MODE_REST || !m_pCurrent) return;
  // The current item's position decides when the turn ends, not its fade; FinishTurn then sets the
  // final opacities.
  if (TMath::Abs(m_pCurrent->m_fCarouselX) < 0.01f) return FinishTurn();
  // A time step of 0.02 covers a tenth of the remaining way.
  const TFLOAT fFraction = a_fDeltaTime * 5.0f;
  Place(m_pCurrent, CarouselApproach(m_pCurrent->m_fCarouselX, 0.0f, fFraction));
  CarouselGrow(m_pCurrent, a_fDeltaTime);
  SetOpacity(m_iCurrent, m_pCurrent->m_fCarouselProgress);
  if (m_pLeft) Place(m_pLeft, CarouselApproach(m_pLeft->m_fCarouselX, -SLOT_X, fFraction));
  if (m_pRight) Place(m_pRight, CarouselApproach(m_pRight->m_fCarouselX, SLOT_X, fFraction));
  // After the step to the next item, the old current one is on the left; after a step back, it is
  // on the right.
  const TINT32 iLeaving = m_iMode == MODE_NEXT ? m_iLeft : m_iRight;
  if (AGopherShopItem* pLeaving = ItemAt(iLeaving))
  {
    CarouselGrow(pLeaving, a_fDeltaTime);
    // The old item fades faster than the new one appears: at progress 0.5 the new one has opacity
    // 0.5 and the old one 0.0625.
    SetOpacity(iLeaving, 1.0f - CarouselEase(pLeaving->m_fCarouselProgress));
  }
}
