// What the sound targets share: the sound layer in its scripted mode, and
// the process's temporary folder as the current folder with the containers
// "Data/Sound/FSB/sfx.fsb" (two tones) and "Data/Sound/FSB/voice.fsb" (one),
// which the seeds' wave banks name: the layer opens containers through the
// system, not the file manager.
#pragma once

#include <filesystem>

#include "FMOD/FMODLayer.h"
#include "Fixtures/FSBWriter.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

class SoundScope
{
public:
  SoundScope() : m_oPrevious(std::filesystem::current_path())
  {
    static const bool s_bWritten = [] {
      using fixtures::FSBWriter;
      std::filesystem::create_directories(Folder() + "/Data/Sound/FSB");
      const std::vector<uint8_t> oSfx = FSBWriter::Write({FSBWriter::Tone("a", 440.0f, 22050, 0.05f), FSBWriter::Tone("b", 660.0f, 44100, 0.05f)});
      const std::vector<uint8_t> oVoice = FSBWriter::Write({FSBWriter::Tone("line", 300.0f, 22050, 0.1f)});
      WriteFile("Data/Sound/FSB/sfx.fsb", oSfx.data(), oSfx.size());
      WriteFile("Data/Sound/FSB/voice.fsb", oVoice.data(), oVoice.size());
      // The quest voice-over bank.
      WriteFile("Data/Sound/FSB/QuestVO.fsb", oVoice.data(), oVoice.size());
      return true;
    }();
    (void)s_bWritten;
    std::filesystem::current_path(Folder());
    FMODLayer::SetScripted(true);
  }
  ~SoundScope()
  {
    FMODLayer::SetScripted(false);
    std::filesystem::current_path(m_oPrevious);
  }
  SoundScope(const SoundScope&) = delete;
  SoundScope& operator=(const SoundScope&) = delete;

private:
  std::filesystem::path m_oPrevious;
};

}  // namespace fuzz
