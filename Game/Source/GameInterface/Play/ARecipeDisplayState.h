// The recipe book over the game: one page per known recipe with its name
// and up to three ingredients, and a cover with the share of the book's
// recipes the player knows; mode 0 the cookbook, 1 the cocktail book. Left
// and Right page through the known recipes of the book and over the cover.
// Made without a mode it announces a newly learned recipe: that one page,
// without paging.
#pragma once

#include "GUI/AGUI2ModelRenderer.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Widgets/APageBook.h"
#include "GameInterface/Widgets/APageInput.h"
#include "World/ACookingData.h"

class ARecipeDisplayState : public AGameState
{
  TDECLARE_CLASS(ARecipeDisplayState, AGameState)

public:
  enum RECIPESTATE : Vorlen::TINT32
  {
    RECIPESTATE_SHOWN = 2,
    RECIPESTATE_SET_UP = 3,
  };
  static constexpr Vorlen::TINT32 NUM_CELLS = 3;
  static constexpr Vorlen::TINT32 HELP_TEXT = 1776;
  // The ingredient views' cameras.
  static constexpr Vorlen::TFLOAT CAMERA_FOV = 1.0471976f;
  static constexpr Vorlen::TFLOAT CAMERA_NEAR = 0.001f;
  static constexpr Vorlen::TFLOAT CAMERA_FAR = 10.0f;
  static constexpr Vorlen::TFLOAT CAMERA_Z = -0.75f;

  // The announcement of a new recipe.
  ARecipeDisplayState();
  // Browsing the cookbook (0) or the cocktail book (1).
  explicit ARecipeDisplayState(Vorlen::TINT32 a_iMode);
  // The ingredients' models still made are destroyed.
  ~ARecipeDisplayState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // The first update sets the book up; then paging and closing.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  Vorlen::TINT32 GetPage() const { return m_iPage; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  Vorlen::TBOOL IsNewRecipe() const { return m_bNewRecipe; }
  RECIPESTATE GetState() const { return m_eState; }
  APageBook& GetBook() { return m_oBook; }
  AGUI2TextBox& GetRecipeName() { return m_oRecipeNameTextBox; }
  AGUI2TextBox& GetIngredientName(Vorlen::TINT32 a_iCell) { return m_aoIngredientNames[a_iCell]; }
  AGUI2ModelRenderer& GetIngredientView(Vorlen::TINT32 a_iCell) { return m_aoRenderers[a_iCell]; }
  // The ingredient's model once a page has shown it, else null.
  AAnimatableObject* GetIngredientModel(Vorlen::TINT32 a_iIngredient) const { return m_apIngredientModels[a_iIngredient]; }
  const ACookingData& GetData() const { return m_oData; }

private:
  void SetUp();
  void BuildPage();
  void BuildIngredientRow();
  // A view of that square size with the book's camera.
  static void BuildIngredientView(AGUI2ModelRenderer& a_rView, Vorlen::TFLOAT a_fSize);
  void UpdatePage();
  void ShowRecipe();
  void LoadCookingData();
  // The ingredient's model, made from its unit type the first time it is
  // asked for; null without one.
  AAnimatableObject* FindIngredientModel(Vorlen::TINT32 a_iIngredient);
  // The model upright (about X by pi/2), turned by the angles and the
  // traits' hold rotation, scaled by the ingredient's, the traits' and the
  // given scale; at the position when asked; about its own centre when the
  // ingredient says so.
  void PlaceIngredientModel(Vorlen::TINT32 a_iIngredient, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rAngles,
                            Vorlen::TFLOAT a_fScale, Vorlen::TBOOL a_bSetPosition);
  Vorlen::TBOOL IsIngredientModelShown(AAnimatableObject* a_pModel) const;
  void RemoveIngredientModels();
  void DestroyIngredientModels();
  Vorlen::TBOOL IsOfMode(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TBOOL IsShown(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 CountKnown() const;
  Vorlen::TINT32 CountOfMode() const;
  Vorlen::TINT32 GetPagePosition() const;
  Vorlen::TINT32 FindFirst() const;
  Vorlen::TINT32 FindLast() const;
  Vorlen::TINT32 FindNext() const;
  Vorlen::TINT32 FindPrevious() const;

  APageBook m_oBook;
  Vorlen::T2GUIRectangle m_oNameRow;
  Vorlen::T2GUIRectangle m_oIngredientRow;
  Vorlen::T2GUIRectangle m_aoCells[NUM_CELLS];
  AGUI2TextBox m_oRecipeNameTextBox;
  AGUI2TextBox m_aoIngredientNames[NUM_CELLS];
  AGUI2TextBox m_aoPlusSigns[NUM_CELLS];
  AGUI2ModelRenderer m_aoRenderers[NUM_CELLS];
  ACookingData m_oData;
  AAnimatableObject* m_apIngredientModels[ACookingData::MAX_INGREDIENTS] = {};
  const Vorlen::TUINT8* m_pbKnownRecipes;
  Vorlen::TINT32 m_iNumKnown;
  Vorlen::TINT32 m_iPage;
  Vorlen::TBOOL m_bNewRecipe;
  APageInput m_oInput;
  Vorlen::TINT32 m_iMode;
  RECIPESTATE m_eState;
};
