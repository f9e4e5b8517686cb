// Shows a slideshow of full-screen pictures, then hands over to the state
// that follows it, which replaces it on the stack (without one the state
// removes itself). Pictures are not shown yet: the state ends at its first
// update.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/AGUISlideshow.h"
#include "GameInterface/AGameState.h"
#include "Vorlen/TPString8.h"

class ASlideshowState : public AGameState
{
  TDECLARE_CLASS(ASlideshowState, AGameState)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_IMAGES = 8;

  ASlideshowState(const AGUISlideshow::Settings& a_rSettings, AGameState* a_pNextState, Vorlen::TINT32 a_iFlag);
  ~ASlideshowState() override;

  // Appends a picture; pictures beyond MAX_NUM_IMAGES are refused.
  void AddImage(const Vorlen::TPString8& a_rName);

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  const AGUISlideshow::Settings& GetSettings() const { return m_oSettings; }
  Vorlen::TINT32 GetFlag() const { return m_iFlag; }
  Vorlen::TINT32 GetNumImages() const { return m_iNumImages; }
  const Vorlen::TPString8& GetImage(Vorlen::TINT32 a_iIndex) const { return m_aImages[a_iIndex]; }
  AGameState* GetNextState() const { return m_pNextState; }

private:
  AGUISlideshow::Settings m_oSettings;
  AGameState* m_pNextState;
  Vorlen::TINT32 m_iFlag;
  Vorlen::TINT32 m_iNumImages;
  Vorlen::TPString8 m_aImages[MAX_NUM_IMAGES];
};
