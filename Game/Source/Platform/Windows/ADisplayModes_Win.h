// The display modes the game may use: every size of at least 640 x 480 that
// a hardware device of the render interface's adapters offers, at 16 and at
// 32 bits, in the order they were found.
#pragma once

#include "Vorlen/T2Vector.h"
#include "Vorlen/TObject.h"

class ADisplayModes_Win : public Vorlen::TObject
{
  TDECLARE_CLASS(ADisplayModes_Win, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_MODES = 1024;

  struct Mode
  {
    Vorlen::TUINT32 uiWidth;
    Vorlen::TUINT32 uiHeight;
    Vorlen::TUINT32 uiColourDepth;
  };

  ADisplayModes_Win() = default;
  ~ADisplayModes_Win() override = default;

  // Fills the list from the render interface's adapter database; modes past
  // the list's capacity are left out.
  void Initialise();
  Vorlen::TBOOL DoesModeExist(const Vorlen::TUINT32& a_ruiWidth, const Vorlen::TUINT32& a_ruiHeight,
                              const Vorlen::TUINT32& a_ruiColourDepth) const;
  Vorlen::TINT32 GetNumModes() const { return m_oModes.Size(); }
  const Mode& GetMode(Vorlen::TINT32 a_iIndex) const { return m_oModes[a_iIndex]; }

private:
  // Appends the mode unless it is listed or the list is full.
  void AddMode(Vorlen::TUINT32 a_uiWidth, Vorlen::TUINT32 a_uiHeight, Vorlen::TUINT32 a_uiColourDepth);

  Vorlen::T2Vector<Mode, MAX_NUM_MODES> m_oModes;
};
