/*
 * Picks the rectangle of a texture section that changes over time. GetRect turns a time into a
 * frame number and GetFrameRect turns that number into a rectangle, with the section's own
 * rectangle as the fallback. Public frame numbers start at 1 while the array starts at 0, so the
 * methods subtract one when they index it.
 */
#include "TGUI/TGUITextureAnimation.h"

#include <cmath>

namespace Vorlen {

TDEFINE_CLASS(TGUITextureAnimation, TGUITextureSection, 0, 1)

TGUITextureAnimation::TGUITextureAnimation() : m_fDuration(1.0f), m_aFrames(10, 0) {}

TGUITextureAnimation::TGUITextureAnimation(TUINT16 a_uiTextureID, const TPString8& a_rName, TINT32 a_iNumFrames, TFLOAT a_fDuration,
                                           TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight, TUINT32 a_uiRotation,
                                           TUINT32 a_uiReserved, TUINT32 a_uiFlipX, TUINT32 a_uiFlipY)
    : TGUITextureSection(a_uiTextureID, a_rName, a_uiX, a_uiY, a_uiWidth, a_uiHeight, a_uiRotation, a_uiReserved, a_uiFlipX, a_uiFlipY),
      m_fDuration(a_fDuration),
      m_aFrames(10, 0)
{
  // SetFrameRect changes existing frames and never adds any, so the entries are created here for
  // the caller to fill.
  for (TINT32 i = 0; i < a_iNumFrames; i++) m_aFrames.Push(Frame());
}

TGUITextureAnimation::TGUITextureAnimation(const TGUITextureAnimation& a_rOther)
    : TGUITextureSection(a_rOther), m_fDuration(a_rOther.m_fDuration), m_aFrames(a_rOther.m_aFrames)
{
}

TGUITextureSection* TGUITextureAnimation::Clone() const
{
  return new TGUITextureAnimation(*this);
}

void TGUITextureAnimation::GetFrameRect(TUINT16& a_rX, TUINT16& a_rY, TUINT16& a_rWidth, TUINT16& a_rHeight, TINT32 a_iFrame) const
{
  TASSERT(a_iFrame >= 0 && a_iFrame <= m_aFrames.Size());
  if (a_iFrame <= 0 || a_iFrame > m_aFrames.Size())
  {
    TGUITextureSection::GetFrameRect(a_rX, a_rY, a_rWidth, a_rHeight, 0);
    return;
  }
  const Frame& rFrame = m_aFrames[a_iFrame - 1];
  a_rX = rFrame.uiX;
  a_rY = rFrame.uiY;
  a_rWidth = rFrame.uiWidth;
  a_rHeight = rFrame.uiHeight;
}

void TGUITextureAnimation::GetRect(TUINT16& a_rX, TUINT16& a_rY, TUINT16& a_rWidth, TUINT16& a_rHeight, TFLOAT a_fTime) const
{
  const TINT32 iCount = m_aFrames.Size();
  if (iCount == 0)
  {
    TGUITextureSection::GetFrameRect(a_rX, a_rY, a_rWidth, a_rHeight, 0);
    return;
  }
  // A duration that is not positive, or a time before 0 (or not finite),
  // shows the first entry.
  TINT32 iIndex = 0;
  // The duration is that of a single frame. With 4 frames of 0.5 the period is 2.0; time 2.75
  // wraps to 0.75, divides to 1.5 and gives index 1, which is frame 2.
  if (m_fDuration > 0.0f && a_fTime >= 0.0f && std::isfinite(a_fTime))
  {
    const TFLOAT fPeriod = TFLOAT(iCount) * m_fDuration;
    const TFLOAT fTime = std::fmod(a_fTime, fPeriod);
    const TFLOAT fIndex = fTime / m_fDuration;
    // Rounding in the division can give exactly iCount for a time just below the period, so the
    // index is held to the last entry.
    iIndex = fIndex < TFLOAT(iCount) ? TINT32(fIndex) : iCount - 1;
    if (iIndex < 0) iIndex = 0;
  }
  GetFrameRect(a_rX, a_rY, a_rWidth, a_rHeight, iIndex + 1);
}

void TGUITextureAnimation::SetFrameRect(TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight, TINT32 a_iFrame)
{
  TASSERT(a_iFrame >= 0 && a_iFrame <= m_aFrames.Size());
  if (a_iFrame == 0)
  {
    TGUITextureSection::SetFrameRect(a_uiX, a_uiY, a_uiWidth, a_uiHeight, 0);
    return;
  }
  // Unlike GetFrameRect, a bad number does not fall back to the own rectangle, which would
  // overwrite it.
  if (a_iFrame < 0 || a_iFrame > m_aFrames.Size()) return;
  Frame& rFrame = m_aFrames[a_iFrame - 1];
  rFrame.uiX = a_uiX;
  rFrame.uiY = a_uiY;
  rFrame.uiWidth = a_uiWidth;
  rFrame.uiHeight = a_uiHeight;
}

void TGUITextureAnimation::InsertFrame(TINT32 a_iFrame, const Frame& a_rFrame)
{
  TASSERT(a_iFrame >= 1 && a_iFrame <= m_aFrames.Size() + 1);
  if (a_iFrame < 1 || a_iFrame > m_aFrames.Size() + 1) return;
  // A number one past the last frame is allowed and appends: with 3 frames, frame 4 goes to index
  // 3.
  m_aFrames.Insert(TArray<Frame>::Iterator(&m_aFrames, a_iFrame - 1), a_rFrame);
}

void TGUITextureAnimation::RemoveFrame(TINT32 a_iFrame)
{
  TASSERT(a_iFrame >= 1 && a_iFrame <= m_aFrames.Size());
  if (a_iFrame < 1 || a_iFrame > m_aFrames.Size()) return;
  // Closes the gap before dropping the tail. Removing frame 2 from A, B, C, D gives A, C, D, D,
  // and Pop leaves A, C, D.
  for (TINT32 i = a_iFrame - 1; i + 1 < m_aFrames.Size(); i++) m_aFrames[i] = m_aFrames[i + 1];
  m_aFrames.Pop();
}

}  // namespace Vorlen
