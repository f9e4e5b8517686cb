// A row of up to five wing feathers: a lit one shows normally with a burst
// of glow when it lights up; one that goes out heats up through four hot
// frames and ends burnt.
#pragma once

#include "GUI/T2GUIRectangle.h"

class AGUI2Feathers : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 MAX_FEATHERS = 5;
  static constexpr Vorlen::TINT32 NUM_FRAMES = 6;

  AGUI2Feathers();
  // Frees the frame table.
  ~AGUI2Feathers() override;

  // The feathers in use (taken into 0..5), none lit; true.
  Vorlen::TBOOL Create(Vorlen::TINT32 a_iCount);
  void Destroy();
  // Feathers below n lit (n taken into 0..5), the others out.
  void SetLit(Vorlen::TINT32 a_iLit);
  virtual void SetShown(Vorlen::TBOOL a_bShown) { SetVisible(a_bShown); }

  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TINT32 GetNumLit() const { return m_iNumLit; }
  Vorlen::TINT32 GetFrame(Vorlen::TINT32 a_iFeather) const { return m_aiFrames[a_iFeather]; }
  Vorlen::T2GUIRectangle& GetFeather(Vorlen::TINT32 a_iFeather) { return m_aFeathers[a_iFeather]; }
  Vorlen::T2GUIRectangle& GetGlow(Vorlen::TINT32 a_iFeather) { return m_aGlows[a_iFeather]; }

private:
  void ShowFrame(Vorlen::TINT32 a_iFeather, Vorlen::TINT32 a_iFrame);
  void TickGlow(Vorlen::TINT32 a_iFeather, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::T2GUIRectangle m_aFeathers[MAX_FEATHERS];
  Vorlen::TINT32 m_iNumFeathers;
  Vorlen::TINT32 m_iNumLit;
  Vorlen::T2GUITextureSection** m_apFrames;
  Vorlen::T2GUIRectangle m_aGlows[MAX_FEATHERS];
  Vorlen::TFLOAT m_afTimers[MAX_FEATHERS];
  Vorlen::TFLOAT m_afGlowScales[MAX_FEATHERS];
  Vorlen::TFLOAT m_afGlowAngles[MAX_FEATHERS];
  Vorlen::TINT32 m_aiFrames[MAX_FEATHERS];
  Vorlen::TUINT8 m_uAnimMask;
};
