// The subtitle files of the main game's asset library ("Subs" = "farm"): the
// lines of the farm cut-scene's voice-over, in the English and the British
// English folders.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPacks.h"
#include "Fixtures/SubtitleWriter.h"

namespace demoworld {

void WriteSubtitleFiles(DataSet& a_rData)
{
  fixtures::SubtitleWriter oWriter;
  // Within the line's second and a half.
  oWriter.AddRecording(kFarmVoiceOver, {{0, 1200, u"Morning! The cows are waiting."}, {1200, 1500, u"Off you go, then."}});
  for (const char* szFolder : {"ENG", "GBR"}) a_rData.Add(std::string("Data/Subs/") + szFolder + "/" + kMainGameSubtitles + ".kvz", oWriter.Write());
}

const FamilyRegistration kSubtitlesFamily{"subtitles", 120, WriteSubtitleFiles};

}  // namespace demoworld
