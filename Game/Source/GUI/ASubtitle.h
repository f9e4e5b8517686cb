// One subtitle: the timed lines of one voice-over recording, read in place
// from the subtitle file, shown one at a time in a text box at the bottom of
// the game GUI's root. The manager owns ten of them and moves each between
// its free, timed and driven lists.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "GUI/AGUI2TextBox.h"
#include "Vorlen/T2SList.h"

// A line of a subtitle record, 12 bytes in the file.
struct ASubtitleLine
{
  // Milliseconds from the start of the recording; the end is exclusive.
  Vorlen::TINT32 iStart;
  Vorlen::TINT32 iEnd;
  Vorlen::TPtr32<const Vorlen::TWCHAR> wszText;
};
static_assert(sizeof(ASubtitleLine) == 12 && alignof(ASubtitleLine) == 4);
static_assert(offsetof(ASubtitleLine, iEnd) == 4 && offsetof(ASubtitleLine, wszText) == 8);

// A recording's symbol: the line count, then the lines in time order. The
// last line's end is the length of the whole subtitle.
struct ASubtitleData
{
  Vorlen::TINT32 iNumLines;
  ASubtitleLine aLines[1];

  const ASubtitleLine* GetLines() const { return aLines; }
};
static_assert(offsetof(ASubtitleData, aLines) == 4);

class ASubtitle : public Vorlen::T2SList<ASubtitle, 0>::Node
{
public:
  static constexpr const char* FONT_NAME = "Rekord18";
  // The box spans the root less this on each side ...
  static constexpr Vorlen::TFLOAT SIDE_MARGIN = 12.0f;
  // ... and sits this far above its bottom edge.
  static constexpr Vorlen::TFLOAT BOTTOM_MARGIN = 16.0f;

  ASubtitle();
  virtual ~ASubtitle();

  // Resets, takes the data (a checked record) and shows the box, with the
  // first line when it starts at 0.
  void Create(const ASubtitleData* a_pData);
  // Stretches or squeezes the lines to last a_iMilliseconds; data without
  // lines or with a last end of 0 or less is left unscaled.
  void SetDuration(Vorlen::TINT32 a_iMilliseconds);
  // The clock and the line shown at it; a clock that went back rescans
  // from the first line.
  void SetTime(Vorlen::TINT32 a_iMilliseconds);
  // Advances the clock; true while a line is shown.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
  // No data, clock 0, scale 1, the box empty and off the screen.
  void Reset();
  // The box (re)created and put on top of the root's children.
  void Show();

  const ASubtitleData* GetData() const { return m_pData; }
  Vorlen::TINT32 GetLine() const { return m_iLine; }
  Vorlen::TINT32 GetTime() const { return m_iTime; }
  const Vorlen::TWCHAR* GetText() const { return m_pwszText; }
  Vorlen::TFLOAT GetTimeScale() const { return m_fTimeScale; }
  AGUI2TextBox& GetTextBox() { return m_oTextBox; }

private:
  // A line time times the scale, truncated toward zero.
  Vorlen::TINT32 Scaled(Vorlen::TINT32 a_iTime) const;

  const ASubtitleData* m_pData;
  Vorlen::TINT32 m_iLine;
  Vorlen::TINT32 m_iTime;
  const Vorlen::TWCHAR* m_pwszText;
  AGUI2TextBox m_oTextBox;
  Vorlen::TFLOAT m_fTimeScale;
};
