// Shows a slideshow of full-screen pictures, then hands over to the state
// that follows it, which replaces it on the stack (without one the state
// removes itself). A state without pictures hands over at once. Input goes
// through the map "ASlideshowState"; the slideshow alone decides on
// commands.
#pragma once

#include "GUI/AGUISlideshow.h"
#include "GameInterface/Stack/AGameState.h"
#include "Vorlen/TPString8.h"

class ASlideshowState : public AGameState
{
  TDECLARE_CLASS(ASlideshowState, AGameState)

public:
  // a_iFlag not 0: the first picture's name is localised.
  ASlideshowState(const AGUISlideshow::Settings& a_rSettings, AGameState* a_pNextState, Vorlen::TINT32 a_iFlag);
  ~ASlideshowState() override;

  void AddImage(const Vorlen::TPString8& a_rName) { m_oSlideshow.AddImage(a_rName); }

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnActivate() override;
  void OnDeactivate() override;

  const AGUISlideshow::Settings& GetSettings() const { return m_oSettings; }
  Vorlen::TINT32 GetFlag() const { return m_iFlag; }
  Vorlen::TINT32 GetNumImages() const { return m_oSlideshow.GetNumImages(); }
  const Vorlen::TPString8& GetImage(Vorlen::TINT32 a_iIndex) const { return m_oSlideshow.GetImage(a_iIndex); }
  AGameState* GetNextState() const { return m_pNextState; }
  AGUISlideshow& GetSlideshow() { return m_oSlideshow; }

private:
  static const Vorlen::TPString8& SlideshowStateMapName();
  void Finish();

  AGUISlideshow m_oSlideshow;
  AGUISlideshow::Settings m_oSettings;
  AGameState* m_pNextState;
  Vorlen::TINT32 m_iFlag;
  Vorlen::TBOOL m_bFinished;
};
