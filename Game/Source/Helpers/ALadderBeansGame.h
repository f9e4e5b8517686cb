// The eight magic milkweed plants of the farm: each grows from a seed into a
// beanstalk over eight stages. A fully grown stalk opens its navigation area
// ("mweed%02d"), so the player can climb it. The stages and heights live in
// the sim persistent data; this object owns the plant units that show them
// and raises them a unit per second after each stage. Growing a last stage
// unlocks a reward and shows a message pop-up.
#pragma once

#include "Helpers/ASimPersistData.h"
#include "Math/TVector4.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TObject.h"

class AFunctionTable;
class AGameState;
class AInteriorArea;
class AUnit;
class ACollisionObjectMesh;

class ALadderBeansGame : public Vorlen::TObject
{
  TDECLARE_CLASS(ALadderBeansGame, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_PLANTS = 8;
  static constexpr Vorlen::TINT32 NUM_STAGE_HEIGHTS = 9;
  static constexpr Vorlen::TINT8 FULL_STAGE = 8;
  // The plant's shown height is still moving toward its target.
  static constexpr Vorlen::TUINT8 FLAG_RISING = 0x2;
  // Set on a plant's area while it is closed.
  static constexpr Vorlen::TUINT32 AREA_CLOSED = 0x400;
  // A stalk that aimed launchers may lock on to.
  static constexpr Vorlen::TUINT32 STALK_TARGET_FLAG = 0x200;
  static constexpr Vorlen::TINT32 STRING_POPUP_TITLE = 326;
  static constexpr Vorlen::TINT32 STRING_POPUP_TEXT = 204;
  // Squared distances of the fade: opaque nearer, gone further.
  static constexpr Vorlen::TFLOAT FADE_NEAR = 2500.0f;
  static constexpr Vorlen::TFLOAT FADE_FAR = 5625.0f;
  static constexpr Vorlen::TFLOAT FADE_RATE = 0.00032f;
  static constexpr Vorlen::TINT32 AREA_NAME_SIZE = 16;

  // One plant: the number in its area's name "mweed%02d", the stage-0
  // height and the growth each stage adds (up is -Y), and the stalk's
  // offset from its area's centre at stage 0 and fully grown.
  struct PlantInfo
  {
    Vorlen::TINT32 m_iNumber;
    Vorlen::TFLOAT m_afHeights[NUM_STAGE_HEIGHTS];
    Vorlen::TFLOAT m_fNearOffset;
    Vorlen::TFLOAT m_fFarOffset;
  };

  static const PlantInfo ms_aPlantInfo[NUM_PLANTS];

  ALadderBeansGame();
  // Destroys the stalks and leaves the pop-up.
  ~ALadderBeansGame() override;
  ALadderBeansGame(const ALadderBeansGame&) = delete;
  ALadderBeansGame& operator=(const ALadderBeansGame&) = delete;

  virtual AFunctionTable* GetFunctionTable();
  // The game the play state made last (its Create), until it goes; null
  // without one.
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);
  static AFunctionTable ms_oFunctionTable;

  // The plant units over the persistent records; true.
  Vorlen::TBOOL Create();
  void DestroyStalks();
  // Raises rising plants; true when every plant has finished rising.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
  // Each plant unit's opacity by its distance from the camera.
  void UpdateFade();
  // The opacity at that squared horizontal distance.
  static Vorlen::TFLOAT GetFadeOpacity(Vorlen::TFLOAT a_fSquaredDistance);
  // The game last created (the play state's), until it dies; null for none.
  static ALadderBeansGame* GetActive() { return ms_pActive; }

  Vorlen::TBOOL IsPlanted(Vorlen::TUINT32 a_uiPlant) const;
  // The plant whose unit it is, else -1.
  Vorlen::TINT32 GetPlantIndex(const AUnit* a_pUnit) const;
  // A seed planted at stage 0: stage 1, rising; a seed leaves the player.
  void Plant(Vorlen::TUINT32 a_uiPlant);
  // The milk hit a growing plant that is not rising: one stage more.
  void Grow(Vorlen::TUINT32 a_uiPlant);
  // Plants the closed plant area the player stands in.
  void EnableMilkWeedForCurrentArea();
  // Closes the pop-up and resumes the game; true.
  Vorlen::TBOOL OnPopupResponse(AGameState* a_pPopup);

  static Vorlen::TINT32 GetPlantNumber(Vorlen::TUINT32 a_uiPlant);
  // The plant whose number's digit is the name's seventh character; -1 for
  // none or a shorter name.
  static Vorlen::TINT32 GetPlantFromAreaName(const char* a_szName);
  // The area's name in its network, or null.
  static const char* GetAreaName(const AInteriorArea* a_pArea);
  // The top of the area's fully grown stalk; false for an area of no plant.
  static Vorlen::TBOOL GetStalkTop(const AInteriorArea* a_pArea, Vorlen::TVector4& a_rOut);
  // The milkweed spot of the area: where its plant's stalk stands at stage
  // 0, on the floor; false for an area of no plant.
  static Vorlen::TBOOL GetAreaMilkweedPosition(const AInteriorArea* a_pArea, Vorlen::TVector4& a_rOut);
  // Places the stalk of the area's plant by its shown height.
  void PlaceStalk(const AInteriorArea* a_pArea);
  // Clears (open) or sets (closed) the area's closed bit in the current
  // network; nothing when it lacks the area.
  static void SetAreaOpen(const char* a_szName, Vorlen::TBOOL a_bOpen);
  // "mweed%02d" of the plant's number into the buffer (AREA_NAME_SIZE) and
  // that area of the current network, or null.
  static AInteriorArea* GetPlantArea(Vorlen::TUINT32 a_uiPlant, char* a_szName);
  // The unit's collision off; when active, on again with the target flag.
  static void SetStalkActive(AUnit* a_pUnit, Vorlen::TBOOL a_bActive);
  // Horizontal unit vector from the position toward the area's second
  // special point; +Z without one.
  static void GetStalkDirection(const AInteriorArea* a_pArea, const Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rOut);

  AUnit* GetStalk(Vorlen::TINT32 a_iPlant) const { return m_apStalks[a_iPlant]; }
  Vorlen::TBOOL IsGrowing() const { return m_bGrowing; }

private:
  static Vorlen::TFLOAT FullHeight(Vorlen::TINT32 a_iPlant);
  // Takes one milkweed seed from player 0's inventory.
  void TakeSeed();
  // The reward of the n-th full plant and its pop-up, once.
  void OnFullyGrown();
  static Vorlen::TBOOL PopupCallback(void* a_pCaller, void* a_pOwner, void* a_pData);

  static ALadderBeansGame* ms_pActive;

  Vorlen::TBOOL m_bGrowing;
  ASimPersistData::Plant* m_pPlants;
  AUnit* m_apStalks[NUM_PLANTS];
  ACollisionObjectMesh* m_apStalkCollision[NUM_PLANTS];
  Vorlen::TGenericListener m_oPopupListener;
};
