/*
 * Draws the cooking or cocktail screen: a carousel of ingredient models, the mix slots, and the
 * finished dish with its texts and effects. Create builds the element tree, AddIngredient fills
 * the list, and OnLoaded must follow to hand entries to the carousel's places. Input only requests
 * a move through m_iCarouselState; Update starts and animates it. m_aiIndices, m_apPlaces and
 * m_avPositions describe the same four places, so RefreshSlots has to follow a change of the
 * indices. Destroy takes the tree apart again.
 */
#include "MiniGame/Cooking/ACookingBoard.h"

#include <cmath>
#include <cstdio>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "MiniGame/Cooking/ACookingIngredient.h"
#include "MiniGame/Cooking/ACookingMiniGame.h"
#include "Render/TCameraObject.h"
#include "Render/TModel.h"
#include "Services/ASoundService.h"
#include "Units/Core/AObjectTraits.h"
#include "Vorlen/TString16.h"

using namespace Vorlen;

namespace {

const TVector4 s_vBoardWhite(1.0f, 1.0f, 1.0f, 1.0f);
const TVector4 s_vBoardAmbient(0.2f, 0.2f, 0.2f, 0.0f);
const TVector4 s_vBoardLight(-0.5831f, -0.2409f, -0.8418f, 0.0f);
// Half of pi. Multiplied by a time in seconds, it gives a spin of one full turn in four seconds.
constexpr TFLOAT kBoardQuarterTurn = 1.5707964f;

TVector4 BoardSlot(TFLOAT a_fX)
{
  return TVector4(a_fX, 0.0f, 0.0f, 1.0f);
}

// Formats in narrow characters and widens them one by one, so the format has to be plain ASCII.
// The output must hold TEXT_SIZE characters; longer text is cut and still terminated. "x%i" with 3
// gives "x3".
void BoardFormat(TWCHAR* a_wszOut, const char* a_szFormat, TINT32 a_iValue)
{
  char szText[ACookingBoard::TEXT_SIZE];
  std::snprintf(szText, sizeof(szText), a_szFormat, int(a_iValue));
  TINT32 i = 0;
  for (; szText[i] && i < ACookingBoard::TEXT_SIZE - 1; i++) a_wszOut[i] = TWCHAR(szText[i]);
  a_wszOut[i] = 0;
}

// A null text gives an empty string, and a long one is cut to TEXT_SIZE - 1 characters plus the
// terminator.
void BoardCopy(TWCHAR* a_wszOut, const TWCHAR* a_wszText)
{
  TINT32 i = 0;
  for (; a_wszText && a_wszText[i] && i < ACookingBoard::TEXT_SIZE - 1; i++) a_wszOut[i] = a_wszText[i];
  a_wszOut[i] = 0;
}

// The view's index for the ingredient's model, or -1 without an ingredient or model. It can differ
// from the ingredient's own index, because OnLoaded adds no entry for ingredients without a model:
// if entry 1 has none, entry 2 is the view's second model.
TINT32 BoardModelIndex(const AGUI2ModelRenderer& a_rView, const ACookingIngredient* a_pIngredient)
{
  return a_pIngredient && a_pIngredient->GetModel() ? a_rView.FindModel(a_pIngredient->GetModel()) : -1;
}

// A section the data lacks leaves the rectangle blank (a data matter).
void BoardSetSection(T2GUIRectangle& a_rRectangle, T2GUITextureSection* a_pSection)
{
  if (a_pSection) a_rRectangle.SetTextureSectionAndSize(a_pSection);
}

TFLOAT BoardClamp01(TFLOAT a_fValue)
{
  return a_fValue < 0.0f ? 0.0f : (a_fValue > 1.0f ? 1.0f : a_fValue);
}

}  // namespace

ACookingBoard::ACookingBoard()
{
  for (TVector4& rPosition : m_avPositions) rPosition = BoardSlot(0.0f);
}

ACookingBoard::~ACookingBoard()
{
  Destroy();
}

// Life

void ACookingBoard::Create(T2GUIElement* a_pParent)
{
  m_pFont = T2GUIFontManager::FindFont("rekord26");
  m_pParent = a_pParent;
  if (a_pParent) a_pParent->GetDimensions(m_fScreenWidth, m_fScreenHeight);
  // The factors are 1/800 and 1/600, so a screen 1600 wide and 1200 high doubles the pans and the
  // money icon in both directions. They must be set before BuildLayout, which uses them.
  m_fScaleX = m_fScreenWidth * 0.00125f;
  m_fScaleY = m_fScreenHeight * 0.0016666667f;
  BuildLayout();
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
  // Done after BuildLayout, which is where the text boxes are created.
  for (AGUI2TextBox& rBox : m_aoTextBoxes)
  {
    rBox.SetShadow(TTRUE, 0xA0000000);
    rBox.SetShadowAlpha(0.6f);
    rBox.SetShadowOffset(5.0f, 5.0f);
  }
}

// m_pParent also marks a board that has been created. It is cleared at the end, so the
// destructor's call after an earlier Destroy returns at once. Models leave their views before the
// views leave the tree.
void ACookingBoard::Destroy()
{
  if (!m_pParent) return;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  for (AGUI2ModelRenderer& rView : m_aoViews)
  {
    rView.RemoveAllModels();
    rView.RemoveSelf();
  }
  for (AGUI2TextBox& rBox : m_aoTextBoxes) rBox.RemoveSelf();
  for (T2GUIRectangle& rRectangle : m_aoRectangles) rRectangle.RemoveSelf();
  for (T2GUIElement& rElement : m_aoElements) rElement.RemoveSelf();
  if (m_pFont) T2GUIFontManager::ReleaseFont(m_pFont);
  m_pFont = TNULL;
  m_pParent = TNULL;
}

void ACookingBoard::SetUpView(AGUI2ModelRenderer& a_rView, TFLOAT a_fWidth, TFLOAT a_fHeight, TFLOAT a_fFOV, const TVector4& a_rCamera)
{
  a_rView.CreateViewport(a_fWidth, a_fHeight, TFALSE, TFALSE);
  a_rView.SetDimensions(a_fWidth, a_fHeight);
  a_rView.SetLightDirection(s_vBoardLight);
  TMatrix44 oCamera = TMatrix44::IDENTITY;
  oCamera.SetTranslation(a_rCamera);
  a_rView.SetCameraMatrix(oCamera);
  if (TCameraObject* pCamera = a_rView.GetCameraObject()) pCamera->SetFOV(a_fFOV);
}

// View 0 belongs to the carousel, so slot i uses view 1 + i. The size comes from the first pan,
// which must have been sized before. A pan of 100 by 40 gives a view of 100 by 80, shifted
// vertically by -20, or by -40 for cocktails. It stays hidden until AddToMix fills it.
void ACookingBoard::CreateMixSlot(TINT32 a_iSlot, TFLOAT a_fOffsetX)
{
  T2GUIRectangle& rPan = m_aoRectangles[RECT_PAN];
  const TFLOAT fPanW = rPan.GetWidth();
  const TFLOAT fPanH = rPan.GetHeight();
  AGUI2ModelRenderer& rView = m_aoViews[1 + a_iSlot];
  SetUpView(rView, fPanW, 2.0f * fPanH, 0.5235988f, TVector4(0.0f, 0.0f, -1.5f, 1.0f));
  rView.SetAttachment(T2GUIATTACHMENT(a_iSlot), T2GUIATTACHMENT(a_iSlot));
  rView.SetTranslation(a_fOffsetX * fPanW, 2.0f * fPanH * (ACookingMiniGame::IsCocktailMode() ? -0.5f : -0.25f));
  rView.Hide();
  m_aoRectangles[RECT_APPLIANCE].AddChildTail(rView);
}

// The order matters: the appliance takes its size from the planks. The viewports are updated last,
// when the views have their final sizes and parents.
void ACookingBoard::BuildLayout()
{
  BuildPlanks();
  BuildAppliance();
  BuildResultTexts();
  const TFLOAT fM = m_pFont ? m_pFont->GetTextWidth(u"M", 1.0f) : 0.0f;
  m_aoElements[1].SetTranslation(-2.0f * fM, 0.0f);
  for (AGUI2ModelRenderer& rView : m_aoViews) rView.UpdateViewport();
}

// The frame, the name row, the planks, the carousel's view and its arrows.
void ACookingBoard::BuildPlanks()
{
  const TFLOAT fW = m_fScreenWidth;
  const TFLOAT fH = m_fScreenHeight;
  const TFLOAT fT = 0.5f * fW;
  T2GUIElement& rFrame = m_aoElements[1];
  rFrame.SetDimensions(fW / 2.0f, fH);
  rFrame.SetAttachment(T2GUIATTACHMENT(2), T2GUIATTACHMENT(2));
  if (m_pParent) m_pParent->AddChildTail(rFrame);
  T2GUIRectangle& rThin = m_aoRectangles[RECT_THIN_PLANK];
  rThin.SetTextureSection(T2GUITextureSectionManager::GetTextureSection("Score_Wood_Thin"));
  // The planks hang from their parents' top-left corners: centred (the
  // elements' default), the thin plank would stand in the middle of the
  // screen and the cooker below it would run a third off its foot.
  rThin.SetDimensions(0.8f * fT, 0.12f * fT);
  rThin.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  rThin.SetTranslation(0.0f, 0.06f * fT);
  rFrame.AddChildTail(rThin);
  T2GUIElement& rRow = m_aoElements[2];
  // The width starts at zero; ShowIngredientText sets it to the width of name, gap and count, so
  // the row is placed as one piece.
  rRow.SetDimensions(0.0f, 0.12f * fT);
  rRow.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  m_aoTextBoxes[0].Create(m_pFont, 0.8f * fT);
  m_aoTextBoxes[0].SetAttachment(T2GUIATTACHMENT(3), T2GUIATTACHMENT(3));
  rRow.AddChildTail(m_aoTextBoxes[0]);
  m_aoTextBoxes[1].Create(m_pFont, 0.2f * fT);
  m_aoTextBoxes[1].SetAttachment(T2GUIATTACHMENT(5), T2GUIATTACHMENT(3));
  m_aoTextBoxes[1].SetColour(0xFFFFC800);
  m_aoTextBoxes[1].SetTranslation(m_pFont ? m_pFont->GetTextWidth(u"-", 1.0f) : 0.0f, 0.0f);
  m_aoTextBoxes[0].AddChildTail(m_aoTextBoxes[1]);
  T2GUIRectangle& rPlank = m_aoRectangles[RECT_PLANK];
  rPlank.SetTextureSection(T2GUITextureSectionManager::GetTextureSection("Score_Wood"));
  rPlank.SetDimensions(0.8f * rThin.GetWidth(), rThin.GetHeight());
  rPlank.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  rPlank.SetTranslation(0.0f, 0.25f * rThin.GetHeight());
  rThin.AddChildTail(rPlank);
  // The name row draws after the plank that overlaps it.
  rThin.AddChildTail(rRow);
  SetUpView(m_aoViews[0], 1.3f * rPlank.GetWidth(), 1.8f * rPlank.GetHeight(), 1.0471976f, TVector4(0.0f, 0.0f, -1.5f, 1.0f));
  m_aoViews[0].SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  rPlank.AddChildTail(m_aoViews[0]);
  const char* const aszArrows[2] = {"left_arrow", "left_arrow2"};
  for (TINT32 i = 0; i < 2; i++)
  {
    // The right arrow is reached as the id after the left one, here and in UpdateArrows, so the
    // two ids must stay adjacent.
    T2GUIRectangle& rArrow = m_aoRectangles[RECT_LEFT_ARROW + i];
    BoardSetSection(rArrow, T2GUITextureSectionManager::GetTextureSection(aszArrows[i]));
    rArrow.SetHeight(0.8f * rThin.GetHeight());
    rArrow.SetAttachment(T2GUIATTACHMENT(i == 0 ? 3 : 5), T2GUIATTACHMENT(i == 0 ? 5 : 3));
    rPlank.AddChildTail(rArrow);
  }
}

// The cooker or the blender, its pans, the mix slots, the result view and
// the smoke.
void ACookingBoard::BuildAppliance()
{
  const TBOOL bCocktail = ACookingMiniGame::IsCocktailMode();
  const T2GUIRectangle& rThin = m_aoRectangles[RECT_THIN_PLANK];
  T2GUIRectangle& rPlank = m_aoRectangles[RECT_PLANK];
  m_apAppliance[0] = T2GUITextureSectionManager::GetTextureSection(bCocktail ? "Blender" : "Cooker");
  // The blender has no open picture; SetApplianceOpen returns early in cocktail mode and so does
  // not use this null.
  m_apAppliance[1] = bCocktail ? TNULL : T2GUITextureSectionManager::GetTextureSection("Cooker_Open");
  T2GUIRectangle& rAppliance = m_aoRectangles[RECT_APPLIANCE];
  rAppliance.SetTextureSection(m_apAppliance[0]);
  rAppliance.SetDimensions(rThin.GetWidth(), m_fScreenHeight / 2.0f);
  rAppliance.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(1));
  rAppliance.SetTranslation(0.0f, rPlank.GetHeight());
  rPlank.AddChildTail(rAppliance);
  if (bCocktail)
    for (TINT32 i : {RECT_BLENDER_TOP, RECT_LID})
    {
      m_aoRectangles[i].SetTextureSection(T2GUITextureSectionManager::GetTextureSection(i == RECT_LID ? "Bledner_Lid" : "Blender_Top"));
      m_aoRectangles[i].SetDimensions(rAppliance.GetWidth(), rAppliance.GetHeight());
      m_aoRectangles[i].SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
      if (i == RECT_LID) m_aoRectangles[i].Hide();
      rAppliance.AddChildTail(m_aoRectangles[i]);
    }
  T2GUITextureSection* pPan = T2GUITextureSectionManager::GetTextureSection("Cooking_pan");
  for (TINT32 i = 0; i < NUM_MIX_SLOTS; i++)
  {
    T2GUIRectangle& rPanRect = m_aoRectangles[RECT_PAN + i];
    BoardSetSection(rPanRect, pPan);
    // Pans are sized in cocktail mode too, although they are not added to the tree there:
    // CreateMixSlot measures the first one. For a width of 100 the three are shifted by 0, -10 and
    // -20.
    rPanRect.SetDimensions(rPanRect.GetWidth() * m_fScaleX, rPanRect.GetHeight() * m_fScaleY);
    rPanRect.SetAttachment(T2GUIATTACHMENT(i), T2GUIATTACHMENT(i));
    rPanRect.SetTranslation(-0.1f * TFLOAT(i) * rPanRect.GetWidth(), 0.5f * rPanRect.GetHeight());
    if (!bCocktail) rAppliance.AddChildTail(rPanRect);
  }
  // Fractions of the pan's width: at 100 the slots' views are shifted by 6, -2 and -11.
  static constexpr TFLOAT s_afSlotOffsets[NUM_MIX_SLOTS] = {0.06f, -0.02f, -0.11f};
  for (TINT32 i = 0; i < NUM_MIX_SLOTS; i++) CreateMixSlot(i, s_afSlotOffsets[i]);
  AGUI2ModelRenderer& rResult = m_aoViews[RESULT_VIEW];
  SetUpView(rResult, rThin.GetWidth(), m_fScreenHeight / 2.0f, 0.5235988f,
            bCocktail ? TVector4(0.0f, -0.25f, -2.0f, 1.0f) : TVector4(0.0f, -0.2f, -3.0f, 1.0f));
  if (TCameraObject* pCamera = rResult.GetCameraObject())
  {
    // The camera stands 2 or 3 units back, so the dish near the origin lies well inside the range
    // from 0.01 to 10.
    pCamera->SetNear(0.01f);
    pCamera->SetFar(10.0f);
  }
  rResult.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  rResult.Hide();
  rAppliance.AddChildTail(rResult);
  for (TINT32 i = 0; i < 3; i++)
  {
    T2GUIRectangle& rSmoke = m_aoRectangles[RECT_SMOKE + i];
    BoardSetSection(rSmoke, T2GUITextureSectionManager::GetTextureSection("Smoke"));
    rSmoke.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
    rSmoke.SetTranslation(0.0f, -3.0f * m_aoRectangles[RECT_PAN].GetHeight());
    rSmoke.Hide();
    if (!bCocktail) rAppliance.AddChildTail(rSmoke);
  }
}

// The headline, the dish's name, the money icon and the value.
void ACookingBoard::BuildResultTexts()
{
  const TFLOAT fT = 0.5f * m_fScreenWidth;
  AGUI2TextBox& rHeadline = m_aoTextBoxes[2];
  rHeadline.Create(m_pFont, fT);
  rHeadline.SetAttachment(T2GUIATTACHMENT(3), T2GUIATTACHMENT(3));
  rHeadline.SetColour(0xFFFFC800);
  rHeadline.SetText(ALocaleManager::FindStringOrEmpty(326));
  rHeadline.SetTranslation(0.0f, 0.1f * m_fScreenHeight);
  rHeadline.Hide();
  if (m_pParent) m_pParent->AddChildTail(rHeadline);
  m_aoTextBoxes[3].Create(m_pFont, fT);
  m_aoTextBoxes[3].SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(1));
  m_aoTextBoxes[3].SetText(m_awcDishName);
  rHeadline.AddChildTail(m_aoTextBoxes[3]);
  T2GUIRectangle& rMoney = m_aoRectangles[RECT_MONEY];
  BoardSetSection(rMoney, T2GUITextureSectionManager::GetTextureSection("PastRel_Buck"));
  rMoney.SetDimensions(rMoney.GetWidth() * m_fScaleX, rMoney.GetHeight() * m_fScaleY);
  rMoney.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(0));
  m_aoTextBoxes[3].AddChildTail(rMoney);
  m_aoTextBoxes[4].Create(m_pFont, fT);
  m_aoTextBoxes[4].SetAttachment(T2GUIATTACHMENT(5), T2GUIATTACHMENT(3));
  m_aoTextBoxes[4].SetColour(0xFFFFC800);
  m_aoTextBoxes[4].SetText(m_awcValue);
  rMoney.AddChildTail(m_aoTextBoxes[4]);
}

// Models

void ACookingBoard::SetOpacity(TINT32 a_iIndex, TFLOAT a_fOpacity)
{
  if (a_iIndex < 0 || a_iIndex >= m_iNumIngredients) return;
  const TINT32 iModel = BoardModelIndex(m_aoViews[0], m_apIngredients[a_iIndex]);
  if (iModel >= 0) m_aoViews[0].SetModelOpacity(iModel, a_fOpacity);
}

// Reads the model instance directly instead of asking the view, and gives 0 for an empty place or
// a model that is absent. UpdateMove uses it as the starting point of its fades.
TFLOAT ACookingBoard::GetOpacity(TINT32 a_iIndex) const
{
  const ACookingIngredient* pIngredient = a_iIndex >= 0 && a_iIndex < m_iNumIngredients ? m_apIngredients[a_iIndex] : TNULL;
  AModelInstance* pInstance = pIngredient && pIngredient->GetModel() ? pIngredient->GetModel()->GetModelInstance().Get() : TNULL;
  return pInstance ? pInstance->GetOpacity() : 0.0f;
}

void ACookingBoard::SetEnabled(TINT32 a_iIndex, TBOOL a_bEnabled)
{
  if (a_iIndex < 0 || a_iIndex >= m_iNumIngredients) return;
  const TINT32 iModel = BoardModelIndex(m_aoViews[0], m_apIngredients[a_iIndex]);
  if (iModel >= 0) m_aoViews[0].SetModelEnabled(iModel, a_bEnabled);
}

// Rebuilds the whole transform from identity on each call, so nothing accumulates between frames.
// A null ingredient or a model without an instance is ignored, which lets callers pass empty
// places.
void ACookingBoard::PlaceModel(ACookingIngredient* a_pIngredient, TBOOL a_bSetPosition, const TVector4& a_rPosition, const TVector4& a_rRotation,
                               TFLOAT a_fScale)
{
  AModelInstance* pInstance = a_pIngredient && a_pIngredient->GetModel() ? a_pIngredient->GetModel()->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  const AObjectTraits* pTraits = a_pIngredient->GetTraits();
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateX(kBoardQuarterTurn);
  oMatrix.Rotate(a_rRotation.x, a_rRotation.y, a_rRotation.z);
  if (pTraits) oMatrix.Rotate(pTraits->GetHoldRotate().x, pTraits->GetHoldRotate().y, pTraits->GetHoldRotate().z);
  // The three scales multiply: an ingredient scale of 0.5, an item scale of 2 and a factor of 0.8
  // give 0.8. Without traits the item scale is 1.
  oMatrix.Scale(a_pIngredient->GetScale() * (pTraits ? pTraits->GetItemScale() : 1.0f) * a_fScale);
  if (a_bSetPosition) oMatrix.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  const TModel* pLoaded = pInstance->GetLoadedModel();
  if (a_pIngredient->IsCentred() && pLoaded && pLoaded->GetNumLODs() > 0)
  {
    const TVector3& rCentre = pLoaded->GetLOD(0).m_BoundingSphere.GetOrigin();
    TVector4 vTranslation;
    // Sends the negated centre of the bounding sphere through the matrix and uses the result as
    // translation, so that the centre, not the model's origin, lands on the position. Leaving
    // rotation aside, scale 2, position x = 1 and centre y = 0.5 give (1, -1, 0), which puts the
    // centre at (1, 0, 0). It has to come after rotation, scale and position are set.
    TMatrix44::TransformVector(vTranslation, oMatrix, TVector4(-rCentre.x, -rCentre.y, -rCentre.z, 1.0f));
    oMatrix.SetTranslation(vTranslation);
  }
  pInstance->SetTransform(oMatrix);
}

void ACookingBoard::PlaceAt(TINT32 a_iPlace)
{
  PlaceModel(m_apPlaces[a_iPlace], TTRUE, m_avPositions[a_iPlace], TVector4(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
}

// The carousel

TBOOL ACookingBoard::AddIngredient(ACookingIngredient* a_pIngredient)
{
  if (m_iNumIngredients >= MAX_INGREDIENTS) return TFALSE;
  m_apIngredients[m_iNumIngredients++] = a_pIngredient;
  return TTRUE;
}

ACookingIngredient* ACookingBoard::GetSelectedIngredient() const
{
  const TINT32 iSelected = m_aiIndices[PLACE_SELECTED];
  return iSelected >= 0 && iSelected < m_iNumIngredients ? m_apIngredients[iSelected] : TNULL;
}

// Derives the ingredient pointers from the indices; an empty or invalid index gives null, which
// PlaceModel skips.
void ACookingBoard::RefreshSlots()
{
  for (TINT32 i = 0; i < 4; i++) m_apPlaces[i] = m_aiIndices[i] >= 0 && m_aiIndices[i] < m_iNumIngredients ? m_apIngredients[m_aiIndices[i]] : TNULL;
}

void ACookingBoard::ShowSelectedText()
{
  if (ACookingIngredient* pSelected = GetSelectedIngredient()) ShowIngredientText(pSelected->GetDisplayName(), pSelected->GetHeldCount());
}

// Sets up the resting carousel. A single entry is selected with empty sides, two fill left and
// selected, and from three on entries 0, 1 and 2 fill left, selected and right, so the second one
// is selected first.
void ACookingBoard::OnLoaded()
{
  for (TINT32& rIndex : m_aiIndices) rIndex = -1;
  if (m_iNumIngredients == 1) m_aiIndices[PLACE_SELECTED] = 0;
  if (m_iNumIngredients == 2) m_aiIndices[PLACE_LEFT] = 0, m_aiIndices[PLACE_SELECTED] = 1;
  if (m_iNumIngredients >= 3) m_aiIndices[PLACE_LEFT] = 0, m_aiIndices[PLACE_SELECTED] = 1, m_aiIndices[PLACE_RIGHT] = 2;
  for (TINT32 i = 0; i < m_iNumIngredients; i++)
    if (m_apIngredients[i] && m_apIngredients[i]->GetModel()) m_aoViews[0].AddModel(m_apIngredients[i]->GetModel(), &s_vBoardWhite, &s_vBoardAmbient);
  // Later entries are in the view but disabled until StartMove brings them in.
  for (TINT32 i = 0; i < m_iNumIngredients; i++) SetEnabled(i, i == m_aiIndices[PLACE_SELECTED] || i == m_aiIndices[PLACE_LEFT] || i == m_aiIndices[PLACE_RIGHT]);
  RefreshSlots();
  m_avPositions[PLACE_LEFT] = BoardSlot(-1.0f);
  m_avPositions[PLACE_RIGHT] = BoardSlot(1.0f);
  m_avPositions[PLACE_SELECTED] = BoardSlot(0.0f);
  for (TINT32 iPlace : {PLACE_LEFT, PLACE_RIGHT, PLACE_SELECTED})
  {
    PlaceAt(iPlace);
    // The neighbours rest fully transparent beside the opaque selected model; UpdateMove fades
    // them as they travel.
    SetOpacity(m_aiIndices[iPlace], iPlace == PLACE_SELECTED ? 1.0f : 0.0f);
  }
  ShowSelectedText();
}

// Turns a running move round without a jump: indices and positions are rotated together, so a
// model keeps the x it has reached and UpdateMove then draws it to its new target. If a right move
// made the places left 1, selected 2, right 3, leaving 0, the reversal to the left gives left 0,
// selected 1, right 2, leaving 3.
void ACookingBoard::ReverseMove(TBOOL a_bToRight)
{
  TINT32* piIndex = m_aiIndices;
  TVector4* pvPosition = m_avPositions;
  if (a_bToRight)
  {
    // Undo a move left: selected <- right, right <- leaving, leaving <- left, left <- selected.
    const TINT32 iSelected = piIndex[PLACE_SELECTED];
    const TVector4 vSelected = pvPosition[PLACE_SELECTED];
    piIndex[PLACE_SELECTED] = piIndex[PLACE_RIGHT], pvPosition[PLACE_SELECTED] = pvPosition[PLACE_RIGHT];
    piIndex[PLACE_RIGHT] = piIndex[PLACE_LEAVING], pvPosition[PLACE_RIGHT] = pvPosition[PLACE_LEAVING];
    piIndex[PLACE_LEAVING] = piIndex[PLACE_LEFT], pvPosition[PLACE_LEAVING] = pvPosition[PLACE_LEFT];
    piIndex[PLACE_LEFT] = iSelected, pvPosition[PLACE_LEFT] = vSelected;
  }
  else
  {
    const TINT32 iSelected = piIndex[PLACE_SELECTED];
    const TVector4 vSelected = pvPosition[PLACE_SELECTED];
    piIndex[PLACE_SELECTED] = piIndex[PLACE_LEFT], pvPosition[PLACE_SELECTED] = pvPosition[PLACE_LEFT];
    piIndex[PLACE_LEFT] = piIndex[PLACE_LEAVING], pvPosition[PLACE_LEFT] = pvPosition[PLACE_LEAVING];
    piIndex[PLACE_LEAVING] = piIndex[PLACE_RIGHT], pvPosition[PLACE_LEAVING] = pvPosition[PLACE_RIGHT];
    piIndex[PLACE_RIGHT] = iSelected, pvPosition[PLACE_RIGHT] = vSelected;
  }
  // Both fade clocks start over, since the models now have other roles than in the move that was
  // interrupted.
  m_fMoveTime = 0.0f;
  m_fCrossfade = 0.0f;
  RefreshSlots();
  ShowSelectedText();
  m_iCarouselState = a_bToRight ? CAROUSEL_MOVING_RIGHT : CAROUSEL_MOVING_LEFT;
}

// Accepts left and right on press or repeat and notes the wish in m_iCarouselState; the move
// itself starts in the next Update. At an end without wrapping, the input is still consumed and
// the sound still plays.
TBOOL ACookingBoard::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  if (a_eCommand != AInputCommand_Left && a_eCommand != AInputCommand_Right) return TFALSE;
  const TBOOL bQualifies = a_pEvent && (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_REPEAT);
  if (!bQualifies || m_iNumIngredients < 1) return TFALSE;
  const TBOOL bLeft = a_eCommand == AInputCommand_Left;
  ASoundService::Get().PlayCue(166);
  // An instant jump to 1.25 that UpdateArrows eases back, which makes the arrow pulse.
  m_aoRectangles[bLeft ? RECT_LEFT_ARROW : RECT_RIGHT_ARROW].GetTransform().SetScale(1.25f, 1.25f);
  // The repeat is armed by the first press only; the repeat events it produces must not arm it
  // again.
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN) a_pEvent->StartRepeat(REPEAT_DELAY, REPEAT_INTERVAL);
  // A move shows four places at once. With three entries, wrapping would put the same ingredient
  // in the leaving and the incoming place.
  const TBOOL bWraps = m_iNumIngredients >= 4;
  if (bLeft)
  {
    // An opposite press during a move reverses it, while one in the same direction starts a
    // further step from where the list stands.
    if (m_iCarouselState == CAROUSEL_MOVING_RIGHT)
      ReverseMove(TFALSE);
    else if (bWraps || m_aiIndices[PLACE_SELECTED] != 0)
      m_iCarouselState = CAROUSEL_START_LEFT;
    return TTRUE;
  }
  if (m_iCarouselState == CAROUSEL_MOVING_LEFT)
    ReverseMove(TTRUE);
  else if (bWraps || m_aiIndices[PLACE_SELECTED] != m_iNumIngredients - 1)
    m_iCarouselState = CAROUSEL_START_RIGHT;
  return TTRUE;
}

// Shifts the list by one place. A right move over five entries at 0, 1, 2 makes 0 leave, 1 go
// left, 2 become selected and 3 come in on the right.
void ACookingBoard::StartMove(TBOOL a_bRight)
{
  // A step started before the last one finished still has a leaving model. It is switched off
  // before the incoming one is switched on, because with four entries both can be the same.
  SetEnabled(m_aiIndices[PLACE_LEAVING], TFALSE);
  const TINT32 iCount = m_iNumIngredients;
  const TFLOAT fSide = a_bRight ? 1.0f : -1.0f;
  const TINT32 iNear = a_bRight ? PLACE_RIGHT : PLACE_LEFT;
  const TINT32 iFar = a_bRight ? PLACE_LEFT : PLACE_RIGHT;
  m_aiIndices[PLACE_LEAVING] = m_aiIndices[iFar];
  m_aiIndices[iFar] = m_aiIndices[PLACE_SELECTED];
  m_aiIndices[PLACE_SELECTED] = m_aiIndices[iNear];
  TINT32 iIncoming = m_aiIndices[iNear] + (a_bRight ? 1 : -1);
  // Past an end, four or more entries wrap: with five, 4 + 1 gives 0 and 0 - 1 gives 4. Fewer
  // leave the place empty.
  if (iIncoming >= iCount || iIncoming < 0) iIncoming = iCount >= 4 ? (a_bRight ? 0 : iCount - 1) : -1;
  // Without this, an empty place on the right would count -1 + 1 and bring in entry 0.
  if (m_aiIndices[iNear] < 0) iIncoming = -1;
  m_aiIndices[iNear] = iIncoming;
  SetEnabled(iIncoming, TTRUE);
  SetOpacity(iIncoming, 0.0f);
  RefreshSlots();
  // The models start from the spots of their former places, so nothing jumps: the new selected one
  // stands at the side, the old one in the centre, and the newcomer one step further out.
  m_avPositions[iNear] = BoardSlot(2.0f * fSide);
  m_avPositions[PLACE_SELECTED] = BoardSlot(fSide);
  m_avPositions[iFar] = BoardSlot(0.0f);
  m_avPositions[PLACE_LEAVING] = BoardSlot(-fSide);
  for (TINT32 i = 0; i < 4; i++) PlaceAt(i);
  m_fMoveTime = 0.0f;
  m_fCrossfade = 0.0f;
  ShowSelectedText();
  m_iCarouselState = a_bRight ? CAROUSEL_MOVING_RIGHT : CAROUSEL_MOVING_LEFT;
}

// Slides the four places one step against a_fSide (1 for a right move, -1 for a left one) and ends
// the move once the selected model is within 0.01 of the centre.
void ACookingBoard::UpdateMove(TFLOAT a_fDeltaTime, TFLOAT a_fSide)
{
  const TINT32 iNear = a_fSide > 0.0f ? PLACE_RIGHT : PLACE_LEFT;
  const TINT32 iFar = a_fSide > 0.0f ? PLACE_LEFT : PLACE_RIGHT;
  if (TMath::Abs(m_avPositions[PLACE_SELECTED].x) <= 0.01f)
  {
    m_avPositions[PLACE_LEFT] = BoardSlot(-1.0f);
    m_avPositions[PLACE_RIGHT] = BoardSlot(1.0f);
    m_avPositions[PLACE_LEAVING] = BoardSlot(-2.0f * a_fSide);
    m_avPositions[PLACE_SELECTED] = BoardSlot(0.0f);
    for (TINT32 i = 0; i < 4; i++) PlaceAt(i);
    // Must come before the index is cleared, since the model is found through it.
    SetEnabled(m_aiIndices[PLACE_LEAVING], TFALSE);
    m_aiIndices[PLACE_LEAVING] = -1;
    RefreshSlots();
    // PlaceAt has just set the model without a spin, so the idle turn has to begin at zero to
    // avoid a jump.
    m_fTurnTime = 0.0f;
    m_iCarouselState = CAROUSEL_IDLE;
    return;
  }
  // Covers a share of the remaining way per update, so the motion slows towards its goal. At 50
  // updates a second the share is 0.1: x goes 1, 0.9, 0.81 and falls below 0.01 after 44 steps.
  const TFLOAT fStep = a_fDeltaTime * 5.0f;
  m_avPositions[PLACE_SELECTED].x = TMath::Lerp(m_avPositions[PLACE_SELECTED].x, 0.0f, fStep);
  m_avPositions[iFar].x = TMath::Lerp(m_avPositions[iFar].x, -a_fSide, fStep);
  m_avPositions[iNear].x = TMath::Lerp(m_avPositions[iNear].x, a_fSide, fStep);
  m_avPositions[PLACE_LEAVING].x = TMath::Lerp(m_avPositions[PLACE_LEAVING].x, -2.0f * a_fSide, fStep);
  for (TINT32 iPlace : {iNear, TINT32(PLACE_LEAVING)})
    SetOpacity(m_aiIndices[iPlace], TMath::Lerp(GetOpacity(m_aiIndices[iPlace]), 0.0f, a_fDeltaTime * 10.0f));
  m_fMoveTime += a_fDeltaTime;
  SetOpacity(m_aiIndices[PLACE_SELECTED], TMath::EaseInOut(m_fMoveTime > 1.0f ? 1.0f : m_fMoveTime));
  // The former selected model fades out in a quarter of a second, four times faster than the new
  // one fades in.
  m_fCrossfade = BoardClamp01(m_fCrossfade + a_fDeltaTime * 4.0f);
  SetOpacity(m_aiIndices[iFar], TMath::EaseInOut(1.0f - m_fCrossfade));
  for (TINT32 i = 0; i < 4; i++) PlaceAt(i);
}

// The two start states last for one update, because StartMove replaces them with the matching
// moving state.
void ACookingBoard::UpdateCarousel(TFLOAT a_fDeltaTime)
{
  switch (m_iCarouselState)
  {
    case CAROUSEL_IDLE:
      PlaceModel(m_apPlaces[PLACE_SELECTED], TTRUE, BoardSlot(0.0f), TVector4(0.0f, 0.0f, kBoardQuarterTurn * m_fTurnTime, 0.0f), 1.0f);
      break;
    case CAROUSEL_START_RIGHT: StartMove(TTRUE); break;
    case CAROUSEL_MOVING_RIGHT: UpdateMove(a_fDeltaTime, 1.0f); break;
    case CAROUSEL_START_LEFT: StartMove(TFALSE); break;
    case CAROUSEL_MOVING_LEFT: UpdateMove(a_fDeltaTime, -1.0f); break;
    default: break;
  }
}

// Per frame

void ACookingBoard::UpdateResultFade(TFLOAT a_fDeltaTime)
{
  if (!m_bResultFading) return;
  TFLOAT fAlpha = m_aoTextBoxes[2].GetAlpha() - a_fDeltaTime;
  if (fAlpha < 0.0f)
  {
    fAlpha = 0.0f;
    m_bResultFading = TFALSE;
  }
  for (TINT32 i : {2, 3, 4})
  {
    m_aoTextBoxes[i].SetAlpha(fAlpha);
    m_aoTextBoxes[i].SetShadowAlpha(fAlpha);
  }
  m_aoRectangles[RECT_MONEY].SetAlpha(fAlpha);
}

// A puff that is still visible is left alone. UpdateSmoke relies on this, as it asks for the
// second puff on each update from 0.25 s until the third has started.
void ACookingBoard::StartPuff(TINT32 a_iPuff, TFLOAT a_fScaleX, TFLOAT a_fOffsetX)
{
  T2GUIRectangle& rPuff = m_aoRectangles[RECT_SMOKE + a_iPuff];
  if (rPuff.IsVisible()) return;
  const T2GUIRectangle& rPan = m_aoRectangles[RECT_PAN];
  m_afPuffScaleX[a_iPuff] = a_fScaleX;
  m_afPuffScaleY[a_iPuff] = 0.8f;
  m_afPuffAlpha[a_iPuff] = 0.0f;
  rPuff.GetTransform().SetScale(a_fScaleX, 0.8f);
  rPuff.SetTranslation(a_fOffsetX * rPan.GetWidth(), -2.0f * rPan.GetHeight());
  rPuff.SetAlpha(0.0f);
  rPuff.Show();
}

// Grows and raises the visible puffs, then starts the later ones: the second at 0.25 s, the third
// at 0.5 s. One long frame may start both. Puffs go on drifting after m_bSmokeRunning has been
// cleared.
void ACookingBoard::UpdateSmoke(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < 3; i++)
  {
    T2GUIRectangle& rPuff = m_aoRectangles[RECT_SMOKE + i];
    if (!rPuff.IsVisible()) continue;
    // Fades in towards 0.75 until the height scale passes 2, which takes about 0.67 s from 0.8,
    // and then fades out.
    m_afPuffAlpha[i] = TMath::Lerp(m_afPuffAlpha[i], m_afPuffScaleY[i] <= 2.0f ? 0.75f : 0.0f, a_fDeltaTime);
    m_afPuffScaleX[i] = TMath::Lerp(m_afPuffScaleX[i], 5.0f, a_fDeltaTime * 0.5f);
    m_afPuffScaleY[i] = TMath::Lerp(m_afPuffScaleY[i], 5.0f, a_fDeltaTime * 0.5f);
    rPuff.GetTransform().SetScale(m_afPuffScaleX[i], m_afPuffScaleY[i]);
    TVector2& rTranslation = rPuff.GetTransform().GetTranslation();
    rTranslation.y -= 30.0f * a_fDeltaTime;
    rPuff.SetAlpha(m_afPuffAlpha[i]);
    // Tested after the alpha has been moved on; a new puff begins at alpha 0 and would otherwise
    // vanish at once.
    if (m_afPuffAlpha[i] < 1.1920929e-7f) rPuff.Hide();
  }
  if (!m_bSmokeRunning) return;
  m_fSmokeTime += a_fDeltaTime;
  if (m_fSmokeTime >= 0.25f) StartPuff(1, 1.7f, -0.2f);
  if (m_fSmokeTime < 0.5f) return;
  StartPuff(2, 1.5f, 0.2f);
  m_bSmokeRunning = TFALSE;
}

// Does its work once per raised m_bPointerTest; between tests the arrows keep the last result.
void ACookingBoard::TestPointer()
{
  if (!m_bPointerTest) return;
  m_bPointerTest = TFALSE;
  m_bOverIngredient = TFALSE;
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (!pGUI) return;
  const TVector2& rCursor = pGUI->GetMouseCursor().GetCursorPos();
  m_bOverLeft = AGUI2Menu::ContainsPoint(m_aoRectangles[RECT_LEFT_ARROW], rCursor);
  if (!m_bOverLeft) m_bOverRight = AGUI2Menu::ContainsPoint(m_aoRectangles[RECT_RIGHT_ARROW], rCursor);
}

// With up to three entries an arrow disappears at its end of the list; from four on the list wraps
// and both stay. The current scale is read back from the transform, so the pulse set by
// ProcessCommand and the hover share one easing.
void ACookingBoard::UpdateArrows(TFLOAT a_fDeltaTime)
{
  const TINT32 iSelected = m_aiIndices[PLACE_SELECTED];
  m_aoRectangles[RECT_LEFT_ARROW].SetVisible(m_iNumIngredients > 0 && (m_iNumIngredients > 3 || iSelected != 0));
  m_aoRectangles[RECT_RIGHT_ARROW].SetVisible(!(m_iNumIngredients == 0 || (m_iNumIngredients < 4 && iSelected == m_iNumIngredients - 1)));
  for (TINT32 i = 0; i < 2; i++)
  {
    T2GUIRectangle& rArrow = m_aoRectangles[RECT_LEFT_ARROW + i];
    const TFLOAT fTarget = (i == 0 ? m_bOverLeft : m_bOverRight) ? 1.25f : 1.0f;
    const TFLOAT fScale = TMath::Lerp(rArrow.GetTransform().GetXAxis().x, fTarget, a_fDeltaTime * 10.0f);
    rArrow.GetTransform().SetScale(fScale, fScale);
  }
}

void ACookingBoard::Update(TFLOAT a_fDeltaTime)
{
  UpdateResultFade(a_fDeltaTime);
  if (m_bLidShaking)
  {
    for (TINT32 i : {RECT_BLENDER_TOP, RECT_LID}) m_aoRectangles[i].SetTransform(0.0f, 0.0f, m_fLidOffset);
    // The offset changes sign about every 0.04 s, which swings the blender's top and lid from side
    // to side.
    m_fLidTimer -= a_fDeltaTime;
    if (m_fLidTimer < 0.0f)
    {
      m_fLidTimer = 0.04f;
      m_fLidOffset = -m_fLidOffset;
    }
  }
  UpdateSmoke(a_fDeltaTime);
  TestPointer();
  // One clock drives both the idle carousel model and the finished dish.
  m_fTurnTime += a_fDeltaTime;
  for (TINT32 i = 0; i < m_iMixCount && i < NUM_MIX_SLOTS; i++)
  {
    // AddToMix accepts no null ingredient, so entries below m_iMixCount can be used without a
    // test.
    PlaceModel(m_apMix[i], TTRUE, BoardSlot(0.0f), TVector4(0.0f, kBoardQuarterTurn * m_apMix[i]->GetSpin(), 0.0f, 0.0f), 0.8f);
    m_apMix[i]->AddSpin(a_fDeltaTime);
  }
  UpdateArrows(a_fDeltaTime);
  if (m_iNumIngredients > 0) UpdateCarousel(a_fDeltaTime);
  AGUI2ModelRenderer& rResult = m_aoViews[RESULT_VIEW];
  // The dish is expected as the view's first model, so HideResult has to be given the model that
  // ShowResult added.
  AAnimatableObject* pDish = rResult.IsVisible() && rResult.GetNumModels() > 0 ? rResult.GetModel(0) : TNULL;
  if (AModelInstance* pInstance = pDish ? pDish->GetModelInstance().Get() : TNULL)
  {
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    oMatrix.RotateX(kBoardQuarterTurn + 0.34906584f);
    oMatrix.RotateZ(kBoardQuarterTurn * m_fTurnTime);
    pInstance->SetTransform(oMatrix);
  }
}

// The scene's calls

void ACookingBoard::ShowIngredientText(const TWCHAR* a_wszName, TINT32 a_iCount)
{
  m_aoTextBoxes[0].SetTextAndFitWidth(a_wszName ? a_wszName : u"");
  BoardFormat(m_awcCount, "x%i", a_iCount);
  m_aoTextBoxes[1].SetTextAndFitWidth(m_awcCount);
  const TFLOAT fDash = m_pFont ? m_pFont->GetTextWidth(u"-", 1.0f) : 0.0f;
  m_aoTextBoxes[1].SetTranslation(fDash, 0.0f);
  m_aoElements[2].SetWidth(m_aoTextBoxes[0].GetWidth() + m_aoTextBoxes[1].GetWidth() + fDash);
}

// Fills the slots in order and returns false for a null ingredient or a full mix. An ingredient
// without a model still takes up a slot.
TBOOL ACookingBoard::AddToMix(ACookingIngredient* a_pIngredient)
{
  if (!a_pIngredient || m_iMixCount >= NUM_MIX_SLOTS) return TFALSE;
  AGUI2ModelRenderer& rView = m_aoViews[1 + m_iMixCount];
  if (AAnimatableObject* pModel = a_pIngredient->GetModel())
  {
    rView.AddModel(pModel, &s_vBoardWhite, &s_vBoardAmbient);
    rView.SetModelOpacity(rView.GetNumModels() - 1, 1.0f);
  }
  rView.Show();
  m_apMix[m_iMixCount++] = a_pIngredient;
  a_pIngredient->SetSpin(0.0f);
  return TTRUE;
}

// Undoes the latest AddToMix. The count is lowered first, so it names both the freed entry and the
// view that was used for it; an empty mix is left as it is.
void ACookingBoard::RemoveLastFromMix()
{
  if (m_iMixCount == 0) return;
  ACookingIngredient* pLast = m_apMix[--m_iMixCount];
  m_apMix[m_iMixCount] = TNULL;
  if (m_iMixCount >= NUM_MIX_SLOTS) return;
  AGUI2ModelRenderer& rView = m_aoViews[1 + m_iMixCount];
  if (AAnimatableObject* pModel = pLast ? pLast->GetModel() : TNULL)
  {
    rView.RemoveModel(pModel);
    // SetMixOpacity may have faded the model, so it is made opaque again when it leaves the mix.
    pModel->SetOpacity(1.0f, TTRUE);
  }
  rView.Hide();
}

void ACookingBoard::ClearMix()
{
  while (m_iMixCount > 0) RemoveLastFromMix();
}

// Model 0 is enough, because AddToMix puts at most one model in a slot's view.
void ACookingBoard::SetMixOpacity(TFLOAT a_fOpacity)
{
  for (TINT32 i = 1; i <= NUM_MIX_SLOTS; i++)
    if (m_aoViews[i].GetNumModels() > 0) m_aoViews[i].SetModelOpacity(0, a_fOpacity);
}

// Hides the slots' views but keeps the mix itself, so its entries are still there when HideResult
// shows the views again.
void ACookingBoard::ShowResult(AAnimatableObject* a_pModel)
{
  AGUI2ModelRenderer& rView = m_aoViews[RESULT_VIEW];
  if (a_pModel) rView.AddModel(a_pModel, &s_vBoardWhite, &s_vBoardAmbient);
  rView.Show();
  if (rView.GetNumModels() > 0) rView.SetModelOpacity(0, 1.0f);
  for (TINT32 i = 1; i <= NUM_MIX_SLOTS; i++) m_aoViews[i].Hide();
}

void ACookingBoard::HideResult(AAnimatableObject* a_pModel)
{
  AGUI2ModelRenderer& rView = m_aoViews[RESULT_VIEW];
  if (a_pModel) rView.RemoveModel(a_pModel);
  rView.Hide();
  for (TINT32 i = 1; i <= NUM_MIX_SLOTS; i++) m_aoViews[i].Show();
}

void ACookingBoard::SetResultOpacity(TFLOAT a_fOpacity)
{
  if (m_aoViews[RESULT_VIEW].GetNumModels() > 0) m_aoViews[RESULT_VIEW].SetModelOpacity(0, a_fOpacity);
}

// Copies the name into the board's own buffer and brings texts and icon back to full alpha, since
// an earlier fade may have left them at zero.
void ACookingBoard::ShowResultTexts(const TWCHAR* a_wszName, TINT32 a_iValue)
{
  BoardCopy(m_awcDishName, a_wszName);
  BoardFormat(m_awcValue, "x %i", a_iValue);
  m_aoTextBoxes[3].SetText(m_awcDishName);
  m_aoTextBoxes[4].SetTextAndFitWidth(m_awcValue);
  // Centres icon and value as a pair under the headline: a headline box of 400 with an icon of 40
  // and a value of 60 gives 150. The value must be fitted to its text before it is measured.
  const TFLOAT fOffset = (m_aoTextBoxes[2].GetWidth() - (m_aoTextBoxes[4].GetWidth() + m_aoRectangles[RECT_MONEY].GetWidth())) / 2.0f;
  m_aoRectangles[RECT_MONEY].SetTranslation(fOffset, 0.0f);
  m_aoTextBoxes[2].Show();
  m_aoTextBoxes[3].Show();
  for (TINT32 i : {2, 3, 4})
  {
    m_aoTextBoxes[i].SetAlpha(1.0f);
    m_aoTextBoxes[i].SetShadowAlpha(1.0f);
  }
  m_aoRectangles[RECT_MONEY].SetAlpha(1.0f);
  // A fade still running would start dimming the new texts on the next Update.
  m_bResultFading = TFALSE;
}

void ACookingBoard::SetHeadline(TBOOL a_bSuccess)
{
  m_aoTextBoxes[2].SetText(ALocaleManager::FindStringOrEmpty(a_bSuccess ? 326 : 276));
}

void ACookingBoard::SetApplianceOpen(TBOOL a_bOpen)
{
  if (ACookingMiniGame::IsCocktailMode()) return;
  m_aoRectangles[RECT_APPLIANCE].SetTextureSection(m_apAppliance[a_bOpen ? 1 : 0]);
}

// Switching off puts top and lid back to a zero transform, as they would otherwise stay tilted at
// the last swing.
void ACookingBoard::SetLidShaking(TBOOL a_bOn)
{
  m_bLidShaking = a_bOn;
  if (a_bOn)
  {
    m_fLidTimer = 0.04f;
    m_fLidOffset = 0.0872665f;
    return;
  }
  for (TINT32 i : {RECT_BLENDER_TOP, RECT_LID}) m_aoRectangles[i].SetTransform(0.0f, 0.0f, 0.0f);
}

void ACookingBoard::StartSmoke()
{
  ASoundService::Get().PlayCue(187);
  const T2GUIRectangle& rPan = m_aoRectangles[RECT_PAN];
  for (TINT32 i = 0; i < 3; i++)
  {
    T2GUIRectangle& rPuff = m_aoRectangles[RECT_SMOKE + i];
    rPuff.GetTransform().SetScale(2.0f, 0.8f);
    rPuff.SetTranslation(0.0f, -2.0f * rPan.GetHeight());
    // Puffs left from an earlier run must be hidden first, or StartPuff would skip them.
    rPuff.Hide();
  }
  StartPuff(0, 2.0f, 0.0f);
  m_fSmokeTime = 0.0f;
  m_bSmokeRunning = TTRUE;
}

// Does nothing while there is no HUD or no prompt element.
void ACookingBoard::SetPromptsHidden(TBOOL a_bHidden)
{
  AHudManager* pHud = AHudManager::GetSingleton();
  if (AMenuNavHudElement* pPrompts = pHud ? pHud->FindMenuNavElement() : TNULL) pPrompts->SetHidden(a_bHidden);
}

// The third prompt depends on the mode, 860 for cocktails and 859 for cooking; -1 is passed when
// it is not wanted.
void ACookingBoard::SetPrompts(TINT32 a_iFirst, TINT32 a_iSecond, TBOOL a_bModePrompt)
{
  AHudManager* pHud = AHudManager::GetSingleton();
  if (AMenuNavHudElement* pPrompts = pHud ? pHud->FindMenuNavElement() : TNULL)
    pPrompts->SetPrompts(a_iFirst, a_iSecond, a_bModePrompt ? (ACookingMiniGame::IsCocktailMode() ? 860 : 859) : -1);
}
