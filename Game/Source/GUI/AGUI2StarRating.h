// Rates a thrown or shot distance with up to four gold stars, or announces
// a new record with five: the stars fly in one after another from the right
// edge onto a wooden plank and settle in a row, with a verdict below them.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "Math/TVector2.h"

class AGUI2StarRating
{
public:
  static constexpr Vorlen::TINT32 NUM_STARS = 5;
  static constexpr Vorlen::TFLOAT FLY_IN_SPEED = 1500.0f;
  static constexpr Vorlen::TFLOAT FLY_OUT_SPEED = 1600.0f;

  AGUI2StarRating();
  // Removes the label, its holder, the stars (last first) and the plank.
  ~AGUI2StarRating();
  AGUI2StarRating(const AGUI2StarRating&) = delete;
  AGUI2StarRating& operator=(const AGUI2StarRating&) = delete;

  // About the point (W x, H y) of the GUI root, stars of min(W, H) x size;
  // inactive. Always true.
  Vorlen::TBOOL Create(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSize);
  void SetActive(Vorlen::TBOOL a_bActive);
  // False when unchanged.
  Vorlen::TBOOL SetRating(Vorlen::TINT32 a_iRating);
  // Five stars and the new best for a record (true); else 0 to 4 stars.
  Vorlen::TBOOL Rate(Vorlen::TFLOAT a_fDistance, Vorlen::TFLOAT& a_rfBest);
  // Moves the stars; true while one flies in.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TINT32 GetRating() const { return m_iRating; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  const Vorlen::TVector2& GetStarPosition(Vorlen::TINT32 a_iStar) const { return m_avStarPositions[a_iStar]; }
  const Vorlen::TVector2& GetStarHome(Vorlen::TINT32 a_iStar) const { return m_avStarHomes[a_iStar]; }
  const Vorlen::TVector2& GetExit() const { return m_vExit; }
  Vorlen::T2GUIRectangle& GetPlank() { return m_oPlank; }
  AGUI2TextBox& GetLabel() { return m_oLabel; }

private:
  // The verdict text of a rating.
  const Vorlen::TWCHAR* GetVerdict(Vorlen::TINT32 a_iRating) const;
  // The label made again at the verdict's width, showing it.
  void MakeLabel(const Vorlen::TWCHAR* a_wszText);
  // The star one step toward the point, never past it; true when it moved.
  Vorlen::TBOOL MoveStar(Vorlen::TINT32 a_iStar, const Vorlen::TVector2& a_rTo, Vorlen::TFLOAT a_fStep);

  Vorlen::T2GUIRectangle m_oPlank;
  Vorlen::T2GUIRectangle m_aStars[NUM_STARS];
  Vorlen::T2GUIRectangle m_oLabelHolder;
  AGUI2TextBox m_oLabel;
  Vorlen::TVector2 m_vCentre;
  Vorlen::TVector2 m_avStarHomes[NUM_STARS];
  Vorlen::TVector2 m_avStarPositions[NUM_STARS];
  Vorlen::TVector2 m_vExit;
  Vorlen::TINT32 m_iRating;
  Vorlen::TBOOL m_bActive;
  Vorlen::TBOOL m_bMoving;
  const Vorlen::TWCHAR* m_apszVerdicts[NUM_STARS];
};
