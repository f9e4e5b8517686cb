// The game state pushed while the viewer stands in a section whose high
// detail is not loaded: it pauses the root task, shows a small boxed message
// in the middle of the screen (rebuilt on every activation) and pops itself
// once the terrain reports loaded.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

class ATerrainLoadingStallState : public AGameState
{
  TDECLARE_CLASS(ATerrainLoadingStallState, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_TERRAIN_STALL; }
  static constexpr Vorlen::TINT32 MESSAGE_STRING = 287;
  static constexpr Vorlen::TUINT32 BACKGROUND_COLOUR = 0x80000000;

  ATerrainLoadingStallState() = default;
  ~ATerrainLoadingStallState() override;

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnActivate() override;
  void OnDeactivate() override;

  const AGUI2TextBox& GetMessage() const { return m_oMessage; }
  const Vorlen::T2GUIRectangle& GetBackground() const { return m_oBackground; }

private:
  AGUI2TextBox m_oMessage;
  Vorlen::T2GUIRectangle m_oBackground;
};
