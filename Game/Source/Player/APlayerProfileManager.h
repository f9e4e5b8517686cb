// The player profiles: a game-system manager object that holds the main
// profile, forwards its update, save and load, and tells it when the game's
// date changes.
#pragma once

#include "Helpers/AGameTimeManager.h"
#include "Player/APlayerSimProfile.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class APlayerProfileManager : public Vorlen::TObject, public Vorlen::TSingleton<APlayerProfileManager>
{
  TDECLARE_CLASS(APlayerProfileManager, Vorlen::TObject)

public:
  // Listens to the game clock when there is one.
  APlayerProfileManager();
  ~APlayerProfileManager() override;

  APlayerSimProfile* GetMainProfile() { return &m_oMainProfile; }
  // The main player: 0 male, 1 female, 2 not chosen; the costume 0 to 6.
  Vorlen::TINT32 GetMainGender() const { return m_oMainProfile.GetGender(); }
  void SetMainGender(Vorlen::TINT32 a_iGender) { m_oMainProfile.SetGender(a_iGender); }
  Vorlen::TINT32 GetMainCostume() const { return m_oMainProfile.GetCostume(); }
  void SetMainCostume(Vorlen::TINT32 a_iCostume) { m_oMainProfile.SetCostume(a_iCostume); }

  // The main profile's update, every frame.
  Vorlen::TBOOL UpdateMainProfile(Vorlen::TFLOAT a_fDeltaTime) { return m_oMainProfile.Update(a_fDeltaTime); }
  // The main profile's save and load; true whatever they answer.
  Vorlen::TBOOL SaveMainProfile(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL LoadMainProfile(AHackedQuickSave::Buffer* a_pBuffer);

  // The main profile hears of the change. True.
  static Vorlen::TBOOL OnDateChanged(APlayerProfileManager* a_pManager, AGameTimeManager* a_pTime, AGameTimeManager::DateChangeEvent* a_pEvent);

private:
  APlayerSimProfile m_oMainProfile;
  Vorlen::TListener<APlayerProfileManager, AGameTimeManager, AGameTimeManager::DateChangeEvent> m_oDateListener;
};
