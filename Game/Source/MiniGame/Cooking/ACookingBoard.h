// The cooking scene's board: a turning carousel of the player's ingredients
// with arrows, name and count; the cooker (or the blender) with three mix
// slots; the cooked dish; smoke or a shaking lid; and the result texts.
#pragma once

#include "GUI/AGUI2ModelRenderer.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"
#include "Math/TVector4.h"

namespace Vorlen {
class T2GUIFont;
class T2GUITextureSection;
}  // namespace Vorlen
class ACookingIngredient;

// ACookingMiniGame deletes the board in its destructor and drives it from outside: Update once per
// frame, ProcessCommand while the player is choosing, and the mix, smoke, lid and result calls as
// its phases change. The board shows what it is told and reports the selection; the rules of
// cooking stay in the scene.
class ACookingBoard
{
public:
  // Sizes both the ingredient list and the mix array, so raising it enlarges both.
  static constexpr Vorlen::TINT32 MAX_INGREDIENTS = 18;
  static constexpr Vorlen::TINT32 NUM_MIX_SLOTS = 3;
  static constexpr Vorlen::TINT32 NUM_VIEWS = 5;
  // The last of the NUM_VIEWS views, index 4 of 0 to 4; the two constants have to change together.
  static constexpr Vorlen::TINT32 RESULT_VIEW = 4;
  static constexpr Vorlen::TINT32 NUM_TEXT_BOXES = 6;
  // RECT_MONEY, 14, is the last valid index, so a new rectangle needs this count raised too.
  static constexpr Vorlen::TINT32 NUM_RECTANGLES = 15;
  static constexpr Vorlen::TINT32 TEXT_SIZE = 128;
  static constexpr Vorlen::TFLOAT REPEAT_DELAY = 0.5f;
  static constexpr Vorlen::TFLOAT REPEAT_INTERVAL = 0.2f;

  // Each direction has a start state and a moving state, so a turn's first step can be told from
  // its later ones.
  enum CarouselState : Vorlen::TINT32
  {
    CAROUSEL_IDLE = 0,
    CAROUSEL_START_RIGHT = 1,
    CAROUSEL_MOVING_RIGHT = 2,
    CAROUSEL_START_LEFT = 3,
    CAROUSEL_MOVING_LEFT = 4,
  };
  // Carousel places: selected, left, right, leaving.
  enum Place : Vorlen::TINT32
  {
    // These values index m_avPositions and m_aiIndices, which have four entries each, so the
    // numbering must stay 0 to 3.
    PLACE_SELECTED = 0,
    PLACE_LEFT = 1,
    PLACE_RIGHT = 2,
    PLACE_LEAVING = 3,
  };
  // These are indices into m_aoRectangles, not a running count. The numbers left out, 1, 7, 8, 12
  // and 13, are still valid rectangles.
  enum Rectangle : Vorlen::TINT32
  {
    RECT_PLANK = 0,
    RECT_THIN_PLANK = 2,
    RECT_APPLIANCE = 3,
    RECT_BLENDER_TOP = 4,
    RECT_LID = 5,
    RECT_PAN = 6,
    RECT_LEFT_ARROW = 9,
    RECT_RIGHT_ARROW = 10,
    RECT_SMOKE = 11,
    RECT_MONEY = 14,
  };

  ACookingBoard();
  ~ACookingBoard();
  // A copy would hold the same raw ingredient, font and parent pointers as the first board, so
  // copying is ruled out.
  ACookingBoard(const ACookingBoard&) = delete;
  ACookingBoard& operator=(const ACookingBoard&) = delete;

  void Create(Vorlen::T2GUIElement* a_pParent);
  void Destroy();
  void OnLoaded();
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // TTRUE means the command was taken, and the scene then stops handling it. The scene asks the
  // board first, so a Shoot or Cancel taken here would never add or remove an ingredient.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // Can be null, and the scene tests for that before it adds the selection to the mix.
  ACookingIngredient* GetSelectedIngredient() const;
  void ShowIngredientText(const Vorlen::TWCHAR* a_wszName, Vorlen::TINT32 a_iCount);
  // False (refused) once the three slots are full.
  Vorlen::TBOOL AddToMix(ACookingIngredient* a_pIngredient);
  void RemoveLastFromMix();
  void ClearMix();
  void SetMixOpacity(Vorlen::TFLOAT a_fOpacity);
  // Serve passes the result's model here and PutAway passes the same model to HideResult, so the
  // two calls form a pair.
  void ShowResult(AAnimatableObject* a_pModel);
  void HideResult(AAnimatableObject* a_pModel);
  // The scene counts this down from about 1 to 0 over the tenth of a second in which the dish is
  // put away, and clamps it so that it never goes below 0.
  void SetResultOpacity(Vorlen::TFLOAT a_fOpacity);
  void ShowResultTexts(const Vorlen::TWCHAR* a_wszName, Vorlen::TINT32 a_iValue);
  void SetHeadline(Vorlen::TBOOL a_bSuccess);
  // For cooked dishes the scene opens the appliance in Serve; PutAway closes it in both modes.
  void SetApplianceOpen(Vorlen::TBOOL a_bOpen);
  // Used for cocktails: on when the jingle starts, off when the drink is served.
  void SetLidShaking(Vorlen::TBOOL a_bOn);
  // The scene calls this for a successful dish, not for a cocktail or a failure.
  void StartSmoke();
  // Static, so the scene can change the prompts even when it has no board.
  static void SetPromptsHidden(Vorlen::TBOOL a_bHidden);
  static void SetPrompts(Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond, Vorlen::TBOOL a_bModePrompt);

  // False (not taken) past 18.
  Vorlen::TBOOL AddIngredient(ACookingIngredient* a_pIngredient);
  // Raises a flag and returns; the fade itself is spread over later frames.
  void FadeOutResultTexts() { m_bResultFading = TTRUE; }
  // The index is not checked: it must be 0 to 14, best given as a Rectangle value.
  Vorlen::T2GUIRectangle& GetRectangle(Vorlen::TINT32 a_iIndex) { return m_aoRectangles[a_iIndex]; }
  AGUI2TextBox& GetTextBox(Vorlen::TINT32 a_iIndex) { return m_aoTextBoxes[a_iIndex]; }
  AGUI2ModelRenderer& GetView(Vorlen::TINT32 a_iIndex) { return m_aoViews[a_iIndex]; }
  // The pointer flags below hold the result of the last test that ran, not of this request. The
  // scene asks on mouse motion and reads the flags on a later click.
  void RequestPointerTest() { m_bPointerTest = TTRUE; }
  Vorlen::TBOOL IsOverIngredient() const { return m_bOverIngredient; }
  Vorlen::TBOOL IsOverLeftArrow() const { return m_bOverLeft; }
  Vorlen::TBOOL IsOverRightArrow() const { return m_bOverRight; }

  Vorlen::TINT32 GetIngredientCount() const { return m_iNumIngredients; }
  Vorlen::TINT32 GetMixCount() const { return m_iMixCount; }
  Vorlen::TINT32 GetIndex(Vorlen::TINT32 a_iPlace) const { return m_aiIndices[a_iPlace]; }
  Vorlen::TINT32 GetCarouselState() const { return m_iCarouselState; }
  const Vorlen::TVector4& GetPosition(Vorlen::TINT32 a_iPlace) const { return m_avPositions[a_iPlace]; }
  // Points into the board's own buffer, so it must not be kept beyond the board's life, and its
  // text changes when the board rewrites the count.
  const Vorlen::TWCHAR* GetCountText() const { return m_awcCount; }
  Vorlen::TBOOL IsSmokeRunning() const { return m_bSmokeRunning; }

private:
  void BuildLayout();
  void BuildPlanks();
  void BuildAppliance();
  void BuildResultTexts();
  void CreateMixSlot(Vorlen::TINT32 a_iSlot, Vorlen::TFLOAT a_fOffsetX);
  void SetUpView(AGUI2ModelRenderer& a_rView, Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, Vorlen::TFLOAT a_fFOV, const Vorlen::TVector4& a_rCamera);
  void PlaceModel(ACookingIngredient* a_pIngredient, Vorlen::TBOOL a_bSetPosition, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rRotation,
                  Vorlen::TFLOAT a_fScale);
  void RefreshSlots();
  void ShowSelectedText();
  void StartMove(Vorlen::TBOOL a_bRight);
  void ReverseMove(Vorlen::TBOOL a_bToRight);
  void UpdateCarousel(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateMove(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fSide);
  void UpdateSmoke(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateResultFade(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateArrows(Vorlen::TFLOAT a_fDeltaTime);
  void TestPointer();
  void SetOpacity(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fOpacity);
  void SetEnabled(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bEnabled);
  Vorlen::TFLOAT GetOpacity(Vorlen::TINT32 a_iIndex) const;
  void PlaceAt(Vorlen::TINT32 a_iPlace);
  // The puff index must be 0 to 2, the size of the three puff arrays.
  void StartPuff(Vorlen::TINT32 a_iPuff, Vorlen::TFLOAT a_fScaleX, Vorlen::TFLOAT a_fOffsetX);

  Vorlen::TFLOAT m_fScreenWidth = 800.0f;
  Vorlen::TFLOAT m_fScreenHeight = 600.0f;
  Vorlen::TFLOAT m_fScaleX = 1.0f;
  Vorlen::TFLOAT m_fScaleY = 1.0f;
  Vorlen::T2GUIFont* m_pFont = TNULL;
  Vorlen::TBOOL m_bPointerTest = TFALSE;
  Vorlen::TBOOL m_bOverIngredient = TFALSE;
  Vorlen::TBOOL m_bOverLeft = TFALSE;
  Vorlen::TBOOL m_bOverRight = TFALSE;
  Vorlen::TINT32 m_iNumIngredients = 0;
  ACookingIngredient* m_apIngredients[MAX_INGREDIENTS] = {};
  Vorlen::TINT32 m_iMixCount = 0;
  // Has room for 18 entries, but AddToMix refuses a fourth.
  ACookingIngredient* m_apMix[MAX_INGREDIENTS] = {};
  Vorlen::TFLOAT m_fMoveTime = 0.0f;
  Vorlen::TFLOAT m_fCrossfade = 0.0f;
  ACookingIngredient* m_apPlaces[4] = {};
  Vorlen::TVector4 m_avPositions[4];
  Vorlen::T2GUIElement* m_pParent = TNULL;
  AGUI2ModelRenderer m_aoViews[NUM_VIEWS];
  AGUI2TextBox m_aoTextBoxes[NUM_TEXT_BOXES];
  Vorlen::T2GUIRectangle m_aoRectangles[NUM_RECTANGLES];
  Vorlen::T2GUIElement m_aoElements[3];
  Vorlen::TWCHAR m_awcCount[TEXT_SIZE] = {};
  // Starts at -1, which is no index into m_apIngredients, so test for it before using an entry
  // there.
  Vorlen::TINT32 m_aiIndices[4] = {-1, -1, -1, -1};
  Vorlen::TINT32 m_iCarouselState = CAROUSEL_IDLE;
  Vorlen::TFLOAT m_fTurnTime = 0.0f;
  Vorlen::TFLOAT m_fSmokeTime = 0.0f;
  Vorlen::TBOOL m_bSmokeRunning = TFALSE;
  Vorlen::T2GUITextureSection* m_apAppliance[2] = {};
  Vorlen::TBOOL m_bLidShaking = TFALSE;
  Vorlen::TFLOAT m_fLidTimer = 0.0f;
  Vorlen::TFLOAT m_fLidOffset = 0.0f;
  Vorlen::TWCHAR m_awcDishName[TEXT_SIZE] = {};
  Vorlen::TWCHAR m_awcValue[TEXT_SIZE] = {};
  Vorlen::TBOOL m_bResultFading = TFALSE;
  Vorlen::TFLOAT m_afPuffScaleY[3] = {};
  Vorlen::TFLOAT m_afPuffScaleX[3] = {};
  Vorlen::TFLOAT m_afPuffAlpha[3] = {};
};
