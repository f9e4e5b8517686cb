// The subtitles: a game-system task that owns the subtitle file of the
// current asset library and language and a pool of ten subtitles. Timed
// subtitles run on the manager's clock and go by themselves at their first
// gap; driven ones follow the time their owner sets until it releases them.
//
// Files are "Data/Subs/<language folder>/<name>.kvz" with one symbol per
// recording (its sound name in lower case, without ".wav").
#pragma once

#include "GUI/ASubtitle.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class TKVZ;
}

class ASubtitleManager : public Vorlen::TTask, public Vorlen::TSingleton<ASubtitleManager>
{
  TDECLARE_CLASS(ASubtitleManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_SUBTITLES = 10;
  static constexpr Vorlen::TINT32 PATH_SIZE = 256;

  ASubtitleManager();
  ~ASubtitleManager() override;

  // Unloads any file and loads the named one of the current language. A
  // name with a path part ("/", "\\", "..") or a file that does not load
  // gives a warning, no file and false.
  Vorlen::TBOOL LoadSubtitles(const char* a_szName);
  // The active subtitles are released, then the file goes.
  void UnloadSubtitles();
  // The subtitle of the named recording, or null without a file, without a
  // valid record of that name or with all ten in use. A duration above 0
  // (seconds) stretches its lines to that length.
  ASubtitle* CreateSubtitle(const char* a_szName, Vorlen::TFLOAT a_fDuration, Vorlen::TBOOL a_bTimed);
  // Resets it and returns it to the free list (when it was active).
  void ReleaseSubtitle(ASubtitle* a_pSubtitle);

  // Advances the timed subtitles and releases those that show nothing.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL Reset() override { return TTRUE; }

  // "GBR" for language 1, else the locale manager's name of the language.
  static const char* GetLanguageFolder(Vorlen::TINT32 a_iLanguage);
  // Null without a file.
  Vorlen::TKVZ* GetSubtitleFile() const { return m_pSubtitleFile; }
  // The name last given to LoadSubtitles; empty after UnloadSubtitles.
  const Vorlen::TString8& GetFileName() const { return m_oFileName; }
  Vorlen::TINT32 GetNumFree() const { return m_oFreeList.Size(); }
  Vorlen::TINT32 GetNumTimed() const { return m_oTimedList.Size(); }
  Vorlen::TINT32 GetNumDriven() const { return m_oDrivenList.Size(); }

  // The record at a symbol when it lies whole in the file: its lines and
  // their terminated texts; null otherwise.
  static const ASubtitleData* FindCheckedRecord(const Vorlen::TKVZ& a_rFile, const char* a_szName);

private:
  typedef Vorlen::T2SList<ASubtitle, 0> t_List;

  static Vorlen::TBOOL ListHolds(const t_List& a_rList, const ASubtitle* a_pSubtitle);

  t_List m_oTimedList;
  t_List m_oDrivenList;
  t_List m_oFreeList;
  Vorlen::TKVZ* m_pSubtitleFile;
  ASubtitle* m_pSubtitles;
  Vorlen::TString8 m_oFileName;
};
