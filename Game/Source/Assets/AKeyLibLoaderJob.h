// A job that has the loader thread read a keyframe library file into the
// engine's keyframe-library list; once read, the library is handed to the
// owner through the output pointer, when one is set.
#pragma once

#include "Assets/AMainThreadJob.h"
#include "File/TFileStreamJob.h"

namespace Vorlen {
class TKeyframeLibrary;
}

// The loader thread's part: loads the library of the stored file name.
class AKeyframeLibStreamJob : public Vorlen::TFileStreamJob
{
public:
  static constexpr Vorlen::TUINT32 FILE_NAME_SIZE = 64;

  AKeyframeLibStreamJob() : Vorlen::TFileStreamJob(TNULL), m_pLibrary(TNULL) { m_szFileName[0] = '\0'; }

  // Copies at most 63 characters of the name (a longer one is refused with
  // an error and reads nothing).
  void Init(const char* a_szFileName);
  void Process() override;

  Vorlen::TKeyframeLibrary* GetLibrary() const { return m_pLibrary; }
  const char* GetFileName() const { return m_szFileName; }

private:
  Vorlen::TKeyframeLibrary* m_pLibrary;
  char m_szFileName[FILE_NAME_SIZE];
};

class AKeyLibLoaderJob : public AMainThreadJob
{
public:
  AKeyLibLoaderJob() : m_ppOutLibrary(TNULL) {}

  void Init(const char* a_szFileName) { m_oStreamJob.Init(a_szFileName); }
  // Where the library goes when it is read (may be null).
  void SetOutLibrary(Vorlen::TKeyframeLibrary** a_ppOutLibrary) { m_ppOutLibrary = a_ppOutLibrary; }

  void BeginJob() override;
  Vorlen::TBOOL RunJob() override;

  Vorlen::TKeyframeLibrary* GetLibrary() const { return m_oStreamJob.GetLibrary(); }

private:
  AKeyframeLibStreamJob m_oStreamJob;
  Vorlen::TKeyframeLibrary** m_ppOutLibrary;
};
