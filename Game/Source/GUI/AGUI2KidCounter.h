// A grid of up to twenty kid icons in rows of five under a caption: an icon
// lights up for each kid counted, and the shown count rolls toward the
// target one icon every 0.05 s. Mode 3 shows one large seeker icon instead.
// The owner calls Update every frame.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

namespace Vorlen {
class T2GUITextureSection;
}

class AGUI2KidCounter : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 NUM_ENTRIES = 20;
  static constexpr Vorlen::TINT32 SEEKER_ENTRY = 13;
  static constexpr Vorlen::TFLOAT ROLL_STEP = 0.05f;
  static constexpr Vorlen::TFLOAT LIT_TIME = 0.3f;
  static constexpr Vorlen::TFLOAT SIZE_TIME = 0.2f;
  // 1 / sin(3 pi / 4) and 1 / sin(3 pi / 5): the lit and the size curves settle at 1.
  static const Vorlen::TFLOAT ms_fLitEase;
  static const Vorlen::TFLOAT ms_fSizeEase;

  struct Entry
  {
    Vorlen::T2GUIRectangle m_oOn;
    Vorlen::T2GUIRectangle m_oOff;
    Vorlen::TFLOAT m_fOnTimer = 0.0f;
    Vorlen::TFLOAT m_fOnTarget = 0.0f;
    Vorlen::TFLOAT m_fOnFrom = 0.0f;
    Vorlen::TFLOAT m_fSizeTimer = 0.0f;
    Vorlen::TFLOAT m_fSizeTarget = 0.0f;
    Vorlen::TFLOAT m_fSizeFrom = 0.0f;
    Vorlen::TFLOAT m_fRowY = 0.0f;
    Vorlen::TINT32 m_iIndex = 0;
  };

  AGUI2KidCounter();
  // Removes the counter from its parent when it was created.
  ~AGUI2KidCounter() override;

  // Once only: 136 x 72 at the parent's bottom-right corner, the twenty
  // icons growing in and the caption on top.
  void Create(Vorlen::T2GUIElement* a_pParent);
  // SetMode, then every animation finished at once.
  void Init(Vorlen::TINT32 a_iMode, Vorlen::TINT32 a_iCapacity);
  void SetMode(Vorlen::TINT32 a_iMode, Vorlen::TINT32 a_iCapacity);
  // Clamped to 1..20; a larger target is lowered to it.
  void SetCapacity(Vorlen::TINT32 a_iCapacity);
  void SetTarget(Vorlen::TINT32 a_iTarget);
  // The caption, scaled down for long texts and fitted to them.
  void SetLabel(const Vorlen::TWCHAR* a_wszText);
  // Lights the first n icons in use.
  void ShowCount(Vorlen::TINT32 a_iCount);
  void SetIconSize(Vorlen::TFLOAT a_fSize);
  void Update(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TINT32 GetTarget() const { return m_iTarget; }
  Vorlen::TINT32 GetShown() const { return m_iShown; }
  Vorlen::TINT32 GetCapacity() const { return m_iCapacity; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  Vorlen::TFLOAT GetIconSize() const { return m_fIconSize; }
  Vorlen::TBOOL IsCreated() const { return m_bCreated; }
  const Entry& GetEntry(Vorlen::TINT32 a_iIndex) const { return m_aEntries[a_iIndex]; }
  AGUI2TextBox& GetLabel() { return m_oLabel; }
  // Whether the entry is one of the icons in use.
  Vorlen::TBOOL IsEntryInUse(Vorlen::TINT32 a_iIndex) const;

private:
  // The first entry in use.
  Vorlen::TINT32 FirstEntryInUse() const;
  void SetEntryLit(Entry& a_rEntry, Vorlen::TFLOAT a_fScale);
  void SetEntrySize(Entry& a_rEntry, Vorlen::TFLOAT a_fSize);
  void PlaceEntry(Entry& a_rEntry);
  void UpdateEntry(Entry& a_rEntry, Vorlen::TFLOAT a_fDeltaTime);

  AGUI2TextBox m_oLabel;
  Vorlen::T2GUITextureSection* m_pOnSection;
  Vorlen::T2GUITextureSection* m_pSeekSection;
  Vorlen::TBOOL m_bCreated;
  Vorlen::TFLOAT m_fRollTime;
  Vorlen::TFLOAT m_fOnScale;
  Vorlen::TINT32 m_iTarget;
  Vorlen::TINT32 m_iShown;
  Vorlen::TFLOAT m_fIconSize;
  Vorlen::TINT32 m_iCapacity;
  Vorlen::TINT32 m_iMode;
  Entry m_aEntries[NUM_ENTRIES];
};
