// The high-squirt challenge: at one of twelve marked spots the player puts
// on the sunglasses and squirts milk as far as possible with the aimed
// launcher. The scene prepares the player and the launcher, shows an
// instruction and the spot's record with its holder, and pays pickups when
// a squirt improves the player's place in the spot's table. Laid over the
// play state; made by class name.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"

class ASimPlayerMainHudElement;
class AUnitPlayer;
struct AHighScoreRecord;

namespace ASuperSquirtRules {

constexpr Vorlen::TINT32 NUM_LOCATORS = 14;
constexpr Vorlen::TINT32 NUM_SPOTS = 12;
constexpr Vorlen::TINT32 TEXT_SIZE = 128;
// The record of the nearest locator "highsquirt_NN" (1-based, -1 for none).
Vorlen::TINT32 SpotOfLocator(Vorlen::TINT32 a_iNumber);
// " 12,34 <unit>" in languages 4 and 5 (truncated), " 12.35 <unit>"
// otherwise (rounded).
void FormatRecord(Vorlen::TWCHAR* a_wszOut, Vorlen::TINT32 a_iSize, Vorlen::TINT32 a_iLanguage, Vorlen::TFLOAT a_fScore, const Vorlen::TWCHAR* a_wszUnit);
// A new rank pays when the player held no place or a worse one.
Vorlen::TBOOL PaysReward(Vorlen::TINT32 a_iRank, Vorlen::TINT32 a_iPreviousRank);

}  // namespace ASuperSquirtRules

class ASuperSquirtMicroGame : public AGameState
{
  TDECLARE_CLASS(ASuperSquirtMicroGame, AGameState)

public:
  enum State : Vorlen::TINT32
  {
    STATE_WAIT_HAND = 0,
    STATE_FIND_SUNGLASSES = 1,
    STATE_WAIT_WORN = 2,
    STATE_ARMING = 3,
    STATE_PLAYING = 4,
  };

  ASuperSquirtMicroGame();
  ~ASuperSquirtMicroGame() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  Vorlen::TINT32 FindNearestSpot() const;
  void BuildRecordPanel();

  Vorlen::TINT32 GetSpot() const { return m_iSpot; }
  Vorlen::TINT32 GetState() const { return m_eState; }
  Vorlen::TBOOL HasSunglasses() const { return m_bHasSunglasses; }
  const Vorlen::TWCHAR* GetMessage() const { return m_wszMessage; }
  const Vorlen::TWCHAR* GetRecordText() const { return m_wszRecordText; }
  AGUI2TextBox& GetHolderText() { return m_oHolderText; }
  Vorlen::T2GUIRectangle& GetPortrait() { return m_oPortrait; }
  Vorlen::T2GUIRectangle& GetPanel() { return m_oPanel; }

protected:
  // Whether the player wears the sunglasses; one without a control
  // component or without an inventory does not.
  virtual Vorlen::TBOOL IsWearingSunglasses() const;
  // Where the player stands (false without a player).
  virtual Vorlen::TBOOL GetPlayerPosition(Vorlen::TVector4& a_rOut) const;

private:
  void Begin();
  void ArmLauncher(Vorlen::TBOOL a_bArm);
  void UpdateState();
  void UpdateRank();
  void UpdateAim();
  void SetMessage(Vorlen::TINT32 a_iString);
  void LayOutPanel();

  AUnitPlayer* m_pPlayer;
  Vorlen::TWCHAR m_wszMessage[ASuperSquirtRules::TEXT_SIZE];
  Vorlen::TWCHAR m_wszRecordText[ASuperSquirtRules::TEXT_SIZE];
  AGUI2TextBox m_oMessageText;
  AGUI2TextBox m_oHolderText;
  AGUI2TextBox m_oRecordText;
  Vorlen::T2GUIRectangle m_oPortrait;
  Vorlen::T2GUIRectangle m_oPanelFrame;
  Vorlen::T2GUIRectangle m_oPanel;
  ASimPlayerMainHudElement* m_pMainHud;
  Vorlen::TINT32 m_iSpot;
  Vorlen::TINT32 m_eState;
  Vorlen::TBOOL m_bHasSunglasses;
  Vorlen::TBOOL m_bPlayStateHudHidden;
  // "rekord18", held from insertion to removal.
  Vorlen::T2GUIFont* m_pFont;
};
