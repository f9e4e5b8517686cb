// A vegetable of the veggie-patch game (carrot, melon, cabbage or pumpkin)
// in a plot of the patch. A thief digs it up and carries it off; dropped,
// it is tossed back toward the middle of the patch, fades out once down
// and grows again in a free plot of its kind; carried out through a gate
// it is lost.
#pragma once

#include "Units/Core/ACarryableUnit.h"

class AVeggiePatchData;
struct AVeggiePatchPlot;

class AVeggiePatchVeggie : public ACarryableUnit
{
  TDECLARE_CLASS(AVeggiePatchVeggie, ACarryableUnit)

public:
  enum STATE : Vorlen::TINT32
  {
    STATE_PLANTED = 0,
    STATE_TAKEN = 1,
    STATE_TOSSED = 2,
    STATE_REGROWING = 3,
    STATE_STOLEN = 4,
  };

  AVeggiePatchVeggie() = default;
  ~AVeggiePatchVeggie() override = default;

  // The carryable spawn, then the kind from the type's name.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The toss, the fade and the regrowing; not the base update.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  void Plant(AVeggiePatchPlot* a_pPlot, AVeggiePatchData* a_pPatch);
  // Only a planted vegetable may be taken.
  Vorlen::TBOOL TryTake();
  // Dropped at the place: it flies back toward the middle of the patch.
  void Toss(const Vorlen::TVector4& a_rPosition);
  void OnStolen();
  void Hide();

  Vorlen::TINT32 GetKind() const { return m_eKind; }
  Vorlen::TINT32 GetVeggieState() const { return m_eVeggieState; }
  AVeggiePatchPlot* GetPlot() const { return m_pPlot; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }

private:
  void Land();
  // False when every plot of its kind holds a vegetable: it waits.
  Vorlen::TBOOL Regrow();
  void PlaceAt(const AVeggiePatchPlot& a_rPlot);

  Vorlen::TINT32 m_eKind = 0;
  Vorlen::TINT32 m_eVeggieState = STATE_PLANTED;
  AVeggiePatchPlot* m_pPlot = TNULL;
  AVeggiePatchData* m_pPatch = TNULL;
  Vorlen::TFLOAT m_fTimer = 0.0f;
};
