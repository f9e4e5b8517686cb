/*
 * Shows recipes as pages of a book, each with a name and a row of ingredient models, plus a cover
 * with the percentage of known recipes. It opens either on a recipe just learned or as a cookbook
 * to leaf through, for cocktails (mode 1) or for the other recipes (mode 0). Nothing is built at
 * insertion: the first OnUpdate runs SetUp, which loads the data, picks the page and builds the
 * elements. After that, commands gather in m_oInput and OnUpdate acts on them, changing m_iPage
 * and calling UpdatePage. An m_iPage outside the recipe list, normally -1, means the cover.
 */
#include "GameInterface/Play/ARecipeDisplayState.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AModelInstance.h"
#include "GUI/AGUI2FontUse.h"
#include "GameInterface/Stack/AKnownInputMap.h"
#include "Helpers/AHintManager.h"
#include "Locale/ALocaleManager.h"
#include "Render/TCameraObject.h"
#include "Render/TModel.h"
#include "Tasks/ARootTask.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

TDEFINE_CLASS(ARecipeDisplayState, AGameState, 0, 1)

namespace {

// Text ids indexed by m_iMode, so the mode has to stay 0 or 1.
constexpr TINT32 kRecipeTitles[2] = {1775, 1782};
constexpr TINT32 kRecipeLabels[2] = {1780, 1781};

void RecipeDisplayPause(TBOOL a_bPaused)
{
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(a_bPaused);
}

}  // namespace

// Without a mode the state teaches a new recipe: SetUp asks the hint manager for one and takes the
// mode from its kind.
ARecipeDisplayState::ARecipeDisplayState()
    : m_pbKnownRecipes(TNULL), m_iNumKnown(0), m_iPage(-1), m_bNewRecipe(TTRUE), m_iMode(0), m_eState(RECIPESTATE_SET_UP)
{
  SetKnownInputMap(*this, "DialogInputMap");
}

// Opens the cookbook; any mode other than 1 counts as 0.
ARecipeDisplayState::ARecipeDisplayState(TINT32 a_iMode)
    : m_pbKnownRecipes(TNULL), m_iNumKnown(0), m_iPage(-1), m_bNewRecipe(TFALSE), m_iMode(a_iMode == 1 ? 1 : 0), m_eState(RECIPESTATE_SET_UP)
{
  SetKnownInputMap(*this, "DialogInputMap");
}

ARecipeDisplayState::~ARecipeDisplayState()
{
  // After OnRemoval the pointers are already null and this does nothing more; it covers a state
  // destroyed without removal.
  DestroyIngredientModels();
}

void ARecipeDisplayState::OnInsertion()
{
  // Makes the next OnUpdate run SetUp, also when the state is inserted a second time.
  m_eState = RECIPESTATE_SET_UP;
  AGameState::OnInsertion();
}

// Recipes

TBOOL ARecipeDisplayState::IsOfMode(TINT32 a_iIndex) const
{
  const TBOOL bCocktail = m_oData.GetRecipe(a_iIndex).m_iKind == ACookingData::KIND_COCKTAIL;
  // True for cocktails in mode 1 and for all other kinds in mode 0, so each recipe belongs to
  // exactly one mode.
  return bCocktail == (m_iMode == 1);
}

TBOOL ARecipeDisplayState::IsShown(TINT32 a_iIndex) const
{
  // The order of the tests matters: m_iNumKnown is 0 when there is no table of known recipes, so
  // the null pointer is not read.
  return a_iIndex >= 0 && a_iIndex < m_oData.GetNumRecipes() && a_iIndex < m_iNumKnown && m_pbKnownRecipes[a_iIndex] && IsOfMode(a_iIndex);
}

TINT32 ARecipeDisplayState::CountKnown() const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_oData.GetNumRecipes(); i++) iCount += IsShown(i);
  return iCount;
}

TINT32 ARecipeDisplayState::CountOfMode() const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_oData.GetNumRecipes(); i++) iCount += IsOfMode(i);
  return iCount;
}

TINT32 ARecipeDisplayState::GetPagePosition() const
{
  // Counts the recipes of the mode up to and including the current page, known or not, so the
  // counter shows a recipe's fixed place. If recipes 0, 2 and 3 are of the mode, page 2 gives 2 of
  // 3; the cover gives 0.
  TINT32 iCount = 0;
  for (TINT32 i = 0; i <= m_iPage && i < m_oData.GetNumRecipes(); i++) iCount += IsOfMode(i);
  return iCount;
}

TINT32 ARecipeDisplayState::FindFirst() const
{
  for (TINT32 i = 0; i < m_oData.GetNumRecipes(); i++)
    if (IsShown(i)) return i;
  // No known recipe of this mode: -1 is the cover.
  return -1;
}

TINT32 ARecipeDisplayState::FindLast() const
{
  for (TINT32 i = m_oData.GetNumRecipes() - 1; i >= 0; i--)
    if (IsShown(i)) return i;
  return -1;
}

// Returns -1 after the last known recipe, which brings the book back to its cover.
TINT32 ARecipeDisplayState::FindNext() const
{
  for (TINT32 i = m_iPage + 1; i < m_oData.GetNumRecipes(); i++)
    if (IsShown(i)) return i;
  return -1;
}

TINT32 ARecipeDisplayState::FindPrevious() const
{
  // A page past the end of the list is pulled back to the list's length, so the search starts at
  // the last recipe and does not index beyond it.
  const TINT32 iFrom = m_iPage > m_oData.GetNumRecipes() ? m_oData.GetNumRecipes() : m_iPage;
  for (TINT32 i = iFrom - 1; i >= 0; i--)
    if (IsShown(i)) return i;
  return -1;
}

// Set-up

void ARecipeDisplayState::LoadCookingData()
{
  const TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  // Without readable data the list is emptied; all counts are then 0 and only the cover can
  // appear.
  if (!pFile || !m_oData.Read(*pFile, "cooking")) m_oData.Clear();
}

void ARecipeDisplayState::SetUp()
{
  LoadCookingData();
  AHintManager* pHints = AHintManager::GetSingleton();
  m_pbKnownRecipes = pHints ? pHints->GetRecipes() : TNULL;
  // Tied to the pointer: 0 without a table, which is what IsShown relies on.
  m_iNumKnown = m_pbKnownRecipes ? AHintManager::MAX_RECIPES : 0;
  if (m_bNewRecipe)
  {
    // Three outcomes: -1 opens the cookbook's cover in mode 0; an index in the list shows that
    // recipe and takes its mode; an index past the list drops the new-recipe flag, and UpdatePage
    // then shows the cover.
    m_iPage = pHints ? pHints->AddRecipe() : -1;
    if (m_iPage < 0)
    {
      // Every recipe known: the cookbook from its cover.
      m_bNewRecipe = TFALSE;
      m_iMode = 0;
    }
    else if (m_iPage < m_oData.GetNumRecipes())
      m_iMode = m_oData.GetRecipe(m_iPage).m_iKind == ACookingData::KIND_COCKTAIL ? 1 : 0;
    else
      m_bNewRecipe = TFALSE;
  }
  else
  {
    m_iPage = FindFirst();
    // Only a state opened as the cookbook pauses here; one opened for a new recipe does not.
    RecipeDisplayPause(TTRUE);
  }
  // Comes after the branches above because titles, labels and page colour depend on the final
  // m_iMode.
  BuildPage();
  if (m_bNewRecipe) m_oBook.GetTitle().Hide();
  UpdatePage();
}

// Gives a cell a square view with its own camera; the lens values are set only if the viewport has
// a camera object.
void ARecipeDisplayState::BuildIngredientView(AGUI2ModelRenderer& a_rView, TFLOAT a_fSize)
{
  a_rView.CreateViewport(a_fSize, a_fSize, TFALSE, TTRUE);
  a_rView.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  a_rView.SetCameraPosition(TVector4(0.0f, 0.0f, CAMERA_Z, 1.0f));
  if (TCameraObject* pCamera = a_rView.GetCameraObject())
  {
    pCamera->SetFOV(CAMERA_FOV);
    pCamera->SetNear(CAMERA_NEAR);
    pCamera->SetFar(CAMERA_FAR);
  }
}

// Lays out cells and plus signs side by side and links the row to the book's page. The book must
// be built first, as its panel width sets all the sizes.
void ARecipeDisplayState::BuildIngredientRow()
{
  AGUI2FontUse oLarge("Rekord26");
  AGUI2FontUse oSmall("Rekord18");
  T2GUIFont* pLarge = oLarge;
  T2GUIFont* pSmall = oSmall;
  const TFLOAT fPanelWidth = m_oBook.GetPanelWidth();
  const TFLOAT fPlus = pLarge ? pLarge->GetTextWidth(u" + ", 1.0f) : 0.0f;
  const TFLOAT fRow = 0.67499995f * fPanelWidth;
  // The row holds three cells with two plus signs between them. With a panel of 400 and a plus
  // sign 15 wide the row is 270, a cell (270 - 30) / 3 = 80 and the step 95, so the cells start at
  // 0, 95 and 190 and the last ends at 270.
  const TFLOAT fCell = (fRow - 2.0f * fPlus) / 3.0f;
  const TFLOAT fRowHeight = (pSmall ? pSmall->GetLineHeight() : 0.0f) + fCell + 6.0f;
  const TFLOAT fStep = fCell + fPlus;
  m_oIngredientRow.SetDimensions(fRow, fRowHeight);
  m_oIngredientRow.SetColour(0x00000000);
  m_oIngredientRow.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oIngredientRow.SetTranslation(0.0f, -24.0f);
  for (TINT32 i = 0; i < NUM_CELLS; i++)
  {
    T2GUIRectangle& rCell = m_aoCells[i];
    rCell.SetDimensions(fCell, fRowHeight);
    rCell.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    rCell.SetTranslation(TFLOAT(i) * fStep, 0.0f);
    rCell.SetColour(0x66777722);
    rCell.SetAlpha(0.0f);
    BuildIngredientView(m_aoRenderers[i], fCell);
    // A name may be as wide as a whole step, not just its cell. Centred under the cell, it reaches
    // half a plus sign out on each side and so meets its neighbour without overlapping.
    m_aoIngredientNames[i].Create(pSmall, fStep);
    m_aoIngredientNames[i].SetTextAlign(T2GUIFont::TextAlign_Center);
    m_aoIngredientNames[i].SetText(u"? ? ?");
    m_aoIngredientNames[i].SetColour(0xFFFFFFDD);
    m_aoIngredientNames[i].SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
    rCell.AddChildTail(m_aoRenderers[i]);
    rCell.AddChildTail(m_aoIngredientNames[i]);
    m_aoPlusSigns[i].Create(pLarge, fPlus);
    m_aoPlusSigns[i].SetTextAlign(T2GUIFont::TextAlign_Center);
    m_aoPlusSigns[i].SetText(u"+");
    m_aoPlusSigns[i].SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    m_aoPlusSigns[i].SetTranslation(TFLOAT(i) * fStep + fCell, 0.5f * fCell);
    // The sign after the last cell would stand outside the row, so it is made transparent.
    if (i == NUM_CELLS - 1) m_aoPlusSigns[i].SetAlpha(0.0f);
    m_oIngredientRow.AddChildTail(rCell);
    m_oIngredientRow.AddChildTail(m_aoPlusSigns[i]);
  }
  m_oBook.GetPage().AddChildTail(m_oIngredientRow);
}

void ARecipeDisplayState::BuildPage()
{
  // Has to run first: the row, the panel sizes, the bar and the page used below all come from the
  // book.
  m_oBook.Build(kRecipeTitles[m_iMode], kRecipeLabels[m_iMode]);
  BuildIngredientRow();
  const TFLOAT fPanelWidth = m_oBook.GetPanelWidth();
  m_oNameRow.SetDimensions(0.95f * fPanelWidth, 0.1875f * m_oBook.GetPanel().GetHeight());
  m_oNameRow.SetColour(0x00000000);
  // The top edge of the name row hangs from the bottom edge of the bar, so the name stands below
  // the bar and not on it.
  m_oNameRow.SetAnchor(T2GUIATTACHMENT_BOTTOMCENTER);
  m_oNameRow.SetPivot(T2GUIATTACHMENT_TOPCENTER);
  m_oNameRow.SetTranslation(0.0f, 6.0f);
  m_oRecipeNameTextBox.Create(AGUI2FontUse("Rekord26"), 0.95f * fPanelWidth);
  m_oRecipeNameTextBox.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oRecipeNameTextBox.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oNameRow.AddChildTail(m_oRecipeNameTextBox);
  m_oBook.GetBar().AddChildTail(m_oNameRow);
  if (m_iMode == 1) m_oBook.GetPage().SetColour(0xFFC7B6D8);
  for (AGUI2ModelRenderer& rView : m_aoRenderers) rView.UpdateViewport();
}

// Needs m_iPage inside the list and empty views; UpdatePage sees to both before calling.
void ARecipeDisplayState::ShowRecipe()
{
  const ACookingData::Recipe& rRecipe = m_oData.GetRecipe(m_iPage);
  const TWCHAR* wszName = ALocaleManager::FindString(rRecipe.m_iNameId);
  if (!wszName) wszName = u"";
  const TFLOAT fRoom = 0.75f * m_oBook.GetPage().GetWidth();
  AGUI2FontUse oLarge("Rekord26");
  m_oRecipeNameTextBox.Create(oLarge, fRoom);
  m_oRecipeNameTextBox.SetText(wszName);
  const TFLOAT fWidth = oLarge ? oLarge->GetTextWidth(wszName, 1.0f) : 0.0f;
  // Shrinks only names that are too wide: with room for 300, a name of 400 gets 0.75 and a shorter
  // one stays at 1.
  m_oRecipeNameTextBox.SetScale(fWidth > fRoom ? fRoom / fWidth : 1.0f);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vUnrotated(0.0f, 0.0f, 0.0f, 0.0f);
  const TVector4 vWhite(1.0f, 1.0f, 1.0f, 1.0f);
  for (TINT32 i = 0; i < NUM_CELLS; i++)
  {
    // Cells beyond the recipe's ingredients get -1 and show dashes instead of a name and a model.
    const TINT32 iIngredient = i < rRecipe.m_iNumIngredients ? rRecipe.m_aiIngredients[i] : -1;
    if (iIngredient < 0)
    {
      m_aoIngredientNames[i].SetText(u"- - -");
      continue;
    }
    AUnitType* pType = pUnits ? pUnits->FindUnitType(m_oData.GetIngredient(iIngredient).m_szName) : TNULL;
    const TWCHAR* wszIngredient = pType ? pType->GetDisplayName() : TNULL;
    m_aoIngredientNames[i].SetText(wszIngredient ? wszIngredient : u"");
    AAnimatableObject* pModel = FindIngredientModel(iIngredient);
    // One model per ingredient: a recipe that lists it twice shows it once.
    if (!pModel || IsIngredientModelShown(pModel)) continue;
    // Resets the model's transform before it enters the view, since models are kept and used again
    // from page to page.
    PlaceIngredientModel(iIngredient, vOrigin, vUnrotated, 1.0f, TTRUE);
    m_aoRenderers[i].AddModel(pModel, &vWhite, &vWhite);
  }
}

// Ingredient models

TBOOL ARecipeDisplayState::IsIngredientModelShown(AAnimatableObject* a_pModel) const
{
  for (const AGUI2ModelRenderer& rView : m_aoRenderers)
    if (rView.FindModel(a_pModel) >= 0) return TTRUE;
  return TFALSE;
}

// Creates a model at its first use and keeps it for later pages. The result is null for an index
// outside the list or when no model could be made; in the latter case the next call tries again.
AAnimatableObject* ARecipeDisplayState::FindIngredientModel(TINT32 a_iIngredient)
{
  if (a_iIngredient < 0 || a_iIngredient >= m_oData.GetNumIngredients()) return TNULL;
  if (!m_apIngredientModels[a_iIngredient])
  {
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    m_apIngredientModels[a_iIngredient] = AUnitModelStaticData::CreateFirstModel(pUnits ? pUnits->FindUnitType(m_oData.GetIngredient(a_iIngredient).m_szName) : TNULL);
  }
  return m_apIngredientModels[a_iIngredient];
}

// Builds the whole transform anew from identity, so nothing from an earlier placement remains. A
// missing model or instance is skipped.
void ARecipeDisplayState::PlaceIngredientModel(TINT32 a_iIngredient, const TVector4& a_rPosition, const TVector4& a_rAngles, TFLOAT a_fScale,
                                               TBOOL a_bSetPosition)
{
  AAnimatableObject* pModel = FindIngredientModel(a_iIngredient);
  AModelInstance* pInstance = pModel ? pModel->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  const ACookingData::Ingredient& rIngredient = m_oData.GetIngredient(a_iIngredient);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitType* pType = pUnits ? pUnits->FindUnitType(rIngredient.m_szName) : TNULL;
  const AObjectTraits* pTraits = pType ? static_cast<const AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateX(1.5707964f);
  oMatrix.Rotate(a_rAngles.x, a_rAngles.y, a_rAngles.z);
  if (pTraits)
  {
    const TVector4& rHold = pTraits->GetHoldRotate();
    oMatrix.Rotate(rHold.x, rHold.y, rHold.z);
  }
  // The ingredient's own scale, the unit's item scale and the caller's factor multiply: 2 * 0.5 *
  // 1 gives 1. Without traits the middle factor is 1.
  oMatrix.Scale(rIngredient.m_fScale * (pTraits ? pTraits->GetItemScale() : 1.0f) * a_fScale);
  if (a_bSetPosition) oMatrix.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  const TModel* pLoaded = pInstance->GetLoadedModel();
  if (rIngredient.m_bCentre && pLoaded && pLoaded->GetNumLODs() > 0)
  {
    const TVector3& rCentre = pLoaded->GetLOD(0).m_BoundingSphere.GetOrigin();
    TVector4 vTranslation;
    // Runs the negated sphere centre through the finished matrix and uses the result as
    // translation, which brings the centre to the requested position. Leaving rotation aside, a
    // scale of 2 and a centre at height 1 give a shift of -2, and 2 * 1 - 2 puts the centre at 0.
    // It has to follow rotation, scale and position, as it depends on all three.
    TMatrix44::TransformVector(vTranslation, oMatrix, TVector4(-rCentre.x, -rCentre.y, -rCentre.z, 1.0f));
    oMatrix.SetTranslation(vTranslation);
  }
  pInstance->SetTransform(oMatrix);
}

void ARecipeDisplayState::RemoveIngredientModels()
{
  // Only empties the views; the models stay in m_apIngredientModels for the next page.
  for (AGUI2ModelRenderer& rView : m_aoRenderers) rView.RemoveAllModels();
}

void ARecipeDisplayState::DestroyIngredientModels()
{
  // Views let go of the models before they are destroyed, so that none keeps a pointer to a
  // destroyed object.
  RemoveIngredientModels();
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  for (AAnimatableObject*& rpModel : m_apIngredientModels)
  {
    if (rpModel && pObjects) pObjects->DestroyAnimatableObject(rpModel);
    rpModel = TNULL;
  }
}

void ARecipeDisplayState::UpdatePage()
{
  const TINT32 iKnown = CountKnown();
  m_oBook.SetCounter(GetPagePosition(), CountOfMode());
  // A newly learned recipe stands alone, and with no known recipe there is no page to turn to.
  m_oBook.SetArrowsVisible(!m_bNewRecipe && iKnown > 0);
  if (m_iPage < 0 || m_iPage >= m_oData.GetNumRecipes())
  {
    // The cover (also for a recipe past the book's list).
    const TINT32 iOfMode = CountOfMode();
    // Integer percentage, rounded down: 3 known of 8 gives 300 / 8 = 37. A mode without recipes
    // gives 0 instead of a division by zero.
    m_oBook.ShowSummary(iOfMode > 0 ? iKnown * 100 / iOfMode : 0);
    m_oNameRow.Hide();
    m_oIngredientRow.Hide();
    RemoveIngredientModels();
    return;
  }
  m_oBook.HideSummary();
  m_oNameRow.Show();
  m_oIngredientRow.Show();
  // Must come before ShowRecipe: a model still in a view from the last page would count as shown
  // already, and its new cell would stay empty.
  RemoveIngredientModels();
  ShowRecipe();
}

// Input and update

TBOOL ARecipeDisplayState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  // Until SetUp has run, commands are swallowed and not stored, so an early key press does not act
  // on the first page.
  if (m_eState != RECIPESTATE_SHOWN) return TTRUE;
  return m_oInput.ProcessCommand(a_eCommand, a_pEvent);
}

// The first call only builds the book. Later calls carry out at most one stored command, with
// PREVIOUS before NEXT before ACCEPT or BACK.
TBOOL ARecipeDisplayState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_eState == RECIPESTATE_SET_UP)
  {
    m_eState = RECIPESTATE_SHOWN;
    SetUp();
    m_oBook.GetPanel().Show();
    return TTRUE;
  }
  m_oInput.Update(a_fDeltaTime);
  if (m_oInput.Has(APageInput::PREVIOUS))
  {
    if (!m_bNewRecipe)
    {
      // Leafing runs in a ring through the cover: with recipes 1 and 4 known, PREVIOUS goes from
      // the cover to 4, then 1, then the cover again. NEXT goes the other way.
      m_iPage = m_iPage < 0 ? FindLast() : FindPrevious();
      UpdatePage();
    }
  }
  else if (m_oInput.Has(APageInput::NEXT))
  {
    if (!m_bNewRecipe)
    {
      m_iPage = m_iPage < 0 ? FindFirst() : FindNext();
      UpdatePage();
    }
  }
  else if (m_oInput.Has(APageInput::ACCEPT | APageInput::BACK))
  {
    // This path returns before the common Clear below, so it has to empty the input itself.
    m_oInput.Clear();
    Remove();
    return TTRUE;
  }
  m_oInput.Clear();
  return AGameState::OnUpdate(a_fDeltaTime);
}

void ARecipeDisplayState::OnActivate()
{
  // Before set-up the panel has not been built; the first OnUpdate shows it instead.
  if (m_eState == RECIPESTATE_SHOWN) m_oBook.GetPanel().Show();
  SetKnownInputMap(*this, "DialogInputMap");
  AGameState::OnActivate();
}

void ARecipeDisplayState::OnDeactivate()
{
  m_oBook.GetPanel().Hide();
  AGameState::OnDeactivate();
}

// Destroys the models first, then unlinks this state's own elements from the book before the book
// itself is unlinked.
void ARecipeDisplayState::OnRemoval()
{
  DestroyIngredientModels();
  for (TINT32 i = 0; i < NUM_CELLS; i++)
  {
    m_aoRenderers[i].RemoveSelf();
    m_aoIngredientNames[i].RemoveSelf();
    m_aoPlusSigns[i].RemoveSelf();
    m_aoCells[i].RemoveSelf();
  }
  m_oRecipeNameTextBox.RemoveSelf();
  m_oNameRow.RemoveSelf();
  m_oIngredientRow.RemoveSelf();
  m_oBook.Unlink();
  m_oData.Clear();
  // Resumes the game for both ways of opening, including the one in which SetUp did not pause it.
  RecipeDisplayPause(TFALSE);
  AGameState::OnRemoval();
}
