// A texture section whose rectangle steps through a list of frames over
// time. The section's own rectangle is frame 0 and is not part of the loop.
#pragma once

#include "TGUI/TGUITextureSection.h"
#include "Vorlen/TArray.h"

namespace Vorlen {

class TGUITextureAnimation : public TGUITextureSection
{
  TDECLARE_CLASS(TGUITextureAnimation, TGUITextureSection)

public:
  struct Frame
  {
    TUINT16 uiX = 0;
    TUINT16 uiY = 0;
    TUINT16 uiWidth = 0;
    TUINT16 uiHeight = 0;
  };

  TGUITextureAnimation();
  // a_iNumFrames frames of (0, 0, 0, 0).
  TGUITextureAnimation(TUINT16 a_uiTextureID, const TPString8& a_rName, TINT32 a_iNumFrames, TFLOAT a_fDuration, TUINT16 a_uiX, TUINT16 a_uiY,
                       TUINT16 a_uiWidth, TUINT16 a_uiHeight, TUINT32 a_uiRotation, TUINT32 a_uiReserved, TUINT32 a_uiFlipX, TUINT32 a_uiFlipY);
  TGUITextureAnimation(const TGUITextureAnimation& a_rOther);

  TGUITextureSection* Clone() const override;
  // Frame 0 is the own rectangle, frame n the list's entry n - 1.
  void GetFrameRect(TUINT16& a_rX, TUINT16& a_rY, TUINT16& a_rWidth, TUINT16& a_rHeight, TINT32 a_iFrame) const override;
  // The list entry of the time, looping over the list; the own rectangle
  // without frames.
  void GetRect(TUINT16& a_rX, TUINT16& a_rY, TUINT16& a_rWidth, TUINT16& a_rHeight, TFLOAT a_fTime) const override;
  void SetFrameRect(TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight, TINT32 a_iFrame) override;

  // Frame numbers count from 1: the new frame becomes frame n.
  void InsertFrame(TINT32 a_iFrame, const Frame& a_rFrame);
  void RemoveFrame(TINT32 a_iFrame);

  TINT32 GetNumFrames() const { return m_aFrames.Size(); }
  TFLOAT GetDuration() const { return m_fDuration; }
  void SetDuration(TFLOAT a_fDuration) { m_fDuration = a_fDuration; }

private:
  TFLOAT m_fDuration;
  TArray<Frame> m_aFrames;
};

}  // namespace Vorlen
