// A line a game reads from a resource file of its own (a swarm's patrol, a
// coin trail): the file and the spline made from one of its symbols. The
// spline's segments stay in the file's memory, so the file stays loaded
// while the holder lives. A file that cannot be read or lacks its symbol
// gives an empty line (the spline answers from no segment) and a warning
// naming the game.
#pragma once

#include "File/TKVZ.h"
#include "Helpers/ASpline.h"

class AMiniGameSplineFile
{
public:
  // Loads the file, makes the spline from the symbol, then drops the
  // file's symbol table. a_szOwner names the game in the log.
  AMiniGameSplineFile(const char* a_szOwner, const char* a_szFile, const char* a_szSymbol);
  // The spline's length table, then the file.
  ~AMiniGameSplineFile();
  AMiniGameSplineFile(const AMiniGameSplineFile&) = delete;
  AMiniGameSplineFile& operator=(const AMiniGameSplineFile&) = delete;

  ASpline& GetSpline() { return m_oSpline; }
  const ASpline& GetSpline() const { return m_oSpline; }
  Vorlen::TBOOL IsEmpty() const { return m_oSpline.GetNumSegments() == 0; }

private:
  Vorlen::TKVZ m_oFile;
  ASpline m_oSpline;
};
