/*
 * Looks up phone senders in a fixed table, by row for the name and picture and by name for the
 * row. Rows are saved in profiles, so existing entries must keep their positions.
 */
#include "Player/APhoneSenders.h"

#include <cstring>

using namespace Vorlen;

namespace {

struct PhoneSender
{
  const char* szName;
  const char* szPicture;
};

// Names are unique but pictures may be shared: tobyn and nb_tobin both use Dunmore_SMS.
constexpr PhoneSender kPhoneSenders[APhoneSenders::NUM_SENDERS] = {
    {"leofric", "Leofric_SMS"}, {"tovin", "Tovin_SMS"},     {"corwen", "Pig_SMS"},     {"halvard", "Halvard_SMS"}, {"tamsin", "Tamsin_SMS"},
    {"marek", "Marek_SMS"},     {"orla", "Orla_SMS"},       {"alwyn", "Alwyn_SMS"},    {"lorcan", "Lorcan_SMS"},   {"ormond", "Ormond_SMS"},
    {"tobyn", "Dunmore_SMS"},   {"nb_tobin", "Dunmore_SMS"}, {"gwenda", "Gwenda_SMS"}, {"linnea", "Linnea_SMS"},   {"ulric", "Ulric_SMS"},
    {"sefton", "Sefton_SMS"},   {"end_marek", "Marek_SMS"}};

}  // namespace

TPString8 APhoneSenders::GetName(TINT32 a_iRow)
{
  return a_iRow >= 0 && a_iRow < NUM_SENDERS ? TPString8(kPhoneSenders[a_iRow].szName) : TPString8();
}

TINT32 APhoneSenders::Find(const TPString8& a_rName)
{
  const char* szName = a_rName.GetCString();
  // A null string skips the loop and gives -1. The comparison is case-sensitive, so "Marek" isn't
  // found.
  for (TINT32 i = 0; szName && i < NUM_SENDERS; i++)
    if (std::strcmp(szName, kPhoneSenders[i].szName) == 0) return i;
  return -1;
}

const char* APhoneSenders::GetPicture(TINT32 a_iRow)
{
  return a_iRow >= 0 && a_iRow < NUM_SENDERS ? kPhoneSenders[a_iRow].szPicture : TNULL;
}
